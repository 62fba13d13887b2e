#pragma once

#include "core/types/zfrequency.h"
#include "report/ztrtobject.h"

#include <QPen>
#include <QPointer>

#include <memory>
#include <optional>
#include <utility>

class ZGraphicsSpectrumScene;
class ZGraphicsSpectrumWidget;
class ZSpectrumTrace;

/// One "trace" of a spectrum page: which curve the view shows, and how it looks.
///
/// The element owns the limit or reference trace that it adds to the view, and takes it out when it is reset or
/// deleted.
class ZREPORT_EXPORT ZTrtSpectrumTrace : public ZTrtObject
{
    Q_OBJECT

public:
    /// The first four are the ZTrace::Ids of the processor's traces.
    enum Type : qint32 { End = 0, Max = 1, Average = 2, Min = 3, Limit = 11, Static = 12 };

    explicit ZTrtSpectrumTrace(QObject *parent = nullptr);
    ~ZTrtSpectrumTrace() override;

    /// The types by the words of the attribute "type".
    static const QMap<QString, Type> &typeMap();

    void reset() override;
    /// Always false.
    bool isNull() const override;
    void setTemplate(const QDomElement &element) override;
    QDomNode rewriteTemplateNode(QDomElement element) override;

    /// Shows the trace in \a scene, which must be bound to a processor, in place of what an earlier call has shown.
    /// A trace that cannot be made is reported through error(), and unshown() says why for the report's reader.
    void apply(ZGraphicsSpectrumScene *scene);
    /// Why the last apply() drew nothing, or where it drew no level of a stored trace, in a sentence for the report;
    /// empty when it drew the trace whole.
    QString unshown() const { return m_unshown; }
    /// What of the template was taken for something else, a sentence each for the report.
    QStringList slips() const;
    /// Where the limit or stored trace lies wholly outside the measured \a low to \a high, as one made for another
    /// band, so that the picture does not show it: a sentence for the report. Empty otherwise.
    QString outsideText(const ZFrequency &low, const ZFrequency &high) const;
    /// Where the levels of the limit or the stored trace are in units that do not convert into \a unit, the unit of
    /// the page, as a file of a magnetic sensor's levels in T on a page in dBm, so that the picture does not show
    /// them: a sentence for the report. Empty otherwise.
    QString unconvertedText(const emu_entry *unit) const;

    /// Appends a "trace" to \a element for each trace of \a scene that a template can name.
    static void createTemplateFromScene(ZGraphicsSpectrumScene *scene, QDomElement &element);

private:
    static constexpr int NoTrace = -1;

    struct Options
    {
        Type type = Max;
        int traceId = NoTrace;
        bool enabled = true;
        QString legend;
        QString color;
        QString label;
        QString source; ///< The name of a limit, or the path of a sweep file.
        /// A "type" that names none, an empty one included, which leaves the type as it was.
        std::optional<QString> unknownType;
        /// An "enabled" that is neither yes nor no, an empty one included, which is taken as no.
        std::optional<QString> unreadEnabled;
        QStringList misnamed; ///< The notices of attributes whose names are slips.
    };

    /// The type as the template names it.
    QString typeText() const;
    /// These return null after a failure, which they have reported.
    ZSpectrumTrace *borrowProcessorTrace(const ZGraphicsSpectrumWidget &widget);
    ZSpectrumTrace *createLimitTrace();
    ZSpectrumTrace *createStaticTrace();
    ZSpectrumTrace *reportMissingTrace();

    void dropShownTrace();
    void styleLegend(const ZGraphicsSpectrumWidget &widget, const ZSpectrumTrace &trace) const;

    Options m_options;
    std::unique_ptr<ZSpectrumTrace> m_ownTrace;
    QPointer<ZSpectrumTrace> m_borrowedTrace;
    QPen m_borrowedPen; ///< As it was before apply().
    QString m_unshown;
    /// Where the limit or the stored trace that the element drew lies; empty for a trace of the processor.
    std::optional<std::pair<ZFrequency, ZFrequency>> m_ownRange;
};
