/*
 * Decodes two captures, one per direction of a USB connection, and shows each in a text browser of
 * its own. A chosen path comes through openFile(), a typed one straight from its line edit, and
 * both end in loadFile(), which checks the bytes against the frame table of that direction before
 * processData() turns them into HTML. The open mode handed along opens nothing; it only picks the
 * table. A click on a frame number in one browser scrolls the other, and both sides share a single
 * source window.
 */
#include "gui/tools/protocol/zmarviloxprotocoldialog.h"
#include "gui/zguilogging_p.h"
#include "ui_zmarviloxprotocoldialog.h"

#include "data/zdesktopservices.h"
#include "gui/widgets/zemptyhint.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>

class ZMarviloxProtocolDialogPrivate
{
public:
    // Looked up anew on each call, so changeEvent() gets the text in the language that is then
    // installed.
    static QString emptyText()
    {
        return ZMarviloxProtocolDialog::tr("Choose a capture file with the ... button above.");
    }

    Ui_ZMarviloxProtocolDialog ui;
    // Null until showSource() is first called. It has no parent, so it is a window of its own and
    // goes with this object.
    std::unique_ptr<QPlainTextEdit> sourceWindow;
    // Only points to the hints, so that changeEvent() can give them a new text; the list deletes
    // none of them.
    QList<ZEmptyHint *> emptyHints;
};

ZMarviloxProtocolDialog::ZMarviloxProtocolDialog(QWidget *parent)
    : QDialog(parent)
    , d(std::make_unique<ZMarviloxProtocolDialogPrivate>())
{
    // Besides building the form, setupUi() connects the on_..._clicked() slots by name. Renaming a
    // button in the form, or its slot, breaks that link without a compile error.
    d->ui.setupUi(this);
    for (QTextBrowser *browser : {d->ui.dataInputFile, d->ui.dataOutputFile}) {
        connect(browser, &QTextBrowser::anchorClicked, this, &ZMarviloxProtocolDialog::onAnchorClicked);
        auto *hint = new ZEmptyHint(
            browser, [browser] { return browser->document()->isEmpty(); }, d->emptyText());
        connect(browser, &QTextBrowser::textChanged, hint, &ZEmptyHint::refresh);
        d->emptyHints.append(hint);
    }
    // Enter opens the file whose path was typed; the line edits would otherwise pass it to a button.
    const auto loadTyped = [this](QLineEdit *path, QTextBrowser *browser, QIODevice::OpenMode mode) {
        // The inner lambda outlives this call, so it copies the pointers and the mode; references
        // to the parameters would dangle.
        connect(path, &QLineEdit::returnPressed, this, [=] {
            // A blank field does nothing and keeps what is shown. When a typed path fails, its
            // text stays in the field.
            if (const QString typed = path->text().trimmed(); !typed.isEmpty())
                loadFile(typed, path, browser, mode);
        });
    };
    loadTyped(d->ui.editInputFile, d->ui.dataInputFile, QIODevice::WriteOnly);
    loadTyped(d->ui.editOutputFile, d->ui.dataOutputFile, QIODevice::ReadOnly);
}

ZMarviloxProtocolDialog::~ZMarviloxProtocolDialog() = default;

void ZMarviloxProtocolDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        d->ui.retranslateUi(this);
        for (ZEmptyHint *hint : qAsConst(d->emptyHints))
            hint->setText(d->emptyText());
    }
}

void ZMarviloxProtocolDialog::on_buttonInputFile_clicked()
{
    openFile(tr("Open Input File (PC to Device)"), d->ui.editInputFile, d->ui.dataInputFile, QIODevice::WriteOnly);
}

void ZMarviloxProtocolDialog::on_buttonOutputFile_clicked()
{
    openFile(tr("Open Output File (Device to PC)"), d->ui.editOutputFile, d->ui.dataOutputFile, QIODevice::ReadOnly);
}

void ZMarviloxProtocolDialog::on_buttonShowInputHTML_clicked()
{
    showSource(d->ui.dataInputFile);
}

