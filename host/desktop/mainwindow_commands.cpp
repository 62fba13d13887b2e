/*
 * Wires the window's menu actions to what they do and holds the larger commands behind them. The
 * constructor calls the connecting methods once, while the graph menu is filled again whenever the
 * language changes. Commands that change what is measured end in useSource() or releaseSource().
 * Modeless tool windows go through showToolWindow(), which records each under its action in
 * m_toolWindows, and releaseSource() closes those marked as needing the source. Several handlers
 * use m_source or the current graph unchecked, relying on updateActions() to keep their actions
 * disabled while there is none.
 */
#include "host/desktop/mainwindow.h"
#include "ui_mainwindow.h"

#include "core/device/gps/zgpsloggerdevice.h"
#include "core/device/usb/zmarviloxdevicelist.h"
#include "core/device/zmarviloxdevice.h"
#include "core/network/znetworkdevice.h"
#include "core/processing/zsweepprocessor.h"
#include "core/types/zsettings.h"
#include "graphics/scene/undo/zundocommand.h"
#include "graphics/scene/zgraphicsscene.h"
#include "graphics/scene/zgraphicsscenefactory.h"
#include "graphics/views/spectrum/zgraphicsspectrumscene.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"
#include "gui/editors/calibration/zcalibrationeditorwindow.h"
#include "gui/editors/levelcalibration/zlevelcalibrationeditor.h"
#include "gui/editors/limits/zlimiteditorwindow.h"
#include "gui/editors/profiles/zsimpleprofileeditorwindow.h"
#include "gui/gps/zgpstestdialog.h"
#include "gui/panels/calibration/zcalibrationcontrolwidget.h"
#include "gui/panels/spectrum/zspectrumcontrolwidget.h"
#include "gui/tools/antennaarray/zsekvorcontroldialog.h"
#include "gui/tools/devices/zdeviceinfodialog.h"
#include "gui/tools/devices/zmarviloxselectdialog.h"
#include "gui/tools/filemanager/zmarviloxfilemanagerwindow.h"
#include "gui/tools/language/zlanguagedialog.h"
#include "gui/tools/protocol/zmarviloxprotocoldialog.h"
#include "gui/tools/recalibration/znfstaticrecal.h"
#include "gui/tools/virtualarray/zmarviloxvirtualserverarray.h"
#include "gui/widgets/zcopyrightdialog.h"
#include "host/desktop/dialogs.h"
#include "host/desktop/exports.h"
#include "host/desktop/grapharea.h"
#include "host/desktop/graphs.h"
#include "host/desktop/panels.h"
#include "host/desktop/serverlogindialog.h"

#include <QActionGroup>
#include <QInputDialog>
#include <QTranslator>
#include <QUndoStack>

namespace {

// Limit in milliseconds for the GPS logger scan, so five seconds. A scan that takes longer is
// treated like one that found nothing.
constexpr int UsbScanTimeoutMs = 5000;

// Matched exactly against a new window's title. A window still titled "Form" whose action reads
// "&Device Info..." is shown as "Device Info", without the mnemonic mark and the dots.
const QStringList PlaceholderTitles = {QStringLiteral("Dialog"), QStringLiteral("Form"), QStringLiteral("Frame"),
                                       QStringLiteral("MainWindow")};

} // namespace

/// There is at most one window of each kind. It is deleted when it closes.
void MainWindow::showToolWindow(QAction *action, const std::function<ToolWindow()> &create)
{
    // An action without an entry gives a null pointer, and so does one whose window has been
    // deleted since, so stale entries need no removal.
    const QPointer<QWidget> open = m_toolWindows.value(action).window;
    if (open && open->isVisible()) {
        open->raise();
        open->activateWindow();
        return;
    }
    // A window that is hidden but still exists is replaced rather than shown again, so each
    // opening starts with a fresh one. Deleting null does nothing.
    delete open;
    // May ask the user something or fail, and then gives a null window: nothing is shown or
    // recorded.
    const ToolWindow created = create();
    if (!created.window)
        return;
    // Some forms leave the placeholder title of the form designer.
    if (PlaceholderTitles.contains(created.window->windowTitle()))
        created.window->setWindowTitle(action->text().remove(u'&').remove(QLatin1String("...")));
    // Recorded before it is shown, so that releaseSource() and the destructor find the window even
    // when they run while show() is still busy.
    m_toolWindows.insert(action, created);
    // Showing can run the event loop, as a question does before the recalibration, and the program can be ended
    // meanwhile, which closes the window. So it is deleted on closing only once it is shown, never while its own
    // question is still open; the destructor deletes one that is left.
    const QPointer<QWidget> window = created.window;
    window->show();
    if (window)
        window->setAttribute(Qt::WA_DeleteOnClose);
}

