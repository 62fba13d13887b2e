#pragma once

#include "core/processing/limits/zlimituserdefined.h"
#include "core/types/zunits.h"

#include <QModelIndex>
#include <QVector>

#include <memory>
#include <optional>

/// One limit of a ZLimitModel as plain values, and what the editor computes from it.
struct ZLimitRange
{
    /// The decimals of a megahertz that the model keeps.
    static constexpr int FrequencyDecimals = 7;

    /// A section, or a point that has only the end frequency and the end value.
    struct Level
    {
        ZFrequency begin;
        ZFrequency end;
        double beginValue = 0.0;
        double endValue = 0.0;
        ZLimitUserdefined::InterpolationMode mode = ZLimitUserdefined::NoInterpolation;
        /// A frequency or value of the row is a slip kept as the file wrote it, for which the measuring leaves the row
        /// out: it is not drawn, and it converts to no other unit.
        bool leftOut = false;
        /// Whether the row is a section, which one from 0 Hz can be (ZLimitModel::isSection()).
        bool section = false;

        bool isSection() const { return section; }
    };

    /// The settings of a level axis. Reference and dynamic are in units of the scaling.
    struct Axis
    {
        double reference;
        double dynamic;
        const emsi_unit *scaling;
    };

    /// Whether a frequency or value cell holds what the file wrote because the measuring cannot read it, as "9 50 MHz"
    /// or "40,5".
    static bool holdsSlip(const QModelIndex &cell);
    /// Reads the limit whose name cell is \a range as the measuring reads it: a begin or end that is a slip as missing,
    /// and an interpolation that is one as that of a row without one. An invalid index gives an empty one.
    static ZLimitRange fromModel(const QModelIndex &range);

    /// The levels in the unit with this ZUnit::Id, for an antenna of 0 dB. Nothing unless every value converts, and so
    /// nothing where a level is left out.
    std::optional<QVector<Level>> levelsIn(int unitId) const;
    /// An axis that shows all values, with some room below and above.
    Axis levelAxis() const;
    /// The limit as the measuring reads it: from the lower of begin and end to the higher, without the levels left out.
    std::unique_ptr<ZLimitUserdefined> toLimit() const;

    /// Where \a converted, this limit with its levels converted into another unit, runs furthest from it.
    struct Departure
    {
        ZFrequency frequency;
        double decibels;
    };
    /// A section interpolates in its own unit, so that converted at its ends, one of 100 to 140 dBμV/m across 1 to
    /// 10 MHz runs in V/m through 5.05 V/m (134 dBμV/m) at 5.5 MHz, where it ran through 1 V/m (120 dBμV/m). Nothing
    /// where \a converted runs as this limit does, to within a hundredth of a dB.
    std::optional<Departure> departureOf(const ZLimitRange &converted) const;

    QString name;
    ZFrequency begin;
    ZFrequency end;
    /// ZUnit::Invalid where the cell names no unit, as "V/m" for 9: the measuring leaves such a limit out.
    int unit = ZUnit::Dbm;
    QString color;
    /// In the order of the model's rows.
    QVector<Level> levels;
};
