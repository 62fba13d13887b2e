#pragma once

#include "graphics/zgraphicsglobal.h"

#include <QLineF>
#include <QListWidgetItem>
#include <QObject>
#include <QPen>
#include <QStaticText>
#include <QVector>

class QPainter;
class ZGraphicsRasterWidget;
class ZTextPlaces;

/// One curve over a spectrum, and the list row that stands for it.
///
/// The row's text is the trace's name, its check state follows isActive(), and its background shows the pen colour.
/// A QListWidget deletes its rows, so take a trace out of a list that is not meant to own it.
///
/// Lines are in *line coordinates*: x runs from 0 at the device's start frequency to the width of the plotting
/// rectangle at its stop frequency, and y from 0 at the top to the rectangle's height, whatever the zoom.
class ZGRAPHICS_EXPORT ZTraceInterface : public QObject, public QListWidgetItem
{
    Q_OBJECT

public:
    /// The role of the string by which a trace and its legend row are matched.
    static constexpr int KeyRole = Qt::UserRole;
    /// The settings key of the pen width of all traces.
    static constexpr const char *PenSizeKey = "ZGraphicsSpectrumWidget/tracePenSize";

    /// An inactive trace without a name, with a unique key.
    explicit ZTraceInterface(QObject *parent = nullptr);
    ~ZTraceInterface() override;

    /// The string in KeyRole.
    QString key() const;
    /// Whether the trace is shown and kept up to date.
    bool isActive() const { return m_active; }
    /// The caption that is drawn at the first point; may be empty.
    QString label() const { return m_label.text(); }

    /// Whether switching the trace on resets it.
    virtual bool canReset() const;
    /// Whether the data stay the same from sweep to sweep.
    virtual bool isStatic() const;
    /// The pen that the trace is drawn with.
    virtual QPen linePen() const;

    /// A copy of the row for a graph's legend, which belongs to the caller. The newest copy follows setLinePen().
    /// Copy and trace may be deleted in either order.
    QListWidgetItem *createLegendItem();

    /// The segments as updateLines() left them, in drawing order.
    const QVector<QLineF> &lineData() const { return m_lines; }
    /// Builds the segments anew for \a widget. Only the points from index \a first to \a last have changed since the
    /// previous call; (0, -1) says that all have. Call it on any kind of trace: none hides it.
    void updateLines(ZGraphicsRasterWidget *widget, int first, int last);
    /// Draws the segments and the label. The painter's transform must map line coordinates onto the graph, with the
    /// widget's zoom; pen and label keep their size under that zoom.
    ///
    /// With \a labelPlaces, in the coordinates of the graph's top left corner, the label keeps clear of the texts
    /// placed there before it, and takes its place; where there is no room, it is left out.
    void paint(QPainter *painter, ZGraphicsRasterWidget *widget, bool smooth, bool filled,
               ZTextPlaces *labelPlaces = nullptr);

public slots:
    /// Sets the row's text, and replaces the old text inside label(). An empty \a name is ignored.
    virtual void rename(const QString &name);
    /// Drops the segments and emits resetTriggered().
    virtual void reset();
    /// The width of \a linePen is replaced by the setting under PenSizeKey.
    virtual void setLinePen(QPen linePen);
    void setLabel(const QString &label);
    void setActive(bool state);

signals:
    void renamed(const QString &name);
    void activated(bool state);
    /// What the trace shows was replaced, so its lines need a complete rebuild.
    void resetTriggered();

protected:
    virtual void _updateLines(ZGraphicsRasterWidget *widget, int first, int last) = 0;

    QVector<QLineF> &lines() { return m_lines; }

private:
    class LegendRow;

    QVector<QLineF> m_lines;
    QPen m_pen;
    QStaticText m_label;
    LegendRow *m_legendRow = nullptr;
    bool m_active = false;
};
