// The life of the served device: binding, the setup announcement, release, reconnect and failure.

#include "core/device/zmarviloxfactory.h"
#include "core/device/zmarviloxvariablescache.h"
#include "core/util/zwait.h"
#include "tests/core/server/serverfixture.h"
#include "tests/support/usb/simulatedanalyser.h"

#include <QFileInfo>
#include <QSignalSpy>

#include <functional>

using namespace ServerUser;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Type = MarviloxDeviceType;

namespace {

/// A device whose waiting reads run the event loop, and which can be made to fail.
class TroubledDevice : public ScriptedDevice
{
public:
    using ScriptedDevice::getVariable;
    using ScriptedDevice::ScriptedDevice;

    // Notes each waiting read, then runs the pending action once in the middle of it. The base
    // class is called afterwards, so the device has to stay alive until its read returns, whatever
    // the action did to the server.
    float getVariable(vid_t vid, int timeoutMs) override
    {
        waitingReads.append(vid);
        if (duringNextRead) {
            // The callback is emptied before it is called, so a read started by the action itself
            // does not run it again.
            std::exchange(duringNextRead, nullptr)();
            ZWait::pause(1); // Anything that was deleted later is deleted now.
        }
        return ScriptedDevice::getVariable(vid, timeoutMs);
    }

    bool isInitialized() const override { return initialized; }
    QStringList manufacturerInformation() const override { return information; }
    // The announcement shows these 6 GHz in the unit of the family: 6000.000 MHz, or 6000000.000
    // kHz for NF.
    ZFrequency calibratedFrequencyMaximum() const override { return {6, ZFrequency::GHz}; }
    quint16 features() const override { return 4; }

    /// Goes on using itself after the signal, as a real device does.
    void fail(int code)
    {
        // The slots connected directly to the error run within this call. If one of them deleted
        // the device, resetSweep() would work on a destroyed object.
        raiseError(code);
        resetSweep();
    }

    std::function<void()> duringNextRead;
    QList<vid_t> waitingReads;
    QStringList information;
    bool initialized = true;
};

// Shared steps for tests in which the device fails, records, or is interrupted in the middle of a
// setup read.
class ServedDevice : public ServerFixture
{
protected:
    /// The two lines of a failed device, the server's goodbye and the error log.
    void expectFailureTold(ServerClient &client, const QString &failure)
    {
        // The code 3 is fixed here, so this helper fits a failed reconnect. A test that raises
        // another code compares the lines itself.
        const QString first = "Marvilox device Error Code: 3 ";
        const QString second = " Message: " + failure + " -> Shutting down Marvilox Networkserver";
        EXPECT_THAT(client.lines().mid(client.lines().size() - 4),
                    ElementsAre(first, second, "ZINFO:Shutting down Server!", "ZINFO:You will be disconnected now!"));
        EXPECT_TRUE(readFile("log/error.log").contains((first + '\n' + second).toLatin1()));
        EXPECT_EQ(server.deviceFailure(), failure);
    }

    /// Records \a sweeps sweeps, and leaves one more running.
    void record(ScriptedDevice &device, int sweeps)
    {
        // A failed ASSERT leaves this helper but not the calling test, which goes on without a
        // recording.
        ASSERT_TRUE(server.startLocalRecording(ZRecordingController::SingleRecording));
        // The bound is inclusive: for 3 sweeps the device plays four times, and the recording is
        // expected to hold 3.
        for (int i = 0; i <= sweeps; ++i)
            device.play({-80, -40, -80});
    }

