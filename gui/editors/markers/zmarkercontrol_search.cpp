// The menu of the frequency field, which finds frequencies in the trace.

#include "gui/editors/markers/zmarkercontrol.h"
#include "ui_zmarkercontrol.h"

#include "data/markers/zspectrummarkerlist.h"

#include <QMenu>

#include <algorithm>
#include <utility>

// Builds the menu once and leaves its search submenus empty; fillSearchMenus() puts the markers in
// and has to run again whenever the list changes.
void ZMarkerControl::createSearchMenus()
{
    auto *menu = new QMenu(this);
    const auto addCommand = [&](QAction *action, void (ZMarkerControl::*slot)()) {
        connect(action, &QAction::triggered, this, slot);
        menu->addAction(action);
    };
    // Notes in m_searches which direction and extreme belong to the new submenu.
    // findTraceNextFrequency() later finds this entry through the menu that the chosen action
    // belongs to.
    const auto addSearch = [&](QAction *action, Qt::LayoutDirection direction, bool maximum) {
        m_searches.append({new QMenu(this), direction, maximum});
        action->setMenu(m_searches.last().menu);
        menu->addAction(action);
    };

    addCommand(m_ui->actionAutoFrequencyCenter, &ZMarkerControl::setCenterFrequency);
    menu->addSeparator();
    addCommand(m_ui->actionAutoFrequencyFindMax, &ZMarkerControl::findTraceMaxFrequency);
    addSearch(m_ui->actionAutoFrequencyFindMaxLeft, Qt::RightToLeft, /*maximum=*/true);
    addSearch(m_ui->actionAutoFrequencyFindMaxRight, Qt::LeftToRight, /*maximum=*/true);
    menu->addSeparator();
    addCommand(m_ui->actionAutoFrequencyFindMin, &ZMarkerControl::findTraceMinFrequency);
    addSearch(m_ui->actionAutoFrequencyFindMinLeft, Qt::RightToLeft, /*maximum=*/false);
    addSearch(m_ui->actionAutoFrequencyFindMinRight, Qt::LeftToRight, /*maximum=*/false);
    menu->addSeparator();
    addCommand(m_ui->actionSetCenterFrequency, &ZMarkerControl::setCenterToMarkerFrequency);

    m_ui->buttonAutoFrequency->setMenu(menu);
    // The field gets the same QAction objects as the button's menu, so submenus filled later serve
    // both places.
    m_ui->editFrequency->addActions(menu->actions());
}

void ZMarkerControl::fillSearchMenus()
{
    const int count = m_list ? m_list->listcount() : 0;
    for (const Search &search : std::as_const(m_searches)) {
        search.menu->clear();
        for (int position = 0; position < count; ++position) {
            // The menu becomes the parent of the action, which findTraceNextFrequency() relies on.
            // The data holds a position, not a pointer, and so means the right marker only while
            // the order of the list is unchanged.
            search.menu->addAction(m_list->at(position)->name(), this, &ZMarkerControl::findTraceNextFrequency)
                ->setData(position);
        }
    }
}

ZFrequency ZMarkerControl::findTraceFrequency(const ZFrequency &start, Qt::LayoutDirection direction,
                                              bool maximum) const
{
    return m_list ? m_list->findPeakFrequency(trace(), start, direction, maximum) : ZFrequency();
}

void ZMarkerControl::findTraceMaxFrequency()
{
    showFrequency(findTraceFrequency({}, Qt::LayoutDirectionAuto, /*maximum=*/true));
}

void ZMarkerControl::findTraceMinFrequency()
{
    showFrequency(findTraceFrequency({}, Qt::LayoutDirectionAuto, /*maximum=*/false));
}

// Works only when an action's signal calls it: sender() is null on a direct call, and nothing
// happens then.
void ZMarkerControl::findTraceNextFrequency()
{
    const auto *action = qobject_cast<QAction *>(sender());
    const ZSpectrumMarker *origin = action && m_list ? m_list->at(action->data().toInt()) : nullptr;
    if (!origin)
        return;
    // Every marker's action leads to this one slot, so the submenu tells whether to go left or
    // right and whether to seek a maximum or a minimum.
    const auto search = std::find_if(m_searches.cbegin(), m_searches.cend(),
                                     [action](const Search &each) { return each.menu == action->parent(); });
    if (search == m_searches.cend())
        return;

    // A marker without a target frequency starts the search from the frequency of its value: with
    // a null target and a value at 100 MHz, the search starts at 100 MHz.
    const ZFrequency start = origin->targetFrequency().isNull() ? origin->value().frequency : origin->targetFrequency();
    showFrequency(findTraceFrequency(start, search->direction, search->maximum));
}

void ZMarkerControl::setCenterFrequency()
{
    // Without a list the field keeps what it shows.
    if (m_list)
        showFrequency(m_list->findCenterFrequency());
}

void ZMarkerControl::setCenterToMarkerFrequency()
{
    // The field may show the marker's frequency rounded, or cut to its range.
    emit changeCenterFrequency(hasMarker() ? m_marker->targetFrequency() : frequency());
}
