/*
 * Exercises ZProfile from parsing XML through comparison and editing to saving and reloading,
 * partly in memory and partly on files written by the test helpers. A profile takes its values
 * from an element, and toElement() hands them back: as read while nothing is modified, rebuilt
 * from the fields once the Modified flag is set. The setters raise that flag only when a value
 * differs, so several tests edit first and then look at what is written. Reading is lenient, and
 * what it drops or reinterprets is expected either in the log or in slips(). Loaded profiles
 * belong to the caller, and a file that holds no usable one gives null.
 */
#include "core/processing/profiles/zprofile.h"
#include "tests/support/logcapture.h"
#include "tests/support/testutil.h"

#include <QDir>
#include <QDomDocument>
#include <QLoggingCategory>
#include <QScopeGuard>

#include <functional>
#include <memory>

namespace {

using Settings = QMap<QString, float>;

// Holds the awkward forms on purpose: a decimal comma, a unit without a space in lower case, a
// setting inside <advanced>, CDATA, a comment, and two labels without a language, of which the
// later one counts. Several tests depend on these exact contents, and one compares the bytes of a
// file with them.
const QByteArray WlanProfile = R"(<profile id="wlan">
    <group hide="1">radio</group>
    <validdevice>V5</validdevice>
    <label>First</label>
    <label>Wi-Fi &amp; more</label>
    <label lang="de">WLAN</label>
    <description>The 2.4 GHz band</description>
    <begin>2,4 GHz</begin>
    <end>2483.5mhz</end>
    <advanced><setting variable="SweepTime">0.1</setting></advanced>
    <setting variable="ResolutionBandwidth">3</setting>
    <overlaydata label="plan"><!-- checked --><range color="red"><![CDATA[1 < 2]]></range></overlaydata>
</profile>)";

// Checks values and not their spelling, so that it holds alike for the profile as parsed, for one
// built from a rebuilt element and for one saved and loaded again.
void expectWlanProfile(const ZProfile &profile)
{
    EXPECT_EQ(profile.id(), "wlan");
    EXPECT_EQ(profile.groupId(), "radio");
    EXPECT_EQ(profile.flags(), ZProfile::Hidden);
    EXPECT_EQ(profile.validDevice(), MarviloxDeviceType::V5);
    EXPECT_EQ(profile.label("de"), "WLAN");
    // There is no French label, so the one without a language stands in. Descriptions have no such
    // fallback: asking for the absent German one below gives an empty text.
    EXPECT_EQ(profile.label("fr"), "Wi-Fi & more");
    EXPECT_EQ(profile.description(), "The 2.4 GHz band");
    EXPECT_EQ(profile.description("de"), "");
    EXPECT_EQ(profile.begin(), ZFrequency(2400, ZFrequency::MHz));
    EXPECT_EQ(profile.end(), ZFrequency(2'483'500, ZFrequency::kHz));
    // SweepTime stands inside <advanced> in the source and is expected among the ordinary
    // settings.
    EXPECT_EQ(profile.settings(), Settings({{"ResolutionBandwidth", 3.0f}, {"SweepTime", 0.1f}}));
    EXPECT_EQ(profile.channelData().text(), "1 < 2");
    EXPECT_EQ(profile.channelData().firstChildElement("range").attribute("color"), "red");
}

// Uses EXPECT because a GoogleTest ASSERT cannot leave a function that returns a value; on
// malformed XML the caller gets a null element. The element stays usable after the local document
// is gone, since QDom nodes are reference counted.
QDomElement parse(const QByteArray &xml)
{
    QDomDocument document;
    EXPECT_TRUE(document.setContent(xml)) << xml.constData();
    return document.documentElement();
}

// Takes ownership of the raw pointer from fromFile(), so that no test has to delete it. The result
// is null when the file gives no profile, which callers assert before they dereference it.
std::unique_ptr<ZProfile> load(const QString &path)
{
    return std::unique_ptr<ZProfile>(ZProfile::fromFile(path));
}

void writeProfile(const QString &path, const QByteArray &id)
{
    writeFile(path, "<profile id='" + id + "'/>");
}

} // namespace

