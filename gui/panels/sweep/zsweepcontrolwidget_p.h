#pragma once

#include "gui/panels/sweep/zsweepcontrolwidget.h"
#include "gui/panels/zprocessorbinding.h"
#include "ui_zsweepcontrolwidget.h"

#include <QTimer>

class ZProfile;
class ZSweepControlWidgetPrivate
{
public:
    explicit ZSweepControlWidgetPrivate(ZSweepControlWidget *panel);

    ZMarviloxDevice *device() const { return binding.device(); }
    bool isLowFrequency() const { return binding.isDeviceType(MarviloxDeviceType::NF); }
    bool isV4OrLater() const { return binding.isDeviceType(MarviloxDeviceType::HFV4); }
    int intVariable(vid_t vid) const { return variableToInt(binding.variable(vid)); }
    bool isSwitchedOn(vid_t vid) const { return binding.variable(vid) > 0; }

    // zsweepcontrolwidget.cpp
    void labelRangeFields();
    void bind();
    void switchDevice();
    void offerControlsOfFamily();
    /// Locks what the account may not change; after offerControlsOfFamily(), which enables some of it.
    void showAccess();
    void offerSettingsOfDevice();
    void fileReadFinished(ushort fileId);

    // zsweepcontrolwidget_display.cpp
    void tryRefresh();
    bool isCacheComplete();
    void variableWritten(vid_t vid, float value);
    void showVariable(vid_t vid);
    /// Selects item \a index of \a box. One that the device gave no value for leaves the list without a choice, so it
    /// is disabled until there is one, not offered empty.
    static void showChoice(QComboBox *box, int index);
    void showRange();
    void showAttenuation();
    void showPreamplifier();
    void setSampleTime(float milliseconds);
    void setSampleCount(int count);

    // zsweepcontrolwidget_settings.cpp
    void setUpRangeFields();
    void setUpSampleFields();
    void onStartFrequencyChanged(const ZFrequency &frequency);
    void onStopFrequencyChanged(const ZFrequency &frequency);
    void onCenterFrequencyChanged(const ZFrequency &frequency);
    void onSpanFrequencyChanged(const ZFrequency &frequency);
    void applySampleTime();
    void applySampleCount();

    // zsweepcontrolwidget_sensors.cpp
    void sensorOrDetectorChanged(int value);
    void showSensor(int sensor);
    void updateUnits(const QList<int> &units);
    void onMeasureUnitChanged(const emu_entry *unit);
    int chosenSensor(int kind) const;
    void chooseAxis(const QString &macroText);
    void switchStaticSensorMode(bool on, int sensor);
    void showStaticSensorMode(bool on);

    // zsweepcontrolwidget_profiles.cpp
    void sweepProfileChanged();
    bool sweepsRangeOf(const ZProfile &profile) const;
    void markProfileInForce();
    void onProfileEntrySelected(const QTreeWidgetItem *entry);
    void onEditorClosed();

    ZSweepControlWidget *const q;
    Ui_ZSweepControlWidget ui;
    ZProcessorBinding binding;

    QTimer refreshTimer;
    int refreshRetriesLeft = 0;
    bool askingForCache = false;
    bool cacheChangedWhileAsking = false;

    bool staticSensorMode = false;
    /// Keeps a device that refuses to switch its missing preamplifier off from being asked for ever.
    bool preamplifierResetSent = false;
    /// The device sweeps again only once the last of them has closed.
    int openProfileEditors = 0;
    bool pausedForEditor = false; ///< The analyser was stopped while the profile editors are open.
};
