#include "core/processing/levelcalibration/zlevelcalibrationdata.h"
#include "core/processing/levelcalibration/zlevelmatrix_p.h"
#include "core/processing/limits/zlimit.h"
#include "core/processing/profiles/zprofile.h"
#include "core/processing/suppression/zpeaksuppressioncustom.h"
#include "core/recording/replay/zreferencesweep.h"
#include "core/recording/replay/zreplayprocessor.h"
#include "core/recording/tdr/ztdrdocument.h"
#include "core/types/zcalibrationdata.h"
#include "core/types/zsweep.h"
#include "core/util/zdomutil.h"
#include "data/channels/zchannelinfo.h"
#include "data/geo/zgeodataprocessor.h"
#include "data/markers/zspectrummarkerlist.h"
#include "data/models/zlimitmodel.h"
#include "fuzz/fuzztargets.h"
#include "fuzz/mapcheck.h"
#include "fuzz/tempfile.h"
#include "gui/editors/limits/zlimitrange_p.h"

#include <QBuffer>
#include <QDomDocument>
#include <QFile>
#include <QScopeGuard>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace {

/// A buffer that reads @p bytes, as an opened file would.
class InputBuffer : public QBuffer
{
public:
    explicit InputBuffer(const QByteArray &bytes)
    {
        m_bytes = bytes;
        setBuffer(&m_bytes);
        open(QIODevice::ReadOnly);
    }

private:
    QByteArray m_bytes;
};

