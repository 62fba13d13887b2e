/*
 * Loads, rebuilds, checks and saves the level calibration matrix of the bound processor. Loading
 * reads the setup into a trial object first, then into the processor's own one, and takes the
 * matrix from a cache file or computes it. Dialogs and the computation run the event loop, in
 * which the processor can change or the panel can go, so a guard or QPointer is asked before work
 * goes on. Settings that differ from the matrix's are reported when it is switched on and after
 * later changes, and warnedMismatch keeps the later check from repeating the list shown last.
 */
#include "gui/panels/calibration/zcalibrationcontrolwidget_p.h"
#include "gui/zguilogging_p.h"

#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/levelcalibration/zlevelcalibrationdata.h"
#include "core/types/zstoragelocation.h"
#include "data/zdesktopservices.h"
#include "gui/editors/levelcalibration/zlevelcalibrationeditor.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>

#include <algorithm>
#include <iterator>

namespace {

constexpr qint64 RowCount = ZLevelCalibrationData::MAX_FREQ_INDEX;
constexpr int ProgressDelayMs = 500;

// Goes by the file times alone. A setup saved at 10:05 makes a cache of 10:04 outdated; equal
// times still pass.
bool hasCurrentCache(const QString &setupFile)
{
    const QFileInfo cache(ZLevelCalibrationEditor::cacheNameFor(setupFile));
    return cache.exists() && cache.lastModified() >= QFileInfo(setupFile).lastModified();
}

/// One line for each setting that \a matrix was made with and that the device does not have now.
QStringList differingSettings(const ZLevelCalibrationData &matrix, const ZMarviloxVariablesCache &cache)
{
    // A negative number, or below a frequency not above zero, means that the matrix does not name
    // the setting. So -1 gives no line, and 100 against 200 in the cache gives one.
    const auto numberDiffers = [&](int number, vid_t vid) { return number >= 0 && cache.value(vid) != float(number); };
    const auto frequencyDiffers = [&](const ZFrequency &frequency, vid_t vid) {
        return frequency > ZFrequency() && cache.frequency(vid) != frequency;
    };

    QStringList lines;
    if (frequencyDiffers(matrix.rbw(), SV::ResolutionBandwidth))
        lines << ZCalibrationControlWidget::tr("RBW: %1").arg(matrix.rbw().formatString());
    if (numberDiffers(matrix.sampleTime(), SV::SweepTime))
        lines << ZCalibrationControlWidget::tr("Sampletime: %1 ms").arg(matrix.sampleTime());
    if (numberDiffers(matrix.samplePoints(), SV::SweepFrequencyPoints))
        lines << ZCalibrationControlWidget::tr("SamplePoints: %1").arg(matrix.samplePoints());
    if (frequencyDiffers(matrix.span(), SV::SpanFrequency))
        lines << ZCalibrationControlWidget::tr("Frequency Span: %1").arg(matrix.span().formatString());
    return lines;
}

void warnOfMismatch(const QStringList &lines)
{
    QString text = ZCalibrationControlWidget::tr(
        "<html>Matrix calibration was performed with different arguments than the current "
        "measurement.");
    text += ZCalibrationControlWidget::tr(
        "This can result in significant deviations. For best results the measurement should use the same "
        "settings as the calibration.");
    text += ZCalibrationControlWidget::tr("<br/>The following parameters are not matching:<ul>");
    for (const QString &line : lines)
        text += QStringLiteral("<li>%1</li>").arg(line);
    text += QLatin1String("</ul></html>");
    QMessageBox::warning(nullptr, ZCalibrationControlWidget::tr("Parameter Mismatch"), text);
}

/// Adds the setup to \a data, or shows a warning.
bool readSetup(ZLevelCalibrationData &data, const QString &setupFile)
{
    QString damage;
    if (data.loadComponents(setupFile, false, false, &damage))
        return true;
    const QString text =
        ZCalibrationControlWidget::tr("Error while loading matrix calibration setup from file %1").arg(setupFile);
    QMessageBox::warning(nullptr, ZCalibrationControlWidget::tr("File Error"),
                         damage.isEmpty() ? text : text + QLatin1String(". ") + damage);
    return false;
}

} // namespace

void ZCalibrationControlWidgetPrivate::showMatrixName()
{
    const ZLevelCalibrationData *data = processor->levelCalibration();
    ui.editMatrixFile->setText(data ? data->name() : QString());
}

