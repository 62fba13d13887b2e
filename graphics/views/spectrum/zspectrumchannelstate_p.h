#pragma once

#include "core/types/zfrequency.h"
#include "data/channels/zchannelinfo.h"
#include "graphics/zgraphicsglobal.h"

#include <QRectF>

#include <memory>
#include <tuple>

/// Which channel plan a spectrum graph's overlay shows, and when the overlay has to take it again or lay it out anew.
/// The plan is the one that the data manager has for the processor's profile, or while that is off, a copy of one
/// that the graph was given.
class ZGRAPHICS_EXPORT ZSpectrumChannelState
{
public:
    /// What the positions of the overlay's bars depend on: its geometry, the zoom, start, stop and the scale.
    using Layout = std::tuple<QRectF, QRectF, ZFrequency, ZFrequency, bool, bool>;

    /// What the overlay has to do in a frame.
    enum class Refresh {
        None,   ///< Nothing.
        Layout, ///< Lay out its plan anew.
        Plan,   ///< Take the plan, which lays it out.
    };

    /// Takes a copy of \a plan, which may be null.
    void setOwnPlan(const ZChannelInfo *plan);
    const ZChannelInfo *ownPlan() const { return m_ownPlan.get(); }

    bool followsProfile() const { return m_followsProfile; }
    /// A change has the overlay take the plan again.
    void setFollowsProfile(bool follows);
    /// The overlay may hold another plan than it should.
    void planChanged() { m_planChanged = true; }
    /// The next refresh lays out the plan whatever the layout.
    void forgetLayout() { m_layout = {}; }
    /// Clears the request that planChanged() made.
    Refresh refresh(const Layout &layout);

    bool isShown() const { return m_shown; }
    /// Returns whether it has changed.
    bool setShown(bool shown) { return std::exchange(m_shown, shown) != shown; }

private:
    std::unique_ptr<const ZChannelInfo> m_ownPlan;
    bool m_followsProfile = true;
    bool m_planChanged = false;
    Layout m_layout;
    bool m_shown = true;
};
