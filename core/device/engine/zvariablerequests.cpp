/*
 * Keeps unanswered reads and writes in the order in which they were sent, so that a reply without
 * a name can be matched to the oldest request and one with a name to its own. Blocking reads are
 * listed apart as tokens, which belong to their callers.
 */
#include "core/device/engine/zvariablerequests_p.h"

#include <algorithm>
#include <cmath>
#include <utility>

bool ZVariableRequests::isReading(vid_t vid) const
{
    return m_reads.contains(vid);
}

void ZVariableRequests::addRead(vid_t vid)
{
    // Duplicates are kept: a variable requested twice needs two replies.
    m_reads.append(vid);
}

std::optional<vid_t> ZVariableRequests::takeOldestRead()
{
    if (m_reads.isEmpty())
        return std::nullopt;
    return m_reads.takeFirst();
}

bool ZVariableRequests::takeRead(vid_t vid)
{
    return m_reads.removeOne(vid);
}

void ZVariableRequests::addWait(GetVarWaitToken *token)
{
    m_waits.append(token);
}

void ZVariableRequests::removeWait(GetVarWaitToken *token)
{
    m_waits.removeOne(token);
}

void ZVariableRequests::answerWaits(vid_t vid, float value)
{
    // quit() merely tells the loop to end. The token stays listed until its owner removes it, so
    // the list does not change during this pass.
    for (GetVarWaitToken *token : qAsConst(m_waits)) {
        if (token->vid == vid) {
            token->value = value;
            token->loop.quit();
        }
    }
}

int ZVariableRequests::unansweredWrites() const
{
    return m_writes.size();
}

void ZVariableRequests::addWrite(const PendingSet &request)
{
    m_writes.append(request);
}

std::optional<PendingSet> ZVariableRequests::takeOldestWrite()
{
    if (m_writes.isEmpty())
        return std::nullopt;
    return m_writes.takeFirst();
}

bool ZVariableRequests::takeWrite(vid_t vid, float value)
{
    // The comparison is exact, so the value must be the one that was sent. NaN needs its own test
    // because it does not equal itself.
    const auto request = std::find_if(m_writes.begin(), m_writes.end(), [&](const PendingSet &pending) {
        return pending.vid == vid && (pending.value == value || (std::isnan(pending.value) && std::isnan(value)));
    });
    if (request == m_writes.end())
        return false;
    m_writes.erase(request);
    return true;
}

bool ZVariableRequests::passOnSweepState(const PendingSet &refused)
{
    // The refused request must have been taken out of the list before, or this search could find
    // it again and pass the state to itself.
    const auto later = std::find_if(m_writes.begin(), m_writes.end(),
                                    [](const PendingSet &pending) { return pending.vid == SV::UsbMeasurementData; });
    if (later == m_writes.end())
        return false;
    later->wasSweeping = refused.wasSweeping;
    return true;
}

QList<vid_t> ZVariableRequests::clear()
{
    m_writes.clear();
    return std::exchange(m_reads, {});
}
