#include "core/recording/tdr/ztdrsweepreader_p.h"
#include "core/zmarviloxlogging_p.h"

#include "core/recording/tdr/ztdrtree_p.h"

#include <QDomElement>
#include <QSet>

namespace ZTdrFormat {

namespace {

using ZTdrTree::children;
using ZTdrTree::childText;

ZGeoData readGeoData(const QDomElement &element)
{
    ZGeoData record;
    QSet<QString> seen;
    for (const QDomElement &child : children(element)) {
        if (!seen.contains(child.tagName()))
            readGeoElement(record, child.tagName(), child.text());
        seen.insert(child.tagName());
    }
    return record;
}

// The count only shows damage: the items that are there make the list.
QVector<double> readList(const QDomElement &element, const char *what)
{
    const QVector<double> items = readItems(element.text());
    if (element.hasAttribute(Attribute::Count) && element.attribute(Attribute::Count).toInt() != items.size())
        qCDebug(lcRecording, "%s count mismatch: %d != %d", what, items.size(),
                element.attribute(Attribute::Count).toInt());
    return items;
}

} // namespace

void SweepReader::rewind()
{
    m_lists = {};
    m_clock.rewind();
    m_timestamp = 0;
}

ZSweep SweepReader::read(const QDomElement &element)
{
    readLists(element);

    ZSweep sweep(ZSweep::NoGroup, ZSweep::TraceBaseLevel);
    sweep.setStartTime(m_clock.read(childText(element, Tag::StartDate)));
    sweep.setStopTime(m_clock.read(childText(element, Tag::StopDate)));
    sweep.setGeoData(readGeoData(element.firstChildElement(Tag::GeoData)));
    sweep.setUserData(childText(element, Tag::Userdata));

    if (const QDomElement values = element.firstChildElement(Tag::Values); !values.isNull()) {
        const int unit = values.attribute(Attribute::Unit).toInt();
        m_timestamp = m_lists.appendPoints(sweep, readList(values, "value"), unit, m_timestamp);
    }
    return sweep;
}

void SweepReader::readLists(const QDomElement &element)
{
    if (const QDomElement list = element.firstChildElement(Tag::Frequencies); !list.isNull())
        m_lists.setFrequencies(readList(list, "frequency"));
    else if (!m_lists.hasFrequencies())
        qCDebug(lcRecording, "no frequencies defined");

    if (const QDomElement list = element.firstChildElement(Tag::AntennaGain); !list.isNull())
        m_lists.setAntennaGains(readList(list, "antenna gain values"));
    else if (!m_lists.hasAntennaGains())
        qCDebug(lcRecording, "no antenna gain values defined");
}

} // namespace ZTdrFormat
