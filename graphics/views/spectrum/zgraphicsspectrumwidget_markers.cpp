/*
 * Passes the marker part of the widget's interface on to the private object's marker list and
 * marker painter, and feeds new trace data to the markers. Pens are kept in the painter under
 * their marker type; the setters for maximum and minimum pens go through setMarkerPen() for three
 * types, so one call can emit markerPenChanged() up to three times. Asking for the editor or for
 * another setup only emits a signal, so nothing changes here until a receiver acts.
 */
#include "graphics/views/spectrum/zgraphicsspectrumwidget_p.h"

#include "core/device/zmarviloxvariablescache.h"

void ZGraphicsSpectrumWidgetPrivate::updateMarkerValues()
{
    const emu_entry *unit = q->measureUnit();
    if (!unit || markerList->isEmpty())
        return;

    const ZSweepProcessor *processor = q->processor();
    const ZFrequency start = processor->cache()->frequency(SV::StartFrequency);
    const ZFrequency spacing = processor->cache()->frequency(SV::ResolutionBandwidth);
    for (const ZSpectrumProcessorTrace *trace : traceList.offered()) {
        const int id = trace->traceId();
        // A trace that is switched off or carries no marker is skipped, so this pass leaves its
        // markers as they are.
        if (trace->isActive() && markerList->hasTrace(id))
            markerList->updateMarkerValues(processor->trace(id), id, start, start + span(), unit->id, spacing);
    }
}

ZSpectrumMarkerList *ZGraphicsSpectrumWidget::markerList() const
{
    return d->markerList.get();
}

QRectF ZGraphicsSpectrumWidget::markerLegendRect() const
{
    return d->markerPainter.tableRect();
}

bool ZGraphicsSpectrumWidget::isMarkerListVisible() const
{
    return d->markerPainter.isTableVisible();
}

void ZGraphicsSpectrumWidget::setMarkerListVisible(bool enabled)
{
    d->markerPainter.setTableVisible(enabled);
}

void ZGraphicsSpectrumWidget::requestMarkerEditor()
{
    emit openMarkerEditor();
}

QString ZGraphicsSpectrumWidget::markerSetup() const
{
    return d->markerList->setupName();
}

void ZGraphicsSpectrumWidget::setMarkerSetup(const QString &name)
{
    emit markerSetupRequested(name);
}

QPen ZGraphicsSpectrumWidget::markerPen(ZSpectrumMarker::Type type) const
{
    return d->markerPainter.pen(type);
}

void ZGraphicsSpectrumWidget::setMarkerPen(ZSpectrumMarker::Type type, const QPen &pen)
{
    // setPen() returns false for an invalid type and for an equal pen, so receivers hear of real
    // changes only.
    if (d->markerPainter.setPen(type, pen))
        emit markerPenChanged(type, pen);
}

QPen ZGraphicsSpectrumWidget::maximumMarkerPen() const
{
    return markerPen(ZSpectrumMarker::pMax);
}

void ZGraphicsSpectrumWidget::setMaximumMarkerPen(const QPen &pen)
{
    for (const auto type : {ZSpectrumMarker::pMax, ZSpectrumMarker::Max, ZSpectrumMarker::fMax})
        setMarkerPen(type, pen);
}

QPen ZGraphicsSpectrumWidget::minimumMarkerPen() const
{
    return markerPen(ZSpectrumMarker::pMin);
}

void ZGraphicsSpectrumWidget::setMinimumMarkerPen(const QPen &pen)
{
    for (const auto type : {ZSpectrumMarker::pMin, ZSpectrumMarker::Min, ZSpectrumMarker::fMin})
        setMarkerPen(type, pen);
}

QPen ZGraphicsSpectrumWidget::manualMarkerPen() const
{
    return markerPen(ZSpectrumMarker::Std);
}

void ZGraphicsSpectrumWidget::setFrequencyMarkerPen(const QPen &pen)
{
    setMarkerPen(ZSpectrumMarker::Std, pen);
}

void ZGraphicsSpectrumWidget::preparePixmaps()
{
    // A changed pen reaches the symbols only through this call, while marker lines read their pen
    // at each drawing.
    d->markerPainter.preparePixmaps();
    update(graphRect());
}
