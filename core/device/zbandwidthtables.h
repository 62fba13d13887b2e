#pragma once

#include "core/types/zfrequency.h"
#include "core/zmarviloxglobal.h"

#include <QList>
#include <QVector>

#include <array>

/// One resolution or video bandwidth that an analyser offers.
struct rbwsetup
{
    ZFrequency frequency;
    const char *text = ""; ///< For display: "300 kHz".
};

/// One attenuator step that an analyser offers.
struct attsetup
{
    qint32 value = 0;      ///< Decibels, or AutomaticAttenuation.
    const char *text = ""; ///< For display: "10 dB".
};

/// The value of SV::AttenuationFactor that leaves the choice to the analyser.
constexpr qint32 AutomaticAttenuation = -10;

/// The bandwidths of the low-frequency family, widest first.
ZMARVILOX_EXPORT extern const std::array<rbwsetup, 16> NF_RBW_TABLE;

/// The bandwidths of the high-frequency families; analysers before HF V4 have the first five.
/// Rows 0 to 8 are in order of size, the special filters behind them are not.
ZMARVILOX_EXPORT extern const std::array<rbwsetup, 15> HF_RBW_TABLE;

/// Selected by no device type: a V5 analyser uses HF_RBW_TABLE.
ZMARVILOX_EXPORT extern const std::array<rbwsetup, 1> V5_RBW_TABLE;

/// The attenuator steps; only low-frequency analysers have the last one.
ZMARVILOX_EXPORT extern const std::array<attsetup, 6> ATT_TABLE;

/// The positions of \a bandwidths from the widest to the narrowest, for a list that people choose from.
ZMARVILOX_EXPORT QVector<int> positionsByWidth(const QList<rbwsetup> &bandwidths);

/// High-frequency analysers number the rows of HF_RBW_TABLE 0 to 8, then 100 to 105. These wire
/// values appear in frames; ZMarviloxDevice::setVariable(), the signals and the cache use list
/// positions.
namespace BandwidthIndex {

constexpr int FirstSpecialPosition = 9;
constexpr int FirstSpecialWireValue = 100;

constexpr int toWireValue(int position)
{
    return position < FirstSpecialPosition ? position : position + (FirstSpecialWireValue - FirstSpecialPosition);
}

/// Negative for the unused wire values 9 to 90.
constexpr int toPosition(int wireValue)
{
    return wireValue < FirstSpecialPosition ? wireValue : wireValue - (FirstSpecialWireValue - FirstSpecialPosition);
}

} // namespace BandwidthIndex
