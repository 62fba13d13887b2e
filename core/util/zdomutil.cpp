#include "core/util/zdomutil.h"

#include <QIODevice>
#include <QXmlStreamReader>

namespace {

/// Whether the elements of @p xml nest deeper than the limit; if so, where. Other faults are left to the DOM parser.
bool isNestedTooDeeply(const QByteArray &xml, int *line, int *column)
{
    QXmlStreamReader reader(xml);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > ZDomUtil::MaxNestingDepth) {
            *line = int(reader.lineNumber());
            *column = int(reader.columnNumber());
            return true;
        }
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return false;
}

} // namespace

bool ZDomUtil::setContent(QDomDocument &document, const QByteArray &xml, QString *errorMessage, int *errorLine,
                          int *errorColumn)
{
    int line = 0;
    int column = 0;
    if (!isNestedTooDeeply(xml, &line, &column))
        return document.setContent(xml, false, errorMessage, errorLine, errorColumn);

    if (errorMessage)
        *errorMessage = QStringLiteral("elements nested more than %1 deep").arg(MaxNestingDepth);
    if (errorLine)
        *errorLine = line;
    if (errorColumn)
        *errorColumn = column;
    return false;
}

bool ZDomUtil::setContent(QDomDocument &document, QIODevice *device, QString *errorMessage, int *errorLine,
                          int *errorColumn)
{
    if (!device || !(device->isOpen() || device->open(QIODevice::ReadOnly))) {
        if (errorMessage)
            *errorMessage = QStringLiteral("cannot read the input");
        return false;
    }
    return setContent(document, device->readAll(), errorMessage, errorLine, errorColumn);
}
