#pragma once

#include "core/device/zmarviloxtypes.h"

#include <QString>

namespace FamilyMarks {

/// The family that the chip description of an analyser on the classic product id names: the first
/// of the marks that the description contains. Any when it contains none.
inline MarviloxDeviceType ofClassicAnalyser(const QString &chipDescription)
{
    static constexpr struct
    {
        const char *text;
        MarviloxDeviceType family;
    } marks[] = {
        {"NF", MarviloxDeviceType::NF},       {"HF-F", MarviloxDeviceType::HFV4}, {"HF-Y", MarviloxDeviceType::HFV4},
        {"HF-JYD", MarviloxDeviceType::HFV4}, {"HF-D", MarviloxDeviceType::HF},   {"HF-B", MarviloxDeviceType::HF},
    };
    for (const auto &mark : marks) {
        if (chipDescription.contains(QLatin1String(mark.text)))
            return mark.family;
    }
    return MarviloxDeviceType::Any;
}

} // namespace FamilyMarks
