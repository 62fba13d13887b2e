/*
 * Turns the state of the analyser into the HTML of the settings header. read() takes the values
 * from the processor, lets the small readers fill structs of display texts, and stores the result
 * as finished table cells. toHtml() joins as many columns of these cells as it is asked for, so a
 * caller can try several widths without reading the settings again. Only the warnings are worked
 * out anew in each toHtml(). All texts end up as HTML, so foreign text has to be escaped before it
 * reaches a cell.
 */
#include "graphics/views/spectrum/zsettingstable_p.h"

#include "core/device/gps/zgpsloggerdevice.h"
#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/zsweepprocessor.h"
#include "graphics/views/spectrum/zgraphicsspectrumscene.h"

#include <algorithm>

namespace {

/// Shorter sweeps are too fast for the calibration, in milliseconds.
constexpr double MinimumCalibratedSweepTime = 200;
constexpr int MinimumSweepPoints = 51;
constexpr int MaximumSweepPoints = 1280;
constexpr int MinimumSatellites = 4;
constexpr int MaximumCalibrationAgeDays = 750;
/// The value of SV::Dimension that selects a single axis.
constexpr int OneDimension = 0;

QString unknown()
{
    return QStringLiteral("-");
}

// Each field starts as unknown and is overwritten only by a reader that has a value, so whatever
// is skipped shows as "-".
struct SweepTexts
{
    QString center = unknown();
    QString span = unknown();
    QString sampleTime = unknown();
    QString rbw = unknown();
    QString vbw = unknown();
    QString samples = unknown();
    QString attenuator = unknown();
    QString preamplifier = unknown();
    QString detector = unknown();
};

// State and colour have no default, so each return in gpsTexts() must give them. The order of the
// fields counts, because they are filled by position.
struct GpsTexts
{
    QString state;
    QString color;
    QString latitude = unknown();
    QString longitude = unknown();
};

// An unknown value is not filtered out here; callers ask isKnown() where the difference matters.
int integerValue(const ZSweepProcessor &processor, vid_t vid)
{
    return variableToInt(processor.cache()->value(vid));
}

bool isFamily(const ZSweepProcessor &processor, MarviloxDeviceType family)
{
    return processor.device()->isDeviceType(family);
}

bool isKnown(const ZSweepProcessor &processor, vid_t vid)
{
    return processor.cache()->value(vid) != UnknownVariableValue;
}

// An unknown sweep time does not count as uncalibrated. 199 ms does, 200 ms does not.
bool isUncalibrated(const ZSweepProcessor &processor)
{
    return isKnown(processor, SV::SweepTime) && processor.cache()->value(SV::SweepTime) < MinimumCalibratedSweepTime;
}

QString sensorName(int sensor, int dimension)
{
    // Indexed by the sensor's own value, so the order must follow ZSensor. The macro only marks
    // the names for translation; tr() looks them up below.
    static constexpr const char *names[] = {
        QT_TRANSLATE_NOOP("ZGraphicsSpectrumScene", "Magnetic XY"),
        QT_TRANSLATE_NOOP("ZGraphicsSpectrumScene", "Magnetic YZ"),
        QT_TRANSLATE_NOOP("ZGraphicsSpectrumScene", "Magnetic ZX"),
        QT_TRANSLATE_NOOP("ZGraphicsSpectrumScene", "Static XY"),
        QT_TRANSLATE_NOOP("ZGraphicsSpectrumScene", "Static YZ"),
        QT_TRANSLATE_NOOP("ZGraphicsSpectrumScene", "Static ZX"),
        QT_TRANSLATE_NOOP("ZGraphicsSpectrumScene", "Electric"),
        QT_TRANSLATE_NOOP("ZGraphicsSpectrumScene", "Analog Input"),
    };
    if (sensor < ZSensor::MagneticX || sensor > ZSensor::Analog)
        return unknown();

    QString name = ZGraphicsSpectrumScene::tr(names[sensor]);
    const bool endsWithAxes = sensor <= ZSensor::StaticZ;
    // "Magnetic XY" becomes "Magnetic 3D" for three dimensions and "Magnetic X" for one, and stays
    // as it is otherwise. The chopping works on the translated name, so a translation must also
    // end in the two axis letters.
    if (endsWithAxes && dimension == int(ThreeDimensions)) {
        name.chop(2);
        name += QLatin1String("3D");
    } else if (endsWithAxes && dimension == OneDimension) {
        name.chop(1);
    }
    return name;
}

QString bandwidthText(const QList<rbwsetup> &bandwidths, int index)
{
    // An index outside the device's list gives "-" instead of reading past its end.
    return index >= 0 && index < bandwidths.size() ? QString::fromUtf8(bandwidths.at(index).text) : unknown();
}

// Fills attenuator, preamplifier and detector. The last two depend on the family: HFV4 has both,
// NF names its sensor as the detector, and others keep "-".
void readReceiver(const ZSweepProcessor &processor, SweepTexts &texts)
{
    const int attenuation = integerValue(processor, SV::AttenuationFactor);
    if (attenuation == AutomaticAttenuation)
        texts.attenuator = QStringLiteral("auto");
    else if (isKnown(processor, SV::AttenuationFactor))
        texts.attenuator = QStringLiteral("%L1 dB").arg(attenuation);

    if (isFamily(processor, MarviloxDeviceType::HFV4)) {
        // A recording may lack the detector; it is not the one that a zero would name.
        if (isKnown(processor, SV::DetectorMode))
            texts.detector = integerValue(processor, SV::DetectorMode) == 0 ? ZGraphicsSpectrumScene::tr("RMS")
                                                                            : ZGraphicsSpectrumScene::tr("MinMax");
        texts.preamplifier = integerValue(processor, SV::Preamplifier) < 1 ? ZGraphicsSpectrumScene::tr("Disabled")
                                                                           : ZGraphicsSpectrumScene::tr("Enabled");
    } else if (isFamily(processor, MarviloxDeviceType::NF)) {
        texts.detector = sensorName(integerValue(processor, SV::Sensor), integerValue(processor, SV::Dimension));
    }
}

void readSampling(const ZSweepProcessor &processor, SweepTexts &texts)
{
    const int measured = processor.trace(ZTrace::Current).size();
    // What was asked for, beside what was measured, where the analyser or its recording tells it.
    if (isFamily(processor, MarviloxDeviceType::HFV4) && isKnown(processor, SV::SweepFrequencyPoints)) {
        const int wanted = integerValue(processor, SV::SweepFrequencyPoints);
        // The wanted count is shown within the limits: 500 measured and 2000 wanted give 500 with
        // 1280 in brackets, and a wanted 10 shows as 51.
        texts.samples =
            QStringLiteral("%L1 (%L2)").arg(measured).arg(std::clamp(wanted, MinimumSweepPoints, MaximumSweepPoints));
    } else {
        texts.samples = QStringLiteral("%L1").arg(measured);
    }

    if (isKnown(processor, SV::SweepTime))
        texts.sampleTime = QStringLiteral("%L1 ms").arg(double(processor.cache()->value(SV::SweepTime)));
    // The mark is appended, so it has to follow the time. It never joins a bare "-", because
    // isUncalibrated() requires a known sweep time. It is markup and must not be escaped later.
    if (isUncalibrated(processor))
        texts.sampleTime += QLatin1String(" <span style=\"color: red;\">(Uncal)</span>");
}

void readFrequencies(const ZSweepProcessor &processor, SweepTexts &texts)
{
    const ZMarviloxVariablesCache &cache = *processor.cache();
    // In the time domain the span counts as zero, which makes the centre the start frequency.
    // Otherwise a start of 100 MHz and a span of 20 MHz give a centre of 110 MHz.
    const ZFrequency span = processor.isTimeDomainMode() ? ZFrequency() : cache.frequency(SV::SpanFrequency);
    texts.center = (cache.frequency(SV::StartFrequency) + span / 2.0).formatString();
    texts.span = span.formatString();

    const ZMarviloxDevice &device = *processor.device();
    // Outside V5 the variables are indices into the device's lists of bandwidths. V5 gives a step
    // that is converted to a frequency and serves for both texts; a negative step leaves both at
    // "-".
    if (!device.isDeviceType(MarviloxDeviceType::V5)) {
        texts.rbw = bandwidthText(device.resolutionBandwidths(), integerValue(processor, SV::ResolutionBandwidth));
        texts.vbw = bandwidthText(device.videoBandwidths(), integerValue(processor, SV::VideoBandwidth));
    } else if (const float step = cache.value(SV::RBWFrequencySteps); step >= 0) {
        texts.rbw = texts.vbw = device.deviceToHz(step).formatString();
    }
}

SweepTexts sweepTexts(const ZSweepProcessor &processor)
{
    SweepTexts texts;
    readReceiver(processor, texts);
    readSampling(processor, texts);

    // The NF family is ruled out first, so its detector text stays the sensor name whatever the
    // receiver configuration says.
    const bool powerMeter =
        !isFamily(processor, MarviloxDeviceType::NF) && processor.cache()->value(SV::ReceiverConfiguration) > 0;
    // Must follow readReceiver(), whose detector it replaces. A power meter shows no frequencies
    // or bandwidths; they keep their "-".
    if (powerMeter)
        texts.detector = ZGraphicsSpectrumScene::tr("Powermeter");
    else
        readFrequencies(processor, texts);
    return texts;
}

GpsTexts gpsTexts(const ZGpsLoggerDevice *logger)
{
    if (!logger)
        return {ZGraphicsSpectrumScene::tr("NOT CONNECTED"), QStringLiteral("red")};

    // A void fix keeps the position of the fix before it, and its satellites, which would pass for a position now.
    const ZGeoData record = logger->lastRecord();
    // A latitude of exactly zero is taken as no position.
    if (!record.testFlag(ZGeoData::ReceivedFlags, ZGeoData::GpsSource) || record.latitude == 0.0f || record.isVoidFix())
        return {ZGraphicsSpectrumScene::tr("NO DATA"), QStringLiteral("yellow")};

    const auto degrees = [](double nmea) {
        return QStringLiteral("%L1 &deg;").arg(ZGeoData::convertNmeaLatLonToDecimal(nmea));
    };
    // With three satellites the position is still shown, but in yellow as outdated; from four on
    // it is active.
    const bool outdated = record.satellites < MinimumSatellites;
    return {outdated ? ZGraphicsSpectrumScene::tr("OUTDATED DATA") : ZGraphicsSpectrumScene::tr("ACTIVE"),
            outdated ? QStringLiteral("yellow") : QStringLiteral("green"), degrees(record.latitude),
            degrees(record.longitude)};
}

/// Whether \a unit is one of those that the gain of an antenna enters into.
bool isFieldUnit(const emu_entry *unit)
{
    if (!unit)
        return false;
    // A unit that names a linear counterpart is judged by that one, so its logarithmic form gets
    // the same answer. Without a counterpart its own id decides.
    switch (unit->linearId == ZUnit::Invalid ? unit->id : unit->linearId) {
    case ZUnit::AmperePerMetre:
    case ZUnit::VoltPerMetre:
    case ZUnit::WattPerSquareMetre:
    case ZUnit::WattPerSquareCentimetre:
    case ZUnit::Oersted:
        return true;
    default:
        return false;
    }
}

// Checks for a missing processor or device itself, because toHtml() passes on its pointer as it
// got it.
QStringList warningsFor(const ZSweepProcessor *processor)
{
    QStringList warnings;
    if (!processor || !processor->device())
        return warnings;

    const QDate calibrated = processor->device()->lastCalibrationDate();
    // Exactly 750 days raise no warning, 751 do. An invalid date raises none, nor does one in the
    // future, whose distance is negative.
    if (calibrated.isValid() && calibrated.daysTo(QDate::currentDate()) > MaximumCalibrationAgeDays)
        warnings << QStringLiteral("DEVICE CALIBRATION OUTDATED");
    // An empty label stands for no antenna, and then any unit will do.
    if (!processor->antenna().label().isEmpty() && !isFieldUnit(processor->displayUnit()))
        warnings << QStringLiteral("WRONG UNIT FOR ANTENNA");
    return warnings;
}

// Makes two table cells, label and value, so each column of the settings spans two in HTML. The
// value goes in as markup. All three arguments are inserted in one pass, so a "%1" within a value
// is left alone.
QString cell(const char *label, const QString &value, const QString &style = {})
{
    // The leading semicolon ends the padding declaration that the style is appended to.
    const QString moreStyle = style.isEmpty() ? style : QLatin1String("; ") + style;
    return QStringLiteral("<td>%1</td><td style='padding-right: 15px%2'>: %3</td>")
        .arg(QLatin1String(label), moreStyle, value);
}

QString colorStyle(const QString &color)
{
    return QStringLiteral("color: %1;").arg(color);
}

} // namespace

