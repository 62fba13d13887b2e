#include "core/recording/tdr/ztdrstreamreader_p.h"
#include "core/zmarviloxlogging_p.h"

#include "core/recording/tdr/ztdrsettingsreader_p.h"
#include "core/recording/tdr/ztdrtree_p.h"
#include "core/util/zdomutil.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <limits>
#include <numeric>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

using namespace ZTdrFormat;

namespace {

constexpr int MaxCachedValues = 1'200'000;
/// Levels read ahead and not asked for yet: a few hundred sweeps of a common length, enough that neither side waits
/// for the other's pauses, and little beside the cache.
constexpr qint64 MaxLevelsAhead = 100'000;
/// Where a reader of sweeps is faster than the reading, it waits for so many levels at a time rather than being woken
/// for each sweep.
constexpr qint64 LevelsAwaited = MaxLevelsAhead / 4;
/// Where the reading is faster than the reader of sweeps, it waits, once it has read the levels above, until half of
/// them are taken, rather than being woken for each sweep taken.
constexpr qint64 LevelsResumed = MaxLevelsAhead / 2;
/// Bytes handed over ahead of the reading, in pieces: more than the levels above take in a recording.
constexpr qint64 BytesAhead = 2 * 1024 * 1024;
constexpr qint64 FeedPiece = 256 * 1024;

} // namespace

/// The state that the thread reading ahead and the caller's thread share, under its mutex.
struct ZTdrStreamReader::ReadAhead
{
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<ZSweep> sweeps; ///< The next sweeps of the stream, the first at index first.
    int first = 0;
    qint64 levels = 0; ///< In sweeps.
    bool stopping = false;
    bool done = false;        ///< The thread reads no more.
    bool hungry = false;      ///< The thread waits for bytes.
    bool sourceEnded = false; ///< The device has no more bytes to hand over.
    /// Let go of by the cache, to be freed by the thread, which allocated their points: freed on another thread, the
    /// points of each would wait for the lock of the allocator's pool that the thread allocates from.
    std::vector<ZSweep> released;
    std::thread thread;
};

/// A sweep in the cache, which hands it back to the thread reading ahead, while there is one, when it lets it go.
struct ZTdrStreamReader::Cached
{
    Cached(const ZSweep &sweep, const ZTdrStreamReader *reader)
        : sweep(sweep)
        , reader(reader)
    {
    }
    Cached(const Cached &) = delete;
    Cached &operator=(const Cached &) = delete;
    ~Cached()
    {
        ReadAhead *ahead = reader->m_ahead.get();
        if (!ahead || !sweep.isDetached())
            return;
        const std::lock_guard lock(ahead->mutex);
        if (!ahead->done)
            ahead->released.push_back(std::move(sweep));
    }

    ZSweep sweep;
    const ZTdrStreamReader *reader;
};

/**
 * The bytes of the device as the skimmer takes them. By itself it passes the device's bytes on; while sweeps are
 * read ahead, it passes on those handed over, and waits for more where there are none.
 */
class ZTdrStreamReader::Feed : public QIODevice
{
public:
    explicit Feed(QIODevice *source)
        : m_source(source)
    {
        QIODevice::open(ReadOnly | Unbuffered);
    }

    bool isSequential() const override { return true; }

