#include "gui/tools/virtualarray/zmarviloxvirtualserverarray.h"
#include "gui/zguilogging_p.h"
#include "ui_zmarviloxvirtualserverarray.h"

#include "core/device/virtual/zpreviewmarviloxdevice.h"
#include "core/server/access/znetworkserveraccessmanager.h"
#include "core/server/ztcpserver.h"

#include <QCryptographicHash>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <vector>

namespace {

constexpr int StepIntervalMs = 1500;
constexpr double NoiseFloorDbm = -150.0;
constexpr double NoiseSpreadDb = 1.0;

enum Column : int { IdColumn, XColumn, YColumn, PortColumn, StatusColumn };

/// What a grid is built from.
struct GridSettings
{
    QSize size;
    ZFrequency start;
    ZFrequency stop;
    int firstPort = 0;
    ZFrequency signalCenter;
    ZFrequency signalWidth;
    float signalLevel = 0;
};

/// The signal runs right along even rows and left along odd ones. At the end of a row it moves down and on at once.
QPoint nextSignalCell(QPoint cell, QSize grid)
{
    const int lastColumn = grid.width() - 1;
    const bool atEndOfRow = cell.x() == lastColumn || (cell.x() == 0 && cell.y() > 0);
    const int y = atEndOfRow ? cell.y() + 1 : cell.y();
    if (y >= grid.height())
        return {0, 0};
    return {qBound(0, cell.x() + (y % 2 == 0 ? 1 : -1), lastColumn), y};
}

} // namespace

struct ZMarviloxVirtualServerArray::VirtualMarvilox
{
    int id; ///< Also its row in the table.
    int port;
    int x;
    int y;
    std::unique_ptr<ZTcpServer> server;
    /// Belongs to the server, which destroys it when it shuts down.
    QPointer<ZPreviewMarviloxDevice> device;
};

class ZMarviloxVirtualServerArrayPrivate
{
    using Window = ZMarviloxVirtualServerArray;
    using Cell = Window::VirtualMarvilox;

public:
    GridSettings settingsInForm() const;
    void showTotal();
    void showStarted(bool started);
    void showStatus(int id, const QString &status);

    void addCell(int x, int y);
    void provideDevice(Cell &cell) const;
    void releaseCells();

    Ui_ZMarviloxVirtualServerArray ui;
    GridSettings settings;
    /// In the order of their ids.
    std::vector<Cell> cells;
    QPoint activeCell;
    bool signalPlaced = false;
    QTimer stepTimer;
    QString accountName = QStringLiteral("zorvane");
    QString passwordDigest;
};

GridSettings ZMarviloxVirtualServerArrayPrivate::settingsInForm() const
{
    const auto frequency = [](const QSpinBox *field) { return ZFrequency(field->value(), ZFrequency::MHz); };
    GridSettings form;
    form.size = {ui.editSizeHorizontal->value(), ui.editSizeVertical->value()};
    form.start = frequency(ui.editStartFreq);
    form.stop = frequency(ui.editStopFreq);
    form.firstPort = ui.editStartPort->value();
    form.signalCenter = frequency(ui.editSignalCenter);
    form.signalWidth = frequency(ui.editSignalWidth);
    form.signalLevel = float(ui.editSignalLevel->value());
    return form;
}

void ZMarviloxVirtualServerArrayPrivate::showTotal()
{
    ui.editSizeTotal->setValue(ui.editSizeHorizontal->value() * ui.editSizeVertical->value());
}

void ZMarviloxVirtualServerArrayPrivate::showStarted(bool started)
{
    ui.groupArraySettings->setEnabled(!started);
    ui.buttonUpdate->setEnabled(!started);
    ui.buttonStart->setEnabled(!started);
    ui.buttonStop->setEnabled(started);
}

void ZMarviloxVirtualServerArrayPrivate::showStatus(int id, const QString &status)
{
    ui.tableWidget->setItem(id, StatusColumn, new QTableWidgetItem(status));
}

void ZMarviloxVirtualServerArrayPrivate::addCell(int x, int y)
{
    const int id = x + y * settings.size.width();
    Cell &cell = cells.emplace_back(Cell{id, settings.firstPort + id, x, y, std::make_unique<ZTcpServer>(), {}});
    provideDevice(cell);
    // A client's reconnect gets a fresh device, by when the old one is gone. The signal then reaches the new one.
    cell.server->setDeviceOpener([this, id] {
        Cell &reopened = cells[size_t(id)];
        provideDevice(reopened);
        return reopened.device.data();
    });
    if (!passwordDigest.isEmpty())
        cell.server->accessManager()->addUser(accountName, passwordDigest, ZTcpProtocols::Administrator);
    cell.server->setServerPort(cell.port);
    cell.server->startServer();

    const std::pair<Column, int> numbers[] = {{IdColumn, id}, {XColumn, x}, {YColumn, y}, {PortColumn, cell.port}};
    for (const auto &[column, number] : numbers)
        ui.tableWidget->setItem(id, column, new QTableWidgetItem(QString::number(number)));

    // A client can shut a server down too.
    const auto showOff = [this, id] { showStatus(id, Window::tr("off")); };
    QObject::connect(cell.server.get(), &ZTcpServer::toggleShutdown, ui.tableWidget, showOff);
    showOff();
}

