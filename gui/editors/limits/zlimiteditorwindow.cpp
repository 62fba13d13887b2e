/*
 * Sets up a window in which a list of limit ranges drives a table of levels, a group of property
 * fields and a graph. List and table share one tree model: a range is a row of the list, and its
 * levels are the children of that row, so the table shows them by taking the range as its root.
 * Edits in the fields go through commitFields, and changes in the model arrive by dataChanged in
 * rowsChanged. buildGraphics redraws the preview from the current range and explains there why the
 * measuring leaves a limit out. The model has to exist before the views and fields are set up.
 */
#include "gui/editors/limits/zlimiteditorwindow_p.h"

#include "core/processing/limits/zlimitformat_p.h"
#include "core/util/znameslip.h"
#include "data/delegates/zlimitselectiondelegate.h"
#include "data/delegates/zlimitsuffixdelegate.h"
#include "graphics/scene/traces/zspectrumlimittrace.h"
#include "gui/editors/zeditorpreview.h"
#include "gui/widgets/zwidgetutil.h"

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int ValueDecimals = 9;
constexpr int PreviewIntervalMs = 250;

} // namespace

ZLimitEditorWindow::ZLimitEditorWindow(QWidget *parent)
    : QMainWindow(parent)
    , d(std::make_unique<ZLimitEditorWindowPrivate>(this))
{
    d->ui.setupUi(this);
    d->ui.statusBar->addPermanentWidget(new QLabel(QCoreApplication::applicationVersion(), this));
    d->model = new ZLimitModel(this);
    d->preview = new ZEditorPreview(MarviloxDeviceType::NF, d->ui.graphicsView, this);
    d->preview->hideControls();
    d->setUpActions();
    d->setUpViews();
    d->setUpFields();

    connect(d->ui.checkLogarithmic, &QRadioButton::toggled, this, &ZLimitEditorWindow::buildGraphics);
    connect(d->model, &ZLimitModel::dataChanged, this, [this] { d->rowsChanged(); });
    // The error signals are connected before the initial file is loaded, so that a failure there
    // is shown too.
    connect(d->model, &ZLimitModel::loadError, this, &ZLimitEditorWindow::showError);
    connect(d->model, &ZLimitModel::saveError, this, &ZLimitEditorWindow::showError);

    // The window is put into its state without a range first, because a load that fails changes
    // nothing.
    updateLevelList({});
    d->loadInitialFile();
    d->preview->startRefreshing(PreviewIntervalMs);
    closeOnEscape(this);
}

ZLimitEditorWindow::~ZLimitEditorWindow()
{
    // The curve holds a plain pointer to previewLimit, which goes with the private data, while the
    // preview is a child object that is deleted later. The curves therefore have to go first.
    d->preview->clearCurves();
    // The field or cell editor with the focus commits when it loses that, which is after the private data have gone.
    d->model->disconnect(this);
    d->ui.editRangeName->disconnect(this);
    d->ui.editRangeBegin->disconnect(this);
    d->ui.editRangeEnd->disconnect(this);
}

void ZLimitEditorWindowPrivate::setUpActions()
{
    // A button takes its enabled state from its default action, so setLevelViewRoot needs to
    // switch only actionAddLevel to reach the button as well.
    ui.buttonAddRange->setDefaultAction(ui.actionAddRange);
    ui.buttonDeleteRange->setDefaultAction(ui.actionDeleteRange);
    ui.buttonAddLevel->setDefaultAction(ui.actionAddLevel);
    ui.buttonDeleteLevel->setDefaultAction(ui.actionDeleteLevel);
    ui.listRanges->addActions({ui.actionAddRange, ui.actionDeleteRange});
    ui.listLevels->addActions({ui.actionAddLevel, ui.actionDeleteLevel});
}

void ZLimitEditorWindowPrivate::setUpFields()
{
    ui.editRangeUnit->addItems(model->unitLabels());
    // Connected after the labels are added, as filling an empty box already changes its current
    // index. This signal also follows changes made by code, whereas activated, below, comes from
    // the user alone: showing another range updates the suffix without converting its levels.
    QObject::connect(ui.editRangeUnit, qOverload<int>(&QComboBox::currentIndexChanged), q,
                     &ZLimitEditorWindow::syncUnitSuffix);
    QObject::connect(ui.editRangeUnit, qOverload<int>(&QComboBox::activated), q,
                     &ZLimitEditorWindow::recalculateValues);

    const auto commit = [this] { commitFields(); };
    QObject::connect(ui.editRangeName, &QLineEdit::editingFinished, q, commit);
    QObject::connect(ui.editRangeBegin, &QDoubleSpinBox::editingFinished, q, commit);
    QObject::connect(ui.editRangeEnd, &QDoubleSpinBox::editingFinished, q, commit);
    // A slip shown in a field gives way to the value that is entered there.
    for (ZDoubleSpinBox *box : {ui.editRangeBegin, ui.editRangeEnd}) {
        // Qt shows the special value text only while the box is at its minimum. Clearing it once
        // the value leaves the minimum makes a later return there show the number, not the old
        // slip.
        QObject::connect(box, qOverload<double>(&QDoubleSpinBox::valueChanged), q, [box](double value) {
            if (value != box->minimum())
                box->setSpecialValueText({});
        });
    }
    QObject::connect(ui.buttonColor, &ZColorSelectButton::colorChanged, q, commit);
}

