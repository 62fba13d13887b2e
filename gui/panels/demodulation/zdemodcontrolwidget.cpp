/*
 * Keeps the demodulator controls and the device's variables in step in both directions. bind()
 * offers what the device supports, connects the cache's reports to processVariable() and loads the
 * present settings. Reports move the controls without setting off the slots that write to the
 * device, while the user's changes go out as commands. The frequency dial and its editor follow
 * each other, and changes from both reach the device through the dial's signal.
 */
#include "gui/panels/demodulation/zdemodcontrolwidget.h"
#include "ui_zdemodcontrolwidget.h"

#include "core/device/zmarviloxvariablescache.h"
#include "graphics/scene/undo/zdevicecommands.h"
#include "gui/panels/zdevicecontrols.h"
#include "gui/panels/zprocessorbinding.h"

#include <QEvent>
#include <QTimer>

#include <cmath>

using namespace ZMarviloxCommand;

namespace {

// Slider steps for a volume of 1: a reported 0.5 stands at 50, and the slider at 50 sends 0.5.
constexpr float VolumeSteps = 100;
/// A reported volume this close to the slider is taken for the echo of a drag, and does not move it.
constexpr float VolumeToleranceSteps = 5;
// The slider counts in tens: at -3 it sends -30, and a reported -30 puts it back at -3.
constexpr float DecibelsPerReferenceStep = 10;

// The arguments of ZFrequencyWidget::setup(), in its order.
struct CenterFormat
{
    int digits;
    ZFrequency minimum;
    ZFrequency maximum;
    int decimals;
    ZFrequency::Unit unit;
};

constexpr CenterFormat UnboundFormat = {10, {1, ZFrequency::Hz}, {10, ZFrequency::GHz}, 6, ZFrequency::MHz};
constexpr CenterFormat HighFrequencyFormat = {10, {}, {10, ZFrequency::GHz}, 6, ZFrequency::MHz};
// The last of three decimals in kHz is 1 Hz, the finest step that offerTuning() enables for these
// devices.
constexpr CenterFormat LowFrequencyFormat = {8, {}, {30, ZFrequency::MHz}, 3, ZFrequency::kHz};
constexpr ZFrequency UnboundCenter(100, ZFrequency::MHz);

} // namespace

// The callback given to the binding runs bind() again, so bind() has to be repeatable: it resets
// the binding first and then sets every control anew.
class ZDemodControlWidgetPrivate
{
public:
    explicit ZDemodControlWidgetPrivate(ZDemodControlWidget *panel)
        : q(panel)
        , binding(panel, [this] { bind(); })
    {
    }

    bool isUsable() const { return binding.isDeviceType(MarviloxDeviceType::Usb); }
    bool isLowFrequency() const { return binding.isDeviceType(MarviloxDeviceType::NF); }
    bool hasPm() const { return binding.isDeviceType(MarviloxDeviceType::HFV4); }
    // hasPm() goes first, so that device() is dereferenced only after the type test has passed.
    bool hasDetector() const { return hasPm() && binding.device()->hasFeature(ZMarviloxFeature::SignalAudioDetector); }

    void setUpTuning();
    void setCenterFormat(const CenterFormat &format);

    void bind();
    void offerModes();
    void offerTuning();
    void showSettings();

    void processVariable(vid_t vid, float value);
    QRadioButton *buttonOfPresentMode() const;
    void showCenter(const ZFrequency &center);

    void setVariable(vid_t vid, float value) const;
    void switchDemodMode(bool checked, Demodulator demodulator, SignalDetector detector,
                         const QString &macroName) const;
    void onCenterFrequencyChanged(const ZFrequency &center);

    ZDemodControlWidget *const q;
    Ui_ZDemodControlWidget ui;
    ZProcessorBinding binding;
};

