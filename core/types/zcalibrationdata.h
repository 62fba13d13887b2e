#pragma once

#include "core/types/zfrequency.h"
#include "core/types/zsweep.h"

#include <QList>
#include <QMap>
#include <QSharedDataPointer>
#include <QStringList>

class QIODevice;
class ZCalibrationDataPrivate;

/// The gain over frequency of one antenna, probe, cable, preamplifier or attenuator. Implicitly shared.
///
/// The label is the object's identity: two objects with the same label are equal, whatever their tables.
class ZMARVILOX_EXPORT ZCalibrationData
{
public:
    enum CalibrationType : int {
        Preamplifier = 0,
        Antenna = 1,
        Cable = 2,
        Attenuator = 3,
        Probe = 4,
        NoType = 5,  ///< The type of a new object.
        AnyType = 6, ///< Not the type of an object: stands for all of them in queries.
    };

    /// The failures of exportAsCsv().
    enum CsvError : int { CsvWriteError = -1, CsvEmptyTable = -2 };

    /// Gain in dB by frequency.
    using LevelMap = QMap<ZFrequency, double>;

    ZCalibrationData();
    ZCalibrationData(const ZCalibrationData &other);
    ZCalibrationData &operator=(const ZCalibrationData &other);
    virtual ~ZCalibrationData();

    bool operator==(const ZCalibrationData &other) const;
    bool operator!=(const ZCalibrationData &other) const { return !(*this == other); }

    const QString &label() const;
    void setLabel(const QString &label);
    CalibrationType type() const;
    void setType(CalibrationType type);
    const LevelMap &level() const;
    void setLevel(const LevelMap &level);
    /// Replaces a point at the same frequency.
    void addLevel(ZFrequency frequency, double gain);
    void removeLevel(ZFrequency frequency);

    /// The lowest frequency of the table (not an iterator); the largest possible frequency for an empty table.
    ZFrequency begin() const;
    /// The highest frequency of the table; 0 Hz for an empty table.
    ZFrequency end() const;

    /// The gain in dB; 0 outside the table. Without interpolation the nearer point counts, on a tie the lower one.
    double valueAt(const ZFrequency &frequency, bool interpolate = true) const;
    /// The table as a sweep. A table of fewer than \a points is filled up with a grid of that many steps.
    ZSweep createTrace(int points) const;
    /// A copy that holds the sum of both tables at the frequencies of either, labelled "this (with other)". Each
    /// table adds its gain there as valueAt() gives it, so 0 outside its span.
    ZCalibrationData add(const ZCalibrationData &other) const;

    /// Writes a calibration file. On failure the result is false and an existing file is left as it was.
    static bool saveAll(const QString &fileName, const QList<ZCalibrationData> &objects);
    /// Writes \a objects over the calibration file that held them, as saveAll() does, but keeps, so that it can be
    /// mended, what of the file readAll() leaves out: a level whose frequency or gain cannot be read, an object or
    /// element whose name has a slip, a text and a comment. The element of a label that \a objects no longer hold
    /// goes, and one of a new label is added; the element of a label that \a renamed maps to another takes that label,
    /// and keeps what it holds. A file that is missing or cannot be read is written as saveAll() writes it.
    static bool saveOver(const QString &fileName, const QList<ZCalibrationData> &objects,
                         const QMap<QString, QString> &renamed = {});
    /// Writes this object as one XML element, with frequencies rounded to whole hertz; false on a write error.
    bool serialize(QIODevice *device) const;
    /// Appends the labelled objects of a calibration file to \a objects, giving them \a type. Gains of -100 dB or less
    /// are dropped, and so are gains whose text is no number: \a unread, if given, receives for each of those "label:
    /// text". So are points whose frequency is no number of hertz, or a negative one: \a unreadFrequencies receives
    /// those. So are the elements and the levels with an attribute whose names are slips of those of the file
    /// (a "<Level>", a "gian"), which would read as missing: \a unreadNames receives for each "label: what", and for an
    /// object whose "label" is such a slip, what alone. A frequency given again with another gain takes the later:
    /// \a replaced receives "label: frequency" for each. False, with the lists unchanged, when the file cannot be read
    /// or is not well-formed: \a error then receives why, with the place. A text between an object's elements, as a
    /// level that lost its '<' leaves it, is read by nothing: \a strayTexts receives "label: text" for each. So is a
    /// level that stands outside an object, or deeper inside one, as where an object's end tag was written above the
    /// rows added last: \a strayLevels receives its frequency's text for each, after "label: " where it lies inside
    /// an object. A table whose frequencies neither rise nor fall, as a digit changed in one of them leaves it, is
    /// read in the order of its frequencies: \a unordered receives "label: text after text" for each, where the
    /// frequencies first go against the way that most of them go.
    static bool readAll(const QString &fileName, QList<ZCalibrationData> &objects, CalibrationType type,
                        QStringList *unread = nullptr, QStringList *unreadFrequencies = nullptr,
                        QStringList *unreadNames = nullptr, QStringList *replaced = nullptr, QString *error = nullptr,
                        QStringList *strayTexts = nullptr, QStringList *strayLevels = nullptr,
                        QStringList *unordered = nullptr);

    /// Writes the table as UTF-8 text in the default locale, with frequencies in \a unit. Returns the number of rows
    /// or a CsvError. A closed device is opened and closed again.
    int exportAsCsv(QIODevice *device, ZFrequency::Unit unit) const;
    /// Reads what exportAsCsv() writes, and two-column tables from elsewhere. With AutoUnit the header or the rows name
    /// the unit. Label and type in the header win over \a label and \a type; \a label is only given to a table of two
    /// points or more, so an empty label marks a failed import. A closed device is opened and closed again.
    ///
    /// A row whose gain is no number, such as an empty cell, is left out rather than read as 0 dB; \a unreadRows, if
    /// given, receives each such row. A row that gives the frequency of one before it another gain replaces it;
    /// \a replacingRows, if given, receives each such row. A line of fewer than four characters is not read, as the
    /// format has it; \a shortRows, if given, receives each such line that holds a frequency and a gain, as "1;3" of a
    /// table in GHz, whose point would otherwise be missing without a word. The second column is read as gains in dB;
    /// \a factorHeading, if given, receives the first heading that names an antenna factor instead ("AF (dB/m)",
    /// "Antenna Factor"), as a maker's table does, whose numbers as gains would be tens of dB off. Rows whose
    /// frequencies neither rise nor fall, as a digit changed in one of them leaves them, are read in the order of their
    /// frequencies; \a unorderedRows, if given, receives where they first turn, as "350; 5.2 after 920; 5".
    static ZCalibrationData fromCsv(QIODevice *device, ZFrequency::Unit unit, const QString &label,
                                    CalibrationType type, char separator = ';', QStringList *unreadRows = nullptr,
                                    QStringList *replacingRows = nullptr, QStringList *shortRows = nullptr,
                                    QString *factorHeading = nullptr, QString *unorderedRows = nullptr);

private:
    QSharedDataPointer<ZCalibrationDataPrivate> d;
};

Q_DECLARE_METATYPE(ZCalibrationData)
Q_DECLARE_METATYPE(ZCalibrationData::CalibrationType)
