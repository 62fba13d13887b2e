#pragma once

#include "core/types/zsweep.h"

#include <QDomDocument>
#include <QImage>
#include <QStringList>

class QGraphicsScene;
struct emu_entry;
struct emsi_unit;

/// The pieces that pages build their part of a report from. Each append function returns the new element.
namespace ZTrtMarkup {

/// Where markup refers to files, as ZTrtObject::findExternalLinks() looks for them.
inline constexpr const char *LinkTags[] = {"img", "a", "link", "script"};
inline constexpr const char *LinkAttributes[] = {"src", "href"};

QDomElement appendWithClass(const QDomElement &parent, const QString &tag, const QString &className);
/// Appends a deep copy of \a node, which may belong to another document.
QDomNode appendCopy(QDomElement parent, const QDomNode &node);

/// Appends a row of "th" cells.
QDomElement appendHeaderRow(const QDomElement &table, const QStringList &headings);
QDomElement appendCell(const QDomElement &row, const QString &text);
/// Gives \a cell the class "limit-unsafe" or "limit-safe".
void setLimitClass(QDomElement cell, bool exceeded);
/// The largest prefix that leaves at least 10 of the magnitude of \a level, or null.
const emsi_unit *automaticPrefix(double level);

/// "21.1 mV/m": \a level divided by the factor of \a prefix, with the prefix's symbol before the unit's name. Only a
/// linear \a unit takes the prefix; either may be null.
QString levelText(double level, const emu_entry *unit, const emsi_unit *prefix, int decimals);

/// "The limits known here: A; B." or "No limit is known here.", for a line on a limit that a template names and that
/// is not known.
QString knownLimitsSentence();

/// The names of the units of \a points that do not convert into \a unit, each once, in the order in which they come:
/// a level in T has no value in dBm or V/m. Empty where every point converts, or \a unit is null.
QStringList unitsNotConvertingInto(const ZSweep::Points &points, const emu_entry *unit);

/// Appends a "p.page-notice", which says below a page's picture what the page does not show as its template asked.
QDomElement appendPageNotice(const QDomElement &parent, const QString &notice);
/// Appends a "p" of \a className, which says below a page's picture what of the recording its figures cover where
/// that is less than they seem to.
QDomElement appendPageNote(const QDomElement &parent, const QString &note, const QString &className);

/// Appends the "img" that shows the rendered picture \a fileName.
QDomElement appendSceneGraphic(const QDomElement &parent, const QString &fileName, const QString &altText);
/// The scene rectangle on white, one pixel to a scene unit.
QImage renderScene(QGraphicsScene &scene);

/// The bytes of a template or report file: indented, and in UTF-8 unless the document declares another encoding.
/// The same document gives the same bytes in every run.
QByteArray serialize(const QDomDocument &document);

} // namespace ZTrtMarkup
