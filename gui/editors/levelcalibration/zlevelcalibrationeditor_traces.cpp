/*
 * Runs the list of data sources, the list of points and the preview. A refresh passes down from
 * updateTraceList() to updatePointList() to updatePreview(). Edits of points exist only as text in
 * the rows until syncPointList() turns them into a sweep and hands it to replaceTrace(). The
 * listed position and trace record what the rows were filled from and decide whether they may
 * still be written back. Refilling the list discards pending rows, so code that wants to keep them
 * has to call syncPointList() first.
 */
#include "gui/editors/levelcalibration/zlevelcalibrationeditor_p.h"
#include "gui/zguilogging_p.h"

#include "core/processing/zsweepprocessor.h"
#include "core/util/zfileutil.h"
#include "data/zdesktopservices.h"
#include "graphics/scene/traces/zspectrumreferencetrace.h"
#include "gui/editors/levelcalibration/zleveltraces_p.h"
#include "gui/editors/zitemviewutil_p.h"
#include "gui/panels/ztracelevels.h"
#include "gui/widgets/zemptyhint.h"

#include <QFile>
#include <QInputDialog>
#include <QMessageBox>

#include <cmath>

namespace {

using Private = ZLevelCalibrationEditorPrivate;

enum PointColumn { FrequencyColumn, ValueColumn, DeltaColumn };

/// The position of the pair in a trace cell, and the index of the point in the frequency cell of a point row.
constexpr int IndexRole = Qt::UserRole;
/// The delta of a point where the other trace of the pair has no level.
constexpr char NoDelta[] = "-";

struct LiveTrace
{
    const char *name;
    ZTrace::Id id;
};
// QT_TRANSLATE_NOOP only marks the names for translation. chooseTrace() translates them when it
// offers them and again when it compares the answer, so both have to go through the same tr().
constexpr LiveTrace LiveTraces[] = {
    {QT_TRANSLATE_NOOP("ZLevelCalibrationEditor", "Clear Write"), ZTrace::Current},
    {QT_TRANSLATE_NOOP("ZLevelCalibrationEditor", "Maximum"), ZTrace::Maximum},
    {QT_TRANSLATE_NOOP("ZLevelCalibrationEditor", "Dynamic Maximum"), ZTrace::DynamicMaximum},
    {QT_TRANSLATE_NOOP("ZLevelCalibrationEditor", "Average"), ZTrace::Average},
    {QT_TRANSLATE_NOOP("ZLevelCalibrationEditor", "Minimum"), ZTrace::Minimum},
};

QString traceText(const ZSweep &sweep)
{
    using namespace ZLevelTraces;
    // The first and last point are read below, which an empty trace does not have.
    if (sweep.isEmpty())
        return ZLevelCalibrationEditor::tr("no data");

    const ZMeasurementValue lowest = sweep.minimum();
    const ZMeasurementValue highest = sweep.maximum();
    // A flat trace gets a single level in place of a range between two equal ones.
    const QString levels = lowest.value == highest.value
                             ? valueText(highest)
                             : QStringLiteral("%1 - %2").arg(valueText(lowest), valueText(highest));
    return ZLevelCalibrationEditor::tr("Frequency: %1 - %2, Value: %3")
        .arg(frequencyText(sweep.first().frequency), frequencyText(sweep.last().frequency), levels);
}

// The cell keeps the position of its pair, from which currentPosition() finds the trace again. The
// item has no parent; the table owns it once it is set.
QTableWidgetItem *constructTraceItem(const ZSweep &sweep, int index)
{
    auto *item = new QTableWidgetItem(traceText(sweep));
    item->setData(IndexRole, index);
    return item;
}

// Each row carries the index of the point that it was filled from. If the middle one of three
// points is removed and a row is added at the end, the rows give 0, 2 and NewPoint.
QVector<ZLevelTraces::PointRow> readPointRows(const QTableWidget &table)
{
    QVector<ZLevelTraces::PointRow> rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        // Read through the model, because an added row has no items: its texts then come out empty
        // and its index invalid, which marks a new point.
        const QModelIndex frequency = table.model()->index(row, FrequencyColumn);
        const QVariant point = frequency.data(IndexRole);
        rows.append({frequency.data().toString(), frequency.siblingAtColumn(ValueColumn).data().toString(),
                     point.isValid() ? point.toInt() : ZLevelTraces::PointRow::NewPoint});
    }
    return rows;
}

