#pragma once

#include "core/types/zcalibrationdata.h"
#include "core/types/zsweep.h"
#include "core/zmarviloxglobal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QTimeZone>

#include <memory>

class QDomNode;
class QIODevice;
class ZSweepProcessor;
class ZTdrDocumentPrivate;

/**
 * One recording in the TDR format (see docs/recording-format.md).
 *
 * A default-constructed document writes a recording as its sweeps arrive:
 * setOutputDevice(), addMetadata() and addSettings(), startWriter(), writeSweep() for each sweep,
 * closeWriter(). Without startWriter() it writes bare "Sweep" elements.
 *
 * A document opened with fromXml() is read-only; its writer operations do nothing. It holds a small
 * recording whole and reads a large one on demand, in bounded memory.
 *
 * A device without a QObject parent that the document still holds when it is destroyed is closed
 * and deleted with it. To lend a device, end with closeWriter() and setOutputDevice(nullptr).
 *
 * Documents, the calibration databases and lastError() are not locked: use them from one thread.
 */
class ZMARVILOX_EXPORT ZTdrDocument
{
    Q_DECLARE_TR_FUNCTIONS(ZTdrDocument)

public:
    /// Why the reading of a recording stopped before its end, and where.
    struct ReadFault
    {
        enum Kind {
            None,       ///< The recording was read to its end.
            Unfinished, ///< The file ends before the recording does, as when the recording program was killed.
            Damaged,    ///< The file is not well-formed from here on.
        };

        Kind kind = None;
        qint64 line = 0; ///< From 1: the line of the file where reading stopped.
        QString reason;  ///< What the XML reader found there, in English.
    };

    /// A name in a recording that is none of the format's names in its place, but a slip of one.
    struct Misnamed
    {
        QString name;        ///< As written.
        QString parent;      ///< The element that holds it, or whose attribute it is.
        QStringList nearest; ///< The names of the format that it is nearest, or the elements that it belongs in.
        bool isAttribute = false;
        /// Whether it is a name of the format that belongs in another element (\a nearest), as a Variable below the end
        /// tag of its DeviceSettings: nothing reads it there.
        bool isMisplaced = false;
        /// Whether complete sweeps lie inside it, as where a hand or a program wrapped them: they were read, each of
        /// its own, though the element was left out.
        bool holdsSweeps = false;

        bool operator==(const Misnamed &other) const
        {
            return name == other.name && parent == other.parent && isAttribute == other.isAttribute;
        }
    };

    /// What was wrong with the sweeps that have been read. Each sweep counts once, however often it is read.
    struct ReadDamage
    {
        int leftOutSweeps = 0;   ///< Sweeps whose levels could not be paired with their frequencies, and were dropped.
        int shortSweeps = 0;     ///< Sweeps cut at their end, read over the points they have.
        int unreadableItems = 0; ///< Levels that were no number, and were read as no level.
        int unknownUnitSweeps = 0;       ///< Sweeps whose levels are in no unit that is known, and were dropped.
        int gainsUnreadSweeps = 0;       ///< Sweeps whose antenna gains in force could not be read, and were dropped.
        int frequenciesUnreadSweeps = 0; ///< Sweeps whose frequencies in force could not be read, and were dropped.
        /// Sweeps that go by frequencies written without their antenna gains, where the lists before them hold gains:
        /// they were read without gains, as those of the lists before belong to other frequencies.
        int gainsMissingSweeps = 0;
        /// Of the sweeps above, those whose lists are written with commas, as a spreadsheet of another language saves
        /// them: with a decimal comma ("-91,6") or with commas between the items.
        int sweepsWrittenWithCommas = 0;
        /// Of the sweeps above, those whose lists have white space alone between their numbers ("-91.6 -87.0").
        int sweepsWrittenWithBlanks = 0;
        /// Sweeps whose recorded position is no place, as one with a garbled digit or a decimal comma, read without
        /// one. A position of "nan", or none, is one that the logger did not have, and no damage.
        int unreadPositionSweeps = 0;
        /// Sweeps whose GPS data has a number written with a decimal comma ("4807,038"), which was not read.
        int geoDataWrittenWithCommas = 0;
        /// Sweeps whose GPS data has another number than the position that could not be read, as a garbled digit
        /// leaves it ("1O13.25"): read as 0, or an altitude or a vector as none. "nan" is one that the logger did not
        /// have.
        int geoDataUnreadSweeps = 0;
        /// The first such number, with its name: 'Barometer "1O13.25"'.
        QString firstUnreadGeoNumber;
        /// Sweeps that hold a child of their own twice, as where the end of one sweep and the start of the next were
        /// lost between them: of each such child the first was read, and the other left out with what it holds.
        int sweepsWithChildTwice = 0;
        /// The name of the first such child: "Values".
        QString firstChildTwice;
        /**
         * Names of elements and attributes that are slips of those that the format has in their place ("<Swepe>",
         * "uint"): what they hold was left out, as if it had not been recorded. Each once, in the order found.
         */
        QList<Misnamed> misnamed;

