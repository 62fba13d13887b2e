#pragma once

#include "core/types/zcalibrationdata.h"
#include "core/types/zfrequency.h"
#include "core/types/zmeasurementvalue.h"
#include "core/types/zsweep.h"
#include "core/zmarviloxglobal.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class ZLevelCalibrationDataPrivate;
class ZLimit;

/// Corrects the level error of an analyser, which depends on both the frequency and the level.
///
/// The corrections lie in a matrix of one row per megahertz and one column per decibel, in steps of 0.5 dB from -64 to
/// +63.5 dB. update() computes it from the components: pairs of a measured sweep and its true levels, and calibration
/// tables whose gains are added on top. The components and the matrix are stored in a file each.
///
/// A new object has no matrix, and everything that works on the matrix does nothing until init() or
/// unserializeMatrix() has made one. Row ranges run from \c from up to but not including \c to; they are cut to the
/// matrix, and a reversed range is empty. A pair index outside the list is ignored.
class ZMARVILOX_EXPORT ZLevelCalibrationData : public QObject
{
    Q_OBJECT

public:
    /// The number of rows: the matrix ends just below 10 GHz.
    static constexpr qint64 MAX_FREQ_INDEX = 10'000;

    /// How empty cells take the value of a neighbour in their row. The numbers are stored in the components file.
    enum FillMode : int {
        NoFill = 0,
        StoredFill = 1, ///< Whatever fillMode() says.
        FillDown = 2,   ///< From higher levels to lower ones.
        FillUp = 3,     ///< From lower levels to higher ones.
        FillDownThenUp = 4,
        FillUpThenDown = 5,
    };
    Q_ENUM(FillMode)

    /// One calibration pair, with the part of the matrix that it has something to say about.
    struct CalibrationReference
    {
        ZSweep measurement;    ///< What the analyser showed.
        ZSweep reference;      ///< The true levels.
        qint64 firstRow = 0;   ///< The first row that both sweeps reach.
        qint64 lastRow = -1;   ///< The last row that both sweeps reach.
        int lowestColumn = 0;  ///< The column of the lowest measured level.
        int highestColumn = 0; ///< The column of the highest measured level.

        /// False when a sweep is empty or the two do not overlap.
        bool hasRows() const { return firstRow <= lastRow; }
    };

    explicit ZLevelCalibrationData(QObject *parent = nullptr);
    /// Calls purge(), which can emit stateChanged(): a parent that listens to it disconnects in its own destructor.
    ~ZLevelCalibrationData() override;

    /// The row that holds \a frequency.
    static qint64 freqKey(const ZFrequency &frequency);
    /// The frequency at which \a row begins.
    static ZFrequency freqValue(qint64 row);
    /// The column that holds \a level, given in dBm. Levels beyond the matrix have its first or last column.
    static int valKey(double level);
    /// The level of \a column in dBm.
    static double valValue(int column);
    /// Works out the rows and columns of \a pair from its sweeps.
    static void updateBoundaries(CalibrationReference &pair);

    /// The base name of the first file that was read or written since the name was last empty.
    QString name() const;
    /// Empties the name, so that the next file gives it.
    void resetName();

    /// Notes the analyser settings that the pairs were measured with. They are only kept and stored.
    void setParameters(int sampleTime, const ZFrequency &rbw, const ZFrequency &span, int samplePoints);
    /// In milliseconds; -1 when unknown.
    int sampleTime() const;
    /// Null when unknown.
    ZFrequency rbw() const;
    /// Null when unknown.
    ZFrequency span() const;
    /// -1 when unknown.
    int samplePoints() const;

    /// Whether the matrix matches the components. Any change to them, and emptying the matrix, makes it false.
    bool isCurrent() const;
    void setCurrent(bool current);

