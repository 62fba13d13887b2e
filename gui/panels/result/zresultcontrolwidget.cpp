#include "gui/panels/result/zresultcontrolwidget.h"
#include "ui_zresultcontrolwidget.h"

#include "core/device/zmarviloxvariablescache.h"
#include "gui/panels/result/zresultreadout_p.h"
#include "gui/panels/zdevicecontrols.h"
#include "gui/panels/zprocessorbinding.h"

#include <QEvent>
#include <QHeaderView>
#include <QScopedValueRollback>

#include <cmath>

using namespace ZResultReadout;

namespace {

enum Column : int { ValueColumn, UnitColumn };

constexpr double DefaultScaleLevel = 10;
constexpr double ResultWidthShare = 0.9;
constexpr int MinimumResultWidth = 10;
constexpr int GainDecimals = 2;

QString nothingYetText()
{
    return QStringLiteral("-");
}

} // namespace

class ZResultControlWidgetPrivate
{
public:
    explicit ZResultControlWidgetPrivate(ZResultControlWidget *panel)
        : q(panel)
        , binding(panel, [this] { bind(); })
    {
    }

    void bind();
    void withdrawFromAverage();
    void variableChanged(vid_t vid, float value);
    void setSensor(int sensor);
    void refreshListWidgetItems();
    void refreshMeasureUnitComboBox();
    void onMeasureUnitChanged(const emu_entry *unit);

    void onMeasurementData(const ZMeasurementValue &value);
    void sweepFinished();
    void showChosenTrace();
    void showPeak();
    ZTrace::Id chosenTrace() const;
    void calculateResults(const ZMeasurementValue &peak);
    void showCalibration(const ZMeasurementValue &peak);
    void showNoPeak(const QString &text);
    void scaleResultLabel();

    ZResultControlWidget *const q;
    Ui_ZResultControlWidget ui;
    ZProcessorBinding binding;
    double scaleLevel = DefaultScaleLevel;
    /// The ids of the units in the rows of the table and of the unit list.
    QList<int> units;
    /// Since the correction changed, no sweep has come: the traces hold levels of the correction before.
    bool awaitingSweep = false;
    bool withdrawing = false;
};

void ZResultControlWidgetPrivate::bind()
{
    withdrawFromAverage();
    ZSweepProcessor *processor = q->processor();
    binding.reset(processor);
    if (processor) {
        binding << QObject::connect(processor, &ZSweepProcessor::sweepFinished, q, [this] { sweepFinished(); })
                << QObject::connect(processor, qOverload<ZMeasurementValue &>(&ZSweepProcessor::measurementData), q,
                                    [this](const ZMeasurementValue &value) { onMeasurementData(value); })
                << QObject::connect(processor, &ZSweepProcessor::displayUnitChanged, q,
                                    [this](const emu_entry *unit) { onMeasureUnitChanged(unit); })
                << QObject::connect(processor, &ZSweepProcessor::traceRestarted, q,
                                    [this](int trace) {
                                        if (trace == chosenTrace() && q->isVisible() && !withdrawing)
                                            showPeak();
                                    })
                // A figure measured through another antenna or cable is none of the field through this one.
                << QObject::connect(processor, &ZSweepProcessor::correctionChanged, q, [this] {
                       awaitingSweep = true;
                       showNoPeak(nothingYetText());
                   });
    }
    awaitingSweep = false;

    if (binding.isDeviceType(MarviloxDeviceType::NF)) {
        binding << QObject::connect(processor->cache(), &ZMarviloxVariablesCache::variableChanged, q,
                                    [this](vid_t vid, float, float value) { variableChanged(vid, value); });
        setSensor(variableToInt(binding.variable(SV::Sensor)));
    } else {
        setSensor(NoSensor);
    }
    refreshMeasureUnitComboBox();

    ui.editCursorFreq->setText(nothingYetText());
    ui.editCursorValue->setText(nothingYetText());
    showNoPeak(nothingYetText());
    q->setEnabled(processor);
}

void ZResultControlWidgetPrivate::withdrawFromAverage()
{
    // Withdrawing restarts the average, which the panel leaves alone as it unbinds or goes.
    const QScopedValueRollback<bool> withdraw(withdrawing, true);
    if (binding)
        binding->setEnableTraceAverage(false, q);
}

