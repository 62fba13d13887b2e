/*
 * Links the widgets of the calibration panel with a processor in both directions. What the user
 * picks or types goes to the processor at once; its signals bring the widgets up to date by ways
 * that do not send the value back. The table lists are handled by one choice object per group box,
 * over which the refilling, showing and range checks loop. Device settings are watched as well
 * while a processor is bound, so that a matrix in use can be compared with them after a short
 * delay.
 */
#include "gui/panels/calibration/zcalibrationcontrolwidget_p.h"

#include "core/device/zmarviloxvariablescache.h"
#include "core/device/zsettingbounds.h"
#include "data/registry/zdatamanager.h"
#include "gui/editors/calibration/zcalibrationeditorwindow.h"

namespace {

constexpr double SliderStepsPerDecibel = 10.0;
/// After the last of a burst of changes, as the device's settings come in one by one at a start or with a profile.
constexpr int MismatchCheckDelayMs = 250;

} // namespace

ZCalibrationControlWidgetPrivate::ZCalibrationControlWidgetPrivate(ZCalibrationControlWidget *panel)
    : q(panel)
    , processor(panel, [panel] { panel->processorChanged(nullptr, nullptr); })
{
    noiseWait.setSingleShot(true);
    QObject::connect(&noiseWait, &QTimer::timeout, q, [this] { finishNoiseWait(); });
    // Starting a running timer begins its interval anew, so a burst of changes leads to one check,
    // 250 ms after the last.
    mismatchCheck.setSingleShot(true);
    mismatchCheck.setInterval(MismatchCheckDelayMs);
    QObject::connect(&mismatchCheck, &QTimer::timeout, q, [this] { warnOfMismatchOnce(); });
}

void ZCalibrationControlWidgetPrivate::setUpChoices()
{
    const auto add = [this](ZGroupBox *group, QComboBox *box, QAbstractButton *exportButton,
                            const QVector<ZCalibrationData::CalibrationType> &types) {
        const ZCalibrationChoice choice(group, box, types);
        choices.push_back(choice);
        // activated() comes from the user alone. currentIndexChanged() would also fire while
        // refill() empties and fills the box, and would write half-made selections to the
        // processor.
        QObject::connect(box, qOverload<int>(&QComboBox::activated), q,
                         [this, choice] { choice.apply(processor.get()); });
        QObject::connect(exportButton, &QAbstractButton::clicked, q, [choice] { choice.exportCalibrationData(); });
    };
    // The order counts: with both on the processor the antenna is the one shown, and export looks
    // up antennas only.
    add(ui.groupBoxAntenna, ui.comboBoxAntenna, ui.buttonExportAntenna,
        {ZCalibrationData::Antenna, ZCalibrationData::Probe});
    add(ui.groupBoxCable, ui.comboBoxCable, ui.buttonExportCable, {ZCalibrationData::Cable});
    add(ui.groupBoxAttenuator, ui.comboBoxAttenuator, ui.buttonExportAttenuator, {ZCalibrationData::Attenuator});
    add(ui.groupBoxPreamplifier, ui.comboBoxPreamplifier, ui.buttonExportPreamplifier,
        {ZCalibrationData::Preamplifier});
}

void ZCalibrationControlWidgetPrivate::connectProcessor()
{
    using Panel = ZCalibrationControlWidget;
    const auto on = [this](auto signal, auto slot) { processor << QObject::connect(processor.get(), signal, q, slot); };
    on(&ZSweepProcessor::calibrationChanged, &Panel::displayProcessorValues);
    on(&ZSweepProcessor::boundaryChanged, &Panel::processorBoundaryChanged);
    on(&ZSweepProcessor::imageSuppressionChanged, &Panel::onImageSuppressionChanged);
    on(qOverload<>(&ZSweepProcessor::deviceChanged), [this] { watchDeviceSettings(); });
    // deviceChanged() tells of later devices only; the present one needs this call.
    watchDeviceSettings();
}

void ZCalibrationControlWidgetPrivate::watchDeviceSettings()
{
    // Another device can mean another cache, and the old one must no longer start the check.
    cacheConnections.clear();
    ZMarviloxVariablesCache *cache = processor ? processor->cache() : nullptr;
    if (!cache)
        return;
    // A matrix corrects by the settings that it was made with: one changed while it is on, as by choosing a profile,
    // would have it correct by another figure without a word.
    cacheConnections << QObject::connect(cache, &ZMarviloxVariablesCache::variableChanged, q, [this](vid_t vid) {
        if (isMatrixSetting(vid) && processor && processor->levelCalibrationEnabled())
            mismatchCheck.start();
    });
}

void ZCalibrationControlWidgetPrivate::enableControls()
{
    const std::initializer_list<QWidget *> needProcessor = {
        ui.spinCalibration, ui.sliderCalibration, ui.displaySweepButton, ui.maximumSweepButton, ui.averageSweepButton};
    for (QWidget *control : needProcessor)
        control->setEnabled(bool(processor));
    // Stays off during a running noise wait, so that a second one cannot be started.
    ui.noiseCalibrationButton->setEnabled(noiseCalibratedDevice() && !noiseWait.isActive());
}

