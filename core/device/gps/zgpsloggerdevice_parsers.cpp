#include "core/device/gps/zgpsloggerdevice_p.h"
#include "core/device/gps/znmeasentence_p.h"
#include "core/zmarviloxlogging_p.h"

#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <limits>

namespace {

/// The positions of the fields. A position is four fields: latitude, "N" or "S", longitude, "E" or "W".
namespace Rmc {
enum Field { Time = 0, Status = 1, Position = 2, Speed = 6, Course = 7, Date = 8, Mode = 11, FieldCount = 12 };
}
namespace Gga {
enum Field { Time = 0, Position = 1, Satellites = 6, Altitude = 8, SeparationUnit = 11, FieldCount = 14 };
}
namespace Data {
enum Field { Kind, Time, X, Y, Z, Status, FieldCount };
}
namespace Id {
enum Field { Hardware, Firmware, Protocol, FieldCount };
}
namespace FileList {
enum Field { NextId = 0, FirstFile = 1, LastFile = 8, MaxFieldCount = 10 };
}
namespace FileStat {
enum Field { FileId, Size, Date, Time, MaxFieldCount };
}
namespace Var {
enum Field { Key, Value, FieldCount };
}

constexpr int Century = 2000;
constexpr int SecondsPerDay = 86'400;
/// From here on the clocks of the sensors and of the GPS receiver count as apart.
constexpr int TimeOffsetSeconds = 4;

/// Reads "hhmmss", with or without a fraction of a second.
QTime parseTime(const QByteArray &text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d\d)(\d\d)(\d\d)(?:\.(\d*))?$)"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(text));
    if (!match.hasMatch())
        return {};
    const QString milliseconds = match.captured(4).leftJustified(3, QLatin1Char('0'), true);
    return {match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(), milliseconds.toInt()};
}

/// Reads "ddMMyy" or "dd.MM.yy".
QDate parseDate(const QByteArray &text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d\d)\.?(\d\d)\.?(\d\d)$)"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(text));
    if (!match.hasMatch())
        return {};
    return {Century + match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt()};
}

void setUtcTime(ZGeoData *record, const QTime &time)
{
    record->time.setTimeSpec(Qt::UTC);
    if (time.isValid())
        record->time.setTime(time);
}

bool areApart(const QTime &a, const QTime &b)
{
    const int seconds = qAbs(a.secsTo(b));
    return qMin(seconds, SecondsPerDay - seconds) >= TimeOffsetSeconds;
}

std::optional<ZGeoData::DataSource> sensorOfKind(const QByteArray &kind)
{
    switch (kind.isEmpty() ? '\0' : kind.front()) {
    case 'G':
        return ZGeoData::GyroSource;
    case 'C':
        return ZGeoData::CompassSource;
    case 'T':
        return ZGeoData::TiltSource;
    case 'B':
        return ZGeoData::PressureSource;
    default:
        return std::nullopt;
    }
}

/// Every block of sensor data has one gyroscope sentence, and the first block of a second has the fraction ".0".
void logDataRate(ZGeoData::DataSource source, const QByteArray &time)
{
    static std::atomic_int gyroSentences = 0;
    if (source == ZGeoData::GyroSource)
        ++gyroSentences;
    if (!time.endsWith(".0"))
        return;
    if (const int count = gyroSentences.exchange(0); count > 0)
        qCDebug(lcGps, "recorded %d records per second", count + 1);
}

/// Copies the fields of one sentence into a record and keeps the flags of their source.
class RecordFiller
{
public:
    RecordFiller(const ZNmea::Sentence &sentence, ZGeoData *record, ZGeoData::DataSource source)
        : m_sentence(sentence)
        , m_record(record)
        , m_source(source)
    {
    }

    void setFlag(ZGeoData::FlagGroupPos group, bool on) { m_record->setFlag(group, m_source, on, !on); }

    /// One reason against the values outweighs everything else in the sentence.
    void setValid(bool valid)
    {
        m_doubted = m_doubted || !valid;
        setFlag(ZGeoData::ValidFlags, !m_doubted);
    }

    bool has(int field) const { return !m_sentence.field(field).isEmpty(); }

    /// A measured value; being a number makes it valid.
    double measurement(int field)
    {
        const std::optional<double> number = m_sentence.number(field);
        setValid(number.has_value());
        return number.value_or(0.0);
    }

    /// A value that comes with a position, but does not vouch for it.
    float detail(int field)
    {
        const std::optional<double> number = m_sentence.number(field);
        if (!number)
            setValid(false);
        return float(number.value_or(0.0));
    }

