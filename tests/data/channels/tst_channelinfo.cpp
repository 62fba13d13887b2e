/*
 * Tests the tree of frequency ranges in memory: reading and writing by column, qualified names,
 * links between parent and child, sorting, equality, expanding channel definitions within bounds,
 * and stacking overlapping ranges. Most tests build a small plan with add(), change it, and
 * compare it with one line of text from outline() or levels(). The definitions that become
 * channels come from grid().
 */
#include "data/channels/zchannelinfo.h"
#include "tests/data/channels/channelplans.h"
#include "tests/support/testutil.h"

using namespace ChannelPlans;

namespace {

// Channels 20 MHz wide with gaps of 5 MHz start 25 MHz apart, so grid(3, 36, 4) stands for 36 at
// 100-120, 40 at 125-145 and 44 at 150-170.
ZChannelInfo::Definition grid(int count, int first = 1, int step = 1)
{
    return {{"start", "100 MHz"}, {"width", "20 MHz"}, {"space", "5 MHz"},
            {"first", first},     {"count", count},    {"step", step}};
}

QString levels(const ZChannelInfo::LevelList &list)
{
    QStringList entries;
    for (const auto &[node, level] : list)
        entries.append(node->label() + QString::number(level));
    return entries.join(' ');
}

} // namespace

