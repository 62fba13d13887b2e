/*
 * Keeps one list of scene classes for the whole program and creates scenes from it by class name.
 * Listing, creating and finding a label first call registerDefaultScenes(), which enters the
 * built-in scenes if the list is still empty. Entries stay in the order of their registration, and
 * a class name occurs only once.
 */
#include "graphics/scene/zgraphicsscenefactory.h"

#include "graphics/scene/zgraphicsscene.h"
#include "graphics/views/channelpower/zgraphicschannelpowerscene.h"
#include "graphics/views/daylog/zgraphicsdaylogscene.h"
#include "graphics/views/histogram/zgraphicshistogramscene.h"
#include "graphics/views/limits/zgraphicslimitscene.h"
#include "graphics/views/spectrum/zgraphicsspectrumscene.h"
#include "graphics/views/waterfall/zgraphicswaterfallscene.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace {

struct BuiltInScene
{
    // Has to match the name that the meta-object of the class reports, since findLabel() searches
    // by that. It is also the translation context of the label.
    const char *className;
    const char *label; ///< QT_TRANSLATE_NOOP(className, ...)
    const char *description;
    const char *iconPath; ///< Null for no icon.
    ZGraphicsSceneFactory::Creator creator;
};

// The order here is the order in which sceneInfoList() returns them. QT_TRANSLATE_NOOP only marks
// a label for translation; the text stays as written until findLabel() translates it.
std::vector<BuiltInScene> builtInScenes()
{
    return {
        // The spectrum comes first, as the main view.
        {"ZGraphicsSpectrumScene", QT_TRANSLATE_NOOP("ZGraphicsSpectrumScene", "Spectrum"), "A Spectrum Graphic",
         ":/icons/32x32/chart_line.png", create_graphics_scene<ZGraphicsSpectrumScene>},
        {"ZGraphicsWaterfallScene", QT_TRANSLATE_NOOP("ZGraphicsWaterfallScene", "Waterfall"), "A Waterfall Graphic",
         ":/icons/32x32/chart_area.png", create_graphics_scene<ZGraphicsWaterfallScene>},
        {"ZGraphicsLimitScene", QT_TRANSLATE_NOOP("ZGraphicsLimitScene", "Limits"), "A Limits Graphic",
         ":/icons/32x32/chart_gantt.png", create_graphics_scene<ZGraphicsLimitScene>},
        {"ZGraphicsDaylogScene", QT_TRANSLATE_NOOP("ZGraphicsDaylogScene", "Daylog"), "A Daylog Graphic",
         ":/icons/32x32/chart_gantt.png", create_graphics_scene<ZGraphicsDaylogScene>},
        {"ZGraphicsHistogramScene", QT_TRANSLATE_NOOP("ZGraphicsHistogramScene", "Histogram"), "A Spectrum Histogram",
         ":/icons/32x32/chart_gantt.png", create_graphics_scene<ZGraphicsHistogramScene>},
        {"ZGraphicsChannelPowerScene", QT_TRANSLATE_NOOP("ZGraphicsChannelPowerScene", "ChannelPower"),
         "A ChannelPower Graphic", nullptr, create_graphics_scene<ZGraphicsChannelPowerScene>},
    };
}

struct Entry
{
    ZGraphicsSceneInfo info;
    ZGraphicsSceneFactory::Creator creator;
};

// A static inside the function is built on the first call, so the list exists whenever a caller
// needs it.
std::vector<Entry> &registry()
{
    static std::vector<Entry> entries;
    return entries;
}

// Null if the class is not registered. The pointer holds only until the next registration, as a
// growing vector moves its entries.
const Entry *findEntry(const QString &className)
{
    const std::vector<Entry> &entries = registry();
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&](const Entry &candidate) { return candidate.info.className == className; });
    return entry == entries.end() ? nullptr : &*entry;
}

} // namespace

void ZGraphicsSceneFactory::registerDefaultScenes()
{
    if (!registry().empty())
        return;
    for (const BuiltInScene &scene : builtInScenes()) {
        registerScene(QLatin1String(scene.className), QLatin1String(scene.label), QLatin1String(scene.description),
                      scene.iconPath ? QIcon(QLatin1String(scene.iconPath)) : QIcon(), scene.creator);
    }
}

// A class name that is already registered keeps its first entry, and the call returns false. A
// null creator is accepted; create() then returns null for that class.
bool ZGraphicsSceneFactory::registerScene(const QString &className, const QString &label, const QString &description,
                                          const QIcon &icon, Creator creator)
{
    if (findEntry(className))
        return false;
    registry().push_back({{className, label, description, icon}, creator});
    return true;
}

// Returns copies, with the labels untranslated.
QList<ZGraphicsSceneInfo> ZGraphicsSceneFactory::sceneInfoList()
{
    registerDefaultScenes();
    QList<ZGraphicsSceneInfo> infos;
    for (const Entry &entry : registry())
        infos.append(entry.info);
    return infos;
}

ZGraphicsScene *ZGraphicsSceneFactory::create(const QString &className, QObject *parent)
{
    registerDefaultScenes();
    const Entry *entry = findEntry(className);
    return entry && entry->creator ? entry->creator(parent) : nullptr;
}

// Goes by the class of the object at run time, so a subclass with its own meta-object needs its
// own entry. Without one the label is empty.
QString ZGraphicsSceneFactory::findLabel(const ZGraphicsScene &scene)
{
    registerDefaultScenes();
    const char *className = scene.metaObject()->className();
    const Entry *entry = findEntry(QLatin1String(className));
    return entry ? QCoreApplication::translate(className, qUtf8Printable(entry->info.label)) : QString();
}
