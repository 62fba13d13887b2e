#pragma once

#include <QString>

/// Says a debug line of the server: it goes to the "trq.server" logging category at once, and comes back marked as a
/// debug line for the event log (ZServerEventLog), which keeps it only when asked to. \a where, such as the name of
/// the function, comes before the mark.
QString serverDebugLine(const QString &where, const QString &text);
inline QString serverDebugLine(const QString &text)
{
    return serverDebugLine(QString(), text);
}
