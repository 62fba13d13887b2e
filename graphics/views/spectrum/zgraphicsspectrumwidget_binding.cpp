#include "graphics/views/spectrum/zgraphicsspectrumwidget_p.h"

#include "core/device/gps/zgpsloggerdevice.h"
#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/profiles/zprofile.h"
#include "core/types/zsettings.h"
#include "data/registry/zdatamanager.h"
#include "graphics/scene/traces/zspectrumtriggertrace.h"
#include "graphics/views/spectrum/zgraphicschannelwidget.h"

#include <QGraphicsScene>

#include <algorithm>

namespace {

using Widget = ZGraphicsSpectrumWidget;

/// The variables that the scene's settings header depends on. The ids hold for all families, whatever they name there.
constexpr vid_t HeaderVariables[] = {
    SV::ResolutionBandwidth, SV::SweepTime,     SV::AttenuationFactor,     SV::Sensor,
    SV::Dimension,           SV::Preamplifier,  SV::ReceiverConfiguration, SV::SweepFrequencyPoints,
    SV::CenterFrequency,     SV::SpanFrequency, SV::BackgroundBBDetector,
};

constexpr qreal ProfileLabelZValue = 100;

} // namespace

void ZGraphicsSpectrumWidgetPrivate::connectProcessor()
{
    processorConnections.clear();
    const ZSweepProcessor *processor = q->processor();
    if (!processor)
        return;

    const auto on = [&](auto signal, auto slot) {
        processorConnections << QObject::connect(processor, signal, q, slot);
    };
    on(&ZSweepProcessor::boundaryChanged, &Widget::boundaryChanged);
    on(qOverload<>(&ZSweepProcessor::deviceChanged), &Widget::deviceChanged);
    on(&ZSweepProcessor::triggerChanged, &Widget::updateTriggerTraces);
    on(&ZSweepProcessor::sweepFinished, &Widget::wrapSweep);
    on(&ZSweepProcessor::sweepProfileChanged, &Widget::sweepProfileChanged);
    on(&ZSweepProcessor::gpsData, &Widget::updateSceneHeader);
    on(&ZSweepProcessor::calibrationChanged, &Widget::updateSceneHeader);
    on(&ZSweepProcessor::displayUnitChanged, &Widget::updateSceneHeader);

    processorConnections << QObject::connect(ZDataManager::instance(), &ZDataManager::channelInfoDataChanged, q,
                                             [this] {
                                                 if (useDataManager)
                                                     channelPlanChanged = rebuildAll = true;
                                             });
}

void ZGraphicsSpectrumWidgetPrivate::connectDevice()
{
    deviceConnections.clear();
    if (!q->isProcessorReady())
        return;

    const ZSweepProcessor *processor = q->processor();
    deviceConnections << QObject::connect(processor->cache(), &ZMarviloxVariablesCache::variableChanged, q,
                                          &Widget::onVariableChanged)
                      << QObject::connect(processor->device(), &ZMarviloxDevice::gpsDeviceChanged, q,
                                          &Widget::updateSceneHeader);
}

void ZGraphicsSpectrumWidgetPrivate::rebuildLegend(bool keepAddedTraces)
{
    QList<ZSpectrumTrace *> kept;
    QList<ZSpectrumTrace *> dropped;
    for (ZSpectrumTrace *trace : qAsConst(traces)) {
        if (!isOwn(trace))
            (keepAddedTraces && !qobject_cast<ZSpectrumTriggerTrace *>(trace) ? kept : dropped).append(trace);
    }

    delistAll();
    if (q->processor()) {
        for (ZSpectrumProcessorTrace *trace : qAsConst(nfTraces))
            processorTraces.removeOne(trace);
        if (measuresThreeAxes())
            processorTraces.append(nfTraces);

        for (ZSpectrumProcessorTrace *trace : qAsConst(processorTraces))
            enlist(trace);
        for (ZSpectrumTrace *trace : qAsConst(kept))
            enlist(trace);
    }

    // Their arrival was announced, so a trace panel lists them until it hears otherwise.
    for (ZSpectrumTrace *trace : qAsConst(dropped))
        emit q->traceRemoved(trace);
}

