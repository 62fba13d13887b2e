/*
 * Draws a histogram of the sweeps for a report page and writes the remarks that tell its reader
 * what the picture leaves out. The template's options go from the XML into one Options value,
 * which setupScene() and prepareSceneRender() hand to the scene and which the rewriting of the
 * template puts back as XML. The scene has to be set up before the sweeps come, as they are
 * counted into cells of the size it then has. The remarks are built from the widget's own counts
 * of sweeps, so they describe the picture as it was counted.
 */
#include "report/pages/ztrthistogrampage.h"

#include "core/util/zdisplaytext.h"
#include "core/util/zdomutil.h"
#include "graphics/views/colors/zgaussblur.h"
#include "graphics/views/histogram/zgraphicshistogramscene.h"
#include "report/pages/ztrtwords_p.h"
#include "report/ztrtmarkup_p.h"

namespace {

using Widget = ZGraphicsHistogramWidget;

// The number is the divisor that the percentage stands for: "25%" gives 4, "10%" gives 10.
// Reading, writing and the check for slips share this table, so a word added here counts for all
// of them.
constexpr ZTrtWords::Word<int> Resolutions[] = {
    {"full", 1},     {"100%", 1},      {"100 %", 1},               //
    {"half", 2},     {"50%", 2},       {"50 %", 2},                //
    {"low", 4},      {"25%", 4},       {"25 %", 4},                //
    {"verylow", 10}, {"very low", 10}, {"10%", 10},  {"10 %", 10}, //
};

constexpr ZTrtWords::Word<int> DisplayModes[] = {
    {"filled", Widget::FilledMode}, {"fill", Widget::FilledMode},  //
    {"lines", Widget::LinesMode},   {"line", Widget::LinesMode},   //
    {"points", Widget::PointsMode}, {"point", Widget::PointsMode}, //
};

} // namespace

// Each present value is the fallback for its own attribute: a word that its table does not know
// leaves the field as it was. After reset() that is the default.
void ZTrtHistogramPage::Options::read(const QDomElement &options)
{
    raise = boundedInteger(options, QStringLiteral("raise"), raise, 0);
    drain = boundedInteger(options, QStringLiteral("drain"), drain, 0);
    bufferSize = boundedInteger(options, QStringLiteral("max"), bufferSize, 1);
    gaussRadius = boundedInteger(options, QStringLiteral("gauss"), gaussRadius, 0);
    resolutionFactor = ZTrtWords::read(Resolutions, options.attribute(QStringLiteral("resolution")), ZTrtWords::Whole)
                           .value_or(resolutionFactor);
    displayMode = ZTrtWords::read(DisplayModes, options.attribute(QStringLiteral("mode")), ZTrtWords::Beginning)
                      .value_or(displayMode);
}

// Mode and resolution are written in either case; the detail decides about the four numbers alone.
void ZTrtHistogramPage::Options::appendTo(const QDomElement &page, Detail detail) const
{
    QDomElement options = ZDomUtil::appendElement(page, OptionsTag);
    options.setAttribute(QStringLiteral("mode"), ZTrtWords::write(DisplayModes, displayMode));
    options.setAttribute(QStringLiteral("resolution"), ZTrtWords::write(Resolutions, resolutionFactor));

    // The default comes from a fresh Options, so a changed initialiser needs no change here. With
    // ChangedNumbers, a drain equal to the default is left out, and a template read after reset()
    // gets the same value back.
    const auto writeNumber = [&](const QString &attribute, int Options::*number) {
        if (detail == AllNumbers || this->*number != Options().*number)
            options.setAttribute(attribute, this->*number);
    };
    writeNumber(QStringLiteral("gauss"), &Options::gaussRadius);
    writeNumber(QStringLiteral("raise"), &Options::raise);
    writeNumber(QStringLiteral("drain"), &Options::drain);
    writeNumber(QStringLiteral("max"), &Options::bufferSize);
}

// The scene is a child of the page, so Qt deletes it along with the page.
ZTrtHistogramPage::ZTrtHistogramPage(QObject *parent)
    : ZTrtScenePage(parent)
    , m_histogramScene(new ZGraphicsHistogramScene(this))
{
    setScene(m_histogramScene);
}

void ZTrtHistogramPage::reset()
{
    ZTrtScenePage::reset();
    m_options = {};
}

