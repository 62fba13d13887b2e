#pragma once

#include <QByteArray>

#include <string_view>

namespace Pcode {

struct Assembly
{
    QByteArray code; ///< Empty on failure.
    int errorPosition = 0;
};

Assembly assemble(std::string_view source);

} // namespace Pcode
