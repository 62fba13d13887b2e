/*
 * Shows the device model in a table and turns a click on Connect or Disconnect into a signal for
 * each selected row, followed by a new scan and the closing of the dialog. Showing the dialog runs
 * the same refresh as the button. A change of the current row and a reset of the model both end in
 * currentChanged(), which decides from that row which of the two buttons can be clicked.
 */
#include "gui/tools/devices/zmarviloxselectdialog.h"
#include "ui_zmarviloxselectdialog.h"

#include "data/models/zdevicelistmodel.h"
#include "gui/widgets/zemptyhint.h"

#include <QHeaderView>
#include <QShowEvent>

class ZMarviloxSelectDialogPrivate
{
public:
    QItemSelectionModel *selection() const { return ui.tableDeviceList->selectionModel(); }
    static QString emptyText()
    {
        return ZMarviloxSelectDialog::tr("No analyser was found on USB yet. Attach one, then click Refresh.");
    }

    Ui_ZMarviloxSelectDialog ui;
    ZDeviceListModel model;
    ZEmptyHint *emptyHint = nullptr;
};

ZMarviloxSelectDialog::ZMarviloxSelectDialog(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , d(std::make_unique<ZMarviloxSelectDialogPrivate>())
{
    d->ui.setupUi(this);
    d->ui.tableDeviceList->setModel(&d->model);
    d->ui.tableDeviceList->hideColumn(ZDeviceListModel::VendorIdColumn);
    d->ui.tableDeviceList->hideColumn(ZDeviceListModel::ProductIdColumn);
    d->ui.tableDeviceList->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    d->emptyHint = ZEmptyHint::forView(d->ui.tableDeviceList, d->emptyText());

    // The view gets its selection model from setModel(), so this connection has to come after it.
    connect(d->selection(), &QItemSelectionModel::currentChanged, this, &ZMarviloxSelectDialog::currentChanged);
    // The end of a scan drops the current row without announcing that.
    connect(&d->model, &ZDeviceListModel::modelReset, this, [this] { currentChanged({}, {}); });
}

ZMarviloxSelectDialog::~ZMarviloxSelectDialog() = default;

void ZMarviloxSelectDialog::on_buttonRefresh_clicked()
{
    // Clearing drops the current row too and announces it, so both buttons are disabled before the
    // scan starts.
    d->selection()->clear();
    d->model.refresh();
}

void ZMarviloxSelectDialog::on_buttonConnect_clicked()
{
    setSelectedDevices(true);
    accept();
}

void ZMarviloxSelectDialog::on_buttonDisconnect_clicked()
{
    setSelectedDevices(false);
    accept();
}

void ZMarviloxSelectDialog::currentChanged(const QModelIndex &current, const QModelIndex &)
{
    // Without a current row data() gives an empty variant, which reads as false. Disconnect is
    // then disabled by that alone, while Connect needs the test of the index as well.
    const bool connected = current.siblingAtColumn(ZDeviceListModel::ConnectedColumn).data().toBool();
    d->ui.buttonConnect->setEnabled(current.isValid() && !connected);
    d->ui.buttonDisconnect->setEnabled(connected);
}

void ZMarviloxSelectDialog::setSelectedDevices(bool connected)
{
    // These indexes are not persistent: the model has to stay as it is until the loop is done, so
    // the new scan comes after it.
    const QModelIndexList rows = d->selection()->selectedRows(ZDeviceListModel::IdColumn);
    for (const QModelIndex &row : rows) {
        const ZMarviloxChipInformation chip = d->model.chipinfo(row);
        if (chip.index < 0)
            continue;
        if (connected)
            emit connectDevice(chip);
        else
            emit disconnectDevice(chip);
    }
    d->model.refresh();
}

void ZMarviloxSelectDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, as when a minimised window is restored,
    // and starts no scan.
    if (!event->spontaneous())
        on_buttonRefresh_clicked();
}

void ZMarviloxSelectDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        d->ui.retranslateUi(this);
        // This text was set by hand, so retranslateUi() does not reach it.
        d->emptyHint->setText(d->emptyText());
    }
}

#include "moc_zmarviloxselectdialog.cpp"
