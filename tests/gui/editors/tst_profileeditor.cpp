/*
 * Runs the simple profile editor window against profile files on disk and checks both what the
 * window shows and what the registry and the files hold afterwards. A test writes profiles into
 * the shipped or the user folder, calls open(), picks one in the tree and edits it through the
 * window's controls. Answers to modal boxes and dialogs are queued in the shared responder before
 * the action that raises them, since that action returns only after they are closed. storedPlan()
 * reads the saved state and previewedPlan() the one being edited, so the two together show when a
 * change is written.
 */
#include "core/util/zfileutil.h"
#include "data/channels/zchannelinfo.h"
#include "graphics/views/spectrum/zgraphicschannelwidget.h"
#include "graphics/views/spectrum/zgraphicsspectrumscene.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"
#include "gui/editors/profiles/zchannelgroupdialog.h"
#include "gui/editors/profiles/zchannelinfoeditdialog.h"
#include "gui/editors/profiles/zprofilesettingsdialog.h"
#include "gui/editors/profiles/zsimpleprofileeditorwindow.h"
#include "gui/widgets/frequency/zfrequencyinputwindow.h"
#include "gui/widgets/frequency/zfrequencywidget.h"
#include "gui/widgets/pickers/zprofiletreewidget.h"
#include "tests/data/registry/registryfixture.h"
#include "tests/gui/editors/cellediting.h"
#include "tests/support/modalresponder.h"
#include "tests/support/testutil.h"
#include "tests/support/textrecorder.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <optional>

namespace {

const QByteArray Band = "<validdevice>hf</validdevice><begin>880 MHz</begin><end>960 MHz</end>";

// The label is the id in upper case, so "gsm" is listed as "GSM" and a test can tell which of the
// two a text shows. Neither part is escaped, so both must be given as valid XML.
QByteArray profileXml(const QByteArray &id, const QByteArray &content)
{
    return "<profile id='" + id + "'><label>" + id.toUpper() + "</label>" + content + "</profile>";
}

QByteArray memberOf(const QByteArray &group)
{
    return Band + "<group>" + group + "</group>";
}

/// The labels of a plan: "A (B, C (D))".
QString outline(const ZChannelInfo &node)
{
    // A node without children gives its bare label. A root with an empty label gives " (GSM)",
    // whose leading space storedPlan() trims, so a stored plan is compared with an outer pair of
    // brackets and a previewed one without.
    QStringList children;
    for (int row = 0; row < node.childCount(); ++row)
        children.append(outline(*node.child(row)));
    return children.isEmpty() ? node.label() : node.label() + " (" + children.join(", ") + ')';
}

class ProfileEditor : public RegistryFixture
{
protected:
    ~ProfileEditor() override
    {
        // The window goes first, so that it does not live to see its profiles vanish. Both folders
        // outlast the fixture, and a file left in them would appear as a profile in the next test.
        window.reset();
        QDir(shippedFolder).removeRecursively();
        QDir(userFolder).removeRecursively();
    }

    QString ship(const QByteArray &id, const QByteArray &content) const
    {
        return writeFile(shippedFolder + '/' + id + ".profile", profileXml(id, content));
    }
    QString own(const QByteArray &id, const QByteArray &content) const
    {
        return writeFile(userFolder + '/' + id + ".profile", profileXml(id, content));
    }
    // Hidden files count too, so that a temporary file left behind by a save would show up in the
    // comparison. QDir sorts by name, which fixes the order of the list.
    QStringList userFiles() const { return QDir(userFolder).entryList(QDir::Files | QDir::Hidden); }
    ZProfile *stored(const QString &id) const { return registry->getProfileForId(id); }
    QString storedPlan(const QString &id) const
    {
        ZChannelInfo root;
        ZChannelInfo::fromProfile(stored(id), &root, true, true);
        return outline(root).trimmed();
    }

    void open()
    {
        window = std::make_unique<ZSimpleProfileEditorWindow>();
        showActive(window.get());
    }

    /// A control, once the window takes input again.
    template <typename T = QWidget>
    T *control(const char *name) const
    {
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // give one. After a timeout the failure is recorded and the control is used nevertheless.
        EXPECT_TRUE(eventually([this] { return window->isEnabled(); }));
        return child<T>(window.get(), name);
    }
    void press(const char *button) const { click(control(button)); }
    QString shownId() const { return child<QLineEdit>(window.get(), "editProfileID")->text(); }
    void rename(const QString &label) const { typeInto(control("editProfileName"), label); }
    void setFrequency(const char *field, const char *text) const
    {
        control<ZFrequencyWidget>(field)->setFrequency(ZFrequency(text));
    }

