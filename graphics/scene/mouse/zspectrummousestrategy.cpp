/*
 * Turns drags, double clicks and wheel turns on a graph into undoable commands for the device
 * frequencies and the level range. A left press starts the clock and, beside the graph, shows an
 * edge strip; from then on the gesture is either a strip drag or a rubber band, never both. Moves
 * only update what is drawn, and the release reads it back to choose the command. Device gestures
 * read the old values from the device cache first, both to compute from and to undo to, and do
 * nothing if one is missing.
 */
#include "graphics/scene/mouse/zspectrummousestrategy.h"

#include "core/device/zmarviloxvariablescache.h"
#include "graphics/scene/mouse/zedgestripitem_p.h"
#include "graphics/scene/mouse/zgraphicsrubberbanditem.h"
#include "graphics/scene/mouse/zgraphpointer_p.h"
#include "graphics/scene/undo/zmarviloxcommands.h"
#include "graphics/scene/zgraphicsscene.h"
#include "graphics/scene/zspectogramcommands.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"

#include <QElapsedTimer>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QPointer>
#include <QUndoStack>

#include <algorithm>
#include <cmath>
#include <optional>

using ZMarviloxCommand::SetDeviceVariable;

namespace {

constexpr Qt::MouseButton DragButton = Qt::LeftButton;
constexpr Qt::KeyboardModifier GridSelectModifier = Qt::ControlModifier;
// The same key serves two gestures: with a drag it selects a full band, with the wheel it
// compresses the level range.
constexpr Qt::KeyboardModifier CompressModifier = Qt::ControlModifier;
constexpr Qt::KeyboardModifier DynamicModifier = Qt::MetaModifier;

/// A click must not retune the analyser, so a selection needs a long press or a long way.
constexpr qint64 SelectionDelayMs = 500;
constexpr double SelectionDistance = 200;
/// A selection is called off while the pointer is further from the graph.
constexpr double SelectionReach = 50;

// Passed with each device command. Where a gesture writes two variables, only the second asks for
// a restart.
constexpr bool RestartSweep = true;
constexpr bool KeepSweeping = false;

void push(QUndoCommand *command)
{
    // The stack takes ownership of the command and runs its redo() at once, so pushing is what
    // carries out the change.
    ZUndoCommand::undoStack()->push(command);
}

/// A band across the whole of \a graph, in the direction in which the pointer has moved further.
QRectF bandAcross(const QRectF &graph, const QRectF &spanned)
{
    // For a graph at (50, 20) sized 400 by 300, a spanned area 120.7 wide and 40 high becomes a
    // band 120 wide that runs from y 20 over the full 300. Equal sides give a horizontal band.
    if (spanned.width() > spanned.height())
        return {spanned.left(), graph.top(), std::trunc(spanned.width()), graph.height()};
    return {graph.left(), spanned.top(), graph.width(), std::trunc(spanned.height())};
}

} // namespace

// Holds the state of the gesture and builds the commands. The strip is owned by the graph as its
// child item, so its pointer is valid only while the widget exists.
class ZSpectrumMouseEventHandlerPrivate
{
public:
    ZSpectrumMouseEventHandlerPrivate(ZGraphicsScene *levelScene, ZGraphicsRasterWidget *graph)
        : scene(levelScene)
        , widget(graph)
        , strip(new ZEdgeStripItem(graph))
    {
    }

    /// The processor must be ready for these.
    ZMarviloxDevice *device() const { return widget->processor()->device(); }
    std::optional<float> cached(vid_t vid) const;
    float deviceFrequencyAt(double x) const;
    QRectF selectionTo(const QPointF &pointer, Qt::KeyboardModifiers modifiers) const;
    void selectRange(const QRectF &selection);
    void selectZeroSpan(double x);
    void pan(double pixels);
    void stepCenter(float step);

    void showSelection(const QRectF &selection);
    void stretchDynamic(double pixels);
    void stepLevels(double step, Qt::KeyboardModifiers modifiers);