TEST(Profile, ReadsTheFormatAndRebuildsItWithoutLoss)
{
    ZProfile profile(WlanProfile);
    expectWlanProfile(profile);
    EXPECT_FALSE(profile.toElement().firstChildElement("advanced").isNull());

    // Until here toElement() still showed the <advanced> wrapper of the source. The Modified flag
    // makes it build the element from the fields, where the wrapper is gone and its setting stands
    // with the others. Hidden is repeated because setFlags() replaces the whole set.
    profile.setFlags(ZProfile::Hidden | ZProfile::Modified);
    const QDomElement rebuilt = profile.toElement();
    EXPECT_TRUE(rebuilt.firstChildElement("advanced").isNull());
    expectWlanProfile(ZProfile(rebuilt));

    // The rebuilt element has an overlay of its own.
    rebuilt.firstChildElement("overlaydata").setAttribute("label", "changed");
    // Copies of a QDomElement share one node, so an overlay put into the rebuilt element without
    // cloning would read "changed" here as well.
    EXPECT_EQ(profile.channelData().attribute("label"), "plan");

    // This drops Hidden, and the rebuilt group must say so with "0" instead of carrying over the
    // "1" of the source.
    profile.setFlags(ZProfile::Modified);
    EXPECT_EQ(profile.toElement().firstChildElement("group").attribute("hide"), "0");
}

// Case does not matter, and in both rows with two families the one written first is the result:
// "HF, NF" gives HF, and "v5 hf" gives V5. A word that names no family gives Unknown, which is
// distinct from Any.
TEST(Profile, ReadsTheDeviceFamilyGenerously)
{
    const struct
    {
        const char *text;
        MarviloxDeviceType type;
    } cases[] = {
        {"nf", MarviloxDeviceType::NF},   {"HF, NF", MarviloxDeviceType::HF},     {"v5 hf", MarviloxDeviceType::V5},
        {"All", MarviloxDeviceType::Any}, {"other", MarviloxDeviceType::Unknown},
    };
    for (const auto &c : cases) {
        const ZProfile profile("<profile id='a'><validdevice>" + QByteArray(c.text) + "</validdevice></profile>");
        EXPECT_EQ(profile.validDevice(), c.type) << c.text;
    }
}

// A valid profile is in the channel list if it has an overlay, or if it is not hidden and has no
// group other than its own id. Thus group "g" keeps profile "a" out, group "a" does not, and an
// overlay brings it in even when it is hidden and in group "g". Invalid profiles count as hidden,
// so code that tests only isHidden() skips them too.
TEST(Profile, IsOfferedAccordingToItsIdGroupAndOverlay)
{
    const struct
    {
        QByteArray xml;
        bool valid;
        bool hidden;
        bool inChannelList;
    } cases[] = {
        {"<profile id='a'/>", true, false, true},
        {"<profile id='a'><group>g</group></profile>", true, false, false},
        {"<profile id='a'><group>a</group></profile>", true, false, true},
        {"<profile id='a'><group hide='1'/></profile>", true, true, false},
        {"<profile id='a'><group hide='1'>g</group><overlaydata/></profile>", true, true, true},
        {"<profile/>", false, true, false},
        {"<profile id=''/>", false, true, false},
        {"<profile id='_invalid:x'/>", false, true, false},
        {"<other id='a'/>", false, true, false},
        {"<profile id='a'><label>cut off", false, true, false},
        {"<profile id='a'>" + nestedElements() + "</profile>", false, true, false},
    };
    for (const auto &c : cases) {
        const ZProfile profile(c.xml);
        EXPECT_EQ(profile.isValid(), c.valid) << c.xml.constData();
        EXPECT_EQ(profile.isHidden(), c.hidden) << c.xml.constData();
        EXPECT_EQ(profile.showInChannelList(), c.inChannelList) << c.xml.constData();
    }
}

