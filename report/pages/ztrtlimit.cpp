#include "report/pages/ztrtlimit.h"

#include "core/processing/limits/zlimit.h"
#include "core/processing/ztrace.h"
#include "core/util/zdisplaytext.h"
#include "core/util/zdomutil.h"
#include "core/util/znumbertext.h"
#include "core/util/zzoneclock.h"
#include "data/registry/zdatamanager.h"
#include "graphics/views/limits/zgraphicslimitscene.h"
#include "graphics/views/limits/zgraphicslimitwidget.h"
#include "report/pages/ztrtlimitbar.h"
#include "report/pages/ztrtpage.h"
#include "report/ztrtmarkup_p.h"

#include <QDateTime>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using ZTrtMarkup::appendCell;

namespace {

/// The word by which a template asks for the default number of rows, or of peaks of a sweep.
bool isDefaultText(const QString &text)
{
    return text.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0;
}

constexpr char ListTag[] = "list";
constexpr char ScalingTag[] = "scaling";
constexpr char OptionsTag[] = "options";
constexpr char CheckTag[] = "check";

constexpr double AutomaticFullScale = -1.0;
constexpr int MaxPeaksPerSweep = 1000;
constexpr int SavedDigits = 6;
constexpr int GeneratedDigits = 16;
constexpr int GeneratedReportRows = 10;

constexpr int DefaultWidth = 1000;
constexpr int HeightWithAllBars = 250;
/// The title and the axis are together as high as this many bars.
constexpr int RowsBesideBars = 2;
/// The least height of a bar, in lines of its text: the axes keep a gap between labels one above the other.
constexpr double LinesOfABar = 1.25;
/// A picture grown to its least height is laid out at most this many times: the first that has a graph gives it.
constexpr int MostLayoutsOfAGrownPicture = 3;

/// With a prefix, a level reads 10 or more, so that this shows three digits at least.
constexpr int LevelDecimals = 1;
/// Near the limit, a ratio in single precision tells nothing beyond this.
constexpr int MostRatioDecimals = 6;
constexpr int RatioSignificantDigits = 2;
constexpr double Percent = 100.0;

/// 0 for any text but a positive integer.
int pixelAttribute(const QDomElement &element, const QString &attribute)
{
    return int(std::clamp<qint64>(element.attribute(attribute).toLongLong(), 0, ZTrtObject::MaxImageSize));
}

/// With the prefix that shows it. A null \a unit gives a bare number.
QString levelText(double level, const emu_entry *unit)
{
    return ZTrtMarkup::levelText(level, unit, ZTrtMarkup::automaticPrefix(level), LevelDecimals);
}

/// Whether \a percent, with \a decimals, reads as the limit without being at it.
bool readsAsLimit(double percent, int decimals)
{
    const double rounding = std::pow(10.0, decimals);
    return percent != Percent && std::round(percent * rounding) == Percent * rounding;
}

/// The decimals that tell a ratio from 0, with two significant digits, and from the limit: 99.96 % is not to read
/// 100.0 % beside "safe", nor 100.004 % so beside "unsafe".
int ratioDecimals(double percent)
{
    int decimals = LevelDecimals;
    if (percent > 0.0 && percent < Percent) {
        const int significant = RatioSignificantDigits - 1 - int(std::floor(std::log10(percent)));
        decimals = std::clamp(significant, LevelDecimals, std::numeric_limits<double>::digits10);
    }
    while (decimals < MostRatioDecimals && readsAsLimit(percent, decimals))
        ++decimals;
    return decimals;
}

QString ratioText(float ratio)
{
    const double percent = Percent * double(ratio);
    return ZDisplayText::number(percent, std::isfinite(percent) ? ratioDecimals(percent) : LevelDecimals)
         + QStringLiteral(" %");
}

void appendRatedCell(const QDomElement &row, const QString &text, float ratio)
{
    const QDomElement cell = appendCell(row, text);
    if (!std::isnan(ratio))
        ZTrtMarkup::setLimitClass(cell, ratio >= 1.0f);
}

void appendPeakCells(const QDomElement &row, const ZReportPeak &peak, const ZLimit &limit, ZZoneClock &clock)
{
    const auto &[point, ratio] = peak;
    const emu_entry *limitUnit = emu_find(limit.measureUnit());
    // Without a unit of the limit the level stays in its own.
    const ZMeasurementValue converted = point.convertTo(limitUnit);

    appendCell(row, ZDisplayText::zonedDateTime(clock.shown(QDateTime::fromSecsSinceEpoch(point.timestamp))));
    appendCell(row, point.frequency.formatString());
    appendCell(row, levelText(point.value, emu_find(point.unit)));
    appendRatedCell(row, levelText(converted.value, emu_find(converted.unit)), ratio);
    appendCell(row, levelText(limit.value(point.frequency), limitUnit));
    appendRatedCell(row, ratioText(ratio), ratio);
}

} // namespace

