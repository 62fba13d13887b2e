/*
 * Loads the markers of a marker page and the scaling they share from a template, places them in a
 * spectrum view, and lists them in an HTML table once the replay has given them values.
 * setTemplate() comes first, since it creates the marker objects that the other steps run through.
 * setMarkerList() has to precede updateContent(), because a marker that was not placed leaves its
 * row empty. The page's unit and scale serve as fallbacks for markers without their own. Slips in
 * the template are recorded while loading, and notices() reports them together with what the
 * traces lack.
 */
#include "report/pages/ztrtmarkerpage.h"

#include "core/util/zdomutil.h"
#include "data/markers/zspectrummarkerlist.h"
#include "report/pages/ztrtmarker.h"
#include "report/pages/ztrttracenames_p.h"
#include "report/ztrthtmlcontent.h"
#include "report/ztrtmarkup_p.h"

#include <QMap>

#include <cmath>
#include <utility>

namespace {

constexpr char MarkerTag[] = "marker";

} // namespace

ZTrtMarkerPage::ZTrtMarkerPage(QObject *parent)
    : ZTrtPage(parent)
    , m_content(createChild<ZTrtHtmlContent>())
{
}

void ZTrtMarkerPage::reset()
{
    ZTrtPage::reset();
    // The member is emptied before the objects are deleted, so m_markers at no time holds dangling
    // pointers.
    qDeleteAll(std::exchange(m_markers, {}));
    m_unit = nullptr;
    m_scale = AutomaticScale;
    m_unknownUnit.clear();
    m_unknownScale.clear();
    m_scaleWithoutPrefix.clear();
    m_childSlips.clear();
}

bool ZTrtMarkerPage::isNull() const
{
    // The scaling does not count: a page that sets only a unit or a scale is still null.
    return ZTrtPage::isNull() && m_markers.isEmpty();
}

void ZTrtMarkerPage::setTemplate(const QDomElement &element)
{
    if (element.isNull())
        return;

    // The base begins with the virtual reset(), which here also deletes the old markers and clears
    // the unit, the scale and the slips. It has to run before any of these members is filled, or
    // it would wipe them again.
    ZTrtPage::setTemplate(element);
    const QDomElement scaling = element.firstChildElement(QStringLiteral("scaling"));
    m_scale = boundedInteger(scaling, QStringLiteral("scale"), AutomaticScale);
    // A whole number that selects no prefix falls back to automatic. Its text is kept for
    // notices(), since m_scale no longer tells it apart from "auto".
    if (m_scale != AutomaticScale && !selectsPrefix(m_scale)) {
        m_scaleWithoutPrefix = scaling.attribute(QStringLiteral("scale"));
        m_scale = AutomaticScale;
    }
    m_unit = unitAttribute(scaling);
    // The test reads m_unit, so the unit has to be looked up first. Any text that gave no unit is
    // a slip, except "auto" in upper or lower case.
    m_unknownUnit = slipOf(scaling, QStringLiteral("unit"), [this](const QString &text) {
        return m_unit != nullptr || text.toLower() == QLatin1String("auto");
    });
    // A number is no slip here even if it selects no prefix, as that case is already held in
    // m_scaleWithoutPrefix. One scale therefore never gets both notices.
    m_unknownScale = slipOf(scaling, QStringLiteral("scale"), [](const QString &text) {
        return text.toLower() == QLatin1String("auto") || isNumberText(text);
    });
    m_markers = readChildren<ZTrtMarker>(element, MarkerTag);
    m_childSlips = childSlipNotices(element, {MarkerTag, QStringLiteral("scaling"), QStringLiteral("title"),
                                              QStringLiteral("pretext"), QStringLiteral("posttext")})
                 + attributeSlipNotices(scaling, {QStringLiteral("unit"), QStringLiteral("scale")});
    // A fraction is only worth a notice where the number was put to use. A scale or unit that was
    // dropped is already quoted in full by its own notice.
    if (m_scale != AutomaticScale)
        m_childSlips << fractionNotices(scaling, QStringLiteral("scale"));
    if (m_unit)
        m_childSlips << fractionNotices(scaling, QStringLiteral("unit"));

    // Each unknown limit is reported once, in the order of its first use: markers that name "A",
    // "B" and "A" again give two errors, for A and then B.
    QStringList unknown;
    for (const ZTrtMarker *marker : std::as_const(m_markers)) {
        if (marker->namesUnknownLimit() && !unknown.contains(marker->limitName()))
            unknown.append(marker->limitName());
    }
    for (const QString &limit : std::as_const(unknown)) {
        //: %1 is the name in the template, %2 the sentence on the limits that are known.
        emit error(tr("The limit \"%1\" that a marker names is not known, so its value is not rated against it. %2")
                       .arg(limit, ZTrtMarkup::knownLimitsSentence()));
        emit unresolved(limit);
    }
}