/// One that is bound closes with its source.
template <typename Window>
void MainWindow::openOnTrigger(QAction *action, const std::function<void(Window *)> &bind)
{
    // The outer lambda outlives this call and so holds copies of the action and of bind. The inner
    // one may refer to that copy, since showToolWindow() calls it before returning.
    connect(action, &QAction::triggered, this, [this, action, bind] {
        showToolWindow(action, [&bind] {
            auto *window = new Window;
            if (bind)
                bind(window);
            return ToolWindow{window, bool(bind)};
        });
    });
}

void MainWindow::connectFileMenu()
{
    m_ui->actionOpenRecording->setShortcut(QKeySequence::Open);
    m_ui->actionPrint->setShortcut(QKeySequence::Print);

    connect(m_ui->actionOpenRecording, &QAction::triggered, this, [this] {
        // A cancelled dialog gives an empty path, and the present source then stays.
        const QString path = Dialogs::askFileToOpen(this, tr("Open Recording"), RecordingFile::filter());
        if (!path.isEmpty())
            useSource(Source::openRecording(path));
    });
    connect(m_ui->actionSaveImage, &QAction::triggered, this,
            [this] { Exports::saveImage(this, m_graphs->current()); });
    // Needs a current graph; updateActions() disables this action and the image and template ones
    // without it.
    connect(m_ui->actionPrint, &QAction::triggered, this, [this] { m_graphs->current()->printScreen(); });
    connect(m_ui->actionGenerateTemplate, &QAction::triggered, this,
            [this] { Exports::generateTemplate(this, m_graphs->scenes()); });
    connect(m_ui->actionMakeReport, &QAction::triggered, this, [this] { Exports::makeReport(this); });
    connect(m_ui->actionExportKml, &QAction::triggered, this, [this] { Exports::exportKml(this); });
    // Goes through closeEvent(), so editors can still refuse, and the recording is finished and
    // the settings are saved as on any other close.
    connect(m_ui->actionQuit, &QAction::triggered, this, &QWidget::close);
}

void MainWindow::connectEditMenu()
{
    const QUndoStack *history = ZUndoCommand::undoStack();
    m_ui->actionUndo->setShortcut(QKeySequence::Undo);
    // Redo has more than one key sequence on some platforms. The plural setter takes them all,
    // where setShortcut() would keep one.
    m_ui->actionRedo->setShortcuts(QKeySequence::Redo);
    connect(m_ui->actionUndo, &QAction::triggered, history, &QUndoStack::undo);
    connect(m_ui->actionRedo, &QAction::triggered, history, &QUndoStack::redo);
    connect(history, &QUndoStack::canUndoChanged, m_ui->actionUndo, &QAction::setEnabled);
    connect(history, &QUndoStack::canRedoChanged, m_ui->actionRedo, &QAction::setEnabled);

    openOnTrigger<ZSimpleProfileEditorWindow>(m_ui->actionProfileEditor);
    openOnTrigger<ZLimitEditorWindow>(m_ui->actionLimitEditor);
    openOnTrigger<ZCalibrationEditorWindow>(m_ui->actionCalibrationEditor);
    openOnTrigger<ZLevelCalibrationEditor>(m_ui->actionLevelCalibrationEditor, [this](ZLevelCalibrationEditor *editor) {
        // The source exists here, as the action is enabled only with one. Being bound also makes
        // the editor close before the processor goes.
        editor->setProcessor(m_source->processor());
        // The calibration panel shows the result and saves a matrix that has no file yet.
        connect(editor, &ZLevelCalibrationEditor::closed, m_panels->calibrationPanel(),
                &ZCalibrationControlWidget::onMatrixEditorClosed);
    });
    // The spectrum panel opens the editor, for the graph that it is bound to.
    connect(m_ui->actionMarkerEditor, &QAction::triggered, this, [this] {
        // The panel's target may be absent or of another kind. The cast then gives null and
        // nothing happens.
        if (auto *scene = qobject_cast<ZGraphicsSpectrumScene *>(m_panels->spectrumPanel()->target()))
            scene->spectrumWidget()->requestMarkerEditor();
    });
}

