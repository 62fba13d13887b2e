/*
 * Drives item delegates as a user would: a value goes into a one-row model, a key opens the editor
 * in a shown table, keys change it, and the tests compare what the model then holds and what is
 * painted. Opening an editor makes its cell current, and committing watches the current cell, so a
 * test opens, types and commits in that order. Painted text is caught by a style that takes the
 * application's place while one cell is drawn.
 */
#include "data/delegates/zfrequencydelegate.h"
#include "data/delegates/zlimitselectiondelegate.h"
#include "data/delegates/zlimitsuffixdelegate.h"
#include "data/delegates/zmarviloxvariabledelegate.h"
#include "data/models/zlimitmodel.h"
#include "tests/support/widgettest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace {

/// Notes the last text that was drawn through the application's style.
class TextSpyStyle : public QProxyStyle
{
public:
    void drawItemText(QPainter *, const QRect &, int, const QPalette &, bool, const QString &text,
                      QPalette::ColorRole) const override
    {
        lastText = text;
    }

    // Mutable, because QStyle declares drawItemText() const. A later text replaces an earlier one.
    mutable QString lastText;
};

/// One row of two cells in a real view, edited with the keyboard.
template <typename Delegate>
class DelegateInView : public testing::Test
{
protected:
    template <typename... Arguments>
    explicit DelegateInView(Arguments... arguments)
        : delegate(arguments...)
    {
        view.setModel(&model);
        view.setItemDelegate(&delegate);
        showActive(&view);
    }

    QVariant value(int column = 0) const { return model.index(0, column).data(); }
    void setValue(const QVariant &value, int column = 0) { model.setData(model.index(0, column), value); }

    /// Null when the cell gets another kind of editor.
    template <typename Editor>
    Editor *openEditor(int column = 0)
    {
        view.setCurrentIndex(model.index(0, column));
        QTest::keyClick(&view, Qt::Key_F2);
        // The view gives the open editor as the widget of the index; the cast turns a missing
        // editor into null as well.
        return qobject_cast<Editor *>(view.indexWidget(view.currentIndex()));
    }

    void commit(QWidget *editor)
    {
        QTest::keyClick(editor, Qt::Key_Return);
        // A styled delegate handles Return through a queued call, so the model changes and the
        // editor goes only once events are processed. Reading the value before this wait would
        // give the old one.
        ASSERT_TRUE(eventually([this] { return !view.indexWidget(view.currentIndex()); }));
    }

    void typeAndCommit(QWidget *editor, const QString &text)
    {
        // Selects the old text, so that the typed text replaces it instead of being inserted.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        commit(editor);
    }

    QString paintedText(int column = 0) const
    {
        // setStyle() deletes the style it replaces, so the usual one is remembered by name and
        // made anew afterwards. For the same reason the text is copied out before the spy is
        // replaced.
        const QString usualStyle = QApplication::style()->objectName();
        // A new spy starts with an empty text, so nothing from an earlier painting can pass for
        // this one.
        auto *spy = new TextSpyStyle;
        QApplication::setStyle(spy);

        QImage image(200, 30, QImage::Format_RGB32);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        delegate.paint(&painter, option, model.index(0, column));

        QString text = spy->lastText;
        QApplication::setStyle(usualStyle);
        return text;
    }

    static QStringList entries(const QComboBox *comboBox)
    {
        QStringList texts;
        for (int i = 0; i < comboBox->count(); ++i)
            texts << comboBox->itemText(i);
        return texts;
    }

    // Declared before the view, as is the delegate, so that both outlive it: the view points to
    // them and owns neither.
    QStandardItemModel model{1, 2};
    Delegate delegate;
    QTableView view;
};

class LimitSelectionDelegate : public DelegateInView<ZLimitSelectionDelegate>
{
protected:
    // The keys are given out of order; QMap sorts them, so the editor is expected to list 0, 1, 5:
    // Off, Linear, Logarithmic.
    LimitSelectionDelegate()
        : DelegateInView(QMap<unsigned int, QString>{{5, "Logarithmic"}, {0, "Off"}, {1, "Linear"}})
    {
    }
};

