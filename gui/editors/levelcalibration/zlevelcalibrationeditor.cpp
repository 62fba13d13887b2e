/*
 * Drives the setup side of the level calibration editor: it exchanges the edited data, keeps the
 * matrix current, loads and saves setups, and follows the bound processor. Edits in the point list
 * stay pending in its rows, so syncPointList() runs before the pairs are compared, saved or
 * computed from. All data enters through useData(), which rewires the signals and takes the pairs
 * as saved. A computation runs the event loop, so whatever follows recompute() has to allow for an
 * editor, data or processor that is gone.
 */
#include "gui/editors/levelcalibration/zlevelcalibrationeditor_p.h"

#include "core/processing/zsweepprocessor.h"
#include "core/types/zstoragelocation.h"
#include "data/zdesktopservices.h"
#include "gui/widgets/zemptyhint.h"
#include "gui/widgets/zunsavedchanges.h"
#include "gui/widgets/zwidgetutil.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>

#include <algorithm>

namespace {

using Data = ZLevelCalibrationData;
using Editor = ZLevelCalibrationEditor;

constexpr int LiveRefreshMs = 100;
constexpr int ProgressDelayMs = 500;

QString askForSetupFile(bool open)
{
    return ZDesktopServices::getFilename(open, nullptr, {}, ZStorageLocation::matrixCalibrationPath(), {});
}

// Order and number count: [A, B] against [A] is unequal, and the four-iterator form of std::equal
// does not read past the shorter list. The row range of a pair is left out of the comparison.
bool holdSameTraces(const QList<ZLevelCalibrationData::CalibrationReference> &one,
                    const QList<ZLevelCalibrationData::CalibrationReference> &other)
{
    return std::equal(one.cbegin(), one.cend(), other.cbegin(), other.cend(), [](const auto &a, const auto &b) {
        return a.measurement == b.measurement && a.reference == b.reference;
    });
}

} // namespace

ZLevelCalibrationEditorPrivate::ZLevelCalibrationEditorPrivate(ZLevelCalibrationEditor *editor)
    : q(editor)
    , progress(new QProgressDialog(tr("Updating Calibration Matrix"), {}, 0, Data::MAX_FREQ_INDEX, editor))
{
    progress->setMinimumDuration(ProgressDelayMs);
    progress->setWindowModality(Qt::WindowModal);
    // It would show itself otherwise.
    progress->reset();
}

void ZLevelCalibrationEditorPrivate::useNewData()
{
    // The editor as parent marks the data as its own, by which useData() knows later that it has
    // to delete it.
    auto *empty = new Data(q);
    empty->init();
    empty->clearAll();
    useData(empty);
}

// Needs data other than the current one, since data that the editor owns is scheduled for deletion
// here.
void ZLevelCalibrationEditorPrivate::useData(ZLevelCalibrationData *newData)
{
    // Goes before the deletion: the destroyed signal of the old data would otherwise replace the
    // new data with empty data.
    dataConnections.clear();
    if (data && data->parent() == q)
        data->deleteLater();

    data = newData;
    // A QPointer is null already when destroyed is emitted, so the replacement made in the last
    // handler does not touch the dying object.
    dataConnections << QObject::connect(data, &Data::updatingFrequency, q, &Editor::onMatrixUpdate)
                    << QObject::connect(data, &Data::stateChanged, q, &Editor::onMatrixStateChanged)
                    << QObject::connect(data, &QObject::destroyed, q, [this] { useNewData(); });
    progress->reset();
    // New data is empty, and a processor's came from a file or is saved by its owner.
    markSaved();
    // The signal reports later changes only, so the button is coloured by hand for the state at
    // hand.
    q->onMatrixStateChanged(data->isCurrent());
    q->updateTraceList();
}

bool ZLevelCalibrationEditorPrivate::recompute(ZLevelCalibrationData::FillMode fill)
{
    // The update runs the event loop, in which the editor can be deleted or its data exchanged.
    // This object goes with the editor, so no member may be used before the check that follows the
    // update.
    const QPointer<Editor> editor = q;
    const QPointer<Data> computed = data;
    // A processor's data may have no matrix yet.
    computed->init();
    computed->update(0, Data::MAX_FREQ_INDEX);
    if (!editor)
        return false;

    progress->reset();
    // Data that was exchanged meanwhile, or a matrix that is still outdated, gets no fill and
    // counts as abandoned.
    if (computed != data || !computed->isCurrent())
        return false;
    computed->fill(0, Data::MAX_FREQ_INDEX, fill);
    return true;
}

