/*
 * Shows one calibration object at a time: a list picks it, a table holds its values and a graph
 * draws them, with both views on a single model. The type buttons choose the branch of the model
 * that is listed, and showObject copies the current object into m_object, from which the graph is
 * drawn. Edits go through the model to the registry. A model reset invalidates the views' indexes,
 * so saveViewSelection notes the rows before it, and refreshViews finds the object again by
 * m_object after it.
 */
#include "gui/editors/calibration/zcalibrationeditorwindow.h"
#include "ui_zcalibrationeditorwindow.h"

#include "data/delegates/zfrequencydelegate.h"
#include "data/models/zcalibrationobjectmodel.h"
#include "gui/editors/calibration/zcalibrationfiles_p.h"
#include "gui/editors/zeditorpreview.h"
#include "gui/widgets/zwidgetutil.h"

#include <QEvent>
#include <QHeaderView>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

using Type = ZCalibrationData::CalibrationType;

// calibrationType dereferences the button of each type listed here without a check, so buttonFor
// must know them all.
constexpr Type EditedTypes[] = {Type::Antenna, Type::Attenuator, Type::Cable, Type::Preamplifier};
// Given to the model as a row, this yields an invalid index, and so no current value.
constexpr int NoRow = -1;

constexpr ZFrequency InitialStart(1, ZFrequency::MHz);
constexpr ZFrequency InitialStop(100, ZFrequency::MHz);

/// A view ignores an edit that fails, so this model passes on why the registry could not store it.
class ReportingModel : public ZCalibrationObjectModel
{
public:
    using Reporter = std::function<void(const QString &)>;

    ReportingModel(Reporter report, QObject *parent)
        : ZCalibrationObjectModel(parent)
        , m_report(std::move(report))
    {
    }

    // The queued call has the model as its context, so it is dropped if the model is destroyed
    // before the message is shown.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        bool stored = false;
        const QString error =
            ZCalibrationFiles::registryErrorOf([&] { stored = ZCalibrationObjectModel::setData(index, value, role); });
        // Later, as the view is still in the middle of closing its editor.
        if (!error.isEmpty())
            QMetaObject::invokeMethod(
                this, [this, error] { m_report(error); }, Qt::QueuedConnection);
        return stored;
    }

private:
    const Reporter m_report;
};

/// The row in \a after of the first value at a frequency that \a before lacks: one that was moved or added.
int rowOfNewValue(const ZCalibrationData &before, const ZCalibrationData &after)
{
    // A moved value counts as new: where 10, 20 and 30 MHz become 10, 30 and 40 MHz, the result is
    // row 2. A changed gain or a removed value gives NoRow, as no frequency is new.
    const ZCalibrationData::LevelMap &values = after.level();
    const auto found = std::find_if(values.keyBegin(), values.keyEnd(),
                                    [&](const ZFrequency &frequency) { return !before.level().contains(frequency); });
    return found == values.keyEnd() ? NoRow : int(std::distance(values.keyBegin(), found));
}

} // namespace

ZCalibrationEditorWindow::ZCalibrationEditorWindow(QWidget *parent)
    : QFrame(parent)
    , m_ui(std::make_unique<Ui_ZCalibrationEditorWindow>())
{
    m_ui->setupUi(this);
    m_ui->buttonCombineObjects->hide();
    ZCalibrationFiles::registerFolders();
    // The views and the preview must both exist before a type is selected, since that runs
    // showObject, which uses the two.
    setUpViews();
    setUpPreview();
    selectCalibrationType(Type::Preamplifier);
    clearStyle(this);
    // This replaces the range of an object that the selection has just shown; updatePreview sets
    // that range again when the window is shown.
    m_preview->setRange(InitialStart, InitialStop);
    closeOnEscape(this);
}

ZCalibrationEditorWindow::~ZCalibrationEditorWindow()
{
    // The field finishes its editing when it loses the focus, which is after the form has gone.
    m_ui->editObjectName->disconnect(this);
}

void ZCalibrationEditorWindow::setUpViews()
{
    m_model = new ReportingModel(&showStoreError, this);
    m_ui->listObjects->setModel(m_model);
    m_ui->listLevels->setModel(m_model);
    m_ui->listLevels->setItemDelegateForColumn(ZCalibrationObjectModel::FrequencyColumn, new ZFrequencyDelegate(this));
    m_ui->listLevels->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    // Connected after setModel, so that on a reset the views have dropped their old indexes before
    // refreshViews sets new ones.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &ZCalibrationEditorWindow::saveViewSelection);
    connect(m_model, &QAbstractItemModel::modelReset, this, &ZCalibrationEditorWindow::refreshViews);
    // The keyboard moves the current object too, and the buttons must never act on another than the one on show.
    connect(m_ui->listObjects->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ZCalibrationEditorWindow::showObject);
}

