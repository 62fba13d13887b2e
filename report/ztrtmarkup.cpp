/*
 * Builds elements of a report page on top of ZDomUtil, formats levels, and turns scenes into
 * images and documents into bytes. A QDomElement is a handle on a shared node, so attributes set
 * on one that was passed by value or returned still reach the document. The prefix that
 * automaticPrefix() picks is meant to be handed to levelText(), which takes its null as well.
 */
#include "report/ztrtmarkup_p.h"

#include "core/types/zunits.h"
#include "core/util/zdisplaytext.h"
#include "core/util/zdomutil.h"
#include "data/registry/zdatamanager.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QPainter>

#include <cmath>

QDomElement ZTrtMarkup::appendWithClass(const QDomElement &parent, const QString &tag, const QString &className)
{
    QDomElement element = ZDomUtil::appendElement(parent, tag);
    element.setAttribute(QStringLiteral("class"), className);
    return element;
}

QDomNode ZTrtMarkup::appendCopy(QDomElement parent, const QDomNode &node)
{
    // appendChild() would move a node out of its old parent; the deep import leaves the source
    // untouched.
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
    // This replaces the whole attribute, so a class that the cell had before is lost.
    cell.setAttribute(QStringLiteral("class"),
                      exceeded ? QStringLiteral("limit-unsafe") : QStringLiteral("limit-safe"));
}

const emsi_unit *ZTrtMarkup::automaticPrefix(double level)
{
    // With 0.0211, milli leaves 21.1, which is enough; with 0.005 it would leave only 5.
    constexpr double SmallestScaledValue = 10.0;
    // No prefix makes an infinite level readable.
    if (std::isinf(level))
        return nullptr;
    return emsi_level_scale(level, SmallestScaledValue);
}

QString ZTrtMarkup::levelText(double level, const emu_entry *unit, const emsi_unit *prefix, int decimals)
{
    const ZScaledValue scaled = emsi_apply_scale(level, unit, prefix);
    return ZDisplayText::number(scaled.value, decimals) + QLatin1Char(' ') + scaled.unitText;
}

QString ZTrtMarkup::knownLimitsSentence()
{
    const QStringList known = ZDataManager::instance()->getLimitNames();
    return known.isEmpty() ? QCoreApplication::translate("ZTrtMarkup", "No limit is known here.")
                           : QCoreApplication::translate("ZTrtMarkup", "The limits known here: %1.")
                                 .arg(known.join(QStringLiteral("; ")));
}

QStringList ZTrtMarkup::unitsNotConvertingInto(const ZSweep::Points &points, const emu_entry *unit)
{
    QStringList names;
    // Has to come before the loop, which reads the unit's id.
    if (!unit)
        return names;
    // Units already looked up, convertible or not: a sweep with many points in T searches for one
    // path and names T once.
    QVector<int> tried;
    for (const ZMeasurementValue &point : points) {
        if (tried.contains(point.unit))
            continue;
        tried.append(point.unit);
        if (!emconv_path(point.unit, unit->id).exists())
            names.append(emu_name(point.unit));
    }
    return names;
}

QDomElement ZTrtMarkup::appendPageNotice(const QDomElement &parent, const QString &notice)
{
    QDomElement p = ZDomUtil::appendText(parent, QStringLiteral("p"), notice);
    p.setAttribute(QStringLiteral("class"), QStringLiteral("page-notice"));
    return p;
}

QDomElement ZTrtMarkup::appendPageNote(const QDomElement &parent, const QString &note, const QString &className)
{
    QDomElement p = ZDomUtil::appendText(parent, QStringLiteral("p"), note);
    p.setAttribute(QStringLiteral("class"), className);
    return p;
}

QDomElement ZTrtMarkup::appendSceneGraphic(const QDomElement &parent, const QString &fileName, const QString &altText)
{
    QDomElement image = appendWithClass(parent, QStringLiteral("img"), QStringLiteral("scene-graphic"));
    // ZTrtFiles::saveReport() finds the picture by this exact text, so it has to equal the key of
    // the rendered image; "scene_1.png" then becomes "site_scene_1.png".
    image.setAttribute(QStringLiteral("src"), fileName);
    image.setAttribute(QStringLiteral("alt"), altText);
    return image;
}

QImage ZTrtMarkup::renderScene(QGraphicsScene &scene)
{
    // The size is rounded to whole pixels: a scene of 640.4 by 480.6 gives 640 by 481.
    QImage image(scene.sceneRect().size().toSize(), QImage::Format_RGB32);
    // An empty scene rectangle gives a null image, which a painter cannot draw on; callers have to
    // expect it.
    if (image.isNull())
        return image;

    // A new QImage has uninitialised pixels, which would show wherever the scene draws nothing.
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
