#pragma once

#include "core/types/zsweep.h"
#include "report/pages/ztrtpage.h"

#include <functional>

class ZMarviloxVariablesCache;
class ZSpectrumMarkerList;
class ZTrtMarker;

/// The "markerpage" of a spectrum page. It places the template's markers in the view, which gives them their values
/// during the replay, and afterwards lists them in a table.
class ZREPORT_EXPORT ZTrtMarkerPage : public ZTrtPage
{
    Q_OBJECT

public:
    explicit ZTrtMarkerPage(QObject *parent = nullptr);

    /// The markers that have been placed in a view stay there.
    void reset() override;
    bool isNull() const override;
    /// Ignores a null \a element.
    void setTemplate(const QDomElement &element) override;
    QDomNode rewriteTemplateNode(QDomElement element) override;
    const ZTrtHtmlContent *mainContent(QMap<QString, QImage> &images) override;
    /// Builds the table, with its rows in the order of the template.
    void updateContent() override;

    /// What of the page's scaling could not be read, then for each marker, in the order of the template, what of it
    /// could not be read and, where it has a row and no value, why it has none; \a traceOf gives the points of a trace
    /// by id.
    QStringList notices(const std::function<ZSweep::Points(int)> &traceOf) const;
    /// Replaces all markers of \a list by those of the template. The list is borrowed until the next call or reset().
    void setMarkerList(ZSpectrumMarkerList *list);

    /// Fills a "markerpage" \a element, which already stands in its page element, from a live \a list. For \a cache see
    /// ZTrtMarker::createTemplateFromMarker().
    static void createTemplateFromMarkerList(ZSpectrumMarkerList *list, QDomElement &element,
                                             ZMarviloxVariablesCache *cache);

private:
    /// For each trace that markers with a row search for peaks or dips, where it holds points without a level.
    QStringList withoutLevelNotices(const std::function<ZSweep::Points(int)> &traceOf) const;

    ZTrtHtmlContent *const m_content;
    QList<ZTrtMarker *> m_markers;
    const emu_entry *m_unit = nullptr; ///< This and the scale hold for the markers that set none themselves.
    int m_scale = AutomaticScale;
    QString m_unknownUnit; ///< The text of a "unit" or a "scale" that was not understood, or empty.
    QString m_unknownScale;
    QString m_scaleWithoutPrefix; ///< The text of a "scale" that is a number, but that of no prefix, or empty.
    QStringList m_childSlips;     ///< What the template holds as a slip of a marker or the scaling.
};
