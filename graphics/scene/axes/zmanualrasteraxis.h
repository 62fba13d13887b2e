#pragma once

#include "graphics/scene/axes/zgenericrasteraxis.h"

/// An axis whose ticks are placed and labelled by its user. Automatic scaling is off.
///
/// Each change has the graph laid out anew. For many changes block the axis's signals, and call
/// ZGraphicsRasterWidget::updateRasterItems() afterwards.
class ZGRAPHICS_EXPORT ZManualRasterAxis : public ZGenericRasterAxis
{
    Q_OBJECT

public:
    explicit ZManualRasterAxis(Qt::Alignment alignment, QObject *parent = nullptr);

    /// Appends a tick. A later setDisplayPrecision() replaces the rich text \a label by \a value.
    void setItem(double position, double value, const QString &label);
    void clearItems();

protected slots:
    /// Leaves the ticks as they were placed.
    void updateItems() override;
};
