/*
 * Drives three profile dialogs with simulated clicks and keys and checks the values they hand
 * back: advanced settings, channel groups and a single channel plan entry. A test gives the dialog
 * its data through a setter, edits it as a user would and reads the result, so that what a cell
 * displays is told apart from what is stored. The settings tests share a fixture whose dialog is
 * already shown, but has no profile until the test sets one.
 */
#include "core/processing/profiles/zprofile.h"
#include "gui/editors/profiles/zchannelgroupdialog.h"
#include "gui/editors/profiles/zchannelinfoeditdialog.h"
#include "gui/editors/profiles/zprofilesettingsdialog.h"
#include "gui/widgets/frequency/zfrequencywidget.h"
#include "tests/gui/editors/cellediting.h"
#include "tests/support/modalresponder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace {

using Definition = ZChannelInfo::Definition;
using Definitions = QList<Definition>;
using Settings = QMap<QString, float>;

const Definition FiveChannels = {{"start", "10 MHz"}, {"count", 5}, {"width", "200 kHz"},
                                 {"space", "0 Hz"},   {"first", 1}, {"step", 1}};

class ProfileSettingsDialog : public testing::Test
{
protected:
    ProfileSettingsDialog() { showActive(&dialog); }

    // Opens the name cell of the last row, the blank one for a new setting, and reads its
    // drop-down list. Escape then ends the editing without a choice, so the table stays as it was.
    QStringList offeredNames()
    {
        auto *list = qobject_cast<QComboBox *>(doubleClickCell(table, table->rowCount() - 1, 0));
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names.append(list->itemText(i));
        QTest::keyClick(list, Qt::Key_Escape);
        return names;
    }

    // Declared before the dialog, which is handed a pointer to it, so that the profile is
    // destroyed after the dialog.
    ZProfile profile{"test", {}, {}};
    ZProfileSettingsDialog dialog;
    QTableWidget *table = child<QTableWidget>(&dialog, "tableSettings");
    QDialogButtonBox *buttons = child<QDialogButtonBox>(&dialog, "buttonBox");
};

} // namespace

TEST_F(ProfileSettingsDialog, KeepsAllDigitsOfWhatWasNotEditedAndResets)
{
    // The map sorts by key, so the rows are ResolutionBandwidth, SweepTime and Unheard, followed
    // by a blank one. The cells show six significant digits: 1234567 appears as 1.23457e+06, and
    // reading that text back would give 1234570.
    const Settings settings = {{"ResolutionBandwidth", 4}, {"SweepTime", 1234567}, {"Unheard", 0.12345678f}};
    for (auto setting = settings.begin(); setting != settings.end(); ++setting)
        profile.updateSetting(setting.key(), setting.value());
    dialog.setProfile(&profile);
    EXPECT_EQ(columnTexts(table, 1), QStringList({"4", "1.23457e+06", "0.123457", ""}));

    // The spin box cannot hold this value.
    confirmCell(doubleClickCell(table, 1, 1));
    EXPECT_EQ(dialog.getValues(), settings);

    confirmCell(beginTyping(table, 1, 1, "250"));
    // A row without a name is left out of the values, although its value cell is still filled.
    table->item(2, 0)->setText("");
    EXPECT_EQ(dialog.getValues(), Settings({{"ResolutionBandwidth", 4}, {"SweepTime", 250}}));

    click(buttons->button(QDialogButtonBox::Reset));
    EXPECT_EQ(dialog.getValues(), settings);

    dialog.setProfile(nullptr);
    EXPECT_EQ(buttons->standardButtons(), QDialogButtonBox::Close);
    EXPECT_TRUE(dialog.getValues().isEmpty());
}

TEST_F(ProfileSettingsDialog, OffersTheVariablesOfTheFamily)
{
    // The profile names no device yet, so the default family decides. Once the profile has a
    // device of its own, that one wins over the NF default, which is still set.
    dialog.setDefaultFamily(MarviloxDeviceType::NF);
    dialog.setProfile(&profile);
    EXPECT_TRUE(offeredNames().contains("Sensor"));

    profile.setValidDevice(MarviloxDeviceType::HF);
    dialog.setProfile(&profile);
    const QStringList names = offeredNames();
    EXPECT_TRUE(names.contains("Sampletime"));
    for (const char *name : {"Sensor", "StartFrequency", "ResolutionBandwidth"})
        EXPECT_FALSE(names.contains(name)) << name;
}

TEST_F(ProfileSettingsDialog, NamesItselfAndItsColumnsAndCountsInWholeNumbers)
{
    profile.setValidDevice(MarviloxDeviceType::HF);
    profile.updateSetting("SweepFrequencyPoints", 301);
    dialog.setProfile(&profile);
    EXPECT_EQ(dialog.windowTitle(), "Advanced Device Settings");
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "Setting");
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "Value");
    auto *points = qobject_cast<QDoubleSpinBox *>(doubleClickCell(table, 0, 1));
    ASSERT_TRUE(points);
    EXPECT_EQ(points->decimals(), 0);
    EXPECT_EQ(points->text(), "301");
}

