/*
 * Drives the whole file manager window through its actions, fields and message boxes, and then
 * checks what is left on the device. Most tests use a preview device that records its requests and
 * can refuse large files; one goes through the emulated USB connection. The fixture opens the
 * window on a device, waits until the tree is enabled, and offers helpers to open files and to
 * wait for writes. Answers to modal boxes and file dialogs are queued before the action that opens
 * them, since the action may not return until the box is closed. Results are read from the device
 * itself, so that a window which merely shows the right thing does not pass.
 */
#include "core/device/files/zmarviloxfileindex.h"
#include "core/device/virtual/zftdiemulator.h"
#include "core/device/virtual/zpreviewmarviloxdevice.h"
#include "core/device/zmarviloxfamilies.h"
#include "core/recording/pcode/zpcodescript.h"
#include "gui/tools/filemanager/zfilesystemexport.h"
#include "gui/tools/filemanager/zmarviloxfileeditorwidget.h"
#include "gui/tools/filemanager/zmarviloxfilemanagerwindow.h"
#include "gui/tools/filemanager/zmarviloxfilesystemdialog.h"
#include "gui/tools/filemanager/zmarviloxfiletreewidget.h"
#include "tests/support/modalresponder.h"
#include "tests/support/widgettest.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>

namespace {

using Files = QMap<quint16, QByteArray>;
using Names = QMap<quint16, QString>;

QByteArray assembled(const QString &source)
{
    return ZPcodeScript(source).assemble();
}

QByteArray indexFile(const Names &names)
{
    return ZMarviloxFileIndex{names}.serialize();
}

/// Reads a file behind the window's back, after the requests for it that are under way.
QByteArray fetch(ZMarviloxDevice &device, quint16 id)
{
    // An optional keeps "no answer yet" apart from the empty content that a missing file gives. It
    // is declared before the context object, whose end cuts the connection, so the lambda never
    // writes to a dead variable.
    std::optional<QByteArray> content;
    const QObject context;
    QObject::connect(&device, &ZMarviloxDevice::fileReadFinished, &context, [&](ushort fileId, const QByteArray &data) {
        if (fileId == id)
            content = data;
    });
    // The request comes after the connection because a preview device may answer inside the call.
    device.readFile(id);
    // A check that returns from the function, such as ASSERT_TRUE, is allowed only in void
    // functions. After a timeout the failure is recorded and the caller gets empty bytes.
    EXPECT_TRUE(eventually([&] { return content.has_value(); }));
    return content.value_or(QByteArray());
}

// Reads the index stored on the device, and not the one the window holds in memory, so it shows
// whether a change of names was really written.
Names namesOn(ZMarviloxDevice &device)
{
    ZMarviloxFileIndex index;
    index.unserialize(fetch(device, MarviloxFile::Index));
    return index;
}

/// A preview device that notes the requests, and can run out of memory.
class FileDevice : public ZPreviewMarviloxDevice
{
public:
    // Without names the device gets an index that lists nothing, while std::nullopt leaves it with
    // no index at all, which makes the window search for files.
    explicit FileDevice(const Files &files = {}, const std::optional<Names> &names = Names())
        : ZPreviewMarviloxDevice(MarviloxDeviceType::HFV4)
    {
        // Calling the base class by name keeps the setup out of the recorded changes and free of
        // the size limit, so a test can start with a file larger than the device would accept
        // later.
        for (auto file = files.begin(); file != files.end(); ++file)
            ZPreviewMarviloxDevice::writeFile(file.key(), file.value());
        if (names)
            ZPreviewMarviloxDevice::writeFile(MarviloxFile::Index, indexFile(*names));
    }

    // The number is noted and the hook runs before the base class answers. A test can thus cancel,
    // or send another request, while this one is still open.
    void readFile(quint16 fileId) override
    {
        reads << fileId;
        if (onRead)
            onRead(fileId);
        ZPreviewMarviloxDevice::readFile(fileId);
    }

    void deleteFile(quint16 fileId) override
    {
        changes << QString("delete %1").arg(fileId);
        ZPreviewMarviloxDevice::deleteFile(fileId);
    }