void ZTrtLimit::Options::read(const QDomElement &element)
{
    limitName = element.attribute(QStringLiteral("src"));
    width = pixelAttribute(element, QStringLiteral("width"));
    height = pixelAttribute(element, QStringLiteral("height"));
    const auto isPixels = [](const QString &text) {
        bool isNumber = false;
        return text.toLongLong(&isNumber) >= 0 && isNumber;
    };
    // One above the largest picture is drawn at that size.
    const auto isWithinLargest = [](const QString &text) { return text.toLongLong() <= MaxImageSize; };
    slips.width = slipOf(element, QStringLiteral("width"), isPixels);
    slips.height = slipOf(element, QStringLiteral("height"), isPixels);
    slips.widthAbove = slipOf(element, QStringLiteral("width"), isWithinLargest);
    slips.heightAbove = slipOf(element, QStringLiteral("height"), isWithinLargest);

    const QDomElement list = element.firstChildElement(ListTag);
    reportRows = boundedInteger(list, QStringLiteral("peaks"), reportRows);
    uniqueFrequencies = testBoolean(list, QStringLiteral("unique-frequencies"), false);
    // "default" stands for none; a number below 0 would leave the page without a table as well, without a word, and so
    // would an emptied one.
    if (const QString rows = list.attribute(QStringLiteral("peaks"));
        list.hasAttribute(QStringLiteral("peaks")) && rows.trimmed().isEmpty()) {
        slips.reportRows = rows;
    } else if (const QString slip = slipOf(list, QStringLiteral("peaks"),
                                           [](const QString &text) {
                                               return isDefaultText(text)
                                                   || ZNumberText::toFinite(text).value_or(-1) >= 0;
                                           });
               !slip.isEmpty()) {
        slips.reportRows = slip;
    }
    slips.uniqueFrequencies = flagSlipOf(list, QStringLiteral("unique-frequencies"));

    const QDomElement scaling = element.firstChildElement(ScalingTag);
    fullScale = numericOrAuto(scaling, QStringLiteral("dynamic"), AutomaticFullScale, fullScale);
    slips.fullScale = slipOf(scaling, QStringLiteral("dynamic"), [](const QString &text) {
        return text.toLower() == QLatin1String("auto") || isNumberText(text);
    });
    logarithmic = scaling.attribute(QStringLiteral("mode")).startsWith(QLatin1String("log"));
    slips.mode = slipOf(scaling, QStringLiteral("mode"), isScalingModeText);

    const QDomElement options = element.firstChildElement(OptionsTag);
    timeFrame = boundedInteger(options, QStringLiteral("timeframe"), timeFrame, 0);
    peaksPerSweep = boundedInteger(options, QStringLiteral("peaks"), peaksPerSweep, 1, MaxPeaksPerSweep);
    // Below 1, it is raised to 1, and above the most it is lowered to that.
    slips.peaksPerSweep = slipOf(options, QStringLiteral("peaks"), [](const QString &text) {
        const double peaks = ZNumberText::toFinite(text).value_or(0);
        return isDefaultText(text) || (peaks >= 1 && peaks <= MaxPeaksPerSweep);
    });
    // Below 0, as with a sign too many, it is raised to 0, which rates the exposure of no time.
    slips.timeFrame = slipOf(options, QStringLiteral("timeframe"),
                             [](const QString &text) { return ZNumberText::toFinite(text).value_or(-1) >= 0; });
}

