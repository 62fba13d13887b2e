#pragma once

#include "data/zdataglobal.h"

#include <QStyledItemDelegate>

/// Shows a boolean as one of two words, and edits it with a combo box of the two.
class ZDATA_EXPORT ZBooleanItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    /// With the words "True" and "False".
    explicit ZBooleanItemDelegate(QObject *parent = nullptr);
    ZBooleanItemDelegate(QString trueText, QString falseText, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    QString displayText(const QVariant &value, const QLocale &locale) const override;

private:
    QString m_trueText;
    QString m_falseText;
};
