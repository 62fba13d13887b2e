#include "core/recording/tdr/ztdrformat_p.h"
#include "core/zmarviloxlogging_p.h"

#include "core/util/zisotime.h"
#include "core/util/znameslip.h"
#include "core/util/znumbertext.h"

#include <QHash>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string_view>
#include <utility>

namespace ZTdrFormat {

namespace {

namespace GeoTag {
constexpr auto Time = literal("GPS_Time");
constexpr auto Satellites = literal("Satellites");
constexpr auto Barometer = literal("Barometer");
constexpr auto VectorSuffix = literal("_XYZ");
} // namespace GeoTag

constexpr struct
{
    QLatin1String tag;
    double ZGeoData::*field;
} PositionFields[] = {
    {literal("Latitude"), &ZGeoData::latitude},
    {literal("Longitude"), &ZGeoData::longitude},
};

constexpr struct
{
    QLatin1String tag;
    float ZGeoData::*field;
} MotionFields[] = {
    {literal("Elevation"), &ZGeoData::elevation},
    {literal("Course"), &ZGeoData::course},
    {literal("Speed"), &ZGeoData::speed},
};

constexpr struct
{
    QLatin1String tag;
    ZGeoData::Vector ZGeoData::*field;
} VectorFields[] = {
    {literal("Tilt_XYZ"), &ZGeoData::tilt},
    {literal("Compass_XYZ"), &ZGeoData::compass},
    {literal("Gyro_XYZ"), &ZGeoData::gyro},
};

QString tripleText(const ZGeoData::Vector &vector)
{
    return QStringLiteral("%1; %2; %3").arg(vector.x).arg(vector.y).arg(vector.z);
}

// One item that is no number would read as 0 and turn the vector: a garbled compass would give another heading. Such a
// vector is not read, as one of another length is not.
void readTriple(ZGeoData::Vector &vector, const QString &text)
{
    const QStringList items = text.split(QLatin1Char(';'));
    if (items.size() != 3)
        return;
    float read[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::optional<double> number = ZNumberText::toFinite(items[i]);
        if (!number)
            return;
        read[i] = float(*number);
    }
    vector = {read[0], read[1], read[2]};
}

// Only the sensor's name and the suffix of a vector's tag count.
bool namesVector(const QString &name, QLatin1String tag)
{
    const QLatin1String sensor = tag.left(tag.indexOf(QLatin1Char('_')) + 1);
    return name.startsWith(sensor) && name.endsWith(GeoTag::VectorSuffix);
}

/// A whole number that a count of satellites can be: one beyond, as a digit too many gives it, would wrap around.
std::optional<quint8> satelliteCount(const QString &text)
{
    bool whole = false;
    const uint count = text.trimmed().toUInt(&whole);
    if (!whole || count > std::numeric_limits<quint8>::max())
        return std::nullopt;
    return quint8(count);
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool hasSweepTimeShape(QStringView text)
{
    constexpr std::string_view Shape = "0000-00-00T00:00:00.000";
    return std::equal(text.begin(), text.end(), Shape.begin(), Shape.end(), [](QChar actual, char wanted) {
        return wanted == '0' ? isAsciiDigit(actual) : actual == QLatin1Char(wanted);
    });
}

/**
 * The short cut for nearly every item: reads a number like "-87.5" from the start of @p text and returns its length,
 * or 0. A double holds up to 15 digits and their power of ten exactly, so the quotient is rounded correctly.
 */
qsizetype readPlainDecimal(QStringView text, double &number)
{
    const bool negative = text.front() == QLatin1Char('-');
    qsizetype length = negative ? 1 : 0;
    int digitCount = 0;
    quint64 digits = 0;
    quint64 divisor = 1;
    const auto readDigits = [&](quint64 divisorStep) {
        for (; length < text.size() && isAsciiDigit(text[length]); ++length, ++digitCount) {
            digits = digits * 10 + (text[length].unicode() - '0');
            divisor *= divisorStep;
        }
    };

    readDigits(1);
    if (length < text.size() && text[length] == QLatin1Char('.')) {
        ++length;
        readDigits(10);
    }
    if (digitCount == 0 || digitCount > std::numeric_limits<double>::digits10)
        return 0;
    number = (negative ? -1.0 : 1.0) * double(digits) / double(divisor);
    return length;
}

quint32 timeStep(const ZSweep &sweep, int valueCount)
{
    // msecsTo() is 0 if either time is invalid. A negative step counts down.
    return valueCount > 0 ? quint32(sweep.startTime().msecsTo(sweep.stopTime()) / valueCount) : 0;
}

/// A sensor's vector is read by the first and the last part of its name.
bool isSensorVector(const QString &name)
{
    return std::any_of(std::begin(VectorFields), std::end(VectorFields),
                       [&name](const auto &field) { return namesVector(name, field.tag); });
}

QStringList geoNames()
{
    QStringList names = {GeoTag::Time, GeoTag::Satellites, GeoTag::Barometer};
    for (const auto &field : PositionFields)
        names << field.tag;
    for (const auto &field : MotionFields)
        names << field.tag;
    for (const auto &field : VectorFields)
        names << field.tag;
    return names;
}

/// The names of the children that the format has in each element that holds named ones.
const QHash<QString, QStringList> &childNames()
{
    static const QHash<QString, QStringList> names = {
        {Tag::Root, {Tag::DocumentSettings, Tag::DeviceSettings, Tag::ProcessorSettings, Tag::Sweep}},
        {Tag::DocumentSettings, {Tag::Userdata, Tag::RecordingStarted, Tag::RecordingStopped, Tag::TimeZone}},
        {Tag::DeviceSettings,
         {Tag::Variable, Tag::InfoString, Setting::Class, Setting::Serial, Setting::Model, Setting::Options,
          Setting::CalibratedFrequencyMax, Setting::StartFrequency, Setting::StopFrequency}},
        {Tag::ProcessorSettings,
         {Tag::CalibrationData, Tag::CalibrationManual, Tag::SweepProfile, Tag::SuppressionMode}},
        {Tag::Sweep,
         {Tag::StartDate, Tag::StopDate, Tag::Frequencies, Tag::Values, Tag::AntennaGain, Tag::GeoData, Tag::Userdata,
          Tag::Sweep}},
        {Tag::GeoData, geoNames()},
    };
    return names;
}

/// The names of the attributes that the format has on each element that has any.
const QHash<QString, QStringList> &attributeNames()
{
    static const QHash<QString, QStringList> names = {
        {Tag::Userdata, {Attribute::Name}},     {Tag::Variable, {Attribute::Name}},
        {Tag::InfoString, {Attribute::Index}},  {Tag::CalibrationData, {Attribute::Type}},
        {Tag::TimeZone, {Attribute::Offset}},   {Tag::Frequencies, {Attribute::Count}},
        {Tag::AntennaGain, {Attribute::Count}}, {Tag::Values, {Attribute::Count, Attribute::Unit}},
    };
    return names;
}

/// The elements other than @p parent that hold a child named @p name, as the format has them. A sweep is read
/// wherever it stands.
QStringList homesOf(const QString &name, const QString &parent)
{
    QStringList homes;
    if (name == Tag::Sweep)
        return homes;
    for (auto it = childNames().cbegin(); it != childNames().cend(); ++it) {
        if (it.key() != parent && it.value().contains(name))
            homes << it.key();
    }
    homes.sort();
    return homes;
}

/// Adds @p name, of the element @p parent, to @p found, once, if it is a slip of one of @p known, or an element that
/// belongs in another, as a Variable below the end tag of its DeviceSettings.
void noteSlip(const QString &name, const QString &parent, const QStringList &known, bool isAttribute,
              QList<ZTdrDocument::Misnamed> &found)
{
    if (known.contains(name))
        return;
    ZTdrDocument::Misnamed misnamed{name, parent, ZNameSlip::nearest(name, known), isAttribute};
    if (misnamed.nearest.isEmpty() && !isAttribute) {
        misnamed.nearest = homesOf(name, parent);
        misnamed.isMisplaced = true;
    }
    if (!misnamed.nearest.isEmpty() && !found.contains(misnamed))
        found.append(misnamed);
}

} // namespace

bool isSettingsSection(QStringView tag)
{
    return tag == Tag::DocumentSettings || tag == Tag::DeviceSettings || tag == Tag::ProcessorSettings;
}

void noteMisnamedChild(const QString &parent, const QString &tag, QList<ZTdrDocument::Misnamed> &found)
{
    if (const auto known = childNames().constFind(parent); known != childNames().cend())
        noteSlip(tag, parent, *known, false, found);
}

// Each sweep passes through here, so a name that is right costs a few comparisons and nothing more.
void noteMisnamedChildren(const QDomElement &element, QList<ZTdrDocument::Misnamed> &found)
{
    const QString parent = element.tagName();
    const auto knownChildren = childNames().constFind(parent);
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (knownChildren != childNames().cend() && !(parent == Tag::GeoData && isSensorVector(tag)))
            noteSlip(tag, parent, *knownChildren, false, found);
        if (!child.hasAttributes())
            continue;
        const auto knownAttributes = attributeNames().constFind(tag);
        if (knownAttributes == attributeNames().cend())
            continue;
        // In the order of their names: the order in which an element keeps them changes from run to run.
        const QDomNamedNodeMap attributes = child.attributes();
        QStringList others;
        for (int i = 0; i < attributes.count(); ++i) {
            if (const QString name = attributes.item(i).nodeName(); !knownAttributes->contains(name))
                others << name;
        }
        others.sort();
        for (const QString &name : std::as_const(others))
            noteSlip(name, tag, *knownAttributes, true, found);
    }
}

// Qt's ISO functions stand in for the pattern: they are much faster, and never use the locale's digits.
QString sweepTimeText(const QDateTime &time)
{
    if (!time.isValid())
        return {};
    // The head names the zone of this computer, whatever the zone that the time was given in.
    const QDateTime local = time.timeSpec() == Qt::LocalTime ? time : time.toLocalTime();
    return local.date().toString(Qt::ISODate) + QLatin1Char('T') + local.time().toString(Qt::ISODateWithMs);
}

QString offsetText(int seconds)
{
    constexpr int SecondsPerMinute = 60;
    constexpr int MinutesPerHour = 60;
    const int minutes = std::abs(seconds) / SecondsPerMinute;
    return QStringLiteral("%1%2:%3")
        .arg(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / MinutesPerHour, 2, 10, QLatin1Char('0'))
        .arg(minutes % MinutesPerHour, 2, 10, QLatin1Char('0'));
}

std::optional<int> readOffsetText(QStringView text)
{
    constexpr int SecondsPerHour = 3600;
    constexpr int SecondsPerMinute = 60;
    constexpr QStringView Shape = u"+00:00";
    if (text.size() != Shape.size() || (text[0] != u'+' && text[0] != u'-') || text[3] != u':')
        return std::nullopt;
    bool hoursRead = false;
    bool minutesRead = false;
    const int hours = text.mid(1, 2).toInt(&hoursRead);
    const int minutes = text.mid(4, 2).toInt(&minutesRead);
    if (!hoursRead || !minutesRead)
        return std::nullopt;
    const int seconds = hours * SecondsPerHour + minutes * SecondsPerMinute;
    return text[0] == u'-' ? -seconds : seconds;
}

QTimeZone recordingZone(const ZTdrContent &content)
{
    QTimeZone zone;
    if (!content.timeZoneId.isEmpty())
        zone = QTimeZone(content.timeZoneId.toLatin1());
    if (!zone.isValid() && content.timeZoneOffset)
        zone = QTimeZone(*content.timeZoneOffset);
    return zone;
}

void SweepClock::adopt(const ZTdrContent &content)
{
    // Making a zone reads its rules from the disk.
    const std::pair<QString, std::optional<int>> named(content.timeZoneId, content.timeZoneOffset);
    if (m_adopted == named)
        return;
    m_adopted = named;
    m_zone = recordingZone(content);
    // A recording without a zone of its own, as an older recorder wrote it, is read in the local time of this computer;
    // without the order of its sweeps, the hour that comes twice would be read as the clock set back.
    m_isLocalZone = !m_zone.isValid();
    if (m_isLocalZone) {
        if (QTimeZone local = QTimeZone::systemTimeZone(); local.isValid() && local.hasDaylightTime())
            m_zone = std::move(local);
    }
}

QDateTime SweepClock::read(QStringView text)
{
    return inOrder(readSweepTime(text));
}

QDateTime SweepClock::inOrder(const QDateTime &local)
{
    if (!m_zone.isValid() || !local.isValid())
        return local;

    // A local time stands for an instant at each offset that the zone has at that instant: none in the hour that
    // summer time skips, two in the hour that comes twice.
    constexpr qint64 SecondsPerDay = 86'400;
    const QDateTime asUtc(local.date(), local.time(), Qt::UTC);
    QVector<qint64> instants;
    for (const qint64 day : {-SecondsPerDay, 0LL, SecondsPerDay}) {
        const int offset = m_zone.offsetFromUtc(asUtc.addSecs(day));
        const QDateTime instant = asUtc.addSecs(-offset);
        if (m_zone.offsetFromUtc(instant) == offset && !instants.contains(instant.toMSecsSinceEpoch()))
            instants.append(instant.toMSecsSinceEpoch());
    }
    std::sort(instants.begin(), instants.end());
    if (m_isLocalZone && instants.size() < 2) {
        // Elsewhere the local time stays as Qt reads it, so that nothing but the hour that comes twice changes.
        const qint64 instant = instants.isEmpty() ? local.toMSecsSinceEpoch() : instants.first();
        m_latestMs = std::max(instant, m_latestMs.value_or(instant));
        return local;
    }

    qint64 instant =
        instants.isEmpty() ? QDateTime(local.date(), local.time(), m_zone).toMSecsSinceEpoch() : instants.first();
    if (instants.size() > 1 && m_latestMs && instant < *m_latestMs)
        instant = instants.last();
    m_latestMs = std::max(instant, m_latestMs.value_or(instant));
    return QDateTime::fromMSecsSinceEpoch(instant);
}

// Qt reads a time with a digit of its seconds lost ("15:04:3") as another time, 15:04:03, where it is none.
QDateTime SweepClock::readIso(const QString &text)
{
    const QDateTime time = ZIsoTime::read(text);
    if (!m_zone.isValid() || !time.isValid() || time.timeSpec() != Qt::LocalTime)
        return time;
    return inOrder(time);
}

QDateTime readSweepTime(QStringView text)
{
    if (!hasSweepTimeShape(text))
        return {};
    const auto number = [text](int first, int length) {
        int value = 0;
        for (const QChar digit : text.mid(first, length))
            value = value * 10 + (digit.unicode() - '0');
        return value;
    };
    // Every sweep has two times, and Qt's reading of them took a tenth of the reading of a sweep. It stands in for
    // what is no plain date and time, such as 24:00:00.000 for the end of a day.
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2), number(20, 3));
    if (date.isValid() && time.isValid())
        return QDateTime(date, time);
    return QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
}

