#pragma once

#include "gui/zguiglobal.h"

#include <QBrush>
#include <QMap>
#include <QStringList>
#include <QVector>
#include <QWidget>

/// A ring of equal segments inside a compass scale. Segment 0 is centred on the top, and the others follow clockwise.
///
/// Each segment has a state, and one concentric band for each state above 0, from the outside in. The band of its state
/// is lit with that state's brush. The mouse wheel turns the ring, but not the scale. With fewer than four segments
/// nothing is drawn.
class ZGUI_EXPORT ZSegmentIndicator3D : public QWidget
{
    Q_OBJECT

public:
    /// All segments are off, and the states 0 to 8 have their default brushes.
    explicit ZSegmentIndicator3D(int segmentCount, QWidget *parent = nullptr);

    int segmentCount() const { return m_states.size(); }
    /// The first segment that is lit, or -1.
    int getCurrentSegment() const;
    /// From 0 (off) to 99; -1 when there is no such segment.
    int getSegmentState(int segment) const;
    bool exclusiveSegments() const { return m_exclusiveSegments; }

    int getMaxState() const { return m_brushes.size() - 1; }
    /// Drops the brushes above \a state, and adds the missing default ones up to it.
    void setMaxState(int state);
    QMap<int, QBrush> getStateBrushMap() const { return m_brushes; }
    void setStateBrush(int state, const QBrush &brush);

    /// The names of the states from 1 on, shown in the bands of segment 0.
    void setStateLabels(const QStringList &labels);
    bool displayStateLabels() const { return m_displayStateLabels; }

    double displayRotation() const { return m_displayRotation; }
    /// The colour of all lines and texts.
    QColor lineColor() const;

public slots:
    /// In degrees, clockwise. A value beyond ±180 is brought back by one full turn.
    void setDisplayRotation(double rotation);
    void setState(int segment, int state);
    /// When enabled, setState() switches all other segments off.
    void setExclusiveSegments(bool enabled);
    /// The opacity of the lit bands, from 0 to 255.
    void setSectorAlpha(int alpha);
    void resetStateBrushes();
    void setDisplayStateLabels(bool enabled);

signals:
    /// Follows every setDisplayRotation() and turn of the wheel, even when the value stays the same.
    void displayRotationChanged(double newRotation);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    /// \a ring is the square around the ring, centred on the painter's origin.
    void drawSegment(int segment, QPainter *painter, const QRect &ring);

private:
    void drawStateLabels(QPainter *painter, float bandWidth) const;

    static const QMap<int, QBrush> m_defaultStateMap;

    QVector<int> m_states;
    QMap<int, QBrush> m_brushes = m_defaultStateMap;
    bool m_exclusiveSegments = false;
    double m_displayRotation = 0.0;
    float m_sectorAlpha = 1.0F;
    QStringList m_stateLabels;
    bool m_displayStateLabels = false;
};
