#pragma once

#include <QString>

class QWidget;

namespace Dialogs {

void showFailure(QWidget *parent, const QString &text);

/// These give an empty name when they are cancelled. They start in the folder last used for the filter's files, or in
/// the documents folder, or where that folder is missing in the nearest one above it that exists.
QString askFileToOpen(QWidget *parent, const QString &caption, const QString &filter);
/// A name without a suffix gets that of the chosen filter, such as "Recordings (*.tdr)". \a proposedName, given without
/// a suffix, stands in the name field at first.
QString askFileToSave(QWidget *parent, const QString &caption, const QString &filter,
                      const QString &proposedName = QString());

/// The local date and time as a file name without a suffix, such as "2026-12-29 14-05-31".
QString timeStampName();

} // namespace Dialogs
