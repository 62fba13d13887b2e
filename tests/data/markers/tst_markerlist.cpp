/*
 * Exercises a marker list in two respects: how it numbers and orders markers while they are added,
 * changed and removed, and how it stores them in QSettings as named setups and loads them again.
 * Numbers run through all traces of a type, while each trace in use also has a list of its own, so
 * both views are compared after changes. The setup tests load a stored list or handwritten INI
 * text and compare one line of text per marker. Problems with single entries come back in an
 * optional string list, apart from the returned bool, which is false for a setup refused as a
 * whole.
 */
#include "data/markers/zspectrummarkerlist.h"
#include "tests/support/logcapture.h"
#include "tests/support/testutil.h"

#include <QSettings>

using Marker = ZSpectrumMarker;

namespace {

// The trace stands beside the name because numbers run on across traces: Max 3/1 is the third Max
// marker, though it may be the first on trace 1.
QStringList names(const QList<Marker *> &markers)
{
    QStringList names;
    for (const Marker *marker : markers)
        names << QString("%1/%2").arg(marker->name()).arg(marker->trace());
    return names;
}

/// Everything that a setup keeps of each marker.
QStringList describe(const ZSpectrumMarkerList &list)
{
    // The reference is given by name, so that two lists can compare equal although their markers
    // are different objects.
    QStringList lines;
    for (const Marker *marker : list.all()) {
        lines << QString("%1/%2 at %3 options %4 %5 against %6")
                     .arg(marker->name(), QString::number(marker->trace()), marker->targetFrequency().toString(),
                          QString::number(marker->displayOptions()), marker->isEnabled() ? "on" : "off",
                          marker->referenceMarker() ? marker->referenceMarker()->name() : "none");
    }
    return lines;
}

} // namespace

// Markers are ordered by type, then by trace, then by arrival, and numbers follow that order
// within a type. So the Max marker added first, on trace 1, becomes Max 3 once two others are on
// trace 0.
TEST(MarkerList, NumbersAndOrdersItsMarkersThroughEveryChange)
{
    ZSpectrumMarkerList list;
    Marker *fixed = list.addMarker(Marker::Std, 0);
    Marker *first = list.addMarker(Marker::Max, 1);
    Marker *second = list.addMarker(Marker::Max, 0);
    Marker *dip = list.addMarker(Marker::Min, 0);
    Marker *third = list.addMarker(Marker::Max, 0);
    EXPECT_EQ(list.all(), (QList<Marker *>{second, third, first, dip, fixed}));
    EXPECT_EQ(names(list.all()), (QStringList{"Max 1/0", "Max 2/0", "Max 3/1", "Min 1/0", "Std 1/0"}));
    EXPECT_EQ(*list.trace(0), (QList<Marker *>{second, third, dip, fixed}));

    // second goes in before first, as Max 1 before Max 3, although it reaches the trace later.
    // third is then the one Max marker left on trace 0 and moves up to Max 1.
    list.changeMarkerTrace(second, 1);
    EXPECT_EQ(*list.trace(1), (QList<Marker *>{second, first})) << "placed by its old number";
    EXPECT_EQ(third->name(), "Max 1");

    // third lines up behind fixed, which keeps the name Std 1, and the remaining Max markers close
    // the gap in their numbers.
    list.changeMarkerType(third, Marker::Std);
    EXPECT_EQ(*list.trace(0), (QList<Marker *>{dip, fixed, third}));
    EXPECT_EQ(names(list.all()), (QStringList{"Max 1/1", "Max 2/1", "Min 1/0", "Std 1/0", "Std 2/0"}));

    // One reference points at the marker about to go and one at a marker that stays. Removal has
    // to clear the first, or fixed would refer to a marker that the list no longer holds, and must
    // leave the second.
    fixed->setReferenceMarker(second);
    dip->setReferenceMarker(first);
    EXPECT_EQ(list.removeMarker(second), 0);
    EXPECT_FALSE(list.containsMarker(second));
    // The result is the position that the marker had, or -1 for one not in the list.
    EXPECT_EQ(list.removeMarker(second), -1);
    EXPECT_EQ(first->name(), "Max 1");
    EXPECT_EQ(fixed->referenceMarker(), nullptr);
    EXPECT_EQ(dip->referenceMarker(), first);

    // The marker's own trace no longer tells which trace list holds it, yet removal has to take it
    // out there too. A trace without markers is then gone altogether: trace(1) is null, not an
    // empty list.
    first->setTrace(-1); // Hides it, behind the list's back.
    EXPECT_EQ(list.removeMarker(first), 0);
    EXPECT_FALSE(list.hasTrace(1));
    EXPECT_EQ(list.trace(1), nullptr);

    // The same mismatch for clear, which has to empty trace 0 although its marker claims to be on
    // none.
    dip->setTrace(-1);
    list.clear();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(list.hasTrace(0));
}

