// trq-fuzz TARGET [libFuzzer options] [corpus folder...]
// trq-fuzz --targets
//
// Runs one reader of the table below under libFuzzer. The target can also be named by TRQ_FUZZ_TARGET, which is how
// the processes that libFuzzer starts itself (-fork, -jobs) learn it.

#include "fuzz/fuzztargets.h"

#include <QApplication>
#include <QLoggingCategory>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Target
{
    const char *name;
    void (*run)(const QByteArray &bytes);
};

constexpr Target Targets[] = {
    {"usb-frames", FuzzTargets::usbFrames},
    {"device-files", FuzzTargets::deviceFiles},
    {"file-index", FuzzTargets::fileIndex},
    {"gps-sentences", FuzzTargets::gpsSentences},
    {"preamp-memory", FuzzTargets::preampMemory},
    {"server-commands", FuzzTargets::serverCommandLines},
    {"server-strangers", FuzzTargets::serverStrangerLines},
    {"client-packages", FuzzTargets::clientPackages},
    {"discovery-replies", FuzzTargets::discoveryReplies},
    {"antenna-array-status", FuzzTargets::antennaArrayStatus},
    {"recording", FuzzTargets::recording},
    {"calibration-xml", FuzzTargets::calibrationXml},
    {"calibration-csv", FuzzTargets::calibrationCsv},
    {"limits", FuzzTargets::limits},
    {"profile", FuzzTargets::profile},
    {"suppression", FuzzTargets::suppression},
    {"level-matrix", FuzzTargets::levelMatrix},
    {"level-components", FuzzTargets::levelComponents},
    {"channel-xml", FuzzTargets::channelXml},
    {"efis", FuzzTargets::efis},
    {"gpx", FuzzTargets::gpx},
    {"limit-editor", FuzzTargets::limitEditor},
    {"marker-setups", FuzzTargets::markerSetups},
    {"replay", FuzzTargets::replaySetUp},
    {"reference-sweep", FuzzTargets::referenceSweep},
    {"pcode-assemble", FuzzTargets::pcodeAssemble},
    {"pcode-disassemble", FuzzTargets::pcodeDisassemble},
    {"filesystem-export", FuzzTargets::filesystemExport},
    {"file-editor", FuzzTargets::fileEditor},
    {"usb-capture", FuzzTargets::usbCapture},
    {"report-template", FuzzTargets::reportTemplate},
    {"ini-groups", FuzzTargets::iniGroups},
};

constexpr char TargetVariable[] = "TRQ_FUZZ_TARGET";

const Target *findTarget(const char *name)
{
    for (const Target &target : Targets) {
        if (std::strcmp(target.name, name) == 0)
            return &target;
    }
    return nullptr;
}

void listTargets()
{
    std::fputs("Usage: trq-fuzz TARGET [libFuzzer options] [corpus folder...]\nTargets:", stderr);
    for (const Target &target : Targets)
        std::fprintf(stderr, " %s", target.name);
    std::fputs("\n", stderr);
}

const Target *g_target = nullptr;

} // namespace

// Qt keeps some objects of the platform until the very end, which the leak check at exit would report. Memory that a
// reader loses for each input shows as the run's growth, which -rss_limit_mb stops.
extern "C" const char *__asan_default_options()
{
    return "detect_leaks=0";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (*argc == 2 && std::strcmp((*argv)[1], "--targets") == 0) {
        for (const Target &target : Targets)
            std::puts(target.name);
        std::exit(0);
    }

    // The first argument names the target unless it is an option; it is taken out, as libFuzzer would read it as a
    // corpus folder.
    if (*argc > 1 && (*argv)[1][0] != '-' && findTarget((*argv)[1])) {
        setenv(TargetVariable, (*argv)[1], 1);
        for (int i = 1; i < *argc; ++i)
            (*argv)[i] = (*argv)[i + 1];
        --*argc;
    }
    const char *name = std::getenv(TargetVariable);
    g_target = name ? findTarget(name) : nullptr;
    if (!g_target) {
        listTargets();
        std::exit(2);
    }

    // The readers log every fault they meet, which would only slow the run down.
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int appArgc = 1;
    static char appName[] = "trq-fuzz";
    static char *appArgv[] = {appName, nullptr};
    new QApplication(appArgc, appArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A copy of its own, as a reader may keep a share of what it was given.
    g_target->run(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    return 0;
}