bool ZLevelCalibrationEditorPrivate::readCache(const QString &setupName)
{
    const QString cacheName = Editor::cacheNameFor(setupName);
    // Equal times count as up to date. A setup of 10:00 with a cache of 10:00 is read; once the
    // setup is changed at 10:05, the cache is refused. saveSetup() writes the setup first and the
    // cache after it, which keeps this order.
    if (QFileInfo(cacheName).lastModified() >= QFileInfo(setupName).lastModified())
        return data->unserializeMatrix(cacheName, true);

    QMessageBox::warning(nullptr, tr("Outdated Cache"),
                         tr("Calibration matrix seems to be outdated, it will be rebuilt using setup data, this may "
                            "take some time."));
    return false;
}

bool ZLevelCalibrationEditorPrivate::saveSetupAs()
{
    const QString fileName = askForSetupFile(false);
    // A cancelled file dialog counts as not saved, so settleUnsavedChanges() keeps the window
    // open.
    if (fileName.isEmpty())
        return false;

    // An edit written back here may outdate the matrix, so this comes before the state is tested.
    q->syncPointList();
    if (!data->isCurrent()) {
        QMessageBox::information(nullptr, tr("Outdated Cache"),
                                 tr("Calibration matrix seems to be outdated and will be updated before saving."));
    }
    if (q->saveSetup(fileName))
        return true;

    QMessageBox box(QMessageBox::Warning, tr("Error"), tr("An error occured while saving the calibration matrix"),
                    QMessageBox::Ok);
    box.setInformativeText(fileName);
    box.exec();
    return false;
}

bool ZLevelCalibrationEditorPrivate::settleUnsavedChanges()
{
    q->syncPointList();
    if (!q->hasUnsavedChanges())
        return true;

    const QPointer<Editor> editor = q;
    switch (ZUnsavedChanges::ask(
        q, tr("Save Changes?"), tr("The data sources of the matrix calibration were changed, save them as a setup?"))) {
    case ZUnsavedChanges::Answer::Save:
        // Saving may run the event loop; with the editor gone, callers must not go on to use it.
        return saveSetupAs() && editor;
    case ZUnsavedChanges::Answer::Discard:
        return true;
    case ZUnsavedChanges::Answer::Cancel:
        break;
    }
    return false;
}

void ZLevelCalibrationEditorPrivate::showPointUnit()
{
    if (QTableWidgetItem *header = ui.traceEditView->horizontalHeaderItem(0))
        header->setText(pointUnit.title(tr("Frequency")));
}

void ZLevelCalibrationEditorPrivate::followFamily(const ZSweepProcessor *processor)
{
    const ZMarviloxDevice *device = processor ? processor->device() : nullptr;
    const ZFrequency::Unit shown = pointUnit.unit();
    // Only an NF device gives the NF family; any other device, and no processor at all, gives HF.
    pointUnit.setFamily(device && device->isDeviceType(MarviloxDeviceType::NF) ? MarviloxDeviceType::NF
                                                                               : MarviloxDeviceType::HF);
    // Refilling the list drops rows not yet written back, so it is done only when the unit really
    // changes.
    if (pointUnit.unit() == shown)
        return;
    showPointUnit();
    q->updatePointList();
}

void ZLevelCalibrationEditorPrivate::markSaved()
{
    savedPairs = data->referenceData();
}

// QObject emits destroyed before it deletes its children, so data that belongs to the processor
// can still be moved to the editor here.
void ZLevelCalibrationEditorPrivate::onProcessorDestroyed(QObject *processor)
{
    // What the user has entered outlives the analyser.
    if (data->parent() == processor)
        data->setParent(q);
    q->processorChanged(nullptr, nullptr);
}

