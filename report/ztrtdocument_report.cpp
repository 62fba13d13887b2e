// Replaying a recording through the pages, and assembling the report.

#include "core/device/zmarviloxdevice.h"
#include "core/util/zdomutil.h"
#include "report/pages/ztrtpage.h"
#include "report/zreportlogging_p.h"
#include "report/ztrtdocument_p.h"
#include "report/ztrtmarkup_p.h"

#include <QRegularExpression>

#include <algorithm>
#include <type_traits>
#include <utility>

namespace {

/// The elements of XHTML that never have content.
constexpr const char *VoidTags[] = {"area", "base", "br", "col", "hr", "img", "input", "link", "meta", "param"};

QDomDocument createXhtmlDocument()
{
    QDomDocument document(QDomImplementation().createDocumentType(
        QStringLiteral("html"), QStringLiteral("-//W3C//DTD XHTML 1.0 Strict//EN"),
        QStringLiteral("http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd")));
    QDomElement html = document.createElement(QStringLiteral("html"));
    html.setAttribute(QStringLiteral("xmlns"), QStringLiteral("http://www.w3.org/1999/xhtml"));
    document.appendChild(html);
    return document;
}

QDomElement appendHead(const QDomElement &html, const QString &title, const ZTrtHtmlContent *content)
{
    QDomElement head = ZDomUtil::appendElement(html, QStringLiteral("head"));
    QDomElement meta = ZDomUtil::appendElement(head, QStringLiteral("meta"));
    meta.setAttribute(QStringLiteral("http-equiv"), QStringLiteral("Content-Type"));
    meta.setAttribute(QStringLiteral("content"), QStringLiteral("text/html; charset=utf-8"));
    ZDomUtil::appendText(head, QStringLiteral("title"), title);
    return ZTrtAssembly::insertHtmlContent(head, QDomNode(), content);
}

/// A browser takes "<script/>" for a start tag, and swallows the page after it. An empty text makes a pair of tags.
void forceEndTags(QDomElement element)
{
    const auto hasTag = [&element](const char *tag) { return element.tagName() == QLatin1String(tag); };
    if (!element.hasChildNodes() && std::none_of(std::begin(VoidTags), std::end(VoidTags), hasTag))
        element.appendChild(element.ownerDocument().createTextNode(QString()));
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        forceEndTags(child);
}

/**
 * Takes out of @p html and @p images the links to names that pages give their pictures, but that no page of this
 * report has made: a file of that name beside the report is left from an earlier one, and would pass for this one's.
 * Returns those names.
 */
QStringList dropLinksToMissingPictures(QDomElement html, QMap<QString, QImage> &images)
{
    QStringList names;
    for (auto it = images.begin(); it != images.end();) {
        const bool missing = it.value().isNull() && ZTrtPage::isImageName(it.key());
        if (missing)
            names.append(it.key());
        it = missing ? images.erase(it) : std::next(it);
    }

    for (const char *tag : ZTrtMarkup::LinkTags) {
        for (QDomElement element : ZTrtObject::findElements(html, QLatin1String(tag))) {
            for (const char *attribute : ZTrtMarkup::LinkAttributes) {
                if (!names.contains(element.attribute(QLatin1String(attribute))))
                    continue;
                // A picture needs its source, so it goes as a whole; the other elements keep their content.
                if (element.tagName() == QLatin1String("img")) {
                    element.parentNode().removeChild(element);
                    break;
                }
                element.removeAttribute(QLatin1String(attribute));
            }
        }
    }
    return names;
}

/// Around what the report fills in once it is made: noncharacters, which no template or recording holds.
constexpr QChar MarkBegin(0xFDD0);
constexpr QChar MarkEnd(0xFDD1);
constexpr const char *NoticesMarkName = "notices";

const QRegularExpression &usedSweepCountMarks()
{
    static const QRegularExpression marks(QString(MarkBegin) + QStringLiteral("([0-9]+)") + QString(MarkEnd));
    return marks;
}

/// Calls \a visit for each text node and each attribute below \a node.
template <typename Visit>
void forEachText(const QDomNode &node, Visit &&visit)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText()) {
            QDomText text = child.toText();
            visit(text);
            continue;
        }
        if (child.isElement()) {
            const QDomNamedNodeMap attributes = child.attributes();
            for (int i = 0; i < attributes.count(); ++i) {
                QDomAttr attribute = attributes.item(i).toAttr();
                visit(attribute);
            }
            forEachText(child, visit);
        }
    }
}

