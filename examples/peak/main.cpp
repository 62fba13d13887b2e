// Prints the peak of each of five sweeps. ZMarviloxFactory opens a real analyser in place of the simulated one.

#include "core/device/virtual/zpreviewmarviloxdevice.h"
#include "core/processing/zsweepprocessor.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);

    ZPreviewMarviloxDevice device(MarviloxDeviceType::HFV4);
    device.setSignal(ZFrequency(950, ZFrequency::MHz), -40, ZFrequency(10, ZFrequency::MHz));

    ZSweepProcessor processor;
    processor.setDevice(&device);

    int sweepsLeft = 5;
    QObject::connect(&processor, &ZSweepProcessor::sweepFinished, &application, [&](const ZSweep &sweep) {
        const ZMeasurementValue peak = sweep.maximum();
        QTextStream(stdout) << peak.value << " dBm at " << peak.frequency.formatString() << '\n';
        if (--sweepsLeft == 0)
            QCoreApplication::quit();
    });

    device.setSweeping(true);
    return QCoreApplication::exec();
}
