#pragma once

#include <QList>
#include <QObject>

class QDockWidget;
class QMainWindow;
class QMenu;
class ZCalibrationControlWidget;
class ZControllerWidget;
class ZSpectrumControlWidget;

/// The control panels, each in a dock of the main window: those of the analyser on the left, those of the graphs on
/// the right.
class Panels : public QObject
{
    Q_OBJECT

public:
    /// Lists the docks in \a menu.
    Panels(QMainWindow *window, QMenu *menu);

    /// Binds every panel that can control \a target.
    void offer(QObject *target);
    /// Unbinds the panels that are bound to \a target.
    void withdraw(QObject *target);

    ZSpectrumControlWidget *spectrumPanel() const { return m_spectrum; }
    ZCalibrationControlWidget *calibrationPanel() const { return m_calibration; }

private:
    struct Entry
    {
        ZControllerWidget *panel;
        /// What it was offered. Its own target() can be something else, such as the device of a processor.
        QObject *target = nullptr;
    };

    QDockWidget *addDock(QMainWindow *window, ZControllerWidget *panel);

    QList<Entry> m_entries;
    ZSpectrumControlWidget *m_spectrum = nullptr;
    ZCalibrationControlWidget *m_calibration = nullptr;
};
