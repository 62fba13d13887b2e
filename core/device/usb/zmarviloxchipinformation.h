#pragma once

#include "core/zmarviloxglobal.h"

#include <QMetaType>
#include <QString>

/// Describes one USB chip, as a scan found it or as an open device reports it.
struct ZMARVILOX_EXPORT ZMarviloxChipInformation
{
    /// What the chip serves.
    enum Kind : qint32 {
        Unclassified = 0,
        Analyser = 1,
        Preamplifier = 2,
        GpsLogger = 3,
        V5Analyser = 4,
    };

    /// Position among the attached chips with the same ids; -1 when opened by serial number.
    qint32 index = -1;
    /// A scan appends the channel letter ("A", "B") for a chip with several channels.
    QString serial;
    /// A scan appends a blank and the channel letter for a chip with several channels.
    QString description;
    quint16 vendorId = 0;
    quint16 productId = 0;
    Kind kind = Unclassified;

    /// Whether both describe one chip, though only one of them may carry the channel letter or a
    /// kind. The two kinds of analyser match each other.
    bool isSameChip(const ZMarviloxChipInformation &other) const;

    /// Whether \a a and \a b are equal, or differ only in a channel suffix of \a n characters that
    /// one of them has: 1 for serial numbers ("A"), 2 for descriptions (" A").
    static bool compareStringIgnoreSuffix(const QString &a, const QString &b, int n);
};

Q_DECLARE_TYPEINFO(ZMarviloxChipInformation, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(ZMarviloxChipInformation)
