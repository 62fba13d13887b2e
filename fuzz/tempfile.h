#pragma once

#include <QByteArray>
#include <QString>

/// For the readers that take a path: writes @p bytes to a file of this process, the same for every call, and
/// returns its path. @p suffix is the file name's suffix that the reader expects, such as ".xml".
QString writeFuzzFile(const QByteArray &bytes, const QString &suffix = QString());

/// What the file at @p path holds now.
QByteArray readFuzzFile(const QString &path);

/// An empty folder of this process, for files that a reader writes.
QString fuzzFolder();
