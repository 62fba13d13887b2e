/*
 * Builds a small measuring chain for editors: a simulated device feeds a sweep processor, whose
 * data a spectrum scene draws in the given view. bind() and unbind() connect and part the three,
 * and every change of family goes through both. A new range takes effect by way of the processor,
 * whose announcement leads to a queued refresh().
 */
#include "gui/editors/zeditorpreview.h"

#include "core/types/zsettings.h"
#include "graphics/scene/traces/zspectrumtrace.h"

#include <QGraphicsView>
#include <QTimer>

ZEditorPreview::ZEditorPreview(MarviloxDeviceType family, QGraphicsView *view, QObject *parent)
    : QObject(parent)
    , m_device(new ZPreviewMarviloxDevice(family, this))
    , m_processor(new ZSweepProcessor(this))
    , m_scene(new ZGraphicsSpectrumScene(this))
    , m_refreshTimer(new QTimer(this))
{
    m_scene->applyProperties(ZSettings::applicationSettings());
    bind();
    view->setScene(m_scene);

    connect(m_refreshTimer, &QTimer::timeout, m_scene, &QGraphicsScene::advance);
    // Queued, so that the graph has heard of the new range first.
    connect(m_processor, &ZSweepProcessor::boundaryChanged, this, &ZEditorPreview::refresh, Qt::QueuedConnection);
}

ZEditorPreview::~ZEditorPreview()
{
    // The curves are members and would be deleted before the scene, which is a child object and
    // would still show them. Unbinding here removes them first, and parts the chain while all of
    // it is alive.
    m_device->setSweeping(false);
    unbind();
}

void ZEditorPreview::hideControls()
{
    m_scene->setMarkerListVisible(false);
    m_scene->setSettingsOverlayVisible(false);
    spectrum()->setTraceControlsVisible(false);
    spectrum()->setScrollBarEnabled(false);
}

void ZEditorPreview::setDeviceType(MarviloxDeviceType family)
{
    // The old family must be unbound first, so that neither scene nor processor works on the
    // device while it changes.
    unbind();
    m_device->setDeviceType(family);
    bind();
}

void ZEditorPreview::setRange(const ZFrequency &start, const ZFrequency &stop)
{
    // The device converts the frequencies itself, so a range belongs after setDeviceType() and not
    // before.
    m_device->setVariable(SV::StartFrequency, m_device->hzToDevice(start));
    m_device->setVariable(SV::StopFrequency, m_device->hzToDevice(stop));
}

void ZEditorPreview::setUnit(int unitId)
{
    // The processor decides how low the noise level can go, and nothing below that is drawn.
    m_processor->setDisplayUnit(emu_find(unitId));
    m_scene->setMeasureUnitById(unitId);
    m_scene->setNoise(m_processor->displayZeroLevel());
}

void ZEditorPreview::addCurve(std::unique_ptr<ZSpectrumTrace> curve)
{
    // The graph gets a plain pointer. Moving the unique_ptr into the list does not move the curve,
    // so that pointer stays good.
    spectrum()->addTrace(curve.get());
    curve->setActive(true);
    m_curves.push_back(std::move(curve));
}

void ZEditorPreview::clearCurves()
{
    // The graph must give up each curve before the list deletes it.
    for (const auto &curve : m_curves)
        spectrum()->removeTrace(curve.get());
    m_curves.clear();
}

void ZEditorPreview::setHint(const QString &text)
{
    spectrum()->setHint(text);
}

void ZEditorPreview::startRefreshing(int intervalMs)
{
    m_refreshTimer->start(intervalMs);
}

void ZEditorPreview::stopRefreshing()
{
    m_refreshTimer->stop();
}

void ZEditorPreview::refresh()
{
    spectrum()->wrapSweep();
    m_scene->advance();
}

void ZEditorPreview::bind()
{
    // A scene runs the event loop while it waits for the sensor of a low-frequency analyser.
    if (m_device->isDeviceType(MarviloxDeviceType::NF))
        m_device->setVariable(SV::Sensor, float(ZSensor::MagneticX));
    // The processor has its device before the scene sees it; unbind() goes the opposite way.
    m_processor->setDevice(m_device);
    m_scene->setProcessor(m_processor);
}

void ZEditorPreview::unbind()
{
    clearCurves();
    m_scene->setProcessor(nullptr);
    m_processor->setDevice(nullptr);
}

#include "moc_zeditorpreview.cpp"
