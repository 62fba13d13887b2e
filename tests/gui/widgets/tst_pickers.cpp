/*
 * Tests the widgets with which a user picks a profile, an entry of a tree or a file. The profile
 * tests share a fixture that writes small XML files, registers them in the global data manager and
 * loads a tree from it. They compare the tree as a one-line outline and collect the reported
 * selections as ids. After a change to the registry a test has to reload the tree itself, and one
 * leaves this out on purpose to click on an entry whose profile is gone.
 */
#include "core/types/zsettings.h"
#include "data/registry/zdatamanager.h"
#include "gui/widgets/pickers/zlineeditfilebrowser.h"
#include "gui/widgets/pickers/zprofiletreewidget.h"
#include "gui/widgets/pickers/ztreecombobox.h"
#include "tests/support/logcapture.h"
#include "tests/support/modalresponder.h"
#include "tests/support/widgettest.h"

#include <QListWidget>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>

namespace {

class ProfileTree : public testing::Test
{
protected:
    ProfileTree()
    {
        // The registry is a singleton, so profiles from an earlier test would otherwise turn up in
        // this tree.
        registry->clearProfiles();
        add("wlan", "<label>Wi-Fi</label><label lang='de'>Funknetz</label><description>2.4 GHz</description>"
                    "<group>x-radio</group><validdevice>hf</validdevice>");
        add("gsm", "<label>GSM</label><group>x-radio</group><validdevice>hf</validdevice>");
        add("secret", "<label>Secret</label><group hide='1'>x-radio</group>");
        // The group is itself a profile and is added after its members, so the tree cannot rely on
        // meeting a group first. It names no device and therefore passes either device filter.
        add("x-radio", "<label>Radio</label>");
        add("mains", "<label>Mains</label><validdevice>nf</validdevice>");
        tree.reloadProfiles(registry);
        // Connected after the first load, so the list holds nothing from the construction of the
        // tree.
        QObject::connect(&tree, &ZProfileTreeWidget::profileSelected,
                         [this](ZProfile *profile) { selections << (profile ? profile->id() : "none"); });
    }

    void add(const QString &id, const QString &content)
    {
        const QString xml = QString("<profile id='%1'>%2</profile>").arg(id, content);
        ASSERT_TRUE(registry->addProfileFile(writeFile(id + ".profile", xml.toUtf8()), ZProfile::UserProfile));
    }

    /// The labels, with children in brackets.
    QString outline(const QTreeWidgetItem *parent = nullptr) const
    {
        // Null stands for the invisible root, so a call without argument covers the whole tree. A
        // group with two members reads "Radio[GSM Wi-Fi]".
        parent = parent ? parent : tree.invisibleRootItem();
        QStringList entries;
        for (int i = 0; i < parent->childCount(); ++i) {
            const QTreeWidgetItem *item = parent->child(i);
            entries << item->text(0) + (item->childCount() ? "[" + outline(item) + "]" : QString());
        }
        return entries.join(' ');
    }

    void clickOn(const QString &label)
    {
        // Entries in a collapsed branch have no visible rectangle to click on.
        tree.expandAll();
        const auto found = tree.findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(found.first()).center());
    }

    ZDataManager *const registry = ZDataManager::instance();
    ZProfileTreeWidget tree;
    QStringList selections;
};

} // namespace

TEST_F(ProfileTree, FollowsFilterHiddenFlagAndLanguage)
{
    EXPECT_EQ(outline(), "Mains Radio[GSM Wi-Fi]");
    tree.setDeviceFilter(MarviloxDeviceType::NF);
    EXPECT_EQ(outline(), "Mains Radio");
    tree.setDeviceFilter(MarviloxDeviceType::HF);
    // Secret appears although it names no device, while Mains is left out because it is valid for
    // nf alone.
    tree.showHiddenProfiles(true);
    EXPECT_EQ(outline(), "Radio[GSM Secret Wi-Fi]");

    tree.setCurrentProfile(registry->getProfileForId("wlan"), false);
    // The German label moves the profile ahead of GSM, since entries are sorted by label. The
    // selection made silently before has to survive this, still without a report.
    ZSettings::setValue("Application/locale", "de_DE");
    sendLanguageChange(&tree);
    EXPECT_EQ(outline(), "Radio[Funknetz GSM Secret]");
    EXPECT_EQ(tree.currentItem()->toolTip(0), "2.4 GHz");
    EXPECT_EQ(selections, QStringList());
    // Removes the locale again so that it does not affect later tests.
    ZSettings::clearSettings();
}

