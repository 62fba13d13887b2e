#pragma once

#include "report/pages/ztrtpage.h"

class ZTrtLimit;

/// A "limitpage": the results of its "limit" elements (see ZTrtLimit), in the order of the template.
class ZREPORT_EXPORT ZTrtLimitPage : public ZTrtPage
{
    Q_OBJECT

public:
    explicit ZTrtLimitPage(QObject *parent = nullptr);

    /// The pictures stay until the next updateContent().
    void reset() override;
    bool isNull() const override;
    void setTemplate(const QDomElement &element) override;
    /// Leaves out the limits that are null.
    QDomNode rewriteTemplateNode(QDomElement element) override;
    const ZTrtHtmlContent *mainContent(QMap<QString, QImage> &images) override;
    void setProcessor(ZReplayProcessor *processor) override;
    /// Each call renders anew, under new image numbers.
    void updateContent() override;

    /// False, with \a element untouched, unless \a scene is an exposure-limit view.
    static bool createTemplateFromScene(ZGraphicsScene *scene, QDomElement &element);

private:
    ZTrtHtmlContent *const m_content;
    QList<ZTrtLimit *> m_limits;
    QMap<QString, QImage> m_images; ///< By file name.
    QStringList m_childSlips;       ///< What the template holds as a slip of a limit.
};