    void writeFile(quint16 fileId, const QByteArray &data) override
    {
        changes << QString("write %1").arg(fileId);
        // The index is exempt from the limit, so a test of failing file contents still has its
        // names saved.
        if (fileId == MarviloxFile::Index || data.size() <= largestFile) {
            ZPreviewMarviloxDevice::writeFile(fileId, data);
            return;
        }
        // Plays a device that fills up halfway: the first part is stored, the base class's report
        // is held back, and one failure is sent in its place. The blocker has to be lifted before
        // the emit, or the failure would be swallowed too.
        QSignalBlocker blocker(this);
        ZPreviewMarviloxDevice::writeFile(fileId, data.left(largestFile));
        blocker.unblock();
        emit fileWriteFinished(fileId, MarviloxFileStatus::FileSystemFull);
    }

    QList<quint16> reads;
    // Deletions and writes in the order of the calls, as "delete 201" or "write 201". A write is
    // noted even if it fails afterwards.
    QStringList changes;
    std::function<void(quint16)> onRead;
    int largestFile = 1000;
};

class FileManager : public testing::Test
{
protected:
    // May be called again within a test to see what a fresh window finds. The new window is built
    // before the assignment destroys the old one.
    void open(ZMarviloxDevice &device)
    {
        window = std::make_unique<ZMarviloxFilemanagerWindow>();
        window->setDevice(&device);
        showActive(window.get());
        awaitIdle();
    }

    void awaitIdle()
    {
        // The tree is disabled while the window loads or searches, so its return to the enabled
        // state marks the end of that work.
        ASSERT_TRUE(eventually([this] { return tree()->isEnabled(); }));
    }

    /// Lets a device that answers inside the call finish all that the window has begun.
    static void settle()
    {
        // One round is not enough, because an event handled in it can post the next.
        for (int round = 0; round < 10; ++round)
            QCoreApplication::processEvents();
    }

    ZMarviloxFileTreeWidget *tree() const { return child<ZMarviloxFileTreeWidget>(window.get(), "treeWidget"); }
    QMdiArea *area() const { return child<QMdiArea>(window.get(), "mdiArea"); }
    QAction *action(const char *name) const { return child<QAction>(window.get(), name); }
    QString status() const { return window->statusBar()->currentMessage(); }
    // value() gives an empty box when none was shown, where last() would fail on the empty list,
    // so a missing message ends as a plain mismatch of texts.
    QString lastMessage() const { return user.boxes().value(user.boxes().size() - 1).text; }

    ZMarviloxFileEditorWidget *editor() const
    {
        const QMdiSubWindow *current = area()->currentSubWindow();
        return current ? qobject_cast<ZMarviloxFileEditorWidget *>(current->widget()) : nullptr;
    }

    QTextEdit *text() const { return child<QTextEdit>(editor(), "textEdit"); }

    QList<int> openIds() const
    {
        // Closed editors may still wait for their deferred deletion, which processEvents does not
        // reliably carry out here. Sending these events first keeps them out of the list.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<int> ids;
        for (const QMdiSubWindow *subWindow : area()->subWindowList())
            ids << qobject_cast<ZMarviloxFileEditorWidget *>(subWindow->widget())->file().fileId;
        return ids;
    }

    void clickFile(quint16 id)
    {
        QTreeWidgetItem *item = tree()->findItem(id);
        ASSERT_TRUE(item) << id;
        // Scrolling to an item opens its group. With the animation off the item has its final
        // place at once, and the click lands on it.
        tree()->setAnimated(false);
        tree()->scrollToItem(item);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(item).center());
    }

    void openFile(quint16 id)
    {
        clickFile(id);
        // The content has to arrive from the device first, so the editor may appear well after the
        // click.
        ASSERT_TRUE(eventually([&] { return editor() && editor()->file().fileId == id; }));
    }

    void writeAndWait()
    {
        action("actionWriteToDevice")->trigger();
        // The editor counts as changed until the device has confirmed the write, which makes this
        // the sign that it succeeded.
        ASSERT_TRUE(eventually([this] { return !editor()->isChanged(); }));
    }

    void awaitAnswers()
    {
        // Waits for both the queue of answers and the last box: a box can still be closing when
        // its answer has already been used up.
        ASSERT_TRUE(eventually([this] { return user.isDone() && !QApplication::activeModalWidget(); }));
    }

    ModalResponder &selects(const QList<quint16> &ids)
    {
        // The numbers are captured by value, since the dialog opens after this function has
        // returned and the caller's list is gone. The responder is returned so that further
        // answers can be chained in the order in which the boxes come.
        return user.operates<ZMarviloxFilesystemDialog>([ids](ZMarviloxFilesystemDialog *dialog) {
            for (const quint16 id : ids)
                dialog->fileTreeWidget()->findItem(id)->setCheckState(0, Qt::Checked);
            dialog->accept();
        });
    }

