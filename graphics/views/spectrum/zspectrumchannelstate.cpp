/*
 * Decides per frame whether the overlay takes its plan, lays it out or rests.
 */
#include "graphics/views/spectrum/zspectrumchannelstate_p.h"

void ZSpectrumChannelState::setOwnPlan(const ZChannelInfo *plan)
{
    m_ownPlan = plan ? std::make_unique<const ZChannelInfo>(*plan) : nullptr;
}

void ZSpectrumChannelState::setFollowsProfile(bool follows)
{
    if (std::exchange(m_followsProfile, follows) != follows)
        m_planChanged = true;
}

ZSpectrumChannelState::Refresh ZSpectrumChannelState::refresh(const Layout &layout)
{
    // Stored before the plan is considered, as taking the plan lays it out too; the next frame
    // then finds the layout unchanged.
    const bool layoutChanged = std::exchange(m_layout, layout) != layout;
    if (std::exchange(m_planChanged, false))
        return Refresh::Plan;
    return layoutChanged ? Refresh::Layout : Refresh::None;
}
