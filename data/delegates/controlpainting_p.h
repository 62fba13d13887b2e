#pragma once

class QPainter;
class QString;
class QStyleOptionViewItem;

/// Paints a cell to look like the control that would edit it.
namespace ControlPainting {

void drawSpinBox(QPainter *painter, const QStyleOptionViewItem &cell, const QString &text);
void drawComboBox(QPainter *painter, const QStyleOptionViewItem &cell, const QString &text);
void drawCheckBox(QPainter *painter, const QStyleOptionViewItem &cell, const QString &text, bool checked);

} // namespace ControlPainting
