#pragma once

#include "report/pages/ztrtpage.h"

#include <functional>
#include <limits>
#include <optional>

/// The base of the pages that show one graph view. The page's scene follows the replay like a live view, and is
/// rendered once, at its end, into the picture "scene_N.png".
///
/// A subclass creates its scene in its constructor and passes it to setScene().
class ZREPORT_EXPORT ZTrtScenePage : public ZTrtPage
{
    Q_OBJECT

public:
    /// The child of the page element with the settings of one kind of view.
    static constexpr const char *OptionsTag = "options";

    explicit ZTrtScenePage(QObject *parent = nullptr);

    /// The scene stays.
    void reset() override;
    void setTemplate(const QDomElement &element) override;
    /// Subclasses append their "options" and end with restoreTokens().
    QDomNode rewriteTemplateNode(QDomElement element) override;
    const ZTrtHtmlContent *mainContent(QMap<QString, QImage> &images) override;
    void setProcessor(ZReplayProcessor *processor) override;
    /// Each call renders anew, under a new image number.
    void updateContent() override;

    /// Owned by the page; null when the subclass has set none.
    ZGraphicsScene *scene() const { return m_scene; }

    /// Appends the name of \a scene as the "title", and its level settings as the "scaling". Returns true.
    static bool createTemplateFromScene(ZGraphicsScene *scene, QDomElement &element);

protected:
    /// \a scene must be a child of the page.
    void setScene(ZGraphicsScene *scene);
    /// True unless the template fixes both the reference level and the dynamic.
    bool hasAutomaticLevel() const;
    /// The size of the picture, before a landscape turn.
    QSize imageSize() const;

    /// Called when the scene has the size of the picture. Adjusts an automatic level, and advances the scene.
    virtual void prepareSceneRender();
    /// Appends to \a div what follows the picture.
    virtual void updateExtraContent(QDomElement &div);
    /// Whether the picture draws the levels of the recorded points against its level axis; a channel power page draws
    /// their sums over its channels, which lie above them.
    virtual bool drawsPointLevels() const { return true; }
    /// Whether the page says itself where levels lie above its picture.
    virtual bool tellsOfLevelsAbove() const { return false; }
    /// Where a fixed level window lies above every level of the sweeps, which leaves the picture empty, as if nothing
    /// had been measured, or below every one: the edge of the window and the nearest level. Empty otherwise.
    virtual QString levelsOutsideText() const;
    /// \a level, in the page's unit and prefix, as the page's notices write a level: "-40.0 dBm".
    QString shownLevelText(double level) const;
    /// Where the Average trace is the mean of fewer sweeps than were played since the traces began, as the average
    /// takes only its newest: how many, and from when to when. Empty where it covers them all.
    QString averageTraceText() const;
    /// The tags of the page's own children. One that is a slip of these is left out, and the page says so below its
    /// picture.
    virtual QStringList childTags() const;
    /// What a "scaling" element may set.
    static QStringList scalingAttributes();
    /// Says below the picture which of \a attributes of \a element is no number, nor "auto", and so reads as its
    /// default.
    void noteNumberSlips(const QDomElement &element, const QStringList &attributes);
    /// Says below the picture that \a attribute of \a element is a number below \a least, which the page reads as
    /// \a least where \a takesLeast, else as its default: a sign too many is a slip as well.
    void noteNumberBelow(const QDomElement &element, const QString &attribute, int least, bool takesLeast);
    /// Says below the picture that \a attribute of \a element is a number above \a most, which the page reads as
    /// \a most.
    void noteNumberAbove(const QDomElement &element, const QString &attribute, int most);
    /// Says below the picture which of \a attributes of \a element, whole numbers from \a least to \a most, is given
    /// with a fraction, and what is taken in its place.
    void noteFractions(const QDomElement &element, const QStringList &attributes, int least,
                       int most = std::numeric_limits<int>::max());
    /// Tells below the picture of each attribute of \a element whose name is a slip of one of \a known.
    void noteAttributeSlips(const QDomElement &element, const QStringList &known);
    /// Says below the picture that \a attribute of \a element is no word that \a isRead takes, and so reads as its
    /// default.
    void noteWordSlip(const QDomElement &element, const QString &attribute,
                      const std::function<bool(const QString &)> &isRead);
    /// Says below the picture that the flag \a attribute of \a element is neither yes nor no, and so reads as no.
    void noteFlagSlip(const QDomElement &element, const QString &attribute);

protected slots:
    /// Applies the template to the scene, once that has been bound to a processor and has restored its defaults.
    /// It is not called for unbinding.
    virtual void setupScene();

private:
    struct Options
    {
        bool landscape = false;
        int width = 0; ///< In pixels before the landscape turn; automatic unless positive.
        int height = 0;
        const emu_entry *unit = nullptr;
        bool logarithmic = false;
        std::optional<double> reference;
        std::optional<double> dynamic;
        std::optional<double> scale;
    };

    void applyLevels();
    /// Where the picture is too small for its graph, which then has no room beside the axes or reaches beyond the
    /// picture's edge: what it leaves out, with its size. Empty otherwise.
    QString noRoomText() const;

    ZTrtHtmlContent *const m_content;
    ZGraphicsScene *m_scene = nullptr;
    Options m_options;
    QImage m_image;            ///< Its text "name" is the file name.
    QStringList m_slipNotices; ///< What of the page the template holds as a slip, as sentences for the reader.
};