TEST(Profile, LeavesOutANamelessSettingAndOneThatIsNoNumber)
{
    // Has to exist before the profile, since the warnings are given while the constructor parses.
    const LogCapture log;
    const ZProfile profile(QByteArray("<profile id='a'><setting>1</setting><setting variable='A'>x</setting>"
                                      "<setting variable='B'>nan</setting><setting variable='C'> </setting>"
                                      "<setting variable='D'>1e39</setting><begin>none</begin></profile>"));

    EXPECT_EQ(profile.settings(), Settings());
    EXPECT_TRUE(profile.begin().isNull());
    // "nan" is refused although it can be parsed as a float, and 1e39 because it exceeds the
    // largest float, about 3.4e38. The blank value is quoted as "" since it is trimmed first. The
    // list is complete, so the unreadable <begin> gives no warning in the log.
    EXPECT_EQ(log.warnings(), QStringList({"setting without variable name in profile a!",
                                           "a: the setting A is left out, as \"x\" is no number",
                                           "a: the setting B is left out, as \"nan\" is no number",
                                           "a: the setting C is left out, as \"\" is no number",
                                           "a: the setting D is left out, as \"1e39\" is no number"}));
}

// A band read other than written would be measured, or recorded by a batch, without a word.
TEST(Profile, TellsWhatItReadsOtherThanWritten)
{
    // "24OO" and "1O" contain the letter O. A frequency keeps its leading digits and its unit,
    // hence 24 MHz, whereas a setting must be a number as a whole or is dropped. The decimal
    // commas in "2483,5 MHz" and "2,5" are accepted and give no slip.
    const ZProfile slipped(
        QByteArray("<profile id='a'><validdevice>fh</validdevice><begin>24OO MHz</begin><end>2483,5 MHz</end>"
                   "<setting variable='A'>1O</setting><setting variable='B'>2,5</setting></profile>"));
    EXPECT_EQ(slipped.begin(), ZFrequency(24, ZFrequency::MHz));
    EXPECT_EQ(slipped.end(), ZFrequency(2483.5, ZFrequency::MHz));
    // The order is that of the checks and not of the document: settings come first, then the
    // bounds, then the family.
    EXPECT_EQ(slipped.slips(),
              QStringList({"its setting A \"1O\" is no number and is left out, so the analyser keeps its own",
                           "its begin \"24OO MHz\" is no plain frequency and is read as 24 MHz",
                           "its validdevice \"fh\" names no family of analysers and is read as one for all"}));
    EXPECT_EQ(slipped.validDevice(), MarviloxDeviceType::Unknown);

    // One that reads as 0 Hz names no bound, and the analyser keeps its own: it is not set to 0 Hz.
    const ZProfile unbounded(QByteArray("<profile id='b'><begin></begin><end>MHz</end></profile>"));
    EXPECT_TRUE(unbounded.begin().isNull());
    EXPECT_EQ(unbounded.slips(),
              QStringList({"its begin \"\" is no plain frequency and is left out, so the analyser keeps its own",
                           "its end \"MHz\" is no plain frequency and is left out, so the analyser keeps its own"}));

    // A slip in the name of an element or of a setting's variable leaves out what it holds.
    const ZProfile misnamed(QByteArray("<profile id='c'><Begin>2400 MHz</Begin><end>2500 MHz</end>"
                                       "<Setting variable='A'>1</Setting><setting varible='B'>2</setting>"
                                       "<validevice>hf</validevice><notes>roof</notes></profile>"));
    EXPECT_EQ(misnamed.begin(), ZFrequency());
    EXPECT_EQ(misnamed.settings(), (QMap<QString, float>()));
    // Element names are matched with their case, so <Begin> sets no bound and is only reported
    // with its nearest known name. A misspelt attribute shows up as a setting without a variable.
    // <notes> resembles no known element and gives no slip.
    EXPECT_EQ(misnamed.slips(),
              QStringList({"its setting \"2\" names no variable and is left out, so the analyser keeps its own",
                           "its element <Begin> is none that it reads and is left out; the nearest is <begin>",
                           "its element <Setting> is none that it reads and is left out; the nearest is <setting>",
                           "its element <validevice> is none that it reads and is left out; the nearest is "
                           "<validdevice>"}));

    // A part of the channel plan below the overlay's end, as where that end tag was moved above it, is read by nothing:
    // its range and channels were missing from the plan without a word.
    const ZProfile outsideOverlay(QByteArray("<profile id='f'><overlaydata><Range label='Up'><begin>880 MHz</begin>"
                                             "<end>915 MHz</end></Range></overlaydata><Range label='Down'>"
                                             "<begin>925 MHz</begin><end>960 MHz</end></Range>"
                                             "<channels start='925.1 MHz' width='200 kHz'/></profile>"));
    // Each misplaced element is reported once, at its top: the <begin> and <end> inside the stray
    // <Range> get no entries of their own.
    EXPECT_EQ(outsideOverlay.slips(),
              QStringList({"its element <Range> belongs in <overlaydata> and is left out with what it holds",
                           "its element <channels> belongs in <overlaydata> and is left out with what it holds"}));

    // A line copied and then edited: the analyser is set to the last of the two, which the copy may not be.
    const ZProfile twice(QByteArray("<profile id='d'><setting variable='ResolutionBandwidth'>4</setting>"
                                    "<setting variable='SweepTime'>100</setting>"
                                    "<setting variable='ResolutionBandwidth'> 6 </setting>"
                                    "<setting variable='SweepTime'>100.0</setting></profile>"));
    EXPECT_EQ(twice.settings(), (QMap<QString, float>{{"ResolutionBandwidth", 6.0f}, {"SweepTime", 100.0f}}));
    // Repetition alone is no slip. SweepTime is written as 100 and 100.0, which are equal as
    // numbers, so only ResolutionBandwidth with 4 and then 6 is reported.
    EXPECT_EQ(twice.slips(), QStringList("its setting ResolutionBandwidth is written more than once, with other "
                                         "values: the last, \"6\", is applied"));
    const ZProfile bounds(QByteArray("<profile id='e'><begin>2400 MHz</begin><end>2500 MHz</end>"
                                     "<begin>2,4 GHz</begin><end>2483.5 MHz</end></profile>"));
    // Bounds go the other way from settings: the first one written counts, not the last. The two
    // begins, 2400 MHz and 2,4 GHz, are the same frequency and are therefore not reported.
    EXPECT_EQ(bounds.end(), ZFrequency(2500, ZFrequency::MHz)) << "as it always was";
    EXPECT_EQ(bounds.slips(), QStringList("its end is written more than once, with other frequencies: the first, "
                                          "\"2500 MHz\", is read"));

    const ZProfile plain(QByteArray("<profile id='b'><validdevice>HF</validdevice><begin>2,4 GHz</begin>"
                                    "<end> 2500 MHz </end>"
                                    "<setting variable='A'>1</setting></profile>"));
    // Guards against false alarms: an upper-case family, a decimal comma and spaces around a value
    // are ordinary spellings.
    EXPECT_EQ(plain.slips(), QStringList());
}

