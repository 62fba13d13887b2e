#pragma once

#include "gui/zguiglobal.h"

#include <QMessageBox>

/// The question that a window asks before edits that have not been saved would be lost: when it closes, or when it
/// is about to show something else in their place.
namespace ZUnsavedChanges {

enum class Answer { Save, Discard, Cancel };

/// Asks modally whether to save, discard or keep the edits. \a buttons holds one button that saves (Save, Apply or
/// Yes), one that discards (Discard or No) and Cancel. The saving one is the default, so that Enter loses nothing;
/// Escape and closing the box cancel.
ZGUI_EXPORT Answer ask(QWidget *parent, const QString &title, const QString &text,
                       QMessageBox::StandardButtons buttons = QMessageBox::Save | QMessageBox::Discard
                                                            | QMessageBox::Cancel);

} // namespace ZUnsavedChanges