    /// From now on until takeBack(), the bytes come from give(), under the lock of @p ahead.
    void handOver(ReadAhead *ahead) { m_ahead = ahead; }
    /// Bytes handed over and not passed on stay first in line.
    void takeBack() { m_ahead = nullptr; }
    /// Under the lock of the read-ahead, as give().
    qint64 waiting() const { return m_waiting; }
    void give(const QByteArray &piece)
    {
        m_pieces.push_back(piece);
        m_waiting += piece.size();
    }
    /// Whether the thread waits for bytes that are not given yet.
    bool starves() const { return m_ahead && m_ahead->hungry && m_waiting == 0 && !m_ahead->sourceEnded; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (!m_ahead) {
            if (waiting() > 0)
                return passOn(data, maxSize);
            return m_source ? m_source->read(data, maxSize) : -1;
        }
        std::unique_lock lock(m_ahead->mutex);
        if (waiting() == 0 && !m_ahead->sourceEnded) {
            m_ahead->hungry = true;
            m_ahead->changed.notify_all();
            m_ahead->changed.wait(lock, [this] { return waiting() > 0 || m_ahead->sourceEnded; });
            m_ahead->hungry = false;
        }
        return waiting() > 0 ? passOn(data, maxSize) : -1;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 passOn(char *data, qint64 maxSize)
    {
        qint64 length = 0;
        while (length < maxSize && !m_pieces.empty()) {
            const QByteArray &piece = m_pieces.front();
            const qint64 part = std::min(maxSize - length, qint64(piece.size()) - m_taken);
            std::copy_n(piece.constData() + m_taken, part, data + length);
            length += part;
            m_taken += part;
            if (m_taken == piece.size()) {
                m_pieces.pop_front();
                m_taken = 0;
            }
        }
        m_waiting -= length;
        return length;
    }

    QPointer<QIODevice> m_source; ///< Only read by its own thread.
    ReadAhead *m_ahead = nullptr;
    std::deque<QByteArray> m_pieces; ///< Handed over and not passed on yet.
    qint64 m_taken = 0;              ///< Of the first piece, passed on already.
    qint64 m_waiting = 0;
};

ZTdrStreamReader::ZTdrStreamReader(QIODevice *device)
    : m_device(device)
    , m_cache(MaxCachedValues)
{
}

ZTdrStreamReader::~ZTdrStreamReader()
{
    stopReadingAhead();
    m_cache.clear(); // Before the members that its sweeps look at go.
}

ZTdrContent ZTdrStreamReader::scan()
{
    ZTdrContent content;
    ZTdrSettingsReader settings(content);
    // The sweeps of a sequential device are read now, so only the others can be skimmed.
    const bool sequential = m_device->isSequential();
    m_input = std::make_unique<ZTdrSkimmer>(m_device, sequential ? ZTdrSkimmer::KeepLists : ZTdrSkimmer::SkimLists);
    m_xml.setDevice(m_input.get());
    m_xml.setNamespaceProcessing(false); // As in the whole reader, a prefix is part of a name.
    while (advanceToSweep(&settings)) {
        // A sweep that the fault lies in is not complete, and does not count.
        if (sequential) {
            m_sweeps.adopt(content);
            content.sweeps += takeSectionSweeps();
            const QList<ZSweep> read = readCurrentSweeps();
            if (!read.isEmpty() && m_foreignDepth > 0)
                settings.noteSweepsInside(m_rootTag, m_foreignTag);
            content.sweeps += read;
        } else {
            m_sweepCount += ZTdrTree::skipSweep(m_xml);
        }
    }
    if (sequential) {
        m_sweeps.adopt(content);
        content.sweeps += takeSectionSweeps();
    }
    settings.finish();
    m_sweeps.adopt(content);
    m_sweeps.rewind();
    content.fault = readFault(m_xml, m_input->endedAtBadEncoding(), m_input->endedAtZeroBytes(),
                              m_input->endedAtForbiddenCharacter());
    m_position = m_sweepCount; // So the first sweepAt() rewinds, and leaves the skimmer behind.
    if (sequential)
        m_reached = std::numeric_limits<int>::max(); // Every sweep has been read.
    return content;
}

ZSweep ZTdrStreamReader::sweepAt(int index)
{
    if (const Cached *cached = m_cache.object(index)) {
        m_reached = std::max(m_reached, index + 1);
        return cached->sweep;
    }
    if (index < 0 || index >= m_sweepCount || !m_device)
        return {};

    if (m_ahead && index >= m_ahead->first) {
        if (std::optional<ZSweep> sweep = takeReadAhead(index))
            return *sweep;
    }
    stopReadingAhead();
    if (m_position > index)
        resetStream();
    while (advanceToSweep()) {
        if (std::optional<ZSweep> sweep = addCurrentStreamSweeps(index)) {
            startReadingAhead();
            return *sweep;
        }
    }
    return {};
}

ZTdrDocument::ReadDamage ZTdrStreamReader::damage() const
{
    // The sweeps read ahead have not been reached yet.
    const std::lock_guard lock(m_sweepsMutex);
    return m_sweeps.damage(m_reached);
}

void ZTdrStreamReader::setReadsAhead(bool readsAhead)
{
    m_readsAhead = readsAhead;
    if (!readsAhead)
        stopReadingAhead();
}

void ZTdrStreamReader::startReadingAhead()
{
    if (!m_readsAhead || m_ahead || !m_feed || m_xml.hasError() || m_xml.atEnd())
        return;
    m_ahead = std::make_unique<ReadAhead>();
    m_ahead->first = m_position;
    m_feed->handOver(m_ahead.get());
    try {
        m_ahead->thread = std::thread([this] { readAhead(); });
    } catch (const std::system_error &) {
        // Without a thread the sweeps are read as they are asked for.
        m_feed->takeBack();
        m_ahead.reset();
    }
}

void ZTdrStreamReader::stopReadingAhead()
{
    if (!m_ahead)
        return;
    ReadAhead &ahead = *m_ahead;
    {
        const std::lock_guard lock(ahead.mutex);
        ahead.stopping = true;
    }
    ahead.changed.notify_all();
    // The sweep that the thread reads is finished, or the stream would not stand at the start of the next one.
    for (;;) {
        std::unique_lock lock(ahead.mutex);
        ahead.changed.wait(lock, [this, &ahead] { return ahead.done || m_feed->starves(); });
        if (ahead.done)
            break;
        lock.unlock();
        feedReadAhead();
    }
    ahead.thread.join();
    m_feed->takeBack();
    m_position = ahead.first;
    for (const ZSweep &sweep : ahead.sweeps)
        keep(m_position++, sweep);
    m_ahead.reset();
}

void ZTdrStreamReader::readAhead()
{
    ReadAhead &ahead = *m_ahead;
    std::vector<ZSweep> released;
    bool found = true;
    while (found) {
        released.clear();
        {
            std::unique_lock lock(ahead.mutex);
            if (ahead.levels >= MaxLevelsAhead)
                ahead.changed.wait(lock, [&ahead] { return ahead.stopping || ahead.levels < LevelsResumed; });
            if (ahead.stopping)
                break;
            released.swap(ahead.released);
        }
        found = advanceToSweep();
        QList<ZSweep> sweeps = found ? readCurrentSweeps() : QList<ZSweep>();
        bool awaited = false;
        {
            const std::lock_guard lock(ahead.mutex);
            const qint64 before = ahead.levels;
            for (ZSweep &sweep : sweeps) {
                ahead.levels += sweep.size();
                ahead.sweeps.push_back(std::move(sweep));
            }
            awaited = before < LevelsAwaited && ahead.levels >= LevelsAwaited;
        }
        if (awaited)
            ahead.changed.notify_all();
    }
    const std::lock_guard lock(ahead.mutex);
    ahead.done = true;
    ahead.changed.notify_all();
}

void ZTdrStreamReader::feedReadAhead()
{
    ReadAhead &ahead = *m_ahead;
    for (;;) {
        {
            const std::lock_guard lock(ahead.mutex);
            if (ahead.sourceEnded || m_feed->waiting() >= BytesAhead)
                return;
        }
        const QByteArray piece = m_device ? m_device->read(FeedPiece) : QByteArray();
        const std::lock_guard lock(ahead.mutex);
        if (piece.isEmpty())
            ahead.sourceEnded = true;
        else
            m_feed->give(piece);
        ahead.changed.notify_all();
    }
}

std::optional<ZSweep> ZTdrStreamReader::takeReadAhead(int wanted)
{
    ReadAhead &ahead = *m_ahead;
    for (;;) {
        feedReadAhead();
        ZSweep sweep;
        int index = 0;
        bool roomAgain = false;
        {
            std::unique_lock lock(ahead.mutex);
            if (ahead.sweeps.empty()) {
                ahead.changed.wait(
                    lock, [this, &ahead] { return ahead.levels >= LevelsAwaited || ahead.done || m_feed->starves(); });
            }
            if (ahead.sweeps.empty() && !ahead.done)
                continue; // The thread needs bytes first.
            if (ahead.sweeps.empty() || ahead.first > wanted)
                return std::nullopt;
            sweep = ahead.sweeps.front(); // Shared, not copied.
            ahead.sweeps.pop_front();
            roomAgain = ahead.levels >= LevelsResumed && ahead.levels - sweep.size() < LevelsResumed;
            ahead.levels -= sweep.size();
            index = ahead.first++;
        }
        if (roomAgain)
            ahead.changed.notify_all();
        keep(index, sweep);
        m_reached = std::max(m_reached, index + 1);
        if (index == wanted)
            return sweep;
    }
}

// Counting and reading both find the sweeps through this function, so they agree on every index.
bool ZTdrStreamReader::advanceToSweep(ZTdrSettingsReader *settings)
{
    while (!m_xml.hasError() && !m_xml.isEndDocument()) {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        if (token == QXmlStreamReader::EndElement && m_foreignDepth > 0)
            --m_foreignDepth;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (!m_foundRoot)
            m_rootTag = m_xml.qualifiedName().toString();
        const bool isRoot = !std::exchange(m_foundRoot, true) || m_xml.qualifiedName() == Tag::Root;
        if (m_xml.qualifiedName() == Tag::Sweep)
            return true;
        if (m_foreignDepth > 0) {
            ++m_foreignDepth;
            continue;
        }
        if (isRoot)
            continue;
        // Damage that breaks an end tag or opens an element puts the sweeps after it inside, where they count as
        // well. Reading goes through every element to find them; the scan counts them, and a sequential device, whose
        // sweeps are read now, reads them as they come.
        if (settings && !readSettings(*settings)) {
            const QString tag = m_xml.qualifiedName().toString();
            if (m_device->isSequential()) {
                ++m_foreignDepth;
                m_foreignTag = tag;
            } else if (const int nested = countNestedSweeps(); nested > 0) {
                m_sweepCount += nested;
                settings->noteSweepsInside(m_rootTag, tag);
            }
        }
    }
    return false;
}

/// Passes over the element at whose start tag the reader stands, counting the complete sweeps inside.
int ZTdrStreamReader::countNestedSweeps()
{
    int count = 0;
    for (int depth = 1; depth > 0 && !m_xml.hasError() && !m_xml.atEnd();) {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::StartElement && m_xml.qualifiedName() != Tag::Sweep) {
            ++depth;
        } else if (token == QXmlStreamReader::StartElement) {
            count += ZTdrTree::skipSweep(m_xml);
        }
    }
    return count;
}

