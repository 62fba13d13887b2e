/*
 * Carries a spectrum view between template markup and a rendered report page. setTemplate() reads
 * the options, the marker page and the traces into members. setupScene() applies them to the bound
 * scene, prepareSceneRender() makes the last adjustments at picture size, and updateExtraContent()
 * writes the notices and the marker table below the picture. In the other direction,
 * rewriteTemplateNode() writes the held state back, while createTemplateFromScene() takes it from
 * a live view. The scene's widget is the state that the later steps share, so their order matters.
 */
#include "report/pages/ztrtspectrumpage.h"

#include "core/device/zmarviloxdevice.h"
#include "core/processing/zsweepprocessor.h"
#include "core/processing/ztrace.h"
#include "core/util/zdomutil.h"
#include "data/channels/zchannelinfo.h"
#include "data/markers/zspectrummarkerlist.h"
#include "data/registry/zdatamanager.h"
#include "graphics/scene/traces/zspectrumtrace.h"
#include "graphics/views/spectrum/zgraphicsspectrumscene.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"
#include "report/pages/ztrtmarkerpage.h"
#include "report/pages/ztrtspectrumtrace.h"
#include "report/ztrtmarkup_p.h"

#include <QListWidget>

#include <algorithm>
#include <utility>

namespace {

constexpr char TraceTag[] = "trace";
constexpr char MarkerPageTag[] = "markerpage";
/// The view darkens its legend's rows for a dark graph. On paper they are lightened as much, so that the grid does not
/// strike their words through and a curve beneath them still shows.
constexpr int PaperLegendAlpha = 180;

} // namespace

// Serves both writers of templates, so the attribute names must stay those that setTemplate()
// reads. The flags are written even when off: smooth lines without filling or a plan give
// smooth="1" filled="0".
void ZTrtSpectrumPage::Options::appendTo(const QDomElement &page) const
{
    QDomElement options = ZDomUtil::appendElement(page, OptionsTag);
    options.setAttribute(QStringLiteral("smooth"), int(smooth));
    options.setAttribute(QStringLiteral("filled"), int(filled));
    // A left-out attribute reads back as an empty string, which again means no overlay.
    setAttributeUnlessEmpty(options, QStringLiteral("channelprofile"), channelProfile);
}

// The scene gets the page as its parent, as setScene() demands. It is handed over in the body
// because the base is constructed before this class's members exist.
ZTrtSpectrumPage::ZTrtSpectrumPage(QObject *parent)
    : ZTrtScenePage(parent)
    , m_spectrumScene(new ZGraphicsSpectrumScene(this))
    , m_markerPage(createChild<ZTrtMarkerPage>())
{
    setScene(m_spectrumScene);
}

void ZTrtSpectrumPage::reset()
{
    ZTrtScenePage::reset();
    // The member is emptied before the traces are deleted, so it never holds dangling pointers.
    qDeleteAll(std::exchange(m_traces, {}));
    m_options = {};
    m_unknownChannelPlan = false;
}

bool ZTrtSpectrumPage::isNull() const
{
    return ZTrtScenePage::isNull() && m_traces.isEmpty() && m_markerPage->isNull();
}

void ZTrtSpectrumPage::setTemplate(const QDomElement &element)
{
    ZTrtScenePage::setTemplate(element);

    // Without an "options" element this is a null element, whose attributes read as their
    // defaults: both flags off and no plan.
    const QDomElement options = element.firstChildElement(OptionsTag);
    m_options.smooth = testBoolean(options, QStringLiteral("smooth"), false);
    m_options.filled = testBoolean(options, QStringLiteral("filled"), false);
    m_options.channelProfile = options.attribute(QStringLiteral("channelprofile"));
    // An option added to Options::appendTo() belongs in this list too, so that a misspelling of
    // its name is reported.
    noteAttributeSlips(options, {QStringLiteral("smooth"), QStringLiteral("filled"), QStringLiteral("channelprofile")});
    noteFlagSlip(options, QStringLiteral("smooth"));
    noteFlagSlip(options, QStringLiteral("filled"));

    m_markerPage->setTemplate(element.firstChildElement(MarkerPageTag)); // First, for keepsAsMarkup().
    m_traces = readChildren<ZTrtSpectrumTrace>(element, TraceTag);
}

