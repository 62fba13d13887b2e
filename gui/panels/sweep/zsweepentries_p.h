#pragma once

#include <QString>

#include <optional>

/// The texts of the two fields of the sweep panel that take a number or a choice.
namespace ZSweepEntries {

/// What an analyser measures unless it is told to take more.
constexpr int DefaultSampleCount = 51;
constexpr int MaximumSampleCount = 1280;

/// The milliseconds in "250", "1,5" or "20 ms", at most as many as an analyser takes. Nothing for 0 and for no number.
std::optional<float> sampleTime(QString text);
QString sampleTimeText(float milliseconds);

/// The number that "1280 (max)" begins with, but at least DefaultSampleCount.
int sampleCount(const QString &text);

} // namespace ZSweepEntries
