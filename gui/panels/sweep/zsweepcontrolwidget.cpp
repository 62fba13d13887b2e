/*
 * Binds the sweep panel to a processor and fits its controls to the device behind it. A new
 * processor leads through processorChanged() to bind(), which renews the connections, and on to
 * switchDevice(), which clears what belonged to the last device, offers the controls and choices
 * of the new one and then has its values shown. The order matters, since a value can be selected
 * only after the choices have been filled in. Values may arrive late, so a single-shot timer
 * retries the display until the device's cache is complete or the retries are used up. Locked
 * access disables the groups of settings on top of what the device family allows.
 */
#include "gui/panels/sweep/zsweepcontrolwidget_p.h"

#include "core/device/zmarviloxvariablescache.h"
#include "core/device/zsettingbounds.h"
#include "core/network/znetworkdevice.h"
#include "data/registry/zdatamanager.h"
#include "gui/panels/zdevicecontrols.h"

#include <QEvent>
#include <QLineEdit>

namespace {

// With the ten retries that displayMarviloxValues() grants, the panel waits about one second (10 x
// 100 ms) for missing values before it gives up.
constexpr int RefreshRetryIntervalMs = 100;

constexpr int RangeDigits = 11;
constexpr int RangeDecimals = 3;
// Holds from construction until offerSettingsOfDevice() sets the limit of the device's family.
constexpr ZFrequency UnboundRangeMaximum(30, ZFrequency::GHz);
using ZSettingBounds::HighFrequencyMaximum;
using ZSettingBounds::LowFrequencyMaximum;

// Gives the four fields the same limits, from 0 Hz to \a maximum; the span is thus bounded like
// the frequencies themselves.
void limitRangeFields(const Ui_ZSweepControlWidget &ui, const ZFrequency &maximum, ZFrequency::Unit unit)
{
    for (ZFrequencyWidget *field : {ui.start, ui.stop, ui.center, ui.span})
        field->setup(RangeDigits, ZFrequency(), maximum, RangeDecimals, unit);
}

} // namespace

ZSweepControlWidgetPrivate::ZSweepControlWidgetPrivate(ZSweepControlWidget *panel)
    : q(panel)
    , binding(panel, [this] { bind(); })
{
    // tryRefresh() starts the timer again itself while values are missing. A repeating timer would
    // go on after the cache is complete.
    refreshTimer.setSingleShot(true);
    refreshTimer.setInterval(RefreshRetryIntervalMs);
    QObject::connect(&refreshTimer, &QTimer::timeout, q, [this] { tryRefresh(); });
}

// Translates at the time of the call, so it has to run again after a change of language.
void ZSweepControlWidgetPrivate::labelRangeFields()
{
    ui.start->setLabel(ZSweepControlWidget::tr("Start  "));
    ui.stop->setLabel(ZSweepControlWidget::tr("Stop  "));
    ui.center->setLabel(ZSweepControlWidget::tr("Center"));
    ui.span->setLabel(ZSweepControlWidget::tr("Span  "));
}

// Also serves for unbinding: without a processor no connections are made, and the panel is emptied
// and disabled.
void ZSweepControlWidgetPrivate::bind()
{
    ZSweepProcessor *processor = q->processor();
    binding.reset(processor);
    if (processor) {
        // The last of these connections covers a device that reports no number of points.
        // setSampleCount(0) then shows the size of the current trace: after a sweep of 401 points
        // the field reads 401. A reported number greater than 0 is left alone.
        binding << QObject::connect(processor, &ZSweepProcessor::sweepProfileChanged, q,
                                    [this] { sweepProfileChanged(); })
                << QObject::connect(processor, &ZSweepProcessor::boundaryChanged, q, [this] { markProfileInForce(); })
                << QObject::connect(processor, &ZSweepProcessor::displayUnitChanged, q,
                                    [this](const emu_entry *unit) { onMeasureUnitChanged(unit); })
                << QObject::connect(processor, &ZSweepProcessor::sweepFinished, q, [this] {
                       if (intVariable(SV::SweepFrequencyPoints) <= 0)
                           setSampleCount(0);
                   });
    }
    switchDevice();
    sweepProfileChanged();
    // A replay has a device too, but its settings are those of the recording, so they are shown
    // and not offered for change.
    q->setEnabled(device() && !binding.isDeviceType(MarviloxDeviceType::Replay));
}

