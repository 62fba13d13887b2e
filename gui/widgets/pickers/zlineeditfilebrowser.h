#pragma once

#include "gui/zguiglobal.h"

#include <QStyledItemDelegate>
#include <QWidget>

class QLineEdit;

/// A field for a file path, with a button that opens the file dialog.
class ZGUI_EXPORT ZLineEditFileBrowser : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)

public:
    explicit ZLineEditFileBrowser(QWidget *parent = nullptr);

    QString text() const;

public slots:
    void setText(const QString &text);
    /// Cancelling leaves the text as it is.
    void showFileDialog();

signals:
    void textChanged(const QString &text);

private:
    QLineEdit *const m_lineEdit;
};

/// Edits cells that hold a file path with a ZLineEditFileBrowser.
class ZGUI_EXPORT ZLineEditFileBrowserDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
