/*
 * Supplies the channel overlay with its plan, either that of the processor's profile or the copy
 * given to setChannelInfo(). Changes are first noted in the channel state, and refreshChannels()
 * then does only as much work as that state asks for. It is called by updateChannels() and by each
 * advance() that rebuilds everything.
 */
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
    // Holds all that decides whether the overlay is laid out again. Anything else its picture
    // comes to depend on must be added here, or an outdated layout stays.
    const ZSpectrumChannelState::Layout layout(q->graphRect(), q->zoomedGraphRect(), mapping.start(), mapping.stop(),
                                               mapping.isLogarithmic(), mapping.isTimeDomain());
    const ZSpectrumChannelState::Refresh refresh = channels.refresh(layout);

    channelWidget->setGeometry(q->graphRect());
    if (refresh == ZSpectrumChannelState::Refresh::Plan)
        channelWidget->setChannelInfo(channels.followsProfile() ? profilePlan() : channels.ownPlan());
    else if (refresh == ZSpectrumChannelState::Refresh::Layout)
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
    // The plan is stored before updateChannels() reads it. Visibility follows the switch alone,
    // not whether `ci` is null.
    d->channels.setOwnPlan(ci);
    updateChannels();
    d->channelWidget->setVisible(d->channels.isShown());
}

void ZGraphicsSpectrumWidget::updateChannels()
{
    d->channels.planChanged();
    d->refreshChannels();
}

void ZGraphicsSpectrumWidget::useDataManager(bool enabled)
{
    d->channels.setFollowsProfile(enabled);
}

bool ZGraphicsSpectrumWidget::isChannelInfoEnabled() const
{
    return d->channels.isShown();
}

void ZGraphicsSpectrumWidget::setChannelInfoEnabled(bool status)
{
    if (!d->channels.setShown(status))
        return;
    d->channelWidget->setVisible(status);
    emit channelInfoEnabled(status);
}

void ZGraphicsSpectrumWidget::freqLogScalingChanged(bool enabled)
{
    d->channelWidget->setFrequencyScalingLogarithmic(enabled);
    // Makes the next refreshChannels() lay the overlay out anew, which updateEverything() reaches
    // through advance().
    d->channels.forgetLayout();
    updateEverything();
}
