/*
 * Looks up a field limit for a frequency in tables of bands, one table per quantity and exposure,
 * and offers the result through ZLimit. The exposure selects a constant set of three tables in the
 * constructor, and the unit id selects which of the three value() and name() answer for. A lookup
 * walks its table from the highest band down, takes the first band that the frequency has reached
 * and evaluates that band's formula. Nothing changes after construction, so the calls may come in
 * any order.
 */
#include "core/processing/limits/zlimiticnirp.h"

#include "core/types/zunits.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>

namespace {

// The 64-bit type carries over to the products below: 30 * GHz is 30'000'000'000, beyond a 32-bit
// int.
constexpr qint64 Hz = 1;
constexpr qint64 kHz = 1'000;
constexpr qint64 MHz = 1'000'000;
constexpr qint64 GHz = 1'000'000'000;

constexpr qint64 LowestHertz = 1 * Hz;
constexpr qint64 HighestHertz = 30 * GHz;
constexpr double TeslaPerMicrotesla = 1e-6;

/// Whether a band includes its lower edge. It matters where a curve jumps.
enum Edge { Above, From };

/// How the reference level follows the frequency f within a band.
enum Slope { Flat, TimesRootF, OverRootF, OverF, OverFSquared };

// One stretch of a curve, which stores its lower edge alone. The upper edge follows from the band
// listed before it, so a band is right only in its place in the list.
struct Band
{
    Edge edge;
    qint64 edgeHertz;
    // Holds only together with unitOfF. With 250.0, OverF and kHz, 50 Hz is f = 0.05 and gives
    // 5000; with Hz the same factor would give 5.
    double factor;
    Slope slope = Flat;
    ZFrequency::Unit unitOfF = ZFrequency::Hz;

    ZFrequency lowerEdge() const { return {edgeHertz, ZFrequency::Hz}; }

    // An Above band leaves its edge to the band below. At exactly 400 MHz PublicE therefore gives
    // the 28.0 of the 10 MHz band, not 1.375 * sqrt(400) = 27.5.
    bool beginsBy(const ZFrequency &frequency) const
    {
        return edge == From ? frequency >= lowerEdge() : frequency > lowerEdge();
    }

