#pragma once

#include "core/recording/replay/zreplayprocessor.h"
#include "report/ztrtdocument.h"
#include "tests/report/recordingtext.h"
#include "tests/support/testutil.h"

#include <memory>

/// The root element of \a xml, which must be well-formed. Its document lives as long as the test.
QDomElement parseXml(const QByteArray &xml);

/// \a node on one line, with its attributes sorted and in single quotes, for comparing.
QString canonical(const QDomNode &node);
inline QString canonical(const char *xml)
{
    return canonical(parseXml(xml));
}

/// The child of \a page that holds its \a name ("pretext", "content" or "posttext") block, or null.
QDomElement pageBlock(const QDomElement &page, const QString &name);
/// The texts of the notices at the top of a report's \a body, in their order.
QStringList reportNotices(const QDomElement &body);

/// For each row below \a element that has "td" cells: their texts, joined by '|'. A class follows its text in brackets.
QStringList tableRows(const QDomElement &element);

/// What the pages below \a element say below their pictures, in order.
QStringList pageNotices(const QDomElement &element);
/// For each page of a report's \a body, in order, what it says below its picture or at its top that holds \a part.
QList<QStringList> noticesOfEachPage(const QDomElement &body, const QString &part);

/// What xmllint finds wrong with \a report as a document of the type that it declares, or nothing. The type's
/// definition comes from the system's XML catalog, never from the network.
QString validityErrors(const QDomDocument &report);

std::unique_ptr<ZReplayProcessor> replayOf(const QList<SweepLevels> &sweeps, const QString &timeZone = {});

/// A document, with all that it has reported.
class ReportTest : public testing::Test
{
protected:
    ReportTest();

    bool load(const QByteArray &text, const QMap<QString, QString> &values = {});
    QByteArray saved();
    /// What becomes of a \a page element when it is loaded without values and saved, canonical(). Saving that again
    /// must change nothing.
    QString resaved(const QByteArray &page);

    /// Runs the event loop until the next processingFinished(), and returns what that carries.
    int awaitFinish();
    /// Replays \a sweeps to their end, then calls render().
    QDomElement process(const QList<SweepLevels> &sweeps);
    /// Fills \c images anew, and returns the "body" of the result, which must be valid XHTML 1.0 Strict unless the
    /// template's own markup is not.
    QDomElement render();

    std::unique_ptr<ZReplayProcessor> processor; ///< That of process(). It outlives the document.
    QString timeZone;                            ///< That which the recordings of process() name; none if empty.
    std::unique_ptr<ZTrtDocument> document = std::make_unique<ZTrtDocument>();
    QStringList errors;
    QList<int> finishes;
    QDomDocument report;
    QMap<QString, QImage> images;
    bool templateMarkupIsValid = true;
};
