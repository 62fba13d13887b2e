#pragma once

#include "core/types/zgeodata.h"

#include <QList>
#include <QMultiMap>

#include <vector>

/// Fixes by their time. Pointers to them stay valid as long as the table lives.
class ZWaypointTable
{
public:
    ZWaypointTable() = default;

    /// Adds \a fix beside any others with the same time.
    void insert(const ZGeoData &fix);
    bool isEmpty() const { return m_fixes.isEmpty(); }
    /// In ascending time; of equal times the newest comes first.
    QList<ZGeoData *> records();

    /// See ZGeoDataProcessor::findWaypoint().
    const ZGeoData *find(const QDateTime &start, const QDateTime &stop, int toleranceMs) const;

private:
    Q_DISABLE_COPY_MOVE(ZWaypointTable)

    void buildIndex() const;

    QMultiMap<QDateTime, ZGeoData> m_fixes;

    // The distinct valid times in milliseconds, and the newest fix of each. Built by the first search after a change.
    mutable std::vector<qint64> m_times;
    mutable std::vector<const ZGeoData *> m_newest;
};
