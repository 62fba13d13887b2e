#include "gui/widgets/zunsavedchanges.h"

#include <QPointer>
#include <QPushButton>

namespace ZUnsavedChanges {

namespace {

constexpr QMessageBox::StandardButton SavingButtons[] = {QMessageBox::Save, QMessageBox::Apply, QMessageBox::Yes};
constexpr QMessageBox::StandardButton DiscardingButtons[] = {QMessageBox::Discard, QMessageBox::No};

template <size_t Count>
QMessageBox::StandardButton firstOf(QMessageBox::StandardButtons buttons,
                                    const QMessageBox::StandardButton (&candidates)[Count])
{
    for (const QMessageBox::StandardButton candidate : candidates) {
        if (buttons.testFlag(candidate))
            return candidate;
    }
    return QMessageBox::NoButton;
}

} // namespace

Answer ask(QWidget *parent, const QString &title, const QString &text, QMessageBox::StandardButtons buttons)
{
    const QMessageBox::StandardButton save = firstOf(buttons, SavingButtons);
    const QMessageBox::StandardButton discard = firstOf(buttons, DiscardingButtons);

    // Without a default, the button that comes first in the platform's order has the focus, and that can be the one
    // that discards.
    const QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Question, title, text, buttons, parent);
    if (save != QMessageBox::NoButton)
        box->setDefaultButton(save);
    box->setEscapeButton(QMessageBox::Cancel);
    const int answer = box->exec();
    delete box;

    if (answer == save && save != QMessageBox::NoButton)
        return Answer::Save;
    if (answer == discard && discard != QMessageBox::NoButton)
        return Answer::Discard;
    return Answer::Cancel;
}

} // namespace ZUnsavedChanges
