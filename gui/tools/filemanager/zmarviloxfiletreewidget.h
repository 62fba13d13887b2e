#pragma once

#include "gui/zguiglobal.h"

#include <QTreeWidget>

class ZMarviloxFileIndex;

/// The files that an analyser can hold: the known ones in their groups, then the user's own under "Personal".
///
/// The tree is empty until the first rebuild(). Each rebuild, and so each change of the language, makes all items anew.
class ZGUI_EXPORT ZMarviloxFileTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit ZMarviloxFileTreeWidget(QWidget *parent = nullptr);

    bool isFirmwareModeEnabled() const { return m_firmwareMode; }

    /// Lists the entries of \a index, which may be null and has to outlive the tree. Later changes of the index show
    /// after updateUserFileEntries() or rebuild().
    void setUserFileIndex(const ZMarviloxFileIndex *index);
    void updateUserFileEntries();

    /// Appends an item to "Personal"; null before the first rebuild().
    QTreeWidgetItem *addPersonalItem(ushort fileId, const QString &name);
    void removeItem(ushort fileId);
    /// Null when no item shows that file. The item under "Personal" is preferred.
    QTreeWidgetItem *findItem(ushort fileId) const;
    /// MarviloxFile::None for a group.
    static ushort fileId(const QTreeWidgetItem *item);

    static void setItemChecked(QTreeWidgetItem *item, bool checked, bool recursive);
    /// Without the groups.
    QList<QTreeWidgetItem *> checkedItems() const;
    /// Appends the checked descendants of \a parent to \a list.
    static void findCheckedItems(const QTreeWidgetItem *parent, QList<QTreeWidgetItem *> *list);

public slots:
    /// Whether the firmware files are listed too. Rebuilds the tree.
    void setEnableFirmwareMode(bool enabled);
    /// Gives the items check boxes; that of a group sets those of its files. Rebuilds the tree.
    void setItemsCheckable(bool enabled);
    void rebuild();

signals:
    void fileItemClicked(QTreeWidgetItem *item, ushort fileId);

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void onItemClicked(QTreeWidgetItem *item, int column);
    void onItemChanged(QTreeWidgetItem *item, int column);

private:
    QTreeWidgetItem *appendItem(QTreeWidgetItem *parent, const QString &text, ushort fileId) const;
    void appendKnownFiles();

    bool m_firmwareMode = false;
    bool m_itemsCheckable = false;
    QTreeWidgetItem *m_personalItem = nullptr;
    const ZMarviloxFileIndex *m_userFileIndex = nullptr;
};
