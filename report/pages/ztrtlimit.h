#pragma once

#include "graphics/views/limits/zexposureevaluation.h"
#include "report/ztrtobject.h"

#include <QImage>
#include <QTimeZone>

class ZGraphicsLimitScene;
class ZSweepProcessor;
class ZTrtLimitBar;

/// One "limit" of a limit page. It rates the replay against an exposure limit in a scene of its own, and gives a
/// caption, the picture of the bars, and a table of the values that came closest to the limit or exceeded it most.
///
/// A name that the ZDataManager does not know is no error: the picture then shows no limit, and there is no table.
class ZREPORT_EXPORT ZTrtLimit : public ZTrtObject
{
    Q_OBJECT

public:
    explicit ZTrtLimit(QObject *parent = nullptr);

    /// Also unbinds the scene, which drops its limit and its values.
    void reset() override;
    /// True without a limit name and without a "check".
    bool isNull() const override;
    /// Ignores a null \a element.
    void setTemplate(const QDomElement &element) override;
    QDomNode rewriteTemplateNode(QDomElement element) override;

    /// \a processor is borrowed, and begins a new evaluation. Null unbinds the scene. The table's times are shown in
    /// \a zone, and an invalid one stands for this computer's.
    void setProcessor(ZSweepProcessor *processor, const QTimeZone &zone = QTimeZone());
    /// Applies the template to the scene, which loses its values.
    void setupScene();
    /// Whether the template names a limit that is not known here.
    bool isUnknown() const;
    /// Appends caption, picture and table to \a container, and enters the picture into \a images as "limit_N.png".
    void updateContent(QDomElement &container, QMap<QString, QImage> &images);

    /// Owned by this object; never null.
    ZGraphicsLimitScene *scene() const { return m_scene; }

    /// Describes \a scene in an empty \a element, which stays empty when the scene has no limit.
    static void createTemplateFromScene(ZGraphicsLimitScene *scene, QDomElement &element);

private:
    struct Options
    {
        void read(const QDomElement &element);
        void appendList(const QDomElement &element) const;
        void appendScaling(const QDomElement &element, int digits) const;
        void appendOptions(const QDomElement &element) const;

        QString limitName;
        int reportRows = 0;
        bool uniqueFrequencies = true;
        double fullScale = 100.0; ///< In per cent; automatic unless positive.
        bool logarithmic = false;
        int timeFrame = ZExposureEvaluation::DefaultTimeFrame;
        int peaksPerSweep = 1;
        int width = 0; ///< In pixels; 0 is automatic.
        int height = 0;
        /// The texts of the attributes that were not understood, each empty where it was.
        struct
        {
            std::optional<QString> reportRows; ///< An emptied one too, which leaves the page without a table.
            std::optional<QString> uniqueFrequencies;
            QString peaksPerSweep;
            QString timeFrame;
            QString fullScale;
            QString mode; ///< Of the scaling, which reads as linear.
            QString width;
            QString height;
            QString widthAbove; ///< Above the largest picture.
            QString heightAbove;
        } slips;
        QStringList childSlips; ///< Of a check, the list, the scaling or the options.
    };

    /// What of the template was not understood, and what was taken in its place, as sentences for the report's reader.
    QStringList slipNotices() const;

    QSize imageSize() const;
    QImage renderBars();
    /// The least height of the picture at which each bar shown has a line for its value and text, as laid out at
    /// \a height.
    int leastHeight(int height) const;
    /// Where the peaks below 10 MHz of a sweep add up, as the guidelines add them there, to more than its Current.
    void appendStimulationNote(const QDomElement &container) const;
    void appendPeakTable(const QDomElement &container) const;

    ZGraphicsLimitScene *const m_scene;
    QList<ZTrtLimitBar *> m_bars;
    Options m_options;
    QTimeZone m_zone;
    /// The height that the picture took in place of the template's, which left its bars too little room; or 0.
    int m_grownHeight = 0;
    /// The width of a picture too narrow for the bars to have any length beside their labels; or 0.
    int m_narrowWidth = 0;
};
