#pragma once

#include "graphics/scene/traces/zspectrumtrace.h"

#include <QPointer>

#include <memory>

class ZLimit;
class ZLimitWatcher;

/// Shows the curve of an exposure limit, under the limit's name and in its colour.
///
/// The limit is borrowed, and the curve vanishes with it. A limit of the ZDataManager is looked up again by its name
/// whenever the registry's limits change. In both cases the trace emits resetTriggered(), and renamed() if need be.
class ZGRAPHICS_EXPORT ZSpectrumLimitTrace : public ZSpectrumTrace
{
    Q_OBJECT

public:
    /// \a limit may be null.
    explicit ZSpectrumLimitTrace(const ZLimit *limit, QObject *parent = nullptr);
    ~ZSpectrumLimitTrace() override;

    /// Null when there is none.
    const ZLimit *limit() const;
    /// Samples \a limit, unless it is the present one, and takes over its name and colour. Emits nothing.
    void setLimit(const ZLimit *limit);

    bool isStatic() const override;
    const ZSweep &sweepData() const override;

protected:
    /// A limit has no value between its sections.
    bool leavesGaps() const override;

    /// Makes \a limit the limit() and its curve the ownSweep(), without touching name and pen or watching it.
    void sampleLimit(const ZLimit *limit);

private:
    void showLimit(const ZLimit *limit);
    void replaceLimit(const ZLimit *limit);

    QPointer<const ZLimit> m_limit;
    const std::unique_ptr<ZLimitWatcher> m_watcher;
};
