/*
 * Drives the program's main window largely as a user would, and checks what it shows, keeps over a
 * restart, records, replays, exports and says when something fails. Most tests share a fixture
 * with a window on a simulated analyser; answers to modal dialogs are queued before the action
 * that opens them, since the action does not return until they are closed. A restart is close(),
 * which saves, and then start(), which builds a new window from what was saved. What takes time is
 * awaited, by a condition or by a number of sweeps. Some tests run the server, report or desktop
 * program as a process, or script a server's replies. The settings and the registry of reference
 * data outlive a window, so several tests undo their changes at the end.
 */
#include "core/device/zmarviloxdevice.h"
#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/levelcalibration/zlevelcalibrationdata.h"
#include "core/processing/limits/zlimit.h"
#include "core/processing/triggers/ztrigger.h"
#include "core/recording/replay/zreplayprocessor.h"
#include "core/recording/tdr/ztdrdocument.h"
#include "core/types/zsettings.h"
#include "core/util/zfileutil.h"
#include "data/markers/zspectrummarkerlist.h"
#include "data/registry/zdatamanager.h"
#include "graphics/scene/traces/zspectrumlimittrace.h"
#include "graphics/scene/traces/zspectrumreferencetrace.h"
#include "graphics/scene/undo/zundocommand.h"
#include "graphics/scene/zgraphicsscenefactory.h"
#include "graphics/views/limits/zgraphicslimitscene.h"
#include "graphics/views/spectrum/zgraphicsspectrumscene.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"
#include "gui/editors/levelcalibration/zlevelcalibrationeditor.h"
#include "gui/editors/markers/zmarkerdialog.h"
#include "gui/panels/spectrum/zspectrumcontrolwidget.h"
#include "gui/panels/sweep/zsweepcontrolwidget.h"
#include "gui/panels/views/zchannelpowercontrolwidget.h"
#include "gui/panels/views/zdaylogcontrolwidget.h"
#include "gui/panels/views/zhistogramcontrolwidget.h"
#include "gui/panels/views/zlimitscontrolwidget.h"
#include "gui/panels/views/zwaterfallcontrolwidget.h"
#include "gui/tools/devices/zmarviloxselectdialog.h"
#include "gui/tools/language/zlanguagedialog.h"
#include "gui/tools/recalibration/znfstaticrecal.h"
#include "gui/tools/virtualarray/zmarviloxvirtualserverarray.h"
#include "gui/widgets/zcopyrightdialog.h"
#include "gui/widgets/zgraphicsview.h"
#include "host/common/startup.h"
#include "host/desktop/elidingstatusbar.h"
#include "host/desktop/grapharea.h"
#include "host/desktop/mainwindow.h"
#include "host/desktop/noticebar.h"
#include "host/desktop/sweepclock.h"
#include "tests/core/network/scriptedserver.h"
#include "tests/report/recordingtext.h"
#include "tests/support/logcapture.h"
#include "tests/support/modalresponder.h"
#include "tests/support/network/privatenetwork.h"
#include "tests/support/serverclient.h"
#include "tests/support/urlcatcher.h"
#include "tests/support/usb/simulatedanalyser.h"
#include "tests/support/usb/simulatedgpslogger.h"
#include "tests/support/widgettest.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDockWidget>
#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QSignalSpy>

#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTcpServer>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QUndoStack>
#include <QUrl>
#include <csignal>
#include <functional>

namespace {

/// A table of \a type with the same \a gain from 1 MHz to 6 GHz.
ZCalibrationData flatTable(const QString &label, ZCalibrationData::CalibrationType type, double gain)
{
    ZCalibrationData table;
    table.setLabel(label);
    table.setType(type);
    // Two equal levels at the ends make the gain the same whatever lies between them: a table of 6
    // reads 6 at 900 MHz.
    table.addLevel(ZFrequency(1, ZFrequency::MHz), gain);
    table.addLevel(ZFrequency(6, ZFrequency::GHz), gain);
    return table;
}

// Holds one main window and the responder that answers its modal dialogs and keeps a list of the
// boxes shown. The responder is declared before the window and so destroyed after it, which leaves
// it in place for whatever the window asks while it goes.
class Desktop : public testing::Test
{
protected:
    Desktop()
    {
        // Comes before start(), whose window restores itself from the settings.
        Startup::prepareSettings();
        start();
    }

    // Replaces the window by a new one on the simulation. A test that wants a restart closes the
    // old window first, since it is close() that saves. Pointers into the old window, its source
    // or its processor are stale afterwards and have to be fetched again.
    void start()
    {
        // Without this, the assignment below would build the new window before it destroyed the
        // old one, and both would live at once over the same settings.
        window.reset();
        window = std::make_unique<MainWindow>();
        window->show();
        EXPECT_TRUE(window->useSource(Source::openSimulation()));
    }

    /// The settings file as the window, closed now, leaves it.
    QString keptSettings()
    {
        EXPECT_TRUE(window->close());
        window.reset();
        // The settings object is dropped after the window and before the file is read, so that the
        // text is what has reached the disk.
        ZSettings::destroy();
        const QString text = readFile(ZSettings::applicationSettings()->fileName());
        // Asking for the file name above came after destroy() and so made use of a settings object
        // again. It is dropped too, so that none is held while the caller rewrites the file.
        ZSettings::destroy(false);
        return text;
    }

    /// Starts again with the settings file \a kept, where the value of the first \a key is \a written, as a file
    /// edited by hand holds it.
    bool startWithKept(const QString &kept, const char *key, const char *written)
    {
        // keptSettings() leaves no window, but from the second case of a loop on there is the one
        // that the case before started. It has to be closed before the file is written below, as
        // closing saves and would overwrite the edited text.
        if (window) {
            EXPECT_TRUE(window->close());
            window.reset();
        }
        ZSettings::destroy(false);
        // Group 1 is the value alone, from behind the equals sign to the end of the line, so for
        // "manualOffset=1.5" it is "1.5". The word boundary keeps the key from matching the tail
        // of a longer word.
        const QRegularExpression line(QStringLiteral("\\b%1=([^\n]*)").arg(QLatin1String(key)));
        const QRegularExpressionMatch found = line.match(kept);
        // A kept file that lacks the key fails here, rather than letting the case run against
        // settings that were not changed.
        if (!found.hasMatch()) {
            ADD_FAILURE() << "no " << key << " in " << kept.toStdString();
            return false;
        }
        QFile file(ZSettings::applicationSettings()->fileName());
        // The path has been taken by now. With no settings object left, nothing held in memory
        // competes with the file, and start() reads what is written below.
        ZSettings::destroy(false);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        // Replaces the captured span by its position, so that the same characters elsewhere in the
        // file stay as they are. The text is copied first, since the caller passes the same kept
        // file for each of its cases.
        file.write(QString(kept)
                       .replace(found.capturedStart(1), found.capturedLength(1), QString::fromUtf8(written))
                       .toUtf8());
        file.close();
        start();
        return true;
    }

    /// Installs a limits file that holds the limit "Site", 3 V/m from 10 MHz to 6 GHz, and gives its path; empty where
    /// it cannot.
    static QString installSiteLimit()
    {
        const QString path = writeFile("limits.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<data>
    <limit name="Site" begin="10000000" end="6000000000" measureunit="9">
        <section beginFrequency="10000000" endFrequency="6000000000" beginValue="3" endValue="3" interpolation="1"/>
    </limit>
</data>
)");
        // The limit stays in the registry beyond the window and the test, until removeLimitFile()
        // is called with the path returned here.
        return ZDataManager::instance()->addLimitFile(path) ? path : QString();
    }

    /// The spectrum graph that the Spectrum panel is bound to, or null.
    ZGraphicsSpectrumWidget *spectrum() const
    {
        // The panel's target may be null or a scene of another kind, and the cast gives null for
        // both. The result belongs to the present window, so it is asked for again after each
        // start().
        auto *scene = qobject_cast<ZGraphicsSpectrumScene *>(window->findChild<ZSpectrumControlWidget *>()->target());
        return scene ? scene->spectrumWidget() : nullptr;
    }

    QAction *action(const char *name) const { return child<QAction>(window.get(), name); }
    GraphArea *graphArea() const { return child<GraphArea>(window.get(), "graphArea"); }
    int graphCount() const { return graphArea()->views().size(); }
    /// The button on the graph's title bar.
    static QWidget *closeButtonOf(ZGraphicsView *view) { return child(view->parentWidget(), "buttonClose"); }

    // Runs the event loop until a number of further sweeps have finished; those that finished
    // before the call do not count. It needs an open source, as it listens to that source's
    // processor.
    void awaitSweeps(int count)
    {
        // The connection lives as long as this object, so it ends with the call. A sweep that
        // finishes later would otherwise count down a variable that is gone.
        const QObject meanwhile;
        QObject::connect(window->source()->processor(), &ZSweepProcessor::sweepFinished, &meanwhile, [&] { --count; });
        // Several sweeps may finish between two looks at the condition and take the count below
        // zero, hence no test for equality.
        EXPECT_TRUE(eventually([&] { return count <= 0; }));
    }

    // Starts a recording and returns with it still running after the given number of further
    // sweeps. To end it, a test triggers the same action once more or closes the window.
    void record(const QString &name, int sweeps)
    {
        // The analyser is known to be measuring before the recording begins.
        awaitSweeps(2);
        // Queued before the trigger, which opens the file dialog and comes back once that has been
        // answered.
        user.choosesFile(name);
        action("actionRecord")->trigger();
        EXPECT_TRUE(action("actionRecord")->isChecked());
        awaitSweeps(sweeps);
    }

    /// A server on loopback, with the accounts of writeServerFiles(), that measures with the preview analyser.
    static bool startPreviewServer(QProcess &server, quint16 port)
    {
        server.start(TestEnvironment::programPath("trq-server"),
                     {"--config", writeServerFiles(), "--address", "127.0.0.1", "--port", QString::number(port),
                      "--device", "preview"});
        // The first output of the program is the sign that it is up; a client that came sooner
        // could find nobody listening. Gives false after a minute without output.
        return server.waitForReadyRead(60'000);
    }

    ModalResponder user;
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(Desktop, OpensEveryGraphAndFindsThemAgainAfterARestart)
{
    EXPECT_TRUE(window->windowTitle().contains("Simulated"));
    for (const ZGraphicsSceneInfo &type : ZGraphicsSceneFactory::sceneInfoList())
        action(qPrintable(type.className))->trigger();
    awaitSweeps(2);
    // One graph is there from the start, and the six types listed add one each: 1 + 6 = 7.
    EXPECT_EQ(graphCount(), 7);

    click(closeButtonOf(graphArea()->views().first()));
    // The view need not be gone when the click returns, so the count is awaited.
    EXPECT_TRUE(eventually([this] { return graphCount() == 6; }));
    ASSERT_TRUE(window->close());
    start();
    // Sweeps have to reach the six restored graphs as well, not just a fresh window.
    awaitSweeps(2);
    EXPECT_EQ(graphCount(), 6);
}

TEST_F(Desktop, FillsTheScreenAtFirstAndLaterRestoresTheWindowAsItWasLeft)
{
    // Compared with the frame further down, since the title bar and the borders have to fit on the
    // screen too.
    const QRect available = window->screen()->availableGeometry();
    EXPECT_TRUE(eventually([&] { return window->frameGeometry() == available; }));
    // Repeats the awaited condition so that a failure prints both rectangles, which the lambda
    // does not.
    EXPECT_EQ(window->frameGeometry(), available);

    // The window fills the screen at this point. It is brought back to its normal state first, so
    // that the geometry set below is that of a normal window.
    window->showNormal();
    const QRect left(40, 60, 700, 500);
    window->setGeometry(left);
    // The new geometry has to have arrived before the window closes, or the old one would be
    // saved.
    ASSERT_TRUE(eventually([&] { return window->geometry() == left; }));
    ASSERT_TRUE(window->close());
    start();
    EXPECT_TRUE(eventually([&] { return window->geometry() == left; }));
    EXPECT_EQ(window->geometry(), left);
}

// Runs in two halves. At 1366 x 768 the graphs are tabs, and each has to fill the area when it is
// in front; the tab in front has to return after a restart. At 1920 x 1080 they go into two
// columns, and the dragged width has to return.
TEST_F(Desktop, KeepsEachOfSixGraphsUsableOnASmallScreenAndTheirArrangementAfterARestart)
{
    window->showNormal();
    window->setGeometry(0, 0, 1366, 768);
    for (const char *graph : {"ZGraphicsWaterfallScene", "ZGraphicsLimitScene", "ZGraphicsDaylogScene",
                              "ZGraphicsHistogramScene", "ZGraphicsChannelPowerScene"})
        action(graph)->trigger();
    // The spectrum is there from the start, and the five opened above make six.
    ASSERT_EQ(graphCount(), 6);
    auto *tabs = child<QTabWidget>(window.get(), "graphTabs");
    ASSERT_EQ(tabs->count(), 6);

    // The last one opened is in front. The user goes through the tabs by keys; the panels follow the graph in front.
    QTabBar *bar = tabs->tabBar();
    // The first turn presses no key, so the index runs 5, 4, 3, 2, 1, 0 with one press of the left
    // arrow before each but the 5.
    for (int i = tabs->count() - 1; i >= 0; --i) {
        if (i < tabs->count() - 1)
            QTest::keyClick(bar, Qt::Key_Left);
        ASSERT_EQ(tabs->currentIndex(), i);
        const QList<ZGraphicsView *> shown = tabs->currentWidget()->findChildren<ZGraphicsView *>();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(eventually([&] { return shown.first()->isVisible(); })) << i;
        // Each has the whole area but for the tabs and its title, however wide the panels beside it are.
        EXPECT_GE(shown.first()->width(), graphArea()->width() - 10) << i;
        EXPECT_GE(shown.first()->height(), graphArea()->height() - 80) << i;
        EXPECT_GE(shown.first()->height(), 400) << i;
    }
    // The loop ended on tab 0. One step right brings tab 1, the waterfall, which was the first
    // graph opened after the spectrum, so its panel has to be bound to the scene of view 1.
    QTest::keyClick(bar, Qt::Key_Right);
    auto *waterfallPanel = window->findChild<ZWaterfallControlWidget *>();
    EXPECT_EQ(waterfallPanel->target(), graphArea()->views().at(1)->scene());

    ASSERT_TRUE(window->close());
    start();
    // The old pointer led into the window that start() has destroyed, so the tabs are looked up
    // again, as the splitter is further down.
    tabs = child<QTabWidget>(window.get(), "graphTabs");
    ASSERT_EQ(tabs->count(), 6);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(tabs->tabText(1).startsWith("Waterfall")) << tabs->tabText(1);

    // Two columns of three on a larger screen, the left one narrowed by dragging the handle between them.
    window->setGeometry(0, 0, 1920, 1080);
    // View, Arrange Graphs, In Two Columns, by their keys.
    QTest::keyClick(window->menuBar(), Qt::Key_V, Qt::AltModifier);
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_W}) {
        // Each menu is a popup of its own, and the key has to go to the one that is open at that
        // moment: the first to the View menu, the second to the submenu that the first one opens.
        ASSERT_TRUE(eventually([] { return QApplication::activePopupWidget(); }));
        QTest::keyClick(QApplication::activePopupWidget(), key);
    }
    ASSERT_TRUE(eventually([] { return !QApplication::activePopupWidget(); }));
    auto *columns = child<QSplitter>(window.get(), "graphColumns");
    // Before the splitter has been laid out its sizes are zero or provisional. More than 300
    // pixels in the left column also leaves room to take 100 away.
    ASSERT_TRUE(eventually([&] { return columns->isVisible() && columns->sizes().value(0) > 300; }))
        << columns->sizes().value(0);
    QSplitterHandle *handle = columns->handle(1);
    // Once the layout has settled, the handle begins where the left column ends, so its x equals
    // that column's width. A drag begun sooner would start from a place that still moves.
    ASSERT_TRUE(eventually([&] { return handle->x() == columns->sizes().value(0); }));
    const QPoint grip = handle->rect().center();
    // Worked out before the drag: a left column of 900 pixels, say, has to end at 800.
    const int narrowed = columns->sizes().value(0) - 100;
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    moveMouse(handle, grip - QPoint(100, 0), Qt::LeftButton);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(100, 0));
    ASSERT_EQ(columns->sizes().value(0), narrowed);
    ASSERT_TRUE(window->close());
    start();
    columns = child<QSplitter>(window.get(), "graphColumns");
    // The pointer was fetched from the new window just above; its sizes are awaited, as they come
    // with the layout after the start.
    EXPECT_TRUE(eventually([&] { return columns->sizes().value(0) == narrowed; })) << columns->sizes().value(0);
    EXPECT_TRUE(action("actionGraphsInTwoColumns")->isChecked());
    const QList<ZGraphicsView *> views = graphArea()->views();
    ASSERT_EQ(views.size(), 6);
    QMap<int, int> perColumn;
    for (ZGraphicsView *view : views) {
        EXPECT_TRUE(eventually([&] { return view->isVisible(); }));
        // Views of one column share their left edge, so counting by x gives the graphs per column.
        // The map is ordered by x, which makes {3, 3} the columns from left to right.
        ++perColumn[view->mapTo(window.get(), QPoint()).x()];
    }
    EXPECT_EQ(perColumn.values(), QList<int>({3, 3}));
}

TEST_F(Desktop, ScrollsGraphColumnsRatherThanShrinkTheirGraphsOnASmallScreen)
{
    window->showNormal();
    window->setGeometry(0, 0, 1366, 768);
    for (const char *graph : {"ZGraphicsWaterfallScene", "ZGraphicsLimitScene", "ZGraphicsDaylogScene",
                              "ZGraphicsHistogramScene", "ZGraphicsChannelPowerScene"})
        action(graph)->trigger();
    ASSERT_EQ(graphCount(), 6);

    // The least size of a graph's drawing area, measured on the viewport and so without the frame
    // around it.
    const QSize usable(300, 240);
    // Fetches the views at each call, since the restart at the end replaces them. The number of
    // columns serves to tell the failures apart. A failed ASSERT inside leaves this lambda and not
    // the test.
    const auto expectEveryGraphUsable = [&](int columns) {
        const QList<ZGraphicsView *> views = graphArea()->views();
        ASSERT_EQ(views.size(), 6) << columns;
        for (ZGraphicsView *view : views) {
            EXPECT_TRUE(eventually([&] {
                return view->isVisible() && view->viewport()->width() >= usable.width()
                    && view->viewport()->height() >= usable.height();
            })) << columns
                << ": " << view->viewport()->width() << " x " << view->viewport()->height();
        }
    };

    // View, Arrange Graphs, then the arrangement, by their keys.
    for (const auto &[key, columns] : {std::pair(Qt::Key_O, 1), std::pair(Qt::Key_H, 3)}) {
        QTest::keyClick(window->menuBar(), Qt::Key_V, Qt::AltModifier);
        for (const Qt::Key menuKey : {Qt::Key_A, key}) {
            ASSERT_TRUE(eventually([] { return QApplication::activePopupWidget(); }));
            QTest::keyClick(QApplication::activePopupWidget(), menuKey);
        }
        // No popup left means that the second key has chosen an entry; the layout is examined
        // after that.
        ASSERT_TRUE(eventually([] { return !QApplication::activePopupWidget(); }));
        // Wide or tall arrangements are put into this scroll area, which has to be showing before
        // the graphs in it can be measured.
        auto *scroller = child<QScrollArea>(window.get(), "graphColumnsScroller");
        ASSERT_TRUE(eventually([&] { return scroller->isVisible(); })) << columns;
        expectEveryGraphUsable(columns);

        // The graphs do not fit beside the panels at this size: the area scrolls, down and across as far as needed,
        // to the far corner of the last graph.
        ASSERT_TRUE(eventually([&] {
            return scroller->verticalScrollBar()->isVisible() || scroller->horizontalScrollBar()->isVisible();
        })) << columns;
        const QList<ZGraphicsView *> views = graphArea()->views();
        const auto farCorner = [&](const QWidget *view) {
            // In the coordinates of the scroll area's viewport, where the corner shifts as the
            // bars move. A corner inside the viewport's rectangle is on the screen.
            return view->mapTo(scroller->viewport(), view->rect().bottomRight());
        };
        const ZGraphicsView *last = *std::max_element(views.cbegin(), views.cend(), [&](const auto *a, const auto *b) {
            // The pairs compare y first and then x, so the last graph is the lowest one, and among
            // equally low ones the rightmost: of the corners (400, 900) and (800, 900) it is the
            // second.
            return std::pair(farCorner(a).y(), farCorner(a).x()) < std::pair(farCorner(b).y(), farCorner(b).x());
        });
        EXPECT_TRUE(eventually([&] {
            for (QScrollBar *bar : {scroller->verticalScrollBar(), scroller->horizontalScrollBar()}) {
                // End is pressed anew on each turn and not once, since a bar may appear late and
                // its range may still grow while the layout settles.
                if (bar->isVisible())
                    QTest::keyClick(bar, Qt::Key_End);
            }
            return scroller->viewport()->rect().contains(farCorner(last));
        })) << columns;
    }

    ASSERT_TRUE(window->close());
    start();
    window->showNormal();
    window->setGeometry(0, 0, 1366, 768);
    // The loop chose one column and then three, so three is the arrangement that has to come back.
    EXPECT_TRUE(action("actionGraphsInThreeColumns")->isChecked());
    expectEveryGraphUsable(3);
}