TEST(ProfileFile, ReadsSettingsWithADecimalCommaAndNamesTheFileOfOneThatIsNoNumber)
{
    const QString path = writeFile("german.profile", R"(<profile id="german">
    <begin>2,4 GHz</begin>
    <setting variable="ReferenceLevel">-20,500000</setting>
    <setting variable="SweepTime">0,500000</setting>
    <setting variable="AttenuationFactor">zehn</setting>
    <setting variable="ResolutionBandwidth">1.234,5</setting>
</profile>)");
    const LogCapture log;
    const auto profile = load(path);
    ASSERT_TRUE(profile);

    EXPECT_EQ(profile->begin(), ZFrequency(2400, ZFrequency::MHz));
    // With both separators present, as in "1.234,5", the dot groups the thousands and the comma
    // marks the decimals, which gives 1234.5.
    EXPECT_EQ(profile->settings(),
              Settings({{"ReferenceLevel", -20.5f}, {"ResolutionBandwidth", 1234.5f}, {"SweepTime", 0.5f}}));
    // The warning starts with the path, where a profile parsed from memory has its id in that
    // place.
    EXPECT_EQ(log.warnings(),
              QStringList(path + ": the setting AttenuationFactor is left out, as \"zehn\" is no number"));
}

// An element not called "profile" takes its id from its parent's id and its own tag, here "gsm"
// and "uplink", and its group from the parent. parseXml() replaces the earlier id "old" but leaves
// alone what the element does not mention, so the end of 915 MHz from the constructor survives.
TEST(Profile, ReadsAnotherElementAsAVariantOfItsParent)
{
    const QDomElement parent = parse("<profile id='gsm'><uplink><begin>880 MHz</begin></uplink></profile>");
    ZProfile profile("old", {}, ZFrequency(915, ZFrequency::MHz));
    profile.parseXml(parent.firstChildElement());

    EXPECT_EQ(profile.id(), "gsm:uplink");
    EXPECT_EQ(profile.groupId(), "gsm");
    EXPECT_EQ(profile.begin(), ZFrequency(880, ZFrequency::MHz));
    EXPECT_EQ(profile.end(), ZFrequency(915, ZFrequency::MHz));
}

