#pragma once

#include <chrono>

#include "gui/zguiglobal.h"

#include <QMainWindow>

#include <memory>

class ZMarviloxVirtualServerArrayPrivate;

/// Serves a grid of simulated analysers to the network, each by a measurement server on a port of its own. All of them
/// show a noise floor, and a test signal wanders from one to the next.
///
/// The window has no field for the account: nobody can log in unless setAccountPassword() is called before the grid is
/// built. The servers run until they are stopped or the window is destroyed.
class ZGUI_EXPORT ZMarviloxVirtualServerArray : public QMainWindow
{
    Q_OBJECT

public:
    explicit ZMarviloxVirtualServerArray(QWidget *parent = nullptr);
    ~ZMarviloxVirtualServerArray() override;

    /// The administrator account on the servers of the grids built from now on. The name is "zorvane" at first.
    void setAccountName(const QString &name);
    /// Only its digest is kept. An empty password means no account.
    void setAccountPassword(const QString &password);

    /// How long the signal stays at one analyser of a running array before it moves on; 1.5 s at first.
    void setStepInterval(std::chrono::milliseconds interval);
    /// Moves the signal on to the next analyser now, as each step does.
    void stepNow();

private slots:
    void on_editSizeHorizontal_valueChanged(int width);
    void on_editSizeVertical_valueChanged(int height);
    void on_buttonUpdate_clicked();
    void on_buttonStart_clicked();
    void on_buttonStop_clicked();

    void rebuildArray();
    void switchActiveMarvilox();
    void setMarviloxSignal(int x, int y, float level);

private:
    friend class ZMarviloxVirtualServerArrayPrivate;
    struct VirtualMarvilox;

    const std::unique_ptr<ZMarviloxVirtualServerArrayPrivate> d;
};
