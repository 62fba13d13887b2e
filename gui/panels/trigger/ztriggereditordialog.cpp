/*
 * Edits one trigger through a form. updateDialog() fills the widgets from the trigger, and
 * updateTrigger() writes them back once an accepting button is clicked; in between, the widgets
 * hold the edits. The reference sweep has no widget, so m_referenceSweep carries it from filling
 * to writing. storeThreshold() serves both the writing and the warning that a trigger can't fire,
 * so that the two judge the same threshold. Both frequency fields count in m_frequencyUnit, which
 * has to be set before the trigger is shown.
 */
#include "gui/panels/trigger/ztriggereditordialog.h"
#include "gui/zguilogging_p.h"
#include "ui_ztriggereditordialog.h"

#include "core/device/zmarviloxdevice.h"
#include "core/processing/limits/zlimit.h"
#include "core/processing/ztrace.h"
#include "data/registry/zdatamanager.h"
#include "graphics/scene/traces/zspectrumprocessortrace.h"
#include "gui/editors/triggers/ztriggeractiondialog.h"
#include "gui/widgets/zwidgetutil.h"

#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

namespace {

/// The restart time-outs of the choices without a time. Any negative number stands for a single shot.
constexpr int ManualRestart = -100;
// A timer set to 0 is stored as the same number, so it comes back as the immediate choice.
constexpr int ImmediateRestart = 0;

// The rows of comboTriggerType, in the order of the form. The choice is read and set by index, so
// reordering the list there would swap the two comparisons.
enum ComparisonRow : int { Above = 0, Below = 1 };

// Keeps an action's data in its row; the type is kept only as the text of the row.
constexpr int ActionDataRole = Qt::UserRole;

/// The traces that a trigger can watch, in the order of the list. Each row holds its trace id.
constexpr int WatchedTraces[] = {ZTrace::Current, ZTrace::Maximum, ZTrace::Average, ZTrace::Minimum};

} // namespace

ZTriggerEditorDialog::ZTriggerEditorDialog(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui_ZTriggerEditorWidget>())
{
    // This also connects the on_..._clicked() slots by name, so renaming a button or its slot
    // breaks the link without a compile error.
    m_ui->setupUi(this);
    // The rows start without text and get it from nameTraces(), which can run again after a change
    // of language while ids and selection stay.
    for (const int id : WatchedTraces)
        m_ui->comboTrace->addItem(QString(), id);
    nameTraces();
    for (const emu_entry &unit : EMU_TABLE_UNITS)
        m_ui->comboValueUnit->addItem(unit.name.toString(), unit.id);
    setFrequencyUnit(m_frequencyUnit);

    connect(m_ui->buttonBox, &QDialogButtonBox::clicked, this, &ZTriggerEditorDialog::dialogAction);
    for (const QRadioButton *choice : {m_ui->radioValue, m_ui->radioLimit, m_ui->radioReference})
        connect(choice, &QRadioButton::toggled, this, &ZTriggerEditorDialog::showWhetherItCanFire);
    for (const QComboBox *box : {m_ui->comboValueUnit, m_ui->comboLimit})
        connect(box, &QComboBox::currentTextChanged, this, &ZTriggerEditorDialog::showWhetherItCanFire);
    // The form has to contain an Apply button, because button() returns null for one that the box
    // lacks.
    m_ui->buttonBox->button(QDialogButtonBox::Apply)->setDefault(true);
    updateDialog();
}

// Defaulted here because the header only declares Ui_ZTriggerEditorWidget, and the unique_ptr
// needs the complete type to delete it.
ZTriggerEditorDialog::~ZTriggerEditorDialog() = default;

void ZTriggerEditorDialog::setTrigger(const ZTrigger &edited)
{
    trigger = edited;
    updateDialog();
}

void ZTriggerEditorDialog::setDeviceType(MarviloxDeviceType type)
{
    const bool lowFrequency = type == MarviloxDeviceType::NF;
    setFrequencyUnit(lowFrequency ? ZFrequency::kHz : ZFrequency::MHz);
    selectUnit(lowFrequency ? ZUnit::Dbm : ZUnit::Volt);
}

