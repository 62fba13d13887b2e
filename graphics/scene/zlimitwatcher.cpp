#include "graphics/scene/zlimitwatcher_p.h"

#include "core/processing/limits/zlimit.h"
#include "data/registry/zdatamanager.h"

#include <utility>

void ZLimitWatcher::watch(const ZLimit *limit, const std::function<void(const ZLimit *)> &replaced)
{
    m_connections.clear();
    m_current = limit;
    if (!limit)
        return;

    const auto follow = [this, replaced](const ZLimit *successor) {
        if (std::exchange(m_current, successor) != successor)
            replaced(successor);
    };
    m_connections << QObject::connect(limit, &QObject::destroyed, [follow] { follow(nullptr); });

    ZDataManager *registry = ZDataManager::instance();
    const QString name = limit->name();
    if (registry->getLimitForName(name) != limit)
        return;
    // This stays connected while the name is gone: a file that is being rewritten lacks it for a moment.
    m_connections << QObject::connect(registry, &ZDataManager::limitDataChanged,
                                      [follow, registry, name] { follow(registry->getLimitForName(name)); });
}
