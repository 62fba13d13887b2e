#include "report/pages/ztrtscenepage.h"

#include "core/processing/ztrace.h"
#include "core/recording/replay/zreplayprocessor.h"
#include "core/util/zdisplaytext.h"
#include "core/util/zdomutil.h"
#include "core/util/znumbertext.h"
#include "core/util/zzoneclock.h"
#include "graphics/scene/zgraphicsrasterwidget.h"
#include "graphics/scene/zgraphicsscene.h"
#include "graphics/views/colors/zgraphicscolortablewidget.h"
#include "report/ztrthtmlcontent.h"
#include "report/ztrtmarkup_p.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int DefaultWidth = 1024;
constexpr double PortraitAspect = 1.3;
constexpr double LandscapeAspect = 0.7;
constexpr int LandscapeTurnDegrees = 90;
/// The least side of the square on which the scene is laid out during the replay.
constexpr int MinimumReplaySize = 1000;

/// These numbers mean the same as "auto".
constexpr double AutomaticReference = -1000.0;
constexpr double AutomaticDynamic = -1.0;

constexpr char ImageNameKey[] = "name";

struct ShownLevel
{
    double level; ///< In the unit and the prefix of the picture.
    ZFrequency frequency;
};

/// The highest level of \a points in \a unit with \a prefix, or with \a lowest the lowest. A point without a number
/// there, as one in a unit that does not convert into it, is passed over.
std::optional<ShownLevel> extremeLevel(const ZSweep &points, const emu_entry *unit, const emsi_unit *prefix,
                                       bool lowest)
{
    std::optional<ShownLevel> extreme;
    for (const ZMeasurementValue &point : points) {
        if (!std::isfinite(point.value) || !emconv_path(point.unit, unit->id).exists())
            continue;
        const double level = emsi_apply_scale(point.convertTo(unit).value, unit, prefix).value;
        if (std::isfinite(level) && (!extreme || (lowest ? level < extreme->level : level > extreme->level)))
            extreme = ShownLevel{level, point.frequency};
    }
    return extreme;
}

std::optional<double> fixedNumber(const QDomElement &element, const QString &attribute, double automatic)
{
    const double number = ZTrtObject::numericOrAuto(element, attribute, automatic, automatic);
    return number == automatic ? std::nullopt : std::optional(number);
}

void setNumber(QDomElement &element, const QString &attribute, const std::optional<double> &number)
{
    if (number)
        element.setAttribute(attribute, QString::number(*number));
}

QDomElement appendScaling(const QDomElement &page, bool logarithmic, const emu_entry *unit)
{
    QDomElement scaling = ZDomUtil::appendElement(page, QStringLiteral("scaling"));
    scaling.setAttribute(QStringLiteral("mode"), logarithmic ? QStringLiteral("log10") : QStringLiteral("linear"));
    if (unit)
        scaling.setAttribute(QStringLiteral("unit"), unit->id);
    return scaling;
}

} // namespace

ZTrtScenePage::ZTrtScenePage(QObject *parent)
    : ZTrtPage(parent)
    , m_content(createChild<ZTrtHtmlContent>())
{
}

void ZTrtScenePage::reset()
{
    ZTrtPage::reset();
    m_options = {};
    m_image = QImage();
    m_slipNotices.clear();
}