void ZCalibrationControlWidget::on_checkMatrix_toggled(bool state)
{
    if (!processor())
        return;
    processor()->setLevelCalibrationEnabled(state);
    // Forgotten at each toggle, so that switching on reports a known mismatch again.
    d->warnedMismatch.clear();
    // Read back from the processor, as it need not have taken the request.
    if (!processor()->levelCalibrationEnabled() || !isProcessorReady())
        return;

    // Stored before the box opens: the box runs the event loop, in which the delayed check can
    // fire, and it then finds the same list and stays quiet.
    d->warnedMismatch = differingSettings(*processor()->levelCalibration(), *processor()->cache());
    if (!d->warnedMismatch.isEmpty())
        warnOfMismatch(d->warnedMismatch);
}

namespace {

// The order has to match that of named in warnOfMismatchOnce(), where the static_assert compares
// just the lengths.
constexpr vid_t MatrixSettings[] = {SV::ResolutionBandwidth, SV::SweepTime, SV::SweepFrequencyPoints,
                                    SV::SpanFrequency};

} // namespace

bool ZCalibrationControlWidgetPrivate::isMatrixSetting(vid_t vid)
{
    return std::find(std::begin(MatrixSettings), std::end(MatrixSettings), vid) != std::end(MatrixSettings);
}

void ZCalibrationControlWidgetPrivate::warnOfMismatchOnce()
{
    if (!processor || !processor->levelCalibrationEnabled() || !processor->levelCalibration() || !q->isProcessorReady())
        return;
    const ZMarviloxVariablesCache *cache = processor->cache();
    if (!cache)
        return;
    // A write to the range drops the other bounds from the cache until the device has answered: that answer comes
    // as another change, and is waited for rather than taken for a setting that differs. Only the settings that the
    // matrix names are waited for, as one that it was made without may never be read.
    const ZLevelCalibrationData &matrix = *processor->levelCalibration();
    // The same tests as in differingSettings(). A matrix without a sample time has a negative one,
    // so a sweep time that was never read does not hold up the check.
    const bool named[] = {matrix.rbw() > ZFrequency(), matrix.sampleTime() >= 0, matrix.samplePoints() >= 0,
                          matrix.span() > ZFrequency()};
    static_assert(std::size(named) == std::size(MatrixSettings));
    for (size_t i = 0; i < std::size(MatrixSettings); ++i) {
        const vid_t vid = MatrixSettings[i];
        if (named[i] && !(cache->hasValue(vid) && cache->value(vid) != UnknownVariableValue))
            return;
    }
    const QStringList lines = differingSettings(matrix, *cache);
    if (lines == warnedMismatch)
        return;
    // An empty list is stored as well: once the settings fit again, the next mismatch is reported
    // even if it is the same as before.
    warnedMismatch = lines;
    if (!lines.isEmpty())
        warnOfMismatch(lines);
}

void ZCalibrationControlWidget::on_buttonLoadMatrix_clicked()
{
    if (!processor())
        return;
    // Taken before the first dialog, to be asked after each step that can run the event loop.
    const auto isStillBound = d->processor.guard();
    const QString setupFile =
        ZDesktopServices::getFilename(true, nullptr, {}, ZStorageLocation::matrixCalibrationPath(), {});
    if (setupFile.isEmpty() || !isStillBound())
        return;

    // The matrix at work stays as it is until the file is known to be good.
    if (ZLevelCalibrationData trial; !readSetup(trial, setupFile))
        return;

    const bool useCache = hasCurrentCache(setupFile);
    if (!useCache) {
        QMessageBox::warning(
            nullptr, tr("Outdated Cache"),
            tr("Calibration matrix seems to be outdated, it will be rebuilt using setup data, this may "
               "take some time."));
        if (!isStillBound())
            return;
    }

    if (!processor()->levelCalibration())
        processor()->setLevelCalibration(new ZLevelCalibrationData(processor()));
    const bool loaded = d->loadMatrix(processor()->levelCalibration(), setupFile, useCache);
    // Asked before d is touched, as the panel itself may be gone after a rebuild.
    if (!isStillBound())
        return;

    d->showMatrixName();
    // Set directly too, as a check box that already has this state emits nothing. After a failure
    // the object is emptied or half filled, so the correction goes off.
    processor()->setLevelCalibrationEnabled(loaded);
    d->ui.checkMatrix->setChecked(loaded);
}

