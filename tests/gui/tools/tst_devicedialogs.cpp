// The dialogs that choose a device, describe it, and show what was sent to it.

#include "core/device/virtual/zpreviewmarviloxdevice.h"
#include "core/device/zmarviloxfactory.h"
#include "core/recording/replay/zreplaydevice.h"
#include "gui/tools/devices/zdeviceinfodialog.h"
#include "gui/tools/devices/zmarviloxselectdialog.h"
#include "gui/tools/protocol/zmarviloxprotocoldialog.h"
#include "tests/core/recording/recordingfixtures.h"
#include "tests/support/logcapture.h"
#include "tests/support/modalresponder.h"
#include "tests/support/usb/simulatedanalyser.h"
#include "tests/support/widgettest.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

namespace {

QString field(const QDialog &dialog, const char *name)
{
    return child<QLineEdit>(&dialog, name)->text();
}

TEST(SelectDialog, AsksToConnectAndThenToDisconnect)
{
    // Declared first, so it is destroyed last: the dialog and the opened device go away while the
    // simulated bus still exists.
    FakeUsbBus bus;
    for (const char *serial : {"ONE", "TWO"}) {
        auto analyser = std::make_shared<SimulatedAnalyser>(MarviloxDeviceType::NF);
        bus.attach(analyser->chipSetup(serial), analyser);
    }

    // The dialog opens nothing itself here; it hands out the chosen chip by signal and the lambda
    // opens the device. The assertion right after the click relies on that slot having run by
    // then, without a wait.
    ZMarviloxSelectDialog dialog;
    std::unique_ptr<ZMarviloxDevice> device;
    QObject::connect(&dialog, &ZMarviloxSelectDialog::connectDevice, &dialog,
                     [&](const ZMarviloxChipInformation &chip) { device.reset(ZMarviloxFactory::openDevice(chip)); });
    QSignalSpy disconnected(&dialog, &ZMarviloxSelectDialog::disconnectDevice);
    auto *table = child<QTableView>(&dialog, "tableDeviceList");
    // A view that gains the focus makes its first row current, and the window system chooses when that happens.
    table->setFocusPolicy(Qt::NoFocus);
    // A model reset stands for a finished scan. The spy has to exist before the dialog is shown,
    // or the first scan could be missed. Its count is cumulative: 1 after the first show, 2 after
    // connecting, 3 after showing the dialog again.
    QSignalSpy scanned(table->model(), &QAbstractItemModel::modelReset);
    QWidget *connectButton = child(&dialog, "buttonConnect");
    QWidget *disconnectButton = child(&dialog, "buttonDisconnect");
    // Both states are compared as one pair, in the order connect, disconnect.
    const auto enabled = [&] { return std::pair(connectButton->isEnabled(), disconnectButton->isEnabled()); };

    dialog.show();
    ASSERT_TRUE(eventually([&] { return scanned.size() == 1; }));
    EXPECT_EQ(enabled(), std::pair(false, false));
    // Taking the second row rather than the first lets the serial check below tell a real
    // selection from a dialog that simply returns the first analyser.
    table->selectRow(1);
    EXPECT_EQ(enabled(), std::pair(true, false));
    click(connectButton);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->chipinfo().serial, "TWO");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // Connecting triggers a scan of its own, without another show. Waiting for it matters because
    // a reset drops the selection, which is why both buttons are disabled again.
    ASSERT_TRUE(eventually([&] { return scanned.size() == 2; }));
    EXPECT_EQ(enabled(), std::pair(false, false));
    dialog.show();
    ASSERT_TRUE(eventually([&] { return scanned.size() == 3; }));
    // The same row as before now offers the opposite action, because its analyser is open by this
    // time.
    table->selectRow(1);
    EXPECT_EQ(enabled(), std::pair(false, true));
    click(disconnectButton);
    // An assertion rather than an expectation, since the next line indexes the first recorded
    // signal.
    ASSERT_EQ(disconnected.size(), 1);
    EXPECT_EQ(disconnected[0][0].value<ZMarviloxChipInformation>().serial, "TWO");
}

