#pragma once

#include "core/recording/tdr/ztdrcontent_p.h"
#include "core/recording/tdr/ztdrformat_p.h"
#include "core/recording/tdr/ztdrskimmer_p.h"
#include "core/recording/tdr/ztdrsweepreader_p.h"

#include <QCache>
#include <QDomDocument>
#include <QIODevice>
#include <QPointer>
#include <QXmlStreamReader>

#include <memory>
#include <optional>

class ZTdrSettingsReader;

/**
 * Reads a recording of any size: the settings at once, the sweeps on demand. Input counts up to its first fault:
 * the settings and the complete sweeps before it.
 */
class ZTdrStreamReader
{
public:
    explicit ZTdrStreamReader(QIODevice *device);

    /**
     * Goes through the document once, reading its settings and counting its sweeps. The sweeps of a sequential
     * device cannot be read later, so they are part of the result and not counted. The result's fault says where
     * the input ended early.
     */
    ZTdrContent scan();
    /// False if the input does not even begin like XML; xml() then holds the error.
    bool foundElement() const { return m_foundRoot; }
    const QXmlStreamReader &xml() const { return m_xml; }

    int sweepCount() const { return m_sweepCount; }
    ZSweep sweepAt(int index);
    /// Of the sweeps read so far.
    ZTdrDocument::ReadDamage damage() const { return m_sweeps.damage(); }

private:
    bool advanceToSweep(ZTdrSettingsReader *settings = nullptr);
    bool readSettings(ZTdrSettingsReader &settings);
    int countNestedSweeps();
    void resetStream();
    /// The sweep at whose start tag the stream stands, followed by the sweeps inside it; none at a fault.
    QList<ZSweep> readCurrentSweeps();
    /// Reads the sweeps at whose start tag the stream stands into the cache; the one at @p wanted if among them.
    std::optional<ZSweep> addCurrentStreamSweeps(int wanted);

    QPointer<QIODevice> m_device;
    std::unique_ptr<ZTdrSkimmer> m_input; ///< What m_xml reads.
    QXmlStreamReader m_xml;
    QCache<int, ZSweep> m_cache;
    ZTdrFormat::SweepReader m_sweeps;
    QDomDocument m_sweepTree; ///< Holds the sweep being read.
    int m_position = 0;       ///< The index of the next sweep in the stream.
    int m_sweepCount = 0;
    bool m_foundRoot = false;
};