/// Fills the object that the processor has, in place of giving it another: an open editor may be working on it.
bool ZCalibrationControlWidgetPrivate::loadMatrix(ZLevelCalibrationData *data, const QString &setupFile, bool useCache)
{
    // readSetup() adds to what is there, so the old components have to go first.
    data->init();
    data->clearAll();
    data->resetName();
    if (!readSetup(*data, setupFile))
        return false;
    return (useCache && data->unserializeMatrix(ZLevelCalibrationEditor::cacheNameFor(setupFile), true))
        || rebuildMatrix(data);
}

/// Runs the event loop. False when an event has cut the computation short.
bool ZCalibrationControlWidgetPrivate::rebuildMatrix(ZLevelCalibrationData *data)
{
    // update() can return after the panel, and this object with it, has been deleted. That is why
    // panel is tested before the member matrixProgress.
    const QPointer panel(q);
    const QPointer matrix(data);

    ZConnectionGroup progress;
    progress << QObject::connect(data, &ZLevelCalibrationData::updatingFrequency, q,
                                 &ZCalibrationControlWidget::onMatrixUpdate);
    data->update(0, RowCount);
    if (panel && matrixProgress)
        matrixProgress->reset();

    // An unfinished matrix is not filled up, and the false makes the caller switch the correction
    // off.
    if (!matrix || !matrix->isCurrent())
        return false;
    matrix->fill(0, RowCount, ZLevelCalibrationData::StoredFill);
    return true;
}

void ZCalibrationControlWidget::onMatrixUpdate(const ZFrequency &freq, const ZFrequency &start, const ZFrequency &stop)
{
    if (!d->matrixProgress) {
        d->matrixProgress = new QProgressDialog(tr("Updating Calibration Matrix"), QString(), 0, RowCount, this);
        d->matrixProgress->setWindowModality(Qt::WindowModal);
        d->matrixProgress->setMinimumDuration(ProgressDelayMs);
    }

    const auto rowOf = [](const ZFrequency &frequency) { return int(ZLevelCalibrationData::freqKey(frequency)); };
    QProgressDialog *dialog = d->matrixProgress;
    if (dialog->isHidden() && freq < stop)
        dialog->show();
    // With start in row 100 and stop in row 200, the range is 100 to 199, so the last row before
    // stop completes it.
    dialog->setRange(rowOf(start), rowOf(stop) - 1);
    dialog->setValue(rowOf(freq));
}

void ZCalibrationControlWidget::on_buttonOpenMatrixEditor_clicked()
{
    auto *editor = new ZLevelCalibrationEditor;
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setProcessor(processor());

    // destroyed() comes after d is gone, so a close that it causes must not reach
    // onMatrixEditorClosed(). That connection is therefore held by a group inside d.
    connect(this, &QObject::destroyed, editor, &QWidget::close);
    d->editorConnections << connect(editor, &ZLevelCalibrationEditor::closed, this,
                                    &ZCalibrationControlWidget::onMatrixEditorClosed);
    editor->show();
}

void ZCalibrationControlWidget::onMatrixEditorClosed()
{
    // Null when the slot is called directly; then nothing is saved and only the display is
    // renewed.
    auto *editor = qobject_cast<ZLevelCalibrationEditor *>(sender());
    if (!processor())
        return;

    const auto isStillBound = d->processor.guard();
    const ZLevelCalibrationData *data = processor()->levelCalibration();
    const bool isUnsaved = data && data->name().isEmpty() && !data->referenceData().isEmpty();
    // The editor may have been opened for an earlier processor; its matrix is saved only if the
    // bound processor uses it.
    if (isUnsaved && editor && editor->levelCalibration() == data) {
        const QString path = ZStorageLocation::matrixCalibrationPath();
        qCDebug(lcGui, "saving matrix calibation %s", qUtf8Printable(path));
        if (!editor->saveSetup(path)) {
            QMessageBox::warning(nullptr, tr("Error"),
                                 tr("An error occured while saving the calibration matrix") + QLatin1Char('\n') + path);
        }
        if (!isStillBound())
            return;
    }

    d->showMatrixName();
    d->ui.checkMatrix->setChecked(processor()->levelCalibrationEnabled());
}