    /// A count that comes with a position; one that is no whole number of a byte ("O8", "300") was garbled, and the
    /// position with it, and counts as none.
    quint8 count(int field)
    {
        bool isNumber = false;
        const uint count = m_sentence.field(field).toUInt(&isNumber);
        if (!isNumber || count > std::numeric_limits<quint8>::max()) {
            setValid(false);
            return 0;
        }
        return quint8(count);
    }

    ZGeoData::Vector vector()
    {
        return {float(measurement(Data::X)), float(measurement(Data::Y)), float(measurement(Data::Z))};
    }

    void readPosition(int firstField)
    {
        readCoordinate(firstField, "S", &m_record->latitude);
        readCoordinate(firstField + 2, "W", &m_record->longitude);
    }

    /// The indicator "N" stands for "not valid". A sentence whose checksum is wrong was garbled on its way, in any of
    /// its digits: its values are kept, but do not count as valid, as a position a digit off would lie elsewhere.
    void readIndicatorAndChecksum(int field)
    {
        if (m_sentence.field(field).startsWith('N'))
            setValid(false);
        const bool checksumRight = m_sentence.hasValidChecksum();
        if (m_sentence.hasChecksum() && !checksumRight)
            setValid(false);
        setFlag(ZGeoData::ChecksumFlags, checksumRight);
    }

    /// Where the checksum is not tested with an indicator, as of a GPGGA sentence of a receiver that knows no geoid
    /// separation and leaves its unit empty, one that is wrong still tells that the position was garbled.
    void rejectGarbled()
    {
        if (m_sentence.hasChecksum() && !m_sentence.hasValidChecksum()) {
            setValid(false);
            setFlag(ZGeoData::ChecksumFlags, false);
        }
    }

private:
    void readCoordinate(int field, const char *negativeHemisphere, double *coordinate)
    {
        if (!has(field))
            return;
        const double value = measurement(field);
        *coordinate = m_sentence.field(field + 1) == negativeHemisphere ? -value : value;
    }

    const ZNmea::Sentence &m_sentence;
    ZGeoData *const m_record;
    const ZGeoData::DataSource m_source;
    bool m_doubted = false;
};

} // namespace

bool ZGpsLoggerDevice::validateNMEAchecksum(const QByteArray &sentence)
{
    return ZNmea::hasValidChecksum(sentence);
}

int ZGpsLoggerDevice::parseSentenceRMC(const QByteArray &sentence, ZGeoData *record)
{
    const ZNmea::Sentence rmc(sentence, "$GPRMC,", Rmc::FieldCount, Rmc::FieldCount);
    if (!rmc.isAccepted())
        return rmc.result();

    setUtcTime(record, parseTime(rmc.field(Rmc::Time)));
    if (const QDate date = parseDate(rmc.field(Rmc::Date)); date.isValid())
        record->time.setDate(date);

    RecordFiller filler(rmc, record, ZGeoData::GpsSource);
    if (const QByteArray status = rmc.field(Rmc::Status); status == "A" || status == "V")
        filler.setValid(status == "A");
    filler.readPosition(Rmc::Position);
    if (filler.has(Rmc::Speed))
        record->speed = filler.detail(Rmc::Speed);
    if (filler.has(Rmc::Course))
        record->course = filler.detail(Rmc::Course);
    if (filler.has(Rmc::Mode) || rmc.hasChecksum())
        filler.readIndicatorAndChecksum(Rmc::Mode);
    filler.setFlag(ZGeoData::ReceivedFlags, true);
    record->hasElevation = false;
    return rmc.result();
}

int ZGpsLoggerDevice::parseSentenceGGA(const QByteArray &sentence, ZGeoData *record)
{
    const ZNmea::Sentence gga(sentence, "$GPGGA,", Gga::FieldCount, Gga::FieldCount);
    if (!gga.isAccepted())
        return gga.result();

    // An invalid time sorts before every valid one.
    if (const QTime time = parseTime(gga.field(Gga::Time)); time.isValid() && time >= record->time.time())
        record->time.setTime(time);

    RecordFiller filler(gga, record, ZGeoData::GpsSource);
    filler.readPosition(Gga::Position);
    if (filler.has(Gga::Satellites))
        record->satellites = filler.count(Gga::Satellites);
    record->hasElevation = gga.number(Gga::Altitude).has_value();
    if (filler.has(Gga::Altitude))
        record->elevation = float(filler.measurement(Gga::Altitude));
    if (filler.has(Gga::SeparationUnit))
        filler.readIndicatorAndChecksum(Gga::SeparationUnit);
    else
        filler.rejectGarbled();
    filler.setFlag(ZGeoData::ReceivedFlags, true);
    return gga.result();
}

