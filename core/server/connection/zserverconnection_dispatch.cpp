// From a received line to the handler of its category.

#include "core/server/connection/zserverconnection_p.h"
#include "core/server/zserverdebug_p.h"
#include "core/zmarviloxlogging_p.h"

#include <QDebug>
#include <QHostAddress>

void ZServerConnection::commandInterpreter(const QString &data)
{
    const QLatin1String signature("void ZServerThread::commandInterpreter(QString)");
    // The log gets this text, while the handlers get the line as it came, since a login needs the
    // password in it.
    const QString loggable = ZCommandLine::withoutPassword(data);
    const ZServerCommands::CommandType type = ZCommandLine::category(data);

    qCDebug(lcServer) << signature.data() << "Received package from client: " << loggable;
    d->log(serverDebugLine(QStringLiteral("Got command from client: %1 with IP: %2 data: %3 Type: %4")
                               .arg(QString::number(d->socketId), d->link.socket()->peerAddress().toString(), loggable,
                                    QString::number(type))));

    // Before a login the category alone decides: nothing but a login line passes. The finer
    // question, whether the role may read or write, is left to mayUse() in the handlers of the
    // analyser's commands.
    if (type != ZServerCommands::AUTHENTICATION && !isLoggedIn()) {
        d->refuseLine();
        return;
    }

    const auto logReceived = [&](const char *what, const QString &detail = QString()) {
        d->log(
            serverDebugLine(signature + QLatin1Char(' '), QLatin1String("Received ") + QLatin1String(what) + detail));
    };
    switch (type) {
    case ZServerCommands::AUTHENTICATION:
        // May return before the login is decided, when the address has to wait. Lines that are
        // served in the meantime still count as sent without a login.
        authenticateClient(data);
        break;
    case ZServerCommands::UNKNOWN:
        logReceived("UNKNOWN command: ", loggable);
        d->answer(QLatin1String("Received UNKNOWN command: ") + data + QLatin1Char(ZTcpPackage::LineEnd));
        break;
    case ZServerCommands::SERVER:
        logReceived("SERVER command");
        handleServerCommand(data);
        break;
    case ZServerCommands::MARVILOX_INFO:
        logReceived("MARVILOX_INFO command");
        handleMarviloxCommand(data, type);
        break;
    case ZServerCommands::MARVILOX_CONTROL:
        logReceived("MARVILOX_CONTROL command");
        handleMarviloxCommand(data, type);
        break;
    case ZServerCommands::MARVILOX_CALCULATION:
        logReceived("MARVILOX_CALCULATION command");
        handleMarviloxCommand(data, type);
        break;
    case ZServerCommands::REQUIRED_CMDS:
        logReceived("REQUIRED_CMDS command");
        handleProtocolSpecificCommands(data, type);
        break;
    }
}

/// Label, command and value; see ZCommandLine.
QStringList ZServerConnection::validateCommand(const QString &cmd) const
{
    const ZCommandLine line = ZCommandLine::parse(cmd);
    return {line.label, line.command, line.value};
}

void ZServerConnection::handleMarviloxCommand(const QString &cmd, int type)
{
    QString text = cmd.trimmed();
    // Both "*IDN?" and "*idn?" become the read form of INFO:IDN. The type is still the one found
    // from the line as it came.
    if (text.startsWith(QLatin1String("*IDN"), Qt::CaseInsensitive))
        text = QStringLiteral("MARVILOX:INFO:IDN ?");
    d->log(serverDebugLine(QLatin1String("Incoming MARVILOX-COMMAND: ") + text));

    const QStringList parts = validateCommand(text);
    // The order has to be that of validateCommand(): label, command, value.
    const ZCommandLine line = {parts.at(0), parts.at(1), parts.at(2)};
    // The handlers use the device and the processor without asking again, as calculate() does in
    // processor->resetMaximum(), so both have to be there.
    if (connectedDevices() == 0 || !d->processor) {
        d->logError(QStringLiteral("Couldn't find a connected device"));
        // Told to whoever may use the command, so that a client waiting for an answer is not left guessing.
        if (d->mayUse(line))
            d->answer(QStringLiteral("Error: no analyser is connected"), line.command);
        return;
    }
    // Set anew for each command, as the device may have changed. A file that arrives later is sent
    // with the number stored here.
    d->deviceIndex = indexOfSingleDevice();

    if (type == ZServerCommands::MARVILOX_INFO)
        d->handleInformation(line);
    else if (type == ZServerCommands::MARVILOX_CONTROL)
        d->handleControl(line);
    else if (type == ZServerCommands::MARVILOX_CALCULATION)
        d->handleCalculation(line);
}

// NoCommand stops the line: handleControl() returns, and calculate() has no answer for it.
quint16 ZServerConnectionPrivate::commandId(const QString &command, ZServerCommands::CommandType category) const
{
    // The categories share their numbers, and a label can make a line seem to be of another one than its command.
    return ZServerCommands::commandType(command) == category ? commands->variableIdByCommand(command)
                                                             : ZServerCommands::NoCommand;
}

bool ZServerConnectionPrivate::mayUse(const ZCommandLine &line) const
{
    // Relies on the levels rising with the rights. A client with the level Readonly may ask for a
    // value but not set one; what it may not do is passed over by the callers without an answer.
    return level >= (line.isRead() ? ZTcpProtocols::Readonly : ZTcpProtocols::Administrator);
}
