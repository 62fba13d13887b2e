/*
 * Maps a boolean to two configurable words, both for display and in a combo box editor. The
 * editor's entry index carries the value: setEditorData() selects the entry for the model's
 * boolean, and setModelData() turns the index back into one.
 */
#include "data/delegates/zbooleanitemdelegate.h"

#include <QComboBox>

#include <utility>

namespace {

// The values are combo box indexes and have to match the order in which createEditor() adds the
// texts.
enum Entry { TrueEntry, FalseEntry };

} // namespace

ZBooleanItemDelegate::ZBooleanItemDelegate(QObject *parent)
    : ZBooleanItemDelegate(tr("True"), tr("False"), parent)
{
}

ZBooleanItemDelegate::ZBooleanItemDelegate(QString trueText, QString falseText, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_trueText(std::move(trueText))
    , m_falseText(std::move(falseText))
{
}

QWidget *ZBooleanItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                            const QModelIndex &) const
{
    auto *comboBox = new QComboBox(parent);
    comboBox->setGeometry(option.rect);
    comboBox->addItems({m_trueText, m_falseText});
    return comboBox;
}

void ZBooleanItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    static_cast<QComboBox *>(editor)->setCurrentIndex(index.data().toBool() ? TrueEntry : FalseEntry);
}

void ZBooleanItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    model->setData(index, static_cast<QComboBox *>(editor)->currentIndex() == TrueEntry);
}

void ZBooleanItemDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

// The base class asks for a text only when the model returns a valid value. A cell without one
// stays blank, although its editor opens on the false text.
QString ZBooleanItemDelegate::displayText(const QVariant &value, const QLocale &) const
{
    return value.toBool() ? m_trueText : m_falseText;
}

#include "moc_zbooleanitemdelegate.cpp"