void ZResultControlWidgetPrivate::variableChanged(vid_t vid, float value)
{
    if (vid == SV::Sensor && value != UnknownVariableValue)
        setSensor(variableToInt(value));
}

void ZResultControlWidgetPrivate::setSensor(int sensor)
{
    if (const QList<int> suitable = unitsForSensor(sensor); suitable != units) {
        units = suitable;
        refreshListWidgetItems();
        refreshMeasureUnitComboBox();
    }
}

void ZResultControlWidgetPrivate::refreshListWidgetItems()
{
    ui.tableWidgetResult->setRowCount(units.size());
    for (int row = 0; row < units.size(); ++row) {
        auto *value = new QTableWidgetItem;
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui.tableWidgetResult->setItem(row, ValueColumn, value);
        ui.tableWidgetResult->setItem(row, UnitColumn, new QTableWidgetItem);
    }
    ui.tableWidgetResult->resizeRowsToContents();
}

void ZResultControlWidgetPrivate::refreshMeasureUnitComboBox()
{
    ZPanel::offerUnits(ui.comboBoxUnit, units);
    ui.comboBoxUnit->setCurrentIndex(qMax(0, units.indexOf(binding.displayUnit())));
}

void ZResultControlWidgetPrivate::onMeasureUnitChanged(const emu_entry *unit)
{
    ui.comboBoxUnit->setCurrentIndex(unit ? units.indexOf(unit->id) : -1);
    // The peak in another unit may lie at another frequency.
    if (q->isVisible())
        showChosenTrace();
}

void ZResultControlWidgetPrivate::onMeasurementData(const ZMeasurementValue &value)
{
    if (!binding.device())
        return;
    const QString frequency = cursorText(value.frequency, binding->cache()->frequency(SV::SpanFrequency));
    if (frequency == ui.editCursorFreq->text() && !binding->isTimeDomainMode())
        return;
    ui.editCursorFreq->setText(frequency);
    // A level that is no number, as a damaged recording holds beside a carrier, would read "nan dBm".
    const ZMeasurementValue shown = value.convertTo(binding.displayUnit());
    ui.editCursorValue->setText(std::isnan(shown.value) ? noValueText() : shown.formatValueString(true));
}

void ZResultControlWidgetPrivate::sweepFinished()
{
    awaitingSweep = false;
    if (q->isVisible())
        showChosenTrace();
}

/// The peak of the trace chosen, as it is now. Shown at each sweep, and also where another trace or unit is chosen or
/// the panel is shown again, as in a replay that has ended or paused no sweep would follow: the figure of the trace or
/// the sweep before would stand under the choice.
void ZResultControlWidgetPrivate::showChosenTrace()
{
    if (!binding)
        return;
    binding->setEnableTraceAverage(chosenTrace() == ZTrace::Average, q);
    showPeak();
}

void ZResultControlWidgetPrivate::showPeak()
{
    if (!binding)
        return;
    const ZSweep &points = binding->trace(chosenTrace());
    if (points.isEmpty() || awaitingSweep) {
        showNoPeak(nothingYetText());
        return;
    }
    const std::optional<ZMeasurementValue> peak = findPeak(points, binding.displayUnit());
    if (!peak) {
        showNoPeak(noValueText());
        return;
    }
    calculateResults(*peak);
    scaleResultLabel();
    ui.labelFrequencyValue->setText(peak->frequency.formatString());
    showCalibration(*peak);
}

ZTrace::Id ZResultControlWidgetPrivate::chosenTrace() const
{
    constexpr ZTrace::Id Choices[] = {ZTrace::Current, ZTrace::Maximum, ZTrace::Average};
    return Choices[qMax(0, ui.comboBoxTrace->currentIndex())];
}

void ZResultControlWidgetPrivate::calculateResults(const ZMeasurementValue &peak)
{
    const int displayRow = qMax(0, units.indexOf(binding.displayUnit()));
    for (int row = 0; row < units.size(); ++row) {
        const LevelText text = levelText(peak.convertTo(units.at(row)).value, units.at(row), scaleLevel);
        ui.tableWidgetResult->item(row, ValueColumn)->setText(text.number);
        ui.tableWidgetResult->item(row, UnitColumn)->setText(text.unit);
        if (row == displayRow)
            ui.labelResult->setText(QStringLiteral("%1 %2").arg(text.number, text.unit));
    }
}

