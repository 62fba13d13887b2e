#include "graphics/views/waterfall/zwaterfallcache_p.h"

#include <algorithm>
#include <iterator>

void ZWaterfallCache::insert(const Line &line)
{
    // The fields of the local time would repeat an hour in autumn.
    const qint64 key = line->sweep.startTime().toMSecsSinceEpoch();
    m_lines.insert(key, line);
    if (m_offset > 0) {
        recountOffset();
        return;
    }

    m_visibleKeys.removeOne(key);
    m_visibleKeys.append(key);
    if (m_visibleKeys.size() > m_windowSize)
        m_visibleKeys.removeFirst();
}

void ZWaterfallCache::trim(int size)
{
    auto line = m_lines.begin();
    while (count() > size && line != m_lines.end()) {
        if (m_offset > 0 && m_visibleKeys.contains(line.key())) {
            ++line;
        } else {
            m_visibleKeys.removeOne(line.key());
            line = m_lines.erase(line);
        }
    }
    if (m_offset > 0)
        recountOffset();
}

void ZWaterfallCache::clear()
{
    m_lines.clear();
    m_visibleKeys.clear();
    m_offset = 0;
}

void ZWaterfallCache::setWindowSize(int size)
{
    m_windowSize = size;
    setOffset(m_offset);
}

int ZWaterfallCache::maxOffset() const
{
    return std::max(count() - m_windowSize, 0);
}

void ZWaterfallCache::setOffset(int offset)
{
    m_offset = std::clamp(offset, 0, maxOffset());
    m_visibleKeys = m_lines.keys().mid(maxOffset() - m_offset, m_windowSize);
}

const WaterFallLine &ZWaterfallCache::visibleLine(int row) const
{
    return **m_lines.constFind(m_visibleKeys.at(visibleCount() - 1 - row));
}

void ZWaterfallCache::recountOffset()
{
    m_offset = int(std::distance(m_lines.upperBound(m_visibleKeys.constLast()), m_lines.end()));
}
