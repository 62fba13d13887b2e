#pragma once

#include "core/types/zgeodata.h"
#include "core/types/zsweep.h"
#include "data/zdataglobal.h"

#include <QDomElement>
#include <QObject>

#include <memory>

class QIODevice;
class ZGeoDataProcessorPrivate;
class ZGpsLoggerDevice;
class ZTdrDocument;

/**
 * Puts the sweeps measured along a route on a map (see docs/map-export.md).
 *
 * Load a recording and any number of tracks, then call assignWaypoints(), processMeasurementData() and toKml(), in this
 * order. A processor serves one export: it keeps every fix and every sweep in memory until it is destroyed.
 *
 * All positions that it holds and hands out are in decimal degrees.
 */
class ZDATA_EXPORT ZGeoDataProcessor : public QObject
{
    Q_OBJECT

public:
    /// What the export shows of one sweep. The values are in the unit given to processMeasurementData().
    struct KmlRelevantData
    {
        ZGeoData geoData;     ///< Its description is an HTML table that is still open.
        float heading = 0.0f; ///< In degrees; NaN without compass and tilt readings.
        ZMeasurementValue minimum;
        ZMeasurementValue maximum;
        ZMeasurementValue average;
    };

    /// How placemarks are named. Without any flag they have no name.
    enum LabelFlag : int {
        LabelWithName = 0x1,    ///< The name of the record, which for a sweep is by default its time.
        LabelWithTime = 0x2,    ///< Without LabelWithName: the time of the record.
        LabelWithValue = 0x400, ///< With LabelWithName: followed by the measured value and its frequency.
    };

    /// Which curves of the logger's sensors are exported. The tilt comes with either the gyroscope or the compass.
    enum SensorMask : unsigned {
        GyroSensor = ZGeoData::GyroSource,
        CompassSensor = ZGeoData::CompassSource,
        TiltSensor = ZGeoData::TiltSource,
        PressureSensor = ZGeoData::PressureSource,
    };

    explicit ZGeoDataProcessor(QObject *parent = nullptr);
    ~ZGeoDataProcessor() override;

    /**
     * Starts to replay a recording, with the peak suppression of the application's settings, and collects its sweeps
     * and fixes until tdrProcessingFinished(). The ZReplayProcessor is a child of this object.
     *
     * With true, it has taken over @p document. False for a null document or one without sweeps.
     */
    bool processTdrData(ZTdrDocument *document);

    /**
     * Collects the fixes of a file of logger sentences. The call runs the event loop, user input included, until no
     * fix has come for @p interval milliseconds. False when the file cannot be opened.
     */
    bool loadStoredNmeaContent(const QString &fileName, int interval);
    /**
     * The same for what @p logger delivers: with a @p fileId above 0, that file of its memory. The logger is
     * initialised here; false when that fails. If it is a child of this object, it is deleted afterwards.
     */
    bool loadStoredNmeaContent(ZGpsLoggerDevice *logger, int fileId, int interval);
    /// The fixes of the last logger load that were passed over as their sentence came with a wrong checksum, as one
    /// garbled on its way does: a digit off, the position would lie elsewhere.
    int garbledFixCount() const;

    /**
     * Collects the points of the master track of a GPX file. False when it has no such track, or is not well-formed;
     * the last three arguments then say why, and the points before the fault are collected all the same. A point
     * without a readable position is passed over.
     */
    bool loadGpxDocument(QIODevice *device, QString *errorMessage = nullptr, int *errorLine = nullptr,
                         int *errorColumn = nullptr);
    /// The points of the track that the last GPX file gave, and of them those that were passed over, as their position
    /// could not be read: with a decimal comma, a garbled digit or beyond a pole.
    int trackPointCount() const;
    int passedOverTrackPointCount() const;
    /// Of the points of that track with a position, those without a time that can be read, as one with a digit lost or
    /// none at all: they fit no sweep.
    int untimedTrackPointCount() const;
    /// Of the points of that track with a position and a time, those whose time lies before that of the point before,
    /// as where a digit of one was changed: a logger writes them in the order of their times.
    int backInTimeTrackPointCount() const;
    /// The track of the last GPX file that starts latest, data tracks aside. Null when there is none.
    QDomElement getMasterTrackElement() const;
    /// The text at the end of a @p path of tag names such as "trkpt/time". Each step takes the first match at any
    /// depth.
    static QString getDataOfElement(QDomElement element, const QString &path);

