/*
 * Shows one spectrum marker of a list as a row of controls, or, with no marker, the settings for
 * one still to be added. setMarkerIndex() picks the marker, fills the controls with their signals
 * blocked and keeps a snapshot of them in m_shown. A later edit reaches applyChanges(), which
 * writes just the differences from that snapshot to the marker. The chosen reference is kept apart
 * from the snapshot, through m_references, whose order matches the entries of its combo box.
 * Marker pointers can go stale, so hasMarker() and reference() look them up in the list before
 * they are used.
 */
#include "gui/editors/markers/zmarkercontrol.h"
#include "ui_zmarkercontrol.h"

#include "core/types/zsettings.h"
#include "data/markers/zspectrummarkerlist.h"
#include "graphics/scene/traces/zspectrumprocessortrace.h"
#include "gui/widgets/zwidgetutil.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using Marker = ZSpectrumMarker;

constexpr QSize SwatchSize(10, 10);
constexpr QSize TriangleIconSize(12, 12);
// Points down, as y grows downwards: the base runs from (0, 0) to (10, 0) and the tip is at (5,
// 10). With its one pixel outline it covers 11 pixels each way, which fits into TriangleIconSize.
constexpr QPoint Triangle[] = {{0, 0}, {10, 0}, {5, 10}};

// The names are only marked for translation here; fillComboBoxes() passes them to tr(). Two
// entries read "Max", so the id stored with each item, not its text, identifies the trace.
constexpr struct
{
    ZTrace::Id id;
    const char *name;
} OfferedTraces[] = {
    {ZTrace::Current, QT_TRANSLATE_NOOP("ZMarkerControl", "Current Sweep")},
    {ZTrace::Maximum, QT_TRANSLATE_NOOP("ZMarkerControl", "Max")},
    {ZTrace::DynamicMaximum, QT_TRANSLATE_NOOP("ZMarkerControl", "Max")},
    {ZTrace::Minimum, QT_TRANSLATE_NOOP("ZMarkerControl", "Min")},
    {ZTrace::Average, QT_TRANSLATE_NOOP("ZMarkerControl", "Average")},
    {ZTrace::LastSweep, QT_TRANSLATE_NOOP("ZMarkerControl", "Shadow")},
};

QColor penColor(const QString &key)
{
    return ZSettings::value(key).value<QPen>().color();
}

QColor markerColor(Marker::Type type)
{
    switch (type) {
    case Marker::Max:
        return penColor(QStringLiteral("ZGraphicsSpectrumWidget/maximumMarkerPen"));
    case Marker::Min:
        return penColor(QStringLiteral("ZGraphicsSpectrumWidget/minimumMarkerPen"));
    case Marker::Std:
        return penColor(QStringLiteral("ZGraphicsSpectrumWidget/manualMarkerPen"));
    default:
        return Qt::transparent;
    }
}

QIcon swatch(const QColor &color)
{
    QPixmap pixmap(SwatchSize);
    pixmap.fill(color);
    return pixmap;
}

// Data that no item holds makes findData() return -1, which clears the selection. setTrace() and
// trace() build on that.
void selectData(QComboBox *box, int data)
{
    box->setCurrentIndex(box->findData(data));
}

// The signals stay blocked for as long as the returned vector lives, so the caller has to keep it
// in a variable. The search is recursive and leaves out the parent, whose own signals still go
// out.
[[nodiscard]] std::vector<QSignalBlocker> blockChildWidgets(const QWidget *parent)
{
    const QList<QWidget *> children = parent->findChildren<QWidget *>();
    return {children.begin(), children.end()};
}

} // namespace

ZMarkerControl::ZMarkerControl(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui_ZMarkerControl>())
{
    m_ui->setupUi(this);
    fillComboBoxes();
    createSearchMenus();
    connectControls();
    // Has to come before fixWidths(): it puts "no reference" into the reference box, whose size
    // hint is measured there.
    setMarkerList(nullptr);
    fixWidths();
    setHeadersVisible(false);
}

ZMarkerControl::~ZMarkerControl() = default;

