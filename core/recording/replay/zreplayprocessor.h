#pragma once

#include "core/processing/zsweepprocessor.h"

#include <QMap>
#include <QTimeZone>

#include <memory>
#include <optional>
#include <utility>

class ZReplayDevice;
class ZReplayProcessorPrivate;
class ZTdrDocument;

/**
 * Plays recorded sweeps through the measurement pipeline, so that everything that works on a live processor works
 * on a recording: by timer, one sweep for each tick, or all at once with processSweeps().
 *
 * Finished sweeps carry their recorded times (the current time while looping) and the position recorded with them,
 * or else the last one before. As on a live processor a sweep finishes when the next begins; the last one finishes
 * with the playback.
 *
 * A range is given by the indexes of its first and last sweep. A negative index keeps the present bound, and a stop
 * index of 0 removes it.
 *
 * Each recorded sweep is whole, so each one that lies within the range of the recording's settings is played and
 * finished, also the last before its frequencies change and the first after. A sweep with a point outside that range
 * was taken under other settings, by a recorder that went on in the same file; it is left out, and counted.
 */
class ZMARVILOX_EXPORT ZReplayProcessor : public ZSweepProcessor
{
    Q_OBJECT

public:
    /**
     * Takes over @p document, which must not be null, and adopts its settings and calibrations. The ZReplayDevice
     * built for it belongs to @p parent, or to the processor if that is null; see ZReplayDevice::lock().
     */
    ZReplayProcessor(ZTdrDocument *document, QObject *parent, bool lockDevice = true);
    /**
     * Plays @p sweeps on @p device, which is locked and stays the caller's. A key of @p calibrations says what its
     * table is for by containing "antenna", "cable", "preamp", "attenuator" or "probe", in any letter case.
     */
    ZReplayProcessor(ZReplayDevice *device, const QMap<QString, ZCalibrationData> &calibrations,
                     const QList<ZSweep> &sweeps, QObject *parent = nullptr);
    ~ZReplayProcessor() override;

    int recordedSweepCount() const;
    /// The time zone that the recording names; invalid for one that names none, or for sweeps without a recording.
    QTimeZone recordingTimeZone() const;
    /// The sweep as recorded, with the sensor code of a low-frequency device; empty if @p index is out of range.
    ZSweep recordedSweepAt(int index);

    /**
     * Plays the range to its end inside the call, without looping, and returns sweeps(). Unlike startPlayback() it
     * keeps the traces and announces only its end.
     */
    QList<ZSweep> processSweeps(int start = -1, int stop = -1);

    /// The sweeps finished since the playback started, oldest first, as far as they fit maxSweepBufferSize().
    const QList<ZSweep> &sweeps() const;
    /// @p index must lie within sweeps().
    const ZSweep &sweep(int index) const;

    /**
     * The recorded sweeps that the playback has met so far with a point outside the range of the recording's
     * settings, and so has left out; each counted once, however often it is met.
     */
    int leftOutSweepCount() const;
    /// The recorded sweeps that the playback has played so far, each counted once; those left out, and those that the
    /// recording lost to damage, are not among them.
    int playedSweepCount() const;
    /// Whether a sweep played so far holds a level; without one, nothing could be marked or rated.
    bool hasPlayedALevel() const;
    /// A sentence for the user on leftOutSweepCount(), with the number of recorded sweeps and the range; empty while
    /// no sweep has been left out.
    QString leftOutText() const;
    /// A sentence for the user on the recorded sweeps whose points are not those of the sweeps before, each of which
    /// begins a new group of traces, and one on those whose levels are in another unit than those of the sweep
    /// before; empty while none has been played.
    QString groupChangeText() const;
    /// A sentence for the user where sweeps were played and none of them holds a level, as in a recording whose every
    /// level is no number: nothing could be marked or rated. Empty otherwise.
    QString noLevelText() const;
    /// A sentence for the user where sweeps were played that hold points without a level, as a "nan" beside a carrier,
    /// among others that hold one; one where they hold a power or a field strength below zero, which is played as no
    /// level; and one where sweeps lack points that the others of their group have: the count of such sweeps and where
    /// the points lie. Empty otherwise.
    QString missingLevelText() const;
    /// A sentence for the user where sweeps were played that hold more than one level at one frequency, as a file
    /// that joins two ranges holds them at their edge, of which the highest is played: the count of such sweeps and
    /// where. Empty otherwise.
    QString doubledFrequencyText() const;
    /// A sentence for the user where the levels played are in units that do not convert into displayUnit(), as where a
    /// slip in a recording's unit puts a radio analyser's levels in dBT: no graph shows them, and no marker or limit
    /// has a value for them. Empty otherwise.
    QString unconvertedUnitText() const;
    /// A sentence for the user where sweeps were played whose start or stop is no date and time, which take the time
    /// of the sweep before; empty otherwise.
    QString timelessText() const;
    /// A sentence for the user where the times of the sweeps played run back, as after a clock was set back or in a
    /// file that joins two recordings, and one where sweeps stop before they start; empty otherwise.
    QString timeRunningBackText() const;
    /// A sentence for the user where sweeps were played that were recorded to begin when the sweep before them did, as
    /// where the recorder's clock stood still; empty otherwise.
    QString timeStandingStillText() const;
    /// A sentence for the user where sweeps were played in the time domain whose number of levels is not that of the
    /// pipeline's sweeps over time, which it makes of their levels in their place; empty otherwise.
    QString timeDomainText() const;
    /// A sentence for the user where sweeps were played that were recorded through other antenna gains than those of
    /// the installed antenna table, which the recording names and which gives the gains of every sweep: as after a
    /// change of the antenna in an older recorder's file, or of the table since. Of a min/max detector, whose second
    /// values are the distances to the minima, where sweeps carry those of the sweep before them. Empty otherwise.
    QString otherGainsText() const;
    /**
     * A sentence for the user on each correction that the recording names and that cannot be applied here, as a
     * table that is not installed, and on each recorded setting that is no number; empty for a recording that is
     * replayed as it was measured. Where the antenna table is missing and the sweeps carry the antenna gains they
     * were measured through, those gains stand in for it.
     */
    QStringList calibrationNotices() const;

