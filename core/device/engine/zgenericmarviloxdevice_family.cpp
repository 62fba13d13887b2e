// What differs between the families and models, and how the family is detected.

#include "core/device/engine/zgenericmarviloxdevice_p.h"
#include "core/device/zfamilymarks_p.h"
#include "core/device/zmakerconstants.h"
#include "core/util/zwait.h"

#include <QTcpSocket>

#include <cmath>

namespace {

namespace Model = MakerConstants::Model;
using Type = MarviloxDeviceType;

bool isExtendedRangeModel(const QString &model)
{
    return model.endsWith(u'X') || model.startsWith(QLatin1String(Model::WideRangeQeb)) || model.contains(u"JYD")
        || model.contains(u"EMF");
}

/// The shared marks first; the engine also knows the emulator's chip and fifth-generation chips on the classic id.
Type familyOfClassicAnalyser(const QString &chipDescription)
{
    // Any stands for "not decided by the marks" here, so only then are the engine's own marks
    // tried.
    const Type family = FamilyMarks::ofClassicAnalyser(chipDescription);
    if (family != Type::Any)
        return family;
    if (chipDescription.contains(u"Dummy"))
        return Type::HFV4;
    if (chipDescription.contains(u"V5"))
        return Type::V5;
    return Type::Any;
}

/// The integer part of \a value, for any value.
qint64 truncated(double value)
{
    // Hertz is only a carrier here: deviceToHz() passes counts of decihertz or kilohertz through
    // it and gets the bare number back. A plain cast would be undefined for a value outside the
    // range of qint64.
    return ZFrequency(value, ZFrequency::Hz).wholeHertz();
}

} // namespace

// Before verification only the family is selected. Afterwards an NF is also asked for its sensor;
// the answer reaches followSensor() through announceRead(), within this call if the value is
// cached.
void ZGenericMarviloxDevice::setType(MarviloxDeviceType type)
{
    d->family.select(type);

    // The answer sets the unit of the measured values.
    if (type == Type::NF && isVerified())
        getVariable(SV::Sensor);
}

MarviloxDeviceType ZGenericMarviloxDevice::type() const
{
    return d->family.type();
}

const QMap<QString, vid_t> &ZGenericMarviloxDevice::variables() const
{
    return d->family.variables();
}

QList<rbwsetup> ZGenericMarviloxDevice::resolutionBandwidths() const
{
    return d->family.bandwidths();
}

QList<rbwsetup> ZGenericMarviloxDevice::videoBandwidths() const
{
    return d->family.bandwidths();
}

QList<attsetup> ZGenericMarviloxDevice::attenuators() const
{
    // The last row of the table is offered for NF only.
    return {ATT_TABLE.begin(), isDeviceType(Type::NF) ? ATT_TABLE.end() : ATT_TABLE.end() - 1};
}

// The types overlap: a V5 also answers yes to HFV4 and HF, and an HFV4 also to HF. Code that tells
// them apart must therefore ask for the narrower type first.
bool ZGenericMarviloxDevice::isDeviceType(MarviloxDeviceType type) const
{
    switch (type) {
    case Type::Any:
        return true;
    case Type::NF:
    case Type::V5:
        return d->family.type() == type;
    case Type::HF:
        return d->family.type() == Type::HF || isDeviceType(Type::HFV4);
    case Type::HFV4:
        return d->family.type() == Type::HFV4 || d->family.type() == Type::V5;
    case Type::ExtendedRange:
        return isExtendedRangeModel(manufacturerInformation().value(MarviloxInfo::Model));
    case Type::Usb:
        return io() && !isDeviceType(Type::Tcp) && !isDeviceType(Type::Emulator);
    case Type::Tcp:
        return qobject_cast<QTcpSocket *>(io()) != nullptr;
    case Type::Emulator:
        // The class is compared by its name at run time, so renaming it would turn this false
        // without a compile error.
        return io() && io()->inherits("ZFtdiEmulator");
    default:
        return false;
    }
}

// Finds the family by asking for variables and running a local event loop until the probe has a
// result, the time is up or the device is destroyed. The last two give Unknown.
MarviloxDeviceType ZGenericMarviloxDevice::checkTypeByVariables(int timeoutMs)
{
    const QPointer<ZGenericMarviloxDevice> self = this;
    FamilyProbe probe;
    connect(this, &QObject::destroyed, &probe.loop, &QEventLoop::quit);
    d->family.startProbe(&probe);

    // Cached values decide inside this call.
    getVariable(SV::AntennaGain);
    // Quitting a loop that does not run yet has no effect, so a result that is already there must
    // skip the wait.
    if (!probe.result)
        ZWait::run(probe.loop, timeoutMs);

    // The probe lives on this stack frame, so the family must let go of it before the return. If
    // the device was deleted during the wait, its members must not be touched.
    if (self)
        d->family.endProbe();
    return probe.result.value_or(Type::Unknown);
}

// False when the detection of the family keeps the value to itself.
bool ZGenericMarviloxDevicePrivate::advanceTypeProbe(vid_t vid, float value)
{
    if (family.takeProbeAnswer(vid, value) == ZDeviceFamily::ProbeStep::PassOn)
        return true;
    // A value that was kept is followed by the next question. If the preamplifier is cached, its
    // value comes back through announceRead() into this function before the call returns.
    q->getVariable(SV::Preamplifier);
    return false;
}