    void pick(const QString &id) const
    {
        auto *tree = control<ZProfileTreeWidget>("treeProfilesHF");
        // Searches the id column through the whole tree and stops at the first hit, so the size is
        // 1 or 0. The click then goes to column 0 of the row found. A failed ASSERT leaves only
        // this method; the test that called it runs on.
        const QModelIndexList found =
            tree->model()->match(tree->model()->index(0, ZProfileTreeWidget::IdColumn), Qt::DisplayRole, id, 1,
                                 Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << id;
        clickCell(tree, found.first().siblingAtColumn(0));
    }
    void pickEntry(const QString &label) const
    {
        // Labels need not be unique in a plan: the first match is clicked. A generated channel is
        // found by its number, such as "7".
        auto *tree = control<QTreeView>("treeOverlayData");
        const QModelIndexList found = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, label, 1,
                                                           Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << label;
        clickCell(tree, found.first());
    }
    void createEntry(const QString &label, const QStringList &group = {})
    {
        // With a group, the handler of the entry dialog opens the group dialog from within, so the
        // second handler runs while the first still waits. The group is typed into row 0 as start,
        // count, width, space, first and step. The new entry goes below the one picked in the
        // tree.
        user.operates<ZChannelInfoEditDialog>([=](auto *dialog) {
            typeInto(child(dialog, "editLabel"), label, Qt::Key_End);
            if (!group.isEmpty())
                click(child(dialog, "buttonEditChannels"));
            click(child(dialog, "buttonApplyChanges"));
        });
        if (!group.isEmpty()) {
            user.operates<ZChannelGroupDialog>([=](auto *dialog) {
                typeRow(child<QTableWidget>(dialog, "tableWidget"), 0, group);
                click(child(dialog, "buttonApply"));
            });
        }
        press("buttonCreateOverlay");
    }

    ZGraphicsSpectrumScene *scene() const
    {
        return static_cast<ZGraphicsSpectrumScene *>(child<QGraphicsView>(window.get(), "channelPreview")->scene());
    }
    QString previewedPlan() const { return outline(*scene()->spectrumWidget()->channelInfo()); }
    QString lastTitle() const { return user.boxes().isEmpty() ? QString() : user.boxes().last().title; }

    const QString shippedFolder = TestEnvironment::installedDataPath("profiles");
    const QString userFolder = ZStorageLocation::profilesPath(ZStorageLocation::UserStorage);
    ModalResponder user;
    std::unique_ptr<ZSimpleProfileEditorWindow> window;
};

} // namespace

TEST_F(ProfileEditor, EditsAShippedProfileInOneUserFileAndRestoresIt)
{
    const QString shippedFile = ship("gsm", Band);
    const QByteArray original = readFile(shippedFile);
    open();
    pick("gsm");
    // A shipped profile without a user file has nothing to delete; the button becomes usable once
    // a save has made one.
    EXPECT_FALSE(control("buttonDeleteProfile")->isEnabled());

    setFrequency("editProfileStopFreq", "970 MHz");
    control<QComboBox>("comboProfileRBW")->setCurrentText("1 MHz");
    // The name picked in the list is not the key that is stored: "Sampletime" is saved as
    // SweepTime, as the settings compared below show.
    user.operates<ZProfileSettingsDialog>([](auto *dialog) {
        auto *table = child<QTableWidget>(dialog, "tableSettings");
        auto *names = qobject_cast<QComboBox *>(doubleClickCell(table, 0, 0));
        names->setCurrentText("Sampletime");
        confirmCell(names);
        beginTyping(table, 0, 1, "250");
        click(child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Save));
    });
    press("buttonProfileSettings");
    createEntry("Downlink");
    pickEntry("Downlink");
    // Count 3 from number 10 in steps of 2 gives the channels 10, 12 and 14. They go below
    // Downlink, because it is picked.
    createEntry("Carrier", {"935", "3", "200", "0", "10", "2"});
    EXPECT_EQ(previewedPlan(), "GSM (Downlink (Carrier (10, 12, 14)))");

    press("buttonApplyChanges");
    createEntry("Uplink");
    press("buttonApplyChanges");

    EXPECT_EQ(userFiles(), QStringList("gsm.profile"));
    EXPECT_EQ(readFile(shippedFile), original);
    EXPECT_EQ(stored("gsm")->begin(), ZFrequency("880 MHz"));
    EXPECT_EQ(stored("gsm")->end(), ZFrequency("970 MHz"));
    // The bandwidth is stored as a position, 2 for 1 MHz, and not as a frequency.
    EXPECT_EQ(stored("gsm")->settings(), (QMap<QString, float>{{"ResolutionBandwidth", 2}, {"SweepTime", 250}}));
    EXPECT_EQ(storedPlan("gsm"), "(GSM (Downlink (Carrier (10, 12, 14)), Uplink))");

    EXPECT_EQ(control<QToolButton>("buttonDeleteProfile")->text(), "Restore Standard Profile");
    // With a shipped file beneath it, deleting means restoring: the user file goes, and the
    // registry returns to the shipped profile, whose flags are then StandardProfile alone.
    user.clicks(QMessageBox::Yes);
    press("buttonDeleteProfile");
    EXPECT_EQ(user.boxes().last().text, "Reset Profile 'GSM' to factory settings?");
    EXPECT_EQ(userFiles(), QStringList());
    EXPECT_EQ(stored("gsm")->flags(), ZProfile::StandardProfile);
    pick("gsm");
    EXPECT_EQ(control<ZFrequencyWidget>("editProfileStopFreq")->frequency(), ZFrequency("960 MHz"));
    EXPECT_EQ(previewedPlan(), "GSM");
}

