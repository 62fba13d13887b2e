#pragma once

#include <QElapsedTimer>

/// Tells when sweeps have stopped coming, from the time between the sweeps so far.
///
/// Values that still come are a sign of life too, so a long sweep is not taken for silence.
class SweepClock
{
public:
    /// Nothing for this many sweep times is silence, though never for less than MinimumSilenceMs.
    static constexpr int SilentSweeps = 5;
    static constexpr qint64 MinimumSilenceMs = 5'000;
    /// Until two sweeps have come, their time is not known.
    static constexpr qint64 FirstSilenceMs = 15'000;

    /// Waits as for the first sweep.
    void restart();
    void sweepArrived();
    void valueArrived()
    {
        m_beforeValue = m_sinceLife;
        m_sinceLife.start();
    }
    /// The value that arrived last was no sign of life after all: it lay where no sweep is made.
    void valueLeftOut() { m_sinceLife = m_beforeValue; }
    /// For how long nothing has come, once that is silence; otherwise 0. Always 0 before restart().
    qint64 silenceMs() const;

private:
    QElapsedTimer m_sinceSweep;
    QElapsedTimer m_sinceLife;
    QElapsedTimer m_beforeValue;
    qint64 m_sweepTimeMs = -1;
};
