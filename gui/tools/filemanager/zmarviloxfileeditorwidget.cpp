/*
 * Edits one file through two line fields and a text area. Input reaches the current file by the
 * slots of these fields, which then emit changed() and a more specific signal; setFile() and the
 * setters work the other way and fill the fields from given values. A second copy, taken by
 * setUnchanged(), is what isChanged() compares with and what resetChanges() brings back. The file
 * type decides how the text is to be encoded and whether it is checked as a program, but choosing
 * another one leaves the text alone.
 */
#include "gui/tools/filemanager/zmarviloxfileeditorwidget.h"
#include "ui_zmarviloxfileeditorwidget.h"

#include "core/recording/pcode/zpcodescript.h"
#include "core/util/zdisplaytext.h"
#include "gui/tools/filemanager/pcodesyntaxhighlighter.h"

#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>

#include <utility>

namespace {

QString typeName(MarviloxFileType type)
{
    switch (type) {
    case MarviloxFileType::PcodeSource:
        return ZMarviloxFileEditorWidget::tr("P-Code Source");
    case MarviloxFileType::Hexadecimal:
        return ZMarviloxFileEditorWidget::tr("Hexadecimal");
    case MarviloxFileType::LoggerData:
        return ZMarviloxFileEditorWidget::tr("Logger Data");
    case MarviloxFileType::RawData:
        return ZMarviloxFileEditorWidget::tr("Raw Data");
    }
    // A value outside the enumeration has no name, and updateFiletypeLabel() then leaves the label
    // as it was.
    return {};
}

/// Unlike toPlainText(), this keeps the no-break spaces in a program's strings.
QString exactText(const QTextDocument *document)
{
    // A text document separates paragraphs and lines with characters that Latin-1 lacks; left in,
    // they would become '?' in toLatin1().
    return document->toRawText().replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
}

} // namespace

class ZMarviloxFileEditorWidgetPrivate
{
public:
    Ui_ZMarviloxFileEditorWidget ui;
    // The state that counts as unedited. Until setUnchanged() is called it is a default file with
    // the id None.
    ZMarviloxFile unchanged;
    ZMarviloxFile current;
    QLabel *typeLabel = nullptr;
    QStatusBar *statusBar = nullptr;
    /// The message box takes the focus from the field, which finishes its editing once more.
    bool refusing = false;
};

ZMarviloxFileEditorWidget::ZMarviloxFileEditorWidget(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<ZMarviloxFileEditorWidgetPrivate>())
{
    d->ui.setupUi(this);
    new PcodeSyntaxHighlighter(d->ui.textEdit);
    setFocusProxy(d->ui.textEdit);

    d->typeLabel = new QLabel(this);
    d->typeLabel->setObjectName(QStringLiteral("typeLabel"));
    // With this policy a right click on the label opens a menu of the label's own actions, which
    // are the types added below.
    d->typeLabel->setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto offerType = [this](MarviloxFileType type, void (ZMarviloxFileEditorWidget::*choose)()) {
        auto *action = new QAction(typeName(type), this);
        connect(action, &QAction::triggered, this, choose);
        d->typeLabel->addAction(action);
    };
    offerType(MarviloxFileType::PcodeSource, &ZMarviloxFileEditorWidget::setFileTypePCode);
    offerType(MarviloxFileType::Hexadecimal, &ZMarviloxFileEditorWidget::setFileTypeHexadecimal);
    offerType(MarviloxFileType::LoggerData, &ZMarviloxFileEditorWidget::setFileTypeLoggerData);

    d->statusBar = new QStatusBar(this);
    d->statusBar->setSizeGripEnabled(false);
    d->statusBar->addPermanentWidget(d->typeLabel);
    d->ui.verticalLayoutTop->addWidget(d->statusBar);

    // Has to follow the creation of the label, because it writes the name of the type there.
    setFileType(MarviloxFileType::PcodeSource);
}

