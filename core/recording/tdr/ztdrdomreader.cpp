#include "core/recording/tdr/ztdrdomreader_p.h"
#include "core/zmarviloxlogging_p.h"

#include "core/recording/tdr/ztdrformat_p.h"
#include "core/util/zdomutil.h"

#include <QDomElement>
#include <QSet>

using namespace ZTdrFormat;

using ZDomUtil::descendants;

namespace {

/// The child elements with this tag; all of them for an empty tag.
QVector<QDomElement> children(const QDomElement &parent, const QString &tag = {})
{
    QVector<QDomElement> elements;
    for (QDomElement child = parent.firstChildElement(tag); !child.isNull(); child = child.nextSiblingElement(tag))
        elements.append(child);
    return elements;
}

QString childText(const QDomElement &parent, const QString &tag)
{
    return parent.firstChildElement(tag).text();
}

void readDocumentSettings(const QDomElement &recording, ZTdrContent &content)
{
    for (const QDomElement &settings : children(recording, Tag::DocumentSettings)) {
        for (const QDomElement &entry : descendants(settings, Tag::Userdata))
            content.metadata.insert(entry.attribute(Attribute::Name), entry.text());
        for (const QDomElement &time : children(settings, Tag::RecordingStarted))
            content.startText = time.text();
        for (const QDomElement &time : children(settings, Tag::RecordingStopped))
            content.stopText = time.text();
    }
    content.metadata.insert(Tag::RecordingStarted, content.startText);
    content.metadata.insert(Tag::RecordingStopped, content.stopText);
}

void readDeviceSettings(const QDomElement &settings, ZTdrContent &content)
{
    for (const QDomElement &entry : children(settings)) {
        if (entry.tagName() == Tag::Variable && entry.hasAttribute(Attribute::Name))
            content.variables.insert(entry.attribute(Attribute::Name), entry.text().toDouble());
        else if (entry.tagName() == Tag::InfoString && entry.hasAttribute(Attribute::Index))
            content.setDeviceInformation(entry.attribute(Attribute::Index).toInt(), entry.text());
        else if (!entry.hasAttributes())
            content.settings.insert(entry.tagName(), entry.text());
    }
}

void readProcessorSettings(const QDomElement &settings, ZTdrContent &content)
{
    content.profile = childText(settings, Tag::SweepProfile);
    content.manualCalibrationOffset = childText(settings, Tag::CalibrationManual).toDouble();
    content.suppressionMode = childText(settings, Tag::SuppressionMode).toInt();
    for (const QDomElement &calibration : descendants(settings, Tag::CalibrationData))
        content.resolveCalibration(calibration.attribute(Attribute::Type), calibration.text());
}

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
    ZSweep read(const QDomElement &element)
    {
        readLists(element);

        ZSweep sweep(ZSweep::NoGroup, ZSweep::TraceBaseLevel);
        sweep.setStartTime(readSweepTime(childText(element, Tag::StartDate)));
        sweep.setStopTime(readSweepTime(childText(element, Tag::StopDate)));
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
    quint32 m_timestamp = 0;
};

} // namespace

ZTdrContent readTdrElement(const QDomElement &recording)
{
    ZTdrContent content;
    readDocumentSettings(recording, content);
    readDeviceSettings(recording.firstChildElement(Tag::DeviceSettings), content);
    readProcessorSettings(recording.firstChildElement(Tag::ProcessorSettings), content);

    SweepReader reader;
    for (const QDomElement &element : descendants(recording, Tag::Sweep))
        content.sweeps.append(reader.read(element));
    return content;
}
