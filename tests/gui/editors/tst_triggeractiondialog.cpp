/*
 * Drives the trigger action dialog through its type box and chooser button and checks the action
 * it gives back. The argument is one text that stays when the type changes, while its label and
 * the chooser button depend on the type. Answers to file dialogs are queued on the responder
 * before the click that opens them, because the result is checked right after that click.
 */
#include "core/types/zstoragelocation.h"
#include "gui/editors/triggers/ztriggeractiondialog.h"
#include "tests/support/modalresponder.h"
#include "tests/support/widgettest.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TEST(TriggerActionDialog, NamesTheArgumentOfEachTypeAndKeepsItsText)
{
    ZTriggerActionDialog dialog;
    showActive(&dialog);
    EXPECT_EQ(dialog.action().type(), TriggerActionType::Command);
    typeInto(child(&dialog, "editArgument"), "some text", Qt::Key_End);

    const struct
    {
        const char *type;
        const char *label;
        QString chooser;
    } cases[] = {
        {"Command", "Command:", ""},
        {"Audio", "Sound File:", "Select File"},
        {"Message", "Message:", ""},
        {"Screenshot", "Storage Location:", "Select Directory"},
        {"Recording", "Storage Location:", "Select Directory"},
    };
    // The rows stand in the numeric order of TriggerActionType, starting at 0: Screenshot, the
    // fourth row, must have the value 3. A new type needs its row at the matching position.
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        child<QComboBox>(&dialog, "comboType")->setCurrentText(c.type);
        EXPECT_EQ(child<QLabel>(&dialog, "labelArgument")->text(), c.label);
        EXPECT_EQ(child<QToolButton>(&dialog, "buttonArgument")->text(), c.chooser);
        EXPECT_EQ(child(&dialog, "buttonArgument")->isVisible(), !c.chooser.isEmpty());
        EXPECT_EQ(child(&dialog, "labelInfo")->isVisible(), !c.chooser.isEmpty());
        EXPECT_EQ(int(dialog.action().type()), number++);
        EXPECT_EQ(dialog.action().data(), "some text");
    }
}

TEST(TriggerActionDialog, StartsInTheDataFolderOrTheNearestOneThatExists)
{
    const QString data = ZStorageLocation::dataPath();
    // The folder must be missing, or the search for an existing parent would not be exercised.
    ASSERT_FALSE(QFileInfo::exists(data));
    ZTriggerActionDialog dialog;
    showActive(&dialog);
    QString folder;
    ModalResponder user;
    user.operates<QFileDialog>([&](QFileDialog *chooser) {
        folder = chooser->directory().absolutePath();
        chooser->reject();
    });
    click(child(&dialog, "buttonArgument"));
    ASSERT_TRUE(user.isDone());
    EXPECT_TRUE(QFileInfo(folder).isDir()) << folder;
    // The added slash makes the match end at a whole folder name: for /a/data, /a passes but /a/da
    // does not.
    EXPECT_TRUE(data.startsWith(folder + "/")) << folder;
}

TEST(TriggerActionDialog, ChoosesAFileOrAFolderForACopyOfTheAction)
{
    const QString sound = writeFile("alarms/bell.wav", "RIFF");
    const QString folder = QFileInfo(sound).path();
    ZTriggerAction given;
    given.setType(TriggerActionType::Audio);
    given.setData("old.wav");

    ZTriggerActionDialog dialog;
    dialog.setAction(given);
    showActive(&dialog);
    ModalResponder user;
    // The three answers are used up in this order, one for each click on the chooser button below.
    user.cancels().choosesFile(sound).choosesFile(folder);

    click(child(&dialog, "buttonArgument"));
    EXPECT_EQ(dialog.action().data(), "old.wav");
    click(child(&dialog, "buttonArgument"));
    EXPECT_EQ(dialog.action().data(), sound);
    child<QComboBox>(&dialog, "comboType")->setCurrentText("Recording");
    click(child(&dialog, "buttonArgument"));
    EXPECT_EQ(dialog.action().data(), folder);
    // The dialog works on its own copy, so the caller's action still has its first text.
    EXPECT_EQ(given.data(), "old.wav");
}
