#pragma once

#include "graphics/zgraphicsglobal.h"

/// The scale along which the bars of the exposure-limit view run, in per cent of the limit.
struct ZGRAPHICS_EXPORT ZPercentScale
{
    /// The limit itself.
    static constexpr double LimitPercent = 100.0;

    /// The next whole number above \a percent or, from 10 on, the next multiple of ten above that. \a percent must be
    /// finite.
    static double roundedAbove(double percent);

    double lowerBoundary() const { return logarithmic ? 1.0 : 0.0; }
    /// How far along the scale \a percent lies, from 0 to 1; 0 for NaN.
    double fraction(double percent) const;
    /// The decimals that the labels of the ticks need.
    int decimals() const;

    double fullScale = LimitPercent; ///< Above 0.
    bool logarithmic = false;
};
