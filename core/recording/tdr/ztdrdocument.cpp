/*
 * Presents one recording in three ways: written sweep by sweep, read whole from a DOM tree, or
 * read from a device through a stream reader. Each constructor sets up one of these, and the
 * getters answer from the content held in the private part, whichever way it was filled. Sweeps
 * come from that content or, when reading on demand, from the stream. Writing goes through a
 * writer that only the default constructor makes, and the writing methods test for it first. The
 * order there is device, metadata, head, sweeps, close, since head and end are both written from
 * the content as it stands at that moment.
 */
#include "core/recording/tdr/ztdrdocument.h"

#include "core/recording/tdr/ztdrdocument_p.h"
#include "core/recording/tdr/ztdrdomreader_p.h"

#include <QDomElement>
#include <QTimeZone>

namespace {

// The twelfth sweep written pushes the first out of the history, and writeSweeps() can repeat no
// more than these.
constexpr int HistorySize = 11;

// For a local time, Qt::ISODate gives whole seconds and no offset from UTC, so the text alone does
// not fix an instant. startWriter() therefore records the zone and the offset beside it.
QString currentTimeText()
{
    return QDateTime::currentDateTime().toString(Qt::ISODate);
}

// Frequencies and antenna gains go out together or not at all here, so a new frequency list is not
// written without the gains that belong to it.
void writeWithListsIfNeeded(ZTdrWriter &writer, const ZSweep &sweep, bool force = false)
{
    const bool withLists = force || writer.needsLists(sweep);
    writer.writeSweep(sweep, withLists, withLists);
}

} // namespace

ZTdrDocument::ZTdrDocument()
    : d(std::make_unique<ZTdrDocumentPrivate>())
{
    d->writer = std::make_unique<ZTdrWriter>();
}

ZTdrDocument::ZTdrDocument(const QDomNode &node)
    : d(std::make_unique<ZTdrDocumentPrivate>())
{
    // A node that is no element turns into a null QDomElement here, which is what the reader then
    // gets.
    d->content = readTdrElement(node.toElement());
}

ZTdrDocument::ZTdrDocument(QIODevice *device)
    : d(std::make_unique<ZTdrDocumentPrivate>())
{
    // A device that the caller has already opened keeps its mode and its position.
    if (!device->isOpen())
        device->open(QIODevice::ReadOnly);
    d->device = device;
    d->stream = std::make_unique<ZTdrStreamReader>(device);
    // The scan runs within the constructor, so the getters for the head have their values as soon
    // as the document exists.
    d->content = d->stream->scan();
}

// The order matters: closing the writer still writes the end of the recording to the device, and
// the stream reader works on that same device, so both must be done with it before it is deleted.
// A device with a parent is left open for its owner.
ZTdrDocument::~ZTdrDocument()
{
    closeWriter();
    d->stream.reset();
    if (d->device && !d->device->parent()) {
        d->device->close();
        delete d->device;
    }
}

void ZTdrDocument::setCalibrationDatabases(const QMap<QString, QList<ZCalibrationData>> &databases)
{
    // The new list replaces the old one of its type as a whole: registering one "cable" table
    // drops the cable tables from before and leaves "antenna" as it was.
    ZTdrContent::calibrationDatabases().insert(databases);
}

QStringList ZTdrDocument::calibrationLabelsOf(const QString &type)
{
    QStringList labels;
    // Trimmed as resolveCalibration() does for its comparison, so a recorded label can be looked
    // up in this list as it is. Labels that occur twice stay twice.
    for (const ZCalibrationData &table : ZTdrContent::calibrationDatabases().value(type))
        labels << table.label().trimmed();
    return labels;
}

QString ZTdrDocument::profile() const
{
    return d->content.profile;
}

ZCalibrationData ZTdrDocument::calibration(const QString &type) const
{
    return d->content.calibrations.value(type);
}

QString ZTdrDocument::calibrationLabel(const QString &type) const
{
    return d->content.calibrationLabels.value(type);
}

QStringList ZTdrDocument::calibrationTypes() const
{
    // Taken from the labels and not from the tables, so a type whose label matched no registered
    // table is listed too. The order is that of the map's keys.
    return d->content.calibrationLabels.keys();
}

double ZTdrDocument::manualCalibrationOffset() const
{
    return d->content.manualCalibrationOffset;
}

QString ZTdrDocument::unreadSuppressionMode() const
{
    return d->content.unreadSuppressionMode;
}

