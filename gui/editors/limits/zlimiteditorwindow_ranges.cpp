// Editing the ranges and their levels.

#include "gui/editors/limits/zlimiteditorwindow_p.h"

#include "core/processing/limits/zlimitformat_p.h"
#include "core/util/znameslip.h"
#include "gui/editors/zitemviewutil_p.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <utility>

namespace {

constexpr int StatusMessageMs = 10'000;

/// A begin or end that the measuring cannot read is shown as the file wrote it, as the table shows such a cell, until
/// another value is entered: as a number it would be one that neither the file nor the measuring holds.
void showFrequency(ZDoubleSpinBox *box, const QModelIndex &cell, const ZFrequency &frequency)
{
    const bool slip = cell.isValid() && ZLimitRange::holdsSlip(cell);
    box->setSpecialValueText(slip ? cell.data().toString() : QString());
    box->setValue(slip ? box->minimum() : frequency.floatValue(ZFrequency::MHz));
}

/// A unit that is none, as "V/m" for 9, is shown as written, in an item after those of the units, which stands for no
/// unit: as dBm it would be converted from dBm when another unit is chosen.
void showUnit(QComboBox *box, int unit, const QString &written)
{
    while (box->count() > ZUnit::Count)
        box->removeItem(ZUnit::Count);
    if (unit == ZUnit::Invalid) {
        //: %1 is the unit as the limits file writes it.
        box->addItem(ZLimitEditorWindow::tr("'%1': no unit").arg(written));
        box->setCurrentIndex(ZUnit::Count);
    } else {
        box->setCurrentIndex(unit);
    }
}

} // namespace

bool ZLimitEditorWindowPrivate::hasUnitAttributeSlip() const
{
    const QVariantMap kept = range.data(ZLimitModel::KeptAttributesRole).toMap();
    return std::any_of(kept.keyBegin(), kept.keyEnd(), [](const QString &name) {
        return ZNameSlip::nearest(name, ZLimitFormat::LimitAttributes).contains(ZLimitFormat::Attribute::Unit);
    });
}

int ZLimitEditorWindowPrivate::shownUnit() const
{
    const int index = ui.editRangeUnit->currentIndex();
    return ZUnit::isValid(index) ? index : ZUnit::Invalid;
}

void ZLimitEditorWindow::updateLevelList(const QModelIndex &currentRange)
{
    const QPersistentModelIndex next(currentRange.siblingAtColumn(ZLimitModel::NameColumn));
    d->commitPendingEdits();
    d->range = next;
    d->sortRows();

    d->ui.actionDeleteRange->setEnabled(d->range.isValid());
    d->showFields();
    setLevelViewRoot(d->range);
    syncUnitSuffix();
    buildGraphics();
}

ZLimitEditorWindowPrivate::Cells ZLimitEditorWindowPrivate::fields() const
{
    return {
        {ZLimitModel::NameColumn, ui.editRangeName->text()}, {ZLimitModel::BeginColumn, ui.editRangeBegin->value()},
        {ZLimitModel::EndColumn, ui.editRangeEnd->value()},  {ZLimitModel::UnitColumn, shownUnit()},
        {ZLimitModel::ColorColumn, ui.buttonColor->color()},
    };
}

void ZLimitEditorWindowPrivate::showFields()
{
    const ZLimitRange limit = ZLimitRange::fromModel(range);
    const QSignalBlocker blocker(ui.buttonColor);
    ui.editRangeName->setText(limit.name);
    showFrequency(ui.editRangeBegin, range.sibling(range.row(), ZLimitModel::BeginColumn), limit.begin);
    showFrequency(ui.editRangeEnd, range.sibling(range.row(), ZLimitModel::EndColumn), limit.end);
    showUnit(ui.editRangeUnit, limit.unit, range.sibling(range.row(), ZLimitModel::UnitColumn).data().toString());
    ui.buttonColor->setColor(limit.color);
    shownFields = fields();
}

void ZLimitEditorWindowPrivate::commitFields()
{
    const Cells now = fields();
    const Cells before = std::exchange(shownFields, now);
    if (!range.isValid() || now == before)
        return;

    modify([&] {
        for (auto field = now.begin(); field != now.end(); ++field) {
            if (field.value() != before.value(field.key()))
                model->setData(range.sibling(range.row(), field.key()), field.value());
        }
    });
}

/// Neither a shortcut nor a tool button takes the focus from a field, which is when that would commit by itself.
void ZLimitEditorWindowPrivate::commitPendingEdits()
{
    commitOpenEditor(ui.listLevels);
    commitFields();
}

void ZLimitEditorWindowPrivate::modify(const std::function<void()> &change)
{
    {
        const QScopedValueRollback<bool> rollback(modifying, true);
        change();
    }
    rowsChanged();
}

void ZLimitEditorWindowPrivate::rowsChanged()
{
    if (modifying)
        return;
    q->modelDataChanged();
    q->buildGraphics();
    fitLevelTable();
}

void ZLimitEditorWindow::modelDataChanged()
{
    d->sortRows();
    d->modified = true;
}

/// The ranges have no end frequencies of this kind and the levels no names, so each sort leaves the others alone.
void ZLimitEditorWindowPrivate::sortRows()
{
    model->sort(ZLimitModel::EndFrequencyColumn);
    model->sort(ZLimitModel::NameColumn);
}

QPersistentModelIndex ZLimitEditorWindowPrivate::appendRow(const QModelIndex &parent, const Cells &cells)
{
    QList<QStandardItem *> items;
    for (int column = 0; column < ZLimitModel::ColumnCount; ++column)
        items.append(new QStandardItem(cells.value(ZLimitModel::Column(column)).toString()));

    QStandardItem *owner = parent.isValid() ? model->itemFromIndex(parent) : model->invisibleRootItem();
    if (!parent.isValid())
        items.first()->setColumnCount(ZLimitModel::ColumnCount);
    modify([&] { owner->appendRow(items); });
    return items.first()->index();
}

