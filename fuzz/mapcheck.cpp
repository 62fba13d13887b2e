#include "fuzz/mapcheck.h"

#include "core/types/zgeodata.h"
#include "data/geo/zgeodataprocessor.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

/// The numbers of a KML "coordinates" text: longitude, latitude and height, again and again. NaN for a word that is
/// no number.
QList<double> kmlNumbers(const QString &text)
{
    QList<double> numbers;
    for (const QString &item : text.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts)) {
        bool ok = false;
        numbers << item.toDouble(&ok);
        if (!ok)
            numbers.last() = std::nan("");
    }
    return numbers;
}

} // namespace

void checkMapOfFixes(ZGeoDataProcessor &processor, int mostFixes)
{
    const std::unique_ptr<QDomDocument> map(
        processor.toKml(QStringLiteral("walk"), 100, true, true, true, ZGeoDataProcessor::LabelWithName, false, 0));
    // Qt's own parser reads over a character that XML cannot hold; its stream reader, as strict as the map readers,
    // does not.
    const QByteArray written = map->toByteArray();
    QXmlStreamReader reader(written);
    while (!reader.atEnd())
        reader.readNext();
    QDomDocument again;
    if (reader.hasError() || !again.setContent(written, true)) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(reader.errorString()), written.constData());
        qFatal("A map of fixes does not read again");
    }
    if (!processor.hasGeoData())
        return;

    QDomElement folder = again.documentElement().firstChildElement(QStringLiteral("Document")).firstChildElement();
    while (!folder.isNull()
           && folder.firstChildElement(QStringLiteral("name")).text() != QLatin1String("Original GPS Data"))
        folder = folder.nextSiblingElement();
    if (folder.isNull())
        qFatal("A map of fixes has no folder of them");

    int places = 0;
    const QDomNodeList coordinates = folder.elementsByTagName(QStringLiteral("coordinates"));
    for (int i = 0; i < coordinates.size(); ++i) {
        const QList<double> numbers = kmlNumbers(coordinates.at(i).toElement().text());
        if (numbers.size() % 3 != 0)
            qFatal("A position on a map of fixes lacks a number");
        for (int k = 0; k + 2 < numbers.size(); k += 3) {
            if (!(std::abs(numbers[k]) <= ZGeoData::MaxLongitude)
                || !(std::abs(numbers[k + 1]) <= ZGeoData::MaxLatitude) || !std::isfinite(numbers[k + 2])) {
                std::fprintf(stderr, "%s\n", qPrintable(coordinates.at(i).toElement().text()));
                qFatal("A map of fixes puts one where no place is");
            }
        }
        places += int(numbers.size()) / 3;
    }
    const int placemarks = folder.elementsByTagName(QStringLiteral("Point")).size();
    // A line holds each fix twice, at its height and a little above it.
    if (places != 3 * placemarks || placemarks > mostFixes)
        qFatal("A map of fixes holds them otherwise than its placemarks");
}