TEST(SelectDialog, SaysInTheEmptyListWhatToDo)
{
    FakeUsbBus bus;
    ZMarviloxSelectDialog dialog;
    auto *table = child<QTableView>(&dialog, "tableDeviceList");
    QSignalSpy scanned(table->model(), &QAbstractItemModel::modelReset);
    dialog.show();
    ASSERT_TRUE(eventually([&] { return scanned.size() == 1; }));

    auto *hint = child<QLabel>(table, "emptyHint");
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), "No analyser was found on USB yet. Attach one, then click Refresh.");
    EXPECT_EQ(hint->geometry(), table->viewport()->rect());
    // A label can be visible and still paint nothing, for example when it is covered. So the
    // viewport is rendered, its corner pixel is taken as the background, and the pixels that
    // differ are counted; more than 100 of them means that something was drawn.
    const QImage shown = table->viewport()->grab().toImage();
    const QColor background = shown.pixelColor(0, 0);
    int written = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            written += shown.pixelColor(x, y) != background;
    }
    EXPECT_GT(written, 100);

    // Attached after the first scan has ended, so the row can come from the refresh and not from
    // the scan at show.
    auto analyser = std::make_shared<SimulatedAnalyser>(MarviloxDeviceType::NF);
    bus.attach(analyser->chipSetup("ONE"), analyser);
    click(child(&dialog, "buttonRefresh"));
    ASSERT_TRUE(eventually([&] { return scanned.size() == 2; }));
    EXPECT_EQ(table->model()->rowCount(), 1);
    EXPECT_FALSE(hint->isVisible());
}

TEST(InfoDialog, ShowsWhatAnAnalyserSaysAboutItself)
{
    // The expected dates further down are in German order, such as 15.07.2023, so they must not
    // depend on the locale of the machine.
    const ScopedLocale german(QLocale::German);
    FakeUsbBus bus;
    auto analyser = std::make_shared<SimulatedAnalyser>(MarviloxDeviceType::NF, 0x0220);
    // Entries are split at semicolons into a version and a time. The empty entry and the nameless
    // "=x" vanish, the blanks around 1.20 are trimmed, and _service, which has no time, is shown
    // with empty brackets. The NUL is appended as a character because a string literal would end
    // there for QByteArray; the 9.9 behind it must not appear, and neither does _later. The dialog
    // lists the rest in reverse order, so 1.20 comes first.
    analyser->setFile(MarviloxFile::History,
                      QByteArray("1.10=20140102-103000;;_service;=x; 1.20 =20150304-081500;_later=20160101-000000")
                          + '\0' + ";9.9");
    bus.attach(analyser->chipSetup(), analyser);
    const std::unique_ptr<ZMarviloxDevice> device(ZMarviloxFactory::openFirstMarvilox());
    ASSERT_TRUE(eventually([&] { return device->isInitialized(); }));

    ZDeviceInfoDialog dialog;
    dialog.setDevice(device.get());
    dialog.show();
    EXPECT_TRUE(field(dialog, "editModel").startsWith("NF-SIM"));
    EXPECT_EQ(field(dialog, "editSerial"), "00042");
    EXPECT_EQ(field(dialog, "editHardware"), "3.0");
    EXPECT_EQ(field(dialog, "editCurrentFirmware"), "1.0");

    // Until the history has arrived the current firmware equals the base firmware, 1.0. Afterwards
    // it takes the version from the history, while the base field keeps its value.
    ASSERT_TRUE(eventually([&] { return field(dialog, "editCurrentFirmware") == "1.20"; }));
    EXPECT_EQ(field(dialog, "editBaseFirmware"), "1.0");
    EXPECT_EQ(field(dialog, "editCalibrationDate"), "15.07.2023");
    EXPECT_EQ(child<QPlainTextEdit>(&dialog, "editHistory")->toPlainText(),
              "1.20  (04.03.15 08:15)\n_service  ()\n1.10  (02.01.14 10:30)");

    // Clicks the option boxes of the page that is current for this device and notes the ones that
    // end up checked. A box that does not react to the click, or that was checked before, drops
    // out of the list. The first three characters of the text identify an option.
    QStringList options;
    for (QCheckBox *box :
         child<QStackedWidget>(&dialog, "optionContainer")->currentWidget()->findChildren<QCheckBox *>()) {
        click(box);
        if (box->isChecked())
            options << box->text().left(3);
    }
    EXPECT_EQ(options, QStringList({"006", "010"}));
}