QDomNode ZTrtMarkerPage::rewriteTemplateNode(QDomElement element)
{
    ZTrtPage::rewriteTemplateNode(element);

    QDomElement scaling = ZDomUtil::appendElement(element, QStringLiteral("scaling"));
    // The scale is written even when automatic, whereas a missing unit is left out, which reads
    // back as no unit.
    scaling.setAttribute(QStringLiteral("scale"),
                         m_scale == AutomaticScale ? QStringLiteral("auto") : QString::number(m_scale));
    if (m_unit)
        scaling.setAttribute(QStringLiteral("unit"), m_unit->id);

    for (ZTrtMarker *marker : std::as_const(m_markers))
        writeChild(*marker, element, MarkerTag);
    return restoreTokens(element);
}

void ZTrtMarkerPage::createTemplateFromMarkerList(ZSpectrumMarkerList *list, QDomElement &element,
                                                  ZMarviloxVariablesCache *cache)
{
    // The title comes from the enclosing page element, so the element has to be in its place
    // before this call. The suffix goes onto the copy and leaves the page's own title as it was:
    // "Scan" gives "Scan Markers". A title that does not start with text is copied without the
    // suffix.
    if (const QDomElement title = element.parentNode().firstChildElement(QStringLiteral("title")); !title.isNull()) {
        if (QDomText text = ZTrtMarkup::appendCopy(element, title).firstChild().toText(); !text.isNull())
            text.appendData(QStringLiteral(" Markers"));
    }

    const QList<ZSpectrumMarker *> markers = list->all();
    for (const ZSpectrumMarker *marker : markers) {
        QDomElement described = ZDomUtil::appendElement(element, MarkerTag);
        ZTrtMarker::createTemplateFromMarker(marker, described, cache);
    }
}

void ZTrtMarkerPage::setMarkerList(ZSpectrumMarkerList *list)
{
    list->clear();
    // Markers without a row are placed too, as the table setting does not decide whether a marker
    // is drawn.
    for (ZTrtMarker *marker : std::as_const(m_markers))
        marker->createSpectrumMarker(list);
}

void ZTrtMarkerPage::updateContent()
{
    QDomDocument scratch;
    const QDomElement div = scratch.createElement(QStringLiteral("div"));
    const QDomElement table = ZTrtMarkup::appendWithClass(div, QStringLiteral("table"), QStringLiteral("marker"));
    // The last three columns are filled only for markers that are rated against a limit; other
    // rows end earlier. The order has to match that of the cells from
    // ZTrtMarker::generateContent().
    ZTrtMarkup::appendHeaderRow(table, {tr("ID"), tr("Name"), tr("Type"), tr("Trace"), tr("Frequency"), tr("Value"),
                                        tr("Limit"), tr("Limit Value"), tr("Limit Delta")});

    for (const ZTrtMarker *marker : std::as_const(m_markers)) {
        if (!marker->isInList())
            continue;
        QDomElement row = ZDomUtil::appendElement(table, QStringLiteral("tr"));
        marker->generateContent(row, m_unit, prefixForScale(m_scale));
    }
    m_content->setTemplate(div);
}

