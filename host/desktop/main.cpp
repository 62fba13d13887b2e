#include "data/registry/zdatamanager.h"
#include "host/common/startup.h"
#include "host/common/stopsignals.h"
#include "host/desktop/dialogs.h"
#include "host/desktop/mainwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <QTimer>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("main", text);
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
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    const QApplication application(argc, argv);
    // Ending the session closes the window as the user would, so a recording is finished and the layout kept.
    const StopSignals stopSignals;
    Startup::prepareSettings();

    const QStringList deviceKinds = {QStringLiteral("usb"), QStringLiteral("preview"), QStringLiteral("emulator")};
    const QCommandLineOption deviceOption(QStringLiteral("device"),
                                          tr("The analyser to use. By default the first on USB, or else the preview."),
                                          deviceKinds.join(u'|'));
    QCommandLineParser parser;
    parser.setApplicationDescription(tr("Spectrum analyser for the Marvilox handhelds."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(deviceOption);
    // The antenna array's window looks for these itself.
    parser.addOption(
        {QStringLiteral("show-all-sekvor-configurations"), tr("Offer every antenna array configuration.")});
    parser.addOption({QStringLiteral("enable-disabled-sekvor-ports"), tr("Let disabled antenna ports be selected.")});
    parser.addPositionalArgument(tr("recording"), tr("A recording to replay."), tr("[recording]"));
    parser.process(application);

    const QString deviceKind = parser.value(deviceOption);
    if (parser.isSet(deviceOption) && !deviceKinds.contains(deviceKind)) {
        QTextStream(stderr) << tr("trq: unknown device \"%1\": use usb, preview or emulator").arg(deviceKind) << '\n';
        return EXIT_FAILURE;
    }

    // Queued, so that the errors of loading are shown once there is a window.
    QObject::connect(
        ZDataManager::instance(), &ZDataManager::error, &application,
        [](const QString &text) { Dialogs::showFailure(QApplication::activeWindow(), text); }, Qt::QueuedConnection);
    Startup::loadReferenceData();

    MainWindow window;
    QObject::connect(&stopSignals, &StopSignals::received, &window, &QWidget::close);
    window.show();
    QTimer::singleShot(0, &window, [&] {
        const QString recording = parser.positionalArguments().value(0);
        window.useSource(recording.isEmpty() ? openDevice(deviceKind) : Source::openRecording(recording));
    });
    return QApplication::exec();
}
