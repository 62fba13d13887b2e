#pragma once

#include <QString>

#include <array>

class ZSweepProcessor;

/// The content of the settings header, as rich text. A processor may be null, and counts as that without a device.
class ZSettingsTable
{
public:
    static constexpr int RowCount = 4;
    static constexpr int ColumnCount = 4;

    /// Fills the cells. Variables that are not cached yet are requested, and show as "-".
    void read(ZSweepProcessor *processor);

    /// The columns 0 to \a lastColumn, and below them the warnings that apply to \a processor now.
    QString toHtml(int lastColumn, const ZSweepProcessor *processor) const;
    /// Explains the mark on a sample time that is too short; empty without that mark.
    QString toolTip() const { return m_toolTip; }

private:
    std::array<std::array<QString, ColumnCount>, RowCount> m_cells;
    QString m_toolTip;
};
