#include "report/pages/ztrtchannelpowerpage.h"

#include "core/processing/ztrace.h"
#include "core/util/zdisplaytext.h"
#include "core/util/zdomutil.h"
#include "core/util/znameslip.h"
#include "data/registry/zdatamanager.h"
#include "graphics/views/channelpower/zgraphicschannelpowerscene.h"
#include "report/pages/ztrttracenames_p.h"
#include "report/pages/ztrtwords_p.h"
#include "report/ztrtmarkup_p.h"

#include <iterator>
#include <set>
#include <utility>

namespace {

using Widget = ZGraphicsChannelPowerWidget;
using ModeWord = ZTrtWords::Word<Widget::ValueMode>;

constexpr char TraceTag[] = "trace";

/// These are the words in existing templates.
constexpr ModeWord WrittenModes[] = {
    {"weighted average", Widget::WeightedAverage},
    {"agilent channelpower", Widget::ChannelPower},
    {"average", Widget::SimpleAverage},
    {"absolute peaks", Widget::AbsolutePeaks},
};
constexpr ModeWord ModeBeginnings[] = {
    {"weight", Widget::WeightedAverage},
    {"agilent", Widget::ChannelPower},
    {"acp", Widget::ChannelPower},
    {"channel", Widget::ChannelPower},
};
constexpr ModeWord ModeParts[] = {
    {"average", Widget::SimpleAverage},
    {"avg", Widget::SimpleAverage},
    {"peak", Widget::AbsolutePeaks},
    {"absolute", Widget::AbsolutePeaks},
};

constexpr ZTrtWords::Word<ZTrace::Id> TraceBeginnings[] = {
    {"min", ZTrace::Minimum},
    {"av", ZTrace::Average},
    {"end", ZTrace::Current},
};

std::optional<Widget::ValueMode> readMode(const QString &text)
{
    const auto mode = ZTrtWords::read(ModeBeginnings, text, ZTrtWords::Beginning);
    return mode ? mode : ZTrtWords::read(ModeParts, text, ZTrtWords::Anywhere);
}

/// The written mode that \a text is a slip of, where the text is read as another, \a read: "wieghted average" is read
/// as the average, by its word "average", where the weighted average was meant.
std::optional<QString> otherModeNear(const QString &text, Widget::ValueMode read)
{
    QStringList written;
    for (const ModeWord &word : WrittenModes)
        written << QLatin1String(word.text);
    for (const QString &near : ZNameSlip::nearest(text.trimmed(), written)) {
        if (ZTrtWords::read(WrittenModes, near, ZTrtWords::Whole) != read)
            return near;
    }
    return std::nullopt;
}

/// Empty for the plan of the processor's profile, so that the template suits recordings with other profiles.
QString channelProfileOf(const ZGraphicsChannelPowerScene &scene)
{
    const ZChannelInfo *plan = scene.widget()->channelInfo();
    if (!plan)
        return {};

    const ZProfile *profile = scene.processor() ? scene.processor()->profile() : nullptr;
    const ZChannelInfo *profilePlan = ZDataManager::instance()->getChannelInfoForProfile(profile);
    return profilePlan && profilePlan->name(false) == plan->name(false) ? QString() : plan->name(false);
}

/// Runs of this many entries without a level are named; the rest are counted.
constexpr int NamedRuns = 3;

/// The entries from \a first to \a last: "GSM 900 Downlink 975 to 1023".
QString runName(const ZChannelInfo *first, const ZChannelInfo *last)
{
    if (first == last)
        return first->name();
    //: %1 is the first entry of a channel plan, %2 the last, by its own label where it has the same parent.
    return ZTrtChannelpowerPage::tr("%1 to %2")
        .arg(first->name(), last->parent() == first->parent() ? last->label() : last->name());
}

/// \a names joined for a sentence, three by name and the rest by their number: "A, B, C and 2 more".
QString namedEntries(QStringList names)
{
    if (const int count = int(names.size()); count > NamedRuns + 1) {
        names.erase(names.begin() + NamedRuns, names.end());
        names.append(ZTrtChannelpowerPage::tr("%1 more").arg(count - NamedRuns));
    }
    return names.size() == 1 ? names.constFirst()
                             : ZTrtChannelpowerPage::tr("%1 and %2")
                                   .arg(names.mid(0, names.size() - 1).join(QLatin1String(", ")), names.constLast());
}

} // namespace

