#pragma once

#include "data/geo/zgeodataprocessor.h"
#include "tests/core/recording/recordingfixtures.h"
#include "tests/support/testutil.h"

#include <QBuffer>

/// A processor that can also be fed directly, as by a logger or a replay.
class FedGeoProcessor : public ZGeoDataProcessor
{
public:
    using ZGeoDataProcessor::addNmeaRecord;
    void addSweep(ZSweep sweep) { ZGeoDataProcessor::addSweep(sweep); }

    bool loadGpx(QByteArray text)
    {
        QBuffer buffer(&text);
        return loadGpxDocument(&buffer);
    }

    const ZGeoData *fixAt(qint64 msAfterNoon) const
    {
        return findWaypoint(afterNoon(msAfterNoon), afterNoon(msAfterNoon), 0);
    }
};

/// A logger's record at 48° 30' N, 11° 15' E.
inline ZGeoData loggerFix(qint64 msAfterNoon, const QString &label = {}, float pressure = 0)
{
    ZGeoData fix;
    fix.time = afterNoon(msAfterNoon).toUTC();
    fix.latitude = 4830;
    fix.longitude = 1115;
    fix.label = label;
    fix.pressure = pressure;
    return fix;
}

inline ZSweep withPosition(ZSweep sweep, const ZGeoData &position)
{
    sweep.setGeoData(position);
    return sweep;
}

/// The text of the first child \a tag of each element, or their own text without a \a tag.
inline QStringList texts(const QDomNodeList &elements, const QString &tag = {})
{
    QStringList texts;
    for (int i = 0; i < elements.size(); ++i)
        texts << (tag.isEmpty() ? elements.at(i).toElement() : elements.at(i).firstChildElement(tag)).text();
    return texts;
}

inline QDomElement kmlFolder(const QDomDocument &kml, const QString &name)
{
    const QDomNodeList folders = kml.elementsByTagName("Folder");
    return folders.at(texts(folders, "name").indexOf(name)).toElement();
}

/// One text of each waypoint placemark in a folder.
inline QStringList placemarkTexts(const QDomDocument &kml, const QString &folder, const QString &tag)
{
    return texts(kmlFolder(kml, folder).firstChildElement("Folder").elementsByTagName(tag));
}