void ZMarviloxProtocolDialog::on_buttonShowOutputHTML_clicked()
{
    showSource(d->ui.dataOutputFile);
}

// The link "#_GETVAR_0003" has the fragment "_GETVAR_0003"; without the underscore that is the
// anchor "GETVAR_0003" in the other browser.
void ZMarviloxProtocolDialog::onAnchorClicked(const QUrl &url)
{
    const QString fragment = url.fragment();
    if (!fragment.startsWith(u'_')) {
        qCDebug(lcGui, "invalid anchor: %s", qPrintable(fragment));
        return;
    }
    // sender() is set only while a signal is being delivered. A direct call of this slot would
    // pick the input side.
    QTextBrowser *other = sender() == d->ui.dataInputFile ? d->ui.dataOutputFile : d->ui.dataInputFile;
    other->scrollToAnchor(fragment.mid(1));
}

void ZMarviloxProtocolDialog::openFile(const QString &title, QLineEdit *fileWidget, QTextBrowser *widget,
                                       QIODevice::OpenMode mode)
{
    const QString path = ZDesktopServices::getFilename(true, this, title, {}, {});
    // An empty path changes nothing. After a failure the browser is empty, so the former path must
    // go too.
    if (!path.isEmpty() && !loadFile(path, fileWidget, widget, mode))
        fileWidget->clear();
}

bool ZMarviloxProtocolDialog::loadFile(const QString &path, QLineEdit *fileWidget, QTextBrowser *widget,
                                       QIODevice::OpenMode mode)
{
    // Whatever fails, nothing decoded stays beside a path that it did not come from.
    widget->clear();
    const QString shownPath = QDir::toNativeSeparators(path);
    // Gives false so that a failing step can report and return in one statement. The first text
    // goes to the log untranslated.
    const auto fail = [this](const char *debugText, const QString &message) {
        qCDebug(lcGui, "%s", debugText);
        QMessageBox::critical(this, tr("File Error"), message);
        return false;
    };

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return fail(file.exists() ? "open failed" : "file not found",
                    tr("Could not open capture file %1: %2").arg(shownPath, file.errorString()));
    }
    const QByteArray capture = file.readAll();
    if (capture.isEmpty()) {
        // readAll() returns an empty array for an empty file and for a failed read alike; only
        // error() tells them apart.
        const QString cause = file.error() == QFileDevice::NoError ? tr("the file is empty") : file.errorString();
        return fail("read failed or no data", tr("Could not read capture file %1: %2").arg(shownPath, cause));
    }
    const bool requests = mode == QIODevice::WriteOnly;
    const ZUsbCapture::Table &table = requests ? ZUsbCapture::_commands : ZUsbCapture::_replies;
    if (const QString why = ZUsbCapture::whyNoCapture(capture, table); !why.isEmpty())
        return fail("no capture", tr("%1 is no capture file of this direction: %2").arg(shownPath, why));

    // Set only after all checks have passed, so a rejected path is not put into the field.
    fileWidget->setText(path);
    if (requests) {
        processData(capture, table, widget);
        return true;
    }
    const auto answer =
        QMessageBox::question(this, tr("Measurement Data Processing"),
                              tr("Include measurement data in output display (may slow down processing a lot)"));
    processData(capture, table, widget, answer == QMessageBox::Yes);
    return true;
}

void ZMarviloxProtocolDialog::processData(const QByteArray &data, const ZUsbCapture::Table &table, QTextBrowser *widget,
                                          bool includeData)
{
    widget->setHtml(ZUsbCapture::toHtml(data, table, includeData));
    widget->scrollToAnchor(QStringLiteral("top"));
}

void ZMarviloxProtocolDialog::showSource(const QTextBrowser *widget)
{
    // The size is taken from the browser that asks first; later calls only replace the text.
    if (!d->sourceWindow) {
        d->sourceWindow = std::make_unique<QPlainTextEdit>();
        d->sourceWindow->resize(widget->size());
    }
    d->sourceWindow->setPlainText(widget->toHtml());
    d->sourceWindow->show();
}

#include "moc_zmarviloxprotocoldialog.cpp"