// Traces run from 0 to 9. A refused addMarker returns null and adds nothing, and a refused change
// of type leaves the marker as it was, here Min 1/0.
TEST(MarkerList, RefusesWhatItCannotHold)
{
    ZSpectrumMarkerList list;
    const LogCapture log;
    EXPECT_EQ(list.addMarker(Marker::Max, 10), nullptr);
    EXPECT_EQ(list.addMarker(Marker::Max, -1), nullptr);
    EXPECT_EQ(list.addMarker(Marker::fMax, 0), nullptr);
    EXPECT_EQ(list.addMarker(Marker::Type(8), 0), nullptr);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.at(0), nullptr);

    // A target frequency on a Min marker draws a message, but the marker is made all the same.
    Marker *marker = list.addMarker(Marker::Min, 0, ZFrequency(1, ZFrequency::MHz));
    ASSERT_NE(marker, nullptr);
    list.changeMarkerType(marker, Marker::Type(-1));
    EXPECT_EQ(
        log.messages(),
        (QStringList{"invalid trace: 10", "invalid trace: -1", "obsolete marker type: 4", "invalid marker type: 8",
                     "setting frequency on non-frequency markers is undefined", "invalid marker type: -1"}));

    // This marker is in no list, so it has no number and is called Max 0. The list must leave its
    // trace and type alone.
    Marker stranger(Marker::Max);
    list.changeMarkerTrace(&stranger, 2);
    list.changeMarkerType(&stranger, Marker::Std);
    EXPECT_EQ(list.removeMarker(&stranger), -1);
    EXPECT_EQ(list.removeMarker(nullptr), -1);
    EXPECT_EQ(names({&stranger, list.at(0)}), (QStringList{"Max 0/0", "Min 1/0"}));
}

