#pragma once

#include <QObject>

/// Turns SIGINT and SIGTERM into a Qt signal while it lives. One at a time.
///
/// Each is caught once, so sending it again ends a program that takes too long to stop.
class StopSignals : public QObject
{
    Q_OBJECT

public:
    StopSignals();
    ~StopSignals() override;

signals:
    /// Emitted from the event loop, once.
    void received();
};
