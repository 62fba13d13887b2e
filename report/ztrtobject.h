#pragma once

#include "report/zreportglobal.h"

#include <QDomElement>
#include <QMap>
#include <QObject>
#include <QStringList>

#include <limits>
#include <optional>

class QRegularExpression;
struct emsi_unit;
struct emu_entry;

/// The base of everything that stands for a piece of a report template (see docs/reports.md): it reads its settings
/// from one element of the template, and writes them back.
///
/// Elements own their parts as QObject children, and are used on the GUI thread only.
class ZREPORT_EXPORT ZTrtObject : public QObject
{
    Q_OBJECT

public:
    using Attributes = QMap<QString, QString>;

    /// The value of a "scale" attribute that leaves the choice of the SI prefix open.
    static constexpr int AutomaticScale = -1000;
    /// The most pixels that a template can ask for, in either direction.
    static constexpr int MaxImageSize = 8192;

    explicit ZTrtObject(QObject *parent = nullptr);

    /// Forgets what was read, here and in all child elements.
    virtual void reset();
    /// Whether there is nothing to render or save.
    virtual bool isNull() const = 0;
    /// \a element is null when the template has none for this object.
    virtual void setTemplate(const QDomElement &element) = 0;
    /// Writes the settings into \a element, and returns the node after which the next sibling belongs.
    virtual QDomNode rewriteTemplateNode(QDomElement element) = 0;

    /// The distinct names of the tokens "%NAME%" and "%NAME#%" in order of appearance, with their '#'. A name has at
    /// least two of A to Z, 1 to 9 and '_'; it begins with a letter and does not end with '_'.
    static QStringList findVariableTokens(const QString &text);
    /// A token "%NAME%" or "%NAME#%", whose name is captured with its '#'.
    static const QRegularExpression &variableToken();

    /// True for a positive integer, "true", "on" and "yes" in any letter case. \a defaultValue counts only when the
    /// attribute is absent.
    static bool testBoolean(const QDomElement &element, const QString &attribute, bool defaultValue);
    /// \a autoValue when the attribute is \a autoText, which must be in lower case, and \a defaultValue when it is
    /// absent or no finite number.
    static double numericOrAuto(const QDomElement &element, const QString &attribute, double autoValue,
                                double defaultValue, const QString &autoText = QStringLiteral("auto"));
    /// The attribute's number, truncated and kept within the bounds; \a defaultValue for any other text, such as
    /// "auto".
    static int boundedInteger(const QDomElement &element, const QString &attribute, int defaultValue,
                              int minimum = std::numeric_limits<int>::min(),
                              int maximum = std::numeric_limits<int>::max());
    /// Where \a attribute holds a number with a fraction within the bounds, which boundedInteger() cuts to its whole
    /// part, the sentence that tells the reader what is taken: "2.5" rows, a digit lost from "25", would give a
    /// table of 2 without a word. Empty otherwise; beyond the bounds, the page tells of the bound.
    static QStringList fractionNotices(const QDomElement &element, const QString &attribute,
                                       int minimum = std::numeric_limits<int>::min(),
                                       int maximum = std::numeric_limits<int>::max());
    /// The unit whose id the attribute "unit" holds, or null.
    static const emu_entry *unitAttribute(const QDomElement &element);

    /// Whether testBoolean() reads \a text as it was meant: a whole number, or "true", "on", "yes", "false", "off" or
    /// "no" in any letter case.
    static bool isBooleanText(const QString &text);
    /// Whether \a text is a finite number.
    static bool isNumberText(const QString &text);
    /// Whether \a text is a scaling's mode as it is read: one that begins with "log", in small letters, or "linear".
    static bool isScalingModeText(const QString &text);
    /// The text of \a attribute where it is a slip, which the reader of a report is to learn of: the template gives a
    /// text that \a isRead does not take. Empty where the attribute is absent or empty, and where it holds a token,
    /// which is told as a token that names no variable.
    template <typename IsRead>
    static QString slipOf(const QDomElement &element, const QString &attribute, IsRead isRead)
    {
        const QString text = element.attribute(attribute);
        return text.isEmpty() || !findVariableTokens(text).isEmpty() || isRead(text) ? QString() : text;
    }
    /// As slipOf(), and also an emptied \a attribute, which reads as its default although another choice was meant, as
    /// a marker's type that reads as a peak in a row named after the centre.
    template <typename IsRead>
    static std::optional<QString> choiceSlipOf(const QDomElement &element, const QString &attribute, IsRead isRead)
    {
        if (const QString text = element.attribute(attribute);
            element.hasAttribute(attribute) && text.trimmed().isEmpty() && !isRead(text))
            return text;
        const QString slip = slipOf(element, attribute, isRead);
        return slip.isEmpty() ? std::nullopt : std::optional(slip);
    }
    /// The text of the flag \a attribute where testBoolean() reads it as no, although it is neither yes nor no: a
    /// slip ("nein"), or an empty text, which reads as no also where the flag's absence reads as yes, and so would
    /// hide a bar, a trace or a marker's row without a word. None where the attribute is absent or is read as it was
    /// meant, and where it holds a token, which is told as a token that names no variable.
    static std::optional<QString> flagSlipOf(const QDomElement &element, const QString &attribute);

