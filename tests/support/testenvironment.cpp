/*
 * Prepares a test process before its application object exists. The constructor fills a temporary
 * folder, points the environment, locale and time zone at it or at fixed values, and installs the
 * message handler; runTests() then adds a listener and starts GoogleTest. The sanitizer runtimes
 * call the exported functions by name, and the constructor reuses the leak settings for child
 * processes. installedDataPath() depends on the working directory that the constructor sets.
 */
#include "tests/support/testenvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

namespace {

void handleMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    static const bool showDebug = qEnvironmentVariableIsSet("TRQ_TEST_DEBUG");
    // Qt reports a failed connection only as a message, so the text is what turns it into a test
    // failure.
    if (message.startsWith("QObject::connect") || message.startsWith("QMetaObject::connectSlotsByName"))
        ADD_FAILURE() << qPrintable(message);
    else if (message.startsWith("This plugin does not support"))
        return; // The offscreen platform has no window manager to talk to.
    else if (type != QtDebugMsg || showDebug)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

/// Objects waiting for deleteLater() would otherwise outlive their test.
class DeferredDeleter : public testing::EmptyTestEventListener
{
    void OnTestEnd(const testing::TestInfo &) override
    {
        // A null receiver means all objects. No event loop runs between tests, so nothing else
        // would deliver these events.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

// Read by the sanitizers at start-up. System libraries keep their caches, and the offscreen platform its screen.
extern "C" Q_DECL_EXPORT const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libdbus\nleak:_dri.so\nleak:QPlatformScreen::QPlatformScreen\nleak:QScreen::"
           "QScreen\n";
}

extern "C" Q_DECL_EXPORT const char *__lsan_default_options()
{
    return "print_suppressions=0";
}

extern "C" Q_DECL_EXPORT const char *__ubsan_default_options()
{
    return "print_stacktrace=1";
}

/// To the programs that a test starts.
static void passLeakSuppressionsOn(const QString &path)
{
    // The variable is set only if the file was written, because a child's leak checker gives up on
    // a suppression file that it cannot read.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(__lsan_default_suppressions()) > 0)
        qputenv("LSAN_OPTIONS", "suppressions=" + QFile::encodeName(path) + ':' + __lsan_default_options());
}

TestEnvironment::TestEnvironment()
{
    const auto makeFolder = [this](const QString &name) {
        if (!m_root.isValid() || !QDir(m_root.path()).mkpath(name))
            qFatal("Cannot create a temporary folder");
        return m_root.filePath(name);
    };
    qputenv("HOME", QFile::encodeName(makeFolder("home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(makeFolder("home/.config")));
    // QTemporaryDir gives its folder to the owner alone, which Qt also demands of a runtime
    // folder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_root.path()));
    // Without these two, caches and data fall back to folders below HOME.
    qunsetenv("XDG_CACHE_HOME");
    qunsetenv("XDG_DATA_HOME");
    QDir::setCurrent(makeFolder("work"));
    passLeakSuppressionsOn(m_root.filePath("leaks.supp"));

    // Qt reads this when the GUI application is constructed, so it must be set earlier.
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("TRQ_TEST_PLATFORM", "offscreen").toLatin1());
    qunsetenv("QT_QPA_PLATFORMTHEME");
    // For gettext, LANGUAGE would override LC_ALL.
    qunsetenv("LANGUAGE");
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("TZ", "UTC");
    tzset();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    QCoreApplication::setOrganizationName("Zorvane AG");
    QCoreApplication::setApplicationName("TRQ");
    qInstallMessageHandler(handleMessage);
    if (qEnvironmentVariableIsSet("TRQ_TEST_DEBUG"))
        QLoggingCategory::setFilterRules(QStringLiteral("trq.*.debug=true"));
}

int TestEnvironment::runTests() const
{
    // The listener list takes ownership of the object.
    testing::UnitTest::GetInstance()->listeners().Append(new DeferredDeleter);
    return RUN_ALL_TESTS();
}

QString TestEnvironment::sourcePath(const QString &relativePath)
{
    return QDir(QStringLiteral(TRQ_SOURCE_DIR)).filePath(relativePath);
}

QString TestEnvironment::programPath(const QString &name)
{
    return QStringLiteral(TRQ_BINARY_DIR "/bin/") + name;
}

QString TestEnvironment::installedDataPath(const QString &relativePath)
{
    // Creates only "data", not the folders within relativePath. An empty relativePath gives
    // "data/", from which cleanPath() takes the final slash.
    QDir::current().mkpath("data");
    return QDir::cleanPath(QDir::current().filePath("data/" + relativePath));
}
