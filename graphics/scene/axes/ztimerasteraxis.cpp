/*
 * Places the ticks of an axis whose values are whole seconds since 1970 and labels them as clock
 * times. The reference dates are reduced to seconds and passed on as the axis boundaries.
 * updateItems() works from those boundaries, not from the dates, and hands a full new set of ticks
 * to replaceItems(). Format and zone are given to a tick when it is created, so a change of either
 * rebuilds the ticks.
 */
#include "graphics/scene/axes/ztimerasteraxis.h"

#include "core/util/zzoneclock.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int InitialSeconds = 360;

} // namespace

ZTimeRasterItem::ZTimeRasterItem(const QString &dateFormat, QObject *parent, const QTimeZone &zone)
    : ZRasterItem(parent)
    , m_dateFormat(dateFormat)
    , m_zone(zone)
{
    // The qualified name says which version runs: during construction an override in a derived
    // class can't be reached.
    ZTimeRasterItem::updateLabelFromValue();
}

void ZTimeRasterItem::updateLabelFromValue()
{
    ZZoneClock clock(m_zone);
    setLabel(QLocale().toString(clock.shown(QDateTime::fromSecsSinceEpoch(qint64(value()))), m_dateFormat));
}

ZTimeRasterAxis::ZTimeRasterAxis(Qt::Alignment alignment, QObject *parent)
    : ZGenericRasterAxis(alignment, parent)
    , m_dateFormat(QStringLiteral("hh:mm:ss"))
{
    const QDateTime now = QDateTime::currentDateTime();
    setReferenceDates(now, now.addSecs(InitialSeconds));
}

void ZTimeRasterAxis::setDateFormat(const QString &format)
{
    if (std::exchange(m_dateFormat, format) != format)
        updateItems();
}

void ZTimeRasterAxis::setTimeZone(const QTimeZone &zone)
{
    if (std::exchange(m_zone, zone) != zone)
        updateItems();
}

void ZTimeRasterAxis::setReferenceDates(const QDateTime &first, const QDateTime &last)
{
    if (first == m_firstDate && last == m_lastDate)
        return;
    m_firstDate = first;
    m_lastDate = last;
    setBoundaries(double(first.toSecsSinceEpoch()), double(last.toSecsSinceEpoch()));
}

void ZTimeRasterAxis::setReferenceDateOffset(const QDateTime &date, int seconds)
{
    // The round trip through seconds drops the milliseconds, so firstDate() agrees exactly with
    // the lower boundary.
    const QDateTime first = QDateTime::fromSecsSinceEpoch(date.toSecsSinceEpoch());
    setReferenceDates(first, first.addSecs(seconds));
}

bool ZTimeRasterAxis::isMovingRaster() const
{
    return true;
}

void ZTimeRasterAxis::updateItems()
{
    const double granularity = std::max(displayPrecision(), 1);
    const double span = upperBoundary() - lowerBoundary();

    QList<ZRasterItem *> ticks;
    // The loop goes one step past the end because rounding down can pull the last even tick off
    // the upper boundary. With boundaries 1003 and 1363, a raster count of 4 and a granularity of
    // 10, the ticks are 1003, 1090, 1180, 1270, 1360 and, from the extra step, 1450 clamped to
    // 1363.
    for (int i = 0; i <= rasterCount() + 1; ++i) {
        const double even = std::trunc(lowerBoundary() + span * i / rasterCount());
        const double round = even - std::fmod(even, granularity);
        // Rounding down can also fall below the lower boundary, as 1003 does to 1000; the clamp
        // brings it back.
        const double seconds = std::trunc(std::clamp(round, lowerBoundary(), upperBoundary()));
        ticks.append(createRasterItem(valuePosition(seconds), seconds));
    }
    replaceItems(ticks);
}

ZRasterItem *ZTimeRasterAxis::createRasterItem(double position, double value)
{
    auto *item = new ZTimeRasterItem(m_dateFormat, this, m_zone);
    item->setPosition(position);
    item->setValue(value);
    return item;
}

#include "moc_ztimerasteraxis.cpp"