ZTdrDocument::ReadFault readFault(const QXmlStreamReader &xml, bool atBadEncoding, bool atZeroBytes,
                                  std::optional<char32_t> atForbidden)
{
    using Fault = ZTdrDocument::ReadFault;
    if (!xml.hasError())
        return {};
    if (xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        return {Fault::Damaged, xml.lineNumber(), xml.errorString()};
    if (atBadEncoding)
        return {Fault::Damaged, xml.lineNumber(), QString::fromLatin1(BadEncodingReason)};
    if (atForbidden) {
        return {Fault::Damaged, xml.lineNumber(),
                QStringLiteral("the character U+%1, which XML cannot hold")
                    .arg(QString::number(uint(*atForbidden), 16).toUpper().rightJustified(4, QLatin1Char('0')))};
    }
    if (atZeroBytes)
        return {Fault::Unfinished, xml.lineNumber(), QString::fromLatin1(ZeroBytesReason)};
    return {Fault::Unfinished, xml.lineNumber(), xml.errorString()};
}

QVector<double> readItems(QStringView text, int *unreadable)
{
    constexpr int TypicalItemLength = 8;
    QVector<double> items;
    items.reserve(int(text.size() / TypicalItemLength));

    int unreadableCount = 0;
    qsizetype position = 0;
    while (true) {
        while (position < text.size() && text[position].isSpace())
            ++position;
        if (position == text.size())
            break;
        const qsizetype separator = text.indexOf(ItemSeparator[0], position);
        const qsizetype end = separator < 0 ? text.size() : separator;
        const QStringView item = text.mid(position, end - position).trimmed();

        double number = 0.0;
        if (item.isEmpty() || readPlainDecimal(item, number) != item.size()) {
            const std::optional<double> read = item.isEmpty() ? std::nullopt : ZNumberText::toDouble(item);
            if (!read)
                ++unreadableCount;
            number = read.value_or(qQNaN());
        }
        items.append(number);
        position = end + 1;
        if (separator < 0)
            break;
    }
    if (unreadable)
        *unreadable = unreadableCount;
    return items;
}

bool isWrittenWithCommas(QStringView text)
{
    for (const QStringView item : text.split(ItemSeparator[0], Qt::SkipEmptyParts)) {
        const QStringView trimmed = item.trimmed();
        if (!trimmed.contains(QLatin1Char(',')) || ZNumberText::toDouble(trimmed).has_value())
            continue;
        // One comma within a number is its decimal mark; more, or one followed by a blank, part items.
        if (trimmed.count(QLatin1Char(',')) == 1
            && ZNumberText::toDouble(trimmed.toString().replace(QLatin1Char(','), QLatin1Char('.'))).has_value())
            return true;
        const QList<QStringView> parts = trimmed.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (parts.size() > 1 && std::all_of(parts.cbegin(), parts.cend(), [](QStringView part) {
                return ZNumberText::toDouble(part).has_value();
            }))
            return true;
    }
    return false;
}

ListWriting listWriting(QStringView text)
{
    if (isWrittenWithCommas(text))
        return ListWriting::WithCommas;
    for (const QStringView item : text.split(ItemSeparator[0], Qt::SkipEmptyParts)) {
        const QStringView trimmed = item.trimmed();
        if (trimmed.isEmpty() || ZNumberText::toDouble(trimmed).has_value())
            continue;
        int numbers = 0;
        for (qsizetype start = 0; start < trimmed.size();) {
            qsizetype end = start;
            while (end < trimmed.size() && !trimmed.at(end).isSpace())
                ++end;
            if (!ZNumberText::toDouble(trimmed.mid(start, end - start)).has_value()) {
                numbers = 0;
                break;
            }
            ++numbers;
            while (end < trimmed.size() && trimmed.at(end).isSpace())
                ++end;
            start = end;
        }
        if (numbers > 1)
            return ListWriting::WithBlanks;
    }
    return ListWriting::AsRead;
}

QString firstChildTwice(const QDomElement &sweep)
{
    const QStringList &known = childNames()[Tag::Sweep];
    QVarLengthArray<QString, 8> seen;
    for (QDomElement child = sweep.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == Tag::Sweep || !known.contains(tag))
            continue;
        if (std::find(seen.cbegin(), seen.cend(), tag) != seen.cend())
            return tag;
        seen.append(tag);
    }
    return {};
}