void ZSettingsTable::read(ZSweepProcessor *processor)
{
    // A processor without a device is treated like none, so everything below may use the device
    // once the processor is set.
    if (processor && !processor->device())
        processor = nullptr;

    SweepTexts sweep;
    // Without cached values the sweep texts all stay "-", while the GPS state and the labels are
    // still read below.
    if (processor && processor->ensureCached()) {
        sweep = sweepTexts(*processor);
        m_toolTip = isUncalibrated(*processor)
                      ? ZGraphicsSpectrumScene::tr("Increase sampletime to 200ms or higher to remove Uncal warning")
                      : QString();
    }

    const GpsTexts gps = gpsTexts(processor ? processor->device()->gpsDevice() : nullptr);
    // The labels are free text, so they are escaped here, before cell() inserts them as markup.
    const auto labelOf = [processor](const ZCalibrationData &(ZSweepProcessor::*table)() const) {
        return processor ? (processor->*table)().label().toHtmlEscaped() : unknown();
    };
    const bool antennaCounts = processor && isFieldUnit(processor->displayUnit());
    const QString antennaStyle = antennaCounts ? QString() : colorStyle(QStringLiteral("red"));
    const bool hasVideoFilter = !processor || !isFamily(*processor, MarviloxDeviceType::NF);
    // The two empty cells hold the place of label and value; without them the rest of this row
    // would slip one column to the left.
    const QString vbwCell = hasVideoFilter ? cell("VBW", sweep.vbw) : QStringLiteral("<td></td><td></td>");

    m_cells = {{
        {cell("Center", sweep.center), cell("RBW", sweep.rbw), cell("Attenuator", sweep.attenuator),
         cell("Antenna", labelOf(&ZSweepProcessor::antenna), antennaStyle)},
        {cell("Span", sweep.span), vbwCell, cell("Preamplifier", sweep.preamplifier),
         cell("Cable", labelOf(&ZSweepProcessor::cable))},
        {cell("Sampletime", sweep.sampleTime), cell("Samples", sweep.samples), cell("Detector", sweep.detector),
         cell("ext. Attenuator", labelOf(&ZSweepProcessor::attenuator))},
        {cell("GPS", gps.state, colorStyle(gps.color)), cell("Latitude", gps.latitude),
         cell("Longitude", gps.longitude), cell("ext. Preamp", labelOf(&ZSweepProcessor::preamlifier))},
    }};
}

