// The level settings of a scene, its processor, and the defaults for each device family.

#include "core/device/zmarviloxvariablescache.h"
#include "graphics/scene/zgraphicsscene_p.h"
#include "graphics/zgraphicslogging_p.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

/// The level window of the families before the fourth generation, which are less sensitive.
constexpr double NarrowReference = -120.0;
constexpr double NarrowDynamic = 120.0;

constexpr int SensorPollCount = 100;

/// NaN would never equal itself, and so echo for ever between a scene and those that mirror it.
bool isChange(double stored, double value)
{
    return std::isfinite(value) && !qFuzzyCompare(stored, value);
}

template <typename T>
bool isChange(T stored, T value)
{
    return stored != value;
}

int sensorOf(const ZMarviloxDevice &device)
{
    return variableToInt(device.cache()->value(SV::Sensor));
}

/// Gives the answer of a low-frequency device a chance to arrive. Anything may be gone afterwards.
void pollForSensor(const QPointer<ZMarviloxDevice> &device)
{
    device->cache()->value(SV::Sensor);
    for (int i = 0; i < SensorPollCount && device && !device->cache()->hasValue(SV::Sensor); ++i)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

ZUnit::Id unitOfSensor(int sensor)
{
    switch (sensor) {
    case ZSensor::ElectricField:
        return ZUnit::VoltPerMetre;
    case ZSensor::Analog:
        return ZUnit::Volt;
    default:
        return ZUnit::Tesla;
    }
}

ZLevelSettings defaultsFor(const ZSweepProcessor *processor)
{
    ZLevelSettings defaults;
    const ZMarviloxDevice *device = processor ? processor->device() : nullptr;
    if (!device)
        return defaults;

    defaults.noise = processor->displayZeroLevel();
    if (device->isDeviceType(MarviloxDeviceType::HFV4))
        return defaults;

    if (device->isDeviceType(MarviloxDeviceType::NF)) {
        defaults.measureUnit = emu_find(unitOfSensor(sensorOf(*device)));
    } else if (!device->isDeviceType(MarviloxDeviceType::HF)) {
        qCDebug(lcGraphics, "UNKNOWN DEVICE - FAILED TO RESET SCENE!!!");
        return defaults;
    }
    defaults.reference = NarrowReference;
    defaults.dynamic = NarrowDynamic;
    return defaults;
}

/// The ends of the level axis.
struct LevelWindow
{
    double bottom;
    double top;
};

/// The middle of the sweep, where the window of levels is converted from one unit into another.
ZFrequency centreOf(const ZSweepProcessor &processor)
{
    const ZMarviloxVariablesCache *cache = processor.cache();
    return (cache->frequency(SV::StartFrequency) + cache->frequency(SV::StopFrequency)) / 2.0;
}

/// The window of \a levels in \a unit, without a prefix; none where either end has no value there, as 0 V/m in
/// decibels.
std::optional<LevelWindow> convertedWindow(const ZLevelSettings &levels, const emu_entry *unit, const ZFrequency &at)
{
    const emu_entry *from = levels.measureUnit;
    if (!from || !unit)
        return std::nullopt;
    const double prefix = from->isLinear() && levels.unitScaling ? double(levels.unitScaling->scale) : 1.0;
    const auto convert = [&](double shown) {
        return ZMeasurementValue(shown * prefix, quint8(from->id), at).convertTo(unit).value;
    };
    const LevelWindow window{convert(levels.reference), convert(levels.reference + levels.dynamic)};
    if (!std::isfinite(window.bottom) || !std::isfinite(window.top) || window.top <= window.bottom)
        return std::nullopt;
    return window;
}

} // namespace

template <typename T>
void ZGraphicsScenePrivate::change(T &field, T value, void (ZGraphicsScene::*changed)(T),
                                   void (ZGraphicsScene::*setter)(T))
{
    if (!isChange(field, value))
        return;
    field = value;
    emit(q->*changed)(value);
    // A receiver may have corrected the value meanwhile.
    if (masterScene)
        (masterScene->*setter)(field);
}

