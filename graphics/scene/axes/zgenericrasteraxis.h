#pragma once

#include "graphics/scene/axes/zrasteritem.h"
#include "graphics/zgraphicsglobal.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPen>

/// An axis of a graph: it turns two boundaries, a tick count and a scaling mode into ticks, and draws nothing itself;
/// see ZGraphicsRasterWidget::addRasterAxis(). Each setter does nothing for the value that the axis has.
///
/// Positions run from 0 at the lower boundary, which is left or at the bottom, to length() at the upper one. Ticks can
/// coincide, and a tick whose value is below the lower boundary lies at 0: the graph drops labels that overlap.
class ZGRAPHICS_EXPORT ZGenericRasterAxis : public QObject
{
    Q_OBJECT

public:
    /// The logarithmic modes lay their ticks out like the linear ones while the lower boundary is below 1.
    enum ScalingMode : int {
        LinearEqualScaling = 0x4001,     ///< Equally spaced ticks, both boundaries included.
        LinearDecadeScaling = 0x8001,    ///< The boundaries, and steps of 1, 2, 2.5 or 5 times a power of ten.
        LinearCenteredScaling = 0x10001, ///< The middle, and such steps to both sides of it.
        LogEqualScaling = 0x5110,        ///< Ticks equally spaced in the logarithm, both boundaries included.
        LogDecadeScaling = 0x9110,       ///< The boundaries, the decades and as many ticks between them as fit.
    };
    Q_ENUM(ScalingMode)

    /// \a alignment names the side of the plotting rectangle. Qt::AlignHCenter or Qt::AlignVCenter puts the labels
    /// inside it, and Qt::AlignJustify keeps the first and the last from sticking out beyond its corners.
    explicit ZGenericRasterAxis(Qt::Alignment alignment, QObject *parent = nullptr);
    ~ZGenericRasterAxis() override;

    Qt::Alignment alignment() const { return m_alignment; }
    double length() const { return Length; }

    double lowerBoundary() const { return m_lowerBoundary; }
    double upperBoundary() const { return m_upperBoundary; }
    /// Ignores a \a max below \a min, and what is not finite.
    virtual void setBoundaries(double min, double max);

    /// The number of ticks that the layout aims at.
    int rasterCount() const { return m_rasterCount; }
    /// Aims at this many \a intervals, so rasterCount() is one more. Ignores less than 1.
    virtual void setPrecision(int intervals);

    /// The number of decimals in the labels of the ticks.
    int displayPrecision() const { return m_displayPrecision; }
    virtual void setDisplayPrecision(int decimals);

    ScalingMode scalingMode() const { return m_scalingMode; }
    virtual void setScalingMode(ScalingMode mode);

    /// The finest step of the modes that step at round numbers, whose steps are also whole multiples of it; 0, the
    /// default, sets none. An axis of counts sets 1, as a count has no fraction that its labels could show.
    double smallestStep() const { return m_smallestStep; }
    /// Ignores what is negative or not finite.
    virtual void setSmallestStep(double step);

    /// The caption, as rich text. It is null until one is set; an empty one says that the axis wants none.
    QString label() const { return m_label; }
    virtual void setLabel(const QString &label);

    /// Whether each tick gets a grid line.
    bool displayRasterLines() const { return m_displayRasterLines; }
    virtual void setDisplayRasterLines(bool enabled);
    QPen rasterLinePen() const { return m_rasterLinePen; }
    virtual void setRasterLinePen(const QPen &pen);
    /// The colour of labels that lie inside the plotting rectangle.
    QColor rasterItemColor() const { return m_rasterItemColor; }
    virtual void setRasterItemColor(const QColor &color);

    /// Whether the graph may choose the scaling mode, the decimals and the tick count.
    bool isAutoScalingEnabled() const { return m_autoScalingEnabled; }
    virtual void setAutoScalingEnabled(bool enabled);

    /// Whether the ticks travel along the axis, so that the first label gives way to the one that approaches it.
    virtual bool isMovingRaster() const;
    /// The ticks belong to the axis, and are good until rasterChanged().
    virtual QList<ZRasterItem *> items() const;

    /// Both clamp to the ends of the axis.
    double valuePosition(double value) const;
    double valueAtPosition(double position) const;

    /// How many decimals \a value has when it is rounded to three.
    static int neededDecimals(double value);

signals:
    /// The ticks or their labels have changed.
    void rasterChanged();
    void labelChanged(const QString &newLabel);
    /// The grid lines, their pen or the colour of the labels have changed.
    void displayOptionsChanged();

protected:
    /// Lays the ticks out anew. Every change of the boundaries, the tick count or the scaling mode calls it.
    virtual void updateItems();
    /// A new tick whose parent is the axis.
    virtual ZRasterItem *createRasterItem(double position, double value);
    /// Where \a value lies on a logarithmic scale. 0 and less count as 1.
    virtual double logarithmOf(double value) const;
    /// The value from which a logarithmic mode lays out its ticks, or 0 to have them laid out linearly.
    virtual double logarithmicStart() const;

    /// Each of these takes the new ticks over and emits rasterChanged().
    void replaceItems(const QList<ZRasterItem *> &items);
    void appendItem(ZRasterItem *item);

private:
    static constexpr double Length = 1.0;

    QList<ZRasterItem *> m_items;
    double m_lowerBoundary = 0.0;
    double m_upperBoundary = 100.0;
    int m_rasterCount = 10;
    const Qt::Alignment m_alignment;
    ScalingMode m_scalingMode = LinearEqualScaling;
    QString m_label;
    int m_displayPrecision = ZRasterItem::DefaultDisplayPrecision;
    double m_smallestStep = 0.0;
    bool m_displayRasterLines = true;
    QPen m_rasterLinePen = QPen(Qt::darkGray);
    QColor m_rasterItemColor = Qt::gray;
    bool m_autoScalingEnabled = true;
};