void ZTriggerEditorDialog::adaptTo(const ZMarviloxDevice &device)
{
    setDeviceType(device.isDeviceType(MarviloxDeviceType::NF) ? MarviloxDeviceType::NF : MarviloxDeviceType::HF);
    setMeasuredUnit(device.measureUnit());
}

void ZTriggerEditorDialog::setMeasuredUnit(const emu_entry *unit)
{
    m_measuredUnit = unit ? unit->id : ZUnit::Invalid;
    showWhetherItCanFire();
}

QString ZTriggerEditorDialog::neverFiresText(const ZTrigger &trigger, int measuredUnit)
{
    if (!emu_find(measuredUnit) || trigger.comparesLevelsIn(measuredUnit))
        return {};
    //: %1 is the unit of the measured levels, such as "T", %2 that of the threshold, such as "dBm".
    return tr("The levels measured in %1 do not convert into %2: this trigger never fires.")
        .arg(emu_name(measuredUnit), emu_name(trigger.thresholdUnit()));
}

// An analyser of the low frequencies starts the unit list at dBm, in which none of its fields can be compared.
void ZTriggerEditorDialog::showWhetherItCanFire()
{
    // A temporary trigger takes the threshold on show, so the check uses what Apply would store
    // without writing into the edited trigger.
    ZTrigger shown;
    storeThreshold(shown);
    const QString text = neverFiresText(shown, m_measuredUnit);
    m_ui->labelNeverFires->setText(text);
    m_ui->labelNeverFires->setVisible(!text.isEmpty());
}

void ZTriggerEditorDialog::showEvent(QShowEvent *event)
{
    // Spontaneous events come from the window system, as when a minimised window is restored. The
    // focus then stays where the user left it.
    if (!event->spontaneous())
        selectLabel();
    QDialog::showEvent(event);
}

void ZTriggerEditorDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // This covers only the texts of the form; the trace names are set by code and have to be
        // renewed separately.
        m_ui->retranslateUi(this);
        nameTraces();
    }
}

void ZTriggerEditorDialog::dialogAction(QAbstractButton *button)
{
    switch (const auto role = m_ui->buttonBox->standardButton(button)) {
    case QDialogButtonBox::Ok:
    case QDialogButtonBox::Yes:
    case QDialogButtonBox::Apply:
        // The trigger has to be complete before accept(), because the caller reads it as soon as
        // exec() returns.
        updateTrigger();
        accept();
        break;
    case QDialogButtonBox::No:
    case QDialogButtonBox::Abort:
    case QDialogButtonBox::Cancel:
        reject();
        break;
    case QDialogButtonBox::Discard:
    case QDialogButtonBox::Reset:
        // The form reaches the trigger only through the accepting buttons, so filling it again
        // drops the pending edits and leaves the dialog open. The box that enables the trigger
        // keeps its state.
        updateDialog();
        break;
    default:
        qCDebug(lcGui, "Warning: button type %d not handled in function %s", int(role), Q_FUNC_INFO);
    }
}

void ZTriggerEditorDialog::updateDialog()
{
    m_ui->editLabel->setText(trigger.label().isEmpty() ? tr("New Trigger") : trigger.label());
    // A trace without a row leaves none selected.
    m_ui->comboTrace->setCurrentIndex(m_ui->comboTrace->findData(trigger.assignedTrace()));
    showThreshold();
    m_ui->comboTriggerType->setCurrentIndex(trigger.isMatchLessThan() ? Below : Above);

    m_ui->checkFrequencyRestrictions->setChecked(trigger.isMatchFrequency());
    m_ui->editStartFreq->setValue(trigger.startFrequency().floatValue(m_frequencyUnit));
    m_ui->editStopFreq->setValue(trigger.stopFrequency().floatValue(m_frequencyUnit));

    showRestart();
    m_ui->checkDisableSweep->setChecked(trigger.isDisableSweep());

    m_ui->listWidget->clear();
    for (const ZTriggerAction &action : qAsConst(trigger.actions()))
        appendAction(action);

    selectLabel();
}

