#pragma once

#include "core/device/zvariables.h"
#include "core/zmarviloxglobal.h"

#include <QEventLoop>
#include <QList>

#include <optional>

/// A blocking read in progress.
struct GetVarWaitToken
{
    explicit GetVarWaitToken(vid_t vid)
        : vid(vid)
    {
    }

    vid_t vid;
    float value = UnknownVariableValue;
    QEventLoop loop;
};

/// A set request that is not answered yet.
struct PendingSet
{
    vid_t vid;
    float value;      ///< As sent.
    bool wasSweeping; ///< The state to return to if a write of SV::UsbMeasurementData is refused.
};

/// The variable requests that the analyser has not answered yet, and the blocking reads that wait
/// for them.
///
/// The analyser's replies name no variable: each answers the oldest request of its kind. The
/// emulator's replies name theirs.
class ZMARVILOX_EXPORT ZVariableRequests
{
public:
    bool isReading(vid_t vid) const;
    void addRead(vid_t vid);
    /// The read that the next reply answers; none when no read is unanswered.
    std::optional<vid_t> takeOldestRead();
    /// Whether a read of \a vid was unanswered; it is answered now.
    bool takeRead(vid_t vid);

    /// The token waits until answerWaits() for its variable, and must be removed before it dies.
    void addWait(GetVarWaitToken *token);
    void removeWait(GetVarWaitToken *token);
    /// Gives \a value to every blocking read of \a vid and ends its wait.
    void answerWaits(vid_t vid, float value);

    int unansweredWrites() const;
    void addWrite(const PendingSet &request);
    std::optional<PendingSet> takeOldestWrite();
    /// Whether a write of \a value to \a vid was unanswered; it is answered now. NaN matches NaN.
    bool takeWrite(vid_t vid, float value);

    /// Hands the state to return to from a refused switch of the sweep on to the next such switch
    /// under way, which decides the state now. False when there is none.
    bool passOnSweepState(const PendingSet &refused);

    /// Forgets every unanswered request, and gives the reads among them. Blocking reads go on waiting.
    QList<vid_t> clear();

private:
    QList<vid_t> m_reads;
    QList<PendingSet> m_writes;
    QList<GetVarWaitToken *> m_waits;
};
