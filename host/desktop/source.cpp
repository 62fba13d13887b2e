/*
 * Opens what the program can measure with or play back: a USB analyser, an emulator, a simulation,
 * a server or a recorded file. Each of these ways returns either a Source or a null pointer with a
 * text for the user. The live kinds make a device and pass it to fromDevice(), which waits for it
 * to initialise and gives it a sweep processor. A recording is read and checked by
 * RecordingFile::open() instead, and a replay processor is then built on its document.
 */
#include "host/desktop/source.h"

#include "core/device/virtual/zftdiemulator.h"
#include "core/device/zmarviloxfactory.h"
#include "core/device/zmarviloxfamilies.h"
#include "core/network/znetworkdevice.h"
#include "core/recording/replay/zreplayprocessor.h"
#include "core/recording/tdr/ztdrdocument.h"
#include "core/util/zfileutil.h"
#include "core/util/zwait.h"
#include "data/registry/zdatamanager.h"
#include "host/common/simulation.h"

#include <QFile>
#include <QFileInfo>

namespace {

// An analyser gives up after ten seconds.
constexpr int InitializationTimeoutMs = 12'000;

bool waitUntilInitialized(const ZMarviloxDevice &device)
{
    const auto initialized = [&device] { return device.isInitialized(); };
    // Signals and timers still arrive during the wait, while clicks and keys are held back so that
    // no second command starts in the middle of it. The limit is two seconds longer than that of
    // the analyser, so that its own verdict can come first.
    return ZWait::until(&device, &ZMarviloxDevice::initializationFinished, initialized, InitializationTimeoutMs,
                        QEventLoop::ExcludeUserInputEvents);
}

} // namespace

RecordingFile RecordingFile::open(const QString &path)
{
    RecordingFile result;
    // The file is a child of fileOwner, which goes along with the document. openRecording() moves
    // it into the Source, so the file is not closed when this result goes.
    result.fileOwner = std::make_unique<QObject>();
    auto *file = new QFile(path, result.fileOwner.get());

    QString reason;
    if (!file->open(QIODevice::ReadOnly)) {
        // A name with a slip, as given on the command line, would leave the user to find the file meant.
        reason = file->errorString() + ZFileUtil::nearestFilesText(path);
    } else if (std::unique_ptr<ZTdrDocument> document{ZTdrDocument::fromXml(file)}; !document) {
        reason = ZTdrDocument::lastError();
    } else if (document->sweepCount() > 0) {
        // A recording that is held whole has been read through; the damage in a large one is told as it is played.
        QStringList warnings = {document->readFaultText(path), document->readDamageText(path)};
        // Damage does not fail the opening: the document is returned together with a warning.
        // Empty texts are removed so that the join leaves no blank lines.
        warnings.removeAll(QString());
        result.warning = warnings.join(QLatin1Char('\n'));
        result.document = std::move(document);
        return result;
    } else if (const QString fault = document->readFaultText(path); !fault.isEmpty()) {
        // It names the file itself.
        result.failure = fault;
        return result;
    } else {
        reason = Source::tr("It holds no sweeps.");
    }
    // Three cases come here with a reason: the file does not open, it yields no document, or it
    // has no sweeps.
    result.failure = Source::tr("Could not read the recording %1: %2").arg(path, reason);
    return result;
}

Source::Source() = default;

Source::~Source() = default;

Source::Result Source::openFirstAnalyser()
{
    std::unique_ptr<ZMarviloxDevice> device(ZMarviloxFactory::openFirstMarvilox());
    if (!device)
        return {nullptr, tr("No USB analyser could be opened.")};
    return fromDevice(std::move(device), QString());
}

Source::Result Source::openAnalyser(const ZMarviloxChipInformation &chip)
{
    // openDevice() can return an analyser that was open before. The list is taken ahead of the
    // call, since afterwards a newly opened one could be in it too.
    const QList<ZMarviloxDevice *> openBefore = ZMarviloxFactory::openDevices();
    ZMarviloxDevice *device = ZMarviloxFactory::openDevice(chip);
    if (!device)
        return {nullptr, tr("%1 could not be opened.").arg(chip.description)};
    // Such a device has another holder, so it must not go into a unique_ptr, which would delete it
    // under that holder.
    if (openBefore.contains(device))
        return {nullptr, tr("%1 is in use.").arg(chip.description)};
    return fromDevice(std::unique_ptr<ZMarviloxDevice>(device), QString());
}

Source::Result Source::openEmulator()
{
    return fromDevice(std::make_unique<ZHFV4MarviloxDevice>(new ZFtdiEmulator), tr("Simulated analyser (emulator)"));
}

