#pragma once

#include "graphics/scene/zgraphicslayoutscene.h"

class ZGraphicsDaylogWidget;

/// The day log view: a ZGraphicsDaylogWidget on black. A setter does nothing for the value that the widget has.
/// Restoring a session emits the signals of the values that it keeps, changed or not.
class ZGRAPHICS_EXPORT ZGraphicsDaylogScene : public ZGraphicsLayoutScene
{
    Q_OBJECT

public:
    explicit ZGraphicsDaylogScene(QObject *parent = nullptr);

    /// Owned by the scene; never null.
    ZGraphicsDaylogWidget *daylogWidget() const { return m_daylog; }
    /// The length of the window.
    int seconds() const;
    bool filledGraph() const;

public slots:
    /// At least 1.
    void setSeconds(int seconds);
    /// Empties the log.
    void reset();
    void setFilledGraph(bool filled);
    /// Fits the axis to the whole log, not only to the window. Nothing happens without a processor.
    void adjustLevel(bool force = true) override;

signals:
    void secondsChanged(double seconds);
    void filledGraphChanged(bool filled);

protected:
    void processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current) override;

private:
    ZGraphicsDaylogWidget *const m_daylog;
};