TEST(Profile, IsModifiedOnlyByARealChange)
{
    // Starts from a fresh profile on every call, because the flag stays set once raised and would
    // hide what a later change does.
    const auto modifies = [](const std::function<void(ZProfile &)> &change) {
        ZProfile profile(WlanProfile);
        change(profile);
        return profile.isModified();
    };

    // One call makes all these changes, so a single setter that raises the flag needlessly fails
    // the check. The new value is compared with what the getter returns: the French label equals
    // its fallback, and the German description is already empty. An absent setting given -999
    // changes nothing, unlike the 0 further down, and a new id does not count as a modification.
    EXPECT_FALSE(modifies([](ZProfile &p) {
        p.setBegin(p.begin());
        p.setEnd(p.end());
        p.setGroupId("radio");
        p.setValidDevice(MarviloxDeviceType::V5);
        p.updateSetting("ResolutionBandwidth", 3);
        p.updateSetting("Absent", -999);
        p.clearSetting("Absent");
        p.setLabel("Wi-Fi & more", "fr");
        p.setDescription("", "de");
        p.setProfileID("renamed");
    }));

    EXPECT_TRUE(modifies([](ZProfile &p) { p.setBegin({}); }));
    EXPECT_TRUE(modifies([](ZProfile &p) { p.setEnd({}); }));
    EXPECT_TRUE(modifies([](ZProfile &p) { p.setGroupId({}); }));
    EXPECT_TRUE(modifies([](ZProfile &p) { p.setValidDevice(MarviloxDeviceType::HF); }));
    EXPECT_TRUE(modifies([](ZProfile &p) { p.updateSetting("Absent", 0); }));
    EXPECT_TRUE(modifies([](ZProfile &p) { p.clearSetting("SweepTime"); }));
    // The same text that changes nothing for "fr" is a change for "de", which has the label
    // "WLAN". Emptying the French label in the next check counts too, since it reads as the
    // fallback text until then.
    EXPECT_TRUE(modifies([](ZProfile &p) { p.setLabel("Wi-Fi & more", "de"); }));
    EXPECT_TRUE(modifies([](ZProfile &p) { p.setLabel({}, "fr"); }));
    EXPECT_TRUE(modifies([](ZProfile &p) { p.setDescription({}); }));
    EXPECT_TRUE(modifies([](ZProfile &p) { p.setChannelData({}); }));
}

TEST(Profile, TellsOfAChangeInItsDebugCategoryOnlyWhenThatIsSwitchedOn)
{
    ZProfile profile(WlanProfile);
    // Leaves the logging categories as they are configured, so the first update, though a real
    // change, must produce no message.
    const LogCapture log(LogCapture::Debug::AsConfigured);
    profile.updateSetting("SweepTime", 0.5f);
    EXPECT_EQ(log.messages(), QStringList());

    QLoggingCategory::setFilterRules("trq.processing.debug=true");
    // The filter rules are global to the process; the guard restores them on every way out, so
    // that the tests that follow do not run with this category on.
    const auto reset = qScopeGuard([] { QLoggingCategory::setFilterRules({}); });
    // The value has to differ from the 0.5 set above, since an update that changes nothing gives
    // no message.
    profile.updateSetting("SweepTime", 0.25f);
    EXPECT_EQ(log.messages(), QStringList("wlan modified by void ZProfile::updateSetting(const QString&, float)"));
}