/// The same as a pipe or a socket, which the reader cannot seek in: it streams what it reads.
class PipeInput : public QIODevice
{
public:
    PipeInput(const QByteArray &bytes, QObject *parent)
        : QIODevice(parent)
        , m_bytes(bytes)
    {
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_bytes.size() - m_taken + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = std::min(maxSize, qint64(m_bytes.size() - m_taken));
        std::copy_n(m_bytes.constData() + m_taken, count, data);
        m_taken += int(count);
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const QByteArray m_bytes;
    int m_taken = 0;
};

/// The bits of @p value, so that two levels that are no number compare too.
quint64 bitsOf(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

/// Reads every sweep of @p document, as a replay does, and gives what was read: its sweeps to the bit, the damage
/// that reading them found, and the times of the head.
QByteArray readSweeps(ZTdrDocument *document)
{
    if (!document)
        return {};
    QByteArray read;
    const auto add = [&read](auto number) { read += QByteArray::number(number) + ' '; };
    for (int i = 0; i < document->sweepCount(); ++i) {
        const ZSweep sweep = document->sweepAt(i);
        read += sweep.startTime().toString(Qt::ISODateWithMs).toLatin1() + ' '
              + sweep.stopTime().toString(Qt::ISODateWithMs).toLatin1() + ' ';
        add(bitsOf(sweep.geoData().latitude));
        add(bitsOf(sweep.geoData().longitude));
        for (const ZMeasurementValue &point : sweep) {
            add(point.frequency.intValue(ZFrequency::Hz));
            add(bitsOf(point.value));
            add(point.unit);
            add(bitsOf(point.antennaGain));
        }
        read += '\n';
    }
    const ZTdrDocument::ReadDamage damage = document->readDamage();
    for (const int count : {damage.leftOutSweeps, damage.shortSweeps, damage.unreadableItems, damage.unknownUnitSweeps,
                            damage.gainsUnreadSweeps, damage.frequenciesUnreadSweeps, damage.gainsMissingSweeps,
                            damage.sweepsWrittenWithCommas, damage.sweepsWrittenWithBlanks, damage.sweepsWithChildTwice,
                            damage.unreadPositionSweeps, damage.geoDataWrittenWithCommas, damage.geoDataUnreadSweeps,
                            int(damage.misnamed.size())})
        add(count);
    document->recordingMetadata();
    document->settings();
    document->variables();
    read += document->recordingStartDate().toString(Qt::ISODateWithMs).toLatin1() + ' '
          + document->recordingStopDate().toString(Qt::ISODateWithMs).toLatin1();
    return read;
}

/// The sweeps of @p document that hold points, as a recorder writes them, in bare "Sweep" elements. A recorder gets no
/// sweep without points from an analyser, and a reader takes one for a sweep whose levels were lost.
QByteArray rewritten(ZTdrDocument &document)
{
    QBuffer written;
    written.open(QIODevice::WriteOnly);
    int sweeps = 0;
    {
        ZTdrDocument writer;
        writer.setOutputDevice(&written);
        for (int i = 0; i < document.sweepCount(); ++i) {
            if (const ZSweep sweep = document.sweepAt(i); !sweep.isEmpty()) {
                writer.writeSweep(sweep);
                ++sweeps;
            }
        }
        writer.closeWriter();
        writer.setOutputDevice(nullptr);
    }
    return sweeps > 0 ? written.data() : QByteArray();
}

/// What a reader of @p sweeps, without a head, reads of them in an element of their own.
QByteArray readFragment(const QByteArray &sweeps, std::unique_ptr<ZTdrDocument> *document)
{
    InputBuffer buffer("<Sweeps>" + sweeps + "</Sweeps>");
    document->reset(ZTdrDocument::fromXml(&buffer, true));
    return readSweeps(document->get());
}

} // namespace

// As a recording, as a fragment of sweeps, and as a recording that streams, from a file too large to be read whole
// and from a pipe. The three readers of a recording read the same sweeps and find the same damage.
void FuzzTargets::recording(const QByteArray &bytes)
{
    QByteArray whole;
    for (const bool fragment : {false, true}) {
        InputBuffer buffer(bytes);
        const std::unique_ptr<ZTdrDocument> document(ZTdrDocument::fromXml(&buffer, fragment));
        const QByteArray read = readSweeps(document.get());
        if (fragment || !document)
            continue;
        whole = read;
        if (rewritten(*document).isEmpty())
            continue;
        // What a recorder writes of the sweeps read, a reader reads without damage, and as often as it is written.
        std::unique_ptr<ZTdrDocument> once;
        const QByteArray readOnce = readFragment(rewritten(*document), &once);
        if (!once || !once->readDamage().isEmpty())
            qFatal("The sweeps of a recording written again read as damaged: %s",
                   qPrintable(once ? once->readDamageText(QStringLiteral("written")) : ZTdrDocument::lastError()));
        std::unique_ptr<ZTdrDocument> twice;
        if (readFragment(rewritten(*once), &twice) != readOnce)
            qFatal("The sweeps of a recording written again read otherwise each time");
    }
    // The streams read the head of a recording pasted inside this one too, as they take every head that they meet.
    if (whole.isEmpty() || bytes.count("<TrqDataRecording") > 1)
        return;
    // A streaming document keeps the device, and deletes it unless it has a parent.
    auto *buffer = new InputBuffer(bytes);
    const std::unique_ptr<ZTdrDocument> streamed = std::make_unique<ZTdrDocument>(buffer);
    if (readSweeps(streamed.get()) != whole)
        qFatal("The stream reader reads a recording otherwise than the whole reader");
    QObject owner;
    auto *pipe = new PipeInput(bytes, &owner);
    const std::unique_ptr<ZTdrDocument> piped(ZTdrDocument::fromXml(pipe));
    if (readSweeps(piped.get()) != whole)
        qFatal("A recording from a pipe is read otherwise than from a file");
}

// Calibration tables as the registry reads them. What the registry saves of them, it must read back as it saved them.
// The first saving may change them: a character that XML cannot hold does not stay in a label.
void FuzzTargets::calibrationXml(const QByteArray &bytes)
{
    QList<ZCalibrationData> objects;
    ZCalibrationData::readAll(writeFuzzFile(bytes, QStringLiteral(".xml")), objects, ZCalibrationData::Antenna);
    for (const ZCalibrationData &object : qAsConst(objects))
        object.valueAt(ZFrequency(1.0, ZFrequency::GHz));

    const auto saved = [](const QList<ZCalibrationData> &tables, const QString &name) {
        const QString path = fuzzFolder() + QLatin1Char('/') + name;
        if (!ZCalibrationData::saveAll(path, tables))
            qFatal("Calibration tables cannot be saved");
        QList<ZCalibrationData> read;
        ZCalibrationData::readAll(path, read, ZCalibrationData::Cable);
        return std::make_pair(readFuzzFile(path), read);
    };
    const auto [first, again] = saved(objects, QStringLiteral("first.xml"));
    if (saved(again, QStringLiteral("second.xml")).first != first)
        qFatal("Calibration tables saved, read and saved again are saved otherwise");

    // Saved over the file that they were read from, as the registry saves an edit, the tables read back as saved
    // anew, whatever else of the file is kept.
    const QString over = writeFuzzFile(bytes, QStringLiteral(".xml"));
    if (!ZCalibrationData::saveOver(over, objects))
        qFatal("Calibration tables cannot be saved over their file");
    QList<ZCalibrationData> kept;
    ZCalibrationData::readAll(over, kept, ZCalibrationData::Cable);
    const auto same = [](const ZCalibrationData &one, const ZCalibrationData &other) {
        return one.label() == other.label() && one.level() == other.level();
    };
    if (!std::equal(kept.begin(), kept.end(), again.begin(), again.end(), same))
        qFatal("Calibration tables saved over their file read back otherwise");

    // So do they where the first table is renamed, as the editor renames one, to a label that no other has.
    if (objects.isEmpty())
        return;
    const QString oldLabel = objects.first().label();
    const QString newLabel = oldLabel + QStringLiteral(" (renamed)");
    if (std::any_of(objects.cbegin(), objects.cend(),
                    [&](const ZCalibrationData &one) { return one.label() == newLabel; }))
        return;
    QList<ZCalibrationData> renamed = objects;
    renamed.first().setLabel(newLabel);
    const QString renamedFile = writeFuzzFile(bytes, QStringLiteral(".xml"));
    if (!ZCalibrationData::saveOver(renamedFile, renamed, {{oldLabel, newLabel}}))
        qFatal("Calibration tables cannot be saved over their file with one renamed");
    QList<ZCalibrationData> keptRenamed;
    ZCalibrationData::readAll(renamedFile, keptRenamed, ZCalibrationData::Cable);
    // Saved, the new label loses what the old one lost, as a character that XML cannot hold.
    const bool renamedFirst = !keptRenamed.isEmpty() && !again.isEmpty()
                           && keptRenamed.first().label() == again.first().label() + QStringLiteral(" (renamed)");
    if (renamedFirst)
        keptRenamed.first().setLabel(again.first().label());
    if (!renamedFirst || !std::equal(keptRenamed.begin(), keptRenamed.end(), again.begin(), again.end(), same))
        qFatal("Calibration tables saved over their file with one renamed read back otherwise");
}

// A table imported from CSV, and exported again as the calibration editor does: an export reads back as it was written.
void FuzzTargets::calibrationCsv(const QByteArray &bytes)
{
    InputBuffer buffer(bytes);
    const ZCalibrationData object =
        ZCalibrationData::fromCsv(&buffer, ZFrequency::AutoUnit, QStringLiteral("input"), ZCalibrationData::Antenna);
    object.valueAt(ZFrequency(1.0, ZFrequency::GHz));

    const auto exported = [](const ZCalibrationData &table) {
        QBuffer text;
        if (table.exportAsCsv(&text, ZFrequency::AutoUnit) == ZCalibrationData::CsvWriteError)
            qFatal("A calibration table cannot be exported");
        return text.data();
    };
    // Beyond what any analyser measures, a frequency read through a double keeps no longer to the hertz, and a table
    // is written to the tenth of a hertz.
    if (!object.level().isEmpty() && object.end() > ZFrequency(1.0, ZFrequency::THz))
        return;
    const QList<ZFrequency> frequencies = object.level().keys();
    // A hair below 0 Hz, as "-0.00000000000000000001", compares as 0 Hz and is written "-0".
    const auto inTenths = [](const ZFrequency &frequency) {
        return ZFrequency(frequency.intValue(ZFrequency::dHz), ZFrequency::dHz) == frequency
            && (frequency.wholeHertz() != 0 || frequency.fraction() >= 0.0);
    };
    if (!std::all_of(frequencies.begin(), frequencies.end(), inTenths))
        return;
    const QByteArray first = exported(object);
    InputBuffer firstInput(first);
    const ZCalibrationData again =
        ZCalibrationData::fromCsv(&firstInput, ZFrequency::AutoUnit, QStringLiteral("other"), ZCalibrationData::Cable);
    if (exported(again) != first)
        qFatal("A calibration table exported and imported again is exported otherwise");
}

void FuzzTargets::limits(const QByteArray &bytes)
{
    QList<const ZLimit *> limits;
    ZLimit::readAll(writeFuzzFile(bytes, QStringLiteral(".xml")), limits);
    for (const ZLimit *limit : qAsConst(limits)) {
        limit->checkPointFrequencies();
        limit->value(ZFrequency(1.0, ZFrequency::GHz));
        delete limit;
    }
}

// A profile as the registry reads it. What the profile editor saves of it, it must read back as it saved it; the first
// saving may change it, as it writes each setting with six decimals.
void FuzzTargets::profile(const QByteArray &bytes)
{
    const std::unique_ptr<ZProfile> profile(ZProfile::fromFile(writeFuzzFile(bytes, QStringLiteral(".profile"))));
    // Beyond what any analyser measures, a band's frequency written with all its digits keeps no longer to them.
    constexpr double HighestTerahertz = 1.0;
    if (!profile || profile->begin().absFloatValue(ZFrequency::THz) > HighestTerahertz
        || profile->end().absFloatValue(ZFrequency::THz) > HighestTerahertz)
        return;
    const auto resaved = [](const ZProfile &from, const QString &name) {
        const QString path = fuzzFolder() + QLatin1Char('/') + name;
        if (!from.saveToFile(path))
            qFatal("A profile cannot be saved");
        std::unique_ptr<ZProfile> read(ZProfile::fromFile(path));
        if (!read)
            qFatal("A profile that was saved cannot be read");
        return std::make_pair(readFuzzFile(path), std::move(read));
    };
    const auto first = resaved(*profile, QStringLiteral("first.profile"));
    const auto second = resaved(*first.second, QStringLiteral("second.profile"));
    if (resaved(*second.second, QStringLiteral("third.profile")).first != second.first)
        qFatal("A profile saved, read and saved again is saved otherwise");
}

// A custom peak suppression file as the processor reads it, and what it tells of the file. A window that holds no
// frequency, or a height that is no number, suppresses nothing or everything without being seen: the file's slips
// name it.
void FuzzTargets::suppression(const QByteArray &bytes)
{
    InputBuffer buffer(bytes);
    ZPeakSuppressionCustom suppression(nullptr, &buffer);

    QDomDocument document;
    if (!ZDomUtil::setContent(document, bytes))
        return;
    const ZPeakSuppressionCustom::Configurations read = ZPeakSuppressionCustom::parseConfig(document.documentElement());
    bool unseen = false;
    for (const ZPeakSuppressionCustom::DeviceConfig &config : read) {
        for (const ZPeakSuppressionCustom::Points &points : config) {
            unseen = unseen || std::any_of(points.cbegin(), points.cend(), [](const auto &point) {
                         return !(point.width > ZFrequency()) || !std::isfinite(point.maxPeak);
                     });
        }
    }
    if (unseen && ZPeakSuppressionCustom::slipsInFile(writeFuzzFile(bytes, QStringLiteral(".xml"))).isEmpty())
        qFatal("A spur of a peak suppression file that suppresses nothing is not told");
}

// A level matrix as the calibration panel loads it from its cache, and the offsets that it then gives. The input is
// read as it stands, and once more as a whole matrix: its head, and then the bytes after the head over and over, so
// that a short input reaches what follows a good head too. A matrix that was read is written again with its cells as
// they were read.
void FuzzTargets::levelMatrix(const QByteArray &bytes)
{
    static ZLevelCalibrationData data; // A matrix takes megabytes.
    data.unserializeMatrix(writeFuzzFile(bytes, QStringLiteral(".matrix")), true);

    constexpr int HeadBytes = 66; // What QDataStream makes of the head: its floats are written as doubles.
    constexpr qint64 WholeBytes = HeadBytes + ZLevelMatrix::RowCount * ZLevelMatrix::ColumnCount;
    const QByteArray cells = bytes.mid(HeadBytes);
    if (cells.isEmpty())
        return;
    QByteArray whole = bytes.left(HeadBytes);
    whole.reserve(int(WholeBytes + cells.size()));
    while (whole.size() < WholeBytes)
        whole += cells;
    whole.truncate(int(WholeBytes));
    if (!data.unserializeMatrix(writeFuzzFile(whole, QStringLiteral(".matrix")), true))
        return;

    // The head is written as it should be: its floats are read as floats, and a double near one reads as it.
    const QString copy = fuzzFolder() + QStringLiteral("/copy.matrix");
    if (!data.serializeMatrix(copy) || readFuzzFile(copy).mid(HeadBytes) != whole.mid(HeadBytes))
        qFatal("A level matrix is not written as it was read");
    for (const double megahertz : {-1.0, 0.0, 0.5, 900.0, 9'999.0, 10'000.0, 1e9})
        for (const double level : {-1e9, -200.0, -120.25, 0.0, 99.5, 1e9, qQNaN()})
            data.offset(ZFrequency(megahertz, ZFrequency::MHz), level);
    data.fillDown(0, ZLevelCalibrationData::MAX_FREQ_INDEX);
    data.fillUp(0, ZLevelCalibrationData::MAX_FREQ_INDEX);
}

// A level calibration setup as the editor loads it. What the editor stores of it, it must load again as it stored it;
// the first storing may change it.
void FuzzTargets::levelComponents(const QByteArray &bytes)
{
    ZLevelCalibrationData data;
    if (!data.loadComponents(writeFuzzFile(bytes, QStringLiteral(".xml")), false, false))
        return;
    const auto stored = [](ZLevelCalibrationData &from, const QString &name) {
        const QString path = fuzzFolder() + QLatin1Char('/') + name;
        if (!from.storeComponents(path))
            qFatal("A level calibration setup cannot be stored");
        return path;
    };
    const QString first = stored(data, QStringLiteral("first.xml"));
    ZLevelCalibrationData again;
    if (!again.loadComponents(first, false, false))
        qFatal("A level calibration setup that was stored cannot be loaded");
    const QString second = stored(again, QStringLiteral("second.xml"));
    ZLevelCalibrationData third;
    if (!third.loadComponents(second, false, false))
        qFatal("A level calibration setup that was stored cannot be loaded");
    if (readFuzzFile(stored(third, QStringLiteral("third.xml"))) != readFuzzFile(second))
        qFatal("A level calibration setup loaded and stored again is stored otherwise");
}

// The channel plan of a profile, read as the registry reads it, and with its channels, as a view lays it out.
// The plan is then written into the profile as the profile editor writes it, saved and read again: once written, it
// reads back as it was written.
void FuzzTargets::channelXml(const QByteArray &bytes)
{
    const std::unique_ptr<ZProfile> profile(ZProfile::fromFile(writeFuzzFile(bytes, QStringLiteral(".profile"))));
    ZChannelInfo plans;
    ZChannelInfo::fromProfile(profile.get(), &plans, /*expandMirrors=*/true, /*expandDefinitions=*/false);
    plans.processChannelDefinitions(true, true);
    plans.stackedChannels();
    if (!profile)
        return;

    // The copies of a mirrored plan come before it.
    const auto plan = [](const ZChannelInfo &root) { return root.child(root.childCount() - 1); };
    const auto resaved = [&profile, &plan](const ZChannelInfo &root, const QString &name) {
        auto read = std::make_unique<ZChannelInfo>();
        QDomDocument document;
        QDomElement overlay = plan(root)->toDomNode(&document);
        overlay.setTagName(ZProfile::Tag::display);
        ZProfile copy(profile->toElement());
        copy.setChannelData(overlay);
        const QString path = fuzzFolder() + QLatin1Char('/') + name;
        if (!copy.saveToFile(path))
            qFatal("A profile with a channel plan cannot be saved");
        const std::unique_ptr<ZProfile> loaded(ZProfile::fromFile(path));
        if (!loaded || !ZChannelInfo::fromProfile(loaded.get(), read.get(), true, false) || !plan(*read))
            qFatal("A channel plan that was saved cannot be read");
        read->processChannelDefinitions(false, true);
        return read;
    };
    ZChannelInfo original;
    if (!ZChannelInfo::fromProfile(profile.get(), &original, true, false) || !plan(original))
        return;
    original.processChannelDefinitions(false, true);
    const std::unique_ptr<ZChannelInfo> first = resaved(original, QStringLiteral("first.profile"));
    const std::unique_ptr<ZChannelInfo> second = resaved(*first, QStringLiteral("second.profile"));
    if (!(*plan(*second) == *plan(*first)))
        qFatal("A channel plan saved, read and saved again reads otherwise");
}

// An EFIS list as the profile editor imports it, under a node of its own, which it then keeps in the profile's plan:
// written as a range and read again, it reads as imported, unless the import told of rows that it read otherwise
// than written.
void FuzzTargets::efis(const QByteArray &bytes)
{
    InputBuffer buffer(bytes);
    ZChannelInfo list(nullptr, ZChannelInfo::Generic, ZFrequency(), ZFrequency(), QStringLiteral("EFIS data"), true);
    QStringList unread;
    QStringList undated;
    QStringList incomplete;
    QStringList splitQuoted;
    if (!ZChannelInfo::fromEfisCSV(&buffer, &list, &unread, &undated, &incomplete, &splitQuoted)
        || !(unread + undated + incomplete + splitQuoted).isEmpty())
        return;
    // Beyond what any analyser measures, a frequency written with all its digits keeps no longer to them, one below
    // 1 Hz takes a bound of 0 Hz for none, and one of a fraction of a hertz, as no list holds, is written rounded.
    const std::function<bool(const ZChannelInfo &)> measurable = [&measurable](const ZChannelInfo &node) {
        const auto inRange = [](const ZFrequency &frequency) {
            return frequency.isNull()
                || (frequency >= ZFrequency(1, ZFrequency::Hz) && frequency <= ZFrequency(1.0, ZFrequency::THz)
                    && frequency.fraction() == 0.0);
        };
        if (!inRange(node.beginFrequency()) || !inRange(node.endFrequency()))
            return false;
        for (int i = 0; i < node.childCount(); ++i) {
            if (!measurable(*node.child(i)))
                return false;
        }
        return true;
    };
    if (!measurable(list))
        return;
    QDomDocument document;
    const QDomElement range = list.toDomNode(&document);
    ZChannelInfo parent;
    const QList<ZChannelInfo *> read = ZChannelInfo::processXmlElement(&range, &parent, true, false, false);
    if (read.isEmpty() || !(*read.last() == list)) {
        document.appendChild(range);
        std::fprintf(stderr, "%s\n", document.toByteArray().constData());

        qFatal("An imported EFIS list written into a plan reads otherwise");
    }
}

// A GPX track as the desktop program's map export reads it, and the map that it makes of the track alone.
void FuzzTargets::gpx(const QByteArray &bytes)
{
    InputBuffer buffer(bytes);
    ZGeoDataProcessor processor;
    processor.loadGpxDocument(&buffer);
    checkMapOfFixes(processor, processor.trackPointCount() - processor.passedOverTrackPointCount());
}

namespace {

/// What a list holds of each of its markers, in its order, with the position of its reference marker.
QStringList markersOf(const ZSpectrumMarkerList &list)
{
    QStringList markers;
    for (int position = 0; position < list.listcount(); ++position) {
        const ZSpectrumMarker *marker = list.at(position);
        markers << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(int(marker->type()))
                       .arg(marker->trace())
                       .arg(marker->targetFrequency().intValue(ZFrequency::Hz))
                       .arg(int(marker->displayOptions()))
                       .arg(marker->isEnabled())
                       .arg(list.indexOf(marker->referenceMarker()));
    }
    return markers;
}

} // namespace

// A file of marker setups as the marker editor and the spectrum view read it, each setup in turn. A setup that was
// read is stored as the editor stores it, and read from there as it was, without a word of anything read otherwise
// than written; and where nothing was told of it, each marker's frequency is that which its entry gives.
void FuzzTargets::markerSetups(const QByteArray &bytes)
{
    // QSettings keeps what it read of a file by its path, and reads it again only where its size or time changed:
    // each input has paths of its own.
    static int input = 0;
    ++input;
    const QString path = fuzzFolder() + QStringLiteral("/setups-%1.ini").arg(input);
    const QString storedPath = fuzzFolder() + QStringLiteral("/stored-%1.ini").arg(input);
    const auto cleanUp = qScopeGuard([&] {
        QFile::remove(path);
        QFile::remove(storedPath);
    });
    {
        QFile written(path);
        if (!written.open(QIODevice::WriteOnly) || written.write(bytes) != bytes.size())
            qFatal("Cannot write the setups");
    }
    QSettings file(path, QSettings::IniFormat);
    QSettings stored(storedPath, QSettings::IniFormat);
    for (const QString &name : file.childGroups()) {
        ZSpectrumMarkerList list;
        QStringList slips;
        if (!list.loadSetup(&file, name, &slips))
            continue;
        list.storeSetup(&stored, name);
        stored.sync();
        ZSpectrumMarkerList again;
        QStringList slipsAgain;
        QSettings storedAgain(storedPath, QSettings::IniFormat);
        if (!again.loadSetup(&storedAgain, name, &slipsAgain) || !slipsAgain.isEmpty()
            || markersOf(again) != markersOf(list)) {
            std::fprintf(stderr, "%s\n", qPrintable(slipsAgain.join(QLatin1Char('\n'))));
            qFatal("A marker setup stored and read again reads otherwise");
        }
        if (!slips.isEmpty())
            continue;

        QList<qint64> written;
        file.beginGroup(name);
        const int count = file.beginReadArray(QStringLiteral("Marker"));
        for (int entry = 0; entry < count; ++entry) {
            file.setArrayIndex(entry);
            written << file.value(QStringLiteral("TargetFrequency"), 0).toLongLong();
        }
        file.endArray();
        file.endGroup();
        QList<qint64> read;
        for (int position = 0; position < list.listcount(); ++position)
            read << list.at(position)->targetFrequency().intValue(ZFrequency::Hz);
        std::sort(written.begin(), written.end());
        std::sort(read.begin(), read.end());
        if (read != written) {
            std::fprintf(stderr, "%s\n", bytes.constData());
            qFatal("A marker setup is read otherwise than written without a word");
        }
    }
}

namespace {

/// Whether the measuring rates the limits of the file at \a other as those of the file at \a path: the same limits, in
/// the same units, alike at each corner of the curve, beside it and between two. Not compared are files that the
/// editor cannot write as they were: where a section has no end value (the editor gives it its begin value), and of
/// the others a limit whose text holds a character that XML cannot hold or whose frequencies hold a fraction of a hertz
/// (written in whole hertz). A limit without a name has an empty one in the editor, and values are written with six
/// digits.
bool ratedAlike(const QString &path, const QString &other)
{
    QList<const ZLimit *> limits;
    QList<const ZLimit *> others;
    const auto cleanUp = qScopeGuard([&] {
        qDeleteAll(limits);
        qDeleteAll(others);
    });
    ZLimit::readAll(path, limits);
    ZLimit::readAll(other, others);
    const auto unwritable = [](const QString &text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.isSurrogate(); });
    };
    const auto fractional = [](const ZFrequency &frequency) {
        const double hertz = frequency.floatValue(ZFrequency::Hz);
        return hertz != std::round(hertz) || std::abs(hertz) > 1e13;
    };
    QDomDocument document;
    document.setContent(readFuzzFile(path));
    const QDomNodeList sections = document.elementsByTagName(QStringLiteral("section"));
    for (int i = 0; i < sections.size(); ++i) {
        if (!sections.at(i).toElement().hasAttribute(QStringLiteral("endValue")))
            return true;
    }
    if (limits.size() != others.size())
        return false;
    constexpr double ValueDigits = 1e-5;
    for (int i = 0; i < limits.size(); ++i) {
        const ZLimit &limit = *limits.at(i);
        const ZLimit &written = *others.at(i);
        if (unwritable(limit.name()) || unwritable(written.name()))
            continue;
        const bool unnamed = limit.name() == QLatin1String("Database ERROR") && written.name().isEmpty();
        if ((limit.name() != written.name() && !unnamed) || limit.measureUnit() != written.measureUnit())
            return false;
        QList<ZFrequency> probes = limit.checkPointFrequencies();
        probes << limit.begin() << limit.end();
        if (std::any_of(probes.cbegin(), probes.cend(), fractional))
            continue;
        std::sort(probes.begin(), probes.end());
        const QList<ZFrequency> corners = probes;
        const ZFrequency hertz(1, ZFrequency::Hz);
        for (int k = 0; k < corners.size(); ++k) {
            probes << corners[k] - hertz << corners[k] + hertz;
            if (k > 0)
                probes << (corners[k - 1] + corners[k]) / 2.0;
        }
        for (const ZFrequency &frequency : qAsConst(probes)) {
            const double rated = limit.value(frequency);
            const double again = written.value(frequency);
            if (!(std::isnan(rated) && std::isnan(again))
                && !(std::abs(rated - again) <= ValueDigits * std::max(1.0, std::abs(rated))))
                return false;
        }
    }
    return true;
}

} // namespace

