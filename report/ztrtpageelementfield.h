#pragma once

#include "report/ztrtobject.h"

class ZTrtHtmlContent;

/// One "field" of the page header or footer: a label and free markup, in one of three columns.
class ZREPORT_EXPORT ZTrtPageElementField : public ZTrtObject
{
    Q_OBJECT

public:
    explicit ZTrtPageElementField(QObject *parent = nullptr);

    void reset() override;
    bool isNull() const override;
    void setTemplate(const QDomElement &element) override;
    QDomNode rewriteTemplateNode(QDomElement element) override;

    /// Qt::AlignLeft, Qt::AlignCenter or Qt::AlignRight.
    Qt::Alignment position() const { return m_position; }
    QString label() const { return m_label; }
    const ZTrtHtmlContent *content() const { return m_content; }

    /// The template's word for a position.
    static QString positionName(Qt::Alignment position);

private:
    ZTrtHtmlContent *const m_content;
    Qt::Alignment m_position = Qt::AlignLeft;
    QString m_label;
};