TEST_F(ProfileTree, PlacesDeepChainsAndTheMembersOfAGroupThatIsGoneAndLeavesOutCycles)
{
    // Builds a chain from a up to h in which each profile names the next letter as its group, so
    // members are added before their groups. The cast to char is needed because id + 1 is an int
    // and would be inserted as a number.
    for (char id = 'a'; id < 'h'; ++id)
        add(QChar(id), QString("<label>%1</label><group>%2</group>").arg(id).arg(char(id + 1)));
    add("h", "<label>h</label><group>mains</group>");
    // These two name each other, so neither can be reached from the top. Both are left out, with
    // one warning each.
    add("hen", "<group>egg</group>");
    add("egg", "<group>hen</group>");
    // Its group's file was deleted, or it names its group with a slip: it can still be chosen, with its member.
    add("roof", "<label>Roof</label><group>x-radoi</group>");
    add("mast", "<label>Mast</label><group>roof</group>");

    const LogCapture log;
    tree.reloadProfiles(registry);
    EXPECT_EQ(outline(), "Mains[h[g[f[e[d[c[b[a]]]]]]]] Radio[GSM Wi-Fi] Roof[Mast]");
    EXPECT_EQ(log.warnings(), (QStringList{"group egg for hen not found!", "group hen for egg not found!"}));
}

TEST_F(ProfileTree, KeepsItsSelectionWhenProfilesAreReplacedOrDeleted)
{
    showActive(&tree);
    clickOn("GSM");
    add("gsm", "<label>GSM 900</label>");
    tree.reloadProfiles(registry);
    // The id now belongs to a new object, and the selection must point to that one. Selecting it
    // again below adds no report.
    EXPECT_EQ(tree.selectedProfile(), registry->getProfileForId("gsm"));
    tree.setCurrentProfile(tree.selectedProfile());

    ZProfile *mains = registry->getProfileForId("mains");
    // Removing hands the profile back to the caller, who deletes it. The tree is not reloaded, so
    // its entry for Mains remains and a click on it must not reach the deleted object.
    registry->removeProfile(mains);
    delete mains;
    clickOn("Mains");
    EXPECT_EQ(tree.selectedProfile(), nullptr);
    tree.showHiddenProfiles(true);
    clickOn("Radio");
    // A click on the empty area below the entries clears the selection, which is reported as a
    // null profile.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.viewport()->rect().bottomRight() - QPoint(5, 5));
    EXPECT_EQ(selections, (QStringList{"gsm", "x-radio", "none"}));
}

TEST(TreeComboBox, AnExpanderOpensItsBranchAndKeepsThePopup)
{
    QStandardItemModel model;
    auto *branch = new QStandardItem("Branch");
    branch->appendRow(new QStandardItem("Leaf"));
    model.appendRow(branch);
    ZTreeComboBox box;
    box.setModel(&model);
    showActive(&box);

    box.showPopup();
    auto *view = static_cast<QTreeView *>(box.view());
    const QRect entry = view->visualRect(branch->index());
    // The entry's rectangle starts after the indentation, so half its left edge lies on the
    // expander.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(entry.left() / 2, entry.center().y()));
    EXPECT_TRUE(view->isExpanded(branch->index()));
    // A combo box closes its popup after a click in it. The first request after an expander was
    // pressed must therefore be ignored, and the next one obeyed.
    box.hidePopup();
    EXPECT_TRUE(view->isVisible());
    box.hidePopup();
    EXPECT_FALSE(view->isVisible());

    EXPECT_FALSE(box.findModelItem("leaf").isValid());
    // Takes a model index because a row number alone could not name an entry inside a branch.
    box.setCurrentIndex(box.findModelItem("Leaf"));
    EXPECT_EQ(box.currentText(), "Leaf");
}

TEST(FileBrowser, EditsACellThroughTheFileDialog)
{
    const QString sound = writeFile("alarm.wav", "");
    QListWidget list;
    // The view does not take ownership of its delegate, so the list is also passed as its parent.
    list.setItemDelegate(new ZLineEditFileBrowserDelegate(&list));
    auto *item = new QListWidgetItem("old.wav", &list);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    showActive(&list);
    list.editItem(item);
    auto *editor = list.findChild<ZLineEditFileBrowser *>();
    ASSERT_TRUE(editor);

    ModalResponder user;
    // The answers are used in order: the first dialog is cancelled and must leave the text alone,
    // the second returns the file.
    user.cancels().choosesFile(sound);
    click(editor->findChild<QToolButton *>());
    EXPECT_EQ(editor->text(), "old.wav");
    click(editor->findChild<QToolButton *>());
    // The key goes to the focus proxy, the part of the composite editor that receives the typing.
    QTest::keyClick(editor->focusProxy(), Qt::Key_Return);
    EXPECT_TRUE(eventually([&] { return item->text() == sound; }));
}