    const QByteArray stop = assembled("STOP");
    const QByteArray addAndStop = assembled("ADD\nSTOP");
    ModalResponder user;
    // The devices are locals of the test bodies and end before this window does, so it has to
    // survive the loss of its device. Tests that look at what a closed window leaves behind reset
    // it themselves. It is declared after the responder and is therefore destroyed first.
    std::unique_ptr<ZMarviloxFilemanagerWindow> window;
};

TEST_F(FileManager, ShowsEveryButtonOfItsToolBar)
{
    ZPreviewMarviloxDevice device(MarviloxDeviceType::HFV4);
    open(device);
    const auto *bar = window->findChild<QToolBar *>("toolBar");
    ASSERT_TRUE(bar);
    // Buttons that do not fit go behind this one.
    const auto *more = bar->findChild<QWidget *>("qt_toolbar_ext_button");
    EXPECT_FALSE(more && more->isVisible());
    const QList<QAction *> actions = bar->actions();
    for (const QAction *action : actions) {
        if (!action->isSeparator()) {
            // QToolBar::widgetForAction asks for a non-const action, though nothing is changed
            // through it.
            EXPECT_TRUE(bar->widgetForAction(const_cast<QAction *>(action))->isVisible()) << qPrintable(action->text());
        }
    }
    // At its first size, which leaves room for the window beside it on a screen 1366 pixels wide.
    EXPECT_LE(window->frameGeometry().width(), 1366 / 2 + 150);
}

TEST_F(FileManager, WritesAProgramThatANewWindowFindsAgain)
{
    // Here the requests pass through the device class and the emulator and are answered later,
    // unlike those of a preview device. The waits below are therefore needed.
    ZHFV4MarviloxDevice device(new ZFtdiEmulator);
    ASSERT_TRUE(eventually([&] { return device.isInitialized(); }));
    device.writeFile(201, stop);
    device.writeFile(MarviloxFile::Index, indexFile({{201, "Old"}}));
    open(device);

    const QString source = "again:\n PRINTSTR 1, \"Hello\"\n JUMP again";
    action("actionNewFile")->trigger();
    typeInto(child(editor(), "lineEditDescription"), "Greeting");
    text()->setPlainText(source);
    user.clicks();
    action("actionCompileCode")->trigger();
    EXPECT_EQ(lastMessage(), "Source code compiled successfully!");

    // The message box took the focus, and the shortcut reaches the editor only in an active
    // window.
    showActive(window.get());
    QTest::keyClick(text(), Qt::Key_W, Qt::ControlModifier);
    // Number 201 is taken, so the new file received 202.
    ASSERT_TRUE(eventually([&] { return status() == "File 202 written successfully!"; }));
    EXPECT_FALSE(action("actionWriteToDevice")->isEnabled());

    open(device);
    openFile(202);
    EXPECT_EQ(tree()->findItem(202)->text(0), "Greeting");
    // Text read back from the device is made from the code and need not repeat the typed layout or
    // label names. Both are assembled so that the programs and not their spelling are compared.
    EXPECT_EQ(assembled(text()->toPlainText()), assembled(source));
    EXPECT_EQ(fetch(device, 202), assembled(source));

    openFile(201);
    user.clicks(QMessageBox::Yes);
    action("actionDeleteFile")->trigger();
    ASSERT_TRUE(eventually([&] { return status() == "File 201 deleted successfully"; }));
    EXPECT_EQ(openIds(), QList<int>{202});
    EXPECT_FALSE(tree()->findItem(201));
    EXPECT_EQ(namesOn(device), Names({{202, "Greeting"}}));
}

TEST_F(FileManager, ChangesOneByteOfAFirmwareFile)
{
    QByteArray calibration = QByteArray::fromHex("78ec").repeated(20);
    FileDevice device({{10, calibration}});
    open(device);
    window->setEnableFirmwareMode(true);
    openFile(10);
    EXPECT_TRUE(child<QLineEdit>(editor(), "lineEditFileID")->isReadOnly());
    EXPECT_TRUE(action("actionDeleteFile")->isEnabled());
    EXPECT_FALSE(action("actionCompileCode")->isEnabled());

    // The cursor stands at the start, so the 7 of "78" is deleted and a 6 typed in its place. The
    // first byte becomes 68 and the other 39 must stay as they were.
    QTest::keyClick(text(), Qt::Key_Delete);
    QTest::keyClick(text(), '6');
    writeAndWait();
    calibration[0] = 0x68;
    EXPECT_EQ(fetch(device, 10), calibration);
    // A write replaces the file by deleting it first, and a firmware file leaves the index of
    // names alone.
    EXPECT_EQ(device.changes, QStringList({"delete 10", "write 10"}));

    window->setEnableFirmwareMode(false);
    EXPECT_FALSE(action("actionDeleteFile")->isEnabled());
}