TEST_F(ProfileEditor, SaysInThePreviewToPickAProfileUntilOneIsPicked)
{
    ship("a", "<label>A</label><begin>900 MHz</begin><end>1000 MHz</end>");
    const QString hint = "Pick a profile on the left to see its range and channels here";
    // A hint may be wrapped.
    const auto previewTexts = [this] { return TextRecorder(*scene()).texts().join(' ').simplified(); };
    open();
    EXPECT_TRUE(previewTexts().contains(hint)) << previewTexts();
    pick("a");
    ASSERT_EQ(shownId(), "a");
    EXPECT_FALSE(previewTexts().contains(hint)) << previewTexts();
}

TEST_F(ProfileEditor, KeepsWhatTheFormCannotShow)
{
    ship("gsm", Band);
    // Holds what the form cannot represent or could round: a group that does not exist, no device,
    // frequencies with unusual digits, a bandwidth position outside the list, and a range outside
    // the plan. Saving a new name must not lose them.
    own("odd", "<group>missing</group><description>Text</description><begin>16.7 Hz</begin><end>35000000123 Hz</end>"
               "<setting variable='ResolutionBandwidth'>99</setting>"
               "<overlaydata><mirror>1 GHz</mirror><comment>Note</comment>"
               "<Range label='Outside'><begin>40 GHz</begin><end>41 GHz</end></Range></overlaydata>");
    open();
    pick("gsm");
    window->setCurrentProfile("odd");
    window->setCurrentProfile("unknown");
    EXPECT_EQ(shownId(), "odd");
    // Going to the centre and span page and back converts the range twice. If that altered a
    // digit, the profile would count as modified and close() would ask; no answer is queued, and
    // the window has to close at once.
    auto *pages = control<QTabWidget>("frequencyContainer");
    pages->setCurrentIndex(1);
    pages->setCurrentIndex(0);
    QSignalSpy closed(window.get(), &ZSimpleProfileEditorWindow::closed);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(closed.size(), 1);

    // The closed window still exists and is shown again for a real edit. The name is the one thing
    // changed, so whatever else differs afterwards was lost by the save.
    window->show();
    rename("Renamed");
    press("buttonApplyChanges");
    const ZProfile *odd = stored("odd");
    EXPECT_EQ(odd->label(), "Renamed");
    EXPECT_EQ(odd->groupId(), "missing");
    EXPECT_EQ(odd->validDevice(), MarviloxDeviceType::Unknown);
    EXPECT_EQ(odd->begin().toString(), "16.7");
    EXPECT_EQ(odd->end().toString(), "35000000123");
    EXPECT_EQ(odd->settings().value("ResolutionBandwidth"), 99);
    EXPECT_EQ(odd->channelData().firstChildElement("Range").attribute("label"), "Outside");
    // Kept as written, and told each time that the file is read.
    const QStringList errors = takeErrors();
    EXPECT_FALSE(errors.isEmpty());
    for (const QString &error : errors)
        EXPECT_TRUE(error.endsWith("is read other than written: the range 'Outside' lies outside its channel plan, "
                                   "which spans 16.7 Hz to 35.000000123 GHz, and is left out."))
            << error.toStdString();
}

TEST_F(ProfileEditor, EditsAMirroredPlanAbove30GHzAndNotItsCopy)
{
    // The plan begins at 37000 MHz, and the mirror adds a copy 1260 MHz higher, at 38260 MHz.
    // Channel 1 begins with the plan and channel 2 one width of 28 MHz further, at 37028 MHz.
    own("link", "<begin>37 GHz</begin><end>38 GHz</end><overlaydata><mirror>1260 MHz</mirror>"
                "<channels width='28 MHz' count='2'/></overlaydata>");
    open();
    pick("link");
    createEntry("Site");
    press("buttonApplyChanges");

    ZChannelInfo root;
    ZChannelInfo::fromProfile(stored("link"), &root, true, true);
    // The copy comes first and the plan itself second. The new entry is child 0 of the plan, which
    // makes channel 2 its child 2. The ASSERTs guard these indexes.
    ASSERT_EQ(root.childCount(), 2);
    EXPECT_EQ(root.child(0)->beginFrequency(), ZFrequency("38260 MHz"));
    ASSERT_EQ(outline(*root.child(1)), "LINK (Site, 1, 2)");
    EXPECT_EQ(root.child(1)->child(2)->beginFrequency(), ZFrequency("37028 MHz"));
}