void ZLimitEditorWindow::on_actionAddRange_triggered()
{
    d->commitPendingEdits();
    const QPersistentModelIndex range = d->appendRow({}, {{ZLimitModel::NameColumn, tr("new")},
                                                          {ZLimitModel::BeginColumn, ZLimitModel::frequencyText(0)},
                                                          {ZLimitModel::EndColumn, ZLimitModel::frequencyText(0)},
                                                          {ZLimitModel::UnitColumn, int(ZUnit::Dbm)}});
    d->ui.listRanges->scrollTo(range);
    d->ui.listRanges->setCurrentIndex(range);
    d->ui.editRangeName->selectAll();
    d->ui.editRangeName->setFocus();
}

void ZLimitEditorWindow::on_actionDeleteRange_triggered()
{
    d->commitPendingEdits();
    const QPersistentModelIndex doomed = d->range;
    if (!doomed.isValid())
        return;

    // Left to itself, the list would move on in the middle of the removal, when the model must not be sorted.
    const QModelIndex next = doomed.sibling(doomed.row() + 1, 0);
    d->ui.listRanges->setCurrentIndex(next.isValid() ? next : doomed.sibling(doomed.row() - 1, 0));
    d->modify([&] { d->model->removeRow(doomed.row()); });
}

void ZLimitEditorWindow::on_actionAddLevel_triggered()
{
    d->commitPendingEdits();
    if (!d->range.isValid())
        return;

    const QModelIndex range = d->range;
    // Of a begin or end that is a slip, the frequency that the measuring reads it as.
    const ZLimitRange limit = ZLimitRange::fromModel(range);
    const auto edge = [&range](ZLimitModel::Column column, const ZFrequency &read) {
        const QModelIndex cell = range.siblingAtColumn(column);
        return ZLimitRange::holdsSlip(cell) ? QVariant(ZLimitModel::frequencyText(read.floatValue(ZFrequency::MHz)))
                                            : cell.data();
    };
    d->appendRow(range, {{ZLimitModel::BeginFrequencyColumn, edge(ZLimitModel::BeginColumn, limit.begin)},
                         {ZLimitModel::EndFrequencyColumn, edge(ZLimitModel::EndColumn, limit.end)},
                         {ZLimitModel::BeginValueColumn, 0},
                         {ZLimitModel::EndValueColumn, 0},
                         {ZLimitModel::InterpolationColumn, uint(ZLimitUserdefined::LinearInterpolation)}});
}

void ZLimitEditorWindow::on_actionDeleteLevel_triggered()
{
    d->commitPendingEdits();
    const QModelIndex level = d->ui.listLevels->currentIndex();
    if (level.isValid())
        d->modify([&] { d->model->removeRow(level.row(), level.parent()); });
}

void ZLimitEditorWindow::on_checkRecalculate_toggled(bool checked)
{
    d->recalculate = checked;
}

void ZLimitEditorWindow::recalculateValues()
{
    commitOpenEditor(d->ui.listLevels);
    const int from = d->shownFields.value(ZLimitModel::UnitColumn).toInt();
    const int to = d->shownUnit();
    const bool wanted = d->recalculate && d->range.isValid() && ZUnit::isValid(from) && from != to;
    const ZLimitRange before = ZLimitRange::fromModel(d->range);
    if (wanted && !d->convertLevels(to)) {
        d->ui.statusBar->showMessage(
            tr("could not recalculate limit values from %1 to %2, unit not changed!").arg(emu_name(from), emu_name(to)),
            StatusMessageMs);
        d->ui.editRangeUnit->setCurrentIndex(from);
    } else if (wanted) {
        // The values at the points are those of the limit before; between them it interpolates in the new unit.
        if (const auto departure = before.departureOf(ZLimitRange::fromModel(d->range))) {
            //: %1 and %2 are units, %3 a number of dB, %4 a frequency.
            d->ui.statusBar->showMessage(
                tr("Recalculated from %1 to %2: between its points the limit now runs up to %3 dB from the curve "
                   "before (at %4); add points where it is to keep to it.")
                    .arg(emu_name(from), emu_name(to), QString::number(departure->decibels, 'f', 2),
                         departure->frequency.formatString()),
                StatusMessageMs);
        }
    }
    // The unit chosen as it was shown lets a slip in the name of the unit's attribute go, as another one does: the
    // measuring leaves the limit out for it.
    if (d->range.isValid() && to == from && ZUnit::isValid(to) && d->hasUnitAttributeSlip())
        d->modify([&] { d->model->setData(d->range.sibling(d->range.row(), ZLimitModel::UnitColumn), to); });
    d->commitFields();
}

/// Writes the converted levels together with the fields, which hold the new unit.
bool ZLimitEditorWindowPrivate::convertLevels(int unitId)
{
    const std::optional<QVector<ZLimitRange::Level>> levels = ZLimitRange::fromModel(range).levelsIn(unitId);
    if (!levels)
        return false;

    modify([&] {
        for (int row = 0; row < levels->size(); ++row) {
            const ZLimitRange::Level &level = levels->at(row);
            if (level.isSection())
                model->setData(model->index(row, ZLimitModel::BeginValueColumn, range),
                               QString::number(level.beginValue));
            model->setData(model->index(row, ZLimitModel::EndValueColumn, range), QString::number(level.endValue));
        }
        commitFields();
    });
    return true;
}