void ZTrtScenePage::setTemplate(const QDomElement &element)
{
    ZTrtPage::setTemplate(element);
    m_options.landscape = testBoolean(element, QStringLiteral("landscape"), false);
    m_options.width = boundedInteger(element, QStringLiteral("width"), 0, 0, MaxImageSize);
    m_options.height = boundedInteger(element, QStringLiteral("height"), 0, 0, MaxImageSize);

    const QDomElement scaling = element.firstChildElement(QStringLiteral("scaling"));
    m_options.unit = unitAttribute(scaling);
    m_options.logarithmic = scaling.attribute(QStringLiteral("mode")).startsWith(QLatin1String("log"));
    m_options.reference = fixedNumber(scaling, QStringLiteral("reflevel"), AutomaticReference);
    m_options.scale = fixedNumber(scaling, QStringLiteral("scale"), AutomaticScale);
    if (const auto dynamic = fixedNumber(scaling, QStringLiteral("dynamic"), AutomaticDynamic); dynamic > 0.0)
        m_options.dynamic = dynamic;
    m_slipNotices = childSlipNotices(element, childTags());
    noteNumberSlips(element, {QStringLiteral("width"), QStringLiteral("height")});
    noteNumberSlips(scaling, {QStringLiteral("reflevel"), QStringLiteral("scale"), QStringLiteral("dynamic")});
    noteNumberBelow(element, QStringLiteral("width"), 0, false);
    noteNumberBelow(element, QStringLiteral("height"), 0, false);
    noteNumberAbove(element, QStringLiteral("width"), MaxImageSize);
    noteNumberAbove(element, QStringLiteral("height"), MaxImageSize);
    // Below 1 it reads as the automatic size, which the page does not tell.
    noteFractions(element, {QStringLiteral("width"), QStringLiteral("height")}, 1, MaxImageSize);
    noteNumberBelow(scaling, QStringLiteral("dynamic"), 0, false);
    // A unit written by its name ("V/m") or with a digit wrong would leave the levels in the recorded unit,
    // under an axis that names it, where the reader asked for another.
    noteWordSlip(scaling, QStringLiteral("unit"), [this](const QString &text) {
        return m_options.unit != nullptr || text.toLower() == QLatin1String("auto");
    });
    // "9.5" took unit 9, where another may have been meant.
    if (m_options.unit)
        noteFractions(scaling, {QStringLiteral("unit")}, std::numeric_limits<int>::min());
    // "Log10" for the frequency axis would draw it linear.
    noteWordSlip(scaling, QStringLiteral("mode"), isScalingModeText);
    noteFlagSlip(element, QStringLiteral("landscape"));
    noteAttributeSlips(element, {QStringLiteral("landscape"), QStringLiteral("width"), QStringLiteral("height")});
    noteAttributeSlips(scaling, scalingAttributes());
}

void ZTrtScenePage::noteFractions(const QDomElement &element, const QStringList &attributes, int least, int most)
{
    for (const QString &attribute : attributes)
        m_slipNotices << fractionNotices(element, attribute, least, most);
}

void ZTrtScenePage::noteAttributeSlips(const QDomElement &element, const QStringList &known)
{
    m_slipNotices << attributeSlipNotices(element, known);
}

QStringList ZTrtScenePage::scalingAttributes()
{
    return {QStringLiteral("unit"), QStringLiteral("mode"), QStringLiteral("reflevel"), QStringLiteral("dynamic"),
            QStringLiteral("scale")};
}

void ZTrtScenePage::noteNumberSlips(const QDomElement &element, const QStringList &attributes)
{
    for (const QString &attribute : attributes) {
        const QString slip = slipOf(element, attribute, [](const QString &text) {
            return text.toLower() == QLatin1String("auto") || isNumberText(text);
        });
        if (!slip.isEmpty()) {
            //: %1 is an attribute, %2 its text in the template, %3 the element that has it.
            m_slipNotices << tr("The %1 \"%2\" of the %3 is no number: the picture takes its default in its place.")
                                 .arg(attribute, slip, element.tagName());
        }
    }
}

void ZTrtScenePage::noteNumberBelow(const QDomElement &element, const QString &attribute, int least, bool takesLeast)
{
    const QString text = element.attribute(attribute);
    if (const std::optional<double> number = ZNumberText::toFinite(text); !number || *number >= least)
        return;
    //: %1 is an attribute, %2 its text in the template, %3 the element that has it, %4 the least it can be.
    m_slipNotices << (takesLeast ? tr("The %1 \"%2\" of the %3 is below %4: the picture takes %4 in its place.")
                                 : tr("The %1 \"%2\" of the %3 is below %4: the picture takes its default in its "
                                      "place."))
                         .arg(attribute, text, element.tagName(), QString::number(least));
}

void ZTrtScenePage::noteNumberAbove(const QDomElement &element, const QString &attribute, int most)
{
    const QString text = element.attribute(attribute);
    if (const std::optional<double> number = ZNumberText::toFinite(text); !number || *number <= most)
        return;
    //: %1 is an attribute, %2 its text in the template, %3 the element that has it, %4 the most it can be.
    m_slipNotices << tr("The %1 \"%2\" of the %3 is above %4: the picture takes %4 in its place.")
                         .arg(attribute, text, element.tagName(), QString::number(most));
}

void ZTrtScenePage::noteWordSlip(const QDomElement &element, const QString &attribute,
                                 const std::function<bool(const QString &)> &isRead)
{
    if (const QString slip = slipOf(element, attribute, isRead); !slip.isEmpty()) {
        //: %1 is an attribute, %2 its text in the template, %3 the element that has it.
        m_slipNotices << tr("The %1 \"%2\" of the %3 is none that is known here: the picture takes its default in its "
                            "place.")
                             .arg(attribute, slip, element.tagName());
    }
}