void ZResultControlWidgetPrivate::showCalibration(const ZMeasurementValue &peak)
{
    const auto show = [](QLabel *label, const QString &format, double gain) {
        label->setText(format.arg(gain, 0, 'f', GainDecimals));
    };
    const ZFrequency &frequency = peak.frequency;
    const QString decibels = QStringLiteral("%L1 dB");
    // The gain that the result went through. In a replay the gains recorded with the sweeps stand in for an antenna
    // table that is not installed here, where the table would give none; a probe's factor is no antenna gain.
    const double antennaGain = peak.isProbeValue() || !std::isfinite(peak.antennaGain)
                                 ? binding->antenna().valueAt(frequency)
                                 : peak.antennaGain;
    show(ui.labelAntennaValue, QStringLiteral("%L1 dBi"), antennaGain);
    show(ui.labelCableValue, decibels, binding->cable().valueAt(frequency));
    show(ui.labelAttenuatorValue, decibels, std::abs(binding->attenuator().valueAt(frequency)));
    show(ui.labelPreamplifierValue, decibels, std::abs(binding->preamlifier().valueAt(frequency)));
}

void ZResultControlWidgetPrivate::showNoPeak(const QString &text)
{
    for (QLabel *label : {ui.labelResult, ui.labelFrequencyValue, ui.labelAntennaValue, ui.labelCableValue,
                          ui.labelAttenuatorValue, ui.labelPreamplifierValue})
        label->setText(text);
    for (int row = 0; row < units.size(); ++row) {
        ui.tableWidgetResult->item(row, ValueColumn)->setText(text);
        ui.tableWidgetResult->item(row, UnitColumn)->setText(emu_name(units.at(row)));
    }
}

void ZResultControlWidgetPrivate::scaleResultLabel()
{
    // Blown up to the width of the panel, a dash would only take the room of the other controls.
    const QString text = ui.labelResult->text();
    if (!ui.groupBoxResult->isVisible() || text == nothingYetText() || text == noValueText())
        return;

    const int groupWidth = ui.groupBoxResult->width();
    const int room = qMax(MinimumResultWidth, int(ResultWidthShare * groupWidth));
    ui.labelResult->setFont(fittedFont(ui.labelResult->font(), text, room));
    q->setMinimumWidth(groupWidth);
}

ZResultControlWidget::ZResultControlWidget(QWidget *parent)
    : ZProcessorPanel(parent, Qt::yellow)
    , d(std::make_unique<ZResultControlWidgetPrivate>(this))
{
    d->ui.setupUi(this);
    d->ui.tableWidgetResult->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    d->ui.groupBoxResultList->hide();
    connect(d->ui.comboBoxTrace, qOverload<int>(&QComboBox::activated), this, [this] { d->showChosenTrace(); });
    setDisabled(true);
}

ZResultControlWidget::~ZResultControlWidget()
{
    d->withdrawFromAverage();
}

bool ZResultControlWidget::setTarget(QObject *object)
{
    setProcessor(qobject_cast<ZSweepProcessor *>(object));
    return processor();
}

QString ZResultControlWidget::activationToolTip()
{
    return tr("Connect a device to enable this control");
}

double ZResultControlWidget::resultScaleLevel() const
{
    return d->scaleLevel;
}

void ZResultControlWidget::setResultScaleLevel(double level)
{
    d->scaleLevel = level;
}

void ZResultControlWidget::changeEvent(QEvent *event)
{
    ZControllerWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        d->ui.retranslateUi(this);
}

void ZResultControlWidget::showEvent(QShowEvent *event)
{
    ZProcessorPanel::showEvent(event);
    // While hidden the panel follows no sweep.
    d->showChosenTrace();
}

void ZResultControlWidget::resizeEvent(QResizeEvent *)
{
    if (d->ui.groupBoxResult->isEnabled())
        d->scaleResultLabel();
}

void ZResultControlWidget::processorChanged(ZSweepProcessor *, ZSweepProcessor *)
{
    d->bind();
}

void ZResultControlWidget::on_comboBoxUnit_activated(int index)
{
    d->binding.setDisplayUnit(d->units.value(index, ZUnit::Invalid));
}

#include "moc_zresultcontrolwidget.cpp"
