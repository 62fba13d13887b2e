#include "core/recording/tdr/ztdrtree_p.h"

#include "core/recording/tdr/ztdrformat_p.h"
#include "core/util/zdomutil.h"

#include <algorithm>
#include <utility>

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

/// The lists of a sweep that the sweeps after it go by.
bool isListInForce(const QDomNode &node)
{
    return node.nodeName() == ZTdrFormat::Tag::Frequencies || node.nodeName() == ZTdrFormat::Tag::AntennaGain;
}

/**
 * Gathers into @p kept, in their order, the complete sweeps inside @p node that lie in no other complete sweep:
 * the elements of @p open, which a fault cut short, are gone through, and so is every other element but a sweep.
 * The complete lists of an open sweep, which the sweeps after it go by, are handed in @p pending to the next sweep
 * kept that brings none of its own: where a sweep's end was lost, its frequencies would otherwise be lost with it, and
 * every sweep after it that goes by them.
 */
void gatherCompleteSweeps(const QDomNode &node, const QVector<QDomNode> &open, QVector<QDomNode> &kept,
                          QVector<QDomNode> &pending)
{
    const bool isOpenSweep = node.nodeName() == ZTdrFormat::Tag::Sweep;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        if (child.nodeName() == ZTdrFormat::Tag::Sweep && !open.contains(child)) {
            const bool bringsLists = !child.firstChildElement(ZTdrFormat::Tag::Frequencies).isNull()
                                  || !child.firstChildElement(ZTdrFormat::Tag::AntennaGain).isNull();
            for (const QDomNode &list : std::as_const(pending)) {
                if (!bringsLists)
                    child.insertBefore(list.cloneNode(), child.firstChild());
            }
            pending.clear();
            kept.append(child);
        } else if (isOpenSweep && isListInForce(child) && !open.contains(child)) {
            // A list given again replaces the one before it.
            pending.erase(std::remove_if(pending.begin(), pending.end(),
                                         [&](const QDomNode &list) { return list.nodeName() == child.nodeName(); }),
                          pending.end());
            pending.prepend(child);
        } else {
            gatherCompleteSweeps(child, open, kept, pending);
        }
    }
}

/**
 * Takes out what was still open at a fault, from the innermost open element at @p depth outward: a sweep counts
 * only whole, and so does each setting, however deep its text goes. The recording and its sections stay, and so
 * does any other element, with the complete sweeps that damage has put inside it. Complete sweeps inside what is
 * taken out, as after a sweep whose end was lost, stay in its place.
 */
void dropIncomplete(QDomNode open, int depth)
{
    QDomNode incomplete;
    QDomNode sectionChild;
    QVector<QDomNode> openNodes;
    for (int level = depth; level >= SectionDepth; --level, open = open.parentNode()) {
        openNodes.append(open);
        if (open.nodeName() == ZTdrFormat::Tag::Sweep)
            incomplete = open;
        if (level == SectionDepth + 1)
            sectionChild = open;
        else if (level == SectionDepth && ZTdrFormat::isSettingsSection(open.nodeName()) && !sectionChild.isNull())
            incomplete = sectionChild;
    }
    if (incomplete.isNull())
        return;
    QVector<QDomNode> kept;
    QVector<QDomNode> pending;
    gatherCompleteSweeps(incomplete, openNodes, kept, pending);
    QDomNode parent = incomplete.parentNode();
    for (const QDomNode &sweep : std::as_const(kept))
        parent.insertBefore(sweep, incomplete);
    parent.removeChild(incomplete);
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

QDomElement readSection(QXmlStreamReader &xml, QDomElement holder)
{
    QDomDocument tree = holder.ownerDocument();
    QDomElement section = holder.appendChild(newElement(tree, xml)).toElement();
    appendContent(xml, section, SectionDepth);
    return section;
}

int skipSweep(QXmlStreamReader &xml)
{
    // As appendContent() goes, without building anything: the sweeps that it keeps are those that end.
    int count = 0;
    for (int depth = SectionDepth; depth >= SectionDepth && !xml.atEnd();) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (++depth > ZDomUtil::MaxNestingDepth)
                raiseTooDeep(xml);
        } else if (xml.isEndElement()) {
            count += xml.qualifiedName() == ZTdrFormat::Tag::Sweep ? 1 : 0;
            --depth;
        }
    }
    return count;
}

QVector<QDomElement> children(const QDomElement &parent, const QString &tag)
{
    QVector<QDomElement> elements;
    for (QDomElement child = parent.firstChildElement(tag); !child.isNull(); child = child.nextSiblingElement(tag))
        elements.append(child);
    return elements;
}

} // namespace ZTdrTree
