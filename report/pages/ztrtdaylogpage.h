#pragma once

#include "report/pages/ztrtscenepage.h"

#include <optional>

class ZGraphicsDaylogScene;

/// A "daylogpage": the maximum of each sweep over time, up to the end of the recording.
class ZREPORT_EXPORT ZTrtDaylogPage : public ZTrtScenePage
{
    Q_OBJECT

public:
    explicit ZTrtDaylogPage(QObject *parent = nullptr);

    void reset() override;
    void setTemplate(const QDomElement &element) override;
    QDomNode rewriteTemplateNode(QDomElement element) override;

    /// The automatic time frame: the shortest round number of minutes, hours or days that covers \a duration. Both are
    /// in seconds. Nothing unless the duration is positive and at most 90 days.
    static std::optional<int> timeFrameFor(int duration);

    /// False, with \a element untouched, unless \a scene is a day log view.
    static bool createTemplateFromScene(ZGraphicsScene *scene, QDomElement &element);

    void setProcessor(ZReplayProcessor *processor) override;

protected:
    void prepareSceneRender() override;
    void updateExtraContent(QDomElement &div) override;
    QString levelsOutsideText() const override;

protected slots:
    void setupScene() override;

private:
    /// Where the sweeps pause, which the line joins across; empty where they do not.
    QString pauseText() const;
    /// Where seconds that the log shows have the level of a sweep with points without a level; empty where none has.
    QString withoutLevelText() const;
    ZGraphicsDaylogScene *const m_daylogScene;
    int m_timeFrame = 0; ///< In seconds; automatic unless positive.
    /// Whether the automatic time frame is known from the recording's own start and stop, which a recording that was
    /// never closed lacks: it is then that of the sweeps.
    bool m_frameOfRecording = false;
    QString m_frameNotice;    ///< Where the sweeps span more than the longest frame.
    QString m_pauseNotice;    ///< Where the sweeps pause, which the line joins across.
    QString m_shortFrameNote; ///< Where a fixed frame shows the end of the sweeps alone.
    QString m_loneNotice;     ///< Where the log holds the level of one second alone, which no line can join.
};