    ZGraphicsScene *const scene;
    const QPointer<ZGraphicsRasterWidget> widget;
    ZEdgeStripItem *const strip; ///< A child of the widget.
    Qt::MouseButton pressedButton = Qt::NoButton;
    QPointF pressPosition;
    QElapsedTimer sincePress;
};

/// Nothing while the device has not reported the value: no gesture may build on the stand-in for that.
std::optional<float> ZSpectrumMouseEventHandlerPrivate::cached(vid_t vid) const
{
    const float value = device()->cache()->value(vid);
    // Zero is a real reading, such as the span in zero span mode; only values below it count as
    // not reported.
    return value >= 0 ? std::optional(value) : std::nullopt;
}

// Takes x in widget coordinates, as the event handlers have it, and subtracts the left edge of the
// graph itself.
float ZSpectrumMouseEventHandlerPrivate::deviceFrequencyAt(double x) const
{
    return device()->hzToDevice(widget->getFrequencyAtPosition(x - widget->graphRect().left()));
}

QRectF ZSpectrumMouseEventHandlerPrivate::selectionTo(const QPointF &pointer, Qt::KeyboardModifiers modifiers) const
{
    if (pressedButton != DragButton || strip->isVisible())
        return {};
    // Either condition is enough. After 200 ms, a move by (120, 90) has length 210 and starts a
    // selection, while (100, 80) gives 180 and does not; after more than 500 ms any distance will
    // do.
    if (!sincePress.hasExpired(SelectionDelayMs) && (pointer - pressPosition).manhattanLength() <= SelectionDistance)
        return {};

    const QRectF graph = widget->graphRect();
    if (!graph.adjusted(-SelectionReach, -SelectionReach, SelectionReach, SelectionReach).contains(pointer))
        return {};

    // A drag to the left or upwards gives a negative width or height, which has to be turned round
    // before comparing or intersecting.
    const QRectF spanned = QRectF(pressPosition, pointer).normalized();
    // The pointer may be up to 50 outside, but the selection is cut off at the edges of the graph.
    return graph & (modifiers.testFlag(GridSelectModifier) ? bandAcross(graph, spanned) : spanned);
}

void ZSpectrumMouseEventHandlerPrivate::selectRange(const QRectF &selection)
{
    const auto start = cached(SV::StartFrequency);
    const auto stop = cached(SV::StopFrequency);
    if (!start || !stop)
        return;

    // Writing the start frequency changes the mapping.
    const float newStart = deviceFrequencyAt(selection.left());
    // Both frequencies are computed before the first push, since that push already runs its
    // command.
    const float newStop = deviceFrequencyAt(selection.right());

    // The macro makes one undo step of the three commands, so undo restores both frequencies and
    // the level together.
    ZUndoCommand::undoStack()->beginMacro(ZSpectrumMouseStrategy::tr("Rubberband Selection"));
    push(new SetDeviceVariable(device(), SV::StartFrequency, newStart, *start, KeepSweeping));
    push(new SetDeviceVariable(device(), SV::StopFrequency, newStop, *stop, RestartSweep));
    push(new ZSpectogramCommand::AdjustLevel(widget));
    ZUndoCommand::undoStack()->endMacro();
}

void ZSpectrumMouseEventHandlerPrivate::selectZeroSpan(double x)
{
    const auto start = cached(SV::StartFrequency);
    const auto span = cached(SV::SpanFrequency);
    // The stop frequency is only required to be known; its value is not used here.
    if (!start || !span || !cached(SV::StopFrequency))
        return;

    ZUndoCommand::undoStack()->beginMacro(ZSpectrumMouseStrategy::tr("Select Zero- Span"));
    // The old centre is worked out from start and span: 100 and 40 give 120. The new one is looked
    // up before the push, while the old mapping still holds.
    push(new SetDeviceVariable(device(), SV::CenterFrequency, deviceFrequencyAt(x), *start + *span / 2, KeepSweeping));
    push(new SetDeviceVariable(device(), SV::SpanFrequency, 0, *span, RestartSweep));
    ZUndoCommand::undoStack()->endMacro();
}

