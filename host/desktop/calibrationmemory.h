#pragma once

#include "core/util/zconnectiongroup.h"

#include <QPointer>
#include <QString>

class ZSweepProcessor;

/// Keeps the calibration tables and the manual offset that the user chose for each analyser over a restart, as the
/// graphs keep their limits and markers: a correction that is gone unseen changes every figure.
class CalibrationMemory
{
public:
    /**
     * Gives \a processor the tables and the offset last chosen for \a analyser, the label of its device, and
     * remembers each change from now on. A table that is no longer installed falls back to none; the result then
     * says so, and is empty otherwise. Null \a processor only stops following the one before.
     */
    QString follow(ZSweepProcessor *processor, const QString &analyser);

private:
    void remember() const;

    QPointer<ZSweepProcessor> m_processor;
    QString m_group;
    ZConnectionGroup m_connections;
};