TEST_F(FileManager, SendsNothingWhenATextGivesNoBytes)
{
    FileDevice device({{10, "ab"}, {100, stop}, {101, stop}, {1000, QByteArray::fromHex("78ec8403")}});
    open(device);
    window->setEnableFirmwareMode(true);

    openFile(100);
    // File 100 jumps to a label that does not exist, while the edit of 101 is valid. Writing all
    // must turn every text into bytes before the first request goes out, or 101 could be replaced
    // although the action fails.
    text()->setPlainText("ADD\n JUMP nowhere\nSTOP");
    openFile(101);
    text()->setPlainText("ADD");
    user.clicks();
    action("actionWriteAllToDevice")->trigger();
    EXPECT_EQ(lastMessage(), "Failed to compile source code!");
    // File 101 was opened last, so finding this line here shows that the window has switched to
    // the editor at fault and selected the line.
    EXPECT_EQ(text()->textCursor().selectedText(), " JUMP nowhere");

    for (const quint16 id : {10, 1000}) {
        openFile(id);
        // One more digit at the front leaves an odd number of them: the two bytes of file 10 are
        // 6162 in hexadecimal, and 16162 cannot be split into bytes.
        QTest::keyClick(text(), '1');
        user.clicks();
        action("actionWriteToDevice")->trigger();
        EXPECT_TRUE(lastMessage().contains(id == 10 ? "hexadecimal" : "logger data")) << lastMessage();
    }
    EXPECT_EQ(device.changes, QStringList());
}

TEST_F(FileManager, WritesAllInOrderAndNeverAppends)
{
    FileDevice device({{100, stop}, {101, stop}, {102, stop}});
    open(device);
    // The files are opened out of numeric order and 100 stays unedited. The requests below follow
    // the order of opening and leave 100 out.
    for (const quint16 id : {102, 100, 101}) {
        openFile(id);
        if (id != 100)
            text()->setPlainText("ADD\nSTOP");
    }

    action("actionWriteAllToDevice")->trigger();
    // The text changes while the first write of 101 is under way. The second write must wait for
    // the first and take the text as it was when triggered, so SUB reaches the device and MUL does
    // not.
    text()->setPlainText("SUB");
    action("actionWriteToDevice")->trigger();
    text()->setPlainText("MUL");
    settle();

    EXPECT_EQ(device.changes,
              QStringList({"delete 102", "delete 101", "write 102", "write 101", "delete 101", "write 101"}));
    EXPECT_EQ(fetch(device, 102), addAndStop);
    EXPECT_EQ(fetch(device, 101), assembled("SUB"));
    // MUL was typed after the last write was requested. The confirmation of SUB must not mark it
    // as written.
    EXPECT_TRUE(editor()->isChanged());
    openFile(102);
    EXPECT_FALSE(action("actionWriteToDevice")->isEnabled());
    EXPECT_TRUE(action("actionWriteAllToDevice")->isEnabled());
}

TEST_F(FileManager, UndoesAWriteThatFails)
{
    FileDevice device({{201, stop}}, Names{{201, "Mine"}});
    // Two bytes have to hold STOP but not ADD and STOP together. The write then fails, and putting
    // the old content back succeeds.
    device.largestFile = 2;
    open(device);
    const auto failToWrite = [this] {
        text()->setPlainText("ADD\nSTOP");
        user.clicks();
        action("actionWriteToDevice")->trigger();
        awaitAnswers();
        settle();
        EXPECT_TRUE(editor()->isChanged());
    };

    openFile(201);
    failToWrite();
    EXPECT_EQ(lastMessage(), "Failed to write file 201 to MARVILOX:\nerror 2");
    // A new file has no earlier content to restore. Undoing its write means that neither the cut
    // content nor a name for 202 remains.
    action("actionNewFile")->trigger();
    failToWrite();

    // The window goes first, so that whatever it still had to finish is done before the device is
    // read.
    window.reset();
    EXPECT_EQ(fetch(device, 201), stop);
    EXPECT_EQ(fetch(device, 202), QByteArray());
    EXPECT_EQ(namesOn(device), Names({{201, "Mine"}}));
}

