/*
 * Cuts a raw byte stream into frames by means of a table of codes and field letters, and renders
 * them as text and HTML. visitFields() is the one place that works out where fields and frames
 * end: split() uses it to measure a frame, fieldText() to print it. toHtml() and whyNoCapture()
 * both build on split(), so what is judged is cut just like what is shown.
 */
#include "gui/tools/protocol/zusbcapture.h"

#include "core/device/zmarviloxprotocol.h"

#include <QColor>
#include <QCoreApplication>

#include <algorithm>
#include <string_view>

using namespace MarviloxProtocol;

namespace ZUsbCapture {

// The field letters also fix the size: FILEREAD with "ss" takes 1 + 2 + 2 = 5 bytes. The last two
// rows only fill the table up to its ten.
const Table _commands = {{
    {"VERIFY", IdentifyRequest, "xxxx", Qt::magenta},
    {"LOGOUT", LogoutRequest, "", Qt::black},
    {"FILEREAD", ReadFileRequest, "ss", Qt::blue},
    {"FILEWRITE", WriteFileRequest, "sld", Qt::darkBlue},
    {"FTMAXSIZE", MaxTransferSizeRequest, "", Qt::black},
    {"FILEDEL", DeleteFileRequest, "s", Qt::darkRed},
    {"GETVAR", GetVariableRequest, "V", Qt::darkGreen},
    {"SETVAR", SetVariableRequest, "Vf", Qt::red},
    {"", 0, "", Qt::gray},
    {"", 0, "", Qt::gray},
}};

// The status of a file request does not tell which kind it answers, so all are shown as FILEREAD.
const Table _replies = {{
    {"VERIFY", UST_IDACK, "xxxx", Qt::magenta},
    {"FILEREAD", UST_FILESTAT, "b", Qt::blue},
    {"FILEREAD_2", UST_FTREADDAT, "ld", Qt::blue},
    {"FILEWRITE", UST_FILESTAT, "b", Qt::darkBlue},
    {"FTMAXSIZE", UST_FTMAXSIZE, "b", Qt::black},
    {"FILEDEL", UST_FILESTAT, "b", Qt::darkRed},
    {"GETVAR", UST_GETSTPRES, "bf", Qt::darkGreen},
    {"SETVAR", UST_SETSTPRES, "b", Qt::red},
    {"AMP_DATA", UST_AMPFREQDAT, "iiff", Qt::darkGray},
    {"PHY_DATA", UST_PHYFREQDAT, "isiff", Qt::darkGray},
}};

namespace {

constexpr QStringView Separator = u"\t ";

// dataWords matters for 'd' alone. Any letter without a case, such as b, x and l, takes one byte.
int fieldSize(char letter, int dataWords)
{
    switch (letter) {
    case 's':
    case 'v':
    case 'V':
        return sizeof(quint16);
    case 'i':
    case 'f':
        return sizeof(quint32);
    case 'd':
        return dataWords * WordSize;
    default:
        return 1;
    }
}

/// Calls \a visit with the letter and the bytes of each complete field of the frame that \a bytes begin with.
/// Returns the size of the frame, or that of \a bytes when they end inside it.
template <typename Visitor>
int visitFields(const MarviloxCommand &command, std::string_view bytes, Visitor visit)
{
    // With "sld" and a count of 3, the code takes 1 byte, s 2, l 1 and d 3 words of 2 bytes, so
    // the frame has 10 bytes.
    size_t offset = sizeof(command.code);
    int dataWords = 0;
    for (const char letter : std::string_view(command.fields)) {
        const size_t size = fieldSize(letter, dataWords);
        if (offset + size > bytes.size())
            return int(bytes.size());
        // char may be signed: without the cast, a count of 200 would become -56.
        if (letter == 'l')
            dataWords = quint8(bytes[offset]);
        visit(letter, bytes.substr(offset, size));
        offset += size;
    }
    return int(offset);
}

// The view owns nothing, so the array must outlive it unchanged.
std::string_view viewOf(const QByteArray &bytes)
{
    return {bytes.constData(), size_t(bytes.size())};
}

QString decimal(uint value)
{
    return QString::asprintf("%02u", value);
}

QString hexadecimal(uint value)
{
    return QString::asprintf("0x%02x", value);
}

QString variableText(vid_t id)
{
    const device_variable_desc *variable = find_vardesc(id);
    return variable ? QStringLiteral("%1 (%2)").arg(hexadecimal(id), QLatin1String(variable->name)) : hexadecimal(id);
}

// Only a 'd' field can be empty, after a count of 0, and its case reads no byte. The other cases
// rely on the full size that visitFields() guarantees.
QString valueText(char letter, std::string_view field)
{
    switch (letter) {
    case 'x':
        return hexadecimal(quint8(field.front()));
    case 's':
        // Reading through the pointer needs no alignment, and fields often start at odd offsets.
        // The bytes 0x10 0x27 give 10000.
        return decimal(qFromLittleEndian<quint16>(field.data()));
    case 'v':
        return hexadecimal(qFromLittleEndian<quint16>(field.data()));
    case 'V':
        return variableText(qFromLittleEndian<quint16>(field.data()));
    case 'i':
        return QString::number(qFromLittleEndian<quint32>(field.data()));
    case 'f':
        return QString::number(qFromLittleEndian<float>(field.data()));
    case 'd':
        return QStringLiteral("%1 Bytes").arg(field.size() / WordSize);
    default:
        return decimal(quint8(field.front()));
    }
}

// The result points into the table, which must therefore outlive the frames. A byte of 0 begins no
// frame; without the first test it would match an empty row.
const MarviloxCommand *findCommand(const Table &table, quint8 code)
{
    const auto matches = [code](const MarviloxCommand &row) { return row.code != 0 && row.code == code; };
    const auto row = std::find_if(table.cbegin(), table.cend(), matches);
    return row != table.cend() ? &*row : nullptr;
}

// Goes by the order of the codes: a further row with a code above UST_AMPFREQDAT would be left out
// as well.
bool isMeasurementData(const Frame &frame)
{
    return frame.command && frame.command->code >= UST_AMPFREQDAT;
}

// The third GETVAR gets the anchor "GETVAR_0003" and a link to "#_GETVAR_0003". One call of arg()
// fills in all the texts, so a percent sign in a value is not taken for a placeholder.
QString frameLine(const Frame &frame)
{
    if (!frame.command)
        return QStringLiteral("<pre>&lt;HEXDATA&gt;\t\t%1</pre>").arg(fieldText(frame));

    // No white space between the tags: it would join the line before, and take the anchor there.
    return QStringLiteral("<a name=\"%1_%4\"><pre><span style='color: %3'>%1 [<a href='#_%1_%4'>%4</a>]</span>"
                          "\t\t%2</pre></a>")
        .arg(QLatin1String(frame.command->name), fieldText(frame), QColor(frame.command->color).name(),
             QString::asprintf("%04d", frame.number));
}

QString rawLine(const Frame &frame)
{
    return QStringLiteral("<small><pre>(raw: %1)</pre></small>").arg(QString::fromLatin1(frame.bytes.toHex()));
}

} // namespace

QVector<Frame> split(const QByteArray &capture, const Table &table)
{
    QVector<Frame> frames;
    std::array<int, std::tuple_size_v<Table>> counters = {};

    for (std::string_view rest = viewOf(capture); !rest.empty();) {
        // A byte that begins no frame is passed over alone, and the next one is tried as a code.
        // That is how the cutting finds its way back after stray bytes.
        int size = 1;
        if (const MarviloxCommand *command = findCommand(table, quint8(rest.front()))) {
            size = visitFields(*command, rest, [](char, std::string_view) {});
            // The distance from the start of the table is the row's index, so each row counts its
            // own frames, from 1.
            frames.append({command, ++counters[command - table.data()], {}});
        } else if (frames.isEmpty() || frames.last().command) {
            // Stray bytes in succession share one entry; a new one is begun only at the start or
            // after a real frame.
            frames.append(Frame());
        }
        // The size is at least 1, as visitFields() counts the code, so the loop comes to an end.
        frames.last().bytes.append(rest.data(), size);
        rest.remove_prefix(size);
    }
    return frames;
}

QString whyNoCapture(const QByteArray &capture, const Table &table)
{
    const auto isTextCharacter = [](char byte) {
        // Bytes from 0x80 on pass as text too, so text in UTF-8 is recognised. An empty capture
        // also counts as text, since all_of() is true for no elements.
        return quint8(byte) >= ' ' || byte == '\t' || byte == '\n' || byte == '\r';
    };
    if (std::all_of(capture.cbegin(), capture.cend(), isTextCharacter))
        return QCoreApplication::translate("ZUsbCapture", "it holds text");

    int unframed = 0;
    for (const Frame &frame : split(capture, table)) {
        if (!frame.command)
            unframed += frame.bytes.size();
    }
    // The half is rounded down: of 5 bytes, 3 stray ones are too many, while 2 of 4 still pass.
    if (unframed > capture.size() / 2)
        return QCoreApplication::translate("ZUsbCapture", "most of its bytes begin no frame of this direction");
    return {};
}

QString fieldText(const Frame &frame)
{
    QString text;
    if (!frame.command) {
        for (const char byte : frame.bytes)
            text.append(Separator).append(QString::asprintf("%02x", quint8(byte)));
        return text;
    }

    // The count in 'l' is not printed. Fields cut off by the end of the capture are missing here,
    // but their bytes still appear in rawLine().
    visitFields(*frame.command, viewOf(frame.bytes), [&text](char letter, std::string_view field) {
        if (letter != 'l')
            text.append(Separator).append(valueText(letter, field));
    });
    return text;
}

QString toHtml(const QByteArray &capture, const Table &table, bool includeData)
{
    QString html = QStringLiteral("<a name='top'></a>");
    // Frames are numbered before any are left out, so the numbers and anchors are the same with
    // and without measured values.
    for (const Frame &frame : split(capture, table)) {
        if (includeData || !isMeasurementData(frame))
            html += frameLine(frame) + rawLine(frame);
    }
    return html;
}

} // namespace ZUsbCapture