std::unique_ptr<ZSpectrumTrace> previewCurve(const ZSweep &sweep, const QString &name, const QColor &color)
{
    auto curve = std::make_unique<ZSpectrumReferenceTrace>(sweep);
    curve->rename(name);
    curve->setLinePen(QPen(color, 1, Qt::DashLine));
    return curve;
}

QString askForTraceFile(bool open, const QString &caption)
{
    return ZDesktopServices::getFilename(open, nullptr, caption, {},
                                         ZLevelCalibrationEditor::tr("Trace Object (*.sweep);;All Files (*.*)"));
}

ZSweep chooseTraceFile()
{
    const QString fileName = askForTraceFile(true, ZLevelCalibrationEditor::tr("Load Trace Object"));
    if (fileName.isEmpty())
        return {};

    QFile file(fileName);
    // A trace cut short would correct the levels over the points it has only, without a word.
    QString damage;
    // A file that cannot be opened gives an empty trace as well; the message below tells the two
    // apart by whether the file is open.
    const ZSweep sweep = file.open(QIODevice::ReadOnly) ? ZSweep(&file, 0, &damage) : ZSweep();
    if (sweep.isEmpty()) {
        const QString text = file.isOpen() ? ZLevelCalibrationEditor::tr("File %1 holds no trace")
                                           : ZLevelCalibrationEditor::tr("Could not open file %1");
        QMessageBox::critical(nullptr, ZLevelCalibrationEditor::tr("File Error"),
                              damage.isEmpty() ? text.arg(fileName)
                                               : text.arg(fileName) + QLatin1String(". ") + damage);
    } else if (!damage.isEmpty()) {
        // A damaged file can still yield points. They are returned after the warning, so the user
        // knows that the trace is incomplete.
        QMessageBox::warning(nullptr, ZLevelCalibrationEditor::tr("Load Trace Object"), damage);
    }
    return sweep;
}

} // namespace

auto ZLevelCalibrationEditorPrivate::pairAt(int position) const -> std::optional<Pair>
{
    // Positions come from table cells, which can outlast the pairs when the data is exchanged from
    // outside. With two pairs, -1 and 2 both give nothing.
    const QList<Pair> pairs = data->referenceData();
    if (position < 0 || position >= pairs.size())
        return std::nullopt;
    return pairs.at(position);
}

ZSweep ZLevelCalibrationEditorPrivate::trace(const TracePosition &position) const
{
    const Pair pair = pairAt(position.pair).value_or(Pair());
    return position.column == ReferenceColumn ? pair.reference : pair.measurement;
}

void ZLevelCalibrationEditorPrivate::replaceTrace(const TracePosition &position, const ZSweep &sweep)
{
    if (position.column == ReferenceColumn)
        data->replaceReferenceData(position.pair, sweep);
    else
        data->replaceMeasurementData(position.pair, sweep);
    // The positions of the pairs stay as they are, so rewriting this one cell is enough and the
    // list need not be rebuilt.
    if (QTableWidgetItem *cell = ui.traceView->item(position.pair, position.column))
        cell->setText(traceText(sweep));
    // Also records the new trace as the listed one; the next syncPointList() would otherwise find
    // a mismatch and ignore the rows.
    q->updatePointList();
}

auto ZLevelCalibrationEditorPrivate::currentPosition() const -> std::optional<TracePosition>
{
    const QTableWidgetItem *cell = ui.traceView->currentItem();
    if (!cell)
        return std::nullopt;
    // The pair comes from the index stored in the cell, while the column of the cell tells
    // reference from measurement.
    const TracePosition position = {cell->data(IndexRole).toInt(), cell->column()};
    return pairAt(position.pair) ? std::optional(position) : std::nullopt;
}

