/*
 * Recolours cached lines in the background. request() arms a timer, start() gathers the jobs and
 * hands them to the thread pool, and collect() moves the images into the lines once the workers
 * are done. Jobs in m_jobs mark a rebuild as running, so they are cleared only after the workers
 * have stopped.
 */
#include "graphics/views/waterfall/zconcurrentlinebuilder_p.h"

#include <QtConcurrentMap>

#include <utility>

namespace {

constexpr int RetryMs = 250;

} // namespace

ConcurrentLineBuilder::ConcurrentLineBuilder(const ZWaterfallCache *cache, std::function<ZSweepLineBuilder()> snapshot,
                                             std::function<void()> rebuilt)
    : m_cache(cache)
    , m_snapshot(std::move(snapshot))
    , m_rebuilt(std::move(rebuilt))
{
    m_pendingStart.setSingleShot(true);
    // If a rebuild still runs when the timer fires, request() arms it again, every 250 ms until
    // the rebuild has ended.
    QObject::connect(&m_pendingStart, &QTimer::timeout, &m_pendingStart, [this] { isRunning() ? request() : start(); });
    QObject::connect(&m_watcher, &QFutureWatcherBase::finished, &m_watcher, [this] { collect(); });
}

ConcurrentLineBuilder::~ConcurrentLineBuilder()
{
    // The workers write into m_jobs, which has to outlive them.
    abandon();
}

void ConcurrentLineBuilder::request()
{
    // An automatic level changes several settings in a row, so even the first start waits for the event loop.
    if (m_cache->count() > 0 && !m_pendingStart.isActive())
        m_pendingStart.start(isRunning() ? RetryMs : 0);
}

void ConcurrentLineBuilder::finish()
{
    if (m_pendingStart.isActive()) {
        m_pendingStart.stop();
        // A pending request means that the running rebuild uses old settings, so its images are
        // dropped.
        abandon();
        start();
    }
    collect();
}

void ConcurrentLineBuilder::start()
{
    // A line without an image is coloured when it is shown, with the settings of then.
    const QList<ZWaterfallCache::Line> lines = m_cache->lines();
    for (const ZWaterfallCache::Line &line : lines) {
        if (!line->image.isNull())
            m_jobs.push_back({line, QImage()});
    }
    if (m_jobs.empty())
        return;

    m_watcher.setFuture(QtConcurrent::map(m_jobs, [builder = m_snapshot()](Job &job) {
        // The lock keeps the sweep alive while it is read; a line that the cache has dropped is
        // skipped.
        if (const ZWaterfallCache::Line line = job.line.lock())
            job.image = builder.reducedImageOf(line->sweep);
    }));
}

void ConcurrentLineBuilder::collect()
{
    // After finish() has collected, the watcher's signal can still arrive and finds nothing to do.
    if (!isRunning())
        return;

    m_watcher.waitForFinished();
    for (Job &job : m_jobs) {
        if (const ZWaterfallCache::Line line = job.line.lock())
            line->image = std::move(job.image);
    }
    m_jobs.clear();
    m_rebuilt();
}

void ConcurrentLineBuilder::abandon()
{
    m_watcher.cancel();
    m_watcher.waitForFinished();
    m_jobs.clear();
}