bool ZGraphicsScenePrivate::allowsNegativeReference() const
{
    if (!levels.measureUnit || !levels.measureUnit->isLinear() || !q->isProcessorReady())
        return true;

    const ZMarviloxDevice *device = q->processor()->device();
    if (!device->isDeviceType(MarviloxDeviceType::NF))
        return false;
    const int sensor = sensorOf(*device);
    return sensor >= ZSensor::MagneticX && sensor <= ZSensor::MagneticZ;
}

double ZGraphicsScene::reference() const
{
    return d->levels.reference;
}

void ZGraphicsScene::setReference(double reference)
{
    if (reference < 0.0 && !d->allowsNegativeReference())
        reference = 0.0;
    d->change(d->levels.reference, reference, &ZGraphicsScene::referenceChanged, &ZGraphicsScene::setReference);
}

double ZGraphicsScene::dynamic() const
{
    return d->levels.dynamic;
}

void ZGraphicsScene::setDynamic(double dynamic)
{
    d->change(d->levels.dynamic, dynamic, &ZGraphicsScene::dynamicChanged, &ZGraphicsScene::setDynamic);
}

double ZGraphicsScene::noise() const
{
    return d->levels.noise;
}

void ZGraphicsScene::setNoise(double noise)
{
    if (isProcessorReady())
        noise = std::max(noise, processor()->displayZeroLevel());
    d->change(d->levels.noise, noise, &ZGraphicsScene::noiseChanged, &ZGraphicsScene::setNoise);
}

bool ZGraphicsScene::isAutoAdjustLevel() const
{
    return d->levels.autoAdjustLevel;
}

void ZGraphicsScene::setAutoAdjustLevel(bool enabled)
{
    d->change(d->levels.autoAdjustLevel, enabled, &ZGraphicsScene::autoAdjustLevelChanged,
              &ZGraphicsScene::setAutoAdjustLevel);
}

const emu_entry *ZGraphicsScene::measureUnit() const
{
    return d->levels.measureUnit;
}

void ZGraphicsScene::setMeasureUnit(const emu_entry *unit)
{
    const emu_entry *previous = d->levels.measureUnit;
    if (unit == previous)
        return;

    d->autoAdjustOnce = true;
    const std::optional<LevelWindow> converted =
        isProcessorReady() ? convertedWindow(d->levels, unit, centreOf(*processor())) : std::nullopt;
    if (isProcessorReady() && previous && unit && previous->scale != unit->scale)
        setNoise(processor()->displayZeroLevel());
    d->change(d->levels.measureUnit, unit, &ZGraphicsScene::measureUnitChanged, &ZGraphicsScene::setMeasureUnit);
    if (d->levels.measureUnit != unit || !previous || !unit || !isProcessorReady())
        return;
    if (unit->isLinear() != previous->isLinear())
        setUnitScaling(nullptr);
    // Until the next sweep adjusts it, the axis shows the same levels in the new unit. A window that has no such
    // levels, as one from 0 V/m has none in decibels, is taken from the traces held: the axis is in the unit that it
    // names at once, also while no sweep comes.
    if (converted) {
        setReference(converted->bottom);
        setDynamic(converted->top - d->levels.reference);
    } else {
        adjustLevel(true);
        d->autoAdjustOnce = true;
    }
}

int ZGraphicsScene::measureUnitId() const
{
    return measureUnit() ? measureUnit()->id : 0;
}

void ZGraphicsScene::setMeasureUnitById(int id)
{
    setMeasureUnit(emu_find(id));
}

const emsi_unit *ZGraphicsScene::unitScaling() const
{
    return d->levels.unitScaling;
}

void ZGraphicsScene::setUnitScaling(const emsi_unit *scaling)
{
    d->change(d->levels.unitScaling, scaling, &ZGraphicsScene::unitScalingChanged, &ZGraphicsScene::setUnitScaling);
}

