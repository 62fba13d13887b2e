// The parts of the file manager: the text views of files, the export format, the editor and the tree.

#include "core/device/files/zmarviloxfileindex.h"
#include "core/recording/pcode/zpcodescript.h"
#include "gui/tools/filemanager/zfilesystemexport.h"
#include "gui/tools/filemanager/zmarviloxfileeditorwidget.h"
#include "gui/tools/filemanager/zmarviloxfilesystemdialog.h"
#include "gui/tools/filemanager/zmarviloxfiletreewidget.h"
#include "tests/support/modalresponder.h"
#include "tests/support/widgettest.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextEdit>

namespace {

using Type = MarviloxFileType;

// Blanks are skipped by QByteArray::fromHex, so the literals below may be grouped by field without
// changing their bytes.
QByteArray hex(const char *digits)
{
    return QByteArray::fromHex(digits);
}

// The numbers 100, 30 and 1000 bring their own descriptions, while 201 takes its name from the
// index. The bytes and the lowFrequency flag then settle whether they are shown as source, logger
// levels or hexadecimal.
TEST(MarviloxFile, IsShownByItsKindOrByTrial)
{
    const QByteArray program = ZPcodeScript("ADD\nSTOP").assemble();
    const QByteArray loggedOnce = hex("78ec8403");
    ZMarviloxFileIndex index;
    index.insert(201, "Mine");

    // The logger cases turn on the record size, 4 bytes or 10 with lowFrequency set. The 4 bytes
    // of file 1001 are one record in the first reading and a broken one in the second, so that
    // file falls back to hexadecimal. File 1000 stays logger data even when its length does not
    // divide, 9 bytes against 10 for example, and its text then explains why no levels are shown.
    const struct
    {
        quint16 id;
        QByteArray bytes;
        bool lowFrequency;
        Type type;
        const char *description;
        const char *textPart;
    } cases[] = {
        {100, program, false, Type::PcodeSource, "Key 0", "STOP"},
        {201, program, false, Type::PcodeSource, "Mine", "STOP"},
        {30, hex("000102030405060708090a0b0c0d0e0f10"), false, Type::Hexadecimal, "Device Information",
         "0001 0203 0405 0607 0809 0a0b 0c0d 0e0f \n10"},
        {1001, loggedOnce, false, Type::LoggerData, "User File 1001", "-50"},
        {1001, loggedOnce, true, Type::Hexadecimal, "User File 1001", "78ec8403"},
        {1000, hex("78ec"), false, Type::LoggerData, "Logger-Data",
         "The 2 bytes of this logger file are no whole number of its records of 4 bytes, so they are not read as "
         "levels: cut short or shifted, they would give other levels than those recorded. They are:\n78ec"},
        {1000, hex("78ec8403 78ec84"), false, Type::LoggerData, "Logger-Data", "of its records of 4 bytes"},
        {1000, hex("78ec8403 78ec8403 ff"), true, Type::LoggerData, "Logger-Data",
         "The 9 bytes of this logger file are no whole number of its records of 10 bytes"},
        {1000, {}, false, Type::LoggerData, "Logger-Data", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.textPart);
        const ZMarviloxFile file = ZMarviloxFile::fromDevice(c.id, c.bytes, c.lowFrequency, index);
        EXPECT_EQ(file.fileType, c.type);
        EXPECT_EQ(file.description, c.description);
        EXPECT_TRUE(file.data.contains(c.textPart)) << file.data.constData();
        // The bytes must come back unchanged whatever the text looks like, even where it is an
        // explanation followed by the raw digits. Otherwise merely opening and writing a damaged
        // logger file would alter it.
        EXPECT_EQ(file.serialize(), c.bytes);
    }
}

// A refused text yields an empty array, and so does a valid empty file. The ok flag alone tells
// the two apart, which is why both results are compared.
TEST(MarviloxFile, GivesBytesOnlyForATextThatIsValid)
{
    // White space may stand anywhere between hexadecimal digits, even inside a pair: "1 0" gives
    // the byte 10. The text "0g0f1" has four digits once the g is dropped, so a parser that skips
    // foreign characters would accept it as 00f1. A source holding nothing but a comment assembles
    // to no code and counts as invalid.
    const struct
    {
        Type type;
        QByteArray data;
        std::optional<QByteArray> bytes;
    } cases[] = {
        {Type::Hexadecimal, "00Ff \n\t1 0", hex("00ff10")},
        {Type::Hexadecimal, "00f", std::nullopt},
        {Type::Hexadecimal, "0g0f1", std::nullopt},
        {Type::Hexadecimal, " ", std::nullopt},
        {Type::LoggerData, "900 MHz\t-50\tdBm", std::nullopt},
        {Type::PcodeSource, "NONSENSE", std::nullopt},
        {Type::PcodeSource, "// nothing", std::nullopt},
        {Type::RawData, hex("000d"), hex("000d")},
        {Type::RawData, {}, QByteArray()},
    };
    for (const auto &c : cases) {
        bool ok = false;
        EXPECT_EQ((ZMarviloxFile{201, {}, c.data, c.type}.serialize(&ok)), c.bytes.value_or(QByteArray()));
        EXPECT_EQ(ok, c.bytes.has_value()) << c.data.constData();
    }
}

TEST(FilesystemExport, HasAFixedLayoutAndRefusesWhatIsDamaged)
{
    // A record is a two-byte number, a four-byte length and the data, high byte first: 00c9 is 201
    // and 00000002 announces abcd. A null array is written with the length ffffffff, an empty one
    // with 0.
    const QByteArray bytes = hex("00c9 00000002 abcd  8001 ffffffff  03e8 00000000");
    const QVector<ZFilesystemExport::Record> records = {{201, hex("abcd")}, {0x8001, {}}, {1000, ""}};
    EXPECT_EQ(ZFilesystemExport::serialize(records), bytes);
    EXPECT_TRUE(ZFilesystemExport::parse(bytes) == records);

    // The records end after 8, 14 and 20 bytes (2+4+2, then twice 2+4). A cut at 0, 8 or 14
    // therefore leaves a shorter but complete export, and a cut elsewhere goes through a record
    // and must be refused.
    for (int size = 0; size < bytes.size(); ++size)
        EXPECT_EQ(ZFilesystemExport::parse(bytes.left(size)).has_value(), size == 0 || size == 8 || size == 14) << size;
    // The added record is complete in its layout, but it carries the number 0.
    EXPECT_FALSE(ZFilesystemExport::parse(bytes + hex("0000 00000000")));
    // The length claims 4294967294 bytes where two follow, so it has to be checked against what is
    // left before anything is read or reserved.
    EXPECT_FALSE(ZFilesystemExport::parse(hex("00c9 fffffffe abcd")));
}

TEST(FileEditor, KeepsEveryByteOfTheStringsOfAProgram)
{
    ZMarviloxFileEditorWidget editor;
    // QTextEdit::toPlainText turns a no-break space into a plain blank. An editor that took its
    // text from there would change the string of the program, and the comparison of assembled
    // bytes below would fail.
    const QString source = QString::fromUtf8("PRINTSTR 1, \"Zähler\u00a01\"");
    editor.setFile(ZMarviloxFile::fromDevice(201, ZPcodeScript(source).assemble(), false, {}));
    editor.setUnchanged();
    child<QTextEdit>(&editor, "textEdit")->append("STOP");
    EXPECT_TRUE(editor.isChanged());
    EXPECT_EQ(editor.file().serialize(), ZPcodeScript(source + "\nSTOP").assemble());

    // The text area cannot show a carriage return.
    const QByteArray code = ZPcodeScript("PRINTSTR 1, \"a#b\"").assemble().replace('#', '\r');
    editor.setFile(ZMarviloxFile::fromDevice(201, code, false, {}));
    // The text differs from the bytes here, yet a file that was opened and not edited must still
    // serialize to exactly what the device sent.
    EXPECT_FALSE(editor.file().data.contains('\r'));
    EXPECT_EQ(editor.file().serialize(), code);
}

// A character beyond Latin-1, typed or pasted, was written to the analyser as '?' while the text area still showed it,
// and a constant with a decimal comma assembled into another number without an error.
TEST(FileEditor, SaysWhatOfItsTextIsWrittenOrReadOtherThanTyped)
{
    ZMarviloxFileEditorWidget editor;
    editor.setFile({201, "Mine", "STOP", Type::PcodeSource});
    auto *status = editor.findChild<QStatusBar *>();
    ASSERT_NE(status, nullptr);
    auto *text = child<QTextEdit>(&editor, "textEdit");
    // The second text holds two characters beyond Latin-1, and the message names the first of
    // them. That one takes two UTF-16 units, so it has to be quoted as a pair and not by half.
    const struct
    {
        const char *text;
        const char *message;
    } cases[] = {
        {"PRINTSTR 1, \"5 \u20ac\"", "\"\u20ac\" is written as \"?\": the analyser's files hold Latin-1."},
        {"PRINTSTR 1, \"\U0001F4E1 \u20ac\"", "\"\U0001F4E1\" is written as \"?\": the analyser's files hold Latin-1."},
        {"LDCONST -50,5", "\"LDCONST -50,5\" in line 1 reads as 5 \u00d7 10^-50: a decimal point is written \"-50.5\", "
                          "and an exponent and its mantissa with a blank between them, \"-50, 5\"."},
        {"wait: NOP\nwait: JUMP wait",
         "The label \"wait\" is defined in line 1 and again in line 2: every jump to it goes to the last."},
        {"PRINTSTR 1, \"Z\u00e4hler\"", ""},
    };
    // The message is compared straight after the text is set, so the check has to run within the
    // text change itself. The last case expects an empty message, which shows that an earlier
    // warning is taken back once the text is fine.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        text->setPlainText(QString::fromUtf8(c.text));
        EXPECT_EQ(status->currentMessage(), QString::fromUtf8(c.message));
    }
    // Relies on the last case having left its text in the editor. The umlaut is the single Latin-1
    // byte e4 here, not the two bytes of UTF-8.
    EXPECT_EQ(editor.file().data, "PRINTSTR 1, \"Z\xe4hler\"");
}

