#pragma once

#include "core/zmarviloxglobal.h"

#include <QTimer>

/// The pause after a setting has moved the sweep: the device stops, the change is announced once the settings have
/// come to rest, and the device then sweeps again if it swept when the pause began or was started during it.
///
/// It decides and keeps time; asking the device and announcing are up to its owner.
class ZMARVILOX_EXPORT ZBoundaryChange
{
public:
    static constexpr int DelayMs = 250;

    /// The timer is a child of \a owner, which announces the change at its timeout().
    explicit ZBoundaryChange(QObject *owner);

    const QTimer &timer() const { return m_timer; }
    bool isPending() const { return m_timer.isActive(); }

    /// Begins the pause, or begins it again while it is pending, for a device that is \a sweeping or not. Returns
    /// whether the device is to be stopped.
    bool begin(bool sweeping);
    /// Ends a pending pause before its time, and returns whether there was one.
    bool cancel();
    /// Whether the device is to sweep again once the pause is over.
    bool wasSweeping() const { return m_wasSweeping; }
    /// Takes \a wasSweeping from before the announcement into account, whose receivers may have begun the next pause.
    void keepSweeping(bool wasSweeping) { m_wasSweeping = m_wasSweeping || wasSweeping; }

private:
    QTimer m_timer;
    bool m_wasSweeping = false; ///< When the pending pause began.
};
