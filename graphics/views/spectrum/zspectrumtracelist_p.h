#pragma once

#include "core/util/zconnectiongroup.h"
#include "graphics/scene/traces/zspectrumprocessortrace.h"
#include "graphics/zgraphicsglobal.h"

#include <QList>
#include <QPen>

#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

/// The traces of a spectrum graph. The graph owns one processor trace for each id it shows, and offers some of them in
/// its legend: always the standard ones, the axis traces only while three axes are measured. The listed traces are
/// all that have a row in the legend, in its order, each with the connections that end when it leaves.
class ZGRAPHICS_EXPORT ZSpectrumTraceList
{
public:
    ZSpectrumTraceList() = default;

    /// The graph's own trace for \a id, offered from the start.
    ZSpectrumProcessorTrace *createOffered(int id, const QPen &pen);
    /// The graph's own trace for an axis, offered only by offerAxes().
    ZSpectrumProcessorTrace *createAxis(int id, const QPen &pen);

    const std::vector<std::unique_ptr<ZSpectrumProcessorTrace>> &own() const { return m_own; }
    /// Null for an id that the graph has no trace for.
    ZSpectrumProcessorTrace *ownById(int id) const;
    bool isOwn(const ZSpectrumTrace *trace) const;

    const QList<ZSpectrumProcessorTrace *> &offered() const { return m_offered; }
    /// Null unless the trace with this id is offered.
    ZSpectrumProcessorTrace *offeredById(int id) const;
    bool isOffered(const ZSpectrumTrace *trace) const;
    /// Offers the axis traces after the others, or none of them.
    void offerAxes(bool offered);
    /// Offers one trace after the others, unless it is offered.
    void offer(ZSpectrumProcessorTrace *trace);
    void withdraw(ZSpectrumProcessorTrace *trace);
    const QList<ZSpectrumProcessorTrace *> &axisTraces() const { return m_axes; }

    const QList<ZSpectrumTrace *> &listed() const { return m_listed; }
    bool isListed(const ZSpectrumTrace *trace) const;
    template <typename Trace>
    QList<Trace *> listedOfType() const;
    /// Appends \a trace with \a connections, which end when it leaves.
    void list(ZSpectrumTrace *trace, std::initializer_list<QMetaObject::Connection> connections = {});
    /// \a trace may be half destroyed.
    void unlist(ZSpectrumTrace *trace);
    void unlistAll();

    /// The listed traces that are not the graph's own, split by what a new binding does with them.
    struct Added
    {
        QList<ZSpectrumTrace *> kept;
        QList<ZSpectrumTrace *> dropped;
    };
    /// Trigger traces belong to the processor and are always dropped; the others are kept if \a keepAdded.
    Added sortAdded(bool keepAdded) const;

private:
    Q_DISABLE_COPY_MOVE(ZSpectrumTraceList)

    ZSpectrumProcessorTrace *create(int id, const QPen &pen);

    std::vector<std::unique_ptr<ZSpectrumProcessorTrace>> m_own;
    QList<ZSpectrumProcessorTrace *> m_offered;
    QList<ZSpectrumProcessorTrace *> m_axes;
    QList<ZSpectrumTrace *> m_listed;
    // Last, so that no own trace reports its destruction here.
    std::map<const ZSpectrumTrace *, ZConnectionGroup> m_connections;
};

template <typename Trace>
QList<Trace *> ZSpectrumTraceList::listedOfType() const
{
    QList<Trace *> matching;
    for (ZSpectrumTrace *trace : m_listed) {
        if (auto *typed = qobject_cast<Trace *>(trace))
            matching.append(typed);
    }
    return matching;
}
