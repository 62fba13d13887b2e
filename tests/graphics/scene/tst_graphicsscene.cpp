/*
 * Tests the scene base class and the scene factory. Most scene tests attach a scripted source, a
 * device with its processor, and then check the levels and units the scene took over, or play
 * sweeps into the device and count the resulting signals with spies. The mouse tests use a
 * strategy and an item that write into one shared log, so the order of delivery can be compared as
 * plain text. The factory tests work on a registry that lasts as long as the process, which is why
 * they compare sizes relative to a starting value, look at the first entries, or move to a child
 * process.
 */
#include "core/device/zmarviloxvariablescache.h"
#include "graphics/scene/mouse/zmousestrategy.h"
#include "graphics/scene/zgraphicsscenefactory.h"
#include "tests/graphics/scene/plainscene.h"

#include <QDir>
#include <QGraphicsSceneEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>

#include <limits>

namespace {

// Writes a word into the log for each event and for its own destruction. The log is borrowed and
// must outlive the strategy, because the destructor still writes to it.
class RecordingStrategy : public ZMouseStrategy
{
public:
    explicit RecordingStrategy(QStringList *log)
        : m_log(log)
    {
    }
    ~RecordingStrategy() override { m_log->append("deleted"); }

    void doubleClickEvent(QGraphicsSceneMouseEvent *) override { m_log->append("double click"); }
    void moveEvent(QGraphicsSceneMouseEvent *) override { m_log->append("move"); }
    void pressEvent(QGraphicsSceneMouseEvent *) override { m_log->append("press"); }
    void releaseEvent(QGraphicsSceneMouseEvent *) override { m_log->append("release"); }
    void wheelEvent(QGraphicsSceneWheelEvent *event) override
    {
        m_log->append("wheel");
        // Accepting depends on the direction, so one strategy covers both outcomes: a delta of 120
        // stops here, a delta of -120 goes on to the items.
        event->setAccepted(event->delta() > 0);
    }
    // Splits the 100 wide RecordingItem at x = 50: a click at 70 belongs to the strategy, one at
    // 10 to the item, although both points lie on the item.
    bool consumesEvent(QGraphicsSceneMouseEvent *event) override { return event->scenePos().x() > 50; }

private:
    QStringList *m_log;
};

// Logs what the scene delivers to items. The press handler does not ignore its event, so the item
// becomes the mouse grabber and gets the release as well, wherever that happens. Moves are not
// overridden and therefore leave no entry.
class RecordingItem : public QGraphicsRectItem
{
public:
    explicit RecordingItem(QStringList *log)
        : QGraphicsRectItem(0, 0, 100, 100)
        , m_log(log)
    {
    }

private:
    void mousePressEvent(QGraphicsSceneMouseEvent *) override { m_log->append("item press"); }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *) override { m_log->append("item release"); }
    void wheelEvent(QGraphicsSceneWheelEvent *) override { m_log->append("item wheel"); }
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *) override { m_log->append("item menu"); }

    QStringList *m_log;
};

/// A low-frequency source that has not reported its sensor.
struct SilentSource : ScriptedSource
{
    SilentSource()
        : ScriptedSource(MarviloxDeviceType::NF)
    {
        device.setAnswering(false);
        // With the cached sensor dropped and answers switched off, the value stays unknown until a
        // test emits it itself.
        device.cache()->invalidate(SV::Sensor);
    }
};

} // namespace