    // Expects a frequency for which beginsBy() holds. As no edge lies below 1 Hz, f is then
    // positive and no division is by zero.
    double levelAt(const ZFrequency &frequency) const
    {
        const double f = frequency.floatValue(unitOfF);
        switch (slope) {
        case TimesRootF:
            return factor * std::sqrt(f);
        case OverRootF:
            return factor / std::sqrt(f);
        case OverF:
            return factor / f;
        case OverFSquared:
            return factor / (f * f);
        case Flat:
            break;
        }
        return factor;
    }
};

/// Bands from the highest down.
using Curve = std::initializer_list<Band>;

// In V/m.
constexpr Curve PublicE = {
    {Above, 2 * GHz, 61.0},
    {Above, 400 * MHz, 1.375, TimesRootF, ZFrequency::MHz},
    {Above, 10 * MHz, 28.0},
    {Above, 1 * MHz, 87.0, OverRootF, ZFrequency::MHz},
    {Above, 100 * kHz, 87.0},
    {Above, 3 * kHz, 83.0},
    {From, 50 * Hz, 250.0, OverF, ZFrequency::kHz},
    {From, 1 * Hz, 5000.0},
};

// At 100 kHz the level jumps: the edge itself still gets 170.0, anything above it 610.0. At 10 MHz
// the bands meet, as 610.0 / 10 is 61.
constexpr Curve OccupationalE = {
    {Above, 2 * GHz, 137.0},
    {Above, 400 * MHz, 3.0, TimesRootF, ZFrequency::MHz},
    {Above, 10 * MHz, 61.0},
    {Above, 1 * MHz, 610.0, OverF, ZFrequency::MHz},
    {Above, 100 * kHz, 610.0},
    {Above, 3 * kHz, 170.0},
    {From, 25 * Hz, 500000.0, OverF, ZFrequency::Hz},
    {From, 1 * Hz, 20000.0},
};

// In A/m.
constexpr Curve PublicH = {
    {Above, 2 * GHz, 0.16},
    {Above, 400 * MHz, 0.0037, TimesRootF, ZFrequency::MHz},
    {Above, 10 * MHz, 0.073},
    {Above, 150 * kHz, 0.73, OverF, ZFrequency::MHz},
    {Above, 100 * kHz, 5.0},
    {Above, 3 * kHz, 21.0},
    {From, 400 * Hz, 64.0, OverF, ZFrequency::kHz},
    {From, 25 * Hz, 160.0},
    {From, 8 * Hz, 4.0, OverF, ZFrequency::kHz},
    {From, 1 * Hz, 32000.0, OverFSquared, ZFrequency::Hz},
};

// At 8 Hz the neighbouring formulas differ: 20.0 / 0.008 is 2500, 163000.0 / 64 about 2547. From
// gives the edge to the upper band, hence 2500.
constexpr Curve OccupationalH = {
    {Above, 2 * GHz, 0.36},
    {Above, 400 * MHz, 0.008, TimesRootF, ZFrequency::MHz},
    {Above, 10 * MHz, 0.16},
    {Above, 100 * kHz, 1.6, OverF, ZFrequency::MHz},
    {Above, 3 * kHz, 80.0},
    {From, 300 * Hz, 240.0, OverF, ZFrequency::kHz},
    {From, 25 * Hz, 800.0},
    {From, 8 * Hz, 20.0, OverF, ZFrequency::kHz},
    {From, 1 * Hz, 163000.0, OverFSquared, ZFrequency::Hz},
};

// In microtesla.
constexpr Curve PublicB = {
    {Above, 2 * GHz, 0.2},
    {Above, 400 * MHz, 0.0046, TimesRootF, ZFrequency::MHz},
    {Above, 10 * MHz, 0.092},
    {Above, 150 * kHz, 0.92, OverF, ZFrequency::MHz},
    {Above, 100 * kHz, 6.25},
    {Above, 3 * kHz, 27.0},
    {Above, 400 * Hz, 80.0, OverF, ZFrequency::kHz},
    {Above, 25 * Hz, 200.0},
    {Above, 8 * Hz, 5.0, OverF, ZFrequency::kHz},
    {From, 1 * Hz, 40000.0, OverFSquared, ZFrequency::Hz},
};

constexpr Curve OccupationalB = {
    {Above, 2 * GHz, 0.45},
    {Above, 400 * MHz, 0.01, TimesRootF, ZFrequency::MHz},
    {Above, 10 * MHz, 0.2},
    {Above, 100 * kHz, 2.0, OverF, ZFrequency::MHz},
    {Above, 3 * kHz, 100.0},
    {From, 300 * Hz, 300.0, OverF, ZFrequency::kHz},
    {Above, 25 * Hz, 1000.0},
    {From, 8 * Hz, 25.0, OverF, ZFrequency::kHz},
    {From, 1 * Hz, 200000.0, OverFSquared, ZFrequency::Hz},
};

// The first match is the right band only because the lists descend; in ascending order the 1 Hz
// band would catch every higher frequency. Below 1 Hz no band matches, which yields 0.
double levelAt(Curve curve, const ZFrequency &frequency)
{
    const auto band = std::find_if(curve.begin(), curve.end(), [&](const Band &b) { return b.beginsBy(frequency); });
    return band != curve.end() ? band->levelAt(frequency) : 0.0;
}

} // namespace

struct ZLimitIcnirp::Curves
{
    struct Quantity
    {
        const char *name;
        // A Curve refers to its bands without owning them. Copies stay valid because the lists
        // above have static lifetime; one built from a local list would dangle.
        Curve curve;
    };

    Quantity e;
    Quantity h;
    Quantity b;

