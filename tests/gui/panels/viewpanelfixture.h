#pragma once

#include "graphics/scene/axes/zgenericrasteraxis.h"
#include "graphics/scene/zgraphicsrasterwidget.h"
#include "gui/widgets/values/zdoubleslider.h"
#include "tests/core/recording/recordingfixtures.h"
#include "tests/gui/panels/devicepanelfixture.h"
#include "tests/support/scenetest.h"
#include "tests/support/scripteddevice.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QSettings>
#include <QTranslator>

/// While it lives, every text is translated by putting it in brackets.
class BracketLanguage : public QTranslator
{
public:
    BracketLanguage()
    {
        QCoreApplication::installTranslator(this);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }

    bool isEmpty() const override { return false; }
    QString translate(const char *, const char *text, const char *, int) const override
    {
        return '[' + QString::fromUtf8(text) + ']';
    }
};

/// A panel and two views of one analyser. The panel was bound to the view `other`, and is now bound to `bound`.
template <typename Panel, typename Scene>
class ViewPanelFixture : public DevicePanelFixture<Panel>
{
protected:
    using DevicePanelFixture<Panel>::history;
    using DevicePanelFixture<Panel>::panel;

    enum Undo { Direct, Undoable };

    /// The user sets a control to a value, or clicks it, and a property of the view changes to `expected`.
    struct Move
    {
        const char *control;
        double value;
        std::function<double(const Scene &)> property;
        double expected;
        Undo undo = Direct;
    };
    static constexpr double Click = 0;

    ViewPanelFixture() { processor.setDevice(&device); }
    void SetUp() override { openViews(); }

    virtual void prepare(Scene &) { }

