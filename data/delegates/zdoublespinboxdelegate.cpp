/*
 * Edits a plain number in a spin box that adds the megahertz suffix for display only. The model is
 * read and written as a double, without a unit.
 */
#include "data/delegates/zdoublespinboxdelegate.h"

#include "core/types/zfrequency.h"

#include <QDoubleSpinBox>

namespace {

constexpr double MaximumMegahertz = 20000.0;
constexpr int Decimals = 3;

} // namespace

ZDoubleSpinBoxDelegate::ZDoubleSpinBoxDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

QWidget *ZDoubleSpinBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *spinBox = new QDoubleSpinBox(parent);
    spinBox->setDecimals(Decimals);
    spinBox->setRange(0.0, MaximumMegahertz);
    spinBox->setSuffix(QLatin1String(ZFrequency::MHz_Suffix));
    return spinBox;
}

void ZDoubleSpinBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The spin box rounds and clamps: 474.1236 opens as 474.124, and 25000 as 20000. A value that
    // is not a number opens as 0.
    static_cast<QDoubleSpinBox *>(editor)->setValue(index.data(Qt::EditRole).toDouble());
}

void ZDoubleSpinBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *spinBox = static_cast<QDoubleSpinBox *>(editor);
    // Parses text that is still being typed, so that value() does not return an older number.
    spinBox->interpretText();
    model->setData(index, spinBox->value());
}

void ZDoubleSpinBoxDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                  const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

#include "moc_zdoublespinboxdelegate.cpp"
