// What the client makes of each package that the server sends.

#include "core/network/znetworkdevice_p.h"

#include "core/device/gps/zgpsloggerdevice.h"
#include "core/device/zmarviloxfamilies.h"
#include "core/network/zdevicesetup_p.h"
#include "core/util/znumbertext.h"

#include <QDateTime>
#include <QPointer>

#include <utility>

using namespace ZTcpPackage;

namespace {

constexpr int ChipIndex = 13;
constexpr qint64 MillisecondsPerSecond = 1000;
/// The values held after a login again until the server announces its settings, as it does within half a second: one
/// that announces none sends its sweeps in the unit of before, as it did before the login, rather than to no one.
constexpr size_t MostHeldValues = 100'000;

QString networkDescription(const QStringList &information)
{
    return QStringLiteral("network_%1").arg(information.value(MarviloxInfo::Model, QStringLiteral("unknown")));
}

enum LoginReplyField { StateField = 1, ErrorField = 2 };

/// The server has the commands of the fourth generation for the fifth too.
MarviloxDeviceType commandTableFor(const ZMarviloxDevice &templateDevice)
{
    if (qobject_cast<const ZNFMarviloxDevice *>(&templateDevice))
        return MarviloxDeviceType::NF;
    if (qobject_cast<const ZHFMarviloxDevice *>(&templateDevice))
        return MarviloxDeviceType::HF;
    return MarviloxDeviceType::HFV4;
}

} // namespace

void ZNetworkDevicePrivate::dispatch(const QString &line)
{
    const auto is = [&](const char *type) { return line.startsWith(QLatin1String(type)); };

    if (is(Command))
        handleCommand(line);
    else if (is(Information) || is(SweepingState))
        emit q->statusMessage(line);
    else if (is(Sweep))
        handleSweepPart(line);
    else if (is(GpsData))
        handleGpsRecord(line);
    else if (is(DeviceSetup))
        handleDeviceSetup(line);
    else if (is(Authentication))
        handleLoginReply(line);
    else if (!line.isEmpty())
        handleUndefined();
}

void ZNetworkDevicePrivate::handleUndefined()
{
    emit q->statusMessage(ZNetworkDevice::tr("UNDEFINED PACKAGE"));
}

void ZNetworkDevicePrivate::handleCommand(const QString &line)
{
    const QPointer<ZNetworkDevice> device = q;
    emit device->statusMessage(line);

    const ZTcpCmd package(line);
    if (!device || package.command != ValueByNumber)
        return;

    constexpr uint FileKeyOffset = ZServerCommands::readFileOperation();
    if (uint(package.id) > FileKeyOffset) {
        emit device->fileReadFinished(ushort(uint(package.id) - FileKeyOffset),
                                      QByteArray::fromHex(package.text.toLatin1()), MarviloxFileStatus::Ok);
        return;
    }

    const auto vid = vid_t(package.id);
    // No analyser's setting is "nan" or "inf": taken, such a start would put every sweep outside the range.
    const std::optional<double> value = ZNumberText::toFinite(package.text);
    if (!value || !device->hasVariable(vid))
        return;
    requests[vid].answered = true;
    device->emitVariableRead(vid, float(*value));
    if (device)
        device->emitVariableWritten(vid, float(*value));
}

void ZNetworkDevicePrivate::handleSweepPart(const QString &line)
{
    const ZTcpSweep part(line);
    const int number = part.currentPartNumber();
    if (number < 1 || part.maxParts() < 1) {
        handleUndefined();
        return;
    }
    if (number > part.maxParts())
        return;

    // The rest of a broken sweep must not be joined to the next one, nor a sweep be joined across a gap.
    if (number != sweepParts.size() + 1)
        sweepParts.clear();
    if (number == sweepParts.size() + 1) {
        sweepParts << part;
        q->packageComplete(number, part.maxParts());
    }
}

bool ZNetworkDevice::packageComplete(int current, int max)
{
    if (current != max)
        return false;

    QString fault;
    const QVector<ZMeasurementValue> points = ZTcpSweep::merge(std::exchange(d->sweepParts, {})).points(&fault);
    if (!fault.isEmpty()) {
        emit sweepUnreadable(fault);
        return true;
    }
    const quint8 unit = d->unitOfValues();
    auto timestamp = quint32(QDateTime::currentSecsSinceEpoch() * MillisecondsPerSecond);
    for (const ZMeasurementValue &point : points)
        d->unannouncedValues.emplace_back(point.value, unit, point.frequency, timestamp++);
    if (d->awaitsSetup && d->unannouncedValues.size() > MostHeldValues)
        d->awaitsSetup = false;
    if (!d->awaitsSetup)
        d->announceValues();
    return true;
}

quint8 ZNetworkDevicePrivate::unitOfValues() const
{
    const emu_entry *unit = q->measureUnit();
    return unit ? quint8(unit->id) : quint8(ZUnit::Dbm);
}

void ZNetworkDevicePrivate::announceValues()
{
    const QPointer<ZNetworkDevice> device = q;
    while (device && !unannouncedValues.empty()) {
        values.push_back(unannouncedValues.front());
        unannouncedValues.pop_front();
        emit device->measurementData();
    }
}

