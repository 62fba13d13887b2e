/*
 * Paints imitations of controls into item view cells through the application style, without
 * creating widgets. Each function fills a style option from the cell by way of controlIn(), then
 * lets the style draw it. The painter is saved and restored around this, so that pen changes do
 * not reach the cells painted next.
 */
#include "data/delegates/controlpainting_p.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

// Keeps the cell's state flags but adds the enabled one, so a disabled cell looks enabled too. The
// palette is the application's, not the cell's.
template <typename Option>
Option controlIn(const QStyleOptionViewItem &cell, QStyle::State state)
{
    Option option;
    option.rect = cell.rect;
    option.state = cell.state | QStyle::State_Enabled | state;
    option.direction = cell.direction;
    option.palette = QApplication::palette();
    return option;
}

} // namespace

namespace ControlPainting {

void drawSpinBox(QPainter *painter, const QStyleOptionViewItem &cell, const QString &text)
{
    auto option = controlIn<QStyleOptionSpinBox>(cell, QStyle::State_ReadOnly);
    option.frame = true;
    painter->save();
    QApplication::style()->drawComplexControl(QStyle::CC_SpinBox, &option, painter);
    // The complex control draws only the frame and buttons, so the text is added separately,
    // centred on the whole cell.
    QApplication::style()->drawItemText(painter, cell.rect, Qt::AlignCenter, option.palette, true, text,
                                        QPalette::Text);
    painter->restore();
}

void drawComboBox(QPainter *painter, const QStyleOptionViewItem &cell, const QString &text)
{
    auto option = controlIn<QStyleOptionComboBox>(cell, QStyle::State_ReadOnly);
    option.currentText = text;
    painter->save();
    QApplication::style()->drawComplexControl(QStyle::CC_ComboBox, &option, painter);
    painter->setPen(option.palette.color(QPalette::ButtonText));
    // CC_ComboBox leaves out the current text; this second call draws it.
    QApplication::style()->drawControl(QStyle::CE_ComboBoxLabel, &option, painter);
    painter->restore();
}

void drawCheckBox(QPainter *painter, const QStyleOptionViewItem &cell, const QString &text, bool checked)
{
    auto option = controlIn<QStyleOptionButton>(cell, checked ? QStyle::State_On : QStyle::State_Off);
    option.text = text;
    painter->save();
    QApplication::style()->drawControl(QStyle::CE_CheckBox, &option, painter);
    painter->restore();
}

} // namespace ControlPainting