void ZTrtScenePage::noteFlagSlip(const QDomElement &element, const QString &attribute)
{
    if (const std::optional<QString> slip = flagSlipOf(element, attribute)) {
        //: %1 is an attribute, %2 its text in the template, %3 the element that has it.
        m_slipNotices << tr("The %1 \"%2\" of the %3 is neither yes nor no: the picture takes it as no.")
                             .arg(attribute, *slip, element.tagName());
    }
}

QStringList ZTrtScenePage::childTags() const
{
    return {QStringLiteral("title"), QStringLiteral("scaling"), QStringLiteral("options"), QStringLiteral("pretext"),
            QStringLiteral("posttext")};
}

QDomNode ZTrtScenePage::rewriteTemplateNode(QDomElement element)
{
    if (element.isNull())
        return element;

    ZTrtPage::rewriteTemplateNode(element);
    element.setAttribute(QStringLiteral("landscape"), int(m_options.landscape));
    if (m_options.width > 0)
        element.setAttribute(QStringLiteral("width"), m_options.width);
    if (m_options.height > 0)
        element.setAttribute(QStringLiteral("height"), m_options.height);

    QDomElement scaling = appendScaling(element, m_options.logarithmic, m_options.unit);
    setNumber(scaling, QStringLiteral("reflevel"), m_options.reference);
    setNumber(scaling, QStringLiteral("dynamic"), m_options.dynamic);
    setNumber(scaling, QStringLiteral("scale"), m_options.scale);
    return restoreTokens(element);
}

bool ZTrtScenePage::createTemplateFromScene(ZGraphicsScene *scene, QDomElement &element)
{
    ZDomUtil::appendText(element, QStringLiteral("title"), scene->name());

    const auto levelText = [scene](double level) {
        return scene->isAutoAdjustLevel() ? QStringLiteral("auto") : QString::number(level);
    };
    QDomElement scaling = appendScaling(element, scene->isFrequencyScalingLogarithmic(), scene->measureUnit());
    scaling.setAttribute(QStringLiteral("reflevel"), levelText(scene->reference()));
    scaling.setAttribute(QStringLiteral("dynamic"), levelText(scene->dynamic()));
    if (const emsi_unit *prefix = scene->unitScaling(); prefix && prefix->scale > 0)
        scaling.setAttribute(QStringLiteral("scale"), scaleForPrefix(*prefix));
    return true;
}

void ZTrtScenePage::setScene(ZGraphicsScene *scene)
{
    m_scene = scene;
    connect(scene, qOverload<ZSweepProcessor *>(&ZGraphicsScene::processorChanged), this,
            [this](const ZSweepProcessor *processor) {
                if (processor)
                    setupScene();
            });
}

void ZTrtScenePage::setProcessor(ZReplayProcessor *processor)
{
    if (m_scene)
        m_scene->setProcessor(processor);
}

bool ZTrtScenePage::hasAutomaticLevel() const
{
    return !m_options.reference || !m_options.dynamic;
}

void ZTrtScenePage::setupScene()
{
    if (!m_scene || !m_scene->processor())
        return;

    const int side = std::max(m_options.width, MinimumReplaySize);
    m_scene->setSceneRect(0, 0, side, side);
    m_scene->setFrequencyScalingLogarithmic(m_options.logarithmic);
    m_scene->setBackgroundBrush(Qt::white);
    if (const emu_entry *unit = m_options.unit ? m_options.unit : m_scene->processor()->displayUnit())
        m_scene->setMeasureUnit(unit);

    // A new unit asks for one adjustment, which would replace the levels and the prefix with the first sweep.
    if (!hasAutomaticLevel())
        m_scene->setAutoAdjustOnce(false);
    applyLevels();
}

void ZTrtScenePage::applyLevels()
{
    if (m_options.reference)
        m_scene->setReference(*m_options.reference);
    if (m_options.dynamic)
        m_scene->setDynamic(*m_options.dynamic);
    if (m_options.scale)
        m_scene->setUnitScaling(prefixForScale(*m_options.scale));
}

QSize ZTrtScenePage::imageSize() const
{
    const int width = m_options.width > 0 ? m_options.width : DefaultWidth;
    if (m_options.height > 0)
        return {width, m_options.height};
    const int height = int(width * (m_options.landscape ? LandscapeAspect : PortraitAspect));
    return {width, std::clamp(height, 1, MaxImageSize)};
}

void ZTrtScenePage::prepareSceneRender()
{
    if (hasAutomaticLevel())
        m_scene->adjustLevel(true);
    m_scene->advance();
}

