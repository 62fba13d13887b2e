#pragma once

#include "data/zdataglobal.h"

#include <QStandardPaths>
#include <QStringList>

class QWidget;

/// File dialogs that remember a folder for each file suffix, standard folders, and the start of auxiliary programs.
class ZDATA_EXPORT ZDesktopServices
{
public:
    using StandardLocation = QStandardPaths::StandardLocation;
    static constexpr StandardLocation DocumentsLocation = QStandardPaths::DocumentsLocation;

    ZDesktopServices() = delete;

    /// Starts an auxiliary program through the launcher "Vantrel" in the application's folder, which gets \a name as
    /// its first argument. The launcher's own name starts it with \a arguments alone.
    static void executeZApplication(const QString &name, const QStringList &arguments = {});
    /// Starts a program detached and without a shell, or opens a document with the desktop's default handler.
    /// A failure is not reported.
    static void shellExecute(const QString &path, const QStringList &arguments = {});

    /// The first folder of this kind that exists, else the first that the platform names, else an empty text.
    static QString storageLocation(StandardLocation location);
    /// The folder remembered for the first pattern of a dialog's \a filter, else \a defaultFolder, else the documents
    /// folder.
    static QString getFilterLocation(const QString &filter, const QString &defaultFolder = {});
    /// \a folder where it exists, else the nearest folder above it that exists, else the home folder; absolute.
    static QString existingFolder(const QString &folder);

    /// Shows a modal dialog for opening or saving, remembers the folder of the chosen file and returns that file; an
    /// empty text when it was cancelled. The suffix of the filter is not appended to the name.
    ///
    /// A \a fileOrFolder with a '/' in it is where the dialog starts: a folder when it is one or ends in '/', else a
    /// file in its folder. Otherwise it starts in getFilterLocation() and proposes the file name, if one is given. A
    /// folder that does not exist is replaced by existingFolder(), so that the name field shows only the proposed
    /// name, if any.
    static QString getFilename(bool open, QWidget *parent, const QString &caption, const QString &fileOrFolder,
                               const QString &filter, QString *selectedFilter = nullptr);
    /// A save dialog as getFilename(), where a chosen name without a suffix gets that of the chosen filter, such as
    /// ".tdr" for "Recordings (*.tdr)". The dialog has not asked about that name, so replacing an existing file is
    /// confirmed here; an empty text when that is refused.
    static QString getSaveFilenameWithSuffix(QWidget *parent, const QString &caption, const QString &fileOrFolder,
                                             const QString &filter, QString *selectedFilter = nullptr);
};
