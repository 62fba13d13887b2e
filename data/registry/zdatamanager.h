#pragma once

#include "core/processing/profiles/zprofile.h"
#include "core/types/zcalibrationdata.h"
#include "data/zdataglobal.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

class ZChannelInfo;
class ZDataManagerPrivate;
class ZLimit;

/// The process-wide registry of reference data: calibration objects, limits, profiles and channel plans.
///
/// It loads nothing by itself. Every file that it has loaded or written is watched, and is read again or dropped when
/// it changes or vanishes. A file that cannot be read or written gives error() and leaves both the file and the loaded
/// data as they were.
///
/// Limits and profiles belong to the registry and live as long as it does, also after they were replaced or cleared:
/// a pointer to one never dangles, but it may be out of date after limitDataChanged() or profilesChanged(). Channel
/// nodes, except the root, are deleted before channelInfoDataChanged().
///
/// For the GUI thread only. Signals are emitted from within the operation, once its change is complete.
class ZDATA_EXPORT ZDataManager : public QObject
{
    Q_OBJECT

public:
    /// Created on the first call. After it was deleted, the next call creates an empty one.
    static ZDataManager *instance();

    ZDataManager();
    ~ZDataManager() override;

    // Calibration data. Where files hold objects of the same label and type, the one in effect is the last that was
    // loaded or stored, except that a shipped object never hides another one. Loading writes nothing.

    /// Loads the "*.xml", "*.caldata" and "*.offsets" files in a folder and below, and returns the labels read.
    QStringList addCalibrationPath(const QString &path, ZCalibrationData::CalibrationType type);
    /// Loads the objects of a file as \a type and returns their labels.
    QStringList addCalibrationFile(const QString &fileName, ZCalibrationData::CalibrationType type);
    /// Stores \a object in \a fileName, in place of the object with its label or after the others. Missing folders are
    /// created. The file name "-" keeps the object in memory only.
    bool addCalibrationData(const ZCalibrationData &object, const QString &fileName);
    /// Stores an edit of the object in effect; \a oldLabel names that object when the edit renames it. The edit of a
    /// shipped object goes to the file of the same name in the user's folder. False also when there is no such object.
    bool updateCalibrationData(const ZCalibrationData &object, const QString &oldLabel = {});
    /// Removes the object in effect, and a shipped one that it hides, from memory. With \a removeFromFile it also
    /// leaves its file if that lies in the user's folder; a file with nothing else in it is deleted.
    /// False also when there is no such object.
    bool removeCalibrationData(const QString &label, ZCalibrationData::CalibrationType type, bool removeFromFile);
    /// Where the object in effect was read from, and whether removeCalibrationData() would change that file: only
    /// files in the user's folder are. An empty name when there is no such object.
    QString calibrationFileFor(const QString &label, ZCalibrationData::CalibrationType type,
                               bool *isUserFile = nullptr) const;
    /// Forgets the objects of \a type. No file is changed.
    void clearCalibrationData(ZCalibrationData::CalibrationType type = ZCalibrationData::AnyType);

    /// Each label once, sorted case-sensitively.
    QStringList getCalibrationNames(ZCalibrationData::CalibrationType type = ZCalibrationData::AnyType) const;
    /// The object in effect; one without a label when there is none.
    ZCalibrationData getCalibrationForName(const QString &label,
                                           ZCalibrationData::CalibrationType type = ZCalibrationData::AnyType) const;
    /// All objects of the files that are registered for \a type, in order of registration, hidden ones included.
    QList<ZCalibrationData> getCalibrationsForType(ZCalibrationData::CalibrationType type) const;

    // Limits

    /// Loads a limits file, in place of what was loaded from it before. A limit that cannot rate, such as one in a
    /// unit that does not exist, is left out with an error() that names it; the others are loaded.
    bool addLimitFile(const QString &fileName);
    /// Loads one file, or all files in a folder and below, and returns the number of files read.
    int addLimitPath(const QString &path);
    /// Forgets the limits read from a file; the file stays. False when none were read from it.
    bool removeLimitFile(const QString &fileName);
    /// Takes over a limit that comes from no file. False only for null.
    bool addInternalLimit(const ZLimit *limit);
    void clearLimitData();

