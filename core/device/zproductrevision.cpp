/*
 * Builds a revision number from a type code times 1,000, a date part below that, and the board
 * revision times 1,000,000, and formats it for display. A device and a text are both reduced to a
 * code and a date, which meet in the overload that takes those two. The parts are added in 64 bits
 * and narrowed to int at the end, where a sum that does not fit becomes Invalid or Unknown.
 */
#include "core/device/zproductrevision.h"

#include "core/device/zmakerconstants.h"
#include "core/device/zmarviloxdevice.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

constexpr int BaseYear = 2000;
constexpr int TypeCodeLength = 2;
constexpr int CountedCodeCharacters = 3;
constexpr qint64 TypeCodeWeight = 1'000;
constexpr qint64 BoardRevisionWeight = 1'000'000;

constexpr struct
{
    MarviloxDeviceType type;
    char character;
} Families[] = {
    // Newest first, as a device also counts as one of the earlier generations.
    {MarviloxDeviceType::V5, '5'},
    {MarviloxDeviceType::HFV4, '4'},
    {MarviloxDeviceType::HF, '3'},
    {MarviloxDeviceType::NF, 'N'},
};

char seriesLetter(const ZMarviloxDevice &device)
{
    if (!device.isDeviceType(MarviloxDeviceType::ExtendedRange))
        return 'S';

    const QString label = device.label();
    if (label.contains(QLatin1String("JYD")))
        return 'J';
    return label.contains(QLatin1String(MakerConstants::Model::WideRangeQeb)) ? 'L' : 'X';
}

char familyCharacter(const ZMarviloxDevice &device)
{
    // The first match wins, so the order of the table decides; a device of none of these families
    // gets '0'.
    for (const auto &family : Families) {
        if (device.isDeviceType(family.type))
            return family.character;
    }
    return '0';
}

int characterValue(QChar character)
{
    const int code = character.unicode();
    // Digits count 0 to 9 and capitals go on from 10, so 'S' is 28.
    return code < 'A' ? code - '0' : code - 'A' + 10;
}

qint64 datePart(const QDate &date)
{
    const qint64 year = date.year();
    // 0 for January to May, 1 for June to November and 2 for December, which keeps the last digit
    // between 0 and 8. July 2023 gives 230 + 3 + 2024 % 3 = 235. Years 2000 to 2099 stay below
    // 1,000 and so out of the digits of the type code.
    const int half = date.month() / 6;
    return (year - BaseYear) * 10 + half * 3 + (year + half) % 3;
}

int narrowed(qint64 revision, int fallback)
{
    return qAbs(revision) <= std::numeric_limits<int>::max() ? int(revision) : fallback;
}

} // namespace

int ZProductRevision::productRevision(const ZMarviloxDevice *device)
{
    if (!device)
        return Invalid;

    const QStringList information = device->manufacturerInformation();
    if (information.size() <= MarviloxInfo::SerialNumber)
        return Unknown;

    // The date is the same for all devices; the manufacturing date plays no part.
    const QDate revisionDate(2012, 12, 1);
    const char code[] = {seriesLetter(*device), familyCharacter(*device), '\0'};
    const int boardRevision = information.at(MarviloxInfo::BoardRevision).toInt();
    // "S4" with the fixed date gives 284,127, and board revision 1 makes that 1,284,127. From
    // board revision 2148 on the sum exceeds an int and the result is Unknown.
    return narrowed(productRevision(QLatin1String(code), revisionDate) + boardRevision * BoardRevisionWeight, Unknown);
}

int ZProductRevision::productRevision(QString code, QDate date)
{
    if (!date.isValid())
        return Invalid;
    if (date.year() < BaseYear)
        date = date.addYears(BaseYear);
    return narrowed(typeBaseRevision(std::move(code)) * TypeCodeWeight + datePart(date), Invalid);
}

int ZProductRevision::productRevision(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 2)
        return Invalid;

    const QString digits = parts.first().mid(TypeCodeLength);
    const bool hasQuarter = digits.size() % 2 != 0;
    // An odd number of digits means that the first is a quarter, which stands for its first month:
    // 3 gives 7. A month that is no number becomes 0, which makes the date invalid and the result
    // Invalid.
    const int month = hasQuarter ? digits.leftRef(1).toInt() * 3 - 2 : digits.leftRef(2).toInt();
    const int year = digits.midRef(hasQuarter ? 1 : 2).toInt();
    return productRevision(parts.first().left(TypeCodeLength), QDate(year, month, 1));
}

int ZProductRevision::typeBaseRevision(QString code)
{
    code.truncate(CountedCodeCharacters);
    int value = 0;
    // "S4" gives 28 * 10 + 4 = 284.
    for (const QChar character : qAsConst(code))
        value = value * 10 + characterValue(character);
    return std::max(value, 1);
}

QString ZProductRevision::formatRevision(int revision)
{
    if (revision < 1)
        return QObject::tr("Not Available");

    QString digits = QString::number(revision);
    // Works from the right, so that a dot does not shift the positions still to come: 1284235
    // becomes 1284.235, then 1.284.235.
    for (int position = digits.size() - 3; position > 0; position -= 3)
        digits.insert(position, QLatin1Char('.'));
    return QLatin1Char('#') + digits;
}