class LimitSuffixDelegate : public DelegateInView<ZLimitSuffixDelegate>
{
protected:
    LimitSuffixDelegate()
        : DelegateInView("MHz", 7)
    {
    }
};

using FrequencyDelegate = DelegateInView<ZFrequencyDelegate>;

class VariableDelegate : public DelegateInView<ZMarviloxVariableDelegate>
{
protected:
    // Column 0 holds the variable and column 1 its value, unless a test calls setColumns().
    static constexpr int ValueColumn = 1;

    void setRow(const QVariant &variable, const QVariant &value)
    {
        setValue(variable);
        setValue(value, ValueColumn);
    }
};

} // namespace

TEST_F(LimitSelectionDelegate, ShowsAndChoosesKeys)
{
    EXPECT_EQ(delegate.displayText("5", {}), "Logarithmic");
    // A slip kept from a file is shown as it was written, not as a choice that the file does not make.
    EXPECT_EQ(delegate.displayText("lin", {}), "lin");
    EXPECT_EQ(delegate.displayText(7, {}), "7");

    // The text "1" is matched to key 1, so the editor opens on Linear. One step down is
    // Logarithmic, and its key 5 is stored, not its name.
    setValue("1");
    auto *editor = openEditor<QComboBox>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(entries(editor), QStringList({"Off", "Linear", "Logarithmic"}));
    QTest::keyClick(editor, Qt::Key_Down);
    commit(editor);
    EXPECT_EQ(value(), 5U);

    // 7 is no key, so no entry stands for it; committing the untouched editor must not put one of
    // the choices in its place.
    setValue(7);
    commit(openEditor<QComboBox>());
    EXPECT_EQ(value(), 7);
}

TEST_F(LimitSuffixDelegate, DropsZerosAfterTheFirstDecimalOnly)
{
    EXPECT_EQ(delegate.displayText("    100.0000000", QLocale::c()), "100.0 MHz");
    EXPECT_EQ(delegate.displayText(0, QLocale::c()), "0.0 MHz");
    EXPECT_EQ(delegate.displayText(1000, QLocale::German), "1.000,0 MHz");
    // Without decimals there is no point at which to stop, and the zeros of 1000 must stay.
    EXPECT_EQ(ZLimitSuffixDelegate("W", 0).displayText(1000, QLocale::c()), "1000 W");
    delegate.setSuffix("dBm");
    EXPECT_EQ(delegate.displayText(-3.05, QLocale::c()), "-3.05 dBm");
}

// Shown as 0.0 MHz, "1 kHz" read as a point at 0 Hz, and a level frequency kept in hertz as that many megahertz.
TEST_F(LimitSuffixDelegate, ShowsASlipKeptFromAFileAsItWasWritten)
{
    EXPECT_EQ(delegate.displayText("1 kHz", QLocale::c()), "1 kHz");
    EXPECT_EQ(delegate.displayText("40,5", QLocale::c()), "40,5");

    // What a view paints in the cell.
    struct Shown : ZLimitSuffixDelegate
    {
        using ZLimitSuffixDelegate::ZLimitSuffixDelegate;
        QString text(const QModelIndex &index) const
        {
            QStyleOptionViewItem option;
            option.locale = QLocale::c();
            initStyleOption(&option, index);
            return option.text;
        }
    };
    const Shown shown("MHz", 7);
    setValue("-950000000");
    // This text does read as a number, so the role alone keeps it as written. An invalid value
    // clears the role again, and the unit comes back.
    model.setData(model.index(0, 0), true, ZLimitModel::AsWrittenRole);
    EXPECT_EQ(shown.text(model.index(0, 0)), "-950000000");
    model.setData(model.index(0, 0), QVariant(), ZLimitModel::AsWrittenRole);
    EXPECT_EQ(shown.text(model.index(0, 0)), "-950000000.0 MHz");
}

