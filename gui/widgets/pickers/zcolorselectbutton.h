#pragma once

#include "gui/zguiglobal.h"

#include <QColor>
#include <QPushButton>

/// A button that shows a colour as its icon and opens the colour dialog.
class ZGUI_EXPORT ZColorSelectButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString color READ color WRITE setColor NOTIFY colorChanged USER true)

public:
    explicit ZColorSelectButton(QWidget *parent = nullptr);

    /// "#rrggbb", or empty for no colour.
    QString color() const;

public slots:
    /// Takes any name that QColor knows; an empty one means no colour. Always emits colorChanged().
    void setColor(const QString &name);
    void clearColor() { setColor(QString()); }
    void selectColor();

signals:
    /// Carries the name as it was given.
    void colorChanged(const QString &name);

private:
    QColor m_color;
};