/// The spectrum follows the pointer, so a drag to the right lowers the centre.
void ZSpectrumMouseEventHandlerPrivate::pan(double pixels)
{
    const auto start = cached(SV::StartFrequency);
    const auto stop = cached(SV::StopFrequency);
    const auto center = cached(SV::CenterFrequency);
    if (!start || !stop || !center)
        return;

    const double span = *stop - *start;
    // With start 100, stop 200, centre 150 and a width of 500, a drag of 50 to the right gives 150
    // - 50 * 100 / 500 = 140. The lower limit of half the span, here 50, keeps the start frequency
    // from going below zero.
    const double newCenter = std::max(*center - pixels * span / widget->graphRect().width(), span / 2);
    push(new SetDeviceVariable(device(), SV::CenterFrequency, float(newCenter), *center, RestartSweep));
}

// Moves the centre by step in the device's own frequency unit. A step that would take the centre
// below zero is dropped, not shortened.
void ZSpectrumMouseEventHandlerPrivate::stepCenter(float step)
{
    const auto center = cached(SV::CenterFrequency);
    if (!center || *center + step < 0)
        return;

    auto *command = new SetDeviceVariable(device(), SV::CenterFrequency, *center + step, *center, RestartSweep);
    command->setText(ZSpectrumMouseStrategy::tr("Set Center Frequency"));
    push(command);
}

void ZSpectrumMouseEventHandlerPrivate::showSelection(const QRectF &selection)
{
    // The rectangle is reset as well as hidden, because releaseEvent() takes the selection from it
    // and would otherwise act on an old one.
    widget->rubberBand()->setRect(selection.isEmpty() ? QRectF() : selection);
    widget->rubberBand()->setVisible(!selection.isEmpty());
}

/// A drag upwards widens the level range.
void ZSpectrumMouseEventHandlerPrivate::stretchDynamic(double pixels)
{
    // Upwards is negative in y: with a height of 300 and a range of 100, a drag of -60 gives 120
    // and one of 60 gives 80. Dragging down by the full height or more would leave no range and is
    // ignored.
    const double dynamic = widget->dynamic() * (1 - pixels / widget->graphRect().height());
    if (dynamic > 0)
        push(new ZSpectogramCommand::SetDynamic(widget, dynamic));
}

void ZSpectrumMouseEventHandlerPrivate::stepLevels(double step, Qt::KeyboardModifiers modifiers)
{
    // This key is tested first, so it decides when both are held. Unlike stretchDynamic(), the
    // steps act on the scene and not on the widget.
    if (modifiers.testFlag(DynamicModifier)) {
        if (const double dynamic = scene->dynamic() + step; dynamic > 0)
            push(new ZSpectogramCommand::SetDynamic(scene, dynamic));
    } else if (modifiers.testFlag(CompressModifier)) {
        // Changing the range by twice the step keeps reference + dynamic / 2 where it was: -120
        // and 100 become -119 and 98, and both pairs give -70.
        if (const double dynamic = scene->dynamic() - 2 * step; dynamic > 0)
            push(new ZSpectogramCommand::SetReferenceAndDynamic(scene, scene->reference() + step, dynamic));
    } else {
        push(new ZSpectogramCommand::SetReference(scene, scene->reference() + step));
    }
}

ZSpectrumMouseStrategy::ZSpectrumMouseStrategy(ZGraphicsScene *scene, ZGraphicsRasterWidget *widget, QObject *parent)
    : ZMouseStrategy(parent)
    , d(std::make_unique<ZSpectrumMouseEventHandlerPrivate>(scene, widget))
{
}

// A widget that is already gone has deleted the strip with its other child items, so a second
// delete must be avoided.
ZSpectrumMouseStrategy::~ZSpectrumMouseStrategy()
{
    if (d->widget)
        delete d->strip;
}

bool ZSpectrumMouseStrategy::isGrepVisible() const
{
    return d->widget && d->strip->isVisible();
}