TEST(FileEditor, ReportsValidEditsAndRefusesTheOthers)
{
    ZMarviloxFileEditorWidget editor;
    editor.setFile({201, "Mine", "STOP", Type::PcodeSource});
    editor.setUnchanged();
    showActive(&editor);
    QSignalSpy renumbered(&editor, &ZMarviloxFileEditorWidget::fileIdEditingFinished);
    QSignalSpy renamed(&editor, &ZMarviloxFileEditorWidget::descriptionEditingFinished);
    auto *id = child<QLineEdit>(&editor, "lineEditFileID");
    auto *description = child<QLineEdit>(&editor, "lineEditDescription");

    ModalResponder user;
    // The three texts are below the range, one above the largest 16-bit number, and no number at
    // all. The answer is queued before the typing because the box opens while the edit is being
    // finished. The refused text stays selected, so that the next input replaces it.
    for (const char *text : {"0", "65536", "2x"}) {
        user.clicks();
        typeInto(id, text);
        EXPECT_EQ(id->selectedText(), text);
    }
    // A leading zero does not make another number: 0201 is 201 again, so neither a box nor a
    // signal may follow.
    typeInto(id, "0201");
    user.clicks();
    description->clear();
    emit description->editingFinished();
    EXPECT_EQ(user.boxes().last().text, "Description must not be empty!");
    typeInto(description, "Mine");
    EXPECT_FALSE(editor.isChanged());
    EXPECT_EQ(renumbered.size() + renamed.size(), 0);

    typeInto(id, "300");
    typeInto(description, "Yours");
    auto *type = child<QLabel>(&editor, "typeLabel");
    // Changing the type leaves the text alone: "STOP" is kept as it stands under the type
    // Hexadecimal, though it is no valid text of that type.
    type->actions().at(1)->trigger();
    // The signal carries the new number first and the old one second.
    EXPECT_EQ(renumbered.value(0), QVariantList({300, 201}));
    EXPECT_EQ(renamed.size(), 1);
    EXPECT_EQ(type->text(), "Hexadecimal");
    EXPECT_TRUE(editor.file() == ZMarviloxFile({300, "Yours", "STOP", Type::Hexadecimal}));

    editor.resetChanges();
    EXPECT_FALSE(editor.isChanged());
    EXPECT_EQ(editor.windowTitle(), "Mine");
}