void ZLevelCalibrationEditorPrivate::bindScene()
{
    // Live display takes both the ticked box and a bound processor; otherwise the scene gets the
    // preview's own processor and is not refreshed periodically.
    const bool live = ui.checkMarviloxData->isChecked() && q->processor();
    preview->scene()->setProcessor(live ? q->processor() : preview->processor());
    if (live)
        preview->startRefreshing(LiveRefreshMs);
    else
        preview->stopRefreshing();
    // Binding has taken the curves off the graph.
    q->updatePreview();
}

namespace {

QString sourcesHintText()
{
    return ZLevelCalibrationEditor::tr("Add a data source to pair a reference trace with a measured one.");
}

} // namespace

ZLevelCalibrationEditor::ZLevelCalibrationEditor(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<ZLevelCalibrationEditorPrivate>(this))
{
    d->ui.setupUi(this);
    // A trace's description takes more than one line.
    d->ui.traceView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    d->ui.traceView->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    d->preview = std::make_unique<ZEditorPreview>(MarviloxDeviceType::HFV4, d->ui.spectrumView);
    d->sourcesHint = ZEmptyHint::forView(d->ui.traceView, sourcesHintText());
    d->pointsHint = ZEmptyHint::forView(d->ui.traceEditView);
    d->showPointUnit();
    // Fills the lists and draws the preview, so the form, the preview and the points hint must
    // exist by now. processorChanged() reads the data and therefore comes after it.
    d->useNewData();
    ZLevelCalibrationEditor::processorChanged(nullptr, nullptr);
    closeOnEscape(this);
}

// Defined here because the unique_ptr needs the complete private class to delete it.
ZLevelCalibrationEditor::~ZLevelCalibrationEditor() = default;

QString ZLevelCalibrationEditor::cacheNameFor(const QString &setupName)
{
    return setupName + QLatin1String(".cache");
}

const ZLevelCalibrationData *ZLevelCalibrationEditor::levelCalibration() const
{
    return d->data;
}

bool ZLevelCalibrationEditor::saveSetup(const QString &fileName)
{
    syncPointList();
    const QString path = ZStorageLocation::dataFilename(fileName, false);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!d->data->storeComponents(path))
        return false;
    // The sources are in the file by now, so they count as saved even if the matrix fails below.
    d->markSaved();
    // After a failed recompute() the editor may be gone; the short circuit then keeps d from being
    // touched.
    return (d->data->isCurrent() || d->recompute()) && d->data->serializeMatrix(cacheNameFor(path));
}

bool ZLevelCalibrationEditor::hasUnsavedChanges() const
{
    // Contents are compared instead of a flag being kept, so an edit that is taken back by hand
    // counts as no change. Rows not yet written back are not seen.
    return !holdSameTraces(d->data->referenceData(), d->savedPairs);
}

void ZLevelCalibrationEditor::processorChanged(ZSweepProcessor *, ZSweepProcessor *current)
{
    d->processorConnections.clear();
    if (current) {
        d->processorConnections << connect(current, &QObject::destroyed, this,
                                           [this](QObject *processor) { d->onProcessorDestroyed(processor); });
    }

    d->ui.checkMarviloxData->setEnabled(current);
    d->ui.checkEnableCalibration->setEnabled(current);
    d->ui.checkMarviloxData->setChecked(current && current->device() && current->device()->isSweeping());
    d->ui.checkEnableCalibration->setChecked(false);

    // followFamily() may change the unit in which the rows are read and refill the list, so
    // pending edits are written back first.
    syncPointList();
    d->followFamily(current);
    Data *theirs = current ? current->levelCalibration() : nullptr;
    // Taking over the same data once more would mark its unsaved pairs as saved.
    if (theirs && theirs != d->data && d->data->referenceData().isEmpty())
        d->useData(theirs);
    // Called directly, since the box emits no signal when its state stays the same.
    d->bindScene();
}

void ZLevelCalibrationEditor::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        d->ui.retranslateUi(this);
        // Retranslating sets the header text from the form again, so the unit is written after it.
        d->showPointUnit();
        d->sourcesHint->setText(sourcesHintText());
        d->pointsHint->setText(d->pointsHintText());
    }
}

void ZLevelCalibrationEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Closing has unbound it.
    if (!d->preview->scene()->processor())
        d->bindScene();
}

