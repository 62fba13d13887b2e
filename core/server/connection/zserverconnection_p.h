#pragma once

#include "core/network/zservercommands.h"
#include "core/recording/zsweeprecorder.h"
#include "core/server/access/znetworkserveruser.h"
#include "core/server/connection/zcommandline_p.h"
#include "core/server/connection/zconnectionsocket_p.h"
#include "core/server/connection/zserverconnection.h"
#include "core/server/recording/zrecordingcontroller.h"
#include "core/util/zconnectiongroup.h"

#include <QPointer>
#include <QTimer>

#include <optional>

class ZServerConnectionPrivate
{
public:
    ZServerConnectionPrivate(ZServerConnection *connection, int socketDescriptor);

    // zserverconnection.cpp
    void log(const QString &text) const { emit q->eventLogDefault(text); }
    void logError(const QString &text) const { emit q->eventLogError(text); }
    void logOut();
    /// Answers a login, and logs one that fails with the name tried and the peer.
    void authenticate(const QString &data);
    /// The peer's address, an IPv4 one in its own form.
    QString peerText() const;

    void send(const QByteArray &bytes) { link.send(bytes); }
    /// Sends an information package.
    void answer(const QString &text, const QString &tag = QString());
    void refuseLine();
    void loginTimedOut();

    // zserverconnection_dispatch.cpp
    /// 0 unless \a command names a command of \a category.
    quint16 commandId(const QString &command, ZServerCommands::CommandType category) const;
    /// Whether the client may use this form of a control or calculation command.
    bool mayUse(const ZCommandLine &line) const;

    // zserverconnection_server.cpp
    QString commonAnswer(int id) const;

    // zserverconnection_information.cpp
    void handleInformation(const ZCommandLine &line);
    std::optional<QString> information(int id) const;
    /// False for a name that the setup announcement cannot carry.
    bool nameProfile(const QString &name);

    // zserverconnection_control.cpp
    void handleControl(const ZCommandLine &line);
    void followDevice();
    void readVariable(vid_t vid);
    void writeVariable(vid_t vid, float value);
    void requestFile(float fileId);

    // zserverconnection_calculation.cpp
    void handleCalculation(const ZCommandLine &line);
    /// Carries out a command and returns its answer, if it has one.
    std::optional<QString> calculate(int id, const ZCommandLine &line);
    QString peakSuppression(const ZCommandLine &line);
    std::optional<QString> localRecording(ZRecordingController::REC_MODE mode, const ZCommandLine &line);
    QString averageBufferSize(const ZCommandLine &line);
    QString sweepProfile(const ZCommandLine &line);

    // zserverconnection_streaming.cpp
    void followProcessor();
    bool takesMeasurements() const;
    void closeRecording();

    ZServerConnection *const q;
    const int socketId;
    ZConnectionSocket link;
    ZTcpServer *server = nullptr;
    QSettings *settings = nullptr;
    QPointer<ZMarviloxDevice> device;
    QPointer<ZSweepProcessor> processor;
    std::unique_ptr<ZServerCommands> commands;

    ZTcpProtocols::AuthenticationState level = ZTcpProtocols::NoAuthentication;
    ZNetworkServerUser user;

    QTimer loginTimer;
    int refusedLines = 0;

    int deviceIndex = -1;
    bool forwardsVariables = false; ///< From the client's first read on, it gets the values of all reads.
    QList<quint16> requestedFiles;  ///< One entry for each unanswered request.
    ZSweepRecorder recorder;
    ZConnectionGroup deviceConnections;
    ZConnectionGroup processorConnections;
};