QIcon ZMarkerControl::makeIcon(const QColor &color)
{
    QPixmap pixmap(TriangleIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(color);
    painter.setBrush(color);
    painter.drawPolygon(Triangle, std::size(Triangle));
    painter.end();
    return pixmap;
}

void ZMarkerControl::fillComboBoxes()
{
    m_ui->comboFreqType->addItem(tr("Dynamic Frequency"), int(Marker::TraceScope));
    m_ui->comboFreqType->addItem(tr("Fixed Frequency"), int(Marker::FrequencyScope));
    m_ui->comboType->addItem(swatch(markerColor(Marker::Max)), tr("Trace Maximum"), int(Marker::Max));
    m_ui->comboType->addItem(swatch(markerColor(Marker::Min)), tr("Trace Minimum"), int(Marker::Min));
    for (const auto &[id, name] : OfferedTraces)
        m_ui->comboTrace->addItem(swatch(penColor(ZSpectrumProcessorTrace::penSettingsKey(id))), tr(name), int(id));
}

void ZMarkerControl::connectControls()
{
    const auto indexChanged = qOverload<int>(&QComboBox::currentIndexChanged);
    for (QComboBox *box : {m_ui->comboTrace, m_ui->comboType, m_ui->comboFreqType})
        connect(box, indexChanged, this, &ZMarkerControl::applyChanges);
    for (QCheckBox *box : {m_ui->checkEnabled, m_ui->checkBoxValueDisplay, m_ui->checkBoxVLineDisplay})
        connect(box, &QCheckBox::toggled, this, &ZMarkerControl::applyChanges);
    connect(m_ui->editFrequency, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &ZMarkerControl::applyChanges);
    connect(m_ui->comboReference, indexChanged, this, &ZMarkerControl::applyReferenceChanges);
}

/// Rows with and without a marker, and with and without headers, have to line up.
void ZMarkerControl::fixWidths()
{
    // A large font needs more than the form allows.
    const auto widenFor = [](auto *widget, const QString &longestText) {
        widget->setText(longestText);
        widget->setFixedWidth(std::max(widget->minimumWidth(), widget->sizeHint().width()));
    };
    widenFor(m_ui->checkEnabled, QStringLiteral("00"));
    widenFor(m_ui->labelName, QStringLiteral("Max 00"));
    widenFor(m_ui->labelName, tr("<new>"));
    showCaption();

    m_ui->stackedAddRemoveButtons->setFixedWidth(
        std::max(m_ui->buttonAdd->sizeHint().width(), m_ui->buttonRemove->sizeHint().width()));
    m_ui->comboReference->setFixedWidth(
        std::max(m_ui->comboReference->sizeHint().width(), m_ui->headerReference->sizeHint().width()));
}

// Ends with no marker selected, so that a pointer into the list before is not kept.
void ZMarkerControl::setMarkerList(ZSpectrumMarkerList *list)
{
    m_list = list;
    setEnabled(list != nullptr);
    setMarkerIndex(-1);
}

void ZMarkerControl::setMarkerIndex(int index)
{
    // An index without a marker, as the -1 passed for a new one, has to give null here, which
    // selects the branch for a new marker below.
    m_marker = m_list ? m_list->at(index) : nullptr;
    m_markerIndex = m_marker ? index : -1;

    const auto blockers = blockChildWidgets(this);
    refreshMarkerChoices();
    if (m_marker)
        showMarker();
    else
        showNewMarker();
    showCaption();
    // The blocked combo box cannot call this slot itself, so the page that matches the scope is
    // chosen by hand.
    on_comboFreqType_currentIndexChanged(m_ui->comboFreqType->currentIndex());
    // Taken last, from the controls and not from the marker: if a field with three decimals shows
    // 100.1234567 MHz as 100.123, the snapshot says 100.123 too, and ticking a box later does not
    // write the rounded frequency to the marker.
    m_shown = state();
}

void ZMarkerControl::refreshIndex()
{
    setMarkerIndex(m_list ? m_list->indexOf(m_marker) : -1);
}

void ZMarkerControl::refreshMarkerChoices()
{
    // Must be read before the box is cleared and m_references replaced, as it is found by the
    // index in both.
    ZSpectrumMarker *const chosen = reference();
    const QSignalBlocker blocker(m_ui->comboReference);
    m_ui->comboReference->clear();
    m_ui->comboReference->addItem(tr("no reference"));

    m_references = m_list ? m_list->all() : QList<Marker *>();
    // A marker is not offered as its own reference.
    m_references.removeOne(m_marker);
    for (const Marker *other : std::as_const(m_references))
        m_ui->comboReference->addItem(other->name());
    // Stands for "no reference", so that index 0 of the box is null and index n is the n-th other
    // marker.
    m_references.prepend(nullptr);

    selectReference(chosen);
    fillSearchMenus();
}

void ZMarkerControl::showMarker()
{
    m_ui->stackedAddRemoveButtons->setCurrentWidget(m_ui->page_remove);
    m_ui->checkEnabled->setIcon(makeIcon(markerColor(m_marker->type())));
    m_ui->checkEnabled->setChecked(m_marker->isEnabled());
    m_ui->checkBoxValueDisplay->setChecked(m_marker->displayOptions().testFlag(Marker::ShowValue));
    m_ui->checkBoxVLineDisplay->setChecked(m_marker->displayOptions().testFlag(Marker::ShowLine));
    selectData(m_ui->comboFreqType, m_marker->scope());
    // The type box offers only maximum and minimum. Selecting the type of a fixed frequency marker
    // would clear it, so it keeps its last choice for a return to the dynamic scope.
    if (m_marker->scope() != Marker::FrequencyScope)
        selectData(m_ui->comboType, m_marker->type());
    showFrequency(m_marker->targetFrequency());
    setTrace(m_marker->trace());
    selectReference(m_marker->referenceMarker());
}

// Frequency, trace and type are left as they were, so the next marker starts from the values last
// shown.
void ZMarkerControl::showNewMarker()
{
    m_ui->stackedAddRemoveButtons->setCurrentWidget(m_ui->page_add);
    m_ui->checkEnabled->setIcon(makeIcon(Qt::transparent));
    m_ui->checkEnabled->setChecked(true);
    m_ui->checkBoxValueDisplay->setChecked(true);
    m_ui->checkBoxVLineDisplay->setChecked(false);
    selectData(m_ui->comboFreqType, Marker::TraceScope);
    selectReference(nullptr);
}

void ZMarkerControl::showCaption()
{
    m_ui->checkEnabled->setText(hasMarker() ? QString::number(m_markerIndex + 1) : QString());
    m_ui->labelName->setText(hasMarker() ? m_marker->name() : tr("<new>"));
}

void ZMarkerControl::showFrequency(const ZFrequency &frequency)
{
    m_ui->editFrequency->setValue(frequency.floatValue(m_unit));
}

void ZMarkerControl::selectReference(ZSpectrumMarker *reference)
{
    // A reference that is not on offer gives -1, which becomes 0, "no reference".
    m_ui->comboReference->setCurrentIndex(std::max(m_references.indexOf(reference), 0));
}

void ZMarkerControl::setTrace(int trace_id)
{
    // Remembered because a trace that the box does not offer leaves it without a selection;
    // trace() then answers with this id instead of losing it.
    m_unlistedTrace = trace_id;
    selectData(m_ui->comboTrace, trace_id);
}

void ZMarkerControl::setFrequencyScaling(ZFrequency::Unit unit)
{
    // Has to be read before m_unit changes, since frequency() interprets the field by it: 2400
    // entered as MHz would otherwise be taken for 2400 GHz. With a marker, its own frequency is
    // used, so repeated switching adds no rounding.
    const ZFrequency shown = hasMarker() ? m_marker->targetFrequency() : frequency();
    const QSignalBlocker blocker(m_ui->editFrequency);
    m_unit = unit;
    m_ui->editFrequency->setSuffix(QLatin1Char(' ') + QLatin1String(ZFrequency::suffixForUnit(unit)));
    showFrequency(shown);
    // The new unit may round differently; without this, the next edit of any control would write
    // that rounding as a new frequency.
    m_shown.frequency = frequency();
}

// Signals are not blocked here, so a row that has a marker passes the copied settings on to it
// through applyChanges(). A reference that this row does not offer, such as its own marker,
// becomes "no reference".
void ZMarkerControl::setupControls(const ZMarkerControl *other)
{
    const Ui_ZMarkerControl &source = *other->m_ui;
    showFrequency(other->frequency());
    m_ui->checkEnabled->setChecked(source.checkEnabled->isChecked());
    m_ui->checkBoxValueDisplay->setChecked(source.checkBoxValueDisplay->isChecked());
    m_ui->checkBoxVLineDisplay->setChecked(source.checkBoxVLineDisplay->isChecked());
    m_ui->comboType->setCurrentIndex(source.comboType->currentIndex());
    setTrace(other->trace());
    selectReference(other->reference());
    m_ui->comboFreqType->setCurrentIndex(source.comboFreqType->currentIndex());
}

void ZMarkerControl::setHeadersVisible(bool state)
{
    const QList<QLabel *> labels = findChildren<QLabel *>();
    for (QLabel *label : labels) {
        // Headers are recognised by object name, so a header label added to the form needs this
        // prefix.
        if (label->objectName().startsWith(QLatin1String("header")))
            label->setVisible(state);
    }
}

ZSpectrumMarker::Type ZMarkerControl::getMarkerType() const
{
    if (m_ui->comboFreqType->currentData().toInt() == Marker::FrequencyScope)
        return Marker::Std;
    return m_ui->comboType->currentData().toInt() == Marker::Min ? Marker::Min : Marker::Max;
}

ZSpectrumMarker::DisplayOptions ZMarkerControl::getDisplayOptions() const
{
    return (Marker::ShowSymbol | Marker::ShowTextSymbol)
        .setFlag(Marker::ShowValue, m_ui->checkBoxValueDisplay->isChecked())
        .setFlag(Marker::ShowLine, m_ui->checkBoxVLineDisplay->isChecked());
}

ZMarkerControl::State ZMarkerControl::state() const
{
    return {getMarkerType(), m_ui->checkEnabled->isChecked(), frequency(), trace(), getDisplayOptions()};
}

/// The list deletes markers without telling anyone.
bool ZMarkerControl::hasMarker() const
{
    return m_list && m_list->containsMarker(m_marker);
}

ZFrequency ZMarkerControl::frequency() const
{
    return frequencyFromField(m_ui->editFrequency->value(), m_ui->editFrequency->decimals(), m_unit);
}

int ZMarkerControl::trace() const
{
    return m_ui->comboTrace->currentIndex() < 0 ? m_unlistedTrace : m_ui->comboTrace->currentData().toInt();
}

ZSpectrumMarker *ZMarkerControl::reference() const
{
    // value() gives null for an index out of range, as when nothing is selected. The lookup that
    // follows drops a marker deleted since the box was filled.
    Marker *chosen = m_references.value(m_ui->comboReference->currentIndex());
    return m_list && m_list->containsMarker(chosen) ? chosen : nullptr;
}

void ZMarkerControl::applyChanges()
{
    // Without a marker the controls only describe the one to be added, and createMarker() reads
    // them then.
    if (!hasMarker())
        return;

    const State now = state();
    // Replaced before the marker is touched, so a call that comes back here from one of the
    // setters finds no difference left.
    const State before = std::exchange(m_shown, now);
    if (now.enabled != before.enabled)
        m_marker->setEnabled(now.enabled);
    if (now.frequency != before.frequency)
        m_marker->setTargetFrequency(now.frequency);
    // Only the options switched since the snapshot are carried over. If the value box was just
    // ticked, switched holds ShowValue alone, and the marker keeps its other options, including
    // those that have no box here.
    const Marker::DisplayOptions switched = now.options ^ before.options;
    m_marker->setDisplayOptions((m_marker->displayOptions() & ~switched) | (now.options & switched));

    const bool newType = now.type != before.type;
    const bool newTrace = now.trace != before.trace;
    if (newType)
        m_list->changeMarkerType(m_marker, now.type);
    if (newTrace)
        m_list->changeMarkerTrace(m_marker, now.trace);
    if (newType || newTrace) {
        // The marker's place in the list may differ after a change of type or trace, so index and
        // caption are refreshed before others are told.
        refreshIndex();
        emit markerListChanged();
    }
    if (newTrace)
        emit traceSelected(now.trace);
}

void ZMarkerControl::applyReferenceChanges()
{
    if (hasMarker())
        m_marker->setReferenceMarker(reference());
}

// Returns null without a list or when the list adds no marker; the row itself does not move to the
// new marker, which is left to the caller.
ZSpectrumMarker *ZMarkerControl::createMarker()
{
    const State wanted = state();
    Marker *created = m_list ? m_list->addMarker(wanted.type, wanted.trace) : nullptr;
    if (created) {
        created->setReferenceMarker(reference());
        created->setTargetFrequency(wanted.frequency);
        created->setDisplayOptions(wanted.options);
        created->setEnabled(wanted.enabled);
    }
    return created;
}

void ZMarkerControl::on_buttonAdd_clicked()
{
    const Marker *created = createMarker();
    if (!created)
        return;
    setMarkerIndex(m_list->indexOf(created));
    emit markerListChanged();
    emit traceSelected(created->trace());
}

void ZMarkerControl::on_buttonRemove_clicked()
{
    if (!hasMarker())
        return;
    m_list->removeMarker(m_marker);
    // Lets go of the removed marker before the signal, so that receivers find the row already
    // showing a new one.
    setMarkerIndex(-1);
    emit markerListChanged();
}

// Connected by setupUi() through its name, so renaming the slot or the combo box breaks the link
// without a compile error.
void ZMarkerControl::on_comboFreqType_currentIndexChanged(int /*index*/)
{
    m_ui->stackedTypeControls->setCurrentWidget(getMarkerType() == Marker::Std ? m_ui->pageFrequency
                                                                               : m_ui->pageMinMax);
}

void ZMarkerControl::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        // retranslateUi() writes the texts of the form again, so the number and name of the marker
        // have to be put back after it.
        showCaption();
    }
}

#include "moc_zmarkercontrol.cpp"