TEST(ChannelInfo, ColumnsConvertWhatIsWritten)
{
    using C = ZChannelInfo;
    // A double counts as megahertz and an integer as hertz, so 2400.0 reads back as 2'400'000'000
    // and 2400 as 2400. Text brings its own unit and is cut to whole hertz, 7.9 Hz to 7.
    const struct
    {
        C::Columns column;
        QVariant written;
        QVariant read;
    } cases[] = {
        {C::NameColumn, "Band", "Band"},
        {C::QualifiedNameColumn, "ignored", "Band"},
        {C::StartFrequencyColumn, 2400.0, 2'400'000'000LL},
        {C::StartFrequencyColumn, 2400, 2400LL},
        {C::StopFrequencyColumn, "2.4 GHz", 2'400'000'000LL},
        {C::StopFrequencyColumn, "7.9 Hz", 7LL},
        {C::MirrorFrequencyColumn, QVariant::fromValue(ZFrequency(5, ZFrequency::kHz)), 5000LL},
        {C::TypeColumn, 48, 48},
        {C::TypeColumn, 5, 2},
        {C::SelectableColumn, 1, true},
        {C::ColorColumn, "red", "red"},
        {C::ProfileIdColumn, "gsm", "gsm"},
        {C::CommentColumn, "text", "text"},
        {C::DefinitionsColumn, QVariantList{grid(1), grid(2)}, QVariantList{grid(1), grid(2)}},
        {C::Columns(11), 1, QVariant()},
    };
    // One node takes all the writes in turn, so the order of the cases counts: the qualified name
    // reads "Band" because the case before it set the name.
    ZChannelInfo node;
    for (const auto &c : cases) {
        node.setData(c.column, c.written);
        EXPECT_EQ(node.data(c.column), c.read) << c.column;
        // Variants of different number types can compare equal, so the type needs a check of its
        // own.
        EXPECT_EQ(node.data(c.column).type(), c.read.type()) << c.column;
    }
    EXPECT_EQ(node.color(), QColor(Qt::red));
    EXPECT_EQ(C::mapTypeToString(48), "Channel");
    EXPECT_EQ(C::mapTypeToString(1), "unknown");
}

TEST(ChannelInfo, QualifiedNameStopsAtADefaultProfile)
{
    const ScopedLocale german(QLocale::German);
    ZChannelInfo root;
    ZChannelInfo *band = add(&root, "Band", 1, 12'500);
    ZChannelInfo *channel = add(band, "Ch %1", 2400, 2500);
    EXPECT_EQ(channel->name(false), "Band Ch %1");
    EXPECT_EQ(channel->name(true), "Band Ch %1 (2400 MHz - 2500 MHz)");

    // With this profile id the band's label drops out of the names, its own included, which leaves
    // the band with nothing but its range.
    band->setData(ZChannelInfo::ProfileIdColumn, "default_hf");
    EXPECT_EQ(channel->name(false), "Ch %1");
    EXPECT_EQ(band->name(true), "(1000 kHz - 12.5 GHz)");
}

TEST(ChannelInfo, KeepsTheTreeConsistent)
{
    ZChannelInfo root;
    ZChannelInfo *a = add(&root, "A");
    ZChannelInfo *b = add(&root, "B");
    ZChannelInfo *c = add(&root, "C", 0, 0, ZChannelInfo::AutoChannel);
    add(b, "D", 0, 0, ZChannelInfo::ExpandedChannel);
    const ZChannelInfo copy(root);

    // A is a child already: appended again, it is neither entered twice nor moved to the end.
    root.appendChild(a);
    // Naming a parent does not enter a node among its children; without appendChild() it has no
    // row.
    EXPECT_EQ(ZChannelInfo(&root, ZChannelInfo::Generic, {}, {}, "never entered", false).row(), -1);
    EXPECT_EQ(levels(root.channels(1)), "1 A2 B2 D3 C2");
    EXPECT_EQ(root.child(3), nullptr);
    EXPECT_TRUE(root.hasChildsWithType(ZChannelInfo::Channel));
    EXPECT_FALSE(c->hasChildsWithType(ZChannelInfo::AutoChannel));

    delete a;
    EXPECT_EQ(outline(root), "B (D), C");
    c->appendChild(b);
    EXPECT_EQ(outline(root), "C (B (D))");
    EXPECT_EQ(outline(copy), "A, B (D), C");
    EXPECT_EQ(ZChannelInfo(*b).parent(), nullptr);
}

TEST(ChannelInfo, SortsEveryLevel)
{
    ZChannelInfo root;
    add(&root, "b", 100, 110, ZChannelInfo::Direction);
    ZChannelInfo *a = add(&root, "a", 20, 200, ZChannelInfo::Generic);
    add(&root, "b", 3, 4, ZChannelInfo::Channel);
    add(a, "y");
    add(a, "x");

    const auto sorted = [&root](int column, Qt::SortOrder order) {
        ZChannelInfo copy(root);
        copy.sortChildren(column, order);
        return outline(copy);
    };
    EXPECT_EQ(sorted(ZChannelInfo::NameColumn, Qt::AscendingOrder), "a 20-200 (x, y), b 100-110, b 3-4");
    // Equal names keep their order when ascending, 100-110 before 3-4, and descending is the exact
    // reverse of that.
    EXPECT_EQ(sorted(ZChannelInfo::NameColumn, Qt::DescendingOrder), "b 3-4, b 100-110, a 20-200 (y, x)");
    EXPECT_EQ(sorted(ZChannelInfo::StopFrequencyColumn, Qt::AscendingOrder), "b 3-4, b 100-110, a 20-200 (y, x)");
    EXPECT_EQ(sorted(ZChannelInfo::TypeColumn, Qt::AscendingOrder), "b 3-4, a 20-200 (y, x), b 100-110");
}

TEST(ChannelInfo, EqualityNoticesEveryEditThatMatters)
{
    ZChannelInfo plan;
    add(&plan, "A", 1, 2);
    add(&plan, "B", 1, 2)->setChannelDefinitions({grid(1), grid(2)});

    using C = ZChannelInfo;
    // Each edit is made to B. Definitions compare by content and number but not by order: two of
    // grid(1) differ from grid(1) and grid(2), while the same two swapped are equal.
    const struct
    {
        C::Columns column;
        QVariant value;
        bool equal;
    } edits[] = {
        {C::NameColumn, "A", false},
        {C::StartFrequencyColumn, 5, false},
        {C::StopFrequencyColumn, 5, false},
        {C::TypeColumn, C::Provider, false},
        {C::ColorColumn, "black", false},
        {C::CommentColumn, "text", false},
        {C::MirrorFrequencyColumn, 5, false},
        {C::DefinitionsColumn, QVariantList{grid(1), grid(1)}, false},
        {C::DefinitionsColumn, QVariantList{grid(1)}, false},
        {C::DefinitionsColumn, QVariantList{grid(2), grid(1)}, true},
        {C::SelectableColumn, true, true},
        {C::ProfileIdColumn, "id", true},
        {C::ColorColumn, "", true},
    };
    for (const auto &edit : edits) {
        ZChannelInfo edited(plan);
        edited.child(1)->setData(edit.column, edit.value);
        // B now comes before A, so equality has to hold whatever the order of siblings.
        edited.sortChildren(C::NameColumn, Qt::DescendingOrder);
        EXPECT_EQ(edited == plan, edit.equal) << edit.column;
        EXPECT_EQ(plan == edited, edit.equal) << edit.column;
    }

    ZChannelInfo twins;
    add(&twins, "A", 1, 2);
    add(&twins, "A", 1, 2);
    // Both twins find their match in the plan's A, so looking up only the twins would miss that B
    // has none.
    EXPECT_FALSE(twins == plan);

    // Expanded channels stand for the definitions they came from, so the plan equals its expansion
    // even once the definitions are cleared.
    for (const bool clearDefinitions : {false, true}) {
        ZChannelInfo expanded(plan);
        expanded.processChannelDefinitions(clearDefinitions, false);
        EXPECT_TRUE(expanded == plan);
        EXPECT_TRUE(plan == expanded);
    }
}

TEST(ChannelInfo, ExpandsDefinitions)
{
    ZChannelInfo root;
    ZChannelInfo *band = add(&root, "Band");
    add(band, "Own", 0, 0, ZChannelInfo::Channel);
    add(band, "Old", 0, 0, ZChannelInfo::ExpandedChannel);
    ZChannelInfo::Definition blue = grid(1);
    blue["color"] = "blue";
    band->setData(ZChannelInfo::ColorColumn, "red");
    band->setChannelDefinitions({grid(3, 36, 4), grid(-1), {}, blue});

    const QString expanded = "Band (Own, 36 100-120, 40 125-145, 44 150-170, 1 100-120)";
    // The second argument first removes what earlier expansions left: "Old" goes, while "Own", a
    // plain Channel, stays.
    root.processChannelDefinitions(false, true);
    EXPECT_EQ(outline(root), expanded);
    EXPECT_EQ(band->child(1)->type(), ZChannelInfo::AutoChannel);
    EXPECT_EQ(band->child(1)->color(), QColor(Qt::red));
    EXPECT_EQ(band->child(4)->color(), QColor(Qt::blue));

    root.processChannelDefinitions(false, false);
    EXPECT_EQ(band->childCount(), 9);
    root.processChannelDefinitions(true, true);
    EXPECT_EQ(outline(root), expanded);
    EXPECT_TRUE(band->channelDefinitions().isEmpty());
}

TEST(ChannelInfo, BoundsAHugeDefinition)
{
    ZChannelInfo root;
    root.setChannelDefinitions({grid(INT_MAX, 0, 1'000'000)});
    EXPECT_FALSE(root.processChannelDefinitions(false, false));
    EXPECT_EQ(root.childCount(), 0) << "refused whole";
    EXPECT_EQ(root.definitionsBeyondBounds(), "Its channel groups make more than 100000 channels.");

    // The bound itself is allowed. The last label is 99'999 * 1'000'000, which does not fit into
    // 32 bits.
    root.setChannelDefinitions({grid(100'000, 0, 1'000'000)});
    EXPECT_EQ(root.definitionsBeyondBounds(), "");
    ASSERT_TRUE(root.processChannelDefinitions(false, false));
    ASSERT_EQ(root.childCount(), 100'000);
    EXPECT_EQ(root.child(99'999)->label(), "99999000000");
}

TEST(ChannelInfo, BoundsManyDefinitionsInAll)
{
    // Repeated, the largest definition would fill any memory from a few hundred bytes of a profile.
    ZChannelInfo root;
    ZChannelInfo *band = add(&root, "Band");
    add(band, "Old", 0, 0, ZChannelInfo::ExpandedChannel);
    // These two fill the bound exactly, so the single channel of the band, counted in the same
    // sum, makes the plan too large.
    root.setChannelDefinitions(QList<ZChannelInfo::Definition>() << grid(60'000) << grid(40'000));
    band->setChannelDefinitions({grid(1)});
    EXPECT_FALSE(root.processChannelDefinitions(false, true));
    EXPECT_EQ(outline(root), "Band (Old)") << "nothing changed, not even the expanded channels cleared";

    band->setChannelDefinitions({});
    ASSERT_TRUE(root.processChannelDefinitions(false, true));
    EXPECT_EQ(root.childCount(), 1 + 100'000) << "in full";
    EXPECT_EQ(band->childCount(), 0);
    // Band is row 0 and the first definition fills rows 1 to 60'000, so this is the first channel
    // of the second.
    EXPECT_EQ(root.child(60'001)->label(), "1");
}

TEST(ChannelInfo, StacksOverlappingRanges)
{
    ZChannelInfo root;
    add(&root, "C", 200, 300);
    add(add(&root, "A", 100, 200), "a", 100, 110);
    add(&root, "B", 150, 250);
    add(&root, "D", 150, 160);
    // C starts where A ends and shares its level. D overlaps A but not a, so it joins a on level
    // 2; B overlaps A, C and D and needs level 3.
    EXPECT_EQ(levels(root.stackedChannels(0)), "0 A1 a2 C1 D2 B3");

    ZChannelInfo crowd;
    for (int i = 0; i < 50; ++i)
        add(&crowd, {}, 1, 2);
    // Equal ranges need a level each. The crowd itself takes level 5 and one of the 50 entries, so
    // 49 ranges are placed, on levels 6 to 54.
    const ZChannelInfo::LevelList rows = crowd.stackedChannels(5);
    ASSERT_EQ(rows.size(), 50);
    EXPECT_EQ(rows.last().first, crowd.child(1));
    EXPECT_EQ(rows.last().second, 54);
}
