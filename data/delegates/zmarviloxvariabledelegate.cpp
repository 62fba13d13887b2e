/*
 * Looks up the device variable that each row names, and lets that variable's flags decide how its
 * value is painted, edited and written back. The painted cell and the editor use the same tests
 * and number formats, so that a cell looks like the control that opens in it. The device type set
 * by setOptions() decides which ids are known, which names are offered, which bandwidth table is
 * used and which unit a frequency has. A click on a list cell goes from editorEvent() through a
 * queued call in openList() to createEditor(), which then drops the list down.
 */
#include "data/delegates/zmarviloxvariabledelegate.h"

#include "core/device/zbandwidthtables.h"
#include "data/delegates/controlpainting_p.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

using Variable = device_variable_desc;

struct NumberFormat
{
    double minimum;
    double maximum;
    int decimals;
    // Null for a number without a unit.
    const char *unit;

    // The space belongs to the suffix, so "MHz" gives " MHz" and 100 reads "100 MHz". Without a
    // unit nothing is appended.
    QString suffix() const { return unit ? QLatin1Char(' ') + QString::fromLatin1(unit) : QString(); }
};

// The fallback for variables without a matching flag or name, and the only format that admits
// negative numbers.
constexpr NumberFormat PlainNumber = {-100'000, 100'000, 1, nullptr};
constexpr NumberFormat Count = {0, 100'000, 0, nullptr};
constexpr const char *PointCountName = "SweepFrequencyPoints";
constexpr NumberFormat Kilohertz = {0, 30'000, 3, "kHz"};
constexpr NumberFormat Megahertz = {0, 30'000, 3, "MHz"};
constexpr NumberFormat Milliseconds = {0, 50'000, 0, "ms"};
constexpr NumberFormat Seconds = {0, 1'000, 0, "s"};

// The first match wins, so a variable with several of these flags takes the unit of the earliest
// test.
NumberFormat numberFormat(const Variable &variable, MarviloxDeviceType deviceType)
{
    // Only the unit differs. The number is not converted: a cell with 100 reads as 100 kHz for NF
    // and as 100 MHz for the other types.
    if (variable.hasFlag(Variable::Frequency))
        return deviceType == MarviloxDeviceType::NF ? Kilohertz : Megahertz;
    if (variable.hasFlag(Variable::Milliseconds))
        return Milliseconds;
    // By name, since another family may give the id to another variable.
    if (qstrcmp(variable.name, PointCountName) == 0)
        return Count;
    return variable.hasFlag(Variable::Seconds) ? Seconds : PlainNumber;
}

// Painting, clicks and createValueEditor() all rely on this one test. A new kind of list has to be
// added here and in choices().
bool hasChoices(const Variable &variable)
{
    return variable.hasFlag(Variable::Bandwidth) || variable.hasFlag(Variable::Enumerated);
}

// The key is the number of rows inserted so far, so three bandwidths get the keys 0, 1 and 2. A
// bandwidth cell holds this row number, not a width.
QMap<float, QString> labelsByRow(const QList<rbwsetup> &table)
{
    QMap<float, QString> labels;
    for (const rbwsetup &bandwidth : table)
        labels.insert(float(labels.size()), QString::fromUtf8(bandwidth.text));
    return labels;
}

struct VariableLabel
{
    const char *name; ///< The long name: the ids of the families overlap.
    const char *label;
};

/// The names of the controls that set these variables, in the sweep, demodulation and spectrum panels.
constexpr VariableLabel VariableLabels[] = {
    {"SweepTime", QT_TRANSLATE_NOOP("ZMarviloxVariableDelegate", "Sampletime")},
    {"SweepFrequencyPoints", QT_TRANSLATE_NOOP("ZMarviloxVariableDelegate", "Samples")},
    {"ResolutionBandwidth", QT_TRANSLATE_NOOP("ZMarviloxVariableDelegate", "Bandwidth")},
    {"VideoBandwidth", QT_TRANSLATE_NOOP("ZMarviloxVariableDelegate", "Video Bandwidth")},
    {"AttenuationFactor", QT_TRANSLATE_NOOP("ZMarviloxVariableDelegate", "Internal Attenuator")},
    {"DetectorMode", QT_TRANSLATE_NOOP("ZMarviloxVariableDelegate", "Detector")},
    {"SampleProcessing", QT_TRANSLATE_NOOP("ZMarviloxVariableDelegate", "Detector")},
    {"Sensor", QT_TRANSLATE_NOOP("ZMarviloxVariableDelegate", "Sensor")},
    {"Dimension", QT_TRANSLATE_NOOP("ZMarviloxVariableDelegate", "Sensor Axes")},
    {"EnableCache", QT_TRANSLATE_NOOP("ZMarviloxVariableDelegate", "Enable Cache")},
    {"Preamplifier", QT_TRANSLATE_NOOP("ZMarviloxVariableDelegate", "Internal Preamplifier")},
    {"PulseMode", QT_TRANSLATE_NOOP("ZMarviloxVariableDelegate", "Pulsemode")},
    {"DemodulatorMode", QT_TRANSLATE_NOOP("ZMarviloxVariableDelegate", "Demodulation Mode")},
    {"SpeakerVolume", QT_TRANSLATE_NOOP("ZMarviloxVariableDelegate", "Demod Volume")},
    {"ReferenceLevel", QT_TRANSLATE_NOOP("ZMarviloxVariableDelegate", "Reference Level")},
    {"LevelTone", QT_TRANSLATE_NOOP("ZMarviloxVariableDelegate", "Signal Detector")},
    {"StartFrequency", QT_TRANSLATE_NOOP("ZMarviloxVariableDelegate", "Start Frequency")},
    {"StopFrequency", QT_TRANSLATE_NOOP("ZMarviloxVariableDelegate", "Stop Frequency")},
    {"CenterFrequency", QT_TRANSLATE_NOOP("ZMarviloxVariableDelegate", "Center Frequency")},
    {"SpanFrequency", QT_TRANSLATE_NOOP("ZMarviloxVariableDelegate", "Span")},
    // No panel sets these; they are named in words all the same.
    {"SpectrumProgram", QT_TRANSLATE_NOOP("ZMarviloxVariableDelegate", "Spectrum Program")},
    {"AntennaType", QT_TRANSLATE_NOOP("ZMarviloxVariableDelegate", "Antenna Type")},
    {"CableType", QT_TRANSLATE_NOOP("ZMarviloxVariableDelegate", "Cable Type")},
    {"ReceiverConfiguration", QT_TRANSLATE_NOOP("ZMarviloxVariableDelegate", "Receiver Configuration")},
    {"ReferenceOffset", QT_TRANSLATE_NOOP("ZMarviloxVariableDelegate", "Reference Offset")},
    {"BackgroundBBDetector", QT_TRANSLATE_NOOP("ZMarviloxVariableDelegate", "Background Broadband Detector")},
    {"DisableDisplay", QT_TRANSLATE_NOOP("ZMarviloxVariableDelegate", "Disable Display")},
};

/// A spin box rounds and limits what it is given. This property holds the result, so that only an edit is written.
constexpr const char *ShownValueProperty = "shownValue";

// The value is read back from the spin box after it was set. With three decimals, 2.0004 is shown
// and remembered as 2, so an untouched editor leaves 2.0004 in the cell. An empty cell shows 0 but
// remembers nothing, which isEdited() takes for an edit, so 0 is written when the editor commits.
void showNumber(QDoubleSpinBox *spinBox, const QVariant &value)
{
    spinBox->setValue(value.toDouble());
    spinBox->setProperty(ShownValueProperty, value.toString().isEmpty() ? QVariant() : spinBox->value());
}

// Both numbers come from value() of the same spin box, so an exact comparison is enough. Typing
// the shown number again does not count as an edit.
bool isEdited(const QDoubleSpinBox &spinBox)
{
    const QVariant shown = spinBox.property(ShownValueProperty);
    return !shown.isValid() || shown.toDouble() != spinBox.value();
}

} // namespace

ZMarviloxVariableDelegate::ZMarviloxVariableDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

// Cells written earlier are not converted. variableInfo() reads ids as well as names, so a table
// may hold both after \a storeNames has changed.
void ZMarviloxVariableDelegate::setOptions(MarviloxDeviceType deviceType, bool storeNames, bool allowEmpty)
{
    m_deviceType = deviceType;
    m_storeNames = storeNames;
    m_allowEmpty = allowEmpty;
}

// These are columns of the model that the view shows. With a proxy model in between, they are the
// columns of the proxy.
void ZMarviloxVariableDelegate::setColumns(int nameColumn, int valueColumn)
{
    m_nameColumn = nameColumn;
    m_valueColumn = valueColumn;
}

// Names are compared in full and with their letter case. A row that already holds such a name
// still shows and edits its value, but its name list opens without a chosen entry, and so leaves
// the name as it is.
void ZMarviloxVariableDelegate::setBlacklist(const QStringList &names)
{
    m_blacklist = names;
}

void ZMarviloxVariableDelegate::setShowsLabels(bool showsLabels)
{
    m_showsLabels = showsLabels;
}

// The table holds only the source texts. They are translated at each call, and so follow a change
// of the installed translator.
QString ZMarviloxVariableDelegate::variableLabel(const device_variable_desc &variable)
{
    for (const VariableLabel &entry : VariableLabels) {
        if (qstrcmp(entry.name, variable.name) == 0)
            return tr(entry.label);
    }
    return QString::fromLatin1(variable.name);
}

void ZMarviloxVariableDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Only the painted text is replaced, after the base class has filled it in. The model keeps
    // the name or id, and a cell that holds an id gets the label too.
    if (m_showsLabels && index.column() == m_nameColumn) {
        if (const Variable *variable = variableInfo(index))
            option->text = variableLabel(*variable);
    }
}

// A text that is no number converts to 0. "SweepTime" thus comes back unchanged as long as no
// variable of the family has the id 0.
QString ZMarviloxVariableDelegate::variableName(const QVariant &value) const
{
    const Variable *variable = variableWithId(value.toUInt());
    return variable ? QString::fromLatin1(variable->name) : value.toString();
}

const Variable *ZMarviloxVariableDelegate::variableInfo(const QModelIndex &index) const
{
    if (index.column() != m_nameColumn && index.column() != m_valueColumn)
        return nullptr;
    // The name is read from the name column even when \a index is the value cell, and in the edit
    // role, so that a differing display text does not matter.
    const QVariant name = index.siblingAtColumn(m_nameColumn).data(Qt::EditRole);
    // 0 means that the cell holds no id, and leads on to the search by name. Any other number,
    // also one stored as text, is taken as an id, and is not tried as a name when the family lacks
    // it.
    if (const unsigned int id = name.toUInt())
        return variableWithId(id);
    return find_vardesc(name.toString().toLatin1().constData());
}

// "0:Off;1:On" gives 0 for "Off" and 1 for "On". A piece without exactly one colon, or without a
// number before it, is left out, so a null variable or an empty list gives an empty map. When a
// value occurs twice, the later label stays.
QMap<float, QString> ZMarviloxVariableDelegate::parseEnumValues(const Variable *variable) const
{
    QMap<float, QString> labels;
    const QStringList pairs = QString::fromUtf8(variable ? variable->enumValues : nullptr).split(QLatin1Char(';'));
    for (const QString &pair : pairs) {
        const QStringList pieces = pair.split(QLatin1Char(':'));
        bool isNumber = false;
        const float value = pieces.first().toFloat(&isNumber);
        if (pieces.size() == 2 && isNumber)
            labels.insert(value, pieces.last());
    }
    return labels;
}

bool ZMarviloxVariableDelegate::isListCell(const QModelIndex &index) const
{
    // A name cell counts even when it is empty or names an unknown variable, since the list is the
    // way to choose one.
    if (index.column() == m_nameColumn)
        return true;
    const Variable *variable = variableOfValue(index);
    return variable && hasChoices(*variable);
}

void ZMarviloxVariableDelegate::openList(QAbstractItemView *view, const QModelIndex &index) const
{
    if (!view || !isListCell(index) || !(index.flags() & Qt::ItemIsEditable))
        return;
    // After the event that asks for it, which the view is still handling.
    const QPersistentModelIndex cell(index);
    // The view is the context of the queued call, which is dropped if the view is destroyed first.
    QMetaObject::invokeMethod(
        view,
        [this, view, cell] {
            // The row may have been removed between the click and this call.
            if (!cell.isValid())
                return;
            // Set before the cell becomes current, because a view with the CurrentChanged trigger
            // opens its editor at that step already. It is cleared afterwards, so that editors
            // opened in other ways do not drop down their list.
            m_showsListOfNextEditor = true;
            view->setCurrentIndex(cell);
            view->edit(cell);
            m_showsListOfNextEditor = false;
        },
        Qt::QueuedConnection);
}

bool ZMarviloxVariableDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                            const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // The cast is valid only for a mouse event, so the type is tested first.
    const auto *mouse = event->type() == QEvent::MouseButtonRelease ? static_cast<QMouseEvent *>(event) : nullptr;
    if (mouse && mouse->button() == Qt::LeftButton && isListCell(index)) {
        // The option holds the view as a const widget, while opening an editor changes it. For a
        // widget that is no item view the cast gives null, and openList() does nothing.
        openList(qobject_cast<QAbstractItemView *>(const_cast<QWidget *>(option.widget)), index);
        // The click is used up even if the cell is not editable and no list opens.
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void ZMarviloxVariableDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    // Null for the name column and for rows without a known variable, which are painted as plain
    // cells.
    const Variable *variable = variableOfValue(index);
    if (!variable) {
        QStyledItemDelegate::paint(painter, option, index);
    } else if (hasChoices(*variable)) {
        const int value = variableToInt(index.data(Qt::EditRole).toFloat());
        // The whole number becomes a float again to match the keys of the map. A value without a
        // label gives an empty text.
        ControlPainting::drawComboBox(painter, option, choices(*variable).value(float(value)));
    } else if (variable->hasFlag(Variable::Switch)) {
        // The same limit as in setEditorData(): 1 is on, while 0, a negative number and an empty
        // cell are off.
        const bool on = index.data().toFloat() > 0;
        ControlPainting::drawCheckBox(painter, option, on ? tr("On") : tr("Off"), on);
    } else {
        const QString suffix = numberFormat(*variable, m_deviceType).suffix();
        // The number appears as the model gives it, not rounded to the decimals of the format as
        // in the editor.
        ControlPainting::drawSpinBox(painter, option, index.data().toString() + suffix);
    }
}

QWidget *ZMarviloxVariableDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                                 const QModelIndex &index) const
{
    QWidget *editor = nullptr;
    // A value cell without a known variable gets a line edit that stays empty, and setModelData()
    // takes nothing from it.
    if (index.column() == m_nameColumn)
        editor = createNameEditor(parent);
    else if (const Variable *variable = variableOfValue(index))
        editor = createValueEditor(parent, *variable);
    else
        editor = new QLineEdit(parent);

    setEditorData(editor, index);
    editor->setFocusPolicy(Qt::StrongFocus);
    // Queued, because the view places and shows the editor only after this method has returned,
    // and the list opens at the place of its combo box. The call is dropped if the editor is gone
    // by then.
    if (auto *list = qobject_cast<QComboBox *>(editor); list && m_showsListOfNextEditor)
        QMetaObject::invokeMethod(list, &QComboBox::showPopup, Qt::QueuedConnection);
    return editor;
}

void ZMarviloxVariableDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::EditRole);
    auto *comboBox = qobject_cast<QComboBox *>(editor);
    if (index.column() == m_nameColumn) {
        // The entries carry long names as data, so an id is turned into its name first. An empty
        // cell keeps the entry that a new combo box starts with: the empty one if it is allowed,
        // else the first variable. A short name finds no entry and leaves none chosen.
        if (const QString name = variableName(value); comboBox && !name.isEmpty())
            comboBox->setCurrentIndex(comboBox->findData(name));
    } else if (variableOfValue(index)) {
        if (comboBox)
            comboBox->setCurrentIndex(comboBox->findData(value.toFloat()));
        else if (auto *checkBox = qobject_cast<QCheckBox *>(editor))
            checkBox->setChecked(value.toFloat() > 0);
        else if (auto *spinBox = qobject_cast<QDoubleSpinBox *>(editor))
            showNumber(spinBox, value);
    }
}

void ZMarviloxVariableDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const auto *comboBox = qobject_cast<QComboBox *>(editor);
    // The cell holds something that the list does not offer. It is kept until the user chooses an
    // entry.
    if (comboBox && comboBox->currentIndex() < 0)
        return;

    if (index.column() == m_nameColumn) {
        if (comboBox)
            model->setData(index, nameCellValue(comboBox->currentData().toString()));
    } else if (variableOfValue(index)) {
        // Writes the row in the bandwidth table or the value of the enumeration, not the label.
        // Lists and check boxes write even when nothing was changed; a spin box writes only an
        // edit.
        if (comboBox)
            model->setData(index, comboBox->currentData());
        else if (const auto *checkBox = qobject_cast<QCheckBox *>(editor))
            model->setData(index, checkBox->isChecked() ? 1.0 : 0.0);
        else if (const auto *spinBox = qobject_cast<QDoubleSpinBox *>(editor); spinBox && isEdited(*spinBox))
            model->setData(index, spinBox->value());
    }
}

QList<const Variable *> ZMarviloxVariableDelegate::familyVariables() const
{
    QList<const Variable *> variables;
    // Goes by position in the table of all variables, not by id, until get_vardesc() returns null.
    // A variable whose mask has the bits of several families belongs to each of them.
    for (int row = 0; const Variable *variable = get_vardesc(row); ++row) {
        if (variable->typeMask & m_deviceType)
            variables.append(variable);
    }
    return variables;
}

