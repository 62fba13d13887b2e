#pragma once

#include "gui/zguiglobal.h"

#include <QWidget>

#include <memory>

class QHostAddress;
class ZSekVorControlDialogPrivate;
class ZSekVorDevice;

/// Finds a SekVor antenna array on the network and controls it: the active port, the preamplifier, and the rotation
/// through the ports, by a timer or by the array itself. Without an address it offers a demo mode.
///
/// The controls react at once. Their requests go to the array one at a time, from the event loop, and commands that
/// fail are not reported. Closing switches the array's rotation and preamplifier off; while a request is pending,
/// close() gives false and the window closes later.
///
/// The window keeps its addresses and style sheet in the application's settings store (ZSettings), group "SekVor";
/// until the store holds them, it reads those of an older "settings.ini" beside the program, which it never writes.
/// Closing tells the user when the addresses could not be saved. Constructing it loads a style sheet for the whole
/// application, at first "styles/default.css". It heeds two arguments of the program:
/// "--show-all-sekvor-configurations" lets the user override the array's size, and "--enable-disabled-sekvor-ports"
/// lets them select the ports that the array reports as disabled.
class ZGUI_EXPORT ZSekVorControlDialog : public QWidget
{
    Q_OBJECT

public:
    explicit ZSekVorControlDialog(QWidget *parent = nullptr);
    ~ZSekVorControlDialog() override;

public slots:
    /// Blocks for three seconds.
    void on_buttonScan_clicked();
    void on_buttonConnect_clicked(bool checked = false);
    void on_buttonGetPort_clicked();
    void on_buttonStyle_clicked();
    void on_buttonInfo_clicked();
    void on_comboAntennaConfig_activated(int index);
    void on_checkPreamp_toggled(bool state);

    /// These act on their sender, which has to be one of the window's port buttons or preamplifier boxes.
    void onAntennaButtonClicked();
    void onPreampButtonClicked();

    void sliderRotationModified(int value);
    void displayRotationModified(double value);

    /// Makes the file the application's style sheet, and remembers it for the next window.
    void loadStylesheet(const QString &filename);

protected:
    /// With another old settings file to read from, and other arguments than the program's.
    ZSekVorControlDialog(const QString &oldSettingsPath, const QStringList &arguments, QWidget *parent);

    /// The client for the array at \a address, which is null in demo mode.
    virtual std::unique_ptr<ZSekVorDevice> createClient(const QHostAddress &address) const;

    void closeEvent(QCloseEvent *event) override;

private slots:
    void highlightAntenna(int index);
    void updateAntennaConfiguration();
    void updateSectorLabels();

    void selectAntennaButton(int index);
    void setRotation();
    void softRotation1();
    void softRotation2();
    void softRotation3();
    void softRotation4();
    void setHardwareRotation();
    void chopperVisualizationAdvance();

private:
    friend class ZSekVorControlDialogPrivate;

    const std::unique_ptr<ZSekVorControlDialogPrivate> d;
};
