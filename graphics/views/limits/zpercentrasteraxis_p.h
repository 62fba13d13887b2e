#pragma once

#include "graphics/scene/axes/zgenericrasteraxis.h"

/// The percent axis of the exposure-limit view. Its labels show at least displayPrecision() decimals, and more where
/// a value needs them to be exact: steps of 2.5 % read 2.5 and 7.5, not 3 and 8. On a linear scale the ticks share
/// the decimals of their step, and an end that is no multiple of it shows its own.
class ZPercentRasterAxis : public ZGenericRasterAxis
{
    Q_OBJECT

public:
    explicit ZPercentRasterAxis(Qt::Alignment alignment, QObject *parent = nullptr);

    void setDisplayPrecision(int decimals) override;

protected:
    void updateItems() override;

private:
    void fitTickDecimals();
};
