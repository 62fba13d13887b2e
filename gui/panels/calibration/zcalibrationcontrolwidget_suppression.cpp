/*
 * Gives the processor the normal sweep for its image suppression, from a trace or a file, and
 * starts the device's noise calibration. The four source buttons form one exclusive choice: their
 * slots end in setNormalSweep(), which passes the sweep on and then sets the buttons silently, so
 * that no slot runs again. An empty sweep means no suppression throughout. The file dialog and the
 * question box run event loops in which the binding can change, so those slots take a guard
 * beforehand and check it afterwards.
 */
#include "gui/panels/calibration/zcalibrationcontrolwidget_p.h"

#include "core/device/zmarviloxdevice.h"
#include "data/zdesktopservices.h"
#include "gui/panels/ztracelevels.h"

#include <QFile>
#include <QMessageBox>

namespace {

/// The device's program that calibrates the noise floor.
constexpr float NoiseCalibrationProgram = 96.0f;
/// The time that the device gets to delete its old calibration.
constexpr int FileDeletionWaitMs = 2000;

/// Switches the image suppression off.
ZSweep emptySweep()
{
    return {ZSweep::NoGroup, ZSweep::TraceBaseLevel};
}

/// The first sweep of the file; empty, after a warning, unless it has points in \a unit, one of them with a level.
ZSweep readReferenceSweep(const QString &fileName, const emu_entry *unit)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::warning(
            nullptr, ZCalibrationControlWidget::tr("Read Error"),
            ZCalibrationControlWidget::tr("Error while trying to read file %1: %2").arg(fileName, file.errorString()));
        return emptySweep();
    }

    const ZSweep sweep(&file, 0);
    // isEmpty() is tested first because first() needs a point. Only that point's unit is compared,
    // and a null unit counts as a mismatch.
    const bool inUnit = !sweep.isEmpty() && unit && sweep.first().unit == unit->id;
    if (inUnit && ZPanel::holdsLevel(sweep))
        return sweep;

    // An empty sweep also leaves inUnit false, so it has to be named first or it would be reported
    // as having the wrong unit.
    const QString fault = sweep.isEmpty() ? ZCalibrationControlWidget::tr("empty")
                        : !inUnit         ? ZCalibrationControlWidget::tr("using a different measurement unit")
                                          : ZCalibrationControlWidget::tr("without a level (each reads as no number)");
    QMessageBox::warning(nullptr, ZCalibrationControlWidget::tr("Invalid Sweep"),
                         ZCalibrationControlWidget::tr("The selected Sweep is %1 and will not be loaded.").arg(fault));
    return emptySweep();
}

void startNoiseCalibration(ZMarviloxDevice &device)
{
    device.setVariable(SV::RunProgram, NoiseCalibrationProgram);
    device.setVariable(SV::UsbResetSweep, 1.0f);
}

} // namespace

// Both setNormalSweep() and onImageSuppressionChanged() go through this list; a source button left
// out of it would stay on beside another one.
std::array<QAbstractButton *, 4> ZCalibrationControlWidgetPrivate::sourceButtons() const
{
    return {ui.displaySweepButton, ui.maximumSweepButton, ui.averageSweepButton, ui.referenceSweepButton};
}

/// Leaves only \a source on, and that only if it has given the processor a sweep with points.
void ZCalibrationControlWidgetPrivate::setNormalSweep(QAbstractButton *source, const ZSweep &normal)
{
    if (processor)
        processor->setImageSuppressor(normal);
    // With Maximum on, pressing Average leaves only Average on; if that trace holds no level, the
    // sweep arrives here empty and all four go off.
    for (QAbstractButton *button : sourceButtons())
        ZPanel::setSilently(button, button == source && !normal.isEmpty());
}

void ZCalibrationControlWidgetPrivate::useTraceAsNormal(QAbstractButton *source, bool checked, ZTrace::Id trace)
{
    // Unchecking takes the same path with an empty sweep, and so does a trace without a level,
    // which makes the pressed button spring back.
    const ZSweep normal = checked && processor ? processor->trace(trace) : emptySweep();
    setNormalSweep(source, ZPanel::holdsLevel(normal) ? normal : emptySweep());
}