QStringList ZTrtSpectrumPage::childTags() const
{
    return ZTrtScenePage::childTags() << TraceTag << MarkerPageTag;
}

// The answer depends on what the marker page has read, so it holds only once that page has its
// template.
bool ZTrtSpectrumPage::keepsAsMarkup(const QDomElement &descendant) const
{
    return ZTrtScenePage::keepsAsMarkup(descendant) || m_markerPage->keepsAsMarkup(descendant);
}

// QDomElement is a handle to a shared node, so what the base writes through its copy lands in this
// same element. restoreTokens() comes last, when all children are in place.
QDomNode ZTrtSpectrumPage::rewriteTemplateNode(QDomElement element)
{
    ZTrtScenePage::rewriteTemplateNode(element);
    m_options.appendTo(element);
    for (ZTrtSpectrumTrace *trace : std::as_const(m_traces))
        writeChild(*trace, element, TraceTag);
    // A page without markers gets no empty "markerpage" element.
    if (!m_markerPage->isNull())
        writeChild(*m_markerPage, element, MarkerPageTag);
    return restoreTokens(element);
}

bool ZTrtSpectrumPage::createTemplateFromScene(ZGraphicsScene *scene, QDomElement &element)
{
    auto *spectrumScene = qobject_cast<ZGraphicsSpectrumScene *>(scene);
    if (!spectrumScene)
        return false;

    ZTrtScenePage::createTemplateFromScene(scene, element);

    const ZGraphicsSpectrumWidget *widget = spectrumScene->spectrumWidget();
    // A plan that is set but switched off in the view counts as none, so the template does not
    // bring it back.
    const ZChannelInfo *plan = widget->isChannelInfoEnabled() ? widget->channelInfo() : nullptr;
    Options{widget->isSmoothLines(), widget->isSmoothLinesFilled(), plan ? plan->name(false) : QString()}.appendTo(
        element);
    ZTrtSpectrumTrace::createTemplateFromScene(spectrumScene, element);

    if (!widget->markerList()->isEmpty()) {
        QDomElement markerPage = ZDomUtil::appendElement(element, MarkerPageTag);
        // A scene that is not ready may have no device to ask, so the marker template is then made
        // with a null cache.
        ZMarviloxVariablesCache *cache = scene->isProcessorReady() ? scene->processor()->device()->cache() : nullptr;
        ZTrtMarkerPage::createTemplateFromMarkerList(widget->markerList(), markerPage, cache);
    }
    return true;
}

void ZTrtSpectrumPage::setProcessor(ZReplayProcessor *processor)
{
    ZTrtScenePage::setProcessor(processor);
    m_markerPage->setProcessor(processor);
}

// Runs after the scene has restored its defaults, so everything the page wants different is set
// here on each binding. The markers come last, because placeMarkers() may switch on a trace that
// the template has just switched off.
void ZTrtSpectrumPage::setupScene()
{
    ZTrtScenePage::setupScene();
    styleForPaper();
    for (ZTrtSpectrumTrace *trace : std::as_const(m_traces))
        trace->apply(m_spectrumScene);
    QListWidget *legend = m_spectrumScene->spectrumWidget()->traceLegendWidget();
    // The background belongs to the single item, so only rows present by now are lightened; the
    // traces are therefore applied before.
    for (int i = 0; i < legend->count(); ++i)
        legend->item(i)->setBackground(QColor(255, 255, 255, PaperLegendAlpha));
    m_spectrumScene->spectrumWidget()->setSmoothLines(m_options.smooth);
    m_spectrumScene->spectrumWidget()->setSmoothLinesFilled(m_options.filled);
    showChannelPlan();
    placeMarkers();
}

