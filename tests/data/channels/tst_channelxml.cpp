/*
 * Tests how channel plans are read from XML, held to bounds, written back and completed from the
 * profile they belong to. Short texts go through readXml() into a root, or through profileXml()
 * into a profile whose plan ZChannelInfo::fromProfile() reads; outline() or rangesIn() then shows
 * the resulting tree. Channel definitions are expanded while reading or in a later step, and the
 * tests that write a plan read it again to compare both trees.
 */
#include "core/processing/profiles/zprofile.h"
#include "core/types/zsettings.h"
#include "data/channels/zchannelinfo.h"
#include "tests/data/channels/channelplans.h"
#include "tests/support/testutil.h"

using namespace ChannelPlans;

namespace {

// The plan's range takes the bounds it lacks from here: overlay data that only gives a begin of
// 900 becomes 900-1000.
QByteArray profileXml(const QByteArray &content)
{
    return "<profile id='gsm'><label>GSM</label><begin>800 MHz</begin><end>1000 MHz</end>" + content + "</profile>";
}

} // namespace

TEST(ChannelXml, ReadsAndExpands)
{
    // A nested range is dropped with all in it when it lies outside its parent, and merely
    // touching a bound is outside: 5-10 and 20-25 go from 10-20, while 5-11 stays uncut. A range
    // of no width at the bound, 20-20, stays. Channels start at the range's begin unless told
    // otherwise, and the next one starts after width and space: 1 + 2 + 1 = 4 MHz.
    const struct
    {
        const char *what;
        const char *xml;
        // Mirror copies come before their original. A plain mirror value is a shift, so 100 MHz
        // takes 10-20 to 110-120; with the mode 'Relative' it is the begin of the copy, 50-60, and
        // the channel at 12 moves by the same 40 to 52.
        const char *outline;
    } cases[] = {
        {"not a range", "<band label='A'/>", ""},
        {"megahertz by default, and the later element wins",
         "<RANGE label='A'><Begin>1</Begin><begin>880.1</begin><END>2.4 GHz</END><other/></RANGE>", "A 880.1-2400"},
        {"ranges outside their parent",
         "<range label='A'><begin>10</begin><end>20</end>"
         "<range label='below'><begin>5</begin><end>10</end><range label='x'/></range>"
         "<range label='across'><begin>5</begin><end>11</end></range>"
         "<range label='edge'><begin>20</begin><end>20</end></range>"
         "<range label='above'><begin>20</begin><end>25</end></range></range>",
         "A 10-20 (across 5-11, edge 20-20)"},
        {"default channels", "<range label='A'><begin>10</begin><end>20</end><channels/></range>", "A 10-20 (1 10-15)"},
        {"hertz in channels",
         "<range label='A'><channels start='1000000' width='2000000' space='1MHz' first='7' step='-2' "
         "count='2'/></range>",
         "A (7 1-3, 5 4-6)"},
        {"a mirror moves the channels, but no nested range",
         "<range label='A'><begin>10</begin><end>20</end><mirror>100 MHz</mirror>"
         "<range label='B'><begin>10</begin><end>12</end></range><channels start='12 MHz'/></range>",
         "A 110-120 (1 112-117), A 10-20 (B 10-12, 1 12-17)"},
        {"mirrors with repeated bounds in any case",
         "<range label='A'><begin>1</begin><end>2</end><Begin>10</Begin><END>20</END><Channels start='12 MHz'/>"
         "<mirror>100 MHz</mirror><Mirror mode='Relative'>50 MHz</Mirror></range>",
         "A 110-120 (1 112-117), A 50-60 (1 52-57), A 10-20 (1 12-17)"},
        // Written from its end, a range had no place, and its label and the ranges in it were gone.
        {"a range written from its end",
         "<range label='A'><begin>20</begin><end>10</end><range label='B'><begin>12</begin><end>11</end></range>"
         "<range label='C'><begin>25</begin><end>15</end></range><range label='D'><begin>9</begin><end>5</end>"
         "</range></range>",
         "A 10-20 (B 11-12, C 15-25)"},
        {"the mirror of a dropped range",
         "<range label='A'><begin>100</begin><end>200</end>"
         "<range label='B'><begin>10</begin><end>20</end><mirror>100 MHz</mirror></range></range>",
         "A 100-200 (B 110-120)"},
    };
    for (const auto &c : cases) {
        ZChannelInfo root;
        const QList<ZChannelInfo *> added = readXml(c.xml, &root, true);
        EXPECT_EQ(outline(root), c.outline) << c.what;
        EXPECT_EQ(added.size(), root.childCount()) << c.what;
        EXPECT_EQ(added.value(0), root.child(0)) << c.what;
    }
    EXPECT_TRUE(readXml("<range/>", nullptr, true).isEmpty());
}

