#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

class ZMarviloxDevice;

/// One party's file requests to a device, whose answers go to everybody and sometimes come inside the call.
///
/// Each request gets its own answer, always from the event loop, and no other. No handler is called once this object
/// has been destroyed, which a handler may do.
class ZFileRequests : public QObject
{
public:
    using ReadHandler = std::function<void(const QByteArray &data, int status)>;
    using StatusHandler = std::function<void(int status)>;

    explicit ZFileRequests(ZMarviloxDevice *device);

    /// These do nothing when the device is gone. A handler may be empty.
    void read(ushort fileId, ReadHandler handler);
    void write(ushort fileId, const QByteArray &data, StatusHandler handler = {});
    void remove(ushort fileId, StatusHandler handler = {});

private:
    const QPointer<ZMarviloxDevice> m_device;
    std::multimap<ushort, ReadHandler> m_reads;
    std::multimap<ushort, StatusHandler> m_writes;
    std::multimap<ushort, StatusHandler> m_removals;
};