Source::Result Source::openServer(const Login &login)
{
    auto device = std::make_unique<ZNetworkDevice>();
    if (const QString failure = logIn(*device, login); !failure.isEmpty())
        return {nullptr, failure};
    const QString address = QStringLiteral("%1:%2").arg(login.host, QString::number(login.port));
    Result result = fromDevice(std::move(device), tr("Server %1").arg(address));
    if (!result.source)
        return result;
    result.source->m_login = login;
    // The tables of no family would read its settings and levels, and none of them need be right.
    if (const auto *client = qobject_cast<const ZNetworkDevice *>(result.source->device());
        client && client->isClassUnknown())
        result.source->m_warning = tr("%1 serves an analyser of a kind that this program does not know (%2): its "
                                      "settings, units and bandwidths are read through tables of no known kind, which "
                                      "need not be its own, so what the graphs and recordings show of it may be wrong.")
                                       .arg(result.source->m_name, client->setupClassName());
    return result;
}

QString Source::logIn(ZNetworkDevice &client, const Login &login)
{
    const QString address = QStringLiteral("%1:%2").arg(login.host, QString::number(login.port));
    // Checked before connecting, so a login with a fault in it opens no connection.
    if (const QString fault = ZNetworkDevice::loginFault(login.user, login.password); !fault.isEmpty())
        return tr("Could not log in to %1. %2").arg(address, fault);
    QString status;
    // Its end cuts the signal connection made below. It is declared after status and so destroyed
    // before it, and the lambda cannot write to a string that is gone.
    const QObject whileLoggingIn;
    QObject::connect(&client, &ZNetworkDevice::statusMessage, &whileLoggingIn,
                     [&status](const QString &message) { status = message; });
    if (!client.connectHost(login.host, login.port))
        return tr("Could not connect to %1. %2").arg(address, status);
    // Compared after a failed login to tell a refusal from silence: a state that has not moved, on
    // a connection that still stands, means that no answer came.
    const int earlierLogins = client.authenticationState();
    if (client.authenticate(login.user, login.password) >= ZTcpProtocols::Readonly)
        return {};
    // A refusal comes with its reason; a host that is no server, or one that hangs, says nothing at all.
    if (client.authenticationState() == earlierLogins && client.isConnected())
        return tr("%1 accepted the connection but does not answer the login: it is no measurement server, or it "
                  "hangs.")
            .arg(address);
    return tr("Could not log in to %1. %2").arg(address, status);
}

Source::Result Source::openSimulation()
{
    return fromDevice(Simulation::makeAnalyser(), tr("Simulated analyser (test signal)"));
}

Source::Result Source::openRecording(const QString &path)
{
    RecordingFile file = RecordingFile::open(path);
    if (!file.document)
        return {nullptr, file.failure};

    std::unique_ptr<Source> source(new Source);
    source->m_name = tr("Recording %1").arg(QFileInfo(path).fileName());
    source->m_recordingPath = path;
    source->m_fileOwner = std::move(file.fileOwner);
    // Taken before release() below, which empties the unique_ptr. From then on this pointer only
    // refers to the document and does not own it.
    source->m_recording = file.document.get();
    auto replay = std::make_unique<ZReplayProcessor>(file.document.release(), nullptr);
    // The + binds tighter than the <<, so the profile notice is appended to the joined list. The
    // replay is asked here, before it is moved into the source.
    QStringList warnings = QStringList(file.warning) + replay->calibrationNotices()
                        << ZDataManager::instance()->recordedProfileNotice(source->m_recording->profile());
    warnings.removeAll(QString());
    source->m_warning = warnings.join(QLatin1Char('\n'));
    source->m_processor = std::move(replay);
    return {std::move(source), {}};
}

// A recording has no m_device, so its processor is asked instead.
ZMarviloxDevice *Source::device() const
{
    // The processor lets go of the device while a tool works on it.
    return m_device ? m_device.get() : m_processor->device();
}

ZReplayProcessor *Source::replay() const
{
    // A live source runs a plain ZSweepProcessor, for which the cast gives null.
    return qobject_cast<ZReplayProcessor *>(m_processor.get());
}

/// An empty \a name stands for the device's own label.
Source::Result Source::fromDevice(std::unique_ptr<ZMarviloxDevice> device, const QString &name)
{
    const bool initialized = waitUntilInitialized(*device);
    std::unique_ptr<Source> source(new Source);
    source->m_name = name.isEmpty() ? device->label() : name;
    // Returning here deletes both the device and the unfinished source; the name was set before
    // because the text uses it.
    if (!initialized)
        return {nullptr, tr("%1 does not answer.").arg(source->m_name)};

    source->m_device = std::move(device);
    source->m_processor = std::make_unique<ZSweepProcessor>();
    source->m_processor->setDevice(source->m_device.get());
    return {std::move(source), {}};
}
