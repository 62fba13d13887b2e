/*
 * Answers modal dialogs from within their own event loops. The public methods queue one function
 * per expected dialog; a timer polls for the active modal widget, takes the next function from the
 * queue and runs it in a separate event. A dialog of the wrong type, or one that finds the queue
 * empty, goes to refuse().
 */
#include "tests/support/modalresponder.h"

#include "tests/support/testutil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QProgressDialog>

ModalResponder::ModalResponder()
{
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { poll(); });
    m_timer.start(2);
}

ModalResponder::~ModalResponder()
{
    EXPECT_EQ(m_answers.size(), 0u) << "expected dialogs did not open";
}

ModalResponder &ModalResponder::clicks(QMessageBox::StandardButton button)
{
    return operates<QMessageBox>([button](QMessageBox *box) {
        if (QAbstractButton *found = box->button(button))
            found->click();
        else
            refuse(box);
    });
}

ModalResponder &ModalResponder::clicks(const QString &buttonText)
{
    return operates<QMessageBox>([buttonText](QMessageBox *box) {
        for (QAbstractButton *button : box->buttons()) {
            // The mnemonic marker is dropped, so "&Save" matches "Save".
            if (button->text().remove('&') == buttonText)
                return button->click();
        }
        refuse(box);
    });
}

ModalResponder &ModalResponder::choosesFile(const QString &path, const QString &nameFilter)
{
    // The path is made absolute when the answer is queued, so a later change of the working
    // directory does not affect it.
    return operates<QFileDialog>([path = QFileInfo(path).absoluteFilePath(), nameFilter](QFileDialog *dialog) {
        // A confirmation would be a further modal dialog and use up the next answer.
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        if (!nameFilter.isEmpty())
            dialog->selectNameFilter(nameFilter);
        // selectFile() leaves the field alone while it has the focus.
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText(path);
        // accept() is protected in QFileDialog but public in QDialog; being virtual, it still runs
        // the file dialog's version.
        static_cast<QDialog *>(dialog)->accept();
        // The dialog stays open if it does not accept the path, for instance when the file to open
        // does not exist.
        if (dialog->isVisible())
            refuse(dialog);
    });
}

ModalResponder &ModalResponder::enters(const QString &text)
{
    return operates<QInputDialog>([text](QInputDialog *dialog) {
        dialog->setTextValue(text);
        dialog->accept();
    });
}

ModalResponder &ModalResponder::choosesColor(const QColor &color)
{
    return operates<QColorDialog>([color](QColorDialog *dialog) {
        dialog->setCurrentColor(color);
        dialog->accept();
    });
}

ModalResponder &ModalResponder::cancels()
{
    return operates<QDialog>([](QDialog *dialog) { dialog->reject(); });
}

void ModalResponder::refuse(QDialog *dialog)
{
    const auto *box = qobject_cast<QMessageBox *>(dialog);
    // This failure does not end the function, so reject() still runs and the blocked exec()
    // returns.
    ADD_FAILURE() << "no fitting answer for " << dialog->metaObject()->className() << " \"" << dialog->windowTitle()
                  << "\" " << (box ? box->text() : QString());
    dialog->reject();
}

void ModalResponder::poll()
{
    const QPointer<QDialog> dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    // The timer keeps firing while an answer runs, so a dialog that is still open must not take a
    // second one from the queue.
    if (!dialog || qobject_cast<QProgressDialog *>(dialog) || m_beingAnswered.contains(dialog))
        return;

    if (const auto *box = qobject_cast<QMessageBox *>(dialog))
        m_boxes.append({box->windowTitle(), box->text(), box->icon(), box->informativeText()});
    std::function<void(QDialog *)> answer = refuse;
    if (!m_answers.empty()) {
        answer = std::move(m_answers.front());
        m_answers.pop_front();
    }

    // Not from the timer's own slot: the timer has to go on for the dialogs that the answer opens.
    m_beingAnswered.append(dialog);
    // The timer as context drops the call if the responder is gone by then; the QPointer turns
    // null if the dialog is.
    QTimer::singleShot(0, &m_timer, [this, dialog, answer] {
        if (dialog)
            answer(dialog);
        // The same dialog object can be answered again when it is next opened.
        m_beingAnswered.removeAll(dialog);
    });
}