/// The recorded number stands until a report has been made.
void fillUsedSweepCounts(const QDomElement &html, int usedSweeps)
{
    forEachText(html, [usedSweeps](auto &node) {
        QString value = node.nodeValue();
        if (!value.contains(MarkBegin))
            return;
        QRegularExpressionMatch match;
        while ((match = usedSweepCountMarks().match(value)).hasMatch())
            value.replace(match.capturedStart(), match.capturedLength(),
                          usedSweeps >= 0 ? QString::number(usedSweeps) : match.captured(1));
        node.setNodeValue(value);
    });
}

/**
 * Puts @p notices where the template has placed their mark: in a text as a line each, in an attribute as one text.
 * Where it has placed none, they stand in a block of their own below the title of the first page.
 */
void placeNotices(const QDomElement &body, const QStringList &notices)
{
    const QString mark = ZTrtDocument::noticesMark();
    QList<QDomText> texts;
    forEachText(body, [&](auto &node) {
        if (!node.nodeValue().contains(mark))
            return;
        if constexpr (std::is_same_v<std::decay_t<decltype(node)>, QDomText>)
            texts.append(node);
        else
            node.setNodeValue(QString(node.nodeValue()).replace(mark, notices.join(QLatin1Char(' '))));
    });

    for (QDomText &text : texts) {
        const QStringList parts = text.data().split(mark);
        QDomNode parent = text.parentNode();
        QDomDocument document = text.ownerDocument();
        for (int i = 0; i < parts.size(); ++i) {
            parent.insertBefore(document.createTextNode(parts.at(i)), text);
            if (i + 1 == parts.size())
                break;
            for (int n = 0; n < notices.size(); ++n) {
                if (n > 0)
                    parent.insertBefore(document.createElement(QStringLiteral("br")), text);
                QDomElement line = document.createElement(QStringLiteral("span"));
                line.setAttribute(QStringLiteral("class"), QStringLiteral("report-notice"));
                line.appendChild(document.createTextNode(notices.at(n)));
                parent.insertBefore(line, text);
            }
        }
        parent.removeChild(text);
    }

    const QDomElement firstPage = body.firstChildElement(QStringLiteral("div"));
    if (!texts.isEmpty() || notices.isEmpty() || firstPage.isNull())
        return;
    QDomElement block = body.ownerDocument().createElement(QStringLiteral("div"));
    block.setAttribute(QStringLiteral("class"), QStringLiteral("block report-notices"));
    for (const QString &notice : notices)
        ZDomUtil::appendText(block, QStringLiteral("p"), notice);
    QDomElement title = firstPage.firstChildElement(QStringLiteral("h1"));
    QDomElement page = firstPage;
    if (title.isNull())
        page.insertBefore(block, page.firstChild());
    else
        page.insertAfter(block, title);
}

} // namespace

void ZTrtDocumentPrivate::restorePace()
{
    if (processor && std::exchange(unpaced, false))
        processor->resetPlaybackDelay();
}

void ZTrtDocumentPrivate::releaseProcessor()
{
    processorConnections.clear();
    for (ZTrtPage *page : std::as_const(pages))
        page->setProcessor(nullptr);
    restorePace();
    if (processor && deleteProcessor)
        processor->deleteLater();
    processor.clear();
}

