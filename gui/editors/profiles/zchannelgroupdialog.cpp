/*
 * Shows channel group definitions as a table, one column per key, and builds a new list from the
 * cells on demand. The static column table drives both directions: it supplies the headers, the
 * frequency delegates, the text for a missing key and the key under which a cell is returned. No
 * copy of the groups is kept beside the table widget, so its cells are the only state. A caller
 * reads channelGroups() once exec() has returned Accepted, because accept() first commits a cell
 * that is still being edited.
 */
#include "gui/editors/profiles/zchannelgroupdialog.h"
#include "ui_zchannelgroupdialog.h"

#include "data/delegates/zfrequencydelegate.h"
#include "gui/editors/zitemviewutil_p.h"
#include "gui/widgets/zwidgetutil.h"

#include <QEvent>
#include <QHeaderView>

namespace {

using Key = ZChannelInfo::DefinitionKey;

// AutoUnit doubles as the mark of a column that holds no frequency, so a frequency column has to
// name a real unit to get its delegate and to be returned as text.
struct Column
{
    QLatin1String key;
    const char *title;
    const char *defaultText;
    ZFrequency::Unit unit = ZFrequency::AutoUnit; ///< For a frequency: the unit of a number that is typed without one.
    bool mayBeNegative = false;

    bool isFrequency() const { return unit != ZFrequency::AutoUnit; }
};

// Cells and keys are matched by position alone: setChannelGroups() appends the cells in this order
// and channelGroups() reads them back by the same index.
const Column Columns[] = {
    {Key::Start, QT_TRANSLATE_NOOP("ZChannelGroupDialog", "Start Frequency"), "1", ZFrequency::MHz},
    {Key::Count, QT_TRANSLATE_NOOP("ZChannelGroupDialog", "Channel Count"), "1"},
    {Key::Width, QT_TRANSLATE_NOOP("ZChannelGroupDialog", "Channel Width"), "100 kHz", ZFrequency::kHz},
    {Key::Space, QT_TRANSLATE_NOOP("ZChannelGroupDialog", "Space between Channels"), "0 Hz", ZFrequency::kHz, true},
    {Key::First, QT_TRANSLATE_NOOP("ZChannelGroupDialog", "Start Numbering at"), "1"},
    {Key::Step, QT_TRANSLATE_NOOP("ZChannelGroupDialog", "Increment Numbers by"), "1"},
};
constexpr int ColumnCount = int(std::size(Columns));

} // namespace

ZChannelGroupDialog::ZChannelGroupDialog(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui_ZChannelGroupDialog>())
{
    m_ui->setupUi(this);

    ZTableWidget *table = m_ui->tableWidget;
    clearStyle(table);
    for (int i = 0; i < ColumnCount; ++i) {
        table->setHeader(i, tr(Columns[i].title));
        if (Columns[i].isFrequency()) {
            auto *delegate = new ZFrequencyDelegate(this);
            delegate->setOptions(Columns[i].unit, Columns[i].mayBeNegative);
            table->setItemDelegateForColumn(i, delegate);
        }
    }

    // The table never scrolls sideways: it squeezes its columns.
    table->resizeColumnsToContents();
    table->setMinimumWidth(table->horizontalHeader()->length() + table->verticalHeader()->defaultSectionSize());
}

ZChannelGroupDialog::~ZChannelGroupDialog() = default;

void ZChannelGroupDialog::setChannelGroups(const QList<ZChannelInfo::Definition> &groups)
{
    QList<QStringList> rows;
    for (const ZChannelInfo::Definition &group : groups) {
        QStringList row;
        // The default replaces only a missing key. A key that is present with an empty text gives
        // an empty cell.
        for (const Column &column : Columns)
            row.append(group.value(column.key, QLatin1String(column.defaultText)).toString());
        rows.append(row);
    }
    m_ui->tableWidget->fillTableData(rows);
}

QList<ZChannelInfo::Definition> ZChannelGroupDialog::channelGroups() const
{
    QList<ZChannelInfo::Definition> groups;
    const QList<QStringList> rows = m_ui->tableWidget->readTableData();
    for (const QStringList &row : rows) {
        ZChannelInfo::Definition group;
        // A frequency such as "100 kHz" stays text, so its unit is kept. The other cells become
        // integers: "12" gives 12, while "2.5" and an empty cell give 0. row.at(i) needs every row
        // to have ColumnCount cells.
        for (int i = 0; i < ColumnCount; ++i)
            group.insert(Columns[i].key, Columns[i].isFrequency() ? QVariant(row.at(i)) : QVariant(row.at(i).toInt()));
        groups.append(group);
    }
    return groups;
}

void ZChannelGroupDialog::accept()
{
    // The text in an open cell editor is not yet in the table, and channelGroups() would miss it.
    commitOpenEditor(m_ui->tableWidget);
    QDialog::accept();
}

void ZChannelGroupDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

void ZChannelGroupDialog::on_buttonDeleteGroup_clicked()
{
    // The selection can span several rows, but one click removes only the row of its first item.
    const QList<QTableWidgetItem *> selected = m_ui->tableWidget->selectedItems();
    if (selected.isEmpty())
        return;
    m_ui->tableWidget->removeRow(selected.first()->row());
    m_ui->tableWidget->adjustRows();
}

#include "moc_zchannelgroupdialog.cpp"
