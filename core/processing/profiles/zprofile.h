#pragma once

#include "core/device/zmarviloxtypes.h"
#include "core/types/zfrequency.h"
#include "core/zmarviloxglobal.h"

#include <QDomElement>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <memory>
#include <utility>

class QXmlStreamWriter;
class ZMarviloxDevice;
class ZProfilePrivate;
class ZSweepProcessor;

/// A measurement profile: a named set of analyser settings with a frequency range, texts in several languages and an
/// optional channel overlay. Each profile is stored in a small XML file of its own.
///
/// A profile knows only the id of its group; inheriting from the group is left to its users. Every setter that changes
/// a value sets the Modified flag. Whoever creates or loads a profile owns it.
class ZMARVILOX_EXPORT ZProfile : public QObject
{
    Q_OBJECT

public:
    enum Flag : unsigned int {
        StandardProfile = 0x1, ///< Lies in the shipped profiles folder.
        UserProfile = 0x2,     ///< Lies in the user's profiles folder.
        DerivedProfile = 0x4,  ///< Uses the channel plan of the profile that its id names before the first ':'.
        Hidden = 0x10,         ///< Is not offered for selection. Saved only together with a group.
        Modified = 0x1000,     ///< Differs from what was read. Only setFlags() clears it.
    };

    /// The element names of the profile format.
    struct Tag
    {
        static constexpr const char *profile = "profile";
        static constexpr const char *group = "group";
        static constexpr const char *setting = "setting";
        static constexpr const char *label = "label";
        static constexpr const char *begin = "begin";
        static constexpr const char *end = "end";
        static constexpr const char *device = "validdevice";
        static constexpr const char *display = "overlaydata";
        static constexpr const char *desc = "description";
    };

    /// The attribute names of the profile format.
    struct Attribute
    {
        static constexpr const char *id = "id";
        static constexpr const char *varname = "variable";
        static constexpr const char *lang = "lang";
        static constexpr const char *hide = "hide";
    };

    /// The fixed values of the profile format.
    struct Value
    {
        static constexpr const char *def_id = "_unknown";  ///< The id of a profile element without one.
        static constexpr const char *init_id = "_invalid"; ///< The id of a profile that nothing was read into.
        static constexpr const char *empty_id = "_empty";  ///< Begins the id of a capture without a base profile.
        static constexpr const char *def_lang = "en";
        static constexpr const char *dev_nf = "nf";
        static constexpr const char *dev_hf = "hf";
        static constexpr const char *dev_v5 = "v5";
        static constexpr const char *dev_all = "all";
        static constexpr const char *hide_enabled = "1";
        static constexpr const char *hide_disabled = "0";
    };

    /// An invalid, modified profile.
    ZProfile();
    /// A modified profile for any device, without settings.
    ZProfile(const QString &id, const ZFrequency &begin, const ZFrequency &end);
    /// Reads a copy of a "profile" element. Any other element gives a warning and an invalid profile.
    explicit ZProfile(const QDomElement &element);
    /// Reads XML text whose document element is "profile". Any other text gives a warning and an invalid profile.
    explicit ZProfile(const QByteArray &xml);
    ~ZProfile() override;

    /// The profile of a file, or null when the file cannot be read or holds no valid profile. The "profile" element
    /// may be the document element, its first child, the first child of that, and so on. \a unreadable, if given,
    /// receives why a file that cannot be opened or is no well-formed XML cannot be read, with the place.
    static ZProfile *fromFile(const QString &fileName, QString *unreadable = nullptr);
    /// The profiles of all files in the folder \a path and below, in name order ignoring case. Hidden entries and files
    /// that hold no valid profile are skipped. Links are followed, but no folder is read twice. \a unreadable, if
    /// given, receives the file and why for each ".profile" file that cannot be read, as one that is no well-formed
    /// XML or holds no profile with an id of its own; other files are skipped without a word.
    static QList<ZProfile *> fromPath(const QString &path, QList<std::pair<QString, QString>> *unreadable = nullptr);
    /// Captures the running settings as a hidden, modified profile; null without a processor or a device.
    ///
    /// When the processor has a profile, the capture is a copy of it with its settings brought up to date. Otherwise it
    /// holds every readable variable of the device. A value that the device has not reported yet is not captured.
    static ZProfile *fromProcessor(ZSweepProcessor *processor);

