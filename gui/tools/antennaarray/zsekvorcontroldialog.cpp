// The window, its settings, and the connection to the array.

#include "gui/tools/antennaarray/zsekvorcontroldialog.h"
#include "gui/zguilogging_p.h"

#include "core/network/zdiscoverymanager.h"
#include "core/types/zsettings.h"
#include "core/types/zstoragelocation.h"
#include "data/zdesktopservices.h"
#include "gui/tools/antennaarray/zsekvorcontroldialog_p.h"
#include "gui/widgets/zemptyhint.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>

#include <optional>
#include <utility>

namespace {

using Window = ZSekVorControlDialog;

// The keys of the old file beside the program, and in the store under SettingsGroup.
constexpr char SettingsGroup[] = "SekVor";
constexpr char AddressesKey[] = "IP_Addresses";
constexpr char StylesheetKey[] = "Stylesheet";
constexpr char OldSettingsFile[] = "/settings.ini";

// AddressesKey, for example, becomes "SekVor/IP_Addresses".
QString storeKey(const char *key)
{
    return QLatin1String(SettingsGroup) + QLatin1Char('/') + QLatin1String(key);
}

constexpr quint16 HttpPort = 80;
constexpr int ConnectionTestMs = 1000;
// The two scans run one after the other, so their times add up.
constexpr int DeviceScanMs = 1000;
constexpr int ArrayScanMs = 2000;
constexpr int ChopperFrameMs = 10;

/// What a new connection learns from the array.
struct Greeting
{
    ZSekVorConfiguration configuration;
    bool amplifier;
};

/// Null unless \a text is the address of another host, in its canonical form.
QHostAddress arrayAddress(const QString &text)
{
    const QHostAddress address(text);
    return address.isLoopback() || address.toString() != text ? QHostAddress() : address;
}

// Runs as a request, with the array as its argument, and touches no widget. The values are escaped
// because on_buttonInfo_clicked() shows the result as rich text.
QString informationTable(ZSekVorDevice &array)
{
    const std::pair<QString, QString> rows[] = {
        {Window::tr("Model"), array.getObjectState(SekVorStatus::Model).toString()},
        {Window::tr("Serial"), array.getObjectState(SekVorStatus::Serial).toString()},
        {Window::tr("Options"), array.getObjectState(SekVorStatus::Options).toString()},
        {Window::tr("Firmware version"), array.firmwareVersion().toString()},
        {Window::tr("Number of sectors"), QString::number(array.getSectorCount())},
        {Window::tr("Elements per sector"), QString::number(array.getElementCount())},
    };
    QString table = QStringLiteral("<table>");
    for (const auto &[label, value] : rows) {
        table +=
            QStringLiteral("<tr><td align='right' style='padding-right: 10px;'>%1:</td><td align='left'>%2</td></tr>\n")
                .arg(label, value.toHtmlEscaped());
    }
    return table;
}

} // namespace

ZSekVorControlDialogPrivate::ZSekVorControlDialogPrivate(ZSekVorControlDialog *window, const QString &oldSettingsPath,
                                                         const QStringList &arguments)
    : q(window)
    , oldSettingsPath(oldSettingsPath)
    , showAllConfigurations(arguments.contains(QLatin1String("--show-all-sekvor-configurations")))
    , enableDisabledPorts(arguments.contains(QLatin1String("--enable-disabled-sekvor-ports")))
{
    // Qt's default timers may be off by five percent, which would make the steps uneven.
    rotationTimer.setTimerType(Qt::PreciseTimer);
    chopperTimer.setTimerType(Qt::PreciseTimer);
    chopperTimer.setInterval(ChopperFrameMs);
}

