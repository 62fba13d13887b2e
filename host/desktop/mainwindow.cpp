#include "host/desktop/mainwindow.h"
#include "ui_mainwindow.h"

#include "core/network/znetworkdevice.h"
#include "core/processing/zsweepprocessor.h"
#include "core/recording/replay/zreplayprocessor.h"
#include "core/types/zsettings.h"
#include "graphics/scene/undo/zundocommand.h"
#include "gui/panels/spectrum/zspectrumcontrolwidget.h"
#include "host/desktop/dialogs.h"
#include "host/desktop/grapharea.h"
#include "host/desktop/graphs.h"
#include "host/desktop/panels.h"
#include "host/desktop/recorder.h"
#include "host/desktop/replaybar.h"
#include "host/desktop/sweepwatch.h"
#include "host/desktop/triggeractions.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTranslator>
#include <QUndoStack>

#include <memory>
#include <utility>

namespace {

constexpr const char *GeometryKey = "MainWindow/geometry";
constexpr const char *StateKey = "MainWindow/state";

/// What a server's status text says to the user; empty for its packages, which say nothing to them.
QString statusWords(const QString &text)
{
    if (text.startsWith(QLatin1String(ZTcpPackage::Command)) || text.startsWith(QLatin1String(ZTcpPackage::Sweep)))
        return {};
    if (text.startsWith(QLatin1String(ZTcpPackage::Information))) {
        // The server's own words are those of a refusal or a failure, behind the tag of the command.
        static const QLatin1String errorMark("Error: ");
        const int error = text.indexOf(errorMark);
        return error < 0 ? QString() : text.mid(error + errorMark.size());
    }
    if (text == ZNetworkDevice::tr("UNDEFINED PACKAGE"))
        return MainWindow::tr("The server has sent a line that this program cannot read.");
    return text;
}

} // namespace

MainWindow::MainWindow()
    : m_ui(std::make_unique<Ui_MainWindow>())
{
    m_ui->setupUi(this);
    m_sourceLabel = new QLabel(this);
    m_sourceLabel->setTextFormat(Qt::PlainText);
    statusBar()->addPermanentWidget(m_sourceLabel);
    m_replayBar = new ReplayBar(this);
    addToolBar(m_replayBar);

    m_panels = new Panels(this, m_ui->menuPanels);
    m_panels->offer(ZUndoCommand::undoStack());
    m_graphs = std::make_unique<Graphs>(m_ui->graphArea, m_panels);
    m_recorder = std::make_unique<Recorder>(m_ui->actionRecord, this);
    connect(m_recorder.get(), &Recorder::continuedIn, this, [this](const QString &path, const QString &changed) {
        if (changed.isEmpty()) {
            m_continuation = tr("The range or the resolution has changed, so the recording goes on in %1").arg(path);
        } else {
            //: %1 names a setting, as "the antenna table" or "AttenuationFactor"; %2 is a file.
            m_continuation = tr("%1 has changed, so the recording goes on in %2")
                                 .arg(changed.left(1).toUpper() + changed.mid(1), path);
        }
        statusBar()->showMessage(m_continuation);
    });
    connect(m_recorder.get(), &Recorder::stopped, this, [this] {
        if (!m_continuation.isEmpty() && statusBar()->currentMessage() == m_continuation)
            statusBar()->clearMessage();
        m_continuation.clear();
    });
    m_triggerActions = std::make_unique<TriggerActions>(m_graphs.get(), m_recorder.get(), this);
    m_sweepWatch = std::make_unique<SweepWatch>(m_ui->noticeBar, m_ui->actionStartMeasurement, m_ui->actionReconnect);
    connect(m_sweepWatch.get(), &SweepWatch::connectionChanged, this, &MainWindow::updateActions);
    connect(m_ui->actionReconnect, &QAction::triggered, this, &MainWindow::reconnect);
    connect(m_graphs.get(), &Graphs::currentChanged, this, &MainWindow::updateActions);

    connectFileMenu();
    connectEditMenu();
    connectDeviceMenu();
    connectToolsMenu();
    fillGraphMenu();
    connectArrangeMenu();

    if (const QString translation = ZSettings::value(TranslationKey).toString();
        !translation.isEmpty() && !installTranslation(translation))
        ZSettings::applicationSettings()->remove(TranslationKey);

    if (!restoreGeometry(ZSettings::value(GeometryKey).toByteArray()))
        fillScreen();
    restoreState(ZSettings::value(StateKey).toByteArray());
    m_replayBar->setReplay(nullptr);
    m_graphs->restore(ZSettings::applicationSettings());
    updateArrangeMenu();
}