ZMarviloxFileEditorWidget::~ZMarviloxFileEditorWidget()
{
    // They lose the focus and the highlighter after the private data have gone.
    d->ui.lineEditFileID->disconnect(this);
    d->ui.lineEditDescription->disconnect(this);
    d->ui.textEdit->disconnect(this);
}

void ZMarviloxFileEditorWidget::setFile(const ZMarviloxFile &file)
{
    // Asked before the text area is filled: setPlainText() leads to on_textEdit_textChanged(),
    // which replaces the current data by the text as shown. Data of "A\r\nB", for instance, comes
    // back as "A\nB". The origin then takes over that form, so the file still counts as read and
    // is written with its old bytes.
    const bool asRead = file.isAsRead();
    d->current = file;
    updateFiletypeLabel();
    setWindowTitle(file.description);
    d->ui.lineEditDescription->setText(file.description);
    d->ui.lineEditFileID->setText(QString::number(file.fileId));
    d->ui.textEdit->setPlainText(file.text());

    // What showing does to the text is no edit.
    if (asRead)
        d->current.origin->data = d->current.data;
}

ZMarviloxFile ZMarviloxFileEditorWidget::file() const
{
    return d->current;
}

bool ZMarviloxFileEditorWidget::isChanged() const
{
    return d->current != d->unchanged;
}

void ZMarviloxFileEditorWidget::setEditorMode(int mode)
{
    // The mode is a set of flags, and a field whose flag is missing becomes read-only; 0 locks all
    // three.
    d->ui.textEdit->setReadOnly(!(mode & TextEditable));
    d->ui.lineEditFileID->setReadOnly(!(mode & IdEditable));
    d->ui.lineEditDescription->setReadOnly(!(mode & DescriptionEditable));
}

QTextCursor ZMarviloxFileEditorWidget::getTextCursor() const
{
    // This is a new cursor at the start of the document, not the one the user sees. Moving it
    // shows no effect until it is handed to setTextCursor().
    return QTextCursor(d->ui.textEdit->document());
}

void ZMarviloxFileEditorWidget::setFileId(ushort fileId)
{
    d->current.fileId = fileId;
    // setText() does not finish an edit, so the slot of the field is not called and
    // fileIdEditingFinished() stays reserved for ids that the user enters.
    d->ui.lineEditFileID->setText(QString::number(fileId));
    emit changed();
}

void ZMarviloxFileEditorWidget::setDescription(const QString &description)
{
    setWindowTitle(description);
    d->current.description = description;
    d->ui.lineEditDescription->setText(description);
    emit changed();
}

void ZMarviloxFileEditorWidget::setTextFont(const QFont &font)
{
    d->ui.textEdit->setFont(font);
}

void ZMarviloxFileEditorWidget::setTextCursor(const QTextCursor &cursor)
{
    d->ui.textEdit->setTextCursor(cursor);
}

void ZMarviloxFileEditorWidget::setUnchanged()
{
    // No signal is emitted here, so a caller that displays isChanged() has to ask again.
    d->unchanged = d->current;
}

void ZMarviloxFileEditorWidget::resetChanges()
{
    setFile(d->unchanged);
}

void ZMarviloxFileEditorWidget::closeEvent(QCloseEvent *event)
{
    // A receiver can keep the editor open by ignoring the event. It needs a direct connection, as
    // the event does not outlive this call.
    emit editorClosing(event);
}

