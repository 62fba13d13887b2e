/*
 * Holds deep copies of one element's child nodes and, on rewriting, puts new copies of them in
 * place of another element's content.
 */
#include "report/ztrthtmlcontent.h"

#include "report/ztrtmarkup_p.h"

ZTrtHtmlContent::ZTrtHtmlContent(QObject *parent)
    : ZTrtObject(parent)
{
}

void ZTrtHtmlContent::reset()
{
    ZTrtObject::reset();
    m_elements.clear();
}

bool ZTrtHtmlContent::isNull() const
{
    return m_elements.isEmpty();
}

void ZTrtHtmlContent::setTemplate(const QDomElement &element)
{
    reset();
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling())
        m_elements.append(m_document.importNode(node, true));
}

QDomNode ZTrtHtmlContent::rewriteTemplateNode(QDomElement element)
{
    clearDomElement(element);
    // Copies go out and the stored nodes stay here, so a further rewrite gives the same content.
    for (const QDomNode &node : std::as_const(m_elements))
        ZTrtMarkup::appendCopy(element, node);
    return element;
}

#include "moc_ztrthtmlcontent.cpp"