void ZTrtChannelpowerPage::Options::appendTo(const QDomElement &page) const
{
    QDomElement options = ZDomUtil::appendElement(page, OptionsTag);
    options.setAttribute(QStringLiteral("mode"), ZTrtWords::write(WrittenModes, mode));
    options.setAttribute(QStringLiteral("channelprofile"), channelProfile);
}

void ZTrtChannelpowerPage::Traces::add(int id, bool withBars, bool withLine)
{
    if (withBars)
        bars.insert(id);
    if (withLine)
        lines.insert(id);
}

void ZTrtChannelpowerPage::Traces::add(const QDomElement &trace)
{
    const QString type = trace.attribute(QStringLiteral("type"));
    add(ZTrtWords::read(TraceBeginnings, type, ZTrtWords::Beginning).value_or(ZTrace::Maximum),
        testBoolean(trace, QStringLiteral("enabled"), false), testBoolean(trace, QStringLiteral("background"), false));
}

void ZTrtChannelpowerPage::Traces::appendTo(const QDomElement &page) const
{
    for (const auto &[id, name] : ZTrtTraceNames::All) {
        QDomElement trace = ZDomUtil::appendElement(page, TraceTag);
        trace.setAttribute(QStringLiteral("type"), QLatin1String(name));
        trace.setAttribute(QStringLiteral("enabled"), int(bars.contains(id)));
        trace.setAttribute(QStringLiteral("background"), int(lines.contains(id)));
    }
}

ZTrtChannelpowerPage::ZTrtChannelpowerPage(QObject *parent)
    : ZTrtScenePage(parent)
    , m_channelPowerScene(new ZGraphicsChannelPowerScene(this))
{
    setScene(m_channelPowerScene);
}

void ZTrtChannelpowerPage::reset()
{
    ZTrtScenePage::reset();
    m_options = {};
    m_shownTraces = {};
    m_mergedTraces = {};
    m_tokenTraces.clear();
    m_unknownMode.reset();
    m_unknownTraceTypes.clear();
    m_slips.clear();
}

bool ZTrtChannelpowerPage::isNull() const
{
    return ZTrtScenePage::isNull() && m_shownTraces.bars.isEmpty() && m_shownTraces.lines.isEmpty();
}

void ZTrtChannelpowerPage::setTemplate(const QDomElement &element)
{
    ZTrtScenePage::setTemplate(element);

    const QDomElement options = element.firstChildElement(OptionsTag);
    m_options.mode = readMode(options.attribute(QStringLiteral("mode"))).value_or(m_options.mode);
    m_unknownMode =
        choiceSlipOf(options, QStringLiteral("mode"), [](const QString &text) { return readMode(text).has_value(); });
    if (const QString mode = options.attribute(QStringLiteral("mode")); !m_unknownMode) {
        if (const std::optional<QString> near = otherModeNear(mode, m_options.mode)) {
            //: %1 is the mode that a template names, %2 the mode that it is read as, %3 the mode whose slip it is.
            m_slips << tr("The channel power mode \"%1\" is read as the %2; the nearest mode is \"%3\".")
                           .arg(mode, ZTrtWords::write(WrittenModes, m_options.mode), *near);
        }
    }
    m_options.channelProfile = options.attribute(QStringLiteral("channelprofile"));
    m_slips << attributeSlipNotices(options, {QStringLiteral("mode"), QStringLiteral("channelprofile")});
    for (const QDomElement &trace : findElements(element, TraceTag))
        readTrace(trace);
}

QStringList ZTrtChannelpowerPage::childTags() const
{
    return ZTrtScenePage::childTags() << TraceTag;
}

