#include "data/delegates/zlimitsuffixdelegate.h"

#include "data/models/zlimitmodel.h"

#include <QDoubleSpinBox>

#include <utility>

namespace {

constexpr double LargestValue = 1e9;

} // namespace

ZLimitSuffixDelegate::ZLimitSuffixDelegate(QString suffix, int decimals, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_suffix(std::move(suffix))
    , m_decimals(decimals)
{
}

QWidget *ZLimitSuffixDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                            const QModelIndex &index) const
{
    auto *spinBox = new QDoubleSpinBox(parent);
    spinBox->setSuffix(QLatin1Char(' ') + m_suffix);
    spinBox->setRange(-LargestValue, LargestValue);
    spinBox->setDecimals(m_decimals);
    spinBox->setValue(index.data(Qt::EditRole).toDouble());
    return spinBox;
}

void ZLimitSuffixDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (const auto *spinBox = qobject_cast<QDoubleSpinBox *>(editor)) {
        const double cell = index.data(Qt::EditRole).toDouble();
        if (spinBox->value() == QString::number(cell, 'f', m_decimals).toDouble())
            return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void ZLimitSuffixDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // A frequency kept in the hertz that the file wrote it in would read as that many megahertz.
    if (index.data(ZLimitModel::AsWrittenRole).toBool())
        option->text = index.data().toString();
}

QString ZLimitSuffixDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    // A slip kept as a file wrote it ("1 kHz", "40,5") is shown so, to be mended: as a number it would read 0.
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (!isNumber)
        return value.toString();
    QString text = locale.toString(number, 'f', m_decimals);
    for (int decimals = m_decimals; decimals > 1 && text.endsWith(locale.zeroDigit()); --decimals)
        text.chop(1);
    return m_suffix.isEmpty() ? text : text + QLatin1Char(' ') + m_suffix;
}

#include "moc_zlimitsuffixdelegate.cpp"
