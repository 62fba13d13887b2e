#pragma once

#include "core/network/zdevicesetup_p.h"
#include "core/network/zlinebuffer_p.h"
#include "core/network/znetworkdevice.h"
#include "core/network/zservercommands.h"
#include "core/network/ztcpsweep.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QTcpSocket>

#include <deque>
#include <functional>

/// Any signal can lead back into read(), or delete the device. So all progress is kept in these members rather than on
/// the stack, and what goes on after a signal first checks that the device is still there.
class ZNetworkDevicePrivate
{
public:
    /// The last query or setting that was sent for a variable.
    struct Request
    {
        QDeadlineTimer quietPeriod;
        bool answered = true;
    };

    explicit ZNetworkDevicePrivate(ZNetworkDevice *device);

    bool mayRead() const { return authentication >= ZTcpProtocols::Readonly; }
    bool mayWrite() const { return authentication >= ZTcpProtocols::Administrator; }

    // znetworkdevice.cpp
    /// Handles what arrives until \a condition holds. False when the time ran out, the connection ended or the device
    /// was deleted.
    bool readUntil(const std::function<bool()> &condition, int timeoutMs);

    // znetworkdevice_packages.cpp
    void dispatch(const QString &line);
    void handleUndefined();
    void handleCommand(const QString &line);
    void handleSweepPart(const QString &line);
    void handleGpsRecord(const QString &line);
    void handleDeviceSetup(const QString &line);
    void handleLoginReply(const QString &line);
    void takeSetupVariable(const QString &entry);
    void takeDescription(const ZDeviceSetup &setup);
    void announceValues();
    quint8 unitOfValues() const;

    // znetworkdevice_interface.cpp
    bool checkVariable(vid_t vid, const char *caller) const;
    QString findCommand(vid_t vid, const char *caller) const;
    void sendRequest(vid_t vid, const QString &command, const QString &argument);

    ZNetworkDevice *const q;
    QTcpSocket socket;
    /// From close() to the next connectHost(): the end of the connection is no loss.
    bool closing = false;
    ZLineBuffer received;
    ZTcpProtocols::AuthenticationState authentication = ZTcpProtocols::Unknown;
    unsigned loginReplies = 0;

    /// A device of the analyser's class that never communicates, and supplies its tables and conversions.
    ZMarviloxDevice *templateDevice = nullptr;
    /// The class that the first device setup named, and whether no family here is made for it.
    QString setupClass;
    bool classUnknown = false;
    std::unique_ptr<ZServerCommands> commands;
    ZMarviloxChipInformation chipInformation;
    quint16 features = 0;
    ZFrequency calibratedMaximum;
    QStringList information;
    QString profileId;
    QHash<vid_t, float> setupValues;
    QHash<vid_t, Request> requests;

    QList<ZTcpSweep> sweepParts;
    /// From a connection after the first to its first setup, where the analyser's unit follows its sensor: that may
    /// have changed meanwhile, as after a restart of the server, so the sweeps that come from the login on wait for the
    /// unit that they were measured in. They are then taken in at once, so that their times lie closer together.
    bool awaitsSetup = false;
    /// From a connection after the first to its first setup: the server may serve another analyser of the family now,
    /// as after a restart with another one plugged in, whose description that setup gives.
    bool describesAnew = false;
    /// The values of complete sweeps that measurementData() has yet to announce, and those that wait for readData().
    std::deque<ZMeasurementValue> unannouncedValues;
    std::deque<ZMeasurementValue> values;
    ZGeoData latestGeoData;
};
