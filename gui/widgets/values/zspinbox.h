#pragma once

#include "gui/zguiglobal.h"

#include <QSpinBox>

/// A spin box that can show a value without emitting anything, and reports each finished edit once.
class ZGUI_EXPORT ZSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit ZSpinBox(QWidget *parent = nullptr);

public slots:
    /// The new value is the old one of the next valueEdited().
    void setValue(int value);
    void setSilently(int value);

signals:
    /// Return was pressed or the focus lost. After the first time, only when the two values differ.
    void valueEdited(int newValue, int oldValue);

private:
    void reportEdit();

    bool m_firstEdit = true;
    int m_lastValue = 0;
};
