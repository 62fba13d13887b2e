#include "core/processing/zboundarychange_p.h"

ZBoundaryChange::ZBoundaryChange(QObject *owner)
    : m_timer(owner)
{
    m_timer.setInterval(DelayMs);
    m_timer.setSingleShot(true);
}

bool ZBoundaryChange::begin(bool sweeping)
{
    // A device that sweeps during the pause has been started meanwhile, and that must not get lost either.
    if (sweeping || !m_timer.isActive())
        m_wasSweeping = sweeping;
    m_timer.start();
    return sweeping;
}

bool ZBoundaryChange::cancel()
{
    if (!m_timer.isActive())
        return false;
    m_timer.stop();
    return true;
}