TEST(GraphicsScene, AppliesTheDefaultsOfTheDeviceFamily)
{
    // For the low-frequency family the sensor decides: MagneticY gets a logarithmic style window
    // from -120 up to 0, while the other three sensors start at 0 and reach 120. The
    // high-frequency rows do not depend on it and pass 0.
    const struct
    {
        MarviloxDeviceType family;
        int sensor;
        double reference, dynamic;
        int unit;
    } cases[] = {
        {MarviloxDeviceType::HFV4, 0, -170, 170, ZUnit::Dbm},
        {MarviloxDeviceType::V5, 0, -170, 170, ZUnit::Dbm},
        {MarviloxDeviceType::HF, 0, -120, 120, ZUnit::Dbm},
        {MarviloxDeviceType::NF, ZSensor::MagneticY, -120, 120, ZUnit::Tesla},
        {MarviloxDeviceType::NF, ZSensor::StaticX, 0, 120, ZUnit::Tesla},
        {MarviloxDeviceType::NF, ZSensor::ElectricField, 0, 120, ZUnit::VoltPerMetre},
        {MarviloxDeviceType::NF, ZSensor::Analog, 0, 120, ZUnit::Volt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.family) << ", sensor " << c.sensor);
        ScriptedSource source(c.family);
        // Has to happen before setProcessor(), which derives unit and levels from the sensor.
        source.device.setVariable(SV::Sensor, float(c.sensor));
        PlainScene scene;
        // None of these settings matches an expected value below, so a row passes only if
        // attaching the processor replaces them.
        scene.setDynamic(5);
        scene.setUnitScaleById(3);
        scene.setFrequencyScalingLogarithmic(true);

        scene.setProcessor(&source.processor);

        EXPECT_EQ(scene.reference(), c.reference);
        EXPECT_EQ(scene.dynamic(), c.dynamic);
        EXPECT_EQ(scene.measureUnitId(), c.unit);
        EXPECT_EQ(scene.noise(), source.processor.displayZeroLevel());
        EXPECT_EQ(scene.unitScaling(), nullptr);
        EXPECT_FALSE(scene.isFrequencyScalingLogarithmic());
    }
}

TEST(GraphicsScene, KeepsTheUsersLevelsForAnotherProcessorUnlessTheUnitChanges)
{
    ScriptedSource first;
    ScriptedSource second;
    ScriptedSource fieldProbe(MarviloxDeviceType::NF);
    fieldProbe.device.setVariable(SV::Sensor, float(ZSensor::ElectricField));
    PlainScene scene;
    scene.setProcessor(&first.processor);
    scene.setReference(-120);
    scene.setDynamic(50);

    // A host lets go of the one source before it opens the next.
    scene.setProcessor(nullptr);
    scene.setProcessor(&second.processor);
    // The first source is detached by now and the second is attached without automatic adjustment.
    // Neither sweep may move the levels, even though the peak of -10 lies far above the window of
    // -120 to -70.
    first.device.playFinished({-20, -10, -20});
    second.device.playFinished({-20, -10, -20});
    EXPECT_EQ(scene.reference(), -120);
    EXPECT_EQ(scene.dynamic(), 50);
    EXPECT_EQ(scene.graph->reference(), -120);

    // From dBm to V/m the old numbers lose their meaning, so the defaults for the electric field
    // replace -120 and 50.
    scene.setProcessor(&fieldProbe.processor);
    EXPECT_EQ(scene.measureUnitId(), ZUnit::VoltPerMetre);
    EXPECT_EQ(scene.reference(), 0);
    EXPECT_EQ(scene.dynamic(), 120);
}

TEST(GraphicsScene, PassesOnTheNoiseOfANewProcessor)
{
    ScriptedSource lowFrequency(MarviloxDeviceType::NF);
    ScriptedSource highFrequency;
    PlainScene scene;
    scene.setProcessor(&lowFrequency.processor);

    // Switches directly, with no detaching in between. The widget must end up with the zero level
    // of the new device instead of keeping the low-frequency one.
    scene.setProcessor(&highFrequency.processor);

    EXPECT_EQ(scene.graph->noise(), highFrequency.device.zeroLevel());
}

TEST(GraphicsScene, TreatsAProcessorWithoutDeviceAsNone)
{
    ZSweepProcessor processor;
    PlainScene scene;
    const QSignalSpy adjusted(&scene, &ZGraphicsScene::adjustLevelTriggered);

    scene.setProcessor(&processor);
    // Without a device there is nothing to adjust to, so both calls have to return before the
    // signal, and the scene stays at its dBm defaults.
    scene.adjustLevel();
    scene.adjustLevelUsingMinMax(1, 2, true);

    EXPECT_EQ(adjusted.count(), 0);
    EXPECT_EQ(scene.reference(), -170);
    EXPECT_EQ(scene.noise(), -170);
    EXPECT_EQ(scene.measureUnit(), emu_find(ZUnit::Dbm));
}

