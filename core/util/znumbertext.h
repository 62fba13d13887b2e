#pragma once

#include "core/zmarviloxglobal.h"

#include <QByteArray>
#include <QStringView>

#include <optional>
#include <string_view>

/// Numbers as they stand in files and on the wire: the same in every locale, and fast enough for
/// every point of every sweep.
namespace ZNumberText {

/// Appends what QString::number(value, 'g', significantDigits) gives, for 1 to 17 digits. A value
/// that lies exactly halfway between two last digits rounds to the even one, as printf() does,
/// where Qt rounds away from zero (123456.5 gives "123456").
ZMARVILOX_EXPORT void append(QByteArray &text, double value, int significantDigits = 6);

/// Appends what QString::number(value, 'f', decimals) gives, with exact halves rounded as append()
/// rounds them.
ZMARVILOX_EXPORT void appendFixed(QByteArray &text, double value, int decimals);

/// Appends \a value rounded as appendFixed() rounds it, without the zeros at the end of its decimals and without a
/// point that has none left: 48.5 with 7 decimals gives "48.5", -0.00001 with 4 gives "0".
ZMARVILOX_EXPORT void appendTrimmedFixed(QByteArray &text, double value, int decimals);

ZMARVILOX_EXPORT void appendInteger(QByteArray &text, qint64 value);

/// The decimals of fixed notation that show \a value with \a significantDigits, and at least \a decimals: a level of
/// -130 dBm is 1e-16 W, which 15 decimals give as 0. Where \a value is 0 or not finite, \a decimals.
ZMARVILOX_EXPORT int fixedDecimals(double value, int decimals, int significantDigits);

/// Reads a text that is one number, with white space around it at most. Like QString::toDouble()
/// it accepts "nan" and "inf".
ZMARVILOX_EXPORT std::optional<double> toDouble(std::string_view text);
ZMARVILOX_EXPORT std::optional<double> toDouble(QStringView text);

/// Like toDouble(), but "nan" and "inf" are no numbers.
ZMARVILOX_EXPORT std::optional<double> toFinite(QStringView text);

/// Like toFinite(), but with a decimal comma or point, as a frequency is read: of the two marks the last one
/// separates the decimals, and the other may group the digits before it ("-20,5", "1.234,5" and "1,234.5"). A
/// text with two decimal marks is no number.
ZMARVILOX_EXPORT std::optional<double> toFiniteWithAnyDecimalMark(QStringView text);

/// Reads the number that \a text starts with, after any white space, and ignores the rest.
ZMARVILOX_EXPORT std::optional<double> leadingNumber(std::string_view text);

} // namespace ZNumberText
