#pragma once

#include <QString>

#include <cstddef>
#include <optional>

/// Attributes whose values are words. A table lists first, for each value, the word that is written.
namespace ZTrtWords {

template <typename Value>
struct Word
{
    const char *text;
    Value value;
};

/// Which part of an attribute's text a word has to be.
enum Match { Whole, Beginning, Anywhere };

inline bool matches(const QString &text, QLatin1String word, Match match)
{
    if (match == Whole)
        return text == word;
    return match == Beginning ? text.startsWith(word) : text.contains(word);
}

/// The value of the first of \a words that \a text matches, in any letter case.
template <typename Value, std::size_t Count>
std::optional<Value> read(const Word<Value> (&words)[Count], const QString &text, Match match)
{
    const QString lowered = text.toLower();
    for (const Word<Value> &word : words) {
        if (matches(lowered, QLatin1String(word.text), match))
            return word.value;
    }
    return std::nullopt;
}

/// The first of \a words for \a value, or the very first when it has none.
template <typename Value, std::size_t Count>
QString write(const Word<Value> (&words)[Count], Value value)
{
    for (const Word<Value> &word : words) {
        if (word.value == value)
            return QLatin1String(word.text);
    }
    return QLatin1String(words[0].text);
}

} // namespace ZTrtWords
