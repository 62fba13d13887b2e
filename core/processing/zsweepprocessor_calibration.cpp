// The settings of the correction chain, and the display unit.

#include "core/processing/zsweepprocessor_p.h"

#include "core/processing/levelcalibration/zlevelcalibrationdata.h"

void ZSweepProcessorPrivate::restartTraces()
{
    // Copies of the current sweep, as a reset gives them, would show its levels measured through the correction before,
    // and the holds would keep them for good wherever they stand beyond those through the new one, as a field through
    // an antenna that was the wrong one.
    accumulator.restartWithoutLevels();
    for (const ZTrace::Id trace : {ZTrace::Maximum, ZTrace::Minimum, ZTrace::Average, ZTrace::DynamicMaximum})
        emit q->traceRestarted(trace);
}

// A table of the same label may hold other gains, and equality compares labels only.
void ZSweepProcessorPrivate::replaceTable(ZCorrectionChain::Table table, const ZCalibrationData &data)
{
    const ZCalibrationData &present = corrections.table(table);
    if (present.label() == data.label() && present.level() == data.level())
        return;
    corrections.setTable(table, data);
    restartTraces();
    emit q->correctionChanged();
}

const ZCalibrationData &ZSweepProcessor::antenna() const
{
    return d->corrections.table(ZCorrectionChain::Antenna);
}

void ZSweepProcessor::setKeepsDeliveredAntennaGain(bool keeps)
{
    d->corrections.setKeepsDeliveredGain(keeps);
}

void ZSweepProcessor::setKeepsLevelsOfPointsNotReached(bool keeps)
{
    d->accumulator.setKeepsLevelsNotPlaced(keeps);
}

void ZSweepProcessor::setAntenna(const ZCalibrationData &data)
{
    d->replaceTable(ZCorrectionChain::Antenna, data);
    emit antennaChanged();
}

const ZCalibrationData &ZSweepProcessor::probe() const
{
    return d->corrections.table(ZCorrectionChain::Probe);
}

void ZSweepProcessor::setProbe(const ZCalibrationData &data)
{
    d->replaceTable(ZCorrectionChain::Probe, data);
    emit probeChanged();
}

const ZCalibrationData &ZSweepProcessor::cable() const
{
    return d->corrections.table(ZCorrectionChain::Cable);
}

void ZSweepProcessor::setCable(const ZCalibrationData &data)
{
    d->replaceTable(ZCorrectionChain::Cable, data);
    emit cableChanged();
}

const ZCalibrationData &ZSweepProcessor::preamlifier() const
{
    return d->corrections.table(ZCorrectionChain::Preamplifier);
}

void ZSweepProcessor::setPreamplifier(const ZCalibrationData &data)
{
    d->replaceTable(ZCorrectionChain::Preamplifier, data);
    emit preamplifierChanged();
}

const ZCalibrationData &ZSweepProcessor::attenuator() const
{
    return d->corrections.table(ZCorrectionChain::Attenuator);
}

void ZSweepProcessor::setAttenuator(const ZCalibrationData &data)
{
    d->replaceTable(ZCorrectionChain::Attenuator, data);
    emit attenuatorChanged();
}

double ZSweepProcessor::manualCalibration() const
{
    return d->corrections.manualCalibration();
}

void ZSweepProcessor::setManualCalibration(double db)
{
    if (db != d->corrections.manualCalibration()) {
        d->corrections.setManualCalibration(db);
        d->restartTraces();
        emit correctionChanged();
    }
    emit manualCalibrationChanged();
}

ZLevelCalibrationData *ZSweepProcessor::levelCalibration() const
{
    return d->corrections.levelCalibration();
}

void ZSweepProcessor::setLevelCalibration(ZLevelCalibrationData *data)
{
    ZLevelCalibrationData *previous = d->corrections.levelCalibration();
    if (previous && previous != data && previous->parent() == this)
        previous->deleteLater();
    const bool applied = d->corrections.levelCalibrationEnabled();
    d->corrections.setLevelCalibration(data);
    // Levels held from before and after would mix two calibrations, as after a change of a table.
    if (data != previous && (applied || d->corrections.levelCalibrationEnabled())) {
        d->restartTraces();
        emit correctionChanged();
    }
}

bool ZSweepProcessor::levelCalibrationEnabled() const
{
    return d->corrections.levelCalibrationEnabled();
}

void ZSweepProcessor::setLevelCalibrationEnabled(bool enabled)
{
    const bool applied = d->corrections.levelCalibrationEnabled();
    d->corrections.setLevelCalibrationEnabled(enabled);
    if (d->corrections.levelCalibrationEnabled() != applied) {
        d->restartTraces();
        emit correctionChanged();
    }
}

QString ZSweepProcessor::appliedLevelCalibrationName() const
{
    if (!levelCalibrationEnabled())
        return {};
    const QString name = levelCalibration()->name();
    return name.isEmpty() ? QStringLiteral("unnamed") : name;
}

const emu_entry *ZSweepProcessor::displayUnit() const
{
    return d->displayUnit;
}

/// The processor announces the change with that of the device.
void ZSweepProcessorPrivate::showUnitOf(const ZMarviloxDevice &device)
{
    displayUnit = device.measureUnit();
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
    if (d->corrections.setImageReference(normal))
        emit imageSuppressionChanged(normal);
}

float ZSweepProcessor::imageSuppressionTolerance() const
{
    return d->corrections.imageTolerance();
}

void ZSweepProcessor::setImageSuppressionTolerance(float tolerance)
{
    d->corrections.setImageTolerance(tolerance);
}
