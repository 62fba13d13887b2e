#pragma once

#include "core/zmarviloxglobal.h"

#include <QDateTime>
#include <QTimeZone>

#include <limits>

/**
 * The clock of a time zone: the instants of many times of a day shown as that zone's clocks showed them, with their
 * offset from UTC. The offset is kept for the stretch between two of the zone's transitions, so that the times of a
 * day read the zone's rules once, not for every time.
 */
class ZMARVILOX_EXPORT ZZoneClock
{
public:
    /// The clock of @p zone; an invalid zone stands for this computer's.
    explicit ZZoneClock(const QTimeZone &zone = QTimeZone());

    /// The zone's offset from UTC, in seconds, at @p msecsSinceEpoch.
    int offsetAt(qint64 msecsSinceEpoch);
    /// @p instant as the zone's clocks showed it, at their offset from UTC; invalid if @p instant is.
    QDateTime shown(const QDateTime &instant);

private:
    QTimeZone m_zone;
    int m_offset = 0;
    qint64 m_fromMs = std::numeric_limits<qint64>::max();  ///< Where m_offset begins to hold.
    qint64 m_untilMs = std::numeric_limits<qint64>::min(); ///< Where it no longer holds.
};
