#pragma once

#include "core/recording/tdr/ztdrcontent_p.h"

class QDomElement;

/**
 * Reads the head of a recording: every "DocumentSettings", and the first "DeviceSettings" and "ProcessorSettings";
 * an entry written again with another text, and a later section of the two with other settings, are noted.
 * Both readers hand it the sections in document order, the whole reader from its tree and the streaming reader each
 * in a small tree of its own, so that a recording's settings do not depend on its size.
 */
class ZTdrSettingsReader
{
public:
    /// Fills @p content, which must outlive the reader.
    explicit ZTdrSettingsReader(ZTdrContent &content)
        : m_content(content)
    {
    }

    /// Reads @p section if it is a section of the head; other elements are ignored.
    void read(const QDomElement &section);
    /// Notes a child of the element @p parent, named @p tag, that is not read here, if its name is a slip. read()
    /// notes each section and what it holds.
    void noteChild(const QString &parent, const QString &tag);
    /// Notes that complete sweeps lie inside the child @p tag of @p parent, noted before, which were read.
    void noteSweepsInside(const QString &parent, const QString &tag);
    /// Puts the start and stop times into the metadata, also where the recording has none. Once, after the last
    /// section.
    void finish();

private:
    void readDocumentSettings(const QDomElement &settings);
    void readDeviceSettings(const QDomElement &settings);
    void readVariable(const QString &name, const QString &text);
    void noteRewrittenVariable(const QString &name, const QString &text);
    void readDeviceInformation(const QString &index, const QString &text);
    void readProcessorSettings(const QDomElement &settings);

    ZTdrContent &m_content;
    bool m_startRead = false; ///< Whether a "RecordingStarted" has been read.
    bool m_stopRead = false;
    QMap<QString, QString> m_variableTexts; ///< The text of each variable read so far, by name.
    /// Of the first "DeviceSettings" and "ProcessorSettings", what they hold (sectionText()), by tag.
    QMap<QString, QString> m_firstSections;
};
