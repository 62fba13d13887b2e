#include "core/device/zmarviloxfactory.h"
#include "core/processing/zsweepprocessor.h"
#include "gui/tools/recalibration/znfstaticrecal.h"
#include "tests/support/logcapture.h"
#include "tests/support/modalresponder.h"
#include "tests/support/scripteddevice.h"
#include "tests/support/usb/simulatedanalyser.h"
#include "tests/support/widgettest.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>

namespace {

constexpr quint16 OffsetFile = 21;
constexpr quint16 StaticSensor = 0x20;
constexpr int RunsPerAxis = 11;

/// 0, -1 and 2.5. An X of 0 must not be taken for "no offsets".
const QByteArray OldOffsets = QByteArray::fromHex("00000000 000080bf 00002040");

/// Has one file, and answers inside the call unless it is told to hold back.
class StaticSensorDevice : public ScriptedDevice
{
public:
    StaticSensorDevice()
        : ScriptedDevice(MarviloxDeviceType::NF)
    {
    }

    quint16 features() const override { return StaticSensor; }

    void readFile(quint16 id) override
    {
        submit("read", [this, id] { emit fileReadFinished(id, file, file.isEmpty() ? 1 : 0); });
    }
    void deleteFile(quint16 id) override
    {
        submit("delete", [this, id] {
            const int status = refusedDeletes-- > 0 ? 3 : std::exchange(file, {}).isEmpty() ? 1 : 0;
            emit fileDeleteFinished(id, status);
        });
    }
    void writeFile(quint16 id, const QByteArray &data) override
    {
        submit("write", [this, id, data] {
            const bool refused = refusedWrites-- > 0;
            file += refused ? QByteArray() : data;
            emit fileWriteFinished(id, refused ? 2 : 0);
        });
    }

    void answerAll()
    {
        holdingBack = false;
        for (const auto &answer : std::exchange(m_answers, {}))
            answer();
    }

    QByteArray file = OldOffsets;
    QStringList requests;
    int refusedDeletes = 0;
    int refusedWrites = 0;
    bool holdingBack = false;

private:
    void submit(const char *request, const std::function<void()> &answer)
    {
        requests.append(request);
        if (holdingBack)
            m_answers.append(answer);
        else
            answer();
    }

    QList<std::function<void()>> m_answers;
};

class RecalibrationTest : public testing::Test
{
protected:
    RecalibrationTest() { openWindow(); }

    void openWindow()
    {
        window = std::make_unique<ZNFStaticRecal>();
        // The tests decide when these run out.
        for (const Wait wait : {Wait::LoggingRun, Wait::Answer})
            window->setWaitLength(wait, std::chrono::hours(1));
    }

    using Wait = ZNFStaticRecal::Wait;
    void expire(Wait wait) { EXPECT_TRUE(window->reach(wait)) << int(wait); }
    void pressQuit() { child<QPushButton>(window.get(), "buttonQuit")->click(); }
    QString status() const { return child<QLineEdit>(window.get(), "lineEdit")->text(); }
    QString statusBar() const { return window->statusBar()->currentMessage(); }
    bool hasColor(const char *name) const { return child(window.get(), "lineEdit")->styleSheet().contains(name); }
    int progress() const { return child<QProgressBar>(window.get(), "progressBar")->value(); }
    bool isIdle() const { return child(window.get(), "buttonStart")->isEnabled(); }
    bool isLogging() const { return window->isWaiting(Wait::LoggingRun); }

    std::unique_ptr<ZNFStaticRecal> window;
};

class Recalibration : public RecalibrationTest
{
protected:
    ~Recalibration() override { window.reset(); }

    void start()
    {
        ASSERT_TRUE(window->setDevice(device.get()));
        const int requests = device->requests.size();
        window->startCalibration();
        ASSERT_TRUE(eventually([&] { return device->requests.size() > requests; }));
    }

    /// Two sweeps of which the first holds the maximum among levels of \a others, and a tail for the next run: the
    /// leading level, which the next run records first.
    void logRun(double maximum, double others = -100)
    {
        ScriptedDevice::Levels levels(2 * ZSweepProcessor::TimeDomainSweepLength + 1, others);
        levels.back() = leadingLevel;
        levels[7] = maximum;
        device->play(levels);
        expire(Wait::LoggingRun);
    }

