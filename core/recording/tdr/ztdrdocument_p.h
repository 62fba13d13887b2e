#pragma once

#include "core/recording/tdr/ztdrcontent_p.h"
#include "core/recording/tdr/ztdrdocument.h"
#include "core/recording/tdr/ztdrstreamreader_p.h"
#include "core/recording/tdr/ztdrwriter_p.h"

#include <QPointer>

class ZTdrDocumentPrivate
{
public:
    bool readsOnDemand() const { return stream && stream->sweepCount() > 0; }

    ZTdrContent content;
    QPointer<QIODevice> device;
    std::unique_ptr<ZTdrWriter> writer;       ///< Null in a document that was read.
    std::unique_ptr<ZTdrStreamReader> stream; ///< Null unless the document is read as a stream.
    bool settingsWritten = false;             ///< The device's settings belong to a recording that has begun.
};