QStringList ZTrtLimit::slipNotices() const
{
    QStringList notices = m_options.childSlips;
    // An emptied "src" left the page with an empty picture, and without a word of why nothing was rated.
    if (m_options.limitName.isEmpty())
        notices << tr("This limit names none in its src: no exposure was rated against it.");
    for (const ZTrtLimitBar *bar : std::as_const(m_bars)) {
        // "nein", or an emptied "yes", would hide the Average bar without a word.
        if (const std::optional<QString> enabled = bar->unknownEnabled()) {
            const QString type = bar->unknownType().value_or(ZTrtLimitBar::typeMap().key(bar->type()));
            notices << tr("The bar \"%1\" has enabled \"%2\", which is neither yes nor no: it is hidden.")
                           .arg(type, *enabled);
        }
        if (const std::optional<QString> type = bar->unknownType(); !type)
            continue;
        else if (bar->isEnabled())
            notices << tr("The bar \"%1\" is not known: the Current bar is shown in its place.").arg(*type);
        else
            notices << tr("The bar \"%1\" is not known: the Current bar is hidden in its place.").arg(*type);
    }
    for (const auto &[attribute, text] : {std::pair{QStringLiteral("width"), m_options.slips.width},
                                          std::pair{QStringLiteral("height"), m_options.slips.height}}) {
        //: %1 is "width" or "height", %2 the text of the template.
        if (!text.isEmpty())
            notices << tr("The %1 \"%2\" of the limit is no number of pixels: the picture takes its default in its "
                          "place.")
                           .arg(attribute, text);
    }
    for (const auto &[attribute, text] : {std::pair{QStringLiteral("width"), m_options.slips.widthAbove},
                                          std::pair{QStringLiteral("height"), m_options.slips.heightAbove}}) {
        //: %1 is "width" or "height", %2 the text of the template, %3 the largest size.
        if (!text.isEmpty())
            notices << tr("The %1 \"%2\" of the limit is above %3: the picture takes %3 in its place.")
                           .arg(attribute, text, QString::number(MaxImageSize));
    }
    // A number that cannot be read leaves the page without a table, and the Current bar with one peak a sweep.
    if (const std::optional<QString> &rows = m_options.slips.reportRows) {
        notices << (isNumberText(*rows) ? tr("The number of rows \"%1\" is below 0: the page has no table of peaks.")
                                        : tr("The number of rows \"%1\" is no number: the page has no table of peaks."))
                       .arg(*rows);
    }
    if (const std::optional<QString> &unique = m_options.slips.uniqueFrequencies)
        notices << tr("The unique frequencies \"%1\" are neither yes nor no: a frequency may have more than one row.")
                       .arg(*unique);
    if (const QString &peaks = m_options.slips.peaksPerSweep; !peaks.isEmpty()) {
        const double number = ZNumberText::toFinite(peaks).value_or(0);
        if (number > MaxPeaksPerSweep) {
            //: %2 is the most peaks of a sweep that the bar rates.
            notices << tr("The peaks of a sweep \"%1\" are more than %2: the Current bar rates the strongest %2 of "
                          "each sweep.")
                           .arg(peaks, QString::number(MaxPeaksPerSweep));
        } else {
            notices << (isNumberText(peaks) ? tr("The peaks of a sweep \"%1\" are fewer than 1: the Current bar rates "
                                                 "the strongest peak of each sweep.")
                                            : tr("The peaks of a sweep \"%1\" are no number: the Current bar rates "
                                                 "the strongest peak of each sweep."))
                           .arg(peaks);
        }
    }
    // The picture would end at another ratio than meant.
    if (const QString &scale = m_options.slips.fullScale; !scale.isEmpty()) {
        notices << tr("The full scale \"%1\" is neither a number nor auto: the picture goes up to %2 %.")
                       .arg(scale, QString::number(m_options.fullScale));
    }
    // "Log10" would draw a linear scale, on which the bars of a weak field are too short to read.
    if (const QString &mode = m_options.slips.mode; !mode.isEmpty())
        notices << tr("The mode \"%1\" of the scaling is none that is known here: the scale is linear.").arg(mode);
    // The average and the maximum over another time than meant would rate the exposure of another time.
    if (const QString &timeFrame = m_options.slips.timeFrame; !timeFrame.isEmpty()) {
        notices << (isNumberText(timeFrame)
                        ? tr("The time frame \"%1\" is below 0: the average and the maximum cover %2 seconds.")
                        : tr("The time frame \"%1\" is no number: the average and the maximum cover %2 seconds."))
                       .arg(timeFrame, QString::number(m_options.timeFrame));
    }
    return notices;
}