void ZSekVorControlDialogPrivate::connectControls()
{
    const auto speedChanged = qOverload<int>(&QSpinBox::valueChanged);
    // The slider and the spin box set each other. This ends by itself, because setValue() emits
    // nothing when the value stays the same. Only the spin box is connected to setRotation(), so
    // moving the slider reaches it by way of the spin box.
    QObject::connect(ui.editRotationSpeed, speedChanged, ui.sliderRotationSpeed, &QSlider::setValue);
    QObject::connect(ui.sliderRotationSpeed, &QSlider::valueChanged, ui.editRotationSpeed, &QSpinBox::setValue);
    QObject::connect(ui.editRotationSpeed, speedChanged, q, &Window::setRotation);
    QObject::connect(ui.checkRotation, &QCheckBox::toggled, q, &Window::setRotation);
    QObject::connect(ui.comboRotationMode, qOverload<int>(&QComboBox::currentIndexChanged), q, &Window::setRotation);
    QObject::connect(ui.checkChopperMode, &QCheckBox::toggled, q, &Window::setHardwareRotation);
    QObject::connect(&chopperTimer, &QTimer::timeout, q, &Window::chopperVisualizationAdvance);

    QObject::connect(ui.sliderDisplayRotation, &QSlider::valueChanged, q, &Window::sliderRotationModified);
    QObject::connect(ui.editDisplayRotation, qOverload<double>(&QDoubleSpinBox::valueChanged), q,
                     &Window::displayRotationModified);

    QObject::connect(ui.buttonClose, &QPushButton::clicked, q, &QWidget::close);
    QObject::connect(&requests, &ZSekVorRequestQueue::idle, q, [this] {
        // The flag is taken and cleared in one step, so a refused close is repeated only once. The
        // timer puts the close off until the queue has returned from its signal.
        if (std::exchange(closePending, false))
            QTimer::singleShot(0, q, &QWidget::close);
    });
}

void ZSekVorControlDialogPrivate::showConfigurationChoice(bool visible)
{
    ui.labelAntennaConfig->setVisible(visible);
    ui.comboAntennaConfig->setVisible(visible);
}

void ZSekVorControlDialogPrivate::showConnected(bool connected)
{
    ui.buttonConnect->setText(connected ? Window::tr("Disconnect") : Window::tr("Connect"));
    // setChecked() does not emit clicked(), so on_buttonConnect_clicked() does not run again from
    // here.
    ui.buttonConnect->setChecked(connected);
    ui.buttonInfo->setEnabled(connected);
    ui.comboAddress->setEnabled(!connected);
}

void ZSekVorControlDialogPrivate::connectArray()
{
    const QHostAddress address = arrayAddress(ui.comboAddress->currentText());
    const bool demo = address.isNull();
    if (demo) {
        // The question runs an event loop of its own, in which the window can be destroyed. The
        // pointer is then null, and no member may be touched any more.
        const QPointer<QWidget> window = q;
        const auto choice = QMessageBox::question(
            nullptr, Window::tr("Missing Address"),
            Window::tr("No Address was specified, do you want to launch in demo mode without antenna connected?"));
        if (!window || choice != QMessageBox::Yes)
            return;
    }
    showConfigurationChoice(demo || showAllConfigurations);

    // The request gets the device as its argument and captures only a copy of the flag. Demo mode
    // skips the test, as there is no array to answer it. An empty result means that the array did
    // not answer.
    const auto greet = [demo](ZSekVorDevice &array) -> std::optional<Greeting> {
        if (!demo && !array.testConnection(ConnectionTestMs))
            return std::nullopt;
        return Greeting{ZSekVorConfiguration::read(array), array.getAmplifierStatus()};
    };
    // The client has to be in place before the request that is meant for it.
    requests.setClient(q->createClient(address));
    requests.ask(greet, [this](const std::optional<Greeting> &greeting) {
        if (greeting) {
            finishConnecting(greeting->configuration, greeting->amplifier);
            return;
        }
        // The client goes before the message appears. The box runs an event loop, and nothing
        // after it uses the window.
        requests.setClient(nullptr);
        QMessageBox::warning(nullptr, Window::tr("No Connection"),
                             Window::tr("Could not establish network connection to specified IP address."));
    });
}

