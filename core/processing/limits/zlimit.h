#pragma once

#include "core/types/zfrequency.h"
#include "core/types/zsweep.h"
#include "core/zmarviloxglobal.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

/// An exposure limit: a level curve over frequency, in one measurement unit.
///
/// Whoever creates a limit owns it; triggers and views only borrow it, through a QPointer. Reading keeps no
/// state, so a finished limit may be read from any thread.
class ZMARVILOX_EXPORT ZLimit : public QObject
{
    Q_OBJECT

public:
    /// The limit at \a frequency, in measureUnit(); NaN where the curve defines none, as between the sections of a
    /// user-defined limit. Nothing is rated there: no level is above or below a limit that is not there.
    virtual double value(const ZFrequency &frequency) const = 0;
    /// The name by which the limit is shown and looked up.
    virtual QString name() const = 0;
    virtual QString description() const = 0;
    /// The lowest frequency of the curve.
    virtual ZFrequency begin() const = 0;
    /// The highest frequency of the curve.
    virtual ZFrequency end() const = 0;
    /// The colour of the curve as a text that QColor reads; empty when the limit has none of its own.
    virtual QString color() const;
    /// The unit id of value().
    virtual int measureUnit() const = 0;
    /// Whether the limit is built in, as opposed to defined by the user.
    virtual bool isInternal() const;
    /// The frequencies at which the curve has corners. The list may be unsorted and may repeat a frequency.
    virtual QList<ZFrequency> checkPointFrequencies() const;

    /// Samples the curve at begin(), begin() + \a step and so on. end() is a point only when a step lands on it.
    /// A step of 0 Hz or less gives an empty sweep.
    ZSweep generateSweepInterpolation(const ZFrequency &step) const;

    /// Appends the limits of the limits file at \a path to \a limits. The caller owns them.
    ///
    /// Missing attributes take their defaults and unreadable numbers are 0, but a section or level whose value is no
    /// number or not finite is left out. A limit that cannot rate is left out: one whose unit does not exist, or that
    /// has a section or level point of 0 or less in a linear unit. \a refused, if given, receives a text for the user
    /// on each, and on each limit that left out a value that is no number; each names the file. Only a file that
    /// cannot be opened or is not XML fails: then \a limits is unchanged and \a error, if given, receives a text for
    /// the user.
    static bool readAll(const QString &path, QList<const ZLimit *> &limits, QString *error = nullptr,
                        QStringList *refused = nullptr);

protected:
    ZLimit() = default;
};
