/*
 * Computes a colour ramp once in rebuild() and answers lookups from it by index or by value. The
 * ramp has at least one entry from the constructor on, which the clamping in at() and colorAt()
 * relies on. Both return references into the ramp, whose entries the next rebuild() rewrites.
 */
#include "data/zcolorlookuptable.h"

#include <algorithm>

class ZColorLookupTablePrivate
{
public:
    QVector<QColor> ramp;
    QColor begin;
    QColor end;
    // As given, not clamped: it may exceed the size of the ramp, and colorAt() scales by it.
    int dynamic = 0;
};

namespace {

/// Grey has no hue, which QColor reports as -1.
double hueOr(const QColor &color, const QColor &other)
{
    // Two greys leave the hue at -1, which fromHsvF() accepts as no hue.
    return color.hueF() >= 0.0 ? color.hueF() : other.hueF();
}

QColor mix(const QColor &from, const QColor &to, double share)
{
    const auto between = [share](double a, double b) { return a + (b - a) * share; };
    return QColor::fromHsvF(between(hueOr(from, to), hueOr(to, from)), between(from.saturationF(), to.saturationF()),
                            between(from.valueF(), to.valueF()), between(from.alphaF(), to.alphaF()))
        .toRgb();
}

} // namespace

ZColorLookupTable::ZColorLookupTable(QObject *parent, int dynamic, const QColor &begin, const QColor &end)
    : QObject(parent)
    , d(std::make_unique<ZColorLookupTablePrivate>())
{
    rebuild(dynamic, begin, end);
}

ZColorLookupTable::~ZColorLookupTable() = default;

void ZColorLookupTable::rebuild(int dynamic, const QColor &begin, const QColor &end)
{
    d->dynamic = dynamic;
    if (begin.isValid())
        d->begin = begin;
    if (end.isValid())
        d->end = end;

    // A dynamic of 0 or less still gives one entry, the begin colour. With 4 entries the shares
    // are 0, 0.25, 0.5 and 0.75.
    d->ramp.resize(std::clamp(dynamic, 1, MaxCount));
    for (int i = 0; i < count(); ++i)
        d->ramp[i] = mix(d->begin, d->end, double(i) / count());
    emit colorsChanged();
}

int ZColorLookupTable::count() const
{
    return d->ramp.size();
}

const QColor &ZColorLookupTable::at(int index) const
{
    return d->ramp.at(std::clamp(index, 0, count() - 1));
}

const QColor &ZColorLookupTable::colorAt(float value) const
{
    // Scales the value to the ramp: with a dynamic of 4000 and 1000 entries, 2000 gives position
    // 500. The value 4000 gives 1000, which is held to the last entry, 999.
    const float position = float(count()) / float(std::max(d->dynamic, 1)) * value;
    // Clamped before the conversion, which is undefined for NaN and for what no int can hold.
    return d->ramp.at(position > 0.0f ? int(std::min(position, float(count() - 1))) : 0);
}

QVector<QRgb> ZColorLookupTable::rgbTable() const
{
    QVector<QRgb> table(count());
    std::transform(d->ramp.cbegin(), d->ramp.cend(), table.begin(), [](const QColor &color) { return color.rgba(); });
    return table;
}

int ZColorLookupTable::dynamic() const
{
    return d->dynamic;
}

const QColor &ZColorLookupTable::begin() const
{
    return d->begin;
}

const QColor &ZColorLookupTable::end() const
{
    return d->end;
}

#include "moc_zcolorlookuptable.cpp"
