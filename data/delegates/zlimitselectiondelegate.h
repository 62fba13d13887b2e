#pragma once

#include "data/zdataglobal.h"

#include <QMap>
#include <QStyledItemDelegate>

/// For cells that hold one key of a short list: shows the key's text, and edits it with a combo box.
class ZDATA_EXPORT ZLimitSelectionDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ZLimitSelectionDelegate(QMap<unsigned int, QString> texts, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    /// Writes the key as an unsigned integer; nothing when no other entry is chosen.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    /// The text of its key; a value that is no key is shown as it stands.
    QString displayText(const QVariant &value, const QLocale &locale) const override;

private:
    const QMap<unsigned int, QString> m_texts;
};
