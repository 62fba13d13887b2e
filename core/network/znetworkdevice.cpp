// The connection to the server and the login.

#include "core/network/znetworkdevice_p.h"
#include "core/util/zdisplaytext.h"

#include <QCryptographicHash>
#include <QPointer>

namespace {

constexpr int ConnectTimeoutMs = 30'000;
// Together with the wait for the reply this makes the 2 s that a login may take.
constexpr int LoginWriteTimeoutMs = 500;
constexpr int LoginReplyTimeoutMs = 1500;

/// The number by which the login text names SHA-256.
constexpr int DigestAlgorithm = 4;

} // namespace

// The socket is a child of the device and so follows it to another thread. As a member it is
// destroyed before the device's QObject part, and takes itself off the list of children.
ZNetworkDevicePrivate::ZNetworkDevicePrivate(ZNetworkDevice *device)
    : q(device)
    , socket(device)
    , commands(std::make_unique<ZServerCommands>(MarviloxDeviceType::HFV4))
{
}

ZNetworkDevice::ZNetworkDevice(QObject *parent)
    : ZStandInDevice(parent)
    , d(std::make_unique<ZNetworkDevicePrivate>(this))
{
    connect(&d->socket, &QTcpSocket::connected, this, &ZNetworkDevice::startTransfer);
    // Queued, because a socket emits no readyRead() while a slot of that signal runs. A receiver that opens a dialog
    // would stop all reading.
    connect(&d->socket, &QTcpSocket::readyRead, this, &ZNetworkDevice::read, Qt::QueuedConnection);
    connect(&d->socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError socketError) {
        // The socket takes the end of a wait for an error.
        if (socketError == QAbstractSocket::SocketTimeoutError && d->socket.state() == QAbstractSocket::ConnectedState)
            return;
        // The server's last words come before the news that it has gone.
        const QPointer<ZNetworkDevice> self = this;
        read(); // NOLINT(clang-analyzer-core.CallAndMessage): static analysis loses `this` in the QPointer.
        // A receiver of a signal emitted during read() may have deleted the device.
        if (self)
            displayError(socketError);
    });
    connect(&d->socket, &QTcpSocket::disconnected, this, [this] {
        // Set by close() and connectHost(), whose ends of a connection are wanted and not reported
        // as a loss.
        if (d->closing)
            return;
        emit connectionLost();
        emit accessChanged();
    });
}

ZNetworkDevice::~ZNetworkDevice()
{
    // Closing the socket can still emit signals, which must not reach a device that is half
    // destroyed. What was written last is then sent as far as it goes without waiting.
    d->socket.disconnect(this);
    d->socket.flush();
}

bool ZNetworkDevice::connectHost(const QString &address, ushort port)
{
    // abort() emits disconnected() inside the call, so the flag is needed just around it. Left
    // set, it would hide the loss of the new connection.
    d->closing = true;
    d->socket.abort();
    d->closing = false;
    // Half a line or half a sweep of the old connection must not be joined to the first bytes of
    // the new one.
    d->received.clear();
    d->sweepParts.clear();
    // Of the analysers, only a low-frequency one measures in a unit that its settings choose.
    d->awaitsSetup = d->templateDevice && d->templateDevice->isDeviceType(MarviloxDeviceType::NF);
    d->describesAnew = d->templateDevice;
    d->socket.connectToHost(address, port);
    return d->socket.waitForConnected(ConnectTimeoutMs);
}

ZTcpProtocols::AuthenticationState ZNetworkDevice::authenticate(const QString &username, const QString &password)
{
    // '&' separates the parts of the login text: the name "a&b" would make four parts of three.
    if (username.contains(QLatin1Char('&')))
        return ZTcpProtocols::NoAuthentication;
    if (const QString fault = loginFault(username, password); !fault.isEmpty()) {
        emit statusMessage(fault);
        return ZTcpProtocols::NoAuthentication;
    }

    const QByteArray digest = QCryptographicHash::hash(password.toLatin1(), QCryptographicHash::Sha256).toHex();
    // This arg() fills all places in one pass, so a user name such as "%2" goes out as typed.
    return authenticate(
        QStringLiteral("%1&AD%2&%3").arg(username, QString::number(DigestAlgorithm), QLatin1String(digest)));
}

QString ZNetworkDevice::loginFault(const QString &username, const QString &password)
{
    // The password comes first, so its fault is the one told when both texts have one.
    if (const QString character = ZDisplayText::firstBeyondLatin1(password); !character.isEmpty()) {
        //: %1 is a character of the password.
        return tr("The password holds \"%1\", which a login cannot carry: the server compares the digest of the "
                  "password's Latin-1 bytes, and Latin-1 has no such character. Choose a password without it.")
            .arg(character);
    }
    if (const QString character = ZDisplayText::firstBeyondLatin1(username); !character.isEmpty()) {
        //: %1 is a character of the user name.
        return tr("The user name holds \"%1\", which a login cannot carry, as it is sent in Latin-1, which has no "
                  "such character.")
            .arg(character);
    }
    return {};
}