TEST_F(LimitSuffixDelegate, WritesWhatWasTypedAndRoundsNothingElse)
{
    // The editor has seven decimals and shows 0.0000001. Committing without typing must keep
    // 1.23456e-07 and not store the rounded 1e-07.
    setValue("1.23456e-07");
    auto *editor = openEditor<QDoubleSpinBox>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), "0.0000001 MHz");
    commit(editor);
    EXPECT_EQ(value().toDouble(), 1.23456e-07);

    typeAndCommit(openEditor<QDoubleSpinBox>(), "-2400.0000005");
    EXPECT_EQ(value(), -2400.0000005);
}

TEST_F(FrequencyDelegate, CompletesWhatIsTyped)
{
    // 150'000'000 is shown in MHz, so a typed 200 becomes 200 MHz, while 4'999 is shown in Hz and
    // gives 200 Hz. A zero or an empty cell takes the default unit set below, kHz: "30" over "0
    // Hz" gives 30 kHz. In "-5x" the minus, not allowed there, and the x are dropped, which leaves
    // 5 kHz.
    const struct
    {
        QVariant before;
        const char *typed;
        const char *after;
        bool allowNegative = false;
    } cases[] = {
        // A number alone is in the unit that the cell shows; one without a frequency shows the default unit.
        {150'000'000, "200", "200 MHz"}, {"12 GHz", "7.5", "7.5 GHz"},
        {4'999, "200", "200 Hz"},        {"-- add value --", "0 Hz", "0 Hz"},
        {{}, "2,5 GHz", "2,5 GHz"},      {{}, "-5x", "5 kHz"},
        {"0 Hz", "30", "30 kHz"},        {"1 kHz", "-5 MHz", "-5 MHz", true},
    };
    for (const auto &c : cases) {
        delegate.setOptions(ZFrequency::kHz, c.allowNegative);
        setValue(c.before);
        typeAndCommit(openEditor<QLineEdit>(), c.typed);
        EXPECT_EQ(value(), c.after);
    }
}

TEST_F(FrequencyDelegate, ACellWithoutAFrequencyShowsTheUnitOfWhatIsTypedThere)
{
    delegate.setOptions(ZFrequency::kHz, false);
    setValue("0 Hz");
    EXPECT_EQ(paintedText(), "0 kHz");
    auto *editor = openEditor<QLineEdit>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), "0.000 kHz");
    setValue(500);
    EXPECT_EQ(paintedText(), "500 Hz");
}

TEST_F(FrequencyDelegate, OpeningTheEditorDoesNotRound)
{
    // 150'000'400 Hz is 150.0004 MHz, one decimal more than the editor shows. Its text, 150.000
    // MHz, would be 150'000'000 if written back, so an untouched editor must not write.
    setValue(150'000'400);
    EXPECT_EQ(paintedText(), "150.0004 MHz");
    auto *editor = openEditor<QLineEdit>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), "150.000 MHz");
    commit(editor);
    EXPECT_EQ(value(), 150'000'400);
}

TEST_F(VariableDelegate, OffersTheSettingsOfTheFamily)
{
    delegate.setOptions(MarviloxDeviceType::NF, true, true);
    // The blacklist minds upper and lower case: it takes out StartFrequency, while "stopfrequency"
    // leaves StopFrequency on offer, right after the empty entry.
    delegate.setBlacklist({"StartFrequency", "stopfrequency"});
    auto *editor = openEditor<QComboBox>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(entries(editor).mid(0, 2), QStringList({"", "StopFrequency"}));
    for (const char *name : {"Preamplifier", "DisplayRange", "RBWFrequencySteps", "Beep"})
        EXPECT_FALSE(entries(editor).contains(name)) << name;
    QTest::keyClicks(editor, "Sen");
    commit(editor);
    EXPECT_EQ(value(), "Sensor");

    // Home goes to the empty entry; choosing it clears the cell to an invalid value rather than to
    // an empty text.
    editor = openEditor<QComboBox>();
    QTest::keyClick(editor, Qt::Key_Home);
    commit(editor);
    EXPECT_FALSE(value().isValid());

    setValue("StartFrequency");
    commit(openEditor<QComboBox>());
    EXPECT_EQ(value(), "StartFrequency") << "a name that is not offered stays";
}

