#pragma once

#include "graphics/scene/zgraphicslayoutscene.h"

class ZGraphicsChannelPowerWidget;

/// The channel power view: one ZGraphicsChannelPowerWidget with its level scroll bar, on black.
///
/// Of the widget's settings, a session keeps only the visible axes.
class ZGRAPHICS_EXPORT ZGraphicsChannelPowerScene : public ZGraphicsLayoutScene
{
    Q_OBJECT

public:
    explicit ZGraphicsChannelPowerScene(QObject *parent = nullptr);

    /// Owned by the scene.
    ZGraphicsChannelPowerWidget *widget() const { return m_widget; }

public slots:
    /// Fits the level axis to the bars, and then to the current trace.
    void adjustLevel(bool force = true) override;
    /// Adjusts the level after the next sweep.
    virtual void adjustLevelOnce();

private:
    ZGraphicsChannelPowerWidget *const m_widget;
};
