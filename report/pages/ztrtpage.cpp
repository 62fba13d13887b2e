/*
 * Adds a title, a header and a footer to what an assembly renders, and provides the names for the
 * pictures of all pages. The title belongs to the template and is saved with it, while header and
 * footer are borrowed elements that are rendered anew into each result().
 */
#include "report/pages/ztrtpage.h"

#include "core/util/zdomutil.h"
#include "report/ztrtmarkup_p.h"
#include "report/ztrtpageelement.h"

#include <QRegularExpression>

namespace {

QDomElement appendRendered(const QDomElement &page, ZTrtPageElement &element, const QString &className,
                           QMap<QString, QImage> &images)
{
    // The element renders into a document of its own, so its root is copied into the page. The
    // copy lands at the end, where a footer belongs; result() moves the header forward from there.
    const QDomDocument rendered = element.result(images);
    QDomElement div = ZTrtMarkup::appendCopy(page, rendered.documentElement()).toElement();
    div.setAttribute(QStringLiteral("class"), className);
    return div;
}

} // namespace

ZTrtPage::ZTrtPage(QObject *parent)
    : ZTrtAssembly(parent)
{
}

ZTrtPage::~ZTrtPage() = default;

void ZTrtPage::reset()
{
    ZTrtAssembly::reset();
    m_title.clear();
    m_header.clear();
    m_footer.clear();
}

bool ZTrtPage::isNull() const
{
    return ZTrtAssembly::isNull() && m_title.isEmpty();
}

void ZTrtPage::setTemplate(const QDomElement &element)
{
    // This is a virtual call, so it also clears the members of the derived page. It drops header
    // and footer as well, which therefore have to be set after the template.
    reset();
    ZTrtAssembly::setTemplate(element);
    m_title = element.firstChildElement(QStringLiteral("title")).text();
}

QDomNode ZTrtPage::rewriteTemplateNode(QDomElement element)
{
    ZTrtAssembly::rewriteTemplateNode(element);
    if (!m_title.isEmpty()) {
        element.insertBefore(ZDomUtil::textElement(element.ownerDocument(), QStringLiteral("title"), m_title),
                             element.firstChild());
    }
    return element;
}

QDomDocument ZTrtPage::result(QMap<QString, QImage> &images)
{
    const QString classAttribute = QStringLiteral("class");

    QDomDocument document = ZTrtAssembly::result(images);
    QDomElement page = document.documentElement();
    page.setAttribute(classAttribute, page.attribute(classAttribute) + QLatin1String(" page"));

    // Looked up before anything is added, so that header and title both go in front of the same
    // element, the header first.
    const QDomElement pretext = page.firstChildElement();
    if (m_header)
        page.insertBefore(appendRendered(page, *m_header, QStringLiteral("page-header"), images), pretext);
    if (!m_title.isEmpty()) {
        QDomElement heading = ZDomUtil::textElement(document, QStringLiteral("h1"), m_title);
        heading.setAttribute(classAttribute, QStringLiteral("page-title"));
        page.insertBefore(heading, pretext);
    }
    if (m_footer)
        appendRendered(page, *m_footer, QStringLiteral("page-footer"), images);
    return document;
}

QString ZTrtPage::defaultTagName() const
{
    return QStringLiteral("page");
}

void ZTrtPage::setProcessor(ZReplayProcessor * /*processor*/) { }

void ZTrtPage::setHeader(ZTrtPageElement *header)
{
    m_header = header;
}

void ZTrtPage::setFooter(ZTrtPageElement *footer)
{
    m_footer = footer;
}

int ZTrtPage::getNextImageNumber()
{
    // One counter serves every kind of picture: "scene_1.png" may be followed by "limit_2.png".
    static int lastNumber = 0;
    return ++lastNumber;
}

QString ZTrtPage::nextImageName(QLatin1String kind)
{
    return QStringLiteral("%1_%2.png").arg(kind, QString::number(getNextImageNumber()));
}

bool ZTrtPage::isImageName(const QString &link)
{
    // A new kind passed to nextImageName() has to be added to this pattern, or its pictures will
    // not be recognised. "scene_3.png" matches; "scene_.png" and "Scene_3.png" do not.
    static const QRegularExpression name(QStringLiteral("^(scene|limit)_[0-9]+\\.png$"));
    return name.match(link).hasMatch();
}

bool ZTrtPage::createTemplateFromScene(ZGraphicsScene * /*scene*/, QDomElement & /*element*/)
{
    return false;
}

#include "moc_ztrtpage.cpp"