TEST(MarkerSetups, TwentyFiveMarkersComeBackWithTheirNamesAndReferences)
{
    ZSpectrumMarkerList list;
    // 14 Max markers are followed by 4 Cal, 3 Min and 4 Std, so they are not added in the order of
    // the list. The first 12 share trace 0 and the others spread over 1 to 4: i = 13 gives 13 % 4
    // + 1 = 2.
    for (int i = 0; i < 25; ++i) {
        const Marker::Type type = i < 14 ? Marker::Max : i < 18 ? Marker::Cal : i < 21 ? Marker::Min : Marker::Std;
        // These targets exceed 4,294,967,295, the largest unsigned 32-bit number, so a frequency
        // cut to 32 bits on its way to the file or back would show.
        const qint64 hertz = type >= Marker::Std ? 9'000'000'000 + i : 0;
        Marker *marker = list.addMarker(type, i < 12 ? 0 : i % 4 + 1, ZFrequency(hertz, ZFrequency::Hz));
        marker->setEnabled(i % 5 != 0);
        marker->setDisplayOptions(QFlag(i * 20));
    }
    ASSERT_EQ(list.listcount(), 25);
    // Min 1 is the last Min marker added, i = 20, because its trace 1 is the lowest of the three.
    EXPECT_EQ(names(list.all().mid(10, 5)), (QStringList{"Max 11/0", "Max 12/0", "Max 13/1", "Max 14/2", "Min 1/1"}));
    // References point both ways: position 0 refers to 7, and 18 to (18 + 7) % 25 = 0. On loading,
    // one that points ahead can be resolved only once the later entry has been read.
    for (int i = 0; i < 25; i += 2)
        list.at(i)->setReferenceMarker(list.at((i + 7) % 25));

    {
        // The inner scope ends the life of this object, whose destructor writes the setup to disk
        // before the file is copied.
        QSettings file("markers.ini", QSettings::IniFormat);
        list.storeSetup(&file, "Roof");
    }
    EXPECT_EQ(list.setupName(), "Roof");

    // QSettings objects for one path share their data in memory. A copy under another name makes
    // sure that the text on disk is what gets read.
    QSettings file(writeFile("copy.ini", readFile("markers.ini")), QSettings::IniFormat);
    ZSpectrumMarkerList loaded;
    loaded.loadSetup(&file, "Roof");
    EXPECT_EQ(describe(loaded), describe(list));
    EXPECT_EQ(loaded.setupName(), "Roof");

    // Loading adds to the markers already there, so a second load doubles the 25.
    loaded.loadSetup(&file, "Roof");
    EXPECT_EQ(loaded.listcount(), 50);
}

// References count from 0 but INI entries from 1, so ReferenceMarkerIndex=5 means Marker\6. That
// gives entry 3 the reference Min 1. Entry 1 refers to the unusable entry 2, entry 6 to itself and
// entry 7 to one beyond the end, so all three end up without a reference. Entries 2, 4 and 5 are
// dropped for their type or trace. Absent keys take defaults: Max, trace 0, options 9, enabled.
TEST(MarkerSetups, LoadsWhatIsUsableOfADamagedSetup)
{
    QSettings file(writeFile("markers.ini", R"([-]
Marker\1\ReferenceMarkerIndex=1
Marker\2\Type=4
Marker\3\Type=6
Marker\3\TargetFrequency=150000000
Marker\3\Enabled=false
Marker\3\ReferenceMarkerIndex=5
Marker\4\Type=77
Marker\5\Trace=12
Marker\6\Type=3
Marker\6\Trace=2
Marker\6\DisplayOptions=66
Marker\6\ReferenceMarkerIndex=5
Marker\7\Type=7
Marker\7\ReferenceMarkerIndex=99
Marker\size=7
)"),
                   QSettings::IniFormat);
    ZSpectrumMarkerList list;
    // A setup that does not exist adds no markers but still gives the list its name. Loading "-"
    // adds its entries without replacing that name.
    list.loadSetup(&file, "missing");
    list.loadSetup(&file, "-");
    EXPECT_EQ(
        describe(list),
        (QStringList{"Max 1/0 at 0 options 9 on against none", "Min 1/2 at 0 options 66 on against none",
                     "Std 1/0 at 150000000 options 9 off against Min 1", "Cal 1/0 at 0 options 9 on against none"}));
    EXPECT_EQ(list.setupName(), "missing");
}

