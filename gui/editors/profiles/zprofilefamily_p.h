#pragma once

#include "core/processing/profiles/zprofile.h"

namespace ZProfileFamily {

inline bool fitsEveryFamily(const ZProfile &profile)
{
    return profile.validDevice() == MarviloxDeviceType::Unknown || profile.validDevice() == MarviloxDeviceType::Any;
}

/// The family that \a profile names, or else \a fallback.
inline MarviloxDeviceType of(const ZProfile &profile, MarviloxDeviceType fallback)
{
    return fitsEveryFamily(profile) ? fallback : profile.validDevice();
}

/// The analyser whose variables and bandwidths are offered for the profiles of \a family.
constexpr MarviloxDeviceType model(MarviloxDeviceType family)
{
    return family == MarviloxDeviceType::HF ? MarviloxDeviceType::HFV4 : family;
}

} // namespace ZProfileFamily
