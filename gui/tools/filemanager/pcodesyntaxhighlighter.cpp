/*
 * Builds a list of patterns from the opcode table, the names of the device variables and two fixed
 * forms, then runs each of them over a line and formats what it finds. The list is created when
 * the first line is highlighted and serves all highlighters from then on. Nothing is carried from
 * one line to the next, so a line looks the same wherever it stands.
 */
#include "gui/tools/filemanager/pcodesyntaxhighlighter.h"

#include "core/device/zvariables.h"
#include "core/recording/pcode/opcodetable.h"

#include <QRegularExpression>

#include <vector>

namespace {

enum class Style { Mnemonic, Operand, Variable, String };

struct Rule
{
    QRegularExpression pattern;
    Style style;
    // The rest of the line behind the match is the target of a jump or call.
    bool operandFollows;
};

QTextCharFormat formatOf(Style style)
{
    QTextCharFormat format;
    switch (style) {
    case Style::Mnemonic:
        format.setFontWeight(QFont::Bold);
        format.setForeground(Qt::blue);
        break;
    case Style::Operand:
        format.setFontItalic(true);
        format.setForeground(Qt::red);
        break;
    case Style::Variable:
        format.setFontItalic(true);
        format.setForeground(Qt::magenta);
        break;
    case Style::String:
        format.setForeground(Qt::darkGreen);
        break;
    }
    return format;
}

/// Later rules paint over earlier ones.
std::vector<Rule> createRules()
{
    std::vector<Rule> rules;
    const auto add = [&rules](const QString &pattern, Style style, bool operandFollows = false) {
        // Inverted greediness makes "+" take as little as it can: in "a" x "b" the string rule
        // finds two strings, not one from the first quote to the last.
        const auto options = QRegularExpression::CaseInsensitiveOption | QRegularExpression::InvertedGreedinessOption;
        rules.push_back({QRegularExpression(pattern, options), style, operandFollows});
    };
    // Escaping makes a character that has a meaning in patterns stand for itself.
    const auto literal = [](const char *word) { return QRegularExpression::escape(QLatin1String(word)); };

    for (const op_code &op : OpCodeTable)
        add(QStringLiteral("(^| +)%1($| +)").arg(literal(op.mnemonic)), Style::Mnemonic,
            op.jumpKind != op_code::NoJump);
    for (const auto name : {&device_variable_desc::name, &device_variable_desc::shortName}) {
        // A null pointer from get_vardesc() marks the end of the variables.
        for (int i = 0; const device_variable_desc *variable = get_vardesc(i); ++i)
            add(QStringLiteral("(^| +)%1($|[: ]+)").arg(literal(variable->*name)), Style::Variable);
    }
    add(QStringLiteral("^.+:[ ]*$"), Style::Operand);
    add(QStringLiteral("\".+\""), Style::String);
    return rules;
}

} // namespace

PcodeSyntaxHighlighter::PcodeSyntaxHighlighter(QObject *parent)
    : QSyntaxHighlighter(parent)
{
}

void PcodeSyntaxHighlighter::highlightBlock(const QString &text)
{
    static const std::vector<Rule> rules = createRules();

    for (const Rule &rule : rules) {
        for (auto match = rule.pattern.match(text); match.hasMatch();
             match = rule.pattern.match(text, match.capturedEnd())) {
            setFormat(match.capturedStart(), match.capturedLength(), formatOf(rule.style));
            // A variable or a string within this stretch gets its own colour from a later rule.
            if (rule.operandFollows)
                setFormat(match.capturedEnd(), text.size() - match.capturedEnd(), formatOf(Style::Operand));
        }
    }
}