void ZTrtChannelpowerPage::updateExtraContent(QDomElement &div)
{
    // Below the picture, what of the template was taken for something else.
    if (m_unknownMode) {
        //: %1 is the mode that a template names, %2 the mode that is shown in its place.
        ZTrtMarkup::appendPageNotice(div, tr("The channel power mode \"%1\" is not known: the bars show the %2.")
                                              .arg(*m_unknownMode, ZTrtWords::write(WrittenModes, m_options.mode)));
    }
    for (const QString &type : std::as_const(m_unknownTraceTypes)) {
        ZTrtMarkup::appendPageNotice(
            div, tr("The trace type \"%1\" is not known: the maximum is shown in its place.").arg(type));
    }
    for (const QString &slip : std::as_const(m_slips))
        ZTrtMarkup::appendPageNotice(div, slip);
    // Unlike a spectrum page's, a trace here is shown only where its template switches it on.
    if (m_shownTraces.bars.isEmpty() && m_shownTraces.lines.isEmpty()) {
        ZTrtMarkup::appendPageNotice(div, tr("No trace of this page is switched on in its template, by enabled for its "
                                             "bars or background for its curve: the picture shows no level."));
    }
    if (!m_options.channelProfile.isEmpty()
        && !ZDataManager::instance()->getChannelInfoForName(m_options.channelProfile)) {
        ZTrtMarkup::appendPageNotice(
            div, tr("The channel plan \"%1\" is not known here: no channels are shown.").arg(m_options.channelProfile)
                     + nearestChannelPlanText(m_options.channelProfile));
    }
    if (const QString text = withoutLevelText(); !text.isEmpty())
        ZTrtMarkup::appendPageNotice(div, text);
    if (const QString text = barsOutsideText(); !text.isEmpty())
        ZTrtMarkup::appendPageNotice(div, text);
    if (const QString text = beyondRangeText(); !text.isEmpty())
        ZTrtMarkup::appendPageNotice(div, text);
    if (const QString text = partlyWithoutLevelText(); !text.isEmpty())
        ZTrtMarkup::appendPageNotice(div, text);
    if (m_shownTraces.bars.contains(ZTrace::Average) || m_shownTraces.lines.contains(ZTrace::Average)) {
        if (const QString text = averageTraceText(); !text.isEmpty()) {
            ZTrtMarkup::appendPageNote(div, text, QStringLiteral("average-trace-note"));
        }
    }
}

// A channel without a bar looks like a quiet one at a glance, where nothing was measured at all.
QString ZTrtChannelpowerPage::withoutLevelText() const
{
    const ZGraphicsChannelPowerWidget *widget = m_channelPowerScene->widget();
    const std::vector<Widget::BarredEntry> entries = widget->barredEntries();
    QStringList runs;
    int withoutLevel = 0;
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
        if (!entry->withoutLevel)
            continue;
        auto last = entry;
        while (std::next(last) != entries.cend() && std::next(last)->withoutLevel)
            ++last;
        withoutLevel += int(std::distance(entry, last)) + 1;
        runs.append(runName(entry->entry, last->entry));
        entry = last;
    }
    if (runs.isEmpty())
        return {};

    if (runs.size() > NamedRuns) {
        const int more = int(runs.size()) - NamedRuns;
        runs.erase(runs.begin() + NamedRuns, runs.end());
        runs.append(more == 1 ? tr("one more stretch") : tr("%1 more stretches").arg(more));
    }
    const QString named =
        runs.size() == 1
            ? runs.constFirst()
            : tr("%1 and %2").arg(runs.mid(0, runs.size() - 1).join(QLatin1String(", ")), runs.constLast());
    const bool providers = widget->currentChannelType() == ZChannelInfo::Provider;
    const QString total = QString::number(entries.size());
    QString text;
    if (withoutLevel == 1) {
        //: %1 is the number of entries of the plan, %2 the name of the one without a level.
        text = (providers ? tr("Of the %1 providers in the picture, one holds no measured level and shows no bar: %2.")
                          : tr("Of the %1 channels in the picture, one holds no measured level and shows no bar: %2."))
                   .arg(total, named);
    } else {
        //: %1 is the number of entries of the plan, %2 of those without a level, %3 their names.
        text = (providers ? tr("Of the %1 providers in the picture, %2 hold no measured level and show no bar: %3.")
                          : tr("Of the %1 channels in the picture, %2 hold no measured level and show no bar: %3."))
                   .arg(total, QString::number(withoutLevel), named);
    }
    return text + QLatin1Char(' ')
         + tr("One that is narrower than the distance between the measured points, or where they lack their level, "
              "holds none.");
}

