#pragma once

#include "graphics/scene/zgraphicslayoutscene.h"

class ZGraphicsChannelPowerWidget;

/// The channel power view: one ZGraphicsChannelPowerWidget with its level scroll bar, on black.
///
/// Of the widget's settings, a session keeps the visible axes, the channel type, the switches of the traces and the
/// mode; the widget's setters announce what they change, but the trace switches have no signal.
///
/// When the bars start anew, with another plan, profile or display unit, or with a processor for which the scene took
/// its defaults, the first sweep that finds them with values fits the level axis closely to them; the automatic level
/// takes over from there. The levels of a restored session, and those kept for another processor of the same unit,
/// stay, unless the session was still waiting for its first bars.
class ZGRAPHICS_EXPORT ZGraphicsChannelPowerScene : public ZGraphicsLayoutScene
{
    Q_OBJECT
    /// Whether the level axis waits for the first bars to be fitted to them. Sessions keep it, so that a graph that
    /// has never had bars does not take the analyser's defaults for the user's levels after a restart.
    Q_PROPERTY(bool levelFitPending READ isLevelFitPending WRITE setLevelFitPending)

public:
    explicit ZGraphicsChannelPowerScene(QObject *parent = nullptr);

    /// Owned by the scene.
    ZGraphicsChannelPowerWidget *widget() const { return m_widget; }

    bool isLevelFitPending() const;
    void setLevelFitPending(bool pending);

    /// Fits the level axis closely to the bars, which stand above the rows of the plan, as for the first bars; false,
    /// and nothing changed, where no bar has a value.
    bool fitLevelsToBars();

public slots:
    /// Fits the level axis to the bars, and then to the current trace.
    void adjustLevel(bool force = true) override;
    /// Adjusts the level after the next sweep.
    virtual void adjustLevelOnce();
    void restoreDefaults() override;

protected:
    void processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current) override;

protected slots:
    void sweepFinished(ZSweep &sweep) override;

private:
    ZGraphicsChannelPowerWidget *const m_widget;
    /// Whether restoreDefaults() changed the levels since the last change of processor began.
    bool m_tookDefaults = false;
    /// The pending fit that a session gave, which the next processor takes over in place of the widget's.
    bool m_restoredFitPending = false;
};