    /// Whether a fix has been collected. The positions that sweeps carry do not count.
    bool hasGeoData() const;
    /// The sweeps taken over from the recording, with a position or without one.
    int sweepCount() const;

    /**
     * Gives each sweep without a position the fix that findWaypoint() finds for it. A position without air pressure
     * also gives way to a fix that has one. Returns the number of sweeps that now have a position.
     */
    int assignWaypoints(int tolerance);
    /**
     * Of the fixes from the time between @p start and @p stop, or at most @p tolerance milliseconds outside it, the
     * one nearest to the middle of that time, the later of two as near; null when there is none. Of several with one
     * time it is the last collected. It lives as long as this object.
     */
    const ZGeoData *findWaypoint(const QDateTime &start, const QDateTime &stop, int tolerance) const;

    /**
     * Condenses each sweep that has a position into its minimum, maximum and average in @p unit; null takes the unit of
     * the first value. Decibel values are averaged in their linear unit. Points at 0 Hz count only from the static
     * sensor. A second call adds all sweeps once more.
     */
    void processMeasurementData(const emu_entry *unit);

    /**
     * Builds the KML document, which the caller owns and saves.
     *
     * @param heightScale The height in metres that the highest value is drawn at; the lowest is on the ground. With 0,
     *                    the curves follow the recorded elevation.
     * @param withDescriptions Whether each sweep gets placemarks that list its values.
     * @param withGpsData Whether the fixes are shown as they were collected.
     * @param withTrack Whether the lines are also written as tracks with times.
     * @param labelFlags LabelFlag bits.
     * @param gpsAbsoluteAltitude Whether the fixes are shown at their elevation, and not on the ground. A fix without
     * an altitude is then left out of the line and the track, and its placemark lies on the ground.
     * @param sensorMask SensorMask bits.
     */
    QDomDocument *toKml(const QString &name, float heightScale, bool withDescriptions, bool withGpsData, bool withTrack,
                        int labelFlags, bool gpsAbsoluteAltitude, unsigned sensorMask);

    /// An unattached "Style" for a line and the half as opaque wall below it. @p color is "rrggbbaa". A negative
    /// @p width writes none.
    QDomElement createStyleElement(QDomDocument *document, const QString &id, const QString &color, int width) const;
    /**
     * An unattached "Folder" with a line through @p records and a placemark for each that has a description. When none
     * has, it gets a grey line at @p heightScale instead.
     */
    QDomElement addKmlPath(QDomDocument *document, const QString &folderName, const QList<ZGeoData *> &records,
                           const QString &styleUrl, const QString &altitudeMode, bool withTrack, int labelFlags,
                           float heightScale) const;
    /**
     * A copy of @p record, which the caller owns, whose elevation shows where @p value lies in the range of all
     * processed sweeps. Unless it is cleared, the description gets the value and is closed, and the name gets the
     * @p label.
     */
    ZGeoData *completeWaypoint(const ZGeoData &record, const ZMeasurementValue &value, const QString &label,
                               bool withFrequency, float heightScale, bool clearDescription, bool valueInName) const;
    /// The same without a description, for a @p value in the given range.
    ZGeoData *completeWaypoint(const ZGeoData &record, float value, float heightScale, float minimum,
                               float maximum) const;

signals:
    /// A fix from a logger or a recording has been collected.
    void nmeaRecordProcessed();
    void sweepLoaded(const ZSweep &sweep);
    /// A logger load has ended. It is not emitted for a logger that could not be initialised.
    void nmeaProcessingFinished();
    /// @p status is false when the replay was stopped before its end.
    void tdrProcessingFinished(bool status);
    /// The progress of assignWaypoints(); @p sweep counts from 0.
    void assigningSweepWaypoint(int sweep, int count);

protected slots:
    /// The position of @p record is in the logger's form, and so is that of @p sweep, which is converted in place. A
    /// record whose position the logger has not marked valid is passed over.
    void addNmeaRecord(const ZGeoData &record);
    void addSweep(ZSweep &sweep);
    void finishNmeaProcessing();
    void tdrFinished(bool status);

private:
    bool parseGpxTrackData();

    const std::unique_ptr<ZGeoDataProcessorPrivate> d;
};
