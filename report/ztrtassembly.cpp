/*
 * Renders a template element as a "div" of three blocks and keeps the free markup around the main
 * content. setTemplate() remembers the element, which keepsAsMarkup() searches later. In result(),
 * the subclass's mainContent() supplies the middle block and its pictures, and the finished markup
 * is then scanned for links that still need an entry in the image map.
 */
#include "report/ztrtassembly.h"

#include "report/ztrthtmlcontent.h"
#include "report/ztrtmarkup_p.h"

namespace {

constexpr char PretextTag[] = "pretext";
constexpr char PosttextTag[] = "posttext";

/// A "div" rather than a paragraph: the blocks hold tables, headings and other blocks, which XHTML 1.0 Strict lets no
/// paragraph hold.
void appendBlock(const QDomElement &div, const char *name, const ZTrtHtmlContent *content)
{
    QDomElement block =
        ZTrtMarkup::appendWithClass(div, QStringLiteral("div"), QLatin1String("block ") + QLatin1String(name));
    // Null content leaves the block in place but empty.
    ZTrtAssembly::insertHtmlContent(block, QDomNode(), content);
}

} // namespace

ZTrtAssembly::ZTrtAssembly(QObject *parent)
    : ZTrtObject(parent)
    , m_pretext(createChild<ZTrtHtmlContent>())
    , m_posttext(createChild<ZTrtHtmlContent>())
{
}

void ZTrtAssembly::reset()
{
    ZTrtObject::reset();
    m_templateNode.clear();
    m_templateDocument = QDomDocument();
}

bool ZTrtAssembly::isNull() const
{
    // Only the free markup counts here, not the main content.
    return m_pretext->isNull() && m_posttext->isNull();
}

void ZTrtAssembly::setTemplate(const QDomElement &element)
{
    if (element.isNull())
        return;

    m_pretext->setTemplate(element.firstChildElement(PretextTag));
    m_posttext->setTemplate(element.firstChildElement(PosttextTag));
    m_templateNode = element;
    m_templateDocument = element.ownerDocument();
    rememberTokens(element);
}

QDomNode ZTrtAssembly::rewriteTemplateNode(QDomElement element)
{
    // QDomElement is a shared handle, so the caller's tree changes although the element is passed
    // by value.
    clearDomElement(element);
    if (!m_pretext->isNull())
        writeChild(*m_pretext, element, PretextTag);
    if (!m_posttext->isNull())
        writeChild(*m_posttext, element, PosttextTag);
    return element;
}

QDomElement ZTrtAssembly::templateNode() const
{
    return m_templateNode;
}

QDomDocument ZTrtAssembly::result(QMap<QString, QImage> &images)
{
    QDomDocument document;
    QDomElement div = document.appendChild(document.createElement(QStringLiteral("div"))).toElement();
    div.setAttribute(QStringLiteral("class"), QStringLiteral("assembly"));

    appendBlock(div, PretextTag, m_pretext);
    appendBlock(div, "content", mainContent(images));
    appendBlock(div, PosttextTag, m_posttext);
    // Must follow mainContent(): pictures already in the map keep their entries, and only the
    // links left over get a null image.
    insertExternalReferences(div, images, templateNode().tagName());
    return document;
}

bool ZTrtAssembly::keepsAsMarkup(const QDomElement &descendant) const
{
    const QDomElement pretext = m_templateNode.firstChildElement(PretextTag);
    const QDomElement posttext = m_templateNode.firstChildElement(PosttextTag);
    // Starts at the parent, so the pretext element itself gives false. A missing part is a null
    // node, which equals no ancestor.
    for (QDomNode ancestor = descendant.parentNode(); !ancestor.isNull(); ancestor = ancestor.parentNode()) {
        if (ancestor == pretext || ancestor == posttext)
            return true;
    }
    return false;
}

QDomElement ZTrtAssembly::insertHtmlContent(QDomElement &parent, const QDomNode &reference,
                                            const ZTrtHtmlContent *content)
{
    // A null or foreign reference leaves the copies at the end.
    const bool beforeReference = !reference.isNull() && reference.parentNode() == parent;
    const QList<QDomNode> nodes = content ? content->elements() : QList<QDomNode>();
    for (const QDomNode &node : nodes) {
        const QDomNode copy = ZTrtMarkup::appendCopy(parent, node);
        // Moves the copy just appended. Each lands directly before the reference, so A and B
        // before R give A, B, R.
        if (beforeReference)
            parent.insertBefore(copy, reference);
    }
    return parent;
}

void ZTrtAssembly::insertExternalReferences(const QDomNode &node, QMap<QString, QImage> &images,
                                            const QString & /*templateName*/)
{
    const QStringList links = findExternalLinks(node);
    for (const QString &link : links) {
        if (!images.contains(link))
            images.insert(link, QImage());
    }
}

#include "moc_ztrtassembly.cpp"
