#include "core/server/connection/zcommandline_p.h"

#include "core/network/ztcpprotocols.h"

#include <QRegularExpression>

namespace {

constexpr QLatin1Char LabelStart('[');
constexpr QLatin1Char LabelEnd(']');

} // namespace

ZCommandLine ZCommandLine::parse(const QString &line)
{
    QString label = QStringLiteral("0");
    QString rest = line;
    if (line.contains(LabelEnd)) {
        label = line.section(LabelEnd, 0, 0).remove(LabelStart).trimmed();
        rest = line.section(LabelEnd, 1, 1).trimmed();
    }

    if (rest.endsWith(ReadMarker))
        return {label, rest.remove(ReadMarker).trimmed(), QString(ReadMarker)};

    const QStringList words = rest.split(QLatin1Char(' '));
    return {label, words.first().trimmed(), words.value(1, QString(ReadMarker)).trimmed()};
}

ZServerCommands::CommandType ZCommandLine::category(const QString &line)
{
    if (line.startsWith(LabelStart)) {
        const QString rest = line.section(LabelEnd, 1).trimmed();
        if (rest.startsWith(QLatin1String("MARV"), Qt::CaseInsensitive))
            return ZServerCommands::commandType(rest);
    }
    return ZServerCommands::commandType(line);
}

QString ZCommandLine::withoutPassword(const QString &text)
{
    // '#' is the separator of ZTcpProtocols::authenticationPackage().
    static const QRegularExpression separator(QStringLiteral("[&#]"));

    const int login = text.indexOf(QLatin1String(ZTcpPackage::Authentication), 0, Qt::CaseInsensitive);
    return login < 0 ? text : text.left(text.indexOf(separator, login));
}
