#pragma once

// How a "Sweep" element becomes a sweep, for both readers, so that a recording gives the same sweeps whatever its
// size. Each reader only gathers the element's parts, the whole reader from its tree and the streaming reader from
// its XML, both as the tree holds them; what the parts mean is decided once, here.

#include "core/recording/tdr/ztdrcontent_p.h"
#include "core/recording/tdr/ztdrformat_p.h"
#include "core/types/zsweep.h"

#include <QString>
#include <QVector>
#include <QXmlStreamReader>

#include <utility>

class QDomElement;

namespace ZTdrFormat {

/// A child element of a sweep.
struct SweepPart
{
    QString name;
    /// The text of the element and of all elements inside it, in order, without the pieces that are only blank:
    /// what QDomElement::text() gives for the tree that ZTdrTree::appendContent() builds.
    QString text;
    QString count; ///< The "count" attribute; null without one.
    QString unit;  ///< The "unit" attribute; null without one.
    /// The names and texts of the element's own child elements, in order.
    QVector<std::pair<QString, QString>> children;
};

/// The child elements of a sweep, in order.
using SweepElement = QVector<SweepPart>;

/// The parts of @p sweep, an element of a tree that ZTdrTree::appendContent() built.
SweepElement sweepElement(const QDomElement &sweep);

/**
 * Reads the element at whose start tag @p xml stands, a sweep, to its end tag: its parts, followed by those of each
 * sweep inside it, in document order as the whole reader finds them. Empty if @p xml meets a fault on the way; a
 * fault is also raised for sweeps nested deeper than ZDomUtil::MaxNestingDepth.
 */
QVector<SweepElement> readSweepElements(QXmlStreamReader &xml);

/**
 * Passes over the element at whose start tag @p xml stands, a sweep, and returns the number of sweeps it holds with
 * itself, as readSweepElements() would read them: 0 if @p xml meets a fault.
 */
int skipSweepElement(QXmlStreamReader &xml);

/**
 * Makes sweeps of the sweep elements of one recording, handed over in document order from its start. The first
 * part of each name counts and the others are ignored. A list is taken as far as its items go, whatever its "count"
 * says. A sweep without "Frequencies" or "AntennaGain" goes by the last list that was read, and the time stamps of
 * the points lie on one running time line.
 */
class SweepReader
{
public:
    /// Reads the times in the zone of @p content.
    void adopt(const ZTdrContent &content) { m_clock.adopt(content); }
    /// Begins the recording again.
    void rewind();

    ZSweep read(const SweepElement &element);

private:
    void readLists(const SweepElement &element);

    ListsInForce m_lists;
    SweepClock m_clock;
    quint32 m_timestamp = 0;
};

} // namespace ZTdrFormat