// The order of children, the case of tags and ids, surrounding spaces and trailing zeros are form.
// So is another colour, as "blue" for "red", but a missing colour attribute is not. Numbers are
// compared by value: 100.00 equals 100, while 10.001 differs from 10.01. Children are counted, so
// a second <c>100</c> does not match a missing <r>.
TEST(Profile, AlwaysTakesANewOverlayButIgnoresDifferencesOfForm)
{
    const struct
    {
        QByteArray children;
        bool modified;
    } cases[] = {
        {"<c>100</c><r id='x' color='red'>10.01</r>", false},
        {"<R id='X' color='red'> 10.01 </R><c>100.00</c>", false},
        {"<r id='x' color='blue'>10.01</r><c>100</c>", false},
        {"<r id='x' color='red'>10.001</r><c>100</c>", true},
        {"<r id='y' color='red'>10.01</r><c>100</c>", true},
        {"<r id='x'>10.01</r><c>100</c>", true},
        {"<c>100</c>", true},
        {"<c>100</c><c>100</c>", true},
    };
    for (const auto &c : cases) {
        ZProfile profile(QByteArray(
            "<profile id='a'><overlaydata><r id='x' color='red'>10.01</r><c>100</c></overlaydata></profile>"));
        const QDomElement overlay = parse("<overlaydata>" + c.children + "</overlaydata>");
        profile.setChannelData(overlay);

        EXPECT_EQ(profile.isModified(), c.modified) << c.children.constData();
        // Equality of QDom nodes means the same node, not equal content. The profile must
        // therefore hold the very element passed in, even where the difference was too small to
        // count as a modification.
        EXPECT_TRUE(profile.channelData() == overlay) << c.children.constData();
    }
}

TEST(Profile, KeepsTheDocumentOfItsOverlayAlive)
{
    ZProfile profile("a", {}, {});
    // The document is a temporary that dies at the end of this statement. A node alone does not
    // keep its document, so the profile has to hold on to it for ownerDocument() to work below.
    profile.setChannelData(QDomDocument("plans").createElement("overlaydata"));

    EXPECT_EQ(profile.channelData().ownerDocument().doctype().name(), "plans");
}

TEST(ProfileFile, IsWrittenInAFixedFormWhateverTheLocale)
{
    // German writes a decimal comma, which would turn the expected "2483.5 MHz" and "3.000000"
    // into other text if the writer followed the locale.
    const ScopedLocale german(QLocale::German);
    const ZProfile profile(WlanProfile);
    // The folders do not exist yet, so saving to a given path creates them.
    ASSERT_TRUE(profile.saveToFile("new/folder/wlan.profile"));

    // The file has the rebuilt form although the profile is unmodified: <advanced> is flattened,
    // the overridden label "First" is gone, settings are sorted by name, and CDATA has become
    // escaped text. Any change to indentation, order or number format breaks this comparison.
    EXPECT_EQ(readFile("new/folder/wlan.profile").toStdString(), R"(<?xml version="1.0" encoding="UTF-8"?>
<profile id="wlan">
    <group hide="1">radio</group>
    <validdevice>v5</validdevice>
    <label lang="de">WLAN</label>
    <label>Wi-Fi &amp; more</label>
    <description>The 2.4 GHz band</description>
    <begin>2400 MHz</begin>
    <end>2483.5 MHz</end>
    <setting variable="ResolutionBandwidth">3.000000</setting>
    <setting variable="SweepTime">0.100000</setting>
    <overlaydata label="plan">
        <!-- checked -->
        <range color="red">1 &lt; 2</range>
    </overlaydata>
</profile>
)");

    const auto loaded = load("new/folder/wlan.profile");
    ASSERT_TRUE(loaded);
    expectWlanProfile(*loaded);
    EXPECT_EQ(loaded->source(), "new/folder/wlan.profile");
}

