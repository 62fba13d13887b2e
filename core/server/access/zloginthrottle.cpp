/*
 * Keeps a failure count and a running timer for each address and turns the count into a delay.
 * failures() treats an expired record as absent, so the other methods need no expiry check of
 * their own before using a count.
 */
#include "core/server/access/zloginthrottle.h"

#include <algorithm>

int ZLoginThrottle::failures(const QString &address) const
{
    const auto record = m_records.constFind(address);
    if (record == m_records.cend() || record->sinceLast.hasExpired(ForgetAfterMs))
        return 0;
    return record->failures;
}

int ZLoginThrottle::delayMs(const QString &address) const
{
    const int count = failures(address);
    if (count == 0)
        return 0;
    // Doubling from the first delay, without overflowing on the way to the maximum.
    qint64 delay = FirstDelayMs;
    // Four failures double 100 three times, to 800 ms; eight reach 12800, which is cut to 10000.
    for (int i = 1; i < count && delay < MaximumDelayMs; ++i)
        delay *= 2;
    return int(std::min<qint64>(delay, MaximumDelayMs));
}

void ZLoginThrottle::failed(const QString &address)
{
    // Read before the record is touched: after expiry this is 0, so counting restarts at 1.
    const int count = failures(address);
    Record &record = m_records[address];
    record.failures = count + 1;
    record.sinceLast.start();
    if (m_records.size() > MaximumAddresses)
        forgetOld();
}

void ZLoginThrottle::succeeded(const QString &address)
{
    m_records.remove(address);
}

void ZLoginThrottle::forgetOld()
{
    for (auto it = m_records.begin(); it != m_records.end();)
        it = it->sinceLast.hasExpired(ForgetAfterMs) ? m_records.erase(it) : std::next(it);
    while (m_records.size() > MaximumAddresses) {
        const auto oldest = std::max_element(m_records.begin(), m_records.end(), [](const Record &a, const Record &b) {
            return a.sinceLast.elapsed() < b.sinceLast.elapsed();
        });
        m_records.erase(oldest);
    }
}
