#pragma once

/// Where a connection to the measurement server stands in its life. A turn serves some of the client's lines, and the
/// command of a line may run the event loop, so a state that can be reached during a turn has a form of its own for
/// it: the end of the turn decides what follows.
enum class ZConnectionState {
    Unopened,          ///< The socket has not yet taken the descriptor.
    Waiting,           ///< Open, and waiting for the client's lines.
    Serving,           ///< A turn is under way.
    HeldBack,          ///< The client's lines wait until its backlog shrinks.
    Draining,          ///< The client has closed its side; what it sent before is served, then the connection ends.
    DrainingServing,   ///< Draining, in a turn.
    Overflowed,        ///< The client does not read: nothing more is sent, and the end is on its way.
    OverflowedServing, ///< Overflowed, in a turn.
    Ending,            ///< Ended in a turn: the connection finishes when the turn returns.
    Ended,
};

/// What moves a connection from one state to the next.
enum class ZConnectionEvent {
    Opened,
    TurnBegan,
    TurnEnded,    ///< The turn has served what it could.
    TurnHeldBack, ///< The turn has stopped at a backlog that is too large.
    Relieved,     ///< The backlog has shrunk again.
    PeerClosed,
    Overflowed,
    End,
};

/// Whether a turn is under way: one of the client's lines may be running the event loop.
constexpr bool isInTurn(ZConnectionState state)
{
    return state == ZConnectionState::Serving || state == ZConnectionState::DrainingServing
        || state == ZConnectionState::OverflowedServing || state == ZConnectionState::Ending;
}

/// The state that \a event leads to from \a state. An event that does not apply there leaves the state as it is.
constexpr ZConnectionState nextConnectionState(ZConnectionState state, ZConnectionEvent event)
{
    using S = ZConnectionState;
    using E = ZConnectionEvent;
    switch (event) {
    case E::Opened:
        return state == S::Unopened ? S::Waiting : state;
    case E::TurnBegan:
        switch (state) {
        case S::Waiting:
        case S::HeldBack:
            return S::Serving;
        case S::Draining:
            return S::DrainingServing;
        case S::Overflowed:
            return S::OverflowedServing;
        default:
            return state;
        }
    case E::TurnEnded:
    case E::TurnHeldBack:
        switch (state) {
        case S::Serving:
            return event == E::TurnHeldBack ? S::HeldBack : S::Waiting;
        case S::DrainingServing:
            return S::Draining;
        case S::OverflowedServing:
            return S::Overflowed;
        case S::Ending:
            return S::Ended;
        default:
            return state;
        }
    case E::Relieved:
        return state == S::HeldBack ? S::Waiting : state;
    case E::PeerClosed:
        return state == S::Waiting || state == S::HeldBack ? S::Draining : state;
    case E::Overflowed:
        switch (state) {
        case S::Serving:
        case S::DrainingServing:
            return S::OverflowedServing;
        case S::Waiting:
        case S::HeldBack:
        case S::Draining:
            return S::Overflowed;
        default:
            return state;
        }
    case E::End:
        if (state == S::Ending || state == S::Ended)
            return state;
        return isInTurn(state) ? S::Ending : S::Ended;
    }
    return state;
}

constexpr bool isEnded(ZConnectionState state)
{
    return state == ZConnectionState::Ending || state == ZConnectionState::Ended;
}

constexpr bool isOverflowed(ZConnectionState state)
{
    return state == ZConnectionState::Overflowed || state == ZConnectionState::OverflowedServing;
}

constexpr bool isDraining(ZConnectionState state)
{
    return state == ZConnectionState::Draining || state == ZConnectionState::DrainingServing;
}