void ZCalibrationControlWidget::on_displaySweepButton_toggled(bool checked)
{
    d->useTraceAsNormal(d->ui.displaySweepButton, checked, ZTrace::Current);
}

void ZCalibrationControlWidget::on_maximumSweepButton_toggled(bool checked)
{
    d->useTraceAsNormal(d->ui.maximumSweepButton, checked, ZTrace::Maximum);
}

void ZCalibrationControlWidget::on_averageSweepButton_toggled(bool checked)
{
    d->useTraceAsNormal(d->ui.averageSweepButton, checked, ZTrace::Average);
}

void ZCalibrationControlWidget::on_referenceSweepButton_toggled(bool checked)
{
    if (!checked || !isProcessorReady()) {
        d->setNormalSweep(d->ui.referenceSweepButton, emptySweep());
        return;
    }

    // Once the guard fails, neither this nor d is used again, only the button through its
    // QPointer, which is null if the button has gone.
    const QPointer<QAbstractButton> button(d->ui.referenceSweepButton);
    const auto isStillBound = d->processor.guard();
    const QString filter =
        tr("TRQ Reference Sweep (%1);;All Files (%2)").arg(QStringLiteral("*.sweep"), QStringLiteral("*.*"));
    const QString fileName = ZDesktopServices::getFilename(true, nullptr, tr("Load Reference Sweep"), {}, filter);

    const bool canRead = isStillBound() && isProcessorReady() && QFile::exists(fileName);
    const ZSweep normal = canRead ? readReferenceSweep(fileName, processor()->device()->measureUnit()) : emptySweep();
    // Asked a second time because readReferenceSweep() may have shown a warning, which runs an
    // event loop too. A file that was not read arrives as an empty sweep and also ends the
    // suppression that was active before.
    if (isStillBound())
        d->setNormalSweep(button, normal);
    else if (button)
        ZPanel::setSilently(button.data(), false);
}

void ZCalibrationControlWidget::onImageSuppressionChanged(const ZSweep &normal)
{
    // A sweep with points does not tell which button it belongs to, so only the end of the
    // suppression is shown here.
    if (!normal.isEmpty())
        return;
    for (QAbstractButton *button : d->sourceButtons())
        ZPanel::setSilently(button, false);
}

ZMarviloxDevice *ZCalibrationControlWidgetPrivate::noiseCalibratedDevice() const
{
    ZMarviloxDevice *device = processor ? processor->device() : nullptr;
    return device && device->isDeviceType(MarviloxDeviceType::HFV4) ? device : nullptr;
}

void ZCalibrationControlWidget::on_noiseCalibrationButton_clicked()
{
    const QPointer<ZMarviloxDevice> device(d->noiseCalibratedDevice());
    if (!device)
        return;

    const auto isStillBound = d->processor.guard();
    const auto answer = QMessageBox::question(nullptr, tr("Delete Calibration"),
                                              tr("Do you want to delete the existing noise calibration first?"),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // The guard comes first, as processor() may only be called on a panel that is still bound. The
    // device is compared as well, since the processor may have been given another one meanwhile.
    if (!isStillBound() || !device || device != processor()->device())
        return;

    if (answer != QMessageBox::Yes) {
        startNoiseCalibration(*device);
        return;
    }
    // Remembered so that finishNoiseWait() can tell whether the device is still the bound one when
    // the wait is over.
    d->noiseDevice = device;
    d->noiseWait.start(FileDeletionWaitMs);
    d->enableControls();
    device->deleteFile(MarviloxFile::AgcCorrection);
    device->deleteFile(MarviloxFile::NoiseCalibration);
}

void ZCalibrationControlWidgetPrivate::finishNoiseWait()
{
    enableControls();
    // The QPointer is null if the device was destroyed during the wait; a device that is no longer
    // bound is left alone.
    if (noiseDevice && noiseDevice == noiseCalibratedDevice())
        startNoiseCalibration(*noiseDevice);
}