TEST_F(ProfileEditor, CenterAndSpanEditTheSameRange)
{
    // Position 0 is a real choice, "Full", and differs from a profile without the setting, which
    // is shown as "(unset)". Picking "(unset)" removes the setting, so the settings are empty
    // after the save.
    own("gsm", Band + "<setting variable='ResolutionBandwidth'>0</setting>");
    open();
    pick("gsm");
    EXPECT_EQ(control<QComboBox>("comboProfileRBW")->currentText(), "Full");
    control<QComboBox>("comboProfileRBW")->setCurrentText("(unset)");
    setFrequency("editProfileStartFreq", "900 MHz");
    // The unsaved range of 900 to 960 MHz has its centre at 930 MHz and a span of 60 MHz. A span
    // of 20 MHz then keeps the centre and gives 920 to 940 MHz.
    control<QTabWidget>("frequencyContainer")->setCurrentIndex(1);
    EXPECT_EQ(control<ZFrequencyWidget>("editProfileCenterFreq")->frequency(), ZFrequency("930 MHz"));
    EXPECT_EQ(control<ZFrequencyWidget>("editProfileSpanFreq")->frequency(), ZFrequency("60 MHz"));

    setFrequency("editProfileSpanFreq", "20 MHz");
    auto *tree = control<QTreeView>("treeOverlayData");
    EXPECT_TRUE(eventually([tree] { return columnTexts(tree, 3) == QStringList("940 MHz"); }));
    EXPECT_EQ(scene()->spectrumWidget()->graphMapping().start(), ZFrequency("920 MHz"));

    press("buttonApplyChanges");
    EXPECT_EQ(stored("gsm")->begin(), ZFrequency("920 MHz"));
    EXPECT_EQ(stored("gsm")->end(), ZFrequency("940 MHz"));
    EXPECT_TRUE(stored("gsm")->settings().isEmpty());
    EXPECT_TRUE(stored("gsm")->channelData().isNull());
}

TEST_F(ProfileEditor, EscapeAsksAndEnterAppliesTheChanges)
{
    own("a", Band);
    open();
    pick("a");
    rename("First");
    // Return takes the default button of the box, and the stored label shows that this is Apply.
    // isDone() proves that the box came up, for without it the window could have closed unasked.
    user.operates<QMessageBox>([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); });
    QTest::keyClick(control("editProfileName"), Qt::Key_Escape);
    EXPECT_TRUE(user.isDone());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(stored("a")->label(), "First");
}

TEST_F(ProfileEditor, ListsTheBandwidthsFromTheWidestAndStoresTheOneChosen)
{
    own("a", Band);
    open();
    pick("a");
    auto *bandwidths = control<QComboBox>("comboProfileRBW");
    QStringList texts;
    for (int index = 0; index < bandwidths->count(); ++index)
        texts << bandwidths->itemText(index);
    // The list is ordered by width and not by stored position: 120 kHz is item 8 here, counted
    // from 0, but is stored as 9. Storing the index of the item would therefore select another
    // bandwidth.
    EXPECT_EQ(texts.join(", "), "(unset), Full, 5 MHz, 3 MHz, 1500 kHz, 1 MHz, 300 kHz, 200 kHz, 120 kHz, 100 kHz, "
                                "30 kHz, 10 kHz, 9 kHz, 3 kHz, 1 kHz, 200 Hz");
    bandwidths->setCurrentText("120 kHz");
    press("buttonApplyChanges");
    // Position 9 of the analyser's table.
    EXPECT_EQ(stored("a")->settings().value("ResolutionBandwidth"), 9);
    pick("a");
    EXPECT_EQ(control<QComboBox>("comboProfileRBW")->currentText(), "120 kHz");
}

TEST_F(ProfileEditor, AsksBeforeLeavingChanges)
{
    own("a", Band);
    own("b", Band);
    open();
    pick("a");
    rename("First");

    // One Cancel is for leaving the profile and one for closing the window. Both must leave the
    // tree selection and the window as they are, with no closed signal.
    user.clicks(QMessageBox::Cancel).clicks(QMessageBox::Cancel);
    pick("b");
    // The question names the stored label A, not the edited one.
    EXPECT_EQ(user.boxes().last().text, "Profile A was modified, apply changes?");
    EXPECT_EQ(control<ZProfileTreeWidget>("treeProfilesHF")->selectedProfile()->id(), "a");
    QSignalSpy closed(window.get(), &ZSimpleProfileEditorWindow::closed);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(closed.size(), 0);

    user.clicks(QMessageBox::Apply);
    pick("b");
    EXPECT_EQ(shownId(), "b");
    EXPECT_EQ(stored("a")->label(), "First");

    rename("Second");
    press("buttonDiscardChanges");
    EXPECT_EQ(control<QLineEdit>("editProfileName")->text(), "B");

    rename("Second");
    user.clicks(QMessageBox::Discard);
    // Changing the page of the list leaves the profile as well, so it asks too. With nothing
    // picked on the other page, the form is empty and disabled.
    control<QTabWidget>("profileListContainer")->setCurrentIndex(1);
    EXPECT_EQ(shownId(), "");
    EXPECT_FALSE(control("mainArea")->isEnabled());
    EXPECT_EQ(stored("b")->label(), "B");
}

TEST_F(ProfileEditor, AFailedSaveKeepsTheFileAndTheEdits)
{
    const QString file = own("a", Band);
    open();
    pick("a");
    rename("Edited");
    {
        // Writes fail for as long as this object lives; the end of the block makes them work again
        // for the last save.
        const FullDisk fullDisk;
        // The failed save brings an error box and then a second one, where Cancel keeps the edits
        // in the form. The next pair is for close(): Apply is tried and fails with a box of its
        // own, and the window has to stay open.
        user.clicks().clicks(QMessageBox::Cancel);
        press("buttonApplyChanges");
        EXPECT_EQ(user.boxes().first().text, "Error while applying changes to profile a");

        user.clicks(QMessageBox::Apply).clicks();
        EXPECT_FALSE(window->close());
        EXPECT_EQ(lastTitle(), "Error while saving profile");
    }
    EXPECT_EQ(readFile(file), profileXml("a", Band));
    press("buttonApplyChanges");
    EXPECT_EQ(stored("a")->label(), "Edited");
}