    // The sets are static, so the reference that a ZLimitIcnirp keeps in m_curves outlives the
    // object.
    static const Curves &of(Exposure exposure)
    {
        static constexpr Curves generalPublic = {
            {QT_TRANSLATE_NOOP("QObject", "ICNIRP 2010 Population E-Field"), PublicE},
            {QT_TRANSLATE_NOOP("QObject", "ICNIRP 2010 Population H-Field"), PublicH},
            {QT_TRANSLATE_NOOP("QObject", "ICNIRP 2010 Population B-Field"), PublicB},
        };
        static constexpr Curves occupational = {
            {QT_TRANSLATE_NOOP("QObject", "ICNIRP 2010 Occupational E-Field"), OccupationalE},
            {QT_TRANSLATE_NOOP("QObject", "ICNIRP 2010 Occupational H-Field"), OccupationalH},
            {QT_TRANSLATE_NOOP("QObject", "ICNIRP 2010 Occupational B-Field"), OccupationalB},
        };
        return exposure == Exposure::Occupational ? occupational : generalPublic;
    }
};

// An id other than A/m or T is stored as V/m, not kept as given, so measureUnit() reports the unit
// that value() really uses.
ZLimitIcnirp::ZLimitIcnirp(Exposure exposure, int unitId)
    : m_curves(Curves::of(exposure))
    , m_unitId(unitId == ZUnit::AmperePerMetre || unitId == ZUnit::Tesla ? unitId : ZUnit::VoltPerMetre)
{
}

double ZLimitIcnirp::value_B(const ZFrequency &frequency) const
{
    // The B curves are in microtesla: 200.0 for the public at 50 Hz becomes 0.0002 T.
    return levelAt(m_curves.b.curve, frequency) * TeslaPerMicrotesla;
}

double ZLimitIcnirp::value_H(const ZFrequency &frequency) const
{
    return levelAt(m_curves.h.curve, frequency);
}

double ZLimitIcnirp::value_E(const ZFrequency &frequency) const
{
    return levelAt(m_curves.e.curve, frequency);
}

double ZLimitIcnirp::value(const ZFrequency &frequency) const
{
    switch (m_unitId) {
    case ZUnit::AmperePerMetre:
        return value_H(frequency);
    case ZUnit::Tesla:
        return value_B(frequency);
    default:
        return value_E(frequency);
    }
}

QString ZLimitIcnirp::name() const
{
    switch (m_unitId) {
    case ZUnit::AmperePerMetre:
        // Translated on each call, as the table holds only the source text. The "QObject" context
        // of QT_TRANSLATE_NOOP has to match this tr() for the translation to be found.
        return QObject::tr(m_curves.h.name);
    case ZUnit::Tesla:
        return QObject::tr(m_curves.b.name);
    default:
        return QObject::tr(m_curves.e.name);
    }
}

QString ZLimitIcnirp::description() const
{
    return QObject::tr("26. BImSchV Limit (German national limit) = ICNIRP-Formular (2010)");
}

ZFrequency ZLimitIcnirp::begin() const
{
    return {LowestHertz, ZFrequency::Hz};
}

// Not enforced by value(): a frequency above this end still gets the level of the topmost band.
ZFrequency ZLimitIcnirp::end() const
{
    return {HighestHertz, ZFrequency::Hz};
}

int ZLimitIcnirp::measureUnit() const
{
    return m_unitId;
}

QList<ZFrequency> ZLimitIcnirp::checkPointFrequencies() const
{
    // The set sorts the edges and merges those that several curves share, such as 2 GHz.
    std::set<ZFrequency> edges;
    for (const Curve curve : {m_curves.e.curve, m_curves.h.curve, m_curves.b.curve}) {
        for (const Band &band : curve)
            edges.insert(band.lowerEdge());
    }

    QList<ZFrequency> frequencies(edges.cbegin(), edges.cend());
    // The order stays ascending because no edge lies below begin() or above end(). The lowest edge
    // equals begin(), so 1 Hz comes twice.
    frequencies.prepend(begin());
    frequencies.append(end());
    return frequencies;
}

ZLimitIcnirpPopulation::ZLimitIcnirpPopulation(int unitId)
    : ZLimitIcnirp(Exposure::GeneralPublic, unitId)
{
}

ZLimitIcnirpOccupational::ZLimitIcnirpOccupational(int unitId)
    : ZLimitIcnirp(Exposure::Occupational, unitId)
{
}

#include "moc_zlimiticnirp.cpp"