// A limits file as the editor opens it. What the editor writes, it must read back as it wrote it, and the measurement
// core must read too, and rate as it rated the file. The first writing may change the file: the editor lists a limit's
// sections before its levels.
void FuzzTargets::limitEditor(const QByteArray &bytes)
{
    const auto reopen = [](const QString &from, const QString &to) {
        ZLimitModel model;
        if (!model.loadFromFile(from))
            return false;
        if (!model.saveToFile(to))
            qFatal("The limit editor cannot save");
        return true;
    };
    const QString first = fuzzFolder() + QStringLiteral("/first.xml");
    const QString second = fuzzFolder() + QStringLiteral("/second.xml");
    const QString third = fuzzFolder() + QStringLiteral("/third.xml");
    if (!reopen(writeFuzzFile(bytes, QStringLiteral(".xml")), first))
        return;
    if (!reopen(first, second) || !reopen(second, third))
        qFatal("The limit editor cannot read what it wrote");
    if (readFuzzFile(second) != readFuzzFile(third))
        qFatal("The limit editor changes a file that it reads and writes again");
    if (!ratedAlike(writeFuzzFile(bytes, QStringLiteral(".xml")), first))
        qFatal("The measuring rates a limits file that the limit editor saved otherwise than the file it opened");

    // The editor's graph draws each limit of a file that it wrote as the measuring rates by it.
    ZLimitModel model;
    model.loadFromFile(second);
    QList<const ZLimit *> limits;
    ZLimit::readAll(second, limits);
    if (limits.size() == model.rowCount()) {
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex range = model.index(row, ZLimitModel::NameColumn);
            const ZLimitRange limit = ZLimitRange::fromModel(range);
            const std::unique_ptr<ZLimitUserdefined> drawn = limit.toLimit();
            QList<ZFrequency> probes = {limit.begin, limit.end};
            for (const ZLimitRange::Level &level : limit.levels)
                probes << level.begin << level.end;
            const QList<ZFrequency> edges = probes;
            const ZFrequency hertz(1, ZFrequency::Hz);
            for (const ZFrequency &edge : edges)
                probes << edge - hertz << edge + hertz;
            for (int i = 1; i < edges.size(); ++i)
                probes << (edges[i - 1] + edges[i]) / 2.0;
            for (const ZFrequency &frequency : qAsConst(probes)) {
                const double rated = limits.at(row)->value(frequency);
                const double shown = drawn->value(frequency);
                if (bitsOf(rated) != bitsOf(shown) && !(std::isnan(rated) && std::isnan(shown)))
                    qFatal("The limit editor draws a limit otherwise than the measuring rates by it");
            }
        }
    }
    qDeleteAll(limits);
    limits.clear();
    ZLimit::readAll(third, limits);
    qDeleteAll(limits);
}

