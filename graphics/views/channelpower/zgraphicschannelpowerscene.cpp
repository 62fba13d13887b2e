#include "graphics/views/channelpower/zgraphicschannelpowerscene.h"

#include "graphics/views/channelpower/zgraphicschannelpowerwidget.h"

#include <QPointer>

#include <utility>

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
    for (const char *property : {"visibleAxes", "channelTypeId", "traceSwitches", "modeId"})
        registerSessionProperty(QStringLiteral("ZGraphicsChannelPowerWidget"), QLatin1String(property));
    // Read after the unit, whose change would ask for a fit.
    registerSessionProperty(QLatin1String(SessionClassName), QStringLiteral("levelFitPending"));
}

bool ZGraphicsChannelPowerScene::isLevelFitPending() const
{
    return m_widget->isLevelFitPending();
}

void ZGraphicsChannelPowerScene::setLevelFitPending(bool pending)
{
    m_widget->setLevelFitPending(pending);
    m_restoredFitPending = pending;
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

void ZGraphicsChannelPowerScene::restoreDefaults()
{
    // The defaults span the analyser's whole range, far from any bar.
    if (!keepsLevelsOnce()) {
        m_tookDefaults = true;
        m_widget->setLevelFitPending(true);
    }
    ZGraphicsLayoutScene::restoreDefaults();
}

void ZGraphicsChannelPowerScene::processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current)
{
    // The new processor brings its own plan and unit, but levels that the scene keeps are the user's. Those of a
    // restored session are, unless it was still waiting for its first bars; sessions of older versions do not say.
    const bool pending = keepsLevelsOnce() ? std::exchange(m_restoredFitPending, false) : m_widget->isLevelFitPending();
    m_tookDefaults = false;
    const QPointer<ZGraphicsChannelPowerScene> alive(this);
    ZGraphicsLayoutScene::processorChanged(previous, current);
    if (!alive)
        return;
    m_widget->setLevelFitPending(pending || m_tookDefaults);
    // The widget asks for an adjustment with each new processor, which would move the levels that were kept.
    if (current && !m_tookDefaults)
        setAutoAdjustOnce(false);
}

bool ZGraphicsChannelPowerScene::fitLevelsToBars()
{
    const std::optional<ZLevelRange> levels = m_widget->closeLevels();
    if (levels)
        showLevels(levels->min, levels->max);
    return levels.has_value();
}

void ZGraphicsChannelPowerScene::sweepFinished(ZSweep &sweep)
{
    // The automatic level keeps any window that holds the bars, however far it reaches beyond them.
    if (m_widget->isLevelFitPending() && !masterScene()) {
        if (const std::optional<ZLevelRange> levels = m_widget->closeLevels()) {
            m_widget->setLevelFitPending(false);
            setAutoAdjustOnce(false);
            showLevels(levels->min, levels->max);
            return;
        }
    }
    ZGraphicsLayoutScene::sweepFinished(sweep);
}

#include "moc_zgraphicschannelpowerscene.cpp"
