// The rotation through the ports: by the window's timer, or by the array itself.

#include "gui/tools/antennaarray/zsekvorcontroldialog_p.h"

#include "gui/tools/antennaarray/zsegmentindicator3d.h"

#include <QRadioButton>

namespace {

// States of the ring, counted as in highlightAntenna(): 0 is unlit and 1 is the state of element
// 0.
constexpr int Unlit = 0;
constexpr int OuterBand = 1;

} // namespace

// Stops the timer, and starts it anew only if there is a client, the rotation is checked and a
// mode is chosen. It can therefore be called after a change of any of these or of the speed.
void ZSekVorControlDialog::setRotation()
{
    // In the order of the modes in their combo box.
    constexpr void (ZSekVorControlDialog::*Steps[])() = {
        &ZSekVorControlDialog::softRotation1,
        &ZSekVorControlDialog::softRotation2,
        &ZSekVorControlDialog::softRotation3,
        &ZSekVorControlDialog::softRotation4,
    };

    d->rotationTimer.stop();
    // Without this the step of the former mode would stay connected, and each timeout would move
    // on twice.
    d->rotationTimer.disconnect(this);
    const int mode = d->ui.comboRotationMode->currentIndex();
    if (!d->requests.hasClient() || !d->ui.checkRotation->isChecked() || mode < 0)
        return;
    // The mode is used as an index unchecked at its upper end, so the combo box may hold no more
    // modes than the table has steps.
    connect(&d->rotationTimer, &QTimer::timeout, this, Steps[mode]);
    d->rotationTimer.start(d->ui.editRotationSpeed->value());
}

void ZSekVorControlDialog::softRotation1()
{
    d->rotate(&ZSekVorPorts::nextSector);
}

void ZSekVorControlDialog::softRotation2()
{
    d->rotate(&ZSekVorPorts::nextElement);
}

void ZSekVorControlDialog::softRotation3()
{
    d->rotate(&ZSekVorPorts::nextSectorOfAll);
}

void ZSekVorControlDialog::softRotation4()
{
    d->rotate(&ZSekVorPorts::nextElementOfAll);
}

void ZSekVorControlDialogPrivate::rotate(ZSekVorPorts::Order order)
{
    // A slow array slows the rotation down, and misses no port.
    if (!requests.isIdle())
        return;

    const auto direction = ui.checkReverseRotation->isChecked() ? ZSekVorPorts::Backward : ZSekVorPorts::Forward;
    // The orders need a port that exists, so an unknown one is replaced by port 0. The new port is
    // stored before the click: a disabled button ignores it, and the next timeout then goes past
    // that port instead of sticking to it.
    currentPort = ports.contains(currentPort) ? (ports.*order)(currentPort, direction) : 0;
    q->selectAntennaButton(currentPort);
}

void ZSekVorControlDialog::selectAntennaButton(int index)
{
    if (QRadioButton *button = d->portButtons.value(index))
        button->click();
}

void ZSekVorControlDialog::setHardwareRotation()
{
    if (!d->requests.hasClient())
        return;

    const bool on = d->ui.checkChopperMode->isChecked();
    // Unchecked here because the box is locked below, and the window's rotation must not run
    // beside that of the array.
    if (on)
        d->ui.checkRotation->setChecked(false);
    const QList<QWidget *> manualControls = {d->ui.editRotationSpeed, d->ui.sliderRotationSpeed, d->ui.checkRotation,
                                             d->ui.comboRotationMode, d->ui.groupAntenna,        d->ui.buttonGetPort};
    // Has to come before the click at the end, which a button that is still disabled would ignore.
    for (QWidget *control : manualControls)
        control->setDisabled(on);
    if (d->indicator)
        d->indicator->setState(0, on ? OuterBand : Unlit);

    // Queued before the active port is asked for below, so the array has left chopper mode by the
    // time it answers.
    d->requests.send([on](ZSekVorDevice &array) { array.setChopperMode(on); });
    if (on) {
        d->chopperTimer.start();
    } else {
        d->chopperTimer.stop();
        d->ui.buttonGetPort->click();
    }
}

/// Only an animation: the array does not tell where it is.
void ZSekVorControlDialog::chopperVisualizationAdvance()
{
    if (!d->indicator)
        return;

    const int current = d->indicator->getCurrentSegment();
    const int next = (current + 1) % d->indicator->segmentCount();
    // A negative state counts as unlit.
    const int band = qMax(d->indicator->getSegmentState(current), Unlit);
    // The band changes only when the light passes segment 0. With 2 states, band 1 becomes 1 % 2 +
    // 1 = 2 and band 2 becomes 2 % 2 + 1 = 1; an unlit ring starts with band 1.
    d->indicator->setState(next, next == 0 ? band % d->indicator->getMaxState() + 1 : band);
}