// The lower limits, 0 for three of the numbers and 1 for "max", are those that Options::read()
// passes on. Change them in both places, or the remarks no longer fit the values in use.
void ZTrtHistogramPage::setTemplate(const QDomElement &element)
{
    ZTrtScenePage::setTemplate(element);
    m_options.read(element.firstChildElement(OptionsTag));
    const QDomElement options = element.firstChildElement(OptionsTag);
    noteNumberSlips(options,
                    {QStringLiteral("raise"), QStringLiteral("drain"), QStringLiteral("max"), QStringLiteral("gauss")});
    for (const QString &attribute : {QStringLiteral("raise"), QStringLiteral("drain"), QStringLiteral("gauss")})
        noteNumberBelow(options, attribute, 0, true);
    noteNumberBelow(options, QStringLiteral("max"), 1, true);
    noteNumberAbove(options, QStringLiteral("gauss"), ZGaussBlur::MaxRadius);
    noteFractions(options, {QStringLiteral("raise"), QStringLiteral("drain")}, 0);
    noteFractions(options, {QStringLiteral("gauss")}, 0, ZGaussBlur::MaxRadius);
    noteFractions(options, {QStringLiteral("max")}, 1);
    noteAttributeSlips(options, {QStringLiteral("raise"), QStringLiteral("drain"), QStringLiteral("max"),
                                 QStringLiteral("gauss"), QStringLiteral("resolution"), QStringLiteral("mode")});
    // Both word checks use the table and the way of matching that read() uses, so a remark appears
    // just where read() fell back.
    noteWordSlip(options, QStringLiteral("resolution"),
                 [](const QString &text) { return ZTrtWords::read(Resolutions, text, ZTrtWords::Whole).has_value(); });
    noteWordSlip(options, QStringLiteral("mode"), [](const QString &text) {
        return ZTrtWords::read(DisplayModes, text, ZTrtWords::Beginning).has_value();
    });
}

// All numbers are written, defaults included, so the saved template spells out what the page uses.
// The tokens are restored last, once the options element exists.
QDomNode ZTrtHistogramPage::rewriteTemplateNode(QDomElement element)
{
    ZTrtScenePage::rewriteTemplateNode(element);
    m_options.appendTo(element, Options::AllNumbers);
    return restoreTokens(element);
}

// The cast also fails for a null scene. It comes before any write to the element, so a refusal
// leaves that untouched.
bool ZTrtHistogramPage::createTemplateFromScene(ZGraphicsScene *scene, QDomElement &element)
{
    const auto *histogram = qobject_cast<ZGraphicsHistogramScene *>(scene);
    if (!histogram)
        return false;

    Options options;
    options.raise = histogram->raise();
    options.drain = histogram->drain();
    options.bufferSize = histogram->bufferSize();
    options.gaussRadius = histogram->gaussRadius();
    options.resolutionFactor = histogram->resolution();
    options.displayMode = histogram->displayMode();

    ZTrtScenePage::createTemplateFromScene(scene, element);
    options.appendTo(element, Options::ChangedNumbers);
    return true;
}

void ZTrtHistogramPage::setupScene()
{
    ZTrtScenePage::setupScene();
    // The histogram counts into cells of the size that its graph has while the sweeps come. On the larger square of
    // the replay a line one cell high would be lost where the picture is drawn smaller.
    m_histogramScene->setSceneRect(QRectF(QPointF(), imageSize()));
    m_histogramScene->setBufferSize(m_options.bufferSize);
    m_histogramScene->setDrain(m_options.drain);
    m_histogramScene->setRaise(m_options.raise);
    m_histogramScene->setDisplayMode(m_options.displayMode);
    m_histogramScene->setResolution(m_options.resolutionFactor);
    // The template's radius waits for prepareSceneRender(); until then the scene runs without a
    // blur.
    m_histogramScene->setGaussRadius(0);
    m_histogramScene->setFadeoutMaxtime(0);
    m_histogramScene->histogramWidget()->setScrollBarEnabled(false);
    if (hasAutomaticLevel())
        m_histogramScene->setAutoAdjustOnce(true);
}

// The radius is set first, so that the scene advances with it before it is drawn.
void ZTrtHistogramPage::prepareSceneRender()
{
    m_histogramScene->setGaussRadius(m_options.gaussRadius);
    m_histogramScene->advance();
}

void ZTrtHistogramPage::updateExtraContent(QDomElement &div)
{
    appendLevelsAboveText(div);
    if (const QString text = missingLevelsText(); !text.isEmpty())
        ZTrtMarkup::appendPageNotice(div, text);
    if (const QString text = fadedText(); !text.isEmpty()) {
        ZTrtMarkup::appendPageNote(div, text, QStringLiteral("histogram-fade-note"));
    }
}