QVector<std::pair<QString, QString>> geoElements(const ZGeoData &record)
{
    QVector<std::pair<QString, QString>> elements;
    elements.append({GeoTag::Time, record.time.toString(Qt::ISODate)});
    // A void fix holds the position of the fix before it, or none: read as its own, it would place its sweep where it
    // was not measured. "nan" is read as no position, which the map says of its sweep, or fills from a track.
    for (const auto &[tag, field] : PositionFields)
        elements.append({tag, record.isVoidFix() ? QStringLiteral("nan") : ZGeoData::nmeaText(record.*field)});
    // A fix without an altitude has "nan" for one, so that its 0, or what a logger kept, is not read as its own.
    for (const auto &[tag, field] : MotionFields) {
        const bool unknown = field == &ZGeoData::elevation && !record.hasElevation;
        elements.append({tag, unknown ? QStringLiteral("nan") : QString::number(record.*field)});
    }
    elements.append({GeoTag::Satellites, QString::number(record.satellites)});
    elements.append({GeoTag::Barometer, QString::number(record.pressure)});
    for (const auto &[tag, field] : VectorFields)
        elements.append({tag, tripleText(record.*field)});
    return elements;
}

void readGeoElement(ZGeoData &record, const QString &name, const QString &text)
{
    if (name == GeoTag::Time)
        record.time = ZIsoTime::read(text); // A fix's time with a digit lost would label the map with another.
    else if (name == GeoTag::Satellites)
        record.satellites = satelliteCount(text).value_or(0);
    else if (name == GeoTag::Barometer)
        record.pressure = text.toFloat();

    for (const auto &[tag, field] : PositionFields) {
        if (name == tag)
            record.*field = text.toDouble();
    }
    for (const auto &[tag, field] : MotionFields) {
        if (name == tag)
            record.*field = text.toFloat();
    }
    for (const auto &[tag, field] : VectorFields) {
        if (namesVector(name, tag))
            readTriple(record.*field, text);
    }
}

