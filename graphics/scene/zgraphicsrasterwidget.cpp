/*
 * Paints a graph's backgrounds, grid and frame, and couples a vertical scroll bar to the reference
 * level. Moving the bar sets the reference, while updateScrollValue() moves the bar with its
 * signals blocked, so the two do not chase each other. Connections made in the constructor pass
 * changes of the level window, unit, frequency scale and processor on to the axes. Size, font and
 * colour changes end in updateRasterItems(), which renews the plotting rectangle and grid lines
 * that paint() only reads.
 */
#include "graphics/scene/zgraphicsrasterwidget.h"

#include "graphics/scene/axes/zgenericrasteraxis.h"
#include "graphics/scene/zgraphicsrasterwidget_p.h"
#include "graphics/scene/zpaintclip_p.h"

#include <QDataStream>
#include <QGraphicsScene>
#include <QGraphicsSceneResizeEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <utility>

namespace {

// The bar holds the reference times -100, so a reference of 25 is the value -2500. The sign puts
// high levels at the top, where a vertical bar has its minimum. The two limits below thus stand
// for references from 100 down to -170.
constexpr double ScrollStepsPerLevel = -100.0;
constexpr int ScrollMinimum = -10000;
constexpr int ScrollMaximum = 17000;
constexpr int ScrollBarRetryMs = 200;

// Settings are parsed when their file is opened, which may be before the first widget exists.
void registerAxisVisibilityConfig()
{
    // QVariant stores the type name with a streamed value, so a changed name would make stored
    // settings unreadable.
    qRegisterMetaType<AxisVisibilityConfig>("AxisVisibilityConfig");
    qRegisterMetaTypeStreamOperators<AxisVisibilityConfig>("AxisVisibilityConfig");
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerAxisVisibilityConfig)

ZGraphicsRasterWidgetPrivate::ZGraphicsRasterWidgetPrivate(ZGraphicsRasterWidget *q)
    : q(q)
    , scrollBar(new QScrollBar(Qt::Vertical))
{
    // Shown before a proxy embeds it, the bar would be a window of its own.
    scrollBar->setAttribute(Qt::WA_DontShowOnScreen);
    // A bar without a proxy is a top-level widget and must not count among the windows that keep
    // the application running.
    scrollBar->setAttribute(Qt::WA_QuitOnClose, false);
    scrollBar->hide();
    scrollBar->setRange(ScrollMinimum, ScrollMaximum);
    // The value is set before the constructor of the widget connects valueChanged(), so it does
    // not touch the reference.
    scrollBar->setValue(ScrollMaximum);

    scrollBarRetry.setSingleShot(true);
    scrollBarRetry.setInterval(ScrollBarRetryMs);
    labelLayout.setFont(q->font());
}

QRectF ZGraphicsRasterWidgetPrivate::rectInsidePaddings() const
{
    return QRectF(QPointF(), q->size()).marginsRemoved(paddings);
}

ZGraphicsRasterWidget::ZGraphicsRasterWidget(QGraphicsItem *parent, Qt::WindowFlags flags)
    : ZGraphicsWidget(parent, flags)
    , d(std::make_unique<ZGraphicsRasterWidgetPrivate>(this))
{
    connect(d->scrollBar, &QScrollBar::valueChanged, this, &ZGraphicsRasterWidget::scrollValueChanged);
    // The timer is single-shot, but setScrollBarEnabled() starts it again while the widget is
    // still invisible, which makes this a poll.
    connect(&d->scrollBarRetry, &QTimer::timeout, this, [this] { setScrollBarEnabled(true); });

    connect(this, &ZGraphicsWidget::referenceChanged, this, &ZGraphicsRasterWidget::syncMeasurementAxis);
    connect(this, &ZGraphicsWidget::dynamicChanged, this, &ZGraphicsRasterWidget::syncMeasurementAxis);
    connect(this, &ZGraphicsWidget::measureUnitChanged, this, &ZGraphicsRasterWidget::syncMeasurementAxis);
    connect(this, &ZGraphicsWidget::unitScalingChanged, this, &ZGraphicsRasterWidget::syncMeasurementAxis);
    connect(this, &ZGraphicsWidget::freqLogScalingChanged, this, &ZGraphicsRasterWidget::syncFrequencyAxis);
    connect(this, qOverload<ZSweepProcessor *>(&ZGraphicsWidget::processorChanged), this,
            &ZGraphicsRasterWidget::syncFrequencyAxis);
}

ZGraphicsRasterWidget::~ZGraphicsRasterWidget()
{
    qDeleteAll(d->visibleAxes);
    qDeleteAll(d->hiddenAxes);
    // An embedded bar belongs to its proxy, and deleting it here as well would free it twice.
    if (d->scrollBar && !d->scrollBar->graphicsProxyWidget())
        delete d->scrollBar;
}

QRectF ZGraphicsRasterWidget::graphRect() const
{
    return d->graphRect;
}

double ZGraphicsRasterWidget::padding(Orientation side) const
{
    switch (side) {
    case Orientation::Left:
        return d->paddings.left();
    case Orientation::Top:
        return d->paddings.top();
    case Orientation::Right:
        return d->paddings.right();
    case Orientation::Bottom:
        return d->paddings.bottom();
    }
    return 0.0;
}

void ZGraphicsRasterWidget::updateGraphRect()
{
    // Compares with the paddings of the last layout, so only a changed size leads to a new one.
    if (d->rectInsidePaddings() != d->graphRect)
        updateRasterItems();
}

void ZGraphicsRasterWidget::resizeEvent(QGraphicsSceneResizeEvent *event)
{
    ZGraphicsWidget::resizeEvent(event);

    // Ending the zoom, new tick counts and the new rectangle may each ask for a layout. The batch
    // turns them into one, which runs when this function returns.
    const ZGraphicsRasterWidgetPrivate::LayoutBatch batch(d.get());
    setZoomRect(QRectF());
    d->fitTickCounts(event->oldSize(), event->newSize());
    updateGraphRect();
}

void ZGraphicsRasterWidget::changeEvent(QEvent *event)
{
    ZGraphicsWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The layout measures labels with its own copy of the font, which has to be renewed before
        // the items are placed.
        d->labelLayout.setFont(font());
        updateRasterItems();
    }
}

