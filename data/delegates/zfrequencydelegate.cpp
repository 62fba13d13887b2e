/*
 * Shows a frequency cell as a spin box and edits it in a validated line edit. Painting, loading
 * and saving all choose the unit with shownUnit(), so a bare number is read in the unit that the
 * user sees. The model receives a text and has to parse it itself.
 */
#include "data/delegates/zfrequencydelegate.h"

#include "data/delegates/controlpainting_p.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

constexpr int EditorDecimals = 3;

// Plain hertz arrive here as a string of digits without a unit.
ZFrequency frequencyAt(const QModelIndex &index)
{
    return ZFrequency(index.data(Qt::EditRole).toString());
}

QString editorText(const ZFrequency &frequency, ZFrequency::Unit unit)
{
    // Uses %1, not the localized %L1 of paint(), because the validator accepts no group
    // separators.
    return frequency.formatString(QStringLiteral("%1 %2"), unit, 0, 'f', EditorDecimals);
}

} // namespace

ZFrequencyDelegate::ZFrequencyDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void ZFrequencyDelegate::setOptions(ZFrequency::Unit defaultUnit, bool allowNegative)
{
    m_defaultUnit = defaultUnit;
    m_allowNegative = allowNegative;
}

ZFrequency::Unit ZFrequencyDelegate::shownUnit(const ZFrequency &frequency) const
{
    // A cell without a frequency yet shows the unit in which a number typed there is read.
    return frequency.isNull() ? m_defaultUnit : frequency.autoUnit();
}

void ZFrequencyDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ZFrequency frequency = frequencyAt(index);
    ControlPainting::drawSpinBox(painter, option,
                                 frequency.formatString(QStringLiteral("%L1 %2"), shownUnit(frequency)));
}

QWidget *ZFrequencyDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // Accepts a point or a comma as decimal separator, and an optional unit after exactly one
    // space.
    QString pattern = QStringLiteral("[0-9]+([.,][0-9]+)?( (Hz|kHz|MHz|GHz))?");
    if (m_allowNegative)
        pattern.prepend(QLatin1String("-?"));

    auto *lineEdit = new QLineEdit(parent);
    lineEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), lineEdit));
    lineEdit->setFocusPolicy(Qt::StrongFocus);
    setEditorData(lineEdit, index);
    return lineEdit;
}

void ZFrequencyDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *lineEdit = qobject_cast<QLineEdit *>(editor))
        lineEdit->setText(editorText(frequencyAt(index), shownUnit(frequencyAt(index))));
}

void ZFrequencyDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    const ZFrequency previous = frequencyAt(index);
    // Opened on 474.1236 MHz, the editor shows 474.124 MHz. Writing that back untouched would
    // shift the frequency by 400 Hz.
    if (!lineEdit || lineEdit->text() == editorText(previous, shownUnit(previous)))
        return;

    QString text = lineEdit->text().trimmed();
    // A digit at the end means that no unit was typed: "480" in a cell shown in MHz becomes "480
    // MHz". Empty text is passed on as it is.
    if (!text.isEmpty() && text.back().isDigit())
        text += QLatin1Char(' ') + QLatin1String(ZFrequency::suffixForUnit(shownUnit(previous)));
    model->setData(index, text, Qt::EditRole);
}

#include "moc_zfrequencydelegate.cpp"