// A correction that is gone unseen after a restart changes every figure that the window shows.
TEST_F(Desktop, KeepsTheChosenCalibrationOverARestartAndSaysWhenItIsGone)
{
    ZDataManager *registry = ZDataManager::instance();
    // The tables live in the registry, which start() does not replace. What the restart has to
    // bring back is the choice of them and the manual offset.
    ASSERT_TRUE(registry->addCalibrationData(flatTable("Horn", ZCalibrationData::Antenna, 6), "-"));
    ASSERT_TRUE(registry->addCalibrationData(flatTable("5 m", ZCalibrationData::Cable, -2), "-"));
    ZSweepProcessor *processor = window->source()->processor();
    processor->setAntenna(registry->getCalibrationForName("Horn", ZCalibrationData::Antenna));
    processor->setCable(registry->getCalibrationForName("5 m", ZCalibrationData::Cable));
    processor->setManualCalibration(1.5);
    ASSERT_TRUE(window->close());

    start();
    // The processor went with the old window's source, so it is fetched again after each start.
    processor = window->source()->processor();
    EXPECT_EQ(processor->antenna().label(), "Horn");
    // The label alone could come back without its table. The flat table gives its gain of 6 at 900
    // MHz as at any frequency within it.
    EXPECT_EQ(processor->antenna().valueAt(ZFrequency(900, ZFrequency::MHz)), 6);
    EXPECT_EQ(processor->cable().label(), "5 m");
    EXPECT_EQ(processor->manualCalibration(), 1.5);
    EXPECT_TRUE(user.boxes().isEmpty());

    // The antenna has been deleted since: the start says so, and the analyser measures without it.
    ASSERT_TRUE(window->close());
    // The window is closed and has saved its choice by now, so it is the next start that finds the
    // table gone.
    registry->clearCalibrationData(ZCalibrationData::Antenna);
    // Queued before start(), which shows the box on its way and would be held up by one without an
    // answer.
    user.clicks();
    start();
    processor = window->source()->processor();
    EXPECT_EQ(processor->antenna().label(), "");
    EXPECT_EQ(processor->cable().label(), "5 m");
    ASSERT_FALSE(user.boxes().isEmpty());
    EXPECT_TRUE(user.boxes().last().text.contains("is not installed any more, so it is not applied: Horn"))
        << user.boxes().last().text;

    // The antenna is told once: at the next start only the cable that has gone since.
    ASSERT_TRUE(window->close());
    registry->clearCalibrationData(ZCalibrationData::AnyType);
    user.clicks();
    start();
    EXPECT_EQ(window->source()->processor()->cable().label(), "");
    // One box told of the antenna and one now tells of the cable. The text below ends with the
    // cable as the sole name, so the antenna is not told a second time.
    ASSERT_EQ(user.boxes().size(), 2);
    EXPECT_TRUE(user.boxes().last().text.endsWith("not applied: 5 m. Choose another in the Calibration panel."))
        << user.boxes().last().text;
}

// A kept offset that the panel cannot show, as a settings file edited by hand or damaged gives it, was applied as it
// read: 0 dB for one with a decimal comma, no level at all for `nan`, and 500 dB where the panel showed 150.
TEST_F(Desktop, AppliesAKeptOffsetOnlyWhereThePanelCanShowIt)
{
    // For each text in the file, the offset that has to be in force and the part of the message
    // that gives the cause, null where nothing is to be said. 150 is the last value that the panel
    // takes; 500 and -1e300 are numbers but lie outside its range, so they give 0 as the texts
    // that are no number do.
    const struct
    {
        const char *written;
        double offset;
        const char *told;
    } cases[] = {
        {"-2.75", -2.75, nullptr},
        {"150", 150, nullptr},
        {"3,5", 0, "\"3,5\", is no number of decibels"},
        {"nan", 0, "\"nan\", is no number of decibels"},
        {"1.5dB", 0, "\"1.5dB\", is no number of decibels"},
        {"500", 0, "\"500\", lies outside the -150 to 150 dB that the Calibration panel takes"},
        {"-1e300", 0, "\"-1e300\", lies outside the -150 to 150 dB that the Calibration panel takes"},
    };
    // Puts an offset in force before the window closes, so that the kept file has a line for
    // startWithKept() to edit.
    window->source()->processor()->setManualCalibration(1.5);
    const QString kept = keptSettings();
    for (const auto &c : cases) {
        // The list of boxes grows through the whole test, so each case compares with the count
        // from before it.
        const int boxes = user.boxes().size();
        if (c.told)
            user.clicks();
        ASSERT_TRUE(startWithKept(kept, "manualOffset", c.written));
        EXPECT_EQ(window->source()->processor()->manualCalibration(), c.offset) << c.written;
        // The panel has to show the offset that is applied, so that the two cannot part.
        EXPECT_EQ(child<QDoubleSpinBox>(window.get(), "spinCalibration")->value(), c.offset) << c.written;
        EXPECT_EQ(user.boxes().size(), boxes + (c.told ? 1 : 0)) << c.written;
        // Without a new box, the last one in the list would be that of an earlier case.
        if (c.told && user.boxes().size() > boxes) {
            const QString text = user.boxes().last().text;
            EXPECT_TRUE(text.contains(QString("The manual offset kept for this analyser, %1, so no offset is applied")
                                          .arg(QString::fromUtf8(c.told))))
                << text;
            EXPECT_TRUE(text.endsWith("Set it again in the Calibration panel.")) << text;
        }
    }
}

// Likewise the spectrum's average: kept over 1 or 100 000 sweeps, it averaged them where the panel showed 2 or 500.
TEST_F(Desktop, AveragesOverKeptSweepsOnlyWhereThePanelOffersThem)
{
    const struct
    {
        const char *written;
        unsigned sweeps;
    } cases[] = {{"2", 2},       {"500", 500}, {"37", 37}, {"1", 20},   {"501", 20},
                 {"100000", 20}, {"0", 20},    {"-5", 20}, {"abc", 20}, {"7.5", 20}};
    // One kept file serves every case: startWithKept() edits a copy, so no case sees the value of
    // the one before.
    const QString kept = keptSettings();
    for (const auto &c : cases) {
        // 20 sweeps are what a refused value falls back to. None of the accepted cases is 20, so
        // the number alone tells which cases have to bring a message.
        const bool told = c.sweeps == 20;
        const int boxes = user.boxes().size();
        if (told)
            user.clicks();
        ASSERT_TRUE(startWithKept(kept, "averageBufferSize", c.written));
        EXPECT_EQ(window->source()->processor()->traceAverageBufferMaximumSize(), c.sweeps) << c.written;
        EXPECT_EQ(child<QSpinBox>(window.get(), "spinAverageSweeps")->value(), int(c.sweeps)) << c.written;
        EXPECT_EQ(user.boxes().size(), boxes + (told ? 1 : 0)) << c.written;
        if (told && user.boxes().size() > boxes) {
            EXPECT_TRUE(user.boxes().last().text.contains(
                QString("The average kept for the spectrum, over \"%1\" sweeps, is no whole number from 2 to 500, as "
                        "the Spectrum panel takes it, so the average goes over 20 sweeps.")
                    .arg(c.written)))
                << user.boxes().last().text;
        }
    }
    ASSERT_TRUE(window->close()); // Keeps the average in force, for the tests after in the same run.
}