TEST(GraphicsScene, WaitsForTheSensorAndSurvivesWhatHappensMeanwhile)
{
    SilentSource answering;
    PlainScene scene;
    // setProcessor() runs an event loop while it waits for the sensor. A zero timer queued
    // beforehand therefore fires inside that call, which is how the three cases here interfere
    // with the wait.
    QTimer::singleShot(0, &scene, [&] { answering.device.emitVariableRead(SV::Sensor, ZSensor::Analog); });
    scene.setProcessor(&answering.processor);
    EXPECT_EQ(scene.measureUnitId(), ZUnit::Volt);

    auto dying = std::make_unique<SilentSource>();
    // Destroys the source, processor included, during the wait. The scene may not use the pointer
    // it was given afterwards and falls back to having no processor.
    QTimer::singleShot(0, &scene, [&] { dying.reset(); });
    scene.setProcessor(&dying->processor);
    EXPECT_EQ(scene.graph->processor(), nullptr);
    EXPECT_EQ(scene.measureUnitId(), ZUnit::Dbm);

    SilentSource silent;
    auto closed = std::make_unique<PlainScene>();
    // Here the scene itself is deleted inside its own setProcessor(), which must then return
    // without touching a member. The timer hangs on the other scene, since its context object has
    // to survive until it fires.
    QTimer::singleShot(0, &scene, [&] { closed.reset(); });
    closed->setProcessor(&silent.processor);
    EXPECT_FALSE(closed);

    // Nobody answers this time: the wait has to end by itself, and the unit becomes Tesla.
    scene.setProcessor(&silent.processor);
    EXPECT_EQ(scene.measureUnitId(), ZUnit::Tesla);
}

TEST(GraphicsScene, CorrectsLevelsAndIgnoresWhatIsNoChange)
{
    ScriptedSource source;
    ZGraphicsScene scene;
    scene.setProcessor(&source.processor);
    const QSignalSpy changed(&scene, &ZGraphicsScene::referenceChanged);

    // Of the four values the first alone is a change: the second is equal, the third differs by
    // less than the comparison's tolerance, and NaN is rejected.
    for (const double reference : {-5.0, -5.0, -5.0 + 1e-13, std::numeric_limits<double>::quiet_NaN()})
        scene.setReference(reference);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(scene.reference(), -5);

    // The zero level of the device is the lower bound for the noise.
    scene.setNoise(-900);
    EXPECT_EQ(scene.noise(), source.device.zeroLevel());

    // A linear unit has no negative levels, so -6 is raised to 0.
    scene.setMeasureUnitById(ZUnit::Volt);
    scene.setReference(-6);
    EXPECT_EQ(scene.reference(), 0);

    // An unknown id leaves the scene without a unit. The bound at 0 goes with it, and -7 is stored
    // as it is.
    scene.setMeasureUnitById(99);
    scene.setReference(-7);
    EXPECT_EQ(scene.reference(), -7);
    EXPECT_EQ(scene.measureUnitId(), 0);

    // Ids 13 and 0 are kept, 25 and -1 are replaced by 10. The 0 stands between those two so that
    // the last row has to change the stored value again.
    for (const auto &[id, stored] : {std::pair(13, 13), std::pair(25, 10), std::pair(0, 0), std::pair(-1, 10)}) {
        scene.setUnitScaleById(id);
        EXPECT_EQ(scene.unitScaleId(), stored);
    }
}

