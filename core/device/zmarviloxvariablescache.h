#pragma once

#include "core/device/zmarviloxinterface.h"
#include "core/device/zvariables.h"
#include "core/types/zfrequency.h"
#include "core/zmarviloxglobal.h"

#include <QMap>
#include <QObject>
#include <QSet>

/// The last known value of each variable of one device; see ZMarviloxDevice::cache().
///
/// The cache follows the device's variableRead() and variableWritten() signals and asks the device
/// for what it does not know. A write to start, stop, centre or span drops those of the other
/// three that it makes stale.
class ZMARVILOX_EXPORT ZMarviloxVariablesCache : public QObject, public ZMarviloxInterface
{
    Q_OBJECT

public:
    explicit ZMarviloxVariablesCache(QObject *parent = nullptr);

    /// The cached value. Without one the device is asked, once, and the result is
    /// UnknownVariableValue until it has answered. A failed read is cached as that value too.
    float value(vid_t vid) const;

    /// value() as a frequency. The two bandwidths are looked up in the device's lists and are 0 Hz
    /// while unknown; any other unknown frequency is negative.
    ZFrequency frequency(vid_t vid) const;
    /// Whether value() of a bandwidth is a position in the device's list of them, which frequency() looks up; true for
    /// the other variables. A recording may hold a garbled one (40 for 4), which would read as 0 Hz.
    bool isListedBandwidth(vid_t vid) const;

    /// Whether a value is cached. Never asks the device.
    bool hasValue(vid_t vid) const;

    /// For a device that will not answer the read of \a vid any more: value() asks again.
    void cancelQuery(vid_t vid);

    /// Grows with every value stored or forgotten and every query cancelled, so that what is derived from the
    /// values can tell that it may be stale.
    quint64 changeCount() const { return m_changeCount; }

public slots:
    /// Forgets all values and all unanswered queries.
    void clear();

    /// Forgets the value of \a vid, silently.
    void invalidate(vid_t vid);

signals:
    /// \a previousValue is UnknownVariableValue when none was cached.
    void variableChanged(vid_t vid, float previousValue, float currentValue);

protected slots:
    void variableWritten(vid_t vid, float value);
    void variableRead(vid_t vid, float value);

protected:
    void deviceChanged(ZMarviloxDevice *previous, ZMarviloxDevice *current) override;

private:
    float cachedValue(vid_t vid) const;
    void store(vid_t vid, float value);
    void dropStaleRange(vid_t vid, float written);

    QMap<vid_t, float> m_values;
    mutable QSet<vid_t> m_pending;
    quint64 m_changeCount = 0;
};
