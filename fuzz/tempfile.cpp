/*
 * Puts input bytes where readers that need a path can open them, in one temporary directory shared
 * by all three functions.
 */
#include "fuzz/tempfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QTemporaryDir &temporaryDir()
{
    // Created at the first call, and removed with its contents when the process exits normally.
    static QTemporaryDir dir;
    return dir;
}

} // namespace

QString fuzzFolder()
{
    return temporaryDir().path();
}

QString writeFuzzFile(const QByteArray &bytes, const QString &suffix)
{
    const QString path = temporaryDir().filePath(QStringLiteral("input") + suffix);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("Cannot write %s", qPrintable(path));
    return path;
}

QByteArray readFuzzFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Cannot read %s", qPrintable(path));
    return file.readAll();
}
