#include "data/channels/zchannelinfo.h"
#include "tests/data/channels/channelplans.h"
#include "tests/support/logcapture.h"
#include "tests/support/testutil.h"

#include <QBuffer>

using namespace ChannelPlans;

namespace {

QByteArray row(const QByteArray &firstFiveFields, const QByteArray &validity = "2001-01-01;2999-12-31")
{
    return firstFiveFields + ';' + validity + ";;;\r\n";
}

bool importList(QByteArray list, ZChannelInfo *parent, QStringList *unread = nullptr)
{
    QBuffer buffer(&list);
    buffer.open(QIODevice::ReadOnly);
    return ZChannelInfo::fromEfisCSV(&buffer, parent, unread);
}

} // namespace

TEST(EfisImport, ReadsRanges)
{
    // What is no plain frequency is read as well as it can be, and told.
    const struct
    {
        const char *text;
        qint64 begin;
        qint64 end;
        QStringList unread;
    } cases[] = {
        {"790 - 862 MHz", 790'000'000, 862'000'000, {}},
        {"10 kHz - 20", 10'000, 20'000, {}},
        {"900 kHz-1.5 GHz", 900'000, 1'500'000'000, {}},
        {"790-862MHz", 790'000'000, 862'000'000, {}},
        {"2.4 - 2.5ghz", 2'400'000'000, 2'500'000'000, {}},
        {"\"1024.1\"", 1'024'100'000, 1'024'100'000, {}},
        {"tbd - 5", 0, 5'000'000, {"A: tbd, read as 0 Hz"}},
        {"7 - 8 bananas", 0, 8, {"A: 7, read as 0 Hz", "A: 8 bananas, read as 8 Hz"}},
        {"88O - 915 MHz", 0, 915'000'000, {"A: 88O, read as 0 Hz"}},
    };
    for (const auto &c : cases) {
        ZChannelInfo root;
        QStringList unread;
        ASSERT_TRUE(importList(row(QByteArray("no;") + c.text + ";;;A"), &root, &unread)) << c.text;
        EXPECT_EQ(root.child(0)->beginFrequency(), ZFrequency(c.begin, ZFrequency::Hz)) << c.text;
        EXPECT_EQ(root.child(0)->endFrequency(), ZFrequency(c.end, ZFrequency::Hz)) << c.text;
        EXPECT_EQ(unread, c.unread) << c.text;
    }
}

TEST(EfisImport, GroupsTheValidRowsAndKeepsThemThroughXml)
{
    const QByteArray list = row("Duplex;Downlink;Uplink;;Holder") + row("YES;926 - 950;881 - 905;;Wide")
                          + row("yes;930 - 935;885 - 890;;Nested")
                          + row("yes;961 - 970;915 - 920;;\"Télé\"", ";2999-12-31") + row("No;100 - 2000;;;Radar")
                          + row("no;100;;;Beacon") + row("no;1 - 2;;;Expired", "2001-01-01;2002-01-01")
                          + row("no;1 - 2;;;Future", "2998-01-01;2999-01-01") + row("no;1 - 2;;;Endless", "2001-01-01;")
                          + "no;1 - 2;;;Short;2001-01-01;2999-12-31;;\n";
    const QString expected = "EFIS 100-2000 (Beacon 100-100, Radar 100-2000, "
                             "Uplink 881-920 (Wide 881-905, Nested 885-890, Télé 915-920), "
                             "Downlink 926-950 (Wide 926-950, Nested 930-935), Downlink 961-970 (Télé 961-970))";
    ZChannelInfo root;
    ZChannelInfo *imported = add(&root, "EFIS");
    ASSERT_TRUE(importList(list, imported));
    ASSERT_EQ(outline(root), expected);
    EXPECT_EQ(imported->child(2)->type(), ZChannelInfo::Generic);
    EXPECT_EQ(imported->child(2)->child(0)->type(), ZChannelInfo::Provider);

    ZChannelInfo reloaded;
    readXml(toXml(*imported), &reloaded, true);
    EXPECT_EQ(outline(reloaded), expected);
    EXPECT_TRUE(reloaded == root);
}

// A range written from its end held no frequency as imported, and another range once the plan was saved and read
// again, without a word.
TEST(EfisImport, ReadsARangeWrittenFromItsEndFromItAndSaysSo)
{
    const QByteArray list = row("no;462 - 9 MHz;;;Slip") + row("yes;960 - 925;915 - 880;;Both")
                          + row("no;100 - 200;;;Plain") + row("no;790 - 00;;;Zero");
    const QString expected = "EFIS 0-960 (Zero 0-790, Slip 9-462, Plain 100-200, Uplink 880-915 (Both 880-915), "
                             "Downlink 925-960 (Both 925-960))";
    ZChannelInfo root;
    ZChannelInfo *imported = add(&root, "EFIS");
    QStringList reversed;
    QBuffer buffer;
    buffer.setData(list);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(ZChannelInfo::fromEfisCSV(&buffer, imported, nullptr, nullptr, nullptr, nullptr, &reversed));
    EXPECT_EQ(outline(root), expected);
    EXPECT_EQ(reversed, QStringList({"Slip: 462 - 9 MHz", "Both: 915 - 880", "Both: 960 - 925", "Zero: 790 - 00"}));

    ZChannelInfo reloaded;
    readXml(toXml(*imported), &reloaded, true);
    EXPECT_EQ(outline(reloaded), expected);
    EXPECT_TRUE(reloaded == root);
}

