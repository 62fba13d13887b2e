/*
 * Runs the same checks over several scene types through GoogleTest typed suites, with the scene,
 * device and processor coming from the shared fixture. One suite feeds carriers to the device,
 * then resizes the scene step by step and expects the lists of misplaced texts to be empty. The
 * other switches the processor's profile and compares the scene's title after each switch.
 */
#include "core/processing/profiles/zprofile.h"
#include "graphics/views/channelpower/zgraphicschannelpowerscene.h"
#include "graphics/views/daylog/zgraphicsdaylogscene.h"
#include "graphics/views/histogram/zgraphicshistogramscene.h"
#include "graphics/views/limits/zgraphicslimitscene.h"
#include "graphics/views/spectrum/zgraphicsspectrumscene.h"
#include "graphics/views/waterfall/zgraphicswaterfallscene.h"
#include "graphics/views/waterfall/zgraphicswaterfallwidget.h"
#include "tests/graphics/views/viewfixture.h"

#include <utility>

namespace {

// Empty on purpose: a typed suite is bound to one type list, so each list needs a fixture template
// of its own.
template <typename Scene>
class ViewTexts : public ViewFixture<Scene>
{
};

// The limit view is given no limit, so its message stands among the texts of its bars.
using Scenes = testing::Types<ZGraphicsWaterfallScene, ZGraphicsHistogramScene, ZGraphicsDaylogScene,
                              ZGraphicsChannelPowerScene, ZGraphicsLimitScene>;
TYPED_TEST_SUITE(ViewTexts, Scenes);

template <typename Scene>
class SceneTitle : public ViewFixture<Scene>
{
};

// The views whose title names the profile and the range.
using TitledScenes =
    testing::Types<ZGraphicsSpectrumScene, ZGraphicsLimitScene, ZGraphicsHistogramScene, ZGraphicsDaylogScene>;
TYPED_TEST_SUITE(SceneTitle, TitledScenes);

} // namespace

TYPED_TEST(ViewTexts, NoTextCoversAnotherOrIsCutOffAtTheSizesThatTheProgramsAndReportsUse)
{
    // The desktop program's graphs in tabs at 1366 x 768 and 1920 x 1080, and in three columns at both; the
    // report's pictures; small ones.
    const QSize sizes[] = {QSize(478, 627),  QSize(1030, 940), QSize(155, 310), QSize(340, 470), QSize(1000, 450),
                           QSize(1000, 400), QSize(1000, 250), QSize(320, 240), QSize(240, 320), QSize(600, 180)};
    // The scale runs from reference to reference + dynamic, so the two passes cover -170 .. 0 and
    // -110 .. 10.
    for (const auto &[reference, dynamic] : {std::pair(-170.0, 170.0), std::pair(-110.0, 120.0)}) {
        this->scene.setReference(reference);
        this->scene.setDynamic(dynamic);
        for (int second = 0; second < 20; ++second)
            this->device.playFinished(this->carrier(second * 5, -30));
        // One scene goes through all the sizes without being rebuilt, so a layout left over from
        // the previous size shows up as a failure too.
        for (const QSize &size : sizes) {
            const QString row = QStringLiteral("%1 x %2, %3 .. %4")
                                    .arg(size.width())
                                    .arg(size.height())
                                    .arg(reference)
                                    .arg(reference + dynamic);
            this->scene.setSceneRect(QRect({}, size));
            this->scene.advance();
            // Null for the other scene types, which have to be up to date after advance() alone.
            if (auto *waterfall = widgetIn<ZGraphicsWaterfallWidget>(this->scene))
                waterfall->forceUpdate();
            EXPECT_EQ(overlappingTexts(this->scene, this->scene.sceneRect()), QStringList()) << row;
            const QList<QGraphicsItem *> items = this->scene.items();
            for (const QGraphicsItem *item : items) {
                // Plain items give a null graphics object, which the cast passes on as null, so
                // only raster graphs are checked.
                if (const auto *graph = qobject_cast<const ZGraphicsRasterWidget *>(item->toGraphicsObject())) {
                    EXPECT_EQ(misplacedTexts(*graph), QStringList()) << row << ", " << graph->metaObject()->className();
                    EXPECT_EQ(unevenNumbers(*graph, graph->graphRect()), QStringList())
                        << row << ", " << graph->metaObject()->className();
                }
            }
        }
    }
}

TYPED_TEST(SceneTitle, NamesTheProfileInForceAlsoWhereTheRangeStays)
{
    const QString range = QStringLiteral(" (900 MHz - 1000 MHz) - ") + this->device.label();
    // Both profiles are locals passed by address and the fixture outlives them, so the closing
    // null step also keeps the last pointer given from dangling.
    ZProfile gsm("gsm", {}, {});
    gsm.setLabel("GSM");
    ZProfile dect("dect", {}, {});
    dect.setLabel("DECT");

    // A profile undone gives back none, and one of another band may be chosen without its settings.
    const std::pair<ZProfile *, QString> steps[] = {{&gsm, "GSM"}, {&dect, "DECT"}, {nullptr, ""}};
    for (const auto &[profile, title] : steps) {
        this->processor.setProfile(profile, false);
        // The range part is the same at each step; the first expects "GSM (900 MHz - 1000 MHz) - "
        // and the device's label.
        EXPECT_EQ(this->scene.sceneTitle(), title + range);
    }
}