TEST(InfoDialog, ShowsTheWholeModel)
{
    ZPreviewMarviloxDevice simulated(MarviloxDeviceType::HFV4);
    ZDeviceInfoDialog dialog;
    dialog.setDevice(&simulated);
    showActive(&dialog);
    auto *model = child<QLineEdit>(&dialog, "editModel");
    // Guards the check below: a short name would fit into a field of nearly any width and prove
    // nothing.
    ASSERT_GT(model->text().size(), 20) << qPrintable(model->text());
    // Where the field ends inside, the text has ended too, when it is not cut off.
    const QPoint end(model->contentsRect().right() - 2, model->height() / 2);
    EXPECT_EQ(model->cursorPositionAt(end), model->text().size()) << qPrintable(model->text());
    // The field may not get its room by making the dialog wider than a 1366 pixel screen.
    EXPECT_LE(dialog.frameGeometry().width(), 1366);
}

TEST(InfoDialog, FollowsOnlyTheLastDevice)
{
    const auto recording = openRecording(R"(<TrqDataRecording>
        <DocumentSettings><Userdata name="Title">Roof</Userdata></DocumentSettings>
        <DeviceSettings><Class>ZHFMarviloxDevice</Class></DeviceSettings>
    </TrqDataRecording>)");
    ASSERT_TRUE(recording);
    // The replay works on a raw pointer, so the recording has to outlive it. Both devices are also
    // declared before the dialog and therefore outlive it.
    ZReplayDevice replay(recording.get());
    ZPreviewMarviloxDevice live(MarviloxDeviceType::HFV4);
    // Written before the dialog gets the device, so that 2.0 can be expected right after
    // setDevice, without waiting.
    live.writeFile(MarviloxFile::History, "2.0=20200101-000000");

    ZDeviceInfoDialog dialog;
    dialog.show();
    auto *history = child<QPlainTextEdit>(&dialog, "editHistory");
    dialog.setDevice(&live);
    EXPECT_EQ(field(dialog, "editCurrentFirmware"), "2.0");
    EXPECT_TRUE(child(&dialog, "pageHFv4")->isVisible());

    dialog.setDevice(&replay);
    // Reads the history of the device that was just replaced. Were the dialog still listening to
    // it, the 2.0 entry would turn up in the history field again.
    live.readFile(MarviloxFile::History);
    EXPECT_EQ(history->toPlainText(), "");
    EXPECT_FALSE(history->isVisible());
    EXPECT_TRUE(child(&dialog, "editTdrTitle")->isVisible());
    EXPECT_EQ(field(dialog, "editTdrTitle"), "Roof");

    dialog.setDevice(&live);
    EXPECT_TRUE(history->isVisible());
    EXPECT_FALSE(child(&dialog, "editTdrTitle")->isVisible());

    // Null is a valid argument: the fields are emptied and the page for unsupported devices is
    // shown.
    dialog.setDevice(nullptr);
    EXPECT_EQ(field(dialog, "editModel"), "");
    EXPECT_TRUE(child(&dialog, "pageUnsupported")->isVisible());
}

TEST(UsbCapture, IsCutIntoFramesAndDecoded)
{
    using namespace ZUsbCapture;
    // Blanks in the hex strings merely set frames apart for the reader; fromHex skips them.
    // Numbers are little endian: in 21 ff7f 00002041 the variable is 0x7fff and the last four
    // bytes are the float 10. Neighbouring unknown bytes form one "?" frame. The data bytes 20 and
    // 21 inside FILEWRITE must not start a GETVAR or SETVAR. Frames cut short keep their name and
    // lose the fields that are incomplete: 12c8 announces 200 bytes, gets two, and shows none.
    const struct
    {
        const Table &table;
        const char *capture;
        const char *frames;
    } cases[] = {
        {_commands, "00ff 200100 02 07", "?: 00 ff|GETVAR 1: 0x01 (StartFrequency)|LOGOUT 1:|?: 07"},
        {_commands, "1028000000 1010012000", "FILEREAD 1: 40 00|FILEREAD 2: 272 32"},
        {_commands, "21ff7f00002041 01a5020304", "SETVAR 1: 0x7fff 10|VERIFY 1: 0xa5 0x02 0x03 0x04"},
        {_commands, "11c900 02 20212021 13", "FILEWRITE 1: 201 2 Bytes|FTMAXSIZE 1:"},
        {_commands, "210100 0000", "SETVAR 1: 0x01 (StartFrequency)"},
        {_replies, "1200 1001 1000", "FILEREAD_2 1: 0 Bytes|FILEREAD 1: 01|FILEREAD 2: 00"},
        {_replies, "12c8 1000", "FILEREAD_2 1:"},
        {_replies, "23 ffffffff 0300 10270000 00000000 0000c03f", "PHY_DATA 1: 4294967295 03 10000 0 1.5"},
    };
    for (const auto &c : cases) {
        QStringList lines;
        QByteArray bytes;
        for (const Frame &frame : split(QByteArray::fromHex(c.capture), c.table)) {
            // The number counts per command, not per capture, so two FILEREAD frames are 1 and 2
            // while a VERIFY after a SETVAR is again 1. Unknown bytes have a null command.
            const QString name = frame.command ? QString("%1 %2").arg(frame.command->name).arg(frame.number) : "?";
            lines << name + ':' + fieldText(frame).remove('\t');
            bytes += frame.bytes;
        }
        EXPECT_EQ(lines.join('|'), c.frames);
        // The frames joined together must give back the capture, so splitting may not lose a byte,
        // not even an unknown one or one of a truncated frame.
        EXPECT_EQ(bytes, QByteArray::fromHex(c.capture));
    }
}

