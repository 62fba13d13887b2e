#pragma once

#include "core/types/zsweep.h"
#include "graphics/zgraphicsglobal.h"

#include <optional>
#include <utility>
#include <vector>

/// Reduces the points of a trace that lie in a channel to one level.
///
/// A channel includes both its \a begin and its \a end. Each result is in the meter's unit, and is empty when the
/// channel holds no point with a finite level.
class ZGRAPHICS_EXPORT ZChannelMeter
{
public:
    using Result = std::optional<ZMeasurementValue>;

    /// A meter without points, until it takes a trace.
    ZChannelMeter() = default;
    /// \a trace must be sorted by frequency, but for points that were never measured. With a \a unit of ZUnit::Invalid
    /// the levels are not converted.
    ZChannelMeter(const ZSweep::Points &trace, int unit);

    /// Measures \a trace from now on. A view measures the same channels in the same order after every sweep, and the
    /// points of each are found again at once where they lie where they lay in the trace before.
    void take(const ZSweep::Points &trace, int unit);

    /// The first of the highest points.
    Result highest(const ZFrequency &begin, const ZFrequency &end) const;
    /// The first of the lowest points.
    Result lowest(const ZFrequency &begin, const ZFrequency &end) const;
    /// The mean of the levels as they are shown, so of the decibels in a decibel unit; at the first point.
    Result average(const ZFrequency &begin, const ZFrequency &end) const;
    /// Like average(), with weights that fall evenly from 1 at the centre of the channel to 0.01 at its edges.
    Result weightedAverage(const ZFrequency &begin, const ZFrequency &end) const;
    /// The mean, not the sum, of the powers. It is converted with the frequency and the antenna gain of the last point.
    Result meanPower(const ZFrequency &begin, const ZFrequency &end) const;
    /// Whether the channel holds a point of the trace, with a level or without one. It leaves the channels as they were
    /// found in their order.
    bool holdsPoints(const ZFrequency &begin, const ZFrequency &end) const;

private:
    /// The indices of the points of the channel.
    std::pair<size_t, size_t> indicesOf(const ZFrequency &begin, const ZFrequency &end) const;
    /// Calls \a visit with each point of the channel, as it was measured.
    template <typename Visitor>
    void forEachPoint(const ZFrequency &begin, const ZFrequency &end, Visitor visit) const;
    /// Calls \a visit with the index and the converted level of each point of the channel whose level is finite then.
    template <typename Visitor>
    void forEachLevel(const ZFrequency &begin, const ZFrequency &end, Visitor visit) const;
    template <typename Comparison>
    Result extreme(const ZFrequency &begin, const ZFrequency &end, Comparison exceeds) const;
    template <typename Weight>
    Result mean(const ZFrequency &begin, const ZFrequency &end, Weight weightAt) const;

    /// Where the points of a channel were found, with the points before \a first lower than \a begin and those from
    /// \a last on higher than \a end.
    struct Span
    {
        ZFrequency begin;
        ZFrequency end;
        size_t first = 0;
        size_t last = 0;
        quint64 found = 0; ///< The frequencies it holds for, as m_frequencies numbers them.
    };
    bool stillHolds(Span &span, const ZFrequency &begin, const ZFrequency &end) const;

    /// The trace's points without those never measured.
    ZSweep::Points m_points;
    /// The level of each point in the meter's unit. A view asks for many channels, which may overlap, after every
    /// sweep, so each point is converted once.
    std::vector<double> m_levels;
    int m_unit = ZUnit::Invalid;
    /// The frequencies of the points, numbered anew when they change: a span found for these is the channel's.
    std::vector<ZFrequency> m_frequencies;
    quint64 m_frequenciesNumber = 0;
    /// The channels in the order they were asked for, and the number asked for since the trace was taken. Finding
    /// them leaves the results as they are, so the const functions keep them.
    mutable std::vector<Span> m_spans;
    mutable size_t m_asked = 0;
};