TEST_F(VariableDelegate, ShowsTheNamesOfThePanelsAndStoresTheLongOnes)
{
    delegate.setShowsLabels(true);
    delegate.setOptions(MarviloxDeviceType::HFV4, true, true);
    setRow("SweepFrequencyPoints", 301);
    // The ids of the families overlap: this one is the detector of an HF V4 analyser, but the sensor of an NF one.
    setRow("Sensor", 0);
    QStyleOptionViewItem sensor;
    // The cell holds a name, not an id, so the shown text must not turn into that of the detector.
    delegate.initStyleOption(&sensor, model.index(0, 0));
    EXPECT_EQ(sensor.text, "Sensor");
    setRow("SweepFrequencyPoints", 301);
    QStyleOptionViewItem option;
    delegate.initStyleOption(&option, model.index(0, 0));
    EXPECT_EQ(option.text, "Samples");
    EXPECT_EQ(paintedText(ValueColumn), "301");

    auto *editor = openEditor<QComboBox>(0);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->currentText(), "Samples");
    EXPECT_TRUE(entries(editor).contains("Internal Attenuator"));
    // SweepTime is listed by its label, Sampletime; the commit below turns the label back into the
    // name that is stored.
    EXPECT_FALSE(entries(editor).contains("SweepTime"));
    editor->setCurrentIndex(editor->findText("Sampletime"));
    commit(editor);
    EXPECT_EQ(value(0), "SweepTime");
}

TEST_F(VariableDelegate, IdsMeanWhatTheyMeanToTheFamily)
{
    // From here the variable is in column 1 and its value in column 0, the reverse of what
    // setRow() fills.
    delegate.setColumns(1, 0);
    // Id 10 is DetectorMode before a family is set and Sensor once the family is NF. Id 16 has no
    // NF variable and is given back as digits.
    setValue(10, 1);
    EXPECT_EQ(delegate.variableName(10), "DetectorMode");
    delegate.setOptions(MarviloxDeviceType::NF, false, false);
    EXPECT_EQ(delegate.variableInfo(model.index(0, 0)), find_vardesc("Sensor"));
    EXPECT_EQ(delegate.variableName(16), "16");

    auto *editor = openEditor<QComboBox>(1);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->currentText(), "Sensor");
    // With both switches off no empty entry comes first: Home lands on StartFrequency, and its id
    // is stored instead of its name.
    QTest::keyClick(editor, Qt::Key_Home);
    commit(editor);
    EXPECT_EQ(value(1), int(SV::StartFrequency));

    setValue(16, 1);
    setValue(1, 0);
    // A variable that the family does not know gets a plain line edit, and what is typed there is
    // not stored: the value stays 1.
    auto *lineEdit = openEditor<QLineEdit>(0);
    ASSERT_TRUE(lineEdit);
    typeAndCommit(lineEdit, "5");
    EXPECT_EQ(value(0), 1);
}

