#pragma once

#include "graphics/scene/undo/zsetvaluecommand.h"
#include "graphics/scene/zspectrograminterface.h"

/// Undoable changes of the levels of a scene or a graph item. A run of changes of one level on one target, as a drag
/// makes it, is one step of the history.
namespace ZSpectogramCommand {

class ZGRAPHICS_EXPORT SetReference : public ZSetValueCommand<ZSpectrogramInterface, double>
{
public:
    SetReference(ZSpectrogramInterface *target, double reference, QUndoCommand *parent = nullptr);
};

class ZGRAPHICS_EXPORT SetDynamic : public ZSetValueCommand<ZSpectrogramInterface, double>
{
public:
    SetDynamic(ZSpectrogramInterface *target, double dynamic, QUndoCommand *parent = nullptr);
};

class ZGRAPHICS_EXPORT SetNoise : public ZSetValueCommand<ZSpectrogramInterface, double>
{
public:
    SetNoise(ZSpectrogramInterface *target, double noise, QUndoCommand *parent = nullptr);
};

/// Never merges.
class ZGRAPHICS_EXPORT SetEnableAutoAdjustLevel : public ZSetValueCommand<ZSpectrogramInterface, bool>
{
public:
    SetEnableAutoAdjustLevel(ZSpectrogramInterface *target, bool enable, QUndoCommand *parent = nullptr);
};

/// Runs no child commands.
class ZGRAPHICS_EXPORT SetReferenceAndDynamic : public ZUndoCommand
{
public:
    SetReferenceAndDynamic(ZSpectrogramInterface *target, double reference, double dynamic,
                           QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    struct Window
    {
        double reference = 0.0;
        double dynamic = 0.0;
    };

    void apply(const Window &window);

    ZCommandTarget<ZSpectrogramInterface> m_target;
    Window m_old;
    Window m_new;
};

/// Fits the level axis to the data shown at each redo, so a second redo may give other levels. Never merges.
class ZGRAPHICS_EXPORT AdjustLevel : public ZUndoCommand
{
public:
    explicit AdjustLevel(ZSpectrogramInterface *target, QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;

private:
    ZCommandTarget<ZSpectrogramInterface> m_target;
    double m_savedReference = 0.0;
    double m_savedDynamic = 0.0;
    const emsi_unit *m_savedScaling = nullptr;
};

} // namespace ZSpectogramCommand
