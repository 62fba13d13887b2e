#pragma once

#include "core/processing/zsweepbuffer.h"
#include "core/recording/tdr/ztdrdocument.h"

#include <QElapsedTimer>
#include <QTimer>

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class ZReplayProcessorPrivate
{
public:
    static constexpr int PerformancePeriodMs = 100;
    static constexpr int PerformanceWindowSeconds = 10;

    /// The timers are children of @p processor so that they follow it to another thread.
    explicit ZReplayProcessorPrivate(QObject *processor)
        : playbackTimer(processor)
        , performanceTimer(processor)
    {
    }

    std::unique_ptr<ZTdrDocument> document;
    QList<ZSweep> recordedSweeps; ///< Played if there is no document.
    ZSweepBuffer playedSweeps;

    QTimer playbackTimer;
    int startIndex = 0;
    int stopIndex = -1;
    int position = 0;
    bool delayChosen = false; ///< Whether the delay has been set, rather than left as it was at first.
    int loopCount = -1;       ///< Negative while looping is off.

    std::vector<bool> leftOut; ///< By index: a recorded sweep that lies outside the range.
    int leftOutCount = 0;
    /// The lowest and the highest frequency of the sweeps left out; good while leftOutCount is above 0.
    std::pair<ZFrequency, ZFrequency> leftOutSpan;
    std::vector<bool> groupStarts;  ///< By index: a played sweep whose points are not those of the sweep before.
    std::vector<bool> played;       ///< By index: a sweep that has been played.
    bool playedALevel = false;      ///< Whether any sweep played holds a level.
    std::vector<bool> lackingLevel; ///< By index: a played sweep with a point that holds no level.
    std::vector<bool> timeless;     ///< By index: a played sweep whose start or stop is no clock time.
    std::vector<bool> runningBack;  ///< By index: a played sweep that starts or stops before the one played before.
    /// By index: a played sweep whose levels are in another unit than those of the sweep played before it.
    std::vector<bool> unitChanges;
    std::set<int> changedUnits;     ///< The units of those sweeps and of the ones before them.
    std::optional<quint8> lastUnit; ///< Of the sweep played last in this run.
    std::vector<bool> stopsEarly;   ///< By index: a played sweep whose stop was recorded before its own start.
    /// The start and the stop of the recording, where it names both and the one does not lie before the other: the
    /// recorder writes each sweep once it has ended, between the two.
    std::optional<std::pair<QDateTime, QDateTime>> recordingSpan;
    std::vector<bool> outsideRecording; ///< By index: a played sweep that ended before that span, or lies after it.
    /// By index: a played sweep that was recorded to start when the one played before did.
    std::vector<bool> standingStill;
    /// By index: a sweep played in the time domain whose levels are not one of its sweeps, which have a length of
    /// their own.
    std::vector<bool> overTime;
    QDateTime lastStartTime;                 ///< Of the sweep played last in this run, where it had one.
    QDateTime lastStopTime;                  ///< Likewise.
    std::set<ZFrequency> lackingFrequencies; ///< Of the points of those sweeps that hold no level.
    /// By index: a played sweep with a level below zero in a unit of a magnitude, as W or V/m, which no power or field
    /// strength lies below.
    std::vector<bool> belowZero;
    std::set<ZFrequency> belowZeroFrequencies; ///< Of those levels.
    std::set<int> belowZeroUnits;              ///< Their units.
    std::set<int> playedUnits;                 ///< The units of the levels of the sweeps played.
    std::vector<bool> lackingPoints;           ///< By index: a played sweep without some points of its group.
    std::set<ZFrequency> missingFrequencies;   ///< Those points.
    std::vector<bool> doubled; ///< By index: a played sweep that held more than one level at one frequency.
    std::set<ZFrequency> doubledFrequencies; ///< Those frequencies.
    /// By index: a played sweep whose points all lie at one frequency of a range that spans more, as a measurement over
    /// time recorded under the range of another does.
    std::vector<bool> atOneFrequency;
    std::set<ZFrequency> oneFrequencies;                 ///< Those frequencies.
    std::pair<ZFrequency, ZFrequency> oneFrequencyRange; ///< The range of the first of them.
    std::vector<bool>
        inNoOrder; ///< By index: a played sweep whose frequencies were written neither rising nor falling.
    std::vector<bool> otherGains; ///< By index: a played sweep recorded through other gains than the table's.
    bool gainsStandIn = false;    ///< The recorded gains stand in for a table that is not installed here.
    /// The first recorded gain of the sweep last compared with the table, and whether that sweep's gains differed.
    /// The gains of a recording change with their list, and so does the first, as a rule.
    std::optional<std::pair<double, bool>> comparedGain;
    /// By index: a played sweep of a min/max detector with the distances to the minima of the sweep before it, as
    /// recorders before this version wrote them, with the frequencies alone.
    std::vector<bool> repeatedDistances;
    /// The index and the distances of the sweep of a min/max detector played last.
    std::optional<std::pair<int, QVector<double>>> lastDistances;
    QStringList calibrationNotices;
    /// The frequencies of the sweeps of the group that the pipeline assembles, in ascending order.
    QVector<ZFrequency> groupFrequencies;
    int frequenciesGroup = ZSweep::NoGroup; ///< The group that groupFrequencies belong to.
    /// Those of the last sweep that fitted the group, in their order: the next sweep has the same, as a rule.
    QVector<ZFrequency> fittingFrequencies;

    ZGeoData lastGeoRecord;
    QDateTime startTime; ///< For a sweep that starts now.
    struct
    {
        QDateTime stopTime;
        ZGeoData geoRecord;
    } ending; ///< For a sweep that ends now, which is usually the one played a tick earlier.

    QElapsedTimer clock;
    qint64 elapsedMs = 0;

    QTimer performanceTimer;
    std::array<int, PerformanceWindowSeconds * 1000 / PerformancePeriodMs> ticksPerPeriod = {};
    int ticksInPeriod = 0;
};