ZSweep ZLevelCalibrationEditorPrivate::chooseTrace() const
{
    // Live traces need a processor, so without one there is nothing to choose between and the file
    // dialog opens at once.
    if (!q->processor())
        return chooseTraceFile();

    QStringList choices = {tr("From File ...")};
    for (const LiveTrace &live : LiveTraces)
        choices.append(tr(live.name));
    bool accepted = false;
    const QString choice = QInputDialog::getItem(nullptr, {}, {}, choices, 0, false, &accepted);
    if (!accepted)
        return {};

    // The answer comes back as text and is matched by translated name. The entry for a file
    // matches none of them and falls through to the file dialog. The processor is asked for again
    // inside, since it may have been unbound while the dialog was open.
    for (const LiveTrace &live : LiveTraces) {
        if (choice != tr(live.name))
            continue;
        // Clear Write as the running sweep has left it would mix two sweeps.
        const ZSweep trace = q->processor() ? q->processor()->savedTrace(live.id) : ZSweep();
        // Taken as a trace of the pair, it would correct nothing there while the pair looked filled.
        if (ZPanel::refuseWithoutLevel(trace, tr(live.name), tr("the trace of the pair stays as it was.")))
            return {};
        return trace;
    }
    return chooseTraceFile();
}

// Needs a listed position and its trace, both of which updatePointList() sets just before.
void ZLevelCalibrationEditorPrivate::fillPointList()
{
    const Pair pair = pairAt(listedPosition->pair).value_or(Pair());
    // Both traces are brought to dBm, so that their difference is a plain error in dB whatever
    // unit each was recorded in.
    const ZSweep reference = ZLevelTraces::inDbm(pair.reference);
    const ZSweep measurement = ZLevelTraces::inDbm(pair.measurement);

    QTableWidget *table = ui.traceEditView;
    table->setRowCount(listedTrace.size());
    for (int row = 0; row < listedTrace.size(); ++row) {
        const ZMeasurementValue &point = listedTrace.at(row);
        // Where the other trace has no level there is no error to show; its 0 would read as one.
        const bool compared = reference.covers(point.frequency) && measurement.covers(point.frequency);
        // Reference minus measurement: an applied level of -20 dBm that was measured as -23 dBm
        // gives 3, the amount to be added to the reading.
        const double delta =
            compared ? reference.valueForFrequency(point.frequency) - measurement.valueForFrequency(point.frequency)
                     : qQNaN();
        // syncPointList() reads the text back in the same unit, so the unit must not change while
        // edits are pending.
        auto *frequency = new QTableWidgetItem(pointUnit.text(point.frequency));
        // The index ties the row to its point even after rows above it are inserted or removed.
        frequency->setData(IndexRole, row);
        table->setItem(row, FrequencyColumn, frequency);
        table->setItem(row, ValueColumn, new QTableWidgetItem(ZLevelTraces::valueText(point)));
        table->setItem(row, DeltaColumn,
                       new QTableWidgetItem(std::isfinite(delta) ? QString::number(delta) : QLatin1String(NoDelta)));
    }
}

void ZLevelCalibrationEditorPrivate::showPreviewRange(const Pair &pair)
{
    // A pair that is only half filled shows the trace that it has.
    const ZSweep &only = pair.reference.isEmpty() ? pair.measurement : pair.reference;
    // The row range of the pair comes first, then the extent of a single trace. A pair with
    // neither leaves the range of the preview as it was.
    if (pair.hasRows())
        preview->setRange(ZLevelCalibrationData::freqValue(pair.firstRow),
                          ZLevelCalibrationData::freqValue(pair.lastRow));
    else if (!only.isEmpty())
        preview->setRange(only.first().frequency, only.last().frequency);
}

void ZLevelCalibrationEditor::updateTraceList()
{
    QTableWidget *table = d->ui.traceView;
    {
        // The positions have changed, so nothing may be written back meanwhile.
        const QSignalBlocker blocker(table);
        const QList<Private::Pair> pairs = d->data->referenceData();
        table->clearContents();
        table->setRowCount(pairs.size());
        for (int row = 0; row < pairs.size(); ++row) {
            table->setItem(row, Private::ReferenceColumn, constructTraceItem(pairs.at(row).reference, row));
            table->setItem(row, Private::MeasurementColumn, constructTraceItem(pairs.at(row).measurement, row));
        }
    }
    // The blocked signals would have refreshed the point list, so it is done by hand once the new
    // cells are in place.
    updatePointList();
}

