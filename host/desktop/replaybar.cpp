/*
 * Steers a replay with one button and a slider, and mirrors its progress back into them.
 * setReplay() swaps the replay and starts it. After that the button, the slider and the end of the
 * playback change m_state through setState(), which sets the look of the button and runs the timer
 * only while playing. showPosition() reads the replay afresh each time. The replay is held by a
 * QPointer, so showPosition() does nothing once it is deleted.
 */
#include "host/desktop/replaybar.h"

#include "core/recording/replay/zreplayprocessor.h"

#include <QEvent>
#include <QLabel>
#include <QSlider>
#include <QStringList>

namespace {

constexpr int PositionIntervalMs = 100;

/// The pace of the recording, as far as it is known and bearable.
int sweepIntervalMs(const ZReplayProcessor &replay)
{
    constexpr qint64 Unknown = 100;
    constexpr qint64 Slowest = 1000;
    // Sixty seconds with 120 sweeps give 60000 / 120 = 500 ms for each. The result is held between
    // 1 and 1000 ms, so a recording with long pauses plays faster than it was made, and one
    // without a duration gets 100 ms.
    const qint64 durationMs = replay.playbackDuration() * qint64(1000);
    return int(durationMs > 0 ? qBound<qint64>(1, durationMs / replay.recordedSweepCount(), Slowest) : Unknown);
}

} // namespace

ReplayBar::ReplayBar(QWidget *parent)
    : QToolBar(parent)
    , m_playAction(addAction(QString(), this, &ReplayBar::playOrPause))
    , m_slider(new QSlider(Qt::Horizontal, this))
    , m_positionLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("replayBar"));
    m_playAction->setObjectName(QStringLiteral("actionPlay"));
    m_slider->setObjectName(QStringLiteral("replayPosition"));
    // Without tracking, valueChanged() comes when the handle is let go, so a drag makes one jump
    // instead of many.
    m_slider->setTracking(false);
    m_positionLabel->setObjectName(QStringLiteral("replayPositionLabel"));
    m_positionLabel->setMargin(4);
    addWidget(m_slider);
    addWidget(m_positionLabel);
    // The main window lists this action in its menu of tool bars. Hidden, it cannot open the bar
    // while there is no replay.
    toggleViewAction()->setVisible(false);

    connect(m_slider, &QSlider::valueChanged, this, &ReplayBar::seek);
    connect(&m_positionTimer, &QTimer::timeout, this, &ReplayBar::showPosition);
    m_positionTimer.setInterval(PositionIntervalMs);
    setReplay(nullptr);
}

void ReplayBar::setReplay(ZReplayProcessor *replay)
{
    // Dropped first, so that a late playbackStopped() of the former replay cannot change the state
    // of the new one.
    m_replayConnections.clear();
    m_replay = replay;
    setVisible(replay);
    setState(State::Stopped);
    if (!replay)
        return;
    m_replayConnections << connect(replay, &ZReplayProcessor::playbackStopped, this, [this] {
        setState(State::Stopped);
    }) << connect(replay, &ZReplayProcessor::sweepsLeftOut, this, &ReplayBar::showPosition);
    play();
}

void ReplayBar::changeEvent(QEvent *event)
{
    QToolBar::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        setState(m_state);
}

void ReplayBar::play()
{
    m_replay->startPlayback(sweepIntervalMs(*m_replay), false, 0, 0);
    setState(State::Playing);
}

void ReplayBar::playOrPause()
{
    if (m_state == State::Stopped) {
        play();
        return;
    }
    const bool pause = m_state == State::Playing;
    m_replay->pausePlayback(pause);
    setState(pause ? State::Paused : State::Playing);
}

void ReplayBar::seek(int position)
{
    // A stopped replay is started first and goes on from the chosen place; a paused one stays
    // paused.
    if (m_state == State::Stopped)
        play();
    m_replay->setPlaybackPosition(position);
    showPosition();
}

void ReplayBar::setState(State state)
{
    m_state = state;
    const bool playing = state == State::Playing;
    m_playAction->setText(playing ? tr("Pause") : tr("Play"));
    m_playAction->setIcon(
        QIcon(playing ? QStringLiteral(":/icons/32x32/pause.png") : QStringLiteral(":/icons/32x32/play.png")));
    if (playing)
        m_positionTimer.start();
    else
        m_positionTimer.stop();
    showPosition();
}

void ReplayBar::showPosition()
{
    // The handle is left alone while the user holds it, or the timer would pull it away every 100
    // ms.
    if (!m_replay || m_slider->isSliderDown())
        return;
    const int count = m_replay->recordedSweepCount();
    // A replay that has stopped is shown at its end, as sweep 500 of 500.
    const int position = m_state == State::Stopped ? count : qMin(m_replay->playbackPosition(), count);
    // Both slider calls below can emit valueChanged(), which would come back as a seek().
    const QSignalBlocker blocker(m_slider);
    m_slider->setRange(0, count);
    m_slider->setValue(position);
    const int leftOut = m_replay->leftOutSweepCount();
    m_positionLabel->setText(leftOut > 0 ? tr("Sweep %L1 of %L2 (%L3 left out)").arg(position).arg(count).arg(leftOut)
                                         : tr("Sweep %L1 of %L2").arg(position).arg(count));
    // The status bar cuts a long message short; here each sentence on what was played stands whole.
    QStringList told = {m_replay->leftOutText(),         m_replay->groupChangeText(),       m_replay->noLevelText(),
                        m_replay->missingLevelText(),    m_replay->doubledFrequencyText(),  m_replay->timelessText(),
                        m_replay->timeRunningBackText(), m_replay->timeStandingStillText(), m_replay->timeDomainText(),
                        m_replay->otherGainsText(),      m_replay->unconvertedUnitText()};
    told.removeAll(QString());
    m_positionLabel->setToolTip(told.join(QLatin1Char('\n')));
}

#include "moc_replaybar.cpp"
