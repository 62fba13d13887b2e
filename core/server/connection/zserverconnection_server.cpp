// The commands that concern the server itself: "SERVER:..." and the common commands, which begin with '*'.

#include "core/server/connection/zserverconnection_p.h"
#include "core/server/zserverdebug_p.h"

#include "core/network/ztcpprotocols.h"
#include "core/server/ztcpserver.h"

namespace {

using C = ZServerCommands;

ZTcpProtocols::AuthenticationState levelForServerCommand(int id)
{
    return id == C::ServerCommandList ? ZTcpProtocols::Readonly : ZTcpProtocols::Administrator;
}

ZTcpProtocols::AuthenticationState levelForCommonCommand(int id)
{
    switch (id) {
    case C::NoCommand:
        return ZTcpProtocols::NoAuthentication;
    case C::CommonReset:
    case C::CommonSelfTest:
    case C::CommonClearStatus:
        return ZTcpProtocols::Administrator;
    default:
        return ZTcpProtocols::Readonly;
    }
}

QLatin1String truthText(bool value)
{
    return QLatin1String(value ? "true" : "false");
}

} // namespace

void ZServerConnection::handleServerCommand(const QString &cmd)
{
    const QString command = cmd.trimmed().section(QLatin1Char(' '), 0, 0).trimmed();
    d->log(serverDebugLine(QLatin1String("Incoming SERVER-COMMAND: ") + command));

    // By its first four letters, the question "SHUTDOWN?" would pass for the order: a question may only read a list.
    const bool asks = command.endsWith(ZCommandLine::ReadMarker);
    const QString name = asks ? command.chopped(1).trimmed() : command;
    const quint16 id = d->commandId(name, C::SERVER);
    const bool lists = id == C::ServerConfig || id == C::ServerClients || id == C::ServerCommandList;
    if (d->level < levelForServerCommand(id))
        return;
    if (id == C::NoCommand || (asks && !lists)) {
        d->answer(asks && id != C::NoCommand
                      ? QStringLiteral("Error: %1 is an order, and has nothing to read").arg(name)
                      : QStringLiteral("Error: %1 is no command of the server").arg(name),
                  command);
        return;
    }

    switch (id) {
    case C::ServerShutdown:
        d->server->shutdown();
        break;
    case C::ServerConfig:
        d->server->configurationList(d->link.socket());
        break;
    case C::ServerClients:
        d->server->clientsList(d->link.socket());
        break;
    case C::ServerReconnectDevice:
        emit reconnectMarvilox();
        break;
    case C::ServerCommandList:
        d->server->commandList(d->link.socket());
        break;
    case C::ServerDisconnectDevice:
        d->server->disconnectDevice(d->link.socket());
        break;
    case C::ServerReloadUsers:
        d->server->reloadUsers();
        break;
    default: // RESTART is in the table, but has no effect.
        break;
    }
}

void ZServerConnection::handleProtocolSpecificCommands(const QString &cmd, int /*type*/)
{
    QString command = cmd;
    if (command.endsWith(ZCommandLine::ReadMarker))
        command.remove(ZCommandLine::ReadMarker);
    command = command.trimmed();

    const quint16 id = d->commandId(command, C::REQUIRED_CMDS);
    if (d->level < levelForCommonCommand(id))
        return;

    const QPointer<ZServerConnection> alive = this;
    if (id == C::CommonReset)
        emit reconnectMarvilox();
    if (alive)
        d->answer(d->commonAnswer(id), command);
}

QString ZServerConnectionPrivate::commonAnswer(int id) const
{
    const bool sweeping = device && device->isSweeping();
    switch (id) {
    case C::CommonReset:
        return QStringLiteral("Reconnect Marvilox");
    case C::CommonSelfTest:
        return QStringLiteral("Marvilox connected:%1\n%2:%3\n")
            .arg(truthText(!device.isNull()), QLatin1String(ZTcpPackage::SweepingState), truthText(sweeping));
    case C::CommonOperationComplete:
        return sweeping ? QStringLiteral("Sending sweep data") : QStringLiteral("Ready for new operations");
    case C::CommonWait:
        return QStringLiteral("Nothing to wait for (NOOP on server)");
    case C::CommonClearStatus:
        return QStringLiteral("Cleared status (NOOP on server)");
    case C::CommonEventStatusEnable:
        return QStringLiteral("Event status enable (NOOP on server)");
    case C::CommonEventStatusRegister:
        return QStringLiteral("Event status register (NOOP on server)");
    case C::CommonServiceRequestEnable:
        return QStringLiteral("Service request enable (NOOP on server)");
    case C::CommonStatusByte:
        return QStringLiteral("Read status byte (NOOP on server)");
    default:
        return {};
    }
}