MainWindow::~MainWindow()
{
    releaseSource();
    for (const ToolWindow &tool : qAsConst(m_toolWindows))
        delete tool.window;
}

bool MainWindow::useSource(Source::Result result)
{
    if (!result.source) {
        Dialogs::showFailure(this, result.failure);
        return false;
    }
    releaseSource();
    m_source = std::move(result.source);

    ZSweepProcessor *processor = m_source->processor();
    watchDevice(m_source->device());
    m_graphs->setProcessor(processor);
    m_panels->offer(processor);
    m_triggerActions->setProcessor(processor);
    m_sweepWatch->setProcessor(processor, m_source->name());
    // A recording brings its own tables.
    QString calibrationNotice;
    if (ZReplayProcessor *replay = m_source->replay()) {
        m_calibrations.follow(nullptr, {});
        connect(replay, &ZReplayProcessor::sweepsLeftOut, this,
                [this, replay] { statusBar()->showMessage(replay->leftOutText()); });
        // A large recording is read as it is played, and so is told of its damage only then; where its levels or
        // times are missing is known only once it is played, too.
        connect(replay, &ZReplayProcessor::playbackStopped, this,
                [this, replay, recording = m_source->recording(), path = m_source->recordingPath()] {
                    QStringList told = {
                        recording->readDamageText(path), replay->groupChangeText(),       replay->noLevelText(),
                        replay->missingLevelText(),      replay->doubledFrequencyText(),  replay->timelessText(),
                        replay->timeRunningBackText(),   replay->timeStandingStillText(), replay->timeDomainText(),
                        replay->otherGainsText(),        replay->unconvertedUnitText()};
                    told.removeAll(QString());
                    if (told.isEmpty())
                        return;
                    // The sweeps left out, told while they were met, stay told beside it.
                    if (const QString leftOut = replay->leftOutText(); !leftOut.isEmpty())
                        told.prepend(leftOut);
                    statusBar()->showMessage(told.join(QLatin1Char(' ')));
                });
        m_replayBar->setReplay(replay);
    } else {
        calibrationNotice = m_calibrations.follow(processor, m_source->device()->label());
        connect(processor, &ZSweepProcessor::sweepAbandoned, this, [this](int count) {
            statusBar()->showMessage(tr("The analyser stopped sending in the middle of a sweep for longer than a sweep "
                                        "takes, so that sweep was left out (%1 so far).")
                                         .arg(count));
        });
        m_recorder->setProcessor(processor);
        m_source->device()->setSweeping(true);
    }
    updateActions();
    // The graphs have given the processor the triggers kept from the last run.
    QStringList warnings = QStringList{m_source->warning(), calibrationNotice} + m_graphs->takeRestoreNotices();
    // A settings file left to another user by a run with other rights would lose every choice of this run at its end.
    if (!std::exchange(m_settingsChecked, true) && !ZSettings::applicationSettings()->isWritable()) {
        warnings << tr("The settings file %1 cannot be written: what is chosen in this run, such as the calibration "
                       "tables, the graphs and the panels, will not be there at the next start.")
                        .arg(QDir::toNativeSeparators(ZSettings::applicationSettings()->fileName()));
    }
    warnings.removeAll(QString());
    if (!warnings.isEmpty())
        Dialogs::showFailure(this, warnings.join(u'\n'));
    return true;
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_graphs)
        retranslate();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // An editor may have unsaved changes, and the user may want to keep it open.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QPointer<QWidget> &window : QList<QPointer<QWidget>>(windows.begin(), windows.end())) {
        if (window && window != this && !window->parentWidget() && window->isVisible() && !window->close()) {
            event->ignore();
            return;
        }
    }

    m_recorder->stop();
    if (const QString failure = m_recorder->takeFailure(); !failure.isEmpty())
        Dialogs::showFailure(this, failure);

    ZSettings::setValue(GeometryKey, saveGeometry());
    ZSettings::setValue(StateKey, saveState());
    m_graphs->save(ZSettings::applicationSettings());
    // What happens to the tables while the program ends is none of the user's choosing.
    m_calibrations.follow(nullptr, {});
    ZSettings::sync();
    if (ZSettings::applicationSettings()->status() == QSettings::AccessError) {
        Dialogs::showFailure(this, tr("The settings could not be saved to %1, so what was chosen in this run will not "
                                      "be there at the next start.")
                                       .arg(QDir::toNativeSeparators(ZSettings::applicationSettings()->fileName())));
    }
}

