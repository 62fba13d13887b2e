#pragma once

#include "gui/zguiglobal.h"

#include <QSyntaxHighlighter>

/// Colours P-code, line by line: mnemonics, the targets of jumps and calls, device variables, labels and strings.
class ZGUI_EXPORT PcodeSyntaxHighlighter : public QSyntaxHighlighter
{
public:
    /// A \a parent that is a QTextEdit gets its document highlighted.
    explicit PcodeSyntaxHighlighter(QObject *parent);

protected:
    void highlightBlock(const QString &text) override;
};