// A last day with a slip was taken for one that has passed: the provider was gone without a word.
TEST(EfisImport, SaysWhichRowsItLeavesOutForALastDayThatIsNoDate)
{
    const QByteArray list = row("Duplex;Downlink;Uplink;;Holder", "Valid from;Valid to")
                          + row("no;1 - 2;;;Garbled", "2001-01-01;2999-13-31")
                          + row("yes;3 - 4;5 - 6;;Dotted", "01.01.2001;31.12.2999")
                          + row("no;7 - 8;;;Endless", "2001-01-01;")
                          + row("no;9 - 10;;;First garbled", "2OO1-01-01;2999-12-31")
                          // Blanks around the fields, as a list edited by hand has, are no part of them.
                          + row(" no ; 11 - 12 ;;; Spaced ", " 2001-01-01 ; 2999-12-31 ")
                          + row("\t\"yes\" ; \" 13 - 14 \";15 - 16 ;; \"Quoted \"", "\" 2001-01-01\"; \"2999-12-31\" ");
    ZChannelInfo root;
    QStringList unread;
    QStringList undated;
    QBuffer buffer;
    buffer.setData(list);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(ZChannelInfo::fromEfisCSV(&buffer, &root, &unread, &undated));
    EXPECT_EQ(undated, QStringList({"Garbled: 2999-13-31", "Dotted: 31.12.2999"}));
    EXPECT_EQ(unread, QStringList());
    // A first day that is no date stands for none, as before.
    EXPECT_EQ(outline(root),
              "First garbled 9-10, Spaced 11-12, Downlink 13-14 (Quoted 13-14), Uplink 15-16 (Quoted 15-16)");

    // Told also where no row is left.
    QBuffer only;
    only.setData(row("no;1 - 2;;;Garbled", "2001-01-01;2999-13-31"));
    only.open(QIODevice::ReadOnly);
    undated.clear();
    ZChannelInfo none;
    EXPECT_FALSE(ZChannelInfo::fromEfisCSV(&only, &none, nullptr, &undated));
    EXPECT_EQ(undated, QStringList("Garbled: 2999-13-31"));
}

// The last row of a list cut short, or one that lost the empty fields at its end, lost its provider without a word.
TEST(EfisImport, SaysWhichRowsItLeavesOutForTooFewFields)
{
    const QByteArray list = "Duplex;Downlink;Uplink\n" + row("no;1 - 2;;;Whole")
                          + "no;3 - 4;;;Lost ends;2001-01-01;2999-12-31\r\n" + "yes;5 - 6;7 - 8;;Cut;2001-01\n"
                          + "NO;9 - 10\n" + "A note of fewer fields\n" + "no;11 - 12;;;Last;2001-01-01;2999";
    ZChannelInfo root;
    QStringList incomplete;
    QBuffer buffer;
    buffer.setData(list);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(ZChannelInfo::fromEfisCSV(&buffer, &root, nullptr, nullptr, &incomplete));
    EXPECT_EQ(outline(root), "Whole 1-2") << "as before";
    EXPECT_EQ(incomplete, QStringList({"Lost ends (7 fields)", "Cut (6 fields)", "NO;9 - 10", "Last (7 fields)"}));

    // Told also where no row is left.
    QBuffer only;
    only.setData("no;1 - 2;;;Cut;2001-01-01;2999-12-31;;\n");
    only.open(QIODevice::ReadOnly);
    incomplete.clear();
    ZChannelInfo none;
    EXPECT_FALSE(ZChannelInfo::fromEfisCSV(&only, &none, nullptr, nullptr, &incomplete));
    EXPECT_EQ(incomplete, QStringList("Cut (9 fields)"));
}

// A label "A; B" shifted the days of validity, as the format splits inside quotes too, and the row passed for one whose
// validity had ended, without a word.
TEST(EfisImport, SaysWhichRowsASemicolonInsideQuotesShifts)
{
    const QByteArray list = row("no;1 - 2;;;\"Net A; Net B\"") + row("no;3 - 4;;;\"Plain\"")
                          + "no;5 - 6;;;Late;2001-01-01;2999-12-31;\"a note; with a semicolon\";;\n";
    ZChannelInfo root;
    QStringList split;
    QBuffer buffer;
    buffer.setData(list);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(ZChannelInfo::fromEfisCSV(&buffer, &root, nullptr, nullptr, nullptr, &split));
    EXPECT_EQ(outline(root), "Plain 3-4, Late 5-6") << "read as before";
    // A field after the days, which is not read, shifts nothing that is.
    EXPECT_EQ(split, QStringList("no;1 - 2;;;\"Net A; Net B\";2001-01-01;2999-12-31;;;"));
}

TEST(EfisImport, ChangesNothingWithoutAUsableRow)
{
    const LogCapture log;
    ZChannelInfo root;
    ZChannelInfo *parent = add(&root, "EFIS", 1, 2);
    QBuffer closed;
    EXPECT_FALSE(ZChannelInfo::fromEfisCSV(&closed, parent));
    EXPECT_FALSE(importList(row("no;5 - 6;;;Expired", "2001-01-01;2002-01-01"), parent));
    EXPECT_EQ(outline(root), "EFIS 1-2");
    EXPECT_EQ(log.messages(), (QStringList{"io is not readable", "entries list is empty"}));
}
