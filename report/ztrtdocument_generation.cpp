// A new template from the graph scenes that are open.

#include "core/util/zdomutil.h"
#include "graphics/scene/zgraphicsscene.h"
#include "report/ztrtdocument.h"
#include "report/ztrtpageelement.h"

namespace {

// Two counters run through the report: body sets both to zero, each @page raises pagecount for
// .pagenumber to show, and each h1 raises section and puts it before its own text, as in "2 - ".
constexpr char BaseSheet[] = R"(
body              { counter-reset: pagecount 0 section 0; }
.page             { page-break-before: always; }
.pagenumber:after { content: counter(pagecount); }
h1:before         { counter-increment: section; content: counter(section) ' - '; }
.block            { clear: both; }
.field-left       { clear: none; position: relative; width: 33%; float: right; }
.field-center     { clear: none; position: relative; width: 33%; float: right; }
.field-right      { clear: none; position: relative; width: 33%; float: right; }
@page             { counter-increment: pagecount; }
tr                { vertical-align: top; }
th                { text-align: left; padding: 5px; }
td                { padding-right: 12px; }
)";

constexpr char ScreenAndPrintSheet[] = R"(@media screen {
    .header { display: none; }
    .footer { display: none; }
}
@media print {
    .page-separator { display: none; }
}
body              { font-family: Verdana; }
.page-footer      { font-size: x-small; }
.page-header      { font-size: x-small; }
.marker           { font-size: small; }
.limit-unsafe     { color: red; }
.limit-safe       { color: darkgreen; }
h1                { font-size: 200%; }
h2                { font-size: 150%; }
h3                { font-size: 125%; }
h4                { font-size: 110%; }
)";

// Whole centimetres with both ends included, so 40 rules. Narrower paper matches none of them;
// wider paper still matches the one for 49 cm, which keeps its pictures at 45 cm.
constexpr int NarrowestPaperCm = 10;
constexpr int WidestPaperCm = 49;
constexpr int PictureWidthPercent = 92;

/// Fits the pictures to the paper. Of the rules that match, the last one wins.
QString printWidthRules()
{
    QString rules;
    // Has to count upwards: "min-width: 10cm" also matches paper of 21 cm, and only because the
    // rule for 21 comes later is the picture 19 cm wide and not 9.
    for (int paper = NarrowestPaperCm; paper <= WidestPaperCm; ++paper) {
        // The integer division rounds down, so a picture never exceeds its share: 21 * 92 / 100
        // gives 19.
        rules += QStringLiteral("@media print and (min-width: %1cm) { img.scene-graphic { width: %2cm; } }\n")
                     .arg(paper)
                     .arg(paper * PictureWidthPercent / 100);
    }
    return rules;
}

// A QDomElement is a handle to a shared node, so the tree grows although the reference is const.
void appendHead(const QDomElement &root)
{
    QDomElement head = ZDomUtil::appendElement(root, QStringLiteral("head"));
    head.appendChild(
        root.ownerDocument().createComment(QStringLiteral("<head> can be used for defining stylesheets or scripts")));

    const QString sheet = QLatin1String(BaseSheet) + printWidthRules() + QLatin1String(ScreenAndPrintSheet);
    ZDomUtil::appendText(head, QStringLiteral("style"), sheet)
        .setAttribute(QStringLiteral("type"), QStringLiteral("text/css"));
}

void fillStandardPage(const QDomElement &page, const QString &title, const QString &paragraph)
{
    ZDomUtil::appendText(page, QStringLiteral("title"), title);
    ZDomUtil::appendText(ZDomUtil::appendElement(page, QStringLiteral("content")), QStringLiteral("p"), paragraph);
}

} // namespace

QDomDocument ZTrtDocument::createTemplateFromSceneSetup(const QList<ZGraphicsScene *> &scenes)
{
    // describeScene() searches the registry; were that empty, every scene would become a
    // "custompage".
    registerDefaultPageClasses();

    QDomDocument document;
    QDomElement root = document.appendChild(document.createElement(QStringLiteral("trt"))).toElement();
    appendHead(root);
    for (const QString &tag : {QStringLiteral("header"), QStringLiteral("footer")}) {
        QDomElement element = ZDomUtil::appendElement(root, tag);
        ZTrtPageElement::createDefaultTemplate(element);
    }
    fillStandardPage(ZDomUtil::appendElement(root, QStringLiteral("titlepage")), QStringLiteral("%RECORDING_TITLE%"),
                     QStringLiteral("%RECORDING_COMMENT%"));

    for (ZGraphicsScene *scene : scenes)
        root.appendChild(describeScene(scene, document));
    return document;
}

/// The page element of the first tag whose class accepts \a scene.
QDomElement ZTrtDocument::describeScene(ZGraphicsScene *scene, QDomDocument &document)
{
    // The tag is provisional: a builder fills the element before it is known whose tag fits.
    QDomElement page = document.createElement(QStringLiteral("page"));
    // QMap iterates by key, so the alphabet decides and not the order of registration: a scene
    // that both "limitpage" and "spectrumpage" accept becomes a "limitpage".
    for (auto it = m_templateBuilders.cbegin(); it != m_templateBuilders.cend(); ++it) {
        if (it.value()(scene, page)) {
            page.setTagName(it.key());
            return page;
        }
    }

    // This tag is among the registered defaults, so the placeholder is an ordinary page when the
    // template is loaded.
    page.setTagName(QStringLiteral("custompage"));
    fillStandardPage(
        page, tr("%1 not supported").arg(scene->name()),
        tr("Sorry, but scenes of type %1 are currently not supported for report templates.").arg(scene->name()));
    return page;
}
