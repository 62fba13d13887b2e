#include "core/recording/zcsvrecorderbackend.h"

#include "core/recording/tdr/ztdrformat_p.h"
#include "core/recording/zsweeprecorder.h"
#include "core/util/zfileutil.h"
#include "core/util/znumbertext.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr QLatin1Char Separator(';');
constexpr QLatin1Char LineEnd('\n');
constexpr int LinearDecimals = 15;
constexpr int LinearDigits = 6;
constexpr int DecibelDecimals = 3;

constexpr const char *GpsColumns[] = {
    "Latitude;", "Longitude;", "Elevation;", "Speed;",     "Heading;", "Tilt-X;", "Tilt-Y;",
    "Tilt-Z;",   "Compass-X;", "Compass-Y;", "Compass-Z;", "Gyro-X;",  "Gyro-Y;", "Gyro-Z;",
};

bool isZeroSpan(const ZSweep &sweep)
{
    return sweep.first().frequency == sweep.last().frequency;
}

/// Whole hertz as they are. A fraction is kept, as a low-frequency analyser's points at 16.7 Hz, or 0.2 Hz apart,
/// would otherwise be labelled with another frequency, or several with one.
QString frequencyField(const ZMeasurementValue &point)
{
    return point.frequency.toString();
}

QString valueField(const ZMeasurementValue &point, const emu_entry &unit)
{
    const double value = point.convertTo(unit.id).value;
    // A linear level far below a unit, as a noise floor in W or W/cm², takes more decimals, so that it is not 0.
    const int decimals =
        unit.isLinear() ? ZNumberText::fixedDecimals(value, LinearDecimals, LinearDigits) : DecibelDecimals;
    return QString::number(value, 'f', decimals);
}

QString header(const ZSweep &sweep, bool withGps)
{
    QString text = QStringLiteral("sep=;\nTimestamp;");
    if (withGps) {
        for (const char *column : GpsColumns)
            text += QLatin1String(column);
    }
    text += QLatin1String("Measure Unit;");

    if (isZeroSpan(sweep))
        return text + frequencyField(sweep.first()) + LineEnd;
    for (const ZMeasurementValue &point : sweep)
        text += frequencyField(point) + Separator;
    return text + LineEnd;
}

QString gpsFields(const ZGeoData &record)
{
    if (record.isEmpty())
        return QString(int(std::size(GpsColumns)), Separator);

    // A void fix holds the position of the fix before it, and a fix without an altitude 0 or what the logger kept:
    // a spreadsheet would take either for the place of the sweep, so their fields stay empty.
    const auto degrees = [&record](double nmea) {
        if (record.isVoidFix())
            return QString();
        QByteArray text;
        ZNumberText::appendTrimmedFixed(text, ZGeoData::convertNmeaLatLonToDecimal(nmea), ZGeoData::DegreeDecimals);
        return QString::fromLatin1(text);
    };
    QString text = QStringLiteral("%1;%2;%3;%4;%5;")
                       .arg(degrees(record.latitude), degrees(record.longitude),
                            record.hasElevation ? QString::number(record.elevation) : QString())
                       .arg(record.speed)
                       .arg(float(record.estimateHeading(true)));
    for (const ZGeoData::Vector &vector :
         {record.convertTiltToDegree(), record.convertCompassToGauss(), record.convertGyroToDegree()})
        text += QStringLiteral("%1;%2;%3;").arg(vector.x).arg(vector.y).arg(vector.z);
    return text;
}

/// Places the device's time stamp of @p point between the start and the stop time of its sweep.
QDateTime pointTime(const ZSweep &sweep, const ZMeasurementValue &point)
{
    const quint32 origin = sweep.first().timestamp;
    const quint32 span = sweep.last().timestamp - origin;
    if (span == 0)
        return sweep.startTime();
    const quint32 elapsed = std::min(point.timestamp - origin, span);
    const float duration = float(sweep.startTime().msecsTo(sweep.stopTime()));
    return sweep.startTime().addMSecs(qint64(float(elapsed) * (duration / float(span))));
}

QString rows(const ZSweep &sweep, const emu_entry &unit, bool withGps)
{
    const QString afterTime =
        Separator + (withGps ? gpsFields(sweep.geoData()) : QString()) + unit.name.toString() + Separator;

    QString text;
    if (isZeroSpan(sweep)) {
        for (const ZMeasurementValue &point : sweep)
            text += ZTdrFormat::sweepTimeText(pointTime(sweep, point)) + afterTime + valueField(point, unit) + LineEnd;
        return text;
    }
    text = ZTdrFormat::sweepTimeText(sweep.stopTime()) + afterTime;
    for (const ZMeasurementValue &point : sweep)
        text += valueField(point, unit) + Separator;
    return text + LineEnd;
}

} // namespace

ZCsvRecorderBackend::ZCsvRecorderBackend(const QString &fileName)
    : m_file(fileName)
{
}

ZSweepRecorderBackend::RecordingMode ZCsvRecorderBackend::recordingMode() const
{
    return ProcessedSweeps;
}

bool ZCsvRecorderBackend::start()
{
    if (!openFile(m_file))
        return false;
    m_block.reset();
    return true;
}

bool ZCsvRecorderBackend::stop()
{
    return closeFile(m_file);
}

bool ZCsvRecorderBackend::write(const ZSweep &sweep)
{
    if (!m_file.isOpen())
        return fail(m_file.errorString());
    if (sweep.isEmpty())
        return true;

    Block block = {sweep.groupId(), isZeroSpan(sweep) ? 1 : sweep.size(), false};
    // A position that comes after the header, as once the logger has sent its first record or GPS tracking is switched
    // on while recording, begins a block with its columns: the rows of a header without them would lose it.
    const bool withGps = includeGpsData() && !sweep.geoData().isEmpty();
    const bool headerDue = !m_block || m_block->groupId != block.groupId || m_block->valueColumns != block.valueColumns
                        || (withGps && !m_block->hasGpsHeader);
    block.hasGpsHeader = headerDue ? withGps : m_block->hasGpsHeader;

    const emu_entry *unit = sweepRecorder() ? sweepRecorder()->measureUnit() : emu_find(ZUnit::Dbm);
    const QString headerText = headerDue ? header(sweep, block.hasGpsHeader) : QString();
    if (!append(headerText + rows(sweep, *unit, block.hasGpsHeader)))
        return false;
    m_block = block;
    return true;
}

bool ZCsvRecorderBackend::append(const QString &text)
{
    const qint64 end = m_file.pos();
    if (ZFileUtil::writeAll(m_file, text.toLocal8Bit()))
        return true;
    setLastErrorString(m_file.errorString());
    // Half a row would end in a wrong number, and would run into the next row once there is room again.
    m_file.resize(end);
    m_file.seek(end);
    return false;
}