// The clearing comes before the test for a device, so it also happens when the device is gone.
void ZSweepControlWidgetPrivate::switchDevice()
{
    // A retry still pending was meant for the last device.
    refreshTimer.stop();
    // showPreamplifier() sends its reset once and remembers that here; the next device needs a
    // fresh start.
    preamplifierResetSent = false;
    showStaticSensorMode(false);
    offerControlsOfFamily();
    for (QComboBox *box : {ui.attenuator, ui.resolution, ui.videoresolution})
        box->clear();
    // What was typed for the last device must not reach this one when the field loses the focus.
    for (const QComboBox *box : {ui.comboBoxSampleTime, ui.comboBoxSampleCount})
        box->lineEdit()->setModified(false);
    if (!device())
        return;

    // While the connection to a server is lost nothing can be set there, and once it is back its values count.
    if (auto *client = qobject_cast<ZNetworkDevice *>(device())) {
        // A change of access decides what is enabled, and the values are shown again because those
        // on screen may be out of date.
        binding << QObject::connect(client, &ZNetworkDevice::accessChanged, q, [this] {
            showAccess();
            q->displayMarviloxValues();
        });
    }
    // The cache reports what has changed and leads to a full display. variableWritten() handles
    // one variable, including a refused write, after which the control must return to the device's
    // value.
    binding << QObject::connect(device()->cache(), &ZMarviloxVariablesCache::variableChanged, q,
                                &ZSweepControlWidget::displayMarviloxValues)
            << QObject::connect(device(), &ZMarviloxDevice::variableWritten, q,
                                [this](vid_t vid, float value) { variableWritten(vid, value); })
            << QObject::connect(device(), &ZMarviloxDevice::fileReadFinished, q,
                                [this](ushort fileId) { fileReadFinished(fileId); });

    // Fills the lists first: the calls below select entries in them, which an empty list could not
    // do.
    offerSettingsOfDevice();
    // Shows the sensor without waiting, whereas the full display below is put off while the cache
    // is incomplete.
    showVariable(SV::Sensor);
    q->displayMarviloxValues();
    onMeasureUnitChanged(emu_find(binding.displayUnit()));
}

// Runs without a device as well, and again once the installed options are known, so it sets both
// states of each control instead of just switching some on.
void ZSweepControlWidgetPrivate::offerControlsOfFamily()
{
    // Not simply the opposite of low frequency: without a device it is false, which hides the
    // high-frequency controls.
    const bool highFrequency = device() && !isLowFrequency();
    const bool v4 = isV4OrLater();

    ui.groupBoxSensor->setVisible(isLowFrequency());
    for (QWidget *control : std::initializer_list<QWidget *>{ui.groupBoxResolution, ui.labelVideoResolution,
                                                             ui.videoresolution, ui.groupBoxControl})
        control->setVisible(highFrequency);

    ui.comboBoxSampleCount->setEnabled(v4);
    ui.checkBoxAccellerateSweep->setEnabled(v4);
    // The test of v4 comes first because device() may be null; the feature is asked for only when
    // a device is known to be there.
    ui.checkBoxPreamp->setEnabled(v4 && device()->hasFeature(ZMarviloxFeature::Preamplifier));
    // Offered to high-frequency devices before V4 alone, the reverse of the controls above.
    ui.checkBoxPulsemode->setEnabled(highFrequency && !v4);
    showAccess();
}

// Called after a change of device, of its options or of the access to a server. An empty reason
// means that the settings may be changed; otherwise the reason becomes the tooltip of the disabled
// groups.
void ZSweepControlWidgetPrivate::showAccess()
{
    const QString locked = ZPanel::settingsLockedReason(device());
    const bool mayChange = locked.isEmpty();
    // A profile sets the analyser too. Saving one, the editor and the unit of the graphs stay the user's own.
    for (QWidget *settings : std::initializer_list<QWidget *>{
             ui.profileWidget, ui.groupBoxRange, ui.groupBoxSweep, ui.groupBoxResolution, ui.groupBoxBandwidth,
             ui.groupBox_3, ui.groupBoxControl, ui.groupBoxDetector, ui.groupBoxSensor}) {
        settings->setToolTip(locked);
        settings->setEnabled(mayChange);
    }
    // Where the settings may be changed, the family decides about these two, also once a lost server is back.
    if (mayChange) {
        // The loop has just enabled every group, so these exceptions must follow it. The detector
        // group, for instance, is disabled again for a high-frequency device before V4.
        ui.groupBoxSensor->setEnabled(!binding.isDeviceType(MarviloxDeviceType::ExtendedRange));
        ui.groupBoxDetector->setEnabled(isLowFrequency() || !device() || isV4OrLater());
    }
    // Their help would hide the reason.
    for (ZFrequencyWidget *field : {ui.start, ui.stop, ui.center, ui.span})
        field->setReadonly(!mayChange);
}