bool ZGraphicsSpectrumWidgetPrivate::measuresThreeAxes() const
{
    if (!q->isProcessorReady() || !q->processor()->device()->isDeviceType(MarviloxDeviceType::NF))
        return false;
    const ZMarviloxVariablesCache *cache = q->processor()->cache();
    const int sensor = variableToInt(cache->value(SV::Sensor));
    const bool hasAxes = sensor >= ZSensor::MagneticX && sensor <= ZSensor::StaticZ;
    return cache->value(SV::Dimension) == ThreeDimensions && hasAxes;
}

void ZGraphicsSpectrumWidgetPrivate::updateAxisTraces()
{
    // Only a trace that is not on offer is announced when it comes, and loses its row when it goes.
    const bool offered = measuresThreeAxes();
    for (ZSpectrumProcessorTrace *trace : qAsConst(nfTraces)) {
        if (!offered) {
            processorTraces.removeOne(trace);
            q->removeTrace(trace);
        } else if (!isOffered(trace)) {
            q->addTrace(trace);
            processorTraces.append(trace);
        }
    }
}

void ZGraphicsSpectrumWidgetPrivate::createProfileLabel()
{
    if (profileLabel || !q->scene())
        return;
    profileLabel = q->scene()->addText(QString(), QFont(QString(), ProfileLabelPointSize));
    profileLabel->setDefaultTextColor(Qt::darkGray);
    profileLabel->setZValue(ProfileLabelZValue);
    profileLabel->hide();
}

void ZGraphicsSpectrumWidget::processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current)
{
    d->connectProcessor();
    d->connectDevice();
    for (const auto &trace : d->ownTraces)
        trace->setProcessor(current);
    d->channelWidget->setProcessor(current);

    // A session is restored before the first processor is bound, and its traces have to outlast that.
    d->rebuildLegend(previous == nullptr);
    ZGraphicsRasterWidget::processorChanged(previous, current);
    if (!current) {
        update();
        return;
    }

    if (isProcessorReady() && current->device()->isDeviceType(MarviloxDeviceType::Switch))
        setEnableIndicator(true);
    d->createProfileLabel();
    sweepProfileChanged();
    updateSceneTitle();
    updateTriggerTraces();
}

void ZGraphicsSpectrumWidget::boundaryChanged()
{
    d->rebuildAll = true;
    d->updateAxisTraces();
    updateSceneTitle();
    emit sweepParametersChanged();
}

void ZGraphicsSpectrumWidget::deviceChanged()
{
    d->connectDevice();
    boundaryChanged();
}

void ZGraphicsSpectrumWidget::sweepProfileChanged()
{
    if (d->profileLabel) {
        const ZProfile *profile = processor() ? processor()->profile() : nullptr;
        d->profileLabel->setPlainText(profile ? profile->label(ZSettings::language()) : QString());
        d->placeProfileLabel();
    }
    if (d->useDataManager)
        setChannelInfo(d->profilePlan());
    emit sweepParametersChanged();
}

void ZGraphicsSpectrumWidget::onVariableChanged(vid_t vid, float /*previousValue*/, float /*currentValue*/)
{
    if (std::find(std::begin(HeaderVariables), std::end(HeaderVariables), vid) != std::end(HeaderVariables))
        emit updateSceneHeader();
}

void ZGraphicsSpectrumWidget::wrapSweep()
{
    const int length = processor() ? processor()->trace(ZTrace::Current).size() : 0;
    if (std::exchange(d->lastTraceLength, length) != length && processor())
        emit sweepParametersChanged();
    d->sweepWrapped = true;
}

bool ZGraphicsSpectrumWidget::isProfileLabelVisible() const
{
    return d->profileLabel && d->profileLabel->isVisible();
}

void ZGraphicsSpectrumWidget::setProfileLabelVisible(bool visible)
{
    if (d->profileLabel)
        d->profileLabel->setVisible(visible);
}