// Removes what only serves a live view. Without scroll bars, legend rows beyond its height cannot
// be reached, which is why listShownTracesFirst() may reorder them.
void ZTrtSpectrumPage::styleForPaper()
{
    m_spectrumScene->setSettingsOverlayVisible(false);
    m_spectrumScene->setMarkerListVisible(false);

    ZGraphicsSpectrumWidget *widget = m_spectrumScene->spectrumWidget();
    widget->setScrollBarEnabled(false);
    widget->setFontColor(Qt::black);
    widget->traceLegendWidget()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    widget->traceLegendWidget()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ZTrtSpectrumPage::showChannelPlan()
{
    ZGraphicsSpectrumWidget *widget = m_spectrumScene->spectrumWidget();
    // Cleared first, since an earlier setup may have left it set.
    m_unknownChannelPlan = false;
    if (m_options.channelProfile.isEmpty()) {
        widget->setChannelInfoEnabled(false);
    } else if (const ZChannelInfo *plan = ZDataManager::instance()->getChannelInfoForName(m_options.channelProfile)) {
        widget->setChannelInfoEnabled(true);
        widget->useDataManager(false);
        widget->setChannelInfo(plan);
    } else {
        // The signal reports the failure at once; the flag keeps it for the notice that
        // updateExtraContent() writes later.
        m_unknownChannelPlan = true;
        emit error(tr("could not find channel: %1").arg(m_options.channelProfile));
    }
}

QString ZTrtSpectrumPage::channelPlanOutsideText() const
{
    // A template made for one band, used for a recording of another, marks no channel at all.
    const ZGraphicsSpectrumWidget *widget = m_spectrumScene->spectrumWidget();
    const ZChannelInfo *plan = widget->isChannelInfoEnabled() ? widget->channelInfo() : nullptr;
    const ZSweepProcessor *processor = m_spectrumScene->processor();
    if (!plan || m_options.channelProfile.isEmpty() || !processor)
        return {};
    const ZSweep &measured = processor->trace(ZTrace::Current);
    // An empty sweep has no first or last point to compare with, and a plan without a positive
    // width gives no range to name.
    if (measured.isEmpty() || plan->endFrequency() <= plan->beginFrequency())
        return {};
    const ZFrequency low = measured.first().frequency;
    const ZFrequency high = measured.last().frequency;
    // Ranges that merely touch count as overlapping. A plan at 880–960 MHz against a sweep of
    // 960–1000 MHz gives no text, but against 2400–2500 MHz it does, as 960 lies below 2400. This
    // takes the sweep's points to be in ascending frequency.
    if (plan->endFrequency() >= low && plan->beginFrequency() <= high)
        return {};
    //: %1 is the name of a channel plan, %2 and %3 ranges such as "880–960 MHz".
    return tr("The channel plan \"%1\" lies at %2, outside the measured %3: no channels are marked.")
        .arg(m_options.channelProfile, ZFrequency::rangeText(plan->beginFrequency(), plan->endFrequency()),
             ZFrequency::rangeText(low, high));
}

void ZTrtSpectrumPage::placeMarkers()
{
    const ZGraphicsSpectrumWidget *widget = m_spectrumScene->spectrumWidget();
    // Handed over before the markers are read below, so any that the marker page puts into the
    // list are covered too.
    m_markerPage->setMarkerList(widget->markerList());

    // A marker gets its value only while its trace is shown.
    const QList<ZSpectrumMarker *> markers = widget->markerList()->all();
    for (const ZSpectrumMarker *marker : markers) {
        // A marker may name a trace that the widget does not have; it is then passed over.
        if (ZSpectrumTrace *trace = widget->traceById(marker->trace()))
            trace->setActive(true);
    }
}

void ZTrtSpectrumPage::prepareSceneRender()
{
    // The legend is put in order last, because that step measures the legend's height, which must
    // be the one in the picture.
    m_spectrumScene->spectrumWidget()->wrapSweep();
    ZTrtScenePage::prepareSceneRender();
    listShownTracesFirst();
}

void ZTrtSpectrumPage::listShownTracesFirst()
{
    QListWidget *legend = m_spectrumScene->spectrumWidget()->traceLegendWidget();
    // Takes the first row's height for all. Six rows of 20 pixels with a frame of 1 need 122, so a
    // legend 130 high keeps its order and one 100 high is sorted.
    if (legend->count() == 0
        || legend->sizeHintForRow(0) * legend->count() + 2 * legend->frameWidth() <= legend->height())
        return;
    // Counts the checked rows already placed, and so is the next target row. With A off, B on, C
    // off and D on, B moves to row 0 and D to row 1, giving B, D, A, C: both groups keep their
    // order. A move shifts only rows already visited, so the loop misses none.
    int shown = 0;
    for (int row = 0; row < legend->count(); ++row) {
        if (legend->item(row)->checkState() != Qt::Checked)
            continue;
        if (row != shown)
            legend->insertItem(shown, legend->takeItem(row));
        ++shown;
    }
}

void ZTrtSpectrumPage::updateExtraContent(QDomElement &div)
{
    // Below the picture, what the template asked of it and it does not show.
    const ZSweepProcessor *processor = m_spectrumScene->processor();
    const ZSweep *measured = processor ? &processor->trace(ZTrace::Current) : nullptr;
    for (const ZTrtSpectrumTrace *trace : std::as_const(m_traces)) {
        // Each of these texts may be empty, meaning nothing to report, hence the test before
        // appending.
        QStringList notices = trace->slips() << trace->unshown();
        if (measured && !measured->isEmpty())
            notices << trace->outsideText(measured->first().frequency, measured->last().frequency);
        notices << trace->unconvertedText(m_spectrumScene->measureUnit());
        for (const QString &notice : std::as_const(notices)) {
            if (!notice.isEmpty())
                ZTrtMarkup::appendPageNotice(div, notice);
        }
    }
    // A template may switch every trace off, which leaves an empty grid whose legend alone tells why.
    const QList<ZSpectrumTrace *> &shown = m_spectrumScene->spectrumWidget()->traces();
    // The check for an empty list is needed because none_of is true for an empty range. Traces
    // that placeMarkers() switched on count as shown here.
    if (!shown.isEmpty()
        && std::none_of(shown.cbegin(), shown.cend(), [](const ZSpectrumTrace *trace) { return trace->isActive(); })) {
        ZTrtMarkup::appendPageNotice(
            div, tr("Every trace of this page is switched off in its template: the picture shows no level."));
    }
    if (m_unknownChannelPlan) {
        ZTrtMarkup::appendPageNotice(
            div, tr("The channel plan \"%1\" is not known here: no channels are marked.").arg(m_options.channelProfile)
                     + nearestChannelPlanText(m_options.channelProfile));
    } else if (const QString outside = channelPlanOutsideText(); !outside.isEmpty()) {
        ZTrtMarkup::appendPageNotice(div, outside);
    }
    // Also where only a marker reads it, which shows it.
    if (const ZSpectrumTrace *average = m_spectrumScene->spectrumWidget()->traceById(ZTrace::Average);
        average && average->isActive()) {
        // Empty where the average covers all sweeps played, so the note appears only for a partial
        // one.
        if (const QString text = averageTraceText(); !text.isEmpty()) {
            ZTrtMarkup::appendPageNote(div, text, QStringLiteral("average-trace-note"));
        }
    }

    // Anything meant for pages without markers must be appended above this return.
    if (m_markerPage->isNull())
        return;
    if (processor) {
        const auto traceOf = [processor](int id) { return ZSweep::Points(processor->trace(id)); };
        for (const QString &notice : m_markerPage->notices(traceOf))
            ZTrtMarkup::appendPageNotice(div, notice);
    }

    // The files that the marker page refers to are found again in this page's own markup.
    QMap<QString, QImage> images;
    // The table has to be rebuilt before result() is read, so that it shows the markers at the end
    // of the replay.
    m_markerPage->updateContent();
    ZTrtMarkup::appendCopy(div, m_markerPage->result(images).documentElement());
}

#include "moc_ztrtspectrumpage.cpp"