    /// Makes a new matrix of empty cells. Always returns true.
    bool init();
    /// Frees the matrix.
    void purge();
    /// Empties the cells of a range of rows.
    void clearMatrix(qint64 from, qint64 to);
    /// Drops the components and the fill mode and empties the matrix, which is then current. The name stays.
    void clearAll();

    QList<CalibrationReference> referenceData() const;
    /// Appends a pair. The sweeps may be in any unit that converts to dBm; their frequencies must ascend.
    void addSweepPair(const ZSweep &measurement, const ZSweep &reference);
    /// Appends a pair whose true levels are \a limit, sampled every 0.5 MHz.
    void addSweepPair(const ZSweep &measurement, const ZLimit &limit);
    /// Replaces the true levels of a pair. A sweep with the same points changes nothing.
    void replaceReferenceData(int index, const ZSweep &sweep);
    /// Replaces the measured levels of a pair. A sweep with the same points changes nothing.
    void replaceMeasurementData(int index, const ZSweep &sweep);
    /// Removes a pair.
    void removeReferenceData(int index);
    /// Removes all pairs.
    void clearReferenceData();

    /// Appends a table whose gain is added to every cell of the frequencies that it covers.
    void addCalibrationData(const ZCalibrationData &table);
    /// Removes all tables.
    void clearCaldata();

    /// The lowest row that a pair or a table covers; 0 when there is none.
    qint64 findMinFrequencyIndex() const;
    /// The highest row that a pair or a table covers; MAX_FREQ_INDEX when there is none above row 0.
    qint64 findMaxFrequencyIndex() const;

    /// The fills that have been applied, or that the components file asks for.
    FillMode fillMode() const;
    void fill(qint64 from, qint64 to, FillMode mode);
    /// Gives each empty cell the value of the nearest filled one at a higher level.
    void fillDown(qint64 from, qint64 to);
    /// Gives each empty cell the value of the nearest filled one at a lower level.
    void fillUp(qint64 from, qint64 to);

    /// The correction in dB that the matrix holds for \a level, given in dBm; 0 for an empty cell.
    float offset(const ZFrequency &frequency, double level) const;
    /// Corrects \a value in its own unit, interpolating between two rows, and returns the correction in dB. A value
    /// outside the covered rows, or without a level in dBm, stays as it is and gives 0.
    float updateValue(ZMeasurementValue &value) const;

    /// Writes the matrix file. Fails without a matrix; on failure an existing file is left as it was.
    bool serializeMatrix(const QString &fileName);
    /// Reads a matrix file, after which isCurrent() is \a current. A foreign or cut-off file fails and changes no cell,
    /// though an object without a matrix has an empty one afterwards.
    bool unserializeMatrix(const QString &fileName, bool current);
    /// Writes the pairs, tables, fill mode and parameters. On failure an existing file is left as it was.
    bool storeComponents(const QString &fileName);
    /// Appends the pairs and tables of a components file to those already held and takes its fill mode and parameters.
    /// Then, as asked, recomputes the covered rows and fills them. A file without a pair, or whose pairs or tables were
    /// damaged, fails and changes nothing; then @p damage, if given, becomes a sentence for the user on the damage
    /// found, or empty.
    bool loadComponents(const QString &fileName, bool update, bool fill, QString *damage = nullptr);

public slots:
    /// Recomputes a range of rows and makes the matrix current. 0 as \a from stands for the lowest covered row, and
    /// MAX_FREQ_INDEX as \a to for everything up to and including the highest one.
    ///
    /// Events other than user input are processed after each row. If one of them deletes this object, changes its
    /// components or empties the matrix, the computation is abandoned.
    void update(qint64 from, qint64 to);

signals:
    /// update() is about to compute the row at \a freq of the range from \a start to \a stop.
    void updatingFrequency(const ZFrequency &freq, const ZFrequency &start, const ZFrequency &stop);
    void stateChanged(bool isCurrent);

private:
    const std::unique_ptr<ZLevelCalibrationDataPrivate> d;
};