// Triggers kept in a settings file that was cut short or edited by hand were left out, or watched for 0 dBm, with a
// word on standard error alone, so the user waited for hits that could not come.
TEST_F(Desktop, SaysWhichKeptTriggersItCannotRead)
{
    ZTrigger trigger;
    trigger.setLabel("Above -50");
    trigger.setValue(-50);
    // The trigger goes into the processor so that the window, on closing, writes a real setup for
    // the cases to damage.
    window->source()->processor()->insertTrigger(trigger);
    const QString kept = keptSettings();
    static const QRegularExpression keptLine(QStringLiteral("triggerSetup=([^\n]*)"));
    const QString setup = keptLine.match(kept).captured(1);
    // The setup is JSON inside a settings value, whose format puts a backslash before each quote.
    // The text is taken and edited in that escaped form, since startWithKept() writes it back as
    // it is.
    ASSERT_TRUE(setup.contains(R"(\"value\":-50)")) << setup;

    // The first case puts the setup back unchanged, and one trigger returns without a word. The
    // second is cut short and is no list at all. The third is a proper list, but its threshold is
    // the text "-50" where a number belongs, so that entry is left out.
    const struct
    {
        QString written;
        int triggers;
        const char *told;
    } cases[] = {
        {setup, 1, nullptr},
        {"[{", 0, "the text is no list of triggers ("},
        {QString(setup).replace(R"(\"value\":-50)", R"(\"value\":\"-50\")"), 0,
         "entry 1 is no trigger with a threshold, {"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        const int boxes = user.boxes().size();
        if (c.told)
            user.clicks();
        // The edited setup goes back through UTF-8 unchanged, as startWithKept() reads its
        // argument as UTF-8 and writes it so.
        ASSERT_TRUE(startWithKept(kept, "triggerSetup", qUtf8Printable(c.written)));
        EXPECT_EQ(window->source()->processor()->triggers().size(), c.triggers);
        ASSERT_EQ(user.boxes().size(), boxes + (c.told ? 1 : 0));
        if (c.told) {
            const QString text = user.boxes().last().text;
            EXPECT_TRUE(text.startsWith("The triggers kept from the last run cannot all be read, and what cannot is "
                                        "left out: "))
                << text;
            EXPECT_TRUE(text.contains(c.told)) << text;
            EXPECT_TRUE(text.endsWith("Set those triggers again in the Spectrum panel.")) << text;
        }
    }
    ASSERT_TRUE(startWithKept(kept, "triggerSetup", "[]"));
    ASSERT_TRUE(window->close()); // For the tests after in the same run.
}

// A trigger's trace was kept among the limits that the spectrum shows: a trigger on a fixed level was told at each
// start as a limit that is not installed any more, and one on a limit brought that limit's curve in as well.
TEST_F(Desktop, BringsBackATriggersTraceWithItsTriggerAlone)
{
    const QString limits = installSiteLimit();
    ZDataManager *registry = ZDataManager::instance();
    ASSERT_FALSE(limits.isEmpty());
    // Takes the limit out of the registry however the test ends, since a failed ASSERT returns
    // early.
    const auto removeLimits = qScopeGuard([&] { registry->removeLimitFile(limits); });
    ZTrigger fixed;
    fixed.setLabel("Above -50");
    fixed.setValue(-50);
    ZTrigger onLimit;
    onLimit.setLabel("Above the site limit");
    onLimit.setLimit(registry->getLimitForName("Site"));
    window->source()->processor()->insertTrigger(fixed);
    window->source()->processor()->insertTrigger(onLimit);
    // Lists the curves as class name and limit name. The trace of a trigger passes the cast as
    // well and shows its own class through the meta-object. The trigger on a fixed level has no
    // limit, so its entry ends in the blank: "ZSpectrumTriggerTrace ".
    const auto limitCurves = [&] {
        QStringList shown;
        for (const ZSpectrumTrace *trace : spectrum()->traces()) {
            if (const auto *curve = qobject_cast<const ZSpectrumLimitTrace *>(trace))
                shown << QString(curve->metaObject()->className()) + " "
                             + (curve->limit() ? curve->limit()->name() : "");
        }
        // Sorted, because the order in which a restart puts the traces back does not matter here.
        shown.sort();
        return shown;
    };
    ASSERT_TRUE(spectrum());
    const QStringList before = limitCurves();
    EXPECT_EQ(before, QStringList({"ZSpectrumTriggerTrace ", "ZSpectrumTriggerTrace Site"}));

    // The second restart begins from what a restored window has saved, so a curve that is added
    // once more at each start would show by then.
    for (int restart = 0; restart < 2; ++restart) {
        ASSERT_TRUE(window->close());
        start();
        EXPECT_TRUE(user.boxes().isEmpty()) << user.boxes().last().text;
        EXPECT_EQ(window->source()->processor()->triggers().size(), 2);
        ASSERT_TRUE(spectrum());
        EXPECT_EQ(limitCurves(), before);
        // Names the limits shown in their own right. Both curves here belong to triggers, so none
        // may be listed.
        EXPECT_TRUE(spectrum()->limitTraces().isEmpty()) << spectrum()->limitTraces().join(' ');
    }
    for (const ZTrigger &trigger : window->source()->processor()->triggers())
        window->source()->processor()->removeTrigger(trigger);
    ASSERT_TRUE(window->close()); // For the tests after in the same run.
}

// What the spectrum showed and watched and the limit that the exposure was rated against come back only where they are
// still there, and what has gone is told: a trigger left out without a word would leave the user waiting for a hit
// that can never come.
TEST_F(Desktop, SaysAtTheStartWhichLimitTriggerAndReferenceOfTheLastRunHaveGone)
{
    const QString limits = installSiteLimit();
    ZDataManager *registry = ZDataManager::instance();
    ASSERT_FALSE(limits.isEmpty());
    const ZLimit *site = registry->getLimitForName("Site");
    ASSERT_TRUE(site && spectrum());
    // Puts the limit on the spectrum as a curve of its own. With the trigger and the exposure
    // graph below, "Site" is in use in three places, and each has to be told of its loss.
    spectrum()->addTrace(new ZSpectrumLimitTrace(site, spectrum()));
    const QString moved =
        QFileInfo(writeFile("moved.tdr", recordingText({sweepWith({{950, -40}}), sweepWith({{950, -30}})})))
            .absoluteFilePath();
    // The sweep given is empty and the file name is set on its own: what this test follows over
    // the restart is the name of the file.
    auto *reference = new ZSpectrumReferenceTrace(ZSweep(), spectrum());
    reference->setFilename(moved);
    spectrum()->addTrace(reference);
    ZTrigger trigger;
    trigger.setLabel("Above the site limit");
    trigger.setLimit(site);
    window->source()->processor()->insertTrigger(trigger);
    // Finds the graph by the type of its scene rather than by its place, and anew at each call,
    // since a restart replaces the views. Gives null where there is none.
    const auto exposure = [this]() -> ZGraphicsLimitScene * {
        for (ZGraphicsView *view : graphArea()->views()) {
            if (auto *scene = qobject_cast<ZGraphicsLimitScene *>(view->scene()))
                return scene;
        }
        return nullptr;
    };
    action("ZGraphicsLimitScene")->trigger();
    ASSERT_TRUE(exposure());
    exposure()->setLimit(site);
    ASSERT_TRUE(window->close());

    // With all still there, the start is silent.
    start();
    EXPECT_TRUE(user.boxes().isEmpty());
    EXPECT_EQ(window->source()->processor()->triggers().size(), 1);
    ASSERT_TRUE(exposure());
    EXPECT_EQ(exposure()->limitName(), "Site");
    ASSERT_TRUE(window->close());

    // The limit and the file go after the window has saved a session that names them, so it is the
    // start that has to find them missing.
    ASSERT_TRUE(registry->removeLimitFile(limits));
    ASSERT_TRUE(QFile::remove(moved));
    user.clicks();
    start();
    EXPECT_TRUE(window->source()->processor()->triggers().isEmpty());
    EXPECT_TRUE(spectrum()->limitTraces().isEmpty());
    EXPECT_EQ(exposure()->limit(), nullptr);
    // One box tells of all four losses: the curve, the limit rated against, the trigger and the
    // reference.
    ASSERT_EQ(user.boxes().size(), 1);
    const QString told = user.boxes().last().text;
    EXPECT_TRUE(told.contains("The limit \"Site\" is not shown: it is not installed any more.")) << told;
    EXPECT_TRUE(told.contains("The limit \"Site\" is not rated against: it is not installed any more.")) << told;
    EXPECT_TRUE(told.contains("The trigger \"Above the site limit\" is left out: its limit is not installed any more."))
        << told;
    EXPECT_TRUE(
        told.contains(QString("The reference %1 is not shown: the file is gone.").arg(QDir::toNativeSeparators(moved))))
        << told;

    // Told once: what has gone is no longer part of the session.
    ASSERT_TRUE(window->close());
    start();
    // No further answer is queued, and the count stays at the one box from the start before.
    EXPECT_EQ(user.boxes().size(), 1);
}

// A settings file that cannot be written, as one left to another user by a run with other rights, lost every choice of
// a run at its end without a word.
TEST_F(Desktop, SaysAtTheStartAndAtTheEndWhenItsSettingsCannotBeKept)
{
    ASSERT_TRUE(window->close());
    const QString path = ZSettings::applicationSettings()->fileName();
    QFile::remove(path);
    // A folder in the file's place makes writing fail whatever rights the test runs with; a file
    // marked read-only would not stop a run as root.
    ASSERT_TRUE(QDir().mkpath(path)) << "a folder where the file is to be";

    // Two answers, for the box at the start and for the one when the window closes.
    user.clicks().clicks();
    start();
    ASSERT_EQ(user.boxes().size(), 1);
    EXPECT_EQ(user.boxes().last().text,
              QString("The settings file %1 cannot be written: what is chosen in this run, such as the calibration "
                      "tables, the graphs and the panels, will not be there at the next start.")
                  .arg(QDir::toNativeSeparators(path)));
    ASSERT_TRUE(window->close());
    ASSERT_EQ(user.boxes().size(), 2);
    EXPECT_EQ(user.boxes().last().text, QString("The settings could not be saved to %1, so what was chosen in this run "
                                                "will not be there at the next start.")
                                            .arg(QDir::toNativeSeparators(path)));

    // With the file writable again, a run says nothing.
    window.reset();
    ASSERT_TRUE(QDir(path).removeRecursively());
    // Drops the settings object that met the folder, so that the next start opens the file afresh.
    ZSettings::destroy(false);
    start();
    ASSERT_TRUE(window->close());
    EXPECT_EQ(user.boxes().size(), 2);
}

TEST_F(Desktop, QuittingCompletesARecordingThatReplaysAndGivesAReport)
{
    // The name is given without a suffix, and the file that appears is survey.tdr. The recording
    // is left running.
    record("survey", 3);
    ASSERT_TRUE(window->close());
    // The closing tag of the root element shows that closing the window completed the file, and
    // did not just stop writing to it.
    EXPECT_TRUE(readFile("survey.tdr").trimmed().endsWith("</TrqDataRecording>"));

    start();
    // The recording is opened through the menu, so the dialog's answer has to be there before the
    // action.
    user.choosesFile("survey.tdr");
    action("actionOpenRecording")->trigger();
    ASSERT_TRUE(window->source()->replay());
    EXPECT_FALSE(action("actionRecord")->isEnabled());
    awaitSweeps(3);
    EXPECT_NEAR(window->source()->replay()->sweep(0).maximum().frequency.floatValue(ZFrequency::MHz), 2437, 2);

    // Takes the file URL that a finished report is opened with, so that no browser starts and the
    // openings can be counted.
    UrlCatcher browser("file");
    // The answers come in the order of the dialogs: where to save the template, then the template
    // to use, the recording to play and the report to write. The names without a suffix get .trt
    // and .html.
    user.choosesFile("layout").choosesFile("layout.trt").choosesFile("survey.tdr").choosesFile("report");
    action("actionGenerateTemplate")->trigger();
    action("actionMakeReport")->trigger();
    EXPECT_TRUE(readFile("report.html").contains("<img"));
    EXPECT_EQ(QDir().entryList({"*.png"}).size(), 1);
    EXPECT_EQ(browser.urls.size(), 1);
    EXPECT_EQ(window->statusBar()->currentMessage(),
              "The report was written to " + QDir().absoluteFilePath("report.html"));
}

/// A digest of each picture that the report at \a path shows, by name; empty for a missing file.
QMap<QString, QByteArray> picturesOf(const QString &path)
{
    QDomDocument report;
    // A report has to be well-formed XML for its pictures to be found. Where it is not, this fails
    // the test and the map stays empty.
    EXPECT_TRUE(report.setContent(readFile(path))) << path.toStdString();
    QMap<QString, QByteArray> pictures;
    const QDomNodeList images = report.elementsByTagName("img");
    for (int i = 0; i < images.size(); ++i) {
        const QString name = images.at(i).toElement().attribute("src");
        // The links are relative to the report's folder, not to the current one.
        const QByteArray bytes = readFile(QFileInfo(path).dir().filePath(name));
        // A picture that is missing or empty gets an empty value and not the digest of no bytes,
        // so that a caller can tell it apart. The digest serves to compare contents and nothing
        // more.
        pictures.insert(name,
                        bytes.isEmpty() ? bytes : QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    }
    return pictures;
}

TEST_F(Desktop, MakesAReportBesideAnotherThatKeepsItsPicturesAndFillsInTheRecordingsVariables)
{
    // The first report comes from the report program, which numbers its pictures as this one does.
    QProcess program;
    // Writes its report into the folder "site", where the window's report goes too, so that both
    // programs name pictures side by side.
    program.start(TestEnvironment::programPath("trq-report"),
                  {TestEnvironment::sourcePath("examples/survey.trt"), "--output", "site"});
    ASSERT_TRUE(program.waitForFinished(60'000));
    ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().constData();
    // Taken before the second report is made, to be compared with the state after it.
    const QMap<QString, QByteArray> first = picturesOf("site/test.html");
    ASSERT_EQ(first.size(), 6);

    // A recording without a title or a location. The test's own program has no channel plans.
    writeFile("roof.tdr", recordingText({sweepWith({{940, -10}}), sweepWith({{950, 0}}), sweepWith({{960, -20}})}));
    UrlCatcher browser("file");
    user.choosesFile(TestEnvironment::sourcePath("examples/survey.trt"))
        .choosesFile("roof.tdr")
        .choosesFile("site/second.html")
        .clicks();
    action("actionMakeReport")->trigger();
    ASSERT_EQ(browser.urls.size(), 1);
    // The test's own program has no limits either.
    EXPECT_TRUE(user.boxes().last().text.endsWith(
        "is incomplete: The limit \"ICNIRP 2010 Population E-Field\" that a marker names is not known, so its value "
        "is not rated against it. No limit is known here.\nThe limit \"ICNIRP 2010 Population E-Field\" that the "
        "template names is not known, so no exposure is rated against it. No limit is known here.\ncould not find "
        "channel: GSM 900"))
        << user.boxes().last().text;

    // Equal digests show that none of the first report's pictures was overwritten. The loop below
    // shows that the second uses names of its own.
    EXPECT_EQ(picturesOf("site/test.html"), first);
    const QMap<QString, QByteArray> second = picturesOf("site/second.html");
    EXPECT_EQ(second.size(), 6);
    for (auto it = second.begin(); it != second.end(); ++it) {
        EXPECT_FALSE(it.value().isEmpty()) << it.key().toStdString();
        EXPECT_FALSE(first.contains(it.key())) << it.key().toStdString();
    }
    QDomDocument report;
    ASSERT_TRUE(report.setContent(readFile("site/second.html")));
    EXPECT_EQ(report.elementsByTagName("title").at(0).toElement().text(), "Site survey");
    // The recording was written with three sweeps, and their number has to stand in the text of
    // the report.
    EXPECT_TRUE(report.elementsByTagName("body").at(0).toElement().text().contains("3 sweeps"));
}

TEST_F(Desktop, MakesAReportThatSaysWhereTheSweepsHoldPointsWithoutALevel)
{
    writeFile("gap.trt", R"(<trt><spectrumpage width="400" height="300"><title>Gap</title><trace type="max"/>
        <markerpage><marker>Strongest</marker></markerpage></spectrumpage></trt>)");
    // The second sweep has no level at 950 MHz, while the first has one, which makes it 1 of the 2
    // sweeps.
    writeFile("gap.tdr", recordingText({sweepWith({{950, -10}}), sweepWith({{950, qQNaN()}})}));
    UrlCatcher browser("file");
    // The click at the end answers the box that comes with the finished report.
    user.choosesFile("gap.trt").choosesFile("gap.tdr").choosesFile("gap.html").clicks();
    action("actionMakeReport")->trigger();
    ASSERT_EQ(browser.urls.size(), 1);

    const QString notice = "Points without a level (each reads as no number) lie in 1 of the 2 sweeps played, at "
                           "950 MHz: nothing was measured there, so no figure can show a signal there.";
    EXPECT_TRUE(user.boxes().last().text.endsWith(notice)) << user.boxes().last().text;
    // The notice has to be in the report as well as in the box, since whoever reads the report
    // does not see the box.
    EXPECT_TRUE(readFile("gap.html").contains(notice.toUtf8()));
}

// A picture is named after the report, and its link is a URL: a "#" or "?" in the report's name ended the link's path
// there, and a browser showed the page without its pictures.
TEST_F(Desktop, MakesAReportWhosePicturesABrowserFindsWhateverTheReportIsNamed)
{
    writeFile("tone.trt", R"(<trt><spectrumpage width="400" height="300"><title>Tone</title></spectrumpage></trt>)");
    writeFile("tone.tdr", recordingText({sweepWith({{950, -10}}), sweepWith({{950, -20}})}));
    // The names hold characters that mean something in a URL: # begins a fragment, ? a query and %
    // an escape. The & has to be escaped in the page too, or the XML would not parse. The last
    // name is plain, for comparison.
    for (const QString name : {"roof #2.html", "50% of it?.html", "Büro & Dach.html", "plain.html"}) {
        SCOPED_TRACE(name.toStdString());
        UrlCatcher browser("file");
        user.choosesFile("tone.trt").choosesFile("tone.tdr").choosesFile(name);
        action("actionMakeReport")->trigger();
        ASSERT_EQ(browser.urls.size(), 1);
        // The page's own address, built from the absolute path and with its special characters
        // escaped, is what a relative link is resolved against.
        const QUrl page = QUrl::fromLocalFile(QFileInfo(name).absoluteFilePath());

        QDomDocument report;
        ASSERT_TRUE(report.setContent(readFile(name)));
        const QDomNodeList images = report.elementsByTagName("img");
        ASSERT_EQ(images.size(), 1);
        // As a browser reads the link: relative to the page.
        const QString picture = page.resolved(QUrl(images.at(0).toElement().attribute("src"))).toLocalFile();
        // completeBaseName() takes off the last suffix, so "roof #2.html" gives a picture whose
        // name begins with "roof #2_scene_".
        EXPECT_TRUE(QFileInfo(picture).fileName().startsWith(QFileInfo(name).completeBaseName() + "_scene_"))
            << picture;
        // A link that led nowhere would load no image, and its size would be 0 x 0. 400 x 300 is
        // what the template asks for.
        EXPECT_EQ(QImage(picture).size(), QSize(400, 300));
    }
}

// A template whose every element is unknown here gave a report with an empty body, which passed for one.
// The pictures of a report are numbered on through a run, so a report made again under its name had the pictures of
// the one it replaced beside its own, as if they were of this measurement.
TEST_F(Desktop, MakesAReportAgainUnderItsNameWithoutThePicturesOfTheOneItReplaces)
{
    writeFile("tone.trt", R"(<trt><spectrumpage width="400" height="300"><title>Tone</title></spectrumpage></trt>)");
    writeFile("tone.tdr", recordingText({sweepWith({{950, -10}}), sweepWith({{950, -20}})}));
    QStringList pictures;
    for (int run = 0; run < 2; ++run) {
        UrlCatcher browser("file");
        user.choosesFile("tone.trt").choosesFile("tone.tdr").choosesFile("tone.html");
        action("actionMakeReport")->trigger();
        ASSERT_EQ(browser.urls.size(), 1);
        // Lists what lies in the folder after each run, not what each run made.
        pictures << QDir().entryList({"tone_*.png"});
    }
    // One picture after each run gives two names in all. Had the first picture stayed beside the
    // second, the second listing would add two and the list would hold three.
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_NE(pictures.first(), pictures.last());
    EXPECT_EQ(QDir().entryList({"tone_*.png"}), QStringList(pictures.last()));
    EXPECT_TRUE(readFile("tone.html").contains(pictures.last().toUtf8()));
}

TEST_F(Desktop, MakesNoReportOfATemplateWithoutPages)
{
    writeFile("bare.trt", "<trt><notes/></trt>");
    writeFile("bare.tdr", recordingText({sweepWith({{950, -10}})}));
    UrlCatcher browser("file");
    // No name for a report is queued: the template has to be refused before the program asks where
    // to write. The click is for the box that says so.
    user.choosesFile("bare.trt").choosesFile("bare.tdr").clicks();
    action("actionMakeReport")->trigger();
    ASSERT_TRUE(user.isDone());
    EXPECT_TRUE(browser.urls.isEmpty());
    ASSERT_EQ(user.boxes().size(), 1);
    EXPECT_TRUE(user.boxes().last().text.contains("bare.trt holds no page known here, so its report would be empty."))
        << user.boxes().last().text;
    EXPECT_EQ(QDir().entryList({"*.html"}), QStringList());
}

// The box that showed what of the reference data could not be loaded as written was gone when a report was made, and
// the report's reader never saw it: the report says it, as trq-report's does.
TEST_F(Desktop, MakesAReportThatSaysWhatOfTheReferenceDataCouldNotBeLoadedAsWritten)
{
    ZDataManager *registry = ZDataManager::instance();
    const QString limits =
        writeFile("refused.xml", R"(<data><limit name="Slip"><level frequency="1000">-5</level></limit></data>)");
    QStringList told;
    // Declared after the list that the connection fills, so it is destroyed first and ends the
    // connection while the list is still there.
    const QObject context;
    QObject::connect(registry, &ZDataManager::error, &context, [&told](const QString &text) { told << text; });
    // The file counts as added although a level in it is refused; the refusal comes through the
    // error signal.
    ASSERT_TRUE(registry->addLimitFile(limits));
    const auto cleanUp = qScopeGuard([&] { registry->removeLimitFile(limits); });
    // Exactly one problem is told, and its text is what the report has to repeat word for word.
    ASSERT_EQ(told.size(), 1);
    ASSERT_TRUE(told.first().contains("'Slip'"));

    writeFile("plain.trt", "<trt><titlepage><title>Plain</title></titlepage></trt>");
    writeFile("plain.tdr", recordingText({sweepWith({{950, -10}}), sweepWith({{950, -20}})}));
    UrlCatcher browser("file");
    user.choosesFile("plain.trt").choosesFile("plain.tdr").choosesFile("plain.html");
    action("actionMakeReport")->trigger();
    ASSERT_EQ(browser.urls.size(), 1);
    EXPECT_TRUE(readFile("plain.html").contains(told.first().toUtf8())) << readFile("plain.html").toStdString();

    // Mended, the next report says nothing of it.
    ZFileUtil::saveAtomically(limits, R"(<data><limit name="Slip"><level frequency="1000">5</level></limit></data>)");
    // The registry is not told that the file has changed and has to notice by itself, which takes
    // a moment. A report made before its standing problems are gone would still carry the old one.
    ASSERT_TRUE(eventually([&] { return registry->standingProblems().isEmpty(); }));
    user.choosesFile("plain.trt").choosesFile("plain.tdr").choosesFile("plain.html");
    action("actionMakeReport")->trigger();
    // The catcher is the same as for the first report, so the count is of both.
    ASSERT_EQ(browser.urls.size(), 2);
    EXPECT_FALSE(readFile("plain.html").contains("'Slip'"));
}

TEST_F(Desktop, NamesTheFileThatItCannotReadOrWrite)
{
    // Three ways to fail: a file that is not there, an empty one, and one whose tags do not match.
    // writeFile() gives the path back, so each can be looked for in its message.
    for (const QString &path :
         {QString("missing.tdr"), writeFile("empty.tdr", ""), writeFile("bad.tdr", "<a><b></a>")}) {
        user.clicks();
        // A failed opening is passed on like any other result: useSource() shows the message
        // itself and gives false.
        EXPECT_FALSE(window->useSource(Source::openRecording(path)));
        EXPECT_TRUE(user.boxes().last().text.contains(path)) << user.boxes().last().text;
    }
    // So it names the one that a name with a slip was meant for.
    user.clicks();
    // Where file names tell upper from lower case, Empty.tdr does not exist, and the nearest name
    // in the folder is the empty.tdr written in the loop above.
    EXPECT_FALSE(window->useSource(Source::openRecording("Empty.tdr")));
    EXPECT_TRUE(user.boxes().last().text.endsWith("Empty.tdr: No such file or directory; the nearest is empty.tdr"))
        << user.boxes().last().text;

    record("full.tdr", 1);
    user.clicks();
    {
        // The disk is full for the life of this object, while the recording begun above still
        // runs. Its next write fails, and the responder is done once the box about it has been
        // answered.
        const FullDisk full(100);
        EXPECT_TRUE(eventually([this] { return user.isDone(); }));
    }
    EXPECT_TRUE(user.boxes().last().text.contains("full.tdr"));
    // The failed recording is over, and the action must not look as if it went on.
    EXPECT_FALSE(action("actionRecord")->isChecked());
}

TEST_F(Desktop, SaysHowMuchOfADamagedRecordingItCouldRead)
{
    record("survey.tdr", 3);
    ASSERT_TRUE(window->close());
    const QByteArray whole = readFile("survey.tdr");
    // Counted in the file, since more sweeps than the three awaited may have been written by the
    // time the window has closed.
    const int recorded = whole.count("</Sweep>");
    ASSERT_GE(recorded, 3);
    // Counts lines from 1, as the messages do: the line breaks before the offset, plus one.
    const auto lineAt = [](const QByteArray &text, int offset) { return text.left(offset).count('\n') + 1; };

    // The inner search finds the first sweep, and the outer one goes on one character later, which
    // gives the second.
    const int second = whole.indexOf("<Sweep>", whole.indexOf("<Sweep>") + 1);
    // Two characters before the end of the second sweep's values, so the fault lies behind one
    // whole sweep.
    const int changedAt = whole.indexOf("</Values>", second) - 2;
    QByteArray changed = whole;
    // The byte 0xFF occurs nowhere in UTF-8, so the parser cannot get past it.
    changed[changedAt] = '\xff';
    // Cut off where the last sweep begins, as when the program is killed: one sweep fewer, and the
    // root element stays open.
    const QByteArray killed = whole.left(whole.lastIndexOf("<Sweep>"));

    const struct
    {
        QString path;
        int sweepsRead;
        QString says;
    } cases[] = {
        {writeFile("whole.tdr", whole), recorded, ""},
        {writeFile("changed.tdr", changed), 1,
         QString("is damaged at line %1 (Encountered incorrectly encoded content.) and was read only up to there. "
                 "Sweeps read: 1. A byte on that line is not UTF-8")
             .arg(lineAt(changed, changedAt))},
        {writeFile("killed.tdr", killed), recorded - 1,
         QString("was never closed; it ends at line %1").arg(lineAt(killed, killed.size()))},
        {writeFile("unswept.tdr", whole.left(second)), 1, "was never closed"},
    };
    start();
    // Every case opens in the same window, one after the other, so each also replaces the source
    // that the case before left.
    for (const auto &c : cases) {
        const int shown = user.boxes().size();
        if (!c.says.isEmpty())
            user.clicks();
        ASSERT_TRUE(window->useSource(Source::openRecording(c.path))) << c.path;
        // The number recorded is that of the sweeps that could be read. For the changed file it is
        // 1, although its later sweeps are intact, since reading ends at the fault.
        EXPECT_EQ(window->source()->replay()->recordedSweepCount(), c.sweepsRead) << c.path;
        if (c.says.isEmpty()) {
            EXPECT_EQ(user.boxes().size(), shown);
            continue;
        }
        ASSERT_EQ(user.boxes().size(), shown + 1) << c.path;
        const QString text = user.boxes().last().text;
        EXPECT_TRUE(text.contains(c.path) && text.contains(c.says)
                    && text.contains(QString("Sweeps read: %1.").arg(c.sweepsRead)))
            << text;
    }

    user.clicks();
    const QString head = writeFile("head.tdr", whole.left(whole.indexOf("<Sweep>")));
    // With no whole sweep before the cut there is nothing to play, so here the recording is
    // refused and not opened with a warning.
    EXPECT_FALSE(window->useSource(Source::openRecording(head)));
    EXPECT_TRUE(user.boxes().last().text.contains(head + " was never closed")) << user.boxes().last().text;
    EXPECT_TRUE(user.boxes().last().text.endsWith("Sweeps read: 0.")) << user.boxes().last().text;
}

// A recording of over 10 MiB is read as it is played, so its damage is known only then; one held whole tells it when
// it is opened.
TEST_F(Desktop, TellsTheDamageOfALargeRecordingOnceItIsPlayed)
{
    // One byte over 10 MiB, 10485761 in all, to get past the size up to which a recording is held
    // whole.
    constexpr int StreamedSize = 10 * 1024 * 1024 + 1;
    QByteArray xml = recordingText({sweepWith({{950, -40}}), sweepWith({{950, -30}}), sweepWith({{950, -20}})});
    const int level = xml.indexOf("-30; ");
    // Three characters take the place of three: the level -30 of the second sweep becomes "-3x",
    // which is no number.
    xml.replace(level, 3, "-3x");
    // Blanks behind the closing tag bring the file to its size without adding to what it holds,
    // since XML allows white space there.
    const QString path = writeFile("large.tdr", xml.leftJustified(StreamedSize, ' '));
    start();
    const int shown = user.boxes().size();
    ASSERT_TRUE(window->useSource(Source::openRecording(path)));
    ZReplayProcessor *replay = window->source()->replay();
    // The replay stops sweeping once it has played its last sweep, and only then is the damage of
    // such a file known in full.
    ASSERT_TRUE(eventually([&] { return !replay->device()->isSweeping(); }));

    // What is learned while playing goes to the status bar. A box here would interrupt the replay.
    EXPECT_EQ(user.boxes().size(), shown);
    EXPECT_EQ(window->statusBar()->currentMessage(),
              QString("The recording %1 is damaged: 1 level that is no number was read as no level. Points without a "
                      "level (each reads as no number) lie in 1 of the 3 sweeps played, at 950 MHz: nothing was "
                      "measured there, so no figure can show a signal there.")
                  .arg(path));
    // The sweep with the unreadable level is played like the others; just that level is missing
    // from it.
    EXPECT_EQ(replay->sweeps().size(), 3);
}

// The trace of a replay joins the points beside one without a level, so that a carrier that was not measured looks
// like one that was: the status bar says where they lie once the replay is over.
TEST_F(Desktop, TellsWhereTheSweepsOfAReplayHoldNoLevelOrNoTime)
{
    const QString path = writeFile(
        "gap.tdr", recordingText({sweepWith({{950, -40}}), sweepWith({{950, qQNaN()}}), sweepWith({{950, -20}})}));
    start();
    ASSERT_TRUE(window->useSource(Source::openRecording(path)));
    // The replay belongs to the source in use. Each useSource() below replaces that source, so the
    // pointer is fetched again every time.
    ZReplayProcessor *replay = window->source()->replay();
    ASSERT_TRUE(eventually([&] { return !replay->device()->isSweeping(); }));
    const QString missing = "Points without a level (each reads as no number) lie in 1 of the 3 sweeps played, at 950 "
                            "MHz: nothing was measured there, so no figure can show a signal there.";
    EXPECT_EQ(window->statusBar()->currentMessage(), missing);

    // The sweeps left out stay told beside it.
    const QString moved =
        writeFile("moved.tdr", withCentreMoved(recordingText({sweepWith({{950, -40}}), sweepWith({{950, qQNaN()}}),
                                                              sweepWith({{950, -20}}), sweepWith({{950, -30}})}),
                                               3));
    ASSERT_TRUE(window->useSource(Source::openRecording(moved)));
    replay = window->source()->replay();
    ASSERT_TRUE(eventually([&] { return !replay->device()->isSweeping(); }));
    // One of four sweeps is left out, so three are played, and one of these has the gap. "1 of 4"
    // and "1 of the 3" therefore count from different totals.
    EXPECT_EQ(window->statusBar()->currentMessage(),
              "1 of 4 sweeps lies outside 900–1000 MHz and was left out: its points lie at 887.5–987.5 MHz. "
                  + missing);
    // The position's tip holds each sentence whole.
    EXPECT_EQ(child<QLabel>(window.get(), "replayPositionLabel")->toolTip(),
              "1 of 4 sweeps lies outside 900–1000 MHz and was left out: its points lie at 887.5–987.5 MHz.\n"
                  + missing);
    // Where the window is narrow, the status bar ends it in an ellipsis before the name of the recording, where it cut
    // it in the middle of a frequency, and holds it whole in its tip; where the window holds it, the whole shows.
    auto *bar = qobject_cast<ElidingStatusBar *>(window->statusBar());
    ASSERT_TRUE(bar);
    const QString told = bar->currentMessage();
    const auto *name = bar->findChild<QLabel *>();
    ASSERT_TRUE(name);
    ASSERT_TRUE(name->text().contains("moved.tdr"));
    // A window that fills the screen is taken back to its normal state first, so that the widths
    // below take effect.
    window->showNormal();
    // The message does not fit into 700 pixels and does into 5000, which gives the shortened form
    // and the whole one.
    for (const int width : {700, 5000}) {
        window->resize(width, 500);
        // Lets the resize reach the status bar before its width and its text are read.
        QCoreApplication::processEvents();
        ASSERT_EQ(bar->width(), width);
        const QString shown = bar->shownText();
        // The text shown has to end to the left of the label with the recording's name, so its
        // width in pixels is compared with the label's x.
        EXPECT_LT(bar->fontMetrics().horizontalAdvance(shown), name->x()) << width;
        EXPECT_EQ(bar->toolTip(), width < 1000 ? told : QString()) << width;
        // The shortened text is the beginning of the message with one ellipsis behind it: if 80
        // characters are shown, the first 79 are those of the message.
        EXPECT_EQ(shown, width < 1000 ? told.left(shown.size() - 1) + QChar(0x2026) : told) << width;
        // Renders the bar, so that its painting runs at both widths.
        EXPECT_FALSE(bar->grab().isNull());
    }

    // And a change of the unit of the levels, which the traces hold across: a slip in one digit gives it too.
    QByteArray units = recordingText({sweepWith({{950, -40}}), sweepWith({{950, -30}})});
    // The last match lies in the second sweep, so the unit changes between the two. The text
    // replaced is 8 characters long, as is the one that takes its place.
    units.replace(units.lastIndexOf("unit='0'"), 8, "unit='9'");
    ASSERT_TRUE(window->useSource(Source::openRecording(writeFile("units.tdr", units))));
    replay = window->source()->replay();
    ASSERT_TRUE(eventually([&] { return !replay->device()->isSweeping(); }));
    // Its levels in dBm, read in V/m, lie below zero, which no field strength does.
    const QString unitChange = "The unit of the levels changes at 1 of the 2 sweeps played (dBm, V/m), as where the "
                               "analyser began to measure in another or with a slip in a unit: the traces hold the "
                               "levels of each, converted where they are compared or averaged.";
    // The relabelled sweep counts as wholly below zero: its points run from 900 to 1000 MHz in
    // steps of 10 MHz, which makes 100 / 10 + 1 = 11 frequencies.
    const QString belowZero =
        "Levels below zero in V/m lie in 1 of the 2 sweeps played, at 11 frequencies from 900 to "
        "1000 MHz, as where a sign or the unit was garbled: no power or field strength lies below zero, so "
        "each is played as a point without a level.";
    // The status bar has one line and joins the sentences with a blank; the tip below gives each a
    // line of its own.
    EXPECT_EQ(window->statusBar()->currentMessage(), unitChange + ' ' + belowZero);
    EXPECT_EQ(child<QLabel>(window.get(), "replayPositionLabel")->toolTip(), unitChange + '\n' + belowZero);

    // And levels in a unit that the unit shown has no value for, as a slip in the unit of each sweep gives them.
    QByteArray otherUnit = recordingText({sweepWith({{950, -40}}), sweepWith({{950, -30}})});
    // Replaces the unit in every sweep. No change of unit between sweeps is told therefore, but
    // that the one unit has no value in the unit shown.
    otherUnit.replace("unit='0'", "unit='3'");
    ASSERT_TRUE(window->useSource(Source::openRecording(writeFile("dbt.tdr", otherUnit))));
    replay = window->source()->replay();
    ASSERT_TRUE(eventually([&] { return !replay->device()->isSweeping(); }));
    const QString unconverted = "Levels recorded in dBT do not convert into dBm, the unit shown: the graphs show none "
                                "of them, and no marker or limit has a value for them.";
    EXPECT_EQ(window->statusBar()->currentMessage(), unconverted);
    EXPECT_EQ(child<QLabel>(window.get(), "replayPositionLabel")->toolTip(), unconverted);

    // So are the sweeps whose time is none.
    QByteArray timeless = recordingText({sweepWith({{950, -40}}), sweepWith({{950, -30}})});
    // The tag <StopDate> is 10 characters long, so the character replaced lies at index 13 of the
    // date behind it. The first match is the stop of the first sweep, hence 1 of the 2.
    timeless.replace(timeless.indexOf("<StopDate>") + 23, 1, "O");
    ASSERT_TRUE(window->useSource(Source::openRecording(writeFile("timeless.tdr", timeless))));
    replay = window->source()->replay();
    ASSERT_TRUE(eventually([&] { return !replay->device()->isSweeping(); }));
    EXPECT_EQ(window->statusBar()->currentMessage(), "1 of the 2 sweeps played has a start or a stop that is no date "
                                                     "and time: it is played at the stop of the sweep before.");

    // And the sweeps that hold one frequency twice, of which the trace shows the higher level.
    const QByteArray doubled = recordingText({sweepWith({{950, -40}}), sweepWith({{950, -30}})})
                                   .replace("950000000; 960000000; ", "950000000; 950000000; ");
    ASSERT_TRUE(window->useSource(Source::openRecording(writeFile("doubled.tdr", doubled))));
    replay = window->source()->replay();
    ASSERT_TRUE(eventually([&] { return !replay->device()->isSweeping(); }));
    EXPECT_EQ(window->statusBar()->currentMessage(),
              "2 of the 2 sweeps played hold more than one level at one frequency, at 950 MHz, as a file that joins "
              "two ranges holds them at their edge: the highest of them is played there.");
    // The carrier of -30 dBm in the second sweep stays the maximum: the lower level at the same
    // frequency does not take its place.
    EXPECT_EQ(replay->trace(ZTrace::Maximum).maximum().value, -30);

    // A recording of no level at all shows nothing, and says why.
    const QByteArray none = recordingText({sweepWith({{900, qQNaN()}}).fill(qQNaN()), sweepWith({}).fill(qQNaN())});
    ASSERT_TRUE(window->useSource(Source::openRecording(writeFile("none.tdr", none))));
    replay = window->source()->replay();
    ASSERT_TRUE(eventually([&] { return !replay->device()->isSweeping(); }));
    EXPECT_EQ(window->statusBar()->currentMessage(), "None of the 2 sweeps played holds a level (each reads as no "
                                                     "number), so nothing could be marked or rated.");

    // Sweeps recorded through other gains than those of the table installed are shown through the table's.
    ZTdrDocument::setCalibrationDatabases({{"antenna", {flatTable("Horn", ZCalibrationData::Antenna, 6)}}});
    QByteArray gains = recordingText({sweepWith({{950, -40}}), sweepWith({{950, -30}})});
    gains.replace("<ProcessorSettings>", "<ProcessorSettings><CalibrationData type='antenna'>Horn</CalibrationData>");
    // Adds a list of gains to each sweep, 11 of them, one for each point.
    gains.replace("</Values></Sweep>",
                  "</Values><AntennaGain count='11'>" + QByteArray("10; ").repeated(11) + "</AntennaGain></Sweep>");
    ASSERT_TRUE(window->useSource(Source::openRecording(writeFile("gains.tdr", gains))));
    replay = window->source()->replay();
    ASSERT_TRUE(eventually([&] { return !replay->device()->isSweeping(); }));
    EXPECT_EQ(window->statusBar()->currentMessage(),
              "2 of the 2 sweeps played were recorded through other antenna gains than those of the table \"Horn\" "
              "installed here, as after a change of the antenna or of its table: the table's gains are used for every "
              "sweep.");
    EXPECT_EQ(child<QLabel>(window.get(), "replayPositionLabel")->toolTip(), window->statusBar()->currentMessage());
    // The tables are set for the whole program and not for one window, so they are taken away
    // again for the tests after.
    ZTdrDocument::setCalibrationDatabases({{"antenna", {}}});

    // A clean recording played next is not told of the damage of the one before.
    const QString clean = writeFile("clean.tdr", recordingText({sweepWith({{950, -40}}), sweepWith({{950, -30}})}));
    ASSERT_TRUE(window->useSource(Source::openRecording(clean)));
    replay = window->source()->replay();
    ASSERT_TRUE(eventually([&] { return !replay->device()->isSweeping(); }));
    // The notice of the recording before must not stay in the status bar.
    EXPECT_EQ(window->statusBar()->currentMessage(), QString());
}

TEST_F(Desktop, ShowsWithTheReplayTheSweepsThatLieOutsideTheRecordingsRange)
{
    const QString path = writeFile(
        "moved.tdr",
        withCentreMoved(recordingText({sweepWith({{950, -40}}), sweepWith({{950, -30}}), sweepWith({{950, -20}})}), 2));
    window->showNormal();
    window->setGeometry(0, 0, 1366, 768);
    ASSERT_TRUE(window->useSource(Source::openRecording(path)));
    ZReplayProcessor *replay = window->source()->replay();
    ASSERT_TRUE(eventually([&] { return !replay->device()->isSweeping(); }));

    const QString leftOut =
        "1 of 3 sweeps lies outside 900–1000 MHz and was left out: its points lie at 887.5–987.5 MHz.";
    // The message fits whole at this width, so the status bar and the tip of the position below
    // hold the same text.
    EXPECT_EQ(window->statusBar()->currentMessage(), leftOut);
    const auto *position = child<QLabel>(window.get(), "replayPositionLabel");
    EXPECT_TRUE(position->isVisible());
    // The position counts the sweeps of the recording, three, while the replay holds the two that
    // were played.
    EXPECT_EQ(position->text(), "Sweep 3 of 3 (1 left out)");
    EXPECT_EQ(position->toolTip(), leftOut);
    ASSERT_EQ(replay->sweeps().size(), 2);
    // The strongest level, -20, was in the third sweep, which was left out, so the maximum is the
    // -30 of the second.
    EXPECT_EQ(replay->trace(ZTrace::Maximum).maximum().value, -30);
}

TEST_F(Desktop, OpensAndClosesEveryWindowWithoutAWarning)
{
    const LogCapture log;
    // The virtual array asks for a password first. Cancelling must open no window and leave no
    // warning, which the check of the log at the end covers.
    user.cancels();
    action("actionVirtualArray")->trigger();
    EXPECT_TRUE(user.isDone());

    // The recalibration warns first, and the antenna array misses its style sheet here, far from an installation.
    const std::function<void()> noQuestion, confirm = [this] { user.clicks(); };
    // Pairs each action with what queues the answer to the question that comes before its window.
    // An empty function stands for no question, and is skipped below.
    const std::pair<const char *, std::function<void()>> windows[] = {
        {"actionProfileEditor", noQuestion},
        {"actionLimitEditor", noQuestion},
        {"actionCalibrationEditor", noQuestion},
        {"actionLevelCalibrationEditor", noQuestion},
        {"actionDeviceInfo", noQuestion},
        {"actionFileManager", noQuestion},
        {"actionRecalibration", confirm},
        {"actionAntennaArray", confirm},
        {"actionGpsLogger", noQuestion},
        {"actionProtocolViewer", noQuestion},
        {"actionVirtualArray", [this] { user.enters("secret"); }},
    };
    for (const auto &[name, answer] : windows) {
        // The new window is found by comparison: a visible top-level widget that was not there
        // before the action.
        const QWidgetList before = QApplication::topLevelWidgets();
        if (answer)
            answer();
        action(name)->trigger();
        // Turns null when the window is deleted. The wait below relies on it to see that closing
        // deletes the window and does not merely hide it.
        QPointer<QWidget> opened;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            // Those in a graph are no windows.
            if (widget->isVisible() && !before.contains(widget) && !widget->graphicsProxyWidget())
                opened = widget;
        }
        ASSERT_TRUE(opened) << name;
        // Names that a form has when nobody has given it a title. A window that shows one of them
        // to the user would be nameless.
        EXPECT_FALSE(QStringList({"Dialog", "Form", "Frame", "MainWindow"}).contains(opened->windowTitle())) << name;
        EXPECT_TRUE(opened->close()) << name;
        EXPECT_TRUE(eventually([&] { return !opened; })) << name;
    }

    const auto dismiss = [](QDialog *dialog) { dialog->reject(); };
    QString licences;
    // These three are modal, so the action returns after they have closed and they are worked from
    // inside. The handlers are queued in the order in which the loop below opens the dialogs.
    user.operates<ZMarkerDialog>(dismiss).operates<ZLanguageDialog>(dismiss).operates<ZCopyrightDialog>(
        [&](ZCopyrightDialog *about) {
            licences = child<QTextEdit>(about, "license")->toPlainText();
            about->reject();
        });
    for (const char *name : {"actionMarkerEditor", "actionLanguage", "actionAbout"})
        action(name)->trigger();
    EXPECT_TRUE(user.isDone());
    EXPECT_TRUE(licences.startsWith("TRQ uses these libraries")) << licences;
    // The offscreen platform says this of some windows.
    QStringList warnings = log.warnings();
    warnings.removeAll("This plugin does not support propagateSizeHints()");
    EXPECT_EQ(warnings, QStringList());
}

TEST_F(Desktop, EndsWhileTheRecalibrationStillAsksWhetherToGoOn)
{
    // As when the session ends, which closes the window. The question stays open a while longer.
    user.operates<QMessageBox>([this](QMessageBox *) { EXPECT_TRUE(window->close()); })
        .operates<QMessageBox>([](QMessageBox *box) { box->reject(); });
    // Returns when both handlers have run. The first closes the main window while the question is
    // still open, and the second then rejects the question.
    action("actionRecalibration")->trigger();
    EXPECT_TRUE(user.isDone());
    window.reset();
    // Counts recalibration windows among the top-level widgets by class name. None may be left
    // once the main window is gone; deletion may take a turn of the event loop, so zero is
    // awaited.
    const auto recalibrations = [] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::count_if(windows.begin(), windows.end(),
                             [](const QWidget *widget) { return widget->inherits("ZNFStaticRecal"); });
    };
    EXPECT_TRUE(eventually([&] { return recalibrations() == 0; }));
}

TEST_F(Desktop, LetsTheVirtualArrayServeWithThePasswordGiven)
{
    // Where there is no private network, the test ends here and checks nothing further in this
    // process.
    if (!inPrivateNetwork())
        return;
    user.enters("secret");
    action("actionVirtualArray")->trigger();
    ASSERT_TRUE(user.isDone());
    ZMarviloxVirtualServerArray *array = nullptr;
    // The array is a window of its own and no child of the main window, so it is looked for among
    // the top-level widgets.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<ZMarviloxVirtualServerArray *>(widget))
            array = found;
    }
    ASSERT_TRUE(array);
    const quint16 port = freePort();
    child<QSpinBox>(array, "editStartPort")->setValue(port);
    // An array of one by one serves on the start port alone, which is the port that was found
    // free.
    child<QSpinBox>(array, "editSizeHorizontal")->setValue(1);
    child<QSpinBox>(array, "editSizeVertical")->setValue(1);
    click(child(array, "buttonUpdate"));
    click(child(array, "buttonStart"));

    // The login carries the digest of the password as hexadecimal text. Both logins use the same
    // user name, so the different answers come from the password.
    const auto logIn = [port](const QByteArray &password) {
        const QByteArray digest = QCryptographicHash::hash(password, QCryptographicHash::Sha256).toHex();
        return ServerClient(port).ask("AUTHENTICATION:zorvane&AD4&" + digest, "AUTHENTICATION");
    };
    EXPECT_EQ(logIn("secret"), "AUTHENTICATION:255");
    EXPECT_EQ(logIn("wrong"), "AUTHENTICATION:0:1");
    array->close();
}

TEST_F(Desktop, LendsAnNFAnalyserToTheRecalibrationAndTakesItBack)
{
    FakeUsbBus bus;
    // The first analyser lacks the static sensor, so the recalibration has to refuse it with a
    // message and leave it where it is.
    auto plain = std::make_shared<SimulatedAnalyser>(MarviloxDeviceType::NF);
    FakeUsbChip &plainChip = bus.attach(plain->chipSetup("PLAIN"), plain);
    ASSERT_TRUE(window->useSource(Source::openFirstAnalyser()));
    user.clicks();
    action("actionRecalibration")->trigger();
    ASSERT_TRUE(user.isDone());
    EXPECT_TRUE(user.boxes().last().text.contains("no static sensor"));

    // The simulation takes the place of the first analyser before that is unplugged. The second
    // one is then the one that openFirstAnalyser() finds.
    window->useSource(Source::openSimulation());
    plainChip.unplug();
    auto sensing = std::make_shared<SimulatedAnalyser>(MarviloxDeviceType::NF, quint16(ZMarviloxFeature::Sensor3D));
    bus.attach(sensing->chipSetup("STATIC"), sensing);
    ASSERT_TRUE(window->useSource(Source::openFirstAnalyser()));
    ZSweepProcessor *processor = window->source()->processor();
    ZMarviloxDevice *device = window->source()->device();
    awaitSweeps(1);

    user.clicks();
    action("actionRecalibration")->trigger();
    // Guards against a window that deletes itself on closing, which happens further down.
    QPointer<ZNFStaticRecal> recalibration;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<ZNFStaticRecal *>(widget))
            recalibration = found;
    }
    ASSERT_TRUE(recalibration);
    EXPECT_EQ(recalibration->device(), device);
    // While the device is on loan its processor has none, so the two do not use it at the same
    // time.
    EXPECT_FALSE(processor->device());

    EXPECT_TRUE(static_cast<QWidget *>(recalibration)->close());
    // Closing the recalibration gives back the same device, and the sweep awaited after it shows
    // that it measures again.
    EXPECT_EQ(processor->device(), device);
    awaitSweeps(1);
}