// A dot in the expected string is a character without colour. A word before a colon is a label and
// wins over the command in it, as in "ADD loop: ", but after SETUP the same form is a parameter. A
// command inside quotes keeps the colour of the string, and an empty pair of quotes gets none.
TEST(FileEditor, HighlightsPcode)
{
    // The first letter of the colour of each character: blue, red, magenta, green.
    const std::pair<const char *, const char *> lines[] = {
        {" jump loop", "bbbbbbrrrr"},
        {"JUMP,loop", "........."},
        {"ADD loop: ", "rrrrrrrrrr"},
        {":", "."},
        {"LOG10", "bbbbb"},
        {"SETUP startfrequency: 1", "bbbbbmmmmmmmmmmmmmmmm.."},
        {"LOADSET STARTFREQ", "bbbbbbbmmmmmmmmmm"},
        {"x \"a\" \"ADD\"", "..ggg.ggggg"},
        {"x \"\"", "...."},
    };
    const QMap<QString, char> letters = {{"#0000ff", 'b'}, {"#ff0000", 'r'}, {"#ff00ff", 'm'}, {"#008000", 'g'}};

    ZMarviloxFileEditorWidget editor;
    showActive(&editor);
    for (const auto &[line, expected] : lines) {
        editor.setFile({201, "Mine", line, Type::PcodeSource});
        QByteArray colors(int(qstrlen(line)), '.');
        // The colours of a syntax highlighter sit in the layout of the text block and not in the
        // document's own character formats. A colour missing from the table gives a zero byte,
        // which matches no expected letter.
        for (const QTextLayout::FormatRange &range : editor.getTextCursor().block().layout()->formats())
            std::fill_n(colors.begin() + range.start, range.length, letters[range.format.foreground().color().name()]);
        EXPECT_EQ(colors, expected) << line;
    }
}