int ZGraphicsScene::unitScaleId() const
{
    const emsi_unit *scaling = unitScaling();
    if (!scaling)
        return EMSI_UNITY_ROW;
    const auto row = std::find_if(EMSI_TABLE_UNIT.begin(), EMSI_TABLE_UNIT.end(),
                                  [scaling](const emsi_unit &prefix) { return prefix.scale == scaling->scale; });
    return row == EMSI_TABLE_UNIT.end() ? -1 : int(row - EMSI_TABLE_UNIT.begin());
}

void ZGraphicsScene::setUnitScaleById(int id)
{
    const bool known = id >= 0 && id < int(EMSI_TABLE_UNIT.size());
    setUnitScaling(known ? &EMSI_TABLE_UNIT[size_t(id)] : nullptr);
}

bool ZGraphicsScene::isFrequencyScalingLogarithmic() const
{
    return d->levels.freqLogScaling;
}

void ZGraphicsScene::setFrequencyScalingLogarithmic(bool enabled)
{
    d->change(d->levels.freqLogScaling, enabled, &ZGraphicsScene::freqLogScalingChanged,
              &ZGraphicsScene::setFrequencyScalingLogarithmic);
}

void ZGraphicsScene::setAutoAdjustOnce(bool enabled)
{
    d->autoAdjustOnce = enabled;
}

void ZGraphicsScene::adjustLevel(bool force)
{
    d->autoAdjustOnce = false;
    if (d->masterScene)
        d->masterScene->adjustLevel(force);
    else
        emit adjustLevelTriggered();
}

void ZGraphicsScene::sweepFinished(ZSweep & /*sweep*/)
{
    if (std::exchange(d->autoAdjustOnce, false) || d->levels.autoAdjustLevel)
        adjustLevel(false);
}

void ZGraphicsScene::setProcessor(ZSweepProcessor *processor)
{
    ZSweepProcessorInterface::setProcessor(processor);
}

void ZGraphicsScene::processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current)
{
    d->processorConnections.clear();
    // The scene shows dBm while it has no processor, and has to remember what the user's levels were measured in.
    if (previous)
        d->unitOfKeptLevels = d->levels.measureUnit;
    setMeasureUnit(isProcessorReady() ? current->displayUnit() : emu_find(ZUnit::Dbm));
    if (current && d->unitOfKeptLevels && d->unitOfKeptLevels == d->levels.measureUnit) {
        d->skipNextRestoreDefaults = true;
        d->autoAdjustOnce = false;
        setNoise(d->levels.noise);
    }

    if (current) {
        d->processorConnections << connect(current, &ZSweepProcessor::sweepFinished, this,
                                           &ZGraphicsScene::sweepFinished)
                                << connect(current, &ZSweepProcessor::displayUnitChanged, this,
                                           &ZGraphicsScene::setMeasureUnit);

        const QPointer<ZGraphicsScene> alive(this);
        restoreDefaults();
        if (!alive)
            return;
    }
    emit processorChanged(processor());
}

bool ZGraphicsScene::keepsLevelsOnce() const
{
    return d->skipNextRestoreDefaults;
}

void ZGraphicsScene::restoreDefaults()
{
    if (std::exchange(d->skipNextRestoreDefaults, false))
        return;

    if (isProcessorReady() && processor()->device()->isDeviceType(MarviloxDeviceType::NF)) {
        // The default window means little in a linear unit.
        d->autoAdjustOnce = true;
        const QPointer<ZGraphicsScene> alive(this);
        pollForSensor(processor()->device());
        if (!alive)
            return;
    }

    const ZLevelSettings defaults = defaultsFor(processor());
    setMeasureUnit(defaults.measureUnit);
    setUnitScaling(defaults.unitScaling);
    setReference(defaults.reference);
    setDynamic(defaults.dynamic);
    setNoise(defaults.noise);
    setFrequencyScalingLogarithmic(defaults.freqLogScaling);
}
