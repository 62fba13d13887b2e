/*
 * Keeps track of the traces that a graph owns, offers and lists. The owning vector holds the
 * objects on the heap, so the plain pointers in the offered and axis lists stay valid while it
 * grows. Listed traces may come from elsewhere; they are not deleted here, and leaving the list
 * merely ends their connections. Lookups walk the lists, by id or by address.
 */
#include "graphics/views/spectrum/zspectrumtracelist_p.h"

#include "graphics/scene/traces/zspectrumtriggertrace.h"

#include <algorithm>

ZSpectrumProcessorTrace *ZSpectrumTraceList::create(int id, const QPen &pen)
{
    ZSpectrumProcessorTrace *trace = m_own.emplace_back(std::make_unique<ZSpectrumProcessorTrace>(id)).get();
    trace->setLinePen(pen);
    return trace;
}

ZSpectrumProcessorTrace *ZSpectrumTraceList::createOffered(int id, const QPen &pen)
{
    ZSpectrumProcessorTrace *trace = create(id, pen);
    m_offered.append(trace);
    return trace;
}

ZSpectrumProcessorTrace *ZSpectrumTraceList::createAxis(int id, const QPen &pen)
{
    ZSpectrumProcessorTrace *trace = create(id, pen);
    m_axes.append(trace);
    return trace;
}

ZSpectrumProcessorTrace *ZSpectrumTraceList::ownById(int id) const
{
    const auto found =
        std::find_if(m_own.begin(), m_own.end(), [id](const auto &trace) { return trace->traceId() == id; });
    return found == m_own.end() ? nullptr : found->get();
}

// Compares addresses, not ids, so an added trace that shares an id with an own one is not taken
// for it.
bool ZSpectrumTraceList::isOwn(const ZSpectrumTrace *trace) const
{
    return std::any_of(m_own.begin(), m_own.end(), [trace](const auto &own) { return own.get() == trace; });
}

// A withdrawn trace is not found here, though ownById() still finds it.
ZSpectrumProcessorTrace *ZSpectrumTraceList::offeredById(int id) const
{
    const auto found = std::find_if(m_offered.begin(), m_offered.end(),
                                    [id](const ZSpectrumProcessorTrace *trace) { return trace->traceId() == id; });
    return found == m_offered.end() ? nullptr : *found;
}

bool ZSpectrumTraceList::isOffered(const ZSpectrumTrace *trace) const
{
    return std::find(m_offered.begin(), m_offered.end(), trace) != m_offered.end();
}

void ZSpectrumTraceList::offerAxes(bool offered)
{
    // Taken out in either case, so that a second call with true offers no axis trace twice.
    for (ZSpectrumProcessorTrace *trace : qAsConst(m_axes))
        m_offered.removeOne(trace);
    if (offered)
        m_offered.append(m_axes);
}

void ZSpectrumTraceList::offer(ZSpectrumProcessorTrace *trace)
{
    if (!isOffered(trace))
        m_offered.append(trace);
}

void ZSpectrumTraceList::withdraw(ZSpectrumProcessorTrace *trace)
{
    m_offered.removeOne(trace);
}

bool ZSpectrumTraceList::isListed(const ZSpectrumTrace *trace) const
{
    return std::find(m_listed.begin(), m_listed.end(), trace) != m_listed.end();
}

void ZSpectrumTraceList::list(ZSpectrumTrace *trace, std::initializer_list<QMetaObject::Connection> connections)
{
    // The trace must not be listed yet: a second call would append it again, while unlist() takes
    // out one entry.
    m_listed.append(trace);
    ZConnectionGroup &group = m_connections[trace];
    for (const QMetaObject::Connection &connection : connections)
        group << connection;
}

void ZSpectrumTraceList::unlist(ZSpectrumTrace *trace)
{
    // Both steps use the address alone and call nothing on the trace, whose destructor may be
    // running.
    m_listed.removeOne(trace);
    m_connections.erase(trace);
}

void ZSpectrumTraceList::unlistAll()
{
    m_listed.clear();
    m_connections.clear();
}

ZSpectrumTraceList::Added ZSpectrumTraceList::sortAdded(bool keepAdded) const
{
    // Sorts into new lists in the order of the legend and unlists nothing, so the caller can walk
    // the result while it calls unlist().
    Added added;
    for (ZSpectrumTrace *trace : m_listed) {
        if (!isOwn(trace))
            (keepAdded && !qobject_cast<ZSpectrumTriggerTrace *>(trace) ? added.kept : added.dropped).append(trace);
    }
    return added;
}
