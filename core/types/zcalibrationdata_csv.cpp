#include "core/types/zcalibrationdata.h"

#include "core/util/zfileutil.h"
#include "core/util/znumbertext.h"
#include "core/util/zscopedopen.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace {

const QLatin1String LabelHeader("# Calibration Data for ");
const QLatin1String TypeHeader("# Object Type ");
const QLatin1String UnitHeader("# Frequency in ");

constexpr int LongestSuffix = 3;
constexpr int ShortestRow = 4;
constexpr int FewestPointsForDefaultLabel = 2;
/// As QString::arg() writes a number.
constexpr int DefaultGainDigits = 6;

QString csvText(const ZCalibrationData &object, ZFrequency::Unit unit)
{
    const QLatin1String gainUnit(object.type() == ZCalibrationData::Antenna ? "dBi" : "dB");
    QStringList lines = {
        LabelHeader + QString(object.label()).replace(QLatin1Char('\n'), QLatin1Char(' ')),
        TypeHeader + QString::number(object.type()),
        QStringLiteral("# Frequency Range: %1 - %2").arg(object.begin().formatString(), object.end().formatString()),
        UnitHeader + QStringLiteral("%1; Gain in %2").arg(QLatin1String(ZFrequency::suffixForUnit(unit)), gainUnit),
    };
    // Without grouping, as the frequencies: a gain of 5000 dB written "5,000" would come back as 5 dB.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    for (auto point = object.level().begin(); point != object.level().end(); ++point) {
        const QString frequency = point.key().formatString(QStringLiteral("%L1"), unit);
        lines += QStringLiteral("%1; %2").arg(frequency, locale.toString(point.value(), 'g', DefaultGainDigits));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

/// Rewrites a number that uses the given separators with a decimal point and no grouping.
QString withDecimalPoint(QString text, QChar decimalSeparator, QChar groupSeparator)
{
    const int decimal = text.indexOf(decimalSeparator);
    if (decimal < 0 || decimalSeparator == QLatin1Char('.'))
        return text;
    const int group = text.indexOf(groupSeparator);
    if (group > 0 && group < decimal)
        text.remove(groupSeparator);
    return text.replace(decimalSeparator, QLatin1Char('.'));
}

QString withoutLocalSeparators(const QString &text)
{
    const QLocale locale;
    return withDecimalPoint(text, locale.decimalPoint(), locale.groupSeparator());
}

/// Reads the first word of a field. The file may come from a machine with another locale.
std::optional<double> readNumber(const QString &field)
{
    const QString word = field.section(QLatin1Char(' '), 0, 0);
    if (const auto number = ZNumberText::toFinite(withoutLocalSeparators(word)))
        return number;
    if (const auto number = ZNumberText::toFinite(withDecimalPoint(word, QLatin1Char(','), QLatin1Char('.'))))
        return number;

    // Some locales have digits or a minus sign of their own.
    bool ok = false;
    const double number = QLocale().toDouble(word, &ok);
    return ok && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

/// "nan" and "inf" are numbers to the readers above, but no gain.
bool isNonFinite(const QString &field)
{
    const std::optional<double> number = ZNumberText::toDouble(field.section(QLatin1Char(' '), 0, 0));
    return number && !std::isfinite(*number);
}

std::optional<ZFrequency> readFrequency(const QString &field, ZFrequency::Unit unit)
{
    if (unit != ZFrequency::AutoUnit) {
        const std::optional<double> number = readNumber(field);
        return number ? std::optional(ZFrequency(*number, unit)) : std::nullopt;
    }

    // ZFrequency makes a value of any text, a column heading included.
    static const QRegularExpression number(QStringLiteral(R"(^["']?([+-]?[.,]?\d.*))"));
    const QRegularExpressionMatch match = number.match(withoutLocalSeparators(field));
    return match.hasMatch() ? std::optional(ZFrequency(match.captured(1))) : std::nullopt;
}

ZFrequency::Unit unitNamedIn(const QString &text)
{
    return ZFrequency::unitForSuffix(text.toLatin1().constData());
}

/// The unit of a column heading such as "Frequency (MHz)", which spreadsheets write without "#". Only a whole suffix
/// counts: "Ch1" names no unit.
ZFrequency::Unit unitOfHeading(const QString &line)
{
    static const QRegularExpression suffix(QStringLiteral(R"((?<![a-z])[dkmgt]?hz(?![a-z]))"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = suffix.match(line);
    return match.hasMatch() ? unitNamedIn(match.captured()) : ZFrequency::AutoUnit;
}

class CsvReader
{
public:
    CsvReader(ZFrequency::Unit unit, ZCalibrationData::CalibrationType type, char separator)
        : m_unit(unit)
        , m_detectUnit(unit == ZFrequency::AutoUnit)
        , m_separator(QLatin1Char(separator))
    {
        m_object.setType(type);
    }

    ZCalibrationData read(const QByteArray &content)
    {
        for (const QByteArray &bytes : content.split('\n')) {
            // The detour through a C string ends the line at a zero byte.
            const QString line = ZFileUtil::decodeText(bytes.trimmed().constData());
            if (line.startsWith(QLatin1Char('#')) && !line.startsWith(LabelHeader))
                noteFactorHeading(line);
            if (line.startsWith(QLatin1Char('#')))
                readHeader(line);
            else if (line.size() >= ShortestRow)
                readRow(line);
            else if (isShortRow(line))
                m_shortRows.append(line);
        }
        return m_object;
    }

    /// The rows that read() left out, as their gain is no number, not finite or missing, or the frequency beside a gain
    /// is no number or negative.
    const QStringList &unreadRows() const { return m_unreadRows; }
    /// The rows that give the frequency of a row before them another gain, which they replace.
    const QStringList &replacingRows() const { return m_replacingRows; }
    /// The lines too short to be read that hold a frequency and a gain, as "1;3" of a table in GHz.
    const QStringList &shortRows() const { return m_shortRows; }
    /// The first heading that names an antenna factor in dB/m, as a maker's table gives it, rather than a gain.
    const QString &factorHeading() const { return m_factorHeading; }
    /// Where the frequencies of the rows read first go against the way that most of them go, as "350; 5.2 after
    /// 920; 5"; empty where they rise or fall throughout.
    QString firstTurn() const { return ZFrequency::firstTurnText(m_written); }

private:
    void noteFactorHeading(const QString &line)
    {
        static const QRegularExpression factor(QStringLiteral(R"(\bfactor\b|\bdB\s*\(?\s*1?\s*/\s*m\b)"),
                                               QRegularExpression::CaseInsensitiveOption);
        if (m_factorHeading.isEmpty() && factor.match(line).hasMatch())
            m_factorHeading = line;
    }

    bool isShortRow(const QString &line) const
    {
        const QStringList fields = line.split(m_separator);
        return fields.size() == 2 && readNumber(fields[0].trimmed()) && readNumber(fields[1].trimmed());
    }

    void readHeader(const QString &line)
    {
        if (line.startsWith(LabelHeader))
            m_object.setLabel(line.mid(LabelHeader.size()).trimmed());
        else if (line.startsWith(TypeHeader))
            m_object.setType(ZCalibrationData::CalibrationType(line.midRef(TypeHeader.size()).toInt()));
        else if (m_detectUnit && line.startsWith(UnitHeader))
            m_unit = unitNamedIn(line.mid(UnitHeader.size(), LongestSuffix));
        else if (m_unit == ZFrequency::AutoUnit && line.contains(QLatin1String("freq"), Qt::CaseInsensitive))
            m_unit = unitNamedIn(line);
    }

    void readRow(const QString &line)
    {
        const QStringList fields = line.split(m_separator);
        // A number without a gain beside it, as "2400", or a row written with another separator ("2400,6.5"), is a
        // row that has lost its gain, not a heading.
        if (fields.size() < 2 && line.front().isDigit()) {
            m_unreadRows.append(line);
            return;
        }
        const std::optional<ZFrequency> frequency = readFrequency(fields[0], m_unit);
        if (!frequency) {
            // A heading has no number beside its first cell; a row whose frequency is a slip ("1OO") has its gain.
            if (fields.size() >= 2 && readNumber(fields[1].trimmed()))
                m_unreadRows.append(line);
            else
                readHeading(line);
            return;
        }
        if (fields.size() < 2)
            return;
        // A sign too many places the point below 0 Hz, where the table would draw the gains of the frequencies
        // measured from it, as a calibration file's reader leaves out such a point too.
        if (*frequency < ZFrequency()) {
            m_unreadRows.append(line);
            return;
        }
        // A gain that is no number, such as an empty cell, is no gain of 0 dB; nor is "nan", which a table cannot
        // draw through.
        const QString gain = fields[1].trimmed();
        if (isNonFinite(gain)) {
            m_unreadRows.append(line);
            return;
        }
        const std::optional<double> number = readNumber(gain);
        if (!number) {
            m_unreadRows.append(line);
            return;
        }
        // A row copied and not changed takes the place of the one that it was copied from.
        if (const auto earlier = m_object.level().constFind(*frequency);
            earlier != m_object.level().cend() && *earlier != *number)
            m_replacingRows.append(line);
        m_object.addLevel(*frequency, *number);
        m_written.append({*frequency, line});
    }

    void readHeading(const QString &line)
    {
        noteFactorHeading(line);
        if (!m_detectUnit)
            return;
        if (const ZFrequency::Unit unit = unitOfHeading(line); unit != ZFrequency::AutoUnit)
            m_unit = unit;
    }

    ZCalibrationData m_object;
    QStringList m_unreadRows;
    QStringList m_replacingRows;
    QStringList m_shortRows;
    QString m_factorHeading;
    QList<std::pair<ZFrequency, QString>> m_written; ///< The rows read, as the file orders them.
    ZFrequency::Unit m_unit;
    const bool m_detectUnit;
    const QChar m_separator;
};

} // namespace

int ZCalibrationData::exportAsCsv(QIODevice *device, ZFrequency::Unit unit) const
{
    if (level().isEmpty())
        return CsvEmptyTable;

    const ZScopedOpen open(device, QIODevice::WriteOnly | QIODevice::Text);
    const QString text = csvText(*this, unit == ZFrequency::AutoUnit ? begin().autoUnit() : unit);
    return open && ZFileUtil::writeAll(*device, text.toUtf8()) ? level().size() : int(CsvWriteError);
}

ZCalibrationData ZCalibrationData::fromCsv(QIODevice *device, ZFrequency::Unit unit, const QString &label,
                                           CalibrationType type, char separator, QStringList *unreadRows,
                                           QStringList *replacingRows, QStringList *shortRows, QString *factorHeading,
                                           QString *unorderedRows)
{
    // Not as text, which drops the byte 13 of each line end of UTF-16 and so shifts the bytes after it; each line is
    // trimmed of its CR.
    const ZScopedOpen open(device, QIODevice::ReadOnly);
    if (!open)
        return {};

    CsvReader reader(unit, type, separator);
    QByteArray content = device->readAll();
    // As Windows PowerShell's Out-File writes a table. Its lines are read as those of any other file.
    if (ZFileUtil::wideEncodingOf(content))
        content = ZFileUtil::decodeText(content).toUtf8();
    ZCalibrationData object = reader.read(content);
    if (unreadRows)
        *unreadRows = reader.unreadRows();
    if (replacingRows)
        *replacingRows = reader.replacingRows();
    if (shortRows)
        *shortRows = reader.shortRows();
    if (factorHeading)
        *factorHeading = reader.factorHeading();
    if (unorderedRows)
        *unorderedRows = reader.firstTurn();
    if (object.label().isEmpty() && object.level().size() >= FewestPointsForDefaultLabel)
        object.setLabel(label);
    return object;
}
