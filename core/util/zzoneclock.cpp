#include "core/util/zzoneclock.h"

#include <QTimeZone>

ZZoneClock::ZZoneClock(const QTimeZone &zone)
    : m_zone(zone.isValid() ? zone : QTimeZone::systemTimeZone())
{
}

int ZZoneClock::offsetAt(qint64 msecsSinceEpoch)
{
    if (msecsSinceEpoch >= m_fromMs && msecsSinceEpoch < m_untilMs)
        return m_offset;

    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC);
    m_offset = m_zone.offsetFromUtc(instant);
    if (!m_zone.hasTransitions()) {
        // A fixed offset holds always; a zone with summer time but no rules to tell its stretches by is asked anew.
        const bool fixed = !m_zone.hasDaylightTime();
        m_fromMs = fixed ? std::numeric_limits<qint64>::min() : msecsSinceEpoch;
        m_untilMs = fixed ? std::numeric_limits<qint64>::max() : msecsSinceEpoch + 1;
        return m_offset;
    }
    // The transition at an instant already holds at it.
    const QTimeZone::OffsetData previous = m_zone.previousTransition(instant.addMSecs(1));
    const QTimeZone::OffsetData next = m_zone.nextTransition(instant);
    m_fromMs = previous.atUtc.isValid() ? previous.atUtc.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    m_untilMs = next.atUtc.isValid() ? next.atUtc.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
    return m_offset;
}

QDateTime ZZoneClock::shown(const QDateTime &instant)
{
    if (!instant.isValid())
        return {};
    return instant.toOffsetFromUtc(offsetAt(instant.toMSecsSinceEpoch()));
}
