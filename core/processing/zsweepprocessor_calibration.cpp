// The corrections of a value, the display unit and the image suppression.

#include "core/processing/zsweepprocessor_p.h"

#include "core/processing/levelcalibration/zlevelcalibrationdata.h"

#include <cmath>

namespace {

bool isLinearPowerUnit(int unit)
{
    return unit == ZUnit::Watt || unit == ZUnit::WattPerSquareMetre || unit == ZUnit::WattPerSquareCentimetre;
}

double amplified(double level, const emu_entry &unit, double decibels)
{
    if (!unit.isLinear())
        return level + decibels;
    const double decibelsPerDecade = isLinearPowerUnit(unit.id) ? 10.0 : 20.0;
    return level * std::pow(10.0, decibels / decibelsPerDecade);
}

} // namespace

void ZSweepProcessorPrivate::correct(Sample &sample) const
{
    const ZFrequency &frequency = sample.frequency;
    const double probeFactor = probe.valueAt(frequency);
    const double gain =
        probeFactor > 0.0 ? probeFactor + ZMeasurementValue::ProbeGainOffset : antenna.valueAt(frequency);

    // The built-in sensors of a low-frequency analyser have nothing between them and the receiver.
    double decibels = manualCalibration;
    if (!sample.lowFrequency || sample.value.sensor == ZSensor::Analog)
        decibels -= cable.valueAt(frequency) + preamplifier.valueAt(frequency) + attenuator.valueAt(frequency);

    const emu_entry *unit = emu_find(sample.value.unit);
    const bool useMatrix = !sample.lowFrequency && q->levelCalibrationEnabled();
    const auto apply = [&](ZMeasurementValue &value) {
        value.antennaGain = gain;
        if (unit)
            value.value = amplified(value.value, *unit, decibels);
        if (useMatrix)
            levelCalibration->updateValue(value);
    };

    apply(sample.value);
    if (isPresent(sample.companion))
        apply(sample.companion);
}

void ZSweepProcessorPrivate::suppressImage(const ZSweep &normal, ZMeasurementValue &value) const
{
    if (normal.isEmpty() || value.frequency < normal.first().frequency || value.frequency > normal.last().frequency)
        return;
    const emu_entry *unit = emu_find(value.unit);
    if (!unit)
        return;

    // A reference that does not convert is NaN, and suppresses nothing.
    ZMeasurementValue image = value;
    image.value = normal.valueForFrequency(value.frequency);
    image.unit = normal.first().unit;
    const double reference = image.convertTo(unit->id).value;

    const float margin = unit->isLinear() ? float(imageTolerance * reference / 100.0) : imageTolerance;
    if (value.value <= reference + margin)
        value.value = q->device()->zeroLevel();
}

void ZSweepProcessorPrivate::restartTraces()
{
    q->resetTraceAverage();
    q->resetMaximum();
    q->resetDynamicMaximum();
    q->resetMinimum();
}

const ZCalibrationData &ZSweepProcessor::antenna() const
{
    return d->antenna;
}

void ZSweepProcessor::setAntenna(const ZCalibrationData &data)
{
    d->antenna = data;
    d->restartTraces();
    emit antennaChanged();
}

const ZCalibrationData &ZSweepProcessor::probe() const
{
    return d->probe;
}

void ZSweepProcessor::setProbe(const ZCalibrationData &data)
{
    d->probe = data;
    d->restartTraces();
    emit probeChanged();
}

const ZCalibrationData &ZSweepProcessor::cable() const
{
    return d->cable;
}

void ZSweepProcessor::setCable(const ZCalibrationData &data)
{
    d->cable = data;
    d->restartTraces();
    emit cableChanged();
}

const ZCalibrationData &ZSweepProcessor::preamlifier() const
{
    return d->preamplifier;
}

void ZSweepProcessor::setPreamplifier(const ZCalibrationData &data)
{
    d->preamplifier = data;
    d->restartTraces();
    emit preamplifierChanged();
}

const ZCalibrationData &ZSweepProcessor::attenuator() const
{
    return d->attenuator;
}

void ZSweepProcessor::setAttenuator(const ZCalibrationData &data)
{
    d->attenuator = data;
    d->restartTraces();
    emit attenuatorChanged();
}

double ZSweepProcessor::manualCalibration() const
{
    return d->manualCalibration;
}

void ZSweepProcessor::setManualCalibration(double db)
{
    d->manualCalibration = db;
    d->restartTraces();
    emit manualCalibrationChanged();
}

ZLevelCalibrationData *ZSweepProcessor::levelCalibration() const
{
    return d->levelCalibration;
}

void ZSweepProcessor::setLevelCalibration(ZLevelCalibrationData *data)
{
    ZLevelCalibrationData *previous = d->levelCalibration;
    if (previous && previous != data && previous->parent() == this)
        previous->deleteLater();
    d->levelCalibration = data;
}

bool ZSweepProcessor::levelCalibrationEnabled() const
{
    return d->levelCalibrationEnabled && d->levelCalibration;
}

void ZSweepProcessor::setLevelCalibrationEnabled(bool enabled)
{
    d->levelCalibrationEnabled = enabled;
}

const emu_entry *ZSweepProcessor::displayUnit() const
{
    return d->displayUnit;
}

void ZSweepProcessor::setDisplayUnit(const emu_entry *unit)
{
    if (unit == d->displayUnit)
        return;
    d->displayUnit = unit;
    emit displayUnitChanged(unit);
}

double ZSweepProcessor::displayZeroLevel() const
{
    if (!device())
        return 0.0;
    if (!d->displayUnit || d->displayUnit == device()->measureUnit())
        return device()->zeroLevel();
    return d->displayUnit->isLinear() ? 0.0 : ZSweep::TraceBaseLevel;
}

void ZSweepProcessor::setImageSuppressor(const ZSweep &normal)
{
    if (normal == d->imageReference)
        return;
    d->imageReference = normal;
    emit imageSuppressionChanged(normal);
}

float ZSweepProcessor::imageSuppressionTolerance() const
{
    return d->imageTolerance;
}

void ZSweepProcessor::setImageSuppressionTolerance(float tolerance)
{
    d->imageTolerance = tolerance;
}
