#pragma once

#include "core/processing/ztrace.h"
#include "core/server/ztcpserver.h"
#include "core/types/zsweep.h"
#include "core/zmarviloxglobal.h"

class ZSweepProcessor;

/// What the server keeps of the last finished sweep, and the highest point of all sweeps since a reset.
class ZMARVILOX_EXPORT ZServedSweeps
{
public:
    /// Takes \a sweep as \a source delivered it, and copies of the traces of \a source as the clients get them: with
    /// the peak suppression applied where the processor itself does not apply it.
    void take(const ZSweep &sweep, const ZSweepProcessor &source);

    /// The current sweep for every id that is not one of the other traces.
    ZSweep trace(ZTrace::Id id) const;
    /// The lines of the last sweep, put together on the first call after take().
    QByteArray package(int chipNumber, ZFrequency::Unit unit);

    ZTcpServer::MaximumRecord maximumRecord() const { return m_maximumRecord; }
    /// Forgets the highest point, and notes \a time as the time of the reset.
    void resetMaximum(const QDateTime &time);

private:
    ZSweep m_finished;
    QByteArray m_package;
    ZSweep m_current{ZSweep::NoGroup, ZSweep::TraceBaseLevel};
    ZSweep m_maximum = m_current;
    ZSweep m_minimum = m_current;
    ZSweep m_average = m_current;
    ZTcpServer::MaximumRecord m_maximumRecord;
};
