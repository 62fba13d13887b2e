#pragma once

#include "graphics/scene/zgraphicsrasterwidget.h"

class ZColorLookupTable;
class ZGraphicsColorTableWidgetPrivate;

/// A legend: the ramp of a colour table, with one axis whose labels lie on it. The first colour of the table is at the
/// right or at the top, and the labels at the ends are kept within the ramp. Subclasses say what the axis shows.
class ZGRAPHICS_EXPORT ZGraphicsColorTableWidget : public ZGraphicsRasterWidget
{
    Q_OBJECT

public:
    ZGraphicsColorTableWidget(QGraphicsItem *parent, Qt::WindowFlags flags, Qt::Orientation orientation);
    ~ZGraphicsColorTableWidget() override;

    /// May be null.
    ZColorLookupTable *colorLookupTable() const;
    /// Borrows \a table and follows its colours.
    void setColorLookupTable(ZColorLookupTable *table);

    Qt::Orientation orientation() const;
    /// The caption of the axis.
    QString label() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

protected:
    void resizeEvent(QGraphicsSceneResizeEvent *event) override;

public slots:
    void setLabel(const QString &newLabel);

protected slots:
    void updateGradient();
    /// Called for each change of the level window, the unit and the colours.
    virtual void updateAxisBoundaries() = 0;

private:
    const std::unique_ptr<ZGraphicsColorTableWidgetPrivate> d;
};