TEST_F(Desktop, InstallsTheLanguageChosenAndKeepsIt)
{
    // One text whose German is known tells whether the translation is installed at that moment.
    const auto german = [] {
        return QCoreApplication::translate("ZNFStaticRecal", "Start Calibration") == "Kalibrierung starten";
    };
    // Puts a real translation where the program looks for them, below the current folder. It is
    // the one language file that this test offers at first.
    writeFile("locales/trq_de_DE.qm", readFile(TestEnvironment::sourcePath("tests/gui/tools/locales/trq_de_DE.qm")));
    user.operates<ZLanguageDialog>([](ZLanguageDialog *dialog) { dialog->accept(); });
    action("actionLanguage")->trigger();
    ASSERT_TRUE(user.isDone());
    EXPECT_TRUE(german());

    ASSERT_TRUE(window->close());
    start();
    // Holds without the dialog, so the start has loaded the language that was kept.
    EXPECT_TRUE(german());

    // With the German file gone and a damaged French one in its place, the dialog's choice cannot
    // be loaded. The box names that file, and the German loaded earlier stays in force.
    QFile::remove("locales/trq_de_DE.qm");
    writeFile("locales/trq_fr_FR.qm", "damaged");
    user.operates<ZLanguageDialog>([](ZLanguageDialog *dialog) { dialog->accept(); }).clicks();
    action("actionLanguage")->trigger();
    ASSERT_TRUE(user.isDone());
    EXPECT_TRUE(user.boxes().last().text.contains("trq_fr_FR.qm"));
    EXPECT_TRUE(german());
    window.reset();
    // The translation goes with the window, so it does not reach the tests after this one.
    EXPECT_FALSE(german());
}

