#pragma once

#include "graphics/zgraphicsglobal.h"

#include <QGraphicsProxyWidget>
#include <QHash>
#include <QWidget>

class QListWidget;
class QListWidgetItem;
class ZSpectrumTrace;

/// The list of traces in the corner of the spectrum graph: one row with a check box for each, in a box no larger
/// than its rows.
class ZGRAPHICS_EXPORT ZSpectrumLegend : public QGraphicsProxyWidget
{
public:
    explicit ZSpectrumLegend(QGraphicsItem *parent);
    ~ZSpectrumLegend() override;

    /// What ties a trace and its row together.
    static QString keyOf(const QListWidgetItem &item);

    QListWidget *list() const { return m_list; }
    /// Also fits the box to the rows.
    void placeIn(const QRectF &graphRect);
    /// As large as the rows are, up to 300 by 200 pixels and half the graph's height, beyond which it scrolls.
    void fitToRows();

    void appendRow(ZSpectrumTrace &trace);
    /// These two do nothing for a trace without a row.
    void setRowText(const QObject *trace, const QString &text);
    void setRowChecked(const QObject *trace, bool checked);
    /// \a trace may be half destroyed.
    void removeRow(const QObject *trace);
    void clear();

protected:
    bool event(QEvent *event) override;

private:
    /// Null when \a trace has no row.
    QListWidgetItem *rowOf(const QObject *trace) const;

    QListWidget *const m_list;
    QHash<const QObject *, QString> m_keys;
    QSize m_room{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX}; ///< The graph's width and half its height.
};
