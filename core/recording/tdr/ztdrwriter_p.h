#pragma once

#include "core/recording/tdr/ztdrcontent_p.h"

#include <QBuffer>
#include <QPointer>
#include <QXmlStreamWriter>

#include <optional>

/**
 * Writes the TDR format. The head, each sweep and the tail are put together in memory and reach the device in one
 * write each. After a write that failed nothing more is written, so a file never has a gap in the middle.
 * Without a device all operations do nothing.
 */
class ZTdrWriter
{
public:
    ZTdrWriter();

    void attach(QIODevice *device);
    bool isAttached() const { return m_device; }
    /// True if anything has been lost since attach().
    bool hasFailed() const { return m_failed; }

    void writeHead(const ZTdrContent &content);
    /// Whether a reader would get other frequencies or antenna gains than those of @p sweep unless they are written
    /// with it.
    bool needsLists(const ZSweep &sweep) const;
    void writeSweep(const ZSweep &sweep, bool withFrequencies, bool withAntennaGain);
    /// Writes the tail, if there is a start time, closes the open elements and detaches.
    void finish(const ZTdrContent &content);

private:
    using AppendItem = void (*)(QByteArray &, const ZMeasurementValue &);

    void writeDocumentSettings(const ZTdrContent &content);
    void writeDeviceSettings(const ZTdrContent &content);
    void writeProcessorSettings(const ZTdrContent &content);
    void writeList(QLatin1String tag, const ZSweep &sweep, AppendItem appendItem, std::optional<int> unit = {});
    void writeGeoData(const ZGeoData &record);
    void writeElement(const QString &tag, const QString &text);
    void writeElement(QLatin1String tag, QLatin1String attribute, const QString &value, const QString &text);
    void commit();

    QPointer<QIODevice> m_device;
    QBuffer m_pending;
    QXmlStreamWriter m_xml;
    std::optional<ZSweep> m_lastWithLists;
    bool m_failed = false;
};