TEST_F(Desktop, DocksAPanelForEachGraphAndBindsItToTheOneInUse)
{
    const struct
    {
        const char *panel;
        const char *scene;
    } cases[] = {
        {"ZSpectrumControlWidget", "ZGraphicsSpectrumScene"},
        {"ZWaterfallControlWidget", "ZGraphicsWaterfallScene"},
        {"ZHistogramControlWidget", "ZGraphicsHistogramScene"},
        {"ZDaylogControlWidget", "ZGraphicsDaylogScene"},
        {"ZLimitsControlWidget", "ZGraphicsLimitScene"},
        {"ZChannelPowerControlWidget", "ZGraphicsChannelPowerScene"},
    };
    // Looks for the class by its name, so that the table above can hold plain text. Gives null
    // where no panel is of that class.
    const auto panelOf = [this](const char *className) {
        for (auto *panel : window->findChildren<ZControllerWidget *>()) {
            if (panel->inherits(className))
                return panel;
        }
        return static_cast<ZControllerWidget *>(nullptr);
    };
    for (const auto &c : cases) {
        ZControllerWidget *panel = panelOf(c.panel);
        ASSERT_TRUE(panel) << c.panel;
        // Climbs the parents until a dock is found, since the panel need not be the dock's direct
        // child. At the top it ends in null, which fails the check.
        QObject *dock = panel;
        while (dock && !qobject_cast<QDockWidget *>(dock))
            dock = dock->parent();
        EXPECT_TRUE(dock) << c.panel;
        action(c.scene)->trigger();
        // Checked at once after the action: opening a graph binds its panel without a turn of the
        // event loop.
        ASSERT_TRUE(panel->target()) << c.panel;
        EXPECT_TRUE(panel->target()->inherits(c.scene)) << c.panel;
    }

    // Closing the only waterfall unbinds its panel.
    ZControllerWidget *waterfallPanel = panelOf("ZWaterfallControlWidget");
    // The list is taken before the clicks, which remove views while the loop runs over it.
    const QList<ZGraphicsView *> views = graphArea()->views();
    for (ZGraphicsView *view : views) {
        if (view->scene()->inherits("ZGraphicsWaterfallScene"))
            click(closeButtonOf(view));
    }
    EXPECT_TRUE(eventually([&] { return !waterfallPanel->target(); }));
}

TEST_F(Desktop, KeepsTheMarkersOfTheEditorAcrossARestart)
{
    // Gives null where the panel is bound to no spectrum. It asks the window at each call and so
    // gives the new list after the restart.
    const auto markers = [this] {
        auto *panel = window->findChild<ZSpectrumControlWidget *>();
        auto *scene = qobject_cast<ZGraphicsSpectrumScene *>(panel->target());
        return scene ? scene->spectrumWidget()->markerList() : nullptr;
    };
    ASSERT_TRUE(markers());
    // The markers are added while the editor is open, and the editor is then rejected: leaving it
    // that way does not take them back.
    user.operates<ZMarkerDialog>([&](ZMarkerDialog *dialog) {
        markers()->addMarker(ZSpectrumMarker::Max, ZTrace::Current);
        markers()->addMarker(ZSpectrumMarker::Min, ZTrace::Current);
        dialog->reject();
    });
    action("actionMarkerEditor")->trigger();
    EXPECT_TRUE(user.isDone());

    ASSERT_TRUE(window->close());
    start();
    ASSERT_TRUE(markers());
    ASSERT_EQ(markers()->listcount(), 2);
    EXPECT_EQ(markers()->at(0)->type(), ZSpectrumMarker::Max);
}

TEST_F(Desktop, GoesOnInANewFileWhenTheRangeChanges)
{
    record("survey.tdr", 2);
    ZMarviloxDevice *device = window->source()->device();
    // The start moves from 2400 to 2430 MHz, and the sweeps after that do not fit the range that
    // the first file names. hzToDevice() gives the frequency in the unit that the device's
    // variables use.
    device->setVariable(SV::StartFrequency, device->hzToDevice(ZFrequency(2430, ZFrequency::MHz)));
    EXPECT_TRUE(eventually([this] { return window->statusBar()->currentMessage().contains("survey-2.tdr"); }));
    awaitSweeps(2);
    // The same action ends the recording, so that both files are complete before they are opened
    // below.
    action("actionRecord")->trigger();
    ASSERT_FALSE(action("actionRecord")->isChecked());
    // Nothing says any longer that the recording goes on.
    EXPECT_FALSE(window->statusBar()->currentMessage().contains("survey-2.tdr"));

    // Each file replays all its sweeps.
    for (const auto &[path, startMHz] : {std::pair("survey.tdr", 2400), std::pair("survey-2.tdr", 2430)}) {
        // Opened beside the window, not in it, so that processSweeps() can play the whole file in
        // one call.
        const Source::Result result = Source::openRecording(path);
        ASSERT_TRUE(result.source) << result.failure.toStdString();
        ZReplayProcessor *replay = result.source->replay();
        const int recorded = replay->recordedSweepCount();
        EXPECT_GE(recorded, 1) << path;
        const QList<ZSweep> played = replay->processSweeps();
        // A replay leaves out the sweeps that lie outside its file's range. As many played as
        // recorded shows that no sweep went into the wrong file.
        EXPECT_EQ(played.size(), recorded) << path;
        for (const ZSweep &sweep : played)
            EXPECT_NEAR(sweep.first().frequency.floatValue(ZFrequency::MHz), startMHz, 0.5) << path;
        // Each sweep of a part lies within the times of the part, the one that ran at the change too.
        EXPECT_EQ(replay->timeRunningBackText(), "") << path;
    }
}

// A replay corrects every sweep of a file as its head names, so the sweeps after a change of the antenna in the
// Calibration panel were shown through the table chosen before, and those after a change of the cable without it.
TEST_F(Desktop, GoesOnInANewFileWhenACorrectionThatTheHeadNamesChanges)
{
    ZDataManager *registry = ZDataManager::instance();
    ASSERT_TRUE(registry->addCalibrationData(flatTable("Horn", ZCalibrationData::Antenna, 6), "-"));
    ASSERT_TRUE(registry->addCalibrationData(flatTable("5 m", ZCalibrationData::Cable, -2), "-"));
    ASSERT_TRUE(registry->addCalibrationData(flatTable("Rod", ZCalibrationData::Probe, 3), "-"));
    // As the program offers its tables to the recordings it opens.
    ZTdrDocument::setCalibrationDatabases({{"antenna", {flatTable("Horn", ZCalibrationData::Antenna, 6)}},
                                           {"cable", {flatTable("5 m", ZCalibrationData::Cable, -2)}},
                                           {"probe", {flatTable("Rod", ZCalibrationData::Probe, 3)}}});
    ZSweepProcessor *processor = window->source()->processor();
    // Begins with no correction in force, so the first file names none.
    record("survey.tdr", 2);
    // The changes add up: survey-3.tdr is recorded with the antenna and the cable, survey-4.tdr
    // with both and the offset of 1.5 dB, and so on. The table of files further down follows that
    // sum.
    const struct
    {
        std::function<void()> change;
        const char *file;
        const char *told;
    } changes[] = {
        {[&] { processor->setAntenna(registry->getCalibrationForName("Horn", ZCalibrationData::Antenna)); },
         "survey-2.tdr", "The antenna table has changed"},
        {[&] { processor->setCable(registry->getCalibrationForName("5 m", ZCalibrationData::Cable)); }, "survey-3.tdr",
         "The cable table has changed"},
        {[&] { processor->setManualCalibration(1.5); }, "survey-4.tdr", "The manual calibration has changed"},
        {[&] { processor->setProbe(registry->getCalibrationForName("Rod", ZCalibrationData::Probe)); }, "survey-5.tdr",
         "The probe table has changed"},
        {[&] {
             // Two calls that together make one change: one new file is expected from them and not
             // two, as the check for survey-7.tdr shows.
             processor->setLevelCalibration(new ZLevelCalibrationData(processor));
             processor->setLevelCalibrationEnabled(true);
         },
         "survey-6.tdr", "The level calibration has changed"},
    };
    for (const auto &c : changes) {
        c.change();
        // Looked at without a wait: the recording has moved to the new file by the time the setter
        // returns.
        EXPECT_EQ(window->statusBar()->currentMessage(),
                  QString("%1, so the recording goes on in %2").arg(c.told, QDir::current().filePath(c.file)));
        // Each file gets two sweeps of its own before the next change, so none is left without one
        // to play.
        awaitSweeps(2);
    }
    // The same table again changes nothing.
    processor->setAntenna(registry->getCalibrationForName("Horn", ZCalibrationData::Antenna));
    // Leaves time for a wrongly begun file to appear before the recording ends.
    awaitSweeps(1);
    action("actionRecord")->trigger();
    EXPECT_FALSE(QFileInfo::exists("survey-7.tdr"));

    // What a replay of each file has to be corrected with: the tables by name, the offset, the
    // gain on the points of its sweeps, and the notices about what it cannot apply.
    const struct
    {
        const char *path;
        const char *antenna;
        const char *cable;
        double offset;
        const char *probe;
        double gain;
        QStringList notices;
    } files[] = {
        {"survey.tdr", "", "", 0, "", 0, {}},
        {"survey-2.tdr", "Horn", "", 0, "", 6, {}},
        {"survey-3.tdr", "Horn", "5 m", 0, "", 6, {}},
        {"survey-4.tdr", "Horn", "5 m", 1.5, "", 6, {}},
        // A probe's factor stands in for the antenna's gain.
        {"survey-5.tdr", "Horn", "5 m", 1.5, "Rod", ZMeasurementValue::ProbeGainOffset + 3, {}},
        {"survey-6.tdr",
         "Horn",
         "5 m",
         1.5,
         "Rod",
         ZMeasurementValue::ProbeGainOffset + 3,
         {"The recording was made with the level calibration \"unnamed\" switched on, which a replay does not apply: "
          "its levels are shown without it."}},
    };
    for (const auto &f : files) {
        // The tables are found by the names in the file's head among those offered to recordings
        // above, and not in the window's processor.
        const Source::Result result = Source::openRecording(f.path);
        ASSERT_TRUE(result.source) << result.failure.toStdString();
        ZReplayProcessor *replay = result.source->replay();
        EXPECT_EQ(replay->antenna().label(), f.antenna) << f.path;
        EXPECT_EQ(replay->cable().label(), f.cable) << f.path;
        EXPECT_EQ(replay->manualCalibration(), f.offset) << f.path;
        EXPECT_EQ(replay->probe().label(), f.probe) << f.path;
        const QList<ZSweep> played = replay->processSweeps();
        ASSERT_FALSE(played.isEmpty()) << f.path;
        // The tables are flat, so the gain of the first point stands for the whole sweep. It comes
        // with the sweeps, hence the replay before it.
        EXPECT_EQ(played.last().first().antennaGain, f.gain) << f.path;
        EXPECT_EQ(replay->calibrationNotices(), f.notices) << f.path;
        EXPECT_EQ(replay->timeRunningBackText(), "") << f.path;
    }
    // The registry and the tables offered to recordings outlive the test, so both are emptied.
    registry->clearCalibrationData(ZCalibrationData::AnyType);
    ZTdrDocument::setCalibrationDatabases({{"antenna", {}}, {"cable", {}}, {"probe", {}}});
}

TEST_F(Desktop, ExportsARecordingOnATrackToKml)
{
    record("walk.tdr", 3);
    // Ends the recording, so that the export finds a complete file.
    action("actionRecord")->trigger();

    // A fix every second from a minute before until a minute after.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QByteArray gpx = R"(<gpx xmlns="http://www.topografix.com/GPX/1/1"><trk><trkseg>)";
    // The longitude grows by 0.0001 degrees a second, from 11.494 at -60 to 11.506 at 60, so each
    // of the 121 points has a place of its own.
    for (int second = -60; second <= 60; ++second) {
        gpx += QStringLiteral(R"(<trkpt lat="48.1" lon="%1"><ele>500</ele><time>%2</time></trkpt>)")
                   .arg(11.5 + second * 1e-4, 0, 'f', 6)
                   .arg(now.addSecs(second).toString(Qt::ISODate))
                   .toUtf8();
    }
    writeFile("walk.gpx", gpx + "</trkseg></trk></gpx>");
    // The dialogs come in this order: the recording, the track and the map to write.
    user.choosesFile("walk.tdr").choosesFile("walk.gpx").choosesFile("walk.kml");
    action("actionExportKml")->trigger();
    EXPECT_TRUE(user.isDone());
    QDomDocument kml;
    ASSERT_TRUE(kml.setContent(readFile("walk.kml")));
    // At least one for each of the three sweeps awaited; more may have been recorded by the time
    // the recording ended.
    EXPECT_GE(kml.elementsByTagName("Placemark").size(), 3);
    EXPECT_TRUE(kml.toString().contains("48.1"));

    // A track of another day and a damaged one give a message that names the file.
    writeFile("old.gpx", R"(<gpx><trk><trkseg><trkpt lat="1" lon="2"><time>2001-01-01T00:00:00Z</time></trkpt>)"
                         "</trkseg></trk></gpx>");
    writeFile("bad.gpx", "<gpx><trk><trkseg><trkpt lat=");
    for (const char *track : {"old.gpx", "bad.gpx"}) {
        // No map is named here: the export has to give up on the track before it asks where to
        // write, and the click is for the box about it.
        user.choosesFile("walk.tdr").choosesFile(track).clicks();
        action("actionExportKml")->trigger();
        ASSERT_TRUE(user.isDone()) << track;
        const QString text = user.boxes().last().text;
        EXPECT_TRUE(text.contains(track) || text.contains("walk.tdr")) << text;
    }
}

