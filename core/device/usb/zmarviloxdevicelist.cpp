/*
 * Chooses which chips of a scan are accepted and what kind each one is. productIds() names the ids
 * to look for. accept() then classifies a chip, drops unclassified B channels and asks the filter
 * for the final word. The filter judges by id and description itself and does not use the kind.
 */
#include "core/device/usb/zmarviloxdevicelist.h"

#include "core/device/zmakerconstants.h"

using namespace MakerConstants;

namespace {

using Chip = ZMarviloxChipInformation;

bool isChannelA(const Chip &chip)
{
    return chip.description.endsWith(QLatin1String(" A"));
}

bool isChannelB(const Chip &chip)
{
    return chip.description.endsWith(QLatin1String(" B"));
}

bool isNamedPreamp(const Chip &chip)
{
    return chip.description.startsWith(QLatin1String("Preamp"));
}

// The first match wins, so the order matters: a chip with the V4 id described as "Marvilox V5" is
// an Analyser, not a V5Analyser.
Chip::Kind classify(const Chip &chip)
{
    const UsbPid pid = chip.productId;
    const QString &description = chip.description;
    if ((pid == ClassicAnalyserPid || pid == V4AnalyserPid)
        && description.contains(QLatin1String("marvilox"), Qt::CaseInsensitive))
        return Chip::Analyser;
    if (pid == V5AnalyserPid || description.contains(QLatin1String("V5")))
        return Chip::V5Analyser;
    // Channel B of a dual-channel preamplifier stays unclassified, by which accept() drops it, so
    // the device appears once.
    if (isNamedPreamp(chip) && (pid == PreampPid || (pid == DualChannelPreampPid && isChannelA(chip))))
        return Chip::Preamplifier;
    if (pid == GpsLoggerPid && description.contains(QLatin1String("GPS")) && isChannelA(chip))
        return Chip::GpsLogger;
    return Chip::Unclassified;
}

} // namespace

ZMarviloxDeviceFilter::ZMarviloxDeviceFilter(bool acceptAnalysers, bool acceptPreamps, bool acceptGpsLoggers,
                                             bool invert)
    : m_acceptAnalysers(acceptAnalysers)
    , m_acceptPreamps(acceptPreamps)
    , m_acceptGpsLoggers(acceptGpsLoggers)
    , m_invert(invert)
{
}

ZMarviloxDeviceFilter::~ZMarviloxDeviceFilter() = default;

bool ZMarviloxDeviceFilter::checkDevice(const ZMarviloxChipInformation &chip) const
{
    const UsbPid pid = chip.productId;
    const bool isGpsLogger = pid == GpsLoggerPid && isChannelA(chip);
    const bool isPreamp = ((pid == DualChannelPreampPid || isNamedPreamp(chip)) && isChannelA(chip))
                       || (pid == PreampPid && isNamedPreamp(chip));
    const bool refused = (pid == V4AnalyserPid && !m_acceptAnalysers) || (isPreamp && !m_acceptPreamps)
                      || (isGpsLogger && !m_acceptGpsLoggers);
    // An inverted filter accepts just what the plain one refuses. If only preamplifiers are
    // switched off, inverting lets only them through.
    return m_invert ? refused : !refused;
}

QList<unsigned> ZMarviloxDeviceFilter::productIds() const
{
    QList<unsigned> pids;
    if (!m_invert)
        pids << ClassicAnalyserPid << V5AnalyserPid;
    // The comparison acts as an exclusive or. With preamplifiers off, the others on and inversion
    // on, only the two preamplifier ids remain, which agrees with checkDevice().
    if (m_acceptAnalysers != m_invert)
        pids << V4AnalyserPid;
    if (m_acceptGpsLoggers != m_invert)
        pids << GpsLoggerPid;
    if (m_acceptPreamps != m_invert)
        pids << DualChannelPreampPid << PreampPid;
    return pids;
}

ZMarviloxDeviceList::ZMarviloxDeviceList(QObject *parent)
    : ZFtdiChipList(QThread::LowPriority, parent)
    , m_filter(std::make_unique<ZMarviloxDeviceFilter>())
{
}

void ZMarviloxDeviceList::setDeviceFilter(ZMarviloxDeviceFilter *filter)
{
    // Takes ownership and deletes the filter before. Setting the same one again must do nothing,
    // or reset() would delete it and keep the dangling pointer. With null, accept() skips the
    // filter and productIds() is empty.
    if (filter != m_filter.get())
        m_filter.reset(filter);
}

void ZMarviloxDeviceList::setStopAtFirstMatch(bool stop)
{
    m_stopAtFirstMatch = stop;
}

QList<unsigned> ZMarviloxDeviceList::productIds() const
{
    return m_filter ? m_filter->productIds() : QList<unsigned>();
}

bool ZMarviloxDeviceList::accept(ZMarviloxChipInformation &chip)
{
    // Written into the caller's chip before any decision, so even a refused one has its kind set.
    chip.kind = classify(chip);
    if (chip.kind == Chip::Unclassified && isChannelB(chip))
        return false;
    if (m_filter && !m_filter->checkDevice(chip))
        return false;
    // Reached only by accepted chips, so a refused one never ends the scan.
    if (m_stopAtFirstMatch)
        stopScan();
    return true;
}

#include "moc_zmarviloxdevicelist.cpp"