QString ZTdrDocument::unreadTimeZone() const
{
    return d->content.unreadTimeZone;
}

QString ZTdrDocument::unreadManualCalibration() const
{
    return d->content.unreadManualCalibration;
}

int ZTdrDocument::suppressionMode() const
{
    return d->content.suppressionMode;
}

QMap<QString, QString> ZTdrDocument::recordingMetadata() const
{
    return d->content.metadata;
}

QMap<QString, QString> ZTdrDocument::settings() const
{
    return d->content.settings;
}

QMap<QString, QString> ZTdrDocument::unreadVariables() const
{
    return d->content.unreadVariables;
}

QStringList ZTdrDocument::namelessVariables() const
{
    return d->content.namelessVariables;
}

QStringList ZTdrDocument::namelessUserdata() const
{
    return d->content.namelessUserdata;
}

QMap<QString, QString> ZTdrDocument::rewrittenVariables() const
{
    return d->content.rewrittenVariables;
}

QMap<QString, QString> ZTdrDocument::rewrittenSettings() const
{
    return d->content.rewrittenSettings;
}

QMap<QString, QString> ZTdrDocument::rewrittenTimes() const
{
    return d->content.rewrittenTimes;
}

QMap<QString, QString> ZTdrDocument::rewrittenUserdata() const
{
    return d->content.rewrittenUserdata;
}

QStringList ZTdrDocument::passedOverSections() const
{
    return d->content.passedOverSections;
}

QList<std::pair<QString, QString>> ZTdrDocument::unplacedDeviceInformation() const
{
    return d->content.unplacedInformation;
}

QMap<QString, double> ZTdrDocument::variables() const
{
    return d->content.variables;
}

QStringList ZTdrDocument::deviceInformation() const
{
    return d->content.deviceInformation;
}

QDateTime ZTdrDocument::recordingStartDate() const
{
    ZTdrFormat::SweepClock clock;
    clock.adopt(d->content);
    return clock.readIso(d->content.startText);
}

// Where summer time ends during the recording, the hour of local times that comes twice is read in the order of the
// file: the stop is the first of its instants that does not lie before the start.
QDateTime ZTdrDocument::recordingStopDate() const
{
    ZTdrFormat::SweepClock clock;
    clock.adopt(d->content);
    // The result is dropped on purpose: the call lets the clock know the start before it reads the
    // stop. Say clocks go back from 03:00 to 02:00, and a recording starts at 02:50 summer time
    // and stops at 02:10. The first 02:10 lies before the start, so the second is taken, 20
    // minutes after it.
    clock.readIso(d->content.startText);
    return clock.readIso(d->content.stopText);
}

QTimeZone ZTdrDocument::timeZone() const
{
    return ZTdrFormat::recordingZone(d->content);
}

ZTdrDocument::ReadFault ZTdrDocument::readFault() const
{
    return d->content.fault;
}

QString ZTdrDocument::readFaultText(const QString &fileName) const
{
    const ReadFault &fault = d->content.fault;
    // Numbers are made into strings so that one arg() call can fill all places in a single pass. A
    // file named "run%2" then keeps its "%2", where chained calls would put the line number into
    // it.
    const QString line = QString::number(fault.line);
    const QString sweeps = QString::number(sweepCount());
    switch (fault.kind) {
    case ReadFault::None:
        break;
    case ReadFault::Unfinished: {
        QString text =
            tr("The recording %1 was never closed; it ends at line %2. Sweeps read: %3.").arg(fileName, line, sweeps);
        // The reason is compared with the reader's own constants, so these must stay the same text
        // on both sides, or the added explanation silently disappears.
        if (fault.reason == QLatin1String(ZTdrFormat::ZeroBytesReason))
            text += QLatin1Char(' ')
                  + tr("Zero bytes stand in place of the rest of the file from there, as a power cut or a full disk "
                       "leaves it.");
        return text;
    }
    case ReadFault::Damaged: {
        QString text = tr("The recording %1 is damaged at line %2 (%3) and was read only up to there. Sweeps read: %4.")
                           .arg(fileName, line, fault.reason, sweeps);
        // An accented letter typed into the head by an editor that saves as Latin-1 stops the reading as damage does.
        if (fault.reason == QLatin1String(ZTdrFormat::BadEncodingReason))
            text += QLatin1Char(' ')
                  + tr("A byte on that line is not UTF-8, as a file saved as Latin-1 holds one for each accented "
                       "letter: saved as UTF-8, such a file is read whole.");
        // As "copy /b" or cat leaves two recordings, such as two parts of one measurement.
        if (fault.reason == QLatin1String(ZTdrFormat::SecondDocumentReason))
            text += QLatin1Char(' ')
                  + tr("Another recording begins on that line, as where two files were joined into one: read each "
                       "file on its own.");
        return text;
    }
    }
    return {};
}