TEST(UsbCapture, TellsTextAndJunkFromACapture)
{
    using namespace ZUsbCapture;
    // Two reply frames: 20 with five bytes, the last four being the float 100, and 22 with sixteen
    // zero bytes.
    const QByteArray reply = QByteArray::fromHex("20000000c842 2200000000000000000000000000000000");
    // An empty reason means that the bytes are accepted. Three unknown bytes out of seven still
    // pass, but eight ahead of a single three-byte GETVAR do not. Text is refused even where its
    // characters are frame codes, as with blank, quote and hash (20, 22, 23) in the replies. The
    // direction counts too: the same reply bytes pass as replies and fail as commands.
    const struct
    {
        const Table &table;
        QByteArray bytes;
        const char *why;
    } cases[] = {
        {_commands, QByteArray::fromHex("200100").repeated(3), ""},
        {_commands, QByteArray::fromHex("00ff 200100 02 07"), ""}, // a few stray bytes
        {_replies, reply.repeated(2), ""},
        {_commands, "GET VAR 1\r\n\tjunk  !  \xc3\xa4\n", "it holds text"},
        {_replies, "  ! \" #", "it holds text"},
        {_commands, QByteArray::fromHex("ff00ee00dd00cc00 200100"),
         "most of its bytes begin no frame of this direction"},
        {_replies, QByteArray::fromHex("200100").repeated(3), ""},
        {_commands, reply, "most of its bytes begin no frame of this direction"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(whyNoCapture(c.bytes, c.table), c.why) << c.bytes.toHex().constData();
}

TEST(ProtocolDialog, EnterOpensTheTypedFileAndWhatIsNoCaptureShowsNothing)
{
    const QString requests = writeFile("write.dat", QByteArray::fromHex("200100").repeated(3));
    const QString junk = writeFile("notes.txt", "GETVAR 1, VERIFY! \n");
    ZMarviloxProtocolDialog dialog;
    showActive(&dialog);
    auto *path = child<QLineEdit>(&dialog, "editInputFile");
    auto *input = child<QTextBrowser>(&dialog, "dataInputFile");
    const auto enter = [&](const QString &typed) { typeInto(path, typed, Qt::Key_Return); };
    // Return in a dialog can also press a default button. This looks for a visible top-level plain
    // text window, which typing a path must not bring up.
    const auto sourceShown = [] {
        const auto windows = QApplication::topLevelWidgets();
        return std::any_of(windows.cbegin(), windows.cend(), [](QWidget *window) {
            return qobject_cast<QPlainTextEdit *>(window) && window->isVisible();
        });
    };

    enter(requests);
    EXPECT_TRUE(input->toPlainText().contains("GETVAR [0003]")) << input->toPlainText();
    EXPECT_EQ(path->text(), requests);
    EXPECT_FALSE(sourceShown());

    ModalResponder user;
    // Queued before the typing, because a message box blocks until it is answered: one click for
    // the missing file, one for the junk.
    user.clicks().clicks();
    enter("missing.dat");
    // A failed open leaves the typed name in place for correction, but clears the frames of the
    // file shown before.
    EXPECT_EQ(path->text(), "missing.dat");
    EXPECT_EQ(input->toPlainText(), "");
    enter(junk);
    EXPECT_EQ(input->toPlainText(), "");
    // Both boxes must have appeared before they are read by index.
    ASSERT_TRUE(user.isDone());
    EXPECT_EQ(user.boxes().at(0).text, "Could not open capture file missing.dat: No such file or directory");
    EXPECT_EQ(user.boxes().at(1).text,
              QString("%1 is no capture file of this direction: it holds text").arg(QDir::toNativeSeparators(junk)));
    EXPECT_FALSE(sourceShown());

    // Through the file chooser, replies the same.
    user.choosesFile(junk).clicks();
    click(child(&dialog, "buttonOutputFile"));
    EXPECT_EQ(child<QTextBrowser>(&dialog, "dataOutputFile")->toPlainText(), "");
    EXPECT_EQ(user.boxes().last().title, "File Error");
}

TEST(ProtocolDialog, LinksRequestsToTheirReplies)
{
    const QByteArray reply = QByteArray::fromHex("20000000c842") + QByteArray::fromHex("22") + QByteArray(16, '\0');
    // A hundred frames make the panes long enough to scroll, so that jumping to number 50 has a
    // visible effect.
    const QString requests = writeFile("write.dat", QByteArray::fromHex("200100").repeated(100));
    const QString replies = writeFile("read.dat", reply.repeated(100));

    ZMarviloxProtocolDialog dialog;
    showActive(&dialog);
    auto *input = child<QTextBrowser>(&dialog, "dataInputFile");
    auto *output = child<QTextBrowser>(&dialog, "dataOutputFile");
    const auto hintShown = [](QTextBrowser *pane) { return child<QLabel>(pane, "emptyHint")->isVisible(); };
    EXPECT_TRUE(hintShown(input) && hintShown(output));
    EXPECT_EQ(child<QLabel>(input, "emptyHint")->text(), "Choose a capture file with the ... button above.");
    ModalResponder user;
    // The request file raises no question; the Yes answers the one that follows the reply file.
    // With Yes the AMP_DATA frames are listed, with No, further down, they are left out.
    user.choosesFile(requests).choosesFile(replies).clicks(QMessageBox::Yes);
    click(child(&dialog, "buttonInputFile"));
    click(child(&dialog, "buttonOutputFile"));
    EXPECT_FALSE(hintShown(input) || hintShown(output));
    EXPECT_TRUE(input->toPlainText().contains("GETVAR [0001]\t\t\t 0x01 (StartFrequency)\n(raw: 200100)\n"));
    EXPECT_TRUE(input->toHtml().contains("href=\"#_GETVAR_0050\""));
    EXPECT_EQ(output->toPlainText().count("AMP_DATA"), 100);

    user.choosesFile(replies).clicks(QMessageBox::No);
    click(child(&dialog, "buttonOutputFile"));
    EXPECT_FALSE(output->toPlainText().contains("AMP_DATA"));

    // Emitting the signal stands in for a click on the link. The reply pane must scroll until
    // GETVAR 50 is its top line, while the request pane stays at its first block.
    emit input->anchorClicked(QUrl("#_GETVAR_0050"));
    const QString topLine = output->cursorForPosition({5, 5}).block().text();
    EXPECT_TRUE(topLine.startsWith("GETVAR [0050]")) << topLine;
    EXPECT_EQ(input->cursorForPosition({5, 5}).blockNumber(), 0);

    // Must exist before the empty file is chosen, to catch the message logged while reading it.
    const LogCapture log;
    const QString empty = writeFile("empty.dat", {});
    user.choosesFile(empty).clicks();
    click(child(&dialog, "buttonInputFile"));
    EXPECT_TRUE(log.contains("read failed or no data"));
    // Joining both texts checks in one go that the pane and the path field are empty. Unlike a
    // mistyped name, an empty file does not stay in the path field.
    EXPECT_EQ(input->toPlainText() + field(dialog, "editInputFile"), "");
    EXPECT_TRUE(hintShown(input));
    // The user is told which file failed and why, not only the debug log.
    ASSERT_EQ(user.boxes().size(), 3);
    const ModalResponder::Box box = user.boxes().last();
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.title, "File Error");
    EXPECT_EQ(box.text,
              QString("Could not read capture file %1: the file is empty").arg(QFileInfo(empty).absoluteFilePath()));
}

} // namespace