QString ZSettingsTable::toHtml(int lastColumn, const ZSweepProcessor *processor) const
{
    QString html = QStringLiteral("<table style='background: rgba(0, 0, 0, 120)'>");
    // The argument is the last index, not a count: 1 shows two columns. Negative shows all, and
    // one too large is cut to the columns there are.
    const int columns = lastColumn < 0 ? ColumnCount : std::min(lastColumn + 1, ColumnCount);
    for (const auto &row : m_cells) {
        html += QLatin1String("<tr>");
        for (int column = 0; column < columns; ++column)
            html += row[column];
        html += QLatin1String("</tr>");
    }

    const QStringList warnings = warningsFor(processor);
    if (!warnings.isEmpty()) {
        // Each column is a label and a value. The warnings share the columns shown: a span beyond them would add
        // empty columns, and the header would be too wide to show in a narrow graph, warnings and all.
        const int columnSpan = std::max(1, 2 * columns / int(warnings.size()));
        // With four columns shown, two warnings span 8 / 2 = 4 cells each; with one column they
        // span one each.
        html += QLatin1String("<tr>");
        for (const QString &warning : warnings)
            html += QStringLiteral("<td colspan='%1' align='center' style='color: red;'>%2</td>")
                        .arg(columnSpan)
                        .arg(warning);
        html += QLatin1String("</tr>");
    }
    return html + QLatin1String("</table>");
}
