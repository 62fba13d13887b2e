#pragma once

#include <QGraphicsProxyWidget>
#include <QHash>

class QListWidget;
class QListWidgetItem;
class ZSpectrumTrace;

/// The list of traces in the corner of the spectrum graph: one row with a check box for each.
class ZSpectrumLegend : public QGraphicsProxyWidget
{
public:
    explicit ZSpectrumLegend(QGraphicsItem *parent);
    ~ZSpectrumLegend() override;

    /// What ties a trace and its row together.
    static QString keyOf(const QListWidgetItem &item);

    QListWidget *list() const { return m_list; }
    void placeIn(const QRectF &graphRect);

    void appendRow(ZSpectrumTrace &trace);
    /// Null when \a trace has no row.
    QListWidgetItem *rowOf(const QObject *trace) const;
    /// \a trace may be half destroyed.
    void removeRow(const QObject *trace);
    void clear();

private:
    QListWidget *const m_list;
    QHash<const QObject *, QString> m_keys;
};
