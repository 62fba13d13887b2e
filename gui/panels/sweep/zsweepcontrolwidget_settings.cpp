// The user's changes of the range, the timing, the filters and the switches.

#include "gui/panels/sweep/zsweepcontrolwidget_p.h"

#include "graphics/scene/undo/zdevicecommands.h"
#include "gui/panels/sweep/zsweepentries_p.h"
#include "gui/panels/zdevicecontrols.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QRegularExpressionValidator>

using namespace ZMarviloxCommand;

namespace {

/// The program in the analyser's firmware that repeats its power-on calibration.
constexpr float BootCalibrationProgram = 98;

/// Calls \a apply once for each item that is picked and each text that is typed, although the box reports a text that
/// is also an item in both ways.
void onEntry(QComboBox *box, const QObject *context, const std::function<void()> &apply)
{
    // The box must be editable, or there is no line edit to connect to. The modified flag tells
    // the two signals apart: activated() clears it, so an editingFinished() that follows for the
    // same text does nothing. Leaving the field without typing does nothing either.
    QLineEdit *field = box->lineEdit();
    const auto take = [field, apply] {
        // Cleared before apply(), so that a signal raised while the entry is being applied does
        // not take it a second time.
        field->setModified(false);
        apply();
    };
    QObject::connect(box, qOverload<int>(&QComboBox::activated), context, take);
    QObject::connect(field, &QLineEdit::editingFinished, context, [field, take] {
        if (field->isModified())
            take();
    });
}

} // namespace

void ZSweepControlWidgetPrivate::setUpRangeFields()
{
    using Handler = void (ZSweepControlWidgetPrivate::*)(const ZFrequency &);
    // The device is tested here for all four fields, which is why the start and stop handlers use
    // device() without a test of their own.
    const auto wire = [this](const ZFrequencyWidget *field, Handler handler) {
        QObject::connect(field, &ZFrequencyWidget::frequencyChanged, q, [this, handler](const ZFrequency &frequency) {
            if (device())
                (this->*handler)(frequency);
        });
    };
    wire(ui.start, &ZSweepControlWidgetPrivate::onStartFrequencyChanged);
    wire(ui.stop, &ZSweepControlWidgetPrivate::onStopFrequencyChanged);
    wire(ui.center, &ZSweepControlWidgetPrivate::onCenterFrequencyChanged);
    wire(ui.span, &ZSweepControlWidgetPrivate::onSpanFrequencyChanged);
}

void ZSweepControlWidgetPrivate::setUpSampleFields()
{
    // Takes "250", "1,5", "20ms" and "20 ms", but not "-5" or "1.5 s". A line edit doesn't report
    // editingFinished() for text its validator does not accept, so such typing never gets to
    // applySampleTime().
    const QRegularExpression timePattern(QStringLiteral(R"(^\s*\d+((\.|,)\d+)?\s*(ms)?\s*$)"));
    ui.comboBoxSampleTime->setValidator(new QRegularExpressionValidator(timePattern, q));
    // The box would otherwise complete typed text to a matching item, and a typed "2" could turn
    // into "20 ms".
    ui.comboBoxSampleTime->setCompleter(nullptr);
    onEntry(ui.comboBoxSampleTime, q, [this] { applySampleTime(); });

    // With group separators rejected, "1,000" is not read as a thousand, whatever the user's
    // locale.
    QLocale plainDigits = QLocale::c();
    plainDigits.setNumberOptions(QLocale::RejectGroupSeparator);
    // Counts from 1 to 50 may be typed, but sampleCount() raises them to its minimum: "30" becomes
    // 51.
    auto *countValidator = new QIntValidator(1, ZSweepEntries::MaximumSampleCount, q);
    countValidator->setLocale(plainDigits);
    ui.comboBoxSampleCount->setValidator(countValidator);
    ui.comboBoxSampleCount->setCompleter(nullptr);
    onEntry(ui.comboBoxSampleCount, q, [this] { applySampleCount(); });
}

void ZSweepControlWidgetPrivate::onStartFrequencyChanged(const ZFrequency &frequency)
{
    // The device's own unit is what gets pushed, so the frequency is converted from hertz first.
    binding.pushToDevice<SetStartFrequency>(device()->hzToDevice(frequency), CachedValue);
}

void ZSweepControlWidgetPrivate::onStopFrequencyChanged(const ZFrequency &frequency)
{
    binding.pushToDevice<SetStopFrequency>(device()->hzToDevice(frequency), CachedValue);
}

void ZSweepControlWidgetPrivate::onCenterFrequencyChanged(const ZFrequency &frequency)
{
    ZPanel::pushCenterFrequency(device(), frequency, ZSweepControlWidget::tr("Change Center Frequency"));
}

void ZSweepControlWidgetPrivate::onSpanFrequencyChanged(const ZFrequency &frequency)
{
    ZPanel::pushSpanFrequency(device(), frequency, ZSweepControlWidget::tr("Change Span Frequency"));
}

void ZSweepControlWidgetPrivate::applySampleTime()
{
    const QString text = ui.comboBoxSampleTime->currentText().trimmed();
    const std::optional<float> milliseconds = ZSweepEntries::sampleTime(text);
    // A time equal to the cached one pushes nothing, so confirming the field again adds no
    // command.
    if (!milliseconds || !device() || *milliseconds == binding.variable(SV::SweepTime))
        return;

    // Typed forms such as "1,5" or "20ms" lack the exact ending " ms" of the listed texts, so the
    // parsed time is put through setSampleTime() before it is pushed.
    if (!text.endsWith(QLatin1String(" ms")))
        setSampleTime(*milliseconds);
    binding.pushToDevice<SetSweepTime>(*milliseconds, CachedValue);
}

void ZSweepControlWidgetPrivate::applySampleCount()
{
    const int count = ZSweepEntries::sampleCount(ui.comboBoxSampleCount->currentText());
    const int cached = intVariable(SV::SweepFrequencyPoints);
    // The old value is explicit because it has to be a usable count: a cached 0 becomes 51, and
    // 200 stays 200. A negative cached value is no count at all, so CachedValue is passed instead.
    const int oldCount = cached < 0 ? CachedValue : qMax(cached, ZSweepEntries::DefaultSampleCount);
    binding.pushToDevice<SetSweepFrequencyPoints>(count, oldCount);
}

void ZSweepControlWidget::on_resolution_activated(int index)
{
    // The row number itself is the value sent, so the order of the list's entries matters. The
    // attenuator below sends its item's data instead.
    d->binding.pushToDevice<SetResolutionBandwidth>(index, CachedValue);
}

void ZSweepControlWidget::on_videoresolution_activated(int index)
{
    d->binding.pushToDevice<SetVideoBandwidth>(index, CachedValue);
}

void ZSweepControlWidget::on_attenuator_activated(int index)
{
    d->binding.pushToDevice<SetAttenuationFactor>(d->ui.attenuator->itemData(index).toInt(), CachedValue);
}

void ZSweepControlWidget::on_checkBoxAccellerateSweep_toggled(bool checked)
{
    if (ZMarviloxDevice *device = d->device()) {
        // Set on the device directly, not pushed as a command. The sweep is reset afterwards, so
        // that it starts over with the new setting in place.
        device->setVariable(SV::EnableCache, float(checked));
        device->resetSweep();
    }
}

void ZSweepControlWidget::on_buttonInitCalibration_clicked()
{
    // Writing the program's number to the variable is what starts it; on other devices the click
    // does nothing.
    if (d->isV4OrLater())
        d->device()->setVariable(SV::RunProgram, BootCalibrationProgram);
}