TEST(ProfileFile, LeavesOutWhatTheFormatHasNoWordFor)
{
    for (const MarviloxDeviceType type : {MarviloxDeviceType::Any, MarviloxDeviceType::HFV4}) {
        ZProfile profile("a", {}, {});
        profile.setValidDevice(type);
        profile.setFlags(ZProfile::Hidden);
        ASSERT_TRUE(profile.saveToFile("a.profile"));
        // Neither the device type nor the Hidden flag of a profile without a group leaves an
        // element. Only the end is compared, as the XML declaration precedes it.
        EXPECT_TRUE(readFile("a.profile").endsWith("<profile id=\"a\"/>\n"));
    }
}

// A form feed pasted into a label, or a control character in a file read, made the writer fail: the profile could
// never be saved again. Such a character is written as the one that stands for it, to be seen and mended.
TEST(ProfileFile, MarksACharacterThatXmlCannotHold)
{
    // The literals are split after \x01 and \x0b because a hex escape takes every hex digit that
    // follows: "\x01e" would be read as one character, and the "ed" of "red" would be swallowed
    // likewise.
    const auto read = load(writeFile("read.profile", "<profile id='a'><label lang='d\x01"
                                                     "e'>Dach</label>"
                                                     "<overlaydata><range color='r\x0b"
                                                     "ed'>1</range></overlaydata>"
                                                     "</profile>"));
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->saveToFile("unchanged.profile"));
    const QString marked = QChar(QChar::ReplacementCharacter);
    EXPECT_TRUE(readFile("unchanged.profile").contains(("<label lang=\"d" + marked + "e\">Dach</label>").toUtf8()));
    EXPECT_TRUE(readFile("unchanged.profile").contains(("<range color=\"r" + marked + "ed\">1</range>").toUtf8()));

    // This character arrives through a setter instead of through parsing, so the writer has to
    // replace it as well.
    read->setLabel("Roof\f 1");
    ASSERT_TRUE(read->saveToFile("changed.profile"));
    const auto loaded = load("changed.profile");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->label(), "Roof" + marked + " 1");

    // An id of such characters alone stays one.
    const auto strange = load(writeFile("strange.profile", "<profile id='\x1a\x02'/>"));
    ASSERT_TRUE(strange);
    strange->setLabel("Strange");
    ASSERT_TRUE(strange->saveToFile("strange-saved.profile"));
    EXPECT_TRUE(load("strange-saved.profile"));
}

