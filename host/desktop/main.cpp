#include "data/registry/zdatamanager.h"
#include "host/common/filesizelimit.h"
#include "host/common/startup.h"
#include "host/common/stopsignals.h"
#include "host/desktop/dialogs.h"
#include "host/desktop/mainwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("main", text);
}

const QStringList DeviceKinds = {QStringLiteral("usb"), QStringLiteral("preview"), QStringLiteral("emulator")};

/// What QApplication takes out of the command line for itself, before the program's own options are read.
bool isQtOption(const QString &name)
{
    static const QStringList names =
        QStringLiteral("platform platformpluginpath platformtheme plugin qmljsdebugger qwindowgeometry qwindowicon "
                       "qwindowtitle reverse session display geometry name title visual ncols cmap style stylesheet "
                       "widgetcount testability nograb dograb")
            .split(u' ');
    return names.contains(name);
}

/// The program's options. They are read first with a plain application object, so that help, the version and a
/// mistake need no display, and then again once QApplication has taken out its own options.
class CommandLine
{
public:
    CommandLine()
        : m_device(QStringLiteral("device"),
                   tr("The analyser to use. By default the first on USB, or else the preview."), DeviceKinds.join(u'|'))
    {
        m_parser.setApplicationDescription(tr("Spectrum analyser for the Marvilox handhelds."));
        // As Qt's own options are written, "-style" is one option rather than five.
        m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        m_parser.addHelpOption();
        m_parser.addVersionOption();
        m_parser.addOption(m_device);
        // The antenna array's window looks for these itself.
        m_parser.addOption(
            {QStringLiteral("show-all-sekvor-configurations"), tr("Offer every antenna array configuration.")});
        m_parser.addOption(
            {QStringLiteral("enable-disabled-sekvor-ports"), tr("Let disabled antenna ports be selected.")});
        m_parser.addPositionalArgument(tr("recording"), tr("A recording to replay."), tr("[recording]"));
    }

    /// Prints what was asked for, or the mistake with the usage, and gives the exit code when the program ends here.
    /// Before QApplication exists, \a qtOptionsLeft is true: those of Qt's options are no mistake then.
    std::optional<int> read(const QStringList &arguments, bool qtOptionsLeft)
    {
        QTextStream out(stdout);
        QTextStream err(stderr);
        if (!m_parser.parse(arguments)) {
            QStringList unknown = m_parser.unknownOptionNames();
            if (qtOptionsLeft)
                unknown.erase(std::remove_if(unknown.begin(), unknown.end(), isQtOption), unknown.end());
            if (!qtOptionsLeft || !unknown.isEmpty() || m_parser.unknownOptionNames().isEmpty()) {
                err << QStringLiteral("trq: %1\n\n").arg(m_parser.errorText()) << m_parser.helpText();
                return UsageExitCode;
            }
        }
        if (m_parser.isSet(QStringLiteral("version"))) {
            out << QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                 QCoreApplication::applicationVersion());
            return EXIT_SUCCESS;
        }
        if (m_parser.isSet(QStringLiteral("help")) || m_parser.isSet(QStringLiteral("help-all"))) {
            out << m_parser.helpText();
            return EXIT_SUCCESS;
        }
        if (m_parser.isSet(m_device) && !DeviceKinds.contains(deviceKind())) {
            err << tr("trq: unknown device \"%1\": use usb, preview or emulator").arg(deviceKind()) << '\n';
            return EXIT_FAILURE;
        }
        return std::nullopt;
    }

    QString deviceKind() const { return m_parser.value(m_device); }
    QString recording() const { return m_parser.positionalArguments().value(0); }

private:
    /// As other programs give for a command line that they cannot read.
    static constexpr int UsageExitCode = 2;

    QCommandLineParser m_parser;
    const QCommandLineOption m_device;
};

/// Reads the command line without a display. Gives the exit code when the program ends here.
std::optional<int> readBeforeDisplay(int argc, char **argv)
{
    // QCoreApplication may take arguments out of the list that it is given.
    int count = argc;
    std::vector<char *> copy(argv, argv + argc + 1);
    const QCoreApplication application(count, copy.data());
    Startup::nameApplication();
    return CommandLine().read(QCoreApplication::arguments(), true);
}

/// Without a choice, the first USB analyser or else the simulation.
Source::Result openDevice(const QString &kind)
{
    if (kind == QLatin1String("emulator"))
        return Source::openEmulator();
    if (kind == QLatin1String("preview"))
        return Source::openSimulation();
    Source::Result analyser = Source::openFirstAnalyser();
    return analyser.source || !kind.isEmpty() ? std::move(analyser) : Source::openSimulation();
}

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> exitCode = readBeforeDisplay(argc, argv))
        return *exitCode;

    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    const QApplication application(argc, argv);
    // Ending the session closes the window as the user would, so a recording is finished and the layout kept.
    const StopSignals stopSignals;
    failWritesBeyondFileSizeLimit();
    Startup::prepareSettings();
    CommandLine commandLine;
    if (const std::optional<int> exitCode = commandLine.read(QCoreApplication::arguments(), false))
        return *exitCode;

    // Queued, so that the errors of loading are shown once there is a window.
    QObject::connect(
        ZDataManager::instance(), &ZDataManager::error, &application,
        [](const QString &text) { Dialogs::showFailure(QApplication::activeWindow(), text); }, Qt::QueuedConnection);
    Startup::loadReferenceData();

    MainWindow window;
    QObject::connect(&stopSignals, &StopSignals::received, &window, &QWidget::close);
    window.show();
    QTimer::singleShot(0, &window, [&] {
        const QString recording = commandLine.recording();
        window.useSource(recording.isEmpty() ? openDevice(commandLine.deviceKind()) : Source::openRecording(recording));
    });
    return QApplication::exec();
}
