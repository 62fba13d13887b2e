#pragma once

#include "ui_zsekvorcontroldialog.h"

#include "gui/tools/antennaarray/antennaupdownkeyboardhandler_p.h"
#include "gui/tools/antennaarray/zsekvorcontroldialog.h"
#include "gui/tools/antennaarray/zsekvorports.h"
#include "gui/tools/antennaarray/zsekvorrequestqueue_p.h"

#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QVariant>

class QRadioButton;
class ZSegmentIndicator3D;

/// What the port grid and the ring are built from.
struct ZSekVorConfiguration
{
    static ZSekVorConfiguration read(ZSekVorDevice &array);
    bool isUsable() const;

    ZSekVorPorts ports;
    QStringList elementLabels;
    QSet<int> disabledPorts;
};

class ZSekVorControlDialogPrivate
{
public:
    using Window = ZSekVorControlDialog;

    ZSekVorControlDialogPrivate(ZSekVorControlDialog *window, const QString &oldSettingsPath,
                                const QStringList &arguments);

    // The window and its connection.
    void connectControls();
    void showConfigurationChoice(bool visible);
    void showConnected(bool connected);
    void connectArray();
    void finishConnecting(const ZSekVorConfiguration &configuration, bool amplifier);
    /// The value in the settings store, else that of the old file, else \a defaultValue.
    QVariant setting(const char *key, const QVariant &defaultValue = {}) const;
    /// False when the store could not be written.
    bool saveAddresses();

    // The ports.
    void removePorts();
    void build(const ZSekVorConfiguration &configuration);
    void fitPorts();
    void buildIndicator(const QStringList &elementLabels);
    void addSector(int sector);
    void addPort(int port, const ZSekVorConfiguration &configuration);
    void showActivePort(int port);
    /// Says that the array did not take \a port, and shows the one that it reports.
    void tellRefusedSelection(int port);
    void reconcilePreamp(bool amplifier);
    void showPreampForAll(bool on);

    // The rotation.
    void rotate(ZSekVorPorts::Order order);

    ZSekVorControlDialog *const q;
    Ui_ZSekVorControlDialog ui;
    const QString oldSettingsPath;
    const bool showAllConfigurations;
    const bool enableDisabledPorts;

    ZSekVorRequestQueue requests;
    bool closePending = false;

    ZSekVorPorts ports;
    /// The port that the rotation steps from. It can be a disabled one, which the array has not been switched to.
    int currentPort = -1;
    QList<QRadioButton *> portButtons;
    QList<QCheckBox *> preampBoxes;
    QList<QLabel *> sectorLabels;
    /// The one box that tells of selections that the array did not take, while it is open.
    QPointer<QMessageBox> refusalBox;
    /// That of the last configuration; it stays after a disconnect.
    ZSegmentIndicator3D *indicator = nullptr;

    AntennaUpDownKeyboardHandler keyboardHandler;
    QTimer rotationTimer;
    QTimer chopperTimer;
};
