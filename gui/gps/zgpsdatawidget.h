#pragma once

#include "core/types/zgeodata.h"
#include "gui/zguiglobal.h"

#include <QWidget>

#include <deque>
#include <memory>

class Ui_ZGpsDataWidget;

/// Shows the records of a GPS logger, averaged over the latest ones, and opens their position in a web map.
///
/// It takes records as the logger delivers them. Satellites, course and speed are those of the newest. A value shows
/// as "-" unless one of the averaged records has the valid flag of its sensor.
class ZGUI_EXPORT ZGpsDataWidget : public QWidget
{
    Q_OBJECT

public:
    enum DisplayMode {
        Raw = 0,       ///< Degrees and minutes, knots, UTC and acceleration components.
        Converted = 1, ///< Decimal degrees, metres per second, local time and angles of tilt.
    };
    Q_ENUM(DisplayMode)

    /// The setting that names the map service's host.
    static constexpr const char *MapHostKey = "ZGpsDataWidget/mapHost";

    /// Read-only and converted, averaging 50 records.
    explicit ZGpsDataWidget(QWidget *parent = nullptr);
    ~ZGpsDataWidget() override;

    /// The newest record. While the widget is editable, its position, elevation, speed, course and time are the
    /// numbers in the fields, in the units of the display mode.
    ZGeoData data() const;
    DisplayMode mode() const { return m_mode; }
    bool isReadOnly() const;

public slots:
    void setData(const ZGeoData &data);
    /// Forgets all records and shows an empty one.
    void clear();
    /// These two take effect with the next record.
    void setMode(DisplayMode mode) { m_mode = mode; }
    void setBufferSize(int size) { m_bufferSize = size; }
    void setReadOnly(bool readOnly);
    void setDisplayTime(bool enabled);

    void on_buttonShowPosition_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void showPosition(const ZGeoData &mean, bool valid);
    void showTime(const QDateTime &time);
    void showUnits();
    void showAcceleration(bool valid);

    const std::unique_ptr<Ui_ZGpsDataWidget> m_ui;
    ZGeoData m_current;
    ZGeoData m_previous;
    std::deque<ZGeoData> m_buffer;
    DisplayMode m_mode = Converted;
    int m_bufferSize = 50;
};
