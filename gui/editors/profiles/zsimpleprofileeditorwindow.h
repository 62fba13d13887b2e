#pragma once

#include "gui/zguiglobal.h"

#include <QFrame>

#include <memory>

class ZProfile;
class ZSimpleProfileEditorWindowPrivate;

/// The window in which the user maintains the measurement profiles: their label, group, range, device settings and
/// channel overlay, with a preview of the overlay.
///
/// It edits a private copy of one profile at a time. Applying the changes writes a file into the user's profile folder
/// and registers it with ZDataManager; a shipped file is never written. What the user has not changed is kept as it was
/// read. If the registry holds no profiles, the window registers the shipped and the user's profile folder.
class ZGUI_EXPORT ZSimpleProfileEditorWindow : public QFrame
{
    Q_OBJECT

public:
    explicit ZSimpleProfileEditorWindow(QWidget *parent = nullptr);
    ~ZSimpleProfileEditorWindow() override;

    /// Shows the registered profile with this \a id, if there is one, after asking about unapplied changes.
    void setCurrentProfile(const QString &id);

signals:
    /// The window was closed. A close that the user cancels in view of unapplied changes emits nothing.
    void closed();

private:
    const std::unique_ptr<ZSimpleProfileEditorWindowPrivate> d;
};