void ZMarviloxVirtualServerArrayPrivate::provideDevice(Cell &cell) const
{
    if (cell.device)
        return;
    cell.device = new ZPreviewMarviloxDevice(MarviloxDeviceType::HFV4, cell.server.get());
    cell.device->setNoiseLevel(NoiseFloorDbm, NoiseSpreadDb);
    cell.device->setVariable(SV::StartFrequency, cell.device->hzToDevice(settings.start));
    cell.device->setVariable(SV::StopFrequency, cell.device->hzToDevice(settings.stop));
}

void ZMarviloxVirtualServerArrayPrivate::releaseCells()
{
    for (const Cell &cell : cells)
        cell.server->shutdown();
    cells.clear();
}

ZMarviloxVirtualServerArray::ZMarviloxVirtualServerArray(QWidget *parent)
    : QMainWindow(parent)
    , d(std::make_unique<ZMarviloxVirtualServerArrayPrivate>())
{
    d->ui.setupUi(this);
    d->stepTimer.setParent(this);
    d->stepTimer.setInterval(StepIntervalMs);
    connect(&d->stepTimer, &QTimer::timeout, this, &ZMarviloxVirtualServerArray::switchActiveMarvilox);
}

ZMarviloxVirtualServerArray::~ZMarviloxVirtualServerArray()
{
    d->releaseCells();
}

void ZMarviloxVirtualServerArray::setAccountName(const QString &name)
{
    d->accountName = name;
}

void ZMarviloxVirtualServerArray::setAccountPassword(const QString &password)
{
    // Latin-1 is what ZNetworkDevice hashes.
    const QByteArray digest = QCryptographicHash::hash(password.toLatin1(), QCryptographicHash::Sha256).toHex();
    d->passwordDigest = password.isEmpty() ? QString() : QString::fromLatin1(digest);
}

void ZMarviloxVirtualServerArray::on_editSizeHorizontal_valueChanged(int /*width*/)
{
    d->showTotal();
}

void ZMarviloxVirtualServerArray::on_editSizeVertical_valueChanged(int /*height*/)
{
    d->showTotal();
}

void ZMarviloxVirtualServerArray::on_buttonUpdate_clicked()
{
    const GridSettings wanted = d->settingsInForm();
    if (wanted.stop <= wanted.start) {
        QMessageBox::warning(nullptr, tr("Error"), tr("ERROR: Stop frequency must be higher than start frequency"));
        return;
    }
    if (wanted.signalCenter < wanted.start || wanted.signalCenter > wanted.stop) {
        QMessageBox::warning(nullptr, tr("Error"), tr("ERROR: signal center is outside measured frequency range"));
        return;
    }

    d->settings = wanted;
    rebuildArray();
    d->activeCell = {wanted.size.width() / 2, wanted.size.height() / 2};
    d->signalPlaced = false;
    d->ui.buttonStart->setEnabled(!d->cells.empty());
}

void ZMarviloxVirtualServerArray::rebuildArray()
{
    d->releaseCells();

    const QSize size = d->settings.size;
    d->ui.tableWidget->clearContents();
    d->ui.tableWidget->setRowCount(size.width() * size.height());
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            d->addCell(x, y);
    }

    if (d->passwordDigest.isEmpty())
        d->ui.statusbar->showMessage(tr("No password is set: the servers have no account, and nobody can log in."));
    else
        d->ui.statusbar->clearMessage();
}

void ZMarviloxVirtualServerArray::on_buttonStart_clicked()
{
    d->showStarted(true);
    for (VirtualMarvilox &cell : d->cells) {
        d->provideDevice(cell);
        cell.server->connectDevice(cell.device);
        cell.device->setSweeping(true);
        const bool listening = cell.server->startListening();
        d->showStatus(cell.id, listening ? tr("on") : tr("error: %1").arg(cell.server->errorString()));
    }
    if (d->signalPlaced)
        setMarviloxSignal(d->activeCell.x(), d->activeCell.y(), d->settings.signalLevel);
    d->stepTimer.start();
}

void ZMarviloxVirtualServerArray::setStepInterval(std::chrono::milliseconds interval)
{
    d->stepTimer.setInterval(interval);
}

void ZMarviloxVirtualServerArray::stepNow()
{
    switchActiveMarvilox();
}

void ZMarviloxVirtualServerArray::on_buttonStop_clicked()
{
    d->stepTimer.stop();
    for (const VirtualMarvilox &cell : d->cells)
        cell.server->shutdown();
    d->showStarted(false);
}

void ZMarviloxVirtualServerArray::switchActiveMarvilox()
{
    if (d->cells.empty())
        return;

    for (const VirtualMarvilox &cell : d->cells) {
        if (cell.device)
            cell.device->clearSignal();
    }
    d->activeCell = nextSignalCell(d->activeCell, d->settings.size);
    d->signalPlaced = true;
    setMarviloxSignal(d->activeCell.x(), d->activeCell.y(), d->settings.signalLevel);
}

void ZMarviloxVirtualServerArray::setMarviloxSignal(int x, int y, float level)
{
    for (const VirtualMarvilox &cell : d->cells) {
        if (cell.x == x && cell.y == y && cell.device) {
            qCDebug(lcGui, "enable signal %f at pos %d/%d", double(level), x, y);
            cell.device->setSignal(d->settings.signalCenter, level, d->settings.signalWidth);
        }
    }
}

#include "moc_zmarviloxvirtualserverarray.cpp"
