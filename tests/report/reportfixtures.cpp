/*
 * Helpers for the report tests: they turn recordings into replay processors, run templates through
 * a ZTrtDocument and reduce the resulting XML to strings and lists that are easy to compare. A
 * test loads a template and calls process(), which feeds in the sweeps, waits for the finish
 * signal and renders the body that the query functions then read. The fixture gathers the
 * document's errors and finishes from construction on, so the waiting works by counting finishes.
 */
#include "tests/report/reportfixtures.h"

#include "core/recording/tdr/ztdrdocument.h"
#include "report/ztrtfiles.h"

#include <QBuffer>
#include <QDir>
#include <QProcess>

QDomElement parseXml(const QByteArray &xml)
{
    // Keeps every parsed document until the program ends, because the returned element is only a
    // handle into the tree that its document holds.
    static QList<QDomDocument> documents;
    QDomDocument document;
    QString message;
    EXPECT_TRUE(document.setContent(xml, &message)) << message.toStdString() << " in " << xml.constData();
    documents.append(document);
    return document.documentElement();
}

// Makes XML comparable as text: attributes are sorted, and an element without content has one
// spelling. Both <a y="2" x="1"></a> and <a x="1" y="2"/> become <a x='1' y='2'/>.
QString canonical(const QDomNode &node)
{
    if (node.isComment())
        return "<!--" + node.nodeValue() + "-->";
    // Text is escaped again, so that a literal "<b>" in it cannot be taken for an element.
    if (!node.isElement())
        return node.nodeValue().toHtmlEscaped();

    QStringList attributes;
    for (int i = 0; i < node.attributes().size(); ++i) {
        const QDomNode attribute = node.attributes().item(i);
        attributes.append(QString(" %1='%2'").arg(attribute.nodeName(), attribute.nodeValue()));
    }
    // QDom does not promise any order of attributes, so without sorting equal elements could
    // differ.
    attributes.sort();

    QString content;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        content += canonical(child);
    const QString start = '<' + node.nodeName() + attributes.join(QString());
    return content.isEmpty() ? start + "/>" : start + '>' + content + "</" + node.nodeName() + '>';
}

// Looks only at direct children, and the class must match in full: a further class beside "block"
// and the name prevents a match. Without a match the element is null, and searching on from it
// again finds nothing.
QDomElement pageBlock(const QDomElement &page, const QString &name)
{
    for (QDomElement child = page.firstChildElement("div"); !child.isNull(); child = child.nextSiblingElement("div")) {
        if (child.attribute("class") == "block " + name)
            return child;
    }
    return {};
}

// Gives one string per row, such as "12 [high]|3" for two cells of which the first has the class
// "high". Rows without td cells, such as pure header rows, are left out.
QStringList tableRows(const QDomElement &element)
{
    QStringList rows;
    for (const QDomElement &row : ZTrtObject::findElements(element, "tr")) {
        QStringList cells;
        for (const QDomElement &cell : ZTrtObject::findElements(row, "td"))
            cells.append(cell.hasAttribute("class") ? cell.text() + " [" + cell.attribute("class") + ']' : cell.text());
        if (!cells.isEmpty())
            rows.append(cells.join('|'));
    }
    return rows;
}

QStringList reportNotices(const QDomElement &body)
{
    QStringList notices;
    for (QDomElement notice = pageBlock(body.firstChildElement(), "report-notices").firstChildElement("p");
         !notice.isNull(); notice = notice.nextSiblingElement("p"))
        notices << notice.text();
    return notices;
}

QStringList pageNotices(const QDomElement &element)
{
    QStringList notices;
    for (const QDomElement &p : ZTrtObject::findElements(element, "p")) {
        if (p.attribute("class") == "page-notice")
            notices.append(p.text());
    }
    return notices;
}

// A page without matching notices still adds an empty list, so the index in the result is the
// index of the page.
QList<QStringList> noticesOfEachPage(const QDomElement &body, const QString &part)
{
    QList<QStringList> pages;
    for (QDomElement page = body.firstChildElement("div"); !page.isNull(); page = page.nextSiblingElement("div"))
        pages << pageNotices(page).filter(part);
    return pages;
}

// An empty result means valid; a failure to save or to run xmllint is returned as text too, so it
// cannot pass for validity.
QString validityErrors(const QDomDocument &report)
{
    const QString path = QDir::current().filePath("validated.html");
    QString failure;
    if (!ZTrtFiles::saveDocument(report, path, &failure))
        return failure;

    QProcess xmllint;
    // --nonet forbids fetching over the network, so the DTD has to be available locally.
    xmllint.start("xmllint", {"--valid", "--nonet", "--noout", path});
    if (!xmllint.waitForFinished(60'000))
        return "xmllint: " + xmllint.errorString();
    const QString errors = QString::fromUtf8(xmllint.readAllStandardError());
    // A failure exit without any message would otherwise look like a valid report.
    return errors.isEmpty() && xmllint.exitCode() != 0 ? QString("xmllint exited with %1").arg(xmllint.exitCode())
                                                       : errors;
}

std::unique_ptr<ZReplayProcessor> replayOf(const QList<SweepLevels> &sweeps, const QString &timeZone)
{
    QByteArray text = recordingText(sweeps, {}, timeZone);
    return std::make_unique<ZReplayProcessor>(ZTdrDocument::fromXml(&text), nullptr);
}

ReportTest::ReportTest()
{
    QObject::connect(document.get(), &ZTrtDocument::error, [this](const QString &text) { errors.append(text); });
    QObject::connect(document.get(), &ZTrtDocument::processingFinished,
                     [this](int sweeps) { finishes.append(sweeps); });
}

bool ReportTest::load(const QByteArray &text, const QMap<QString, QString> &values)
{
    QBuffer file;
    file.setData(text);
    return document->loadTemplateDocument(&file, values);
}

QByteArray ReportTest::saved()
{
    QBuffer file;
    EXPECT_TRUE(document->saveTemplateDocument(&file));
    return file.data();
}

// Saves, loads and saves again: the second save must equal the first, so nothing is lost or added
// on the way. What is returned comes from the first save, without the trt element around it.
QString ReportTest::resaved(const QByteArray &page)
{
    const QString tag = parseXml(page).tagName();
    EXPECT_TRUE(load("<trt>" + page + "</trt>"));
    const QByteArray first = saved();
    EXPECT_TRUE(load(first));
    EXPECT_EQ(canonical(parseXml(saved())), canonical(parseXml(first)));
    return canonical(parseXml(first).firstChildElement(tag));
}

int ReportTest::awaitFinish()
{
    // Only a finish that arrives after this point counts. Without one in time the result is the
    // smallest int, which equals no number of sweeps.
    const int before = finishes.size();
    EXPECT_TRUE(eventually([&] { return finishes.size() > before; }));
    return finishes.value(before, std::numeric_limits<int>::min());
}

QDomElement ReportTest::process(const QList<SweepLevels> &sweeps)
{
    // The previous processor is destroyed by the move below, and thus only after the document has
    // been given the new one.
    std::unique_ptr<ZReplayProcessor> next = replayOf(sweeps, timeZone);
    EXPECT_TRUE(document->processData(next.get()));
    processor = std::move(next);
    EXPECT_EQ(awaitFinish(), sweeps.size());
    return render();
}

QDomElement ReportTest::render()
{
    // Emptied first, so that the images belong to this result alone. The report is kept in a
    // member because the returned body is a part of its tree.
    images.clear();
    report = document->result(images);
    if (templateMarkupIsValid) {
        EXPECT_EQ(validityErrors(report), "");
    }
    return report.documentElement().firstChildElement("body");
}
