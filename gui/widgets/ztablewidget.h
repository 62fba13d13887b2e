#pragma once

#include "gui/zguiglobal.h"

#include <QTableWidget>

/// A small editable table of texts that keeps itself trimmed: empty rows and empty columns without a header
/// disappear, and one empty row waits at the end for the next entry.
class ZGUI_EXPORT ZTableWidget : public QTableWidget
{
    Q_OBJECT

public:
    explicit ZTableWidget(QWidget *parent = nullptr);

    bool autoRowAdjustEnabled() const { return m_autoRowAdjust; }

    /// Empty for a column without header.
    QString header(int column) const;

    /// Rows and columns that do not exist are empty. A column with a header is not.
    bool isEmptyRow(int row) const;
    bool isEmptyColumn(int column) const;

    /// Fills an existing row, adding columns as needed.
    void fillRowData(int row, const QStringList &texts);
    /// Replaces all cells. The headers stay.
    void fillTableData(const QList<QStringList> &rows);

    /// One text for each column, or none for an empty row.
    QStringList readRowData(int row) const;
    /// The rows that are not empty.
    QList<QStringList> readTableData() const;

public slots:
    /// Whether adjustRows() follows every change of a cell and appends the empty row. On by default.
    void setAutoRowAdjust(bool enabled);
    void adjustRows();
    /// Adds columns as needed.
    void setHeader(int column, const QString &label);

signals:
    void closed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QString cellText(int row, int column) const;
    void fillCells(int row, const QStringList &texts);
    void adjustAfterChange();

    bool m_autoRowAdjust = true;
    bool m_filling = false;
};
