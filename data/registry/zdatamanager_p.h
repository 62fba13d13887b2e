#pragma once

#include "data/channels/zchannelinfo.h"
#include "data/registry/zcalibrationstore_p.h"
#include "data/registry/zdatamanager.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QMap>
#include <QSet>

#include <optional>

class ZDataManagerPrivate
{
public:
    using CalibrationType = ZCalibrationData::CalibrationType;
    using CalibrationObjects = ZCalibrationStore::Objects;

    explicit ZDataManagerPrivate(ZDataManager *manager)
        : q(manager)
    {
    }

    /// What a file was read for, as one file may be read as two.
    enum class Role { Calibration, Limits, Profile, ChannelPlans, Other };
    /// Gives error() for \a text and keeps it among the standing problems of \a file in its \a role.
    void tell(Role role, const QString &file, const QString &text);
    /// Keeps \a text among the standing problems without error(), as for what is told once only.
    void keep(Role role, const QString &file, const QString &text);
    /// Drops the standing problems of \a file in its \a role, as when it is read again or no longer loaded; an empty
    /// \a file drops those of every file in that role.
    void forget(Role role, const QString &file = {});
    /// By the role and the file, the sentences of error() on what is loaded now, as when each file was last read.
    QMap<std::pair<int, QString>, QStringList> standingProblems;

    /// Keeps a limit or a profile alive for as long as the registry, because traces, triggers, processors and undo
    /// commands go on pointing at one that was replaced.
    void adopt(const QObject *object);
    /// Stops watching a file, unless something that is registered still comes from it.
    void releaseFile(const QString &fileName);

    // Those that can fail emit error().
    std::optional<CalibrationObjects> readCalibrations(const QString &fileName, CalibrationType type);
    /// Writes \a objects over \a file, keeping what its reading left out; \a renamed maps an old label to its new one.
    bool writeCalibrations(const QString &file, const CalibrationObjects &objects,
                           const QMap<QString, QString> &renamed = {});
    bool deleteCalibrationFile(const QString &file);
    /// What \a file holds, whether it was loaded or not.
    std::optional<CalibrationObjects> presentCalibrations(const QString &file, CalibrationType type);
    bool storeCalibration(const ZCalibrationData &object, const QString &file, const QString &oldLabel);
    void forgetCalibrationFile(const QString &file);
    void reloadCalibrationFile(const QString &file, bool exists);
    /// Emits error() for each table of \a file that another of its label and type keeps out of effect, or the reverse.
    void tellNamesakes(const QString &file);
    QHash<QString, bool> toldNamesakes; ///< The pairs of tables told, by type, label and both files.
    /// What tellNamesakes() found, told or not, by type, label and both files in order.
    QMap<QStringList, QString> namesakeProblems;
    /// Drops those of the pairs that \a file is one of.
    void forgetNamesakesOf(const QString &file);

    void reloadLimitFile(const QString &fileName, bool exists);
    /// Reads a limits file and registers its limits. Unless \a tellAgain, error() says of it only what it did not say
    /// when it was read last.
    bool readLimitFile(const QString &fileName, bool tellAgain);
    /// Of the limits that share a name with one of \a fileName, each that is never looked up, and which is.
    QStringList shadowedLimits(const QString &fileName) const;

    ZProfile *readProfile(const QString &fileName);
    /// False, after error(), for a profile whose channel plan is refused; it is deleted then.
    bool acceptProfile(ZProfile *profile);
    ZProfile *profileFromFile(const QString &fileName) const;
    void registerProfile(ZProfile *profile, unsigned int flags);
    void unregisterProfile(const QString &id);
    void reloadProfile(ZProfile *profile, bool exists);

    ZDataManager *const q;
    QFileSystemWatcher fileWatcher;
    ZCalibrationStore calibrations;
    QMap<QString, QList<const ZLimit *>> limitFiles;
    QMap<QString, ZProfile *> profilesById;
    QSet<QString> refusedProfileFiles; ///< Absolute paths; nothing is written over them.
    const std::unique_ptr<ZChannelInfo> channelInfoRoot = std::make_unique<ZChannelInfo>();
    QMap<QString, const ZChannelInfo *> channelInfoSources; ///< Children of the root.
    bool profileChannelsConnected = false;
    /// The plans that another of their name hides, by name and the ids of both profiles, as they have been told.
    QHash<QString, bool> toldPlanNames;
};
