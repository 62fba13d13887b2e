#include "core/server/zservedsweeps_p.h"

#include "core/network/ztcpprotocols.h"
#include "core/processing/zsweepprocessor.h"

void ZServedSweeps::take(const ZSweep &sweep, const ZSweepProcessor &source)
{
    m_finished = sweep;
    m_package.clear();

    const auto copyOf = [&source](const ZSweep &trace) {
        const bool unsuppressed = source.peakSuppression() == ZSweepProcessor::SuppressionDisabled;
        return unsuppressed ? source.applyPeakSuppressionOnSweep(trace) : trace;
    };
    m_current = copyOf(sweep);
    m_maximum = copyOf(source.trace(ZTrace::Maximum));
    m_minimum = copyOf(source.trace(ZTrace::Minimum));
    m_average = copyOf(source.trace(ZTrace::Average));

    // Without a point above the base level the peak is unset. Its 0 would hide every real level in dBm. An infinite
    // level from a damaged recording is none that the peak takes, so the levels measured beside it still count.
    const ZMeasurementValue peak = m_current.maximum();
    if (peak.isUnset())
        return;
    // A level in another unit, as after a change of the sensor from the electric to the magnetic field, is none that
    // the record could be compared with or named in: the record begins anew with that sweep.
    if (m_maximumRecord.time.isValid() && peak.unit != m_maximumRecord.unit)
        resetMaximum(QDateTime::currentDateTime());
    if (peak.value > m_maximumRecord.level) {
        m_maximumRecord.frequency = peak.frequency;
        m_maximumRecord.level = peak.value;
        m_maximumRecord.unit = peak.unit;
        m_maximumRecord.time = QDateTime::currentDateTime();
    }
}

ZSweep ZServedSweeps::trace(ZTrace::Id id) const
{
    switch (id) {
    case ZTrace::Maximum:
        return m_maximum;
    case ZTrace::Minimum:
        return m_minimum;
    case ZTrace::Average:
        return m_average;
    default:
        return m_current;
    }
}

QByteArray ZServedSweeps::package(int chipNumber, ZFrequency::Unit unit)
{
    if (m_package.isEmpty())
        m_package =
            ZTcpProtocols::sweepDataBytes(chipNumber, m_finished, QLatin1String(ZTcpPackage::DataVersion), unit);
    return m_package;
}

void ZServedSweeps::resetMaximum(const QDateTime &time)
{
    m_maximumRecord = {};
    m_maximumRecord.resetTime = time;
}