int ZGpsLoggerDevice::parseSentenceDATA(const QByteArray &sentence, ZGeoData *record)
{
    const ZNmea::Sentence data(sentence, "$PZVN,DATA,", Data::FieldCount, Data::FieldCount);
    if (!data.isAccepted())
        return data.result();
    const std::optional<ZGeoData::DataSource> source = sensorOfKind(data.field(Data::Kind));
    if (!source)
        return 0;

    RecordFiller filler(data, record, *source);
    const QTime time = parseTime(data.field(Data::Time).split('.').first());
    if (areApart(time, record->time.time()))
        filler.setFlag(ZGeoData::TimeOffsetFlags, true);
    setUtcTime(record, time);
    logDataRate(*source, data.field(Data::Time));

    if (source == ZGeoData::GyroSource)
        record->gyro = filler.vector();
    else if (source == ZGeoData::CompassSource)
        record->compass = filler.vector();
    else if (source == ZGeoData::TiltSource)
        record->tilt = filler.vector() / ZNmea::TiltCountsPerG;
    else
        record->pressure = float(filler.measurement(Data::X));

    if (data.field(Data::Status).startsWith('X'))
        filler.setFlag(ZGeoData::StatusXFlags, true);
    filler.readIndicatorAndChecksum(Data::Status);
    filler.setFlag(ZGeoData::ReceivedFlags, true);
    return data.result();
}

int ZGpsLoggerDevice::parseSentenceID(const QByteArray &sentence, int *hardware, int *firmware, int *protocol)
{
    const ZNmea::Sentence id(sentence, "$PZVN,ID,", Id::FieldCount, Id::FieldCount);
    if (id.isAccepted() && id.hasValidChecksum()) {
        *hardware = id.field(Id::Hardware).toInt();
        *firmware = id.field(Id::Firmware).toInt();
        *protocol = id.field(Id::Protocol).toInt();
    }
    return id.result();
}

int ZGpsLoggerDevice::parseSentenceFILELIST(const QByteArray &sentence)
{
    const ZNmea::Sentence list(sentence, "$PZVN,FILELIST,", 1, FileList::MaxFieldCount);
    if (!list.isAccepted())
        return list.result();

    QList<int> files;
    for (int field = FileList::FirstFile; field <= FileList::LastFile; ++field) {
        if (!list.field(field).isEmpty())
            files.append(list.field(field).toInt());
    }
    emit recordedFiles(files, list.field(FileList::NextId).toInt());
    return list.result();
}

int ZGpsLoggerDevice::parseSentenceFILESTAT(const QByteArray &sentence)
{
    const ZNmea::Sentence stat(sentence, "$PZVN,FILE,STAT,", 1, FileStat::MaxFieldCount);
    if (!stat.isAccepted())
        return stat.result();

    // The short forms have no size; their date, if any, follows the id.
    const bool hasSize = stat.fieldCount() > FileStat::Date;
    const QDate date = parseDate(stat.field(hasSize ? FileStat::Date : FileStat::Size));
    const QTime time = QTime::fromString(QString::fromLatin1(stat.field(FileStat::Time)), QStringLiteral("hh:mm"));
    emit fileInfo(stat.field(FileStat::FileId).toUInt(), hasSize ? stat.field(FileStat::Size).toInt() : -1,
                  date.isValid() ? QDateTime(date, time) : QDateTime());
    return stat.result();
}

int ZGpsLoggerDevice::parseSentenceVAR(const QByteArray &sentence)
{
    const ZNmea::Sentence var(sentence, "$PZVN,VAR,", Var::FieldCount, Var::FieldCount);
    if (!var.isAccepted())
        return var.result();

    const auto isNamed = [&](const ZGpsLoggerParameter &parameter) { return var.field(Var::Key) == parameter.name; };
    const auto parameter = std::find_if(GpsLoggerParameters.begin(), GpsLoggerParameters.end(), isNamed);
    bool isNumber = false;
    const int value = var.field(Var::Value).toInt(&isNumber);
    if (parameter != GpsLoggerParameters.end() && isNumber) {
        d->parameters.insert(parameter->key, value);
        emit parameterRead(parameter->key, value);
    }
    return var.result();
}
