#pragma once

#include "report/ztrtassembly.h"

class ZTrtPageElementField;

/// The header or the footer that every page shows: three columns of labelled fields.
class ZREPORT_EXPORT ZTrtPageElement : public ZTrtAssembly
{
    Q_OBJECT

public:
    explicit ZTrtPageElement(QObject *parent = nullptr);

    void reset() override;
    bool isNull() const override;
    void setTemplate(const QDomElement &element) override;
    QDomNode rewriteTemplateNode(QDomElement element) override;
    /// The columns in the order right, centre, left, which style sheets float to the right; null without fields.
    /// They are built once for each template.
    const ZTrtHtmlContent *mainContent(QMap<QString, QImage> &images) override;
    /// The content of a field is free markup too.
    bool keepsAsMarkup(const QDomElement &descendant) const override;

    /// Gives the empty "header" or "footer" of a new template one empty field in each column.
    static void createDefaultTemplate(QDomElement &element);

private:
    void appendColumn(const QDomElement &parent, Qt::Alignment position) const;

    ZTrtHtmlContent *const m_columns;
    QList<ZTrtPageElementField *> m_fields;
};
