#pragma once

#include "core/types/zgeodata.h"
#include "core/types/zmeasurementvalue.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSharedDataPointer>
#include <QVector>

#include <optional>

class QIODevice;
class ZSweepPrivate;

/// One pass of the analyser over its frequency range: the measured points, and when and where they were taken.
///
/// Sweeps are implicitly shared. Writing to a copy copies all its points first, so read through const access.
/// The arithmetic operators hide QVector's appending ones: use append(). Equality compares the points only.
class ZMARVILOX_EXPORT ZSweep : public QVector<ZMeasurementValue>
{
public:
    using Points = QVector<ZMeasurementValue>;

    static constexpr int NoGroup = -1;
    static constexpr float DefaultBaseLevel = -170.0f;
    /// The base level of sweeps that are put together from points: traces, recordings, tables.
    static constexpr float TraceBaseLevel = -200.0f;
    /// The base level of a sweep that was read from a sweep file.
    static constexpr float FileBaseLevel = -500.0f;

    /// An empty sweep with NoGroup and DefaultBaseLevel.
    ZSweep();
    /// A sweep of \a count points at the base level, as fill() makes them; empty when \a count is below 1.
    ZSweep(int groupId, float baseLevel, int count = -1, const ZFrequency &step = {}, const ZFrequency &start = {});
    /// A sweep with NoGroup and TraceBaseLevel.
    explicit ZSweep(const Points &points);
    /// Reads the sweep with this \a index from a sweep file (index 0) or a recording, in rising frequency. On failure
    /// the sweep is empty, and userData() may tell why. A closed device is opened and closed again. \a damage, if not
    /// null, becomes what the reading found damaged, as ZTdrDocument::readDamageText() says it, or empty.
    ZSweep(QIODevice *device, int index, QString *damage = nullptr);
    ZSweep(const ZSweep &other);
    ZSweep &operator=(const ZSweep &other);
    ~ZSweep();

    /// Writes the sweep as a sweep file; false on failure. A closed device is opened, and left open.
    bool serialize(QIODevice *device) const;

    /// Writes a header and one "frequency;level" row for each point; false when \a device cannot be opened or written.
    /// AutoUnit and a null \a unit take the units of the first point. A closed device is opened and closed again.
    bool exportCsv(QIODevice *device, ZFrequency::Unit frequencyUnit = ZFrequency::Hz,
                   const emu_entry *unit = nullptr) const;

    int groupId() const;
    void setGroupId(int groupId);
    QDateTime startTime() const;
    void setStartTime(const QDateTime &time);
    QDateTime stopTime() const;
    void setStopTime(const QDateTime &time);
    /// The level below which nothing was measured.
    double baseLevel() const;
    void setBaseLevel(double level);
    QString userData() const;
    void setUserData(const QString &text);
    /// The attached record, or an empty one.
    ZGeoData geoData() const;
    /// A record that ZGeoData::isEmpty() removes the attached one.
    void setGeoData(const ZGeoData &record);

    /// Appends \a count points of \a level dBm at start + i * step, stamped with the current time in seconds.
    void fill(float level, int count, const ZFrequency &step, const ZFrequency &start);
    /// Sorts by frequency; points at the same frequency keep their order.
    void sort();

    /// The first of the highest points above the base level, or an all-zero point when there is none. Points at 0 Hz
    /// count only when they come from the static sensor, and a level that is NaN or infinite is none that was
    /// measured.
    ZMeasurementValue maximum() const;
    /// Like maximum(), for the lowest point below the magnitude of the base level.
    ZMeasurementValue minimum() const;
    /// The frequencies of the points without a level (no number, or infinite), as a damaged file holds them, each
    /// once, in rising order; none where every point holds one.
    QList<ZFrequency> frequenciesWithoutLevel() const;
    /// The level at \a frequency, interpolated as stored; 0 outside the sweep. The points must be sorted.
    double valueForFrequency(const ZFrequency &frequency) const;
    /// Whether \a frequency lies from the first to the last point, where valueForFrequency() gives a level of the
    /// sweep rather than its 0.
    bool covers(const ZFrequency &frequency) const;

    /// Arithmetic on the level of every point.
    ZSweep &operator+=(double number);
    ZSweep &operator-=(double number);
    ZSweep &operator*=(double number);
    ZSweep &operator/=(double number);
    ZSweep operator+(double number) const { return ZSweep(*this) += number; }
    ZSweep operator-(double number) const { return ZSweep(*this) -= number; }
    ZSweep operator*(double number) const { return ZSweep(*this) *= number; }
    ZSweep operator/(double number) const { return ZSweep(*this) /= number; }

    /// Adds point by point. When \a other is longer, its remaining points are appended and its group id is taken.
    ZSweep &operator+=(const ZSweep &other);
    ZSweep operator+(const ZSweep &other) const { return ZSweep(*this) += other; }

    /// Finds up to \a maxPeaks local maxima, highest first, and up to \a maxDips local minima, lowest first, and
    /// returns (peaks, dips). Levels are compared in \a unit; the points are returned as stored. Peaks keep \a spacing
    /// from each other, and so do dips; of equal ones the later comes first.
    ///
    /// A peak is what ZPeakRule::forEachPeak() finds: a run of equal levels higher than its neighbours is one peak, at
    /// its first point, and a run of equal levels lower than its neighbours one dip. The first and the last point of
    /// the list are never peaks or dips, only neighbours. The peaks found are those whose first point lies from index
    /// \a first to \a last; their neighbours may lie outside that range.
    static QPair<Points, Points> extractPeaks2(const Points &points, int first, int last, int maxPeaks, int maxDips,
                                               int unit, const ZFrequency &spacing);
    /// Like extractPeaks2(), with \a spacing capped so that the wanted number of points fits the span of the list.
    /// Writes to the front of the two arrays and returns the number of peaks plus dips. An array may be null when its
    /// count is 0.
    static int extractPeaks(const Points &points, int first, int last, ZMeasurementValue *peaks, int maxPeaks,
                            ZMeasurementValue *dips, int maxDips, int unit, const ZFrequency &spacing);
    /// The same for the points from \a start to \a stop, both included.
    static int extractPeaks(const Points &points, const ZFrequency &start, const ZFrequency &stop,
                            ZMeasurementValue *peaks, int maxPeaks, ZMeasurementValue *dips, int maxDips, int unit,
                            const ZFrequency &spacing);

private:
    QSharedDataPointer<ZSweepPrivate> d;
};

Q_DECLARE_METATYPE(ZSweep)