// A plan made for a wider band than the analyser measured, as the band of a profile over a range narrowed around one
// carrier, gives the entries at its edges bars of their part in the range: such a bar reads as the level of the whole
// entry, where a stronger signal beyond the range is in none of them.
QString ZTrtChannelpowerPage::beyondRangeText() const
{
    if (m_shownTraces.bars.isEmpty())
        return {};
    const ZGraphicsChannelPowerWidget *widget = m_channelPowerScene->widget();
    QStringList names;
    for (const Widget::BarredEntry &entry : widget->barredEntries()) {
        if (entry.reachesBeyond && !entry.withoutLevel)
            names << entry.entry->name();
    }
    if (names.isEmpty())
        return {};
    const int count = int(names.size());
    const QString named = namedEntries(names);
    const ZFrequencyMapping range = widget->graphMapping(true);
    const QString measured = ZFrequency::rangeText(range.start(), range.stop());
    const bool providers = widget->currentChannelType() == ZChannelInfo::Provider;
    if (count == 1) {
        //: %1 names an entry of a channel plan, %2 is a range such as "875–965 MHz".
        return (providers ? tr("The provider %1 reaches beyond the measured %2: its bars hold the levels of the part "
                               "measured alone, and a signal beyond it is in none of them.")
                          : tr("The channel %1 reaches beyond the measured %2: its bars hold the levels of the part "
                               "measured alone, and a signal beyond it is in none of them."))
            .arg(named, measured);
    }
    //: %1 names entries of a channel plan, %2 is a range such as "875–965 MHz".
    return (providers ? tr("The providers %1 reach beyond the measured %2: their bars hold the levels of the part "
                           "measured alone, and a signal beyond it is in none of them.")
                      : tr("The channels %1 reach beyond the measured %2: their bars hold the levels of the part "
                           "measured alone, and a signal beyond it is in none of them."))
        .arg(named, measured);
}

// A "nan" at a carrier in every sweep leaves the holds without a level there, and the bar of a wide entry then holds
// its shoulder or its noise, a figure that reads as right.
QString ZTrtChannelpowerPage::partlyWithoutLevelText() const
{
    const ZGraphicsChannelPowerWidget *widget = m_channelPowerScene->widget();
    QStringList names;
    std::set<ZFrequency> frequencies;
    for (const Widget::BarredEntry &entry : widget->barredEntries()) {
        if (!entry.partlyWithoutLevel)
            continue;
        names << entry.entry->name();
        frequencies.insert(entry.withoutLevelAt.cbegin(), entry.withoutLevelAt.cend());
    }
    if (names.isEmpty())
        return {};
    const int count = int(names.size());
    const QString named = namedEntries(names);
    const QString where = ZFrequency::listText(QList<ZFrequency>(frequencies.cbegin(), frequencies.cend()));
    const bool providers = widget->currentChannelType() == ZChannelInfo::Provider;
    if (count == 1) {
        //: %1 names an entry of a channel plan, %2 is a frequency such as "942 MHz" or a range.
        return (providers ? tr("The provider %1 holds points without a level beside points with one, at %2: its bars "
                               "hold the levels of the others alone, and a signal there is in none of them.")
                          : tr("The channel %1 holds points without a level beside points with one, at %2: its bars "
                               "hold the levels of the others alone, and a signal there is in none of them."))
            .arg(named, where);
    }
    //: %1 names entries of a channel plan, %2 is a frequency such as "942 MHz" or a range.
    return (providers ? tr("The providers %1 hold points without a level beside points with one, at %2: their bars "
                           "hold the levels of the others alone, and a signal there is in none of them.")
                      : tr("The channels %1 hold points without a level beside points with one, at %2: their bars hold "
                           "the levels of the others alone, and a signal there is in none of them."))
        .arg(named, where);
}

// Fixed above every bar, as when copied from the template of a stronger site, the window leaves the picture without a
// bar, as if nothing had been measured; fixed below them, it draws each at full height, all alike.
QString ZTrtChannelpowerPage::barsOutsideText() const
{
    const ZGraphicsChannelPowerWidget *widget = m_channelPowerScene->widget();
    const std::optional<Widget::BarsOutside> outside = hasAutomaticLevel() ? std::nullopt : widget->barsOutside();
    if (!outside)
        return {};
    const QString unit = widget->unitLabel();
    const auto levelText = [&unit](double level) {
        return QStringLiteral("%1 %2").arg(ZDisplayText::number(level, 1), unit);
    };
    if (outside->below) {
        //: %1 is the level at the top of the rows that the bars stand on, %2 the highest bar's, such as "-40.0 dBm",
        //: %3 its channel.
        return tr("Every bar lies below the top of the rows that the bars stand on, %1, up to %2 in %3: the picture "
                  "shows none of them. The reflevel and the dynamic of its scaling leave them out.")
            .arg(levelText(outside->edge), levelText(outside->nearest), outside->entry->name());
    }
    //: %1 is the top of the picture and %2 the lowest bar's level, such as "-40.0 dBm", %3 its channel.
    return tr("Every bar reaches above the top of the picture, %1, down to %2 in %3: the picture shows each of them at "
              "full height. The reflevel and the dynamic of its scaling leave them out.")
        .arg(levelText(outside->edge), levelText(outside->nearest), outside->entry->name());
}