// A recording as a replay takes it: its settings, calibrations and variables made those of a processor, and its
// sweeps played through the pipeline.
namespace {

/// Plays @p document, which the replay takes, and gives what the replay shows: its traces to the bit and its words.
QByteArray playedFrom(ZTdrDocument *document)
{
    ZReplayProcessor processor(document, nullptr);
    processor.processSweeps();
    QByteArray played;
    for (const int trace : {ZTrace::Current, ZTrace::Maximum, ZTrace::Minimum, ZTrace::Average}) {
        for (const ZMeasurementValue &point : processor.trace(trace))
            played += QByteArray::number(point.frequency.intValue(ZFrequency::Hz)) + ' '
                    + QByteArray::number(bitsOf(point.value)) + ' ' + QByteArray::number(point.unit) + ' ';
        played += '\n';
    }
    played += QByteArray::number(processor.playedSweepCount()) + '\n';
    for (const QString &text :
         {processor.leftOutText(), processor.groupChangeText(), processor.noLevelText(), processor.missingLevelText(),
          processor.doubledFrequencyText(), processor.timelessText(), processor.timeRunningBackText(),
          processor.timeStandingStillText(), processor.timeDomainText(), processor.unconvertedUnitText()})
        played += text.toUtf8() + '\n';
    return played;
}

} // namespace

