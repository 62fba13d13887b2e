// trq-report: makes a report from a template and the recording beside it, without a display. See docs/reports.md.

#include "data/registry/zdatamanager.h"
#include "host/common/startup.h"
#include "report/ztrttester.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLoggingCategory>
#include <QTextStream>

#include <cstdlib>

namespace {

class Program
{
    Q_DECLARE_TR_FUNCTIONS(Program)

public:
    Program();

    /// Returns the exit code.
    int run(const QCoreApplication &application);

private:
    /// Returns what is wrong, or nothing. An unusable folder should not show only after a long replay.
    QString checkArguments() const;

    static void complain(const QString &problem);

    const QCommandLineOption m_output{QStringLiteral("output"),
                                      tr("The folder for the report and its pictures (the working directory)."),
                                      QStringLiteral("DIR"), QStringLiteral(".")};
    QCommandLineParser m_parser;
    ZTrtTester m_driver;
};

Program::Program()
{
    m_parser.setApplicationDescription(tr("Makes an XHTML report of a recording."));
    m_parser.addHelpOption();
    m_parser.addVersionOption();
    m_parser.addOption(m_output);
    m_parser.addPositionalArgument(QStringLiteral("TEMPLATE.trt"),
                                   tr("The template. The recording lies beside it, as TEMPLATE.tdr."));

    QObject::connect(ZDataManager::instance(), &ZDataManager::error, &m_driver, complain);
    QObject::connect(&m_driver, &ZTrtTester::error, &m_driver, complain);
    QObject::connect(&m_driver, &ZTrtTester::finished, &m_driver,
                     [](bool written) { QCoreApplication::exit(written ? EXIT_SUCCESS : EXIT_FAILURE); });
}

int Program::run(const QCoreApplication &application)
{
    m_parser.process(application);
    if (const QString problem = checkArguments(); !problem.isEmpty()) {
        complain(problem);
        return EXIT_FAILURE;
    }

    Startup::loadReferenceData();
    m_driver.setOutputFolder(m_parser.value(m_output));
    if (!m_driver.testReSerialize(m_parser.positionalArguments().constFirst()))
        return EXIT_FAILURE;
    return QCoreApplication::exec();
}

QString Program::checkArguments() const
{
    if (m_parser.positionalArguments().size() != 1)
        return tr("Expected one template; see --help");

    QFile templateFile(m_parser.positionalArguments().constFirst());
    if (!templateFile.open(QIODevice::ReadOnly))
        return tr("Could not read template %1: %2").arg(templateFile.fileName(), templateFile.errorString());

    const QString folder = m_parser.value(m_output);
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable())
        return tr("Could not write to the folder %1").arg(folder);
    return {};
}

void Program::complain(const QString &problem)
{
    QTextStream(stderr) << "trq-report: " << problem.simplified() << '\n';
}

} // namespace

int main(int argc, char **argv)
{
    // The program reports its problems itself, and Qt's own warnings are not for its users. QT_LOGGING_RULES brings
    // them back.
    QLoggingCategory::setFilterRules(QStringLiteral("default.warning=false"));
    qputenv("QT_QPA_PLATFORM", "offscreen");

    const QApplication application(argc, argv);
    // The driver's progress dialog is the only window, and goes before the report is written.
    QApplication::setQuitOnLastWindowClosed(false);
    Startup::prepareSettings();
    return Program().run(application);
}