// A map without some of the sweeps may lack the strongest field of the walk; a digit garbled in a recorded latitude
// put its sweep beyond the pole.
TEST_F(Desktop, SaysWhichSweepsItLeavesOffTheMap)
{
    QByteArray walk = recordingText({sweepWith({{950, -40}}), sweepWith({{950, -30}}), sweepWith({{950, -20}})});
    int sweep = 0;
    for (int at = 0; (at = walk.indexOf("</Sweep>", at)) >= 0; ++sweep) {
        // Degrees and minutes run together in these numbers: 4807.038 is 48 degrees and 7.038
        // minutes, 48 + 7.038 / 60 = 48.1173. The third sweep's 9807.038 would be 98.1173, beyond
        // the pole at 90.
        const QByteArray latitude = sweep == 2 ? "9807.038" : "4807.038";
        // The logger's fixes were of another day, so that no sweep takes one of them for its own.
        const QByteArray record = "<GeoData><GPS_Time>2001-01-01T00:00:0" + QByteArray::number(sweep)
                                + "Z</GPS_Time><Latitude>" + latitude + "</Latitude><Longitude>1131.000"
                                + QByteArray::number(sweep) + "</Longitude><Elevation>500</Elevation></GeoData>";
        walk.insert(at, record);
        // Moves on past the record and the closing tag behind it. Otherwise the next search would
        // find the same tag again, and the loop would not end.
        at += record.size() + int(qstrlen("</Sweep>"));
    }
    const QString path = writeFile("walk.tdr", walk);
    // Answers in the order of the export: the recording, the box about its damage, no track, the
    // box about the sweep left off, and the map.
    user.choosesFile("walk.tdr").clicks().cancels().clicks().choosesFile("walk.kml");
    action("actionExportKml")->trigger();
    ASSERT_TRUE(user.isDone());
    // The list holds the boxes of the whole test, so those of the latest export are read from its
    // end: the last one and the one before it.
    ASSERT_GE(user.boxes().size(), 2);
    // The map would otherwise leave it to its reader to find why the logger had no fix for that sweep.
    EXPECT_EQ(user.boxes().at(user.boxes().size() - 2).text,
              QString("The recording %1 is damaged: the position of 1 sweep was left out, as its latitude or longitude "
                      "is missing, no number or no place.")
                  .arg(path));
    EXPECT_EQ(user.boxes().last().text, QString("1 of the 3 sweeps of %1 has no position, neither its own nor one of "
                                                "the track at its time, and is left off the map.")
                                            .arg(path));
    const QString kml = readFile("walk.kml");
    EXPECT_TRUE(kml.contains("48.1173")) << kml.left(2000).toStdString();
    // The latitude beyond the pole must not get onto the map, neither as it is nor cut down to 90.
    EXPECT_FALSE(kml.contains("98.1173"));

    // A track written with decimal commas holds no point that can be read: the recorded positions are used, and said.
    const QString commas = writeFile("commas.gpx", R"(<gpx><trk><trkseg><trkpt lat="48,1" lon="11,5">)"
                                                   "<time>2024-03-01T12:00:00Z</time></trkpt></trkseg></trk></gpx>");
    // A track is given this time. One more box comes than before, about the track, and the third
    // sweep still has no position.
    user.choosesFile("walk.tdr").clicks().choosesFile("commas.gpx").clicks().clicks().choosesFile("walk2.kml");
    action("actionExportKml")->trigger();
    ASSERT_TRUE(user.isDone());
    ASSERT_GE(user.boxes().size(), 2);
    EXPECT_EQ(user.boxes().at(user.boxes().size() - 2).text,
              QString("The track %1 holds no point with a position that can be read (degrees with a decimal point): "
                      "the recorded positions are used.")
                  .arg(commas));
    EXPECT_TRUE(readFile("walk2.kml").contains("48.1173"));

    // A route holds no track: the box says so, where it said only that the track could not be read.
    const QString route = writeFile("route.gpx", "<gpx><rte><rtept lat='48.1' lon='11.5'/></rte></gpx>");
    // The export ends with the box about the route, so no name for a map is queued.
    user.choosesFile("walk.tdr").clicks().choosesFile("route.gpx").clicks();
    action("actionExportKml")->trigger();
    ASSERT_TRUE(user.isDone());
    EXPECT_EQ(user.boxes().last().text,
              QString("Could not read the track %1. It holds a route (<rte>) but no track (<trk>): a route holds no "
                      "times, so export the walk as a track.")
                  .arg(route));

    // One whose points are written with decimal commas in part, or whose time lost a digit, which would read as
    // another time, leaves the sweeps of their times to other points.
    const struct
    {
        const char *file;
        const char *firstPoint;
        const char *why;
    } partly[] = {
        {"some.gpx", R"(lat="48,1" lon="11,5"><time>2024-03-01T12:00:00Z)",
         "has no position that can be read (degrees with a decimal point) and was passed over"},
        {"untimed.gpx", R"(lat="48.1" lon="11.5"><time>2024-03-01T12:00:0Z)",
         "has no time that can be read (yyyy-MM-ddThh:mm:ss) and fits no sweep"},
    };
    for (const auto &c : partly) {
        // The faulty point of the case comes first and a good one a second later, hence 1 of the 2
        // points.
        const QString path = writeFile(c.file, QByteArray("<gpx><trk><trkseg><trkpt ") + c.firstPoint
                                                   + R"(</time></trkpt><trkpt lat="48.1" lon="11.5">)"
                                                     "<time>2024-03-01T12:00:01Z</time></trkpt></trkseg></trk></gpx>");
        // One box fewer than with commas.gpx: the good point can give the third sweep a position,
        // so no box about a sweep left off follows.
        user.choosesFile("walk.tdr").clicks().choosesFile(c.file).clicks().choosesFile("walk6.kml");
        action("actionExportKml")->trigger();
        ASSERT_TRUE(user.isDone()) << c.file;
        EXPECT_EQ(user.boxes().last().text,
                  QString("1 of the 2 points of the track %1 %2: the sweeps of its time take another point of the "
                          "track, or none.")
                      .arg(path, c.why));
    }

    // A time with a digit changed gave its point's position to the sweeps of that time without a word.
    const QString back = writeFile("back.gpx", R"(<gpx><trk><trkseg><trkpt lat="48.1" lon="11.5">
        <time>2024-03-01T12:00:00Z</time></trkpt><trkpt lat="48.2" lon="11.5"><time>2024-03-01T12:50:01Z</time></trkpt>
        <trkpt lat="48.3" lon="11.5"><time>2024-03-01T12:00:02Z</time></trkpt></trkseg></trk></gpx>)");
    user.choosesFile("walk.tdr").clicks().choosesFile("back.gpx").clicks().choosesFile("walkback.kml");
    action("actionExportKml")->trigger();
    ASSERT_TRUE(user.isDone());
    EXPECT_EQ(user.boxes().last().text,
              QString("The times of the track %1 run back at 1 of its 3 points, as where a digit of one of them was "
                      "changed: the sweeps of each time written take the position of its point.")
                  .arg(back));

    // A logger's sentence garbled on its way, which its checksum tells, would have put its sweeps elsewhere.
    QByteArray sentences;
    for (int second = 0; second <= 3; ++second) {
        // Built with the right latitude first. The one for second 1 is altered afterwards, from
        // 4806 to 4816, so its checksum no longer fits its text.
        const QByteArray sentence =
            nmeaSentence("GPRMC,12000" + QByteArray::number(second) + ",A,4806.000,N,01130.000,E,0.0,0.0,010324,,,A");
        sentences += second == 1 ? QByteArray(sentence).replace("4806", "4816") : sentence;
    }
    const QString logged = writeFile("walk.nmea", sentences);
    user.choosesFile("walk.tdr").clicks().choosesFile("walk.nmea").clicks().choosesFile("walk8.kml");
    action("actionExportKml")->trigger();
    ASSERT_TRUE(user.isDone());
    EXPECT_EQ(user.boxes().last().text,
              QString("1 fix of the track %1 came with a wrong checksum, as a sentence garbled on its way does, and "
                      "was passed over: the sweeps of its time take another fix of the track, or none.")
                  .arg(logged));
    // 4806.000 is 48 + 6 / 60 = 48.1 degrees, which the map gives as 48.099998, with the longitude
    // first. The garbled 4816 would have been 48 + 16 / 60 = 48.2666.
    EXPECT_TRUE(readFile("walk8.kml").contains("11.500000,48.099998"));
    EXPECT_FALSE(readFile("walk8.kml").contains("48.2666"));

    // One of sentences that the logger does not send says so, and not that its degrees lack a decimal point.
    const QString other = writeFile("other.nmea", nmeaSentence("GNRMC,120000,A,4806.000,N,01130.000,E,0,0,010324,,,A"));
    // As with commas.gpx, the track gives no position at all, so three boxes come: on the
    // recording, on the track and on the sweep left off.
    user.choosesFile("walk.tdr").clicks().choosesFile("other.nmea").clicks().clicks().choosesFile("walk9.kml");
    action("actionExportKml")->trigger();
    ASSERT_TRUE(user.isDone());
    ASSERT_GE(user.boxes().size(), 2);
    EXPECT_EQ(user.boxes().at(user.boxes().size() - 2).text,
              QString("The track %1 holds no fix with a position that can be read (a GPRMC or GPGGA sentence of a "
                      "logger that has a fix): the recorded positions are used.")
                  .arg(other));

    // One cut short, as by a logger whose program was stopped, or left in zero bytes by a power cut, gives the points
    // before the fault, which are used, and said.
    const QByteArray kept =
        R"(<gpx><trk><trkseg><trkpt lat="48.1" lon="11.5"><time>2024-03-01T12:00:00Z</time></trkpt>)"
        "\n<trkpt lat=\"48.2\" lon=\"11.6\"><time>2024-03-01T12:00:01Z</time></trkpt>\n";
    // Up to and including the first line break, which leaves the first point alone and lets the
    // message be checked in the singular.
    const QByteArray keptOne = kept.left(kept.indexOf('\n') + 1);
    const struct
    {
        QByteArray track;
        const char *ending;
    } cuts[] = {
        {kept + "<trkpt lat=", ") and was read only up to there: its 2 points before it are used."},
        {kept + QByteArray(4096, '\0'), ") and was read only up to there: its 2 points before it are used."},
        {keptOne + "<trkpt lat=", ") and was read only up to there: its 1 point before it is used."},
    };
    // Each case writes over the same track file, so its line number has to be worked out from that
    // case's own text.
    for (const auto &cut : cuts) {
        const QString track = writeFile("cut.gpx", cut.track);
        user.choosesFile("walk.tdr").clicks().choosesFile("cut.gpx").clicks().choosesFile("walk7.kml");
        action("actionExportKml")->trigger();
        ASSERT_TRUE(user.isDone());
        ASSERT_GE(user.boxes().size(), 1);
        // The fault lies on the last line of the track, so its number is the count of line breaks
        // plus one: 3 behind the two points, 2 behind the single one.
        EXPECT_TRUE(user.boxes().last().text.startsWith(
            QString("The track %1 is damaged at line %2 (").arg(track).arg(cut.track.count('\n') + 1)))
            << user.boxes().last().text;
        EXPECT_TRUE(user.boxes().last().text.endsWith(cut.ending)) << user.boxes().last().text;
        EXPECT_TRUE(readFile("walk7.kml").contains("48.1173"));
        // Taken away so that the next case cannot pass on the map that this one wrote.
        ASSERT_TRUE(QFile::remove("walk7.kml"));
    }

    // The damage of a recording of over 10 MiB, which is read as it is played, is told once it has been read.
    constexpr int StreamedSize = 10 * 1024 * 1024 + 1;
    QByteArray damaged = walk;
    // Spoils the level of the second sweep on top of the latitude of the third, so the box has two
    // kinds of damage to tell.
    damaged.replace(damaged.indexOf("-30; "), 3, "-3x");
    const QString large = writeFile("large.tdr", damaged.leftJustified(StreamedSize, ' '));
    // The track is asked for before the first box here, unlike in the exports above: the damage of
    // so large a file is known after it has been played.
    user.choosesFile(large).cancels().clicks().clicks().choosesFile("large.kml");
    action("actionExportKml")->trigger();
    ASSERT_TRUE(user.isDone());
    ASSERT_GE(user.boxes().size(), 2);
    EXPECT_EQ(user.boxes().at(user.boxes().size() - 2).text,
              QString("The recording %1 is damaged: 1 level that is no number was read as no level; the position of 1 "
                      "sweep was left out, as its latitude or longitude is missing, no number or no place.\nPoints "
                      "without a level (each reads as no number) lie in 1 of the 3 sweeps played, at 950 MHz: nothing "
                      "was measured there, so no figure can show a signal there.")
                  .arg(large));
    EXPECT_TRUE(readFile("large.kml").contains("48.1173"));

    // The map's levels go through the antenna that the recording names, which is not installed here.
    walk.replace("<ProcessorSettings>", "<ProcessorSettings><CalibrationData type='antenna'>Horn</CalibrationData>");
    writeFile("walk.tdr", walk);
    // One click more than in the first export, for the box about the antenna, which comes before
    // the one about the sweep left off.
    user.choosesFile("walk.tdr").clicks().cancels().clicks().clicks().choosesFile("walk3.kml");
    action("actionExportKml")->trigger();
    ASSERT_TRUE(user.isDone());
    ASSERT_GE(user.boxes().size(), 2);
    EXPECT_EQ(user.boxes().at(user.boxes().size() - 2).text,
              "The antenna table \"Horn\" that the recording names is not installed here: the antenna gains recorded "
              "with its sweeps stand in for it. Its first sweep carries none, and a sweep without gains is shown as if "
              "measured without an antenna.");
    EXPECT_TRUE(readFile("walk3.kml").contains("48.1173"));

    // A sweep that lies outside the range of the head is left out of the map too.
    writeFile("walk.tdr", withCentreMoved(walk, 2));
    user.choosesFile("walk.tdr").clicks().cancels().clicks().choosesFile("walk4.kml");
    action("actionExportKml")->trigger();
    ASSERT_TRUE(user.isDone());
    EXPECT_TRUE(user.boxes().last().text.endsWith(
        "1 of 3 sweeps lies outside 900–1000 MHz and was left out: its points lie at 887.5–987.5 MHz."))
        << user.boxes().last().text;

    // A point without a level, as a "nan" beside a carrier, gives its sweep a weaker field on the map than was there.
    walk.replace("<CalibrationData type='antenna'>Horn</CalibrationData>", "");
    // The carrier of the second sweep loses its level. Together with the antenna taken out of the
    // head above, this leaves the gap as the one new thing to tell.
    walk.replace("-30; ", "nan; ");
    writeFile("walk.tdr", walk);
    user.choosesFile("walk.tdr").clicks().cancels().clicks().clicks().choosesFile("walk5.kml");
    action("actionExportKml")->trigger();
    ASSERT_TRUE(user.isDone());
    ASSERT_GE(user.boxes().size(), 2);
    EXPECT_EQ(user.boxes().at(user.boxes().size() - 2).text,
              "Points without a level (each reads as no number) lie in 1 of the 3 sweeps played, at 950 MHz: nothing "
              "was measured there, so no figure can show a signal there.");
}

TEST_F(Desktop, StartsFileDialogsInAFolderThatExistsWithoutADocumentsFolder)
{
    // The test rests on a home folder without this subfolder. With one there, it would check
    // nothing of the fallback.
    ASSERT_FALSE(QFileInfo::exists(QDir::home().filePath("Documents")));
    QString openedIn, proposed;
    user.operates<QFileDialog>([&](QFileDialog *dialog) {
        openedIn = dialog->directory().absolutePath();
        proposed = child<QLineEdit>(dialog, "fileNameEdit")->text();
        dialog->reject();
    });
    // The first dialog is looked at and rejected: for opening, it starts in the home folder and
    // proposes no name.
    action("actionOpenRecording")->trigger();
    ASSERT_TRUE(user.isDone());
    EXPECT_EQ(openedIn, QDir::homePath());
    EXPECT_EQ(proposed, "");

    // Enter takes the proposed name, the date and time, with the suffix of the format.
    awaitSweeps(1);
    // The second dialog is accepted with the name that it proposes, so the file recorded shows
    // what that name was.
    user.operates<QFileDialog>([&](QFileDialog *dialog) {
        openedIn = dialog->directory().absolutePath();
        QTest::keyClick(child<QLineEdit>(dialog, "fileNameEdit"), Qt::Key_Return);
    });
    action("actionRecord")->trigger();
    ASSERT_TRUE(user.isDone());
    ASSERT_TRUE(action("actionRecord")->isChecked());
    // The second trigger ends the recording, so that the folder is listed with the file complete.
    action("actionRecord")->trigger();
    EXPECT_EQ(openedIn, QDir::homePath());
    const QStringList recorded = QDir::home().entryList({"*.tdr"});
    ASSERT_EQ(recorded.size(), 1);
    // Takes a name such as "2024-03-01 12-00-00.tdr", and no second suffix behind it.
    EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.tdr$)").match(recorded.first()).hasMatch())
        << recorded.first();
}

TEST_F(Desktop, SavesAnImageWithTheSuffixOfItsFormatOrSaysWhyNot)
{
    awaitSweeps(1);
    // Chosen without a suffix: the format selected in the dialog has to supply it, here .png.
    user.choosesFile("graph");
    action("actionSaveImage")->trigger();
    ASSERT_TRUE(user.isDone());
    QImageReader png("graph.png");
    EXPECT_EQ(png.format(), "png");
    EXPECT_EQ(png.size(), QSize(1024, 768));

    // The same name again, but with another format selected, so the suffix comes from the filter
    // and the PNG written before stays as it is.
    user.choosesFile("graph", "JPEG Image (*.jpeg)");
    action("actionSaveImage")->trigger();
    ASSERT_TRUE(user.isDone());
    EXPECT_EQ(QImageReader("graph.jpeg").format(), "jpeg");

    // The first fails on its format and the second on its folder. Both messages have to name the
    // file as well as the cause.
    const struct
    {
        const char *name;
        const char *cause;
    } failures[] = {
        {"graph.gif", "Unsupported image format"},
        {"missing/graph.png", "No such file or directory"},
    };
    for (const auto &c : failures) {
        user.choosesFile(c.name).clicks();
        action("actionSaveImage")->trigger();
        ASSERT_TRUE(user.isDone()) << c.name;
        const QString text = user.boxes().last().text;
        EXPECT_TRUE(text.contains(c.name)) << text;
        EXPECT_TRUE(text.contains(c.cause)) << text;
    }
}

TEST_F(Desktop, SaysAboveAPanelWhichGraphMakesItUsable)
{
    const struct
    {
        const char *panel;
        const char *scene;
        const char *hint;
    } cases[] = {
        {"ZWaterfallControlWidget", "ZGraphicsWaterfallScene", "Create a Waterfall View to enable this control"},
        {"ZHistogramControlWidget", "ZGraphicsHistogramScene", "Create a Histogram View to enable this control"},
        {"ZDaylogControlWidget", "ZGraphicsDaylogScene", "Create a Daylog View to enable this control"},
    };
    for (const auto &c : cases) {
        // The docks are named after the class of their panel with "Dock" behind it.
        QDockWidget *dock = window->findChild<QDockWidget *>(QString(c.panel) + "Dock");
        ASSERT_TRUE(dock) << c.panel;
        // The user clicks the tab of the panel at the side of the window.
        QTabBar *tabs = nullptr;
        int tab = -1;
        // The bars of docks that share a place are direct children of the main window. Those
        // inside the panels or the graph area lie deeper and are not looked at.
        for (QTabBar *bar : window->findChildren<QTabBar *>(QString(), Qt::FindDirectChildrenOnly)) {
            // An invisible bar is passed over by the loop's condition, since the user could not
            // click its tabs.
            for (int i = 0; bar->isVisible() && i < bar->count(); ++i) {
                if (bar->tabText(i) == dock->windowTitle()) {
                    tabs = bar;
                    tab = i;
                }
            }
        }
        ASSERT_TRUE(tabs) << c.panel;
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        auto *hint = child<QLabel>(dock, "activationHint");
        // The dock comes to the front after the click, so its hint is awaited; once the graph is
        // opened, the hint has to be gone at once.
        EXPECT_TRUE(eventually([&] { return hint->isVisible(); })) << c.panel;
        EXPECT_EQ(hint->text(), c.hint);
        action(c.scene)->trigger();
        EXPECT_FALSE(hint->isVisible()) << c.panel;
    }
}

TEST_F(Desktop, SaysAboveTheSettingsThatARecordingIsBeingReplayed)
{
    // The window stays while its sources change, so this one pointer serves for both checks.
    auto *hint = child<QLabel>(window->findChild<QDockWidget *>("ZSweepControlWidgetDock"), "activationHint");
    const QString path =
        writeFile("roof.tdr", recordingText({sweepWith({{940, -10}}), sweepWith({{950, 0}}), sweepWith({{960, -20}})}));
    ASSERT_TRUE(window->useSource(Source::openRecording(path)));
    EXPECT_EQ(hint->text(), "A recording is being replayed: its settings are shown and cannot be changed");

    ASSERT_TRUE(window->useSource(Source::openSimulation()));
    EXPECT_EQ(hint->text(), "");
}

TEST_F(Desktop, ConnectsAndDisconnectsTheAnalyserThatIsSelected)
{
    FakeUsbBus bus;
    auto analyser = std::make_shared<SimulatedAnalyser>(MarviloxDeviceType::HFV4);
    bus.attach(analyser->chipSetup("SEL1"), analyser);
    // Gives a handler for the selection dialog that picks the one analyser listed and clicks the
    // button named, so that connecting and disconnecting differ in that name alone.
    const auto choose = [](const char *button) {
        return [button](ZMarviloxSelectDialog *dialog) {
            auto *table = child<QTableView>(dialog, "tableDeviceList");
            // The list is filled after the dialog has opened, so the row is awaited before it is
            // selected.
            ASSERT_TRUE(eventually([&] { return table->model()->rowCount() == 1; }));
            table->selectRow(0);
            click(child(dialog, button));
            // Where the button has not closed the dialog, it is rejected here, since it is modal
            // and the action would otherwise not return.
            if (dialog->isVisible())
                dialog->reject();
        };
    };

    user.operates<ZMarviloxSelectDialog>(choose("buttonConnect"));
    action("actionSelectDevice")->trigger();
    ASSERT_TRUE(user.isDone());
    ASSERT_TRUE(window->source());
    EXPECT_FALSE(window->windowTitle().contains("Simulated"));
    // The serial number given to the simulated chip shows that the window measures with that
    // analyser and not with another source.
    EXPECT_EQ(window->source()->device()->chipinfo().serial, "SEL1");
    awaitSweeps(1);

    user.operates<ZMarviloxSelectDialog>(choose("buttonDisconnect"));
    action("actionSelectDevice")->trigger();
    ASSERT_TRUE(user.isDone());
    // The window is left without any source, so source() is null, and recording is no longer
    // offered.
    EXPECT_FALSE(window->source());
    EXPECT_FALSE(action("actionRecord")->isEnabled());
}

TEST_F(Desktop, TracksThePositionOfAnAttachedLogger)
{
    user.clicks();
    action("actionGpsTracking")->trigger();
    ASSERT_TRUE(user.isDone());
    EXPECT_TRUE(user.boxes().last().text.contains("No GPS logger"));
    // The failed attempt has to take the check mark back, or the action would claim that a
    // position is tracked.
    EXPECT_FALSE(action("actionGpsTracking")->isChecked());

    // Made after the first half of the test, so that the attempt above finds no logger.
    FakeUsbBus bus;
    auto logger = std::make_shared<SimulatedGpsLogger>();
    bus.attach(logger->chipSetup(), logger);
    action("actionGpsTracking")->trigger();
    EXPECT_TRUE(action("actionGpsTracking")->isChecked());
    ASSERT_TRUE(window->source()->device()->gpsDevice());
    const QObject meanwhile;
    bool positioned = false;
    QObject::connect(window->source()->processor(), &ZSweepProcessor::gpsData, &meanwhile,
                     [&](const ZGeoData &) { positioned = true; });
    // A logger that is merely attached is not enough: a position has to reach the processor, whose
    // signal sets the flag.
    EXPECT_TRUE(eventually([&] { return positioned; }));

    action("actionGpsTracking")->trigger();
    EXPECT_FALSE(action("actionGpsTracking")->isChecked());
    EXPECT_FALSE(window->source()->device()->gpsDevice());
}

