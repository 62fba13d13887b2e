#pragma once

#include "core/zmarviloxglobal.h"

#include <QDate>
#include <QString>

class ZMarviloxDevice;

/// The revision number of an analyser, as the device information shows it.
///
/// The last three digits stand for a date, those above them for a type code of a series letter and a family character
/// (such as "S4"), and the board revision adds millions.
class ZMARVILOX_EXPORT ZProductRevision
{
public:
    static constexpr int Invalid = -1;
    static constexpr int Unknown = 0;

    /// Invalid without a device; Unknown if the device has told too little about itself.
    static int productRevision(const ZMarviloxDevice *device);

    /// Invalid for an invalid date. A year below 2000 counts from 2000.
    static int productRevision(QString code, QDate date);

    /// Reads a type code, a date and a suffix: "S40723-1" has month and year, "S4323-1" quarter and year.
    /// Invalid for a text of another form.
    static int productRevision(const QString &text);

    /// The value of the first three characters of a type code; at least 1.
    static int typeBaseRevision(QString code);

    /// "#1.284.235", or "Not Available" for a revision below 1.
    static QString formatRevision(int revision);
};