QStringList ZTrtMarkerPage::notices(const std::function<ZSweep::Points(int)> &traceOf) const
{
    QStringList notices = m_childSlips;
    if (!m_unknownUnit.isEmpty()) {
        // The wording depends on the kind of slip: a number that matches no unit is called not
        // known, while a text such as "V/m" is called no unit number.
        notices << (isNumberText(m_unknownUnit)
                        ? tr("The marker table names the unit %1, which is not known: each value is shown in the unit "
                             "it was recorded in.")
                        : tr("The marker table names the unit \"%1\", which is no unit number: each value is shown in "
                             "the unit it was recorded in."))
                       .arg(m_unknownUnit);
    }
    if (!m_unknownScale.isEmpty()) {
        notices << tr("The marker table names the scale \"%1\", which is no number: each value takes the prefix that "
                      "shows it.")
                       .arg(m_unknownScale);
    }
    if (!m_scaleWithoutPrefix.isEmpty()) {
        notices << tr("The marker table names the scale %1, which selects no prefix: each value takes the prefix that "
                      "shows it.")
                       .arg(m_scaleWithoutPrefix);
    }
    for (const ZTrtMarker *marker : std::as_const(m_markers)) {
        notices << marker->slipNotices();
        // The trace is fetched for each marker by its own id, as two markers of one page can read
        // different traces.
        if (const QString notice = marker->noValueNotice(traceOf(marker->traceId())); !notice.isEmpty())
            notices << notice;
        if (const QString notice = marker->unconvertedNotice(m_unit); !notice.isEmpty())
            notices << notice;
    }
    notices << withoutLevelNotices(traceOf);
    return notices;
}

// A "nan" at a carrier in every sweep leaves it out of the Max Hold, and the strongest signal is then the carrier's
// shoulder or the noise, a figure that reads as right.
QStringList ZTrtMarkerPage::withoutLevelNotices(const std::function<ZSweep::Points(int)> &traceOf) const
{
    // The map sorts by trace id, so the notices follow the ids and not the template. Markers that
    // share a trace are gathered into one notice.
    QMap<int, QStringList> searching; // The names of the markers that search each trace, in the table's order.
    for (const ZTrtMarker *marker : std::as_const(m_markers)) {
        // A fixed marker is left out, because a gap elsewhere in the trace does not change what it
        // reads.
        if (marker->isInList() && marker->searchesTrace())
            searching[marker->traceId()] << QLatin1Char('"') + marker->name() + QLatin1Char('"');
    }
    QStringList notices;
    for (auto it = searching.cbegin(); it != searching.cend(); ++it) {
        QList<ZFrequency> lacking;
        // An empty trace leaves nothing in lacking and is passed over below, like one in which
        // every point has a level.
        const ZSweep::Points points = traceOf(it.key());
        for (const ZMeasurementValue &point : points) {
            if (!std::isfinite(point.value))
                lacking << point.frequency;
        }
        // A trace without any level gives each marker none, which each says.
        if (lacking.isEmpty() || lacking.size() == points.size())
            continue;
        const QStringList &names = it.value();
        // The last name is joined by "and", the others by commas: three markers read as "A", "B"
        // and "C". A single name stands alone, since the "and" pattern needs two parts.
        const QString named =
            names.size() == 1
                ? names.constFirst()
                : tr("%1 and %2").arg(names.mid(0, names.size() - 1).join(QLatin1String(", ")), names.constLast());
        //: %1 names a trace, such as "max"; %2 one or more markers; %3 is a frequency such as "942 MHz" or a range.
        notices << (names.size() == 1
                        ? tr("The trace %1, which the marker %2 searches, holds points without a level, at %3: nothing "
                             "was measured there, so a signal there is in none of its values.")
                        : tr("The trace %1, which the markers %2 search, holds points without a level, at %3: nothing "
                             "was measured there, so a signal there is in none of their values."))
                       .arg(ZTrtTraceNames::nameOf(it.key()), named, ZFrequency::listText(lacking));
    }
    return notices;
}

const ZTrtHtmlContent *ZTrtMarkerPage::mainContent(QMap<QString, QImage> & /*images*/)
{
    // The table holds no pictures, so the page adds nothing to the images.
    return m_content;
}

#include "moc_ztrtmarkerpage.cpp"