// Qt reports the second press of a double click as this event alone, so pressedButton stays as the
// first release left it and the release that follows selects nothing.
void ZSpectrumMouseStrategy::doubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (!d->widget->isProcessorReady())
        return;

    const QPointF pointer = d->widget->mapFromScene(event->scenePos());
    auto *spectrum = qobject_cast<ZGraphicsSpectrumWidget *>(d->widget);
    if (spectrum && spectrum->markerLegendRect().contains(pointer))
        spectrum->requestMarkerEditor();
    else
        d->selectZeroSpan(pointer.x());
}

void ZSpectrumMouseStrategy::moveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!d->widget->isProcessorReady())
        return;

    ZGraphPointer::readOut(*this, *d->widget, event->scenePos());
    const QPointF pointer = d->widget->mapFromScene(event->scenePos());
    if (isGrepVisible())
        d->strip->follow(pointer);
    // Runs on every move, so the band vanishes when the pointer goes too far out and comes back
    // when it returns. While the strip shows, selectionTo() is empty.
    d->showSelection(d->selectionTo(pointer, event->modifiers()));
}

void ZSpectrumMouseStrategy::pressEvent(QGraphicsSceneMouseEvent *event)
{
    // Each press sets the button, the place and the time together; selectionTo() depends on all
    // three. The place is kept in widget coordinates, like the graph rectangle.
    d->pressedButton = event->button();
    d->pressPosition = d->widget->mapFromScene(event->scenePos());
    d->sincePress.start();
    if (d->pressedButton == DragButton)
        d->strip->showAt(d->widget->graphRect(), d->pressPosition);
}

void ZSpectrumMouseStrategy::releaseEvent(QGraphicsSceneMouseEvent *event)
{
    const QPointF pointer = d->widget->mapFromScene(event->scenePos());
    // The drag must also end on the strip. Released elsewhere it does nothing, as no selection
    // could form while the strip was visible.
    const bool edgeDragged = isGrepVisible() && d->strip->boundingRect().contains(pointer);
    const QRectF selection = d->pressedButton == DragButton ? d->widget->rubberBand()->rect() : QRectF();

    // Both results are read above because these lines wipe out what they come from. The reset
    // comes before the check of the processor, so no strip or band is left behind when it is not
    // ready.
    d->pressedButton = Qt::NoButton;
    d->strip->hide();
    d->showSelection({});
    if (!d->widget->isProcessorReady())
        return;

    const QPointF way = pointer - d->pressPosition;
    // Hiding the strip leaves its orientation as it was. The strips above and below pan the
    // frequency, those at the sides stretch the level range.
    if (edgeDragged && d->strip->orientation() == Qt::Horizontal)
        d->pan(way.x());
    else if (edgeDragged)
        d->stretchDynamic(way.y());
    else if (!selection.isEmpty())
        d->selectRange(selection);
}

void ZSpectrumMouseStrategy::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    if (ZGraphPointer::isOverLegend(*d->widget, event->scenePos())) {
        // Ignoring the event lets it go on to the scene's items, so the legend can use the wheel
        // itself.
        event->ignore();
        return;
    }
    // A touch pad opens and ends its gestures with events that have no direction.
    if (event->delta() == 0)
        return;

    // Only the direction counts: a delta of 120 and one of 360 both give a single step.
    const float step = event->delta() > 0 ? 1.0f : -1.0f;
    // Level steps change only the scene and work without a processor; a centre step needs the
    // device and is dropped until it is ready.
    if (event->orientation() == Qt::Vertical)
        d->stepLevels(step, event->modifiers());
    else if (d->widget->isProcessorReady())
        d->stepCenter(step);
}

// With no left drag going on, events that belong to the scroll bar or the legend are left to the
// scene's items.
bool ZSpectrumMouseStrategy::consumesEvent(QGraphicsSceneMouseEvent *event)
{
    // A drag has to see its release, wherever that happens.
    return d->pressedButton == DragButton || !ZGraphPointer::belongsToControl(*d->widget, event->scenePos());
}

#include "moc_zspectrummousestrategy.cpp"