// A server that stops sending and goes on again would have its last sweep span the silence, and a recording begun
// meanwhile start with a sweep of many seconds.
TEST_F(Desktop, LeavesOutTheSweepThatASilentServerWouldStretchOverItsSilence)
{
    QProcess server;
    const quint16 port = freePort();
    ASSERT_TRUE(startPreviewServer(server, port));
    ASSERT_TRUE(window->useSource(
        Source::openServer({"127.0.0.1", port, ServerUser::Admin, ServerUser::password(ServerUser::Admin)})));
    awaitSweeps(3);
    ZSweepProcessor *processor = window->source()->processor();
    qint64 longest = 0;
    bool frozen = false;
    qint64 longestAfter = 0;
    // Sorts the lengths of the sweeps by the flag: into one maximum before the server is frozen,
    // and into the other from then on.
    QObject::connect(processor, &ZSweepProcessor::sweepFinished, window.get(), [&](ZSweep &sweep) {
        qint64 &held = frozen ? longestAfter : longest;
        held = std::max(held, sweep.startTime().msecsTo(sweep.stopTime()));
    });
    // Gives the first maximum at least three sweeps to rest on, since the bound at the end is
    // worked out from it: with 800 ms it is 2 * 800 + 500 = 2100 ms, and with 300 ms it is 1000 +
    // 500 = 1500 ms.
    awaitSweeps(3);
    const QSignalSpy abandoned(processor, &ZSweepProcessor::sweepAbandoned);

    frozen = true;
    // SIGSTOP halts the process but leaves its connections open, so the client sees silence and no
    // loss of the connection. SIGCONT lets it go on further down.
    ASSERT_EQ(::kill(pid_t(server.processId()), SIGSTOP), 0);
    EXPECT_TRUE(eventually([&] { return abandoned.size() == 1; }, 20'000));
    // Silent for long enough that the window says so, which takes five sweep times and at least five seconds.
    auto *notice = child<NoticeBar>(window.get(), "noticeBar");
    EXPECT_TRUE(eventually([&] { return notice->isVisible() && notice->text().contains("No sweep"); }, 20'000))
        << qPrintable(notice->text());
    ASSERT_EQ(::kill(pid_t(server.processId()), SIGCONT), 0);
    awaitSweeps(3);
    // Still the one from the silence: going on again costs no second sweep.
    EXPECT_EQ(abandoned.size(), 1);
    // No sweep lasts the silence: at most the two sweep times, or the second, after which one is left out.
    EXPECT_LE(longestAfter, std::max<qint64>(1000, 2 * longest) + 500) << longest;
    EXPECT_TRUE(window->statusBar()->currentMessage().contains("so that sweep was left out (1 so far)"))
        << qPrintable(window->statusBar()->currentMessage());
    server.kill();
    server.waitForFinished();
}

TEST_F(Desktop, ShowsAServersSweepsSaysWhenTheServerIsLostAndConnectsAgainWithEverythingKept)
{
    // The port and the accounts stay the same for every start of the server, so that connecting
    // again leads to the same place with the same login.
    const quint16 port = freePort();
    const QString config = writeServerFiles();
    QProcess server;
    // Used for both starts. A failed ASSERT in it leaves the lambda and not the test, so the
    // checks after it fail as well.
    const auto startServer = [&] {
        server.start(
            TestEnvironment::programPath("trq-server"),
            {"--config", config, "--address", "127.0.0.1", "--port", QString::number(port), "--device", "preview"});
        ASSERT_TRUE(server.waitForReadyRead(60'000));
    };
    startServer();
    // Gathers every message of the status bar through the whole test, to be searched at its end.
    QStringList shown;
    QObject::connect(window->statusBar(), &QStatusBar::messageChanged,
                     [&](const QString &message) { shown << message; });

    // Answers the box about the wrong password. The refused source must not be taken.
    user.clicks();
    EXPECT_FALSE(window->useSource(Source::openServer({"127.0.0.1", port, ServerUser::Viewer, "wrong"})));
    ASSERT_TRUE(window->useSource(
        Source::openServer({"127.0.0.1", port, ServerUser::Admin, ServerUser::password(ServerUser::Admin)})));
    awaitSweeps(2);
    ZSweepProcessor *processor = window->source()->processor();
    // A trigger put into this processor serves as a mark: it has to be there still after
    // connecting again.
    processor->insertTrigger(ZTrigger());
    auto *notice = child<NoticeBar>(window.get(), "noticeBar");
    QAction *reconnect = action("actionReconnect");
    EXPECT_FALSE(reconnect->isEnabled());
    EXPECT_FALSE(notice->isVisible());

    server.kill();
    server.waitForFinished();
    const QString name = QString("Server 127.0.0.1:%1").arg(port);
    ASSERT_TRUE(eventually([&] { return window->windowTitle().contains("connection lost"); }))
        << qPrintable(window->windowTitle());
    EXPECT_TRUE(window->windowTitle().startsWith(name));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().contains("The connection to " + name + " is lost")) << qPrintable(notice->text());
    EXPECT_TRUE(reconnect->isEnabled());
    // Which of the two texts comes depends on how the connection breaks off, so either will do.
    const QRegularExpression farewell("closed the connection|error occurred");
    EXPECT_TRUE(eventually([&] { return window->statusBar()->currentMessage().contains(farewell); }));

    // Nothing can be set on the lost analyser: the settings say why, and a change by other means is refused.
    auto *sweep = child(window->findChild<ZSweepControlWidget *>(), "groupBoxSweep");
    auto *detector = child(window->findChild<ZSweepControlWidget *>(), "groupBoxDetector");
    EXPECT_FALSE(sweep->isEnabled());
    EXPECT_FALSE(detector->isEnabled());
    EXPECT_EQ(sweep->toolTip(),
              "The connection to the server is lost: reconnect to change the settings of its analyser.");
    const float sweepTime = processor->cache()->value(SV::SweepTime);
    // Asks for a value that differs from the present one, so that an unchanged cache shows that
    // the request was refused.
    processor->device()->setVariable(SV::SweepTime, sweepTime + 400);
    EXPECT_EQ(processor->cache()->value(SV::SweepTime), sweepTime);
    EXPECT_EQ(window->statusBar()->currentMessage(),
              name + ": The connection to the server is lost, so its analyser was not changed.");

    // Connecting again while the server is still away says why it failed, and offers it once more.
    QToolButton *button = notice->findChild<QToolButton *>();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->defaultAction(), reconnect);
    // No server is running at this point. The attempt has ended when the click returns, and the
    // notice already gives the outcome.
    click(button);
    EXPECT_TRUE(notice->text().contains("Connecting again failed")) << qPrintable(notice->text());
    EXPECT_TRUE(reconnect->isEnabled());

    startServer();
    click(notice->findChild<QToolButton *>());
    EXPECT_FALSE(notice->isVisible()) << qPrintable(notice->text());
    EXPECT_EQ(window->windowTitle(), name + " - " + QCoreApplication::applicationName());
    awaitSweeps(2);
    // The very same processor goes on, and with it the triggers and whatever is connected to it;
    // connecting again does not build a new one.
    EXPECT_EQ(window->source()->processor(), processor);
    EXPECT_EQ(processor->triggers().size(), 1);
    EXPECT_TRUE(sweep->isEnabled());
    EXPECT_EQ(sweep->toolTip(), "");
    // The detector of the fourth generation could not be chosen again.
    EXPECT_TRUE(detector->isEnabled());

    // Raw lines of the protocol, such as the ZCMD lines that a server sends, are not meant for the
    // user and must not have shown in the status bar at any time.
    for (const QString &message : qAsConst(shown))
        EXPECT_FALSE(message.contains("ZCMD") || message.contains("ZINFO") || message.contains("PACKAGE"))
            << qPrintable(message);
    server.kill();
    server.waitForFinished();
}

// A server started again measures with its own settings, here 500 points where the user had chosen 1000: the
// recording went on for good in the file whose head named 1000, and its sweeps of 500 points read as ones that lack
// half of theirs.
TEST_F(Desktop, ARecordingGoesOnInANewFileWhereTheServerConnectedAgainMeasuresWithOtherSettings)
{
    const quint16 port = freePort();
    QProcess server;
    ASSERT_TRUE(startPreviewServer(server, port));
    ASSERT_TRUE(window->useSource(
        Source::openServer({"127.0.0.1", port, ServerUser::Admin, ServerUser::password(ServerUser::Admin)})));
    record("net.tdr", 2);
    ZMarviloxDevice *device = window->source()->device();
    // Sent to the server's analyser, not just set in the window. The recording goes on in
    // net-2.tdr once the new number is in force.
    device->setVariable(SV::SweepFrequencyPoints, 1000);
    ASSERT_TRUE(eventually([this] { return window->statusBar()->currentMessage().contains("net-2.tdr"); }));
    awaitSweeps(2);

    server.kill();
    server.waitForFinished();
    ASSERT_TRUE(eventually([&] { return window->windowTitle().contains("connection lost"); }));
    ASSERT_TRUE(startPreviewServer(server, port));
    // The window keeps its recording through the loss. The server started again measures with 500
    // points, which ends the second file and begins the third.
    action("actionReconnect")->trigger();
    ASSERT_TRUE(eventually([this] { return window->statusBar()->currentMessage().contains("net-3.tdr"); }, 20'000))
        << qPrintable(window->statusBar()->currentMessage());
    EXPECT_EQ(window->statusBar()->currentMessage(),
              "SweepFrequencyPoints has changed, so the recording goes on in " + QDir::current().filePath("net-3.tdr"));
    awaitSweeps(2);
    // Ends the recording before the server is stopped, so that the last file is complete.
    action("actionRecord")->trigger();
    server.kill();
    server.waitForFinished();

    // Each file holds the sweeps of one number of points, which its head names where the analyser told it (the preview
    // analyser tells none of its own, -1), but for the few that came after the login before the server announced its
    // settings, in less than a second.
    const struct
    {
        const char *path;
        int points;
        int named;
    } files[] = {{"net.tdr", 500, -1}, {"net-2.tdr", 1000, 1000}, {"net-3.tdr", 500, -1}};
    for (const auto &f : files) {
        EXPECT_TRUE(readFile(f.path).contains(
            QString("<Variable name=\"SweepFrequencyPoints\">%1</Variable>").arg(f.named).toUtf8()))
            << f.path;
        const RecordingFile file = RecordingFile::open(f.path);
        ASSERT_TRUE(file.document) << f.path;
        QList<int> sizes;
        for (int i = 0; i < file.document->sweepCount(); ++i)
            sizes << file.document->sweepAt(i).size();
        // The first sweep of each file has to have its number of points. A result of -1 would mean
        // that none has, and a higher one that others come before them.
        const int first = int(sizes.indexOf(f.points));
        EXPECT_EQ(first, 0) << f.path;
        // Follows the unbroken run from the first sweep on. Sizes of 1000, 1000, 1000, 500, 500
        // give a last index of 2, and what comes after is 500, 500.
        int last = first;
        while (last + 1 < sizes.size() && sizes[last + 1] == f.points)
            ++last;
        EXPECT_GE(last, 1) << f.path;
        // What is left behind the run may be a few sweeps with the server's own 500 points: up to
        // 10, and none of any other size.
        const QList<int> after = sizes.mid(last + 1);
        EXPECT_LE(after.size(), 10) << f.path;
        EXPECT_EQ(after.count(500), after.size()) << f.path;
    }
}

// The server started again with another analyser of the family: the recording went on in the file that names the
// first by its model and serial number, and so did every later one.
TEST_F(Desktop, ARecordingNamesTheAnalyserThatTheServerConnectedAgainServes)
{
    const quint16 port = freePort();
    const QString config = writeServerFiles();
    QProcess server;
    // The kind of analyser is the one thing that differs between the two starts; the port and the
    // accounts stay, so the login succeeds both times.
    const auto startServer = [&](const char *analyser) {
        server.start(
            TestEnvironment::programPath("trq-server"),
            {"--config", config, "--address", "127.0.0.1", "--port", QString::number(port), "--device", analyser});
        return server.waitForReadyRead(60'000);
    };
    ASSERT_TRUE(startServer("preview"));
    ASSERT_TRUE(window->useSource(
        Source::openServer({"127.0.0.1", port, ServerUser::Admin, ServerUser::password(ServerUser::Admin)})));
    record("swap.tdr", 2);
    server.kill();
    server.waitForFinished();
    // The loss has to be noticed before another server takes the port, so that it is a
    // reconnection that finds the new analyser.
    ASSERT_TRUE(eventually([&] { return window->windowTitle().contains("connection lost"); }));

    ASSERT_TRUE(startServer("emulator"));
    action("actionReconnect")->trigger();
    ASSERT_TRUE(eventually([this] { return window->statusBar()->currentMessage().contains("swap-2.tdr"); }, 20'000))
        << qPrintable(window->statusBar()->currentMessage());
    awaitSweeps(2);
    action("actionRecord")->trigger();
    server.kill();
    server.waitForFinished();

    for (const auto &[path, model] :
         {std::pair("swap.tdr", "Dummy WIDE-1 Emulator Device"), std::pair("swap-2.tdr", "EMULATOR")}) {
        const RecordingFile file = RecordingFile::open(path);
        ASSERT_TRUE(file.document) << path;
        // Each file names the analyser that its own sweeps came from.
        EXPECT_EQ(file.document->settings().value("Model"), model) << path;
        EXPECT_GE(file.document->sweepCount(), 1) << path;
    }
    EXPECT_FALSE(QFileInfo::exists("swap-3.tdr"));
}

TEST_F(Desktop, NamesAHostThatAcceptsTheConnectionButNeverAnswers)
{
    QTcpServer silent;
    // Listening is enough for the system to accept connections. Nothing here reads what arrives,
    // so the login stays without an answer.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const Source::Result result = Source::openServer({"127.0.0.1", silent.serverPort(), "ada", "secret"});
    EXPECT_FALSE(result.source);
    EXPECT_EQ(result.failure,
              QString("127.0.0.1:%1 accepted the connection but does not answer the login: it is no measurement "
                      "server, or it hangs.")
                  .arg(silent.serverPort()));
}

// A password that the login line cannot carry is none that the host could refuse or leave unanswered.
TEST_F(Desktop, SaysWhyALoginThatLatin1CannotCarryIsNotSent)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const Source::Result result =
        Source::openServer({"127.0.0.1", silent.serverPort(), "ada", QString::fromUtf8("\u20acuro")});
    EXPECT_FALSE(result.source);
    // This server accepts connections and stays silent, so a login that was sent would end in the
    // message about a host that does not answer. This text shows that it was refused before that.
    EXPECT_EQ(result.failure,
              QString::fromUtf8("Could not log in to 127.0.0.1:%1. The password holds \"\u20ac\", which a login cannot "
                                "carry: the server compares the digest of the password's Latin-1 bytes, and Latin-1 "
                                "has no such character. Choose a password without it.")
                  .arg(silent.serverPort()));
}

TEST_F(Desktop, SaysWhenTheServersAnalyserStopsSendingAndSoDoesARecording)
{
    const quint16 port = freePort();
    QProcess server;
    ASSERT_TRUE(startPreviewServer(server, port));
    ASSERT_TRUE(window->useSource(
        Source::openServer({"127.0.0.1", port, ServerUser::Admin, ServerUser::password(ServerUser::Admin)})));
    record("silent.tdr", 2);
    auto *notice = child<NoticeBar>(window.get(), "noticeBar");
    EXPECT_FALSE(notice->isVisible());

    // A second client with an administrator's account takes the analyser from the server, while
    // the window's own connection stays up. The silence is therefore the analyser's and not the
    // line's.
    ServerClient other(port);
    ASSERT_EQ(other.logIn(ServerUser::SecondAdmin), "AUTHENTICATION:255");
    other.send("SERVER:DISCONNECT_DEVICE");
    ASSERT_TRUE(eventually([&] { return notice->text().contains("No sweep has come from Server"); }, 60'000))
        << qPrintable(notice->text());
    // The text of the record action has to say it too, since nothing is being added to the
    // recording meanwhile.
    EXPECT_TRUE(action("actionRecord")->iconText().startsWith("No sweep for"))
        << qPrintable(action("actionRecord")->iconText());

    // The analyser that the server connects again stays stopped, as the one before it was: still no sweep comes.
    other.send("SERVER:RECONNECT_MARVILOX");
    ZMarviloxDevice *device = window->source()->device();
    // Connecting the analyser again reaches the window as a device that has stopped, and the time
    // is taken from there.
    ASSERT_TRUE(eventually([&] { return !device->isSweeping(); }, 60'000));
    QElapsedTimer sinceStopped;
    sinceStopped.start();
    EXPECT_TRUE(eventually(
        [&] {
            // The notice from before may still be up at first. It has to be there after a full
            // silence counted from the stop, which shows that it was not just left over.
            return sinceStopped.elapsed() > SweepClock::MinimumSilenceMs && notice->isVisible()
                && notice->text().contains("No sweep has come from Server");
        },
        60'000))
        << qPrintable(notice->text());
    EXPECT_TRUE(action("actionRecord")->iconText().startsWith("No sweep for"))
        << qPrintable(action("actionRecord")->iconText());
    action("actionRecord")->trigger();
    server.kill();
    server.waitForFinished();
}

// A slip in a digit of the stop left the graphs blank without a word: the analyser swept no range. So it is where
// another client of the server moves the stop below the start.
TEST_F(Desktop, SaysOverTheGraphsWhereTheStopLiesAtOrBelowTheStart)
{
    ASSERT_TRUE(window->useSource(Source::openEmulator()));
    auto *notice = child<NoticeBar>(window.get(), "noticeBar");
    ZMarviloxDevice *device = window->source()->device();
    device->setVariable(SV::StartFrequency, 100);
    // A stop of 80 MHz below a start of 100 MHz leaves no range to sweep. The variables are in MHz
    // here, as the expected text shows.
    device->setVariable(SV::StopFrequency, 80);
    const QString told = "The stop of Simulated analyser (emulator), 80 MHz, lies at or below its start, 100 MHz: the "
                         "analyser sweeps no range, and no sweep comes until one of them is moved in the Settings "
                         "panel.";
    ASSERT_TRUE(eventually([&] { return notice->text() == told; })) << qPrintable(notice->text());
    // 800 MHz lies above the start again, and the notice has to go without any action by the user.
    device->setVariable(SV::StopFrequency, 800);
    ASSERT_TRUE(eventually([&] { return notice->text().isEmpty(); })) << qPrintable(notice->text());

    const quint16 port = freePort();
    QProcess server;
    ASSERT_TRUE(startPreviewServer(server, port));
    ASSERT_TRUE(window->useSource(
        Source::openServer({"127.0.0.1", port, ServerUser::Viewer, ServerUser::password(ServerUser::Viewer)})));
    awaitSweeps(1);
    ServerClient other(port);
    ASSERT_EQ(other.logIn(ServerUser::SecondAdmin), "AUTHENTICATION:255");
    // 2300 MHz puts the stop at or below the start of the server's range, and the 2500 MHz sent
    // later puts it above again. The window has to follow both.
    other.send("MARV:CTRL:STOPFRQ 2300");
    const QString name = QString("Server 127.0.0.1:%1").arg(port);
    ASSERT_TRUE(eventually([&] {
        return notice->text().startsWith("The stop of " + name + ", 2300 MHz, lies at or below");
    })) << qPrintable(notice->text());
    other.send("MARV:CTRL:STOPFRQ 2500");
    // Asks for this notice alone to be gone, since another one may have taken its place by then.
    ASSERT_TRUE(eventually([&] { return !notice->text().contains("lies at or below"); })) << qPrintable(notice->text());
    server.kill();
    server.waitForFinished();
}

TEST_F(Desktop, ClaimsNoSweepOverTheGraphsWhereNoneHasComeSinceConnecting)
{
    const quint16 port = freePort();
    QProcess server;
    ASSERT_TRUE(startPreviewServer(server, port));
    ServerClient other(port);
    ASSERT_EQ(other.logIn(ServerUser::SecondAdmin), "AUTHENTICATION:255");
    // Taken away and connected again before the window logs in, the analyser is stopped from the
    // outset, and no sweep reaches the window at all.
    other.send("SERVER:DISCONNECT_DEVICE");
    other.send("SERVER:RECONNECT_MARVILOX");
    other.sync();
    // A read-only account cannot start the analyser that the server connected again stopped.
    ASSERT_TRUE(window->useSource(
        Source::openServer({"127.0.0.1", port, ServerUser::Viewer, ServerUser::password(ServerUser::Viewer)})));
    auto *notice = child<NoticeBar>(window.get(), "noticeBar");
    const QString name = QString("Server 127.0.0.1:%1").arg(port);

    ASSERT_TRUE(eventually([&] { return notice->text().contains("No sweep has come from " + name); }, 60'000))
        << qPrintable(notice->text());
    // No sweep has come since the source was chosen, so the notice must not speak of a last one or
    // of when it came.
    EXPECT_TRUE(notice->text().contains("none since it was chosen")) << qPrintable(notice->text());
    EXPECT_FALSE(notice->text().contains("the last one that came")) << qPrintable(notice->text());

    server.kill();
    server.waitForFinished();
    ASSERT_TRUE(eventually([&] { return notice->text().contains("The connection to " + name + " is lost"); }))
        << qPrintable(notice->text());
    // The same holds once the connection is lost: with no sweep received, the graphs have nothing
    // old to point to.
    EXPECT_TRUE(notice->text().contains("No sweep came before")) << qPrintable(notice->text());
    EXPECT_FALSE(notice->text().contains("the last sweep that came")) << qPrintable(notice->text());
}

// A server of a newer analyser than this program knows was read through the tables of no family without a word.
TEST_F(Desktop, SaysWhenAServersAnalyserIsOfAKindThatItDoesNotKnow)
{
    // The first kind is unknown here; the other two are known and must give no warning, which
    // shows that the warning depends on the kind and not on the scripted server.
    for (const QString kind : {"ZHFV9MarviloxDevice", "ZV5MarviloxDevice", "ZHFMarviloxDevice"}) {
        SCOPED_TRACE(qPrintable(kind));
        ScriptedServer server;
        server.replyTo("AUTHENTICATION:", {"AUTHENTICATION:255\n"});
        // The kind is the name behind "class:" in this answer. The rest of the line is the same
        // for each of the three.
        server.replyTo("MARV:INFO:SETUP",
                       {"DEVICE_SETUP:class:" + kind.toLatin1()
                        + "$features:0$freqCalibrated:2500.000 MHz$info:na$profile:$1:900#2:1000\n"});
        const Source::Result result = Source::openServer({"127.0.0.1", server.port(), "ada", "secret"});
        ASSERT_TRUE(result.source) << qPrintable(result.failure);
        // The unknown kind still gives a source, since a warning does not keep the server from
        // being used.
        if (kind != "ZHFV9MarviloxDevice") {
            EXPECT_EQ(result.source->warning(), "");
            continue;
        }
        EXPECT_EQ(result.source->warning(),
                  QString("Server 127.0.0.1:%1 serves an analyser of a kind that this program does not know "
                          "(ZHFV9MarviloxDevice): its settings, units and bandwidths are read through tables of no "
                          "known kind, which need not be its own, so what the graphs and recordings show of it may be "
                          "wrong.")
                      .arg(server.port()));
    }
}

// A server that writes its levels with a decimal comma sends sweeps all the time, none of which can be read: the
// graphs stood still under a notice that no sweep had come, and the user looked for the fault in the analyser.
TEST_F(Desktop, SaysOverTheGraphsWhyTheSweepsOfAServerCannotBeRead)
{
    ScriptedServer server;
    server.replyTo("AUTHENTICATION:", {"AUTHENTICATION:255\n"});
    server.replyTo("MARV:INFO:SETUP", {"DEVICE_SETUP:class:ZHFMarviloxDevice$features:0$freqCalibrated:2500.000 MHz$"
                                       "info:na$profile:$1:900#2:1000#3:2#4:2#5:100#6:0#10:0#30:950#31:100#32:1\n"});
    ASSERT_TRUE(window->useSource(Source::openServer({"127.0.0.1", server.port(), "ada", "secret"})));
    const QString name = QString("Server 127.0.0.1:%1").arg(server.port());
    auto *notice = child<NoticeBar>(window.get(), "noticeBar");
    // A sweep of two points, at 900 and 1000 MHz. The unreadable one below differs in its last
    // level alone, -40,5 for -40, where the comma makes it no number.
    const QByteArray readable = "ZSWEEP:1.0:0001:0001:0001:$$-80#-40$900 MHz#1000 MHz\n";
    const QByteArray unreadable = "ZSWEEP:1.0:0001:0001:0001:$$-80#-40,5$900 MHz#1000 MHz\n";
    // Sends a sweep on each turn until the notice holds the text. The notice depends on time as
    // well as on sweeps, so a single one would not do.
    const auto sendUntil = [&](const QByteArray &sweep, const QString &text) {
        return eventually(
            [&] {
                server.send(sweep);
                QTest::qWait(100);
                return notice->text().contains(text);
            },
            60'000);
    };
    // Sweeps that can be read take the notice away.
    const auto sendReadable = [&] {
        // Several sweeps a little apart, and then a wait for the notice to go, since it need not
        // go with the first one.
        for (int i = 0; i < 3; ++i) {
            server.send(readable);
            QTest::qWait(100);
        }
        return eventually([&] { return notice->text().isEmpty(); });
    };

    // No readable sweep has come yet, so the notice has to speak of the time since the source was
    // chosen.
    ASSERT_TRUE(sendUntil(unreadable, " sweeps came from " + name)) << qPrintable(notice->text());
    EXPECT_TRUE(notice->text().endsWith(", and none since it was chosen could be read: in the last, the level "
                                        "\"-40,5\" is no number."))
        << qPrintable(notice->text());
    // Each is told in the status bar too, as where one now and then is damaged on its way.
    const QString told = window->statusBar()->currentMessage();
    EXPECT_TRUE(told.startsWith(name + ": A sweep that came could not be read, and was left out ("))
        << qPrintable(told);
    EXPECT_TRUE(told.endsWith(" so far): the level \"-40,5\" is no number.")) << qPrintable(told);

    ASSERT_TRUE(sendReadable()) << qPrintable(notice->text());
    // Readable sweeps have come in between, so the notice now counts over a recent span and says
    // which sweep the graphs still show.
    ASSERT_TRUE(sendUntil(unreadable, " sweeps came from " + name + " in the last ")) << qPrintable(notice->text());
    EXPECT_TRUE(notice->text().endsWith(", and none could be read: in the last, the level \"-40,5\" is no number. "
                                        "The graphs show the last one that could be read."))
        << qPrintable(notice->text());

    // A server that falls silent is told as before.
    ASSERT_TRUE(sendReadable()) << qPrintable(notice->text());
    // Nothing is sent while this waits, so the notice has to change from unreadable sweeps to none
    // at all.
    ASSERT_TRUE(eventually([&] { return notice->text().startsWith("No sweep has come from " + name); }, 60'000))
        << qPrintable(notice->text());

    // So is one that falls silent once connected again, whatever came before the connection was lost.
    ASSERT_TRUE(sendUntil(unreadable, " sweeps came from " + name + " in the last ")) << qPrintable(notice->text());
    // The server hangs up straight after unreadable sweeps, so that their count would still be
    // fresh when the window connects again.
    server.hangUp("");
    ASSERT_TRUE(eventually([&] { return notice->text().startsWith("The connection to " + name + " is lost"); }))
        << qPrintable(notice->text());
    action("actionReconnect")->trigger();
    ASSERT_TRUE(eventually([&] { return !notice->text().contains(" is lost"); })) << qPrintable(notice->text());
    // Nothing has been sent since connecting again, so the notice has to tell of silence and not
    // of the unreadable sweeps from before the loss.
    ASSERT_TRUE(eventually([&] { return notice->text().startsWith("No sweep has come from " + name); }, 60'000))
        << qPrintable(notice->text());
}

// A server whose sweeps lie outside the range that it names, hold a point beyond it or come in falling order left the
// graphs blank without a word: each value was taken for a sign of life, and the processor asking for the settings
// again for a start of the measurement.
TEST_F(Desktop, SaysOverTheGraphsWhereTheValuesOfAServerDoNotFitIntoTheSweepsThatItNames)
{
    // The first value and the step give 201 frequencies: from 3400 to 3500 MHz, wholly outside the
    // range of 900 to 1000; from 900 to 1000 with one more point at 1100; and from 1000 falling to
    // 900. The last member is the text that has to name the place.
    const struct
    {
        double first;
        double step;
        std::optional<double> beyond;
        QString where;
    } cases[] = {{3400, 0.5, {}, "its sweeps of 900–1000 MHz (at 3400"},
                 {900, 0.5, 1100, "its sweeps of 900–1000 MHz (at 1100 MHz)"},
                 // Its values fall below where the sweeps were found to begin while the range was asked for.
                 {1000, -0.5, {}, "its sweeps (at 9"}};
    for (const auto &c : cases) {
        // The sum differs from case to case, 3400.5, 900.5 and 999.5, and so tells which one
        // failed.
        SCOPED_TRACE(c.first + c.step);
        ScriptedServer server;
        server.replyTo("AUTHENTICATION:", {"AUTHENTICATION:255\n"});
        server.replyTo("MARV:INFO:SETUP",
                       {"DEVICE_SETUP:class:ZHFMarviloxDevice$features:0$freqCalibrated:2500.000 MHz$info:na$profile:$"
                        "1:900#2:1000#3:2#4:2#5:100#6:0#10:0#30:950#31:100#32:1\n"});
        // The settings that the client asks for again after a value outside them are those that the server named.
        const std::pair<const char *, const char *> settings[] = {
            {"STARTFRQ", "0001:900"}, {"STOPFRQ", "0002:1000"}, {"RBW", "0003:2"},       {"VBW", "0004:2"},
            {"SWTIME", "0005:100"},   {"ATTEN", "0006:0"},      {"CENTFRQ", "0030:950"}, {"SPAN", "0031:100"}};
        // Answers each query for a setting with the value that the setup above named, so that
        // asking again settles nothing and the values stay outside.
        for (const auto &[query, answer] : settings)
            server.replyTo(QByteArray("MARVILOX:CTRL:") + query + " ?",
                           {QByteArray("ZCMD:1.1:0001:0004:") + answer + '\n'});
        // So are the stop and the start of the measurement around the pause in which they are asked for.
        server.replyTo("MARVILOX:CTRL:SWEEPING 0", {"ZCMD:1.1:0001:0004:0032:0\n"});
        server.replyTo("MARVILOX:CTRL:SWEEPING 1", {"ZCMD:1.1:0001:0004:0032:1\n"});
        ASSERT_TRUE(window->useSource(Source::openServer({"127.0.0.1", server.port(), "ada", "secret"})));
        const QString name = QString("Server 127.0.0.1:%1").arg(server.port());
        auto *notice = child<NoticeBar>(window.get(), "noticeBar");

        // Long enough that the settings are back before the next sweep begins, as with an analyser's sweeps; the
        // second ends in one point beyond the range.
        QByteArrayList levels;
        QByteArrayList frequencies;
        // 200 steps make 201 points, since both ends count.
        for (int i = 0; i <= 200; ++i) {
            levels << "-80";
            frequencies << QByteArray::number(c.first + i * c.step, 'f', 6) + " MHz";
        }
        // The extra point gets a level as well as a frequency, since the two lists have to be of
        // the same length.
        if (c.beyond) {
            levels << "-80";
            frequencies << QByteArray::number(*c.beyond, 'f', 6) + " MHz";
        }
        const QByteArray sweep = "ZSWEEP:1.0:0001:0001:0001:$$" + levels.join('#') + '$' + frequencies.join('#') + '\n';
        // Sent again and again until the notice appears, as a single misfit is not enough to speak
        // of what a server sends.
        ASSERT_TRUE(eventually(
            [&] {
                server.send(sweep);
                QTest::qWait(100);
                return notice->text().startsWith("Of the values that have come from " + name);
            },
            60'000))
            << qPrintable(notice->text());
        EXPECT_TRUE(notice->text().contains(" did not fit into " + c.where)) << qPrintable(notice->text());
        EXPECT_TRUE(notice->text().contains("): each ended the sweep that it came in, and "))
            << qPrintable(notice->text());
    }
}

TEST_F(Desktop, CarriesOutEveryKindOfTriggerAction)
{
    // Catches the file URL that the sound is played through, so that no player starts.
    UrlCatcher player("file");
    ZTrigger trigger;
    trigger.setValue(-50);
    // Keeps the trigger from going off anew: one recording and one message are expected below,
    // though the sweeps go on.
    trigger.setRestartTimeout(-1);
    // What the data means depends on the type: a command line, a sound file, a folder for the
    // picture and for the recording, and the text to show. The quotes in the command make "a b;c"
    // one argument, with its blank and its semicolon.
    const std::pair<TriggerActionType, QString> actions[] = {
        {TriggerActionType::Command, "touch \"a b;c\""},
        {TriggerActionType::Audio, writeFile("alarm.wav", "")},
        {TriggerActionType::Screenshot, "."},
        {TriggerActionType::Recording, "."},
        {TriggerActionType::Message, "Too strong"},
    };
    for (const auto &[type, data] : actions) {
        ZTriggerAction step;
        step.setType(type);
        step.setData(data);
        trigger.actions().append(step);
    }
    trigger.setEnabled(true);
    // The analyser is measuring before the trigger comes, so the first hit has a whole sweep to
    // save.
    awaitSweeps(2);
    window->source()->processor()->setTriggersEnabled(true);
    // Inserted last, when its actions are complete and triggers are switched on, so that the first
    // hit finds everything in place.
    window->source()->processor()->insertTrigger(trigger);

    // The file made by the command is awaited, as the command runs in a process of its own. What
    // the other actions leave is looked at straight after.
    ASSERT_TRUE(eventually([] { return QFile::exists("a b;c"); }));
    EXPECT_FALSE(player.urls.isEmpty());
    EXPECT_FALSE(QDir().entryList({"trigger-*.png"}).isEmpty());
    EXPECT_EQ(QDir().entryList({"trigger-*.tdr"}).size(), 1);
    // The message is a child of the window and does not block: no answer was queued for it, and
    // the measurement goes on behind it.
    const auto boxes = window->findChildren<QMessageBox *>();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first()->text(), "Too strong");
}

TEST_F(Desktop, SaysThatATriggerStoppedTheMeasurementAndGoesOnWithEverythingKept)
{
    ZSweepProcessor *processor = window->source()->processor();
    ZMarviloxDevice *device = window->source()->device();
    auto *notice = child<NoticeBar>(window.get(), "noticeBar");
    QAction *start = action("actionStartMeasurement");
    EXPECT_FALSE(start->isEnabled());
    awaitSweeps(2);
    processor->setTriggersEnabled(true);
    // The number of steps that can be undone so far. Starting the measurement again is no edit, so
    // it must be the same at the end.
    const int history = ZUndoCommand::undoStack()->count();

    ZTrigger trigger;
    trigger.setLabel("Door");
    trigger.setValue(-50);
    trigger.assignTrace(ZTrace::Maximum);
    // This is what makes the trigger stop the analyser when it goes off.
    trigger.setDisableSweep(true);
    trigger.setEnabled(true);
    processor->insertTrigger(trigger);
    ASSERT_TRUE(eventually([&] { return !device->isSweeping(); }));
    EXPECT_TRUE(eventually([&] { return notice->isVisible(); }));
    EXPECT_TRUE(notice->text().contains("\"Door\" has stopped the measurement")) << notice->text();
    EXPECT_TRUE(start->isEnabled());
    // A copy of the maximum at the moment of the stop, to compare with the trace after going on.
    const ZSweep held = processor->trace(ZTrace::Maximum);

    QToolButton *button = notice->findChild<QToolButton *>();
    ASSERT_TRUE(button);
    // The notice's button and the menu share one action, so they are enabled and disabled
    // together.
    EXPECT_EQ(button->defaultAction(), start);
    click(button);
    EXPECT_TRUE(device->isSweeping());
    awaitSweeps(2);
    EXPECT_FALSE(notice->isVisible());
    EXPECT_FALSE(start->isEnabled());
    EXPECT_EQ(processor->triggers(), QList<ZTrigger>{trigger});
    EXPECT_EQ(ZUndoCommand::undoStack()->count(), history);
    // A trace of another size would have been begun anew, and comparing it point by point would
    // run past its end.
    const ZSweep &maximum = processor->trace(ZTrace::Maximum);
    ASSERT_EQ(maximum.size(), held.size());
    // A maximum that was kept can rise with further sweeps but not fall. One begun anew would lie
    // below the held one at some point.
    for (int i = 0; i < held.size(); ++i)
        ASSERT_GE(maximum.at(i).value, held.at(i).value) << i;
}

TEST_F(Desktop, TriggersTestTheLimitOfAFileThatWasReadAgain)
{
    // Writes the file under the same name each time, so a later call replaces the limit that the
    // file held. The value stands at both ends of the section, which makes the limit the same at
    // every frequency in it.
    const auto limitsFile = [](const char *name, int volts) {
        return writeFile("limits.xml", QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<data>
    <limit name="%1" begin="10000000" end="6000000000" measureunit="9">
        <section beginFrequency="10000000" endFrequency="6000000000" beginValue="%2" endValue="%2" interpolation="1"/>
    </limit>
</data>
)")
                                           .arg(name)
                                           .arg(volts)
                                           .toUtf8());
    };
    ZDataManager *registry = ZDataManager::instance();
    const QString path = limitsFile("Site", 3);
    ASSERT_TRUE(registry->addLimitFile(path));
    ZTrigger trigger;
    trigger.setLimit(registry->getLimitForName("Site"));
    window->source()->processor()->insertTrigger(trigger);
    // Asks the trigger in the processor and not the one made above, since it is the processor's
    // that is tested against the sweeps. -1 stands for a trigger without a limit; no limit written
    // here has that value.
    const auto testedVolts = [&] {
        const ZLimit *limit = window->source()->processor()->triggers().value(0).limit();
        return limit ? limit->value(ZFrequency(1, ZFrequency::GHz)) : -1.0;
    };
    ASSERT_EQ(testedVolts(), 3);

    limitsFile("Site", 6);
    // Adding a path that the registry already has reads the file again, and the trigger has to
    // follow from 3 to 6.
    ASSERT_TRUE(registry->addLimitFile(path));
    EXPECT_EQ(testedVolts(), 6);

    // A limit that the file no longer holds is kept, rather than leaving the trigger without one.
    limitsFile("Elsewhere", 9);
    // The file now holds a limit of another name, with the value 9. The trigger must neither take
    // that one nor lose its own, so it stays at 6.
    ASSERT_TRUE(registry->addLimitFile(path));
    EXPECT_EQ(testedVolts(), 6);
}

TEST(DesktopProgram, EndsOnASignalAsOnQuitAndKeepsTheLayout)
{
    // Worked out from the same names as the program uses, since the settings here belong to a
    // separate process and not to this one.
    const QString settingsPath = QSettings("Zorvane AG", "TRQ").fileName();
    QProcess trq;
    trq.start(TestEnvironment::programPath("trq"), {"--device", "preview"});
    // It writes the defaults once its event loop runs.
    ASSERT_TRUE(eventually([&] { return QFile::exists(settingsPath); }, 60'000));
    // Asks the process to end, on Unix by SIGTERM. Sent before the event loop runs, the signal
    // could end the program by itself, hence the wait for the file.
    trq.terminate();
    ASSERT_TRUE(trq.waitForFinished(60'000));
    // A process that the signal itself had killed would count as crashed, so this shows that the
    // program handled it and ended in its own way.
    EXPECT_EQ(trq.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(trq.exitCode(), 0) << trq.readAllStandardError().toStdString();

    // Read after the process has ended, when the layout has been saved: the state of the window
    // and the one graph that a first start opens.
    const QSettings saved(settingsPath, QSettings::NativeFormat);
    EXPECT_FALSE(saved.value("MainWindow/state").toByteArray().isEmpty());
    EXPECT_EQ(saved.value("Graphs/count").toInt(), 1);
}

TEST(DesktopProgram, AnswersItsCommandLineWithoutADisplay)
{
    // Without these variables the program finds no display and no platform chosen for it, so a
    // window system started before the command line was read would make it fail.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    // The exit codes tell the outcomes apart: 0 for a question answered, 2 for a mistake in the
    // options, and 1 for a device of a name that is not known.
    const struct
    {
        QStringList arguments;
        int exitCode;
        const char *out;
        const char *err;
    } cases[] = {
        {{"--help"}, 0, "--device <usb|preview|emulator>", ""},
        // Qt's own options are no mistake.
        {{"-style", "fusion", "-h"}, 0, "Usage: ", ""},
        {{"--version"}, 0, "TRQ 1.", ""},
        {{"--no-such-option"}, 2, "", "Unknown option 'no-such-option'"},
        {{"--device"}, 2, "", "Missing value after '--device'"},
        {{"--device", "other"}, 1, "", "unknown device \"other\""},
    };
    for (const auto &c : cases) {
        QProcess trq;
        trq.setProcessEnvironment(environment);
        trq.start(TestEnvironment::programPath("trq"), c.arguments);
        ASSERT_TRUE(trq.waitForFinished(60'000)) << c.arguments.join(' ').toStdString();
        // Both outputs are read after the process has ended, so they are complete.
        const QString out = trq.readAllStandardOutput(), err = trq.readAllStandardError();
        EXPECT_EQ(trq.exitStatus(), QProcess::NormalExit) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(trq.exitCode(), c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(out.contains(c.out)) << out.toStdString();
        EXPECT_TRUE(err.contains(c.err)) << err.toStdString();
        // A mistake is followed by the usage.
        if (c.exitCode == 2) {
            EXPECT_TRUE(err.contains("Usage: ")) << err.toStdString();
        }
    }
}