void ZMarviloxFileEditorWidget::on_textEdit_textChanged()
{
    const QString text = exactText(d->ui.textEdit->document());
    d->current.data = text.toLatin1();
    // The analyser's files hold Latin-1, where a character beyond it, typed or pasted, becomes '?' without a word,
    // while the text area still shows it.
    // A decimal comma in a constant, as "-50,5" for a threshold of -50.5 dBm, assembles without an error into
    // 5 × 10^-50.
    // A label defined twice, as by a block copied with it, sends every jump to the copy.
    const bool isPcode = d->current.fileType == MarviloxFileType::PcodeSource;
    const QString joined = isPcode ? ZPcodeScript(text).joinedConstantText() : QString();
    // Only one message is shown: a character that gets lost comes first, then a joined constant,
    // then a repeated label, which is not even looked for once a constant has been found.
    const QString repeated = isPcode && joined.isEmpty() ? ZPcodeScript(text).repeatedLabelText() : QString();
    if (const QString beyond = ZDisplayText::firstBeyondLatin1(text); !beyond.isEmpty()) {
        //: %1 is a character of the text.
        d->statusBar->showMessage(tr("\"%1\" is written as \"?\": the analyser's files hold Latin-1.").arg(beyond));
    } else if (!joined.isEmpty()) {
        d->statusBar->showMessage(joined);
    } else if (!repeated.isEmpty()) {
        d->statusBar->showMessage(repeated);
    } else {
        d->statusBar->clearMessage();
    }
    emit textChanged();
    emit changed();
}

void ZMarviloxFileEditorWidget::on_lineEditFileID_editingFinished()
{
    // A text that is no number gives 0 too.
    const ushort newId = d->ui.lineEditFileID->text().toUShort();
    // 65536 does not fit into a ushort and gives 0 as well, so this one comparison catches all
    // entries that are refused.
    if (newId == MarviloxFile::None) {
        refuse(d->ui.lineEditFileID, tr("The file ID must be a valid number from 1 to 65535!"));
    } else if (newId != d->current.fileId) {
        // The new id is in place before the signal, so a receiver that calls file() sees it. The
        // old one is passed along because the current file no longer has it.
        const ushort oldId = std::exchange(d->current.fileId, newId);
        emit fileIdEditingFinished(newId, oldId);
        emit changed();
    }
}

void ZMarviloxFileEditorWidget::on_lineEditDescription_editingFinished()
{
    const QString description = d->ui.lineEditDescription->text();
    // The current file keeps its last description while the field is left empty.
    if (description.isEmpty()) {
        refuse(d->ui.lineEditDescription, tr("Description must not be empty!"));
        return;
    }

    setWindowTitle(description);
    // Editing also finishes when the focus just leaves the field, so only a real difference is
    // announced.
    if (description != d->current.description) {
        d->current.description = description;
        emit descriptionEditingFinished();
        emit changed();
    }
}

void ZMarviloxFileEditorWidget::refuse(QLineEdit *field, const QString &reason)
{
    // The nested call finds the flag set and returns without opening a second box.
    if (std::exchange(d->refusing, true))
        return;

    // The box runs an event loop of its own, in which this widget may be deleted. After that
    // neither the private data nor the field may be touched.
    const QPointer<ZMarviloxFileEditorWidget> alive(this);
    QMessageBox::critical(window(), tr("Error"), reason);
    if (!alive)
        return;
    d->refusing = false;
    field->selectAll();
    field->setFocus();
}

void ZMarviloxFileEditorWidget::setFileTypePCode()
{
    setFileType(MarviloxFileType::PcodeSource);
}

void ZMarviloxFileEditorWidget::setFileTypeHexadecimal()
{
    setFileType(MarviloxFileType::Hexadecimal);
}

void ZMarviloxFileEditorWidget::setFileTypeLoggerData()
{
    setFileType(MarviloxFileType::LoggerData);
}

void ZMarviloxFileEditorWidget::setFileType(MarviloxFileType type)
{
    // The data is not converted; serialize() will read the same text by the new type. Choosing the
    // first type again, with the text untouched, makes the file count as read once more.
    d->current.fileType = type;
    updateFiletypeLabel();
    emit changed();
}

void ZMarviloxFileEditorWidget::updateFiletypeLabel()
{
    if (const QString name = typeName(d->current.fileType); !name.isEmpty())
        d->typeLabel->setText(name);
}

#include "moc_zmarviloxfileeditorwidget.cpp"
