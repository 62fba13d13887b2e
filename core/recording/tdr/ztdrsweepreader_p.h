#pragma once

#include "core/recording/tdr/ztdrcontent_p.h"
#include "core/recording/tdr/ztdrformat_p.h"
#include "core/types/zsweep.h"

#include <QMap>

#include <limits>
#include <utility>

class QDomElement;

namespace ZTdrFormat {

/**
 * Makes sweeps of the "Sweep" elements of one recording, handed over in document order from its start. Both readers
 * hand it the elements as ZTdrTree::appendContent() builds them, the whole reader from its tree and the streaming
 * reader each in a small tree of its own, so that a recording gives the same sweeps whatever its size.
 *
 * Of the children with the same name the first counts, and in "GeoData" too; a sweep that holds one of its own twice
 * is told (firstChildTwice()). A list that disagrees with its own
 * "count" cannot be trusted, so no level is paired with a frequency by it. A sweep without "Frequencies" or
 * "AntennaGain" goes by the last list that was read, and the time stamps of the points lie on one running time line.
 */
class SweepReader
{
public:
    /// Reads the times in the zone of @p content.
    void adopt(const ZTdrContent &content) { m_clock.adopt(content); }
    /// Begins the recording again.
    void rewind();

    /// The sweep of @p element alone: a sweep inside it is one of its own, read after it.
    ZSweep read(const QDomElement &element);

    /// Of the sweeps read since the first, each counted once however often the recording was begun again; only those
    /// before the index @p end where it is given.
    ZTdrDocument::ReadDamage damage(int end = std::numeric_limits<int>::max()) const;

private:
    void readLists(const QDomElement &element);
    /// Keeps what was wrong with the sweep just read, and \a unreadGeoNumber, its first number of the GPS data that
    /// could not be read, where it is the first of the recording.
    void note(const SweepDamage &damage, const QString &unreadGeoNumber);

    ListsInForce m_lists;
    /// How the frequencies and the gains in force were written, where that damaged them (listWriting()).
    ListWriting m_frequenciesWriting = ListWriting::AsRead;
    ListWriting m_gainsWriting = ListWriting::AsRead;
    SweepClock m_clock;
    quint32 m_timestamp = 0;
    int m_index = 0;                  ///< Of the next sweep in the recording.
    QMap<int, SweepDamage> m_damaged; ///< By index; only the sweeps that were not whole.
    /// The index of the first sweep whose GPS data holds a number that could not be read, and that number by its name
    /// and text, once for the recording: a logger whose sensor garbles each of its readings would give every sweep one.
    std::pair<int, QString> m_firstUnreadGeoNumber{std::numeric_limits<int>::max(), QString()};
    /// The index of the first sweep that holds a child twice, and the child's name.
    std::pair<int, QString> m_firstChildTwice{std::numeric_limits<int>::max(), QString()};
};

} // namespace ZTdrFormat
