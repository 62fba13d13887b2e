#pragma once

#include "core/processing/levelcalibration/zlevelcalibrationdata.h"
#include "core/processing/levelcalibration/zlevelmatrix_p.h"

#include <optional>

class ZLevelCalibrationDataPrivate
{
public:
    using Pair = ZLevelCalibrationData::CalibrationReference;

    /// The analyser settings that the pairs were measured with.
    struct Parameters
    {
        int sampleTime = -1;
        ZFrequency rbw;
        ZFrequency span;
        int samplePoints = -1;
    };

    explicit ZLevelCalibrationDataPrivate(ZLevelCalibrationData *owner)
        : q(owner)
    {
    }

    static ZSweep inDbm(const ZSweep &sweep);

    bool isPairIndex(int index) const { return index >= 0 && index < pairs.size(); }
    void replaceSweep(int index, ZSweep Pair::*member, const ZSweep &sweep);
    /// Follows every change of the pairs or the tables.
    void componentsChanged();
    /// Follows everything that makes the matrix out of date.
    void invalidate();
    /// Resolves the ends of a range that stand for "whatever is covered".
    ZLevelMatrix::Rows rowsInUse(qint64 from = 0, qint64 to = ZLevelMatrix::RowCount) const;
    /// Notes a fill in \a direction, which makes \a combined when it follows one in the \a opposite direction.
    void recordFill(ZLevelCalibrationData::FillMode direction, ZLevelCalibrationData::FillMode opposite,
                    ZLevelCalibrationData::FillMode combined);
    void nameAfter(const QString &fileName);

    ZLevelCalibrationData *const q;
    std::optional<ZLevelMatrix> matrix;
    QList<Pair> pairs;
    QList<ZCalibrationData> tables;
    ZLevelCalibrationData::FillMode fillMode = ZLevelCalibrationData::NoFill;
    bool current = true;
    QString name;
    Parameters parameters;

    // Kept ready, because every live value is tested against them.
    qint64 lowestRow = 0;
    qint64 highestRow = ZLevelMatrix::RowCount;

    /// Counts the calls of invalidate(), so that a running update() notices them.
    quint64 revision = 0;
};
