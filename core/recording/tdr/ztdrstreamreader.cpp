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
    m_xml.setNamespaceProcessing(false); // As in the whole reader, a prefix is part of a name.
    while (advanceToSweep(&settings)) {
        // A sweep that the fault lies in is not complete, and does not count.
        if (sequential) {
            m_sweeps.adopt(content);
            content.sweeps += readCurrentSweeps();
        } else {
            m_sweepCount += ZTdrTree::skipSweep(m_xml);
        }
    }
    settings.finish();
    m_sweeps.adopt(content);
    m_sweeps.rewind();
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
        if (std::optional<ZSweep> sweep = addCurrentStreamSweeps(index))
            return *sweep;
    }
    return {};
}

// Counting and reading both find the sweeps through this function, so they agree on every index.
bool ZTdrStreamReader::advanceToSweep(ZTdrSettingsReader *settings)
{
    while (!m_xml.hasError() && !m_xml.isEndDocument()) {
        if (m_xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const bool isRoot = !std::exchange(m_foundRoot, true) || m_xml.qualifiedName() == Tag::Root;
        if (m_xml.qualifiedName() == Tag::Sweep)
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
        } else if (token == QXmlStreamReader::StartElement && m_xml.qualifiedName() != Tag::Sweep) {
            ++depth;
        } else if (token == QXmlStreamReader::StartElement) {
            count += ZTdrTree::skipSweep(m_xml);
        }
    }
    return count;
}

bool ZTdrStreamReader::readSettings(ZTdrSettingsReader &settings)
{
    if (!isSettingsSection(m_xml.qualifiedName()))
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
    m_xml.setNamespaceProcessing(false);
    m_foundRoot = false;
    m_position = 0;
    m_sweeps.rewind();
}

QList<ZSweep> ZTdrStreamReader::readCurrentSweeps()
{
    // The whole reader's way of reading a sweep, from a small tree of its own. The document is kept for the next
    // sweep, as making one costs more than the tree.
    const QDomElement outer = ZTdrTree::readSection(m_xml, m_sweepTree);
    QList<ZSweep> sweeps;
    if (!m_xml.hasError()) {
        sweeps.append(m_sweeps.read(outer));
        for (const QDomElement &inner : ZDomUtil::descendants(outer, Tag::Sweep))
            sweeps.append(m_sweeps.read(inner));
    }
    m_sweepTree.removeChild(outer);
    return sweeps;
}

std::optional<ZSweep> ZTdrStreamReader::addCurrentStreamSweeps(int wanted)
{
    // A sweep that is too big for the cache is not held, so the one wanted is handed back as read.
    std::optional<ZSweep> found;
    for (const ZSweep &sweep : readCurrentSweeps()) {
        if (m_position == wanted)
            found = sweep;
        m_cache.insert(m_position++, new ZSweep(sweep), sweep.size());
    }
    return found;
}
