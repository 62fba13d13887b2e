#pragma once

#include "graphics/scene/undo/zsetvaluecommand.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"

#include <QPointer>

#include <memory>

/// Undoable changes of a spectrum graph. Unless a command says otherwise, it never merges with its neighbours.
namespace ZSpectrumCommand {

/// A run of these on one graph is one step of the history.
class ZGRAPHICS_EXPORT SetTraceAverageBufferSize : public ZSetValueCommand<ZGraphicsSpectrumWidget, uint>
{
public:
    SetTraceAverageBufferSize(ZGraphicsSpectrumWidget *widget, uint size, QUndoCommand *parent = nullptr);
};

class ZGRAPHICS_EXPORT SetEnableTraceIndicator : public ZSetValueCommand<ZGraphicsSpectrumWidget, bool>
{
public:
    SetEnableTraceIndicator(ZGraphicsSpectrumWidget *widget, bool enable, QUndoCommand *parent = nullptr);
};

class ZGRAPHICS_EXPORT SetEnableSmoothLines : public ZSetValueCommand<ZGraphicsSpectrumWidget, bool>
{
public:
    SetEnableSmoothLines(ZGraphicsSpectrumWidget *widget, bool enable, QUndoCommand *parent = nullptr);
};

class ZGRAPHICS_EXPORT SetEnableSmoothLinesFilled : public ZSetValueCommand<ZGraphicsSpectrumWidget, bool>
{
public:
    SetEnableSmoothLinesFilled(ZGraphicsSpectrumWidget *widget, bool enable, QUndoCommand *parent = nullptr);
};

class ZGRAPHICS_EXPORT SetChannelInfoEnabled : public ZSetValueCommand<ZGraphicsSpectrumWidget, bool>
{
public:
    SetChannelInfoEnabled(ZGraphicsSpectrumWidget *widget, bool enable, QUndoCommand *parent = nullptr);
};

/// Keeps its own copies of the old and the new plan, either of which may be null. A repetition is dropped.
class ZGRAPHICS_EXPORT SetChannelInfo : public ZUndoCommand
{
public:
    SetChannelInfo(ZGraphicsSpectrumWidget *widget, const ZChannelInfo *info, QUndoCommand *parent = nullptr);
    ~SetChannelInfo() override;

    void redo() override;
    void undo() override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    ZCommandTarget<ZGraphicsSpectrumWidget> m_widget;
    const std::unique_ptr<const ZChannelInfo> m_oldPlan;
    const std::unique_ptr<const ZChannelInfo> m_newPlan;
};

/// The base of AddTrace and RemoveTrace, which borrow their trace, have no text and run no child commands. A trace
/// that was shown when it left the graph is shown again when it comes back.
class ZGRAPHICS_EXPORT TraceCommand : public ZUndoCommand
{
public:
    TraceCommand(ZGraphicsSpectrumWidget *widget, ZSpectrumTrace *trace, QUndoCommand *parent = nullptr);
    ~TraceCommand() override;

protected:
    void add();
    void remove();

private:
    ZCommandTarget<ZGraphicsSpectrumWidget> m_widget;
    QPointer<ZSpectrumTrace> m_trace;
    bool m_wasShown = false;
};

class ZGRAPHICS_EXPORT AddTrace : public TraceCommand
{
public:
    using TraceCommand::TraceCommand;

    void redo() override { add(); }
    void undo() override { remove(); }
};

class ZGRAPHICS_EXPORT RemoveTrace : public TraceCommand
{
public:
    using TraceCommand::TraceCommand;

    void redo() override { remove(); }
    void undo() override { add(); }
};

} // namespace ZSpectrumCommand
