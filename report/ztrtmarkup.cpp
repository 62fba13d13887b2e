#include "report/ztrtmarkup_p.h"

#include "core/types/zunits.h"
#include "core/util/zdomutil.h"

#include <QDateTime>
#include <QGraphicsScene>
#include <QLocale>
#include <QPainter>

namespace {

QLocale reportLocale()
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

/// The locale's short time with the seconds after its minutes: rows a few seconds apart are to be told apart.
QString timeFormatWithSeconds(const QLocale &locale)
{
    const QString seconds = QStringLiteral("ss");
    QString format = locale.timeFormat(QLocale::ShortFormat);
    if (format.contains(seconds))
        return format;
    const int minutes = format.indexOf(QLatin1String("mm"));
    if (minutes < 1)
        return QStringLiteral("HH:mm:ss");
    // The separator between hours and minutes also goes before the seconds.
    return format.insert(minutes + 2, format.at(minutes - 1) + seconds);
}

} // namespace

QDomElement ZTrtMarkup::appendWithClass(const QDomElement &parent, const QString &tag, const QString &className)
{
    QDomElement element = ZDomUtil::appendElement(parent, tag);
    element.setAttribute(QStringLiteral("class"), className);
    return element;
}

QDomNode ZTrtMarkup::appendCopy(QDomElement parent, const QDomNode &node)
{
    return parent.appendChild(parent.ownerDocument().importNode(node, true));
}

QDomElement ZTrtMarkup::appendHeaderRow(const QDomElement &table, const QStringList &headings)
{
    QDomElement row = ZDomUtil::appendElement(table, QStringLiteral("tr"));
    for (const QString &heading : headings)
        ZDomUtil::appendText(row, QStringLiteral("th"), heading);
    return row;
}

QDomElement ZTrtMarkup::appendCell(const QDomElement &row, const QString &text)
{
    return ZDomUtil::appendText(row, QStringLiteral("td"), text);
}

void ZTrtMarkup::setLimitClass(QDomElement cell, bool exceeded)
{
    cell.setAttribute(QStringLiteral("class"),
                      exceeded ? QStringLiteral("limit-unsafe") : QStringLiteral("limit-safe"));
}

const emsi_unit *ZTrtMarkup::automaticPrefix(double level)
{
    constexpr double SmallestScaledValue = 10.0;
    return emsi_find_scale(level, SmallestScaledValue);
}

QString ZTrtMarkup::numberText(double value, int decimals)
{
    return reportLocale().toString(value, 'f', decimals);
}

QString ZTrtMarkup::levelText(double level, const emu_entry *unit, const emsi_unit *prefix, int decimals)
{
    const ZScaledValue scaled = emsi_apply_scale(level, unit, prefix);
    return numberText(scaled.value, decimals) + QLatin1Char(' ') + scaled.unitText;
}

QString ZTrtMarkup::dateTimeText(const QDateTime &time)
{
    const QLocale locale = reportLocale();
    return locale.toString(time,
                           locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + timeFormatWithSeconds(locale));
}

QDomElement ZTrtMarkup::appendSceneGraphic(const QDomElement &parent, const QString &fileName, const QString &altText)
{
    QDomElement image = appendWithClass(parent, QStringLiteral("img"), QStringLiteral("scene-graphic"));
    image.setAttribute(QStringLiteral("src"), fileName);
    image.setAttribute(QStringLiteral("alt"), altText);
    return image;
}

QImage ZTrtMarkup::renderScene(QGraphicsScene &scene)
{
    QImage image(scene.sceneRect().size().toSize(), QImage::Format_RGB32);
    if (image.isNull())
        return image;

    image.fill(Qt::white);
    QPainter painter(&image);
    scene.render(&painter, image.rect(), scene.sceneRect(), Qt::KeepAspectRatio);
    painter.end();
    return image;
}

QByteArray ZTrtMarkup::serialize(const QDomDocument &document)
{
    constexpr int Indentation = 4;
    return ZDomUtil::toXml(document, Indentation);
}
