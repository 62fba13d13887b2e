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
#include <mutex>
#include <optional>

class ZTdrSettingsReader;

/**
 * Reads a recording of any size: the settings at once, the sweeps on demand. Input counts up to its first fault:
 * the settings and the complete sweeps before it.
 *
 * Where it is set to read ahead, while the sweeps are asked for in order, as a replay plays them, the sweeps after the
 * last one asked for are read on a thread of its own, a bounded number of levels ahead, so that reading and playing no
 * longer take turns. Only the caller's thread reads the device, which its owner may delete at any time: it hands the
 * bytes over, a bounded amount ahead, whenever a sweep is asked for. Any other order stops the reading ahead after the
 * sweep it is reading and goes on as before; the sweeps read ahead are kept in the cache.
 */
class ZTdrStreamReader
{
public:
    explicit ZTdrStreamReader(QIODevice *device);
    ~ZTdrStreamReader();
    ZTdrStreamReader(const ZTdrStreamReader &) = delete;
    ZTdrStreamReader &operator=(const ZTdrStreamReader &) = delete;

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
    /// Off at first.
    void setReadsAhead(bool readsAhead);
    /// Of the sweeps that sweepAt() has reached so far.
    ZTdrDocument::ReadDamage damage() const;

private:
    class Feed;
    struct ReadAhead;
    struct Cached;

    bool advanceToSweep(ZTdrSettingsReader *settings = nullptr);
    bool readSettings(ZTdrSettingsReader &settings);
    int countNestedSweeps();
    void resetStream();
    /// The sweep at whose start tag the stream stands, followed by the sweeps inside it; none at a fault.
    QList<ZSweep> readCurrentSweeps();
    /// On a sequential device, the sweeps inside the settings sections read since the last call.
    QList<ZSweep> takeSectionSweeps();
    /// Reads the sweeps at whose start tag the stream stands into the cache; the one at @p wanted if among them.
    std::optional<ZSweep> addCurrentStreamSweeps(int wanted);
    /// Holds @p sweep in the cache under @p index.
    void keep(int index, const ZSweep &sweep);

    void startReadingAhead();
    /// Lets the thread end after the sweep it reads, and keeps what it read in the cache, so that the stream stands
    /// where it left it.
    void stopReadingAhead();
    /// What the thread does.
    void readAhead();
    /// Hands the thread bytes of the device until enough wait, or the device has no more.
    void feedReadAhead();
    /// Hands on the sweeps read ahead up to the one at @p wanted and gives that one; none if the stream ends before.
    std::optional<ZSweep> takeReadAhead(int wanted);

    QPointer<QIODevice> m_device;
    std::unique_ptr<Feed> m_feed;         ///< What m_input reads while sweeps are read.
    std::unique_ptr<ZTdrSkimmer> m_input; ///< What m_xml reads.
    QXmlStreamReader m_xml;
    QCache<int, Cached> m_cache;
    ZTdrFormat::SweepReader m_sweeps;
    QDomDocument m_sweepTree;         ///< Holds the sweep being read.
    QDomElement m_sweepHolder;        ///< Of m_sweepTree, the parent of the sweep being read.
    mutable std::mutex m_sweepsMutex; ///< Guards m_sweeps while the sweeps are read ahead.
    std::unique_ptr<ReadAhead> m_ahead;
    int m_position = 0; ///< The index of the next sweep in the stream.
    int m_reached = 0;  ///< The index after the last sweep that sweepAt() has reached.
    int m_sweepCount = 0;
    bool m_foundRoot = false;
    QString m_rootTag; ///< The name of the first element, which counts as the root.
    /// On a sequential device, how deep the stream stands inside an element that is no settings section: its sweeps
    /// are read as they come, as the scan of another device counts them, and its other elements are no head.
    int m_foreignDepth = 0;
    QString m_foreignTag; ///< On a sequential device, the outermost element that m_foreignDepth counts.
    /// On a sequential device, the sweeps that a settings section holds, as damage can put them there.
    QList<QDomElement> m_sectionSweeps;
    bool m_readsAhead = false;
};
