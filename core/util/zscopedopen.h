#pragma once

#include <QIODevice>

/// Opens a closed device for as long as it lives. A device that is open already is left as it is.
class ZScopedOpen
{
public:
    ZScopedOpen(QIODevice *device, QIODevice::OpenMode mode)
        : m_opened(device && !device->isOpen() && device->open(mode) ? device : nullptr)
        , m_usable(device && (device->openMode() & mode & QIODevice::ReadWrite) == (mode & QIODevice::ReadWrite))
    {
    }
    ~ZScopedOpen()
    {
        if (m_opened)
            m_opened->close();
    }

    /// Whether the device is open in the direction that was asked for.
    explicit operator bool() const { return m_usable; }

private:
    Q_DISABLE_COPY_MOVE(ZScopedOpen)

    QIODevice *const m_opened;
    const bool m_usable;
};
