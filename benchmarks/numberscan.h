#pragma once

#include <QFile>

#include <benchmark/benchmark.h>

#include <charconv>

/// The plainest reading of a recording, a yardstick for the readers: the file read from the disk in pieces, and each
/// number in it read with std::from_chars, where a digit or a minus sign begins one. Nothing else is understood.
namespace NumberScan {

struct Result
{
    double sum = 0;
    qint64 numbers = 0;
};

inline Result sum(QFile &file, benchmark::State &state)
{
    constexpr qint64 PieceBytes = 1 << 20;
    Result result;
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot open the recording");
        return result;
    }
    QByteArray carried;
    for (QByteArray piece = file.read(PieceBytes); !piece.isEmpty(); piece = file.read(PieceBytes)) {
        // A number cut by the end of a piece is read with the next.
        piece.prepend(carried);
        int end = piece.size();
        while (end > 0 && piece.at(end - 1) != ' ' && piece.at(end - 1) != '\n' && piece.at(end - 1) != '>')
            --end;
        carried = piece.mid(end);
        const char *at = piece.constData();
        const char *const stop = at + end;
        while (at < stop) {
            if ((*at >= '0' && *at <= '9') || *at == '-') {
                double value = 0;
                const auto [next, error] = std::from_chars(at, stop, value);
                if (error == std::errc()) {
                    result.sum += value;
                    ++result.numbers;
                    at = next;
                    continue;
                }
            }
            ++at;
        }
    }
    file.close();
    benchmark::DoNotOptimize(result.sum);
    return result;
}

} // namespace NumberScan
