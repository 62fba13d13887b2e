/*
 * Checks a text against the whole ISO shape before Qt parses it, so that a misshapen one gives an
 * invalid QDateTime.
 */
#include "core/util/zisotime.h"

#include <QRegularExpression>

QDateTime ZIsoTime::read(const QString &text)
{
    static const QRegularExpression Shape(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}[Tt ]\d{2}:\d{2}(:\d{2}([.,]\d+)?)?([Zz]|[+-]\d{2}(:?\d{2})?)?$)"));
    const QString trimmed = text.trimmed();
    if (!Shape.match(trimmed).hasMatch())
        return {};
    return QDateTime::fromString(trimmed, Qt::ISODate);
}