// Runs once, from the constructor: these connections do not belong to the binding, and a second
// run would double them. The first format and frequency are set before connecting, so they set off
// nothing.
void ZDemodControlWidgetPrivate::setUpTuning()
{
    ZFrequencyDial *dial = ui.wheelCenterFrequency;
    ZFrequencyWidget *editor = ui.editCenterFrequency;
    editor->setLabel(ZDemodControlWidget::tr("Center"));
    setCenterFormat(UnboundFormat);
    showCenter(UnboundCenter);

    QObject::connect(dial, &ZFrequencyDial::frequencyChanged, editor, &ZFrequencyWidget::setFrequency);
    QObject::connect(editor, &ZFrequencyWidget::frequencyChanged, dial, &ZFrequencyDial::setFrequency);
    QObject::connect(dial, &ZFrequencyDial::frequencyChanged, q,
                     [this](const ZFrequency &center) { onCenterFrequencyChanged(center); });

    const std::pair<QRadioButton *, int> steps[] = {
        {ui.radioStepsize1Hz, 1},     {ui.radioStepsize10Hz, 10},      {ui.radioStepsize100Hz, 100},
        {ui.radioStepsize1kHz, 1000}, {ui.radioStepsize10kHz, 10'000},
    };
    for (const auto &step : steps) {
        // toggled() also comes from the button that goes off, which must not set its old step
        // again. The size is captured by value because the array ends with this function.
        QObject::connect(step.first, &QRadioButton::toggled, dial, [dial, hertz = step.second](bool checked) {
            if (checked)
                dial->setStepSize(hertz);
        });
    }
}

void ZDemodControlWidgetPrivate::setCenterFormat(const CenterFormat &format)
{
    ui.editCenterFrequency->setup(format.digits, format.minimum, format.maximum, format.decimals, format.unit);
}

void ZDemodControlWidgetPrivate::bind()
{
    binding.reset(q->processor());
    // Needed without a usable device too, to disable the modes and hide the warning.
    offerModes();
    if (isUsable()) {
        offerTuning();
        binding << QObject::connect(binding->cache(), &ZMarviloxVariablesCache::variableChanged, q,
                                    [this](vid_t vid, float, float value) { processVariable(vid, value); });
        // Has to follow offerTuning(): the bandwidth list must be filled before an index is chosen
        // in it, and the editor must have its range before it shows a frequency.
        showSettings();
    }
    q->setEnabled(isUsable());
}

void ZDemodControlWidgetPrivate::offerModes()
{
    const bool usable = isUsable();
    // Silently, as binding must not switch the device's demodulator off. showSettings() then
    // selects the mode that the device is really in.
    ZPanel::setSilently(ui.radioOff, true);
    ui.radioAM->setEnabled(usable);
    ui.radioFM->setEnabled(usable);
    ui.radioPM->setEnabled(usable && hasPm());
    ui.radioDetector->setEnabled(usable && hasDetector());
    ui.labelTCXOwarning->setVisible(usable && !isLowFrequency()
                                    && !binding.device()->hasFeature(ZMarviloxFeature::Tcxo));
}

void ZDemodControlWidgetPrivate::offerTuning()
{
    // The three finest steps are for NF devices only, so the starting step is 1 Hz there and 1 kHz
    // elsewhere. setChecked() is not silenced, because its toggled() carries the step size to the
    // dial.
    for (QRadioButton *fineStep : {ui.radioStepsize1Hz, ui.radioStepsize10Hz, ui.radioStepsize100Hz})
        fineStep->setEnabled(isLowFrequency());
    (isLowFrequency() ? ui.radioStepsize1Hz : ui.radioStepsize1kHz)->setChecked(true);
    setCenterFormat(isLowFrequency() ? LowFrequencyFormat : HighFrequencyFormat);

    const ZMarviloxDevice *device = binding.device();
    ZPanel::offerBandwidths(ui.comboRBW, device->resolutionBandwidths());
    ui.sliderReflevel->setEnabled(device->hasVariable(SV::ReferenceLevel));
    ui.sliderVolume->setEnabled(device->hasVariable(SV::SpeakerVolume));
}

void ZDemodControlWidgetPrivate::showSettings()
{
    // Whatever has the focus, and however close the slider is: both are left from another device.
    showCenter(binding->cache()->frequency(SV::CenterFrequency));
    ZPanel::setSilently(ui.sliderVolume, variableToInt(binding.variable(SV::SpeakerVolume) * VolumeSteps));
    // LevelTone needs no turn of its own: the case for DemodulatorMode reads both variables.
    for (const vid_t vid : {SV::ReferenceLevel, SV::DemodulatorMode, SV::ResolutionBandwidth})
        processVariable(vid, binding.variable(vid));
}

void ZDemodControlWidgetPrivate::processVariable(vid_t vid, float value)
{
    switch (vid) {
    case SV::SpeakerVolume:
        // With the slider at 50, a reported 0.53 is 3 steps away and ignored, while 0.56 is 6 away
        // and moves it.
        if (const float steps = value * VolumeSteps;
            std::abs(steps - float(ui.sliderVolume->value())) > VolumeToleranceSteps)
            ZPanel::setSilently(ui.sliderVolume, variableToInt(steps));
        break;
    case SV::DemodulatorMode:
    case SV::LevelTone:
        // The mode shown depends on both variables, so the reported value is not used and both are
        // read from the binding. If the tone ends while the mode is AM, the choice falls back to
        // AM.
        ZPanel::setSilently(buttonOfPresentMode(), true);
        break;
    case SV::ResolutionBandwidth:
        // Needs no silencing: the slot listens to activated(), which setCurrentIndex() does not
        // emit.
        ui.comboRBW->setCurrentIndex(variableToInt(value));
        break;
    case SV::ReferenceLevel:
        ZPanel::setSilently(ui.sliderReflevel, variableToInt(value / DecibelsPerReferenceStep));
        break;
    case SV::CenterFrequency:
        // The reports lag behind a dial that is being turned.
        if (!ui.wheelCenterFrequency->hasFocus() && value != UnknownVariableValue)
            showCenter(binding.device()->deviceToHz(value));
        break;
    default:
        break;
    }
}

QRadioButton *ZDemodControlWidgetPrivate::buttonOfPresentMode() const
{
    // Tested before the mode, because the panel runs the detector with the demodulator off, and
    // the mode alone would read as Off.
    if (hasDetector() && binding.variable(SV::LevelTone) > 0)
        return ui.radioDetector;

    // The tests run downwards and count on the constants rising from AM through FM to PM. A PM
    // mode on a device without PM thus shows as FM, and a value below AM as Off.
    const int mode = variableToInt(binding.variable(SV::DemodulatorMode));
    if (hasPm() && mode >= PmDemodulator)
        return ui.radioPM;
    if (mode >= FmDemodulator)
        return ui.radioFM;
    return mode >= AmDemodulator ? ui.radioAM : ui.radioOff;
}

void ZDemodControlWidgetPrivate::showCenter(const ZFrequency &center)
{
    // The dial's signal would lead to onCenterFrequencyChanged() and treat a shown value as a
    // change.
    const QSignalBlocker blocker(ui.wheelCenterFrequency);
    ui.editCenterFrequency->setSilently(center);
    // Taken back from the editor rather than from the argument, so that both controls show the
    // same frequency whatever the editor made of it.
    ui.wheelCenterFrequency->setFrequency(ui.editCenterFrequency->frequency());
}

void ZDemodControlWidgetPrivate::setVariable(vid_t vid, float value) const
{
    constexpr bool RestartSweep = false;
    binding.pushToDevice<SetDeviceVariable>(vid, value, CachedValue, RestartSweep);
}

void ZDemodControlWidgetPrivate::switchDemodMode(bool checked, Demodulator demodulator, SignalDetector detector,
                                                 const QString &macroName) const
{
    // A change from AM to FM toggles both buttons; without this test the one going off would write
    // AM again.
    if (!checked || !binding.device())
        return;
    // Joins the two writes into one undo step. It has to be a named variable, as it must last
    // until both are pushed.
    const ZPanel::UndoMacro macro(macroName);
    setVariable(SV::DemodulatorMode, float(demodulator));
    setVariable(SV::LevelTone, float(detector));
}

void ZDemodControlWidgetPrivate::onCenterFrequencyChanged(const ZFrequency &center)
{
    if (!isUsable())
        return;
    // Unlike hasFocus(), this also holds while the editor's input window is open.
    const QWidget *focused = q->window()->focusWidget();
    const bool byUser = q->isVisible() && (focused == ui.editCenterFrequency || focused == ui.wheelCenterFrequency);
    if (!byUser) {
        // A wheel turned over the dial in passing tunes nothing, so it must not seem to. Later, because the dial
        // takes the new frequency only after it has announced it.
        QTimer::singleShot(0, q, [this] {
            // Checked anew, since the binding may have changed before the timer fires. With q as
            // its context, the call is dropped if the panel has been destroyed.
            if (isUsable() && binding.variable(SV::CenterFrequency) != UnknownVariableValue)
                showCenter(binding->cache()->frequency(SV::CenterFrequency));
        });
        return;
    }

    ZMarviloxDevice *device = binding.device();
    // Compared in the device's own units, so a change too small to alter the device's value puts
    // no step on the undo stack.
    if (device->hzToDevice(center) != binding.variable(SV::CenterFrequency))
        ZPanel::pushCenterFrequency(device, center, ZDemodControlWidget::tr("Change Center Frequency"));
}

ZDemodControlWidget::ZDemodControlWidget(QWidget *parent)
    : ZProcessorPanel(parent, Qt::gray)
    , d(std::make_unique<ZDemodControlWidgetPrivate>(this))
{
    // The order matters: setUpTuning() needs the widgets, and bind() counts on its connections to
    // bring the step size to the dial.
    d->ui.setupUi(this);
    d->setUpTuning();
    d->bind();
}

// Defined here because the unique_ptr can delete the private class only where that class is
// complete.
ZDemodControlWidget::~ZDemodControlWidget() = default;

bool ZDemodControlWidget::setTarget(QObject *object)
{
    // Null is accepted and releases the processor. A refused object leaves the present one bound.
    if (object && !canControl(object))
        return false;
    setProcessor(qobject_cast<ZSweepProcessor *>(object));
    return true;
}

void ZDemodControlWidget::changeEvent(QEvent *event)
{
    ZControllerWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        d->ui.retranslateUi(this);
}

void ZDemodControlWidget::processorChanged(ZSweepProcessor *, ZSweepProcessor *)
{
    // bind() asks the panel for its processor, so processor() must already return the new one at
    // this point.
    d->bind();
}

// setupUi() connects these slots by their names, so renaming a slot or its widget cuts the
// connection without a compile error.
void ZDemodControlWidget::on_radioAM_toggled(bool checked)
{
    d->switchDemodMode(checked, AmDemodulator, DetectorOff, tr("Selecting AM Demodulation"));
}

void ZDemodControlWidget::on_radioFM_toggled(bool checked)
{
    d->switchDemodMode(checked, FmDemodulator, DetectorOff, tr("Selecting FM Demodulation"));
}

void ZDemodControlWidget::on_radioPM_toggled(bool checked)
{
    d->switchDemodMode(checked, PmDemodulator, DetectorOff, tr("Selecting PM Demodulation"));
}

void ZDemodControlWidget::on_radioDetector_toggled(bool checked)
{
    // The detector excludes the demodulators: its tone goes on while the mode goes to off, and the
    // other four choices switch the tone off.
    d->switchDemodMode(checked, DemodulatorOff, DetectorOn, tr("Activating Signal Detector"));
}

void ZDemodControlWidget::on_radioOff_toggled(bool checked)
{
    d->switchDemodMode(checked, DemodulatorOff, DetectorOff, tr("Disabling Demodulation"));
}

void ZDemodControlWidget::on_sliderVolume_valueChanged(int value)
{
    // valueChanged() also follows a change made by code, which is why reported volumes are set
    // silently; otherwise each would be sent back as a new undo step.
    d->setVariable(SV::SpeakerVolume, float(value) / VolumeSteps);
}

void ZDemodControlWidget::on_sliderReflevel_valueChanged(int value)
{
    d->setVariable(SV::ReferenceLevel, float(value) * DecibelsPerReferenceStep);
}

void ZDemodControlWidget::on_comboRBW_activated(int index)
{
    // The row itself is sent as the bandwidth's index, so the list has to keep the order of the
    // device's resolutionBandwidths().
    d->binding.pushToDevice<SetResolutionBandwidth>(index, CachedValue);
}

#include "moc_zdemodcontrolwidget.cpp"
