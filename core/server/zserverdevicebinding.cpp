/*
 * Tracks a device through its turn at the server: serve() adopts it, release() detaches it and
 * hands its record to the caller, and letGo() stops it and remembers its chip. A reconnect runs
 * from requestReconnect() through reopen() to finishReopening(), and can be withdrawn in between.
 * The record is shared, so the device and its processor stay alive after release() for as long as
 * someone holds it.
 */
#include "core/server/zserverdevicebinding_p.h"

#include "core/device/zmarviloxfactory.h"

#include <utility>

namespace {

constexpr int SetupDelayMs = 400;

/// The file holds month, day, year and century in BCD.
QString calibrationDateText(const QByteArray &file)
{
    enum Byte { Month, Day, Year, Century, Size };
    if (file.size() < Size)
        return QStringLiteral("No calibration date found");

    // In BCD the hex digits are the decimal ones: the bytes 03 15 24 20 give "15.03.2024".
    const auto digits = [&file](Byte byte) { return QString::fromLatin1(file.mid(byte, 1).toHex()); };
    return QStringLiteral("%1.%2.%3%4").arg(digits(Day), digits(Month), digits(Century), digits(Year));
}

/// Null also when the factory answers with a device that is open, and so belongs to someone else.
std::unique_ptr<ZMarviloxDevice> openChip(ZMarviloxChipInformation chip)
{
    // Listed before the opening, since afterwards the new device would be open too and be taken
    // for someone else's.
    const QList<ZMarviloxDevice *> inUse = ZMarviloxFactory::openDevices();
    ZMarviloxDevice *device = ZMarviloxFactory::openDevice(std::move(chip));
    return std::unique_ptr<ZMarviloxDevice>(inUse.contains(device) ? nullptr : device);
}

} // namespace

ZServerDeviceBinding::ZServerDeviceBinding(ZTcpServer *server, std::function<void()> readSetup)
    : m_setupTimer(server)
{
    m_setupTimer.setSingleShot(true);
    m_setupTimer.setInterval(SetupDelayMs);
    QObject::connect(&m_setupTimer, &QTimer::timeout, server, std::move(readSetup));
}

void ZServerDeviceBinding::serve(ZMarviloxDevice *device)
{
    m_failure.clear();
    m_served = std::make_shared<ZServedDevice>(device);
    m_commands = std::make_unique<ZServerCommands>(ZServerCommands::tableType(*device));
}

bool ZServerDeviceBinding::isKnown(const ZMarviloxDevice *device) const
{
    return device == this->device() || device == m_releasedDevice;
}

std::shared_ptr<const ZServedDevice> ZServerDeviceBinding::release()
{
    // The member is emptied first: from here on device() and processor() answer null, while the
    // returned record still holds both.
    const std::shared_ptr<ZServedDevice> old = std::exchange(m_served, nullptr);
    if (!old)
        return nullptr;
    old->released = true;
    old->connections.clear();
    return old;
}

void ZServerDeviceBinding::letGo(const ZServedDevice &old)
{
    old.processor->setDevice(nullptr);
    // Whoever needs to know whether the device was sweeping has to ask before this stops it.
    if (old.device->isSweeping())
        old.device->setSweeping(false);

    m_lastChip = old.device->chipinfo();
    m_releasedDevice = old.device.get();
}

void ZServerDeviceBinding::keep(QMetaObject::Connection connection)
{
    m_served->connections << std::move(connection);
}

void ZServerDeviceBinding::cutOff()
{
    m_served->connections.clear();
}

void ZServerDeviceBinding::markBound()
{
    m_served->bound = true;
}

void ZServerDeviceBinding::beginReadingEnvironment()
{
    m_served->readingEnvironment = true;
}

void ZServerDeviceBinding::updateEnvironment(vid_t vid, float value)
{
    // Until the first reading ends the map is empty, so a value is dropped here. One that comes
    // during a later reading goes into the old map, which finishReadingEnvironment() then
    // replaces.
    if (m_served && m_served->environment.contains(vid))
        m_served->environment.insert(vid, value);
}

void ZServerDeviceBinding::finishReadingEnvironment(QMap<vid_t, float> environment)
{
    m_served->environment = std::move(environment);
    m_served->readingEnvironment = false;
}

void ZServerDeviceBinding::setOpener(ZTcpServer::DeviceOpener opener)
{
    m_opener = std::move(opener);
}

// The later client takes the place of the earlier: client 3 with sweeping set, then client 5
// without, leaves client 5 with sweeping set, and the second call returns true. False means that
// no reopening was under way.
bool ZServerDeviceBinding::requestReconnect(ReconnectRequest request)
{
    // A second request comes while no device is served, and so cannot tell whether one was sweeping.
    request.sweeping = request.sweeping || (m_reconnectRequest && m_reconnectRequest->sweeping);
    m_reconnectRequest = request;
    return std::exchange(m_reopening, true);
}

void ZServerDeviceBinding::withdrawReconnect()
{
    // m_reopening stays set, so until finishReopening() a new request still joins the opening
    // under way.
    m_reconnectRequest.reset();
}

bool ZServerDeviceBinding::canReopen() const
{
    return m_opener || m_lastChip;
}

std::unique_ptr<ZMarviloxDevice> ZServerDeviceBinding::reopen()
{
    // The binding can be gone when this returns: nothing of it is used after the opening.
    if (m_reconnectRequest && m_opener)
        return std::unique_ptr<ZMarviloxDevice>(m_opener());
    // The chip of the last device serves only where no opener is set. It is copied for the call,
    // so the opening does not depend on the member.
    if (m_reconnectRequest && m_lastChip)
        return openChip(*m_lastChip);
    return nullptr;
}

std::optional<ZServerDeviceBinding::ReconnectRequest> ZServerDeviceBinding::finishReopening()
{
    m_reopening = false;
    return std::exchange(m_reconnectRequest, std::nullopt);
}

void ZServerDeviceBinding::setFailure(const QString &failure)
{
    m_failure = failure;
}

// An empty file adds a note to the history, while any other replaces it: "A;;B;" leaves the
// entries A and B.
QString ZServerDeviceBinding::takeHistory(const QByteArray &file)
{
    if (file.isEmpty()) {
        const QString note = QStringLiteral("Marvilox history empty...");
        m_history.append(note);
        return note;
    }
    // The text ends at the first zero byte.
    m_history = QString::fromLatin1(file.constData()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return {};
}

void ZServerDeviceBinding::takeCalibrationDate(const QByteArray &file)
{
    m_calibrationDate = calibrationDateText(file);
}

void ZServerDeviceBinding::setProfileName(const QString &name)
{
    m_profileName = name;
}

void ZServerDeviceBinding::triggerSetup()
{
    // Starting a running timer begins its 400 ms again, so a burst of triggers leads to one
    // reading, after the last of them.
    m_setupTimer.start();
}

void ZServerDeviceBinding::cancelSetup()
{
    m_setupTimer.stop();
}

bool ZServerDeviceBinding::takeSweepStart()
{
    return std::exchange(m_sweepAtSetup, false);
}

void ZServerDeviceBinding::sweepAtNextSetup()
{
    m_sweepAtSetup = true;
}