TEST(ChannelXml, RefusesAPlanThatGrowsBeyondTheBoundsAndReadsAPlainOneWhole)
{
    // Each level doubles the copies of those below it: 2^16 - 1 ranges from a kilobyte and a half.
    QString nested;
    // A shift of 1 Hz leaves each copy overlapping its parent, so none is dropped before it
    // counts.
    for (int level = 0; level < 15; ++level)
        nested = QString("<range label='%1'><begin>1</begin><end>100000</end><mirror>1 Hz</mirror>%2</range>")
                     .arg(QString::number(level), nested);
    // Ranges of 1 MHz side by side, the first ones each with a mirror 100 GHz higher.
    const auto flat = [](int ranges, int mirrored, const char *channels = "") {
        QString xml = "<range>";
        for (int i = 1; i <= ranges; ++i)
            xml += QString("<range><begin>%1</begin><end>%2</end>%3%4</range>")
                       .arg(i)
                       .arg(i + 1)
                       .arg(i <= mirrored ? "<mirror>100 GHz</mirror>" : "", channels);
        return xml + "</range>";
    };
    const QString tooManyRanges = "Its mirrors make more than 10000 ranges.";
    const QString tooManyChannels = "Its channel groups make more than 100000 channels.";
    // Only the copies count towards the 10000, not plain ranges: 12'000 ranges, 10'000 copies and
    // the outer range make the allowed 22'001. Channels are summed over ranges and copies, so ten
    // groups of 10'000 just pass and an eleventh from a mirror does not. A refused plan leaves
    // nothing under the root.
    const struct
    {
        const char *what;
        QString xml;
        int ranges; ///< Under the root, the plan's own range included.
        QString refusal;
    } cases[] = {
        {"plain ranges beyond the bound of mirrors", flat(12'000, 0), 12'001, {}},
        {"as many mirror copies as the bound allows", flat(12'000, 10'000), 22'001, {}},
        {"one copy more", flat(12'000, 10'001), 0, tooManyRanges},
        {"nested mirrors", nested, 0, tooManyRanges},
        {"as many channels as the bound allows", flat(10, 0, "<channels count='10000'/>"), 11, {}},
        {"the channels of the copies count too", flat(10, 1, "<channels count='10000'/>"), 0, tooManyChannels},
        {"one huge channel group", flat(1, 0, "<channels count='2147483647'/>"), 0, tooManyChannels},
    };
    for (const auto &c : cases) {
        ZChannelInfo root;
        QString refusal;
        // Only the mirrors are expanded, so the count shows ranges alone, yet the channels to come
        // are held to their bound already.
        const QList<ZChannelInfo *> added = readXml(c.xml, &root, false, &refusal, /*expandMirrors=*/true);
        EXPECT_EQ(rangesIn(root), c.ranges) << c.what;
        EXPECT_EQ(refusal, c.refusal) << c.what;
        EXPECT_EQ(added.size(), root.childCount()) << c.what;
    }

    ZChannelInfo root;
    readXml(flat(10, 0, "<channels count='10000'/>"), &root, true);
    EXPECT_EQ(rangesIn(root), 11 + 100'000) << "expanded, all of them";
}

TEST(ChannelXml, KeepsWhatItDoesNotExpand)
{
    ZChannelInfo root;
    readXml("<range label='A &amp; B' type='PROVIDER' selectable='0'><begin>10.1</begin><end>20</end>"
            "<channels color='blue'/><color>red</color><comment>two\nlines</comment><mirror>2 MHz</mirror>"
            "<range type='autochannel' selectable='yes'/><range type='direction'/><range type='channel'/></range>",
            &root, false);
    ASSERT_EQ(root.childCount(), 1);
    const QString written = toXml(*root.child(0));
    readXml(written, &root, false);
    ASSERT_EQ(root.childCount(), 2);
    EXPECT_TRUE(*root.child(0) == *root.child(1));

    const ZChannelInfo &range = *root.child(1);
    EXPECT_EQ(range.label(), "A & B");
    EXPECT_EQ(range.type(), ZChannelInfo::Provider);
    EXPECT_EQ(range.comment(), "two\nlines");
    // The node keeps the begin of the copy, 10.1 + 2 = 12.1 MHz; in XML the mirror is the shift
    // again, 2000 kHz.
    EXPECT_EQ(range.mirrorFrequency(), ZFrequency(12'100, ZFrequency::kHz));
    // The definition takes its start from the range, and the range's red wins over its own blue.
    // Both follow from the range, so neither is written below.
    EXPECT_EQ(range.channelDefinitions().value(0).value("start"), "10.1 MHz");
    EXPECT_EQ(range.channelDefinitions().value(0).value("color").value<QColor>(), QColor(Qt::red));
    ASSERT_EQ(range.childCount(), 3);
    EXPECT_EQ(range.child(0)->type(), ZChannelInfo::Generic);
    EXPECT_EQ(range.child(1)->type(), ZChannelInfo::Direction);
    EXPECT_EQ(range.child(2)->type(), ZChannelInfo::Channel);
    EXPECT_TRUE(range.selectable());
    EXPECT_TRUE(range.child(0)->selectable());
    EXPECT_FALSE(range.child(1)->selectable());

    const QDomDocument document = parse(written);
    const QDomElement element = document.firstChildElement("Range");
    EXPECT_EQ(element.firstChildElement("color").text(), "red");
    EXPECT_EQ(element.firstChildElement("mirror").text(), "2000 kHz");
    EXPECT_EQ(element.firstChildElement("channels").attributes().size(), 2) << "only width and count";
}

TEST(ChannelXml, AProfilesPlanSurvivesRepeatedSaving)
{
    ZProfile profile(profileXml("<overlaydata><range label='E-GSM'><begin>880</begin><end>960</end>"
                                "<range label='Link' type='direction'><begin>880</begin><end>915</end>"
                                "<color>green</color><mirror>45 MHz</mirror>"
                                "<channels start='880.1 MHz' width='200 kHz' first='975' count='2'/>"
                                "</range></range></overlaydata>"));
    ZChannelInfo original;
    ASSERT_TRUE(ZChannelInfo::fromProfile(&profile, &original, true, false));
    // The definitions stay in place, as the plan is to be saved with them.
    original.processChannelDefinitions(false, true);
    ASSERT_EQ(outline(original), "GSM 800-1000 (E-GSM 880-960 (Link 925-960 (975 925.1-925.3, 976 925.3-925.5), "
                                 "Link 880-915 (975 880.1-880.3, 976 880.3-880.5)))");

    auto plan = std::make_unique<ZChannelInfo>(original);
    // Mirrors and channels are expanded in the plan that is saved, so if they were written both as
    // copies and as definitions, the tree would grow with each round.
    for (int round = 0; round < 3; ++round) {
        QDomDocument document;
        QDomElement overlay = plan->child(0)->toDomNode(&document);
        overlay.setTagName("overlaydata");
        profile.setChannelData(overlay);
        ASSERT_TRUE(profile.saveToFile("gsm.profile"));

        const std::unique_ptr<ZProfile> loaded(ZProfile::fromFile("gsm.profile"));
        plan = std::make_unique<ZChannelInfo>();
        ASSERT_TRUE(ZChannelInfo::fromProfile(loaded.get(), plan.get(), true, false));
        plan->processChannelDefinitions(false, true);
        ASSERT_EQ(outline(*plan), outline(original));
        EXPECT_TRUE(*plan == original);
    }
}

TEST(ChannelXml, AProfileCompletesItsPlan)
{
    // The label has a German version, which is taken; the description has none, so the English one
    // stands.
    ZSettings::setValue(ZSettings::LocaleKey, "de_DE");
    ZChannelInfo root;

    const ZProfile plain(profileXml("<label lang='de'>Mobilfunk</label><description>English only</description>"));
    ASSERT_TRUE(ZChannelInfo::fromProfile(&plain, &root, true, true));
    ASSERT_EQ(outline(root), "Mobilfunk 800-1000");
    EXPECT_EQ(root.child(0)->comment(), "English only");
    EXPECT_TRUE(root.child(0)->selectable());
    delete root.child(0);

    const ZProfile mirrored(profileXml("<overlaydata label='replaced'><begin>900</begin><comment>own</comment>"
                                       "<mirror>1 GHz</mirror><range label='B'/></overlaydata>"));
    // QDom elements share their data when copied, so fromProfile() has to complete a deep copy, or
    // the profile's own overlay would grow.
    const int overlaySize = mirrored.channelData().childNodes().size();
    ASSERT_TRUE(ZChannelInfo::fromProfile(&mirrored, &root, true, true));
    // The profile's label replaces the overlay's, but the overlay's begin and comment win. The
    // shift of 1 GHz then applies to the completed range, 900-1000.
    ASSERT_EQ(outline(root), "GSM 1900-2000 (B), GSM 900-1000 (B)");
    EXPECT_EQ(root.child(1)->comment(), "own");
    EXPECT_EQ(root.child(0)->profileId(), "gsm");
    EXPECT_EQ(root.child(1)->profileId(), "gsm");
    // The id marks the plan's own range and its copy, not the ranges inside.
    EXPECT_EQ(root.child(1)->child(0)->profileId(), "");
    EXPECT_EQ(mirrored.channelData().childNodes().size(), overlaySize);

    const ZProfile invalid;
    EXPECT_FALSE(ZChannelInfo::fromProfile(&invalid, &root, true, true));
    EXPECT_FALSE(ZChannelInfo::fromProfile(nullptr, &root, true, true));
    EXPECT_EQ(root.childCount(), 2);
}
