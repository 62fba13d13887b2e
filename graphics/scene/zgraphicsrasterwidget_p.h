#pragma once

#include "graphics/scene/axes/zlabellayout_p.h"
#include "graphics/scene/zgraphicsrasterwidget.h"

#include <QLineF>
#include <QMarginsF>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVector>

class ZFrequencyRasterAxis;
class ZMeasurementRasterAxis;

/// The shown part of an axis, in fractions of its length from the lower boundary.
struct ZZoomExtent
{
    double from = 0.0;
    double to = 1.0;

    double size() const { return to - from; }
    bool isFull() const { return from == 0.0 && to == 1.0; }
};

/// Kept in fractions, a zoom shows the same data when new labels move the plotting rectangle.
struct ZZoom
{
    ZZoomExtent horizontal;
    ZZoomExtent vertical; ///< From the bottom.

    /// No zoom when nothing of \a area lies in \a graph.
    static ZZoom ofArea(const QRectF &area, const QRectF &graph);
    QRectF areaIn(const QRectF &graph) const;
    bool isFull() const { return horizontal.isFull() && vertical.isFull(); }

    ZZoomExtent along(const ZGenericRasterAxis &axis) const;
    void endAlong(const ZGenericRasterAxis &axis);
};

class ZGraphicsRasterWidgetPrivate
{
public:
    /// While one lives, the many signals of the axes lead to a single layout at its end.
    class LayoutBatch
    {
    public:
        explicit LayoutBatch(ZGraphicsRasterWidgetPrivate *d);
        ~LayoutBatch();

    private:
        Q_DISABLE_COPY_MOVE(LayoutBatch)

        ZGraphicsRasterWidgetPrivate *const d;
    };

    explicit ZGraphicsRasterWidgetPrivate(ZGraphicsRasterWidget *q);

    void setZoom(const ZZoom &newZoom);
    void showZoomOn(ZFrequencyRasterAxis *axis) const;
    void showZoomOn(ZMeasurementRasterAxis *axis) const;
    void fitDecimals(ZGenericRasterAxis *axis) const;
    void fitTickCounts(const QSizeF &oldSize, const QSizeF &newSize);

    QRectF rectInsidePaddings() const;
    void layOutTicks();
    void showLabels(QList<QGraphicsTextItem *> &items, const QVector<ZPlacedLabel> &labels);

    ZGraphicsRasterWidget *const q;

    QList<ZGenericRasterAxis *> visibleAxes;
    QList<ZGenericRasterAxis *> hiddenAxes;
    QList<QGraphicsTextItem *> tickLabelItems;
    QList<QGraphicsTextItem *> axisLabelItems;
    QVector<QLineF> gridLines;
    ZLabelLayout labelLayout;
    int openBatches = 0;
    bool layoutPending = false;

    QRectF graphRect;
    QMarginsF paddings;
    ZZoom zoom;
    QBrush graphBrush;
    QColor fontColor = Qt::gray;
    QString hint;

    QPointer<QScrollBar> scrollBar;
    QTimer scrollBarRetry;
};