// A recording played, read whole and as a stream: the replay shows the same of both.
void FuzzTargets::replaySetUp(const QByteArray &bytes)
{
    InputBuffer buffer(bytes);
    ZTdrDocument *document = ZTdrDocument::fromXml(&buffer);
    if (!document)
        return;
    const QByteArray whole = playedFrom(document);
    if (bytes.count("<TrqDataRecording") > 1) // As for the readers of a recording, above.
        return;
    auto *stream = new InputBuffer(bytes);
    if (playedFrom(new ZTdrDocument(stream)) != whole)
        qFatal("A recording read as a stream is played otherwise than read whole");
}

// A sweep file as the Trace panel loads a reference and a report a stored trace. What the Trace panel saves of it, it
// must load again as it saved it; the first saving may change it, as it writes the points in rising frequency.
void FuzzTargets::referenceSweep(const QByteArray &bytes)
{
    const std::optional<ZSweep> sweep = ZReferenceSweep::read(writeFuzzFile(bytes, QStringLiteral(".sweep")));
    if (!sweep || sweep->isEmpty())
        return;
    const auto saved = [](const ZSweep &from, const QString &name) {
        const QString path = fuzzFolder() + QLatin1Char('/') + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !from.serialize(&file))
            qFatal("A sweep cannot be saved");
        file.close();
        const std::optional<ZSweep> read = ZReferenceSweep::read(path);
        if (!read || read->size() != from.size())
            qFatal("A sweep that was saved cannot be loaded");
        return std::make_pair(readFuzzFile(path), *read);
    };
    const auto first = saved(*sweep, QStringLiteral("first.sweep"));
    const auto second = saved(first.second, QStringLiteral("second.sweep"));
    if (saved(second.second, QStringLiteral("third.sweep")).first != second.first)
        qFatal("A sweep saved, loaded and saved again is saved otherwise");
}
