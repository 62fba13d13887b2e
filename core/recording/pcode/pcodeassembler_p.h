#pragma once

#include <QByteArray>

#include <string_view>

namespace Pcode {

struct Assembly
{
    QByteArray code; ///< Empty on failure.
    int errorPosition = 0;
    /// The first label defined a second time, as written, with the positions after its first and its second definition:
    /// the last definition counts, so that every jump to it goes there. Empty where none is.
    QByteArray repeatedLabel;
    int firstDefinition = 0;
    int secondDefinition = 0;
};

Assembly assemble(std::string_view source);

} // namespace Pcode