void MainWindow::connectDeviceMenu()
{
    connect(m_ui->actionSelectDevice, &QAction::triggered, this, &MainWindow::selectAnalyser);
    connect(m_ui->actionConnectServer, &QAction::triggered, this, [this] {
        ServerLoginDialog dialog(this);
        // If the login fails, useSource() shows why and leaves the present source running.
        if (dialog.exec() == QDialog::Accepted)
            useSource(Source::openServer(dialog.login()));
    });
    connect(m_ui->actionSimulate, &QAction::triggered, this, [this] { useSource(Source::openSimulation()); });
    connect(m_ui->actionGpsTracking, &QAction::triggered, this, &MainWindow::setGpsTracking);

    // Generic, so that one lambda serves windows of unrelated types that each have a setDevice().
    // It reads m_source when the action is triggered, not now, and so gets the device of that
    // moment.
    const auto bindDevice = [this](auto *window) { window->setDevice(m_source->device()); };
    openOnTrigger<ZDeviceInfoDialog>(m_ui->actionDeviceInfo, bindDevice);
    openOnTrigger<ZMarviloxFilemanagerWindow>(m_ui->actionFileManager, bindDevice);
    // Not opened through openOnTrigger(), because whether this window depends on the source is
    // known only once it has been offered the device.
    connect(m_ui->actionRecalibration, &QAction::triggered, this, &MainWindow::openRecalibration);
    openOnTrigger<ZSekVorControlDialog>(m_ui->actionAntennaArray);
}

void MainWindow::connectToolsMenu()
{
    // Opened without a binding, as the protocol viewer is, so both stay open when the source
    // changes.
    openOnTrigger<ZGpsTestDialog>(m_ui->actionGpsLogger);
    openOnTrigger<ZMarviloxProtocolDialog>(m_ui->actionProtocolViewer);
    connect(m_ui->actionVirtualArray, &QAction::triggered, this, &MainWindow::openVirtualArray);
    connect(m_ui->actionLanguage, &QAction::triggered, this, &MainWindow::chooseLanguage);
    connect(m_ui->actionAbout, &QAction::triggered, this, [this] {
        ZCopyrightDialog about(this);
        about.loadLicenseText(QStringLiteral(":/licences.txt"));
        about.exec();
    });
}

void MainWindow::fillGraphMenu()
{
    // retranslate() fills the menu again. Without clearing, each change of language would add a
    // second set of entries beside the old one.
    m_ui->menuNewView->clear();
    const QList<ZGraphicsSceneInfo> types = ZGraphicsSceneFactory::sceneInfoList();
    for (const ZGraphicsSceneInfo &type : types) {
        // The class name is the translation context and the label the source text, so an entry
        // without a translation shows its label unchanged.
        const QString label = QCoreApplication::translate(qPrintable(type.className), qPrintable(type.label));
        // The type is copied into the lambda, since the list it comes from ends with this method.
        QAction *action =
            m_ui->menuNewView->addAction(type.icon, label, this, [this, type] { m_graphs->open(type.className); });
        action->setObjectName(type.className);
    }
}

namespace {

/// Tabs count no columns.
struct ArrangeEntry
{
    QAction *action;
    int columns;
};

} // namespace