TEST(MarkerSetups, SaysWhatOfAHandEditedSetupItReadsOtherThanWritten)
{
    // Each of these read as 0 or as its default gives a marker of another frequency, trace or reference without a word.
    const struct
    {
        const char *entry;
        const char *marker;
        // All messages of one load, joined; empty if nothing is reported. A reference of -1 means
        // none and passes silently, as does 0, the entry itself, whereas -2 is reported.
        const char *slip;
    } cases[] = {
        {"Type=6\nTargetFrequency=942 MHz", "Std 1/0 at 0 options 9 on against none",
         R"(Marker\1\TargetFrequency "942 MHz" is no whole number of hertz and is read as 0 Hz)"},
        {"Type=6\nTargetFrequency=9.42e8", "Std 1/0 at 0 options 9 on against none",
         R"(Marker\1\TargetFrequency "9.42e8" is no whole number of hertz and is read as 0 Hz)"},
        // QSettings reads a comma as one between the items of a list.
        {"Type=6\nTargetFrequency=942,5", "Std 1/0 at 0 options 9 on against none",
         R"(Marker\1\TargetFrequency "942,5" is no whole number of hertz and is read as 0 Hz)"},
        {"Type=3\nTrace=max", "Min 1/0 at 0 options 9 on against none",
         R"(Marker\1\Trace "max" is no whole number and is read as 0)"},
        {"Type=3\nDisplayOptions=25x", "Min 1/0 at 0 options 0 on against none",
         R"(Marker\1\DisplayOptions "25x" is no whole number and is read as 0)"},
        {"Type=3\nEnabled=no", "Min 1/0 at 0 options 9 on against none",
         R"(Marker\1\Enabled "no" is neither true nor false and is read as true)"},
        {"Type=3\nTragetFrequency=5", "Min 1/0 at 0 options 9 on against none",
         R"(Marker\1\TragetFrequency is no key that is read and is left out; the nearest is TargetFrequency)"},
        {"Type=std", "",
         R"(Marker\1\Type "std" is no whole number and is read as 0; )"
         R"(Marker\1 is left out: no marker is of its type 0 any more)"},
        {"Type=4", "", R"(Marker\1 is left out: no marker is of its type 4 any more)"},
        {"Type=9", "", R"(Marker\1 is left out: its type 9 is none of a marker)"},
        {"Trace=10", "", R"(Marker\1 is left out: its trace 10 is none of 0 to 9)"},
        {"ReferenceMarkerIndex=none", "Max 1/0 at 0 options 9 on against none",
         R"(Marker\1\ReferenceMarkerIndex "none" is no whole number and is read as 0)"},
        {"ReferenceMarkerIndex=1", "Max 1/0 at 0 options 9 on against none",
         R"(Marker\1\ReferenceMarkerIndex refers to Marker\2, which makes no marker, and shows its own value)"},
        {"ReferenceMarkerIndex=-2", "Max 1/0 at 0 options 9 on against none",
         R"(Marker\1\ReferenceMarkerIndex -2 names no entry, and the marker shows its own value)"},
        // What the program writes reads as written.
        {"Type=6\nTargetFrequency=942000000\nEnabled=false\nDisplayOptions=25\nTrace=2\nReferenceMarkerIndex=-1",
         "Std 1/2 at 942000000 options 25 off against none", ""},
        {"Enabled=true\nReferenceMarkerIndex=0", "Max 1/0 at 0 options 9 on against none", ""},
    };
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        // Each line after the first gets the prefix here, and the first gets it where the file is
        // written, so that every key lands in entry 1.
        QString entry = QString(c.entry).replace("\n", "\nMarker\\1\\");
        // A file of its own for each: QSettings keeps what it read of a file whose size and time are as before.
        const QString path = QString("edited-%1.ini").arg(++number);
        QSettings file(writeFile(path, ("[Roof]\nMarker\\size=1\nMarker\\1\\" + entry + "\n").toUtf8()),
                       QSettings::IniFormat);
        ZSpectrumMarkerList list;
        QStringList slips;
        // The load succeeds even where its one entry makes no marker; only the messages tell of
        // that.
        EXPECT_TRUE(list.loadSetup(&file, "Roof", &slips));
        EXPECT_EQ(describe(list).join("; "), c.marker);
        EXPECT_EQ(slips.join("; "), c.slip);
    }
}