void ZTriggerEditorDialog::showThreshold()
{
    m_ui->editValue->setValue(trigger.value());
    selectUnit(trigger.measureUnit() ? trigger.measureUnit()->id : ZUnit::Dbm);
    showLimits();
    // Stored before a radio button is checked below, because the button's signal runs
    // storeThreshold(), which reads this sweep.
    m_referenceSweep = trigger.reference();

    // A reference takes precedence over a limit, and a limit over the plain value, if the trigger
    // has more than one.
    if (!m_referenceSweep.isEmpty())
        m_ui->radioReference->setChecked(true);
    else if (trigger.limit())
        m_ui->radioLimit->setChecked(true);
    else
        m_ui->radioValue->setChecked(true);
    // The signals of the widgets may have run this check on a half-filled form, and none is sent
    // where only the sweep has changed. This last call settles the text.
    showWhetherItCanFire();
}

void ZTriggerEditorDialog::showLimits()
{
    QComboBox *box = m_ui->comboLimit;
    // Clearing the box loses the selection, so the name is kept to restore the user's choice when
    // the trigger has no limit of its own.
    const QString previous = box->currentText();
    box->clear();
    box->addItems(ZDataManager::instance()->getLimitNames());

    // A limit that the registry does not list gives -1 from findText(), which leaves no row
    // selected.
    if (trigger.limit())
        box->setCurrentIndex(box->findText(trigger.limit()->name()));
    else
        box->setCurrentText(previous);
}

void ZTriggerEditorDialog::showRestart()
{
    // The negative time-out of a single shot lands here too and is clamped to the range of the
    // spin box. It does no harm, as the field is read back only while radioRestartTimer is
    // checked.
    m_ui->editRestartTimer->setValue(trigger.restartTimeout());
    if (trigger.isSingleShot())
        m_ui->radioRestartManual->setChecked(true);
    else if (trigger.restartTimeout() == ImmediateRestart)
        m_ui->radioRestartAuto->setChecked(true);
    else
        m_ui->radioRestartTimer->setChecked(true);
}

void ZTriggerEditorDialog::updateTrigger()
{
    const auto frequencyIn = [this](const QDoubleSpinBox *box) {
        return frequencyFromField(box->value(), box->decimals(), m_frequencyUnit);
    };

    trigger.setLabel(m_ui->editLabel->text());
    storeThreshold(trigger);
    trigger.setMatchLessThan(m_ui->comboTriggerType->currentIndex() == Below);
    trigger.setMatchFrequency(m_ui->checkFrequencyRestrictions->isChecked());
    trigger.setStartFrequency(frequencyIn(m_ui->editStartFreq));
    trigger.setStopFrequency(frequencyIn(m_ui->editStopFreq));
    trigger.setRestartTimeout(chosenRestartTimeout());
    trigger.setDisableSweep(m_ui->checkDisableSweep->isChecked());
    storeActions();

    // Assigning the trace also clears the hits and disables the trigger.
    const QVariant traceId = m_ui->comboTrace->currentData();
    // With no row selected, because the list lacks the watched trace, the trigger is given its own
    // trace again.
    trigger.assignTrace(traceId.isValid() ? traceId.toInt() : trigger.assignedTrace());
    // Has to follow assignTrace(), which would undo it.
    trigger.setEnabled(m_ui->checkEnableTrigger->isChecked());
}

/// As the legend and the trace list name them.
void ZTriggerEditorDialog::nameTraces()
{
    for (int row = 0; row < m_ui->comboTrace->count(); ++row)
        m_ui->comboTrace->setItemText(row, ZSpectrumProcessorTrace::traceName(m_ui->comboTrace->itemData(row).toInt()));
}