// A cell drawn as a drop-down list opens as one: at a click, and with F4 or Alt+Down.
TEST_F(ProfileSettingsDialog, OpensTheListOfACellDrawnAsADropDown)
{
    profile.setValidDevice(MarviloxDeviceType::HF);
    profile.updateSetting("ResolutionBandwidth", 4);
    dialog.setProfile(&profile);
    showActive(&dialog);
    const QModelIndex value = table->model()->index(0, 1);
    // Looked up at each call, since closing an editor removes it and the next opening makes a new
    // one. Null means that the cell is not being edited.
    const auto shownList = [&] { return qobject_cast<QComboBox *>(table->indexWidget(value)); };
    const auto listIsOpen = [&] {
        const QComboBox *list = shownList();
        return list && list->view()->isVisible();
    };
    // The popup is hidden first, so that Escape goes to the combo box and ends the editing of the
    // cell. The editor is removed later, through the event loop, hence the wait after each call.
    const auto closeList = [&] {
        shownList()->hidePopup();
        QTest::keyClick(shownList(), Qt::Key_Escape);
    };

    clickCell(table, value);
    ASSERT_TRUE(eventually(listIsOpen));
    EXPECT_EQ(shownList()->currentText(), "100 kHz");
    closeList();
    ASSERT_TRUE(eventually([&] { return !shownList(); }));

    for (const auto &[key, modifiers] : {std::pair{Qt::Key_F4, Qt::NoModifier}, {Qt::Key_Down, Qt::AltModifier}}) {
        table->setFocus();
        table->setCurrentIndex(value);
        QTest::keyClick(table, key, modifiers);
        ASSERT_TRUE(eventually(listIsOpen)) << key;
        closeList();
        ASSERT_TRUE(eventually([&] { return !shownList(); })) << key;
    }
}

TEST(ChannelGroupDialog, FillsInDefaultsAndReturnsWhatWasTyped)
{
    ZChannelGroupDialog dialog;
    Definition colored = FiveChannels;
    colored.insert("color", "#ff0000");
    dialog.setChannelGroups({{{"count", "9"}}, Definition(), colored});
    showActive(&dialog);
    auto *table = child<QTableWidget>(&dialog, "tableWidget");

    // Removes the empty middle group, which moves the coloured one up to row 1. Row 2 is then the
    // blank row, where typing starts a new group. Its step is still in an open editor when Apply
    // is clicked and has to be taken over too.
    clickCell(table, table->model()->index(1, 2));
    click(child(&dialog, "buttonDeleteGroup"));
    typeRow(table, 2, {"935", "abc", "200", "-50", "7"});
    beginTyping(table, 2, 5, "2");
    click(child(&dialog, "buttonApply"));

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Missing fields get defaults, bare numbers get MHz for the start and kHz for width and space,
    // "abc" counts as 0, and the "color" key is not returned.
    const Definitions expected = {
        {{"start", "1"}, {"count", 9}, {"width", "100 kHz"}, {"space", "0 Hz"}, {"first", 1}, {"step", 1}},
        FiveChannels,
        {{"start", "935 MHz"}, {"count", 0}, {"width", "200 kHz"}, {"space", "-50 kHz"}, {"first", 7}, {"step", 2}},
    };
    EXPECT_EQ(dialog.channelGroups(), expected);
}

TEST(ChannelInfoEditDialog, AnUntouchedFormChangesNothing)
{
    const struct
    {
        ZChannelInfo::RangeType type;
        const char *shownAs;
    } cases[] = {{ZChannelInfo::Direction, "radioTypeGeneric"},
                 {ZChannelInfo::Provider, "radioTypeProvider"},
                 {ZChannelInfo::ExpandedChannel, "radioTypeChannel"}};
    ZChannelInfoEditDialog dialog;
    for (const auto &c : cases) {
        // Values that a form could round or lose: a fraction of a hertz, a colour with an alpha
        // part, and channel groups.
        ZChannelInfo entry(nullptr, c.type, ZFrequency("16.7 Hz"), ZFrequency("40 GHz"), "Wide", true);
        entry.setData(ZChannelInfo::ColorColumn, "#80ff0000");
        entry.setChannelDefinitions({FiveChannels});
        const ZChannelInfo before(entry);

        dialog.setChannelInfoData(&entry);
        EXPECT_TRUE(child<QRadioButton>(&dialog, c.shownAs)->isChecked()) << c.shownAs;
        dialog.updateChannelInfo(&entry);
        EXPECT_TRUE(entry == before) << c.shownAs;
    }

    dialog.setChannelInfoData(nullptr);
    EXPECT_FALSE(child(&dialog, "buttonApplyChanges")->isEnabled());
    EXPECT_TRUE(child(&dialog, "buttonDiscardChanges")->isEnabled());
}

TEST(ChannelInfoEditDialog, WritesTheEdits)
{
    ZChannelInfo entry(nullptr, ZChannelInfo::Direction, ZFrequency("50 Hz"), ZFrequency("1 MHz"), "Old", true);
    entry.setData(ZChannelInfo::ColorColumn, "red");
    entry.setChannelDefinitions({FiveChannels});
    ZChannelInfoEditDialog dialog;
    dialog.setChannelInfoData(&entry);
    showActive(&dialog);

    // The label has the focus when the dialog opens, with its text selected, so typing replaces
    // "Old" instead of adding to it.
    QTest::keyClicks(dialog.focusWidget(), "New");
    child<ZFrequencyWidget>(&dialog, "editStop")->setFrequency(ZFrequency("2 MHz"));
    click(child(&dialog, "radioTypeProvider"));
    click(child(&dialog, "buttonClearColor"));
    ModalResponder user;
    // Queued before the click, because the modal dialog blocks the click until it is closed. The
    // groups are emptied before Cancel, so that a cancelled edit that was taken over would show in
    // the comparison.
    user.operates<ZChannelGroupDialog>([](auto *groups) {
        groups->setChannelGroups({});
        click(child(groups, "buttonCancel"));
    });
    click(child(&dialog, "buttonEditChannels"));
    dialog.updateChannelInfo(&entry);

    ZChannelInfo expected(nullptr, ZChannelInfo::Provider, ZFrequency("50 Hz"), ZFrequency("2 MHz"), "New", true);
    expected.setChannelDefinitions({FiveChannels});
    EXPECT_TRUE(entry == expected);
}