void ZTrtLimit::Options::appendList(const QDomElement &element) const
{
    QDomElement list = ZDomUtil::appendElement(element, ListTag);
    list.setAttribute(QStringLiteral("peaks"), reportRows);
    list.setAttribute(QStringLiteral("unique-frequencies"), int(uniqueFrequencies));
}

void ZTrtLimit::Options::appendScaling(const QDomElement &element, int digits) const
{
    QDomElement scaling = ZDomUtil::appendElement(element, ScalingTag);
    scaling.setAttribute(QStringLiteral("dynamic"),
                         fullScale < 0.0 ? QStringLiteral("auto") : QString::number(fullScale, 'g', digits));
    scaling.setAttribute(QStringLiteral("mode"), logarithmic ? QStringLiteral("log10") : QStringLiteral("linear"));
}

void ZTrtLimit::Options::appendOptions(const QDomElement &element) const
{
    QDomElement options = ZDomUtil::appendElement(element, OptionsTag);
    options.setAttribute(QStringLiteral("timeframe"), timeFrame);
    options.setAttribute(QStringLiteral("peaks"), peaksPerSweep);
}

ZTrtLimit::ZTrtLimit(QObject *parent)
    : ZTrtObject(parent)
    , m_scene(new ZGraphicsLimitScene(this))
{
}

void ZTrtLimit::reset()
{
    ZTrtObject::reset();
    m_options = {};
    qDeleteAll(std::exchange(m_bars, {}));
    setupScene();
    m_scene->setProcessor(nullptr);
}

bool ZTrtLimit::isNull() const
{
    return m_options.limitName.isEmpty() && m_bars.isEmpty();
}

void ZTrtLimit::setTemplate(const QDomElement &element)
{
    if (element.isNull())
        return;

    reset();
    m_options.read(element);
    m_bars = readChildren<ZTrtLimitBar>(element, CheckTag);
    m_options.childSlips = childSlipNotices(element, {CheckTag, ListTag, ScalingTag, OptionsTag});
    // A "timefrme" would cover the default time frame, a "Type" of a bar the Current bar, without a word.
    const auto noteAttributes = [&](const QDomElement &owner, const QStringList &known) {
        m_options.childSlips << attributeSlipNotices(owner, known);
    };
    noteAttributes(element, {QStringLiteral("src"), QStringLiteral("width"), QStringLiteral("height")});
    noteAttributes(element.firstChildElement(ListTag), {QStringLiteral("peaks"), QStringLiteral("unique-frequencies")});
    noteAttributes(element.firstChildElement(ScalingTag), {QStringLiteral("dynamic"), QStringLiteral("mode")});
    noteAttributes(element.firstChildElement(OptionsTag), {QStringLiteral("timeframe"), QStringLiteral("peaks")});
    for (QDomElement check = element.firstChildElement(CheckTag); !check.isNull();
         check = check.nextSiblingElement(CheckTag))
        noteAttributes(check, {QStringLiteral("enabled"), QStringLiteral("type")});
    m_options.childSlips << fractionNotices(element.firstChildElement(ListTag), QStringLiteral("peaks"), 0)
                         << fractionNotices(element.firstChildElement(OptionsTag), QStringLiteral("timeframe"), 0)
                         << fractionNotices(element.firstChildElement(OptionsTag), QStringLiteral("peaks"), 1,
                                            MaxPeaksPerSweep);
    rememberTokens(element);
    setupScene();
    if (isUnknown()) {
        //: %1 is the name in the template, %2 the sentence on the limits that are known.
        emit error(tr("The limit \"%1\" that the template names is not known, so no exposure is rated against it. %2")
                       .arg(m_options.limitName, ZTrtMarkup::knownLimitsSentence()));
        emit unresolved(m_options.limitName);
    }
}

