#include "data/zcolorlookuptable.h"
#include "graphics/scene/axes/zgenericrasteraxis.h"
#include "graphics/views/colors/zgaussblur.h"
#include "graphics/views/waterfall/zgraphicswaterfalllegendwidget.h"
#include "tests/support/scenetest.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

QImage rowOfReds(const QVector<int> &reds)
{
    QImage image(reds.size(), 1, QImage::Format_ARGB32);
    for (int x = 0; x < reds.size(); ++x)
        image.setPixel(x, 0, qRgba(reds[x], 0, 0, 10));
    return image;
}

QVector<int> redsOf(const QImage &image, int y = 0)
{
    QVector<int> reds;
    for (int x = 0; x < image.width(); ++x)
        reds.append(qRed(image.pixel(x, y)));
    return reds;
}

} // namespace

TEST(GaussBlur, WeighsTheNeighboursThatARowHas)
{
    const struct
    {
        int radius;
        QVector<int> input;
        QVector<int> output;
        int alpha;
    } cases[] = {
        {-3, {0, 255, 0}, {0, 255, 0}, 10},
        {0, {0, 255, 0}, {0, 255, 0}, 10},
        {1, {0, 255, 0}, {0, 255, 0}, 255},
        {2, {100, 200, 0}, {120, 150, 40}, 255},
        {3, {0, 0, 0, 0, 255, 0, 0, 0, 0}, {0, 0, 13, 53, 120, 53, 13, 0, 0}, 255},
        // The largest sums that there are.
        {500, QVector<int>(600, 255), QVector<int>(600, 255), 255},
    };
    for (const auto &c : cases) {
        QImage image = rowOfReds(c.input);
        ZGaussBlur(c.radius).apply(&image);
        EXPECT_EQ(redsOf(image), c.output) << c.radius;
        EXPECT_EQ(qAlpha(image.pixel(1, 0)), c.alpha) << c.radius;
    }
    EXPECT_EQ(ZGaussBlur(500).radius(), 248);
}

TEST(GaussBlur, BlursARectangleInBothDirectionsAndByItself)
{
    QImage image(6, 5, QImage::Format_ARGB32);
    image.fill(qRgb(9, 9, 9));
    const QRect rect(2, 1, 3, 3);
    for (int i = 0; i < 9; ++i)
        image.setPixel(rect.topLeft() + QPoint(i % 3, i / 3), i == 4 ? qRgb(180, 90, 45) : qRgb(0, 0, 0));

    ZGaussBlur blur(7);
    blur.setRadius(2);
    blur.apply(&image, rect);
    EXPECT_THAT(redsOf(image, 0), ElementsAre(9, 9, 9, 9, 9, 9));
    EXPECT_THAT(redsOf(image, 1), ElementsAre(9, 9, 7, 24, 7, 9));
    EXPECT_THAT(redsOf(image, 2), ElementsAre(9, 9, 24, 80, 24, 9));
    EXPECT_EQ(image.pixel(3, 2), qRgb(80, 40, 20));
}

TEST(ColorLegend, PaintsTheRampOfItsPresentTable)
{
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        QGraphicsScene scene(0, 0, 400, 400);
        auto *legend = new ZGraphicsWaterfallLegendWidget(nullptr, {}, orientation);
        scene.addItem(legend);
        legend->resize(200, 200);
        EXPECT_EQ(colorCount(renderScene(scene), Qt::red), 0);

        ZColorLookupTable former(nullptr, 200, Qt::white, Qt::white);
        ZColorLookupTable table(nullptr, 200, Qt::white, Qt::white);
        legend->setColorLookupTable(&former);
        legend->setColorLookupTable(&table);
        table.rebuild(200, Qt::red, Qt::blue);
        former.rebuild(100);
        legend->resize(400, 400);

        const QImage image = renderScene(scene);
        const QRect ramp = legend->graphRect().toRect();
        const QRect red = colorBounds(image, Qt::red);
        const QRect green = colorBounds(image, Qt::green);
        const QRect blue = colorBounds(image, Qt::blue);
        if (orientation == Qt::Horizontal) {
            EXPECT_NEAR(red.right(), ramp.right(), 1);
            EXPECT_NEAR(green.center().x(), ramp.center().x(), 2);
            EXPECT_NEAR(blue.left(), ramp.left(), 1);
        } else {
            EXPECT_NEAR(red.top(), ramp.top(), 1);
            EXPECT_NEAR(green.center().y(), ramp.center().y(), 2);
            EXPECT_NEAR(blue.bottom(), ramp.bottom(), 1);
        }
    }
}
