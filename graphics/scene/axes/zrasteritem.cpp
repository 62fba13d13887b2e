/*
 * Holds the value, place and text of a tick and signals what changes. A new value or precision
 * rewrites the label through updateLabelFromValue(), over any text set by hand.
 */
#include "graphics/scene/axes/zrasteritem.h"

#include <QLocale>

#include <utility>

ZRasterItem::ZRasterItem(QObject *parent)
    : QObject(parent)
{
    // Qualified, as a virtual call from a constructor would not reach an override; a new tick
    // reads 0 with three decimals.
    ZRasterItem::updateLabelFromValue();
}

ZRasterItem::ZRasterItem(const ZRasterItem &other)
    : ZRasterItem(other.parent())
{
    setPosition(other.position());
    setLabel(other.label());
    setValue(other.value());
}

void ZRasterItem::updateLabelFromValue()
{
    setLabel(QLocale().toString(m_value, 'f', m_displayPrecision));
}

void ZRasterItem::setLabel(const QString &label)
{
    if (std::exchange(m_label, label) != label)
        emit labelChanged(label);
}

void ZRasterItem::setValue(double value)
{
    if (value == m_value)
        return;
    // Stored first, as the label is made from it; so any labelChanged() comes before
    // valueChanged().
    m_value = value;
    updateLabelFromValue();
    emit valueChanged(value);
}

void ZRasterItem::setPosition(double pos)
{
    if (std::exchange(m_position, pos) != pos)
        emit positionChanged(pos);
}

void ZRasterItem::setDisplayPrecision(int precision)
{
    if (std::exchange(m_displayPrecision, precision) != precision)
        updateLabelFromValue();
}

#include "moc_zrasteritem.cpp"