TEST_F(FileManager, SaysWhenAFileCannotBePutBack)
{
    // The file holds 300 bytes and later writes may hold 200. Both the edited file and the
    // original that should replace it are therefore too large, and two boxes are expected.
    FileDevice device({{10, QByteArray(300, '\x11')}});
    device.largestFile = 200;
    open(device);
    window->setEnableFirmwareMode(true);
    openFile(10);
    QTest::keyClick(text(), Qt::Key_Delete);
    QTest::keyClick(text(), '2');
    user.clicks().clicks();
    action("actionWriteToDevice")->trigger();
    awaitAnswers();
    settle();

    // The second box can open while the first waits for its answer, so either may be met first.
    QStringList texts;
    for (const ModalResponder::Box &box : user.boxes())
        texts.append(box.text);
    texts.sort();
    EXPECT_EQ(texts, QStringList({"Failed to write file 10 to MARVILOX:\nerror 2",
                                  "File 10 could not be put back as it was, and may be damaged on the MARVILOX!"}));
    EXPECT_TRUE(editor()->isChanged());
}

TEST_F(FileManager, CompletesAWriteWhenItIsDestroyed)
{
    FileDevice device({{201, stop}}, Names{{201, "Mine"}});
    open(device);
    openFile(201);
    text()->setPlainText("ADD\nSTOP");
    action("actionWriteToDevice")->trigger();
    // The old file is deleted before the new one is written, so a window that dropped its pending
    // requests here could leave the device without either.
    window.reset();

    EXPECT_EQ(fetch(device, 201), addAndStop);
    EXPECT_EQ(namesOn(device), Names({{201, "Mine"}}));
}

TEST_F(FileManager, RenamesAndRenumbers)
{
    FileDevice device({{210, stop}, {220, addAndStop}}, Names{{210, "A"}, {220, "B"}});
    open(device);
    openFile(220);
    text()->append("ADD");
    openFile(210);
    // A new description goes to the index on the device at once, without the write action.
    typeInto(child(editor(), "lineEditDescription"), "C");
    EXPECT_EQ(namesOn(device), Names({{210, "C"}, {220, "B"}}));

    // Renumbering keeps the same editor, so this field stays valid through all the steps below.
    QWidget *id = child(editor(), "lineEditFileID");
    user.clicks(QMessageBox::Cancel);
    typeInto(id, "220");
    EXPECT_EQ(openIds(), QList<int>({220, 210}));
    // Two questions follow each other: the first about the unsaved edit in the editor of 220, the
    // second about overwriting the file. Discard already closes that editor, and the No afterwards
    // still keeps both files and the number 210.
    user.clicks(QMessageBox::Discard).clicks(QMessageBox::No);
    typeInto(id, "220");
    EXPECT_EQ(lastMessage(), "File ID 220 is occupied already! Do you wan't do overwrite it?");
    EXPECT_EQ(openIds(), QList<int>{210});
    EXPECT_EQ(fetch(device, 210), stop);

    typeInto(id, "230");
    // The old number is cleared on the device and the name moves from 210 to 230 in the index as
    // soon as the number is accepted.
    EXPECT_EQ(fetch(device, 210), QByteArray());
    EXPECT_EQ(namesOn(device), Names({{220, "B"}, {230, "C"}}));
    writeAndWait();
    EXPECT_EQ(fetch(device, 230), stop);

    user.clicks(QMessageBox::Yes);
    typeInto(id, "100");
    // Key files have fixed descriptions, so the name "C" is given up and its entry leaves the
    // index.
    EXPECT_EQ(editor()->file().description, "Key 0");
    EXPECT_EQ(namesOn(device), Names({{220, "B"}}));
}

