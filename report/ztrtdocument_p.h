#pragma once

#include "core/recording/replay/zreplayprocessor.h"
#include "core/util/zconnectiongroup.h"
#include "report/ztrtdocument.h"

#include <QPointer>
#include <QTimer>

class ZTrtHtmlContent;
class ZTrtPageElement;

/// Elements and variables are children of the document.
class ZTrtDocumentPrivate
{
public:
    static constexpr int ProgressIntervalMs = 200;

    explicit ZTrtDocumentPrivate(QObject *document)
        : progressTimer(document)
        , emptyReplayTimer(document)
    {
    }

    bool isProcessing() const { return progressTimer.isActive(); }
    /// Takes the pages from the processor, and deletes that if it was handed over.
    /// Gives the processor back the pace that it had before the report, if the report took it.
    void restorePace();
    void releaseProcessor();

    QDomDocument templateDocument;
    ZTrtPageElement *header = nullptr;
    ZTrtPageElement *footer = nullptr;
    ZTrtHtmlContent *headContent = nullptr;
    QList<ZTrtPage *> pages;
    QMap<QString, ZTrtVariable *> variables; ///< By token name.
    /// By token name, the defaults of the template's earlier "variable" elements of a name that the last one replaces.
    QMap<QString, QStringList> replacedDefaults;

    QTimer progressTimer;
    QTimer emptyReplayTimer; ///< Ends the report of a recording without sweeps, which never starts playing.
    QPointer<ZReplayProcessor> processor;
    bool deleteProcessor = false;
    bool unpaced = false; ///< Whether the processor plays without a delay of its own, until the report lets go of it.
    int usedSweeps = -1;
    QStringList notices;
    QStringList templateNotices; ///< On the template last loaded, after those that were set.
    QStringList unresolved;      ///< Since the template was loaded.
    ZConnectionGroup processorConnections;
};