    /// The maxima are 1000, then \a base + 1 to \a base + 10.
    void logAxis(double base)
    {
        for (int run = 0; run < RunsPerAxis; ++run)
            logRun(run == 0 ? 1000 : base + run);
    }

    void logAllAxes()
    {
        for (const double base : {0, 10, -20})
            logAxis(base);
    }

    std::unique_ptr<StaticSensorDevice> device = std::make_unique<StaticSensorDevice>();
    double leadingLevel = -100;
};

class UsbRecalibration : public RecalibrationTest
{
protected:
    ~UsbRecalibration() override { window.reset(); }

    std::shared_ptr<SimulatedAnalyser> attach(MarviloxDeviceType family, quint16 features)
    {
        const auto analyser = std::make_shared<SimulatedAnalyser>(family, features);
        analyser->setFile(OffsetFile, OldOffsets);
        chips.append(&bus.attach(analyser->chipSetup(QString("SIM%1").arg(chips.size())), analyser));
        return analyser;
    }

    void logAxis()
    {
        ASSERT_TRUE(eventually([&] { return isLogging(); }));
        for (int run = 0; run < RunsPerAxis; ++run) {
            const LogCapture log;
            ASSERT_TRUE(eventually([&] { return log.contains("recording sweep"); }));
            expire(Wait::LoggingRun);
        }
    }

    FakeUsbBus bus;
    QList<FakeUsbChip *> chips;
};

} // namespace

TEST_F(Recalibration, WritesTheMeansOfTheMaximaWithoutTheFirstRun)
{
    start();
    for (const auto &[vid, value] : {ScriptedDevice::Write(1, 0), {2, 0}, {3, 7}, {5, 100}, {10, 3}})
        EXPECT_TRUE(device->writes().contains({vid, value})) << vid;
    EXPECT_EQ(progress(), 4);
    logAxis(0);
    EXPECT_EQ(status(), "Logging Y-Axis Calibration Data");
    EXPECT_EQ(device->getVariable(SV::Sensor, 0), 4);
    logRun(1000);
    EXPECT_EQ(progress(), 17);
    for (int run = 1; run < RunsPerAxis; ++run)
        logRun(10 + run);
    logAxis(-20);

    // 5.5, 15.5 and -14.5
    EXPECT_EQ(device->file, QByteArray::fromHex("0000b040 00007841 000068c1"));
    EXPECT_EQ(status(), "Calibration Finished");
    EXPECT_TRUE(hasColor("green") && isIdle());
    EXPECT_EQ(child<QPushButton>(window.get(), "buttonStart")->text(), "Repeat Calibration");
    EXPECT_FALSE(device->isSweeping());

    // A run that is stopped before it has read the file writes nothing, and does not pass for finished.
    device->requests.clear();
    device->holdingBack = true;
    start();
    pressQuit();
    device->answerAll();
    EXPECT_EQ(device->requests, QStringList{"read"});
    EXPECT_EQ(status(), "");
    EXPECT_FALSE(hasColor("green"));
}

TEST_F(Recalibration, TakesTheHighestLevelThatIsANumber)
{
    // A level that is no number, first in every run, would be the maximum and then the offset of each axis.
    leadingLevel = qQNaN();
    start();
    logAllAxes();
    EXPECT_EQ(device->file, QByteArray::fromHex("0000b040 00007841 000068c1"));
    EXPECT_EQ(status(), "Calibration Finished");

    // A run without a level that is a number has none to give.
    start();
    logAxis(0);
    logRun(qQNaN(), qQNaN());
    EXPECT_EQ(device->file, QByteArray::fromHex("0000b040 00007841 000068c1"));
    EXPECT_EQ(status(), "no measurement values recorded for logrun 0");
    EXPECT_TRUE(hasColor("red") && isIdle());
}

