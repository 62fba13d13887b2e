#pragma once

#include "core/network/zservercommands.h"
#include "core/server/zserveddevice_p.h"
#include "core/server/ztcpserver.h"
#include "core/zmarviloxglobal.h"

#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

/// The analyser that the server serves, what it has read from it, and the reopening of it.
class ZMARVILOX_EXPORT ZServerDeviceBinding
{
public:
    /// A client's wish to have the device reopened.
    struct ReconnectRequest
    {
        std::optional<int> clientId;
        bool sweeping = false; ///< The device was sweeping, and its successor is to sweep as well.
    };

    /// \a readSetup is called on \a server's thread a while after triggerSetup().
    ZServerDeviceBinding(ZTcpServer *server, std::function<void()> readSetup);

    /// Null without a device.
    std::shared_ptr<const ZServedDevice> served() const { return m_served; }
    ZMarviloxDevice *device() const { return m_served ? m_served->device.get() : nullptr; }
    ZSweepProcessor *processor() const { return m_served ? m_served->processor.get() : nullptr; }
    /// Null until a device is served; then the commands of its family.
    const ZServerCommands *commands() const { return m_commands.get(); }

    /// Adopts \a device with a new processor, and forgets the failure of the last one.
    void serve(ZMarviloxDevice *device);
    /// True for the device served now and for the one released last, which is still closing.
    bool isKnown(const ZMarviloxDevice *device) const;
    /// Marks the served device released and cuts its signals. Null without a device.
    std::shared_ptr<const ZServedDevice> release();
    /// Unbinds the processor of \a old, stops its sweeps, and keeps its chip for a reopening.
    void letGo(const ZServedDevice &old);

    /// Keeps \a connection from the served device or its processor until the device is released or cut off. Needs a
    /// device.
    void keep(QMetaObject::Connection connection);
    /// Cuts the signals of the served device, which stays served until it is released. Needs a device.
    void cutOff();
    /// Notes that the clients have been given the served device. Needs a device.
    void markBound();
    /// False without a device.
    bool isBound() const { return m_served && m_served->bound; }

    /// Notes that the setup of the served device is being read. Needs a device.
    void beginReadingEnvironment();
    /// Keeps \a environment as the setup read last, and ends the reading. Needs a device.
    void finishReadingEnvironment(QMap<vid_t, float> environment);
    /// False without a device.
    bool isReadingEnvironment() const { return m_served && m_served->readingEnvironment; }
    /// The variables as they were read for the last setup announcement; empty without a device.
    QMap<vid_t, float> environment() const { return m_served ? m_served->environment : QMap<vid_t, float>(); }
    /// Puts \a value, written since, in place of the value read for \a vid, if it was read.
    void updateEnvironment(vid_t vid, float value);

    void setOpener(ZTcpServer::DeviceOpener opener);
    /// True when a reopening is already under way, which then takes \a request, sweeping if either request was.
    bool requestReconnect(ReconnectRequest request);
    void withdrawReconnect();
    /// The device released last, for as long as a ZDeviceHold keeps it and its chip open.
    ZMarviloxDevice *releasedDevice() const { return m_releasedDevice; }
    /// Whether an opener or a chip released before can give a device.
    bool canReopen() const;
    /// Opens a device for the request, if there still is one. Runs the event loop.
    std::unique_ptr<ZMarviloxDevice> reopen();
    /// Ends the reopening, and gives the request it was for, unless that was withdrawn meanwhile.
    std::optional<ReconnectRequest> finishReopening();

    QString failure() const { return m_failure; }
    void setFailure(const QString &failure);

    /// The note that the history gets when \a file is empty; otherwise empty.
    QString takeHistory(const QByteArray &file);
    void takeCalibrationDate(const QByteArray &file);
    QStringList history() const { return m_history; }
    QString calibrationDate() const { return m_calibrationDate; }

    QString profileName() const { return m_profileName; }
    void setProfileName(const QString &name);
    void triggerSetup();
    void cancelSetup();
    /// True for the first setup announcement since the server began, and for the first after sweepAtNextSetup(); the
    /// device then starts sweeping.
    bool takeSweepStart();
    void sweepAtNextSetup();

private:
    std::shared_ptr<ZServedDevice> m_served;
    QPointer<ZMarviloxDevice> m_releasedDevice;
    std::optional<ZMarviloxChipInformation> m_lastChip;
    ZTcpServer::DeviceOpener m_opener;
    /// Withdrawn by a release that comes before the device is open again.
    std::optional<ReconnectRequest> m_reconnectRequest;
    bool m_reopening = false;
    QString m_failure;

    std::unique_ptr<ZServerCommands> m_commands;
    QStringList m_history;
    QString m_calibrationDate;
    QString m_profileName;
    QTimer m_setupTimer;
    bool m_sweepAtSetup = true;
};
