#pragma once

#include "core/processing/profiles/zprofile.h"

#include <QDomDocument>

class ZProfilePrivate
{
public:
    /// Texts by language code.
    using Texts = QMap<QString, QString>;

    /// The DOM form spells out that a profile is not hidden; the file form leaves that unsaid.
    enum class Form { Dom, File };

    bool hasFlag(ZProfile::Flag flag) const { return (flags & flag) != 0; }
    /// Sets the Modified flag and logs which \a setter did it.
    void markModified(const char *setter);
    void keepChannelData(const QDomElement &overlay);

    /// The range and the settings that \a device knows, by name, in its units.
    QMap<QString, float> valuesFor(const ZMarviloxDevice &device) const;

    /// A "profile" element that holds the present values, as the document element of a new document.
    QDomDocument toDocument(Form form) const;

    /// What the profile was read from.
    QDomDocument document;
    QDomElement element;

    QDomElement channelData;
    /// A DOM node does not keep its document alive, yet goes on pointing to it.
    QDomDocument channelDocument;

    QString id = ZProfile::Value::init_id;
    QString groupId;
    unsigned int flags = 0;
    QString source;
    Texts labels;
    Texts descriptions;
    QMap<QString, float> settings;
    ZFrequency begin;
    ZFrequency end;
    MarviloxDeviceType validDevice = MarviloxDeviceType::Unknown;
    QStringList slips; ///< What of the element was not read as written.
};