    /// Of \a known, the tags that \a tag differs from by the fewest slips, without being one of them: a letter changed,
    /// added, dropped or swapped with the next at most, or two for a long tag. Empty for none: an element of another
    /// name ("notes") is none of the report's, and may be there for another reader.
    static QStringList nearestTags(const QString &tag, const QStringList &known);
    /// For each child of \a element whose tag is a slip of one of \a known, the sentence that tells the reader that
    /// it is left out: a marker written "makrer" would be missing from its table without a word. So for each of the
    /// known parts that are read once, as a scaling, written more than once: a second scaling, meant to replace the
    /// first, would change nothing without a word.
    static QStringList childSlipNotices(const QDomElement &element, const QStringList &known);
    /// For each attribute of \a element whose name is a slip of one of \a known, the sentence that tells the reader
    /// that what it sets takes its default: a marker's "tpye" would mark a peak without a word.
    static QStringList attributeSlipNotices(const QDomElement &element, const QStringList &known);
    /// For a channel plan that \a name does not name, the sentence after the notice that names the plans it is a slip
    /// of (" The nearest that is known is "GSM 900"."); empty for none.
    static QString nearestChannelPlanText(const QString &name);
    /// The same for a limit that \a name does not name (" The nearest that is known is "ICNIRP 2010 Population
    /// E-Field".").
    static QString nearestLimitText(const QString &name);

    /// The prefix that a "scale" selects: the largest that leaves at least 10 of ten to the power of \a scale. So 1 to
    /// 3 give the row without prefix, 4 kilo and 0 milli. Null when no prefix is small enough, as for AutomaticScale.
    static const emsi_unit *prefixForScale(double scale);
    /// The lowest "scale" that selects \a prefix.
    static int scaleForPrefix(const emsi_unit &prefix);
    /// Whether \a scale lies among those of the prefixes: from the smallest prefix's lowest to the largest's highest,
    /// each taking three. Beyond, as with a digit too many, prefixForScale() would give the largest prefix, which shows
    /// every field measured as 0.000, or none at all.
    static bool selectsPrefix(int scale);

    /// The local files that \a node and its descendants refer to, in document order and with repetitions. Empty lists
    /// stand for "img", "a", "link" and "script", and for "src" and "href".
    static QStringList findExternalLinks(const QDomNode &node, QStringList tagNames = {},
                                         QStringList attributeNames = {});
    /// The descendants of \a element with this tag, in document order.
    static QList<QDomElement> findElements(const QDomElement &element, const QString &tag);
    /// Removes the children and keeps the attributes.
    static void clearDomElement(QDomElement element);

    /// The attributes of \a element that hold a variable token.
    static Attributes tokenAttributes(const QDomElement &element);
    static void setAttributes(QDomElement element, const Attributes &attributes);
    static void setAttributeUnlessEmpty(QDomElement element, const QString &attribute, const QString &text);

signals:
    /// \a msg is meant for the user.
    void error(const QString &msg);
    /// The template names something, such as a limit, that is not known here; error() has told it.
    void unresolved(const QString &name);

protected:
    /// Creates a child element whose errors become this object's.
    template <typename Element>
    Element *createChild()
    {
        auto *child = new Element(this);
        connect(child, &ZTrtObject::error, this, &ZTrtObject::error);
        connect(child, &ZTrtObject::unresolved, this, &ZTrtObject::unresolved);
        return child;
    }

    /// Creates a child for each element with this tag at any depth below \a element, and lets it read that element.
    template <typename Element>
    QList<Element *> readChildren(const QDomElement &element, const QString &tag)
    {
        QList<Element *> children;
        for (const QDomElement &source : findElements(element, tag)) {
            children.append(createChild<Element>());
            readChild(*children.last(), source);
        }
        return children;
    }

    /// Appends an element with this tag to \a parent and lets \a child write itself into it. A child that was found in
    /// free markup is left out, because it is saved with that markup.
    static void writeChild(ZTrtObject &child, const QDomElement &parent, const QString &tag);
    /// Whether \a descendant of the element being read lies in markup that is saved as it stands.
    virtual bool keepsAsMarkup(const QDomElement &descendant) const;

    /// A token reads as the attribute's default, which must not replace it in the saved template. So setTemplate()
    /// remembers the tokenAttributes() of its element and of that element's "options", "scaling" and "list" ...
    void rememberTokens(const QDomElement &element);
    /// ... and every rewriteTemplateNode() that writes attributes ends by putting them back. Returns \a element.
    QDomElement restoreTokens(const QDomElement &element) const;

private:
    void readChild(ZTrtObject &child, const QDomElement &source);

    Attributes m_tokens;
    QMap<QString, Attributes> m_settingTokens; ///< By the tag of the child element.
    bool m_foundInMarkup = false;
};