TEST_F(VariableDelegate, ListsBandwidthsAndEnumerations)
{
    // The cell holds a number, shown is the text for it, and next is the number that one step down
    // stores. Numbering need not start at 0: a cable type of -1 is None, and the entry below it is
    // 0. A value given as text, "0", works too.
    const struct
    {
        MarviloxDeviceType family;
        const char *variable;
        QVariant before;
        const char *shown;
        int entries;
        int next;
    } cases[] = {
        // The list goes by width, so 5 MHz, at position 12 of the table, follows "Full".
        {MarviloxDeviceType::HFV4, "VideoBandwidth", 0.0F, "Full", 15, 12},
        {MarviloxDeviceType::NF, "resbandw", "0", "10 MHz", 16, 1},
        {MarviloxDeviceType::HF, "CableType", -1.0, "None", 2, 0},
        {MarviloxDeviceType::HF, "DemodulatorMode", 2, "FM", 4, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.variable);
        delegate.setOptions(c.family, true, true);
        setRow(c.variable, c.before);
        EXPECT_EQ(paintedText(ValueColumn), c.shown);

        auto *editor = openEditor<QComboBox>(ValueColumn);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->currentText(), c.shown);
        EXPECT_EQ(editor->count(), c.entries);
        QTest::keyClick(editor, Qt::Key_Down);
        commit(editor);
        EXPECT_EQ(value(ValueColumn).toDouble(), c.next);
    }

    delegate.setOptions(MarviloxDeviceType::HFV4, true, true);
    setRow("VideoBandwidth", 0.0F);
    auto *bandwidths = openEditor<QComboBox>(ValueColumn);
    ASSERT_TRUE(bandwidths);
    QStringList texts;
    for (int index = 0; index < bandwidths->count(); ++index)
        texts << bandwidths->itemText(index);
    EXPECT_EQ(texts.join(", "), "Full, 5 MHz, 3 MHz, 1500 kHz, 1 MHz, 300 kHz, 200 kHz, 120 kHz, 100 kHz, 30 kHz, "
                                "10 kHz, 9 kHz, 3 kHz, 1 kHz, 200 Hz");

    // The 15 entries have positions 0 to 14, and these two lie just outside. Nothing is painted
    // for them, and committing the untouched editor keeps the number.
    for (const int outside : {-1, 15}) {
        setRow("VideoBandwidth", outside);
        EXPECT_EQ(paintedText(ValueColumn), "");
        commit(openEditor<QComboBox>(ValueColumn));
        EXPECT_EQ(value(ValueColumn), outside);
    }
}

TEST_F(VariableDelegate, TogglesSwitches)
{
    // 0.5 counts as on. The first pass switches it to 0; the second begins with that stored 0,
    // shown as Off, and ends at 1, so the passes depend on their order.
    setRow("Preamplifier", 0.5);
    for (const bool on : {true, false}) {
        EXPECT_EQ(paintedText(ValueColumn), on ? "On" : "Off");
        auto *editor = openEditor<QCheckBox>(ValueColumn);
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_Space);
        commit(editor);
        EXPECT_EQ(value(ValueColumn), on ? 0.0 : 1.0);
    }
}

TEST_F(VariableDelegate, EditsNumbersInTheirUnits)
{
    // The unit depends on the family as well as the variable: a span is in MHz for HFV4 and in kHz
    // for NF. The opened editor shows three decimals for a span, none for a time and one for the
    // level, which has no unit. Painting does not pad: 0.05 is painted as 0.05 kHz, not 0.050 kHz.
    const struct
    {
        MarviloxDeviceType family;
        const char *variable;
        const char *opened;
        const char *typed;
        const char *painted;
    } cases[] = {
        {MarviloxDeviceType::HFV4, "SpanFrequency", "12.000 MHz", "9400.125", "9400.125 MHz"},
        {MarviloxDeviceType::NF, "SpanFrequency", "12.000 kHz", "0.05", "0.05 kHz"},
        {MarviloxDeviceType::HF, "SweepTime", "12 ms", "50000", "50000 ms"},
        {MarviloxDeviceType::HF, "LogFileTimeInterval", "12 s", "60", "60 s"},
        {MarviloxDeviceType::HF, "ReferenceLevel", "12.0", "-30.5", "-30.5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.painted);
        delegate.setOptions(c.family, true, true);
        setRow(c.variable, 12.0F);
        auto *editor = openEditor<QDoubleSpinBox>(ValueColumn);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->text(), c.opened);
        typeAndCommit(editor, c.typed);
        EXPECT_EQ(value(ValueColumn), QString(c.typed).toDouble());
        EXPECT_EQ(paintedText(ValueColumn), c.painted);
    }
}
