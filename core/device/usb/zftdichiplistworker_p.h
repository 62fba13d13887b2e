#pragma once

#include "core/device/usb/zmarviloxchipinformation.h"
#include "core/device/usb/zusbbackend.h"
#include "core/device/zthread.h"

#include <QList>

#include <atomic>

/// Lists the attached chips, product id by product id.
class ZFtdiChipListWorker : public ZThread
{
    Q_OBJECT

public:
    explicit ZFtdiChipListWorker(QObject *parent = nullptr);
    ~ZFtdiChipListWorker() override;

    /// Scans \a pids in this order, or all of the maker's if there are none. False while a scan runs.
    bool startScan(const QList<unsigned> &pids, Priority priority);
    /// The scan ends after the chip it is on.
    void stopScan();

signals:
    /// Carries a ZUsbStatus.
    void error(int status);
    void entry(const ZMarviloxChipInformation &chip);

protected:
    void run() override;

private:
    void runForPid(quint16 pid);
    bool isValidV5Channel(const ZUsbChannel &channel, int index) const;
    bool check(ZUsbStatus status);

    std::shared_ptr<ZUsbBackend> m_backend;
    QList<unsigned> m_pids;
    std::atomic<bool> m_running{false};
};
