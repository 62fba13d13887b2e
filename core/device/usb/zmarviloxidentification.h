#pragma once

#include "core/device/zmarviloxtypes.h"
#include "core/device/zvariables.h"
#include "core/zmarviloxglobal.h"

#include <QObject>
#include <QPointer>

class QEventLoop;
class QIODevice;
class ZGenericMarviloxDevice;

/// Tells the family of an analyser that is open already, without changing the device's type.
class ZMARVILOX_EXPORT ZMarviloxIdentification : public QObject
{
    Q_OBJECT

public:
    /// Creates a device of its own on \a io, which blocks for the handshake. The device adopts an
    /// \a io without a parent.
    explicit ZMarviloxIdentification(QIODevice *io, QObject *parent = nullptr);
    /// Borrows \a device.
    explicit ZMarviloxIdentification(ZGenericMarviloxDevice *device, QObject *parent = nullptr);

    /// NF, HF or HFV4 by the variables that the analyser answers. Runs the event loop for up to two
    /// seconds; Unknown if no answer comes, or if another variable is read meanwhile.
    MarviloxDeviceType identifyByVariable();

    /// NF, HF or HFV4 by the chip's product id and description; Any for a classic analyser whose
    /// description names no family, and Unknown for every other chip.
    MarviloxDeviceType identifyByInfo() const;

private slots:
    void variableRead(vid_t vid, float value);

private:
    void conclude(MarviloxDeviceType type);

    QPointer<ZGenericMarviloxDevice> m_device;
    QEventLoop *const m_loop;
    MarviloxDeviceType m_type = MarviloxDeviceType::Unknown;
    bool m_probing = false;
};
