#include "core/processing/zsweepprocessor_p.h"

#include "core/device/zmarviloxvariablescache.h"

#include <QFile>

ZSweepProcessor::PeakSuppressionMode ZSweepProcessor::peakSuppression() const
{
    return d->suppressionMode;
}

void ZSweepProcessor::setPeakSuppression(PeakSuppressionMode mode)
{
    d->suppressionMode = mode;
    d->resetSuppressors();
}

bool ZSweepProcessor::setPeakSuppression(const QString &fileName, bool select)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || !d->suppressorCustom.reloadFromFile(&file))
        return false;
    if (select)
        setPeakSuppression(SuppressCustomPeaks);
    return true;
}

ZSweep ZSweepProcessor::applyPeakSuppressionOnSweep(const ZSweep &sweep) const
{
    if (!device() || d->suppressorCustom.isEmpty())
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
    if (d->suppressorCustom.isEmpty())
        return sweep;
    const int configSensor = type == MarviloxDeviceType::NF ? sensor : ZPeakSuppressionCustom::AnySensor;
    return d->suppressorCustom.processSweep(sweep, rbw, type, configSensor, zeroLevel);
}

void ZSweepProcessorPrivate::resetSuppressors()
{
    const float factor = q->device() ? q->device()->signalFactor() : ZPeakSuppression::DefaultSignalFactor;
    ZPeakSuppression *const suppressors[] = {&suppressor10MHz, &suppressor20MHz, &suppressorNF, &suppressorCustom};
    for (ZPeakSuppression *suppressor : suppressors) {
        suppressor->reset();
        suppressor->setSignalFactor(factor);
    }
}

void ZSweepProcessorPrivate::suppressPeaks(Sample &sample)
{
    if (suppressionMode == ZSweepProcessor::SuppressionDisabled || sample.timeDomain)
        return;

    if (sample.lowFrequency) {
        if (sample.threeAxis)
            suppressorNF.updateData(axisMagnitude);
        suppressorNF.updateData(sample.value);
    } else if (sample.device->isDeviceType(MarviloxDeviceType::HF)) {
        if (suppressionMode == ZSweepProcessor::Suppress10MHzPeaks)
            suppressor10MHz.updateData(sample.value);
        else if (suppressionMode == ZSweepProcessor::Suppress20MHzPeaks)
            suppressor20MHz.updateData(sample.value);
        else if (suppressionMode == ZSweepProcessor::SuppressCustomPeaks)
            suppressorCustom.updateData(sample.value);
    }
}