// Needs a device. Called by switchDevice() after the three lists were cleared; the attenuators are
// appended, so a second call without clearing would list them twice.
void ZSweepControlWidgetPrivate::offerSettingsOfDevice()
{
    if (isLowFrequency())
        limitRangeFields(ui, LowFrequencyMaximum, ZFrequency::kHz);
    else
        limitRangeFields(ui, HighFrequencyMaximum, ZFrequency::MHz);
    q->updateProfiles(isLowFrequency() ? MarviloxDeviceType::NF : MarviloxDeviceType::HF);

    // The display selects a bandwidth by using the variable's value as the index, so the entries
    // have to stand in the order of the device's own numbering.
    ZPanel::offerBandwidths(ui.resolution, device()->resolutionBandwidths());
    ZPanel::offerBandwidths(ui.videoresolution, device()->videoBandwidths());
    const QList<attsetup> attenuators = device()->attenuators();
    // The value is stored as item data because showAttenuation() finds the entry by it and not by
    // its position.
    for (const attsetup &attenuator : attenuators)
        ui.attenuator->addItem(QString::fromUtf8(attenuator.text), attenuator.value);
}

void ZSweepControlWidgetPrivate::fileReadFinished(ushort fileId)
{
    // This file tells which options are installed.
    if (fileId != MarviloxFile::DeviceInformation)
        return;
    // hasFeature() may answer differently now, so the controls are offered anew before the
    // preamplifier's state is shown.
    offerControlsOfFamily();
    showPreamplifier();
}

ZSweepControlWidget::ZSweepControlWidget(QWidget *parent)
    : ZControllerWidget(parent, Qt::blue)
    , d(std::make_unique<ZSweepControlWidgetPrivate>(this))
{
    // Creates the widgets that the calls below work on, so it has to come first.
    d->ui.setupUi(this);
    setDisabled(true);

    limitRangeFields(d->ui, UnboundRangeMaximum, ZFrequency::MHz);
    d->labelRangeFields();
    d->setUpRangeFields();
    d->setUpSampleFields();

    connect(d->ui.profileWidget, &QTreeWidget::itemActivated, this,
            [this](const QTreeWidgetItem *entry) { d->onProfileEntrySelected(entry); });
    // Calls updateProfiles() without a family, which keeps the filter set for the present device.
    connect(ZDataManager::instance(), &ZDataManager::profilesChanged, this, [this] { updateProfiles(); });
}

ZSweepControlWidget::~ZSweepControlWidget()
{
    // A field that has the focus finishes its editing while QWidget destroys it.
    for (const QComboBox *box : {d->ui.comboBoxSampleTime, d->ui.comboBoxSampleCount}) {
        // d is destroyed before QWidget deletes its child widgets. A signal that a field sends
        // that late would reach handlers of this panel that use d.
        box->disconnect(this);
        box->lineEdit()->disconnect(this);
    }
}

bool ZSweepControlWidget::canControl(QObject *object) const
{
    return qobject_cast<ZSweepProcessor *>(object);
}

bool ZSweepControlWidget::setTarget(QObject *object)
{
    // Null passes and unbinds the panel. An object of another type is refused and the present
    // processor stays bound.
    if (object && !canControl(object))
        return false;
    setProcessor(qobject_cast<ZSweepProcessor *>(object));
    return true;
}

QObject *ZSweepControlWidget::target() const
{
    return d->device();
}

QString ZSweepControlWidget::activationToolTip()
{
    // A replay has a device, whose settings are those that the recording was measured with.
    if (d->device() && d->binding.isDeviceType(MarviloxDeviceType::Replay))
        return tr("A recording is being replayed: its settings are shown and cannot be changed");
    return tr("Connect a device to enable this control");
}

void ZSweepControlWidget::enableSweepProfileView(bool enabled)
{
    d->ui.label->setVisible(enabled);
    d->ui.profileWidget->setVisible(enabled);
}

void ZSweepControlWidget::enableProfileEditor(bool enabled)
{
    d->ui.buttonEditor->setVisible(enabled);
}

void ZSweepControlWidget::enableSaveCurrentSettings(bool enabled)
{
    d->ui.buttonSaveProfile->setVisible(enabled);
}

void ZSweepControlWidget::enableBootCalibration(bool enabled)
{
    d->ui.buttonInitCalibration->setVisible(enabled);
}

void ZSweepControlWidget::changeEvent(QEvent *event)
{
    ZControllerWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        d->ui.retranslateUi(this);
        // retranslateUi() renews the texts of the form, while these labels are set by code.
        d->labelRangeFields();
    }
}

// Both arguments are ignored: bind() asks q->processor(), which therefore has to return the new
// processor by the time this is called.
void ZSweepControlWidget::processorChanged(ZSweepProcessor *, ZSweepProcessor *)
{
    d->bind();
}

#include "moc_zsweepcontrolwidget.cpp"