TEST(FileTree, ListsFirmwareFilesOnlyInFirmwareMode)
{
    ZMarviloxFileIndex index;
    index.insert(201, "Mine");
    ZMarviloxFileTreeWidget tree;
    // The tree is handed a pointer, so the index is declared before it and thereby destroyed after
    // it.
    tree.setUserFileIndex(&index);
    const auto groups = [&tree] {
        QStringList names;
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            names << tree.topLevelItem(i)->text(0);
        return names.join(' ');
    };

    tree.rebuild();
    EXPECT_EQ(groups(), "Keypad Navigation Special Personal");
    EXPECT_FALSE(tree.findItem(30));
    tree.findItem(100)->parent()->setExpanded(true);

    tree.setEnableFirmwareMode(true);
    // The refresh must bring in the firmware group without folding the groups the user has opened.
    tree.updateUserFileEntries();
    EXPECT_EQ(groups(), "Firmware Keypad Navigation Special Personal");
    EXPECT_EQ(tree.findItem(30)->text(0), "Device Information");
    EXPECT_TRUE(tree.findItem(100)->parent()->isExpanded());

    tree.removeItem(201);
    // File 202 was never listed, so its removal must pass without effect.
    tree.removeItem(202);
    EXPECT_FALSE(tree.findItem(201));
}

TEST(FilesystemDialog, SelectsWholeGroupsAndSingleFiles)
{
    ZMarviloxFileIndex index;
    index.insert(201, "Mine");
    index.insert(1000, "Logged");
    ZMarviloxFilesystemDialog dialog;
    ZMarviloxFileTreeWidget *tree = dialog.fileTreeWidget();
    tree->setUserFileIndex(&index);

    QTreeWidgetItem *special = tree->findItem(150)->parent();
    special->setCheckState(0, Qt::Checked);
    // Unchecking one file takes the mark off its group, but the other files of the group keep
    // theirs: 150 and 200 are still selected below.
    tree->findItem(170)->setCheckState(0, Qt::Unchecked);
    tree->findItem(201)->parent()->setCheckState(0, Qt::Checked);
    EXPECT_EQ(special->checkState(0), Qt::Unchecked);
    // The numbers come in the order of the tree and not sorted, hence 1000 before 201.
    EXPECT_EQ(dialog.selectedFileIds(), QList<ushort>({150, 200, 1000, 201}));
}

} // namespace
