#pragma once

#include "report/zreportglobal.h"

#include <QString>

class QDomDocument;
class ZTrtDocument;

/// Writing templates and reports to disk. Each file is replaced atomically; \a failure names the one that could not be.
namespace ZTrtFiles {

ZREPORT_EXPORT bool saveDocument(const QDomDocument &document, const QString &path, QString *failure);

/// Saves the result of \a document, and its pictures into the same folder. The pictures are named after the report's
/// file, "site.html" giving "site_scene_1.png", so that another report in that folder keeps its own. The page is
/// written last; after a failure the pictures written for it are removed, and no page is left that lacks them. A page
/// that it replaces loses the pictures that it gave that page and that this one does not write again.
ZREPORT_EXPORT bool saveReport(ZTrtDocument &document, const QString &path, QString *failure);

} // namespace ZTrtFiles
