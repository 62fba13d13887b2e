/*
 * Checks how scenes lock to one another: a locked scene shares the processor, levels and unit of
 * its master, chains of locks are allowed but cycles are not, and the title names the master. Some
 * tests go through the lock submenu, which choose() triggers by text and lockMenu() renders as one
 * string; setMasterScene() is called directly to reach states that an up-to-date menu does not
 * offer. Level changes go through the shared undo stack, which has to keep working after a scene
 * is gone.
 */
#include "graphics/scene/zspectogramcommands.h"
#include "tests/graphics/scene/plainscene.h"

#include <QMenu>
#include <QSignalSpy>
#include <QUndoStack>

namespace {

std::unique_ptr<PlainScene> sceneNamed(const QString &name)
{
    auto scene = std::make_unique<PlainScene>();
    scene->setName(name);
    return scene;
}

QList<QAction *> lockEntries(const ZGraphicsScene &scene)
{
    // Relies on the lock submenu being the last action of the context menu.
    return scene.contextMenu()->actions().last()->menu()->actions();
}

/// The entries of the submenu, the disabled ones in brackets.
QString lockMenu(const ZGraphicsScene &scene)
{
    QStringList texts;
    for (const QAction *entry : lockEntries(scene)) {
        if (!entry->isSeparator())
            texts.append(entry->isEnabled() ? entry->text() : '[' + entry->text() + ']');
    }
    return texts.join(", ");
}

void choose(const ZGraphicsScene &scene, const QString &text)
{
    // A missing text is recorded as a failure but does not end the test, so later checks then run
    // on unchanged locks.
    for (QAction *entry : lockEntries(scene)) {
        if (entry->text() == text) {
            entry->trigger();
            return;
        }
    }
    ADD_FAILURE() << "No entry " << qPrintable(text);
}

} // namespace

TEST(SceneLocking, SharesLevelsUntilRelockedAndOutlivesItsMaster)
{
    QUndoStack *history = ZUndoCommand::undoStack();
    // The stack is shared, so it is emptied for the count of 3 below to hold just this test's
    // commands.
    history->clear();
    ScriptedSource source;
    ScriptedSource otherSource(MarviloxDeviceType::HF);
    const auto master = sceneNamed("Main");
    const auto slave = sceneNamed("Slave");
    const auto sibling = sceneNamed("Sibling");
    auto third = sceneNamed("Third");
    master->setProcessor(&source.processor);
    master->setDynamic(90);
    master->setFrequencyScalingLogarithmic(true);
    third->setProcessor(&otherSource.processor);
    third->setMeasureUnitById(ZUnit::DbVolt);

    choose(*slave, "Main");
    choose(*sibling, "Main");
    EXPECT_EQ(slave->graph->processor(), &source.processor);
    EXPECT_EQ(slave->dynamic(), 90);
    EXPECT_TRUE(slave->isFrequencyScalingLogarithmic());

    history->push(new ZSpectogramCommand::SetReference(master.get(), -80));
    EXPECT_EQ(slave->graph->reference(), -80);
    // Pushed for the slave, the change reaches the master and the sibling too.
    history->push(new ZSpectogramCommand::SetReference(slave.get(), -60));
    EXPECT_EQ(master->reference(), -60);
    EXPECT_EQ(sibling->reference(), -60);

    choose(*slave, "Third");
    EXPECT_EQ(slave->processor(), &otherSource.processor);
    EXPECT_EQ(slave->measureUnitId(), ZUnit::DbVolt);
    history->push(new ZSpectogramCommand::SetReference(third.get(), -30));
    EXPECT_EQ(slave->reference(), -30);
    EXPECT_EQ(master->reference(), -60);
    EXPECT_EQ(master->dynamic(), 90);
    EXPECT_EQ(master->measureUnitId(), ZUnit::Dbm);

    third.reset();
    EXPECT_EQ(slave->masterScene(), nullptr);
    EXPECT_EQ(lockMenu(*slave), "lock all free scenes to this, Main, Sibling");

    ASSERT_EQ(history->count(), 3);
    // Undoing runs backwards, past the command of the deleted Third. The -60 was pushed for the
    // slave, which is free by now, so undoing it puts only the slave back to -80. Undoing the -80
    // then returns Main and Sibling to -170.
    history->setIndex(0);
    EXPECT_EQ(slave->reference(), -80);
    EXPECT_EQ(master->reference(), -170);
    EXPECT_EQ(sibling->reference(), -170);
}

