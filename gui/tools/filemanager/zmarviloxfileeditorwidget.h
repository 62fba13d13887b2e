#pragma once

#include "gui/tools/filemanager/zmarviloxfile.h"
#include "gui/zguiglobal.h"

#include <QTextCursor>
#include <QWidget>

#include <memory>

class QLineEdit;
class ZMarviloxFileEditorWidgetPrivate;

/// Edits the id, the description and the text of one file of an analyser. The type is shown below the text, and is
/// changed in the context menu there.
///
/// Besides the current file it keeps an unchanged copy, which is empty until setUnchanged() is called.
class ZGUI_EXPORT ZMarviloxFileEditorWidget : public QWidget
{
    Q_OBJECT

public:
    enum EditorMode : int { TextEditable = 0x1, IdEditable = 0x2, DescriptionEditable = 0x4 };

    explicit ZMarviloxFileEditorWidget(QWidget *parent = nullptr);
    ~ZMarviloxFileEditorWidget() override;

    /// The data become what the text area shows: they end before a zero byte, and all line ends are line feeds.
    void setFile(const ZMarviloxFile &file);
    ZMarviloxFile file() const;
    bool isChanged() const;

    /// \a mode holds EditorMode bits. At first everything is editable.
    void setEditorMode(int mode);

    /// A new cursor at the start of the text.
    QTextCursor getTextCursor() const;

public slots:
    void setFileId(ushort fileId);
    void setDescription(const QString &description);
    void setTextFont(const QFont &font);
    void setTextCursor(const QTextCursor &cursor);
    /// Makes the current file the unchanged copy.
    void setUnchanged();
    /// Returns to the unchanged copy.
    void resetChanges();

signals:
    /// The current file may have changed.
    void changed();
    void textChanged();
    /// A receiver keeps the editor open by ignoring \a event.
    void editorClosing(QCloseEvent *event);
    /// These two report the user's edits only. The current file has the new value already.
    void descriptionEditingFinished();
    void fileIdEditingFinished(ushort newId, ushort oldId);

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_textEdit_textChanged();
    void on_lineEditFileID_editingFinished();
    void on_lineEditDescription_editingFinished();
    void setFileTypePCode();
    void setFileTypeHexadecimal();
    void setFileTypeLoggerData();
    void setFileType(MarviloxFileType type);
    void updateFiletypeLabel();

private:
    void refuse(QLineEdit *field, const QString &reason);

    const std::unique_ptr<ZMarviloxFileEditorWidgetPrivate> d;
};