QString ZLevelCalibrationEditorPrivate::pointsHintText() const
{
    return listedPosition ? tr("The trace has no points yet: add one, or load a trace.")
                          : tr("Pick a trace in the list above to see its points here.");
}

// Discards the rows without writing them back, then fills them from the trace of the current cell.
// Without a current cell the list stays empty and the buttons that need a trace are disabled.
void ZLevelCalibrationEditor::updatePointList()
{
    const Ui_ZLevelCalibrationEditor &ui = d->ui;
    ui.traceEditView->clearContents();
    // Clearing the contents removes only the items, so the rows themselves have to go as well.
    ui.traceEditView->setRowCount(0);
    ui.buttonRemoveSweepPoint->setEnabled(false);

    // The position and the trace are recorded together and before anything else, as the filling,
    // the hint and the preview all read them.
    d->listedPosition = d->currentPosition();
    d->listedTrace = d->listedPosition ? d->trace(*d->listedPosition) : ZSweep();
    if (d->listedPosition)
        d->fillPointList();
    else
        qCDebug(lcGui, "null-item selected");

    for (QToolButton *button :
         {ui.buttonAddSweepPoint, ui.buttonLoadTrace, ui.buttonClearTrace, ui.buttonSaveTrace, ui.buttonUpdateView})
        button->setEnabled(d->listedPosition.has_value());
    d->pointsHint->setText(d->pointsHintText());
    updatePreview();
}

void ZLevelCalibrationEditor::syncPointList()
{
    // The data of a processor can be exchanged from outside; the rows then belong to no trace.
    const std::optional<Private::TracePosition> position = d->listedPosition;
    if (!position || d->trace(*position) != d->listedTrace)
        return;

    // Text in a cell that is still being edited is not in the model yet and would be missed.
    commitOpenEditor(d->ui.traceEditView);
    QStringList unread;
    const ZSweep edited =
        ZLevelTraces::fromRows(d->listedTrace, readPointRows(*d->ui.traceEditView), d->pointUnit, &unread);
    // An unchanged trace is not written, so the many calls made as a precaution neither replace
    // data nor refill the list.
    if (edited != d->listedTrace)
        d->replaceTrace(*position, edited);
    // Left out without a word, a point typed with a slip would be missing from the calibration, which the matrix
    // then draws from the points beside it.
    if (!unread.isEmpty()) {
        //: %1 is a list of the texts of rows, each as "frequency" "level".
        QMessageBox::warning(this, tr("Points Left Out"),
                             tr("These rows could not be read and are left out of the trace: %1. A point needs a "
                                "frequency (\"2437\" in the unit of its column, or \"2.4 GHz\") and a level (\"-20\" "
                                "in dBm, or \"30 mV/m\").")
                                 .arg(unread.join(QLatin1String("; "))));
        // The rows show the trace again, so that the box is not shown for them twice.
        updatePointList();
    }
}

void ZLevelCalibrationEditor::updatePreview()
{
    // Comes before the test for a pair, so that the graph is empty when no trace is picked.
    d->preview->clearCurves();
    ZGraphicsSpectrumScene *scene = d->preview->scene();
    if (const std::optional<Private::Pair> pair =
            d->listedPosition ? d->pairAt(d->listedPosition->pair) : std::nullopt) {
        d->showPreviewRange(*pair);
        d->preview->addCurve(previewCurve(pair->reference, tr("Reference"), Qt::cyan));
        d->preview->addCurve(previewCurve(pair->measurement, tr("Measurement"), Qt::darkYellow));

        QVector<ZSweep> shown = {pair->reference, pair->measurement};
        // The live trace counts for the level axis only while the scene really shows the bound
        // processor, not the preview's own.
        if (processor() && scene->processor() == processor())
            shown.append(processor()->trace(ZTrace::Current));
        // Without an axis for these traces, the reference and dynamic of the scene stay as they
        // were.
        if (const std::optional<ZLevelTraces::LevelAxis> axis = ZLevelTraces::levelAxisFor(shown)) {
            scene->setReference(axis->reference);
            scene->setDynamic(axis->dynamic);
        }
    }
    d->preview->refresh();
}

void ZLevelCalibrationEditor::on_buttonAddDataSource_clicked()
{
    // The refresh below drops pending rows, so they are written back first.
    syncPointList();
    // A pair starts with two empty traces, which the user then fills one by one.
    const ZSweep empty(ZSweep::NoGroup, ZSweep::TraceBaseLevel);
    d->data->addSweepPair(empty, empty);
    updateTraceList();
}