// The search is limited to the family, because the same id can mean another variable in another
// family.
const Variable *ZMarviloxVariableDelegate::variableWithId(unsigned int id) const
{
    for (const Variable *variable : familyVariables()) {
        if (variable->id == id)
            return variable;
    }
    return nullptr;
}

const Variable *ZMarviloxVariableDelegate::variableOfValue(const QModelIndex &index) const
{
    return index.column() == m_valueColumn ? variableInfo(index) : nullptr;
}

// The keys are what the cells hold: row numbers for a bandwidth, the listed values for an
// enumeration.
QMap<float, QString> ZMarviloxVariableDelegate::choices(const Variable &variable) const
{
    if (!variable.hasFlag(Variable::Bandwidth))
        return parseEnumValues(&variable);
    return labelsByRow(bandwidthTable());
}

// Every type other than NF uses the HF table. The row numbers in the cells have a meaning only
// together with this choice.
QList<rbwsetup> ZMarviloxVariableDelegate::bandwidthTable() const
{
    return m_deviceType == MarviloxDeviceType::NF ? QList<rbwsetup>(NF_RBW_TABLE.begin(), NF_RBW_TABLE.end())
                                                  : QList<rbwsetup>(HF_RBW_TABLE.begin(), HF_RBW_TABLE.end());
}