// Saved from what was read, an edited profile lost what its reading had told was left out, to be mended: a setting
// with a slip, an element that nothing reads, a family that is none, a note.
TEST(ProfileFile, KeepsWhatItsReadingLeftOut)
{
    const LogCapture log;
    const auto read = load(writeFile("slips.profile", R"(<profile id="roof"><!-- mast 2 -->
        <validdevice>hv</validdevice><Begin>900 MHz</Begin><setting variable="SweepTime">1O</setting>
        <setting>5</setting><setting variable="ResolutionBandwidth">3</setting></profile>)"));
    ASSERT_TRUE(read);
    const QStringList slips = read->slips();
    // The four are the family "hv", the element <Begin>, the value "1O" and the setting without a
    // variable. The XML comment is not a slip, yet it has to be kept too.
    ASSERT_EQ(slips.size(), 4) << slips.join('\n').toStdString();

    // The edit makes the profile a modified one, so that the file is not merely the source written
    // back.
    read->setLabel("Roof");
    ASSERT_TRUE(read->saveToFile("saved.profile"));
    const QByteArray saved = readFile("saved.profile");
    for (const char *kept : {"<!-- mast 2 -->", "<validdevice>hv</validdevice>", "<Begin>900 MHz</Begin>",
                             R"(<setting variable="SweepTime">1O</setting>)", "<setting>5</setting>"})
        EXPECT_TRUE(saved.contains(kept)) << kept << "\n" << saved.constData();
    const auto again = load("saved.profile");
    ASSERT_TRUE(again);
    // Equal lists show that the kept parts are found again in the same places and are not doubled
    // by saving, which would add slips about repeated settings.
    EXPECT_EQ(again->slips(), slips);
    EXPECT_EQ(again->label(), "Roof");
    EXPECT_EQ(again->settings().value("ResolutionBandwidth"), 3.0f);
}

TEST(ProfileFile, IsSavedOverItsSourceOrNotAtAll)
{
    const QString path = writeFile("wlan.profile", WlanProfile);
    const auto profile = load(path);
    ASSERT_TRUE(profile);
    profile->setLabel("New");
    {
        // Makes writing fail for as long as it lives; the braces end that before the save that has
        // to succeed.
        const FullDisk fullDisk(100);
        EXPECT_FALSE(profile->saveToFile());
    }
    // The failed save must leave the source byte for byte, which rules out truncating the file
    // before the new contents are complete.
    EXPECT_EQ(readFile(path), WlanProfile);

    EXPECT_TRUE(profile->saveToFile());
    EXPECT_EQ(load(path)->label(), "New");
    // Saving does not clear the flag, so it tells that the profile differs from what was read and
    // not that there is something unsaved.
    EXPECT_TRUE(profile->isModified());

    // Without a path, only an existing source is written over: a deleted file is not created anew,
    // and a profile that came from no file has no place to go.
    QFile::remove(path);
    EXPECT_FALSE(profile->saveToFile());
    EXPECT_FALSE(ZProfile("a", {}, {}).saveToFile());
}

// The search goes from the root to the first child element, again and again, and passes over
// comments: <a>, <b>, <profile> is found. In the second file it ends at the empty <b/>, and the
// sibling after it is not tried. Files that are cut off or absent give null like those without a
// profile.
TEST(ProfileFile, HoldsItsProfileOnTheChainOfFirstChildren)
{
    EXPECT_TRUE(load(writeFile("nested", "<a><!-- note --><b><profile id='x'/></b></a>")));
    EXPECT_FALSE(load(writeFile("second", "<a><b/><profile id='x'/></a>")));
    EXPECT_FALSE(load(writeFile("cut", "<profile id='x'><label>")));
    EXPECT_FALSE(load(writeFile("deep", "<profile id='x'>" + nestedElements() + "</profile>")));
    EXPECT_FALSE(load("missing"));

    const LogCapture log;
    writeFile("nameless", "<profile/>");
    EXPECT_FALSE(load("nameless"));
    EXPECT_TRUE(log.contains("invalid profile: nameless"));
}

// Files and folders are sorted together without regard to case, and a folder is read at its place:
// a.profile, then b with y.profile before Z, then C.xml, then link. The extension does not decide,
// as "Z" and "p" have none; hidden files and files that hold no profile are left out.
TEST(ProfileFile, FolderTreeIsReadOnceAndInNameOrder)
{
    writeProfile("tree/C.xml", "fourth");
    writeProfile("tree/b/Z", "third");
    writeProfile("tree/b/y.profile", "second");
    writeProfile("tree/a.profile", "first");
    writeProfile("tree/.hidden", "hidden");
    writeProfile("elsewhere/p", "linked");
    writeFile("tree/readme.txt", "Not a profile.");
    // Leads back to the folder being read. Without noticing that it has been there, the reader
    // would go round in circles or list the same profiles again.
    ASSERT_TRUE(QFile::link(QDir("tree").absolutePath(), "tree/b/loop"));
    ASSERT_TRUE(QFile::link(QDir("elsewhere").absolutePath(), "tree/link"));

    const QList<ZProfile *> profiles = ZProfile::fromPath("tree");
    // The caller owns the profiles in the list. The guard stands before the first ASSERT because a
    // failing one leaves the function at once.
    const auto cleanUp = qScopeGuard([&] { qDeleteAll(profiles); });
    QStringList ids;
    for (const ZProfile *profile : profiles)
        ids.append(profile->id());

    // An ASSERT, since the next check calls first(), which needs a list that is not empty.
    ASSERT_EQ(ids, QStringList({"first", "second", "third", "fourth", "linked"}));
    EXPECT_EQ(profiles.first()->source(), QDir("tree").absoluteFilePath("a.profile"));
    EXPECT_TRUE(ZProfile::fromPath("missing").isEmpty());
    // QDir takes an empty path for the current folder, so without a check of its own this call
    // would read whatever lies there.
    EXPECT_TRUE(ZProfile::fromPath({}).isEmpty());
}
