#pragma once

#include "graphics/views/channelpower/zgraphicschannelpowerwidget.h"
#include "report/pages/ztrtscenepage.h"

#include <QSet>

class ZGraphicsChannelPowerScene;

/// A "channelpowerpage": for each channel of a plan, one bar for each trace that the template asks for.
///
/// Without a "channelprofile" the plan is that of the recording's profile. An unknown name gives no bars, and the page
/// says so below its picture, as it does for a "mode" or a trace "type" that it takes for another.
class ZREPORT_EXPORT ZTrtChannelpowerPage : public ZTrtScenePage
{
    Q_OBJECT

public:
    explicit ZTrtChannelpowerPage(QObject *parent = nullptr);

    void reset() override;
    bool isNull() const override;
    void setTemplate(const QDomElement &element) override;
    /// Merges the "trace" elements into one of each type. Those that hold a variable token follow as they were read.
    QDomNode rewriteTemplateNode(QDomElement element) override;

    /// False, with \a element untouched, unless \a scene is a channel power view.
    static bool createTemplateFromScene(ZGraphicsScene *scene, QDomElement &element);

protected:
    void updateExtraContent(QDomElement &div) override;
    bool drawsPointLevels() const override { return false; }
    QStringList childTags() const override;

protected slots:
    void setupScene() override;
    void prepareSceneRender() override;

private:
    struct Options
    {
        void appendTo(const QDomElement &page) const;

        ZGraphicsChannelPowerWidget::ValueMode mode = ZGraphicsChannelPowerWidget::WeightedAverage;
        QString channelProfile;
    };

    /// Two sets of ZTrace::Ids.
    struct Traces
    {
        void add(int id, bool withBars, bool withLine);
        void add(const QDomElement &trace);
        void appendTo(const QDomElement &page) const;

        QSet<int> bars;
        QSet<int> lines;
    };

    void readTrace(const QDomElement &trace);
    /// Which entries of the picture show no bar, as no sweep had a level in them; empty where each shows one.
    QString withoutLevelText() const;
    /// Where every bar lies below its row or above the picture, through a level window fixed in the template.
    QString barsOutsideText() const;
    /// Which entries with bars reach beyond the measured range, whose bars hold the levels of the part measured alone;
    /// empty where none does.
    QString beyondRangeText() const;
    /// Which entries with bars hold points without a level beside points with one, whose bars hold the levels of the
    /// others alone; empty where none does.
    QString partlyWithoutLevelText() const;

    ZGraphicsChannelPowerScene *const m_channelPowerScene;
    Options m_options;
    Traces m_shownTraces;
    Traces m_mergedTraces; ///< Without those that are saved as they stand, in free markup or for their tokens.
    QList<QDomNode> m_tokenTraces;
    std::optional<QString> m_unknownMode; ///< A "mode" that names none, an emptied one included.
    QStringList m_unknownTraceTypes;      ///< Each trace "type" that names none, once.
    QStringList m_slips;                  ///< Sentences on the traces' switches that are neither yes nor no.
};
