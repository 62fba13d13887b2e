#pragma once

#include "core/device/usb/zftdichip.h"

#include <atomic>

/**
 * A chip with no USB device behind it: it answers the analyser protocol itself, so that ZGenericMarviloxDevice runs
 * without hardware.
 *
 * It plays a high-frequency analyser that sweeps from 100 to 500 MHz and measures noise around -80 dBm. It keeps the
 * variables and files written to it until it is closed. All chip settings succeed.
 *
 * A request that it cannot serve gets no reply; error() reports InvalidArguments for a wrong identification command,
 * InvalidParameter for the variable id 0 and OtherError for an unknown code. An incomplete request waits for its rest,
 * and is reported as InvalidArguments for as long as it does.
 */
class ZMARVILOX_EXPORT ZFtdiEmulator : public ZFtdiChip
{
    Q_OBJECT

public:
    /// Of @p info the index, the serial number and the two ids are used.
    explicit ZFtdiEmulator(const ZMarviloxChipInformation &info = {}, QObject *parent = nullptr);
    ~ZFtdiEmulator() override;

    bool open(OpenMode mode) override;
    /// Describes an analyser called "EMULATOR".
    bool getDeviceInfo(ZMarviloxChipInformation *info) override;
    bool purge(bool tx, bool rx) override;

private:
    std::atomic<bool> m_requestsPurged{false};
};
