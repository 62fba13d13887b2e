#pragma once

#include "report/pages/ztrtscenepage.h"

class ZGraphicsSpectrumScene;
class ZTrtMarkerPage;
class ZTrtSpectrumTrace;

/// A "spectrumpage": the spectrum view with the traces, the channel plan and the markers of the template, and below it
/// the table of those markers.
class ZREPORT_EXPORT ZTrtSpectrumPage : public ZTrtScenePage
{
    Q_OBJECT

public:
    explicit ZTrtSpectrumPage(QObject *parent = nullptr);

    void reset() override;
    bool isNull() const override;
    void setTemplate(const QDomElement &element) override;
    QDomNode rewriteTemplateNode(QDomElement element) override;
    void setProcessor(ZReplayProcessor *processor) override;
    /// Includes the free markup of the marker page.
    bool keepsAsMarkup(const QDomElement &descendant) const override;

    /// False, with \a element untouched, unless \a scene is a spectrum view.
    static bool createTemplateFromScene(ZGraphicsScene *scene, QDomElement &element);

protected:
    void prepareSceneRender() override;
    void updateExtraContent(QDomElement &div) override;
    QStringList childTags() const override;

protected slots:
    void setupScene() override;

private:
    struct Options
    {
        void appendTo(const QDomElement &page) const;

        bool smooth = false;
        bool filled = false;
        QString channelProfile; ///< The name of a channel plan; empty for no overlay.
    };

    void styleForPaper();
    void showChannelPlan();
    void placeMarkers();
    /// Where the legend has no room for every row, which a picture shows from its first: the rows of the traces shown
    /// come first, so that each curve keeps its name.
    void listShownTracesFirst();
    /// Where the channel plan of the template has no channel within the frequencies measured, which it says; else
    /// empty.
    QString channelPlanOutsideText() const;

    ZGraphicsSpectrumScene *const m_spectrumScene;
    ZTrtMarkerPage *const m_markerPage;
    QList<ZTrtSpectrumTrace *> m_traces;
    Options m_options;
    bool m_unknownChannelPlan = false; ///< The template names a plan that is not known here.
};