void ZLevelCalibrationEditor::on_buttonRemoveDataSource_clicked()
{
    if (const std::optional<Private::TracePosition> position = d->currentPosition()) {
        // Later pairs move up: with pairs 0, 1 and 2, removing 1 turns 2 into 1. The indices
        // stored in the cells are then stale, so the whole list is rebuilt. Pending rows go with
        // their pair.
        d->data->removeReferenceData(position->pair);
        updateTraceList();
    }
}

void ZLevelCalibrationEditor::on_traceView_currentItemChanged(QTableWidgetItem *, QTableWidgetItem *)
{
    // The listed position still names the trace that was left, so its edits are written there.
    // Only then does the refresh move on to the newly picked trace; the other order would lose
    // them.
    syncPointList();
    updatePointList();
}

void ZLevelCalibrationEditor::on_traceEditView_currentItemChanged(QTableWidgetItem *, QTableWidgetItem *)
{
    // The cells of a new row have no items yet.
    d->ui.buttonRemoveSweepPoint->setEnabled(d->ui.traceEditView->currentIndex().isValid());
}

void ZLevelCalibrationEditor::on_buttonAddSweepPoint_clicked()
{
    QTableWidget *table = d->ui.traceEditView;
    // The row goes below the current one: with row 2 current it becomes row 3, and without a
    // current row it becomes the last. It holds no items and joins the trace only at the next
    // syncPointList().
    table->insertRow(table->currentRow() < 0 ? table->rowCount() : table->currentRow() + 1);
}

void ZLevelCalibrationEditor::on_buttonRemoveSweepPoint_clicked()
{
    // Only the row goes here. The trace loses the point at the next syncPointList(), which no
    // longer finds its index.
    d->ui.traceEditView->removeRow(d->ui.traceEditView->currentRow());
}

void ZLevelCalibrationEditor::on_buttonClearTrace_clicked()
{
    // Pending rows are not written back first, as the trace that they belong to is emptied anyway.
    if (const std::optional<Private::TracePosition> position = d->currentPosition())
        d->replaceTrace(*position, ZSweep(ZSweep::NoGroup, ZSweep::TraceBaseLevel));
}

void ZLevelCalibrationEditor::on_buttonLoadTrace_clicked()
{
    // Checked before the user is asked for anything, and again afterwards, because the current
    // cell can change while the dialogs are open.
    if (!d->currentPosition())
        return;
    // A cancelled or failed choice comes back empty and leaves the trace of the pair alone.
    const ZSweep sweep = ZLevelTraces::measuredPoints(d->chooseTrace());
    if (const std::optional<Private::TracePosition> position = d->currentPosition(); position && !sweep.isEmpty())
        d->replaceTrace(*position, sweep);
}

void ZLevelCalibrationEditor::on_buttonSaveTrace_clicked()
{
    syncPointList();
    // Taken after the write-back, so it includes the latest edits, and copied, so that a refresh
    // during the file dialog cannot change what is stored.
    const ZSweep sweep = d->listedTrace;
    // An empty trace is not stored, and the user is not asked for a file name.
    const QString fileName = sweep.isEmpty() ? QString() : askForTraceFile(false, tr("Store Trace Object"));
    if (fileName.isEmpty())
        return;

    // Set from inside the callback, so it stays false when the file never got as far as being
    // written. This is what picks between the two messages below.
    bool opened = false;
    const auto write = [&](QIODevice &device) {
        opened = true;
        return sweep.serialize(&device);
    };
    if (ZFileUtil::saveAtomically(fileName, write))
        return;
    if (opened)
        QMessageBox::critical(nullptr, tr("Serialization Error"),
                              tr("Could not store trace object in file %1").arg(fileName));
    else
        QMessageBox::critical(nullptr, tr("File Error"), tr("Could not open file %1 for writing").arg(fileName));
}

void ZLevelCalibrationEditor::on_buttonUpdateView_clicked()
{
    syncPointList();
    // Refills the rows even when nothing was edited, so that texts and deltas show what the pair
    // holds now.
    updatePointList();
}
