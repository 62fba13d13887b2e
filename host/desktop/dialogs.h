#pragma once

#include <QString>

class QWidget;

namespace Dialogs {

void showFailure(QWidget *parent, const QString &text);

/// These give an empty name when they are cancelled.
QString askFileToOpen(QWidget *parent, const QString &caption, const QString &filter);
/// A name without a suffix gets that of the chosen filter, such as "Recordings (*.tdr)".
QString askFileToSave(QWidget *parent, const QString &caption, const QString &filter);

} // namespace Dialogs