void MainWindow::connectArrangeMenu()
{
    // A QActionGroup is exclusive by default, so checking one arrangement unchecks the others.
    auto *group = new QActionGroup(this);
    const ArrangeEntry entries[] = {{m_ui->actionGraphsInTabs, 0},
                                    {m_ui->actionGraphsInOneColumn, 1},
                                    {m_ui->actionGraphsInTwoColumns, 2},
                                    {m_ui->actionGraphsInThreeColumns, 3}};
    for (const ArrangeEntry &entry : entries) {
        group->addAction(entry.action);
        // Bound to triggered, which setChecked() does not emit. So updateArrangeMenu() can move
        // the check mark without arranging the graphs again.
        connect(entry.action, &QAction::triggered, this, [this, columns = entry.columns] {
            GraphArea *area = m_ui->graphArea;
            area->arrange(columns == 0 ? GraphArea::Arrangement::Tabs : GraphArea::Arrangement::Columns, columns);
            // Comes after arranging, so that the graph the user was working with is brought
            // forward in the new layout.
            area->raiseScene(m_graphs->current());
        });
    }
}

// Called at the end of the constructor, after the graphs are restored, since only then is the
// arrangement of the last session in place.
void MainWindow::updateArrangeMenu()
{
    const GraphArea *area = m_ui->graphArea;
    if (area->arrangement() == GraphArea::Arrangement::Tabs) {
        m_ui->actionGraphsInTabs->setChecked(true);
        return;
    }
    QAction *const byColumns[] = {m_ui->actionGraphsInOneColumn, m_ui->actionGraphsInTwoColumns,
                                  m_ui->actionGraphsInThreeColumns};
    // The count must be from 1 to 3 to stay within the array. Two columns give index 1, the entry
    // for two columns.
    byColumns[area->columnCount() - 1]->setChecked(true);
}

void MainWindow::selectAnalyser()
{
    ZMarviloxSelectDialog dialog(this);
    // Tells whether the chip is the USB analyser in use. A replay never counts, so choosing an
    // analyser during one switches to it. Without a source the first test fails and the device is
    // not touched.
    const auto isCurrent = [this](const ZMarviloxChipInformation &chip) {
        return m_source && m_source->device()->isDeviceType(MarviloxDeviceType::Usb) && !m_source->replay()
            && m_source->device()->chipinfo().isSameChip(chip);
    };
    connect(&dialog, &ZMarviloxSelectDialog::connectDevice, this, [&](const ZMarviloxChipInformation &chip) {
        // Choosing the analyser already in use does nothing. Opening it again would release the
        // source, and with it the undo history.
        if (!isCurrent(chip))
            useSource(Source::openAnalyser(chip));
    });
    connect(&dialog, &ZMarviloxSelectDialog::disconnectDevice, this, [&](const ZMarviloxChipInformation &chip) {
        // Disconnecting any other chip leaves the running source alone.
        if (isCurrent(chip))
            releaseSource();
    });
    // The lambdas above refer to locals of this method. That holds because the dialog is local too
    // and exec() returns only when it is finished.
    dialog.exec();
}

void MainWindow::setGpsTracking(bool enabled)
{
    // Guarded, because the device may be gone by the time the scan below has ended. The source
    // must exist on entry, which the enabled action ensures.
    const QPointer<ZMarviloxDevice> device = m_source->device();
    // The present logger is detached and deleted in both cases: switching off needs no more, and
    // switching on starts without the old one.
    delete device->connectGpsDevice(nullptr);
    if (enabled) {
        ZMarviloxDeviceList loggers;
        loggers.setDeviceFilter(new ZMarviloxDeviceFilter(true, true, false, true));
        if (!loggers.fetch() || !loggers.wait(UsbScanTimeoutMs) || loggers.count() == 0)
            Dialogs::showFailure(this, tr("No GPS logger was found."));
        else if (device)
            device->connectGpsDevice(new ZGpsLoggerDevice(loggers.at(0)));
    }
    // Sets the check mark by whether the device really has a logger, so a failed search unchecks
    // the action again. This emits no triggered signal and so does not come back here.
    updateActions();
}