void ZSekVorControlDialogPrivate::finishConnecting(const ZSekVorConfiguration &configuration, bool amplifier)
{
    // Picks the entry whose text contains the size that the array reported, such as "6, 8" for 6
    // sectors of 8 elements. Without such an entry the choice stays as it was. Setting the index
    // from code does not emit activated(), so on_comboAntennaConfig_activated() is not run.
    const QString size = QStringLiteral("%1, %2").arg(configuration.ports.sectors).arg(configuration.ports.elements);
    if (const int entry = ui.comboAntennaConfig->findText(size, Qt::MatchContains); entry >= 0)
        ui.comboAntennaConfig->setCurrentIndex(entry);
    // Emits toggled() when this changes the box, so on_checkPreamp_toggled() runs as it does for a
    // click by the user.
    ui.checkPreamp->setChecked(amplifier);
    showConnected(true);
    build(configuration);
}

QVariant ZSekVorControlDialogPrivate::setting(const char *key, const QVariant &defaultValue) const
{
    // Asks for the key and not for a value that is filled, so an entry stored as empty still wins
    // over the old file.
    if (const QString inStore = storeKey(key); ZSettings::contains(inStore))
        return ZSettings::value(inStore);
    // Earlier versions kept the addresses in a file beside the program; it is read, never written.
    if (!oldSettingsPath.isEmpty() && QFileInfo(oldSettingsPath).isFile())
        return QSettings(oldSettingsPath, QSettings::IniFormat).value(QLatin1String(key), defaultValue);
    return defaultValue;
}

bool ZSekVorControlDialogPrivate::saveAddresses()
{
    QStringList addresses;
    for (int i = 0; i < ui.comboAddress->count(); ++i)
        addresses.append(ui.comboAddress->itemText(i));
    // A scan lists the finds of both of its searches, so one address can appear twice.
    addresses.removeDuplicates();

    const QString entered = ui.comboAddress->currentText();
    // Text that is no address is not kept. A new address goes to the front: with A and B in the
    // list and C typed in, the store gets C, A, B, and the next window starts with C. One that is
    // already listed keeps its place.
    if (!QHostAddress(entered).isNull() && !addresses.contains(entered))
        addresses.prepend(entered);

    ZSettings::setValue(storeKey(AddressesKey), addresses);
    // QSettings writes with a delay, so a failure shows in status() only after a sync.
    ZSettings::sync();
    if (ZSettings::applicationSettings()->status() == QSettings::NoError)
        return true;
    qCWarning(lcGui, "%s: could not save %s", Q_FUNC_INFO, qPrintable(ZSettings::applicationSettings()->fileName()));
    return false;
}

// Needs the application object, which supplies both the program's folder and its arguments.
ZSekVorControlDialog::ZSekVorControlDialog(QWidget *parent)
    : ZSekVorControlDialog(QCoreApplication::applicationDirPath() + QLatin1String(OldSettingsFile),
                           QCoreApplication::arguments(), parent)
{
}

ZSekVorControlDialog::ZSekVorControlDialog(const QString &oldSettingsPath, const QStringList &arguments,
                                           QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<ZSekVorControlDialogPrivate>(this, oldSettingsPath, arguments))
{
    // Creates the controls and connects the on_..._... slots by name, so it has to come before
    // everything that uses ui.
    d->ui.setupUi(this);
    d->ui.logoWidget->setPixmap(QPixmap(QStringLiteral(":logos/zorvane-logo-black.png")));
    d->connectControls();
    d->showConfigurationChoice(d->showAllConfigurations);
    d->ui.comboAddress->addItems(d->setting(AddressesKey).toStringList());
    // The hint asks each time whether there is an indicator. As the indicator stays after a
    // disconnect, the hint is for a window that has not shown an array yet.
    new ZEmptyHint(
        d->ui.displayWidget, [this] { return !d->indicator; },
        tr("Connect to an antenna array to see its antennas here: Scan Network or enter its IP Address, then "
           "Connect."));

    const QString defaultStyle = ZStorageLocation::findPath(QStringLiteral("styles/default.css"));
    // Loading also stores the path, so the first window that opens the default style sheet leaves
    // its path in the store, and later windows take it from there.
    loadStylesheet(d->setting(StylesheetKey, QDir::cleanPath(defaultStyle)).toString());
}

// Defined here because the header only declares the private class, and unique_ptr needs the whole
// type to delete it.
ZSekVorControlDialog::~ZSekVorControlDialog() = default;

// Called when connecting and not from the constructor, so an override in a derived class takes
// effect.
std::unique_ptr<ZSekVorDevice> ZSekVorControlDialog::createClient(const QHostAddress &address) const
{
    return std::make_unique<ZSekVorDevice>(address, HttpPort);
}

