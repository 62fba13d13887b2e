#include "gui/widgets/ztablewidget.h"

#include <QResizeEvent>
#include <QScopedValueRollback>

ZTableWidget::ZTableWidget(QWidget *parent)
    : QTableWidget(parent)
{
    connect(this, &QTableWidget::cellChanged, this, &ZTableWidget::adjustAfterChange);
}

QString ZTableWidget::header(int column) const
{
    const QTableWidgetItem *item = horizontalHeaderItem(column);
    return item ? item->text() : QString();
}

bool ZTableWidget::isEmptyRow(int row) const
{
    for (int column = 0; column < columnCount(); ++column) {
        if (!cellText(row, column).isEmpty())
            return false;
    }
    return true;
}

bool ZTableWidget::isEmptyColumn(int column) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (!cellText(row, column).isEmpty())
            return false;
    }
    return header(column).isEmpty();
}

void ZTableWidget::fillRowData(int row, const QStringList &texts)
{
    if (row < 0 || row >= rowCount())
        return;
    fillCells(row, texts);
    adjustAfterChange();
}

void ZTableWidget::fillTableData(const QList<QStringList> &rows)
{
    const bool sorted = isSortingEnabled();
    setSortingEnabled(false);
    clearContents();
    setRowCount(qMax(rowCount(), rows.size() + 1));
    for (int row = 0; row < rows.size(); ++row)
        fillCells(row, rows.at(row));
    setSortingEnabled(sorted);
    adjustRows();
}

QStringList ZTableWidget::readRowData(int row) const
{
    QStringList texts;
    if (!isEmptyRow(row)) {
        for (int column = 0; column < columnCount(); ++column)
            texts.append(cellText(row, column));
    }
    return texts;
}

QList<QStringList> ZTableWidget::readTableData() const
{
    QList<QStringList> rows;
    for (int row = 0; row < rowCount(); ++row) {
        if (!isEmptyRow(row))
            rows.append(readRowData(row));
    }
    return rows;
}

void ZTableWidget::setAutoRowAdjust(bool enabled)
{
    if (enabled)
        adjustRows();
    m_autoRowAdjust = enabled;
}

void ZTableWidget::adjustRows()
{
    for (int row = rowCount() - 1; row >= 0; --row) {
        if (isEmptyRow(row))
            removeRow(row);
    }
    for (int column = columnCount() - 1; column >= 0; --column) {
        if (isEmptyColumn(column))
            removeColumn(column);
    }
    if (m_autoRowAdjust)
        insertRow(rowCount());
}

void ZTableWidget::setHeader(int column, const QString &label)
{
    if (column < 0)
        return;
    setColumnCount(qMax(columnCount(), column + 1));
    if (!horizontalHeaderItem(column))
        setHorizontalHeaderItem(column, new QTableWidgetItem);
    horizontalHeaderItem(column)->setText(label);
}

void ZTableWidget::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    resizeColumnsToContents();

    int spare = event->size().width();
    for (int column = 0; column < columnCount(); ++column)
        spare -= columnWidth(column);
    for (int column = 0; column < columnCount(); ++column)
        setColumnWidth(column, columnWidth(column) + spare / columnCount());
}

void ZTableWidget::closeEvent(QCloseEvent *event)
{
    emit closed();
    QTableWidget::closeEvent(event);
}

QString ZTableWidget::cellText(int row, int column) const
{
    const QTableWidgetItem *cell = item(row, column);
    return cell ? cell->text() : QString();
}

void ZTableWidget::fillCells(int row, const QStringList &texts)
{
    // An adjustment in between would remove the rows and columns that are yet to be filled.
    const QScopedValueRollback<bool> filling(m_filling, true);
    setColumnCount(qMax(columnCount(), texts.size()));
    for (int column = 0; column < texts.size(); ++column) {
        if (QTableWidgetItem *cell = item(row, column))
            cell->setText(texts.at(column));
        else
            setItem(row, column, new QTableWidgetItem(texts.at(column)));
    }
}

void ZTableWidget::adjustAfterChange()
{
    if (m_autoRowAdjust && !m_filling)
        adjustRows();
}

#include "moc_ztablewidget.cpp"
