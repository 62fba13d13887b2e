#pragma once

#include "gui/zguiglobal.h"

#include <QColor>
#include <QWidget>

class QLabel;
class QToolButton;

/// A 16 x 16 swatch. A translucent brush shows as a frame around an opaque core.
ZGUI_EXPORT QPixmap brushValuePixmap(const QBrush &brush);

/// "[red, green, blue] (alpha)".
ZGUI_EXPORT QString colorValueText(const QColor &color);

/// An editor row for a colour with alpha: a swatch, its components and a button that opens the colour dialog.
class ZGUI_EXPORT ZColorEditWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZColorEditWidget(QWidget *parent = nullptr);

    QColor value() const { return m_color; }

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    /// Emits nothing.
    void setValue(const QColor &value);

signals:
    /// The user chose another colour.
    void valueChanged(const QColor &value);

private:
    void buttonClicked();
    void showValue();

    QColor m_color;
    QLabel *const m_swatch;
    QLabel *const m_text;
    QToolButton *const m_button;
};