void ZTrtScenePage::updateContent()
{
    if (!m_scene) {
        emit error(tr("no scene configured"));
        return;
    }

    m_scene->setSceneRect(QRectF(QPointF(), imageSize()));
    // The parts of an automatic level are not put back: that would empty a histogram.
    if (!hasAutomaticLevel())
        applyLevels();
    prepareSceneRender();
    m_image = ZTrtMarkup::renderScene(*m_scene);
    if (m_options.landscape)
        m_image = m_image.transformed(QTransform().rotate(LandscapeTurnDegrees));

    const QString name = nextImageName(QLatin1String("scene"));
    m_image.setText(ImageNameKey, name);

    QDomDocument scratch;
    QDomElement div = scratch.createElement(QStringLiteral("div"));
    ZTrtMarkup::appendSceneGraphic(div, name, title());
    for (const QString &notice : std::as_const(m_slipNotices))
        ZTrtMarkup::appendPageNotice(div, notice);
    // A template made for another analyser can ask for a unit that its levels have no value in, and a page that asks
    // for none draws in the analyser's, which a recording's levels may not convert into either: the picture would be
    // empty, or every level would read as none, without a word.
    const emu_entry *pageUnit = m_options.unit ? m_options.unit : m_scene->measureUnit();
    if (const ZSweepProcessor *processor = m_scene->processor(); processor && pageUnit) {
        const QStringList units = ZTrtMarkup::unitsNotConvertingInto(processor->trace(ZTrace::Maximum), pageUnit);
        if (!units.isEmpty()) {
            //: %1 names the units of the recording, such as "T", %2 the unit of the page.
            ZTrtMarkup::appendPageNotice(div, tr("Levels recorded in %1 do not convert into %2: the picture shows "
                                                 "none of them.")
                                                  .arg(units.join(QStringLiteral(", ")), emu_name(pageUnit->id)));
        }
    }
    if (const QString text = levelsOutsideText(); !text.isEmpty())
        ZTrtMarkup::appendPageNotice(div, text);
    if (const QString text = noRoomText(); !text.isEmpty())
        ZTrtMarkup::appendPageNotice(div, text);
    updateExtraContent(div);
    m_content->setTemplate(div);
}

QString ZTrtScenePage::levelsOutsideText() const
{
    const ZSweepProcessor *processor = m_scene->processor();
    const emu_entry *unit = m_scene->measureUnit();
    if (hasAutomaticLevel() || !drawsPointLevels() || !processor || !unit)
        return {};

    // The maximum and the minimum hold the highest and the lowest level of every point since the traces began.
    const emsi_unit *prefix = m_scene->unitScaling();
    const std::optional<ShownLevel> highest = extremeLevel(processor->trace(ZTrace::Maximum), unit, prefix, false);
    const std::optional<ShownLevel> lowest = extremeLevel(processor->trace(ZTrace::Minimum), unit, prefix, true);
    const double bottom = m_scene->reference();
    const double top = bottom + m_scene->dynamic();
    if (highest && highest->level <= bottom) {
        //: %1 is the bottom of the picture and %2 the highest level, such as "-40.0 dBm", %3 its frequency.
        return tr("Every level of the sweeps lies below the bottom of the picture, %1, up to %2 at %3: the picture "
                  "shows none of them. The reflevel and the dynamic of its scaling leave them out.")
            .arg(shownLevelText(bottom), shownLevelText(highest->level),
                 ZFrequency::rangeText(highest->frequency, highest->frequency));
    }
    if (lowest && lowest->level >= top && !tellsOfLevelsAbove()) {
        //: %1 is the top of the picture and %2 the lowest level, such as "-40.0 dBm", %3 its frequency.
        return tr("Every level of the sweeps lies above the top of the picture, %1, down to %2 at %3: the picture "
                  "shows each of them at its top edge. The reflevel and the dynamic of its scaling leave them out.")
            .arg(shownLevelText(top), shownLevelText(lowest->level),
                 ZFrequency::rangeText(lowest->frequency, lowest->frequency));
    }
    return {};
}

QString ZTrtScenePage::shownLevelText(double level) const
{
    return QStringLiteral("%1 %2").arg(ZDisplayText::number(level, 1),
                                       emsi_apply_scale(0.0, m_scene->measureUnit(), m_scene->unitScaling()).unitText);
}