        bool isEmpty() const
        {
            return leftOutSweeps == 0 && shortSweeps == 0 && unreadableItems == 0 && unknownUnitSweeps == 0
                && gainsUnreadSweeps == 0 && frequenciesUnreadSweeps == 0 && gainsMissingSweeps == 0
                && unreadPositionSweeps == 0 && geoDataWrittenWithCommas == 0 && geoDataUnreadSweeps == 0
                && sweepsWithChildTwice == 0 && misnamed.isEmpty();
        }
    };

    /// An empty document for writing.
    ZTdrDocument();
    /// Reads a whole recording from its root element.
    explicit ZTdrDocument(const QDomNode &node);
    /**
     * Reads a recording as a stream from @p device, which must not be null and which the document
     * holds from now on. Damaged input is read up to the fault. A sequential device is read to its
     * end at once, so all of its data must have arrived.
     */
    explicit ZTdrDocument(QIODevice *device);
    ~ZTdrDocument();

    /**
     * Opens a recording. The caller owns the result; on failure it is null and lastError() says why.
     *
     * With @p fragment, any XML that holds "Sweep" elements is accepted and read whole; damage fails.
     * Without it, a recording that was cut off or is damaged further on still opens, with the complete
     * sweeps before the fault, and readFault() tells where and why reading stopped. The document holds on
     * to a device that is sequential or larger than 10 MiB: give that device a parent that outlives the
     * document. The device is opened for reading if need be, and is not closed.
     */
    static ZTdrDocument *fromXml(QIODevice *device, bool fragment = false);
    /// The same from memory. The document does not refer to @p data afterwards.
    static ZTdrDocument *fromXml(QByteArray *data, bool fragment = false);
    /// Why the last fromXml() failed; empty if it did not.
    static QString lastError();

    /// What ended the reading of an opened recording early. Its kind is None for a recording that is whole.
    ReadFault readFault() const;
    /**
     * A sentence for the user on readFault() that names @p fileName, where reading stopped and the number of
     * sweeps read; empty for a recording that is whole.
     */
    QString readFaultText(const QString &fileName) const;
    /**
     * What was damaged in the sweeps read so far. A recording that is held whole has been read through; one read as a
     * stream tells of the sweeps that sweepAt() has reached.
     */
    ReadDamage readDamage() const;
    /// A sentence for the user on readDamage() that names @p fileName; empty where nothing was damaged.
    QString readDamageText(const QString &fileName) const;

    /**
     * Registers the tables that the labels in a recording are resolved against, by type name:
     * "antenna", "cable", "preamp" and "attenuator". The lists of types not named stay.
     */
    static void setCalibrationDatabases(const QMap<QString, QList<ZCalibrationData>> &databases);
    /// The labels of the tables of a type that the labels in a recording are resolved against.
    static QStringList calibrationLabelsOf(const QString &type);

