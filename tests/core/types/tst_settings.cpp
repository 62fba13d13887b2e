/*
 * Checks the static ZSettings interface: storing, reloading, resetting, merging and choosing whose
 * settings are used. ZSettings keeps one shared QSettings object behind its static calls, so each
 * test runs in a fixture that puts this state back afterwards.
 */
#include "core/types/zsettings.h"

#include "tests/support/testutil.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// Lists full keys from the current group down, sorted so that a comparison does not depend on
// storage order.
QStringList contentOf(const QSettings &settings)
{
    QStringList lines;
    for (const QString &key : settings.allKeys())
        lines += key + '=' + settings.value(key).toString();
    lines.sort();
    return lines;
}

class Settings : public testing::Test
{
    void TearDown() override
    {
        // Clearing comes first, while the names chosen by the test are still in force. Otherwise
        // its keys would remain in that store.
        ZSettings::clearSettings();
        ZSettings::useDefaultApplicationForSettings(false);
        ZSettings::destroy(true);
        QCoreApplication::setApplicationName(m_applicationName);
    }

    const QString m_applicationName = QCoreApplication::applicationName();
};

} // namespace

TEST_F(Settings, SurviveARestart)
{
    ZSettings::beginGroup("Window");
    ZSettings::setValue("width", 640);
    ZSettings::endGroup();
    const QString fileName = ZSettings::applicationSettings()->fileName();
    // Destroying the shared object stands in for the end of the program. The values must be on
    // disk by then, and the next static call opens the store again.
    ZSettings::destroy(true);

    EXPECT_TRUE(readFile(fileName).contains("width=640"));
    EXPECT_EQ(ZSettings::value("Window/width", 0).toInt(), 640);
    EXPECT_EQ(ZSettings::value("Window/height", 480).toInt(), 480);
}

TEST_F(Settings, DefaultsArriveOnlyWithAResetAndReplaceEverything)
{
    EXPECT_FALSE(ZSettings::contains("version"));
    ZSettings::setValue("Application/locale", "fr");
    ZSettings::setValue("Window/width", 640);

    // The reset drops Window/width, which has no default, and replaces the stored locale fr.
    ZSettings::resetSettings();
    EXPECT_EQ(contentOf(*ZSettings::applicationSettings()),
              QStringList({"Application/locale=de_DE", "Traces/pens/1/colour=red", "Traces/pens/2/colour=blue",
                           "Traces/pens/size=2", "version=3"}));
}

TEST_F(Settings, MergingCopiesTheOpenGroupAndKeepsOtherKeys)
{
    // The INI key B\y is read as B/y. Because group A is open, the key top outside it must not be
    // copied.
    QSettings from(writeFile("from.ini", "top=1\n[A]\nx=new\nB\\y=2\n"), QSettings::IniFormat);
    QSettings to(writeFile("to.ini", "[A]\nx=old\nz=3\n"), QSettings::IniFormat);
    from.beginGroup("A");

    ZSettings::mergeSettings(&from, &to);
    EXPECT_EQ(contentOf(to), QStringList({"A/B/y=2", "A/x=new", "A/z=3"}));
    // Read while the target object still exists, so the merge itself has to write the file.
    EXPECT_TRUE(readFile("to.ini").contains("x=new"));
}

TEST_F(Settings, BelongToTheRunningApplicationUnlessTheFixedNamesAreChosen)
{
    QCoreApplication::setApplicationName("Other");
    EXPECT_EQ(ZSettings::applicationSettings()->applicationName(), "Other");

    ZSettings::useDefaultApplicationForSettings(true);
    // QPointer turns null when its object is deleted, which reveals whether repeating the same
    // choice needlessly replaces the settings.
    const QPointer<QSettings> fixed = ZSettings::applicationSettings();
    EXPECT_EQ(fixed->organizationName(), "Zorvane AG");
    EXPECT_EQ(fixed->applicationName(), "TRQ");

    ZSettings::useDefaultApplicationForSettings(true);
    EXPECT_FALSE(fixed.isNull());
}

TEST_F(Settings, LanguageComesFromALocaleOrATranslationFile)
{
    // Without a stored locale the language is en, and an empty one falls back to the same.
    EXPECT_EQ(ZSettings::language(), "en");
    for (const auto &[locale, language] :
         {std::pair("de_DE", "de"), {"pt", "pt"}, {"name.it_IT.qm", "it"}, {"", "en"}}) {
        ZSettings::setValue("Application/locale", locale);
        EXPECT_EQ(ZSettings::language(), language);
    }
}
