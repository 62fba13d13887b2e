/*
 * Drives the marker dialog as a user would and compares the marker list behind it, the signals it
 * emits and the setup files it writes with what is expected. The fixture holds a scene, the marker
 * list of that scene's spectrum widget, and a dialog that shows one row for each marker plus a
 * last row for adding the next. The tests operate controls found by object name, then read the
 * list back as short texts. Modal prompts block the call that opens them, so their answers are
 * queued in the responder beforehand.
 */
#include "core/processing/zsweepprocessor.h"
#include "data/markers/zspectrummarkerlist.h"
#include "graphics/views/spectrum/zgraphicsspectrumscene.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"
#include "gui/editors/markers/zmarkercontrol.h"
#include "gui/editors/markers/zmarkerdialog.h"
#include "gui/editors/markers/zmarkersetups.h"
#include "tests/support/modalresponder.h"
#include "tests/support/scripteddevice.h"
#include "tests/support/widgettest.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QInputDialog>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

using Marker = ZSpectrumMarker;

class MarkerEditor : public testing::Test
{
protected:
    // Both setup files lie on disk, where the next test would find them; removing them here also
    // covers a test that an ASSERT ended early.
    ~MarkerEditor() override
    {
        QFile::remove(ZMarkerSetups::userFile());
        QFile::remove(TestEnvironment::installedDataPath("markers.ini"));
    }

    void open()
    {
        dialog.setMarkerList(&list);
        showActive(&dialog);
    }

    int rowCount() const { return dialog.layout()->count(); }
    ZMarkerControl *row(int position) const
    {
        return qobject_cast<ZMarkerControl *>(dialog.layout()->itemAt(position)->widget());
    }
    // Adding a marker appends another such row, so the tests ask for this one again after each add
    // instead of keeping the pointer.
    ZMarkerControl *newRow() const { return row(rowCount() - 1); }

    void press(const char *button) { click(child(&dialog, button)); }

    // An uneditable combo box silently ignores a text it does not hold, hence the check first. A
    // failed ASSERT returns from this helper alone; the calling test goes on.
    static void choose(ZMarkerControl *row, const char *box, const QString &text)
    {
        auto *combo = child<QComboBox>(row, box);
        ASSERT_GE(combo->findText(text), 0) << text.toStdString();
        combo->setCurrentText(text);
    }

    static QStringList references(ZMarkerControl *row)
    {
        const auto *combo = child<QComboBox>(row, "comboReference");
        QStringList names;
        // Item 0 is skipped, so the result holds the names of the markers on offer and nothing
        // else.
        for (int item = 1; item < combo->count(); ++item)
            names << combo->itemText(item);
        return names;
    }

    /// Name, trace, frequency in hertz, display options, state and reference of each marker.
    QStringList markers() const
    {
        // The texts follow the order of the list, so a comparison also checks how the markers are
        // sorted. "Std 1 t0 904100000 o27 vs Max 1" is an enabled marker on trace 0 at 904.1 MHz
        // with option bits 27.
        QStringList texts;
        for (const Marker *marker : list.all()) {
            texts << QString("%1 t%2 %3 o%4")
                             .arg(marker->name())
                             .arg(marker->trace())
                             .arg(marker->targetFrequency().toString())
                             .arg(int(marker->displayOptions()))
                         + (marker->isEnabled() ? "" : " off")
                         + (marker->referenceMarker() ? " vs " + marker->referenceMarker()->name() : QString());
        }
        return texts;
    }

    ZGraphicsSpectrumScene scene;
    // A reference into the scene, which must therefore be declared first. The dialog comes later
    // and so is destroyed while the list still exists.
    ZSpectrumMarkerList &list = *scene.spectrumWidget()->markerList();
    ZMarkerDialog dialog;
    ModalResponder user;
};

} // namespace