    /// The index of the recorded sweep that is played next.
    int playbackPosition() const;
    bool isLoopEnabled() const;
    /// How often the playback has restarted; -1 unless it loops.
    int playbackLoopCount() const;
    /// The length of the recording in seconds; -1 if it is not known.
    int playbackDuration() const;
    /// The milliseconds between two ticks of a playback; 1 at first. At 0 it plays as fast as the event loop turns.
    int playbackDelay() const;
    /// Whether a delay has been set, by setPlaybackDelay() or startPlayback(), rather than left as it was at first.
    bool isPlaybackDelayChosen() const;
    /// Milliseconds from the start of the playback to its latest tick, pauses included.
    qint64 elapsedPlaybackTime() const;
    /// Ticks per second, over the last ten seconds of playing.
    int performanceCounter() const;

public slots:
    /**
     * Restarts the traces and plays from the start index. @p delay is the time between two ticks in milliseconds;
     * a negative one keeps the present delay, at first 1. A recording without sweeps does not start.
     */
    void startPlayback(int delay = -1, bool loop = false, int start = -1, int stop = -1);
    /// Pauses a running playback if @p pause is true. In every other case it plays on, so true toggles.
    void pausePlayback(bool pause = true);
    void stopPlayback();
    /// The next tick takes a position outside the range for the end.
    void setPlaybackPosition(int pos);
    void setPlaybackDelay(int delay);
    /// Back to the delay at first, as if none had been chosen.
    void resetPlaybackDelay();
    /// Also restarts playbackLoopCount().
    void setLoopEnabled(bool state);

signals:
    void playbackStarted(bool loopRestart);
    /// @p finished is true at the end of the range, false after stopPlayback().
    void playbackStopped(bool finished);
    /// @p paused is the argument of pausePlayback(), not the resulting state.
    void playbackPaused(bool paused);
    /// The playback has left out a recorded sweep for the first time; @p count is the new leftOutSweepCount().
    void sweepsLeftOut(int count);

protected:
    void updateSweepStart(ZSweep &sweep) override;
    void updateSweepFinish(ZSweep &sweep) override;

private slots:
    bool advancePlayback();
    void sweepPlayed(ZSweep &sweep);
    void updatePerformanceCounter();

private:
    explicit ZReplayProcessor(QObject *parent);

    /// @p range holds the start, stop, centre and span frequency in place of the recorded ones, where they differ.
    void adoptSettings(const ZTdrDocument &document, const QMap<QString, float> &range);
    void adoptMissingCalibrations(ZTdrDocument &document);
    bool deliversAntennaGains() const;
    bool firstSweepCarriesAntennaGains(ZTdrDocument &document) const;
    void setCalibration(const QString &key, const ZCalibrationData &table);
    void settleDevice();
    bool prepareRun(bool loop, int start, int stop);
    bool restartLoop();
    /// @p doubled holds the frequencies at which @p recorded held more than one level; @p inNoOrder tells that its
    /// frequencies were written neither rising nor falling, and @p atOneFrequency that its levels, more than one, were
    /// all at one frequency of a range that spans more.
    void playSweep(int index, const ZSweep &recorded, const QList<ZFrequency> &doubled = {}, bool inNoOrder = false,
                   bool atOneFrequency = false);
    /// Notes whether the sweep at \a index holds a level, where it holds points without one, and whether its unit is
    /// that of the sweep played before.
    void noteLevels(int index, const ZSweep &recorded);
    /// Notes where the sweep at \a index lacks points of its group.
    void noteMissingPoints(int index, const ZSweep &recorded);
    /// The first sentence of groupChangeText().
    QString pointsChangeText() const;
    /// The start and stop with which \a recorded is played.
    std::pair<QDateTime, QDateTime> clockTimesOf(int index, const ZSweep &recorded);
    /// Notes whether the sweep at \a index was recorded through other antenna gains than the table gives.
    void noteRecordedGains(int index, const ZSweep &recorded);
    /// Notes whether the sweep at \a index of a min/max detector carries the distances to the minima of the one before.
    void noteRepeatedDistances(int index, const ZSweep &recorded);
    void leaveOut(int index);
    bool fitsGroup(const ZSweep &recorded);
    void finishWholeSweep();
    void playGeoData(const ZGeoData &record);
    void finishPlayback();
    void setPlaying(bool playing);
    void stopPlayback(bool finished);

    const std::unique_ptr<ZReplayProcessorPrivate> d;
};