QString ZTrtScenePage::noRoomText() const
{
    // The axes, the scale and the caption keep their size, so a picture smaller than they are, as one whose width lost
    // a digit, leaves nothing between them where a level could be drawn. A graph with a least size of its own, as the
    // spectrum's, reaches beyond a picture narrower than that, which shows only the start of its range.
    enum Fit { Fits, CutOff, NoRoom };
    const QList<QGraphicsItem *> items = m_scene->items();
    const QRectF picture = m_scene->sceneRect();
    Fit fit = Fits;
    for (QGraphicsItem *item : items) {
        const auto *graph =
            item->isWidget() ? qobject_cast<ZGraphicsRasterWidget *>(static_cast<QGraphicsWidget *>(item)) : nullptr;
        if (!graph || !graph->isVisible() || qobject_cast<const ZGraphicsColorTableWidget *>(graph))
            continue;
        const QRectF whole = graph->mapRectToScene(graph->graphRect());
        const QRectF shown = whole.intersected(picture);
        if (shown.width() < 1.0 || shown.height() < 1.0)
            fit = NoRoom;
        else if (shown.width() < whole.width() - 1.0 || shown.height() < whole.height() - 1.0)
            fit = std::max(fit, CutOff);
    }
    const QSize size = imageSize();
    if (fit == NoRoom) {
        //: %1 and %2 are the width and the height of the picture in pixels.
        return tr("The picture of %1 × %2 pixels leaves its graph no room beside its axes: it shows no level. The "
                  "width and the height of the page give its size.")
            .arg(QString::number(size.width()), QString::number(size.height()));
    }
    if (fit == CutOff) {
        //: %1 and %2 are the width and the height of the picture in pixels.
        return tr("The picture of %1 × %2 pixels is smaller than its graph, which it cuts off at its edge: it does not "
                  "show the levels beyond. The width and the height of the page give its size.")
            .arg(QString::number(size.width()), QString::number(size.height()));
    }
    return {};
}

void ZTrtScenePage::updateExtraContent(QDomElement & /*div*/) { }

QString ZTrtScenePage::averageTraceText() const
{
    const ZSweepProcessor *processor = m_scene ? m_scene->processor() : nullptr;
    if (!processor)
        return {};
    // The maximum holds every sweep since the traces began; the average only its newest, twenty at first, so that the
    // Average of a day's recording would read as that of the day where it is that of its last minute.
    const ZSweep &average = processor->trace(ZTrace::Average);
    const QDateTime from = average.startTime();
    const QDateTime to = average.stopTime();
    if (average.isEmpty() || !from.isValid() || !to.isValid())
        return {};
    // The average takes the newest sweeps of its group that the buffer holds. Where their clock stood still, the
    // times of the traces alone cannot tell that there were more.
    const QList<ZSweep> &sweeps = processor->sweeps();
    const auto buffered = std::count_if(sweeps.cbegin(), sweeps.cend(),
                                        [&](const ZSweep &sweep) { return sweep.groupId() == average.groupId(); });
    const auto count = std::min<qint64>(processor->traceAverageBufferCurrentSize(), buffered);
    if (buffered <= count && !(processor->trace(ZTrace::Maximum).startTime() < from))
        return {};
    const auto *replay = qobject_cast<const ZReplayProcessor *>(processor);
    ZZoneClock clock(replay ? replay->recordingTimeZone() : QTimeZone());
    const QString fromText = ZDisplayText::zonedDateTime(clock.shown(from));
    const QString toText = ZDisplayText::zonedDateTime(clock.shown(to));
    // Long sweeps fill the buffer of a report before the average has its size, and it takes those held: the size alone
    // would name more.
    if (const qint64 wanted = processor->traceAverageSweepsSinceRestart(); count < wanted && !sweeps.isEmpty()) {
        //: %1 and %5 are numbers of sweeps, %1 the smaller, %2 and %3 times, %4 a number of points.
        return tr("The Average trace is the mean of the newest %1 sweeps alone, from %2 to %3: a report holds no more "
                  "of these sweeps of %4 points, where the average would take %5, and the sweeps before are not in it.")
            .arg(QString::number(count), fromText, toText, QString::number(sweeps.last().size()),
                 QString::number(wanted));
    }
    // The buffer may hold fewer sweeps than the average took where they are long.
    if (count < 2) {
        return tr("The Average trace is the mean of the newest sweeps alone, from %1 to %2: the average takes no more, "
                  "as while measuring, and the sweeps before are not in it.")
            .arg(fromText, toText);
    }
    return tr("The Average trace is the mean of the newest %1 sweeps alone, from %2 to %3: the average takes no more, "
              "as while measuring, and the sweeps before are not in it.")
        .arg(QString::number(count), fromText, toText);
}

const ZTrtHtmlContent *ZTrtScenePage::mainContent(QMap<QString, QImage> &images)
{
    // Also over a link of the template to this name, which an earlier page may have collected.
    if (const QString name = m_image.text(ImageNameKey); !name.isEmpty())
        images.insert(name, m_image);
    return m_content;
}

#include "moc_ztrtscenepage.cpp"
