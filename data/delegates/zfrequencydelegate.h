#pragma once

#include "core/types/zfrequency.h"
#include "data/zdataglobal.h"

#include <QStyledItemDelegate>

/// For cells that hold a frequency, as hertz or as a text with a unit: paints it like a spin box, and edits it as text.
class ZDATA_EXPORT ZFrequencyDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ZFrequencyDelegate(QObject *parent = nullptr);

    /// A number that is typed without a unit gets the one that the cell is shown in: that of its frequency, or
    /// \a defaultUnit for a cell without one. The defaults are megahertz and no negative frequencies.
    void setOptions(ZFrequency::Unit defaultUnit, bool allowNegative);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    /// Writes a text with a unit; nothing when the editor still has the rounded text that it was opened with.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    ZFrequency::Unit shownUnit(const ZFrequency &frequency) const;

    ZFrequency::Unit m_defaultUnit = ZFrequency::MHz;
    bool m_allowNegative = false;
};
