/*
 * Decides whether two descriptions, say one from a scan and one from an open device, mean the same
 * chip. Index and ids must be equal, while kind, serial number and description are compared with
 * some tolerance.
 */
#include "core/device/usb/zmarviloxchipinformation.h"

namespace {

using Chip = ZMarviloxChipInformation;

constexpr int SerialSuffixLength = 1;
constexpr int DescriptionSuffixLength = 2;

// Initialised at load time, so that the type can travel through queued signals.
[[maybe_unused]] const int metaTypeId = qRegisterMetaType<Chip>("ZMarviloxChipInformation");

bool endsWithChannelLetter(const QString &text)
{
    return text.endsWith(QLatin1Char('A')) || text.endsWith(QLatin1Char('B'));
}

// The handshake marks every analyser as a plain one, whatever the scan took it for.
bool kindsMatch(Chip::Kind a, Chip::Kind b)
{
    const auto isAnalyser = [](Chip::Kind kind) { return kind == Chip::Analyser || kind == Chip::V5Analyser; };
    return a == b || a == Chip::Unclassified || b == Chip::Unclassified || (isAnalyser(a) && isAnalyser(b));
}

} // namespace

bool ZMarviloxChipInformation::isSameChip(const ZMarviloxChipInformation &other) const
{
    return index == other.index && vendorId == other.vendorId && productId == other.productId
        && kindsMatch(kind, other.kind) && compareStringIgnoreSuffix(serial, other.serial, SerialSuffixLength)
        && compareStringIgnoreSuffix(description, other.description, DescriptionSuffixLength);
}

bool ZMarviloxChipInformation::compareStringIgnoreSuffix(const QString &a, const QString &b, int n)
{
    if (a == b)
        return true;
    // Exactly one text may carry a letter. With two or none, unequal texts name different chips.
    if (endsWithChannelLetter(a) == endsWithChannelLetter(b))
        return false;

    // "Preamp A" and "Preamp" match for n = 2: the sizes are 8 and 6, the start is the same, and a
    // blank stands at position 6.
    const QString &suffixed = endsWithChannelLetter(a) ? a : b;
    const QString &bare = endsWithChannelLetter(a) ? b : a;
    if (suffixed.size() != bare.size() + n || !suffixed.startsWith(bare))
        return false;
    return n <= 1 || suffixed.at(bare.size()) == QLatin1Char(' ');
}