/// The first start takes the whole screen. The panels keep the width that they need, and the graphs get the rest.
void MainWindow::fillScreen()
{
    // Without a window manager nothing maximises the window, so it is given the size as well.
    setGeometry(screen()->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::releaseSource()
{
    if (!m_source)
        return;
    for (const ToolWindow &tool : qAsConst(m_toolWindows)) {
        if (tool.needsSource && tool.window)
            tool.window->close();
    }
    m_recorder->setProcessor(nullptr);
    m_triggerActions->setProcessor(nullptr);
    m_sweepWatch->setProcessor(nullptr);
    m_replayBar->setReplay(nullptr);
    m_panels->withdraw(m_source->processor());
    m_graphs->setProcessor(nullptr);
    ZUndoCommand::undoStack()->clear();
    m_source.reset();

    statusBar()->clearMessage();
    updateActions();
}

void MainWindow::watchDevice(ZMarviloxDevice *device)
{
    const auto report = [this, name = m_source->name()](const QString &text) {
        if (const QString words = statusWords(text); !words.isEmpty())
            statusBar()->showMessage(QStringLiteral("%1: %2").arg(name, words));
    };
    connect(device, &ZMarviloxDevice::error, this, [device, report] { report(device->errorString()); });
    if (const auto *client = qobject_cast<ZNetworkDevice *>(device)) {
        connect(client, &ZNetworkDevice::statusMessage, this, report);
        // A sweep damaged now and then on its way would leave a gap in the graphs and in a recording without a word.
        auto unreadable = std::make_shared<int>(0);
        connect(client, &ZNetworkDevice::sweepUnreadable, this, [report, unreadable](const QString &fault) {
            //: %1 is a number, %2 says what is wrong, such as 'the level "x" is no number'.
            report(tr("A sweep that came could not be read, and was left out (%1 so far): %2.")
                       .arg(++*unreadable)
                       .arg(fault));
        });
    }
}

/// The same device and processor go on, so the graphs, triggers and history stay.
void MainWindow::reconnect()
{
    const Source::Login *login = m_source ? m_source->login() : nullptr;
    auto *client = m_source ? qobject_cast<ZNetworkDevice *>(m_source->device()) : nullptr;
    if (!login || !client)
        return;
    statusBar()->showMessage(tr("Connecting to %1 again...").arg(m_source->name()));
    const QPointer<ZNetworkDevice> guard = client;
    const QString failure = Source::logIn(*client, *login);
    if (!guard)
        return;
    statusBar()->clearMessage();
    if (failure.isEmpty())
        m_sweepWatch->connectionRestored();
    else
        m_sweepWatch->reconnectFailed(failure);
}

void MainWindow::retranslate()
{
    m_ui->retranslateUi(this);
    m_graphs->retranslate();
    fillGraphMenu();
    updateActions();
}

void MainWindow::updateActions()
{
    const ZMarviloxDevice *device = m_source ? m_source->device() : nullptr;
    const bool live = device && !m_source->replay();
    const QString name = m_source ? m_source->name() : tr("No analyser");
    const QString state =
        m_sweepWatch && m_sweepWatch->isConnectionLost() ? tr("%1 (connection lost)").arg(name) : name;
    setWindowTitle(QStringLiteral("%1 - %2").arg(state, QCoreApplication::applicationName()));
    m_sourceLabel->setText(name);

    for (QAction *action : {m_ui->actionSaveImage, m_ui->actionPrint, m_ui->actionGenerateTemplate})
        action->setEnabled(m_graphs->current());
    m_ui->actionDeviceInfo->setEnabled(device);
    m_ui->actionLevelCalibrationEditor->setEnabled(bool(m_source));
    m_ui->actionMarkerEditor->setEnabled(m_panels->spectrumPanel()->target());
    m_ui->actionFileManager->setEnabled(live);
    m_ui->actionGpsTracking->setEnabled(live);
    m_ui->actionGpsTracking->setChecked(live && device->gpsDevice());
}

#include "moc_mainwindow.cpp"
