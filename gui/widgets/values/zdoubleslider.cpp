/*
 * Maps the integer positions of the base slider to doubles on a logarithmic scale and back.
 * setValue() stores the exact value and moves the base slider, whose own signal leads to
 * takePosition() if the position differs. That replaces the value by the snapped one of the
 * position and announces it. With signals blocked this step does not run, so setSilently() keeps
 * the value as given.
 */
#include "gui/widgets/values/zdoubleslider.h"

#include <cmath>

namespace {

constexpr int LastPosition = 10'000;

// The range is mapped onto 1 to 11, whose logarithm gives the position.
constexpr double Stretch = 10;

double snapped(double value)
{
    constexpr double Steps[] = {5000, 2000, 1000, 500, 200, 100, 50, 20, 10, 5, 2, 1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01};
    for (const double step : Steps) {
        if (std::abs(value) > step) {
            // For 37.2 the step is 20 and the quantum 2, which gives 38.
            const double quantum = step / 10;
            return std::copysign(std::ceil(std::abs(value) / quantum) * quantum, value);
        }
    }
    return value;
}

} // namespace

ZDoubleSlider::ZDoubleSlider(QWidget *parent)
    : ZDoubleSlider(Qt::Vertical, parent)
{
}

ZDoubleSlider::ZDoubleSlider(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{
    connect(this, &QSlider::valueChanged, this, &ZDoubleSlider::takePosition);
    setRange(0, LastPosition);
}

int ZDoubleSlider::sliderPosition(double value) const
{
    const double ratio = (value - m_minimum) / (m_maximum - m_minimum);
    if (ratio >= 1)
        return QSlider::maximum();
    // In a range of 0 to 100, the value 10 has the ratio 0.1 and lies at log 2 / log 11 of the
    // way, at position 2890.
    const double travel = ratio > 0 ? std::log10(Stretch * ratio + 1) / std::log10(Stretch + 1) : 0;
    return int(QSlider::minimum() + (QSlider::maximum() - QSlider::minimum()) * travel);
}

double ZDoubleSlider::sliderValue(int position) const
{
    const double travel = double(position - QSlider::minimum()) / qMax(1, QSlider::maximum() - QSlider::minimum());
    const double ratio = (std::pow(Stretch + 1, travel) - 1) / Stretch;
    return qBound(m_minimum, snapped(m_minimum + (m_maximum - m_minimum) * ratio), m_maximum);
}

void ZDoubleSlider::setValue(double value)
{
    // Stored first, because takePosition() may overwrite it during the next call.
    m_value = value;
    QSlider::setValue(sliderPosition(value));
}

void ZDoubleSlider::setSilently(double value)
{
    const QSignalBlocker blocker(this);
    setValue(value);
}

void ZDoubleSlider::setMinimum(double minimum)
{
    m_minimum = minimum;
    // Even a value that stays the same needs a new position in the changed range.
    setValue(qMax(m_value, minimum));
}

void ZDoubleSlider::setMaximum(double maximum)
{
    m_maximum = maximum;
    setValue(qMin(m_value, maximum));
}

void ZDoubleSlider::takePosition(int position)
{
    m_value = sliderValue(position);
    emit valueChanged(m_value);
}

#include "moc_zdoubleslider.cpp"