// A file cut short loses its size, which the program writes last, or holds entries that its size promises in vain.
TEST(MarkerSetups, SaysWhereASetupIsCutShort)
{
    // An entry that the size promises but the file lacks is not skipped: it is read with the
    // defaults and makes a Max marker, which the list puts before the Min marker of entry 1.
    QSettings file(writeFile("cut.ini", "[NoSize]\nMarker\\1\\Type=3\nMarker\\2\\Type=2\n"
                                        "[Beyond]\nMarker\\1\\Type=3\nMarker\\size=3\n"
                                        "[One]\nMarker\\1\\Type=3\nMarker\\size=2\n"),
                   QSettings::IniFormat);
    const struct
    {
        const char *setup;
        const char *markers;
        const char *slip;
    } cases[] = {
        {"NoSize", "", R"(Marker holds entries but no Marker\size, as in a file cut short, and none of them is read)"},
        {"Beyond",
         "Max 1/0 at 0 options 9 on against none; Max 2/0 at 0 options 9 on against none; "
         "Min 1/0 at 0 options 9 on against none",
         R"(2 entries, the first Marker\2, hold no key, as in a file cut short, and are read as Max markers of the )"
         "Clear Write trace"},
        {"One", "Max 1/0 at 0 options 9 on against none; Min 1/0 at 0 options 9 on against none",
         R"(Marker\2 holds no key, as in a file cut short, and is read as a Max marker of the Clear Write trace)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setup);
        ZSpectrumMarkerList list;
        QStringList slips;
        EXPECT_TRUE(list.loadSetup(&file, c.setup, &slips));
        EXPECT_EQ(describe(list).join("; "), c.markers) << "read as before";
        EXPECT_EQ(slips.join("; "), c.slip);
    }
}

TEST(MarkerSetups, StoringReplacesOneSetupAndNoOther)
{
    QSettings file("markers.ini", QSettings::IniFormat);
    ZSpectrumMarkerList list;
    list.addMarker(Marker::Max, 0);
    list.addMarker(Marker::Min, 0);
    list.storeSetup(&file, "a");
    list.storeSetup(&file, "b");

    list.clear();
    EXPECT_EQ(list.setupName(), "");
    // The fraction is dropped on the way to the file, so 50.7 Hz is stored as 50 and not rounded
    // to 51.
    list.addMarker(Marker::Std, 3, ZFrequency(50.7, ZFrequency::Hz));
    list.storeSetup(&file, "a");
    // QSettings ignores surplus slashes in a key, so this name is no group of its own. Storing
    // under it must leave a and b as they are.
    list.storeSetup(&file, "/");

    EXPECT_EQ(file.value("a/Marker/size"), 1);
    EXPECT_EQ(file.value("a/Marker/1/TargetFrequency"), 50);
    EXPECT_EQ(file.value("a/Marker/1/ReferenceMarkerIndex"), -1);
    // Setup a had two entries and now has one. The old second entry has to be deleted, not just
    // put out of reach by the smaller size.
    EXPECT_FALSE(file.contains("a/Marker/2/Type"));
    EXPECT_EQ(file.value("b/Marker/2/Type"), 3);
}

TEST(MarkerSetups, RefusesASetupOfMoreEntriesThanTheBoundWhole)
{
    // An entry without keys is a Max marker of the current trace.
    QSettings file(writeFile("markers.ini", "[Full]\nMarker\\size=1000\n[Huge]\nMarker\\size=1001\n"
                                            "Marker\\1\\Type=3\n[One]\nMarker\\size=1\nMarker\\1\\Type=3\n"),
                   QSettings::IniFormat);
    // The bound is 1000 entries: 1001 are refused before a marker is added or the name changes,
    // even though the first entry is usable, while 1000 are loaded in full.
    ZSpectrumMarkerList list;
    EXPECT_TRUE(list.loadSetup(&file, "One"));
    EXPECT_FALSE(list.loadSetup(&file, "Huge"));
    EXPECT_EQ(describe(list), QStringList("Min 1/0 at 0 options 9 on against none")) << "as it was";
    EXPECT_EQ(list.setupName(), "One");

    EXPECT_TRUE(list.loadSetup(&file, "Full"));
    EXPECT_EQ(list.listcount(), 1 + 1000);
}