bool ZTdrStreamReader::readSettings(ZTdrSettingsReader &settings)
{
    if (!isSettingsSection(m_xml.qualifiedName())) {
        settings.noteChild(m_rootTag, m_xml.qualifiedName().toString());
        return false;
    }
    // A section is small, so the whole reader's way of reading it costs little here.
    QDomDocument tree;
    const QDomElement section =
        ZTdrTree::readSection(m_xml, tree.appendChild(tree.createElement(Tag::Root)).toElement());
    settings.read(section);
    if (m_device->isSequential())
        m_sectionSweeps += ZDomUtil::descendants(section, Tag::Sweep);
    else
        m_sweepCount += ZDomUtil::descendants(section, Tag::Sweep).size();
    return true;
}

QList<ZSweep> ZTdrStreamReader::takeSectionSweeps()
{
    QList<ZSweep> sweeps;
    const std::lock_guard lock(m_sweepsMutex);
    for (const QDomElement &sweep : std::exchange(m_sectionSweeps, {}))
        sweeps.append(m_sweeps.read(sweep));
    return sweeps;
}

void ZTdrStreamReader::resetStream()
{
    m_xml.clear();
    m_device->seek(0);
    auto feed = std::make_unique<Feed>(m_device);
    m_input = std::make_unique<ZTdrSkimmer>(feed.get(), ZTdrSkimmer::KeepLists);
    m_feed = std::move(feed);
    m_xml.setDevice(m_input.get());
    m_xml.setNamespaceProcessing(false);
    m_foundRoot = false;
    m_foreignDepth = 0;
    m_position = 0;
    m_sweeps.rewind();
}

