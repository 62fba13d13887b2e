#pragma once

#include "core/types/zsweep.h"
#include "gui/widgets/frequency/zfrequencyunit.h"

#include <QVector>

#include <optional>

/// The traces of a level calibration as the editor shows them, and the way back from its point list.
namespace ZLevelTraces {

/// One row of the point list.
struct PointRow
{
    static constexpr int NewPoint = -1;

    QString frequency;
    QString value;
    int point = NewPoint; ///< The index of the point that the row was filled from.
};

QString frequencyText(const ZFrequency &frequency);
QString valueText(const ZMeasurementValue &point);

/// What \a rows, which were filled from \a trace with their frequencies in \a unit, say now, in ascending frequency;
/// \a trace itself if nothing changed.
///
/// A text that was left alone stands for the exact number. A typed frequency is in \a unit unless it names another. A
/// typed level is in dBm unless it names another unit, and is converted into the unit of the trace. Rows without a
/// level, or with a typed frequency of 0 Hz or one that is not one number with a unit at most ("91O", which reads as
/// 91 MHz), are skipped; \a unread, when given, receives the texts of those that hold any.
ZSweep fromRows(const ZSweep &trace, const QVector<PointRow> &rows, const ZFrequencyUnit &unit,
                QStringList *unread = nullptr);

/// \a sweep in ascending frequency, without the points that have not been measured yet.
ZSweep measuredPoints(ZSweep sweep);
/// Without the points that have no finite level in dBm.
ZSweep inDbm(const ZSweep &sweep);

struct LevelAxis
{
    double reference;
    double dynamic;
};
/// An axis in steps of 5 dB with a margin around all \a traces; nothing when they have no points.
std::optional<LevelAxis> levelAxisFor(const QVector<ZSweep> &traces);

} // namespace ZLevelTraces
