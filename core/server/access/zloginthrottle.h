#pragma once

#include "core/zmarviloxglobal.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>

/**
 * Slows the logins of an address from which logins have failed, so that passwords cannot be tried at the speed of the
 * network: each failure doubles the wait before that address's next login is answered, up to MaximumDelayMs. The
 * wait is for the caller to keep, by a timer, so that no other client waits. A login that succeeds forgets the
 * failures, and so does a quarter of an hour without one.
 */
class ZMARVILOX_EXPORT ZLoginThrottle
{
public:
    static constexpr int FirstDelayMs = 100;
    static constexpr int MaximumDelayMs = 10'000;
    static constexpr qint64 ForgetAfterMs = 15 * 60 * 1000;
    /// The addresses remembered at most; beyond it, those that failed longest ago are forgotten first.
    static constexpr int MaximumAddresses = 4096;

    /// How long to wait before answering a login from \a address; 0 for one without recent failures.
    int delayMs(const QString &address) const;
    void failed(const QString &address);
    void succeeded(const QString &address);
    /// The failures of \a address that count.
    int failures(const QString &address) const;

private:
    struct Record
    {
        int failures = 0;
        QElapsedTimer sinceLast;
    };

    void forgetOld();

    QHash<QString, Record> m_records;
};
