#include "gui/tools/recalibration/zstaticoffsetfile_p.h"

#include "core/device/zmarviloxdevice.h"

#include <QtEndian>

#include <utility>

namespace {

constexpr quint16 FileId = MarviloxFile::StaticSensorOffsets;
constexpr int FileSize = std::tuple_size_v<ZStaticOffsetFile::Offsets> * sizeof(float);

} // namespace

std::optional<ZStaticOffsetFile::Offsets> ZStaticOffsetFile::decode(const QByteArray &bytes)
{
    if (bytes.size() != FileSize)
        return std::nullopt;
    Offsets offsets;
    for (size_t axis = 0; axis < offsets.size(); ++axis)
        offsets[axis] = qFromLittleEndian<float>(bytes.constData() + axis * sizeof(float));
    return offsets;
}

QByteArray ZStaticOffsetFile::encode(const Offsets &offsets)
{
    QByteArray bytes(FileSize, '\0');
    for (size_t axis = 0; axis < offsets.size(); ++axis)
        qToLittleEndian(float(offsets[axis]), bytes.data() + axis * sizeof(float));
    return bytes;
}

QString ZStaticOffsetFile::toText(const Offsets &offsets)
{
    const auto [x, y, z] = offsets;
    return QString::asprintf("x=%g  y=%g  z=%g", x, y, z);
}

ZStaticOffsetFile::ZStaticOffsetFile(QObject *parent)
    : QObject(parent)
    , m_restoreTimer(this)
{
    m_restoreTimer.setSingleShot(true);
    m_restoreTimer.setInterval(RestoreTimeoutMs);
    connect(&m_restoreTimer, &QTimer::timeout, this, [this] { emit restoreFinished(false); });
}

void ZStaticOffsetFile::reset(ZMarviloxDevice *device)
{
    m_device = device;
    m_backup.clear();
    m_content = Content::Other;
    m_removing = false;
    m_restoreStep = RestoreStep::None;
    m_restoreTimer.stop();

    m_connections.clear();
    if (device) {
        m_connections << connect(device, &ZMarviloxDevice::fileDeleteFinished, this,
                                 &ZStaticOffsetFile::takeDeleteAnswer)
                      << connect(device, &ZMarviloxDevice::fileWriteFinished, this,
                                 &ZStaticOffsetFile::takeWriteAnswer);
    }
}

void ZStaticOffsetFile::setBackup(const QByteArray &bytes)
{
    m_backup = bytes;
    m_content = Content::Backup;
}

void ZStaticOffsetFile::remove()
{
    // Two answers could not be told apart, so a request that is under way serves for this one too.
    if (m_device && !std::exchange(m_removing, true))
        m_device->deleteFile(FileId);
}

void ZStaticOffsetFile::write(const Offsets &offsets)
{
    m_content = Content::Other;
    if (m_device)
        m_device->writeFile(FileId, encode(offsets));
}

bool ZStaticOffsetFile::reachRestoreTimeout()
{
    if (!m_restoreTimer.isActive())
        return false;
    m_restoreTimer.stop();
    emit restoreFinished(false);
    return true;
}

void ZStaticOffsetFile::restore()
{
    if (!m_device) {
        finishRestore(m_content == Content::Backup && !m_removing);
        return;
    }
    m_restoreStep = RestoreStep::Removing;
    m_restoreTimer.start();
    remove();
}

void ZStaticOffsetFile::takeDeleteAnswer(ushort fileId, int status)
{
    if (fileId != FileId || !std::exchange(m_removing, false))
        return;
    if (status == MarviloxFileStatus::Ok || status == MarviloxFileStatus::NotFound)
        m_content = Content::Nothing;

    if (m_restoreStep == RestoreStep::None) {
        emit removed(status);
    } else if (m_content == Content::Nothing) {
        m_restoreStep = RestoreStep::Writing;
        m_device->writeFile(FileId, m_backup);
    } else {
        // Writing would append to what is still there.
        finishRestore(m_content == Content::Backup);
    }
}

void ZStaticOffsetFile::takeWriteAnswer(ushort fileId, int status)
{
    if (fileId != FileId)
        return;

    const bool success = status == MarviloxFileStatus::Ok;
    if (m_restoreStep == RestoreStep::Writing) {
        finishRestore(success);
    } else if (m_restoreStep == RestoreStep::None) {
        emit written(status);
    }
}

void ZStaticOffsetFile::finishRestore(bool success)
{
    m_restoreStep = RestoreStep::None;
    m_restoreTimer.stop();
    emit restoreFinished(success);
}

#include "moc_zstaticoffsetfile_p.cpp"
