/*
 * Pushes level, device and profile commands onto the one undo stack that ZUndoCommand hands out,
 * then moves up and down that stack and compares the resulting state. The fixture clears the stack
 * before a test, so indexes count from 0. The commands act on small scenes or on a scripted device
 * that records what is written to it. Two tests destroy a target or a profile while the stack
 * still refers to it, because commands can outlive what they change.
 */
#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/profiles/zprofile.h"
#include "graphics/scene/undo/zmarviloxcommands.h"
#include "graphics/scene/zspectogramcommands.h"
#include "tests/graphics/scene/plainscene.h"

#include <QUndoStack>

using namespace ZMarviloxCommand;
using namespace ZSpectogramCommand;

namespace {

using Writes = QList<ScriptedDevice::Write>;

class UndoCommands : public testing::Test
{
protected:
    // QUndoStack::clear() deletes the commands without undoing them, so leftovers of an earlier
    // test, whose scene is gone, do not run again.
    UndoCommands() { history.clear(); }

    QStringList steps() const
    {
        QStringList texts;
        for (int i = 0; i < history.count(); ++i)
            texts.append(history.text(i));
        return texts;
    }

    QUndoStack &history = *ZUndoCommand::undoStack();
    PlainScene scene;
};

} // namespace

TEST_F(UndoCommands, NumberTheirKindsInTheOrderOfFirstUse)
{
    // Kinds registered earlier in the same process keep their numbers, so the first free id is
    // worked out from the current size. "A" then gets firstFree, "B" firstFree + 1, and the
    // repeated "A" firstFree again.
    const int firstFree = 2000 + ZUndoCommand::registeredCommands().size();
    ZUndoCommand command;
    EXPECT_EQ(command.id(), -1);

    for (const auto &[kind, offset] : {std::pair("A", 0), std::pair("B", 1), std::pair("A", 0)}) {
        command.registerCommand(kind);
        EXPECT_EQ(command.id(), firstFree + offset);
    }
}

TEST_F(UndoCommands, MergeOnlyNeighboursOfOneKindOnOneTarget)
{
    PlainScene other;
    // The ten pushes leave one entry that leads from -170 straight to -160. The push after them
    // has another target and so starts a second entry.
    for (int step = 1; step <= 10; ++step)
        history.push(new SetReference(&scene, -170 + step));
    history.push(new SetReference(&other, -50));
    history.push(new SetDynamic(&scene, 100));
    history.push(new SetDynamic(&scene, 90));
    history.push(new SetNoise(&scene, -120));
    history.push(new SetNoise(&scene, -110));
    history.push(new SetReferenceAndDynamic(&scene, -159, 88));
    history.push(new SetReferenceAndDynamic(&scene, -158, 86));
    history.push(new SetReferenceAndDynamic(&other, -49, 10));
    // These two share a target but do not merge: switching off and on again stays two entries.
    history.push(new SetEnableAutoAdjustLevel(&scene, false));
    history.push(new SetEnableAutoAdjustLevel(&scene, true));

    EXPECT_EQ(steps(), QStringList({"Adjust Reference Level", "Adjust Reference Level", "Adjust Dynamic",
                                    "Adjust Noise Level", "Adjust Reference and Dynamic",
                                    "Adjust Reference and Dynamic", "Disable Auto Level", "Enable Auto Level"}));

    const auto state = [&] {
        return QVector<double>{scene.reference(), scene.dynamic(), scene.noise(), double(scene.isAutoAdjustLevel()),
                               other.reference(), other.dynamic()};
    };
    history.setIndex(0);
    EXPECT_EQ(state(), QVector<double>({-170, 170, -170, 0, -170, 170}));
    // Index 4 lies just behind the noise entry, so both references, the merged dynamic (100, then
    // 90) and the merged noise apply, but not yet the combined entries.
    history.setIndex(4);
    EXPECT_EQ(state(), QVector<double>({-160, 90, -110, 0, -50, 170}));
    history.setIndex(history.count());
    EXPECT_EQ(state(), QVector<double>({-158, 86, -110, 1, -49, 10}));
}

TEST_F(UndoCommands, TakeBackAnAdjustmentWithItsPrefix)
{
    ScriptedSource source;
    scene.setProcessor(&source.processor);
    source.device.playFinished({-30, -24, -30});
    source.processor.setDisplayUnit(emu_find(ZUnit::Watt));
    scene.setUnitScaling(emsi_find_scale(0.001, 1));
    scene.setReference(1);
    scene.setDynamic(50);

    // The adjustment changes the unit prefix too, here from milli to nano. An undo that restored
    // just 1 and 50 would leave them beside the wrong prefix.
    history.push(new AdjustLevel(&scene));
    EXPECT_EQ(scene.graph->unitLabel(), "nW");

    history.undo();
    EXPECT_EQ(scene.graph->unitLabel(), "mW");
    EXPECT_EQ(scene.reference(), 1);
    EXPECT_EQ(scene.dynamic(), 50);
}

