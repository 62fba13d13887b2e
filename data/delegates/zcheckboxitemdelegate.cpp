/*
 * Draws a boolean cell as a check box and opens a real one over it for editing. Painting and
 * editor take their label from stateText(), so both show the same word for a state. While the
 * editor is open, its toggled signal keeps the label current; the model changes only when
 * setModelData() runs.
 */
#include "data/delegates/zcheckboxitemdelegate.h"

#include <QApplication>
#include <QCheckBox>
#include <QStyleOptionButton>

namespace {

QString stateText(bool checked)
{
    return checked ? ZCheckBoxItemDelegate::tr("Yes") : ZCheckBoxItemDelegate::tr("No");
}

} // namespace

ZCheckBoxItemDelegate::ZCheckBoxItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void ZCheckBoxItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool checked = index.data().toBool();
    QStyleOptionButton checkBox;
    // Starts from a fresh state instead of the cell's, so selection, focus and hover are not
    // shown.
    checkBox.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    checkBox.rect = option.rect;
    checkBox.text = stateText(checked);
    QApplication::style()->drawControl(QStyle::CE_CheckBox, &checkBox, painter);
}

QWidget *ZCheckBoxItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                             const QModelIndex &index) const
{
    const bool checked = index.data().toBool();
    auto *checkBox = new QCheckBox(stateText(checked), parent);
    checkBox->setChecked(checked);
    // Opaque, or the cell's own label would show through once the state differs.
    checkBox->setBackgroundRole(QPalette::Window);
    checkBox->setAutoFillBackground(true);
    // Connected after the initial setChecked(), which needs no signal because the constructor
    // already got the right label. Later changes, including those by setEditorData(), update the
    // label through the slot.
    connect(checkBox, &QCheckBox::toggled, this, &ZCheckBoxItemDelegate::onCheckBoxToggle);
    return checkBox;
}

void ZCheckBoxItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    static_cast<QCheckBox *>(editor)->setChecked(index.data().toBool());
}

void ZCheckBoxItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    model->setData(index, static_cast<QCheckBox *>(editor)->isChecked());
}

void ZCheckBoxItemDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                 const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

void ZCheckBoxItemDelegate::onCheckBoxToggle(bool checked)
{
    // One delegate can serve several editors, so the sender tells which label to change. Called
    // directly, without a signal, the slot does nothing.
    if (auto *checkBox = qobject_cast<QCheckBox *>(sender()))
        checkBox->setText(stateText(checked));
}

#include "moc_zcheckboxitemdelegate.cpp"
