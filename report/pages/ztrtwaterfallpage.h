#pragma once

#include "report/pages/ztrtscenepage.h"

class QTimer;
class ZGraphicsWaterfallScene;

/// A "waterfallpage": the last sweeps of the recording as lines of colours.
class ZREPORT_EXPORT ZTrtWaterfallPage : public ZTrtScenePage
{
    Q_OBJECT

public:
    explicit ZTrtWaterfallPage(QObject *parent = nullptr);

    void reset() override;
    void setTemplate(const QDomElement &element) override;
    QDomNode rewriteTemplateNode(QDomElement element) override;
    /// From now until it is rendered, a timer advances the scene, which drops its surplus lines only then.
    void setProcessor(ZReplayProcessor *processor) override;

    /// False, with \a element untouched, unless \a scene is a waterfall view.
    static bool createTemplateFromScene(ZGraphicsScene *scene, QDomElement &element);

protected:
    void prepareSceneRender() override;
    /// Says where the picture shows only the newest of the sweeps.
    void updateExtraContent(QDomElement &div) override;

protected slots:
    void setupScene() override;

private:
    struct Options
    {
        void appendTo(const QDomElement &page) const;

        int lines = 600;
        int gaussRadius = 8;
    };

    ZGraphicsWaterfallScene *const m_waterfallScene;
    QTimer *const m_advanceTimer;
    Options m_options;
};
