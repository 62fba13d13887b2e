#pragma once

#include "core/zmarviloxglobal.h"

#include <QDomElement>
#include <QList>
#include <QStringList>

/// Names in files that people write by hand, where a slip in a name would leave out what it names without a word.
namespace ZNameSlip {

/// Of \a known, the names that \a name differs from by the fewest slips, without being one of them as written: letters
/// in another case, and a letter changed, added, dropped or swapped with the next at most, or two for a name of eight
/// letters or more; the other number of a plural in "ies" ("frequency", "frequencies") is one slip. Empty for none: a
/// name of another kind ("notes") may be there for another reader.
ZMARVILOX_EXPORT QStringList nearest(const QString &name, const QStringList &known);

/// An attribute whose name is a slip, and the names of \a known that it is nearest.
struct Misnamed
{
    QString name;
    QStringList nearest;
};

/// The attributes of \a element whose names are slips of those of \a known, in the order of their names: the order
/// in which an element keeps them changes from run to run.
ZMARVILOX_EXPORT QList<Misnamed> misnamedAttributes(const QDomElement &element, const QStringList &known);

} // namespace ZNameSlip
