#include "data/models/zlimitmodel.h"

#include "core/processing/limits/zlimitformat_p.h"
#include "core/types/zfrequency.h"
#include "core/types/zunits.h"
#include "core/util/znameslip.h"
#include "core/util/znumbertext.h"
#include "data/models/zitemroles_p.h"

namespace {

constexpr int FrequencyFieldWidth = 15;
constexpr int FrequencyDecimals = 7;

/// The attribute of a limit's element that \a index, a cell of a limit's row, holds; empty for another cell. The
/// columns of a limit come in the order of its attributes.
QString attributeOf(const QModelIndex &index)
{
    return index.parent().isValid() ? QString() : ZLimitFormat::LimitAttributes.value(index.column());
}

bool holdsFrequency(int column)
{
    return column == ZLimitModel::BeginColumn || column == ZLimitModel::EndColumn
        || column == ZLimitModel::BeginFrequencyColumn || column == ZLimitModel::EndFrequencyColumn;
}

} // namespace

ZLimitModel::ZLimitModel(QObject *parent)
    : QStandardItemModel(parent)
{
    setUpColumns();
    // What the file held besides its limits goes with the last of them, as with "New": it would go into another file.
    connect(this, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &parent) {
        if (!parent.isValid() && rowCount() == 0)
            invisibleRootItem()->setData(QVariant(), KeptRole);
    });
}

QStringList ZLimitModel::unitLabels() const
{
    QStringList labels;
    for (int id = 0; id < ZUnit::Count; ++id)
        labels.append(emu_name(id));
    return labels;
}

QString ZLimitModel::frequencyText(double megahertz)
{
    const double finite = ZFrequency(megahertz, ZFrequency::MHz).floatValue(ZFrequency::MHz);
    return QString::number(finite, 'f', FrequencyDecimals).rightJustified(FrequencyFieldWidth);
}

bool ZLimitModel::isSection(const QModelIndex &row)
{
    const QModelIndex begin = row.siblingAtColumn(BeginFrequencyColumn);
    if (begin.data(AsWrittenRole).toBool() || begin.data(SectionFromZeroRole).toBool())
        return true;
    const QString text = begin.data().toString();
    return !text.trimmed().isEmpty() && ZNumberText::toFinite(text).value_or(1.0) > 0.0;
}

bool ZLimitModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The attribute kept with a slip in its name would leave the limit out however this cell is mended.
    if (const QString attribute = attributeOf(index); !attribute.isEmpty() && isValueRole(role)) {
        const QModelIndex name = index.siblingAtColumn(NameColumn);
        QVariantMap kept = name.data(KeptAttributesRole).toMap();
        for (auto entry = kept.begin(); entry != kept.end();) {
            if (ZNameSlip::nearest(entry.key(), ZLimitFormat::LimitAttributes).contains(attribute))
                entry = kept.erase(entry);
            else
                ++entry;
        }
        QStandardItemModel::setData(name, kept.isEmpty() ? QVariant() : QVariant(kept), KeptAttributesRole);
    }
    if (holdsFrequency(index.column()) && isValueRole(role)) {
        const QString text = frequencyText(value.toDouble());
        const bool changed = text != index.data(role).toString();
        if (!QStandardItemModel::setData(index, text, role))
            return false;
        QStandardItemModel::setData(index, QVariant(), AsWrittenRole);
        // An editor closed on the cell without a change leaves the section a section.
        if (changed)
            QStandardItemModel::setData(index, QVariant(), SectionFromZeroRole);
        return true;
    }
    return QStandardItemModel::setData(index, value, role);
}

void ZLimitModel::setUpColumns()
{
    setHorizontalHeaderLabels({tr("Name"), tr("Begin"), tr("End"), tr("Unit"), tr("Description"), tr("Color"),
                               tr("Begin Frequency (MHz)"), tr("End Frequency (MHz)"), tr("Begin Value"),
                               tr("End Value"), tr("Interpolation")});
}

#include "moc_zlimitmodel.cpp"