/// Silently, or the slider would round the offset to its own steps.
void ZCalibrationControlWidgetPrivate::showOffsetOnSlider()
{
    // The cast cuts off: 2.57 dB becomes step 25. Were that signalled, the slider's slot would
    // write 2.5 back to the spin box.
    ZPanel::setSilently(ui.sliderCalibration, int(ui.spinCalibration->value() * SliderStepsPerDecibel));
}

ZCalibrationControlWidget::ZCalibrationControlWidget(QWidget *parent)
    : ZProcessorPanel(parent, Qt::green)
    , d(std::make_unique<ZCalibrationControlWidgetPrivate>(this))
{
    d->ui.setupUi(this);
    d->ui.spinCalibration->setRange(-ZSettingBounds::MaximumManualOffset, ZSettingBounds::MaximumManualOffset);
    d->ui.sliderCalibration->setRange(int(-ZSettingBounds::MaximumManualOffset * SliderStepsPerDecibel),
                                      int(ZSettingBounds::MaximumManualOffset * SliderStepsPerDecibel));
    // After setupUi(), which creates the widgets, and before the lists are filled, as that loops
    // over the choices.
    d->setUpChoices();
    d->enableControls();

    resetCalibrationEntries(ZCalibrationData::AnyType);
    connect(ZDataManager::instance(), &ZDataManager::calibrationDataChanged, this,
            &ZCalibrationControlWidget::resetCalibrationEntries);
    setDisabled(false);
}

ZCalibrationControlWidget::~ZCalibrationControlWidget() = default;

bool ZCalibrationControlWidget::setTarget(QObject *object)
{
    // Null passes and unbinds the panel; a foreign object leaves it on its present processor.
    if (object && !canControl(object))
        return false;
    setProcessor(qobject_cast<ZSweepProcessor *>(object));
    // Also for the same processor again, which may have another device by now.
    d->enableControls();
    return true;
}

QString ZCalibrationControlWidget::activationToolTip()
{
    return tr("Connect a device to enable this control");
}

void ZCalibrationControlWidget::changeEvent(QEvent *event)
{
    ZControllerWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        d->ui.retranslateUi(this);
}

void ZCalibrationControlWidget::processorChanged(ZSweepProcessor * /*previous*/, ZSweepProcessor *current)
{
    d->processor.reset(current);
    // Needed here because without a new processor the method returns before watchDeviceSettings()
    // would do it.
    d->cacheConnections.clear();
    // Before the panel follows the processor, or the first table that it takes would clear the other choices.
    resetCalibrationEntries(ZCalibrationData::AnyType);
    displayProcessorValues();
    d->enableControls();
    if (!current)
        return;

    d->connectProcessor();
    d->showMatrixName();
    // Last, because it can show a warning.
    d->ui.checkMatrix->setChecked(current->levelCalibrationEnabled());
}

void ZCalibrationControlWidget::resetCalibrationEntries(ZCalibrationData::CalibrationType type)
{
    for (const ZCalibrationChoice &choice : d->choices) {
        if (choice.offers(type))
            choice.refill(processor());
    }
}

void ZCalibrationControlWidget::displayProcessorValues()
{
    // Runs after the panel's own writes too. show() and setSilently() do not signal a user's
    // change, so there is no loop.
    for (const ZCalibrationChoice &choice : d->choices)
        choice.show(processor());

    // Setting the same value again would rewrite the text under the hands of a user who is typing.
    const double offset = processor() ? processor()->manualCalibration() : 0.0;
    if (offset != d->ui.spinCalibration->value())
        ZPanel::setSilently(d->ui.spinCalibration, offset);
    // A silent change of the spin box does not reach its slot, which would otherwise move the
    // slider.
    d->showOffsetOnSlider();
}

void ZCalibrationControlWidget::processorBoundaryChanged()
{
    for (const ZCalibrationChoice &choice : d->choices)
        choice.validateCalibrationRange(processor());
}

void ZCalibrationControlWidget::on_spinCalibration_valueChanged(double value)
{
    d->showOffsetOnSlider();
    if (processor())
        processor()->setManualCalibration(value);
}

void ZCalibrationControlWidget::on_sliderCalibration_valueChanged(int value)
{
    // The spin box passes it on to the processor: step 25 becomes 2.5 dB there.
    d->ui.spinCalibration->setValue(value / SliderStepsPerDecibel);
}

void ZCalibrationControlWidget::on_buttonEditor_clicked()
{
    // Without a parent the window can outlive the panel, and it deletes itself on closing.
    auto *editor = new ZCalibrationEditorWindow;
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->show();
}

#include "moc_zcalibrationcontrolwidget.cpp"