    /// The id of the sweep profile.
    QString profile() const;
    /// The table of a type; empty if none was recorded or its label is not registered.
    ZCalibrationData calibration(const QString &type) const;
    /// The label of the table of a type that the recording names, whether or not it is registered; empty for none.
    QString calibrationLabel(const QString &type) const;
    /// The types of the tables that the recording names, as written, whether or not a replay knows them.
    QStringList calibrationTypes() const;
    /// In dB; 0 where the recording gives a text that is no finite number.
    double manualCalibrationOffset() const;
    /// That text, such as "3,5", or empty.
    QString unreadManualCalibration() const;
    /// The number of a ZSweepProcessor::PeakSuppressionMode. A file can hold any number here; a text that is no number
    /// reads as no suppression, as a missing mode does.
    int suppressionMode() const;
    /// That text, or empty.
    QString unreadSuppressionMode() const;
    /// The name of the time zone that the recording names, or without one its offset, where neither is known here, as
    /// after a slip in both: the times are then read in the zone of this computer. Empty otherwise.
    QString unreadTimeZone() const;
    /// The user's entries; once read from a file, also "RecordingStarted" and "RecordingStopped".
    QMap<QString, QString> recordingMetadata() const;
    /// "Class", "Serial", "Model", "Options" and "CalibratedFrequencyMax" of the device.
    QMap<QString, QString> settings() const;
    QMap<QString, double> variables() const;
    /// The variables whose text is no number, such as "1OOO", by name. They are not among variables().
    QMap<QString, QString> unreadVariables() const;
    /// The texts of the variables that name no setting, as with a name lost: `<Variable name="">4</Variable>`.
    QStringList namelessVariables() const;
    /// The texts of the user's entries that name none, as with a name lost: `<Userdata>Roof</Userdata>`. Each stands
    /// in recordingMetadata() under an empty name, which no report names.
    QStringList namelessUserdata() const;
    /// The variables written more than once with other values, by name, each with the text of the last, which
    /// variables() holds.
    QMap<QString, QString> rewrittenVariables() const;
    /// "SweepProfile", "CalibrationManual" and "SuppressionMode", where the head writes one more than once with other
    /// values, each with the text of the first, which is read.
    QMap<QString, QString> rewrittenSettings() const;
    /// "RecordingStarted" and "RecordingStopped", where the head writes one more than once with other times, each with
    /// the text of the last, which is read.
    QMap<QString, QString> rewrittenTimes() const;
    /// The user's entries that the head writes more than once with other texts, by name, each with the text of the
    /// last, which recordingMetadata() holds.
    QMap<QString, QString> rewrittenUserdata() const;
    /// "DeviceSettings" and "ProcessorSettings", where a later one holds other settings than the first, which alone is
    /// read, as where a head was pasted among the sweeps.
    QStringList passedOverSections() const;
    /// The information strings whose index is no place in the list, such as "x0", as their index and text.
    QList<std::pair<QString, QString>> unplacedDeviceInformation() const;
    QStringList deviceInformation() const;
    QDateTime recordingStartDate() const;
    /// Invalid for a recording that was never finished.
    QDateTime recordingStopDate() const;
    /// The time zone of the computer that made the recording, as its head names it; invalid for one that names none,
    /// whose times are read as local times of this computer.
    QTimeZone timeZone() const;

    /// A writing document counts only the last 11 sweeps, which are all it keeps.
    int sweepCount() const;
    /// An empty sweep if @p index is out of range. In a stream, going forward is the cheap way.
    ZSweep sweepAt(int index);
    /**
     * Whether, while the sweeps of a recording read as a stream are asked for in order, those after them are read on
     * a thread of their own. That pays for a reader that works on each sweep, as a replay does; one that only goes
     * through them would wait for that thread and free what it made, so it is off unless set. The sweeps are the
     * same either way.
     */
    void setReadsAhead(bool readsAhead);

    /// Forgets the sweeps in memory and the settings, and empties the calibration databases.
    void clear();

    /**
     * Holds @p device and directs the writer to it, opening it if it is not writable. If it is null
     * or does not open, the result is false and the writer keeps the device it had.
     */
    bool setOutputDevice(QIODevice *device);
    /// Adds entries for the next startWriter(), replacing those of the same name.
    void addMetadata(const QMap<QString, QString> &metadata);
    /// Takes the settings of @p processor and its device; does nothing without either.
    void addSettings(ZSweepProcessor *processor);
    /// Begins a recording: writes the XML declaration and the head.
    void startWriter();
    /// Writes the next sweep, with frequencies and antenna gains if the frequencies have changed.
    void writeSweep(const ZSweep &sweep);
    /// Writes a sweep with the lists asked for, and does not keep it.
    void writeSweep(const ZSweep &sweep, bool withFrequencies, bool withAntennaGain);
    /// Writes the sweeps the document keeps and returns their number.
    int writeSweeps();
    /// Ends the document and detaches the writer. The device is not closed.
    void closeWriter();
    /**
     * Whether anything has been lost since setOutputDevice(); the device's errorString() says why. A file is flushed
     * after each operation. Nothing is written after a loss, so that the file stays readable up to there.
     */
    bool hasWriteError() const;

private:
    Q_DISABLE_COPY_MOVE(ZTdrDocument)

    const std::unique_ptr<ZTdrDocumentPrivate> d;
};
