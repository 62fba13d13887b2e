#include "core/recording/tdr/ztdrsweepreader_p.h"
#include "core/zmarviloxlogging_p.h"

#include "core/recording/tdr/ztdrtree_p.h"
#include "core/util/zdomutil.h"

#include <QDomElement>
#include <QSet>

#include <algorithm>
#include <vector>

namespace ZTdrFormat {

namespace {

const QString TooDeep = QStringLiteral("Sweeps are nested too deeply.");

QString attributeOf(const QDomElement &element, QLatin1String name)
{
    return element.hasAttribute(name) ? element.attribute(name) : QString();
}

QString attributeOf(const QXmlStreamAttributes &attributes, QLatin1String name)
{
    return attributes.hasAttribute(name) ? attributes.value(name).toString() : QString();
}

// The tree leaves out text that is only blank, piece by piece as the XML reader delivers it.
bool isTreeText(const QXmlStreamReader &xml)
{
    return xml.isCharacters() && !xml.isWhitespace();
}

void readSweep(QXmlStreamReader &xml, QVector<SweepElement> &sweeps, int depth);

/// Reads the child of a sweep at whose start tag @p xml stands. Sweeps inside it go to @p nested.
SweepPart readPart(QXmlStreamReader &xml, QVector<SweepElement> &nested, int sweepDepth)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    SweepPart part{xml.qualifiedName().toString(),
                   {},
                   attributeOf(attributes, Attribute::Count),
                   attributeOf(attributes, Attribute::Unit),
                   {}};
    for (int depth = 1; depth > 0 && !xml.atEnd();) {
        xml.readNext();
        if (xml.isStartElement() && xml.qualifiedName() == Tag::Sweep) {
            readSweep(xml, nested, sweepDepth + 1);
        } else if (xml.isStartElement()) {
            if (depth == 1)
                part.children.append({xml.qualifiedName().toString(), {}});
            ++depth;
        } else if (xml.isEndElement()) {
            --depth;
        } else if (isTreeText(xml)) {
            part.text += xml.text();
            if (depth > 1)
                part.children.last().second += xml.text();
        }
    }
    return part;
}

/// Appends the sweep at whose start tag @p xml stands, and after it the sweeps inside it.
void readSweep(QXmlStreamReader &xml, QVector<SweepElement> &sweeps, int depth)
{
    if (depth > ZDomUtil::MaxNestingDepth) {
        xml.raiseError(TooDeep);
        return;
    }
    const int index = sweeps.size();
    sweeps.append(SweepElement());
    QVector<SweepElement> nested;
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::EndElement) {
        if (xml.isStartElement() && xml.qualifiedName() == Tag::Sweep)
            readSweep(xml, nested, depth + 1);
        else if (xml.isStartElement())
            sweeps[index].append(readPart(xml, nested, depth));
    }
    sweeps += nested;
}

const SweepPart *firstPart(const SweepElement &element, QLatin1String name)
{
    const auto part =
        std::find_if(element.begin(), element.end(), [name](const SweepPart &each) { return each.name == name; });
    return part == element.end() ? nullptr : &*part;
}

QString textOf(const SweepElement &element, QLatin1String name)
{
    const SweepPart *part = firstPart(element, name);
    return part ? part->text : QString();
}

QVector<double> readList(const SweepPart &part, const char *what)
{
    const QVector<double> items = readItems(part.text);
    if (!part.count.isNull() && part.count.toInt() != items.size())
        qCDebug(lcRecording, "%s count mismatch: %d != %d", what, items.size(), part.count.toInt());
    return items;
}

ZGeoData readGeoData(const SweepPart *part)
{
    ZGeoData record;
    if (!part)
        return record;
    QSet<QString> seen;
    for (const auto &[name, text] : part->children) {
        if (!seen.contains(name))
            readGeoElement(record, name, text);
        seen.insert(name);
    }
    return record;
}

} // namespace

SweepElement sweepElement(const QDomElement &sweep)
{
    SweepElement element;
    for (const QDomElement &child : ZTdrTree::children(sweep)) {
        // The whole reader finds the sweeps inside as sweeps of their own.
        if (child.tagName() == Tag::Sweep)
            continue;
        SweepPart part{child.tagName(),
                       child.text(),
                       attributeOf(child, Attribute::Count),
                       attributeOf(child, Attribute::Unit),
                       {}};
        for (const QDomElement &grandchild : ZTdrTree::children(child))
            part.children.append({grandchild.tagName(), grandchild.text()});
        element.append(part);
    }
    return element;
}

QVector<SweepElement> readSweepElements(QXmlStreamReader &xml)
{
    QVector<SweepElement> sweeps;
    readSweep(xml, sweeps, 1);
    return xml.hasError() ? QVector<SweepElement>() : sweeps;
}

int skipSweepElement(QXmlStreamReader &xml)
{
    int count = 1;
    std::vector<bool> openIsSweep = {true};
    int sweepDepth = 1;
    while (!openIsSweep.empty() && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const bool isSweep = xml.qualifiedName() == Tag::Sweep;
            openIsSweep.push_back(isSweep);
            count += isSweep ? 1 : 0;
            sweepDepth += isSweep ? 1 : 0;
            if (sweepDepth > ZDomUtil::MaxNestingDepth)
                xml.raiseError(TooDeep);
        } else if (xml.isEndElement()) {
            sweepDepth -= openIsSweep.back() ? 1 : 0;
            openIsSweep.pop_back();
        }
    }
    return xml.hasError() ? 0 : count;
}

void SweepReader::rewind()
{
    m_lists = {};
    m_clock.rewind();
    m_timestamp = 0;
}

ZSweep SweepReader::read(const SweepElement &element)
{
    readLists(element);

    ZSweep sweep(ZSweep::NoGroup, ZSweep::TraceBaseLevel);
    sweep.setStartTime(m_clock.read(textOf(element, Tag::StartDate)));
    sweep.setStopTime(m_clock.read(textOf(element, Tag::StopDate)));
    sweep.setGeoData(readGeoData(firstPart(element, Tag::GeoData)));
    sweep.setUserData(textOf(element, Tag::Userdata));

    if (const SweepPart *values = firstPart(element, Tag::Values))
        m_timestamp = m_lists.appendPoints(sweep, readList(*values, "value"), values->unit.toInt(), m_timestamp);
    return sweep;
}

void SweepReader::readLists(const SweepElement &element)
{
    if (const SweepPart *list = firstPart(element, Tag::Frequencies))
        m_lists.setFrequencies(readList(*list, "frequency"));
    else if (!m_lists.hasFrequencies())
        qCDebug(lcRecording, "no frequencies defined");

    if (const SweepPart *list = firstPart(element, Tag::AntennaGain))
        m_lists.setAntennaGains(readList(*list, "antenna gain values"));
    else if (!m_lists.hasAntennaGains())
        qCDebug(lcRecording, "no antenna gain values defined");
}

} // namespace ZTdrFormat
