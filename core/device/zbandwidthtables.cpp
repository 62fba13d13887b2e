/*
 * Defines the bandwidth and attenuator tables and orders bandwidth lists for display, while the
 * rows keep the positions by which they are selected.
 */
#include "core/device/zbandwidthtables.h"

#include <algorithm>
#include <numeric>

// The extern declaration in the header gives this constexpr array external linkage; without it the
// table would be local to this file.
constexpr std::array<rbwsetup, 16> NF_RBW_TABLE = {{
    {{10, ZFrequency::MHz}, "10 MHz"},
    {{3, ZFrequency::MHz}, "3 MHz"},
    {{1, ZFrequency::MHz}, "1 MHz"},
    {{300, ZFrequency::kHz}, "300 kHz"},
    {{100, ZFrequency::kHz}, "100 kHz"},
    {{30, ZFrequency::kHz}, "30 kHz"},
    {{10, ZFrequency::kHz}, "10 kHz"},
    {{3, ZFrequency::kHz}, "3 kHz"},
    {{1, ZFrequency::kHz}, "1 kHz"},
    {{300, ZFrequency::Hz}, "300 Hz"},
    {{100, ZFrequency::Hz}, "100 Hz"},
    {{30, ZFrequency::Hz}, "30 Hz"},
    {{10, ZFrequency::Hz}, "10 Hz"},
    {{3, ZFrequency::Hz}, "3 Hz"},
    {{1, ZFrequency::Hz}, "1 Hz"},
    {{3, ZFrequency::dHz}, "0.3 Hz"},
}};

// The order of the rows is part of the protocol: 120 kHz at position 9 has wire value 100, and
// 1500 kHz at position 14 has 105. Moving a row would select another filter.
constexpr std::array<rbwsetup, 15> HF_RBW_TABLE = {{
    {{50, ZFrequency::MHz}, "Full"},
    {{3, ZFrequency::MHz}, "3 MHz"},
    {{1, ZFrequency::MHz}, "1 MHz"},
    {{300, ZFrequency::kHz}, "300 kHz"},
    {{100, ZFrequency::kHz}, "100 kHz"},
    {{30, ZFrequency::kHz}, "30 kHz"},
    {{10, ZFrequency::kHz}, "10 kHz"},
    {{3, ZFrequency::kHz}, "3 kHz"},
    {{1, ZFrequency::kHz}, "1 kHz"},
    {{120, ZFrequency::kHz}, "120 kHz"},
    {{9, ZFrequency::kHz}, "9 kHz"},
    {{200, ZFrequency::Hz}, "200 Hz"},
    {{5, ZFrequency::MHz}, "5 MHz"},
    {{200, ZFrequency::kHz}, "200 kHz"},
    {{1500, ZFrequency::kHz}, "1500 kHz"},
}};

constexpr std::array<rbwsetup, 1> V5_RBW_TABLE = {{
    {{300, ZFrequency::kHz}, "(unspecified)"},
}};

constexpr std::array<attsetup, 6> ATT_TABLE = {{
    {AutomaticAttenuation, "Auto"},
    {0, "0 dB"},
    {10, "10 dB"},
    {20, "20 dB"},
    {30, "30 dB"},
    {40, "40 dB"},
}};

QVector<int> positionsByWidth(const QList<rbwsetup> &bandwidths)
{
    QVector<int> positions(bandwidths.size());
    // Positions are sorted instead of rows, so a choice from the sorted list still leads to its
    // place in the original one.
    std::iota(positions.begin(), positions.end(), 0);
    // HF_RBW_TABLE gives 0, 12, 1, 14, 2 and so on: Full, 5 MHz, 3 MHz, 1500 kHz, 1 MHz. Equal
    // widths keep their list order.
    std::stable_sort(positions.begin(), positions.end(), [&bandwidths](int one, int other) {
        return bandwidths.at(one).frequency > bandwidths.at(other).frequency;
    });
    return positions;
}
