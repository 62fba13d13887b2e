#include "core/util/znameslip.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace {

/// How many letters must change, be added, be dropped or be swapped with the next to turn \a from into \a to.
int editDistance(const QString &from, const QString &to)
{
    const auto at = [](std::vector<int> &row, int j) -> int & { return row[size_t(j)]; };
    std::vector<int> beforeLast(size_t(to.size()) + 1);
    std::vector<int> last(beforeLast.size());
    std::iota(last.begin(), last.end(), 0);
    std::vector<int> current(last.size());
    for (int i = 0; i < from.size(); ++i) {
        at(current, 0) = i + 1;
        for (int j = 0; j < to.size(); ++j) {
            int &cell = at(current, j + 1);
            cell = std::min({at(last, j) + (from[i] == to[j] ? 0 : 1), at(last, j + 1) + 1, at(current, j) + 1});
            if (i > 0 && j > 0 && from[i] == to[j - 1] && from[i - 1] == to[j])
                cell = std::min(cell, at(beforeLast, j - 1) + 1);
        }
        beforeLast = std::exchange(last, current);
    }
    return last.back();
}

/// Whether \a name is \a candidate in the other number of an English plural in "ies", as "frequency" for
/// "frequencies", which is three letters away and as easily written.
bool isOtherNumberOf(const QString &name, const QString &candidate)
{
    const QLatin1String plural("ies");
    const auto singular = [&plural](const QString &word) {
        return word.endsWith(plural) ? word.chopped(plural.size()) + QLatin1Char('y') : word;
    };
    return name != candidate && singular(name) == singular(candidate);
}

} // namespace

namespace ZNameSlip {

QStringList nearest(const QString &name, const QStringList &known)
{
    constexpr int LongName = 8;
    const QString lowered = name.toLower();
    QStringList found;
    int fewest = LongName;
    for (const QString &candidate : known) {
        if (candidate == name)
            return {};
        const QString loweredCandidate = candidate.toLower();
        const int slips = isOtherNumberOf(lowered, loweredCandidate) ? 1 : editDistance(lowered, loweredCandidate);
        if (slips > (candidate.size() < LongName ? 1 : 2) || slips > fewest)
            continue;
        if (slips < fewest)
            found.clear();
        fewest = slips;
        found << candidate;
    }
    return found;
}

QList<Misnamed> misnamedAttributes(const QDomElement &element, const QStringList &known)
{
    const QDomNamedNodeMap attributes = element.attributes();
    QStringList names;
    for (int i = 0; i < attributes.count(); ++i)
        names << attributes.item(i).nodeName();
    names.sort();
    QList<Misnamed> misnamed;
    for (const QString &name : std::as_const(names)) {
        if (QStringList found = nearest(name, known); !found.isEmpty())
            misnamed.append({name, std::move(found)});
    }
    return misnamed;
}

} // namespace ZNameSlip
