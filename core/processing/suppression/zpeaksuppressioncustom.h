#pragma once

#include "core/device/zmarviloxtypes.h"
#include "core/processing/suppression/zpeaksuppression.h"
#include "core/processing/suppression/zspurwindow.h"
#include "core/types/zsweep.h"

#include <QMap>
#include <QPair>
#include <QStringList>
#include <QVector>

#include <optional>

class QDomElement;
class QIODevice;
class ZMarviloxDevice;

/// Suppresses the spurs that an XML file lists for each device class, sensor and resolution bandwidth:
///
///     <PeakSuppression>
///       <DeviceConfig class="hf">
///         <Resolution frequency="1 MHz">
///           <Suppress frequency="935 MHz" width="2 MHz" maxPeak="20"/>
///           <SuppressSequence start="100 MHz" stop="1 GHz" step="100 MHz" width="2 MHz" maxPeak="30"/>
///         </Resolution>
///       </DeviceConfig>
///     </PeakSuppression>
///
/// The class is "hf" (the default), "nf" or a text ending in "v4". The optional attribute "sensor" counts by its first
/// letter: magnetic, static, electric or analog. Numbers that are missing or unreadable are 0.
class ZMARVILOX_EXPORT ZPeakSuppressionCustom : public ZPeakSuppression
{
public:
    /// The sensor code of a configuration that holds for all sensors.
    static constexpr int AnySensor = -1;
    /// A sequence that would take one bandwidth's list beyond this is skipped; its step most likely lacks the unit.
    static constexpr int MaxPointsPerList = 1'000'000;

    struct SuppressionPoint
    {
        ZFrequency frequency; ///< The centre of the window.
        ZFrequency width;     ///< The full width of the window.
        float maxPeak = 0.0f; ///< The height above the noise, in the unit of the values, beyond which a peak is real.

        bool operator<(const SuppressionPoint &other) const { return frequency < other.frequency; }
    };

    /// Sorted by frequency.
    using Points = QVector<SuppressionPoint>;
    /// By resolution bandwidth.
    using DeviceConfig = QMap<ZFrequency, Points>;
    /// Device class and sensor code.
    using ConfigKey = QPair<MarviloxDeviceType, int>;
    using Configurations = QMap<ConfigKey, DeviceConfig>;

    /// Reads the configurations from \a device, which may be null.
    ZPeakSuppressionCustom(ZSweepProcessor *processor, QIODevice *device);
    /// A copy has the same configurations and processor, and starts afresh.
    ZPeakSuppressionCustom(const ZPeakSuppressionCustom &other);
    ZPeakSuppressionCustom &operator=(const ZPeakSuppressionCustom &other);

    /// Replaces the configurations by those read from the open \a device and tells whether there are any. A null
    /// device or a text that is not XML gives false and leaves them as they were.
    bool reloadFromFile(QIODevice *device);
    bool isEmpty() const { return m_configurations.isEmpty(); }

    /// What of the file at \a path is read other than written, a text for each beginning with its line: an element or
    /// attribute whose name is a slip of one that the file has, which is left out, a frequency that is no plain one, or
    /// a maxPeak that is no number, which is read as 0. A spur so lost would be shown as a signal, and one placed
    /// elsewhere could hide a real signal. Empty for a file that is missing or is no XML.
    static QStringList slipsInFile(const QString &path);

    static Configurations parseConfig(const QDomElement &root);
    static DeviceConfig parseDeviceConfig(const QDomElement &deviceConfig);
    static Points parseRbwConfig(const QDomElement &resolution);

    /// Chooses the configuration that updateData() and examine() use for the processor's device: "hf" before "v4", and
    /// one for all sensors before one for the device's own. When none fits, the choice stays as it was.
    void selectConfig();
    /// The resolution bandwidths at which the configuration that selectConfig() chooses for \a device lists spurs,
    /// rising; empty where none fits. At any other resolution nothing is suppressed.
    QList<ZFrequency> resolutionsFor(const ZMarviloxDevice &device) const;

    /// Also returns to the DefaultSignalFactor, as it does by itself between any two spurs.
    void reset() override;

    /// A copy of \a sweep without the spurs listed for exactly this \a type, \a sensor and \a rbw. The live
    /// suppression is not disturbed.
    ZSweep processSweep(const ZSweep &sweep, const ZFrequency &rbw, MarviloxDeviceType type, int sensor,
                        float zeroLevel) const;

protected:
    void suppress(ZMeasurementValue &value) override;

private:
    void useList(const ZFrequency &rbw, const Points &points);
    const SuppressionPoint *pointFor(const ZFrequency &frequency) const;
    template <typename WriteBack>
    bool examineAt(const ZMeasurementValue &value, int position, const ZFrequency &span, WriteBack writeBack);
    double noise(int sensor, double zeroLevel);

    Configurations m_configurations;
    std::optional<ConfigKey> m_selected;

    /// The list in use, the bandwidth that it is for, and half the width of its widest window.
    std::optional<ZFrequency> m_listRbw;
    Points m_list;
    ZFrequency m_listReach;

    ZFrequency m_lastFrequency;
    ZSpurWindow m_window{0.0};
};
