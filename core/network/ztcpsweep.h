#pragma once

#include "core/network/ztcpdata.h"
#include "core/types/zgeodata.h"
#include "core/types/zmeasurementvalue.h"

#include <QList>
#include <QVector>

/// A received part of a sweep, or the texts of a whole sweep after merge(); see ZTcpProtocols::sweepDataPackage().
class ZMARVILOX_EXPORT ZTcpSweep : public ZTcpData
{
public:
    ZTcpSweep() = default;
    /// The same as parseString().
    explicit ZTcpSweep(const QString &line);

    /// One part. Its values() are its piece of the payload, which may begin and end anywhere.
    static ZTcpSweep parseString(const QString &line);

    /// Joins \a parts in the order given, without looking at their numbers. The result is empty unless all are equal.
    static ZTcpSweep merge(const QList<ZTcpSweep> &parts);

    /// Reads a GPS package. Unknown keys are skipped, malformed values read as 0, and no flag is set.
    static ZGeoData parseGpsString(const QString &line);

    /// Counted from 1. After merge() it is maxParts().
    int currentPartNumber() const { return m_partNumber; }
    int maxParts() const { return m_partCount; }

    /// "hh-mm-ss.zzz dd.MM.yyyy"; empty before merge().
    QString timestampSweepStart() const { return m_startTime; }
    QString timestampSweepStop() const { return m_stopTime; }

    /// After merge(), the levels and the frequencies with their unit, each joined by '#'.
    QString values() const { return m_values; }
    QString frequencies() const { return m_frequencies; }

    /// The levels, in single precision, and the frequencies of a merged sweep. Empty when the two lists differ in
    /// length, a level is no number or a frequency is not one number with its unit; \a fault then says which, for
    /// the user ("the level "x" is no number"), and is left alone otherwise.
    QVector<ZMeasurementValue> points(QString *fault = nullptr) const;

    /// Whether both can be parts of one sweep: type, device and part count are equal.
    bool operator==(const ZTcpSweep &other) const;
    bool operator!=(const ZTcpSweep &other) const { return !(*this == other); }

private:
    int m_partNumber = 0;
    int m_partCount = 0;
    QString m_startTime;
    QString m_stopTime;
    QString m_values;
    QString m_frequencies;
};
