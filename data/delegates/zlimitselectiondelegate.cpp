#include "data/delegates/zlimitselectiondelegate.h"

#include <QComboBox>

#include <utility>

ZLimitSelectionDelegate::ZLimitSelectionDelegate(QMap<unsigned int, QString> texts, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_texts(std::move(texts))
{
}

QWidget *ZLimitSelectionDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                               const QModelIndex &index) const
{
    auto *comboBox = new QComboBox(parent);
    for (auto entry = m_texts.begin(); entry != m_texts.end(); ++entry)
        comboBox->addItem(entry.value(), entry.key());
    comboBox->setCurrentIndex(comboBox->findText(index.data().toString()));
    return comboBox;
}

void ZLimitSelectionDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *comboBox = qobject_cast<QComboBox *>(editor)) {
        bool isKey = false;
        const unsigned int key = index.data(Qt::EditRole).toUInt(&isKey);
        comboBox->setCurrentIndex(isKey ? comboBox->findData(key) : -1);
    }
}

void ZLimitSelectionDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const auto *comboBox = qobject_cast<QComboBox *>(editor);
    if (!comboBox || comboBox->currentIndex() < 0)
        return;
    // The cell may hold the same key as a text, and the model would take that for a change.
    if (comboBox->currentData().toString() != index.data(Qt::EditRole).toString())
        model->setData(index, comboBox->currentData(), Qt::EditRole);
}

QString ZLimitSelectionDelegate::displayText(const QVariant &value, const QLocale &) const
{
    // A slip kept as a file wrote it ("lin", or 20 for 2) is shown so, to be mended: as the first choice, or as
    // nothing, it would read as a choice that the file does not make.
    bool isKey = false;
    const unsigned int key = value.toUInt(&isKey);
    return isKey && m_texts.contains(key) ? m_texts.value(key) : value.toString();
}

#include "moc_zlimitselectiondelegate.cpp"
