#include "gui/widgets/ztoolbutton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

void ZToolButton::paintEvent(QPaintEvent *)
{
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.features.setFlag(QStyleOptionToolButton::HasMenu, false);
    QStylePainter(this).drawComplexControl(QStyle::CC_ToolButton, option);
}

#include "moc_ztoolbutton.cpp"
