#pragma once

#include "core/util/zconnectiongroup.h"

#include <functional>

class ZLimit;

/// Tells the borrower of a limit when it has to use another one, or none.
class ZLimitWatcher
{
public:
    /// Watches \a limit, which may be null, in place of the one before. \a replaced is called with null when the limit
    /// is deleted. For a limit of the ZDataManager it is also called with whatever its name stands for after a reload.
    void watch(const ZLimit *limit, const std::function<void(const ZLimit *)> &replaced);

private:
    const ZLimit *m_current = nullptr; // Only compared.
    ZConnectionGroup m_connections;
};
