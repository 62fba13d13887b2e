#pragma once

#include "gui/zguiglobal.h"

#include <QSlider>

/// A logarithmic slider over a range of doubles, 0 to 100 at first. What the user picks is snapped to round numbers.
///
/// The accessors hide those of QAbstractSlider, which go on describing the integer positions.
class ZGUI_EXPORT ZDoubleSlider : public QSlider
{
    Q_OBJECT

public:
    explicit ZDoubleSlider(QWidget *parent = nullptr);
    explicit ZDoubleSlider(Qt::Orientation orientation, QWidget *parent = nullptr);

    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    double value() const { return m_value; }

    int sliderPosition(double value) const;
    /// The value of a position, rounded away from zero to a round number within the range.
    double sliderValue(int position) const;

public slots:
    /// When the slider has to move, the value is snapped and announced as if the user had picked it.
    void setValue(double value);
    /// Keeps the exact value, even one outside the range.
    void setSilently(double value);
    void setSilently(int value) { setSilently(double(value)); }
    void setMinimum(double minimum);
    void setMaximum(double maximum);

    virtual void setValue(int value) { setValue(double(value)); }
    virtual void setMinimum(int minimum) { setMinimum(double(minimum)); }
    virtual void setMaximum(int maximum) { setMaximum(double(maximum)); }

signals:
    void valueChanged(double value);

private:
    void takePosition(int position);

    double m_minimum = 0;
    double m_maximum = 100;
    double m_value = 0;
};
