#pragma once

#include "core/zmarviloxglobal.h"

#include <QScopedValueRollback>
#include <QtGlobal>

#include <functional>
#include <utility>

/// How the processor takes in the values of its device: in rounds, one at a time however often the device announces
/// new values meanwhile, and how many values a second arrive.
class ZMARVILOX_EXPORT ZSampleReader
{
public:
    static constexpr int RateIntervalMs = 1000;
    /// Milliseconds since a fixed moment, on a clock that never goes back.
    using Clock = std::function<qint64()>;

    /// Without a \a clock, the reader takes the steady clock of the system.
    explicit ZSampleReader(Clock clock = {});

    /// Reads in rounds while there is more to read: \a readRound reads once, and returns false when it cannot. A call
    /// from within a round, as from a receiver that runs the event loop, only asks for one more round.
    template <typename ReadRound>
    void read(ReadRound readRound);
    /// Asks for one more round, as when a round did not take all there was.
    void expectMore() { m_moreToRead = true; }
    /// Whether a round runs, as when a receiver of its values runs the event loop.
    bool isReading() const { return m_reading; }

    /// Begins the first interval of the rate, unless one has begun.
    void startCounting();
    /// Counts \a count values. Once an interval has passed, the rate becomes the mean of the interval's count and the
    /// rate before.
    void count(int count);
    /// 0 until the first interval has passed.
    int samplesPerSecond() const { return m_samplesPerSecond; }

private:
    Clock m_clock;
    bool m_reading = false;
    bool m_moreToRead = false;
    bool m_counting = false;
    qint64 m_intervalStart = 0;
    int m_count = 0;
    int m_samplesPerSecond = 0;
};

template <typename ReadRound>
void ZSampleReader::read(ReadRound readRound)
{
    m_moreToRead = true;
    if (m_reading)
        return;

    const QScopedValueRollback reading(m_reading, true);
    while (std::exchange(m_moreToRead, false) && readRound()) { }
}
