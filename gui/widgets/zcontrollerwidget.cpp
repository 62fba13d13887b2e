#include "gui/widgets/zcontrollerwidget.h"

#include <QPixmap>

namespace {

constexpr QSize IndicatorIconSize(32, 32);

} // namespace

ZControllerWidget::ZControllerWidget(QWidget *parent, const QColor &indicator, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_indicatorColor(indicator)
{
    setIcon(QIcon());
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
    setToolTip(enabled ? QString() : activationToolTip());
    QWidget::setEnabled(enabled);
    emit changeEnabled(enabled);
}

#include "moc_zcontrollerwidget.cpp"
