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

        bool isSection() const { return begin > ZFrequency(); }
    };

    /// The settings of a level axis. Reference and dynamic are in units of the scaling.
    struct Axis
    {
        double reference;
        double dynamic;
        const emsi_unit *scaling;
    };

    /// Reads the limit whose name cell is \a range. An invalid index gives an empty one.
    static ZLimitRange fromModel(const QModelIndex &range);

    /// The levels in the unit with this ZUnit::Id, for an antenna of 0 dB. Nothing unless every value converts.
    std::optional<QVector<Level>> levelsIn(int unitId) const;
    /// An axis that shows all values, with some room below and above.
    Axis levelAxis() const;
    std::unique_ptr<ZLimitUserdefined> toLimit() const;

    QString name;
    ZFrequency begin;
    ZFrequency end;
    int unit = ZUnit::Dbm;
    QString color;
    /// In the order of the model's rows.
    QVector<Level> levels;
};
