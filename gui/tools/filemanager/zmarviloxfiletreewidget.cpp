#include "gui/tools/filemanager/zmarviloxfiletreewidget.h"

#include "core/device/files/marviloxfiletable.h"
#include "core/device/files/zmarviloxfileindex.h"
#include "core/device/zmarviloxtypes.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

constexpr int Column = 0;
constexpr int FileIdRole = Qt::UserRole;

QString translated(const char *tableText)
{
    return QCoreApplication::translate("FileNode", tableText);
}

} // namespace

ZMarviloxFileTreeWidget::ZMarviloxFileTreeWidget(QWidget *parent)
    : QTreeWidget(parent)
{
    connect(this, &QTreeWidget::itemClicked, this, &ZMarviloxFileTreeWidget::onItemClicked);
    connect(this, &QTreeWidget::itemChanged, this, &ZMarviloxFileTreeWidget::onItemChanged);
}

void ZMarviloxFileTreeWidget::setEnableFirmwareMode(bool enabled)
{
    m_firmwareMode = enabled;
    rebuild();
}

void ZMarviloxFileTreeWidget::setItemsCheckable(bool enabled)
{
    m_itemsCheckable = enabled;
    rebuild();
}

void ZMarviloxFileTreeWidget::rebuild()
{
    QHash<QString, bool> wasExpanded;
    for (int i = 0; i < topLevelItemCount(); ++i)
        wasExpanded.insert(topLevelItem(i)->text(Column), topLevelItem(i)->isExpanded());

    clear();
    appendKnownFiles();
    m_personalItem = appendItem(invisibleRootItem(), tr("Personal"), MarviloxFile::None);
    updateUserFileEntries();

    // Without the decoration there is no arrow to open a group with.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *group = topLevelItem(i);
        group->setExpanded(wasExpanded.value(group->text(Column), group == m_personalItem || !rootIsDecorated()));
    }
}

void ZMarviloxFileTreeWidget::appendKnownFiles()
{
    QHash<QString, QTreeWidgetItem *> groups;
    for (const marvilox_file_desc &file : MarviloxFileTable) {
        if (file.id <= MarviloxFile::LastFirmwareFile && !m_firmwareMode)
            continue;
        const QString groupName = translated(file.group);
        QTreeWidgetItem *&group = groups[groupName];
        if (!group)
            group = appendItem(invisibleRootItem(), groupName, MarviloxFile::None);
        appendItem(group, translated(file.description), ushort(file.id));
    }
}

QTreeWidgetItem *ZMarviloxFileTreeWidget::appendItem(QTreeWidgetItem *parent, const QString &text, ushort fileId) const
{
    auto *item = new QTreeWidgetItem({text});
    item->setData(Column, FileIdRole, fileId);
    item->setIcon(Column, QIcon(fileId == MarviloxFile::None ? QStringLiteral(":/icons/default/32x32/folder.png")
                                                             : QStringLiteral(":/icons/default/32x32/document.png")));
    if (m_itemsCheckable)
        item->setCheckState(Column, Qt::Unchecked);
    parent->addChild(item);
    return item;
}

void ZMarviloxFileTreeWidget::setUserFileIndex(const ZMarviloxFileIndex *index)
{
    m_userFileIndex = index;
    updateUserFileEntries();
}

void ZMarviloxFileTreeWidget::updateUserFileEntries()
{
    if (!m_personalItem)
        return;

    qDeleteAll(m_personalItem->takeChildren());
    if (!m_userFileIndex)
        return;
    for (auto entry = m_userFileIndex->cbegin(); entry != m_userFileIndex->cend(); ++entry)
        addPersonalItem(entry.key(), entry.value());
}

QTreeWidgetItem *ZMarviloxFileTreeWidget::addPersonalItem(ushort fileId, const QString &name)
{
    return m_personalItem ? appendItem(m_personalItem, name, fileId) : nullptr;
}

void ZMarviloxFileTreeWidget::removeItem(ushort fileId)
{
    delete findItem(fileId);
}

QTreeWidgetItem *ZMarviloxFileTreeWidget::findItem(ushort fileId) const
{
    for (int i = topLevelItemCount() - 1; i >= 0; --i) {
        const QTreeWidgetItem *group = topLevelItem(i);
        for (int row = 0; row < group->childCount(); ++row) {
            if (ZMarviloxFileTreeWidget::fileId(group->child(row)) == fileId)
                return group->child(row);
        }
    }
    return nullptr;
}

ushort ZMarviloxFileTreeWidget::fileId(const QTreeWidgetItem *item)
{
    return item->data(Column, FileIdRole).value<ushort>();
}

void ZMarviloxFileTreeWidget::setItemChecked(QTreeWidgetItem *item, bool checked, bool recursive)
{
    item->setCheckState(Column, checked ? Qt::Checked : Qt::Unchecked);
    for (int row = 0; recursive && row < item->childCount(); ++row)
        setItemChecked(item->child(row), checked, recursive);
}

QList<QTreeWidgetItem *> ZMarviloxFileTreeWidget::checkedItems() const
{
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < topLevelItemCount(); ++i)
        findCheckedItems(topLevelItem(i), &items);
    return items;
}

void ZMarviloxFileTreeWidget::findCheckedItems(const QTreeWidgetItem *parent, QList<QTreeWidgetItem *> *list)
{
    for (int row = 0; row < parent->childCount(); ++row) {
        if (parent->child(row)->checkState(Column) == Qt::Checked)
            list->append(parent->child(row));
    }
    for (int row = 0; row < parent->childCount(); ++row)
        findCheckedItems(parent->child(row), list);
}

void ZMarviloxFileTreeWidget::changeEvent(QEvent *event)
{
    QTreeWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        rebuild();
}

void ZMarviloxFileTreeWidget::onItemClicked(QTreeWidgetItem *item, int)
{
    if (const ushort id = fileId(item); id != MarviloxFile::None)
        emit fileItemClicked(item, id);
}

void ZMarviloxFileTreeWidget::onItemChanged(QTreeWidgetItem *item, int)
{
    const Qt::CheckState state = item->checkState(Column);
    if (!m_itemsCheckable || state == Qt::PartiallyChecked)
        return;

    setItemChecked(item, state == Qt::Checked, true);
    if (state == Qt::Unchecked && item->parent()) {
        // The other files of the group keep their state.
        const QSignalBlocker blocker(this);
        setItemChecked(item->parent(), false, false);
    }
}

#include "moc_zmarviloxfiletreewidget.cpp"
