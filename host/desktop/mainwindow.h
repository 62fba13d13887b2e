#pragma once

#include "host/desktop/calibrationmemory.h"
#include "host/desktop/source.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>

#include <functional>
#include <memory>

class Graphs;
class QTranslator;
class ZNFStaticRecal;
class Panels;
class QLabel;
class Recorder;
class ReplayBar;
class SweepWatch;
class TriggerActions;
class Ui_MainWindow;

/// The desktop program. It measures nothing itself: it opens a source and connects it to the libraries' graphs,
/// panels and windows.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    /// Restores the last session's layout and graphs. There is no source yet.
    MainWindow();
    ~MainWindow() override;

    /// Switches to the source or, if there is none, shows the failure and keeps the present one.
    bool useSource(Source::Result result);
    /// May be null.
    Source *source() const { return m_source.get(); }

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // mainwindow.cpp
    void fillScreen();
    void releaseSource();
    void watchDevice(ZMarviloxDevice *device);
    void reconnect();
    void retranslate();
    void updateActions();

    // mainwindow_commands.cpp
    void connectFileMenu();
    void connectEditMenu();
    void connectDeviceMenu();
    void connectToolsMenu();
    void fillGraphMenu();
    void connectArrangeMenu();
    /// Checks the entry of the arrangement that the graphs have.
    void updateArrangeMenu();
    void selectAnalyser();
    void setGpsTracking(bool enabled);
    void openRecalibration();
    void lendDevice(ZNFStaticRecal *window);
    void openVirtualArray();
    void chooseLanguage();
    bool installTranslation(const QString &path);

    struct ToolWindow
    {
        QPointer<QWidget> window;
        /// Whether it closes with the source.
        bool needsSource;
    };
    /// Raises the window of \a action, or shows the one that \a create makes. That may give none.
    void showToolWindow(QAction *action, const std::function<ToolWindow()> &create);
    template <typename Window>
    void openOnTrigger(QAction *action, const std::function<void(Window *)> &bind = {});

    /// The translation that the user has chosen last.
    static constexpr const char *TranslationKey = "MainWindow/translation";

    const std::unique_ptr<Ui_MainWindow> m_ui;
    Panels *m_panels = nullptr;
    ReplayBar *m_replayBar = nullptr;
    QLabel *m_sourceLabel = nullptr;
    std::unique_ptr<Source> m_source;
    CalibrationMemory m_calibrations;
    std::unique_ptr<Graphs> m_graphs;
    std::unique_ptr<Recorder> m_recorder;
    /// The status line that says in which file the recording goes on, while it does.
    QString m_continuation;
    /// Whether the first source has been used, with which the start tells whether the settings can be kept.
    bool m_settingsChecked = false;
    std::unique_ptr<TriggerActions> m_triggerActions;
    std::unique_ptr<SweepWatch> m_sweepWatch;
    std::unique_ptr<QTranslator> m_translator;
    QMap<QAction *, ToolWindow> m_toolWindows;
};
