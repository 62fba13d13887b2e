#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QTextDocument>
#include <QVector>

class ZGenericRasterAxis;
class ZRasterItem;

/// A text of an axis and where it goes.
struct ZPlacedLabel
{
    QString text; ///< Rich text.
    QRectF rect;  ///< Before the rotation about its top left corner.
    double rotation = 0.0;
    QColor color; ///< Invalid for the graph's font colour.
    bool emphasised = false;
    double axisPosition = 0.0;
};

/// Works out the room that the texts of axes need around a plotting rectangle, and their places. It measures them as
/// text items would show them, without making any.
class ZLabelLayout
{
public:
    void setFont(const QFont &font);
    QFont font(bool emphasised) const;

    QMarginsF paddings(const QList<ZGenericRasterAxis *> &axes);
    /// The labels of the ticks, less those whose texts would overlap. A justified axis also keeps the letters of its
    /// labels within \a bounds, the graph item, where they are not empty: it moves a label along the axis to lie
    /// within them, and leaves out one that cannot. Where the labels of an even scale cannot all be shown, those that
    /// are shown still come at even, coarser steps.
    QVector<ZPlacedLabel> tickLabels(const ZGenericRasterAxis &axis, const QRectF &graph,
                                     const QRectF &bounds = QRectF());
    ZPlacedLabel caption(const ZGenericRasterAxis &axis, const QRectF &graph, const QMarginsF &paddings);

private:
    /// A text as a text item would show it.
    struct Measured
    {
        QSizeF size;    ///< With the blank margin of the item.
        QRectF letters; ///< Only its top and height count: the letters of its lines, in the item.
    };

    QVector<ZPlacedLabel> labelsOf(const ZGenericRasterAxis &axis, const QList<ZRasterItem *> &ticks,
                                   const QRectF &graph, const QRectF &bounds);
    static bool keepsRun(const ZGenericRasterAxis &axis, const QList<ZRasterItem *> &ticks,
                         const QVector<ZPlacedLabel> &kept);
    QSizeF measure(const QString &text, bool emphasised = false);
    const Measured &measured(const QString &text, bool emphasised);
    void place(ZPlacedLabel &label, const ZGenericRasterAxis &axis, const QRectF &graph);
    /// Where the text of \a label stands: across, without the blank margin of its item but with a blank at its
    /// sides; from top to bottom, its letters with half a gap above and below.
    QRectF drawnText(const ZPlacedLabel &label);
    /// Moves \a label of a justified axis along it as far as it takes for its letters to lie within \a bounds; false
    /// when they cannot.
    bool keepWithin(ZPlacedLabel &label, const ZGenericRasterAxis &axis, const QRectF &bounds) const;
    bool makeRoom(QVector<ZPlacedLabel> &kept, ZPlacedLabel &label, const ZGenericRasterAxis &axis,
                  const QRectF &graph);

    QFont m_font;
    double m_blankWidth = 0.0;
    QTextDocument m_document;
    QHash<QPair<QString, bool>, Measured> m_sizes;
};