TEST_F(ProfileEditor, ReportsAProfileWhoseFileIsGone)
{
    const QString file = own("a", Band);
    open();
    // The registry hears of it only through the event loop.
    QFile::remove(file);
    user.clicks();
    // Called directly, as pick() waits first and could let the registry notice the missing file.
    // Here the profile is still listed when its file cannot be found.
    window->setCurrentProfile("a");
    EXPECT_EQ(lastTitle(), "Profile not found");
    EXPECT_FALSE(control("mainArea")->isEnabled());
    EXPECT_TRUE(eventually([this] { return control<QTreeWidget>("treeProfilesHF")->topLevelItemCount() == 0; }));
}

// One edited by hand since it was read was refused without a word of what to mend.
TEST_F(ProfileEditor, SaysWhyTheFileOfAProfileCannotBeReadAnyMore)
{
    const QString file = QFileInfo(own("a", Band)).absoluteFilePath();
    open();
    // The text is 16 characters long and lacks the closing tag, so the error is placed just behind
    // it, at column 17.
    ZFileUtil::saveAtomically(file, "<profile id='a'>");
    user.clicks();
    window->setCurrentProfile("a");
    EXPECT_EQ(lastTitle(), "Profile failed to load");
    EXPECT_EQ(
        user.boxes().last().text,
        QString("Could not read definition file '%1' for profile 'a': unexpected end of file at line 1, column 17")
            .arg(file));
    EXPECT_FALSE(control("mainArea")->isEnabled());
    // The registry, which reads it again as it changes, says so too.
    EXPECT_TRUE(eventually([this] { return !errors.isEmpty(); }));
    EXPECT_EQ(takeErrors(), QStringList(QString("Could not create profile from file '%1': unexpected end of file at "
                                                "line 1, column 17")
                                            .arg(file)));
}

TEST_F(ProfileEditor, ShowsNoRefusedPlanAndSavesNothingOverIt)
{
    const QByteArray tooManyChannels = Band + "<overlaydata><channels count='100001'/></overlaydata>";
    const QString file = QFileInfo(own("a", Band)).absoluteFilePath();
    open();
    pick("a");
    rename("Edited");

    // Replaced behind the editor's back: the registry keeps what it had, and refuses the new content.
    const QByteArray refused = profileXml("a", tooManyChannels);
    ZFileUtil::saveAtomically(file, refused);
    // Waited for, so that the save meets a registry that already knows of the refusal. stored("a")
    // still gives the profile as first read.
    ASSERT_TRUE(eventually([this] { return registry->wasRefused(stored("a")->source()); }));
    EXPECT_EQ(takeErrors(), QStringList("The channel plan of the profile file '" + file
                                        + "' is refused. Its channel groups make more than 100000 channels."));
    QString informed;
    user.operates<QMessageBox>([&informed](QMessageBox *box) {
        informed = box->informativeText();
        box->accept();
    });
    user.clicks(QMessageBox::Cancel);
    press("buttonApplyChanges");
    EXPECT_EQ(informed, "The file '" + file + "' was refused when it was read, and is not written over.");
    EXPECT_EQ(readFile(file), refused);

    // Discarding reads the file again and meets the refusal, so there is no profile left to show
    // and the form is disabled.
    user.clicks();
    press("buttonDiscardChanges");
    EXPECT_EQ(user.boxes().last().text, "The channel plan of definition file '" + file
                                            + "' for profile 'a' is refused. Its channel groups make more than "
                                              "100000 channels.");
    EXPECT_FALSE(control("mainArea")->isEnabled());

    const QString outside = writeFile("big.profile", profileXml("big", tooManyChannels));
    user.choosesFile(outside).clicks();
    press("buttonImportProfile");
    EXPECT_EQ(user.boxes().last().text, "The channel plan of the profile file " + outside
                                            + " is refused. Its channel groups make more than 100000 channels.");
    EXPECT_EQ(userFiles(), QStringList("a.profile"));
    EXPECT_EQ(readFile(file), refused);
}