// Exactly one source applies. The limit stays null and the reference empty unless their radio
// button is checked, and the value is 0 unless radioValue is.
void ZTriggerEditorDialog::storeThreshold(ZTrigger &target) const
{
    const ZLimit *limit = m_ui->radioLimit->isChecked()
                            ? ZDataManager::instance()->getLimitForName(m_ui->comboLimit->currentText())
                            : nullptr;
    const ZSweep reference =
        m_ui->radioReference->isChecked() ? m_referenceSweep : ZSweep(ZSweep::NoGroup, ZSweep::TraceBaseLevel);

    // The unit of the list counts only for a plain value or an empty reference. With dBm selected
    // there and a limit in volts chosen, the threshold is stored in volts.
    int unit = m_ui->comboValueUnit->currentData().toInt();
    if (limit)
        unit = limit->measureUnit();
    else if (!reference.isEmpty())
        unit = reference.first().unit;

    target.setLimit(limit);
    target.setReference(reference);
    target.setValue(m_ui->radioValue->isChecked() ? m_ui->editValue->value() : 0.0);
    target.setMeasureUnit(emu_find(unit));
}

// A timer at 5 gives 5, the automatic restart gives 0 and the manual one -100, which showRestart()
// maps back to the same buttons.
int ZTriggerEditorDialog::chosenRestartTimeout() const
{
    if (m_ui->radioRestartTimer->isChecked())
        return m_ui->editRestartTimer->value();
    return m_ui->radioRestartAuto->isChecked() ? ImmediateRestart : ManualRestart;
}

void ZTriggerEditorDialog::storeActions()
{
    const QStringList names = ZTriggerAction::actionNames();
    // The list is rebuilt from the rows; without this, each Apply would append the actions once
    // more.
    trigger.actions().clear();
    for (int row = 0; row < m_ui->listWidget->count(); ++row) {
        const QListWidgetItem *item = m_ui->listWidget->item(row);
        ZTriggerAction action;
        // The reverse of appendAction(): the position of the text in actionNames() is the number
        // of the type, so the names have to keep the order of TriggerActionType.
        action.setType(TriggerActionType(names.indexOf(item->text())));
        action.setData(item->data(ActionDataRole).toString());
        trigger.addAction(action);
    }
}

void ZTriggerEditorDialog::on_buttonAddAction_clicked()
{
    // exec() runs its own event loop, in which this dialog may be deleted. The pointer then turns
    // null and the list is left alone.
    const QPointer self(this);
    ZTriggerActionDialog dialog;
    if (dialog.exec() == QDialog::Accepted && self)
        appendAction(dialog.action());
}

void ZTriggerEditorDialog::on_buttonRemoveAction_clicked()
{
    // takeItem() hands the row over to the caller, who has to delete it. Without a current row it
    // returns null, and deleting null does nothing.
    delete m_ui->listWidget->takeItem(m_ui->listWidget->currentRow());
}

void ZTriggerEditorDialog::on_buttonClearActions_clicked()
{
    m_ui->listWidget->clear();
}

void ZTriggerEditorDialog::appendAction(const ZTriggerAction &action)
{
    // Passing the list to the constructor appends the row and makes the list its owner.
    auto *item = new QListWidgetItem(ZTriggerAction::actionNames().value(int(action.type())), m_ui->listWidget);
    item->setData(ActionDataRole, action.data());
}

// Changes only how the two fields are read and labelled: a 100 on show means 100 MHz before and
// 100 kHz after, until updateDialog() fills them again.
void ZTriggerEditorDialog::setFrequencyUnit(ZFrequency::Unit unit)
{
    m_frequencyUnit = unit;
    const QString suffix = QStringLiteral(" %1").arg(QLatin1String(ZFrequency::suffixForUnit(unit)));
    m_ui->editStartFreq->setSuffix(suffix);
    m_ui->editStopFreq->setSuffix(suffix);
}

void ZTriggerEditorDialog::selectUnit(int unitId)
{
    // An id that the list lacks leaves no unit selected.
    m_ui->comboValueUnit->setCurrentIndex(m_ui->comboValueUnit->findData(unitId));
}

void ZTriggerEditorDialog::selectLabel()
{
    m_ui->editLabel->setFocus(Qt::OtherFocusReason);
    // With the whole name selected, typing replaces it at once.
    m_ui->editLabel->selectAll();
}

#include "moc_ztriggereditordialog.cpp"
