#include "core/recording/tdr/ztdrskimmer_p.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace {

constexpr char ListOpening[] = "<Values count=";
constexpr char ListCharacters[] = "0123456789.e+-; ";
constexpr int LongestCharacter = 4;
/// Zero bytes up to the end of what has been read, and at least so many of them where more is to come, stand in place
/// of the rest of a file.
constexpr int ShortestZeroRun = 64;

struct Utf8Prefix
{
    int length;           ///< Of the whole characters at the start.
    bool invalid;         ///< They end at a byte that cannot be UTF-8, rather than at a character cut short.
    int forbiddenAt = -1; ///< The first character among them that XML cannot hold, if there is one.
    char32_t forbidden = 0;
};

/// Whether XML cannot hold the character of @p code, one below 128 or U+FFFE or U+FFFF: it holds no control character
/// but tab and the line ends, and none of the two noncharacters.
constexpr bool isForbidden(char32_t code)
{
    return (code < ' ' && code != '\t' && code != '\n' && code != '\r') || code == 0xFFFE || code == 0xFFFF;
}

/**
 * The whole, well-formed UTF-8 characters at the start of @p bytes, as RFC 3629 defines them, and the first of them
 * that XML cannot hold. Qt's parser stops at such a character with "Unexpected ''.", which names nothing.
 */
Utf8Prefix utf8Prefix(const unsigned char *bytes, int size)
{
    constexpr std::uint64_t HighBits = 0x8080808080808080;
    constexpr std::uint64_t Blanks = 0x2020202020202020;
    Utf8Prefix prefix{size, false};
    const auto note = [&prefix](int at, char32_t code) {
        if (prefix.forbiddenAt < 0 && isForbidden(code)) {
            prefix.forbiddenAt = at;
            prefix.forbidden = code;
        }
    };
    int at = 0;
    while (at < size) {
        // Nearly all of a recording is ASCII at or above the blank, which is taken eight bytes at a time; of the
        // bytes below 128, those below the blank are the ones whose high bit the subtraction sets.
        if (std::uint64_t word = 0; size - at >= int(sizeof word)) {
            std::memcpy(&word, bytes + at, sizeof word);
            if (((word | (word - Blanks)) & HighBits) == 0) {
                at += int(sizeof word);
                continue;
            }
        }
        const unsigned char lead = bytes[at];
        if (lead < 0x80) {
            note(at, lead);
            ++at;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : low;   // No overlong form.
            high = lead == 0xED ? 0x9F : high; // No surrogate.
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : low;
            high = lead == 0xF4 ? 0x8F : high; // Nothing above U+10FFFF.
        } else {
            return {at, true};
        }
        for (int next = 1; next < length; ++next) {
            if (at + next == size)
                return {at, false, prefix.forbiddenAt, prefix.forbidden};
            const unsigned char byte = bytes[at + next];
            if (byte < (next == 1 ? low : 0x80) || byte > (next == 1 ? high : 0xBF))
                return {at, true, prefix.forbiddenAt, prefix.forbidden};
        }
        if (lead == 0xEF && bytes[at + 1] == 0xBF && bytes[at + 2] >= 0xBE)
            note(at, 0xFFC0 | (bytes[at + 2] & 0x3F));
        at += length;
    }
    return prefix;
}

/// Whether @p start, the beginning of a document, is in another encoding than UTF-8 or says so.
bool isInOtherEncoding(const QByteArray &start)
{
    // A file of zero bytes alone, as a power cut leaves one whose writing was lost, is none of UTF-16 or UTF-32.
    const QByteArray head = start.left(4);
    const bool zerosAlone = head.count('\0') == head.size();
    const bool wide =
        start.startsWith("\xFE\xFF") || start.startsWith("\xFF\xFE") || (start.left(2).contains('\0') && !zerosAlone);
    if (wide || !start.startsWith("<?xml"))
        return wide;
    const QByteArray declaration = start.left(start.indexOf("?>")).toLower();
    const int name = declaration.indexOf("encoding");
    const int equals = name < 0 ? -1 : declaration.indexOf('=', name);
    if (equals < 0)
        return false;
    const QByteArray value = declaration.mid(equals + 1).trimmed().mid(1);
    return !value.startsWith("utf-8") && !value.startsWith("utf8");
}

