#pragma once

#include "graphics/views/histogram/zgraphicshistogramwidget.h"
#include "report/pages/ztrtscenepage.h"

class ZGraphicsHistogramScene;

/// A "histogrampage": how often each level has occurred at each frequency.
///
/// New levels would empty the histogram, so an automatic level is chosen from the first sweep and then kept.
class ZREPORT_EXPORT ZTrtHistogramPage : public ZTrtScenePage
{
    Q_OBJECT

public:
    explicit ZTrtHistogramPage(QObject *parent = nullptr);

    void reset() override;
    void setTemplate(const QDomElement &element) override;
    QDomNode rewriteTemplateNode(QDomElement element) override;

    /// False, with \a element untouched, unless \a scene is a histogram view. Numbers at their defaults are left out.
    static bool createTemplateFromScene(ZGraphicsScene *scene, QDomElement &element);

protected:
    /// Switches the blur on, which the replay runs without.
    void prepareSceneRender() override;
    /// Says where levels lie above the picture, which it does not show, and where the earliest sweeps have faded
    /// from it.
    void updateExtraContent(QDomElement &div) override;
    /// Levels above the picture hit no cell, which appendLevelsAboveText() tells.
    bool tellsOfLevelsAbove() const override { return true; }

protected slots:
    void setupScene() override;

private:
    /// ZGraphicsHistogramWidget explains them.
    struct Options
    {
        enum Detail { AllNumbers, ChangedNumbers };

        void read(const QDomElement &options);
        void appendTo(const QDomElement &page, Detail detail) const;

        int raise = 500;
        int drain = 80;
        int bufferSize = 5000;
        int gaussRadius = 3;
        int resolutionFactor = 1;
        int displayMode = ZGraphicsHistogramWidget::FilledMode;
    };

    void appendLevelsAboveText(QDomElement &div) const;
    /// Where sweeps that the histogram counts hold points without a level, which hit no cell; empty where none do.
    QString missingLevelsText() const;
    /// Where the histogram counted enough sweeps for the earliest to have faded from its picture: after how many
    /// sweeps a level is gone from it. Empty where none can have faded yet, or the cells do not drain.
    QString fadedText() const;

    ZGraphicsHistogramScene *const m_histogramScene;
    Options m_options;
};