bool isUnreadGeoNumber(const QString &name, const QString &text)
{
    // A number that the logger had not is written "nan", and nothing at all is no damage either.
    const auto isNumberOrNan = [](QStringView item) {
        const std::optional<double> number = ZNumberText::toDouble(item);
        return number && !std::isinf(*number);
    };
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.isEmpty() || trimmed.compare(QLatin1String("nan"), Qt::CaseInsensitive) == 0)
        return false;
    if (name == GeoTag::Satellites)
        return !satelliteCount(text);
    if (name == GeoTag::Barometer
        || std::any_of(std::begin(MotionFields), std::end(MotionFields),
                       [&name](const auto &field) { return name == field.tag; }))
        return !isNumberOrNan(trimmed);
    if (std::any_of(std::begin(VectorFields), std::end(VectorFields),
                    [&name](const auto &field) { return namesVector(name, field.tag); })) {
        const QList<QStringView> items = trimmed.split(QLatin1Char(';'));
        return items.size() != 3 || !std::all_of(items.cbegin(), items.cend(), isNumberOrNan);
    }
    return false;
}

void ListsInForce::setFrequencies(const QVector<double> &hertz)
{
    m_frequencies.resize(hertz.size());
    std::transform(hertz.begin(), hertz.end(), m_frequencies.begin(),
                   [](double value) { return ZFrequency(value, ZFrequency::Hz); });
    m_frequenciesDamaged = false;
}