TEST_F(ProfileEditor, ANumberTypedWithoutAUnitIsInTheUnitShownBesideIt)
{
    // Opens the popup of a field by a click and types into it: Ctrl+A selects the old number so
    // that it is replaced, and a unit key is pressed only if one is given. isDone() makes sure
    // that the popup really opened.
    const auto typeInPopup = [this](const char *field, const QString &number, std::optional<Qt::Key> unitKey = {}) {
        user.operates<ZFrequencyInputWindow>([number, unitKey](auto *popup) {
            QWidget *entry = child(popup, "editFrequency");
            QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(entry, number);
            if (unitKey)
                QTest::keyClick(entry, *unitKey);
            click(child(popup, "buttonOK"));
        });
        click(control(field));
        EXPECT_TRUE(user.isDone());
    };

    own("a", "<validdevice>hf</validdevice><begin>0 Hz</begin><end>1 GHz</end>");
    own("n", "<validdevice>nf</validdevice><begin>0 Hz</begin><end>400 kHz</end>");
    open();
    pick("a");
    EXPECT_EQ(control<ZFrequencyWidget>("editProfileStartFreq")->unit(), ZFrequency::MHz);
    typeInPopup("editProfileStartFreq", "800");
    EXPECT_EQ(control<ZFrequencyWidget>("editProfileStartFreq")->frequency(), ZFrequency(800, ZFrequency::MHz));
    EXPECT_EQ(control<ZFrequencyWidget>("editProfileStartFreq")->unit(), ZFrequency::MHz);

    // A unit that the user picks stays, also for the next profile.
    typeInPopup("editProfileStopFreq", "2.5", Qt::Key_G);
    EXPECT_EQ(control<ZFrequencyWidget>("editProfileStopFreq")->frequency(), ZFrequency(2500, ZFrequency::MHz));
    user.clicks(QMessageBox::Apply);
    control<QTabWidget>("profileListContainer")->setCurrentIndex(1);
    // pick() searches only the HF tree, so the same search is made here in the NF one.
    auto *lowFrequency = control<ZProfileTreeWidget>("treeProfilesNF");
    const QModelIndexList found =
        lowFrequency->model()->match(lowFrequency->model()->index(0, ZProfileTreeWidget::IdColumn), Qt::DisplayRole,
                                     "n", 1, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    clickCell(lowFrequency, found.first().siblingAtColumn(0));
    ASSERT_EQ(shownId(), "n");
    EXPECT_EQ(stored("a")->begin(), ZFrequency(800, ZFrequency::MHz));
    EXPECT_EQ(stored("a")->end(), ZFrequency(2500, ZFrequency::MHz));
    // The start field, whose unit was not picked, changes from MHz to kHz with the NF profile,
    // while the stop field keeps the GHz picked by key. A bare "50" is therefore 50 kHz.
    EXPECT_EQ(control<ZFrequencyWidget>("editProfileStartFreq")->unit(), ZFrequency::kHz);
    EXPECT_EQ(control<ZFrequencyWidget>("editProfileStopFreq")->unit(), ZFrequency::GHz);
    typeInPopup("editProfileStartFreq", "50");
    EXPECT_EQ(control<ZFrequencyWidget>("editProfileStartFreq")->frequency(), ZFrequency(50, ZFrequency::kHz));
}

TEST_F(ProfileEditor, CreatesProfilesBelowTheShownOne)
{
    open();
    control<QTabWidget>("profileListContainer")->setCurrentIndex(1);
    // The id is made from the name in lower case, without digits and with an underscore between
    // words, so "Band 3 (LTE)" becomes band_lte. "band-lte" gives the same id, which is taken, and
    // gets _1. Nothing is left of "50", so it falls back to "profile". Each new profile is shown
    // after its creation and is thus the group of the next.
    const struct
    {
        const char *name;
        const char *id;
        const char *group;
    } cases[] = {
        {"Band 3 (LTE)", "band_lte", ""}, {"band-lte", "band_lte_1", "band_lte"}, {"50", "profile", "band_lte_1"}};
    for (const auto &c : cases) {
        user.enters(c.name);
        press("buttonCreateProfile");
        ASSERT_EQ(shownId(), c.id);
        EXPECT_EQ(stored(c.id)->label(), c.name);
        EXPECT_EQ(stored(c.id)->groupId(), c.group);
        EXPECT_EQ(stored(c.id)->validDevice(), MarviloxDeviceType::NF);
    }
    EXPECT_EQ(control<ZProfileTreeWidget>("treeProfilesNF")->selectedProfile()->id(), "profile");
    EXPECT_EQ(control<QComboBox>("comboProfileRBW")->itemText(1), "10 MHz");
}

TEST_F(ProfileEditor, GroupsFormNoCycleAndOutliveADeletedGroup)
{
    ship("default_hf", Band);
    ship("mains", "<validdevice>nf</validdevice>");
    own("top", Band);
    own("middle", memberOf("top"));
    own("leaf", memberOf("middle"));
    open();
    pick("middle");
    auto *groups = control<QComboBox>("comboProfileGroup");
    // Left out are middle itself and its member leaf, since either would close a cycle, and mains,
    // which is of another device family.
    EXPECT_EQ(columnTexts(groups->view(), 0), QStringList({"DEFAULT_HF", "TOP"}));
    EXPECT_EQ(groups->currentText(), "TOP");

    user.clicks(QMessageBox::Yes);
    press("buttonDeleteProfile");
    EXPECT_EQ(userFiles(), QStringList({"leaf.profile", "top.profile"}));
    // The group of the deleted profile is shown next, and leaf, whose file named middle as its
    // group, moves up to TOP.
    EXPECT_EQ(shownId(), "top");

    pick("leaf");
    EXPECT_EQ(groups->currentText(), "TOP");
    groups->setCurrentText("DEFAULT_HF");
    press("buttonApplyChanges");
    // The default group is stored as no group at all.
    EXPECT_EQ(stored("leaf")->groupId(), "");
}

TEST_F(ProfileEditor, ImportsIntoTheUsersFolderAndOverwritesNothing)
{
    const QString inUserFolder = own("a", Band);
    // A folder beside the user folder whose path begins with the same text: comparing paths by
    // prefix alone would take it for the user folder.
    const QString beside = writeFile(userFolder + "_old/b.profile", profileXml("b", memberOf("missing")));
    open();
    // A leading dot and the slashes of an id become underscores in the file name, so "../../evil"
    // is stored as "_._.._evil.profile" inside the user folder, while the id stays. The id a is
    // taken, so that import becomes a_1. The group "missing" of b does not exist and is dropped.
    const struct
    {
        QString file;
        const char *id;
        const char *storedAs;
    } cases[] = {{writeFile("evil.profile", profileXml("../../evil", Band)), "../../evil", "_._.._evil.profile"},
                 {inUserFolder, "a_1", "a_1.profile"},
                 {beside, "b", "b.profile"}};
    for (const auto &c : cases) {
        const QByteArray before = readFile(c.file);
        user.choosesFile(c.file).clicks();
        press("buttonImportProfile");
        EXPECT_EQ(lastTitle(), "Profile Imported");
        ASSERT_EQ(shownId(), c.id);
        EXPECT_EQ(stored(c.id)->source(), userFolder + '/' + c.storedAs);
        EXPECT_EQ(stored(c.id)->groupId(), "");
        EXPECT_EQ(readFile(c.file), before);
    }

    // Each refusal says why, where it said only that the file could not be imported.
    const struct
    {
        const char *file;
        const char *text;
        const char *why;
    } refused[] = {
        {"broken.profile", "<profile id='c'>", "unexpected end of file at line 1, column 17"},
        {"other.profile", "<limits><limit name='x'/></limits>", "it holds no <profile> element with an id of its own"},
        {"nameless.profile", "<profile label='d'/>", "it holds no <profile> element with an id of its own"},
    };
    for (const auto &c : refused) {
        const QString path = writeFile(c.file, c.text);
        user.choosesFile(path).clicks();
        press("buttonImportProfile");
        EXPECT_EQ(lastTitle(), "Import Error");
        EXPECT_EQ(user.boxes().last().text, QString("Could not import profile from file %1: %2").arg(path, c.why));
    }
    EXPECT_EQ(userFiles().size(), 4);
}

TEST_F(ProfileEditor, ExportsTheStoredState)
{
    own("a", Band);
    open();
    pick("a");
    // Discard exports the stored label A and drops the edit, so the second round edits the profile
    // anew. Apply saves first and exports "Edited". The last click closes the box that reports the
    // export.
    for (const auto &[answer, label] :
         {std::pair(QMessageBox::Discard, "A"), std::pair(QMessageBox::Apply, "Edited")}) {
        rename("Edited");
        user.clicks(answer).choosesFile("exported.profile").clicks();
        press("buttonExportProfile");
        EXPECT_EQ(lastTitle(), "Profile Exported");
        EXPECT_EQ(ZProfile(readFile("exported.profile")).label(), label);
    }
}

TEST_F(ProfileEditor, OverlayButtonsFollowTheEntry)
{
    own("gsm",
        Band
            + "<overlaydata><channels width='1 MHz' first='7'/><Range label='Up'><begin>890</begin><end>915</end>"
              "<Range label='Inner'><begin>890</begin><end>900</end></Range></Range>"
              "<Range label='Down'><begin>935</begin><end>960</end></Range></overlaydata>");
    open();
    pick("gsm");
    const struct
    {
        const char *entry;
        bool canCreate;
        bool canEdit;
        const char *groupButton;
    } cases[] = {{"GSM", true, false, "Edit Channelgroups"},
                 {"Up", true, true, "Create Channelgroups"},
                 {"7", false, false, "Edit Channelgroups"}};
    // The plan itself can be extended but not edited or deleted, a range allows all three, and a
    // generated channel none of them. The group button offers to create for Up, which has no
    // channel groups yet.
    for (const auto &c : cases) {
        pickEntry(c.entry);
        EXPECT_EQ(control("buttonCreateOverlay")->isEnabled(), c.canCreate) << c.entry;
        EXPECT_EQ(control("buttonEditOverlay")->isEnabled(), c.canEdit) << c.entry;
        EXPECT_EQ(control("buttonDeleteOverlay")->isEnabled(), c.canEdit) << c.entry;
        EXPECT_EQ(control<QToolButton>("buttonEditAutoChannels")->text(), c.groupButton) << c.entry;
    }

    // Channel 7 is still picked, and the button opens the group that it came from. Count 2 from
    // number 7 gives 7 and 8. Deleting Up afterwards takes its Inner along.
    user.operates<ZChannelGroupDialog>([](auto *dialog) {
        beginTyping(child<QTableWidget>(dialog, "tableWidget"), 0, 1, "2");
        click(child(dialog, "buttonApply"));
    });
    press("buttonEditAutoChannels");
    pickEntry("Up");
    press("buttonDeleteOverlay");
    EXPECT_EQ(previewedPlan(), "GSM (7, 8, Down)");

    // Yes confirms the clearing and Apply answers the close. Clearing removes the ranges, but
    // keeps the channels made by the group.
    user.clicks(QMessageBox::Yes).clicks(QMessageBox::Apply);
    press("buttonClearOverlay");
    EXPECT_TRUE(window->close());
    EXPECT_EQ(storedPlan("gsm"), "(GSM (7, 8))");
}

TEST_F(ProfileEditor, AnEfisListShowsInThePreview)
{
    own("gsm", Band + "<overlaydata><Range label='Old'><begin>880</begin><end>881</end></Range></overlaydata>");
    // A row has ten fields between semicolons: the second is the range, the fifth the label, and
    // the sixth and seventh the first and last day of validity. The distant last day keeps the row
    // valid when the test runs.
    const QString list = writeFile("efis.csv", "no;920 - 940;;;Operator;2001-01-01;2999-12-31;;;\n");
    open();
    pick("gsm");
    const auto barsHeight = [this] {
        return scene()->spectrumWidget()->channelOverlayWidget()->displayRect().height();
    };
    const double heightBefore = barsHeight();

    // Yes replaces the plan and No adds to it. A list that cannot be parsed replaces nothing, even
    // after Yes: Old is still there in the next import.
    user.clicks(QMessageBox::Yes).choosesFile(writeFile("other.csv", "1;2;3\n")).clicks();
    press("buttonImportEFIS");
    EXPECT_EQ(lastTitle(), "Parse Error");
    user.clicks(QMessageBox::No).choosesFile(list);
    press("buttonImportEFIS");
    EXPECT_EQ(previewedPlan(), "GSM (Old, EFIS data (Operator))");
    EXPECT_GT(barsHeight(), heightBefore);

    user.clicks(QMessageBox::Yes).choosesFile(list);
    press("buttonImportEFIS");
    press("buttonApplyChanges");
    EXPECT_EQ(storedPlan("gsm"), "(GSM (EFIS data (Operator)))");

    // What is read other than written or left out is told in the box of the import, which replaces the plan.
    const auto importedBox = [&](const char *name, const QByteArray &text) {
        user.clicks(QMessageBox::Yes).choosesFile(writeFile(name, text)).clicks();
        press("buttonImportEFIS");
        return user.boxes().isEmpty() ? QString() : user.boxes().last().text;
    };
    const QByteArray kept = "no;920 - 940;;;Kept;2001-01-01;2999-12-31;;;\n";

    // A range read from what is no plain frequency is imported, and told.
    EXPECT_EQ(importedBox("slip.csv", "no;92O - 940;;;Slip;2001-01-01;2999-12-31;;;\n"),
              "A frequency of the EFIS list is no plain frequency and is read as well as it can be: Slip: 92O, read as "
              "0 Hz");
    EXPECT_EQ(user.boxes().last().title, "EFIS Import");
    EXPECT_EQ(previewedPlan(), "GSM (EFIS data (Slip))");

    // So is a row left out for a last day that is no date, which would pass for one whose validity has ended.
    EXPECT_EQ(importedBox("undated.csv", kept + "no;950 - 960;;;Undated;2001-01-01;2999-12-3l;;;\n"),
              "A row of the EFIS list has a last day of validity that is no date (yyyy-MM-dd), and is left out: "
              "Undated: 2999-12-3l");
    EXPECT_EQ(previewedPlan(), "GSM (EFIS data (Kept))");

    // And a row of too few fields, as the last of a list cut short.
    EXPECT_EQ(importedBox("cut.csv", kept + "no;950 - 960;;;Cut;2001-01-01;29\n"),
              "A row of the EFIS list has fewer than the ten fields that a row needs, as one cut short, and is left "
              "out: Cut (7 fields)");
    EXPECT_EQ(previewedPlan(), "GSM (EFIS data (Kept))");

    // And a row whose label holds a ";" inside quotes, which shifts its days of validity.
    EXPECT_EQ(importedBox("quoted.csv", kept + "no;950 - 960;;;\"A; B\";2001-01-01;2999-12-31;;;\n"),
              "A row of the EFIS list holds a \";\" inside double quotes, which splits its field, as the format has "
              "it, and shifts the fields after it: no;950 - 960;;;\"A; B\";2001-01-01;2999-12-31;;;");
    // The quoted label is split in two, which gives eleven fields and puts the first day where the
    // last is expected.
    EXPECT_EQ(previewedPlan(), "GSM (EFIS data (Kept))");

    // And a range written from its end, which is read from it.
    EXPECT_EQ(importedBox("reversed.csv", "no;960 - 950 MHz;;;Reversed;2001-01-01;2999-12-31;;;\n"),
              "A row of the EFIS list has a range whose end lies below its begin, which is read from its end: "
              "Reversed: 960 - 950 MHz");
    // The range is taken as 950 to 960 MHz and stays in the plan.
    EXPECT_EQ(previewedPlan(), "GSM (EFIS data (Reversed))");
}
