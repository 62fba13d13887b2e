#include "core/recording/tdr/ztdrstreamreader_p.h"
#include "core/zmarviloxlogging_p.h"

#include "core/recording/tdr/ztdrsettingsreader_p.h"
#include "core/recording/tdr/ztdrtree_p.h"
#include "core/util/zdomutil.h"

#include <optional>
#include <utility>

using namespace ZTdrFormat;

namespace {

constexpr int MaxCachedValues = 1'200'000;

/// An element that holds text.
struct Leaf
{
    QString attribute(QLatin1String name) const { return attributes.value(name).toString(); }

    QString name;
    QXmlStreamAttributes attributes;
    QString text;
};

/// Reads the element at whose start tag @p xml stands. An element that is cut off or damaged does not count.
std::optional<Leaf> readLeaf(QXmlStreamReader &xml)
{
    Leaf leaf = {xml.name().toString(), xml.attributes(), {}};
    leaf.text = xml.readElementText(QXmlStreamReader::SkipChildElements);
    if (xml.hasError())
        return std::nullopt;
    return leaf;
}

bool advanceToChild(QXmlStreamReader &xml)
{
    // After a premature end the reader would go on with whatever has been appended to the file since.
    return !xml.hasError() && xml.readNextStartElement();
}

template <typename Visitor>
void forEachLeaf(QXmlStreamReader &xml, Visitor visit)
{
    while (advanceToChild(xml)) {
        if (const std::optional<Leaf> leaf = readLeaf(xml))
            visit(*leaf);
    }
}

} // namespace

ZTdrStreamReader::ZTdrStreamReader(QIODevice *device)
    : m_device(device)
    , m_cache(MaxCachedValues)
{
}

ZTdrContent ZTdrStreamReader::scan()
{
    ZTdrContent content;
    ZTdrSettingsReader settings(content);
    // The sweeps of a sequential device are read now, so only the others can be skimmed.
    const bool sequential = m_device->isSequential();
    m_input = std::make_unique<ZTdrSkimmer>(m_device, sequential ? ZTdrSkimmer::KeepLists : ZTdrSkimmer::SkimLists);
    m_xml.setDevice(m_input.get());
    while (advanceToSweep(&settings)) {
        // A sweep that the fault lies in is not complete, and does not count.
        if (sequential) {
            m_clock.adopt(content);
            const ZSweep sweep = readSweep();
            if (!m_xml.hasError())
                content.sweeps.append(sweep);
        } else {
            m_xml.skipCurrentElement();
            if (!m_xml.hasError())
                ++m_sweepCount;
        }
    }
    settings.finish();
    m_clock.adopt(content);
    m_clock.rewind();
    content.fault = readFault(m_xml, m_input->endedAtBadEncoding());
    m_position = m_sweepCount; // So the first sweepAt() rewinds, and leaves the skimmer behind.
    return content;
}

ZSweep ZTdrStreamReader::sweepAt(int index)
{
    if (const ZSweep *cached = m_cache.object(index))
        return *cached;
    if (index < 0 || index >= m_sweepCount || !m_device)
        return {};

    if (m_position > index)
        resetStream();
    while (advanceToSweep()) {
        const ZSweep sweep = addCurrentStreamSweep();
        if (m_position > index)
            return sweep;
    }
    return {};
}

// Counting and reading both find the sweeps through this function, so they agree on every index.
bool ZTdrStreamReader::advanceToSweep(ZTdrSettingsReader *settings)
{
    while (!m_xml.hasError() && !m_xml.isEndDocument()) {
        if (m_xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const bool isRoot = !std::exchange(m_foundRoot, true) || m_xml.name() == Tag::Root;
        if (m_xml.name() == Tag::Sweep)
            return true;
        if (isRoot)
            continue;
        // Damage that breaks an end tag or opens an element puts the sweeps after it inside, where they count as
        // well. Reading goes through every element to find them; the scan counts them.
        if (settings && !readSettings(*settings)) {
            if (m_device->isSequential())
                m_xml.skipCurrentElement();
            else
                m_sweepCount += countNestedSweeps();
        }
    }
    return false;
}

/// Passes over the element at whose start tag the reader stands, counting the complete sweeps inside.
int ZTdrStreamReader::countNestedSweeps()
{
    int count = 0;
    for (int depth = 1; depth > 0 && !m_xml.hasError() && !m_xml.atEnd();) {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::StartElement && m_xml.name() != Tag::Sweep) {
            ++depth;
        } else if (token == QXmlStreamReader::StartElement) {
            m_xml.skipCurrentElement();
            count += m_xml.hasError() ? 0 : 1;
        }
    }
    return count;
}

bool ZTdrStreamReader::readSettings(ZTdrSettingsReader &settings)
{
    if (!isSettingsSection(m_xml.name()))
        return false;
    // A section is small, so the whole reader's way of reading it costs little here.
    QDomDocument tree;
    const QDomElement section = ZTdrTree::readSection(m_xml, tree);
    settings.read(section);
    if (!m_device->isSequential())
        m_sweepCount += ZDomUtil::descendants(section, Tag::Sweep).size();
    return true;
}

void ZTdrStreamReader::resetStream()
{
    m_xml.clear();
    m_device->seek(0);
    m_input = std::make_unique<ZTdrSkimmer>(m_device, ZTdrSkimmer::KeepLists);
    m_xml.setDevice(m_input.get());
    m_foundRoot = false;
    m_position = 0;
    m_clock.rewind();
}

ZSweep ZTdrStreamReader::addCurrentStreamSweep()
{
    const ZSweep sweep = readSweep();
    m_cache.insert(m_position++, new ZSweep(sweep), sweep.size());
    return sweep;
}

ZSweep ZTdrStreamReader::readSweep()
{
    ZSweep sweep(ZSweep::NoGroup, ZSweep::TraceBaseLevel);
    QVector<Levels> levels;
    while (advanceToChild(m_xml)) {
        if (m_xml.name() == Tag::GeoData)
            sweep.setGeoData(readGeoData());
        else
            readSweepChild(sweep, levels);
    }

    // The points come last, because a sweep's own antenna gains stand after its values.
    for (const Levels &list : qAsConst(levels))
        m_lists.appendPoints(sweep, list.items, list.unit, 0);
    return sweep;
}

void ZTdrStreamReader::readSweepChild(ZSweep &sweep, QVector<Levels> &levels)
{
    const std::optional<Leaf> child = readLeaf(m_xml);
    if (!child)
        return;

    const QVector<double> items = readItems(child->text);
    const int count = child->attribute(Attribute::Count).toInt();
    if (count > 0 && count != items.size())
        qCDebug(lcRecording, "count mismatch for element %s: %d != %d", qUtf8Printable(child->name), count,
                items.size());
    else if (child->name == Tag::Values)
        levels.append({items, child->attribute(Attribute::Unit).toInt()});
    else if (child->name == Tag::Frequencies)
        m_lists.setFrequencies(items);
    else if (child->name == Tag::AntennaGain)
        m_lists.setAntennaGains(items);
    else if (child->name == Tag::StartDate)
        sweep.setStartTime(m_clock.read(child->text));
    else if (child->name == Tag::StopDate)
        sweep.setStopTime(m_clock.read(child->text));
    else if (child->name == Tag::Userdata && !child->text.isEmpty())
        sweep.setUserData(child->text);
}

ZGeoData ZTdrStreamReader::readGeoData()
{
    ZGeoData record;
    forEachLeaf(m_xml, [&](const Leaf &leaf) { readGeoElement(record, leaf.name, leaf.text); });
    return record;
}
