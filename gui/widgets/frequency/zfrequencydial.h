#pragma once

#include "core/types/zfrequency.h"
#include "gui/zguiglobal.h"

#include <QWidget>

/// A knob without end stops that tunes a frequency between 0 Hz and 10 GHz in fixed steps. Dragging its grip
/// clockwise, or turning the mouse wheel back, raises the frequency.
class ZGUI_EXPORT ZFrequencyDial : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    ZFrequency frequency() const { return m_frequency; }
    /// In hertz; 1 at first.
    int stepSize() const { return m_stepSize; }
    int outerRadius() const { return qMin(width(), height()) / 2; }

public slots:
    void setFrequency(const ZFrequency &frequency);
    void setStepSize(int hertz) { m_stepSize = hertz; }

signals:
    /// Comes before the value is stored: frequency() still gives the previous one.
    void frequencyChanged(const ZFrequency &frequency);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QPoint gripPosition() const;
    ZFrequency stepped(int steps) const;

    ZFrequency m_frequency;
    int m_stepSize = 1;
    double m_angle = 0; // in degrees, counter-clockwise from the top
};
