/*
 * Defines the constructor, which only passes on the parent, and the destructor.
 */
#include "graphics/scene/mouse/zmousestrategy.h"

ZMouseStrategy::ZMouseStrategy(QObject *parent)
    : QObject(parent)
{
}

ZMouseStrategy::~ZMouseStrategy() = default;

#include "moc_zmousestrategy.cpp"