TEST_F(FileManager, AsksBeforeTypedTextIsLostWithItsEditorOrWindow)
{
    FileDevice device({{210, stop}}, Names{{210, "A"}});
    open(device);
    action("actionNewFile")->trigger();
    QTest::keyClicks(text(), "STOP");

    // Returns an operation that presses the given key in the box, to check which buttons Escape
    // and Enter stand for and not merely that the buttons work.
    const auto pressing = [](Qt::Key key) { return [key](QMessageBox *box) { QTest::keyClick(box, key); }; };
    user.operates<QMessageBox>(pressing(Qt::Key_Escape));
    window->close();
    EXPECT_EQ(user.boxes().last().text,
              "The file User File 201 was changed. Write it to the MARVILOX before the window closes?");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(text()->toPlainText(), "STOP");

    // Enter writes the file, and the window closes once it is written.
    user.operates<QMessageBox>(pressing(Qt::Key_Return));
    window->close();
    // The close is refused at first and repeated by the window after the device has confirmed the
    // write, so it has to be waited for.
    EXPECT_TRUE(eventually([this] { return !window->isVisible(); }));
    EXPECT_EQ(fetch(device, 201), stop);
    EXPECT_EQ(namesOn(device), Names({{201, "User File 201"}, {210, "A"}}));

    // An editor's own window asks the same, and Discard loses the edit.
    open(device);
    openFile(210);
    // The keys go in at the start of the text, before STOP, and Return ends the line: the program
    // becomes ADD and STOP.
    QTest::keyClicks(text(), "ADD");
    QTest::keyClick(text(), Qt::Key_Return);
    QMdiSubWindow *sub = area()->currentSubWindow();
    user.clicks(QMessageBox::Cancel);
    EXPECT_FALSE(sub->close());
    EXPECT_EQ(user.boxes().last().text, "The file A was changed. Write it to the MARVILOX before the editor closes?");
    user.clicks(QMessageBox::Save);
    sub->close();
    EXPECT_TRUE(eventually([this] { return openIds().isEmpty(); }));
    EXPECT_EQ(fetch(device, 210), addAndStop);

    openFile(210);
    QTest::keyClicks(text(), "ADD");
    QTest::keyClick(text(), Qt::Key_Return);
    user.clicks(QMessageBox::Discard);
    window->close();
    // Nothing has to be written after Discard, so the window is gone as soon as close() returns.
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(fetch(device, 210), addAndStop);
}

TEST_F(FileManager, SavesLoadsAndReloadsAText)
{
    FileDevice device({{100, stop}});
    open(device);
    user.clicks();
    clickFile(101);
    awaitAnswers();
    // An empty key is no failure.
    EXPECT_EQ(lastMessage(), "Key 1 holds no file: the analyser stores nothing under number 101.");
    EXPECT_EQ(user.boxes().last().icon, QMessageBox::Information);

    openFile(100);
    const QByteArray source = "PRINTSTR 1, \"Zähler\"";
    // The file on disk is UTF-8, although the analyser's own files hold Latin-1. Read with the
    // wrong encoding, the umlaut would come out as two characters.
    user.choosesFile(writeFile("in.txt", source));
    action("actionLoadFromDisk")->trigger();
    EXPECT_EQ(text()->toPlainText(), QString::fromUtf8(source));

    const QString copy = QDir::current().filePath("out.txt");
    user.choosesFile(copy);
    action("actionSaveToDisk")->trigger();
    {
        // The failure lasts for this block. A failed save must leave the earlier copy whole, so
        // the new text may not be written straight over it.
        const FullDisk fullDisk;
        user.choosesFile(copy).clicks();
        action("actionSaveToDisk")->trigger();
    }
    EXPECT_TRUE(lastMessage().startsWith("Failed to create output file: "));
    EXPECT_EQ(readFile(copy), source);

    user.clicks(QMessageBox::Yes);
    action("actionReloadFile")->trigger();
    EXPECT_TRUE(eventually([this] { return !editor()->isChanged(); }));
}

TEST_F(FileManager, SaysInTheEmptyEditorAreaHowToOpenAFile)
{
    FileDevice device({{100, stop}});
    open(device);
    auto *hint = child<QLabel>(area(), "emptyHint");
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), "Click a file in the list to open it here, or make one with New File.");
    // The label has to fill the whole area, not just its own text, to stay centred in it.
    EXPECT_EQ(hint->geometry(), area()->viewport()->rect());

    openFile(100);
    EXPECT_TRUE(eventually([&] { return !hint->isVisible(); }));
    QTest::keyClick(area()->currentSubWindow(), Qt::Key_F4, Qt::ControlModifier);
    ASSERT_TRUE(eventually([&] { return openIds().isEmpty(); }));
    EXPECT_TRUE(eventually([&] { return hint->isVisible(); }));
}

