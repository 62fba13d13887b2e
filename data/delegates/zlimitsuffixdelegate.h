#pragma once

#include "data/zdataglobal.h"

#include <QStyledItemDelegate>

/// For cells that hold a number: shows it with a unit, and edits it with a spin box.
class ZDATA_EXPORT ZLimitSuffixDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    ZLimitSuffixDelegate(QString suffix, int decimals, QObject *parent = nullptr);

    QString suffix() const { return m_suffix; }
    /// Takes effect when the view next paints. Open editors keep their suffix.
    void setSuffix(const QString &suffix) { m_suffix = suffix; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    /// Writes a double, unless the spin box is as it was opened: that neither rounds nor changes a cell.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    /// Zeros at the end are dropped, down to one decimal: "100.0 MHz". A text that is no number is shown as it stands.
    QString displayText(const QVariant &value, const QLocale &locale) const override;

protected:
    /// A cell of ZLimitModel::AsWrittenRole shows its text as it stands.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QString m_suffix;
    const int m_decimals;
};
