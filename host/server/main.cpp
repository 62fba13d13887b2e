// trq-server: serves one analyser to network clients, without a user interface. See docs/server.md.

#include "core/device/virtual/zftdiemulator.h"
#include "core/device/zmarviloxfactory.h"
#include "core/device/zmarviloxfamilies.h"
#include "core/server/zservereventlog.h"
#include "core/server/ztcpserver.h"
#include "core/util/zfileutil.h"
#include "host/common/filesizelimit.h"
#include "host/common/simulation.h"
#include "host/common/stopsignals.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSettings>
#include <QTextStream>

#include <cstdlib>

namespace {

// Runs the server from command line to exit code. The constructor wires stop signals and the
// server's shutdown to the event loop. run() then parses the options, configures the server, binds
// a device and listens, in that order, and each failing step ends the run with a message. The exit
// code depends on whether the device failed, not on what ended the loop.
class Program
{
    Q_DECLARE_TR_FUNCTIONS(Program)

public:
    Program();

    /// Serves until the server shuts down, and returns the exit code.
    int run(const QCoreApplication &application);

private:
    /// Both return what is wrong, or nothing.
    QString configure();
    QString bindDevice();

    static QString defaultConfigPath();
    static int fail(const QString &reason);
    /// Fails once the configuration is read: the error log, where an administrator looks for what fails, says why
    /// too, as a server started by the system has no terminal.
    int failLogged(const QString &reason);

    const QCommandLineOption m_config{QStringLiteral("config"),
                                      tr("The configuration file (%1).").arg(defaultConfigPath()),
                                      QStringLiteral("FILE"), defaultConfigPath()};
    const QCommandLineOption m_port{QStringLiteral("port"), tr("The TCP port (%1).").arg(ZTcpServer::DefaultPort),
                                    QStringLiteral("N"), QString::number(ZTcpServer::DefaultPort)};
    // It has no default value, so isSet() tells whether an address was given at all.
    const QCommandLineOption m_address{QStringLiteral("address"), tr("The IP address to listen on (all)."),
                                       QStringLiteral("A")};
    const QCommandLineOption m_device{QStringLiteral("device"),
                                      tr("The first USB analyser, or one of the two simulated ones (usb)."),
                                      QStringLiteral("usb|preview|emulator"), QStringLiteral("usb")};
    QCommandLineParser m_parser;

    StopSignals m_stopSignals;
    ZTcpServer m_server;
    // Remembers a shutdown that arrives before exec(): quit() has no effect on a loop that is not
    // yet running, so run() checks this flag instead of entering a loop that nothing would end.
    bool m_shutDown = false;
};

Program::Program()
{
    m_parser.setApplicationDescription(tr("Serves a Marvilox analyser to network clients."));
    m_parser.addHelpOption();
    m_parser.addVersionOption();
    m_parser.addOptions({m_config, m_port, m_address, m_device});

    // A stop signal only asks the server to shut down; the loop is left once the server emits
    // toggleShutdown.
    QObject::connect(&m_stopSignals, &StopSignals::received, &m_server, &ZTcpServer::shutdown);
    QObject::connect(&m_server, &ZTcpServer::toggleShutdown, &m_server, [this] {
        m_shutDown = true;
        QCoreApplication::quit();
    });
}

int Program::run(const QCoreApplication &application)
{
    // Prints and exits the process itself for help, version or an unknown option, so the steps
    // below see known options only.
    m_parser.process(application);
    if (const QString problem = configure(); !problem.isEmpty())
        return fail(problem);
    if (const QString problem = bindDevice(); !problem.isEmpty())
        return failLogged(problem);

    // Opening and binding a device run the event loop, so the end can have come already.
    if (!m_shutDown) {
        if (!m_server.startListening())
            return failLogged(tr("cannot listen on port %1: %2").arg(m_parser.value(m_port), m_server.errorString()));
        // The temporary stream is flushed at the end of the statement, so the line is out before
        // exec() blocks.
        QTextStream(stdout)
            << tr("Listening on %1 port %2").arg(m_server.serverAddress().toString()).arg(m_server.serverPort())
            << '\n';
        QCoreApplication::exec();
    }

    // Read on both paths, so an analyser that failed before listening began also gives a failing
    // exit code.
    const QString failure = m_server.deviceFailure();
    return failure.isEmpty() ? EXIT_SUCCESS : fail(tr("the analyser has failed: %1").arg(failure));
}

QString Program::configure()
{
    if (!m_parser.positionalArguments().isEmpty())
        return tr("unexpected argument \"%1\"").arg(m_parser.positionalArguments().constFirst());

    // toUShort() gives 0 for text that is no number or is out of range, so one test refuses "abc",
    // "-1", "70000" and "0" alike.
    const quint16 port = m_parser.value(m_port).toUShort();
    if (port == 0)
        return tr("\"%1\" is not a port from 1 to 65535").arg(m_parser.value(m_port));
    m_server.setServerPort(port);

    if (m_parser.isSet(m_address)) {
        // Only literal addresses parse: a host name such as "localhost" gives a null address and
        // is refused, as no lookup is made.
        if (QHostAddress(m_parser.value(m_address)).isNull())
            return tr("\"%1\" is not an IP address").arg(m_parser.value(m_address));
        m_server.setServerAddress(m_parser.value(m_address));
    }

    if (!m_server.loadConfigFile(m_parser.value(m_config)))
        return tr("the configuration file \"%1\" is missing, unreadable or empty%2")
            .arg(m_parser.value(m_config), ZFileUtil::nearestFilesText(m_parser.value(m_config)));
    return {};
}

QString Program::bindDevice()
{
    const QString kind = m_parser.value(m_device);
    // Stays empty for "usb", which makes the choice below fall to the factory; for the simulated
    // kinds the same function makes the first device and any later one.
    ZTcpServer::DeviceOpener simulated;
    if (kind == QLatin1String("preview"))
        simulated = [] { return Simulation::makeAnalyser().release(); };
    else if (kind == QLatin1String("emulator"))
        simulated = [] { return new ZHFV4MarviloxDevice(new ZFtdiEmulator); };
    else if (kind != QLatin1String("usb"))
        return tr("unknown device \"%1\": use usb, preview or emulator").arg(kind);

    // A simulated device has no chip to open again, so a reconnect makes a fresh one.
    m_server.setDeviceOpener(simulated);
    ZMarviloxDevice *device = simulated ? simulated() : ZMarviloxFactory::openFirstMarvilox();
    if (!device)
        return tr("no USB analyser could be opened");
    m_server.connectDevice(device);
    return {};
}

// Builds the path from the organisation and application names, so both must be set before a
// Program is constructed: its option members call this in their initialisers.
QString Program::defaultConfigPath()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                     QCoreApplication::applicationName())
        .fileName();
}

int Program::fail(const QString &reason)
{
    QTextStream(stderr) << QCoreApplication::applicationName() << ": " << reason << '\n';
    return EXIT_FAILURE;
}

int Program::failLogged(const QString &reason)
{
    m_server.eventLog()->logError(tr("%1 cannot serve: %2").arg(QCoreApplication::applicationName(), reason));
    // Written out now, because the process ends soon after the failure is returned.
    m_server.eventLog()->flush();
    return fail(reason);
}

} // namespace

int main(int argc, char **argv)
{
    const QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zorvane AG"));
    QCoreApplication::setApplicationName(QStringLiteral("trq-server"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TRQ_VERSION));
    // A recording that reaches the limit stops, and is told to the clients, as on a full disk.
    failWritesBeyondFileSizeLimit();

    // The temporary Program is destroyed before the application object, so the server never
    // outlives it.
    return Program().run(application);
}
