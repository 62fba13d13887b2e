/*
 * Checks a splitter that holds one view per scene: three spectrum scenes fed by one simulated
 * device must share its height, follow changes of name, title and language in their title bars,
 * and outlive their removal. The scenes are declared before the splitter, so the splitter is
 * destroyed first. View sizes are awaited, since the layout settles in the event loop.
 */
#include "core/device/virtual/zpreviewmarviloxdevice.h"
#include "core/processing/zsweepprocessor.h"
#include "graphics/views/spectrum/zgraphicsspectrumscene.h"
#include "gui/widgets/zgraphicsview.h"
#include "gui/widgets/zgraphicsviewsplitter.h"
#include "gui/widgets/ztitlebar.h"
#include "tests/support/widgettest.h"

TEST(ViewSplitter, ShowsLiveScenesUnderTheirTitlesAndLeavesThemAlive)
{
    ZPreviewMarviloxDevice device(MarviloxDeviceType::HFV4);
    ZSweepProcessor processor;
    processor.setDevice(&device);
    device.setSweeping(true);
    ZGraphicsSpectrumScene scenes[3];
    ZGraphicsViewSplitter splitter;
    splitter.resize(600, 900);
    showActive(&splitter);
    for (ZGraphicsScene &scene : scenes) {
        scene.setName("Spectrum");
        scene.setProcessor(&processor);
        const ZGraphicsView *view = splitter.insertScene(&scene);
        EXPECT_TRUE(
            eventually([&] { return view->isVisible() && scene.sceneRect().size() == view->size() - QSize(6, 6); }));
    }
    // A height of 900 over three scenes gives 300 each.
    for (ZGraphicsScene &scene : scenes)
        EXPECT_NEAR(splitter.sizeOf(&scene), 300, 10);

    const auto *title = splitter.widget(1)->findChild<ZTitlebar *>();
    scenes[1].setSceneTitle("WLAN");
    EXPECT_EQ(title->fullTitle(), "Spectrum - WLAN");
    scenes[1].setName("Spektrum");
    sendLanguageChange(&splitter);
    EXPECT_EQ(title->mainTitle(), "Spektrum");

    splitter.setAntialiasing(true);
    splitter.removeScene(&scenes[0]);
    EXPECT_EQ(splitter.sizeOf(&scenes[0]), -1);
    EXPECT_TRUE(scenes[0].views().isEmpty());

    QGraphicsScene plain;
    EXPECT_EQ(splitter.insertScene(&plain)->parentWidget(), &splitter);
    // Three inserted, one removed and one plain scene added make 3 - 1 + 1 = 3 views.
    ASSERT_EQ(splitter.views().size(), 3);
    for (const ZGraphicsView *view : splitter.views())
        EXPECT_TRUE(view->renderHints().testFlag(QPainter::Antialiasing));
}
