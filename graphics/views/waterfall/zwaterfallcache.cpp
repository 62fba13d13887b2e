/*
 * Keeps the lines in a map sorted by start time, next to a running byte estimate and the list of
 * keys on show. insert() makes room before it stores a line. At offset 0 the window then slides on
 * to the new line; at a higher offset the keys stay and the offset is counted again. Each key on
 * show must exist in the map, as visibleLine() looks it up unchecked.
 */
#include "graphics/views/waterfall/zwaterfallcache_p.h"

#include "graphics/views/waterfall/zsweeplinebuilder_p.h"

#include <algorithm>
#include <iterator>

qint64 ZWaterfallCache::bytesFor(int points)
{
    constexpr qint64 BytesPerPixel = 4;
    constexpr int ImagesPerLine = 2;
    // 100 points still count as two images of 500 pixels, 4000 bytes.
    const qint64 widestImage = std::max(points, ZSweepLineBuilder::StretchedWidth);
    return BytesPerLine + points * BytesPerPoint + ImagesPerLine * widestImage * BytesPerPixel;
}

int ZWaterfallCache::newestPointCount() const
{
    return m_lines.isEmpty() ? 0 : m_lines.last()->sweep.size();
}

bool ZWaterfallCache::insert(const Line &line, qint64 limitInBytes)
{
    // The fields of the local time would repeat an hour in autumn.
    const qint64 key = line->sweep.startTime().toMSecsSinceEpoch();
    const qint64 bytes = bytesFor(line->sweep.size());
    // Tested before the erase, so a line that is too large leaves the one of the same start in
    // place.
    if (bytes > limitInBytes)
        return false;
    if (const auto repeated = m_lines.find(key); repeated != m_lines.end())
        erase(repeated);
    dropOldest(bytes, limitInBytes);
    m_lines.insert(key, line);
    m_bytes += bytes;
    if (m_offset > 0) {
        recountOffset();
        return true;
    }

    m_visibleKeys.removeOne(key);
    m_visibleKeys.append(key);
    if (m_visibleKeys.size() > m_windowSize)
        m_visibleKeys.removeFirst();
    return true;
}

void ZWaterfallCache::dropOldest(qint64 bytes, qint64 limitInBytes)
{
    bool shownLineDropped = false;
    while (!m_lines.isEmpty() && m_bytes + bytes > limitInBytes) {
        shownLineDropped |= m_visibleKeys.removeOne(m_lines.firstKey());
        erase(m_lines.begin());
    }
    // The window moves on to newer lines.
    if (shownLineDropped)
        setOffset(m_offset);
}

QMap<qint64, ZWaterfallCache::Line>::iterator ZWaterfallCache::erase(QMap<qint64, Line>::iterator line)
{
    m_bytes -= bytesFor((*line)->sweep.size());
    return m_lines.erase(line);
}

void ZWaterfallCache::trim(int size)
{
    auto line = m_lines.begin();
    while (count() > size && line != m_lines.end()) {
        // Passing over the window, the loop goes on to newer lines, so the offset can shrink.
        if (m_offset > 0 && m_visibleKeys.contains(line.key())) {
            ++line;
        } else {
            m_visibleKeys.removeOne(line.key());
            line = erase(line);
        }
    }
    if (m_offset > 0)
        recountOffset();
}

void ZWaterfallCache::clear()
{
    m_lines.clear();
    m_bytes = 0;
    m_visibleKeys.clear();
    m_offset = 0;
}

void ZWaterfallCache::setWindowSize(int size)
{
    m_windowSize = size;
    // A larger window lowers maxOffset(), so the offset is clamped again.
    setOffset(m_offset);
}

int ZWaterfallCache::maxOffset() const
{
    return std::max(count() - m_windowSize, 0);
}

void ZWaterfallCache::setOffset(int offset)
{
    m_offset = std::clamp(offset, 0, maxOffset());
    // Keys ascend: with 250 lines, a window of 100 and offset 20, it starts at index 130 and
    // leaves 20 newer lines.
    m_visibleKeys = m_lines.keys().mid(maxOffset() - m_offset, m_windowSize);
}

const WaterFallLine &ZWaterfallCache::visibleLine(int row) const
{
    return **m_lines.constFind(m_visibleKeys.at(visibleCount() - 1 - row));
}

WaterFallLine &ZWaterfallCache::visibleLine(int row)
{
    return **m_lines.constFind(m_visibleKeys.at(visibleCount() - 1 - row));
}

// Needs a window that is not empty.
void ZWaterfallCache::recountOffset()
{
    m_offset = int(std::distance(m_lines.upperBound(m_visibleKeys.constLast()), m_lines.end()));
}
