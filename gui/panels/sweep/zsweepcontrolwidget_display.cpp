// Showing the device's settings. Nothing here pushes a command.

#include "gui/panels/sweep/zsweepcontrolwidget_p.h"

#include "core/device/zmarviloxvariablescache.h"
#include "gui/panels/sweep/zsweepentries_p.h"

#include <QLineEdit>
#include <QScopedValueRollback>

namespace {

constexpr int MaximumRefreshRetries = 10;

/// Those with a control, apart from the range.
constexpr vid_t ShownVariables[] = {
    SV::SweepTime,      SV::SweepFrequencyPoints, SV::Sensor,      SV::SampleProcessing, SV::ResolutionBandwidth,
    SV::VideoBandwidth, SV::AttenuationFactor,    SV::EnableCache, SV::Preamplifier,
};

/// Selects the item that is \a text or begins with it as a word of its own, or else shows \a text without an item.
void showEntry(QComboBox *box, const QString &text)
{
    int index = box->findText(text);
    if (index < 0)
        index = box->findText(text + QLatin1Char(' '), Qt::MatchStartsWith);

    const QSignalBlocker blocker(box);
    box->setCurrentIndex(index);
    box->setEditText(index < 0 ? text : box->itemText(index));
}

} // namespace

void ZSweepControlWidget::displayMarviloxValues()
{
    // Each pass asks the device again for all that is missing, so the answers must not start passes of their own.
    d->refreshRetriesLeft = MaximumRefreshRetries;
    if (d->askingForCache)
        d->cacheChangedWhileAsking = true;
    else if (!d->refreshTimer.isActive())
        d->tryRefresh();
}

void ZSweepControlWidgetPrivate::tryRefresh()
{
    if (isCacheComplete()) {
        showRange();
        for (const vid_t vid : ShownVariables)
            showVariable(vid);
    } else if (device() && refreshRetriesLeft-- > 0) {
        refreshTimer.start();
    }
}

bool ZSweepControlWidgetPrivate::isCacheComplete()
{
    const QScopedValueRollback asking(askingForCache, true);
    const auto ask = [this] { return binding && binding->ensureCached(); };

    // A device without hardware answers inside the call, which has no need to wait then.
    cacheChangedWhileAsking = false;
    return ask() || (cacheChangedWhileAsking && ask());
}

void ZSweepControlWidgetPrivate::variableWritten(vid_t vid, float value)
{
    if (value != UnknownVariableValue) {
        // An undo or a profile changes the sensor without this panel, and the mode has to go along.
        if (vid == SV::Sensor && isLowFrequency())
            showStaticSensorMode(ZSensor::isStatic(variableToInt(value)));
        showVariable(vid);
        return;
    }
    // The write was refused, and the control still shows the user's choice.
    refreshRetriesLeft = MaximumRefreshRetries;
    refreshTimer.start();
}

void ZSweepControlWidgetPrivate::showVariable(vid_t vid)
{
    switch (vid) {
    case SV::StartFrequency:
    case SV::StopFrequency:
    case SV::CenterFrequency:
    case SV::SpanFrequency:
        if (isCacheComplete())
            showRange();
        break;
    case SV::ResolutionBandwidth:
        ui.resolution->setCurrentIndex(intVariable(vid));
        break;
    case SV::VideoBandwidth:
        showChoice(ui.videoresolution, intVariable(vid));
        break;
    case SV::SweepTime:
        setSampleTime(binding.variable(vid));
        break;
    case SV::AttenuationFactor:
        showAttenuation();
        break;
    case SV::Sensor:
        sensorOrDetectorChanged(intVariable(vid));
        break;
    case SV::SampleProcessing:
        if (isLowFrequency())
            showChoice(ui.detectorType, intVariable(vid));
        break;
    case SV::Preamplifier:
        showPreamplifier();
        break;
    case SV::EnableCache:
        ZPanel::setSilently(ui.checkBoxAccellerateSweep, isSwitchedOn(vid));
        break;
    case SV::SweepFrequencyPoints:
        setSampleCount(intVariable(vid));
        break;
    default:
        break;
    }
}

void ZSweepControlWidgetPrivate::showChoice(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    const bool chosen = box->currentIndex() >= 0;
    box->setEnabled(chosen);
    box->setToolTip(chosen ? QString() : ZSweepControlWidget::tr("The analyser does not offer this setting"));
}

void ZSweepControlWidgetPrivate::showRange()
{
    const ZMarviloxVariablesCache *cache = device()->cache();
    ui.start->setSilently(cache->frequency(SV::StartFrequency));
    ui.stop->setSilently(cache->frequency(SV::StopFrequency));
    ui.center->setSilently(cache->frequency(SV::CenterFrequency));
    ui.span->setSilently(cache->frequency(SV::SpanFrequency));
}

void ZSweepControlWidgetPrivate::showAttenuation()
{
    if (const int index = ui.attenuator->findData(intVariable(SV::AttenuationFactor)); index >= 0)
        ui.attenuator->setCurrentIndex(index);
}

void ZSweepControlWidgetPrivate::showPreamplifier()
{
    const bool on = isV4OrLater() && isSwitchedOn(SV::Preamplifier);
    const bool missing = on && !device()->hasFeature(ZMarviloxFeature::Preamplifier);
    ui.checkBoxPreamp->setSilently(on && !missing);

    // The options are known only once the device is initialised.
    if (missing && device()->isInitialized() && !std::exchange(preamplifierResetSent, true))
        device()->setVariable(SV::Preamplifier, 0);
    else if (binding.variable(SV::Preamplifier) == 0)
        preamplifierResetSent = false;
}

void ZSweepControlWidgetPrivate::setSampleTime(float milliseconds)
{
    const bool known = milliseconds != UnknownVariableValue;
    showEntry(ui.comboBoxSampleTime, known ? ZSweepEntries::sampleTimeText(milliseconds) : QString());
}

void ZSweepControlWidgetPrivate::setSampleCount(int count)
{
    if (count > 0) {
        showEntry(ui.comboBoxSampleCount, QString::number(count));
        return;
    }
    // An analyser that does not report the setting, or a recording that lacks it, still shows what it measures.
    const int measured = binding ? binding->trace(ZTrace::Current).size() : 0;
    showEntry(ui.comboBoxSampleCount, measured > 0 ? QString::number(measured) : QString());
}