// Empty unless the histogram ran long enough for a level of its first sweep to be gone. With 8
// sweeps to fade, 8 counted sweeps leave 7 after the first and give no text; the ninth brings it.
// A negative number of sweeps to fade gives none either, nor does a histogram without sweeps.
QString ZTrtHistogramPage::fadedText() const
{
    // Each sweep drains every cell, so that a carrier of the first hours of a day's recording is gone from the picture
    // by its end, as if it had never been measured, and a burst of a handset a few sweeps after it.
    const ZGraphicsHistogramWidget *widget = m_histogramScene->histogramWidget();
    const int once = widget->sweepsToFade(false);
    const int sweeps = widget->levelsAbove().sweeps;
    if (once < 0 || sweeps - 1 < once)
        return {};
    // This asks about a level that every sweep hit. Zero means that it is gone within the sweep
    // that raised it, which needs a sentence of its own.
    const int steady = widget->sweepsToFade(true);
    if (steady == 0) {
        return tr("Each cell loses %1 with each sweep, as much as a sweep raises it by or more, so the picture shows "
                  "no level that the sweeps measured.")
            .arg(widget->drain());
    }
    const QString onceText = once == 0 ? tr("by the end of that sweep")
                           : once == 1 ? tr("1 sweep later")
                                       : tr("%1 sweeps later").arg(once);
    const QString steadyText = steady == 0 ? tr("by the end of the last of them")
                             : steady == 1 ? tr("1 sweep after the last of them")
                                           : tr("%1 sweeps after the last of them").arg(steady);
    //: %1 is what each cell loses with a sweep; %2 and %3 say when a level is gone, as "8 sweeps later".
    return tr("Each cell loses %1 with each sweep, so a level that a single sweep measured is gone from the picture "
              "%2, and one that every sweep measured %3: of the %4 sweeps that the histogram counts, it shows the "
              "newest, not all of them.")
        .arg(QString::number(widget->drain()), onceText, steadyText, QString::number(sweeps));
}

// A "nan" at a carrier hits no cell, so that the carrier's column counts fewer sweeps than were measured there, as if
// it had been off at times.
QString ZTrtHistogramPage::missingLevelsText() const
{
    // The total is taken from levelsAbove(), as in the other remarks, so that all of them name the
    // same number of sweeps.
    const ZGraphicsHistogramWidget *widget = m_histogramScene->histogramWidget();
    const Widget::LevelsMissing missing = widget->levelsMissing();
    if (missing.sweeps == 0)
        return {};
    //: %1 of %2 sweeps; %3 is a frequency such as "942 MHz" or a range such as "941.8–942.2 MHz".
    return tr("In %1 of the %2 sweeps that the histogram counts, points without a level lie at %3: they hit no cell, "
              "so the picture counts fewer sweeps there than elsewhere.")
        .arg(QString::number(missing.sweeps), QString::number(widget->levelsAbove().sweeps),
             ZFrequency::listText(missing.frequencies));
}

// Appends its notice itself, and leaves the element alone where no sweep had a level above the
// picture.
void ZTrtHistogramPage::appendLevelsAboveText(QDomElement &div) const
{
    // A level window taken from a weak first sweep, or fixed too low, leaves out the strongest signals, and the picture
    // gives no hint of them.
    const ZGraphicsHistogramWidget *widget = m_histogramScene->histogramWidget();
    const Widget::LevelsAbove above = widget->levelsAbove();
    if (above.sweepsAbove == 0)
        return;

    // The highest level comes without the unit's prefix, while reference and dynamic are already
    // in the unit shown. With a linear unit and a prefix scale of 0.001, 0.25 becomes 250.
    // Logarithmic levels such as dBm are not divided.
    const emsi_unit *prefix = widget->unitScaling();
    const bool linear = widget->measureUnit() && widget->measureUnit()->isLinear();
    const double scale = prefix && linear ? double(prefix->scale) : 1.0;
    const QString unit = widget->unitLabel();
    const auto levelText = [&unit](double level) {
        return QStringLiteral("%1 %2").arg(ZDisplayText::number(level, 1), unit);
    };
    // Two numbers go in as strings, because the second integer given to QString::arg() would be
    // taken for a field width.
    const QString sweeps = above.sweepsAbove == above.sweeps
                             ? tr("In each of the %1 sweeps that the histogram counts").arg(above.sweeps)
                             : tr("In %1 of the %2 sweeps that the histogram counts")
                                   .arg(QString::number(above.sweepsAbove), QString::number(above.sweeps));
    //: %1 says in how many sweeps, %2 is the top of the picture and %3 the highest level, such as "-40.0 dBm", %4 its
    //: frequency.
    QString text = tr("%1, levels lie above the top of its picture, %2, up to %3 at %4: they hit no cell, and the "
                      "picture does not show them.")
                       .arg(sweeps, levelText(widget->reference() + widget->dynamic()),
                            levelText(above.highest / scale), ZFrequency::rangeText(above.frequency, above.frequency));
    // The advice follows the same condition by which setupScene() asked for the one automatic
    // adjustment.
    text += QLatin1Char(' ')
          + (hasAutomaticLevel()
                 ? tr("Its level was chosen from the first sweep that holds one; a scaling with a reflevel and a "
                      "dynamic takes them in.")
                 : tr("The reflevel and the dynamic of its scaling leave them out."));
    ZTrtMarkup::appendPageNotice(div, text);
}

#include "moc_ztrthistogrampage.cpp"