bool ZTrtLimit::isUnknown() const
{
    return !m_options.limitName.isEmpty() && !m_scene->limit();
}

QDomNode ZTrtLimit::rewriteTemplateNode(QDomElement element)
{
    clearDomElement(element);
    setAttributeUnlessEmpty(element, QStringLiteral("src"), m_options.limitName);
    if (m_options.width > 0)
        element.setAttribute(QStringLiteral("width"), m_options.width);
    if (m_options.height > 0)
        element.setAttribute(QStringLiteral("height"), m_options.height);

    m_options.appendList(element);
    m_options.appendScaling(element, SavedDigits);
    m_options.appendOptions(element);
    for (ZTrtLimitBar *bar : std::as_const(m_bars))
        writeChild(*bar, element, CheckTag);
    return restoreTokens(element);
}

void ZTrtLimit::createTemplateFromScene(ZGraphicsLimitScene *scene, QDomElement &element)
{
    if (!scene->limit())
        return;

    Options options;
    options.reportRows = GeneratedReportRows;
    options.fullScale = scene->scale();
    options.logarithmic = scene->isLogarithmicScalingEnabled();
    options.timeFrame = scene->timeFrame();
    options.peaksPerSweep = scene->peakCount();

    element.setAttribute(QStringLiteral("src"), scene->limitName());
    ZTrtLimitBar::createTemplateFromScene(scene, element);
    options.appendScaling(element, GeneratedDigits);
    options.appendOptions(element);
    options.appendList(element);
}

void ZTrtLimit::setProcessor(ZSweepProcessor *processor, const QTimeZone &zone)
{
    m_zone = zone;
    m_scene->widget()->setTimeZone(zone);
    // A replay begins a new group where the points of its sweeps change; the exposure of the earlier ones stays.
    m_scene->widget()->setKeepsThroughBoundaryChanges(true);
    m_scene->setProcessor(processor);
    // The scene would carry the peaks of one recording over into the report of the next.
    if (processor)
        m_scene->reset();
}

void ZTrtLimit::setupScene()
{
    m_scene->setLimitByName(m_options.limitName);
    m_scene->setEnableLogarithmicScaling(m_options.logarithmic);
    m_scene->setPeakCount(m_options.peaksPerSweep);
    m_scene->setPeakReportCount(m_options.reportRows, m_options.uniqueFrequencies);
    m_scene->setAutoAdjustLevel(m_options.fullScale <= 0.0);
    if (m_options.fullScale > 0.0)
        m_scene->setScale(m_options.fullScale);
    m_scene->setTimeFrame(m_options.timeFrame);
    for (const ZTrtLimitBar *bar : std::as_const(m_bars))
        bar->apply(m_scene);
}

