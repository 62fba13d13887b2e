#include "graphics/views/spectrum/zgraphicsspectrumwidget_p.h"

#include "data/registry/zdatamanager.h"
#include "graphics/views/spectrum/zgraphicschannelwidget.h"

const ZChannelInfo *ZGraphicsSpectrumWidgetPrivate::profilePlan() const
{
    return q->processor() ? ZDataManager::instance()->getChannelInfoForProfile(q->processor()->profile()) : nullptr;
}

void ZGraphicsSpectrumWidgetPrivate::refreshChannels()
{
    // The overlay copies, sorts and renders the whole plan: too much for every notch of the mouse wheel.
    const ZFrequencyMapping mapping = q->graphMapping();
    const ChannelLayout layout(q->graphRect(), q->zoomedGraphRect(), mapping.start(), mapping.stop(),
                               mapping.isLogarithmic(), mapping.isTimeDomain());
    const bool layoutChanged = std::exchange(channelLayout, layout) != layout;

    channelWidget->setGeometry(q->graphRect());
    if (std::exchange(channelPlanChanged, false))
        channelWidget->setChannelInfo(useDataManager ? profilePlan() : channelPlan.get());
    else if (layoutChanged)
        channelWidget->updateChannels();
}

ZGraphicsChannelWidget *ZGraphicsSpectrumWidget::channelOverlayWidget() const
{
    return d->channelWidget;
}

const ZChannelInfo *ZGraphicsSpectrumWidget::channelInfo() const
{
    return d->channelWidget->channelInfo();
}

void ZGraphicsSpectrumWidget::setChannelInfo(const ZChannelInfo *ci)
{
    d->channelPlan = ci ? std::make_unique<const ZChannelInfo>(*ci) : nullptr;
    updateChannels();
    d->channelWidget->setVisible(d->channelInfoEnabled);
}

void ZGraphicsSpectrumWidget::updateChannels()
{
    d->channelPlanChanged = true;
    d->refreshChannels();
}

void ZGraphicsSpectrumWidget::useDataManager(bool enabled)
{
    if (std::exchange(d->useDataManager, enabled) != enabled)
        d->channelPlanChanged = true;
}

bool ZGraphicsSpectrumWidget::isChannelInfoEnabled() const
{
    return d->channelInfoEnabled;
}

void ZGraphicsSpectrumWidget::setChannelInfoEnabled(bool status)
{
    if (std::exchange(d->channelInfoEnabled, status) == status)
        return;
    d->channelWidget->setVisible(status);
    emit channelInfoEnabled(status);
}

void ZGraphicsSpectrumWidget::freqLogScalingChanged(bool enabled)
{
    d->channelWidget->setFrequencyScalingLogarithmic(enabled);
    d->channelLayout = {};
    updateEverything();
}
