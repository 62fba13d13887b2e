#include "data/channels/zchannelinfo.h"
#include "data/zdatalogging_p.h"

#include "data/channels/zchannelinfo_p.h"

#include "core/util/znumbertext.h"

#include <QDate>
#include <QIODevice>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

enum EfisField {
    PairedField = 0,
    RangeField = 1,
    UplinkRangeField = 2,
    LabelField = 4,
    FirstDayField = 5,
    LastDayField = 6
};

constexpr int MinFieldCount = 10;
constexpr int MinLineLength = 6;
constexpr ZFrequency MaxGapInGroup(10, ZFrequency::MHz);

struct EfisEntry
{
    enum Direction { None, Uplink, Downlink };

    ZFrequency begin;
    ZFrequency end;
    QString label;
    Direction direction = None;
};

/// White space around a field, inside its quotes or outside them, means nothing: a last day of " 2027-12-31" would be
/// no date, and its row taken for one whose validity has ended.
QList<QByteArray> parseEfisLine(const QByteArray &line)
{
    QList<QByteArray> fields = line.split(';');
    for (QByteArray &field : fields) {
        field = field.trimmed();
        if (field.startsWith('"'))
            field.remove(0, 1);
        if (field.endsWith('"'))
            field.chop(1);
        field = field.trimmed();
    }
    return fields;
}

/// The unit that one side of a range names: AutoUnit for an unknown word, nothing if there is no word.
std::optional<ZFrequency::Unit> namedUnit(const QByteArray &side)
{
    static const QRegularExpression attachedSuffix(QStringLiteral("[0-9.][kMGT]?Hz$"),
                                                   QRegularExpression::CaseInsensitiveOption);
    if (!side.contains(' ') && !QString::fromLatin1(side).contains(attachedSuffix))
        return std::nullopt;
    return ZFrequency::unitForSuffix(side.mid(side.lastIndexOf(' ') + 1).constData());
}

ZFrequency parseSide(const QByteArray &side, const QByteArray &otherSide)
{
    if (namedUnit(side))
        return ZFrequency(side.constData());

    const ZFrequency::Unit unit = namedUnit(otherSide).value_or(ZFrequency::MHz);
    return unit == ZFrequency::AutoUnit ? ZFrequency() : plainFrequency(QString::fromLatin1(side), unit);
}

/// Notes in \a unread each side of the range that is no plain frequency.
void parseEfisFrequencyRange(EfisEntry *entry, const QByteArray &range, QStringList *unread)
{
    const QList<QByteArray> sides = range.split('-');
    const QByteArray low = sides.first().trimmed();
    const QByteArray high = sides.last().trimmed();
    entry->begin = parseSide(low, high);
    entry->end = parseSide(high, low);
    // A plain number is lost too where the other side names a unit that is no unit.
    const auto note = [&](const QByteArray &side, const ZFrequency &read) {
        const QString text = QString::fromLatin1(side);
        const bool lost = read.isNull() && ZNumberText::toFiniteWithAnyDecimalMark(text).value_or(0.0) != 0.0;
        if (unread && (!ZFrequency::isPlainText(text) || lost)) {
            unread->append(
                QStringLiteral("%1: %2, read as %3").arg(entry->label, text, ZChannelInfo::frequencyText(read)));
        }
    };
    note(low, entry->begin);
    if (sides.size() > 1)
        note(high, entry->end);
}

bool isFrequencyLess(const EfisEntry &a, const EfisEntry &b)
{
    return a.begin != b.begin ? a.begin < b.begin : a.end < b.end;
}

bool isValidOn(const QDate &day, const QList<QByteArray> &fields)
{
    const auto date = [&fields](EfisField field) {
        return QDate::fromString(QString::fromLatin1(fields.at(field)), QStringLiteral("yyyy-MM-dd"));
    };
    // An invalid date is earlier than all others: a row needs a last day, but no first.
    return date(FirstDayField) <= day && day <= date(LastDayField);
}

/// What the lists learn of the rows that are read otherwise than written.
struct EfisNotes
{
    QStringList unread;
    QStringList undated;
    QStringList incomplete;
    QStringList splitQuoted;
    QStringList reversed;
};

EfisEntry makeEntry(const QList<QByteArray> &fields, EfisEntry::Direction direction, EfisNotes *notes)
{
    EfisEntry entry;
    entry.label = QString::fromUtf8(fields.at(LabelField));
    entry.direction = direction;
    const QByteArray &range = fields.at(direction == EfisEntry::Uplink ? UplinkRangeField : RangeField);
    parseEfisFrequencyRange(&entry, range, &notes->unread);
    // As written, the range would hold no frequency, and a plan that keeps it reads it otherwise once saved.
    if (entry.end < entry.begin) {
        std::swap(entry.begin, entry.end);
        notes->reversed.append(QStringLiteral("%1: %2").arg(entry.label, QString::fromLatin1(range)));
    }
    return entry;
}

/// Whether the row's last day is written but is no date: such a row is left out as one without a last day, but its
/// reader learns of it, as it would otherwise take the provider for one whose validity has ended.
bool hasUnreadLastDay(const QList<QByteArray> &fields)
{
    const QString lastDay = QString::fromLatin1(fields.at(LastDayField)).trimmed();
    return !lastDay.isEmpty() && !QDate::fromString(lastDay, QStringLiteral("yyyy-MM-dd")).isValid();
}

