/*
 * Wires a spectrum graph to three kinds of senders and keeps the connections in one group for
 * each, so that a group can be replaced without touching the others. The graph is the receiver
 * throughout, which also ends the connections when it is destroyed. The processor and device
 * groups are emptied before they are filled, so a call with null just disconnects.
 */
#include "graphics/views/spectrum/zspectrumbinding_p.h"

#include "core/device/gps/zgpsloggerdevice.h"
#include "core/device/zmarviloxvariablescache.h"
#include "data/registry/zdatamanager.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"

#include <QListWidget>

#include <algorithm>

namespace {

using Widget = ZGraphicsSpectrumWidget;

/// The variables that the scene's settings header depends on. The ids hold for all families, whatever they name there.
constexpr vid_t HeaderVariables[] = {
    SV::ResolutionBandwidth, SV::SweepTime,     SV::AttenuationFactor,     SV::Sensor,
    SV::Dimension,           SV::Preamplifier,  SV::ReceiverConfiguration, SV::SweepFrequencyPoints,
    SV::CenterFrequency,     SV::SpanFrequency, SV::BackgroundBBDetector,
};

} // namespace

ZSpectrumBinding::ZSpectrumBinding(ZGraphicsSpectrumWidget &graph)
    : m_graph(graph)
{
}

void ZSpectrumBinding::connectOwnSignals(const QListWidget *legend)
{
    using Base = ZGraphicsWidget;
    Widget *const graph = &m_graph;
    // The parameters are generic because the signals and slots differ in their argument lists.
    const auto on = [&](auto signal, auto slot) { m_own << QObject::connect(graph, signal, graph, slot); };

    on(&Base::referenceChanged, &Widget::updateEverything);
    on(&Base::dynamicChanged, &Widget::updateEverything);
    on(&Base::noiseChanged, &Widget::updateEverything);
    // Qt runs the slots of a signal in the order of their connection, so on a change of the unit
    // updateEverything() comes before updateSceneTitle() and measureUnitChanged().
    on(&Base::measureUnitChanged, &Widget::updateEverything);
    on(&Base::measureUnitChanged, &Widget::updateSceneTitle);
    on(&Base::unitScalingChanged, &Widget::updateEverything);
    on(&Widget::graphRectChanged, &Widget::updateEverything);
    on(&Widget::zoomRectChanged, &Widget::updateEverything);
    on(&Base::freqLogScalingChanged, &Widget::freqLogScalingChanged);
    on(&Widget::sweepParametersChanged, &Widget::syncFrequencyAxis);
    on(&Widget::sweepParametersChanged, &Widget::updateSceneHeader);
    on(&Base::referenceChanged, &Widget::updateScrollValue);
    on(&Base::measureUnitChanged, &Widget::measureUnitChanged);
    on(&Widget::markerPenChanged, &Widget::preparePixmaps);
    m_own << QObject::connect(legend, &QListWidget::itemChanged, graph, &Widget::updateTraceLegendItem);
}

// Leaves the device group as it is, also for a null processor, so a caller that changes the
// processor has to call connectDevice() as well.
void ZSpectrumBinding::connectProcessor(const ZSweepProcessor *processor, const std::function<void()> &onPlansChanged)
{
    // Cleared before the null check, so that null unbinds the old processor, and binding the same
    // one twice does not run each slot twice.
    m_processor.clear();
    if (!processor)
        return;

    Widget *const graph = &m_graph;
    const auto on = [&](auto signal, auto slot) { m_processor << QObject::connect(processor, signal, graph, slot); };
    on(&ZSweepProcessor::boundaryChanged, &Widget::boundaryChanged);
    // The empty qOverload picks the signal without arguments among those named deviceChanged.
    on(qOverload<>(&ZSweepProcessor::deviceChanged), &Widget::deviceChanged);
    on(&ZSweepProcessor::triggerChanged, &Widget::updateTriggerTraces);
    on(&ZSweepProcessor::sweepFinished, &Widget::wrapSweep);
    on(&ZSweepProcessor::sweepProfileChanged, &Widget::sweepProfileChanged);
    on(&ZSweepProcessor::gpsData, &Widget::updateSceneHeader);
    on(&ZSweepProcessor::calibrationChanged, &Widget::updateSceneHeader);
    on(&ZSweepProcessor::displayUnitChanged, &Widget::updateSceneHeader);
    // A trace reset by another view or panel, or by a change of the correction, where no sweep follows: its line and
    // its markers would stand at the levels that it no longer holds.
    on(&ZSweepProcessor::traceRestarted, &Widget::updateGraphArea);

    // The sender here is the data manager, so the end of a processor does not cut this connection.
    // It is kept in the processor's group to end with the next call, and without a processor it is
    // not made.
    m_processor << QObject::connect(ZDataManager::instance(), &ZDataManager::channelInfoDataChanged, graph,
                                    onPlansChanged);
}

void ZSpectrumBinding::connectDevice(const ZSweepProcessor *processor)
{
    // Comes first for the same reason as above: a processor that has lost its device must not
    // leave the graph listening to the old one.
    m_device.clear();
    if (!processor || !processor->device())
        return;

    // The cache is asked for only once a device is known to exist.
    m_device << QObject::connect(processor->cache(), &ZMarviloxVariablesCache::variableChanged, &m_graph,
                                 &Widget::onVariableChanged)
             << QObject::connect(processor->device(), &ZMarviloxDevice::gpsDeviceChanged, &m_graph,
                                 &Widget::updateSceneHeader);
}

// A linear search through the table above; a variable newly shown in the header needs an entry
// there.
bool ZSpectrumBinding::isHeaderVariable(vid_t vid)
{
    return std::find(std::begin(HeaderVariables), std::end(HeaderVariables), vid) != std::end(HeaderVariables);
}
