#include "core/recording/tdr/ztdrdomreader_p.h"
#include "core/zmarviloxlogging_p.h"

#include "core/recording/tdr/ztdrformat_p.h"
#include "core/recording/tdr/ztdrsettingsreader_p.h"
#include "core/recording/tdr/ztdrtree_p.h"
#include "core/util/zdomutil.h"

#include <QDomElement>
#include <QSet>

using namespace ZTdrFormat;

using ZDomUtil::descendants;
using ZTdrTree::children;
using ZTdrTree::childText;

namespace {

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

QVector<double> readList(const QDomElement &element, const char *what)
{
    const QVector<double> items = readItems(element.text());
    const int count = element.attribute(Attribute::Count).toInt();
    if (items.size() != count)
        qCDebug(lcRecording, "%s count mismatch: %d != %d", what, items.size(), count);
    return items;
}

/// Reads the sweeps of one document in order. Their time stamps lie on one running time line.
class SweepReader
{
public:
    explicit SweepReader(const ZTdrContent &content) { m_clock.adopt(content); }

    ZSweep read(const QDomElement &element)
    {
        readLists(element);

        ZSweep sweep(ZSweep::NoGroup, ZSweep::TraceBaseLevel);
        sweep.setStartTime(m_clock.read(childText(element, Tag::StartDate)));
        sweep.setStopTime(m_clock.read(childText(element, Tag::StopDate)));
        sweep.setGeoData(readGeoData(element.firstChildElement(Tag::GeoData)));
        sweep.setUserData(childText(element, Tag::Userdata));

        const QDomElement values = element.firstChildElement(Tag::Values);
        const int unit = values.attribute(Attribute::Unit).toInt();
        m_timestamp = m_lists.appendPoints(sweep, readList(values, "value"), unit, m_timestamp);
        return sweep;
    }

private:
    void readLists(const QDomElement &element)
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

    ListsInForce m_lists;
    SweepClock m_clock;
    quint32 m_timestamp = 0;
};

} // namespace

ZTdrContent readTdrElement(const QDomElement &recording)
{
    ZTdrContent content;
    // A recording without a suppression mode has always read as mode 0 when read whole, and as none when read as a
    // stream; replays of either kind stay as they were.
    content.suppressionMode = 0;
    ZTdrSettingsReader settings(content);
    for (const QDomElement &section : children(recording))
        settings.read(section);
    settings.finish();

    SweepReader reader(content);
    for (const QDomElement &element : descendants(recording, Tag::Sweep))
        content.sweeps.append(reader.read(element));
    return content;
}
