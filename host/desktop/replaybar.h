#pragma once

#include "core/util/zconnectiongroup.h"

#include <QPointer>
#include <QTimer>
#include <QToolBar>

class QLabel;
class QSlider;
class ZReplayProcessor;

/// Plays and pauses a recording, and shows and sets its position, with the number of sweeps that the replay has left
/// out. It is visible only while there is one.
class ReplayBar : public QToolBar
{
    Q_OBJECT

public:
    explicit ReplayBar(QWidget *parent);

    /// Starts to play \a replay, which may be null.
    void setReplay(ZReplayProcessor *replay);

protected:
    void changeEvent(QEvent *event) override;

private:
    enum class State { Stopped, Playing, Paused };

    void play();
    void playOrPause();
    void seek(int position);
    void setState(State state);
    void showPosition();

    QPointer<ZReplayProcessor> m_replay;
    ZConnectionGroup m_replayConnections;
    State m_state = State::Stopped;
    QAction *const m_playAction;
    QSlider *const m_slider;
    QLabel *const m_positionLabel;
    QTimer m_positionTimer;
};
