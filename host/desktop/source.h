#pragma once

#include "core/recording/tdr/ztdrdocument.h"

#include <QCoreApplication>
#include <QString>

#include <memory>
#include <optional>

class ZMarviloxDevice;
class ZNetworkDevice;
class ZReplayProcessor;
class ZSweepProcessor;
struct ZMarviloxChipInformation;

/// Where the sweeps come from: a device with its processor, or a recording.
class Source
{
    Q_DECLARE_TR_FUNCTIONS(Source)

public:
    /// A source, or why there is none.
    struct Result
    {
        std::unique_ptr<Source> source;
        QString failure;
    };

    struct Login
    {
        QString host;
        quint16 port = 0;
        QString user;
        QString password;
    };

    /// These run the event loop until the device is ready.
    static Result openFirstAnalyser();
    static Result openAnalyser(const ZMarviloxChipInformation &chip);
    static Result openEmulator();
    static Result openServer(const Login &login);
    /// Connects \a client and logs it in. Returns why that failed, or nothing.
    static QString logIn(ZNetworkDevice &client, const Login &login);

    static Result openSimulation();
    static Result openRecording(const QString &path);

    ~Source();

    /// For the user; it says so when the sweeps are simulated.
    QString name() const { return m_name; }
    ZSweepProcessor *processor() const { return m_processor.get(); }
    ZMarviloxDevice *device() const;
    /// Null unless this is a recording.
    ZReplayProcessor *replay() const;
    const ZTdrDocument *recording() const { return m_recording; }
    /// The file of the recording, as it was opened; empty for any other source.
    QString recordingPath() const { return m_recordingPath; }
    /// How a server's source logged in, to connect again; null for any other.
    const Login *login() const { return m_login ? &*m_login : nullptr; }
    /// For a recording that holds only the sweeps before a fault: where and why its reading stopped; else empty.
    QString warning() const { return m_warning; }

private:
    Source();
    static Result fromDevice(std::unique_ptr<ZMarviloxDevice> device, const QString &name);

    QString m_name;
    QString m_recordingPath;
    QString m_warning;
    std::optional<Login> m_login;
    std::unique_ptr<QObject> m_fileOwner;
    std::unique_ptr<ZMarviloxDevice> m_device;
    std::unique_ptr<ZSweepProcessor> m_processor;
    const ZTdrDocument *m_recording = nullptr;
};

/// A recording that is open for reading.
struct RecordingFile
{
    static RecordingFile open(const QString &path);
    /// For file dialogs.
    static QString filter() { return Source::tr("Recordings (*.tdr)"); }

    /// Must outlive the document, and whoever takes the document over.
    std::unique_ptr<QObject> fileOwner;
    /// Null after a failure. A recording without sweeps is one.
    std::unique_ptr<ZTdrDocument> document;
    QString failure;
    /// Where and why reading stopped short, for a document that holds only the sweeps before a fault, and what was
    /// found damaged in its sweeps.
    QString warning;
};