QWidget *ZMarviloxVariableDelegate::createNameEditor(QWidget *parent) const
{
    auto *comboBox = new QComboBox(parent);
    if (m_allowEmpty)
        comboBox->addItem(QString());
    for (const Variable *variable : familyVariables()) {
        const QString name = QString::fromLatin1(variable->name);
        // The long name is the data in either case, so that lookup and writing do not depend on
        // whether labels are shown.
        if (variable->isSetting() && !m_blacklist.contains(name))
            comboBox->addItem(m_showsLabels ? variableLabel(*variable) : name, name);
    }
    return comboBox;
}

QWidget *ZMarviloxVariableDelegate::createValueEditor(QWidget *parent, const Variable &variable) const
{
    // Must come before the test for choices, which is true for bandwidths as well and would list
    // them by row number.
    if (variable.hasFlag(Variable::Bandwidth)) {
        auto *comboBox = new QComboBox(parent);
        const QList<rbwsetup> bandwidths = bandwidthTable();
        // Entries appear in the order of positionsByWidth(), but each keeps its row as data. With
        // the order 2, 0, 1 the first entry writes 2.
        for (const int position : positionsByWidth(bandwidths))
            comboBox->addItem(QString::fromUtf8(bandwidths.at(position).text), position);
        return comboBox;
    }
    if (hasChoices(variable)) {
        auto *comboBox = new QComboBox(parent);
        const QMap<float, QString> labels = choices(variable);
        // The map is sorted by key, so the entries run by ascending value, whatever their order in
        // the variable's description.
        for (auto choice = labels.begin(); choice != labels.end(); ++choice)
            comboBox->addItem(choice.value(), QVariant(choice.key()));
        return comboBox;
    }
    if (variable.hasFlag(Variable::Switch)) {
        auto *checkBox = new QCheckBox(parent);
        checkBox->setAutoFillBackground(true); // The painted cell would show through.
        return checkBox;
    }

    const NumberFormat format = numberFormat(variable, m_deviceType);
    auto *spinBox = new QDoubleSpinBox(parent);
    // A number outside the range is shown at its limit: 45,000 MHz appears as 30,000. The cell
    // keeps 45,000 unless the user edits it.
    spinBox->setRange(format.minimum, format.maximum);
    // Has to be set before a value is shown, since setValue() rounds to the decimals in force.
    // With the default of two, 0.009 would become 0.01.
    spinBox->setDecimals(format.decimals);
    spinBox->setSuffix(format.suffix());
    return spinBox;
}

QVariant ZMarviloxVariableDelegate::nameCellValue(const QString &name) const
{
    const Variable *variable = find_vardesc(name.toLatin1().constData());
    // An invalid variant empties the cell.
    if (!variable)
        return {};
    return m_storeNames ? QVariant(name) : QVariant(int(variable->id));
}

#include "moc_zmarviloxvariabledelegate.cpp"
