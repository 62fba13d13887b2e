#pragma once

#include "core/processing/ztrace.h"

#include <QString>

/// The processor traces that a template can name.
namespace ZTrtTraceNames {

constexpr struct
{
    ZTrace::Id id;
    const char *name;
} All[] = {{ZTrace::Maximum, "max"}, {ZTrace::Minimum, "min"}, {ZTrace::Average, "avg"}, {ZTrace::Current, "end"}};

/// Empty for any other trace.
inline QString nameOf(int id)
{
    for (const auto &trace : All) {
        if (trace.id == id)
            return QLatin1String(trace.name);
    }
    return {};
}

} // namespace ZTrtTraceNames
