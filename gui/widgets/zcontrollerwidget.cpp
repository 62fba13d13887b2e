/*
 * Holds what the panels share: the indicator colour, the icon and the enabled state with its tool
 * tip.
 */
#include "gui/widgets/zcontrollerwidget.h"

#include "gui/widgets/zwheelguard.h"

#include <QEvent>

#include <QPixmap>

namespace {

constexpr QSize IndicatorIconSize(32, 32);

} // namespace

ZControllerWidget::ZControllerWidget(QWidget *parent, const QColor &indicator, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_indicatorColor(indicator)
{
    // A null icon makes setIcon() paint the square, so a panel has an icon from the start.
    setIcon(QIcon());
}

/// A panel's form is complete when it is first polished, before it is shown.
bool ZControllerWidget::event(QEvent *event)
{
    if (event->type() == QEvent::Polish)
        ZWheelGuard::guardFields(this);
    return QWidget::event(event);
}

QString ZControllerWidget::activationToolTip()
{
    return {};
}

void ZControllerWidget::setIcon(const QIcon &icon)
{
    if (!icon.isNull()) {
        m_icon = icon;
        return;
    }
    QPixmap square(IndicatorIconSize);
    square.fill(m_indicatorColor);
    m_icon = QIcon(square);
}

void ZControllerWidget::setEnabled(bool enabled)
{
    // The tool tip is asked for at each disabling, so an override can answer for the present
    // situation. It is already in place when changeEnabled() is emitted.
    setToolTip(enabled ? QString() : activationToolTip());
    QWidget::setEnabled(enabled);
    emit changeEnabled(enabled);
}

#include "moc_zcontrollerwidget.cpp"