void ListsInForce::setFrequenciesDamaged()
{
    m_frequencies.clear();
    m_frequenciesDamaged = true;
}

void ListsInForce::setAntennaGains(const QVector<double> &gains)
{
    m_antennaGains = gains;
    m_antennaGainsDamaged = false;
    m_gainsMissing = false;
}

void ListsInForce::setAntennaGainsDamaged()
{
    m_antennaGains.clear();
    m_antennaGainsDamaged = true;
    m_gainsMissing = false;
}

void ListsInForce::dropAntennaGains()
{
    // A gain of 0 dB everywhere is none, and its loss none either.
    const bool heldGains = std::any_of(m_antennaGains.cbegin(), m_antennaGains.cend(),
                                       [](double gain) { return gain != 0.0 && std::isfinite(gain); });
    m_gainsMissing = m_gainsMissing || heldGains || m_antennaGainsDamaged;
    m_antennaGains.clear();
    m_antennaGainsDamaged = false;
}

SweepDamage::Kind ListsInForce::fit(int levelCount) const
{
    if (m_frequenciesDamaged)
        return SweepDamage::FrequenciesUnread;
    if (levelCount == 0 || levelCount > m_frequencies.size())
        return SweepDamage::LeftOut;
    if (m_antennaGainsDamaged)
        return SweepDamage::GainsUnread;
    return levelCount < m_frequencies.size() ? SweepDamage::Short : SweepDamage::Whole;
}

quint32 ListsInForce::appendPoints(ZSweep &sweep, const QVector<double> &levels, int unit, quint32 timestamp) const
{
    const quint32 step = timeStep(sweep, levels.size());
    const int count = std::min(levels.size(), m_frequencies.size());
    sweep.reserve(sweep.size() + count);
    for (int i = 0; i < count; ++i, timestamp += step)
        sweep.append(ZMeasurementValue(levels[i], quint8(unit), m_frequencies[i], timestamp, m_antennaGains.value(i)));
    return timestamp;
}

} // namespace ZTdrFormat