void ZNetworkDevicePrivate::handleGpsRecord(const QString &line)
{
    latestGeoData = ZTcpSweep::parseGpsString(line);

    const QPointer<ZNetworkDevice> device = q;
    if (!device->gpsDevice())
        device->connectGpsDevice(new ZGpsLoggerDevice(device));
    if (device && device->gpsDevice())
        device->gpsDevice()->playGeoData(latestGeoData);
}

void ZNetworkDevicePrivate::handleDeviceSetup(const QString &line)
{
    const QPointer<ZNetworkDevice> device = q;
    const ZDeviceSetup setup = ZDeviceSetup::parse(line);
    if (setup.profileId) {
        profileId = *setup.profileId;
        emit device->profileChanged(*setup.profileId);
    }

    const bool isFirst = device && !templateDevice;
    if (isFirst)
        device->createDevice(setup.className, setup.variables, setup.features, setup.information,
                             setup.calibratedMaximum);
    else if (device && std::exchange(describesAnew, false))
        takeDescription(setup);
    for (const QString &entry : setup.variables) {
        if (device)
            takeSetupVariable(entry);
    }
    if (!device)
        return;

    if (isFirst && !values.empty()) {
        // The server sends sweeps from the login on, but only now is it known what their levels are measured in.
        const quint8 unit = unitOfValues();
        for (ZMeasurementValue &value : values)
            value.unit = unit;
    }
    const bool held = std::exchange(awaitsSetup, false);
    emit device->initializationFinished();
    // After those who follow the settings, as a recording that goes on in a new file where they have changed.
    if (device && held) {
        const quint8 unit = unitOfValues();
        for (ZMeasurementValue &value : unannouncedValues)
            value.unit = unit;
        announceValues();
    }
}

void ZNetworkDevice::createDevice(const QString &templateClass, const QStringList &, ushort features,
                                  const QStringList &deviceInfoStrings, const ZFrequency &calibratedFrequency)
{
    ZGenericMarviloxDevice *standIn = createTemplateDevice(templateClass, this);
    d->templateDevice = standIn;
    d->setupClass = templateClass;
    d->classUnknown = standIn->type() == MarviloxDeviceType::Unknown;
    d->commands = std::make_unique<ZServerCommands>(commandTableFor(*d->templateDevice));
    d->information = deviceInfoStrings;
    d->features = features;
    d->calibratedMaximum = calibratedFrequency;

    d->chipInformation = d->templateDevice->chipinfo();
    d->chipInformation.index = ChipIndex;
    d->chipInformation.serial = QStringLiteral("network");
    d->chipInformation.description = networkDescription(deviceInfoStrings);
}

/// A recording names the analyser by what it says of itself, so that of one that the server serves in place of the
/// first would name the first. Another family would be read through the tables of the first: it is told.
void ZNetworkDevicePrivate::takeDescription(const ZDeviceSetup &setup)
{
    // A generic analyser stands in for a fifth-generation one, and for one of a class that no family is made for.
    if (setup.className != setupClass) {
        emit q->statusMessage(ZNetworkDevice::tr("The server now serves an analyser of another kind (%1), whose sweeps "
                                                 "this connection cannot read as they are: connect to the server anew")
                                  .arg(setup.className));
        return;
    }
    if (setup.information.isEmpty())
        return;
    information = setup.information;
    features = setup.features;
    calibratedMaximum = setup.calibratedMaximum;
    chipInformation.description = networkDescription(information);
}

void ZNetworkDevicePrivate::takeSetupVariable(const QString &entry)
{
    const QStringList pieces = entry.split(QLatin1Char(FieldSeparator));
    if (pieces.size() != 2)
        return;

    auto vid = vid_t(pieces.first().toInt());
    if (vid == 0)
        vid = templateDevice->variableId(pieces.first());
    const std::optional<double> value = ZNumberText::toFinite(pieces.last());
    if (vid == 0 || !value)
        return;

    requests.remove(vid);
    setupValues.insert(vid, float(*value));
    q->emitVariableRead(vid, float(*value));
}

void ZNetworkDevicePrivate::handleLoginReply(const QString &line)
{
    const QStringList fields = line.split(QLatin1Char(FieldSeparator));
    bool hasState = false;
    const auto state = ZTcpProtocols::AuthenticationState(fields.value(StateField).toInt(&hasState));

    // A reply that names no level grants none, but does not end a session either.
    if (hasState || authentication < state)
        authentication = state;
    ++loginReplies;
    emit q->accessChanged();

    if (state > ZTcpProtocols::NoAuthentication)
        q->write(QStringLiteral("MARV:INFO:SETUP\n"));
    else
        emit q->statusMessage(ZTcpProtocols::authErrorString(fields.value(ErrorField).toInt()));
}

QString ZNetworkDevice::profileId() const
{
    return d->profileId;
}

ZGeoData ZNetworkDevice::latestGeoData() const
{
    return d->latestGeoData;
}
