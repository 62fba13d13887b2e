#include "core/types/zstoragelocation.h"
#include "gui/tools/language/zlanguagedialog.h"
#include "gui/tools/recalibration/znfstaticrecal.h"
#include "tests/support/widgettest.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>

namespace {

void press(ZLanguageDialog &dialog, QDialogButtonBox::StandardButton button)
{
    click(child<QDialogButtonBox>(&dialog, "buttonBox")->button(button));
}

} // namespace

TEST(LanguageDialog, ListsEachTranslationOnceWithItsFlag)
{
    const struct
    {
        const char *file;
        const char *text;
        const char *flag;
    } listed[] = {
        {"locales/app_de_DE.qm", "German - Germany", ":/flags/flag_germany.png"},
        {"locales/fr_BE.qm", "French - Belgium", ":/flags/flag_belgium.png"},
        {"locales/app_ru_RU.qm", "Russian - Russia", ":/flags/flag_russianfederation.png"},
        {"locales/app_ja_JP.qm", "Japanese - Japan", ":/flags/flag_jamaica.png"},
    };
    for (const auto &entry : listed)
        writeFile(entry.file, "");
    for (const char *ignored : {"readme.qm", "IT_it.qm", "app_it_IT.ts", "old/app_it_IT.qm"})
        writeFile(QString("locales/") + ignored, "");

    ZLanguageDialog dialog;
    dialog.show();
    dialog.hide();
    dialog.show();

    const auto *list = child<QComboBox>(&dialog, "comboBox");
    ASSERT_EQ(list->count(), 4);
    for (const auto &entry : listed) {
        const int row = list->findText(entry.text);
        EXPECT_EQ(list->itemData(row).toString(), QFileInfo(entry.file).absoluteFilePath());
        const QImage flag = QIcon(entry.flag).pixmap(48).toImage();
        EXPECT_FALSE(flag.isNull()) << entry.flag;
        EXPECT_TRUE(list->itemIcon(row).pixmap(48).toImage() == flag) << entry.text;
    }
}

TEST(LanguageDialog, SaysWhereNoTranslationWasFoundAndNamesNoFile)
{
    ZLanguageDialog dialog;
    QSignalSpy selected(&dialog, &ZLanguageDialog::translationFileSelected);
    showActive(&dialog);
    auto *list = child<QComboBox>(&dialog, "comboBox");
    ASSERT_FALSE(QFileInfo::exists(ZStorageLocation::localesPath()));
    EXPECT_EQ(list->currentText(), "No translation is installed");
    EXPECT_EQ(list->itemData(0, Qt::ToolTipRole).toString(),
              "No translation was found in " + QDir::toNativeSeparators(ZStorageLocation::localesPath()));
    press(dialog, QDialogButtonBox::Ok);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().first().toString(), "");
}

TEST(LanguageDialog, OkNamesAFileThatTranslatesTheWindows)
{
    ZLanguageDialog dialog;
    QSignalSpy selected(&dialog, &ZLanguageDialog::translationFileSelected);
    dialog.show();
    press(dialog, QDialogButtonBox::Ok);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.takeFirst().first().toString(), "");

    writeFile("locales/trq_de_DE.qm", readFile(TestEnvironment::sourcePath("tests/gui/tools/locales/trq_de_DE.qm")));
    dialog.show();
    press(dialog, QDialogButtonBox::Cancel);
    EXPECT_TRUE(selected.isEmpty());

    dialog.show();
    press(dialog, QDialogButtonBox::Ok);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    ZNFStaticRecal window;
    QTranslator translator;
    ASSERT_TRUE(translator.load(selected.first().first().toString()));
    QApplication::installTranslator(&translator);
    EXPECT_TRUE(
        eventually([&] { return child<QPushButton>(&window, "buttonStart")->text() == "Kalibrierung starten"; }));
}