void ZSekVorControlDialog::on_buttonScan_clicked()
{
    d->ui.comboAddress->clear();

    // Both scans block the event loop. Override cursors are stacked, so each one set needs its own
    // restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QList<QHostAddress> found = ZDiscoveryManager::getClientList(
        ZorvaneNetworkDeviceType::SekVOR, DeviceScanMs, QHostAddress::Broadcast, ZDiscoveryManager::DISCOVERY_PORT);
    found += ZSekVorDevice::udpDiscovery(ArrayScanMs, QHostAddress::AnyIPv4);
    QApplication::restoreOverrideCursor();

    for (const QHostAddress &address : qAsConst(found))
        d->ui.comboAddress->addItem(address.toString());
    if (found.isEmpty()) {
        QMessageBox::warning(nullptr, tr("Device not found"),
                             tr("No SekVOR device located on network. If you are sure it exists please specify the IP "
                                "address manually."));
    }
}

void ZSekVorControlDialog::on_buttonConnect_clicked(bool checked)
{
    // Their handlers leave a connected array at rest.
    for (QCheckBox *box : {d->ui.checkChopperMode, d->ui.checkPreamp, d->ui.checkReverseRotation, d->ui.checkRotation})
        box->setChecked(false);

    // The boxes above are cleared first, while the old client is still set, since their handlers
    // may have requests for it.
    if (checked) {
        d->connectArray();
        return;
    }
    d->requests.setClient(nullptr);
    d->showConnected(false);
    updateAntennaConfiguration();
}

void ZSekVorControlDialog::on_buttonInfo_clicked()
{
    // The table is finished before the box opens, so no request is running on behalf of the box
    // while it waits for the user.
    d->requests.ask(informationTable, [](const QString &table) {
        QMessageBox box(QMessageBox::Information, tr("SekVOR Device Information"), table, QMessageBox::Close);
        box.setTextFormat(Qt::RichText);
        box.exec();
    });
}

void ZSekVorControlDialog::on_buttonStyle_clicked()
{
    const QPointer<QWidget> self = this;
    const QString folder = ZStorageLocation::findPath(QStringLiteral("styles")) + QLatin1Char('/');
    const QString filename =
        ZDesktopServices::getFilename(true, nullptr, tr("Load Stylesheet"), folder, tr("Stylesheet (*.css *.style)"));
    // The name is empty when the user cancels, and the window may be gone once the file dialog
    // returns.
    if (self && !filename.isEmpty())
        loadStylesheet(filename);
}

void ZSekVorControlDialog::loadStylesheet(const QString &filename)
{
    QFile file(filename);
    // On failure both the current style and the stored path stay as they were.
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::information(nullptr, tr("File Error"),
                                 tr("Could not open stylesheet file %1: %2").arg(filename, file.errorString()));
        return;
    }
    qApp->setStyleSheet(QString::fromUtf8(file.readAll().constData()));
    // Stored only after the file could be opened, so a path that failed is not remembered from
    // here.
    ZSettings::setValue(storeKey(StylesheetKey), filename);
}

void ZSekVorControlDialog::closeEvent(QCloseEvent *event)
{
    // click() runs on_buttonConnect_clicked(false), which clears the boxes and disconnects. On the
    // repeated close the button is no longer checked, so this is skipped.
    if (d->ui.buttonConnect->isChecked())
        d->ui.buttonConnect->click();
    if (!d->saveAddresses()) {
        // The warning runs an event loop, in which the window can be deleted together with d.
        // Nothing below may run then.
        const QPointer<QWidget> self = this;
        QMessageBox::warning(this, tr("Addresses Not Saved"),
                             tr("Could not save the addresses to %1.")
                                 .arg(QDir::toNativeSeparators(ZSettings::applicationSettings()->fileName())));
        if (!self)
            return;
    }

    // The requests that switch the array off would end with the window.
    d->closePending = d->requests.isWaiting();
    event->setAccepted(!d->closePending);
    d->requests.flush();
}

#include "moc_zsekvorcontroldialog.cpp"
