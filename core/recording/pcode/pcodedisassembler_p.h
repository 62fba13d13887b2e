#pragma once

#include <QByteArray>
#include <QString>

namespace Pcode {

struct Listing
{
    QString text;
    int errorPosition = 0; ///< Negative on failure.
};

Listing disassemble(const QByteArray &code);

} // namespace Pcode