TEST_F(MarkerEditor, AddsMarkersOnLiveDataAndGetsThemBackFromASetup)
{
    ScriptedDevice device;
    ZSweepProcessor processor;
    processor.setDevice(&device);
    scene.setProcessor(&processor);
    scene.setSceneRect(0, 0, 800, 600);
    QSignalSpy traceSelected(&dialog, &ZMarkerDialog::traceSelected);
    QSignalSpy centre(&dialog, &ZMarkerDialog::changeCenterFrequency);
    open();

    click(child(newRow(), "buttonAdd"));
    choose(newRow(), "comboType", "Trace Minimum");
    click(child(newRow(), "buttonAdd"));
    choose(newRow(), "comboFreqType", "Fixed Frequency");
    typeInto(child(newRow(), "editFrequency"), "904.1");
    choose(newRow(), "comboReference", "Max 1");
    click(child(newRow(), "checkBoxVLineDisplay"));
    click(child(newRow(), "buttonAdd"));
    // The vertical line adds 2 to the options, 25 to 27, on the third marker, the one it was
    // switched on for.
    ASSERT_EQ(markers(), QStringList({"Max 1 t0 0 o25", "Min 1 t0 0 o25", "Std 1 t0 904100000 o27 vs Max 1"}));
    EXPECT_EQ(traceSelected.size(), 3);
    // The row for the next marker keeps the settings of the one just added, here its reference and
    // its type.
    EXPECT_EQ(child<QComboBox>(newRow(), "comboReference")->currentText(), "Max 1");
    EXPECT_EQ(newRow()->getMarkerType(), Marker::Std);

    // From 900 to 1000 MHz: the highest peak at 940, a higher one to its left than to its right, the dip at 960.
    device.playFinished({-80, -80, -35, -80, -20, -80, -95, -80, -50, -80, -80});
    scene.advance();
    // Row 2 and list entry 2 are the same marker here. An action that heads a menu is represented
    // by the first entry of that menu. The result is where the marker stands afterwards, in MHz.
    const auto search = [&](const char *action) {
        QAction *found = child<QAction>(row(2), action);
        (found->menu() ? found->menu()->actions().first() : found)->trigger();
        return list.at(2)->targetFrequency().intValue(ZFrequency::MHz);
    };
    EXPECT_EQ(search("actionAutoFrequencyCenter"), 950);
    EXPECT_EQ(search("actionAutoFrequencyFindMax"), 940);
    EXPECT_EQ(search("actionAutoFrequencyFindMin"), 960);
    // The eleven values lie 10 MHz apart. The marker stands at 960 when the left search starts and
    // at 920 when the right one does, yet neither stops at the highest peak, 940: the answers are
    // the peaks on either side of it, -35 at 920 and -50 at 980.
    EXPECT_EQ(search("actionAutoFrequencyFindMaxLeft"), 920);
    EXPECT_EQ(search("actionAutoFrequencyFindMaxRight"), 980);
    search("actionSetCenterFrequency");
    ASSERT_EQ(centre.size(), 1);
    // The signal carries the frequency at which the last search left the marker.
    EXPECT_EQ(centre[0][0].value<ZFrequency>(), ZFrequency(980, ZFrequency::MHz));

    click(child(row(1), "checkEnabled"));
    const QStringList expected = {"Max 1 t0 0 o25", "Min 1 t0 0 o25 off", "Std 1 t0 980000000 o27 vs Max 1"};
    ASSERT_EQ(markers(), expected);
    // One answer is for the name prompt of the save, the other for that of the load.
    user.enters("Site A").enters("Site A");
    press("buttonSave");
    press("buttonClear");
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(rowCount(), 1);
    press("buttonLoad");
    EXPECT_EQ(markers(), expected);
    ASSERT_EQ(rowCount(), 4);
    // Loading creates the markers anew, so the rows must point to the new ones.
    EXPECT_EQ(row(2)->marker(), list.at(2));
    // The processor is local to this test and is destroyed before the scene of the fixture, so the
    // scene has to let go of it first.
    scene.setProcessor(nullptr);
}

