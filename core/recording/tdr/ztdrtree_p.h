#pragma once

// The DOM tree of a recording: built from its XML up to the first fault, and searched by both readers.

#include <QDomDocument>
#include <QDomElement>
#include <QVector>
#include <QXmlStreamReader>

namespace ZTdrTree {

/// The depth of the root's children, "Sweep" and the sections of the head, counting the root element as 1.
constexpr int SectionDepth = 2;

/**
 * Appends to @p parent, an element at @p depth, the elements and texts that @p xml reads, up to the end tag of
 * @p parent or the first fault. Blank text is left out. What a fault cuts short is left out too: the sweep it lies
 * in, or else the setting, except for the complete sweeps inside it. Elements nested deeper than
 * ZDomUtil::MaxNestingDepth are a fault, because a DOM tree is walked and freed by recursion.
 */
void appendContent(QXmlStreamReader &xml, QDomElement parent, int depth);

/**
 * The element at whose start tag @p xml stands, as a section of a recording, appended to @p holder and read by
 * appendContent(). Where a fault leaves the section out, as a sweep cut short, the complete sweeps inside it take
 * its place in @p holder.
 */
QDomElement readSection(QXmlStreamReader &xml, QDomElement holder);

/**
 * Passes over the "Sweep" element at whose start tag @p xml stands and returns the number of sweeps that
 * readSection() would read from it: the sweep and those inside it, or where @p xml meets a fault, the complete ones
 * inside it.
 */
int skipSweep(QXmlStreamReader &xml);

/// The child elements with this tag; all of them for an empty tag.
QVector<QDomElement> children(const QDomElement &parent, const QString &tag = {});

/// The text of the first child element with this tag; empty without one.
inline QString childText(const QDomElement &parent, const QString &tag)
{
    return parent.firstChildElement(tag).text();
}

} // namespace ZTdrTree