void ZTrtLimit::updateContent(QDomElement &container, QMap<QString, QImage> &images)
{
    const QString name = ZTrtPage::nextImageName(QLatin1String("limit"));
    images.insert(name, renderBars());

    ZDomUtil::appendText(container, QStringLiteral("h2"), m_options.limitName)
        .setAttribute(QStringLiteral("class"), QStringLiteral("limit-caption"));
    if (isUnknown()) {
        ZDomUtil::appendText(container, QStringLiteral("p"),
                             tr("This limit is not known here: no exposure was rated against it.")
                                 + nearestLimitText(m_options.limitName))
            .setAttribute(QStringLiteral("class"), QStringLiteral("limit-unknown"));
    }
    ZTrtMarkup::appendSceneGraphic(container, name, m_options.limitName);
    for (const QString &notice : slipNotices())
        ZTrtMarkup::appendPageNotice(container, notice);
    // Only a height that the template gives is told: the automatic one grows with the bars.
    if (m_grownHeight > 0 && m_options.height > 0) {
        //: %1 is the height of the template, %2 the height of the picture, in pixels.
        ZTrtMarkup::appendPageNotice(container,
                                     tr("The height %1 of the limit leaves its bars less than a line each: "
                                        "the picture takes %2 in its place.")
                                         .arg(QString::number(m_options.height), QString::number(m_grownHeight)));
    }
    if (m_narrowWidth > 0) {
        //: %1 is the width of the picture in pixels.
        ZTrtMarkup::appendPageNotice(container, tr("The width %1 of the limit leaves its bars no room beside their "
                                                   "labels: the picture shows none of them.")
                                                    .arg(QString::number(m_narrowWidth)));
    }
    if (!m_scene->isEnabledCurrent() && !m_scene->isEnabledAverage() && !m_scene->isEnabledMaximum()
        && !m_scene->isEnabledMaximumAverage() && !m_scene->isEnabledMaximumAbsolute()) {
        ZTrtMarkup::appendPageNotice(
            container, tr("Every bar of this limit is switched off in its template: the picture shows none."));
    }
    // The bars rate only what lies in the range of the limit; a carrier beside it would be missed without a word.
    if (const QString unrated = m_scene->widget()->unratedText(); !unrated.isEmpty())
        ZTrtMarkup::appendPageNotice(container, unrated);
    if (const QString without = m_scene->widget()->withoutLevelText(); !without.isEmpty())
        ZTrtMarkup::appendPageNotice(container, without);
    if (const QString without = m_scene->widget()->barsWithoutLengthText(); !without.isEmpty())
        ZTrtMarkup::appendPageNotice(container, without);
    // The picture tells it of the last sweep alone, and in the picture; a recording in T against a limit in V/m would
    // have a page without a rated sweep and without a line that says why.
    if (const ZLimit *limit = m_scene->limit(); limit && m_scene->processor()) {
        const QStringList units = ZTrtMarkup::unitsNotConvertingInto(m_scene->processor()->trace(ZTrace::Maximum),
                                                                     emu_find(limit->measureUnit()));
        if (!units.isEmpty()) {
            //: %1 names the units of the recording, such as "T", %2 the unit of the limit.
            ZTrtMarkup::appendPageNotice(container,
                                         tr("Levels recorded in %1 do not convert into %2, the unit of the "
                                            "limit: they are not rated against it.")
                                             .arg(units.join(QStringLiteral(", ")), emu_name(limit->measureUnit())));
        }
    }
    // The bars' labels name the time frame also where the averages cover less of it.
    for (const QString &note : m_scene->widget()->shortAverageTexts()) {
        ZTrtMarkup::appendPageNote(container, note, QStringLiteral("limit-average-note"));
    }
    appendStimulationNote(container);
    appendPeakTable(container);
}

QSize ZTrtLimit::imageSize() const
{
    const int automaticHeight = (m_scene->enabledBars() + RowsBesideBars) * HeightWithAllBars
                              / (ZExposureEvaluation::BarCount + RowsBesideBars);
    return {m_options.width > 0 ? m_options.width : DefaultWidth,
            m_options.height > 0 ? m_options.height : automaticHeight};
}

QImage ZTrtLimit::renderBars()
{
    const QRectF previousRect = m_scene->sceneRect();
    const QSize asked = imageSize();
    m_scene->setSceneRect(QRectF(QPointF(), asked));
    m_scene->advance();
    m_scene->forceUpdate();
    // Bars of less than a line lay their values and texts over each other, and the axes leave out those that do not
    // fit: the Average or the Maximum would be missing from the report. The picture grows to give each its line.
    // A picture too low for the caption and the axis has no graph to measure the bars by, so the height is measured
    // again at the height grown to.
    m_grownHeight = 0;
    int height = asked.height();
    for (int layouts = 0; layouts < MostLayoutsOfAGrownPicture; ++layouts) {
        const int least = leastHeight(height);
        if (height >= least)
            break;
        height = m_grownHeight = least;
        m_scene->setSceneRect(QRectF(0, 0, asked.width(), height));
        m_scene->advance();
        m_scene->forceUpdate();
    }
    QImage image = ZTrtMarkup::renderScene(*m_scene);
    // The labels keep their width, so a width that lost a digit leaves the bars none of their own.
    const ZGraphicsLimitWidget *widget = m_scene->widget();
    const QRectF bars = widget->mapRectToScene(widget->graphRect()).intersected(m_scene->sceneRect());
    m_narrowWidth = m_scene->enabledBars() > 0 && bars.width() < 1.0 ? asked.width() : 0;
    m_scene->setSceneRect(previousRect);
    return image;
}

