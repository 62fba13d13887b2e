/*
 * Offers the entries of a separate list model in a combo box and writes the chosen text, not its
 * row, to the edited model. Loading the cell's value is left to the base class, which sets the
 * combo box's current text.
 */
#include "data/delegates/zcomboboxdelegate.h"

#include <QComboBox>

ZComboBoxDelegate::ZComboBoxDelegate(QAbstractListModel *model, int modelColumn, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_modelColumn(modelColumn)
    , m_model(model)
{
}

QWidget *ZComboBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *comboBox = new QComboBox(parent);
    comboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The QPointer becomes null when the list model is deleted, so editors opened later are empty.
    if (m_model) {
        comboBox->setModel(m_model);
        comboBox->setModelColumn(m_modelColumn);
    }
    // Connected after filling, so the first entry is not reported; loading the cell's value
    // afterwards can still emit the signal.
    connect(comboBox, &QComboBox::currentTextChanged, this, &ZComboBoxDelegate::onCurrentItemChanged);
    return comboBox;
}

void ZComboBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    model->setData(index, static_cast<QComboBox *>(editor)->currentText());
}

void ZComboBoxDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                             const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

void ZComboBoxDelegate::onCurrentItemChanged(const QString &text)
{
    emit currentItemChanged(text);
}

#include "moc_zcomboboxdelegate.cpp"
