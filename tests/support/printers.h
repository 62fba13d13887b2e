/*
 * Turns values into text through QDebug, so that a failed assertion shows them as debug output
 * does, with strings quoted and escaped.
 */
#pragma once

// Lets GoogleTest show Qt's values in failure messages.

#include "core/types/zfrequency.h"

#include <QDateTime>
#include <QDebug>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <ostream>

template <typename T>
void printThroughQDebug(const T &value, std::ostream *out)
{
    QString text;
    // The temporary QDebug is destroyed at the end of this statement, which flushes its output
    // into the string before the next line reads it.
    QDebug(&text).nospace() << value;
    *out << text.toStdString();
}

// Serves text that is streamed into a message by hand, which then appears without quotes or
// escapes.
inline std::ostream &operator<<(std::ostream &out, const QString &text)
{
    return out << text.toStdString();
}

inline void PrintTo(const QString &value, std::ostream *out)
{
    printThroughQDebug(value, out);
}
inline void PrintTo(const QByteArray &value, std::ostream *out)
{
    printThroughQDebug(value, out);
}
inline void PrintTo(const QDateTime &value, std::ostream *out)
{
    printThroughQDebug(value, out);
}
inline void PrintTo(const QVariant &value, std::ostream *out)
{
    printThroughQDebug(value, out);
}
inline void PrintTo(const ZFrequency &value, std::ostream *out)
{
    printThroughQDebug(value, out);
}

inline void PrintTo(const QRectF &value, std::ostream *out)
{
    printThroughQDebug(value, out);
}
