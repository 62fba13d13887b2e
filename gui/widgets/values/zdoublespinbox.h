#pragma once

#include "gui/zguiglobal.h"

#include <QDoubleSpinBox>

/// A spin box that can show a value without emitting anything, reports each finished edit once, and hides trailing
/// zeros.
class ZGUI_EXPORT ZDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit ZDoubleSpinBox(QWidget *parent = nullptr);

    QString textFromValue(double value) const override;

public slots:
    /// Unlike in ZSpinBox, the value shown before the call is the old one of the next valueEdited().
    void setValue(double value);
    void setSilently(double value);
    void setSilently(float value) { setSilently(double(value)); }
    void setSilently(int value) { setSilently(double(value)); }

    /// Whether "1.500" is shown as "1.5" from the next update on. On by default.
    void setDynamicPrecision(bool enabled) { m_dynamicPrecision = enabled; }

signals:
    /// Return was pressed or the focus lost. After the first time, only when the two values differ.
    void valueEdited(double newValue, double oldValue);

private:
    void reportEdit();

    bool m_firstEdit = true;
    bool m_dynamicPrecision = true;
    double m_lastValue = 0;
};