void ZLimitEditorWindowPrivate::setUpViews()
{
    ui.listRanges->setModel(model);
    // The selection model comes into being with setModel, so this connection has to follow it;
    // setting a model again would replace the selection model and lose the connection.
    QObject::connect(ui.listRanges->selectionModel(), &QItemSelectionModel::currentChanged, q,
                     &ZLimitEditorWindow::updateLevelList);

    // A view does not take ownership of its delegates, hence the window as their parent. The one
    // for values is kept in a member because syncUnitSuffix changes its suffix with the unit.
    auto *frequencyDelegate =
        new ZLimitSuffixDelegate(QLatin1String(ZFrequency::MHz_Suffix), ZLimitRange::FrequencyDecimals, q);
    valueDelegate = new ZLimitSuffixDelegate({}, ValueDecimals, q);
    const QMap<unsigned int, QString> modes = {
        {ZLimitUserdefined::NoInterpolation, ZLimitEditorWindow::tr("Off")},
        {ZLimitUserdefined::LinearInterpolation, ZLimitEditorWindow::tr("Linear")},
        {ZLimitUserdefined::LogarithmicInterpolation, ZLimitEditorWindow::tr("Logarithmic")},
    };
    QTableView *table = ui.listLevels;
    table->setItemDelegateForColumn(ZLimitModel::BeginFrequencyColumn, frequencyDelegate);
    table->setItemDelegateForColumn(ZLimitModel::EndFrequencyColumn, frequencyDelegate);
    table->setItemDelegateForColumn(ZLimitModel::BeginValueColumn, valueDelegate);
    table->setItemDelegateForColumn(ZLimitModel::EndValueColumn, valueDelegate);
    table->setItemDelegateForColumn(ZLimitModel::InterpolationColumn, new ZLimitSelectionDelegate(modes, q));

    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionsMovable(true);
    header->setSortIndicator(ZLimitModel::EndFrequencyColumn, Qt::AscendingOrder);
}

void ZLimitEditorWindow::setLevelViewRoot(const QModelIndex &range)
{
    d->ui.groupLevels->setEnabled(range.isValid());
    d->ui.groupRangeProp->setEnabled(range.isValid());
    d->ui.actionAddLevel->setEnabled(range.isValid());

    QTableView *table = d->ui.listLevels;
    if (!range.isValid()) {
        // An invalid root index stands for the top level of the model, so the table would list the
        // ranges themselves. Taking the model away leaves it empty.
        d->setLevelTableModel(nullptr);
    } else if (range != table->rootIndex()) {
        // The model goes in before the root, since setting a model resets the root index, and
        // before the columns are arranged, since the header has no sections without one. A range
        // that is already the root skips all this and keeps its selection.
        d->setLevelTableModel(d->model);
        // A new root leaves a level of the previous range current.
        table->selectionModel()->clear();
        table->setRootIndex(range);
        d->arrangeLevelColumns();
    }
}

void ZLimitEditorWindowPrivate::setLevelTableModel(QAbstractItemModel *levelModel)
{
    // Setting the same model again would leave the view with its present selection model, which
    // would then be deleted below while still in use.
    if (ui.listLevels->model() == levelModel)
        return;
    // The view replaces its selection model, and would keep the old one.
    const std::unique_ptr<QItemSelectionModel> previous(ui.listLevels->selectionModel());
    ui.listLevels->setModel(levelModel);
}

// This runs for each new root, so the swap depends on a header in which nothing has been moved: a
// second swap would undo the first, and columns that the user has dragged stay where they are.
void ZLimitEditorWindowPrivate::arrangeLevelColumns()
{
    QHeaderView *header = ui.listLevels->horizontalHeader();
    for (int column = 0; column < ZLimitModel::BeginFrequencyColumn; ++column)
        header->hideSection(column);
    // Each value stands beside its frequency.
    if (!header->sectionsMoved())
        header->swapSections(ZLimitModel::BeginValueColumn, ZLimitModel::EndFrequencyColumn);
}

