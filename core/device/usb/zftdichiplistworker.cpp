#include "core/device/usb/zftdichiplistworker_p.h"

#include "core/device/zmakerconstants.h"

using namespace MakerConstants;

ZFtdiChipListWorker::ZFtdiChipListWorker(QObject *parent)
    : ZThread(parent)
{
}

ZFtdiChipListWorker::~ZFtdiChipListWorker()
{
    stopScan();
    wait();
}

bool ZFtdiChipListWorker::startScan(const QList<unsigned> &pids, Priority priority)
{
    if (isRunning())
        return false;

    m_backend = ZUsbBackend::instance();
    m_pids = pids.isEmpty() ? QList<unsigned>(_zorvane_usb_pid_list.begin(), _zorvane_usb_pid_list.end()) : pids;
    m_running = true;
    start(priority);
    return true;
}

void ZFtdiChipListWorker::stopScan()
{
    m_running = false;
}

void ZFtdiChipListWorker::run()
{
    for (const unsigned pid : qAsConst(m_pids)) {
        if (m_running)
            runForPid(quint16(pid));
    }
}

void ZFtdiChipListWorker::runForPid(quint16 pid)
{
    QVector<ZUsbChannel> channels;
    if (!check(m_backend->admitIds(UsbVendorId, pid)) || !check(m_backend->list(UsbVendorId, pid, &channels)))
        return;

    for (int index = 0; index < channels.size() && m_running; ++index) {
        const ZUsbChannel &channel = channels.at(index);
        if (check(channel.status) && (pid != V5AnalyserPid || isValidV5Channel(channel, index)))
            emit entry({index, channel.serial, channel.description, UsbVendorId, pid});
    }
}

// Only one channel of a dual-channel chip leads to the analyser.
bool ZFtdiChipListWorker::isValidV5Channel(const ZUsbChannel &channel, int index) const
{
    const bool isChannelA = channel.description.endsWith(QLatin1Char('A'));
    if (channel.model == ZUsb::ChipModel::Dual2232C)
        return !isChannelA;
    if (channel.model != ZUsb::ChipModel::Dual2232H)
        return true;

    std::unique_ptr<ZUsbPort> port;
    if (m_backend->open({UsbVendorId, V5AnalyserPid, true, index, {}}, &port) != ZUsbStatus::Ok)
        return false;
    bool aIsFifo = false;
    bool bIsFifo = false;
    const ZUsbStatus status = port->readFifoModes(&aIsFifo, &bIsFifo);
    port->close();
    return status == ZUsbStatus::Ok && (isChannelA ? aIsFifo : bIsFifo);
}

bool ZFtdiChipListWorker::check(ZUsbStatus status)
{
    if (status != ZUsbStatus::Ok)
        emit error(int(status));
    return status == ZUsbStatus::Ok;
}

#include "moc_zftdichiplistworker_p.cpp"
