/*
 * Checks how a table spreads colours between two ends in HSV and how a level picks one of them.
 * Entries are compared by name or hue, and a rebuild must announce itself once.
 */
#include "data/zcolorlookuptable.h"
#include "tests/support/testutil.h"

#include <QSignalSpy>

TEST(ColorLookupTable, RunsStraightThroughTheHuesAndStopsShortOfTheEnd)
{
    // Entry i lies i/count of the way: red to blue spans 240 degrees, so entry 50 of 200 has hue
    // 60, and the last one 238.8.
    ZColorLookupTable table(nullptr, 200, Qt::red, Qt::blue);
    ASSERT_EQ(table.count(), 200);
    EXPECT_EQ(table.at(0).name(), "#ff0000");
    EXPECT_EQ(table.at(50).name(), "#ffff00");
    EXPECT_EQ(table.at(100).name(), "#00ff00");
    EXPECT_NEAR(table.at(199).hueF(), 199.0 / 300, 1e-4);

    const QSignalSpy changed(&table, &ZColorLookupTable::colorsChanged);
    table.rebuild(4);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(table.at(3).name(), "#00ffff") << "the ends are kept";

    // The hue falls from 0.9 through 0.5 to 0.1 instead of taking the short way across red.
    table.rebuild(10, QColor::fromHsvF(0.9, 1, 1, 1), QColor::fromHsvF(0.1, 1, 1, 0));
    EXPECT_NEAR(table.at(5).hueF(), 0.5, 1e-3);
    EXPECT_NEAR(table.at(5).alphaF(), 0.5, 1e-3);
}

TEST(ColorLookupTable, AnEndWithoutHueTakesThatOfTheOther)
{
    // A quarter of the way from white to blue, saturation is 0.25, so red and green are 0.75 * 255
    // = 191 = bf.
    const struct
    {
        QColor begin;
        QColor end;
        const char *quarter;
    } cases[] = {
        {Qt::white, Qt::blue, "#bfbfff"},
        {Qt::green, Qt::black, "#30bf30"},
        {Qt::black, Qt::white, "#404040"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZColorLookupTable(nullptr, 4, c.begin, c.end).at(1).name(), QString(c.quarter));
}

TEST(ColorLookupTable, SpreadsTheDynamicOverTheEntriesAndClamps)
{
    // A dynamic of 1500 is squeezed into 1000 entries: 751 * 1000 / 1500 = 500.67 picks entry 500.
    // Zero and negative dynamics still give one entry.
    const struct
    {
        int dynamic;
        float value;
        int entry;
    } cases[] = {
        {80, 1, 1},     {80, 79.99f, 79}, {80, 80, 79},         {80, 1e30f, 79},         {80, -3, 0}, {0, 5, 0},
        {1500, 0.5, 0}, {1500, 751, 500}, {1500, 1499.9f, 999}, {80, float(qQNaN()), 0}, {-4, -5, 0},
    };
    for (const auto &c : cases) {
        const ZColorLookupTable table(nullptr, c.dynamic, Qt::red, Qt::blue);
        // Both references point into the same array, so their distance is the entry's index.
        EXPECT_EQ(&table.colorAt(c.value) - &table.at(0), c.entry) << c.value << " of " << c.dynamic;
    }
}
