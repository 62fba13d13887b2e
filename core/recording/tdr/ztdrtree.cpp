#include "core/recording/tdr/ztdrtree_p.h"

#include "core/recording/tdr/ztdrformat_p.h"
#include "core/util/zdomutil.h"

namespace ZTdrTree {

namespace {

void raiseTooDeep(QXmlStreamReader &xml)
{
    xml.raiseError(QStringLiteral("Elements are nested too deeply."));
}

QDomElement newElement(QDomDocument &tree, const QXmlStreamReader &xml)
{
    QDomElement element = tree.createElement(xml.qualifiedName().toString());
    for (const QXmlStreamAttribute &attribute : xml.attributes())
        element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
    return element;
}

/**
 * Takes out what was still open at a fault, from the innermost open element at @p depth outward: a sweep counts
 * only whole, and so does each setting, however deep its text goes. The recording and its sections stay, and so
 * does any other element, with the complete sweeps that damage has put inside it.
 */
void dropIncomplete(QDomNode open, int depth)
{
    QDomNode incomplete;
    QDomNode sectionChild;
    for (int level = depth; level >= SectionDepth; --level, open = open.parentNode()) {
        if (open.nodeName() == ZTdrFormat::Tag::Sweep)
            incomplete = open;
        if (level == SectionDepth + 1)
            sectionChild = open;
        else if (level == SectionDepth && ZTdrFormat::isSettingsSection(open.nodeName()) && !sectionChild.isNull())
            incomplete = sectionChild;
    }
    if (!incomplete.isNull())
        incomplete.parentNode().removeChild(incomplete);
}

} // namespace

void appendContent(QXmlStreamReader &xml, QDomElement parent, int depth)
{
    QDomDocument tree = parent.ownerDocument();
    QDomNode open = parent;
    const int outside = depth;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            open = open.appendChild(newElement(tree, xml));
            if (++depth > ZDomUtil::MaxNestingDepth)
                raiseTooDeep(xml);
        } else if (xml.isEndElement()) {
            open = open.parentNode();
            if (--depth < outside)
                return;
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            open.appendChild(tree.createTextNode(xml.text().toString()));
        }
    }
    if (xml.hasError())
        dropIncomplete(open, depth);
}

QDomElement readSection(QXmlStreamReader &xml, QDomDocument &tree)
{
    QDomElement section = tree.appendChild(newElement(tree, xml)).toElement();
    appendContent(xml, section, SectionDepth);
    return section;
}

int skipSweep(QXmlStreamReader &xml)
{
    // As appendContent() goes, without building anything.
    int count = 1;
    for (int depth = SectionDepth; depth >= SectionDepth && !xml.atEnd();) {
        xml.readNext();
        if (xml.isStartElement()) {
            count += xml.qualifiedName() == ZTdrFormat::Tag::Sweep ? 1 : 0;
            if (++depth > ZDomUtil::MaxNestingDepth)
                raiseTooDeep(xml);
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return xml.hasError() ? 0 : count;
}

QVector<QDomElement> children(const QDomElement &parent, const QString &tag)
{
    QVector<QDomElement> elements;
    for (QDomElement child = parent.firstChildElement(tag); !child.isNull(); child = child.nextSiblingElement(tag))
        elements.append(child);
    return elements;
}

} // namespace ZTdrTree