    // Runs the action while the server waits inside a setup read. The flag is set after the action
    // has returned, so the wait below ends with the action complete.
    void duringSetupRead(TroubledDevice &device, const std::function<void()> &action)
    {
        bool done = false;
        device.duringNextRead = [&] {
            action();
            done = true;
        };
        server.triggerDeviceSetup();
        EXPECT_TRUE(eventually([&] { return done; }));
    }
};

// Binds one silent device per family to the same server, and compares the order of the reads and
// the text of the announcement. Binding the next device replaces the one before.
TEST_F(ServedDevice, AnnouncesTheVariablesOfItsFamily)
{
    // The reads are listed in the order in which the server makes them, which differs from the
    // announcement: V5 reads 6 last, yet 6 is announced right after 5.
    const struct
    {
        Type family;
        QString head;
        QList<vid_t> reads;
    } cases[] = {
        {Type::V5,
         "ZV5MarviloxDevice$features:4$freqCalibrated:6000.000 MHz",
         {1, 2, 31, 30, 3, 4, 5, 16, 18, 32, 96, 6}},
        {Type::HFV4,
         "ZHFV4MarviloxDevice$features:4$freqCalibrated:6000.000 MHz",
         {1, 2, 31, 30, 3, 4, 5, 13, 14, 16, 17, 18, 32, 96, 15, 10, 11, 192, 6}},
        {Type::HF,
         "ZHFMarviloxDevice$features:4$freqCalibrated:6000.000 MHz",
         {1, 2, 31, 30, 3, 4, 5, 13, 14, 32, 96, 15, 10, 11, 192, 6}},
        {Type::NF,
         "ZNFMarviloxDevice$features:4$freqCalibrated:6000000.000 kHz",
         {1, 2, 31, 30, 3, 4, 5, 6, 7, 9, 96, 10, 13, 32, 14, 15}},
    };
    ServerClient &viewer = logIn(Viewer);
    // Iterates by reference, because the first case is recognised by its address. A copy would
    // never match.
    for (const auto &c : cases) {
        auto *device = new TroubledDevice(c.family);
        // Without answers the variables are announced as -1, apart from the one that the server
        // sets itself on the first device.
        device->setAnswering(false);
        server.connectDevice(device);
        EXPECT_EQ(device->waitingReads, c.reads);

        QList<vid_t> ascending = c.reads;
        std::sort(ascending.begin(), ascending.end());
        // The first device is set sweeping before it is announced.
        const bool first = &c == &cases[0];
        QStringList unanswered;
        for (const vid_t vid : ascending)
            unanswered << QString("%1:%2").arg(vid).arg(first && vid == SV::UsbMeasurementData ? 1 : -1);
        EXPECT_EQ(viewer.awaitLine("DEVICE_SETUP"),
                  "DEVICE_SETUP:class:" + c.head + "$info:na#na#na#na#na#na#na#na#na$profile:$" + unanswered.join('#'));

        EXPECT_EQ(device->isSweeping(), first);
        EXPECT_EQ(device->writes().contains({SV::Sensor, 7.0F}), c.family == Type::NF);
        EXPECT_EQ(server.suffixByVariable("StartFrequency"), c.family == Type::NF ? " kHz" : " MHz");
    }
    EXPECT_EQ(server.suffixByVariable("SweepTime"), " ms");
    // The lookup distinguishes case: the same name in lower case finds no suffix.
    EXPECT_EQ(server.suffixByVariable("sweeptime"), "");
}

// Requests setup twice before the read and once during it, and expects a single announcement. Its
// fields hold characters that separate fields in the protocol.
TEST_F(ServedDevice, AnnouncesOnceForABurstAndKeepsSeparatorsOutOfTheFields)
{
    showDebugLines();
    TroubledDevice *device = serve<TroubledDevice>(Type::V5);
    ServerClient &viewer = logIn(Viewer);
    device->information = QStringList{"a#b", "c$d:e\n"};
    // Announced with six significant digits, as 1.23457e+06.
    device->setVariable(SV::SweepTime, 1234567);
    device->setVariable(SV::AttenuationFactor, 12.5);
    // Each separator and line end becomes an underscore, so this name arrives as x_1_5_%1__. The
    // %1 has to survive as text, which it would not if the name were inserted before a later
    // QString::arg().
    server.setProfileName("x$1:5#%1\r\n");

    server.triggerDeviceSetup();
    duringSetupRead(*device, [&] {
        server.triggerDeviceSetup();
        EXPECT_TRUE(eventually([&] { return defaultLog().find("server is already busy") != std::string::npos; }));
    });
    // The viewer is brought up to date first, so a second announcement already sent would be among
    // the lines counted below.
    viewer.sync();
    EXPECT_THAT(viewer.lines("DEVICE_SETUP"),
                ElementsAre("DEVICE_SETUP:class:ZV5MarviloxDevice$features:4$freqCalibrated:6000.000 MHz"
                            "$info:a_b#c_d_e_$profile:x_1_5_%1__$1:900#2:1000#3:2#4:2#5:1.23457e+06#6:12.5#16:0#18:0"
                            "#30:950#31:100#32:1#96:0"));
    EXPECT_THAT(defaultLog(), HasSubstr("DEBUG Variable written: 6 -> 12.5 \r"));
}

TEST_F(ServedDevice, KeepsItsCalibrationDateAndHistory)
{
    auto *device = new ZPreviewMarviloxDevice(Type::HF);
    device->writeFile(31, "\x03\x14\x14\x20");
    // The explicit length of 32 carries the bytes behind the NUL along; without it the text would
    // end there. The history drops the empty entry between the two semicolons and whatever follows
    // the NUL.
    device->writeFile(38, QByteArray("first entry;;second entry;\0third", 32));
    server.connectDevice(device);
    EXPECT_EQ(server.calibrationDate(), "14.03.2014");
    EXPECT_THAT(server.deviceHistory(), ElementsAre("first entry", "second entry"));

    // Three bytes are one too few for a date, so the date read before is replaced by the notice.
    // The missing history behaves differently: its notice is appended to the entries already
    // there.
    emit device->fileReadFinished(31, "\x03\x14\x14", 0);
    emit device->fileReadFinished(38, {}, MarviloxFileStatus::NotFound);
    EXPECT_EQ(server.calibrationDate(), "No calibration date found");
    EXPECT_THAT(server.deviceHistory(), ElementsAre("first entry", "second entry", "Marvilox history empty..."));
    EXPECT_THAT(errorLog(), HasSubstr("Marvilox history empty..."));
}

TEST_F(ServedDevice, IsServedWithoutAnUnreadableFileButNotWithoutAnyAnswer)
{
    ServerClient &viewer = logIn(Viewer);
    QSignalSpy shutdowns(&server, &ZTcpServer::toggleShutdown);
    // Binds a device that is not ready yet, so the server makes no waiting reads and depends on
    // the signals that follow. A guarded pointer is returned because the server deletes the
    // device.
    const auto bindUninitialised = [this] {
        auto *device = new TroubledDevice;
        device->initialized = false;
        server.connectDevice(device);
        return QPointer<TroubledDevice>(device);
    };

    QPointer<TroubledDevice> device = bindUninitialised();
    EXPECT_THAT(device->waitingReads, IsEmpty());
    // An error that names a file still leads to an announcement and to no shutdown, whereas the
    // pair of zeros below shuts the server down.
    emit device->initializationError(10, 5);
    viewer.awaitLine("DEVICE_SETUP");
    EXPECT_EQ(shutdowns.size(), 0);

    device = bindUninitialised();
    emit device->initializationError(0, 0);
    EXPECT_EQ(shutdowns.size(), 1);
    // The device is still emitting its signal when the server gives it up, so it must exist here
    // and be deleted later.
    EXPECT_TRUE(device);
    EXPECT_TRUE(eventually([&] { return !device; }));
    EXPECT_THAT(errorLog(), HasSubstr("void ZTcpServer::marviloxInitError(quint16, int)Generic communication error!"));
}

TEST_F(ServedDevice, ReleaseFinishesTheRecordingAndTellsEveryClientThatHasLoggedIn)
{
    const QPointer<ScriptedDevice> device = serve<ScriptedDevice>();
    ServerClient &admin = logIn(Admin);
    ServerClient &viewer = logIn(Viewer);
    // Connected but not logged in, so the notice of the release must not reach this client.
    ServerClient &stranger = connectClient();
    record(*device, 3);

    const QString notice = admin.ask("SERVER:DISCONNECT_DEVICE");
    EXPECT_THAT(notice.toStdString(),
                testing::MatchesRegex("ZINFO:SERVER:DISCONNECT_DEVICE:Client: [0-9]+ has disconnected device: Emul.*"));
    EXPECT_EQ(viewer.awaitLine("ZINFO"), notice);
    // What was written to the stranger before would arrive before the answer to its login.
    EXPECT_EQ(stranger.logIn(SecondViewer), "AUTHENTICATION:16");
    EXPECT_THAT(stranger.lines(), ElementsAre("AUTHENTICATION:16"));
    EXPECT_FALSE(device);
    EXPECT_EQ(replayedSweepCount(serverRecordings().value(0)), 3);

    // From here on the server has no device: recordings are refused, suffixes are empty, and the
    // status request still gets its answer.
    server.connectDevice(nullptr);
    server.triggerChanged();
    EXPECT_FALSE(server.startLocalRecording(ZRecordingController::SingleRecording));
    EXPECT_EQ(server.suffixByVariable("StartFrequency"), "");
    EXPECT_EQ(admin.ask("*TST"), "ZINFO:*TST:Marvilox connected:false");
}

// The release arrives while the server is inside a read of the same device. The server forgets the
// device and stops its sweep at once, but the object is deleted after the read has returned.
TEST_F(ServedDevice, ReleaseDuringASetupReadWaitsForTheReadToReturn)
{
    const QPointer<TroubledDevice> device = serve<TroubledDevice>();
    ServerClient &admin = logIn(Admin);
    record(*device, 2);

    duringSetupRead(*device, [&] {
        admin.ask("SERVER:DISCONNECT_DEVICE");
        EXPECT_FALSE(server.device());
        EXPECT_FALSE(device->isSweeping());
    });
    EXPECT_TRUE(eventually([&] { return !device; }));
    // An absence is checked next, so whatever the server has already sent must have arrived first.
    admin.sync();
    EXPECT_THAT(admin.lines("DEVICE_SETUP"), IsEmpty());
    EXPECT_EQ(replayedSweepCount(serverRecordings().value(0)), 2);
}

TEST_F(ServedDevice, ReleaseEndsAWaitingBatch)
{
    serve<ScriptedDevice>();
    ServerClient &admin = logIn(Admin);
    // QTime wraps at midnight: at 23:30 this gives 00:30, and the delay must still come out above
    // zero.
    const QByteArray later = QTime::currentTime().addSecs(3600).toString("hh:mm").toLatin1();
    writeFile("tasks/recording-tasks.ini", "[control]\nstart=" + later + "\n[a]\nName=Scan\nDuration=1\n");
    ASSERT_TRUE(server.startLocalRecording(ZRecordingController::BatchRecording));
    EXPECT_GT(server.delayInterval(), 0);
    EXPECT_EQ(server.delayStartTime().toString("hh:mm"), later);

    admin.ask("SERVER:DISCONNECT_DEVICE");
    EXPECT_EQ(server.recorderMode(), ZRecordingController::NoRecording);
    EXPECT_EQ(server.delayInterval(), 0);
}

// The server is destroyed in a nested event loop while its own setup read is running. The device
// has to last until that read returns, and to be deleted afterwards although its server is gone.
TEST_F(ServedDevice, OutlivesAServerThatIsDeletedDuringItsRead)
{
    auto *doomed = new ZTcpServer;
    QObject::connect(doomed, &ZTcpServer::toggleShutdown, doomed, &QObject::deleteLater);
    const QPointer<TroubledDevice> device = new TroubledDevice;
    doomed->connectDevice(device);

    bool serverGone = false;
    // Connected before the wait below. Slots run in the order of their connection, so the flag is
    // already set when a slot connected later looks at it.
    QObject::connect(doomed, &QObject::destroyed, device, [&] { serverGone = true; });
    device->duringNextRead = [&] {
        // Posted instead of called, so the shutdown runs from the event loop of the wait that
        // follows, inside the read.
        QTimer::singleShot(0, doomed, &ZTcpServer::shutdown);
        const auto hasGone = [&] { return serverGone; };
        EXPECT_TRUE(ZWait::until(doomed, &QObject::destroyed, hasGone, 20'000));
    };
    doomed->triggerDeviceSetup();
    EXPECT_TRUE(eventually([&] { return !device; }));
}

// Serves a device opened through the factory from a simulated USB chip, so that releasing and
// reopening can be observed on the chip itself. Each test starts with the device announced and
// sweeping.
class ReconnectedDevice : public ServedDevice
{
protected:
    void SetUp() override
    {
        ServedDevice::SetUp();
        admin = &logIn(Admin);
        server.connectDevice(ZMarviloxFactory::openFirstMarvilox());
        ASSERT_TRUE(server.device());
        admin->awaitLine("DEVICE_SETUP");
        admin->awaitLine("ZSWEEP");
    }
    // Members of this class are destroyed before the server, which belongs to a base class.
    // Shutting down here makes the server drop its device while the bus and the chip still exist.
    void TearDown() override { server.shutdown(); }

    /// \a sweeping: whether the device sweeps again by itself, as the one before did.
    void expectServedAgain(bool sweeping)
    {
        EXPECT_THAT(admin->awaitLine("ZINFO:SERVER:RECONNECT_MARVILOX:").toStdString(),
                    testing::EndsWith(" has reconnected device: " + analyser->chipSetup().description.toStdString()));
        admin->awaitLine("DEVICE_SETUP");
        ASSERT_TRUE(server.device());
        EXPECT_EQ(server.device()->isSweeping(), sweeping);
        // Proves that the reopened device delivers sweeps, also in the case where it did not start
        // by itself.
        admin->ask("MARV:CTRL:SWEEP 1", "ZSWEEP");
    }

    FakeUsbBus bus;
    const std::shared_ptr<SimulatedAnalyser> analyser = std::make_shared<SimulatedAnalyser>(Type::HFV4);
    // Initialised from the two members above, so it has to stay below them.
    FakeUsbChip &chip = bus.attach(analyser->chipSetup(), analyser);
    ServerClient *admin = nullptr;
};

TEST_F(ReconnectedDevice, ComesBackAfterAReleaseButNotOnceUnplugged)
{
    admin->ask("SERVER:DISCONNECT_DEVICE");
    EXPECT_FALSE(chip.isOpen());
    admin->send("SERVER:RECONNECT_MARVILOX");
    expectServedAgain(false);

    admin->ask("SERVER:DISCONNECT_DEVICE");
    chip.unplug();
    QSignalSpy shutdowns(&server, &ZTcpServer::toggleShutdown);
    admin->send("SERVER:RECONNECT_MARVILOX");
    EXPECT_TRUE(admin->awaitClose());
    expectFailureTold(*admin, "Couldn't reconnect the Marvilox device");
    // One notice, from the first reconnect: the failed attempt must not report success.
    EXPECT_EQ(admin->lines("ZINFO:SERVER:RECONNECT").size(), 1);
    EXPECT_EQ(shutdowns.size(), 1);
    EXPECT_FALSE(server.device());
}

TEST_F(ServedDevice, AReconnectedDeviceSweepsAsTheOneBeforeAndItsSetupSaysSo)
{
    serve();
    ServerClient &admin = logIn(Admin);
    server.setDeviceOpener([] { return new ZPreviewMarviloxDevice(Type::HFV4); });
    // Earlier announcements stay in the client's list, so the number before the request is what
    // reveals the new one.
    const auto reconnect = [&](const QByteArray &request) {
        const int setups = admin.lines("DEVICE_SETUP").size();
        admin.send(request);
        admin.awaitLine("ZINFO:SERVER:RECONNECT_MARVILOX:");
        EXPECT_TRUE(eventually([&] { return admin.lines("DEVICE_SETUP").size() > setups; })) << request.constData();
        return admin.lines("DEVICE_SETUP").constLast().toStdString();
    };
    const auto sweepingAnswer = [&] {
        admin.send("MARV:CTRL:SWEEPING ?");
        return admin.awaitLine("ZCMD:1.1:0000:0010:UsbMeasurementData:");
    };

    for (const char *request : {"*RST", "SERVER:RECONNECT_MARVILOX"}) {
        EXPECT_THAT(reconnect(request), HasSubstr("#32:1#")) << request;
        const int sweeps = admin.lines("ZSWEEP").size();
        // Asks for at least two more sweeps: with 5 lines seen, 7 are needed. A single one could
        // still stem from before the count.
        EXPECT_TRUE(eventually([&] { return admin.lines("ZSWEEP").size() > sweeps + 1; })) << request;
        EXPECT_EQ(sweepingAnswer(), "ZCMD:1.1:0000:0010:UsbMeasurementData:1") << request;
    }

    // One that had been stopped stays so. A fresh simulated device does not know the value until it is set.
    admin.send("MARV:CTRL:SWEEPING 0");
    admin.sync();
    EXPECT_THAT(reconnect("*RST"), HasSubstr("#32:-1#"));
    EXPECT_EQ(sweepingAnswer(), "ZCMD:1.1:0000:0010:UsbMeasurementData:-1");
    EXPECT_FALSE(server.device()->isSweeping());
}

TEST_F(ServedDevice, ASimulatedDeviceIsReconnectedAsAFreshOneUnlessThatFails)
{
    const QPointer<ZPreviewMarviloxDevice> first = serve(Type::NF);
    ServerClient &admin = logIn(Admin);
    ServerClient &viewer = logIn(Viewer);
    ServerClient &stranger = connectClient();
    QPointer<ZPreviewMarviloxDevice> fresh;
    // The assignment yields a QPointer, and the stated return type turns it into the raw pointer
    // that the opener has to supply.
    server.setDeviceOpener([&]() -> ZMarviloxDevice * { return fresh = new ZPreviewMarviloxDevice(Type::NF); });

    admin.send("*RST");
    EXPECT_EQ(viewer.awaitLine("ZINFO:SERVER:RECONNECT_MARVILOX:"),
              admin.awaitLine("ZINFO:SERVER:RECONNECT_MARVILOX:"));
    // The replaced device may outlive the notice for a moment, so its deletion is awaited.
    EXPECT_TRUE(eventually([&] { return !first; }));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(server.device(), fresh);
    admin.ask("MARV:CTRL:SWEEPING 1", "ZSWEEP");
    viewer.awaitLine("ZSWEEP");

    // An opener that returns null stands for a failed reconnect, which shuts the server down.
    server.setDeviceOpener([] { return nullptr; });
    QSignalSpy shutdowns(&server, &ZTcpServer::toggleShutdown);
    admin.send("*RST");
    EXPECT_TRUE(viewer.awaitClose());
    EXPECT_TRUE(stranger.awaitClose());
    for (ServerClient *client : {&admin, &viewer})
        expectFailureTold(*client, "Couldn't reconnect the Marvilox device");
    // The client without a login is disconnected like the others, but is told nothing about the
    // failure.
    EXPECT_THAT(stranger.lines(), IsEmpty());
    EXPECT_EQ(shutdowns.size(), 1);
}

TEST_F(ReconnectedDevice, WaitsForARunningReadToLetGoOfTheChip)
{
    // The request reaches the server while the read waits for this variable.
    const QPointer<ZMarviloxDevice> old = server.device();
    // With the cached value gone, the setup has to wait for the chip, which gives the request time
    // to arrive during the read.
    old->cache()->invalidate(SV::Beep);
    admin->send("SERVER:RECONNECT_MARVILOX");
    // Called by its name through the meta-object. Server and test share a thread, so the read runs
    // within this call.
    QMetaObject::invokeMethod(&server, "initMarviloxEnvironment");

    expectServedAgain(true);
    EXPECT_FALSE(old);
}

TEST_F(ReconnectedDevice, StaysClosedWhenTheServerShutsDownMeanwhile)
{
    // Queued, so the shutdown runs from the event loop after the old device is gone, in the gap
    // before a new one would be opened. The chip must then stay closed.
    QObject::connect(server.device(), &QObject::destroyed, &server, &ZTcpServer::shutdown, Qt::QueuedConnection);
    admin->send("SERVER:RECONNECT_MARVILOX");
    EXPECT_TRUE(admin->awaitClose());
    EXPECT_FALSE(server.device());
    EXPECT_FALSE(chip.isOpen());
}

// Adds the files from which the server composes its error mail, and a shell script in place of the
// mail program that stores what it is given.
class DeviceError : public ServedDevice
{
protected:
    void writeMailFiles(const QString &folder)
    {
        writeFile(folder + "/userData",
                  "email=\"a b'; touch hacked\"\nlocation=\\x141\\xf3\\x64\\x17a\ncompany=Mast, Sons\n"
                  "department=Radio\ncontact=Ann\nphone=123\n");
        writeFile(folder + "/ssmtp.conf", "root=server@example.org\nmailhub=mail\n");
        // The telephone placeholder stands twice, so a replacement that stopped at the first
        // occurrence would show.
        writeFile(folder + "/email-marvilox-error.tmpl",
                  "To: ###RECEIVER###\nFrom: ###SENDER###\nSubject: ###SUBJECT###\n\n###LOCATION###|###COMPANY###|"
                  "###DEPARTMENT###|###CONTACT###|###PHONE###|###PHONE###\n###MESSAGE###\nat ###IP###");
        // A long leftover that must not reach the mail: behind its last line the x's would spoil
        // the address that the first test parses.
        writeFile(folder + "/email-error.tosend", QByteArray(1000, 'x'));

        // Removed, so that a mail found later comes from the run that follows.
        QFile::remove("mail");
        // The script prints each argument in its own brackets and copies its input to a file. Both
        // files land in the working directory it inherits from the test.
        const QString program = writeFile("mailer", "#!/bin/sh\nprintf '[%s]' \"$@\" > arguments\ncat > mail\n");
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
        server.setMailProgram(program);
    }
};

TEST_F(DeviceError, IsMailedAndBroadcastAndShutsTheServerDown)
{
    writeMailFiles("config");
    const QPointer<TroubledDevice> device = serve<TroubledDevice>();
    ServerClient &viewer = logIn(Viewer);
    record(*device, 2);
    QSignalSpy shutdowns(&server, &ZTcpServer::toggleShutdown);

    device->fail(5);
    // A second error during the shutdown must change nothing: one shutdown is counted, and the
    // failure kept is that of code 5.
    device->fail(4);

    const QString first = "Marvilox device Error Code: 5 ";
    const QString second = " Message: " + marvilox_error_desc(5) + " -> Shutting down Marvilox Networkserver";
    // A single pair of brackets shows that the receiver was passed as one argument, with its
    // blanks, quote and semicolon untouched by a shell.
    EXPECT_EQ(readFile("arguments"), "[a b'; touch hacked]");
    // The mail is Latin-1. In the location, 0x141 and 0x17a lie above 0xff and become question
    // marks, while 0xf3 stays as octal 363 and 0x64 is a plain d.
    const QStringList mail = QString::fromLatin1(readFile("mail")).split("\nat ");
    EXPECT_EQ(mail.first(),
              QLatin1String("To: a b'; touch hacked\nFrom: server@example.org\n"
                            "Subject: ?\363d? - Marvilox device error\n\n?\363d?|Mast, Sons|Radio|Ann|123|123\n")
                  + first + '\n' + second);
    EXPECT_FALSE(QHostAddress(mail.last()).isNull()) << mail.last();

    EXPECT_TRUE(viewer.awaitClose());
    EXPECT_THAT(viewer.lines().mid(viewer.lines().size() - 4),
                ElementsAre(first, second, "ZINFO:Shutting down Server!", "ZINFO:You will be disconnected now!"));
    EXPECT_TRUE(readFile("log/error.log").contains((first + '\n' + second).toLatin1()));
    EXPECT_EQ(shutdowns.size(), 1);
    EXPECT_EQ(server.deviceFailure(), marvilox_error_desc(5));
    // The port can be bound again, so the server has stopped listening on it.
    EXPECT_TRUE(QTcpServer().listen(QHostAddress::LocalHost, port));
    EXPECT_TRUE(eventually([&] { return !device; }));
    EXPECT_EQ(replayedSweepCount(serverRecordings().value(0)), 2);
}

// A mail that the folder's files ask for and that does not go out left no word: the administrator learns of the
// analyser's failure from the error log only, and should learn there why no mail came.
TEST_F(DeviceError, ShutsDownWhateverTheMailLacksAndLogsWhyItDidNotGoOut)
{
    // Without a folder in the configuration, the port names it.
    ASSERT_TRUE(
        server.loadConfigFile(writeFile("bare.ini", "[pathes]\nerrorLog=log\n[files]\nerrorlog_file=error.log\n")));
    const QString folder = QString::number(port);
    QSignalSpy shutdowns(&server, &ZTcpServer::toggleShutdown);
    const QString mailer = QFileInfo("mailer").absoluteFilePath();
    const QString tmpl = folder + "/email-marvilox-error.tmpl";
    // Returns the action instead of performing it, because the table is built before the files of
    // a case are written. The path is captured by value, since the argument is gone when the
    // action runs.
    const auto remove = [](const QString &path) { return [path] { QFile::remove(path); }; };
    const auto write = [](const QString &path, const QByteArray &content) {
        return [path, content] { writeFile(path, content); };
    };

    const struct
    {
        const char *name;
        std::function<void()> spoil;
        // True when the script has stored a mail, not when the sending succeeded: the mailer that
        // exits with 3 writes the file first.
        bool mailed;
        // Text expected in the error log. When it is empty, the log must not mention a mail at
        // all.
        QString logged;
    } cases[] = {
        {"all there", [] {}, true, {}},
        {"no userData", remove(folder + "/userData"), false,
         "No error mail was sent: " + folder + "/userData, which names the receiver, does not exist"},
        {"no receiver", write(folder + "/userData", "e-mail=ops@example.org\nlocation=Roof\n"), false,
         "No error mail was sent: " + folder
             + "/userData names no receiver (its key \"email\"): its key \"e-mail\" "
               "is none that it reads; the nearest is \"email\""},
        // A slip in another key would leave its line of the mail empty.
        {"slip in a key", write(folder + "/userData", "email=ops@example.org\nlocaton=Roof\n"), true,
         "The error mail's user data " + folder
             + "/userData is read other than written: its key \"locaton\" is none "
               "that it reads; the nearest is \"location\", and the mail goes out without it"},
        {"no ssmtp.conf", remove(folder + "/ssmtp.conf"), false,
         "No error mail was sent: " + folder + "/ssmtp.conf, which names the sender, does not exist"},
        {"no template", remove(tmpl), false,
         "No error mail was sent: its template " + tmpl + " cannot be read (No such file or directory)"},
        {"no mailer", remove("mailer"), false,
         "The error mail was not sent: the mail program " + mailer + " could not be started ("},
        {"failing mailer", write("mailer", "#!/bin/sh\ncat > mail\nexit 3\n"), true,
         "The mail program " + mailer + " ended with exit code 3: the error mail may not have gone out"},
        {"slip in a placeholder",
         write(tmpl, "To: ###RECIEVER###\nFrom: ###SENDER###\n\n###MESSAGE###\n###RECIEVER###"), true,
         "The error mail's template " + tmpl
             + " holds ###RECIEVER###, which is none of its placeholders, and it is "
               "sent as written"},
        // One that lost a "#" left the mail without the analyser's fault.
        {"placeholder without a #",
         write(tmpl, "To: ###RECEIVER###\nFrom: ###SENDER###\n\n##MESSAGE###\n###RECEIVER###\n#1 of 2"), true,
         "The error mail's template " + tmpl
             + " holds ##MESSAGE###, which is none of its placeholders, and it is sent as written"},
        {"placeholder without its last #", write(tmpl, "To: ###RECEIVER###\nSubject: ###SUBJECT##\n\n###MESSAGE###"),
         true,
         "The error mail's template " + tmpl
             + " holds ###SUBJECT##, which is none of its placeholders, and it is sent as written"},
        // Without any of the files no mail is asked for, and nothing is said.
        {"none of the files",
         [&] {
             for (const char *name : {"/userData", "/ssmtp.conf", "/email-marvilox-error.tmpl"})
                 QFile::remove(folder + name);
         },
         false,
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the complete set for each case, so that the damage done by one does not carry
        // over to the next.
        writeMailFiles(folder);
        c.spoil();
        // The log grows from case to case. Cutting off this earlier part leaves what the present
        // case has added.
        const std::string before = errorLog();

        TroubledDevice *device = serve<TroubledDevice>();
        // The device fails inside a setup read, so the mail and the shutdown are handled while
        // that read is still on the stack.
        duringSetupRead(*device, [device] { device->fail(4); });
        EXPECT_EQ(QFile::exists("mail"), c.mailed);
        EXPECT_EQ(shutdowns.size(), 1);
        // The spy spans the whole loop, so it is emptied for the next case to count from zero.
        shutdowns.clear();

        const std::string logged = errorLog().substr(before.size());
        EXPECT_THAT(logged, HasSubstr("Marvilox device Error Code: 4"));
        if (c.logged.isEmpty())
            EXPECT_THAT(logged, testing::Not(HasSubstr(" mail"))) << logged;
        else
            EXPECT_THAT(logged, HasSubstr(c.logged.toStdString()));
        const auto count = [&logged](const std::string &text) {
            std::size_t n = 0;
            for (auto at = logged.find(text); at != std::string::npos; at = logged.find(text, at + 1))
                ++n;
            return n;
        };
        // The misspelt placeholder stands twice in its template but may be logged once. In the
        // other cases the count is 0, which the bound allows.
        EXPECT_LE(count("RECIEVER"), 1U) << "a slip is told once";
    }
}

} // namespace
