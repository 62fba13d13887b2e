#include "core/processing/triggers/ztrigger.h"
#include "core/recording/replay/zreplayprocessor.h"
#include "graphics/scene/zgraphicsscenefactory.h"
#include "gui/widgets/zgraphicsviewsplitter.h"
#include "host/common/startup.h"
#include "host/desktop/mainwindow.h"
#include "tests/support/modalresponder.h"
#include "tests/support/serverclient.h"
#include "tests/support/urlcatcher.h"
#include "tests/support/widgettest.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStatusBar>

namespace {

class Desktop : public testing::Test
{
protected:
    Desktop()
    {
        Startup::prepareSettings();
        start();
    }

    void start()
    {
        window.reset();
        window = std::make_unique<MainWindow>();
        window->show();
        EXPECT_TRUE(window->useSource(Source::openSimulation()));
    }

    QAction *action(const char *name) const { return child<QAction>(window.get(), name); }
    int graphCount() const { return window->findChild<ZGraphicsViewSplitter *>()->views().size(); }

    void awaitSweeps(int count)
    {
        const QObject meanwhile;
        QObject::connect(window->source()->processor(), &ZSweepProcessor::sweepFinished, &meanwhile, [&] { --count; });
        EXPECT_TRUE(eventually([&] { return count <= 0; }));
    }

    void record(const QString &name, int sweeps)
    {
        awaitSweeps(2);
        user.choosesFile(name);
        action("actionRecord")->trigger();
        EXPECT_TRUE(action("actionRecord")->isChecked());
        awaitSweeps(sweeps);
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
    EXPECT_EQ(graphCount(), 7);

    click(child(window->findChild<ZGraphicsViewSplitter *>()->widget(0), "buttonClose"));
    EXPECT_TRUE(eventually([this] { return graphCount() == 6; }));
    ASSERT_TRUE(window->close());
    start();
    awaitSweeps(2);
    EXPECT_EQ(graphCount(), 6);
}

TEST_F(Desktop, QuittingCompletesARecordingThatReplaysAndGivesAReport)
{
    record("survey", 3);
    ASSERT_TRUE(window->close());
    EXPECT_TRUE(readFile("survey.tdr").trimmed().endsWith("</TrqDataRecording>"));

    start();
    user.choosesFile("survey.tdr");
    action("actionOpenRecording")->trigger();
    ASSERT_TRUE(window->source()->replay());
    EXPECT_FALSE(action("actionRecord")->isEnabled());
    awaitSweeps(3);
    EXPECT_NEAR(window->source()->replay()->sweep(0).maximum().frequency.floatValue(ZFrequency::MHz), 2437, 2);

    UrlCatcher browser("file");
    user.choosesFile("layout").choosesFile("layout.trt").choosesFile("survey.tdr").choosesFile("report");
    action("actionGenerateTemplate")->trigger();
    action("actionMakeReport")->trigger();
    EXPECT_TRUE(readFile("report.html").contains("<img"));
    EXPECT_EQ(QDir().entryList({"*.png"}).size(), 1);
    EXPECT_EQ(browser.urls.size(), 1);
}

TEST_F(Desktop, NamesTheFileThatItCannotReadOrWrite)
{
    for (const QString &path :
         {QString("missing.tdr"), writeFile("empty.tdr", ""), writeFile("bad.tdr", "<a><b></a>")}) {
        user.clicks();
        EXPECT_FALSE(window->useSource(Source::openRecording(path)));
        EXPECT_TRUE(user.boxes().last().text.contains(path)) << user.boxes().last().text;
    }

    record("full.tdr", 1);
    user.clicks();
    {
        const FullDisk full(100);
        EXPECT_TRUE(eventually([this] { return user.isDone(); }));
    }
    EXPECT_TRUE(user.boxes().last().text.contains("full.tdr"));
    EXPECT_FALSE(action("actionRecord")->isChecked());
}

TEST_F(Desktop, OpensAndClosesTheEditorsAndTools)
{
    for (const char *name : {"actionProfileEditor", "actionLimitEditor", "actionCalibrationEditor", "actionDeviceInfo",
                             "actionGpsLogger", "actionProtocolViewer"}) {
        const QWidgetList before = QApplication::topLevelWidgets();
        action(name)->trigger();
        QPointer<QWidget> opened;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && !before.contains(widget))
                opened = widget;
        }
        ASSERT_TRUE(opened) << name;
        EXPECT_TRUE(opened->close()) << name;
        EXPECT_TRUE(eventually([&] { return !opened; })) << name;
    }
}

TEST_F(Desktop, ShowsAServersSweepsAndSurvivesItsDeath)
{
    const quint16 port = freePort();
    QProcess server;
    server.start(TestEnvironment::programPath("trq-server"), {"--config", writeServerFiles(), "--address", "127.0.0.1",
                                                              "--port", QString::number(port), "--device", "preview"});
    ASSERT_TRUE(server.waitForReadyRead(60'000));

    user.clicks();
    EXPECT_FALSE(window->useSource(Source::openServer({"127.0.0.1", port, ServerUser::Viewer, "wrong"})));
    ASSERT_TRUE(window->useSource(
        Source::openServer({"127.0.0.1", port, ServerUser::Admin, ServerUser::password(ServerUser::Admin)})));
    awaitSweeps(2);

    server.kill();
    server.waitForFinished();
    const QRegularExpression farewell("closed the connection|error occurred");
    EXPECT_TRUE(eventually([&] { return window->statusBar()->currentMessage().contains(farewell); }));
    action("actionSimulate")->trigger();
    awaitSweeps(2);
}

TEST_F(Desktop, CarriesOutEveryKindOfTriggerAction)
{
    UrlCatcher player("file");
    ZTrigger trigger;
    trigger.setValue(-50);
    trigger.setRestartTimeout(-1);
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
    awaitSweeps(2);
    window->source()->processor()->setTriggersEnabled(true);
    window->source()->processor()->insertTrigger(trigger);

    ASSERT_TRUE(eventually([] { return QFile::exists("a b;c"); }));
    EXPECT_FALSE(player.urls.isEmpty());
    EXPECT_FALSE(QDir().entryList({"trigger-*.png"}).isEmpty());
    EXPECT_EQ(QDir().entryList({"trigger-*.tdr"}).size(), 1);
    const auto boxes = window->findChildren<QMessageBox *>();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first()->text(), "Too strong");
}

TEST(DesktopProgram, RefusesAnUnknownDevice)
{
    EXPECT_EQ(QProcess::execute(TestEnvironment::programPath("trq"), {"--version"}), 0);
    EXPECT_EQ(QProcess::execute(TestEnvironment::programPath("trq"), {"--device", "other"}), 1);
}
