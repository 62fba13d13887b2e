#pragma once

#include "core/device/usb/zmarviloxchipinformation.h"
#include "core/zmarviloxglobal.h"

#include <QEvent>
#include <QList>

class QHostAddress;
class QObject;
class ZMarviloxDevice;

/// Tells a receiver how far ZMarviloxFactory has come with opening a USB analyser.
class ZMARVILOX_EXPORT ZMarviloxConnectEvent : public QEvent
{
public:
    /// A failed open sends nothing after the last state it reached.
    enum ConnectState : qint32 {
        Started = 1,
        ChipCreated = 2,
        ChipOpened = 3,
        ChipConfigured = 4,
        DeviceCreated = 5,
        TypeDetected = 7,
        AlreadyInitialized = 8, ///< The information files need not be read.
    };

    explicit ZMarviloxConnectEvent(ConnectState state);

    ConnectState state() const { return m_state; }

    /// The type of these events. It is QEvent::User until the first USB open registers another,
    /// so compare with it each time instead of keeping a copy.
    static int eventType;

private:
    ConnectState m_state;
};

/// Opens analysers, and knows which are open.
///
/// An open blocks for up to a few seconds and runs the event loop for part of that time. It gives
/// null on any failure. The device it gives has no parent and belongs to the caller, unless it was
/// in openDevices() before: asking for a chip that is open gives the existing device. A new device
/// reports initializationFinished() or initializationError() later.
///
/// For use from one thread only.
class ZMARVILOX_EXPORT ZMarviloxFactory
{
public:
    /// Opens the chip at the position of \a info or, if that is negative, with its serial number.
    /// \a mirror captures the traffic (see setFtdiIoDebugDirectory()). \a receiver is sent a
    /// ZMarviloxConnectEvent at each step.
    static ZMarviloxDevice *openDevice(ZMarviloxChipInformation info, bool mirror = false, QObject *receiver = nullptr);
    /// The chip at this position under the first of the maker's product ids that has one.
    static ZMarviloxDevice *openDevice(int index);
    static ZMarviloxDevice *openDevice(const QString &serial);
    /// The first classic, fifth-generation or fourth-generation analyser that opens, in this order.
    static ZMarviloxDevice *openFirstMarvilox(QObject *receiver = nullptr, bool mirror = false);
    /// An analyser behind a network bridge. Each call makes a new connection.
    static ZMarviloxDevice *openDevice(const QHostAddress &host, unsigned short port);

    /// The living devices that were opened here. The list changes as devices come and go.
    static const QList<ZMarviloxDevice *> &openDevices();
    /// Called by every device's destructor.
    static void deviceDestroyed(ZMarviloxDevice *device);

    /// Sends a ZMarviloxConnectEvent at once; nothing without a \a receiver.
    static void sendProgressEvent(QObject *receiver, int state);

    /// Sets the folder for the capture files of chips opened from now on.
    static void setFtdiIoDebugDirectory(const QString &directory);

private:
    static void registerDevice(ZMarviloxDevice *device);
};
