#pragma once

#include "core/util/zconnectiongroup.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <array>
#include <optional>

class ZMarviloxDevice;

/// The file in which an analyser keeps the offsets of its static sensor, and the backup that a recalibration takes.
class ZStaticOffsetFile : public QObject
{
    Q_OBJECT

public:
    /// X, Y and Z.
    using Offsets = std::array<double, 3>;

    static constexpr int RestoreTimeoutMs = 10'000;

    /// The file is three little-endian floats. Nothing for \a bytes of another length.
    static std::optional<Offsets> decode(const QByteArray &bytes);
    static QByteArray encode(const Offsets &offsets);
    /// "x=1  y=2  z=3"
    static QString toText(const Offsets &offsets);

    explicit ZStaticOffsetFile(QObject *parent);

    /// Drops the backup, and forgets all requests. \a device may be null.
    void reset(ZMarviloxDevice *device);

    void setBackup(const QByteArray &bytes);
    bool hasBackup() const { return !m_backup.isEmpty(); }
    Offsets backup() const { return decode(m_backup).value_or(Offsets()); }

    void remove();
    /// The analyser appends, so remove the file first.
    void write(const Offsets &offsets);

    /// Puts the backup in place of whatever the file holds. Answered by restoreFinished().
    void restore();
    bool isRestoring() const { return m_restoreTimer.isActive(); }
    /// Lets the time for the restore run out now. False while there is none.
    bool reachRestoreTimeout();

signals:
    /// With a MarviloxFileStatus::Code. Answers that arrive after restore() are not passed on.
    void removed(int status);
    void written(int status);
    /// After a time-out, it follows once more if the analyser still answers.
    void restoreFinished(bool success);

private:
    enum class Content { Backup, Nothing, Other };
    enum class RestoreStep { None, Removing, Writing };

    void takeDeleteAnswer(ushort fileId, int status);
    void takeWriteAnswer(ushort fileId, int status);
    void finishRestore(bool success);

    QPointer<ZMarviloxDevice> m_device;
    ZConnectionGroup m_connections;
    QByteArray m_backup;
    Content m_content = Content::Other;
    bool m_removing = false;
    RestoreStep m_restoreStep = RestoreStep::None;
    QTimer m_restoreTimer;
};