QAbstractButton *ZCalibrationEditorWindow::buttonFor(Type type) const
{
    switch (type) {
    case Type::Antenna:
        return m_ui->buttonAntenna;
    case Type::Attenuator:
        return m_ui->buttonAttenuator;
    case Type::Cable:
        return m_ui->buttonCable;
    case Type::Preamplifier:
        return m_ui->buttonPreamplifier;
    default:
        return nullptr;
    }
}

Type ZCalibrationEditorWindow::calibrationType() const
{
    for (const Type type : EditedTypes) {
        if (buttonFor(type)->isChecked())
            return type;
    }
    return Type::NoType;
}

// The model is a tree: one top row, below it a row per type at the number of its enum value, then
// the objects, then their values.
QModelIndex ZCalibrationEditorWindow::typeItem() const
{
    return m_model->index(calibrationType(), 0, m_model->index(0, 0));
}

void ZCalibrationEditorWindow::selectCalibrationType(Type type)
{
    QAbstractButton *button = buttonFor(type);
    if (!button)
        return;

    // Checked first, because typeItem finds the type by asking which button is checked.
    button->setChecked(true);
    m_ui->listObjects->setRootIndex(typeItem());
    // An object of the type left behind would be shown, and edited, under this one.
    m_objectRow = 0;
    const QModelIndex first = m_model->index(m_objectRow, 0, typeItem());
    // The selection model reports only a change of the current index, so an index that stays the
    // same, such as none after none, has to be shown by hand.
    const bool unchanged = m_ui->listObjects->currentIndex() == first;
    m_ui->listObjects->setCurrentIndex(first);
    if (unchanged)
        showObject(first);
}

void ZCalibrationEditorWindow::showObject(const QModelIndex &index)
{
    // The old object is kept for comparison: if label and type are the same, only values changed,
    // and the name field and the selection are left alone.
    const ZCalibrationData previous = std::exchange(m_object, m_model->getCalObject(index));
    if (m_object.label() != previous.label() || m_object.type() != previous.type()) {
        m_ui->editObjectName->setText(m_object.label());
        // A new root leaves the values of the previous object selected.
        m_ui->listLevels->selectionModel()->clear();
        m_valueRow = NoRow;
    }
    m_ui->listLevels->setRootIndex(index);
    // Without an object the table's root is the model's, whose one row is no value.
    m_ui->listLevels->setRowHidden(0, !index.isValid());
    updatePreview();
}

void ZCalibrationEditorWindow::saveViewSelection()
{
    if (const QModelIndex object = m_ui->listObjects->currentIndex(); object.isValid())
        m_objectRow = object.row();
    if (const QModelIndex value = m_ui->listLevels->currentIndex(); value.isValid())
        m_valueRow = value.row();
}

void ZCalibrationEditorWindow::refreshViews()
{
    // An object that is gone is replaced by the one now at its row. For one that is found,
    // m_object still holds the values from before the reset, so a value that moved to another row
    // can be followed.
    QModelIndex object = m_model->indexForObject(m_object);
    if (!object.isValid())
        object = m_model->index(m_objectRow, 0, typeItem());
    else if (const int row = rowOfNewValue(m_object, m_model->getCalObject(object)); row != NoRow)
        m_valueRow = row;

    m_ui->listObjects->setRootIndex(typeItem());
    m_ui->listObjects->setCurrentIndex(object);
    if (object.isValid())
        m_ui->listLevels->setCurrentIndex(m_model->index(m_valueRow, ZCalibrationObjectModel::FrequencyColumn, object));
    else
        showObject({});
    // showObject drew the graph before the table had its current value back, so the marker is set
    // once more.
    markCurrentValue();
}

void ZCalibrationEditorWindow::on_buttonAntenna_toggled(bool checked)
{
    // The button that is switched off reports a toggle too, which must not select its type.
    if (checked)
        selectCalibrationType(Type::Antenna);
}

void ZCalibrationEditorWindow::on_buttonAttenuator_toggled(bool checked)
{
    if (checked)
        selectCalibrationType(Type::Attenuator);
}

void ZCalibrationEditorWindow::on_buttonCable_toggled(bool checked)
{
    if (checked)
        selectCalibrationType(Type::Cable);
}

void ZCalibrationEditorWindow::on_buttonPreamplifier_toggled(bool checked)
{
    if (checked)
        selectCalibrationType(Type::Preamplifier);
}

void ZCalibrationEditorWindow::on_listObjects_clicked(const QModelIndex &index)
{
    showObject(index);
}

void ZCalibrationEditorWindow::on_listLevels_clicked(const QModelIndex & /*index*/)
{
    updatePreview();
}

void ZCalibrationEditorWindow::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

void ZCalibrationEditorWindow::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    updatePreview();
}

#include "moc_zcalibrationeditorwindow.cpp"
