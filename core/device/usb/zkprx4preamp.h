#pragma once

#include "core/device/usb/zmarviloxchipinformation.h"
#include "core/types/zcalibrationdata.h"
#include "core/zmarviloxglobal.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QIODevice;

/// The USB broadband preamplifier, which carries its own gain calibration in a memory chip.
class ZMARVILOX_EXPORT ZKPRX4Preamp : public QObject
{
    Q_OBJECT

public:
    /// Adopts a \a device without a parent. Only a ZFtdiChip can be read.
    explicit ZKPRX4Preamp(QObject *parent = nullptr, QIODevice *device = nullptr);
    /// The preamplifier at the position of \a info, as a scan found it.
    explicit ZKPRX4Preamp(const ZMarviloxChipInformation &info, QObject *parent = nullptr);
    /// Closes the I/O device.
    ~ZKPRX4Preamp() override;

    ZMarviloxChipInformation chipinfo() const;

    /// The gain table in what init() has read. Of a damaged or cut memory it holds the complete
    /// points, which may be none.
    ZCalibrationData calTable() const;
    /// The same for a memory image \a memory, which need not have come from a chip.
    static ZCalibrationData calTable(const QByteArray &memory);

    /// The big-endian number at \a position. Bytes outside \a data count as 0.
    static quint16 readUInt16(const QByteArray &data, int position);
    static quint32 readUInt32(const QByteArray &data, int position);

public slots:
    /// Opens the chip and reads the memory byte by byte, which blocks for several seconds. True if
    /// all of it came.
    bool init();

private:
    QPointer<QIODevice> m_io;
    QByteArray m_memory;
    ZMarviloxChipInformation m_chipInfo;
};
