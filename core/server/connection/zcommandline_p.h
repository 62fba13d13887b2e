#pragma once

#include "core/network/zservercommands.h"

#include <QString>

#include <optional>

/// A device command as a client writes it: "[label]CATEGORY:NAME value". Without a value, or with '?', it reads.
struct ZCommandLine
{
    /// Stands for the value of a command that reads, and ends a query.
    static constexpr QLatin1Char ReadMarker{'?'};

    /// Never fails. Only a single blank separates command and value, and whatever follows the value is dropped.
    static ZCommandLine parse(const QString &line);

    /// Like ZServerCommands::commandType(), but sees a device command behind a label.
    static ZServerCommands::CommandType category(const QString &line);

    /// \a text up to where the password of a login would begin, also of one too malformed to count as a login. Of a
    /// login line without a separator after its name, only the command is left; of any other line, what stands
    /// before its first '&'.
    static QString withoutPassword(const QString &text);

    bool isRead() const { return value == ReadMarker; }

    /// The value of a write as a decimal number. Nothing for any other text, such as "2400MHz", "1e", "nan", "inf" or
    /// the empty value that a second blank leaves.
    std::optional<double> number() const;
    /// Like number(), for a command that takes only whole numbers: "1.5" is none.
    std::optional<int> wholeNumber() const;
    /// Like wholeNumber(), without a sign.
    std::optional<unsigned> count() const;
    /// The name that a login line tries, fit for a log: cut to MaxLoggedNameLength, and each control character written
    /// as "\xNN", so that no name can begin a line of its own. Never any of the password or its digest.
    static QString loggableName(const QString &loginLine);
    /// \a text cut after MaxLoggedNameLength characters, with "..." then, and each control character and backslash
    /// written "\xNN", so that it can forge no line of a log.
    static QString loggableText(QString text);
    static constexpr int MaxLoggedNameLength = 64;

    /// The answer to a write whose value the command does not take: one that is no number, or with \a range one
    /// outside that range. Nothing has been changed.
    QString refusal(const QString &range = {}) const;

    QString label;   ///< "0" for a line without one.
    QString command; ///< As it was written; it tags the answer.
    QString value;
};
