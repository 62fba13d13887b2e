#include "graphics/views/channelpower/zgraphicschannelpowerscene.h"

#include "graphics/views/channelpower/zgraphicschannelpowerwidget.h"

ZGraphicsChannelPowerScene::ZGraphicsChannelPowerScene(QObject *parent)
    : ZGraphicsLayoutScene(parent)
    , m_widget(new ZGraphicsChannelPowerWidget)
{
    forwardSettingsTo(m_widget);
    // The scroll bar moves the widget's reference.
    connect(m_widget, &ZGraphicsWidget::referenceChanged, this, &ZGraphicsScene::setReference);
    connect(m_widget, &ZGraphicsChannelPowerWidget::triggerAutoAjustOnce, this, &ZGraphicsScene::setAutoAdjustOnce);

    setup(m_widget);
    m_widget->setScrollBarEnabled(true);
    setBackgroundBrush(Qt::black);
    registerSessionProperty(QStringLiteral("ZGraphicsChannelPowerWidget"), QStringLiteral("visibleAxes"));
}

void ZGraphicsChannelPowerScene::adjustLevel(bool force)
{
    m_widget->adjustLevel(force);
    // This also withdraws the widget's request for another try, or a view without bars would move at every sweep.
    ZGraphicsLayoutScene::adjustLevel(force);
}

void ZGraphicsChannelPowerScene::adjustLevelOnce()
{
    setAutoAdjustOnce(true);
}

#include "moc_zgraphicschannelpowerscene.cpp"
