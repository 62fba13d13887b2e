#pragma once

#include "core/device/zvariables.h"
#include "core/util/zconnectiongroup.h"
#include "graphics/zgraphicsglobal.h"

#include <functional>

class QListWidget;
class ZGraphicsSpectrumWidget;
class ZSweepProcessor;

/// The signal connections of a spectrum graph: to its own signals and its legend, to its processor, and to the
/// processor's device and its variables. Each group ends when it is connected again, and with the binding.
class ZGRAPHICS_EXPORT ZSpectrumBinding
{
public:
    explicit ZSpectrumBinding(ZGraphicsSpectrumWidget &graph);

    void connectOwnSignals(const QListWidget *legend);
    /// Ends the connections to a processor before, and connects the graph to \a processor unless that is null.
    /// \a onPlansChanged runs whenever the data manager's channel plans change while a processor is bound.
    void connectProcessor(const ZSweepProcessor *processor, const std::function<void()> &onPlansChanged);
    /// Likewise for the device of \a processor and its variables, if it has a device. These connections stay with
    /// that device: connect again when the processor reports another.
    void connectDevice(const ZSweepProcessor *processor);

    /// Whether the scene's settings header shows the variable \a vid.
    static bool isHeaderVariable(vid_t vid);

private:
    Q_DISABLE_COPY_MOVE(ZSpectrumBinding)

    ZGraphicsSpectrumWidget &m_graph;
    ZConnectionGroup m_own;
    ZConnectionGroup m_processor;
    ZConnectionGroup m_device;
};