ZTcpProtocols::AuthenticationState ZNetworkDevice::authenticate(const QString &authinfo)
{
    // A line end within the text would cut the login into two lines. A refusal here leaves the
    // stored level as it was.
    if (!ZTcpProtocols::fitsOnOneLine(authinfo) || d->socket.state() != QAbstractSocket::ConnectedState)
        return ZTcpProtocols::NoAuthentication;

    // The count shows that a new reply has come even when it grants the same level as the last
    // one.
    const unsigned earlierReplies = d->loginReplies;
    write(QStringLiteral("%1:%2\n").arg(QLatin1String(ZTcpPackage::Authentication), authinfo));
    d->socket.waitForBytesWritten(LoginWriteTimeoutMs);

    const bool replied = d->readUntil([&] { return d->loginReplies != earlierReplies; }, LoginReplyTimeoutMs);
    // When readUntil() gives false the device may be gone, and d with it, so d is read only after
    // a reply.
    return replied ? d->authentication : ZTcpProtocols::NoAuthentication;
}

ZTcpProtocols::AuthenticationState ZNetworkDevice::authenticationState() const
{
    return d->authentication;
}

bool ZNetworkDevice::isReadOnly() const
{
    // Also false when no login was granted, so false alone does not mean that changes are allowed.
    return d->authentication == ZTcpProtocols::Readonly;
}

void ZNetworkDevice::write(const QString &cmd)
{
    // Without a connection the text is dropped, not kept for the next one.
    if (d->socket.state() != QAbstractSocket::UnconnectedState)
        d->socket.write(cmd.toLatin1());
}

void ZNetworkDevice::read()
{
    // Slots that run during dispatch() may delete the device, so each round checks it before
    // touching d. They may also call read() again: takeLine() has already moved past the present
    // line, and the inner call goes on with the next.
    const QPointer<ZNetworkDevice> self = this;
    emit bytesArrived();
    while (self) {
        if (const std::optional<QString> line = d->received.takeLine())
            d->dispatch(*line);
        else if (d->socket.bytesAvailable() <= 0)
            return;
        else if (!d->received.append(d->socket.readAll()))
            d->handleUndefined();
    }
}

// Handles what arrives until condition holds. False means that the time ran out, the connection
// ended or the device was deleted.
bool ZNetworkDevicePrivate::readUntil(const std::function<bool()> &condition, int timeoutMs)
{
    // This object is owned by the device and goes with it. Once the pointer is null, neither a
    // member nor condition may be used.
    const QPointer<ZNetworkDevice> device = q;
    const QDeadlineTimer deadline(qMax(timeoutMs, 0));
    for (;;) {
        device->read();
        if (!device)
            return false;
        // Tested before the deadline and the connection, so a timeout of 0 still counts what has
        // already arrived, as do the last lines of a server that has gone.
        if (condition())
            return true;
        if (deadline.hasExpired() || socket.state() != QAbstractSocket::ConnectedState)
            return false;
        socket.waitForReadyRead(int(deadline.remainingTime()));
        // The wait itself emits signals of the socket, and their receivers may delete the device
        // too.
        if (!device)
            return false;
    }
}

void ZNetworkDevice::close()
{
    // Bytes that wait delay the end, until the next connectHost() at most.
    d->closing = true;
    // The flag stays set afterwards, as disconnected() may come only when the waiting bytes are
    // written.
    d->socket.close();
}

bool ZNetworkDevice::isConnected() const
{
    return d->socket.state() == QAbstractSocket::ConnectedState;
}

void ZNetworkDevice::startTransfer()
{
    emit statusMessage(tr("Connected"));
}

void ZNetworkDevice::displayError(QAbstractSocket::SocketError socketError)
{
    switch (socketError) {
    case QAbstractSocket::ConnectionRefusedError:
        emit statusMessage(tr("The connection was refused by the peer. Make sure the Zorvane Network server is "
                              "running, and check that the host name and port settings are correct."));
        break;
    case QAbstractSocket::HostNotFoundError:
        emit statusMessage(tr("The host was not found. Please check the host name and port settings."));
        break;
    // A server that ends the connection in good order is reported as an error as well, ahead of
    // disconnected().
    case QAbstractSocket::RemoteHostClosedError:
        emit statusMessage(tr("The remote host closed the connection."));
        break;
    default:
        // The text is that of the socket's latest error, whatever code was passed in.
        emit statusMessage(tr("The following error occurred: %1.").arg(d->socket.errorString()));
    }
}

#include "moc_znetworkdevice.cpp"