TEST(GraphicsScene, FollowsTheDisplayUnitAndAdjustsOnceAfterIt)
{
    ScriptedSource source;
    ZGraphicsScene scene;
    scene.setProcessor(&source.processor);
    const QSignalSpy adjusted(&scene, &ZGraphicsScene::adjustLevelTriggered);
    // Two sweeps tell a single adjustment from a repeated one: a unit change yields one signal for
    // the pair, automatic adjustment yields two.
    const auto sweepTwice = [&] {
        source.device.playFinished({-80, -40, -80});
        source.device.playFinished({-80, -40, -80});
    };

    sweepTwice();
    EXPECT_EQ(adjusted.count(), 0);

    scene.setNoise(-50);
    source.processor.setDisplayUnit(emu_find(ZUnit::DbVolt));
    EXPECT_EQ(scene.noise(), source.processor.displayZeroLevel());
    scene.setNoise(-50);
    source.processor.setDisplayUnit(emu_find(ZUnit::DbMicroVolt));
    EXPECT_EQ(scene.noise(), -50);
    // Two unit changes went before, yet they add up to one adjustment.
    sweepTwice();
    EXPECT_EQ(adjusted.count(), 1);

    scene.setAutoAdjustLevel(true);
    sweepTwice();
    EXPECT_EQ(adjusted.count(), 3);

    // A detached processor must have no influence left: neither its new unit nor its sweeps
    // arrive, and the scene is back at dBm.
    scene.setProcessor(nullptr);
    source.processor.setDisplayUnit(emu_find(ZUnit::Watt));
    sweepTwice();
    EXPECT_EQ(adjusted.count(), 3);
    EXPECT_EQ(scene.measureUnitId(), ZUnit::Dbm);
}

TEST(GraphicsScene, SharesTheMouseBetweenStrategyAndItems)
{
    // Declared before the scene so that it is destroyed after it; the strategy owned by the scene
    // logs its deletion.
    QStringList log;
    ZGraphicsScene scene;
    scene.addItem(new RecordingItem(&log));
    scene.setMouseStrategy(new RecordingStrategy(&log));
    SceneMouse mouse(&scene);
    const QPointF consumed(70, 10);
    const QPointF passed(10, 10);
    const auto takeLog = [&] { return std::exchange(log, {}).join(", "); };

    mouse.doubleClick(consumed);
    EXPECT_EQ(takeLog(), "press, release, double click, release");
    // The press at x = 10 goes to the item, which then keeps the release too, although that
    // happens at 70 where the strategy would consume it. The strategy still sees the move.
    mouse.drag(passed, consumed);
    EXPECT_EQ(takeLog(), "item press, move, item release");
    mouse.turnWheel(passed, 120);
    mouse.turnWheel(passed, -120);
    EXPECT_EQ(takeLog(), "wheel, wheel, item wheel");

    // Switched off, the strategy loses presses, releases and the wheel even at a point it would
    // consume, but goes on receiving moves.
    scene.setMouseHandlingEnabled(false);
    mouse.drag(consumed, consumed).turnWheel(consumed, 120);
    EXPECT_EQ(takeLog(), "item press, move, item release, item wheel");
}

TEST(GraphicsScene, OwnsItsMouseStrategy)
{
    QStringList log;
    {
        ZGraphicsScene scene;
        scene.setMouseStrategy(new RecordingStrategy(&log));
        // Setting the current strategy again must not delete it; replacing it deletes the old one
        // at once, and the scene's destructor deletes the last.
        scene.setMouseStrategy(scene.mouseStrategy());
        EXPECT_EQ(log.size(), 0);
        scene.setMouseStrategy(new RecordingStrategy(&log));
        EXPECT_EQ(log.size(), 1);
    }
    EXPECT_EQ(log.size(), 2);
}

