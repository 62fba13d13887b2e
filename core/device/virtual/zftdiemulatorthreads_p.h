#pragma once

#include "core/device/usb/zftdichip_p.h"
#include "core/device/virtual/zemulatedanalyser_p.h"

#include <QElapsedTimer>

/// Reminds the chip's readers of the replies that are waiting for them.
class ZFtdiEmulatorReader : public ZFtdiIoThread
{
    Q_OBJECT

public:
    using ZFtdiIoThread::ZFtdiIoThread;

protected:
    void run() override;
};

/// Hands the written requests to the emulated analyser, and puts its replies and sweeps into the read buffer.
class ZFtdiEmulatorWriter : public ZFtdiIoThread
{
    Q_OBJECT

public:
    /// When \a purged is set, the writer clears it and forgets the beginning of a request that it holds.
    ZFtdiEmulatorWriter(ZFtdiChipPrivate *chip, std::atomic<bool> *purged);

protected:
    void run() override;

private:
    int idleTimeMs() const;
    void serveRequests();
    void sendSweepIfDue();

    std::atomic<bool> *const m_purged;
    ZEmulatedAnalyser m_analyser;
    QByteArray m_requests;
    QElapsedTimer m_sinceSweep;
};
