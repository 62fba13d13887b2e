/*
 * Holds what a sweep carries besides its points; QSharedData counts the copies sharing it.
 */
#pragma once

#include "core/types/zsweep.h"

#include <QSharedData>

class ZSweepPrivate : public QSharedData
{
public:
    int groupId = ZSweep::NoGroup;
    QDateTime startTime;
    QDateTime stopTime;
    double baseLevel = ZSweep::DefaultBaseLevel;
    QString userData;
    ZGeoData geoData;
};
