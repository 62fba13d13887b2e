#pragma once

#include "core/zmarviloxglobal.h"

#include <QExplicitlySharedDataPointer>
#include <QMetaType>
#include <QStringList>

class ZTriggerActionData;

/// What a trigger action does, and with it the meaning of ZTriggerAction::data().
enum class TriggerActionType : int {
    Command = 0,    ///< The command line to run.
    Audio = 1,      ///< The path of the WAV file to play.
    Message = 2,    ///< The text to show.
    Screenshot = 3, ///< The folder for the screenshot.
    Recording = 4,  ///< The folder for the recording.
};

/// Something that the application is to do when a trigger fires. The library only stores it.
///
/// This is a handle: all copies share one action, and only copies of each other are equal.
class ZMARVILOX_EXPORT ZTriggerAction
{
public:
    /// A new action of the type Audio, without data.
    ZTriggerAction();
    ZTriggerAction(const ZTriggerAction &other);
    ZTriggerAction &operator=(const ZTriggerAction &other);
    ~ZTriggerAction();

    bool operator==(const ZTriggerAction &other) const { return d == other.d; }
    bool operator!=(const ZTriggerAction &other) const { return d != other.d; }

    TriggerActionType type() const;
    void setType(TriggerActionType type);
    QString data() const;
    void setData(const QString &data);

    /// The names of the types, untranslated, in the order of their numbers.
    static QStringList actionNames();

private:
    QExplicitlySharedDataPointer<ZTriggerActionData> d;
};

Q_DECLARE_TYPEINFO(ZTriggerAction, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(ZTriggerAction)
