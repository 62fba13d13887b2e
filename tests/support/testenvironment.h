#pragma once

#include <QTemporaryDir>

/// Cuts a test program off from the machine it runs on: an empty home folder, settings store and
/// working directory, English (United States), UTC and the offscreen platform.
///
/// Construct it before the application object. Set TRQ_TEST_PLATFORM=xcb to see the windows, and
/// TRQ_TEST_DEBUG to see debug messages, those of TRQ's own categories included.
class TestEnvironment
{
public:
    TestEnvironment();

    /// Runs the tests. A failed signal connection fails the running test.
    int runTests() const;

    /// A path in the source tree.
    static QString sourcePath(const QString &relativePath);

    /// The path of one of the built programs.
    static QString programPath(const QString &name);

    /// Creates the folder that the libraries take for the installed data, and returns a path in it.
    static QString installedDataPath(const QString &relativePath = QString());

private:
    QTemporaryDir m_root;
};
