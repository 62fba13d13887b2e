// The order within a level decides which generated colour a channel gets, and users know their plans by these colours.
// It is the order of qSort(), which no standard algorithm reproduces, so this one file may use deprecated functions.
#undef QT_DISABLE_DEPRECATED_BEFORE
#define QT_NO_DEPRECATED_WARNINGS

#include "graphics/views/spectrum/zchannelstack_p.h"

#include <QtAlgorithms>

namespace {

bool compareByLevelLessThan(const ZChannelStack::Entry &a, const ZChannelStack::Entry &b)
{
    return a.second < b.second;
}

} // namespace

void ZChannelStack::sortByLevel(ZChannelInfo::LevelList &entries)
{
    qSort(entries.begin(), entries.end(), compareByLevelLessThan);
}