QList<ZSweep> ZTdrStreamReader::readCurrentSweeps()
{
    // The whole reader's way of reading a sweep, from a small tree of its own. The document is kept for the next
    // sweep, as making one costs more than the tree. A sweep that a fault cuts short leaves the complete ones
    // inside it, which the scan has counted.
    if (m_sweepHolder.isNull())
        m_sweepHolder = m_sweepTree.appendChild(m_sweepTree.createElement(Tag::Root)).toElement();
    ZTdrTree::readSection(m_xml, m_sweepHolder);
    QList<ZSweep> sweeps;
    {
        const std::lock_guard lock(m_sweepsMutex);
        for (const QDomElement &sweep : ZDomUtil::descendants(m_sweepHolder, Tag::Sweep))
            sweeps.append(m_sweeps.read(sweep));
    }
    while (!m_sweepHolder.firstChild().isNull())
        m_sweepHolder.removeChild(m_sweepHolder.firstChild());
    return sweeps;
}

std::optional<ZSweep> ZTdrStreamReader::addCurrentStreamSweeps(int wanted)
{
    // The one wanted is handed back as read, as the cache may not hold it.
    std::optional<ZSweep> found;
    const QList<ZSweep> sweeps = readCurrentSweeps();
    // A sweep whose end was lost early holds the rest of the recording, and gives more sweeps than the cache holds:
    // kept in whole, the last of them would push out the one wanted and those after it, and each of those would read
    // the whole of it again. Those from the one wanted on are kept then, as many as the cache holds.
    const qint64 levels = std::accumulate(sweeps.cbegin(), sweeps.cend(), qint64(0),
                                          [](qint64 sum, const ZSweep &sweep) { return sum + sweep.size(); });
    const bool overflows = levels > m_cache.maxCost();
    qint64 kept = 0;
    for (const ZSweep &sweep : sweeps) {
        const int index = m_position++;
        if (index == wanted)
            found = sweep;
        if (!overflows) {
            keep(index, sweep);
        } else if (index >= wanted && kept + sweep.size() <= m_cache.maxCost()) {
            keep(index, sweep);
            kept += sweep.size();
        }
    }
    m_reached = std::max(m_reached, m_position);
    return found;
}

// Every sweep read is kept for the next time it is asked for, at the cost of its levels; one too big for the cache is
// not held.
void ZTdrStreamReader::keep(int index, const ZSweep &sweep)
{
    m_cache.insert(index, new Cached(sweep, this), sweep.size());
}
