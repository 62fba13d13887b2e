#include "graphics/scene/ztextplaces.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

TEST(TextPlaces, MoveATextUpOrDownAsLittleAsItTakesToClearThoseBefore)
{
    // Two labels on the left, one above the other with 10 between them, and a band along the bottom.
    ZTextPlaces places(QRectF(0, 0, 100, 100));
    places.take(QRectF(0, 0, 50, 20));
    places.take(QRectF(0, 30, 50, 20));
    places.take(QRectF(0, 90, 100, 10));
    places.take(QRectF());
    EXPECT_EQ(places.taken().size(), 3);

    const struct
    {
        QVector<QRectF> wanted;
        QRectF found;
    } cases[] = {
        {{{60, 5, 20, 10}}, {60, 5, 20, 10}},
        // Above the first there is no room, so down into the gap.
        {{{10, 5, 20, 10}}, {10, 20, 20, 10}},
        // 5 up into the gap rather than 25 down.
        {{{10, 25, 20, 10}}, {10, 20, 20, 10}},
        // Too high for the gap: past both, onto the band.
        {{{10, 5, 20, 15}}, {10, 50, 20, 15}},
        // Wanted above the top, and moved in.
        {{{10, -3, 20, 10}}, {10, 20, 20, 10}},
        // A free place wanted later wins over moving the first.
        {{{10, 5, 20, 10}, {60, 5, 20, 10}}, {60, 5, 20, 10}},
        {{{-5, 60, 20, 10}}, {}},
        {{{10, 10, 20, 45}}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(places.find(c.wanted), c.found) << c.wanted.first().top() << ' ' << c.wanted.size();

    EXPECT_EQ(places.roomBelow(QRectF(60, 0, 30, 10)), 90);
    EXPECT_EQ(places.roomBelow(QRectF(10, 20, 30, 5)), 10);
    EXPECT_EQ(places.place({{60, 5, 20, 10}}), QRectF(60, 5, 20, 10));
    EXPECT_EQ(places.find({{60, 10, 20, 10}}), QRectF(60, 15, 20, 10));
}

TEST(TextPlaces, OfSeveralWantedPlacesTakesTheOneThatMovesTheLeastFromWhereItWasWanted)
{
    // The top and the bottom of the right half are taken, as texts in both corners of a graph would be.
    ZTextPlaces places(QRectF(0, 0, 100, 100));
    places.take(QRectF(50, 0, 50, 10));
    places.take(QRectF(50, 70, 50, 30));

    // 10 down from the top rather than 30 up from the bottom, in either order.
    const QRectF top(0, 0, 100, 20);
    const QRectF bottom(0, 80, 100, 20);
    EXPECT_EQ(places.find({top, bottom}), QRectF(0, 10, 100, 20));
    EXPECT_EQ(places.find({bottom, top}), QRectF(0, 10, 100, 20));
}
