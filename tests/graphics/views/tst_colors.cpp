/*
 * Blurs small images and lays out colour legends, then compares pixels and label positions with
 * expected values. The blur tests build images whose results can be worked out by hand and read
 * the channels back afterwards. The legend tests drive a widget directly, or through a waterfall
 * or histogram scene, and examine the rendered picture or the texts shown. The label tests set a
 * size and a range and advance the scene before they read any text. Layout faults are gathered as
 * lists of messages, so a comparison with an empty list prints each text that is out of place.
 */
#include "core/types/zunits.h"
#include "data/zcolorlookuptable.h"
#include "graphics/scene/axes/zgenericrasteraxis.h"
#include "graphics/scene/axes/zrasteritem.h"
#include "graphics/views/colors/zgaussblur.h"
#include "graphics/views/colors/zgraphicscolortablewidget.h"
#include "graphics/views/histogram/zgraphicshistogramlegendwidget.h"
#include "graphics/views/histogram/zgraphicshistogramscene.h"
#include "graphics/views/waterfall/zgraphicswaterfalllegendwidget.h"
#include "graphics/views/waterfall/zgraphicswaterfallscene.h"
#include "tests/graphics/views/viewfixture.h"
#include "tests/support/scenetest.h"

#include <QFontMetricsF>
#include <QGraphicsTextItem>
#include <QHash>
#include <QTextDocument>

#include <algorithm>

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

// The alpha of 10 marks pixels that nobody has rewritten. The format is not premultiplied, so a
// red of 255 survives beside so low an alpha.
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

/// Each text of \a legend that is not wholly on it, that runs into another, or that is neither centred on its tick nor
/// moved just onto an end of the ramp.
QStringList misplacedLegendTexts(const ZGraphicsColorTableWidget &legend)
{
    const QRectF ramp = legend.graphRect();
    // Texts are matched to ticks by their label alone: a text that equals no label, such as a
    // unit, is exempt from the tick check, and of two ticks with one label the later counts.
    QHash<QString, double> tickX;
    const QList<ZRasterItem *> ticks = legend.rasterAxes().constFirst()->items();
    for (const ZRasterItem *tick : ticks)
        tickX.insert(tick->label(), ramp.left() + tick->position() * ramp.width());

    QStringList faults;
    // Closer than a blank, two numbers read as one; a blank alone still looks as if "-170" touched "-150".
    const double apart = 2 * QFontMetricsF(legend.font()).horizontalAdvance(QLatin1Char(' '));
    const QList<ShownText> shown = shownTexts(legend);
    for (int i = 0; i < shown.size(); ++i) {
        for (int j = i + 1; j < shown.size(); ++j) {
            const double margin = QTextDocument().documentMargin();
            // Takes the blank document margin off the box, then widens it by half of the required
            // gap on each side. With a blank of 3 pixels, apart is 6 and each box grows by 3, so
            // letters 5 pixels apart clash and letters 6 pixels apart do not.
            const QRectF a = shown.at(i).rect.adjusted(margin - apart / 2, margin, apart / 2 - margin, -margin);
            const QRectF b = shown.at(j).rect.adjusted(margin - apart / 2, margin, apart / 2 - margin, -margin);
            if (a.intersects(b))
                faults.append(QStringLiteral("\"%1\" runs into \"%2\"").arg(shown.at(i).text, shown.at(j).text));
        }
    }
    const QList<QGraphicsItem *> children = legend.childItems();
    for (const QGraphicsItem *child : children) {
        // Children that are not graphics objects give null here and are skipped below with hidden
        // and empty texts.
        const auto *item = qobject_cast<const QGraphicsTextItem *>(child->toGraphicsObject());
        if (!item || !item->isVisible() || item->toPlainText().isEmpty())
            continue;
        const QString text = item->toPlainText();
        const QRectF box = item->mapRectToParent(item->boundingRect());
        const double margin = item->document()->documentMargin();
        // Only the letters have to lie on the legend, so the margin is taken off; the ramp check
        // below uses the whole box, margin included.
        if (!legend.boundingRect().contains(box.adjusted(margin, margin, -margin, -margin)))
            faults.append(QStringLiteral("\"%1\" leaves the legend").arg(text));
        if (box.left() < ramp.left() || box.right() > ramp.right())
            faults.append(QStringLiteral("\"%1\" reaches past the ramp").arg(text));
        const auto near = [](double a, double b) { return qAbs(a - b) < 0.01; };
        // A label centred on an end tick would reach past the ramp by half its width. It may
        // therefore leave its tick, but only if its box then lies flush with that end.
        const bool atAnEnd = near(box.left(), ramp.left()) || near(box.right(), ramp.right());
        if (tickX.contains(text) && !near(box.center().x(), tickX.value(text)) && !atAnEnd)
            faults.append(QStringLiteral("\"%1\" has left its tick").arg(text));
    }
    return faults;
}

} // namespace