void ZTrtChannelpowerPage::readTrace(const QDomElement &trace)
{
    m_shownTraces.add(trace);
    // Emptied, the type shows the maximum as well, where another trace was meant.
    const std::optional<QString> unknownType = choiceSlipOf(trace, QStringLiteral("type"), [](const QString &text) {
        return ZTrtWords::read(TraceBeginnings, text, ZTrtWords::Beginning)
            || text.toLower().startsWith(QLatin1String("max"));
    });
    if (unknownType && !m_unknownTraceTypes.contains(*unknownType))
        m_unknownTraceTypes.append(*unknownType);
    m_slips << attributeSlipNotices(trace,
                                    {QStringLiteral("type"), QStringLiteral("enabled"), QStringLiteral("background")});
    for (const QString &flag : {QStringLiteral("enabled"), QStringLiteral("background")}) {
        if (const std::optional<QString> text = flagSlipOf(trace, flag)) {
            //: %1 is a trace type such as "avg", %2 the name of a switch, %3 the text of the template.
            m_slips.append(tr("The trace \"%1\" has %2 \"%3\", which is neither yes nor no: it is taken as no.")
                               .arg(trace.attribute(QStringLiteral("type")), flag, *text));
        }
    }
    if (keepsAsMarkup(trace))
        return;
    if (tokenAttributes(trace).isEmpty())
        m_mergedTraces.add(trace);
    else
        m_tokenTraces.append(trace.cloneNode(false));
}

QDomNode ZTrtChannelpowerPage::rewriteTemplateNode(QDomElement element)
{
    ZTrtScenePage::rewriteTemplateNode(element);
    m_options.appendTo(element);
    m_mergedTraces.appendTo(element);
    for (const QDomNode &trace : std::as_const(m_tokenTraces))
        ZTrtMarkup::appendCopy(element, trace);
    return restoreTokens(element);
}

bool ZTrtChannelpowerPage::createTemplateFromScene(ZGraphicsScene *scene, QDomElement &element)
{
    const auto *channelPowerScene = qobject_cast<ZGraphicsChannelPowerScene *>(scene);
    if (!channelPowerScene)
        return false;

    const Widget *widget = channelPowerScene->widget();
    Traces traces;
    for (const auto &trace : ZTrtTraceNames::All)
        traces.add(trace.id, widget->isTraceEnabled(trace.id), widget->isTraceLineEnabled(trace.id));

    ZTrtScenePage::createTemplateFromScene(scene, element);
    Options{widget->mode(), channelProfileOf(*channelPowerScene)}.appendTo(element);
    traces.appendTo(element);
    return true;
}

void ZTrtChannelpowerPage::setupScene()
{
    ZTrtScenePage::setupScene();

    Widget *widget = m_channelPowerScene->widget();
    widget->setMode(m_options.mode);
    widget->setScrollBarEnabled(false);
    if (!m_options.channelProfile.isEmpty())
        widget->setChannelInfo(ZDataManager::instance()->getChannelInfoForName(m_options.channelProfile));
    for (const auto &trace : ZTrtTraceNames::All)
        widget->setTraceEnabled(trace.id, m_shownTraces.bars.contains(trace.id),
                                m_shownTraces.lines.contains(trace.id));
    widget->updateChannels();
}

void ZTrtChannelpowerPage::prepareSceneRender()
{
    // The scene's own automatic level fits the current trace, and leaves no room for the rows of the plan, which are as
    // high in a low picture as in a tall one: they would hide the lowest bars, as if their channels were quiet. The
    // bars are fitted above the rows, as the view fits its first bars.
    if (hasAutomaticLevel() && m_channelPowerScene->fitLevelsToBars())
        m_channelPowerScene->advance();
    else
        ZTrtScenePage::prepareSceneRender();
}

#include "moc_ztrtchannelpowerpage.cpp"