TEST(GraphicsScene, ShowsItsContextMenuUnlessThatIsDisabled)
{
    QStringList log;
    ZGraphicsScene scene;
    scene.addItem(new RecordingItem(&log));
    QGraphicsSceneContextMenuEvent event(QEvent::GraphicsSceneContextMenu);
    event.setScenePos({10, 10});

    scene.setContextMenuEnabled(false);
    QCoreApplication::sendEvent(&scene, &event);
    EXPECT_FALSE(scene.contextMenu()->isVisible());

    scene.setContextMenuEnabled(true);
    QCoreApplication::sendEvent(&scene, &event);
    EXPECT_TRUE(scene.contextMenu()->isVisible());
    // Two events were sent but the item logged one: a menu goes either to the items or to the
    // scene.
    EXPECT_EQ(log, QStringList{"item menu"});

    const QSignalSpy adjusted(&scene, &ZGraphicsScene::adjustLevelTriggered);
    QAction *first = scene.contextMenu()->actions().first();
    EXPECT_EQ(first->text(), "Auto-Adjust");
    first->trigger();
    EXPECT_EQ(adjusted.count(), 1);
}

TEST(SceneFactory, OffersTheSixViewsInOrder)
{
    QStringList labels;
    QStringList withoutIcon;
    // The built-in types come first in the list, so cutting it to six keeps the result independent
    // of types that other tests register later.
    for (const ZGraphicsSceneInfo &info : ZGraphicsSceneFactory::sceneInfoList().mid(0, 6)) {
        const std::unique_ptr<ZGraphicsScene> scene(ZGraphicsSceneFactory::create(info.className));
        ASSERT_TRUE(scene);
        labels.append(ZGraphicsSceneFactory::findLabel(*scene));
        if (info.icon.pixmap(32).isNull())
            withoutIcon.append(info.label);
    }
    EXPECT_EQ(labels, QStringList({"Spectrum", "Waterfall", "Limits", "Daylog", "Histogram", "ChannelPower"}));
    EXPECT_EQ(withoutIcon, QStringList("ChannelPower"));
}

TEST(SceneFactory, LeavesTheBuiltInTypesOutAfterAnotherWasRegisteredFirst)
{
    // Registers before anything has asked for the list. The built-in types are then left out, and
    // the size is 1.
    const auto countAfterRegistering = [] {
        ZGraphicsSceneFactory::registerScene("Blank", "Blank", "Nothing", QIcon(),
                                             create_graphics_scene<ZGraphicsScene>);
        return ZGraphicsSceneFactory::sceneInfoList().size();
    };
    // The registry cannot be emptied, so this takes a new process, whichever tests have run in this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    qputenv("TMPDIR", QFile::encodeName(QDir::currentPath())); // That process does not tidy up.
    // The threadsafe style starts the test program anew for this statement, with an empty
    // registry. The size travels back as the exit status, and _Exit() skips the destructors of
    // static objects.
    EXPECT_EXIT(std::_Exit(countAfterRegistering()), testing::ExitedWithCode(1), "");
}

TEST(SceneFactory, CreatesRegisteredTypesByClassName)
{
    using Factory = ZGraphicsSceneFactory;
    // Asking for the list first brings in the built-in types, which a registration before it would
    // keep out.
    const int builtIn = Factory::sceneInfoList().size();
    const Factory::Creator creator = create_graphics_scene<ZGraphicsLayoutScene>;

    EXPECT_TRUE(Factory::registerScene("ZGraphicsLayoutScene", "Blank", "Nothing", QIcon(), creator));
    // A class name can be taken once; the label stays "Blank" as the lookup below confirms.
    EXPECT_FALSE(Factory::registerScene("ZGraphicsLayoutScene", "Again", "Nothing", QIcon(), creator));
    ASSERT_EQ(Factory::sceneInfoList().size(), builtIn + 1);
    EXPECT_EQ(Factory::sceneInfoList().last().description, "Nothing");

    QObject owner;
    const ZGraphicsScene *scene = Factory::create("ZGraphicsLayoutScene", &owner);
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->parent(), &owner);
    EXPECT_EQ(Factory::findLabel(*scene), "Blank");
    // Class names are matched with their case.
    EXPECT_EQ(Factory::create("zgraphicslayoutscene", &owner), nullptr);
    EXPECT_EQ(Factory::findLabel(ZGraphicsScene()), "");
}