TEST_F(MarkerEditor, LeavesAloneWhatTheUserDidNotTouch)
{
    // The 234 Hz at the end do not fit the field, which shows 100.001 MHz. If a change of unit, a
    // sort or closing wrote the shown text back, the marker would move to 100001000 Hz.
    Marker *cal = list.addMarker(Marker::Cal, ZTrace::AxisY, ZFrequency(100'001'234, ZFrequency::Hz));
    cal->setDisplayOptions(Marker::ShowLabel | Marker::ShowNumber);
    const QString name = cal->name();

    open();
    for (const ZFrequency::Unit unit : {ZFrequency::GHz, ZFrequency::kHz, ZFrequency::MHz})
        dialog.setFrequencyScaling(unit);
    EXPECT_EQ(child<QDoubleSpinBox>(row(0), "editFrequency")->text(), "100.001 MHz");
    press("buttonSort");
    press("buttonClose");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(markers(), QStringList(name + " t7 100001234 o160"));

    dialog.show();
    click(child(row(0), "checkBoxVLineDisplay"));
    // The option for the line is added to the two already set, 160 + 2, and the frequency keeps
    // its hidden digits.
    EXPECT_EQ(markers(), QStringList(name + " t7 100001234 o162"));
    // Return must not press a button either.
    typeInto(child(row(0), "editFrequency"), "4.1");
    EXPECT_EQ(markers(), QStringList(name + " t7 4100000 o162"));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(MarkerEditor, SetsTheReferenceThatIsNamedAfterTheListWasReordered)
{
    Marker *first = list.addMarker(Marker::Max, ZTrace::Current);
    Marker *second = list.addMarker(Marker::Max, ZTrace::Current);
    Marker *fixed = list.addMarker(Marker::Std, ZTrace::Current);
    QSignalSpy traceSelected(&dialog, &ZMarkerDialog::traceSelected);
    open();
    // At this moment "Max 1" is the first marker. The choice has to stay with that marker through
    // the renaming below.
    choose(newRow(), "comboReference", "Max 1");

    choose(row(0), "comboTrace", "Average");
    ASSERT_EQ(traceSelected.size(), 1);
    EXPECT_EQ(traceSelected[0][0], int(ZTrace::Average));
    // Names are numbered by place in the list. Moved to Average, the first marker falls behind the
    // second and becomes "Max 2", while the rows stay where they were until they are sorted.
    ASSERT_EQ(list.all(), QList({second, first, fixed}));
    EXPECT_EQ(row(0)->marker(), first);
    // A row does not offer its own marker as reference, so "Max 2" is absent here.
    EXPECT_EQ(references(row(0)), QStringList({"Max 1", "Std 1"}));
    choose(row(2), "comboReference", "Max 2");
    EXPECT_EQ(fixed->referenceMarker(), first);

    press("buttonSort");
    EXPECT_EQ(row(0)->marker(), second);
    EXPECT_EQ(references(row(0)), QStringList({"Max 2", "Std 1"}));

    // The new marker enters the list in front of its reference.
    choose(newRow(), "comboFreqType", "Dynamic Frequency");
    click(child(newRow(), "buttonAdd"));
    // The reference chosen as "Max 1" at the start is still the same marker, although its name has
    // changed since.
    EXPECT_EQ(list.at(1)->referenceMarker(), first);

    choose(row(0), "comboType", "Trace Minimum");
    EXPECT_EQ(second->type(), Marker::Min);
    // With the second marker now a minimum, the added one moves up to "Max 1" and the first to
    // "Max 2". The row for a new marker has none of its own to leave out.
    EXPECT_EQ(references(newRow()), QStringList({"Max 1", "Max 2", "Min 1", "Std 1"}));
}

TEST_F(MarkerEditor, KeepsOneRowForEachMarker)
{
    dialog.setDefaultTrace(ZTrace::Maximum);
    open();
    const auto *area = child<QScrollArea>(&dialog, "scrollArea");
    const int emptyHeight = area->height();
    for (int i = 0; i < 30; ++i)
        click(child(newRow(), "buttonAdd"));
    ASSERT_EQ(rowCount(), 31);
    EXPECT_EQ(list.trace(ZTrace::Maximum)->size(), 30);
    EXPECT_GT(area->minimumHeight(), emptyHeight);
    // The area grows with its rows up to 60 % of the available screen height; thirty rows are
    // enough to reach that bound.
    EXPECT_EQ(area->minimumHeight(), int(dialog.screen()->availableGeometry().height() * 0.6));

    const Marker *next = row(1)->marker();
    EXPECT_FALSE(child(row(1), "headerName")->isVisible());
    click(child(row(0), "buttonRemove"));
    ASSERT_EQ(rowCount(), 30);
    EXPECT_EQ(row(0)->marker(), next);
    EXPECT_EQ(row(0)->markerIndex(), 0);
    // The column headers show in the top row alone, so the row that moves up has to take them
    // over.
    EXPECT_TRUE(child(row(0), "headerName")->isVisible());

    dialog.setMarkerList(nullptr);
    ASSERT_EQ(rowCount(), 1);
    EXPECT_FALSE(row(0)->isEnabled());
    press("buttonClear");
    // Without a list the button must not reach the former one, which still holds the 30 markers
    // less the one removed.
    EXPECT_EQ(list.listcount(), 29);
}

TEST_F(MarkerEditor, SavesOnlyWhatCanBeLoadedAndReportsAFailure)
{
    list.addMarker(Marker::Max, ZTrace::Current);
    ASSERT_TRUE(ZMarkerSetups::store(list, "Kept"));
    const QByteArray stored = readFile(ZMarkerSetups::userFile());
    // The list now differs from the stored setup, so a save that went through would show in the
    // bytes of the file.
    list.addMarker(Marker::Min, ZTrace::Current);
    dialog.setMarkerList(&list);

    for (const char *name : {"/", "a/b", "a\\b", "-"}) {
        user.enters(name).clicks();
        // The dialog is not shown in this test, so the slot is called directly instead of clicking
        // the button.
        dialog.on_buttonSave_clicked();
        EXPECT_EQ(user.boxes().last().icon, QMessageBox::Warning) << name;
    }
    user.enters("Kept").clicks(QMessageBox::No);
    dialog.on_buttonSave_clicked();
    EXPECT_EQ(user.boxes().last().title, "Setup already exists");
    {
        const FullDisk fullDisk;
        // Three answers in order: the name, the consent to overwrite, and the dismissal of the
        // error box. The block ends the full disk before the file is read back.
        user.enters("Kept").clicks(QMessageBox::Yes).clicks();
        dialog.on_buttonSave_clicked();
    }
    EXPECT_EQ(user.boxes().last().icon, QMessageBox::Critical);
    EXPECT_TRUE(user.boxes().last().text.contains(ZMarkerSetups::userFile()));
    EXPECT_EQ(readFile(ZMarkerSetups::userFile()), stored);
}

TEST_F(MarkerEditor, RefusesASetupBeyondTheBoundAndKeepsItsFile)
{
    // The size claims 1001 markers, one above the bound, while a single entry follows: the
    // declared size is enough for the refusal.
    const QByteArray huge = "[Huge]\nMarker\\size=1001\nMarker\\1\\Type=3\n";
    writeFile(ZMarkerSetups::userFile(), huge);
    list.addMarker(Marker::Std, ZTrace::Current);
    dialog.setMarkerList(&list);
    const QString file = QDir::toNativeSeparators(ZMarkerSetups::userFile());

    // The list already holds a marker, so loading also asks whether to replace it; the last click
    // dismisses the refusal.
    user.enters("Huge").clicks(QMessageBox::No).clicks();
    dialog.on_buttonLoad_clicked();
    EXPECT_EQ(user.boxes().last().text,
              "The marker setup 'Huge' in file '" + file + "' is refused: it has more than 1000 markers.");
    EXPECT_EQ(markers(), QStringList("Std 1 t0 0 o25"));

    user.enters("Huge").clicks(QMessageBox::Yes).clicks();
    dialog.on_buttonSave_clicked();
    EXPECT_EQ(user.boxes().last().text, "The marker setup 'Huge' in file '" + file
                                            + "' was refused when it was loaded, and is not written over.");
    // The refusal sits in the store itself, so a caller that goes around the dialog meets it too.
    EXPECT_FALSE(ZMarkerSetups::store(list, "Huge"));
    EXPECT_EQ(readFile(ZMarkerSetups::userFile()), huge);
}

TEST_F(MarkerEditor, SaysWhatOfASetupItReadsOtherThanWritten)
{
    // References count from 0 but entries from 1: index 3 means the fourth entry, which a setup of
    // three lacks, and an unreadable index becomes 0, the first entry.
    writeFile(ZMarkerSetups::userFile(), "[Edited]\nMarker\\size=3\nMarker\\1\\Type=6\n"
                                         "Marker\\1\\TargetFrequency=942 MHz\nMarker\\2\\Type=3\n"
                                         "Marker\\2\\ReferenceMarkerIndex=3\nMarker\\3\\Type=2\n"
                                         "Marker\\3\\ReferenceMarkerIndex=none\n[Plain]\nMarker\\size=1\n"
                                         "Marker\\1\\Type=3\n");
    dialog.setMarkerList(&list);
    const QString file = QDir::toNativeSeparators(ZMarkerSetups::userFile());

    user.enters("Edited").clicks();
    dialog.on_buttonLoad_clicked();
    // Sorted by the list, not in file order: the third entry comes first, and its reference, the
    // first entry, comes last.
    EXPECT_EQ(markers(), QStringList({"Max 1 t0 0 o9 vs Std 1", "Min 1 t0 0 o9", "Std 1 t0 0 o9"}));
    EXPECT_EQ(user.boxes().last().icon, QMessageBox::Warning);
    EXPECT_EQ(user.boxes().last().text,
              "The marker setup 'Edited' in file '" + file
                  + R"(' is read other than written: Marker\1\TargetFrequency "942 MHz" is no whole number of hertz )"
                    R"(and is read as 0 Hz; Marker\3\ReferenceMarkerIndex "none" is no whole number and is read as )"
                    R"(0: the marker shows its difference to Marker\1; Marker\2\ReferenceMarkerIndex refers to )"
                    R"(Marker\4, which makes no marker, and shows its own value.)");

    const int boxes = user.boxes().size();
    // With an empty list the load has no markers to ask about, so any further box would be a
    // report on the setup.
    list.clear();
    user.enters("Plain");
    dialog.on_buttonLoad_clicked();
    EXPECT_EQ(markers(), QStringList("Min 1 t0 0 o9"));
    EXPECT_EQ(user.boxes().size(), boxes) << "a setup read as written loads without a box";
}

TEST_F(MarkerEditor, LoadsShippedSetupsUnlessTheUserHasOneOfThatName)
{
    list.addMarker(Marker::Std, ZTrace::Current);
    // The store accepts this name, but the load does not offer it, which is why the dialog refuses
    // to save under it.
    ASSERT_TRUE(ZMarkerSetups::store(list, "-"));
    dialog.setMarkerList(&list);
    user.clicks();
    dialog.on_buttonLoad_clicked();
    EXPECT_EQ(user.boxes().last().text, "No marker setups found");

    ASSERT_TRUE(ZMarkerSetups::store(list, "Both"));
    writeFile(TestEnvironment::installedDataPath("markers.ini"),
              "[Both]\nMarker\\size=1\nMarker\\1\\Type=2\n[Dip]\nMarker\\size=1\nMarker\\1\\Type=3\n");
    user.operates<QInputDialog>([](QInputDialog *prompt) {
            // The name present in both files is listed twice; what it loads is checked further
            // down.
            EXPECT_EQ(prompt->comboBoxItems(), QStringList({"Both", "Dip", "Both"}));
            prompt->setTextValue("Dip");
            prompt->accept();
        })
        .clicks(QMessageBox::No);
    dialog.on_buttonLoad_clicked();
    // Answering No keeps the present marker and adds the loaded one to it.
    EXPECT_EQ(markers(), QStringList({"Min 1 t0 0 o9", "Std 1 t0 0 o25"}));

    user.enters("Both").clicks(QMessageBox::Yes);
    dialog.on_buttonLoad_clicked();
    // The user's setup wins: the shipped one of that name would have given "Max 1". Yes has
    // replaced both earlier markers.
    EXPECT_EQ(markers(), QStringList("Std 1 t0 0 o25"));
    EXPECT_EQ(rowCount(), 2);
}