// Any and Unknown differ: Any means the classic product id with a description that names no
// family, Unknown a product id that is not listed here.
MarviloxDeviceType ZGenericMarviloxDevice::checkTypeByChipinfo() const
{
    const ZMarviloxChipInformation chip = chipinfo();
    switch (chip.productId) {
    case MakerConstants::V4AnalyserPid:
        return Type::HFV4;
    case MakerConstants::V5AnalyserPid:
        return Type::V5;
    case MakerConstants::ClassicAnalyserPid:
        return familyOfClassicAnalyser(chip.description);
    default:
        return Type::Unknown;
    }
}

ZFrequency::Unit ZGenericMarviloxDevice::frequencyUnit() const
{
    return isDeviceType(Type::NF) ? ZFrequency::kHz : ZFrequency::MHz;
}

ZFrequency ZGenericMarviloxDevice::deviceToHz(float value) const
{
    constexpr double DecihertzPerKilohertz = 10'000;
    constexpr float KilohertzPerMegahertz = 1000;

    // NF values are kilohertz and become whole decihertz: 0.05 gives 500.5, cut to 500 dHz, which
    // is 50 Hz. The others are megahertz and become whole kilohertz: 2400.5 gives 2400500 kHz.
    // Adding a half before the cut rounds to the nearest step.
    if (isDeviceType(Type::NF))
        return {truncated(value * DecihertzPerKilohertz + 0.5), ZFrequency::dHz};
    return {truncated(value * KilohertzPerMegahertz + 0.5F), ZFrequency::kHz};
}

float ZGenericMarviloxDevice::hzToDevice(const ZFrequency &frequency) const
{
    const double kilohertz = frequency.floatValue(ZFrequency::kHz);
    // Except for NF, the value is rounded to whole kilohertz first: 2400500.4 kHz is sent as
    // 2400.5 MHz.
    return float(isDeviceType(Type::NF) ? kilohertz : std::trunc(kilohertz + 0.5) / 1000);
}

const emu_entry *ZGenericMarviloxDevice::measureUnit() const
{
    return d->family.measureUnit();
}

// Reached from a read, from a write as it goes out and from its confirmation, so that the unit
// keeps up with the sensor at each of these points.
void ZGenericMarviloxDevicePrivate::followSensor(vid_t vid, float value)
{
    if (vid == SV::Sensor && q->isDeviceType(MarviloxDeviceType::NF))
        family.followSensor(variableToInt(value));
}

const emu_entry *ZGenericMarviloxDevice::NFsensorIndex2MeasureUnit(int sensor)
{
    switch (sensor) {
    case ZSensor::ElectricField:
        return emu_find(ZUnit::VoltPerMetre);
    case ZSensor::Analog:
        return emu_find(ZUnit::Volt);
    default:
        // A sensor number that is neither of the two above is taken as magnetic.
        return emu_find(ZUnit::Tesla);
    }
}

QString ZGenericMarviloxDevice::broadbandOptionName() const
{
    static constexpr struct
    {
        const char *model;
        bool mustLead; ///< The model text starts with it, rather than contains it.
        const char *option;
    } options[] = {
        {Model::WideRange, true, "205"},       {Model::WideRangeVariant, false, "205"},
        {Model::Range8GHz, true, "204"},       {Model::Range8GHzVariant, false, "204"},
        {Model::Range6GHzSecond, true, "203"}, {Model::Range6GHz, true, "203"},
        {Model::Range4GHz, true, "202"},       {Model::Range2500MHz, true, "201"},
    };

    if (isDeviceType(Type::NF))
        return QStringLiteral("n/a");

    const QString text = manufacturerInformation().value(MarviloxInfo::Model);
    // The first matching row decides, so the order of the rows matters for a model text that fits
    // more than one.
    for (const auto &row : options) {
        const QLatin1String model(row.model);
        if (row.mustLead ? text.startsWith(model) : text.contains(model))
            return QLatin1String(row.option);
    }
    return featureNumber(ZMarviloxFeature::BroadbandPowermeter);
}

int ZGenericMarviloxDevice::subRevision() const
{
    constexpr int LastFirstBoardOfNF = 12;
    constexpr int LastFirstBoardOfHF = 15;
    constexpr int LastFirstBoardOfHFV4 = 26;

    const QStringList information = manufacturerInformation();
    // A result of 0 means that the board revision is not known, for instance before the
    // information has been read.
    if (information.size() <= MarviloxInfo::BoardRevision)
        return 0;

    const int board = information.at(MarviloxInfo::BoardRevision).toInt();
    if (isDeviceType(Type::NF))
        return board > LastFirstBoardOfNF ? 2 : 1;
    // HFV4 must be asked before HF, which is also true for it. Board 20 of an HFV4 is revision 1,
    // but measured against the limit of 15 for HF it would be 2.
    if (isDeviceType(Type::HFV4))
        return board > LastFirstBoardOfHFV4 ? 2 : 1;
    if (isDeviceType(Type::HF))
        return board > LastFirstBoardOfHF ? 2 : 1;
    return board;
}

double ZGenericMarviloxDevice::zeroLevel() const
{
    constexpr double DefaultFloor = -120;
    constexpr double HFV4Floor = -170;
    constexpr double HFFloor = -100;
    constexpr double LowBandFloor = -90;

    if (isDeviceType(Type::NF)) {
        const emu_entry *unit = measureUnit();
        // A linear unit starts at zero. A logarithmic one needs a floor below its readings, which
        // also serves while no unit is known.
        return unit && unit->isLinear() ? 0.0 : DefaultFloor;
    }
    if (isDeviceType(Type::HFV4))
        return HFV4Floor;
    if (isDeviceType(Type::HF))
        return chipinfo().description.contains(QLatin1String(Model::LowBand)) ? LowBandFloor : HFFloor;
    return DefaultFloor;
}
