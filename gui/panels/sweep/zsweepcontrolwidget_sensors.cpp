// What a measurement means: the sensor or the detector, and the units that suit it.

#include "gui/panels/sweep/zsweepcontrolwidget_p.h"

#include "graphics/scene/undo/zdevicecommands.h"
#include "gui/panels/zdevicecontrols.h"

#include <algorithm>

using namespace ZMarviloxCommand;
using namespace ZUnit;

namespace {

/// The items of the sensor list.
enum SensorKind : int { MagneticKind, StaticKind, ElectricKind, AnalogKind };

// Axes come in the order X, Y, Z. chosenSensor() adds 0 to 2 to the first sensor of a kind, and
// showSensor() takes the remainder by this count to get back to the button.
constexpr int AxisCount = 3;
constexpr int OneDimension = 0;

/// The second entry of the detector list.
constexpr int MinMaxDetector = 1;

/// In the device's unit.
struct Range
{
    // 0 stands both for the 0 Hz of the static mode and for "no range remembered yet", so a
    // default Range serves as either.
    float start = 0;
    float stop = 0;
};

/// Shared by all panels, so that any of them can take a device out of the static mode.
Range rangeBeforeStaticMode;

// The result doubles as the row of the sensor list, so the enum and the list must keep the same
// order. A value that matches no test counts as analog.
SensorKind kindOf(int sensor)
{
    if (sensor >= ZSensor::MagneticX && sensor <= ZSensor::MagneticZ)
        return MagneticKind;
    if (ZSensor::isStatic(sensor))
        return StaticKind;
    return sensor == ZSensor::ElectricField ? ElectricKind : AnalogKind;
}

QList<int> highFrequencyUnits()
{
    return {Dbm,
            Watt,
            DbMicroVolt,
            VoltPerMetre,
            AmperePerMetre,
            WattPerSquareMetre,
            WattPerSquareCentimetre,
            DbMicroVoltPerMetre,
            Tesla,
            Gauss,
            Oersted};
}

QList<int> unitsOf(SensorKind kind)
{
    // MagneticKind and StaticKind share the default list, as both measure a magnetic field.
    switch (kind) {
    case ElectricKind:
        return {VoltPerMetre, DbVoltPerMetre, DbMicroVoltPerMetre};
    case AnalogKind:
        return {Volt,        Tesla,   Gauss,        VoltPerMetre,   Dbm,    DbVolt,
                DbMicroVolt, DbTesla, DbMicroTesla, DbVoltPerMetre, Oersted};
    default:
        return {Tesla, Gauss, AmperePerMetre, DbTesla, DbMicroTesla, Oersted};
    }
}

/// Adds the linear unit of each decibel unit, and the other way round.
QList<int> withCounterparts(QList<int> units)
{
    // The test holds when exactly one unit of a pair is present, so the missing one is appended
    // and nothing is added twice. Units appended in one round count in the later ones: a linear
    // unit added for one decibel unit also brings in a later decibel unit that has the same linear
    // one.
    for (int unit = 0; unit < Count; ++unit) {
        const int linear = emu_find(unit)->linearId;
        if (linear != Invalid && units.contains(unit) != units.contains(linear))
            units.append(units.contains(unit) ? linear : unit);
    }
    return units;
}

} // namespace

void ZSweepControlWidgetPrivate::sensorOrDetectorChanged(int value)
{
    // The value is a detector mode on an HF device and a sensor on a low frequency one. An unknown
    // sensor leaves the display as it is, while an unknown detector is still passed on to
    // showChoice().
    if (binding.isDeviceType(MarviloxDeviceType::HF)) {
        updateUnits(highFrequencyUnits());
        // The state comes from the device here, and on_checkBoxPulsemode_toggled() would push it
        // straight back as a command, hence the silent setter.
        ui.checkBoxPulsemode->setSilently(!isV4OrLater() && value > 0);
        // As the settings header reads it: any mode but RMS detects minimum and maximum.
        const int unknown = variableToInt(UnknownVariableValue);
        // On V4 a mode of 3 shows entry 1, and 0 stays 0. The unknown value is left out of the
        // clamping, so that it can't pass for a real entry.
        showChoice(ui.detectorType, isV4OrLater() && value != unknown ? std::min(value, int(MinMaxDetector)) : value);
    } else if (isLowFrequency() && value != variableToInt(UnknownVariableValue)) {
        showSensor(value);
    }
}

void ZSweepControlWidgetPrivate::showSensor(int sensor)
{
    const SensorKind kind = kindOf(sensor);
    // Neither this nor setChecked() below reaches the handlers that push commands: those listen to
    // activated() and clicked(), which Qt emits for the user's actions only.
    ui.comboBoxSensor->setCurrentIndex(kind);

    updateUnits(unitsOf(kind));
    // Must follow updateUnits(), which may refill the list. A display unit that isn't offered
    // gives -1, which becomes 0, the first unit.
    ui.comboBoxUnit->setCurrentIndex(qMax(0, ui.comboBoxUnit->findData(binding.displayUnit())));

    const bool hasAxes = kind == MagneticKind || kind == StaticKind;
    const QList<QRadioButton *> buttons = {ui.radioButtonX, ui.radioButtonY, ui.radioButtonZ, ui.radioButton3D};
    for (QRadioButton *button : buttons)
        button->setEnabled(hasAxes);
    // Three dimensions take precedence over the axis of the sensor. Otherwise a remainder of 0, 1
    // or 2 checks X, Y or Z, which holds only while the first sensor of both kinds with axes is a
    // multiple of AxisCount.
    if (binding.variable(SV::Dimension) == ThreeDimensions)
        ui.radioButton3D->setChecked(true);
    else if (hasAxes)
        buttons.at(sensor % AxisCount)->setChecked(true);
}