TEST_F(FileManager, CopiesFilesToAnotherDevice)
{
    const Files files = {{100, stop}, {205, QByteArray::fromHex("00ff0d0a")}, {1003, QByteArray(600, '\xe4')}};
    FileDevice source(files, Names{{205, "Mine"}});
    open(source);
    // File 101 does not exist on the device. The export goes on without it and names it at the
    // end. The path is chosen without a suffix, and the window adds ".fse".
    selects({100, 101, 205, 1003}).choosesFile(QDir::current().filePath("copy")).clicks();
    action("actionExportFilesystem")->trigger();
    awaitAnswers();
    EXPECT_EQ(lastMessage(), "Export finished\nThese files could not be read and were skipped: 101");

    FileDevice target;
    window->setDevice(&target);
    awaitIdle();
    // One byte less breaks the last record. The whole import is refused, so the complete records
    // before it are not sent either.
    user.choosesFile(writeFile("cut.fse", readFile("copy.fse").chopped(1))).clicks();
    action("actionImportFilesystem")->trigger();
    EXPECT_EQ(user.boxes().last().title, "Error");
    EXPECT_EQ(target.changes, QStringList());

    user.choosesFile(QDir::current().filePath("copy.fse"));
    action("actionImportFilesystem")->trigger();
    settle();
    for (const quint16 id : files.keys())
        EXPECT_EQ(fetch(target, id), files[id]) << id;
    // An export holds numbers and contents but no names. The imported user and logger files get
    // made-up ones, and key file 100 needs no entry.
    EXPECT_EQ(namesOn(target), Names({{205, "Import File 205"}, {1003, "Import File 1003"}}));
}

TEST_F(FileManager, KeepsWhatAnImportCannotReplace)
{
    FileDevice device({{100, stop}, {205, addAndStop}}, Names{{205, "Mine"}});
    // Both imported files are 300 bytes long and must fail, while the small originals fit when
    // they are put back. The failure of the first must not stop the second from being tried.
    device.largestFile = 200;
    open(device);
    const QString path = writeFile(
        "big.fse", ZFilesystemExport::serialize({{100, QByteArray(300, '\x01')}, {205, QByteArray(300, '\x02')}}));

    user.choosesFile(path).clicks().clicks();
    action("actionImportFilesystem")->trigger();
    awaitAnswers();
    settle();
    QStringList messages;
    for (const auto &box : user.boxes())
        messages << box.text;
    messages.sort();
    EXPECT_EQ(messages, QStringList({"Failed to write file 100 to MARVILOX:\nerror 2",
                                     "Failed to write file 205 to MARVILOX:\nerror 2"}));

    window.reset();
    EXPECT_EQ(fetch(device, 100), stop);
    EXPECT_EQ(fetch(device, 205), addAndStop);
    // The name stays "Mine": an import that fails may not rename the file to "Import File 205".
    EXPECT_EQ(namesOn(device), Names({{205, "Mine"}}));
}

TEST_F(FileManager, KeepsAnEarlierExportUnlessTheNewOneIsWantedAndWritten)
{
    FileDevice device({{100, stop}});
    open(device);
    const QString earlier = writeFile("backup.fse", "earlier");

    // Cutting the four characters ".fse" hides the existing file from the file dialog. The window
    // adds the suffix itself and so has to ask about overwriting itself.
    selects({100}).choosesFile(earlier.chopped(4)).clicks(QMessageBox::No);
    action("actionExportFilesystem")->trigger();
    EXPECT_EQ(status(), "Filesystem Export aborted!");
    {
        const FullDisk fullDisk;
        selects({100}).choosesFile(earlier).clicks();
        action("actionExportFilesystem")->trigger();
        awaitAnswers();
    }
    EXPECT_TRUE(lastMessage().startsWith("Failed to write Export file: ")) << lastMessage();
    // Even after agreeing to replace the file, the user keeps the old export when the new one
    // cannot be completed.
    EXPECT_EQ(readFile(earlier), "earlier");

    selects({100}).choosesFile(earlier.chopped(4)).clicks(QMessageBox::Yes).clicks();
    action("actionExportFilesystem")->trigger();
    awaitAnswers();
    EXPECT_EQ(lastMessage(), "Export finished");
    EXPECT_EQ(readFile(earlier), ZFilesystemExport::serialize({{100, stop}}));
}

TEST_F(FileManager, SearchesADeviceThatHasNoIndex)
{
    FileDevice device({{201, stop}, {202, ""}, {999, stop}, {1000, stop}, {1999, stop}}, std::nullopt);
    open(device);
    // One read is for the index, the others are the search.
    EXPECT_EQ(device.reads.size(), 1 + 1800);
    // The search begins at 1000 right after the read of the index, so place 100 holds 1099 and
    // place 101 holds 1100. From there it turns to 201.
    EXPECT_EQ(device.reads.mid(100, 3), QList<quint16>({1099, 1100, 201}));
    // File 202 is empty and counts as absent.
    const Names found = {
        {201, "Userfile 201"}, {999, "Userfile 999"}, {1000, "Logger-Data (1000)"}, {1999, "Logger-Data (1999)"}};
    EXPECT_EQ(namesOn(device), found);
    EXPECT_TRUE(tree()->findItem(1999));
}

