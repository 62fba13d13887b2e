#include "gui/tools/filemanager/zmarviloxfilesystemdialog.h"
#include "ui_zmarviloxfilesystemdialog.h"

ZMarviloxFilesystemDialog::ZMarviloxFilesystemDialog(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui_ZMarviloxFilesystemDialog>())
{
    m_ui->setupUi(this);
    m_ui->treeWidget->setItemsCheckable(true);
}

ZMarviloxFilesystemDialog::~ZMarviloxFilesystemDialog() = default;

QList<ushort> ZMarviloxFilesystemDialog::selectedFileIds() const
{
    QList<ushort> ids;
    for (const QTreeWidgetItem *item : m_ui->treeWidget->checkedItems()) {
        // The first logger file is both a known file and in the index.
        if (const ushort id = ZMarviloxFileTreeWidget::fileId(item); !ids.contains(id))
            ids.append(id);
    }
    return ids;
}

ZMarviloxFileTreeWidget *ZMarviloxFilesystemDialog::fileTreeWidget() const
{
    return m_ui->treeWidget;
}

#include "moc_zmarviloxfilesystemdialog.cpp"
