/*
 * Carries a change of processor, device, range or profile to the traces, the legend, the channel
 * overlay and the profile label. processorChanged() does the whole rebinding and ends in the same
 * steps that later changes take on their own. deviceChanged() reconnects and goes on to
 * boundaryChanged(), which asks for a full rebuild of the lines. wrapSweep() closes a finished
 * sweep and reports a new sweep length.
 */
#include "graphics/views/spectrum/zgraphicsspectrumwidget_p.h"

#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/profiles/zprofile.h"
#include "core/types/zsettings.h"
#include "graphics/scene/traces/zspectrumtriggertrace.h"
#include "graphics/views/spectrum/zgraphicschannelwidget.h"

#include <QGraphicsScene>

#include <algorithm>

void ZGraphicsSpectrumWidgetPrivate::connectProcessor()
{
    // The callback only marks the plan and the lines as outdated; the work is done by
    // refreshChannels() in a later advance(). A plan set by hand is left alone.
    binding.connectProcessor(q->processor(), [this] {
        if (channels.followsProfile()) {
            channels.planChanged();
            frames.rebuildAll();
        }
    });
}

void ZGraphicsSpectrumWidgetPrivate::rebuildLegend(bool keepAddedTraces)
{
    // The added traces are sorted out before delistAll() empties the legend. Offered traces are
    // listed first, then the kept ones, which gives the order of the rows.
    const ZSpectrumTraceList::Added added = traceList.sortAdded(keepAddedTraces);
    delistAll();
    if (q->processor()) {
        traceList.offerAxes(measuresThreeAxes());
        for (ZSpectrumProcessorTrace *trace : traceList.offered())
            enlist(trace);
        for (ZSpectrumTrace *trace : added.kept)
            enlist(trace);
    }

    // Their arrival was announced, so a trace panel lists them until it hears otherwise.
    for (ZSpectrumTrace *trace : added.dropped)
        emit q->traceRemoved(trace);
}

bool ZGraphicsSpectrumWidgetPrivate::measuresThreeAxes() const
{
    // The readiness test comes first because the device is dereferenced right after it.
    if (!q->isProcessorReady() || !q->processor()->device()->isDeviceType(MarviloxDeviceType::NF))
        return false;
    const ZMarviloxVariablesCache *cache = q->processor()->cache();
    const int sensor = variableToInt(cache->value(SV::Sensor));
    // Relies on the order of the ZSensor values: whatever lies from MagneticX to StaticZ counts as
    // a sensor with axes.
    const bool hasAxes = sensor >= ZSensor::MagneticX && sensor <= ZSensor::StaticZ;
    return cache->value(SV::Dimension) == ThreeDimensions && hasAxes;
}

void ZGraphicsSpectrumWidgetPrivate::updateAxisTraces()
{
    // Only a trace that is not on offer is announced when it comes, and loses its row when it goes.
    const bool offered = measuresThreeAxes();
    for (ZSpectrumProcessorTrace *trace : traceList.axisTraces()) {
        if (!offered) {
            traceList.withdraw(trace);
            q->removeTrace(trace);
        } else if (!traceList.isOffered(trace)) {
            q->addTrace(trace);
            traceList.offer(trace);
        }
    }
}

void ZGraphicsSpectrumWidget::processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current)
{
    d->frames.forgetSampleCount();
    // Needs both processors, so it precedes the rebinding. updateTriggerTraces() at the end gives
    // the triggers taken over their traces.
    d->handOverTriggers(previous, current);
    d->connectProcessor();
    d->binding.connectDevice(current);
    // Covers the axis traces that are not on offer too, so they are already bound when
    // updateAxisTraces() lists them.
    for (const auto &trace : d->traceList.own())
        trace->setProcessor(current);
    d->channelWidget->setProcessor(current);

    // A session is restored before the first processor is bound, and its traces have to outlast that.
    d->rebuildLegend(previous == nullptr);
    ZGraphicsRasterWidget::processorChanged(previous, current);
    // The legend is empty by now; everything below dereferences `current`.
    if (!current) {
        update();
        return;
    }

    // Zero means that no size has been chosen. With 50 chosen and a processor at 20, the processor
    // is set to 50 and the signal is sent; if it is at 50 already, neither happens.
    if (d->chosenAverageBufferSize > 0 && d->chosenAverageBufferSize != current->traceAverageBufferMaximumSize()) {
        current->setTraceAverageBufferSize(d->chosenAverageBufferSize);
        emit averageBufferSizeChanged(int(d->chosenAverageBufferSize));
    }
    if (isProcessorReady() && current->device()->isDeviceType(MarviloxDeviceType::Switch))
        setEnableIndicator(true);
    // Comes before sweepProfileChanged(), which fills the label only if it exists.
    d->profileLabel.create(scene());
    sweepProfileChanged();
    updateSceneTitle();
    updateTriggerTraces();
}

void ZGraphicsSpectrumWidget::boundaryChanged()
{
    d->frames.forgetSampleCount();
    d->frames.rebuildAll();
    d->updateAxisTraces();
    updateSceneTitle();
    emit sweepParametersChanged();
}

void ZGraphicsSpectrumWidget::deviceChanged()
{
    d->binding.connectDevice(processor());
    boundaryChanged();
}

void ZGraphicsSpectrumWidget::sweepProfileChanged()
{
    if (d->profileLabel.item()) {
        const ZProfile *profile = processor() ? processor()->profile() : nullptr;
        d->profileLabel.setText(profile ? profile->label(ZSettings::language()) : QString());
        d->placeProfileLabel();
    }
    // While the overlay follows the profile, this call serves to mark the plan as changed and
    // refresh the overlay; refreshChannels() then fetches the plan from profilePlan() again.
    if (d->channels.followsProfile())
        setChannelInfo(d->profilePlan());
    // The title names the profile, which may change where the range stays, as when it is undone.
    updateSceneTitle();
    emit sweepParametersChanged();
}

void ZGraphicsSpectrumWidget::onVariableChanged(vid_t vid, float /*previousValue*/, float /*currentValue*/)
{
    if (ZSpectrumBinding::isHeaderVariable(vid))
        emit updateSceneHeader();
}

void ZGraphicsSpectrumWidget::wrapSweep()
{
    const int length = processor() ? processor()->trace(ZTrace::Current).size() : 0;
    // Taken on every call, so that a pending recount is used up even when the new length already
    // triggers the stronger signal.
    const bool recount = d->frames.takeRecount();
    if (d->frames.setSweepLength(length) && processor())
        emit sweepParametersChanged();
    else if (recount && processor())
        emit updateSceneHeader();
    d->frames.wrapSweep();
}

bool ZGraphicsSpectrumWidget::isProfileLabelVisible() const
{
    return d->profileLabel.isVisible();
}

void ZGraphicsSpectrumWidget::setProfileLabelVisible(bool visible)
{
    d->profileLabel.setVisible(visible);
}
