#pragma once

#include "data/geo/zgeodataprocessor.h"
#include "data/geo/zwaypointtable_p.h"

#include <QDomDocument>
#include <QTimer>
#include <QVector>

/// How the heights of a KML folder are taken.
namespace AltitudeMode {
constexpr char AboveSeaLevel[] = "absolute";
constexpr char AboveGround[] = "relativeToGround";
constexpr char OnTheGround[] = "clampToGround";
} // namespace AltitudeMode

class ZGeoDataProcessorPrivate
{
public:
    /// Widens minimumValue to maximumValue so that they include \a value.
    void includeInRange(const ZMeasurementValue &value);

    QDomDocument gpxDocument;
    ZWaypointTable waypoints;
    int trackPoints = 0;          ///< Of the track last read.
    int passedOverPoints = 0;     ///< Of those, the points without a position that can be read.
    int untimedPoints = 0;        ///< Of the others, those without a time that can be read.
    int pointsBackInTime = 0;     ///< Of the others, those whose time lies before that of the point before.
    int garbledFixes = 0;         ///< Of the logger's sentences last read, the fixes passed over for a wrong checksum.
    bool sentenceGarbled = false; ///< Whether the logger's latest sentence came with a wrong checksum.
    QList<ZSweep> sweeps;
    QVector<ZGeoDataProcessor::KmlRelevantData> kmlData;
    QTimer idleTimer; ///< Runs while a logger load waits for more.
    ZMeasurementValue minimumValue;
    ZMeasurementValue maximumValue;
};
