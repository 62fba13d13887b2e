#pragma once

#include "core/device/engine/zfiletransfer_p.h"
#include "core/device/engine/zmarviloxlink_p.h"
#include "core/device/zgenericmarviloxdevice.h"
#include "core/device/zmarviloxprotocol.h"

#include <QEventLoop>

#include <deque>
#include <optional>

/// A blocking read in progress.
struct GetVarWaitToken
{
    explicit GetVarWaitToken(vid_t vid)
        : vid(vid)
    {
    }

    vid_t vid;
    float value = UnknownVariableValue;
    QEventLoop loop;
};

/// A detection of the family by variables in progress.
struct TypeProbe
{
    std::optional<MarviloxDeviceType> result;
    QEventLoop loop;
};

/// A set request that is not answered yet.
struct PendingSet
{
    vid_t vid;
    float value;      ///< As sent.
    bool wasSweeping; ///< The state to return to if a write of SV::UsbMeasurementData is refused.
};

class ZGenericMarviloxDevicePrivate : public QObject
{
public:
    using FieldReader = MarviloxProtocol::FieldReader;

    ZGenericMarviloxDevicePrivate(ZGenericMarviloxDevice *device, QIODevice *io);

    // zgenericmarviloxdevice.cpp
    void describeChip();
    void handleAcknowledgement();
    void handleAmplitudeData(FieldReader fields);
    void handlePhysicalData(FieldReader fields);
    void appendValue(ZMeasurementValue value, float floor);

    // zgenericmarviloxdevice_family.cpp
    bool advanceTypeProbe(vid_t vid, float value);

    // zgenericmarviloxdevice_variables.cpp
    float toWireValue(vid_t vid, float value) const;
    float fromWireValue(vid_t vid, float value) const;
    float keptInRange(vid_t vid, float value) const;
    std::optional<ZFrequency> knownFrequency(vid_t vid) const;
    void followSensor(vid_t vid, float value);
    void announceRead(vid_t vid, float value);
    void handleGetReply(FieldReader fields);
    void handleEmulatorGetReply(FieldReader fields);
    void completeGet(vid_t vid, float wireValue);
    void handleSetReply(FieldReader fields);
    void handleEmulatorSetReply(FieldReader fields);
    void refuseSet(const PendingSet &request);

    // zgenericmarviloxdevice_files.cpp
    void receivedFile(quint16 fileId, const QByteArray &data, int status);
    void parseInformationFile(quint16 fileId, const QByteArray &data);
    void concludeInitialization(quint16 fileId, int status);
    void triggerInitializationError();

    ZGenericMarviloxDevice *const q;
    ZMarviloxLink link;
    ZFileTransfer files;
    ZMarviloxChipInformation chipInfo;

    MarviloxDeviceType type = MarviloxDeviceType::Unknown;
    QMap<QString, vid_t> variables;
    QList<rbwsetup> bandwidths;
    const emu_entry *measureUnit = emu_find(ZUnit::Dbm);
    TypeProbe *typeProbe = nullptr;

    std::deque<ZMeasurementValue> values;
    QList<vid_t> pendingGets;
    QList<PendingSet> pendingSets;
    QList<GetVarWaitToken *> waitTokens;

    bool awaitingAcknowledgement = false;
    bool externalInitialization = false; ///< The opener asks for the information files.
    bool initialized = false;
    bool calibrationFileReceived = false;
    bool infoFileReceived = false;

    quint16 features = 0;
    QStringList manufacturerInformation;
    ZFrequency calibratedFrequencyMaximum;
    QDate lastCalibrationDate;
    float signalFactor = 1.0F;
};
