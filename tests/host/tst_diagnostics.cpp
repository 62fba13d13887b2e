/*
 * Runs three programs twice each, first without logging rules and then with their debug lines
 * switched on, and compares what reaches standard error. A Program gathers that output while a Use
 * drives it from outside until it can end; errors() then waits for the end and returns the whole
 * text. The quiet run has to leave nothing, the other has to contain one known line.
 */
#include "tests/support/serverclient.h"
#include "tests/support/testutil.h"

#include <QProcess>
#include <QSettings>

#include <gmock/gmock.h>

#include <csignal>
#include <functional>

namespace {

constexpr int ProgramTimeoutMs = 60'000;
// The pattern covers the debug level of categories that begin with "trq.", so Qt's own categories
// keep their defaults.
constexpr char OwnDebugLines[] = "trq.*.debug=true";

/// A program started with QT_LOGGING_RULES set to the rules given, or unset, and what it writes to its standard error.
class Program
{
public:
    Program(const char *name, const QStringList &arguments, const QString &rules)
        : m_name(name)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A value inherited from the shell would reach the quiet run too. With no rules given the
        // variable stays unset.
        environment.remove("QT_LOGGING_RULES");
        if (!rules.isEmpty())
            environment.insert("QT_LOGGING_RULES", rules);
        m_process.setProcessEnvironment(environment);
        // The lambda runs while this thread waits on the process or runs its event loop, which is
        // how hasWritten() sees new text.
        QObject::connect(&m_process, &QProcess::readyReadStandardError, &m_process,
                         [this] { m_errors += m_process.readAllStandardError(); });
        m_process.start(TestEnvironment::programPath(name), arguments);
        EXPECT_TRUE(m_process.waitForStarted()) << m_process.errorString().toStdString();
    }

    QProcess &process() { return m_process; }
    bool hasWritten(const QByteArray &text) const { return m_errors.contains(text); }

    /// Once it has ended.
    QByteArray errors()
    {
        EXPECT_TRUE(m_process.waitForFinished(ProgramTimeoutMs)) << m_name;
        // Programs stopped by terminate() have to turn that signal into an orderly exit: death by
        // a signal counts as a crash here.
        EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit) << m_name;
        EXPECT_EQ(m_process.exitCode(), 0) << m_name;
        return m_errors + m_process.readAllStandardError();
    }

private:
    const char *m_name;
    QProcess m_process;
    QByteArray m_errors;
};

/// Uses a started program as a user would, and lets it end. Where a line is awaited, that comes first.
using Use = std::function<void(Program &, const QByteArray &awaited)>;

void awaitTheEnd(Program &, const QByteArray &) { }

void stopWhenWritten(Program &program, const QByteArray &awaited)
{
    if (!awaited.isEmpty()) {
        EXPECT_TRUE(eventually([&] { return program.hasWritten(awaited); }, ProgramTimeoutMs));
    }
    program.process().terminate();
}

Use logInAndStop(quint16 port)
{
    return [port](Program &server, const QByteArray &awaited) {
        // The first standard output is taken as the sign that the server can be reached. A failed
        // assertion leaves this lambda, so no client is tried.
        ASSERT_TRUE(server.process().waitForReadyRead(ProgramTimeoutMs));
        ServerClient admin(port);
        EXPECT_EQ(admin.logIn(ServerUser::Admin), "AUTHENTICATION:255");
        admin.awaitLine("ZSWEEP");
        stopWhenWritten(server, awaited);
    };
}

QString settingsPath()
{
    return QSettings("Zorvane AG", "TRQ").fileName();
}

/// It writes its settings once its event loop runs, which opens the recording.
void replayAndClose(Program &desktop, const QByteArray &awaited)
{
    EXPECT_TRUE(eventually([] { return QFile::exists(settingsPath()); }, ProgramTimeoutMs));
    stopWhenWritten(desktop, awaited);
}

/// Lines that the offscreen platform writes, which are not the program's.
QByteArray withoutPlatformNotes(const QByteArray &errors)
{
    QByteArrayList lines = errors.split('\n');
    lines.removeAll("This plugin does not support propagateSizeHints()");
    return lines.join('\n').trimmed();
}

TEST(Diagnostics, NoProgramShowsDebugLinesUnlessTheyAreSwitchedOn)
{
    const QString survey = TestEnvironment::sourcePath("examples/survey");
    // Both server runs share this port; errors() has seen the first one end before the second
    // starts.
    const quint16 port = freePort();
    const QByteArray profileChange = "trq.processing: gsm900 modified by void ZProfile::updateSetting(const QString&, "
                                     "float)";
    const struct
    {
        const char *program;
        QStringList arguments;
        Use use;
        QByteArray debugLine;
    } cases[] = {
        {"trq-report", {survey + ".trt", "--force"}, awaitTheEnd, profileChange},
        {"trq-server",
         {"--config", writeServerFiles(), "--address", "127.0.0.1", "--port", QString::number(port), "--device",
          "preview"},
         logInAndStop(port),
         "trq.server: void ZServerThread::commandInterpreter(QString) Received package from client:  "
         "\"AUTHENTICATION:admin\""},
        {"trq", {"--device", "preview", survey + ".tdr"}, replayAndClose, profileChange},
    };
    for (const auto &c : cases) {
        // replayAndClose() takes the file's existence as its sign, so one left from an earlier run
        // would end its wait at once.
        QFile::remove(settingsPath());
        Program quiet(c.program, c.arguments, {});
        c.use(quiet, {});
        EXPECT_EQ(withoutPlatformNotes(quiet.errors()), "") << c.program;

        QFile::remove(settingsPath());
        Program telling(c.program, c.arguments, OwnDebugLines);
        c.use(telling, c.debugLine);
        // Here the line has to match as a whole, while hasWritten() accepts the text anywhere.
        EXPECT_THAT(telling.errors().split('\n'), testing::Contains(c.debugLine)) << c.program;
    }
}

} // namespace