ZTdrDocument::ReadDamage ZTdrDocument::readDamage() const
{
    // A stream's counts grow as its sweeps are read, so the answer can change between two calls.
    // Without a stream the counts in the content are complete.
    ReadDamage damage = d->stream ? d->stream->damage() : d->content.damage;
    // What the scan found among the root's children and in the head, before what the sweeps read so far hold.
    QList<Misnamed> misnamed = d->content.misnamed;
    // Equality looks at name, parent and kind alone. A slip that both lists hold is thus reported
    // once, with the nearest names and flags that the scan gave it.
    for (const Misnamed &name : std::as_const(damage.misnamed)) {
        if (!misnamed.contains(name))
            misnamed.append(name);
    }
    damage.misnamed = misnamed;
    return damage;
}

QString ZTdrDocument::readDamageText(const QString &fileName) const
{
    const ReadDamage damage = readDamage();
    QStringList parts;
    // Zero adds nothing, so a sound recording leaves the list empty. One takes the singular text
    // as it stands, and 3 puts "3" into the plural one.
    const auto count = [&parts](int n, const QString &one, const QString &many) {
        if (n > 0)
            parts << (n == 1 ? one : many.arg(n));
    };
    count(damage.leftOutSweeps, tr("1 sweep whose levels do not fit its frequencies was left out"),
          tr("%1 sweeps whose levels do not fit their frequencies were left out"));
    count(damage.shortSweeps, tr("1 sweep cut short was read over the points it has"),
          tr("%1 sweeps cut short were read over the points they have"));
    count(damage.unreadableItems, tr("1 level that is no number was read as no level"),
          tr("%1 levels that are no number were read as no level"));
    count(damage.unknownUnitSweeps, tr("1 sweep whose levels are in no known unit was left out"),
          tr("%1 sweeps whose levels are in no known unit were left out"));
    count(damage.frequenciesUnreadSweeps, tr("1 sweep whose frequencies could not be read was left out"),
          tr("%1 sweeps whose frequencies could not be read were left out"));
    count(damage.gainsUnreadSweeps, tr("1 sweep whose antenna gains could not be read was left out"),
          tr("%1 sweeps whose antenna gains could not be read were left out"));
    count(damage.gainsMissingSweeps,
          tr("1 sweep goes by frequencies written without their antenna gains, where the sweeps before hold gains, "
             "and was read without gains"),
          tr("%1 sweeps go by frequencies written without their antenna gains, where the sweeps before hold gains, "
             "and were read without gains"));
    // "no number" would leave the reader to find what of "-91,6" is none.
    count(damage.sweepsWrittenWithCommas,
          tr("the lists of 1 sweep are written with commas (\"-91,6\", or \"-91.6, -87.0\"), where a recording has a "
             "decimal point and a semicolon between items"),
          tr("the lists of %1 sweeps are written with commas (\"-91,6\", or \"-91.6, -87.0\"), where a recording has "
             "a decimal point and a semicolon between items"));
    // Like the count of commas, this one overlaps the counts further up: a sweep left out for its
    // blanks appears in both parts, so the numbers must not be added up.
    count(damage.sweepsWrittenWithBlanks,
          tr("the lists of 1 sweep have blanks between their numbers (\"-91.6 -87.0\"), where a recording has a "
             "semicolon between items"),
          tr("the lists of %1 sweeps have blanks between their numbers (\"-91.6 -87.0\"), where a recording has a "
             "semicolon between items"));
    // The second of the two is lost without a trace of itself in what was read: a burst in its levels, or its time.
    if (damage.sweepsWithChildTwice == 1) {
        //: %1 is the name of an element of the recording, such as "Values".
        parts << tr("1 sweep holds its <%1> twice, as where the end of a sweep and the start of the next were lost "
                    "between them: the first was read, and the other left out with what it holds")
                     .arg(damage.firstChildTwice);
    } else if (damage.sweepsWithChildTwice > 1) {
        //: %2 is the name of an element of the recording, such as "Values".
        parts << tr("%1 sweeps hold an element of their own twice (the first: <%2>), as where the end of a sweep and "
                    "the start of the next were lost between them: the first of each was read, and the other left out "
                    "with what it holds")
                     .arg(QString::number(damage.sweepsWithChildTwice), damage.firstChildTwice);
    }
    count(damage.unreadPositionSweeps,
          tr("the position of 1 sweep was left out, as its latitude or longitude is missing, no number or no place"),
          tr("the positions of %1 sweeps were left out, as their latitude or longitude is missing, no number or no "
             "place"));
    count(damage.geoDataWrittenWithCommas,
          tr("the GPS data of 1 sweep is written with a decimal comma (\"4807,038\"), where a recording has a "
             "decimal point, and was not read"),
          tr("the GPS data of %1 sweeps is written with a decimal comma (\"4807,038\"), where a recording has a "
             "decimal point, and was not read"));
    // The text of the recording is put in last, so that nothing in it is taken for a place of the sentence.
    if (damage.geoDataUnreadSweeps == 1) {
        //: %1 is a name and a text of the recording, such as 'Barometer "1O13.25"'.
        parts << tr("the GPS data of 1 sweep holds a reading that is no number (%1), and it was not read")
                     .arg(damage.firstUnreadGeoNumber);
    } else if (damage.geoDataUnreadSweeps > 1) {
        //: %2 is a name and a text of the recording, such as 'Barometer "1O13.25"'.
        parts << tr("the GPS data of %1 sweeps holds readings that are no number (the first: %2), and they were not "
                    "read")
                     .arg(QString::number(damage.geoDataUnreadSweeps), damage.firstUnreadGeoNumber);
    }
    // The order of the tests matters: a misplaced name is dealt with first, as it has its own
    // wording for sweeps inside it, then other elements that hold sweeps, and last plain slips.
    // Several nearest names are joined with the closing and opening signs between them, so that
    // two fill "<%3>" as "<DeviceSettings> or <ProcessorSettings>".
    for (const Misnamed &name : damage.misnamed) {
        //: %1 is a name as the recording holds it, such as "Swepe", %2 the element that holds it, %3 the nearest
        //: name or names of the format.
        if (name.isMisplaced) {
            //: %1 is a name as the recording holds it, such as "Variable", %2 the element that holds it, %3 the
            //: element or elements that it belongs in.
            parts << (name.holdsSweeps ? tr("the element <%1> of <%2> belongs in <%3> and was left out, but for the "
                                            "sweeps inside it, which were read as sweeps of their own")
                                       : tr("the element <%1> of <%2> belongs in <%3> and was left out with what it "
                                            "holds"))
                         .arg(name.name, name.parent, name.nearest.join(QLatin1String("> or <")));
            continue;
        }
        // The sweeps inside it were read, each of its own, which "with what it holds" would deny.
        if (name.holdsSweeps) {
            parts << tr("the element <%1> of <%2> is none that a recording has there and was left out, but for the "
                        "sweeps inside it, which were read as sweeps of their own; the nearest is <%3>")
                         .arg(name.name, name.parent, name.nearest.join(QLatin1String("> or <")));
            continue;
        }
        // Attributes need quotes instead of angle brackets, in the sentence and in the joint
        // between the names alike.
        parts << (name.isAttribute ? tr("the attribute '%1' of <%2> is none that a recording has there and was left "
                                        "out; the nearest is '%3'")
                                         .arg(name.name, name.parent, name.nearest.join(QLatin1String("' or '")))
                                   : tr("the element <%1> of <%2> is none that a recording has there and was left out "
                                        "with what it holds; the nearest is <%3>")
                                         .arg(name.name, name.parent, name.nearest.join(QLatin1String("> or <"))));
    }
    // Slips found by the scan count here too, so a recording can be reported as damaged before any
    // sweep has been asked for.
    if (parts.isEmpty())
        return {};
    //: %1 is a file name, %2 a list such as "2 sweeps ... were left out; 3 levels ... as no level".
    return tr("The recording %1 is damaged: %2.").arg(fileName, parts.join(QStringLiteral("; ")));
}