/// The window takes the values of the analyser that it works on, so the program's own processor lets go of it
/// meanwhile.
void MainWindow::openRecalibration()
{
    // Null without a source and during a replay. The window then opens on its own and stays open
    // when the source changes.
    ZMarviloxDevice *device = m_source && !m_source->replay() ? m_source->device() : nullptr;
    showToolWindow(m_ui->actionRecalibration, [this, device] {
        auto *window = new ZNFStaticRecal;
        if (!device)
            return ToolWindow{window, false};
        // Once the window has accepted the device it is marked as needing the source, so
        // releaseSource() closes it while the processor and the device still exist.
        if (window->setDevice(device)) {
            lendDevice(window);
            return ToolWindow{window, true};
        }
        // Left alone, the window would look for an analyser on USB, and could take this one.
        if (device->isDeviceType(MarviloxDeviceType::Usb)) {
            delete window;
            Dialogs::showFailure(this, tr("%1 has no static sensor to recalibrate.").arg(m_source->name()));
            return ToolWindow{nullptr, false};
        }
        // A device that is not on USB and was not accepted cannot be taken by the window's own
        // search, so the window may stay, independent of the source.
        return ToolWindow{window, false};
    });
}

void MainWindow::lendDevice(ZNFStaticRecal *window)
{
    // Held directly rather than read from m_source later, since another source may be in use by
    // the time the window closes.
    ZSweepProcessor *processor = m_source->processor();
    const QPointer<ZMarviloxDevice> device = m_source->device();
    processor->setDevice(nullptr);
    // With the processor as context, the connection ends if the processor is destroyed first. The
    // device has no such protection, hence the guarded pointer.
    connect(window, &ZNFStaticRecal::close, processor, [processor, device] {
        if (!device)
            return;
        // The processor gets the device back before sweeping is switched on, so it is attached
        // when the sweeps begin.
        processor->setDevice(device);
        device->setSweeping(true);
    });
}

void MainWindow::openVirtualArray()
{
    // The password is asked for inside the callback, so triggering the action while the window is
    // visible only raises it and asks nothing.
    showToolWindow(m_ui->actionVirtualArray, [this] {
        // Without a password nobody could log in to its servers.
        bool accepted = false;
        const QString password = QInputDialog::getText(this, tr("Virtual Analyser Array"),
                                                       tr("Password of the administrator on the servers of the array:"),
                                                       QLineEdit::Password, QString(), &accepted);
        if (!accepted || password.isEmpty())
            return ToolWindow{nullptr, false};
        // Only the password is checked here, with an empty user name. A fault is text for the
        // user, and an empty one means there is none.
        if (const QString fault = ZNetworkDevice::loginFault(QString(), password); !fault.isEmpty()) {
            Dialogs::showFailure(this, fault);
            return ToolWindow{nullptr, false};
        }
        auto *window = new ZMarviloxVirtualServerArray;
        // Set before the window is handed over to be shown, so it is never visible without a
        // password.
        window->setAccountPassword(password);
        return ToolWindow{window, false};
    });
}

void MainWindow::chooseLanguage()
{
    ZLanguageDialog dialog(this);
    QString chosen;
    connect(&dialog, &ZLanguageDialog::translationFileSelected, this,
            [&chosen](const QString &path) { chosen = path; });
    // Stored only after it has loaded, so a broken file does not become the choice for the next
    // start. A stored translation that fails to load later is removed by the constructor.
    if (dialog.exec() == QDialog::Accepted && !chosen.isEmpty() && installTranslation(chosen))
        ZSettings::setValue(TranslationKey, chosen);
}

/// Every window retranslates itself on the language change that this brings.
bool MainWindow::installTranslation(const QString &path)
{
    // Loaded into a new object first, so a failure leaves the present translation installed.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(path)) {
        Dialogs::showFailure(this, tr("Could not load the translation %1.").arg(path));
        return false;
    }
    // There is none to remove on the first call. Later the old one is taken out before the
    // assignment below deletes it.
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    m_translator = std::move(translator);
    // Qt does not take ownership, so m_translator has to keep the object for as long as it is
    // installed.
    QCoreApplication::installTranslator(m_translator.get());
    return true;
}