void ZSweepControlWidgetPrivate::updateUnits(const QList<int> &units)
{
    const QList<int> wanted = withCounterparts(units);
    const auto isOffered = [this](int unit) { return ui.comboBoxUnit->findData(unit) >= 0; };
    // A list that already has every wanted unit is not rebuilt, so its current choice survives.
    if (!std::all_of(wanted.begin(), wanted.end(), isOffered))
        ZPanel::offerUnits(ui.comboBoxUnit, wanted);
}

void ZSweepControlWidgetPrivate::onMeasureUnitChanged(const emu_entry *unit)
{
    // A null unit, or one that is not in the list, is not found, and the resulting -1 leaves the
    // box without a choice.
    ui.comboBoxUnit->setCurrentIndex(ui.comboBoxUnit->findData(unit ? unit->id : Invalid));
}

int ZSweepControlWidgetPrivate::chosenSensor(int kind) const
{
    // X is also the answer while the 3D button is checked. StaticKind with Y checked gives StaticX
    // + 1; the electric and analog kinds ignore the axis.
    int axis = 0;
    if (ui.radioButtonY->isChecked())
        axis = 1;
    else if (ui.radioButtonZ->isChecked())
        axis = 2;

    switch (kind) {
    case MagneticKind:
        return ZSensor::MagneticX + axis;
    case StaticKind:
        return ZSensor::StaticX + axis;
    case ElectricKind:
        return ZSensor::ElectricField;
    default:
        return ZSensor::Analog;
    }
}

void ZSweepControlWidgetPrivate::chooseAxis(const QString &macroText)
{
    if (!device())
        return;
    // Read first: a device that confirms the dimension at once brings the button of its old axis back.
    const int kind = ui.comboBoxSensor->currentIndex();
    const int sensor = chosenSensor(kind);

    const ZPanel::UndoMacro macro(macroText);
    // A single axis ends the three-dimensional measurement, so the dimension is pushed along with
    // the sensor, both under the macro above.
    binding.pushToDevice<SetSensorDimension>(OneDimension, CachedValue);
    switchStaticSensorMode(kind == StaticKind, sensor);
}

// The static sensor measures at 0 Hz only.
void ZSweepControlWidgetPrivate::switchStaticSensorMode(bool on, int sensor)
{
    // Without a change of mode only the sensor is pushed, and the range stays untouched.
    if (on == staticSensorMode || !device()) {
        binding.pushToDevice<SetSensor>(sensor, CachedValue);
        return;
    }

    // Read before any command goes out, since the cached range may change with them. It serves as
    // the old value of both frequency commands and, on entering the mode, as the range to return
    // to.
    const Range present = {binding.variable(SV::StartFrequency), binding.variable(SV::StopFrequency)};
    Range next;
    // On entering, next keeps its default of 0 to 0, the 0 Hz range. On leaving, a remembered
    // range is used only if both of its ends are above 0.
    if (on)
        rangeBeforeStaticMode = present;
    else if (rangeBeforeStaticMode.start > 0 && rangeBeforeStaticMode.stop > 0)
        next = rangeBeforeStaticMode;

    const QString action = on ? ZSweepControlWidget::tr("Enable") : ZSweepControlWidget::tr("Disable");
    const ZPanel::UndoMacro macro(ZSweepControlWidget::tr("%1 Static Sensor Mode").arg(action));
    binding.pushToDevice<SetSensor>(sensor, CachedValue);
    binding.pushToDevice<SetStartFrequency>(next.start, present.start);
    binding.pushToDevice<SetStopFrequency>(next.stop, present.stop);
    showStaticSensorMode(on);
}

void ZSweepControlWidgetPrivate::showStaticSensorMode(bool on)
{
    // This flag is what switchStaticSensorMode() compares with, so it has to change together with
    // the locked groups.
    staticSensorMode = on;
    ui.groupBoxRange->setDisabled(on);
    ui.groupBoxBandwidth->setDisabled(on);
}

void ZSweepControlWidget::on_comboBoxSensor_activated(int index)
{
    // The row is a SensorKind, and the axis is the one whose button is still checked.
    d->switchStaticSensorMode(index == StaticKind, d->chosenSensor(index));
}

void ZSweepControlWidget::on_radioButtonX_clicked()
{
    d->chooseAxis(tr("X Axis Sensor"));
}

void ZSweepControlWidget::on_radioButtonY_clicked()
{
    d->chooseAxis(tr("Y Axis Sensor"));
}

void ZSweepControlWidget::on_radioButtonZ_clicked()
{
    d->chooseAxis(tr("Z Axis Sensor"));
}

void ZSweepControlWidget::on_radioButton3D_clicked()
{
    d->binding.pushToDevice<SetSensorDimension>(int(ThreeDimensions), CachedValue);
}

void ZSweepControlWidget::on_detectorType_activated(int index)
{
    // The same list means sample processing on a low frequency device and the detector mode on the
    // others.
    if (d->isLowFrequency())
        d->binding.pushToDevice<SetSampleProcessing>(index, CachedValue);
    else
        d->binding.pushToDevice<SetDetectorMode>(index, CachedValue);
}

void ZSweepControlWidget::on_checkBoxPulsemode_toggled(bool checked)
{
    d->binding.pushToDevice<SetPulseMode>(checked);
}

void ZSweepControlWidget::on_checkBoxPreamp_toggled(bool checked)
{
    d->binding.pushToDevice<SetPreampEnabled>(checked);
}

void ZSweepControlWidget::on_comboBoxUnit_activated(int index)
{
    // The rows change with the sensor, so the unit is taken from the item's data and not from its
    // position.
    if (index >= 0)
        d->binding.setDisplayUnit(d->ui.comboBoxUnit->itemData(index).toInt());
}