TEST(GaussBlur, WeighsTheNeighboursThatARowHas)
{
    // The expected values fit weights of (radius - distance)², divided by the sum of the weights
    // whose pixels exist, and cut to whole numbers. Radius 2 weighs 1, 4, 1: the first pixel has
    // no left neighbour and gets (4 * 100 + 200) / 5 = 120, the middle one (100 + 4 * 200 + 0) / 6
    // = 150. Radius 3 weighs 1, 4, 9, 4, 1, so a lone 255 leaves 255 * 9 / 19 = 120 at its place.
    // Radius 1 weighs only the pixel itself.
    const struct
    {
        int radius;
        QVector<int> input;
        QVector<int> output;
        // Still 10 where the blur must leave the image alone, 255 where it has written the pixel.
        // This tells radius 1 from radius 0, whose reds are the same.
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
    // Too large a radius is cut to 248. With squared weights, a full span of 495 pixels of 255
    // sums to 2,593,029,720, which is more than a signed 32-bit integer holds but fits an unsigned
    // one.
    EXPECT_EQ(ZGaussBlur(500).radius(), 248);
}

TEST(GaussBlur, BlursARectangleInBothDirectionsAndByItself)
{
    QImage image(6, 5, QImage::Format_ARGB32);
    // The frame of nines shows a leak either way: the blur must neither write outside the
    // rectangle nor weigh pixels from there.
    image.fill(qRgb(9, 9, 9));
    const QRect rect(2, 1, 3, 3);
    for (int i = 0; i < 9; ++i)
        image.setPixel(rect.topLeft() + QPoint(i % 3, i / 3), i == 4 ? qRgb(180, 90, 45) : qRgb(0, 0, 0));

    // Starts with another radius, so that weights left over from 7 would spoil the result.
    ZGaussBlur blur(7);
    blur.setRadius(2);
    blur.apply(&image, rect);
    EXPECT_THAT(redsOf(image, 0), ElementsAre(9, 9, 9, 9, 9, 9));
    // Along its row the 180 becomes 36, 120, 36; down the columns the 120 becomes 24, 80, 24 and
    // each 36 becomes 7, 24, 7.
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

        // Both tables start white, so red can only appear if the legend follows a rebuild made
        // after the table was set.
        ZColorLookupTable former(nullptr, 200, Qt::white, Qt::white);
        ZColorLookupTable table(nullptr, 200, Qt::white, Qt::white);
        legend->setColorLookupTable(&former);
        legend->setColorLookupTable(&table);
        table.rebuild(200, Qt::red, Qt::blue);
        // Rebuilt last, so a legend that still listened to its former table would lose the red and
        // blue ramp.
        former.rebuild(100);
        legend->resize(400, 400);

        const QImage image = renderScene(scene);
        const QRect ramp = legend->graphRect().toRect();
        const QRect red = colorBounds(image, Qt::red);
        const QRect green = colorBounds(image, Qt::green);
        const QRect blue = colorBounds(image, Qt::blue);
        // The first colour belongs to the high end: right when horizontal, top when vertical.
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

TEST(ColorLegend, KeepsEachLabelOnTheRampAtAnyWidth)
{
    const struct
    {
        int width;
        int unit;    ///< Of a waterfall; -1 for a histogram.
        double low;  ///< The reference of a waterfall.
        double high; ///< Its top level, or the buffer size of a histogram.
        // Labels that must be among those shown; others may stand between them.
        QStringList ends;
    } cases[] = {
        {1000, ZUnit::Dbm, -110, 10, {"-110", "10"}},
        {300, ZUnit::Dbm, -110, 10, {"-110", "10"}},
        {300, ZUnit::VoltPerMetre, 0, 5, {"0", "5"}},
        {1000, ZUnit::VoltPerMetre, 0, 5, {"0.0", "2.5", "5.0"}},
        {1000, ZUnit::Dbm, -100, 0, {"-100", "0"}},
        {1000, ZUnit::Dbm, -107.5, 0, {"-107.5", "-90.0", "0.0"}},
        {700, ZUnit::Dbm, -170, 0, {"-170", "0"}},
        {478, ZUnit::Dbm, -170, 0, {"-170", "0"}},
        {240, ZUnit::Dbm, -170, 0, {"-170", "0"}},
        {454, ZUnit::Dbm, -170, -35, {"-170", "-35"}},
        {1000, -1, 0, 5000, {"0", "5,000"}},
        {300, -1, 0, 5000, {"0", "5,000"}},
        {300, -1, 0, 100, {"0", "100"}},
        {478, -1, 0, 5000, {"0", "5,000"}},
        {1030, -1, 0, 20000, {"0", "20,000"}},
        {1000, -1, 0, 100, {"0", "50", "100"}},
    };
    // The scenes are reused, so each row also lays the labels out again after a resize or a change of the range.
    ZGraphicsWaterfallScene waterfall(nullptr, false);
    ZGraphicsHistogramScene histogram;
    for (const auto &c : cases) {
        const ZGraphicsColorTableWidget *legend = nullptr;
        if (c.unit >= 0) {
            waterfall.setSceneRect(0, 0, c.width, 400);
            waterfall.setMeasureUnitById(c.unit);
            waterfall.setReference(c.low);
            // The dynamic is a span, not a level: from -170 to -35 it is 135.
            waterfall.setDynamic(c.high - c.low);
            waterfall.advance();
            legend = widgetIn<ZGraphicsWaterfallLegendWidget>(waterfall);
        } else {
            histogram.setSceneRect(0, 0, c.width, 400);
            histogram.setBufferSize(int(c.high));
            histogram.advance();
            legend = widgetIn<ZGraphicsHistogramLegendWidget>(histogram);
        }
        // Stops the test here, as the legend is dereferenced below.
        ASSERT_TRUE(legend);
        const QString range = QStringLiteral("%1 px, %2").arg(c.width).arg(c.ends.join(" .. "));

        QStringList texts;
        for (const ShownText &shown : shownTexts(*legend))
            texts.append(shown.text);
        EXPECT_THAT(texts, testing::IsSupersetOf(c.ends)) << range;
        EXPECT_EQ(misplacedLegendTexts(*legend), QStringList()) << range;
        EXPECT_EQ(misplacedTexts(*legend), QStringList()) << range;
        EXPECT_EQ(unevenNumbers(*legend, legend->graphRect()), QStringList()) << range;
    }
}

TEST(ColorLegend, CountsTheHistogramsHitsInWholeRoundStepsFromZero)
{
    // The legend aims at one tick for each 50 pixels, in 2, 5, 10, 20 or 30 intervals.
    const struct
    {
        int width;
        int bufferSize;
        // The complete row from left to right, so a missing, repeated or extra label fails too.
        QStringList labels;
    } cases[] = {
        // 20 intervals of 2.5 hits: steps of 2.5, which no count has, would read 3, 5, 8.
        {1000, 50, {"0", "5", "10", "15", "20", "25", "30", "35", "40", "45", "50"}},
        {1000, 45, {"0", "5", "10", "15", "20", "25", "30", "35", "40", "45"}},
        // Steps below one hit would show each count several times.
        {1000, 7, {"0", "1", "2", "3", "4", "5", "6", "7"}},
        {1920, 5, {"0", "1", "2", "3", "4", "5"}},
        // 30 intervals of 3.3 hits.
        {1920, 100, {"0",  "5",  "10", "15", "20", "25", "30", "35", "40", "45", "50",
                     "55", "60", "65", "70", "75", "80", "85", "90", "95", "100"}},
        {1366, 5000, {"0", "500", "1,000", "1,500", "2,000", "2,500", "3,000", "3,500", "4,000", "4,500", "5,000"}},
    };
    ZGraphicsHistogramScene histogram;
    for (const auto &c : cases) {
        histogram.setSceneRect(0, 0, c.width, 400);
        histogram.setBufferSize(c.bufferSize);
        histogram.advance();
        const auto *legend = widgetIn<ZGraphicsHistogramLegendWidget>(histogram);
        ASSERT_TRUE(legend);

        QList<ShownText> shown = shownTexts(*legend);
        // The order of the shown texts need not be that on the screen, so they are sorted by the
        // centres of their letters before the lists are compared.
        std::sort(shown.begin(), shown.end(), [](const ShownText &a, const ShownText &b) {
            return a.letters.center().x() < b.letters.center().x();
        });
        QStringList texts;
        for (const ShownText &text : qAsConst(shown))
            texts.append(text.text);
        EXPECT_EQ(texts, c.labels) << c.width << " px, " << c.bufferSize;
        EXPECT_EQ(misplacedTexts(*legend), QStringList()) << c.width << " px, " << c.bufferSize;
    }
}
