/*
 * Exercises the undo commands of the spectrum view through a QUndoStack, which runs a command's
 * redo when it is pushed and owns it from then on. The tests move through the history with undo(),
 * redo() or setIndex() and compare the widget or the processor at each stop. They also cover
 * commands that merge or drop out, and commands whose trace or view is gone.
 */
#include "core/processing/triggers/ztrigger.h"
#include "data/channels/zchannelinfo.h"
#include "graphics/scene/traces/zspectrumreferencetrace.h"
#include "graphics/views/spectrum/zspectrumcommands.h"
#include "tests/graphics/views/spectrum/spectrumview.h"

#include <QUndoStack>

using namespace ZSpectrumCommand;

namespace {

class SpectrumCommands : public SpectrumTest
{
protected:
    // The callers let the plan die at the end of the statement that pushes it, so a command has to
    // keep a copy of its own.
    static std::unique_ptr<ZChannelInfo> plan(const QString &label)
    {
        return std::make_unique<ZChannelInfo>(nullptr, ZChannelInfo::Generic, mhz(900), mhz(950), label, true);
    }

    QString shownPlan() const { return widget.channelInfo() ? widget.channelInfo()->label() : QString(); }

    // Destroyed before the members of the base fixture, so the commands go while the widget still
    // exists.
    QUndoStack stack;
};

} // namespace

TEST_F(SpectrumCommands, EachSwitchIsOneStep)
{
    const struct
    {
        QUndoCommand *command;
        const char *property;
        const char *text;
    } cases[] = {
        {new SetEnableTraceIndicator(&widget, true), "isIndicatorEnabled", "Enable Trace-Indicator"},
        {new SetEnableSmoothLines(&widget, true), "isSmoothLines", "Enable Smooth-Lines"},
        {new SetEnableSmoothLinesFilled(&widget, true), "isSmoothLinesFilled", "Enable Sweep Background"},
        {new SetChannelInfoEnabled(&widget, false), "isChannelInfoEnabled", "Disable Channel Display"},
    };
    for (const auto &c : cases) {
        const QVariant before = widget.property(c.property);
        stack.push(c.command);
        EXPECT_EQ(stack.undoText(), c.text);
        EXPECT_NE(widget.property(c.property), before) << c.text;
        stack.undo();
        EXPECT_EQ(widget.property(c.property), before) << c.text;
    }
}

TEST_F(SpectrumCommands, AverageSizesMergeOnOneViewAndUndoRestoresTheFormerSize)
{
    widget.setAverageBufferSize(7);
    stack.push(new SetTraceAverageBufferSize(&widget, 50));
    stack.push(new SetTraceAverageBufferSize(&widget, 60));
    EXPECT_EQ(processor.traceAverageBufferMaximumSize(), 60U);

    SpectrumView unbound;
    stack.push(new SetTraceAverageBufferSize(&unbound.widget, 5));
    // The user's choice waits for the processor that the view is bound to next.
    EXPECT_EQ(unbound.widget.traceAverageBufferSize(), 5);
    // The sizes 50 and 60 became one step, and the other view's 5 a second one. Going back to 0
    // therefore yields 7, not 50.
    EXPECT_EQ(stack.count(), 2);
    stack.setIndex(0);
    EXPECT_EQ(widget.traceAverageBufferSize(), 7);
}

TEST_F(SpectrumCommands, ChannelPlansOutliveTheirSourcesAndRepetitionsAreDropped)
{
    widget.useDataManager(false);
    stack.push(new SetChannelInfo(&widget, plan("A").get()));
    stack.push(new SetChannelInfo(&widget, plan("A").get()));
    stack.push(new SetChannelInfo(&widget, plan("B").get()));
    stack.push(new SetChannelInfo(&widget, nullptr));
    stack.push(new SetChannelInfo(&widget, nullptr));
    // Of five pushes three remain: A, B and the removal.
    ASSERT_EQ(stack.count(), 3);
    EXPECT_EQ(stack.text(1), "Set Channel Info B");
    EXPECT_EQ(stack.text(2), "Unset Channel Info");

    for (const auto &[index, label] : {std::pair(3, ""), {2, "B"}, {1, "A"}, {0, ""}, {2, "B"}}) {
        stack.setIndex(index);
        EXPECT_EQ(shownPlan(), label) << index;
    }
    // Deletes the commands and whatever they hold; the widget must still show B.
    stack.clear();
    widget.updateChannels();
    EXPECT_EQ(shownPlan(), "B");
}

TEST_F(SpectrumCommands, TraceComesBackAsItWasAndMayDieBeforeTheHistory)
{
    auto trace = std::make_unique<ZSpectrumReferenceTrace>(device.sweepOf(sweepWith({})));
    trace->setActive(true);
    stack.push(new AddTrace(&widget, trace.get()));
    stack.push(new RemoveTrace(&widget, trace.get()));

    // Index 1 is after the addition, 2 after the removal and 0 before both; the trace is active
    // only while it is shown.
    for (const int index : {2, 1, 0, 1}) {
        stack.setIndex(index);
        EXPECT_EQ(widget.traces().contains(trace.get()), index == 1);
        EXPECT_EQ(trace->isActive(), index == 1);
    }

    {
        // Pushing at index 1 discards the removal. The two commands added here outlive their view,
        // which ends with the block.
        SpectrumView closed;
        stack.push(new AddTrace(&closed.widget, trace.get()));
        stack.push(new SetChannelInfo(&closed.widget, plan("A").get()));
    }
    stack.setIndex(1);
    trace.reset();
    stack.setIndex(0);
    // Redoes all three commands with the trace deleted and the second view gone; the widget is
    // left with its own six traces.
    stack.setIndex(3);
    EXPECT_EQ(widget.traces().size(), 6);
}

TEST_F(SpectrumCommands, UndoingTheRemovalOfATriggerTraceBringsBackItsTrigger)
{
    const ZTrigger trigger;
    processor.insertTrigger(trigger);
    ZSpectrumTrace *trace = widget.traces().last();
    stack.push(new RemoveTrace(&widget, trace));
    EXPECT_TRUE(processor.triggers().isEmpty());

    stack.undo();
    ASSERT_EQ(processor.triggers().size(), 1);
    EXPECT_TRUE(processor.triggers().first() == trigger);
    processor.insertTrigger(ZTrigger());
    EXPECT_EQ(legendTexts().mid(6), QStringList({"Trigger 1 (above)", "Trigger 2 (above)"}));

    // Must take away the restored trigger, though another now stands last; that one keeps its
    // number 2.
    stack.redo();
    EXPECT_EQ(processor.triggers().size(), 1);
    EXPECT_EQ(legendTexts().mid(6), QStringList("Trigger 2 (above)"));
}
