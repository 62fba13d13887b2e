/*
 * Splits a client's line into label, command and value, reads the value as a number, and prepares
 * client text for logs and answers. parse() fills the three strings, and the numeric readers look
 * at the value alone. The static helpers take raw text: loggableName() passes a login line through
 * withoutPassword() first, then through loggableText().
 */
#include "core/server/connection/zcommandline_p.h"

#include "core/network/ztcpprotocols.h"
#include "core/util/znumbertext.h"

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
        // "[7]A:B 5" gives the label "7", the command "A:B" and the value "5"; whatever follows a
        // second ']' is dropped.
        label = line.section(LabelEnd, 0, 0).remove(LabelStart).trimmed();
        rest = line.section(LabelEnd, 1, 1).trimmed();
    }

    if (rest.endsWith(ReadMarker))
        return {label, rest.remove(ReadMarker).trimmed(), QString(ReadMarker)};

    const QStringList words = rest.split(QLatin1Char(' '));
    return {label, words.first().trimmed(), words.value(1, QString(ReadMarker)).trimmed()};
}

std::optional<double> ZCommandLine::number() const
{
    return ZNumberText::toFinite(value);
}

std::optional<int> ZCommandLine::wholeNumber() const
{
    bool ok = false;
    const int result = value.toInt(&ok, 10);
    return ok ? std::optional<int>(result) : std::nullopt;
}

std::optional<unsigned> ZCommandLine::count() const
{
    bool ok = false;
    const unsigned result = value.toUInt(&ok, 10);
    return ok ? std::optional<unsigned>(result) : std::nullopt;
}

QString ZCommandLine::loggableName(const QString &loginLine)
{
    // Only what withoutPassword() keeps can be a name: of a malformed line it may be the digest.
    return loggableText(withoutPassword(loginLine).section(QLatin1Char(ZTcpPackage::FieldSeparator), 1));
}

QString ZCommandLine::loggableText(QString text)
{
    const bool cut = text.size() > MaxLoggedNameLength;
    // Cut before escaping, so the limit counts the characters of the client: 64 line feeds still
    // grow to 256 characters below.
    text.truncate(MaxLoggedNameLength);
    QString loggable;
    for (const QChar c : std::as_const(text)) {
        // The backslash is escaped too, so that a typed "\x0a" stays distinct from a real line
        // feed.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('\\'))
            loggable += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            loggable += c;
    }
    return cut ? loggable + QStringLiteral("...") : loggable;
}

QString ZCommandLine::refusal(const QString &range) const
{
    if (range.isEmpty())
        return QStringLiteral("Error: \"%1\" is not a number that the command takes").arg(value);
    // One arg() call fills both places, so a "%2" inside the client's value is not replaced by the
    // range.
    return QStringLiteral("Error: \"%1\" is not a value that the command takes, which is %2").arg(value, range);
}

ZServerCommands::CommandType ZCommandLine::category(const QString &line)
{
    if (line.startsWith(LabelStart)) {
        const QString rest = line.section(LabelEnd, 1).trimmed();
        // Behind a label only a MARV command is looked up; any other labelled line is classified
        // with its label still in front.
        if (rest.startsWith(QLatin1String("MARV"), Qt::CaseInsensitive))
            return ZServerCommands::commandType(rest);
    }
    return ZServerCommands::commandType(line);
}

QString ZCommandLine::withoutPassword(const QString &text)
{
    // '&' ends the name of a login line, and '#' that of ZTcpProtocols::authenticationPackage(). Without either in the
    // line, its name cannot be told from a digest written in its place, and only the command is kept.
    static const QRegularExpression endOfName(QStringLiteral("[&#\\r\\n]"));

    const QLatin1String command(ZTcpPackage::Authentication);
    const int login = text.indexOf(command, 0, Qt::CaseInsensitive);
    if (login < 0) {
        // A mistyped login ("AUTH:name&AD4&…") still carries the digest after its first '&'.
        const int digest = text.indexOf(QLatin1Char('&'));
        return digest < 0 ? text : text.left(digest);
    }

    int name = login + command.size();
    if (text.midRef(name, 1) == QLatin1Char(ZTcpPackage::FieldSeparator))
        ++name;
    const int end = text.indexOf(endOfName, name);
    // A line break found first means that nothing ended the name: after the command, "bob&d1"
    // keeps "bob", but "bob" and a carriage return keep nothing.
    const bool named = end >= 0 && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n');
    return text.left(named ? end : name);
}
