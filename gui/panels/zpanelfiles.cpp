/*
 * Saves through a callback and tells the user in a modal warning which stage failed, opening or
 * writing.
 */
#include "gui/panels/zpanelfiles.h"

#include "core/util/zfileutil.h"

#include <QCoreApplication>
#include <QMessageBox>

bool ZPanel::saveOrWarn(const QString &fileName, const QString &contentName,
                        const std::function<bool(QIODevice &)> &write)
{
    // Set only inside the callback, so it is still false when the callback never ran. That tells a
    // file that did not open from a write that failed.
    bool opened = false;
    const bool saved = ZFileUtil::saveAtomically(fileName, [&](QIODevice &file) {
        opened = true;
        return write(file);
    });

    if (!opened) {
        QMessageBox::warning(
            nullptr, QCoreApplication::translate("ZPanel", "Error while opening file"),
            QCoreApplication::translate("ZPanel", "File %1 could not be opened for writing").arg(fileName));
    } else if (!saved) {
        warnOfFailedSave(fileName, contentName);
    }
    return saved;
}

void ZPanel::warnOfFailedSave(const QString &fileName, const QString &contentName)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside contentName stays as
    // it is.
    QMessageBox::warning(nullptr, QCoreApplication::translate("ZPanel", "Error while writing data"),
                         QCoreApplication::translate("ZPanel", "There was an error while writing %1 data to file %2")
                             .arg(contentName, fileName));
}
