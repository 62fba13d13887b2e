/*
 * Gives the report variables their common base: a token is split into a bare name and a raw flag,
 * and its value is kept as escaped markup. The setters for devices and recordings end in
 * setText(), and valuesOf() reduces the finished objects to plain strings.
 */
#include "report/ztrtvariable.h"

#include <QRegularExpression>

ZTrtVariable::ZTrtVariable(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(name)
{
}

ZTrtVariable::ZTrtVariable(const ZTrtVariable &other)
    : QObject(other.parent())
{
    *this = other;
}

ZTrtVariable &ZTrtVariable::operator=(const ZTrtVariable &other)
{
    m_name = other.m_name;
    m_description = other.m_description;
    m_value = other.m_value;
    m_raw = other.m_raw;
    m_defined = other.m_defined;
    return *this;
}

ZTrtVariable *ZTrtVariable::createVariable(const QString &tokenName, QObject *parent)
{
    // Each '#' is removed, wherever it stands, but only one at the end makes the variable raw.
    auto *variable = new ZTrtVariable(QString(tokenName).remove(QLatin1Char('#')), parent);
    variable->m_raw = tokenName.endsWith(QLatin1Char('#'));
    return variable;
}

QMap<QString, QString> ZTrtVariable::valuesOf(const QMap<QString, ZTrtVariable *> &variables)
{
    QMap<QString, QString> values;
    for (auto it = variables.begin(); it != variables.end(); ++it)
        values.insert(it.key(), it.value()->m_value);
    return values;
}

QString ZTrtVariable::tokenName() const
{
    return m_raw ? m_name + QLatin1Char('#') : m_name;
}

QString ZTrtVariable::stateValue(bool state) const
{
    if (m_raw)
        return QString::number(int(state));
    return state ? tr("on") : tr("off");
}

bool ZTrtVariable::setText(const QString &text)
{
    static const QRegularExpression forbiddenInXml(QStringLiteral(R"([\x00-\x08\x0B\x0C\x0E-\x1F])"));

    // The apostrophe is replaced after toHtmlEscaped(), or the '&' of "&#39;" would be escaped
    // again. Tab, line feed and carriage return are outside the pattern and stay.
    m_value = text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;")).remove(forbiddenInXml);
    return true;
}

bool ZTrtVariable::setNumber(int number, const QString &text)
{
    return setText(m_raw ? QString::number(number) : text);
}

#include "moc_ztrtvariable.cpp"
