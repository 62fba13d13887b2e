// The commands of the category "MARVILOX:INFO", which are open to every client that has logged in.

#include "core/server/connection/zserverconnection_p.h"
#include "core/server/zserverdebug_p.h"

#include "core/server/ztcpserver.h"

#include <QLocale>

namespace {

using C = ZServerCommands;
using Feature = ZMarviloxFeature;

constexpr QLatin1Char ListSeparator(',');

struct Option
{
    Feature bit;
    const char *name;
};

constexpr Option MemoryExtension = {Feature::MemoryExpansion, "SF_001_MEMORY_EXTENSION_1MB"};
constexpr Option BroadbandDetector = {Feature::BroadbandPowermeter, "SF_20x_BROADBAND_DETECTOR"};
constexpr Option SpecialCalibration = {Feature(0x8000), "SF_999_SPECIAL_CALIBRATION_OPTION"};

constexpr Option HFV4Options[] = {
    BroadbandDetector,
    MemoryExtension,
    {Feature::Preamplifier, "SF_020_PREAMPLIFIER"},
    {Feature::Tcxo, "SF_002_TCXO_TIMEBASE_0_5PPM"},
    {Feature::SignalAudioDetector, "SF_015_AUDIO_SIGNAL_DETECTION"},
    SpecialCalibration,
};

constexpr Option HFOptions[] = {BroadbandDetector, MemoryExtension};

constexpr Option NFOptions[] = {
    {Feature::Extension20MHz, "SF_008_FREQUENCY_EXTENSION_20MHZ"},
    {Feature::Sensor3D24Bit, "SF_009_STATIC_SENSOR_24BIT"},
    {Feature::Extension30MHz, "SF_010_FREQUENCY_EXTENSION_30MHZ"},
    {Feature::Sensor3D, "SF_006_STATIC_MAGNETIC_FIELD_SENSOR"},
    {Feature::DdcFilter, "SF_005_DCC_FREQUENCY_FILTER"},
    MemoryExtension,
    SpecialCalibration,
};

template <size_t Count>
QStringList installedOptions(const ZMarviloxDevice &device, const Option (&options)[Count])
{
    QStringList names;
    for (const Option &option : options) {
        if (device.hasFeature(option.bit))
            names << QLatin1String(option.name);
    }
    return names;
}

QString serialNumber(const ZMarviloxDevice &device)
{
    return device.manufacturerInformation().value(MarviloxInfo::SerialNumber, QStringLiteral("00000"));
}

QString quantityText(double number, const QString &unit)
{
    return QString::number(number, 'f', 1) + QLatin1Char(' ') + unit;
}

QString frequencyText(const ZFrequency &frequency, ZFrequency::Unit unit)
{
    const char *suffix = unit == ZFrequency::AutoUnit ? "(auto)" : ZFrequency::suffixForUnit(unit);
    return quantityText(frequency.absFloatValue(unit), QLatin1String(suffix));
}

QString levelText(double level, const emu_entry *unit)
{
    constexpr QChar GreekMu(0x03BC); // Not in Latin-1.

    ZScaledValue scaled = emsi_auto_scale(level, unit, 1.0);
    return quantityText(double(float(scaled.value)), scaled.unitText.replace(GreekMu, QLatin1Char('u')));
}

QString timeText(const QDateTime &time)
{
    return QLocale::c().toString(time, QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

QString maxHoldText(const ZTcpServer::MaximumRecord &record, const ZMarviloxDevice &device)
{
    // Named in its own unit, which the device's may have left since, until the next sweep begins the record anew.
    const emu_entry *unit = record.time.isValid() ? emu_find(record.unit) : nullptr;
    const QStringList fields = {frequencyText(record.frequency, device.frequencyUnit()),
                                levelText(record.level, unit ? unit : device.measureUnit()), timeText(record.time),
                                timeText(record.resetTime)};
    return fields.join(QLatin1Char(';'));
}

} // namespace

void ZServerConnectionPrivate::handleInformation(const ZCommandLine &line)
{
    const quint16 id = commandId(line.command, C::MARVILOX_INFO);
    log(serverDebugLine(
        QStringLiteral("Incoming MARVILOX-INFO-COMMAND: %1 ID: %2").arg(line.command, QString::number(id))));

    if (id == C::InfoSetup)
        server->triggerDeviceSetup();
    else if (id == C::InfoResetMaxHold)
        server->resetMaxValues();
    else if (id == C::InfoProfile && !line.isRead() && !nameProfile(line.value)) {
        answer(QStringLiteral("Error: \"%1\" holds \"%2\" or \"%3\", which the setup announcement takes for the start "
                              "of another part")
                   .arg(line.value, QString(QLatin1Char(ZTcpPackage::SectionSeparator)),
                        QString(QLatin1Char(ZTcpPackage::ItemSeparator))),
               line.command);
        return;
    }

    if (const std::optional<QString> text = information(id))
        answer(*text, line.command);
}

std::optional<QString> ZServerConnectionPrivate::information(int id) const
{
    switch (id) {
    case C::InfoDescription:
        return device->chipinfo().description;
    case C::InfoSerial:
        return serialNumber(*device);
    case C::InfoOptions:
        return q->deviceFeatureList().join(ListSeparator);
    case C::InfoIdentify:
        return QString(device->chipinfo().description + ListSeparator + serialNumber(*device));
    case C::InfoSetup:
        return QStringLiteral("Refresh Marvilox Environment");
    case C::InfoFirmware:
        return server->deviceHistory().join(ListSeparator);
    case C::InfoCalibrationDate:
        return server->calibrationDate();
    case C::InfoMaxHold:
        return maxHoldText(server->maximumRecord(), *device);
    case C::InfoResetMaxHold:
        return QStringLiteral("Reset max hold");
    case C::InfoProfile:
        return server->profileName();
    default:
        return std::nullopt;
    }
}

bool ZServerConnectionPrivate::nameProfile(const QString &name)
{
    // The name goes into everyone's setup announcement, where these characters begin another section or item.
    if (name.contains(QLatin1Char(ZTcpPackage::SectionSeparator))
        || name.contains(QLatin1Char(ZTcpPackage::ItemSeparator)))
        return false;
    server->setProfileName(name);
    server->triggerDeviceSetup();
    return true;
}

QStringList ZServerConnection::deviceFeatureList() const
{
    if (!d->device)
        return {};
    if (d->device->isDeviceType(MarviloxDeviceType::HFV4))
        return installedOptions(*d->device, HFV4Options);
    if (d->device->isDeviceType(MarviloxDeviceType::HF))
        return installedOptions(*d->device, HFOptions);
    if (d->device->isDeviceType(MarviloxDeviceType::NF))
        return installedOptions(*d->device, NFOptions);
    return {};
}