int ZTdrDocument::sweepCount() const
{
    // When reading on demand the sweeps are not in the content, so its list must not be used for
    // the count.
    return d->readsOnDemand() ? d->stream->sweepCount() : d->content.sweeps.size();
}

ZSweep ZTdrDocument::sweepAt(int index)
{
    // QList::value() gives a default-made sweep for a negative index or one past the end, where
    // operator[] would require a valid one.
    return d->readsOnDemand() ? d->stream->sweepAt(index) : d->content.sweeps.value(index);
}

void ZTdrDocument::setReadsAhead(bool readsAhead)
{
    if (d->stream)
        d->stream->setReadsAhead(readsAhead);
}

void ZTdrDocument::clear()
{
    // The suppression mode is the one value of the content that outlives the reset; without this
    // it would fall back to NoSuppression. Writer, stream and device are not touched, but the
    // databases are emptied for every document, since they are static.
    const int suppressionMode = d->content.suppressionMode;
    d->content = {};
    d->content.suppressionMode = suppressionMode;
    ZTdrContent::calibrationDatabases().clear();
}

bool ZTdrDocument::setOutputDevice(QIODevice *device)
{
    if (!d->writer)
        return false;
    // Set before any test, so that null makes the document let go of a lent device, which the
    // destructor then leaves alone. The writer is not detached by this, hence closeWriter() has to
    // come first. A device that fails to open is held all the same.
    d->device = device;
    // A device that is already writable is used in the mode it has. Text mode, which turns line
    // ends into those of the platform, applies only where it is opened here.
    if (!device || !(device->isWritable() || device->open(QIODevice::WriteOnly | QIODevice::Text)))
        return false;
    d->writer->attach(device);
    return true;
}