TEST_F(Recalibration, EveryWayOutOfARunPutsTheOldOffsetsBack)
{
    const struct
    {
        const char *failure;
        std::function<void()> act;
    } cases[] = {
        {"", [&] { pressQuit(); }},
        {"", [&] { window->QWidget::close(); }},
        {"", [&] { openWindow(); }},
        {"no measurement values recorded for logrun 1", [&] { expire(Wait::LoggingRun); }},
        {"wrong sensor setting: 6 (expected 4)", [&] { device->setVariable(SV::Sensor, 6); }},
        {"could not write the new calibration (status 2)",
         [&] {
             device->refusedWrites = 1;
             for (int run = 1; run < 2 * RunsPerAxis; ++run)
                 logRun(1);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(&c - cases);
        openWindow();
        start();
        logAxis(0);
        logRun(1);
        ASSERT_TRUE(device->file.isEmpty());

        c.act();
        EXPECT_EQ(device->file, OldOffsets);
        EXPECT_FALSE(device->isSweeping());
        EXPECT_TRUE(isIdle());
        EXPECT_EQ(hasColor("red"), *c.failure != 0);
        if (*c.failure) {
            EXPECT_EQ(status(), c.failure);
            EXPECT_EQ(statusBar(), c.failure);
        }
    }
}

TEST_F(Recalibration, LeavesAFileAloneThatItCannotReadOrDelete)
{
    device->file = OldOffsets.left(8);
    start();
    EXPECT_EQ(status(), "invalid correction value read");
    EXPECT_EQ(device->requests, QStringList{"read"});

    // Writing the backup would append it.
    device->file = OldOffsets;
    device->refusedDeletes = 2;
    start();
    EXPECT_EQ(status(), "could not delete the old calibration (status 3)");
    EXPECT_TRUE(hasColor("red") && isIdle());
    EXPECT_EQ(device->file, OldOffsets);
}

TEST_F(Recalibration, WithoutOldOffsetsThereIsNothingToRestore)
{
    device->file.clear();
    start();
    EXPECT_TRUE(isLogging());
    pressQuit();
    EXPECT_EQ(device->requests, QStringList({"read", "delete"}));
}

TEST_F(Recalibration, OnlyTheAnswerForItsOwnFileEndsARun)
{
    start();
    device->holdingBack = true;
    logAllAxes();
    emit device->fileWriteFinished(40, 0);
    EXPECT_EQ(status(), "Writing New Calibration");

    pressQuit();
    device->answerAll();
    EXPECT_EQ(device->file, OldOffsets);
    EXPECT_EQ(status(), "");
}

TEST_F(Recalibration, ANewRunWaitsForTheRestore)
{
    start();
    device->holdingBack = true;
    pressQuit();
    EXPECT_EQ(statusBar(), "Restoring old calibration data");
    window->startCalibration();
    EXPECT_EQ(device->requests, QStringList({"read", "delete", "delete"}));

    device->answerAll();
    EXPECT_TRUE(isLogging());
    pressQuit();
    EXPECT_EQ(device->file, OldOffsets);
}

TEST_F(Recalibration, ShowsTheOffsetsThatItCouldNotRestore)
{
    const LogCapture quiet;
    const std::function<void()> mishaps[] = {
        [&] {
            device->refusedWrites = 1;
            pressQuit();
        },
        [&] {
            device->holdingBack = true;
            pressQuit();
            expire(Wait::Restore);
        },
        [&] { device.reset(); },
    };
    for (const auto &mishap : mishaps) {
        device = std::make_unique<StaticSensorDevice>();
        start();
        mishap();
        EXPECT_EQ(status(), "could not restore the old calibration");
        EXPECT_EQ(statusBar(), "Old offsets: x=0  y=-1  z=2.5");
        EXPECT_TRUE(hasColor("red") && isIdle());
    }
}

TEST_F(Recalibration, TakesOnlyASuitableDeviceAndNoneDuringARun)
{
    ScriptedDevice withoutSensor(MarviloxDeviceType::NF);
    StaticSensorDevice other;
    EXPECT_FALSE(window->setDevice(nullptr));
    EXPECT_FALSE(window->setDevice(&withoutSensor));
    start();
    EXPECT_FALSE(window->setDevice(&other));
    EXPECT_EQ(window->device(), device.get());
}

TEST_F(Recalibration, WarnsAtEveryShowAndClosesOnCancel)
{
    QSignalSpy closed(window.get(), &ZNFStaticRecal::close);
    ModalResponder user;
    user.clicks(QMessageBox::Cancel).clicks(QMessageBox::Ok);
    window->show();
    ASSERT_TRUE(eventually([&] { return !window->isVisible(); }));
    EXPECT_EQ(closed.size(), 1);
    EXPECT_EQ(user.boxes().first().title, "Information about Static Sensor Recalibration");

    window->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    pressQuit();
    EXPECT_TRUE(eventually([&] { return closed.size() == 2; }));
}

TEST_F(UsbRecalibration, FindsTheStaticSensorAmongOtherAnalysersAndCalibratesIt)
{
    attach(MarviloxDeviceType::HF, StaticSensor);
    attach(MarviloxDeviceType::NF, 0);
    const auto analyser = attach(MarviloxDeviceType::NF, StaticSensor);
    analyser->setSignal([raw = analyser.get()](double) { return *raw->variable(SV::Sensor) / 4; });
    const QPointer<ZMarviloxDevice> othersDevice = ZMarviloxFactory::openDevice(0);
    ASSERT_TRUE(othersDevice);

    window->startCalibration();
    for (int axis = 0; axis < 3; ++axis)
        ASSERT_NO_FATAL_FAILURE(logAxis());
    ASSERT_TRUE(eventually([&] { return isIdle(); }));
    EXPECT_EQ(status(), "Calibration Finished");
    // 0.75, 1 and 1.25
    EXPECT_EQ(analyser->file(OffsetFile), QByteArray::fromHex("0000403f 0000803f 0000a03f"));
    EXPECT_FALSE(chips[1]->isOpen());

    window.reset();
    EXPECT_FALSE(chips[2]->isOpen());
    ASSERT_TRUE(othersDevice);
    delete othersDevice;
}

TEST_F(UsbRecalibration, ClosingWaitsUntilASlowAnalyserHasItsOffsetsBack)
{
    const auto analyser = attach(MarviloxDeviceType::NF, StaticSensor);
    window->startCalibration();
    ASSERT_NO_FATAL_FAILURE(logAxis());
    ASSERT_TRUE(eventually([&] { return isLogging(); }));
    ASSERT_FALSE(analyser->file(OffsetFile));

    analyser->setReplyDelay(100);
    EXPECT_TRUE(window->QWidget::close());
    EXPECT_EQ(analyser->file(OffsetFile), OldOffsets);
    EXPECT_TRUE(eventually([&] { return !chips[0]->isOpen(); }));
}

TEST_F(UsbRecalibration, ReportsAMissingSensorAndSurvivesBeingDeletedDuringTheSearch)
{
    const auto analyser = attach(MarviloxDeviceType::NF, 0);
    window->startCalibration();
    ASSERT_TRUE(eventually([&] { return hasColor("red"); }));
    EXPECT_EQ(statusBar(), "no NF device with static sensor found");
    EXPECT_TRUE(isIdle());

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        if (chips[0]->isOpen())
            window.reset();
    });
    poll.start(1);
    window->startCalibration();
    ASSERT_TRUE(eventually([&] { return !window; }));
    EXPECT_FALSE(chips[0]->isOpen());
    EXPECT_EQ(analyser->file(OffsetFile), OldOffsets);
}

TEST_F(UsbRecalibration, StartsOverWhenTheAnalyserDoesNotTakeItsSettings)
{
    const auto analyser = attach(MarviloxDeviceType::NF, StaticSensor);
    analyser->refuseWrites(SV::Sensor);
    QSignalSpy connected(window.get(), &ZNFStaticRecal::showDeviceDescription);
    window->startCalibration();
    ASSERT_TRUE(eventually([&] { return status() == "Setting Calibration Parameters"; }));

    expire(Wait::Answer);
    EXPECT_TRUE(eventually([&] { return connected.size() == 2; }));
    EXPECT_EQ(ZMarviloxFactory::openDevices().size(), 1);
    EXPECT_EQ(analyser->file(OffsetFile), OldOffsets);
}
