/*
 * Turns edits made in the tree into changes of the registry. setData() and removeRows() choose a
 * helper by the kind of item, and the helper passes a changed copy of the object, or the labels to
 * remove, to ZDataManager. Since a stored change resets the model, indexes are read and signals
 * about them emitted before that call; afterwards they are stale.
 */
#include "data/models/zcalibrationobjectmodel.h"
#include "data/zdatalogging_p.h"

#include "core/util/znumbertext.h"
#include "data/registry/zdatamanager.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

// The first word that is a finite number wins. Where the locale has a decimal comma, "12,5 dB"
// becomes "12.5 dB" and splits into "12.5" and two empty words, giving 12.5.
std::optional<double> readGain(const QVariant &value)
{
    const QLocale locale;
    QString text = value.toString();
    text.replace(locale.decimalPoint(), QLatin1Char('.')).replace(locale.negativeSign(), QLatin1Char('-'));

    static const QRegularExpression blankOrUnit(QStringLiteral("\\s|dBi?"));
    const QStringList words = text.split(blankOrUnit);
    for (const QString &word : words) {
        if (const std::optional<double> gain = ZNumberText::toFinite(word))
            return gain;
    }
    return std::nullopt;
}

std::optional<ZFrequency> readFrequency(const QVariant &value)
{
    // Zero falls through, because toLongLong() also gives 0 for a text it cannot convert, such as
    // "100 MHz". A real 0 is read from its text below.
    if (const qint64 hertz = value.toLongLong())
        return ZFrequency(hertz, ZFrequency::Hz);

    const QString text = value.toString();
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    return ZFrequency(text);
}

/// \a object with the point at \a from moved to \a to, or with a new point there.
ZCalibrationData withPointMoved(ZCalibrationData object, std::optional<ZFrequency> from, const ZFrequency &to)
{
    // The gain is settled while the old point is still in the table. With points at 100, 200 and
    // 300 MHz, moving the first to 250 MHz takes valueAt(250 MHz), whereas moving it to 400 MHz
    // keeps its own gain.
    const bool outside = to < object.begin() || to > object.end();
    const double gain = from && outside ? object.level().value(*from) : object.valueAt(to);
    // Removal comes first: if both frequencies are equal, the other order would delete the point
    // just added.
    if (from)
        object.removeLevel(*from);
    object.addLevel(to, gain);
    return object;
}

// Needs ascending frequencies. For 100, 200 and 300 MHz, 250 MHz gives row 1; 50 MHz, or an empty
// list, would give -1 and is raised to 0.
int lastRowNotAbove(const QList<ZFrequency> &frequencies, const ZFrequency &frequency)
{
    const auto above = std::upper_bound(frequencies.begin(), frequencies.end(), frequency);
    return std::max(0, int(above - frequencies.begin()) - 1);
}

} // namespace

bool ZCalibrationObjectModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !value.isValid())
        return false;
    if (!getCalObject(index).label().isEmpty())
        return rename(index, value.toString());
    if (!getCalObject(index.parent()).label().isEmpty())
        return index.column() == GainColumn ? setGain(index, value) : setFrequency(index, value);
    return false;
}

bool ZCalibrationObjectModel::removeRows(int row, int count, const QModelIndex &parent)
{
    const int level = data(parent, Qt::UserRole).toInt();
    qCDebug(lcData, "%s (row %d, count %d, type %d)", Q_FUNC_INFO, row, count, level);
    if (level == RootLevel || row < 0 || count <= 0)
        return false;
    if (level == TypeLevel)
        return removeObjects(row, count, parent);
    if (level == ObjectLevel)
        return removePoints(row, count, parent);
    qCDebug(lcData, "unknown type");
    return false;
}

bool ZCalibrationObjectModel::rename(const QModelIndex &index, const QString &label)
{
    ZCalibrationData object = getCalObject(index);
    const QString oldLabel = object.label();
    // Must precede the duplicate check, which would find the object's own label in the list.
    if (label == oldLabel)
        return true;
    if (label.isEmpty() || labels(object.type()).contains(label))
        return false;

    object.setLabel(label);
    emit dataChanged(index, index);
    return m_manager->updateCalibrationData(object, oldLabel);
}

bool ZCalibrationObjectModel::setGain(const QModelIndex &index, const QVariant &value)
{
    const std::optional<double> gain = readGain(value);
    if (!gain)
        return false;

    ZCalibrationData object = getCalObject(index.parent());
    const QList<ZFrequency> frequencies = object.level().keys();
    object.addLevel(frequencies.value(index.row(), ZFrequency()), *gain);
    emit dataChanged(index, index);
    return m_manager->updateCalibrationData(object);
}

bool ZCalibrationObjectModel::setFrequency(const QModelIndex &index, const QVariant &value)
{
    const std::optional<ZFrequency> frequency = readFrequency(value);
    if (!frequency)
        return false;
    if (*frequency < ZFrequency())
        return removePoints(index.row(), 1, index.parent());

    const ZCalibrationData object = getCalObject(index.parent());
    const QList<ZFrequency> frequencies = object.level().keys();
    std::optional<ZFrequency> previous;
    if (index.row() < frequencies.size())
        previous = frequencies.at(index.row());
    // On the adding row previous is empty and so unequal to the new frequency, which is refused if
    // a point has it; on a point's row its own frequency passes.
    if (frequency != previous && object.level().contains(*frequency))
        return false;

    const bool moved = announceMove(index, lastRowNotAbove(frequencies, *frequency));
    emit dataChanged(index, index.siblingAtColumn(GainColumn));
    if (m_manager->updateCalibrationData(withPointMoved(object, previous, *frequency)))
        return true;
    if (moved)
        reload(); // The views have followed a move that did not happen.
    return false;
}

bool ZCalibrationObjectModel::announceMove(const QModelIndex &index, int destination)
{
    const QModelIndex objectItem = index.parent();
    // Qt refuses a destination equal to the row or the next one, as nothing would move, and
    // endMoveRows() may follow only an accepted begin.
    if (!beginMoveRows(objectItem, index.row(), index.row(), objectItem, destination))
        return false;
    endMoveRows();
    return true;
}

bool ZCalibrationObjectModel::removeObjects(int row, int count, const QModelIndex &typeItem)
{
    const auto type = ZCalibrationData::CalibrationType(typeItem.row());
    // The labels are fetched before the loop, because each removal resets the model and shifts the
    // rows. If one fails, those before it stay removed.
    const QStringList doomed = labels(type).mid(row, count);
    for (const QString &label : doomed) {
        if (!m_manager->removeCalibrationData(label, type, /*removeFromFile=*/true))
            return false;
    }
    return !doomed.isEmpty();
}

bool ZCalibrationObjectModel::removePoints(int row, int count, const QModelIndex &objectItem)
{
    ZCalibrationData object = getCalObject(objectItem);
    if (object.label().isEmpty()) {
        qCDebug(lcData, "empty object");
        return false;
    }

    // With three points, row 2 and count 2 leave one to remove, and the adding row alone leaves
    // none. One update stores all removals together.
    const QList<ZFrequency> doomed = object.level().keys().mid(row, count);
    for (const ZFrequency &frequency : doomed)
        object.removeLevel(frequency);
    return !doomed.isEmpty() && m_manager->updateCalibrationData(object);
}
