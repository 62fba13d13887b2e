// trq-report: makes a report from a template and a recording, by default the one beside the template, without a
// display. See docs/reports.md.

#include "core/util/zfileutil.h"
#include "data/registry/zdatamanager.h"
#include "host/common/filesizelimit.h"
#include "host/common/startup.h"
#include "report/ztrttester.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLoggingCategory>
#include <QTextStream>
#include <QXmlStreamReader>

#include <cstdlib>

#include <unistd.h>

namespace {

/// The replay's position on one line of a terminal, written over in place, as the desktop's progress dialog shows it.
/// Where standard error is not a terminal it shows nothing.
class TerminalProgress
{
    Q_DECLARE_TR_FUNCTIONS(TerminalProgress)

public:
    void show(int sweep, int sweeps)
    {
        if (!m_terminal || sweeps <= 0)
            return;
        const QString text =
            QLatin1String("trq-report: ")
            + tr("making the report, sweep %1 of %2 (%3 %)")
                  .arg(QString::number(sweep), QString::number(sweeps), QString::number(qint64(sweep) * 100 / sweeps));
        write(text.leftJustified(m_shownLength));
        m_shownLength = text.size();
    }

    /// Before anything else is written, and at the end.
    void clear()
    {
        if (m_shownLength > 0)
            write(QString(m_shownLength, u' '));
        m_shownLength = 0;
    }

private:
    static void write(const QString &line) { QTextStream(stderr) << '\r' << line << '\r' << Qt::flush; }

    const bool m_terminal = isatty(STDERR_FILENO) == 1;
    int m_shownLength = 0;
};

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
    static bool isRecording(QIODevice &file);

    void complain(const QString &problem);

    const QCommandLineOption m_output{QStringLiteral("output"),
                                      tr("The folder for the report and its pictures (the working directory)."),
                                      QStringLiteral("DIR"), QStringLiteral(".")};
    const QCommandLineOption m_force{QStringLiteral("force"),
                                     tr("Replace a report that is in the folder already, with its pictures.")};
    QCommandLineParser m_parser;
    TerminalProgress m_progress;
    ZTrtTester m_driver;
};

Program::Program()
{
    m_parser.setApplicationDescription(tr("Makes an XHTML report of a recording."));
    m_parser.addHelpOption();
    m_parser.addVersionOption();
    m_parser.addOption(m_output);
    m_parser.addOption(m_force);
    m_parser.addPositionalArgument(QStringLiteral("TEMPLATE.trt"), tr("The template."));
    m_parser.addPositionalArgument(QStringLiteral("RECORDING.tdr"),
                                   tr("The recording; by default TEMPLATE.tdr, beside the template."),
                                   QStringLiteral("[RECORDING.tdr]"));

    const auto complainOf = [this](const QString &problem) { complain(problem); };
    // What could not be loaded of the reference data changes what the report shows, so its reader learns it too.
    // A file with several problems tells them in one message, a line each.
    QObject::connect(ZDataManager::instance(), &ZDataManager::error, &m_driver, [this](const QString &problems) {
        for (const QString &problem : problems.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            complain(problem);
            m_driver.addStandingNotice(problem);
        }
    });
    QObject::connect(&m_driver, &ZTrtTester::error, &m_driver, complainOf);
    QObject::connect(&m_driver, &ZTrtTester::replayPosition, &m_driver,
                     [this](int sweep, int sweeps) { m_progress.show(sweep, sweeps); });
    QObject::connect(&m_driver, &ZTrtTester::finished, &m_driver, [this](bool written) {
        m_progress.clear();
        QCoreApplication::exit(written ? EXIT_SUCCESS : EXIT_FAILURE);
    });
}

int Program::run(const QCoreApplication &application)
{
    // Qt's own message would name the program by the name its settings go under.
    if (!m_parser.parse(QCoreApplication::arguments())) {
        complain(tr("%1 See --help.").arg(m_parser.errorText()));
        return EXIT_FAILURE;
    }
    m_parser.process(application);
    if (const QString problem = checkArguments(); !problem.isEmpty()) {
        complain(problem);
        return EXIT_FAILURE;
    }

    Startup::loadReferenceData();
    m_driver.setOutputFolder(m_parser.value(m_output));
    const QStringList files = m_parser.positionalArguments();
    if (!m_driver.testReSerialize(files.constFirst(), files.value(1)))
        return EXIT_FAILURE;
    return QCoreApplication::exec();
}

QString Program::checkArguments() const
{
    if (const int count = m_parser.positionalArguments().size(); count < 1 || count > 2)
        return tr("Expected one template, and perhaps a recording; see --help");

    QFile templateFile(m_parser.positionalArguments().constFirst());
    if (!templateFile.open(QIODevice::ReadOnly))
        return tr("Could not read template %1: %2%3")
            .arg(templateFile.fileName(), templateFile.errorString(),
                 ZFileUtil::nearestFilesText(templateFile.fileName()));
    // Else the program would look for a recording beside it, or take the recording for a template without pages.
    if (isRecording(templateFile)) {
        return tr("%1 is a recording; the template comes first: trq-report TEMPLATE.trt [RECORDING.tdr]")
            .arg(templateFile.fileName());
    }

    const QString folder = m_parser.value(m_output);
    // "the folder" of a file would leave its reader looking for one.
    if (QFileInfo(folder).exists() && !QFileInfo(folder).isDir())
        return tr("Could not write to the folder %1: it is a file").arg(folder);
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable()) {
        // The nearest part of the path that is there says why: a file, or a folder that takes nothing.
        QFileInfo there(folder);
        while (!there.exists() && !there.isRoot() && there.filePath() != there.path())
            there = QFileInfo(there.path());
        //: %1 is a folder, %2 the part of its path that is in the way.
        return there.exists() && !there.isDir()
                 ? tr("Could not write to the folder %1: %2 is a file").arg(folder, there.filePath())
                 : tr("Could not write to the folder %1: %2 cannot be written to").arg(folder, there.filePath());
    }
    // Another report of the same name would be lost, page and pictures, and would not even fail.
    const QString page = QDir(folder).filePath(QLatin1String(ZTrtTester::OutputFileName));
    if (QFileInfo(page).isFile() && !m_parser.isSet(m_force))
        return tr("There is a report in %1 already: %2. Give another --output, or --force to replace it.")
            .arg(folder, page);
    return {};
}

bool Program::isRecording(QIODevice &file)
{
    QXmlStreamReader reader(&file);
    return reader.readNextStartElement() && reader.name() == QLatin1String("TrqDataRecording");
}

void Program::complain(const QString &problem)
{
    m_progress.clear();
    QTextStream(stderr) << "trq-report: " << problem.simplified() << '\n';
}

} // namespace

int main(int argc, char **argv)
{
    // The program reports its problems itself, and Qt's own warnings are not for its users. QT_LOGGING_RULES brings
    // them back.
    QLoggingCategory::setFilterRules(QStringLiteral("default.warning=false"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Where TZ is not set, the C library reads /etc/localtime anew at every conversion of a local time, and a report
    // converts several for each sweep. ":/etc/localtime" names the same zone to the C library and to Qt, and is read
    // once. A zone that TZ names, and an empty TZ, which is UTC, stay as they are.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");

    failWritesBeyondFileSizeLimit();
    const QApplication application(argc, argv);
    // The driver's progress dialog is the only window, and goes before the report is written.
    QApplication::setQuitOnLastWindowClosed(false);
    Startup::prepareSettings();
    return Program().run(application);
}