/// The table grows until every column can be seen, if need be beyond the form's maximum, but not so far that the window
/// would leave the screen and take the graph with it: beyond that, the table scrolls.
void ZLimitEditorWindowPrivate::fitLevelTable()
{
    QTableView *table = ui.listLevels;
    QHeaderView *header = table->horizontalHeader();
    header->resizeSections(QHeaderView::ResizeToContents);
    table->viewport()->update();

    // With 700 wanted, a window minimum of 900 and a table minimum of 400, the rest of the window
    // needs 500. On a screen with room for 1100 the table may then have 600, so it gets 600 and a
    // scroll bar. Before the window is visible, the wanted width is taken without this cap.
    const int wanted = header->length() + 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
    const int besideTable = q->minimumSizeHint().width() - table->minimumWidth();
    const int possible = screenSpaceFor(q).width() - besideTable;
    const int width = q->isVisible() ? std::min(wanted, std::max(possible, table->minimumWidth())) : wanted;
    table->setHorizontalScrollBarPolicy(width < wanted ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The table only ever grows here: the width set below is the minimum that the next call
    // compares with.
    if (width <= table->minimumWidth())
        return;
    table->setMaximumWidth(std::max(table->maximumWidth(), width));
    table->setMinimumWidth(width);
    // The groups have maximum widths of their own, which would hold the widened table back.
    for (QGroupBox *group : {ui.groupLevels, ui.groupRangeProp})
        group->setMaximumWidth(std::max(group->maximumWidth(), ui.groupLevels->minimumSizeHint().width()));
    if (q->isVisible())
        keepOnScreen(q);
}

void ZLimitEditorWindow::syncUnitSuffix()
{
    // The suffix is part of the cell texts, so the columns have to be measured again after it
    // changes.
    d->valueDelegate->setSuffix(d->shownUnit() == ZUnit::Invalid ? QString() : d->ui.editRangeUnit->currentText());
    d->fitLevelTable();
}

/// Why the measuring leaves out the limit of the current range, whose graph is \a drawn, null where it has no unit;
/// empty where it rates by it. Drawn without a word, such a limit would seem to be in force.
QString ZLimitEditorWindowPrivate::leftOutText(const ZLimitUserdefined *drawn) const
{
    // The properties of a range stand in other columns of its own row, so range has to be valid
    // here.
    const auto cellText = [this](ZLimitModel::Column column) {
        return range.sibling(range.row(), column).data().toString();
    };
    if (!drawn) {
        return ZLimitEditorWindow::tr("The unit '%1' of this limit is none that is known, so the measuring leaves the "
                                      "limit out: choose the unit that its values are in")
            .arg(cellText(ZLimitModel::UnitColumn));
    }
    // The checks run in order and the first reason found is the one reported: unknown unit,
    // slipped attribute name, then values. A kept attribute that resembles no known name is passed
    // over.
    const QVariantMap kept = range.data(ZLimitModel::KeptAttributesRole).toMap();
    for (auto attribute = kept.cbegin(); attribute != kept.cend(); ++attribute) {
        if (const QStringList nearest = ZNameSlip::nearest(attribute.key(), ZLimitFormat::LimitAttributes);
            !nearest.isEmpty()) {
            //: %1 is an attribute of the limits file, %2 the name that it is a slip of.
            return nearest.contains(ZLimitFormat::Attribute::Unit)
                     ? ZLimitEditorWindow::tr("The measuring leaves this limit out for its attribute '%1', a slip of "
                                              "'%2': choose its unit here to let the slip go")
                           .arg(attribute.key(), nearest.first())
                     : ZLimitEditorWindow::tr("The measuring leaves this limit out for its attribute '%1', a slip of "
                                              "'%2': mend the name in the file, or give the limit another %2 here")
                           .arg(attribute.key(), nearest.first());
        }
    }
    const emu_entry *unit = emu_find(drawn->measureUnit());
    // A linear quantity has to be above 0, while -3 is an ordinary level in a logarithmic unit. If
    // the lowest value passes, the others do too.
    if (const double lowest = drawn->lowestValue(); unit && unit->isLinear() && lowest <= 0.0) {
        return ZLimitEditorWindow::tr("The measuring leaves this limit out: its value %1 %2 is not above 0")
            .arg(QString::number(lowest), unit->name.toString());
    }
    return {};
}

void ZLimitEditorWindow::buildGraphics()
{
    const ZLimitRange range = ZLimitRange::fromModel(d->range);
    ZEditorPreview *preview = d->preview;
    // The old curve still points to the limit that is replaced below, so it has to be removed
    // before that.
    preview->clearCurves();
    const bool hasUnit = range.unit != ZUnit::Invalid;
    preview->setUnit(range.unit);
    // Without a valid range or a known unit there is no limit, and therefore no curve; the hint
    // then says why.
    d->previewLimit = d->range.isValid() && hasUnit ? range.toLimit() : nullptr;
    preview->setHint(d->range.isValid() ? d->leftOutText(d->previewLimit.get())
                                        : tr("Pick a limit range, or add one, to see its levels here"));

    if (d->range.isValid()) {
        // The ends may have been entered in reverse: 900 to 100 is shown as 100 to 900.
        const auto [low, high] = std::minmax(range.begin, range.end);
        preview->setRange(low, high);
    }
    if (d->previewLimit) {
        auto curve = std::make_unique<ZSpectrumLimitTrace>(d->previewLimit.get());
        curve->setLabel({});
        preview->addCurve(std::move(curve));
    }

    const ZLimitRange::Axis axis = range.levelAxis();
    ZGraphicsScene *scene = preview->scene();
    scene->setUnitScaling(axis.scaling);
    scene->setReference(axis.reference);
    scene->setDynamic(axis.dynamic);
    scene->setFrequencyScalingLogarithmic(d->ui.checkLogarithmic->isChecked());
    preview->refresh();
}

#include "moc_zlimiteditorwindow.cpp"