    /// The internal limits, then those of the files in path order. A name may occur twice.
    QStringList getLimitNames() const;
    /// The first limit of that name in the order of getLimitNames(), or null.
    const ZLimit *getLimitForName(const QString &name) const;

    // Channel plans

    /// Deletes the plans that createChannelInfoFromProfiles() has built.
    void clearChannelInfoData();
    /// Never null, and the same for the registry's whole life.
    ZChannelInfo *getChannelInfoRoot() const;
    /// The first node, in pre-order from the root, that has \a name as its label or qualified name; or null.
    ZChannelInfo *getChannelInfoForName(const QString &name) const;
    /// The labels and qualified names of the nodes that \a name is a slip of ("GSM 90" for "GSM 900"), for one that
    /// names none.
    QStringList channelInfoNamesNear(const QString &name) const;
    /// The plan of \a profile or, for a DerivedProfile, of the one it is derived from. Null for a null profile, and
    /// before createChannelInfoFromProfiles() was called.
    ZChannelInfo *getChannelInfoForProfile(const ZProfile *profile) const;
    ZChannelInfo *getChannelInfoForProfile(const QString &profileId) const;

    // Profiles

    /// Registers the profiles in a folder and below with \a flag added, and returns their number. Other files are
    /// skipped silently. A profile replaces the one with its id; a UserProfile that replaces a StandardProfile carries
    /// both flags.
    int addProfilePath(const QString &path, ZProfile::Flag flag);
    /// The same for one file, which gives error() when it holds no profile.
    bool addProfileFile(const QString &fileName, ZProfile::Flag flag);
    /// Unregisters the id of \a profile. The object belongs to the caller from now on; its file stays.
    void removeProfile(ZProfile *profile);
    void clearProfiles();

    /// In ascending order of their ids.
    QList<ZProfile *> getProfiles() const;
    ZProfile *getProfileForId(const QString &id) const;
    /// A sentence on a recording made with the profile \a id where none of that id is registered, so that its channel
    /// plan is not shown; empty where it is registered, or where \a id names none.
    QString recordedProfileNotice(const QString &id) const;
    /// The first profile whose English label equals \a label or, unless \a exact, contains it in any letter case.
    ZProfile *getProfileForLabel(const QString &label, bool exact) const;

    /// Writes a modified profile and clears its Modified flag; false for an unmodified one. It goes back into its own
    /// file, unless that is missing, is a shipped one or lies in \a protectedFolder: then into "<id>.profile" in
    /// \a folder. That file is not registered.
    bool saveProfile(ZProfile *profile, const QString &folder, const QString &protectedFolder);
    bool saveProfile(const QString &id, const QString &folder, const QString &protectedFolder);
    /// Whether the profile last read from \a fileName was refused, because its channel plan grows beyond the bounds
    /// of ZChannelInfo. Such a file gives error() and is not registered; a profile registered from it before stays.
    /// Nothing is written over it, here or by the editors, until it has been read again without a refusal.
    bool wasRefused(const QString &fileName) const;

    /// What of the reference data as it is loaded now could not be loaded as written, a sentence each: what error()
    /// said of each file when it was last read, and of the tables and plans that others of their name hide, also where
    /// error() said that once only. A report says them, as its figures go by what is loaded. What could not be
    /// written is none of them.
    QStringList standingProblems() const;
    /// Gives error() for \a text on \a fileName, a file that another part of the program reads, and keeps it among
    /// standingProblems() from now on.
    void tellProblemOf(const QString &fileName, const QString &text);

public slots:
    /// Builds the channel plans of all profiles under one node, the root's last child, and from now on again after
    /// every profilesChanged().
    void createChannelInfoFromProfiles();

signals:
    void channelInfoDataChanged();
    /// \a type is AnyType when all types were cleared.
    void calibrationDataChanged(ZCalibrationData::CalibrationType type);
    void limitDataChanged();
    void profilesChanged();
    /// A file could not be read or written. The text is meant for the user.
    void error(const QString &errorMsg);

protected slots:
    void watchFile(const QString &fileName);
    /// Reads a watched file again, or drops what came from it when it is gone.
    void updateFile(const QString &fileName);

private:
    friend class ZDataManagerPrivate;
    const std::unique_ptr<ZDataManagerPrivate> d;
};