QColor ZGraphicsRasterWidget::fontColor() const
{
    return d->fontColor;
}

void ZGraphicsRasterWidget::setFontColor(const QColor &color)
{
    // exchange() stores the new colour and yields the old one, so setting the same colour again
    // costs no layout.
    if (std::exchange(d->fontColor, color) != color)
        updateRasterItems();
}

QBrush ZGraphicsRasterWidget::backgroundBrushGraph() const
{
    return d->graphBrush;
}

void ZGraphicsRasterWidget::setBackgroundBrushGraph(const QBrush &brush)
{
    d->graphBrush = brush;
}

QScrollBar *ZGraphicsRasterWidget::scrollBar() const
{
    return d->scrollBar;
}

bool ZGraphicsRasterWidget::isScrollBarEnabled() const
{
    return d->scrollBar && d->scrollBar->isVisible();
}

void ZGraphicsRasterWidget::setScrollBarEnabled(bool state)
{
    // A request to show the bar is put off until the widget is visible, and tried again after each
    // interval.
    if (state && !isVisible()) {
        d->scrollBarRetry.start();
        return;
    }
    // Also cancels a postponed request, or a bar hidden in the meantime would come back when the
    // timer fires.
    d->scrollBarRetry.stop();
    if (d->scrollBar)
        d->scrollBar->setVisible(state);
}

void ZGraphicsRasterWidget::scrollValueChanged(int value)
{
    setReference(value / ScrollStepsPerLevel);
}

void ZGraphicsRasterWidget::updateScrollValue(double value)
{
    if (!d->scrollBar)
        return;
    // The bar covers fewer levels than the reference can take, and more coarsely, so it must not answer.
    const QSignalBlocker blocker(d->scrollBar);
    // A reference of 20.126 becomes -2013, which would read back as 20.13, and one of 120 is held
    // at -10000, which would read back as 100. Blocking the signal keeps such values out of the
    // reference.
    d->scrollBar->setValue(
        qRound(qBound<double>(d->scrollBar->minimum(), value * ScrollStepsPerLevel, d->scrollBar->maximum())));
}

void ZGraphicsRasterWidget::measureUnitChanged(const emu_entry *unit)
{
    // A null unit counts as not linear and leaves the bar enabled.
    if (d->scrollBar)
        d->scrollBar->setDisabled(unit && unit->isLinear());
}

QString ZGraphicsRasterWidget::hint() const
{
    return d->hint;
}

void ZGraphicsRasterWidget::setHint(const QString &text)
{
    if (text == d->hint)
        return;
    d->hint = text;
    update();
}

void ZGraphicsRasterWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget * /*widget*/)
{
    const ZDeviceClip clip(painter);
    const bool antialiased = painter->testRenderHint(QPainter::Antialiasing);
    // Smoothing would spread thin upright and level lines over neighbouring pixels. The painter
    // gets its former setting back at the end.
    painter->setRenderHint(QPainter::Antialiasing, false);

    if (scene() && scene()->backgroundBrush().style() != Qt::NoBrush)
        painter->fillRect(option->exposedRect, scene()->backgroundBrush());

    if (!d->graphRect.isEmpty()) {
        if (d->graphBrush.style() != Qt::NoBrush)
            painter->fillRect(d->graphRect & option->exposedRect, d->graphBrush);

        // The frame reuses the width of the grid pen, but not its style or colour.
        QPen pen = rasterLinePen();
        painter->setPen(pen);
        painter->drawLines(d->gridLines);

        pen.setStyle(Qt::SolidLine);
        pen.setColor(Qt::gray);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(d->graphRect);

        if (!d->hint.isEmpty()) {
            painter->save();
            painter->setPen(d->fontColor);
            // With a font height of 16 the margin is 8, so a graph of 300 by 200 leaves 284 by 184
            // for the hint.
            const double margin = painter->fontMetrics().height() / 2.0;
            const QRectF area = d->graphRect.adjusted(margin, margin, -margin, -margin);
            const int flags = Qt::AlignCenter | Qt::TextWordWrap;
            // A hint that would reach over the labels, or be cut, is left out of a graph that small.
            if (const QRectF text = painter->boundingRect(area, flags, d->hint); area.contains(text)) {
                // On the graph's own ground, or the grid lines would strike its words through.
                const QBrush &ground = d->graphBrush.style() != Qt::NoBrush ? d->graphBrush
                                     : scene()                              ? scene()->backgroundBrush()
                                                                            : QBrush();
                // The ground reaches a quarter of the font height past the text on both sides, but
                // not beyond the plotting rectangle.
                if (ground.style() != Qt::NoBrush)
                    painter->fillRect(text.adjusted(-margin / 2, 0, margin / 2, 0) & d->graphRect, ground);
                painter->drawText(area, flags, d->hint);
            }
            painter->restore();
        }
    }

    painter->setRenderHint(QPainter::Antialiasing, antialiased);
}

#include "moc_zgraphicsrasterwidget.cpp"