    /// Two carriers of changing strength above the noise.
    virtual void measure()
    {
        for (int i = 0; i < 4; ++i) {
            ZSweep sweep = device.sweepOf(nextLevels());
            sweep.setStartTime(afterNoon(20'000LL * sweeps));
            sweep.setStopTime(sweep.startTime().addMSecs(300));
            emit processor.sweepFinished(sweep);
        }
    }

    ScriptedDevice::Levels nextLevels()
    {
        const double fading = 3.0 * (++sweeps % 5);
        return {-90, -85, -80, -5 - fading, -70, -75, -80, -25 + fading, -60, -85, -90};
    }

    void openViews()
    {
        panel.setFocus(); // Ends an edit.
        for (std::unique_ptr<Scene> *view : {&other, &bound}) {
            *view = std::make_unique<Scene>();
            Scene &scene = **view;
            scene.setSceneRect(0, 0, 500, 320);
            scene.setProcessor(&processor);
            scene.setAutoAdjustOnce(false);
            scene.setReference(-100);
            scene.setDynamic(100);
            prepare(scene);
            EXPECT_TRUE(panel.canControl(&scene) && panel.setTarget(&scene));
        }
        history->clear();
    }

    static QImage frame(Scene &scene)
    {
        scene.advance();
        return renderScene(scene);
    }

    static double visibleAxes(const Scene &scene, Qt::Alignment sides)
    {
        const QList<ZGenericRasterAxis *> axes = scene.rasterWidget()->rasterAxes();
        return double(std::count_if(axes.begin(), axes.end(), [=](auto *axis) { return axis->alignment() & sides; }));
    }
    static double horizontalAxes(const Scene &scene) { return visibleAxes(scene, Qt::AlignTop | Qt::AlignBottom); }
    static double verticalAxes(const Scene &scene) { return visibleAxes(scene, Qt::AlignLeft | Qt::AlignRight); }

    static void hideAxes(Scene &scene, Qt::Alignment sides)
    {
        ZGraphicsRasterWidget *graph = scene.rasterWidget();
        for (ZGenericRasterAxis *axis : graph->rasterAxes()) {
            if (axis->alignment() & sides)
                graph->setRasterAxisVisible(axis, false);
        }
    }
    static void hideHorizontalAxes(Scene &scene) { hideAxes(scene, Qt::AlignTop | Qt::AlignBottom); }
    static void hideVerticalAxes(Scene &scene) { hideAxes(scene, Qt::AlignLeft | Qt::AlignRight); }

    void operate(const char *name, double value = Click)
    {
        QWidget *widget = child(&panel, name);
        ASSERT_TRUE(widget->isVisible() && widget->isEnabled()) << name;
        if (auto *doubleSlider = qobject_cast<ZDoubleSlider *>(widget))
            doubleSlider->setValue(value);
        else if (auto *slider = qobject_cast<QSlider *>(widget))
            slider->setValue(int(value));
        else if (auto *box = qobject_cast<QComboBox *>(widget))
            box->setCurrentIndex(int(value));
        else if (qobject_cast<QAbstractSpinBox *>(widget))
            typeInto(widget, QString::number(value));
        else
            click(widget);
    }

    double valueOf(const char *name) const
    {
        const QWidget *widget = child(&panel, name);
        const auto *slider = qobject_cast<const ZDoubleSlider *>(widget);
        return slider ? slider->value() : widget->property("value").toDouble();
    }

    QString textOf(const char *name) const { return child(&panel, name)->property("text").toString(); }
    bool isChecked(const char *name) const { return child<QAbstractButton>(&panel, name)->isChecked(); }

    /// Makes each move on a new pair of views that look alike.
    void expectOnlyTheBoundViewToChange(std::initializer_list<Move> moves)
    {
        for (const Move &move : moves) {
            SCOPED_TRACE(move.control);
            openViews();
            measure();
            ASSERT_TRUE(frame(*bound) == frame(*other));
            const double before = move.property(*other);
            ASSERT_NE(before, move.expected);

            operate(move.control, move.value);
            measure();
            EXPECT_EQ(move.property(*bound), move.expected);
            EXPECT_EQ(move.property(*other), before);
            EXPECT_TRUE(frame(*bound) != frame(*other));
            EXPECT_EQ(history->count(), move.undo == Undoable ? 1 : 0);
            history->setIndex(0);
            EXPECT_EQ(move.property(*bound), move.undo == Undoable ? before : move.expected);
        }
    }

    /// A setting that a session keeps: the panel shows it once the session is restored, and takes the former value
    /// again.
    struct Restored
    {
        const char *control;
        std::function<void(Scene &)> change; ///< Of the view that saves the session.
        std::function<double(const Scene &)> property;
        double shown; ///< The control's value; for a button 1 if it is checked, else 0; for a list the entry's index.
        const char *back = nullptr; ///< The button that brings the former value back, if not the control itself.
    };

    /// Each session is saved by a new `other` view, which `change` has set apart, and restored into `bound` while the
    /// panel is bound to it, as at the start of the program.
    void expectARestoredSessionToShow(std::initializer_list<Restored> settings)
    {
        for (const Restored &setting : settings) {
            SCOPED_TRACE(setting.control);
            openViews();
            const double former = setting.property(*bound);
            const auto *list = qobject_cast<const QComboBox *>(child(&panel, setting.control));
            const int formerEntry = list ? list->currentIndex() : -1;
            setting.change(*other);
            ASSERT_NE(setting.property(*other), former);
            {
                QSettings session("session.ini", QSettings::IniFormat);
                other->saveSession(&session);
            }
            QSettings session("session.ini", QSettings::IniFormat);
            bound->restoreSession(&session);
            ASSERT_EQ(setting.property(*bound), setting.property(*other));

            const auto *button = qobject_cast<const QAbstractButton *>(child(&panel, setting.control));
            EXPECT_EQ(button ? double(button->isChecked())
                      : list ? list->currentIndex()
                             : valueOf(setting.control),
                      setting.shown);
            EXPECT_EQ(history->count(), 0);
            if (button)
                operate(setting.back ? setting.back : setting.control);
            else if (list)
                operate(setting.control, formerEntry);
            else
                operate(setting.control, former);
            EXPECT_EQ(setting.property(*bound), former);
        }
    }

    /// Saves the session of `other` without the \a keys of its array \a group, as earlier versions wrote it, and
    /// restores it into `bound`.
    void restoreASessionWithout(const QString &group, const QStringList &keys)
    {
        {
            QSettings session("session.ini", QSettings::IniFormat);
            other->saveSession(&session);
            ASSERT_EQ(session.value(group + "/size").toInt(), 1);
            for (const QString &key : keys) {
                ASSERT_TRUE(session.contains(group + "/1/" + key)) << qPrintable(key);
                session.remove(group + "/1/" + key);
            }
        }
        QSettings session("session.ini", QSettings::IniFormat);
        bound->restoreSession(&session);
        EXPECT_EQ(history->count(), 0);
    }

    /// The numbers, selections and check marks of all controls.
    QVariantList controlStates() const
    {
        QVariantList states;
        for (const QWidget *widget : panel.template findChildren<QWidget *>()) {
            for (const char *property : {"value", "currentIndex", "checked"})
                states << widget->property(property);
        }
        return states;
    }

    void expectALanguageChangeToChangeOnlyTexts()
    {
        measure();
        const QImage picture = frame(*bound);
        const QVariantList states = controlStates();
        const int commands = history->count();
        {
            const BracketLanguage language;
            EXPECT_TRUE(panel.windowTitle().startsWith('['));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        EXPECT_FALSE(panel.windowTitle().startsWith('['));
        EXPECT_TRUE(controlStates() == states);
        EXPECT_TRUE(frame(*bound) == picture);
        EXPECT_EQ(history->count(), commands);
    }

    ScriptedDevice device;
    ZSweepProcessor processor;
    std::unique_ptr<Scene> other;
    std::unique_ptr<Scene> bound;
    int sweeps = 0;
};
