#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>

/// Plays the user for modal dialogs. Queue the answers in the order in which the dialogs will open, then act:
///
///     ModalResponder user;
///     user.choosesFile("limits.xml").clicks(QMessageBox::Ok);
///     saveAction->trigger();
///     EXPECT_EQ(user.boxes().last().title, "File Error");
///
/// A dialog that was not expected is cancelled and fails the test, as does an answer that is left over. Progress
/// dialogs are left alone.
class ModalResponder
{
public:
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QString informativeText;
    };

    ModalResponder();
    ~ModalResponder();

    /// For a message box.
    ModalResponder &clicks(QMessageBox::StandardButton button = QMessageBox::Ok);
    ModalResponder &clicks(const QString &buttonText);
    /// For a file dialog. Overwriting is confirmed.
    ModalResponder &choosesFile(const QString &path, const QString &nameFilter = QString());
    /// For an input dialog with a text field or a list.
    ModalResponder &enters(const QString &text);
    ModalResponder &choosesColor(const QColor &color);
    ModalResponder &cancels();

    /// For any dialog. \a operate has to close it, and may open further ones.
    template <typename Dialog>
    ModalResponder &operates(std::function<void(Dialog *)> operate)
    {
        m_answers.push_back([operate](QDialog *dialog) {
            if (auto *expected = dynamic_cast<Dialog *>(dialog))
                operate(expected);
            else
                refuse(dialog);
        });
        return *this;
    }

    /// Whether all answers have been used.
    bool isDone() const { return m_answers.empty(); }
    /// The message boxes shown so far.
    QList<Box> boxes() const { return m_boxes; }

private:
    static void refuse(QDialog *dialog);
    void poll();

    std::deque<std::function<void(QDialog *)>> m_answers;
    QList<QPointer<QDialog>> m_beingAnswered;
    QList<Box> m_boxes;
    QTimer m_timer;
};
