/*
 * Implements the undoable changes of a spectrum graph. The simple settings hand a setter and their
 * values to ZSetValueCommand and add only a text, while the channel plan and the traces have redo
 * and undo steps of their own. Those steps do nothing to the graph once their target is gone.
 */
#include "graphics/views/spectrum/zspectrumcommands.h"

#include "data/channels/zchannelinfo.h"
#include "graphics/scene/traces/zspectrumtrace.h"

namespace ZSpectrumCommand {

namespace {

using Widget = ZGraphicsSpectrumWidget;
using Plan = std::unique_ptr<const ZChannelInfo>;

Plan copyOf(const ZChannelInfo *plan)
{
    return plan ? std::make_unique<const ZChannelInfo>(*plan) : nullptr;
}

// Compares by content, since each command holds copies at addresses of its own. Two null plans are
// the same; a null and a plan are not.
bool isSamePlan(const Plan &a, const Plan &b)
{
    return a && b ? *a == *b : a == b;
}

} // namespace

// Unlike the commands below, this one passes the old value itself instead of a getter, converted
// to uint, and 0 for a null widget.
SetTraceAverageBufferSize::SetTraceAverageBufferSize(Widget *widget, uint size, QUndoCommand *parent)
    : ZSetValueCommand(widget, &Widget::setAverageBufferSize, widget ? uint(widget->traceAverageBufferSize()) : 0, size,
                       parent)
{
    setText(ZUndoCommand::tr("Set Trace-Average Buffer Size"));
    registerMergingCommand(QStringLiteral("ZSpectrumControlWidget::SetTraceAverageBufferSize"));
}

SetEnableTraceIndicator::SetEnableTraceIndicator(Widget *widget, bool enable, QUndoCommand *parent)
    : ZSetValueCommand(widget, &Widget::isIndicatorEnabled, &Widget::setEnableIndicator, enable, parent)
{
    setText(ZUndoCommand::tr("%1 Trace-Indicator").arg(enableText(enable)));
}

SetEnableSmoothLines::SetEnableSmoothLines(Widget *widget, bool enable, QUndoCommand *parent)
    : ZSetValueCommand(widget, &Widget::isSmoothLines, &Widget::setSmoothLines, enable, parent)
{
    setText(ZUndoCommand::tr("%1 Smooth-Lines").arg(enableText(enable)));
}

SetEnableSmoothLinesFilled::SetEnableSmoothLinesFilled(Widget *widget, bool enable, QUndoCommand *parent)
    : ZSetValueCommand(widget, &Widget::isSmoothLinesFilled, &Widget::setSmoothLinesFilled, enable, parent)
{
    setText(ZUndoCommand::tr("%1 Sweep Background").arg(enableText(enable)));
}

SetChannelInfoEnabled::SetChannelInfoEnabled(Widget *widget, bool enable, QUndoCommand *parent)
    : ZSetValueCommand(widget, &Widget::isChannelInfoEnabled, &Widget::setChannelInfoEnabled, enable, parent)
{
    setText(ZUndoCommand::tr("%1 Channel Display").arg(enableText(enable)));
}

// The old plan is the one the graph has at construction, so create the command before the graph is
// changed.
SetChannelInfo::SetChannelInfo(Widget *widget, const ZChannelInfo *info, QUndoCommand *parent)
    : ZUndoCommand(parent)
    , m_widget(widget)
    , m_oldPlan(copyOf(widget ? widget->channelInfo() : nullptr))
    , m_newPlan(copyOf(info))
{
    setText(info ? ZUndoCommand::tr("Set Channel Info %1").arg(info->name(false))
                 : ZUndoCommand::tr("Unset Channel Info"));
    registerCommand(QStringLiteral("ZSpectrumControlWidget::SetChannelInfo"));
}

SetChannelInfo::~SetChannelInfo() = default;

void SetChannelInfo::redo()
{
    if (m_widget)
        m_widget->setChannelInfo(m_newPlan.get());
    ZUndoCommand::redo();
}

void SetChannelInfo::undo()
{
    if (m_widget)
        m_widget->setChannelInfo(m_oldPlan.get());
    ZUndoCommand::undo();
}

// Returning true drops the other command and leaves this one as it is, so an undo still goes back
// to this command's old plan. After a step from A to B, a step from B to B or again from A to B is
// dropped, but one from C to B stays, as undoing it has to bring back C.
bool SetChannelInfo::mergeWith(const QUndoCommand *other)
{
    // Has to precede the cast, which is valid only for a command of the same kind.
    if (other->id() != id())
        return false;
    const auto *next = static_cast<const SetChannelInfo *>(other);
    if (!m_widget.isSameAs(next->m_widget) || !isSamePlan(m_newPlan, next->m_newPlan))
        return false;

    // A repetition starts from the plan that this command has set, or from its old one while the graph follows the
    // profile.
    return !m_newPlan || isSamePlan(next->m_oldPlan, m_newPlan) || isSamePlan(next->m_oldPlan, m_oldPlan);
}

TraceCommand::TraceCommand(Widget *widget, ZSpectrumTrace *trace, QUndoCommand *parent)
    : ZUndoCommand(parent)
    , m_widget(widget)
    , m_trace(trace)
{
}

TraceCommand::~TraceCommand() = default;

void TraceCommand::add()
{
    if (!m_widget || !m_trace)
        return;
    // False until remove() has run, so the first redo of an AddTrace leaves the trace as active or
    // inactive as it was given.
    if (m_wasShown)
        m_trace->setActive(true);
    m_widget->addTrace(m_trace);
}

void TraceCommand::remove()
{
    if (!m_widget || !m_trace)
        return;
    // Read before the removal, so that nothing the graph does to the trace then can alter what
    // add() restores.
    m_wasShown = m_trace->isActive();
    m_widget->removeTrace(m_trace);
}

} // namespace ZSpectrumCommand
