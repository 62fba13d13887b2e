#include "gui/widgets/zwidgetutil.h"

#include <QWidget>

#include <cmath>

void clearStyle(QWidget *widget)
{
    widget->setStyleSheet(QString());
    const auto descendants = widget->findChildren<QWidget *>();
    for (QWidget *descendant : descendants)
        descendant->setStyleSheet(QString());
}

ZFrequency frequencyFromField(double number, int decimals, ZFrequency::Unit unit)
{
    const double stepsPerUnit = std::pow(10.0, decimals);
    const double hertzPerStep = ZFrequency(1, unit).floatValue() / stepsPerUnit;
    return {std::round(number * stepsPerUnit) * hertzPerStep, ZFrequency::Hz};
}