TEST(SceneLocking, PassesProcessorsDownAndAdjustmentsUp)
{
    ScriptedSource source;
    PlainScene master;
    PlainScene slave;
    slave.setMasterScene(&master);
    const QSignalSpy masterAdjusted(&master, &ZGraphicsScene::adjustLevelTriggered);
    const QSignalSpy slaveAdjusted(&slave, &ZGraphicsScene::adjustLevelTriggered);

    master.setProcessor(&source.processor);
    // The request goes up: the master emits the signal and the slave stays silent.
    slave.adjustLevel(false);
    slave.setProcessor(nullptr);

    EXPECT_EQ(masterAdjusted.count(), 1);
    EXPECT_EQ(slaveAdjusted.count(), 0);
    EXPECT_EQ(master.processor(), &source.processor);
}

TEST(SceneLocking, NeverClosesACycle)
{
    const auto a = sceneNamed("A");
    const auto b = sceneNamed("B");
    const auto c = sceneNamed("C");
    choose(*b, "A");
    choose(*c, "B");
    // B follows A, and C follows A through B, so A can lock to neither.
    EXPECT_EQ(lockMenu(*a), "lock all free scenes to this, [B], [C]");
    EXPECT_EQ(lockMenu(*b), "unlock scene from A, A, [C]");
    EXPECT_EQ(lockMenu(*c), "unlock scene from B, A, B");

    a->setMasterScene(c.get());
    b->setMasterScene(b.get());
    EXPECT_EQ(a->masterScene(), nullptr);
    EXPECT_EQ(b->masterScene(), a.get());

    // A lock made by the program leaves the menus out of date.
    choose(*c, "unlock scene from B");
    c->setMasterScene(b.get());
    // C's menu dates from when C was free, but C follows A again through B. A is the free scene
    // here, and locking it to C has to be refused when the entry is chosen.
    choose(*c, "lock all free scenes to this");
    EXPECT_EQ(a->masterScene(), nullptr);

    choose(*c, "unlock scene from B");
    c->setMasterScene(b.get());
    // B's outdated menu still offers C. The lock is refused, and B ends without a master, not even
    // its earlier A.
    choose(*b, "C");
    EXPECT_EQ(b->masterScene(), nullptr);
}

TEST(SceneLocking, LocksAllLeavesTakenScenesAlone)
{
    const auto a = sceneNamed("A");
    const auto free = sceneNamed("0");
    const auto taken = sceneNamed("Taken");
    choose(*taken, "0");

    // Free means having no master: scene 0 is taken although it is a master itself.
    choose(*a, "lock all free scenes to this");

    EXPECT_EQ(a->masterScene(), nullptr);
    EXPECT_EQ(free->masterScene(), a.get());
    EXPECT_EQ(taken->masterScene(), free.get());
}

TEST(SceneLocking, NamesTheMasterInTheTitle)
{
    const auto master = sceneNamed("Main");
    master->setSceneTitle("Spectrum 1");
    ZGraphicsScene slave;
    QStringList titles;
    QObject::connect(&slave, &ZGraphicsScene::sceneTitleChanged, [&](const QString &title) { titles << title; });

    // There is no lock to release yet, so this call emits nothing; the other three emit one title
    // each.
    slave.setMasterScene(nullptr);
    slave.setMasterScene(master.get());
    slave.setSceneTitle("");
    slave.setMasterScene(nullptr);

    EXPECT_EQ(titles, QStringList({"Spectrum 1 - (Main)", "(Main)", "Spectrum 1"}));
}