constexpr auto IsListCharacter = [] {
    std::array<bool, 256> table{};
    for (const char *c = ListCharacters; *c; ++c)
        table[static_cast<unsigned char>(*c)] = true;
    return table;
}();

/// The length of the run of list characters that @p text begins with.
int listSpan(const char *text, int size)
{
    int length = 0;
    while (length < size && IsListCharacter[static_cast<unsigned char>(text[length])])
        ++length;
    return length;
}

} // namespace

ZTdrSkimmer::ZTdrSkimmer(QIODevice *source, Mode mode)
    : m_source(source)
    , m_mode(mode)
{
    QIODevice::open(ReadOnly | Unbuffered);
}

qint64 ZTdrSkimmer::readData(char *data, qint64 maxSize)
{
    const int room = int(std::min<qint64>(maxSize, std::numeric_limits<int>::max()));
    char *end = data;
    // To deliver nothing would mean the end of the input.
    while (end == data && room > 0) {
        if (m_checked == 0 && !readAndCheck(room))
            break;
        const int length = std::min(m_checked, room);
        end = skim(m_held.constData(), m_held.constData() + length, data);
        m_held.remove(0, length);
        m_checked -= length;
    }
    return end - data;
}

bool ZTdrSkimmer::readAndCheck(int size)
{
    if (m_badEncoding || m_zeroBytes || m_forbidden)
        return false;
    const QByteArray piece = m_source->read(std::max(size, LongestCharacter));
    m_held += piece;
    if (!std::exchange(m_started, true))
        m_checkEncoding = !isInOtherEncoding(m_held);

    if (!m_checkEncoding) {
        m_checked = m_held.size();
    } else {
        const Utf8Prefix prefix =
            utf8Prefix(reinterpret_cast<const unsigned char *>(m_held.constData()), m_held.size());
        m_checked = prefix.length;
        m_badEncoding = prefix.invalid;
        endAtZeroBytes();
        // Zero bytes that stand in place of the rest of the file are no character of it.
        if (prefix.forbiddenAt >= 0 && prefix.forbiddenAt < m_checked) {
            m_checked = prefix.forbiddenAt;
            m_forbidden = prefix.forbidden;
            m_badEncoding = false;
        }
    }
    // A character cut short at the end of the source is that of a file cut short.
    return m_checked > 0 || (!piece.isEmpty() && !m_badEncoding && !m_zeroBytes && !m_forbidden);
}

// A power cut, or a disk that filled, leaves zero bytes where the rest of a file was to be written. Passed on, they
// would be told as damage at the first of them. A zero byte among other bytes is passed on, and told so.
void ZTdrSkimmer::endAtZeroBytes()
{
    const auto *zero = static_cast<const char *>(std::memchr(m_held.constData(), 0, size_t(m_checked)));
    if (!zero)
        return;
    const int at = int(zero - m_held.constData());
    const char *const end = m_held.constData() + m_held.size();
    if (!std::all_of(zero, end, [](char byte) { return byte == 0; }))
        return;
    // Too few to tell from a zero byte among others, they wait for what comes after them.
    m_checked = at;
    m_zeroBytes = m_source->atEnd() || end - zero >= ShortestZeroRun;
}

// A start tag that lies across two pieces is missed. Its list is then passed on, which costs only time.
char *ZTdrSkimmer::skim(const char *from, const char *to, char *out)
{
    if (m_mode == KeepLists)
        return std::copy(from, to, out);

    const int size = int(to - from);
    const QByteArray piece = QByteArray::fromRawData(from, size);
    for (int at = 0; at < size;) {
        if (m_inList)
            at += listSpan(from + at, size - at);
        if (at == size)
            break;

        const int tagStart = piece.indexOf(ListOpening, at);
        const int tagEnd = tagStart < 0 ? -1 : piece.indexOf('>', tagStart);
        m_inList = tagEnd >= 0;
        const int next = m_inList ? tagEnd + 1 : size;
        out = std::copy(from + at, from + next, out);
        at = next;
    }
    return out;
}
