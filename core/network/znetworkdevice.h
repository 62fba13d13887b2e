#pragma once

#include "core/device/zstandindevice.h"
#include "core/network/ztcpprotocols.h"
#include "core/types/zgeodata.h"

#include <QAbstractSocket>

#include <memory>

class ZNetworkDevicePrivate;

/// An analyser that a measurement server serves, usable like a local one.
///
/// Call connectHost() and authenticate(), then wait for initializationFinished(), which follows every device setup
/// that the server sends. Before the first one the device has no variables, and answers empty lists, 0 and false.
///
/// Reading needs the level Readonly, and changing anything Administrator; without it a request does nothing, silently.
/// The device never emits error(), and isOpen() is always false: what goes wrong is told by statusMessage().
///
/// connectHost(), authenticate() and the blocking getVariable() wait on the socket, not in an event loop. What arrives
/// meanwhile is handled, but a server in the same thread cannot answer them in time.
class ZMARVILOX_EXPORT ZNetworkDevice : public ZStandInDevice
{
    Q_OBJECT

public:
    explicit ZNetworkDevice(QObject *parent = nullptr);
    ~ZNetworkDevice() override;

    /// The level that the server granted last; Unknown before its first reply.
    ZTcpProtocols::AuthenticationState authenticationState() const;

    /// Null before the first device setup.
    const emu_entry *measureUnit() const override;

    /// -1 unless logged in. The values of a sweep come when all of it is there, and wait until they are read.
    int readData(ZMeasurementValue *values, int maxCount) override;
    QString broadbandOptionName() const override;
    void purge(bool rx, bool tx) override;
    void resetSweep() override;
    void setSweeping(bool enabled) override;
    bool isSweeping() const override;
    bool isInitialized() const override;

    /// The analyser's files are out of reach: these fail inside the call, with a MarviloxError::Code as the status.
    void deleteFile(quint16 fileId) override;
    void readFile(quint16 fileId) override;
    void writeFile(quint16 fileId, const QByteArray &data) override;

    ZFrequency calibratedFrequencyMaximum() const override;
    QStringList manufacturerInformation() const override;
    quint16 features() const override;

    /// Asks the server, unless the variable was asked for or set in the last 500 ms. A variable that the server has no
    /// command for is answered inside the call, from the device setup.
    void getVariable(vid_t vid) override;

    /// Returns the cached value, which is an older one when the time ran out. Ends by processing pending events.
    float getVariable(vid_t vid, int timeoutMs) override;

    /// SV::EnableCache, and SV::SweepFrequencyPoints of a low-frequency analyser, are confirmed without being sent.
    /// SV::DisableDisplay and SV::SpeakerVolume are ignored.
    void setVariable(vid_t vid, float value) override;
    bool isDeviceType(MarviloxDeviceType type) const override;
    ZMarviloxChipInformation chipinfo() const override;

    /// Why a login with \a username and \a password cannot be sent, or an empty text. The line carries the name and
    /// the digest of the password in their Latin-1 bytes, and a character that Latin-1 lacks would go as '?': the
    /// password "€uro" would be that of "?uro" and of "łuro".
    static QString loginFault(const QString &username, const QString &password);

public slots:
    /// Drops the present connection, and waits up to 30 s for the new one.
    bool connectHost(const QString &address, ushort port);

    /// Logs in with the digest of \a password, waits up to 2 s for the reply and returns the level granted. A later
    /// reply still takes effect. A \a username with a line end or '&' is not sent, nor is a login that loginFault()
    /// refuses, which statusMessage() tells.
    ZTcpProtocols::AuthenticationState authenticate(const QString &username, const QString &password);

    /// The same with a ready login text: "name&AD4&" and the SHA-256 digest in hexadecimal.
    ZTcpProtocols::AuthenticationState authenticate(const QString &authinfo);

    /// Sends \a cmd as it is, in Latin-1. The caller adds the line feed.
    void write(const QString &cmd);

    /// Handles every complete line that has arrived. The event loop does that by itself.
    void read();

    /// Closes the connection. The level, the device setup and all values stay.
    void close();

    void startTransfer();
    void displayError(QAbstractSocket::SocketError socketError);

    /// The class that stands in for the server's analyser; empty before the first device setup.
    QString templateClassName() const;
    /// The class of the analyser as the first device setup named it, which templateClassName() stands in for.
    QString setupClassName() const;
    /// Whether the first device setup named a class of analyser that no family here is made for, so that a generic
    /// analyser stands in for it.
    bool isClassUnknown() const;

    /// The profile that the last device setup named.
    QString profileId() const;
    bool isReadOnly() const;
    ZGeoData latestGeoData() const;
    /// Whether the connection to the server is up.
    bool isConnected() const;

signals:
    /// A text for the status line: the server's information and command lines, refusals and connection errors.
    void statusMessage(const QString &msg);
    void profileChanged(const QString &profile_id);
    /// A connection that was up has ended: the server closed it, or it broke. Not for close().
    void connectionLost();
    /// isConnected() or the level of the login may have changed: the connection was lost, or a login was answered.
    void accessChanged();
    /// Bytes have come from the server, whole lines or not.
    void bytesArrived();
    /// A whole sweep came that cannot be read, and is left out; \a fault says why ("the level "x" is no number").
    void sweepUnreadable(const QString &fault);

private slots:
    void createDevice(const QString &templateClass, const QStringList &variables, ushort features,
                      const QStringList &deviceInfoStrings, const ZFrequency &calibratedFrequency);
    bool packageComplete(int current, int max);

protected:
    /// A device of the class that the server names in its device setup; null before the first.
    const ZMarviloxDevice *describedDevice() const override;

private:
    friend class ZNetworkDevicePrivate;

    const std::unique_ptr<ZNetworkDevicePrivate> d;
};
