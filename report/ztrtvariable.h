#pragma once

#include "report/zreportglobal.h"

#include <QMap>
#include <QObject>
#include <QStringList>

class ZMarviloxDevice;
class ZTdrDocument;

/// One variable of a report template, and the values of those that describe a device or a recording (they are listed
/// in docs/reports.md).
///
/// The setters give markup: texts from the device or the recording are escaped. They return false, and leave m_value
/// alone, for a name that they do not know and for a value that the source lacks. Names are recognised in any letter
/// case. Devices and documents must not be null.
class ZREPORT_EXPORT ZTrtVariable : public QObject
{
    Q_OBJECT

public:
    explicit ZTrtVariable(const QString &name = QString(), QObject *parent = nullptr);
    /// The copy has the parent of \a other, and must not outlive it.
    ZTrtVariable(const ZTrtVariable &other);
    /// Keeps the parent.
    ZTrtVariable &operator=(const ZTrtVariable &other);

    /// The variable is raw when \a tokenName ends with '#'.
    static ZTrtVariable *createVariable(const QString &tokenName, QObject *parent);
    /// The variables that \a device has a value for, by token name. They belong to \a parent.
    static QMap<QString, ZTrtVariable *> createDeviceVariables(ZMarviloxDevice *device, QObject *parent);
    /// The same for a recording, with one variable for each entry of its user data. An entry or a date that the
    /// recording lacks gives no variable, so that the template's default stands.
    static QMap<QString, ZTrtVariable *> createRecordingVariables(const ZTdrDocument *document, QObject *parent);
    /// What a report on \a recording gets: the variables of \a device, the device that replays it, and those of the
    /// recording. They belong to \a parent.
    static QMap<QString, ZTrtVariable *> createReportVariables(ZMarviloxDevice *device, const ZTdrDocument *recording,
                                                               QObject *parent);
    /// The values of \a variables, as ZTrtDocument::loadTemplateDocument() takes them.
    static QMap<QString, QString> valuesOf(const QMap<QString, ZTrtVariable *> &variables);

    /// The token names without "MARVILOX_" in front.
    static const QStringList &deviceVariableNames();
    /// The token names without "RECORDING_" in front, except those of the user data.
    static const QStringList &docVariableNames();
    /// Whether \a tokenName, in any case, names a device or recording variable, whether or not it has a value.
    static bool isKnownName(const QString &tokenName);

    /// m_name, with a '#' for a raw variable.
    QString tokenName() const;
    /// "on" or "off"; for a raw variable "1" or "0".
    QString stateValue(bool state) const;

    virtual bool setValueFromDevice(ZMarviloxDevice *device);
    virtual bool setValueFromDocument(const ZTdrDocument *document);
    /// \a which is the word after "MARVILOX_FREQUENCY_", in capitals.
    virtual bool setValueFromDeviceFrequency(const QString &which, ZMarviloxDevice *device);
    /// \a which is the word after "MARVILOX_SETTING_", in capitals.
    virtual bool setValueFromDeviceSetting(const QString &which, ZMarviloxDevice *device);

    QString m_name;         ///< Without '#'.
    QString m_description;  ///< The text of the template's "variable" element.
    QString m_value;        ///< The markup that replaces the token.
    bool m_raw = false;     ///< The bare number is wanted, in place of the text for a reader.
    bool m_defined = false; ///< The template has a "variable" element for it.

private:
    /// These return true.
    bool setText(const QString &text);
    bool setNumber(int number, const QString &text);

    bool setValueFromSensor(int sensor, int dimension);
};