bool ZTrtDocument::processData(ZReplayProcessor *processor, bool deleteProcessor)
{
    if (!processor || d->isProcessing()) {
        qCWarning(lcReport, "%s: %s", Q_FUNC_INFO, processor ? "a report is being processed already" : "no processor");
        return false;
    }

    // Also from the same processor, so that the scenes start afresh.
    if (d->processor)
        d->releaseProcessor();
    d->processor = processor;
    d->deleteProcessor = deleteProcessor;
    for (ZTrtPage *page : std::as_const(d->pages))
        page->setProcessor(processor);

    d->usedSweeps = 0;
    d->processorConnections << connect(processor, &ZSweepProcessor::sweepFinished, this, [this] { ++d->usedSweeps; })
                            << connect(processor, &ZSweepProcessor::sweepFinished, this, &ZTrtDocument::processedSweep)
                            << connect(processor, &ZReplayProcessor::playbackStopped, this,
                                       &ZTrtDocument::processorFinished);
    d->progressTimer.start();
    if (processor->recordedSweepCount() == 0)
        d->emptyReplayTimer.start();
    // Nobody watches a report being made: it plays as fast as it can, still in the order of the recording, unless
    // someone has chosen a pace for the processor. Its first pace is given back with it.
    d->unpaced = !processor->isPlaybackDelayChosen();
    processor->startPlayback(d->unpaced ? 0 : -1);
    // The progress begins at the first sweep, also where the report is made before the next progress is due.
    emitProgress();
    return true;
}

void ZTrtDocument::cancelProcessing()
{
    if (!d->isProcessing())
        return;
    if (d->processor)
        d->processor->stopPlayback();
    else
        processorFinished(false);
}

void ZTrtDocument::emitProgress()
{
    if (!d->processor)
        cancelProcessing(); // It has been deleted, and will never report the end.
    else if (d->processor->device() && d->processor->device()->isSweeping())
        emit progress(d->processor->playbackPosition());
}

void ZTrtDocument::processorFinished(bool status)
{
    d->progressTimer.stop();
    d->emptyReplayTimer.stop();
    d->restorePace();
    for (ZTrtPage *page : std::as_const(d->pages))
        page->updateContent();

    const int sweeps = status && d->processor ? d->processor->recordedSweepCount() : Cancelled;
    if (d->deleteProcessor || !d->processor)
        d->releaseProcessor();
    emit processingFinished(sweeps);
}

QDomDocument ZTrtDocument::result(QMap<QString, QImage> &images)
{
    QDomDocument report = createXhtmlDocument();
    const QDomElement html = report.documentElement();
    const QString title = d->pages.isEmpty() ? QString() : d->pages.constFirst()->title();
    const QDomElement head = appendHead(html, title, d->headContent);

    const QDomElement body = ZDomUtil::appendElement(html, QStringLiteral("body"));
    for (ZTrtPage *page : std::as_const(d->pages))
        ZTrtMarkup::appendCopy(body, page->result(images).documentElement());

    ZTrtAssembly::insertExternalReferences(head, images, head.tagName());
    for (const QString &name : dropLinksToMissingPictures(html, images)) {
        emit error(tr("The template refers to %1, a name that the report gives its own pictures, but this report has "
                      "no picture of that name. The reference is left out.")
                       .arg(name));
    }
    placeNotices(body, d->notices + d->templateNotices);
    fillUsedSweepCounts(html, d->usedSweeps);
    forceEndTags(html);
    return report;
}

void ZTrtDocument::setNotices(const QStringList &notices)
{
    d->notices = notices;
}

QStringList ZTrtDocument::notices() const
{
    return d->notices;
}

int ZTrtDocument::usedSweepCount() const
{
    return d->usedSweeps;
}

QStringList ZTrtDocument::unresolvedNames() const
{
    return d->unresolved;
}

QString ZTrtDocument::usedSweepCountMark(int recordedSweeps)
{
    return QString(MarkBegin) + QString::number(recordedSweeps) + QString(MarkEnd);
}

QString ZTrtDocument::noticesMark()
{
    return QString(MarkBegin) + QLatin1String(NoticesMarkName) + QString(MarkEnd);
}