int ZTrtLimit::leastHeight(int height) const
{
    const int bars = m_scene->enabledBars();
    if (bars == 0)
        return 0;
    const ZGraphicsLimitWidget *widget = m_scene->widget();
    const double besideBars = height - widget->graphRect().height();
    return int(std::ceil(besideBars + bars * LinesOfABar * QFontMetricsF(widget->font()).lineSpacing()));
}

void ZTrtLimit::appendStimulationNote(const QDomElement &container) const
{
    // The bars add fields in their powers, as the guidelines sum them above 10 MHz. Below, where they add them as they
    // are, a mains field and its harmonics would read as further within the limit than they are.
    const std::optional<ZExposureEvaluation::StimulationSum> &sum = m_scene->widget()->evaluation().stimulationSum();
    if (!sum)
        return;
    ZZoneClock clock(m_zone);
    //: %1 is a number of peaks, %2 a date and time, %3 and %4 percentages.
    const QString note = tr("At or below 10 MHz the guidelines add the ratios of fields as they are, for the "
                            "stimulation of nerves, where the bars add them in their powers: so added, the %1 peaks "
                            "at or below 10 MHz of the sweep that ended at %2 reach %3 of the limit, where its "
                            "Current is %4.")
                             .arg(QString::number(sum->peaks), ZDisplayText::zonedDateTime(clock.shown(sum->time)),
                                  ratioText(float(sum->percent / Percent)), ratioText(float(sum->current / Percent)));
    ZTrtMarkup::appendPageNote(container, note, QStringLiteral("limit-stimulation-note"));
}

void ZTrtLimit::appendPeakTable(const QDomElement &container) const
{
    // The scene keeps no more peaks than there are to be rows, and none without a limit.
    const QList<ZReportPeak> peaks = m_scene->listReportPeaks();
    if (peaks.isEmpty())
        return;

    const ZLimit &limit = *m_scene->limit();
    const QList<double> sweepPercents = m_scene->listReportSweepPercents();

    // A row alone could read as within the limit where the carriers of its sweep together are not.
    const QString note =
        m_options.peaksPerSweep == 1
            ? tr("Each row is a single carrier. Beside it stands the exposure of its sweep, which the Current bar "
                 "rates by its strongest peak.")
            : tr("Each row is a single carrier. Beside it stands the exposure of its sweep: its %1 strongest peaks "
                 "together, as the Current bar sums them.")
                  .arg(m_options.peaksPerSweep);
    ZTrtMarkup::appendPageNote(container, note, QStringLiteral("limit-table-note"));
    const QDomElement table = ZDomUtil::appendElement(container, QStringLiteral("table"));
    ZTrtMarkup::appendHeaderRow(table,
                                {tr("Index"), tr("Date"), tr("Frequency"), tr("Value (normal)"),
                                 tr("Value (converted)"), tr("Limit Value"), tr("Limit Ratio"), tr("Sweep Ratio")});
    ZZoneClock clock(m_zone);
    for (int i = 0; i < peaks.size(); ++i) {
        const QDomElement row = ZDomUtil::appendElement(table, QStringLiteral("tr"));
        appendCell(row, QString::number(i + 1));
        appendPeakCells(row, peaks.at(i), limit, clock);
        const float sweepRatio = float(sweepPercents.value(i, qQNaN()) / Percent);
        appendRatedCell(row, ratioText(sweepRatio), sweepRatio);
    }
}

#include "moc_ztrtlimit.cpp"
