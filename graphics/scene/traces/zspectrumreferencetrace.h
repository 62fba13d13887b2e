#pragma once

#include "graphics/scene/traces/zspectrumtrace.h"

/// Shows a fixed sweep, as a rule one from a file. Whoever creates it gives it a name and getNextPen().
class ZGRAPHICS_EXPORT ZSpectrumReferenceTrace : public ZSpectrumTrace
{
    Q_OBJECT

public:
    explicit ZSpectrumReferenceTrace(const ZSweep &sweep, QObject *parent = nullptr);

    /// The pen for the next new reference trace: one of five in the settings, in turn. Where the settings hold none,
    /// each pen's hue lies 60 degrees after that of the one before; such a pen also replaces one too dark to see.
    static QPen getNextPen();

    bool isStatic() const override;
    const ZSweep &sweepData() const override;

    /// The file that the sweep came from, for the session; empty for a sweep that was taken live.
    QString filename() const { return m_filename; }
    void setFilename(const QString &filename) { m_filename = filename; }

protected:
    /// A point without a level, as a damaged file holds, was not measured: the line does not pretend a level there.
    bool leavesGaps() const override;

private:
    QString m_filename;
};
