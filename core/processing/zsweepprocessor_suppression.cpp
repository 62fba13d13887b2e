/*
 * Keeps the peak suppression of the processor in step with its mode, its custom spurs and its
 * device, and runs single sweeps through the custom spurs on request. Mode, spurs and suppressors
 * all sit in the shared corrections object. A change of mode or device ends in resetSuppressors(),
 * which passes on the device's signal factor. The short overload of applyPeakSuppressionOnSweep()
 * reads the settings from device and cache and leaves the work to the long one.
 */
#include "core/processing/zsweepprocessor_p.h"

#include "core/device/zmarviloxvariablescache.h"

#include <QFile>

ZSweepProcessor::PeakSuppressionMode ZSweepProcessor::peakSuppression() const
{
    return d->corrections.peakSuppression();
}

void ZSweepProcessor::setPeakSuppression(PeakSuppressionMode mode)
{
    const bool changes = mode != d->corrections.peakSuppression();
    d->corrections.setPeakSuppression(mode);
    // Done for an unchanged mode too: custom spurs loaded while SuppressCustomPeaks is already set
    // arrive here with nothing to signal, yet need fresh suppressors.
    d->resetSuppressors();
    if (changes)
        emit peakSuppressionChanged();
}

bool ZSweepProcessor::setPeakSuppression(const QString &fileName, bool select)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || !d->corrections.loadCustomSpurs(&file))
        return false;
    if (select)
        setPeakSuppression(SuppressCustomPeaks);
    return true;
}

bool ZSweepProcessor::hasCustomPeakSuppression() const
{
    return !d->corrections.customSuppressor().isEmpty();
}

QList<ZFrequency> ZSweepProcessor::customPeakSuppressionResolutions() const
{
    return device() ? d->corrections.customSuppressor().resolutionsFor(*device()) : QList<ZFrequency>();
}

ZSweep ZSweepProcessor::applyPeakSuppressionOnSweep(const ZSweep &sweep) const
{
    if (!device() || d->corrections.customSuppressor().isEmpty())
        return sweep;

    const bool lowFrequency = device()->isDeviceType(MarviloxDeviceType::NF);
    return applyPeakSuppressionOnSweep(
        sweep, cache()->frequency(SV::ResolutionBandwidth),
        lowFrequency ? MarviloxDeviceType::NF : MarviloxDeviceType::HF, float(device()->zeroLevel()),
        lowFrequency ? int(cache()->value(SV::Sensor)) : ZPeakSuppressionCustom::AnySensor);
}

ZSweep ZSweepProcessor::applyPeakSuppressionOnSweep(const ZSweep &sweep, const ZFrequency &rbw, MarviloxDeviceType type,
                                                    float zeroLevel, int sensor) const
{
    const ZPeakSuppressionCustom &custom = d->corrections.customSuppressor();
    if (custom.isEmpty())
        return sweep;
    // The sensor counts for NF alone; for another type the caller's value is replaced, so it
    // cannot narrow the match.
    const int configSensor = type == MarviloxDeviceType::NF ? sensor : ZPeakSuppressionCustom::AnySensor;
    return custom.processSweep(sweep, rbw, type, configSensor, zeroLevel);
}

/// A new device brings spurs and a signal factor of its own.
void ZSweepProcessorPrivate::followDeviceSpurs()
{
    corrections.selectCustomSpurs();
    resetSuppressors();
}

void ZSweepProcessorPrivate::resetSuppressors()
{
    // Without a device the default factor stands in, so this may run before one is set.
    corrections.resetSuppressors(q->device() ? q->device()->signalFactor() : ZPeakSuppression::DefaultSignalFactor);
}
