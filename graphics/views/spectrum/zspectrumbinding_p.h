#pragma once

#include "core/device/zvariables.h"
#include "core/util/zconnectiongroup.h"

#include <functional>

class QListWidget;
class ZGraphicsSpectrumWidget;

/// The signal connections of a spectrum graph: to its own signals and its legend, to its processor, and to the
/// processor's device and its variables.
class ZSpectrumBinding
{
public:
    explicit ZSpectrumBinding(ZGraphicsSpectrumWidget &graph);

    void connectOwnSignals(const QListWidget *legend);
    /// Ends the connections to the processor before, and connects to the graph's processor if it has one.
    /// \a onPlansChanged runs whenever the data manager's channel plans change while it is bound.
    void connectProcessor(const std::function<void()> &onPlansChanged);
    /// Likewise for the device, if the processor is ready.
    void connectDevice();

    /// Whether the scene's settings header shows the variable \a vid.
    static bool isHeaderVariable(vid_t vid);

private:
    Q_DISABLE_COPY_MOVE(ZSpectrumBinding)

    ZGraphicsSpectrumWidget &m_graph;
    ZConnectionGroup m_own;
    ZConnectionGroup m_processor;
    ZConnectionGroup m_device;
};
