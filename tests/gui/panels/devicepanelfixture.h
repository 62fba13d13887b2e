#pragma once

#include "core/device/zmarviloxfactory.h"
#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/zsweepprocessor.h"
#include "graphics/scene/undo/zundocommand.h"
#include "tests/support/usb/simulatedanalyser.h"
#include "tests/support/widgettest.h"

#include <QComboBox>
#include <QUndoStack>

/// A simulated analyser on a bus of its own, opened, initialised and bound to a processor. One at a time.
class UsbAnalyser
{
public:
    explicit UsbAnalyser(MarviloxDeviceType family, std::initializer_list<ZMarviloxFeature> features = {},
                         const QMap<vid_t, float> &settings = {})
        : hardware(std::make_shared<SimulatedAnalyser>(family, bitsOf(features)))
    {
        for (auto setting = settings.cbegin(); setting != settings.cend(); ++setting)
            hardware->setVariable(setting.key(), setting.value());
        m_bus.attach(hardware->chipSetup(), hardware);
        device.reset(ZMarviloxFactory::openFirstMarvilox());
        if (!device)
            qFatal("The simulated analyser did not open");
        EXPECT_TRUE(eventually([this] { return device->isInitialized(); }));
        processor.setDevice(device.get());
    }

    /// Waits until all requests so far have been answered and the processor knows the settings again.
    void settle()
    {
        // The analyser answers in order.
        device->cache()->invalidate(SV::DisplayRange);
        device->getVariable(SV::DisplayRange, 20'000);
        EXPECT_TRUE(eventually([this] { return processor.ensureCached(); }));
    }

    float variable(vid_t vid) const { return hardware->variable(vid).value_or(UnknownVariableValue); }

    /// The writes so far, without those that only start, stop or restart the sweep.
    QVector<SimulatedAnalyser::VariableWrite> settingWrites() const
    {
        QVector<SimulatedAnalyser::VariableWrite> writes;
        for (const auto &write : hardware->variableWrites()) {
            if (write.first != SV::UsbMeasurementData && write.first != SV::UsbResetSweep)
                writes.append(write);
        }
        return writes;
    }

private:
    static quint16 bitsOf(std::initializer_list<ZMarviloxFeature> features)
    {
        quint16 bits = 0;
        for (const ZMarviloxFeature feature : features)
            bits |= quint16(feature);
        return bits;
    }

    FakeUsbBus m_bus;

public:
    const std::shared_ptr<SimulatedAnalyser> hardware;
    std::unique_ptr<ZMarviloxDevice> device;
    ZSweepProcessor processor;
};

/// A panel of the class \a Panel in the active window, and an empty history.
template <typename Panel>
class DevicePanelFixture : public testing::Test
{
protected:
    using Family = MarviloxDeviceType;
    using Feature = ZMarviloxFeature;

    DevicePanelFixture()
    {
        history->clear();
        showActive(&panel);
    }

    template <typename T = QWidget>
    T *control(const char *name) const
    {
        return child<T>(&panel, name);
    }

    /// Picks an item, as from the box's popup.
    void choose(const char *name, const QString &text) const
    {
        auto *box = control<QComboBox>(name);
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << qPrintable(text);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    QString chosen(const char *name) const { return control<QComboBox>(name)->currentText(); }

    /// The items of a combo box, separated by blanks.
    QString offered(const char *name) const
    {
        const auto *box = control<QComboBox>(name);
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts.join(' ');
    }

    /// Those of the blank-separated \a names that the user can see and operate.
    QString usable(const QByteArray &names) const
    {
        QStringList found;
        for (const QByteArray &name : names.split(' ')) {
            if (control(name)->isVisible() && control(name)->isEnabled())
                found << name;
        }
        return found.join(' ');
    }

    QStringList historyTexts() const
    {
        QStringList texts;
        for (int i = 0; i < history->count(); ++i)
            texts << history->text(i);
        return texts;
    }

    QUndoStack *const history = ZUndoCommand::undoStack();
    Panel panel;
};
