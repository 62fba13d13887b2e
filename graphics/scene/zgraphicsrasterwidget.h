#pragma once

#include "graphics/scene/zgraphicswidget.h"

#include <QBrush>
#include <QColor>
#include <QMap>
#include <QPen>
#include <QTransform>

#include <cstdint>
#include <cstring>

class QGraphicsTextItem;
class QScrollBar;
class ZGenericRasterAxis;
class ZGraphicsRasterWidgetPrivate;

/// Whether each axis is shown, by the value of its alignment. Sessions store it.
using AxisVisibilityConfig = QMap<unsigned int, bool>;

/// The sides of the plotting rectangle.
enum class Orientation : int { Left = 0, Top = 1, Right = 2, Bottom = 3 };

/// A graph item with a plotting rectangle, axes with labels and grid lines, a zoom and a level scroll bar.
///
/// The plotting rectangle is what the labels leave of the item. *Positions* are offsets from its left or top edge;
/// rectangles are in item coordinates. Subclasses add their axes and call paint() before they draw.
///
/// A protected slot hides the signal measureUnitChanged(). Connect to it as `&ZGraphicsWidget::measureUnitChanged`.
class ZGRAPHICS_EXPORT ZGraphicsRasterWidget : public ZGraphicsWidget
{
    Q_OBJECT
    Q_PROPERTY(QBrush backgroundBrushGraph READ backgroundBrushGraph WRITE setBackgroundBrushGraph)
    Q_PROPERTY(QPen rasterLinePen READ rasterLinePen WRITE setRasterLinePen)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(AxisVisibilityConfig visibleAxes READ getAxesVisibility WRITE setAxesVisibility)

public:
    explicit ZGraphicsRasterWidget(QGraphicsItem *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZGraphicsRasterWidget() override;

    /// The plotting rectangle; empty until the item has room for one.
    QRectF graphRect() const;
    /// The distance of the plotting rectangle from that edge of the item.
    double padding(Orientation side) const;
    /// Fits the plotting rectangle to the size of the item.
    void updateGraphRect();

    bool isZoomed() const;
    /// The part of the unzoomed plotting rectangle that is stretched over all of it; graphRect() without a zoom.
    QRectF zoomedGraphRect() const;
    /// Takes unzoomed positions to item coordinates, through the zoom. Combine it with the painter's transform.
    QTransform graphTransform() const;

    /// The processor's present range across the plotting rectangle, through the zoom unless \a unzoomed. Prefer it to
    /// the two functions below for more than a few points.
    ZFrequencyMapping graphMapping(bool unzoomed = false) const;
    double getFrequencyPosition(const ZFrequency &frequency, bool unzoomed = false) const;
    ZFrequency getFrequencyAtPosition(double position, bool unzoomed = false) const;
    /// Maps levels to positions as getLevelPosition() does. A snapshot that refers to nothing: take one before a loop
    /// over many levels.
    class LevelMapping
    {
    public:
        double position(double level) const
        {
            if (!(m_dynamic > 0.0))
                return m_height;
            return m_height * (m_to - (level - m_reference) / m_dynamic) / m_size;
        }
        /// Whether both map every level to the same position: each number the same to the bit.
        bool operator==(const LevelMapping &other) const;
        /// Whether \a a and \a b are the same number to the bit, as a position kept for them needs: -0 is not 0.
        static bool sameBits(double a, double b)
        {
            std::uint64_t first = 0;
            std::uint64_t second = 0;
            std::memcpy(&first, &a, sizeof a);
            std::memcpy(&second, &b, sizeof b);
            return first == second;
        }

    private:
        friend class ZGraphicsRasterWidget;
        double m_height = 0.0;
        double m_dynamic = 0.0;
        double m_reference = 0.0;
        double m_to = 1.0;
        double m_size = 1.0;
    };
    LevelMapping levelMapping() const;
    /// The position of a level, in the scaled display unit, on a vertical level axis; through the zoom and not clamped.
    /// While the dynamic is not positive, every level lies at the bottom.
    double getLevelPosition(double level) const;
    double getLevelAtPosition(double position) const;

    /// Shows \a axis and takes it over: the widget deletes its axes.
    void addRasterAxis(ZGenericRasterAxis *axis);
    /// Hands a visible axis back to the caller.
    void removeRasterAxis(ZGenericRasterAxis *axis);
    /// Moves an axis of this widget between the visible and the hidden ones.
    void setRasterAxisVisible(ZGenericRasterAxis *axis, bool visible);
    /// The visible or the hidden axes.
    QList<ZGenericRasterAxis *> rasterAxes(bool visible = true) const;
    /// Of two axes with one alignment, a hidden one counts.
    AxisVisibilityConfig getAxesVisibility() const;

    /// The pen of the first visible axis, which draws all grid lines.
    QPen rasterLinePen() const;
    /// The colour of the labels.
    QColor fontColor() const;
    QBrush backgroundBrushGraph() const;
    /// Takes effect at the next repaint.
    void setBackgroundBrushGraph(const QBrush &brush);

    /// The level scroll bar, whose value is -100 times the reference. It belongs to the widget until a proxy embeds
    /// it, and is null once that has deleted it.
    QScrollBar *scrollBar() const;
    /// Whether the scroll bar is shown.
    bool isScrollBarEnabled() const;

    /// The short line in the middle of the plotting rectangle that says why the graph is empty, or an empty text.
    QString hint() const;
    /// Shows \a text as hint(), in the colour of the labels and wrapped where it fits the plotting rectangle, else not
    /// at all; an empty text removes it.
    void setHint(const QString &text);

    /// A new child item that shows the rich \a text in the widget's font.
    QGraphicsTextItem *createTextItem(const QString &text, const QColor &color, bool visible = true);

    /// Paints the backgrounds, the grid and the frame, and leaves the painter with the frame's pen.
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

public slots:
    /// Shows or hides the scroll bar. Showing waits until the widget itself is visible.
    void setScrollBarEnabled(bool state = true);
    void setFontColor(const QColor &color);
    /// The scroll bar was moved: sets the reference.
    virtual void scrollValueChanged(int value);
    /// Moves the scroll bar to the reference \a value, without a call of scrollValueChanged(). Subclasses connect
    /// referenceChanged() to it.
    virtual void updateScrollValue(double value);
    /// Sets the pen of the visible axes.
    void setRasterLinePen(const QPen &pen);
    /// Zooms into the part of \a zoomArea that lies in the unzoomed plotting rectangle; when that is empty, the zoom
    /// ends. It also ends with a resize, and along an automatic axis when that is synchronised.
    void setZoomRect(const QRectF &zoomArea);

signals:
    void graphRectChanged(const QRectF &oldRect, const QRectF &newRect);
    /// Follows every setZoomRect(), synchronisation and resize. \a oldRect is empty when there was no zoom; \a newRect
    /// is zoomedGraphRect().
    void zoomRectChanged(const QRectF &oldRect, const QRectF &newRect);

protected:
    void changeEvent(QEvent *event) override;
    /// Ends the zoom and gives the automatic axes as many ticks as suit the new size.
    void resizeEvent(QGraphicsSceneResizeEvent *event) override;

protected slots:
    /// Disables the scroll bar for a linear \a unit. Subclasses connect the signal of the same name to it.
    void measureUnitChanged(const emu_entry *unit);
    /// Makes the visible frequency axes show the processor's range. The widget calls it when it gets another processor
    /// or frequency scale; subclasses call it when the range changes.
    void syncFrequencyAxis();
    /// Makes the visible level axes show the level window. The widget calls it when that or the unit changes.
    void syncMeasurementAxis();
    /// Lays out the labels, the paddings and the grid lines anew. The widget calls it for every signal of an axis.
    void updateRasterItems();
    /// Lays out only the captions of the axes.
    void updateAxisLabels();
    /// An axis that \a mapping does not mention is shown.
    void setAxesVisibility(const AxisVisibilityConfig &mapping);

private:
    friend class ZGraphicsRasterWidgetPrivate;

    const std::unique_ptr<ZGraphicsRasterWidgetPrivate> d;
};
