#pragma once

#include "core/processing/zsweepprocessorinterface.h"
#include "gui/widgets/zcontrollerwidget.h"

/// The base of a panel that works on one sweep processor. It can control a ZSweepProcessor, and its target() is the
/// processor that it is bound to, null once that is destroyed. The panel binds in its setTarget(), through
/// setProcessor(), and follows the processor in processorChanged().
class ZGUI_EXPORT ZProcessorPanel : public ZControllerWidget, protected ZSweepProcessorInterface
{
    Q_OBJECT

public:
    using ZControllerWidget::ZControllerWidget;

    bool canControl(QObject *object) const override;
    QObject *target() const override;
};
