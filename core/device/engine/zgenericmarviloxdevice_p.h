#pragma once

#include "core/device/engine/zdevicefamily_p.h"
#include "core/device/engine/zdeviceidentification_p.h"
#include "core/device/engine/zdeviceinformation_p.h"
#include "core/device/engine/zfiletransfer_p.h"
#include "core/device/engine/zmarviloxlink_p.h"
#include "core/device/engine/zmeasuredvalues_p.h"
#include "core/device/engine/zvariablerequests_p.h"
#include "core/device/zgenericmarviloxdevice.h"
#include "core/device/zmarviloxprotocol.h"

#include <optional>

/// What the parts of the engine share. Each part owns its state and changes it only through its
/// own functions. The source files drive them: zgenericmarviloxdevice.cpp the link, the
/// identification and the measured values, and hands every reply to its part; _family.cpp the
/// family and its detection; _variables.cpp the variable requests; _files.cpp the file transfers
/// and the device information.
class ZGenericMarviloxDevicePrivate : public QObject
{
public:
    using FieldReader = MarviloxProtocol::FieldReader;

    ZGenericMarviloxDevicePrivate(ZGenericMarviloxDevice *device, QIODevice *io, bool readInfoFiles);

    // zgenericmarviloxdevice.cpp
    void describeChip();
    void handleAcknowledgement();
    void handleAmplitudeData(FieldReader fields);
    void handlePhysicalData(FieldReader fields);

    // zgenericmarviloxdevice_family.cpp
    bool advanceTypeProbe(vid_t vid, float value);
    void followSensor(vid_t vid, float value);

    // zgenericmarviloxdevice_variables.cpp
    float toWireValue(vid_t vid, float value) const;
    float fromWireValue(vid_t vid, float value) const;
    float keptInRange(vid_t vid, float value) const;
    std::optional<ZFrequency> knownFrequency(vid_t vid) const;
    void announceRead(vid_t vid, float value);
    void handleGetReply(FieldReader fields);
    void handleEmulatorGetReply(FieldReader fields);
    void completeGet(vid_t vid, float wireValue);
    void handleSetReply(FieldReader fields);
    void handleEmulatorSetReply(FieldReader fields);
    void refuseSet(const PendingSet &request);
    void forgetRequests();

    // zgenericmarviloxdevice_files.cpp
    void receivedFile(quint16 fileId, const QByteArray &data, int status);
    void triggerInitializationError();

    ZGenericMarviloxDevice *const q;
    ZMarviloxLink link;
    ZDeviceIdentification identification;
    ZMeasuredValues values;

    ZDeviceFamily family;

    ZVariableRequests requests;

    ZFileTransfer files;
    ZDeviceInformation information;
};
