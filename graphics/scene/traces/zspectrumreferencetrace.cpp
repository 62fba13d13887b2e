/*
 * Keeps a copy of one sweep for the base class to draw, and hands out pens that tell such traces
 * apart. Being static lets the base class cut the points to the visible range first.
 */
#include "graphics/scene/traces/zspectrumreferencetrace.h"

#include "core/types/zsettings.h"

namespace {

constexpr int StoredPenCount = 5;
constexpr int HueStep = 60;
constexpr int FullCircle = 360;
constexpr int PenSaturation = 150;
constexpr int PenValue = 200;
constexpr int PenAlpha = 200;
/// Darker pens vanish on the graph's background.
constexpr int MinimumPenValue = 50;

} // namespace

ZSpectrumReferenceTrace::ZSpectrumReferenceTrace(const ZSweep &sweep, QObject *parent)
    : ZSpectrumTrace(parent)
{
    setOwnSweep(sweep);
}

QPen ZSpectrumReferenceTrace::getNextPen()
{
    static int hue = 0;
    static int counter = 0;
    // Six hues run against five keys, so a key's fallback changes: refPen1 gets hue 60 on the
    // first call and 0 on the sixth.
    hue = (hue + HueStep) % FullCircle;
    counter = counter % StoredPenCount + 1;

    const QString key = QStringLiteral("ZGraphicsSpectrumWidget/refPen%1").arg(counter);
    const QPen rotated(QColor::fromHsv(hue, PenSaturation, PenValue, PenAlpha));
    auto pen = ZSettings::value(key, rotated).value<QPen>();
    // An entry that is no pen reads as Qt's default black, value 0, and is replaced too.
    if (pen.color().value() < MinimumPenValue) {
        pen = rotated;
        ZSettings::setValue(key, pen);
    }
    return pen;
}

bool ZSpectrumReferenceTrace::isStatic() const
{
    return true;
}

const ZSweep &ZSpectrumReferenceTrace::sweepData() const
{
    return ownSweep();
}

bool ZSpectrumReferenceTrace::leavesGaps() const
{
    return true;
}

#include "moc_zspectrumreferencetrace.cpp"
