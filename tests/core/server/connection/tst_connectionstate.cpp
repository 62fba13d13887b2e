/*
 * Checks the state machine of a connection as a pure function, without sockets or an event loop.
 * For each pair of state and event the test compares nextConnectionState() with a table written
 * out by hand, then checks isInTurn() and isEnded() for the state. The tests of whole connections
 * rely on the same rules, such as a connection that ends during a command and is kept until that
 * command returns.
 */
#include "core/server/connection/zconnectionstate_p.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using S = ZConnectionState;
using E = ZConnectionEvent;

// The order is that of the table's columns; changing it without moving the columns would compare
// each event with another's result. The size also sets the length of each row.
constexpr std::array Events = {E::Opened,   E::TurnBegan,  E::TurnEnded,  E::TurnHeldBack,
                               E::Relieved, E::PeerClosed, E::Overflowed, E::End};

// Used only in failure messages. The switch has no default, so a compiler can warn about a state
// without a name.
const char *name(S state)
{
    switch (state) {
    case S::Unopened:
        return "Unopened";
    case S::Waiting:
        return "Waiting";
    case S::Serving:
        return "Serving";
    case S::HeldBack:
        return "HeldBack";
    case S::Draining:
        return "Draining";
    case S::DrainingServing:
        return "DrainingServing";
    case S::Overflowed:
        return "Overflowed";
    case S::OverflowedServing:
        return "OverflowedServing";
    case S::Ending:
        return "Ending";
    case S::Ended:
        return "Ended";
    }
    return "?";
}

} // namespace

// Each row is a state, and the state that each event leads to from it, in the order of Events.
TEST(ConnectionState, FollowsEveryEventFromEveryStateAsTheTableSays)
{
    const struct
    {
        S state;
        // Ending outside a turn leads straight to Ended, but from Serving it leads to Ending, and
        // only TurnEnded or TurnHeldBack completes it. An overflow during a turn is kept after it,
        // whereas PeerClosed during Serving changes nothing.
        std::array<S, Events.size()> next;
        bool inTurn;
        // Ending is both in a turn and ended: its command is still running, but nothing more is to
        // be served.
        bool ended;
    } rows[] = {
        // clang-format off
        //                      Opened               TurnBegan            TurnEnded      TurnHeldBack   Relieved             PeerClosed           Overflowed           End           in turn ended
        {S::Unopened,          {S::Waiting,          S::Unopened,         S::Unopened,   S::Unopened,   S::Unopened,         S::Unopened,         S::Unopened,         S::Ended},  false,  false},
        {S::Waiting,           {S::Waiting,          S::Serving,          S::Waiting,    S::Waiting,    S::Waiting,          S::Draining,         S::Overflowed,       S::Ended},  false,  false},
        {S::Serving,           {S::Serving,          S::Serving,          S::Waiting,    S::HeldBack,   S::Serving,          S::Serving,          S::OverflowedServing, S::Ending}, true,   false},
        {S::HeldBack,          {S::HeldBack,         S::Serving,          S::HeldBack,   S::HeldBack,   S::Waiting,          S::Draining,         S::Overflowed,       S::Ended},  false,  false},
        {S::Draining,          {S::Draining,         S::DrainingServing,  S::Draining,   S::Draining,   S::Draining,         S::Draining,         S::Overflowed,       S::Ended},  false,  false},
        {S::DrainingServing,   {S::DrainingServing,  S::DrainingServing,  S::Draining,   S::Draining,   S::DrainingServing,  S::DrainingServing,  S::OverflowedServing, S::Ending}, true,   false},
        {S::Overflowed,        {S::Overflowed,       S::OverflowedServing, S::Overflowed, S::Overflowed, S::Overflowed,       S::Overflowed,       S::Overflowed,       S::Ended},  false,  false},
        {S::OverflowedServing, {S::OverflowedServing, S::OverflowedServing, S::Overflowed, S::Overflowed, S::OverflowedServing, S::OverflowedServing, S::OverflowedServing, S::Ending}, true, false},
        {S::Ending,            {S::Ending,           S::Ending,           S::Ended,      S::Ended,      S::Ending,           S::Ending,           S::Ending,           S::Ending}, true,   true},
        {S::Ended,             {S::Ended,            S::Ended,            S::Ended,      S::Ended,      S::Ended,            S::Ended,            S::Ended,            S::Ended},  false,  true},
        // clang-format on
    };
    // Relies on Ended being the last state. It checks the number of rows, not that each state has
    // its own.
    static_assert(std::size(rows) == int(S::Ended) + 1, "a row for every state");

    for (const auto &row : rows) {
        for (size_t event = 0; event < Events.size(); ++event) {
            const S next = nextConnectionState(row.state, Events.at(event));
            // The event is printed as its index in Events, so 5 means PeerClosed.
            EXPECT_EQ(next, row.next.at(event))
                << "from " << name(row.state) << " by event " << event << " to " << name(next);
        }
        EXPECT_EQ(isInTurn(row.state), row.inTurn) << name(row.state);
        EXPECT_EQ(isEnded(row.state), row.ended) << name(row.state);
    }
}
