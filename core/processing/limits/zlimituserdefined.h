#pragma once

#include "core/processing/limits/zlimit.h"

#include <QMap>

#include <utility>

/// A limit that the user has put together from sections and level points.
///
/// A frequency outside begin() to end() has the value of the nearer end. Within that range the first section that
/// contains the frequency gives the value, and without one the level points do. Below the first level point its value
/// holds, and above the last one the last one's. A limit without level points has no value between its sections.
class ZMARVILOX_EXPORT ZLimitUserdefined : public ZLimit
{
    Q_OBJECT

public:
    /// How the curve runs between two points. The numbers are stored in the limits file.
    enum InterpolationMode : unsigned int {
        /// A section has the smaller of its two values throughout; level points form a staircase.
        NoInterpolation = 0,
        LinearInterpolation = 1,
        /// Linear in the logarithm of the frequency; plainly linear where one end lies at 0 Hz.
        LogarithmicInterpolation = 2,
    };
    Q_ENUM(InterpolationMode)

    /// A stretch of the curve, both ends included. One whose end lies below its begin holds the stretch between them.
    struct Section
    {
        ZFrequency begin;
        ZFrequency end;
        double beginValue = 0.0;
        double endValue = 0.0;
        InterpolationMode mode = LinearInterpolation;
    };

    ZLimitUserdefined(const QString &name, const QString &description, const ZFrequency &begin, const ZFrequency &end,
                      int unitId, QString color = {});

    /// Adds a level point, or replaces the one at \a frequency. \a mode governs the stretch from the preceding point up
    /// to this one; an unknown mode counts as NoInterpolation.
    void addLevel(const ZFrequency &frequency, double value, InterpolationMode mode);
    /// Appends a section. Where sections overlap the earlier one holds. An unknown mode counts as linear.
    void addSection(const ZFrequency &begin, const ZFrequency &end, double beginValue, double endValue,
                    InterpolationMode mode);

    double value(const ZFrequency &frequency) const override;
    QString name() const override;
    QString description() const override;
    ZFrequency begin() const override;
    ZFrequency end() const override;
    QString color() const override;
    int measureUnit() const override;
    bool isInternal() const override;
    /// begin(), the level points in ascending order, both ends of each section in the order added, then end().
    QList<ZFrequency> checkPointFrequencies() const override;

    /// The lowest value of the sections and level points; NaN while there are none.
    double lowestValue() const;
    /// The stretches from begin() to end() where the limit has no value and nothing is rated against it, as between
    /// sections without level points: each from the highest frequency below it that has one, or from begin(), to the
    /// lowest above it, or to end().
    QList<std::pair<ZFrequency, ZFrequency>> stretchesWithoutValue() const;
    /// The stretches, longer than a point, where sections overlap and give other values, in rising frequency: there
    /// the one added first holds, as a section copied and then edited leaves its copy unrated.
    QList<std::pair<ZFrequency, ZFrequency>> contestedStretches() const;

private:
    struct Level
    {
        double value = 0.0;
        InterpolationMode mode = NoInterpolation;
    };

    double valueFromLevels(const ZFrequency &frequency) const;

    QMap<ZFrequency, Level> m_levels;
    QList<Section> m_sections;
    QString m_name;
    QString m_description;
    ZFrequency m_begin;
    ZFrequency m_end;
    int m_unitId;
    QString m_color;
};