/// Whether \a fields begin as a row of the list does.
bool isRow(const QList<QByteArray> &fields)
{
    const QByteArray paired = fields.at(PairedField).toLower();
    return paired == "yes" || paired == "no";
}

/// A row of too few fields by its label, or by itself where it has none.
QString incompleteRow(const QList<QByteArray> &fields, const QByteArray &line)
{
    const QByteArray label = fields.value(LabelField);
    return label.isEmpty() ? QString::fromUtf8(line.trimmed())
                           : QStringLiteral("%1 (%2 fields)").arg(QString::fromUtf8(label)).arg(fields.size());
}

/// Whether a ";" inside the double quotes of one of the fields that are read splits it, as the format has it: the
/// fields after it are read one place on.
bool splitsInsideQuotes(const QByteArray &line)
{
    const QList<QByteArray> pieces = line.split(';');
    for (int field = 0; field <= LastDayField && field < pieces.size(); ++field) {
        const QByteArray piece = pieces.at(field).trimmed();
        if (piece.startsWith('"') && (piece.size() == 1 || !piece.endsWith('"')))
            return true;
    }
    return false;
}

QVector<EfisEntry> readEntries(QIODevice *device, EfisNotes *notes)
{
    const QDate today = QDate::currentDate();
    QVector<EfisEntry> entries;
    while (device->bytesAvailable() >= MinLineLength) {
        const QByteArray line = device->readLine();
        if (line.isEmpty())
            break; // A read error leaves the bytes available for ever.

        const QList<QByteArray> fields = parseEfisLine(line);
        // A label "A; B" would shift the days of validity, and the row pass for one whose validity has ended.
        if (isRow(fields) && splitsInsideQuotes(line))
            notes->splitQuoted.append(QString::fromUtf8(line.trimmed()));
        if (fields.size() < MinFieldCount) {
            // As the last row of a list cut short, or one whose empty fields at its end were lost: its provider would
            // be missing from the plan without a word.
            if (isRow(fields))
                notes->incomplete.append(incompleteRow(fields, line));
            continue;
        }
        // The head of the list, and other lines that are no row, name no pair.
        const QByteArray paired = fields.at(PairedField).toLower();
        if (isRow(fields) && hasUnreadLastDay(fields)) {
            notes->undated.append(QStringLiteral("%1: %2").arg(QString::fromUtf8(fields.at(LabelField)),
                                                               QString::fromLatin1(fields.at(LastDayField))));
            continue;
        }
        if (!isValidOn(today, fields))
            continue;

        if (paired == "yes")
            entries << makeEntry(fields, EfisEntry::Uplink, notes) << makeEntry(fields, EfisEntry::Downlink, notes);
        else if (paired == "no")
            entries << makeEntry(fields, EfisEntry::None, notes);
    }
    return entries;
}

ZChannelInfo *addNode(ZChannelInfo *parent, ZChannelInfo::RangeType type, const QString &label, const EfisEntry &entry)
{
    auto *node = new ZChannelInfo(parent, type, entry.begin, entry.end, label, true);
    parent->appendChild(node);
    return node;
}

/// Widens @p current to hold @p entry or, if the gap is too large, begins the next group under @p parent.
ZChannelInfo *groupFor(const EfisEntry &entry, ZChannelInfo *current, ZChannelInfo *parent)
{
    if (!current || entry.begin - current->endFrequency() > MaxGapInGroup) {
        const bool isUplink = entry.direction == EfisEntry::Uplink;
        return addNode(parent, ZChannelInfo::Generic, isUplink ? QStringLiteral("Uplink") : QStringLiteral("Downlink"),
                       entry);
    }
    if (entry.end > current->endFrequency())
        current->setData(ZChannelInfo::StopFrequencyColumn, QVariant::fromValue(entry.end));
    return current;
}

} // namespace

bool ZChannelInfo::fromEfisCSV(QIODevice *device, ZChannelInfo *parent, QStringList *unread, QStringList *undated,
                               QStringList *incomplete, QStringList *splitQuoted, QStringList *reversed)
{
    if (!device || !device->isReadable()) {
        qCDebug(lcData, "io is not readable");
        return false;
    }
    if (!parent)
        return false;

    EfisNotes notes;
    QVector<EfisEntry> entries = readEntries(device, &notes);
    if (undated)
        *undated += notes.undated;
    if (incomplete)
        *incomplete += notes.incomplete;
    if (splitQuoted)
        *splitQuoted += notes.splitQuoted;
    if (entries.isEmpty()) {
        qCDebug(lcData, "entries list is empty");
        return false;
    }
    std::stable_sort(entries.begin(), entries.end(), isFrequencyLess);

    ZChannelInfo *uplink = nullptr;
    ZChannelInfo *downlink = nullptr;
    ZFrequency highestEnd;
    for (const EfisEntry &entry : qAsConst(entries)) {
        ZChannelInfo *owner = parent;
        if (entry.direction == EfisEntry::Uplink)
            owner = uplink = groupFor(entry, uplink, parent);
        else if (entry.direction == EfisEntry::Downlink)
            owner = downlink = groupFor(entry, downlink, parent);

        addNode(owner, Provider, entry.label, entry);
        highestEnd = std::max(highestEnd, entry.end);
    }

    parent->setData(StartFrequencyColumn, QVariant::fromValue(entries.constFirst().begin));
    parent->setData(StopFrequencyColumn, QVariant::fromValue(highestEnd));
    if (unread)
        *unread += notes.unread;
    if (reversed)
        *reversed += notes.reversed;
    return true;
}