    /// Writes the profile to \a fileName, creating missing folders. An empty name stands for source(), which must
    /// exist. On failure an existing file is left as it was. Neither source() nor flags() change.
    bool saveToFile(const QString &fileName = {}) const;

    /// Whether the settings go to the analyser as written, or only those that it takes (ZSettingBounds), so that the
    /// analyser keeps its own for the others: a digit too many in a file must not make it sweep 96 GHz. A recording's
    /// own settings are replayed as written.
    enum class Bounds { AsWritten, Kept };

    /// Sends the range and the settings that the device knows, in name order, without waiting for its replies.
    /// Returns false and sends nothing when there is no device or the profile is meant for another family.
    bool applySettings(ZMarviloxDevice *device, Bounds bounds = Bounds::AsWritten) const;
    /// Applies the profile to the device of \a processor.
    bool applySettings(ZSweepProcessor *processor, Bounds bounds = Bounds::AsWritten) const;
    /// What of the range and the settings \a device does not take, a text each: what Bounds::Kept leaves out.
    QStringList beyondBounds(const ZMarviloxDevice &device) const;

    QString id() const;
    /// Renames the profile without marking it as modified.
    void setProfileID(const QString &id);

    /// The id of the parent profile; empty when there is none.
    QString groupId() const;
    void setGroupId(const QString &groupId);

    /// A combination of Flag values.
    unsigned int flags() const;
    void setFlags(unsigned int flags);

    /// The file that the profile was read from; for a captured profile ':' and the label of the device.
    QString source() const;

    /// The family that the profile is meant for; Unknown when it names none. Only NF, HF and V5 are saved.
    MarviloxDeviceType validDevice() const;
    void setValidDevice(MarviloxDeviceType type);

    /// The start frequency; null when the profile sets none.
    ZFrequency begin() const;
    void setBegin(const ZFrequency &begin);
    /// The stop frequency; null when the profile sets none.
    ZFrequency end() const;
    void setEnd(const ZFrequency &end);

    /// The values of device variables, in the device's own units, by the long names of the variables.
    QMap<QString, float> settings() const;
    /// What of its element the profile did not read as written, a phrase each: a setting that is no number, which is
    /// left out, and a begin or an end that is no plain frequency (ZFrequency::isPlainText()), which is read as well
    /// as it can be.
    QStringList slips() const;
    /// Sets a variable. -999 stands for "no value", so it does not add a variable that the profile lacks.
    void updateSetting(const QString &name, float value);
    void clearSetting(const QString &name);

    /// The label in \a language, else the English one, else an empty text.
    QString label(const QString &language = {}) const;
    /// Sets the label in \a language (English when empty), unless label() already gives it. An empty text removes it.
    void setLabel(const QString &text, const QString &language = {});

    /// The description in \a language (English when empty). Unlike label(), it does not fall back to English.
    QString description(const QString &language = {}) const;
    void setDescription(const QString &text, const QString &language = {});

    /// The channel overlay, or a null element. It is the profile's own: import it to use it in another document.
    QDomElement channelData() const;
    /// Keeps \a element itself, not a copy. The profile counts as modified unless the element differs from the former
    /// one only in colours, letter case, the order of children, surrounding blanks or zero decimals.
    void setChannelData(const QDomElement &element);

    /// Whether the id is neither empty nor a placeholder.
    bool isValid() const;
    /// Whether the profile is flagged as hidden or is invalid.
    bool isHidden() const;
    bool isModified() const;
    /// True for a profile with an overlay, and for a visible one without a group.
    bool showInChannelList() const;

    /// Reads \a element over the present values; what it does not mention stays. An element that is not a "profile" is
    /// read as a variant of its parent element, with the id "parent:tag" and, failing a group, the parent as its group.
    /// A setting whose value is no number is left out with a warning; a decimal comma is read as a point.
    void parseXml(const QDomElement &element);
    /// The element as it was read or, once the profile is modified, a new one built from the present values.
    QDomElement toElement() const;
    /// Copies \a element with its attributes, child elements, texts and comments into \a writer.
    static void writeElement(QXmlStreamWriter &writer, const QDomElement &element);

private:
    /// Reads \a element of the file \a source, whose name the warnings then give.
    ZProfile(const QDomElement &element, const QString &source);

    const std::unique_ptr<ZProfilePrivate> d;
};
