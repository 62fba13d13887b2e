#pragma once

#include "graphics/views/waterfall/zsweeplinebuilder_p.h"
#include "graphics/views/waterfall/zwaterfallcache_p.h"

#include <QFutureWatcher>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

/// Colours the coloured lines of a waterfall anew on the global thread pool, one rebuild at a time.
///
/// The workers read a snapshot of the settings and the constant sweeps, and write images of their own, which the lines
/// get on the GUI thread. So the cache can be painted, filled, trimmed and cleared all the while.
class ConcurrentLineBuilder
{
public:
    /// A rebuild begins with a call of \a snapshot, and ends with one of \a rebuilt.
    ConcurrentLineBuilder(const ZWaterfallCache *cache, std::function<ZSweepLineBuilder()> snapshot,
                          std::function<void()> rebuilt);
    ~ConcurrentLineBuilder();

    /// Starts a rebuild from the event loop, once the running one has ended.
    void request();
    /// Returns when the lines are up to date with all requests.
    void finish();

private:
    Q_DISABLE_COPY_MOVE(ConcurrentLineBuilder)

    struct Job
    {
        /// Not kept alive here, for a cache that drops lines to stay within its memory is not to wait for a rebuild.
        std::weak_ptr<WaterFallLine> line;
        QImage image;
    };

    bool isRunning() const { return !m_jobs.empty(); }
    void start();
    void collect();
    void abandon();

    const ZWaterfallCache *const m_cache;
    const std::function<ZSweepLineBuilder()> m_snapshot;
    const std::function<void()> m_rebuilt;
    std::vector<Job> m_jobs;
    QFutureWatcher<void> m_watcher;
    QTimer m_pendingStart;
};