void ZTdrDocument::addMetadata(const QMap<QString, QString> &metadata)
{
    // The entries wait in the content until a head is written; added after startWriter(), they are
    // not in the head already written.
    if (d->writer)
        d->content.metadata.insert(metadata);
}

void ZTdrDocument::startWriter()
{
    if (!d->writer)
        return;
    // Everything up to the call of writeHead() must be set first, as the head is made from the
    // content. The stop is cleared so that a second recording from the same document does not
    // carry the end of the first. The offset is in seconds, such as 7200 for two hours ahead of
    // UTC.
    d->content.startText = currentTimeText();
    d->content.stopText.clear();
    d->content.timeZoneId = QString::fromLatin1(QTimeZone::systemTimeZoneId());
    d->content.timeZoneOffset = QDateTime::currentDateTime().offsetFromUtc();
    d->settingsWritten = true;
    d->writer->writeHead(d->content);
}

void ZTdrDocument::writeSweep(const ZSweep &sweep)
{
    if (!d->writer)
        return;
    writeWithListsIfNeeded(*d->writer, sweep);

    QList<ZSweep> &history = d->content.sweeps;
    // The sweep is kept whether or not the writer could store it. The list grows by one and
    // shrinks by one, so it stays at 11 once it is full.
    history.append(sweep);
    if (history.size() > HistorySize)
        history.removeFirst();
}

void ZTdrDocument::writeSweep(const ZSweep &sweep, bool withFrequencies, bool withAntennaGain)
{
    // The caller alone decides on the lists here; needsLists() is not asked. As the sweep does not
    // enter the history, writeSweeps() will not repeat it.
    if (d->writer)
        d->writer->writeSweep(sweep, withFrequencies, withAntennaGain);
}

int ZTdrDocument::writeSweeps()
{
    const QList<ZSweep> &sweeps = d->content.sweeps;
    // The first sweep is forced to carry its lists, because those it relies on may have gone out
    // with a sweep no longer kept. After 30 sweeps over the same frequencies the history holds 20
    // to 30, while the lists were written with the first. The later ones get lists only on a
    // change.
    for (int i = 0; d->writer && i < sweeps.size(); ++i)
        writeWithListsIfNeeded(*d->writer, sweeps[i], i == 0);
    // This is the number kept, even where there is no writer; hasWriteError() tells of a loss. The
    // history is not emptied, so another call writes the same sweeps again.
    return sweeps.size();
}

void ZTdrDocument::closeWriter()
{
    // Finishing detaches the writer, so a second call, such as the destructor's after an explicit
    // one, ends here and leaves the stop time as it was.
    if (!d->writer || !d->writer->isAttached())
        return;
    // The stop time has to be in the content before finish(), which is handed that content to end
    // the recording.
    d->content.stopText = currentTimeText();
    d->writer->finish(d->content);
}

bool ZTdrDocument::hasWriteError() const
{
    // Without a writer the answer is false, so a document opened for reading never reports a loss.
    return d->writer && d->writer->hasFailed();
}