TEST_F(UndoCommands, RunOnlyTheirChildrenOnceTheTargetIsGone)
{
    auto closed = std::make_unique<PlainScene>();
    auto source = std::make_unique<ScriptedSource>();
    // The six commands differ in kind, so neighbours cannot merge, and the third has no target
    // from the start. The stack owns them once they are pushed.
    const std::vector<QUndoCommand *> parents = {
        new SetReference(closed.get(), -50),
        new SetNoise(closed->graph, -50),
        new SetDynamic(nullptr, 50),
        new AdjustLevel(closed->graph),
        new SetDeviceVariable(&source->device, SV::SweepTime, 20, 10, true),
        new SetSweepProfile(&source->processor, nullptr),
    };
    history.push(new SetReferenceAndDynamic(closed.get(), -60, 60));
    for (QUndoCommand *parent : parents) {
        // The child is given its value as it is built, so it has to be created right before its
        // parent is pushed: 170 becomes 169, then 168, down to 164.
        new SetDynamic(&scene, scene.dynamic() - 1, parent);
        history.push(parent);
    }
    closed.reset();
    source.reset();

    // The parents have lost their targets, but each undo still runs the child, which raises the
    // dynamic by one, from 164 to 165 and finally to 170.
    for (int dynamic = 165; dynamic <= 170; ++dynamic) {
        history.undo();
        EXPECT_EQ(scene.dynamic(), dynamic);
    }
    // The seventh undo reaches the combined command that was pushed first. It has no child, and
    // its scene is gone.
    history.undo();
    history.setIndex(history.count());
    EXPECT_EQ(scene.dynamic(), 164);
}

TEST_F(UndoCommands, WriteADeviceVariableBackAndForth)
{
    // An old value of -1 stands for the cached one, so the first case goes back to 30, while 0 and
    // -10 are written as they are. A restart counts twice: once for the push, once for the undo.
    const struct
    {
        float cached, oldValue;
        bool restart;
        Writes writes;
        int restarts;
    } cases[] = {
        {30, -1, true, {{SV::AttenuationFactor, 20}, {SV::AttenuationFactor, 30}}, 2},
        {30, 0, false, {{SV::AttenuationFactor, 20}, {SV::AttenuationFactor, 0}}, 0},
        {-10, -10, false, {{SV::AttenuationFactor, 20}, {SV::AttenuationFactor, -10}}, 0},
    };
    for (const auto &c : cases) {
        ScriptedDevice device;
        device.setVariable(SV::AttenuationFactor, c.cached);
        // Drops the write that filled the cache, so that the list holds just those of the push and
        // the undo.
        device.forgetCalls();

        history.push(new SetDeviceVariable(&device, SV::AttenuationFactor, 20, c.oldValue, c.restart));
        history.undo();

        EXPECT_EQ(device.writes(), c.writes) << c.oldValue;
        EXPECT_EQ(device.sweepResets(), c.restarts) << c.oldValue;
    }
}

TEST_F(UndoCommands, NeverWriteAnUnknownValueToTheDevice)
{
    ScriptedDevice device;
    device.setAnswering(false);
    device.cache()->invalidate(SV::SweepTime);

    // With the cache entry invalid and the device silent, there is no old value for -1 to stand
    // for. The undo must then write nothing, or -1 would reach the device as a sweep time.
    history.push(new SetDeviceVariable(&device, SV::SweepTime, 20, -1, false));
    history.undo();

    EXPECT_EQ(device.writes(), Writes({{SV::SweepTime, 20}}));
}

TEST_F(UndoCommands, SwitchProfilesWhileThoseExist)
{
    ScriptedSource source;
    auto first = std::make_unique<ZProfile>("gsm", ZFrequency("920 MHz"), ZFrequency("960 MHz"));
    ZProfile second("dect", ZFrequency("1880 MHz"), ZFrequency("1900 MHz"));
    const auto stop = [&] { return source.device.cache()->value(SV::StopFrequency); };

    history.push(new SetSweepProfile(&source.processor, first.get()));
    history.push(new SetSweepProfile(&source.processor, &second));
    history.push(new SetSweepProfile(&source.processor, nullptr));
    EXPECT_EQ(steps(), QStringList({"Set Profile gsm", "Set Profile dect", "Set Profile (none)"}));
    // Taking the profile away leaves the frequencies of the last one in place.
    EXPECT_EQ(source.processor.profile(), nullptr);
    EXPECT_EQ(stop(), 1900);

    history.setIndex(1);
    EXPECT_EQ(source.processor.profile(), first.get());
    EXPECT_EQ(stop(), 960);

    history.redo();
    // The second entry would go back to this profile and the first would set it. Going down to 0
    // and up one step must therefore end on the profile that still exists, not on a dangling
    // pointer.
    first.reset();
    history.setIndex(0);
    history.redo();
    EXPECT_EQ(source.processor.profile(), &second);
}