TEST_F(FileManager, KeepsAllNamesUnlessASearchIsCompleted)
{
    Names names = {{201, "First"}, {900, "Not reached"}, {950, "Gone"}};
    FileDevice device({{201, stop}, {202, stop}, {900, stop}, {1050, stop}}, names);
    open(device);
    auto *progress = window->findChild<QProgressDialog *>();
    // Otherwise the progress dialog waits some time before it shows itself, and a short search
    // would end without it.
    progress->setMinimumDuration(0);
    // Presses the cancel button while the given number is being read. The read is recorded before
    // the hook runs, so the last entry is that very number.
    const auto searchUntil = [&](quint16 lastId) {
        device.onRead = [progress, lastId](quint16 id) {
            if (id == lastId)
                progress->findChild<QPushButton *>()->click();
        };
        user.clicks(QMessageBox::Yes);
        action("actionSearchFiles")->trigger();
        EXPECT_FALSE(action("actionNewFile")->isEnabled());
        awaitIdle();
        EXPECT_FALSE(progress->isVisible());
    };

    // The search starts at 1000, so up to 1020 it meets no file, and nothing may be written.
    searchUntil(1020);
    EXPECT_EQ(device.reads.last(), 1020);
    EXPECT_EQ(device.changes, QStringList());
    EXPECT_EQ(tree()->findItem(900)->text(0), "Not reached");

    // By 300 the search has passed 1000 to 1100 and 201 to 300. It adds 202 and 1050, keeps the
    // name "First", and leaves 900 and 950 alone because they were not reached.
    searchUntil(300);
    names.insert({{202, "Userfile 202"}, {1050, "Logger-Data (1050)"}});
    EXPECT_EQ(namesOn(device), names);

    // No file is read under 0, so this search runs to its end. Only then may 950 be dropped as
    // gone, and the names are made anew, "Userfile 201" in place of "First".
    searchUntil(0);
    EXPECT_EQ(namesOn(device).keys(), QList<quint16>({201, 202, 900, 1050}));
    EXPECT_EQ(tree()->findItem(201)->text(0), "Userfile 201");
}

TEST_F(FileManager, IgnoresTheAnswersToOthers)
{
    FileDevice device({{201, stop}}, Names{{201, "Mine"}});
    // Slips a foreign request in while the window is still loading. Its answer arrives between
    // those the window waits for and must not be taken for one of them.
    device.onRead = [&device](quint16 id) {
        if (id == 1005)
            device.readFile(201);
    };
    open(device);
    // The index, twelve further reads of the window, and the one from the hook.
    EXPECT_EQ(device.reads.size(), 1 + 12 + 1);

    // Nobody asked the window for these files, so their answers must neither open an editor nor
    // change the tree.
    device.readFile(201);
    device.readFile(31);
    device.deleteFile(21);
    settle();
    EXPECT_EQ(tree()->findItem(201)->text(0), "Mine");
    EXPECT_EQ(openIds(), QList<int>());
}

TEST_F(FileManager, StartsAfreshWithAnotherDevice)
{
    FileDevice first({{100, stop}, {101, stop}, {205, stop}}, Names{{205, "Of the first"}});
    auto second = std::make_unique<FileDevice>(Files{{201, stop}}, Names{{201, "Of the second"}});
    open(first);
    openFile(100);
    openFile(101);
    text()->append("ADD");
    // Leaves a search under way on the first device, whose late answers may not reach the state
    // built for the second.
    window->rebuildFileIndex();
    settle();

    window->setDevice(second.get());
    awaitIdle();
    EXPECT_EQ(second->reads.size(), 1 + 12);
    EXPECT_FALSE(tree()->findItem(205));
    // The unchanged editor of 100 closes with its device, while 101 stays because its edit exists
    // nowhere else.
    EXPECT_EQ(openIds(), QList<int>{101});
    action("actionNewFile")->trigger();
    // Number 201 is taken on the second device, and 205 of the first no longer counts.
    EXPECT_EQ(editor()->file().fileId, 202);

    // The device is unplugged while the user is being asked.
    user.operates<QMessageBox>([&second](QMessageBox *) { second.reset(); });
    action("actionDeleteFile")->trigger();
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(first.changes, QStringList());
}

} // namespace
