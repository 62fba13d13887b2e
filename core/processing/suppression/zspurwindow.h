#pragma once

#include <QRandomGenerator>

#include <vector>

/// What a peak suppressor remembers on its way past one spur: the noise beside it and the values inside its window.
class ZSpurWindow
{
public:
    /// Values within this many widths of a spur tell the noise level beside it.
    static constexpr int NeighbourhoodInWidths = 3;
    static constexpr double DecibelSpread = 3.0;

    explicit ZSpurWindow(double level)
        : m_level(level)
    {
    }

    /// The noise level that stands in for the spur. It follows the mean of the learned values.
    double level() const { return m_level; }
    void setLevel(double level) { m_level = level; }
    /// Whether a value inside the window has stood out from the noise.
    bool isInPeak() const { return m_inPeak; }

    /// Forgets everything but the level.
    void reset();
    /// Takes a value beside the window into the mean.
    void learn(double value);
    /// Keeps a value inside the window, in case it has to be written back to \a position.
    void record(int position, double value, bool standsOut);

    /// Whether \a value, the one last learned or recorded, is to be replaced. That needs \a minimumCount learned
    /// values, and a sweep that is wide enough for the spur to be \a distinct from its surroundings.
    ///
    /// A peak of more than \a threshold above the mean is a real signal: writeBack(position, value) is then called
    /// for the recorded values, and nothing more is replaced until reset().
    template <typename WriteBack>
    bool judge(double value, double threshold, bool distinct, int minimumCount, WriteBack writeBack);

    /// A random level from 0 to just under twice level(), for values in a linear unit.
    double linearNoise();
    /// A random level within a band of DecibelSpread that is centred \a offset dB above level(). Noise at or below
    /// \a zeroLevel is flat.
    double decibelNoise(double offset, double zeroLevel);

private:
    struct Recorded
    {
        int position;
        double value;
    };

    /// Each window draws its noise from a generator of its own that always starts alike, so that a recording played
    /// again, as for a report, gives the same levels where spurs were replaced: drawn from a generator seeded anew by
    /// each run, the report of one recording changed from one run to the next.
    static constexpr quint32 NoiseSeed = 1;

    double m_level;
    QRandomGenerator m_noise{NoiseSeed};
    bool m_inPeak = false;
    bool m_restored = false;
    double m_mean = 0.0;
    double m_sum = 0.0;
    int m_count = 0;
    std::vector<Recorded> m_recorded;
};

template <typename WriteBack>
bool ZSpurWindow::judge(double value, double threshold, bool distinct, int minimumCount, WriteBack writeBack)
{
    bool replace = m_inPeak && distinct && !m_restored;
    if (replace && value > m_mean + threshold) {
        replace = false;
        m_restored = true;
        for (const Recorded &recorded : m_recorded)
            writeBack(recorded.position, recorded.value);
    }

    if (m_count < minimumCount)
        return false;
    if (!replace)
        m_level = m_mean;
    return replace;
}