void ZLevelCalibrationEditor::closeEvent(QCloseEvent *event)
{
    if (!d->settleUnsavedChanges()) {
        event->ignore();
        return;
    }
    d->preview->stopRefreshing();
    // A scene without a processor tells showEvent() that it has to bind again.
    d->preview->scene()->setProcessor(nullptr);
    event->accept();
    emit closed();
}

void ZLevelCalibrationEditor::on_buttonNewSetup_clicked()
{
    if (!d->settleUnsavedChanges())
        return;
    d->data->clearAll();
    // The data object stays the same and is only emptied, so the empty list has to be made the
    // saved state here.
    d->markSaved();
    updateTraceList();
}

void ZLevelCalibrationEditor::on_buttonLoadSetup_clicked()
{
    const QString fileName = askForSetupFile(true);
    if (fileName.isEmpty())
        return;

    syncPointList();
    // Loading adds to the pairs already held. With 2 held and 3 loaded, the 5 stay unsaved and the
    // matrix is computed; with none held, the 3 count as saved and a cache may supply the matrix.
    // Without a cache nothing is computed here.
    const bool heldPairs = !d->data->referenceData().isEmpty();
    if (QString damage; !d->data->loadComponents(fileName, false, false, &damage)) {
        const QString text = tr("Error while loading matrix calibration setup from file %1").arg(fileName);
        QMessageBox::warning(nullptr, tr("File Error"), damage.isEmpty() ? text : text + QLatin1String(". ") + damage);
        return;
    }
    // Pairs that were here before are in no file together with these.
    if (!heldPairs)
        d->markSaved();
    updateTraceList();

    // The cache knows nothing of the pairs that were here before.
    if (heldPairs || (QFileInfo::exists(cacheNameFor(fileName)) && !d->readCache(fileName)))
        d->recompute(Data::StoredFill);
}

void ZLevelCalibrationEditor::on_buttonSaveSetup_clicked()
{
    d->saveSetupAs();
}

void ZLevelCalibrationEditor::on_buttonUpdateMatrix_clicked()
{
    syncPointList();
    d->recompute();
}

void ZLevelCalibrationEditor::on_checkMarviloxData_toggled(bool)
{
    d->bindScene();
}

void ZLevelCalibrationEditor::on_checkEnableCalibration_toggled(bool state)
{
    if (!processor())
        return;

    syncPointList();
    const QPointer<Editor> self = this;
    if (state && !d->data->isCurrent() && !d->recompute()) {
        // Half a matrix would falsify the levels.
        if (self)
            d->ui.checkEnableCalibration->setChecked(false);
        return;
    }

    // Fetched anew, since the computation ran the event loop and the processor may have been
    // unbound.
    ZSweepProcessor *target = processor();
    if (!target)
        return;
    if (!target->levelCalibration()) {
        target->setLevelCalibration(d->data);
        // As a child of the processor the data outlives the editor, and useData() no longer
        // deletes it.
        d->data->setParent(target);
    }
    // The box is read again because it may have been toggled during the computation.
    target->setLevelCalibrationEnabled(d->ui.checkEnableCalibration->isChecked());
}

void ZLevelCalibrationEditor::onMatrixUpdate(const ZFrequency &freq, const ZFrequency &start, const ZFrequency &stop)
{
    d->progress->show();
    // Keys 0 and 100 give the range 0 to 99; on reaching its maximum, QProgressDialog resets and
    // hides itself.
    d->progress->setRange(int(Data::freqKey(start)), int(Data::freqKey(stop)) - 1);
    // On a modal dialog this handles pending events, which is where a computation can lose its
    // editor or data, so it stays the last step.
    d->progress->setValue(int(Data::freqKey(freq)));
}

void ZLevelCalibrationEditor::onMatrixStateChanged(bool state)
{
    const QLatin1String color(state ? "background-color: rgba(0, 255, 0, 60);"
                                    : "background-color: rgba(255, 0, 0, 60);");
    const QLatin1String frame("background-origin: content; border: 1px outset black; margin: 0px;");
    // Built on the sheet of another button, so that repeated calls do not pile up colours and
    // frames.
    d->ui.buttonUpdateMatrix->setStyleSheet(d->ui.buttonAddDataSource->styleSheet() + color + frame);
}

#include "moc_zlevelcalibrationeditor.cpp"
