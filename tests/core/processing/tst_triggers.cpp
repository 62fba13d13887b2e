/*
 * Tests when triggers fire on sweeps: through a whole processor fed by a played device, through a
 * bare evaluator given ready-made traces, and on trigger handles alone. The processor tests the
 * trace that a trigger is assigned to against its limit, reference or fixed value and emits a
 * signal for a hit, whose point the first fixture collects. Triggers are shared handles, so a test
 * can change one after inserting it and the processor follows. A trigger fires at most once until
 * its sweep is finished or abandoned, so the order of the plays matters. The later tests write
 * triggers to text and back, and compare thresholds kept for a place with freshly converted ones.
 */
#include "core/processing/limits/zlimiticnirp.h"
#include "core/processing/limits/zlimituserdefined.h"
#include "core/processing/triggers/ztriggersetup.h"
#include "core/processing/ztriggerevaluator_p.h"
#include "tests/core/processing/processorfixture.h"

using testing::ElementsAre;

namespace {

// Holds one trigger that is already in the processor's list and switched on. Tests adjust it
// through their own handle and read the reported points from hits, in the order of the signals.
class Triggers : public ProcessorTest
{
protected:
    Triggers()
    {
        // Connected before the trigger goes in, so that no hit can be missed. The processor is
        // also the context object, which ends the connection with it.
        QObject::connect(&processor, &ZSweepProcessor::trigger, &processor,
                         [this](const ZTrigger &, const ZMeasurementValue &value) { hits.append(value); });
        trigger.setValue(-50);
        // Without a rest after a hit, only the rule of one hit per sweep holds back further ones.
        trigger.setRestartTimeout(0);
        trigger.setEnabled(true);
        processor.insertTrigger(trigger);
        // The processor's switch is separate from the trigger's own, and both must be on for a
        // hit.
        processor.setTriggersEnabled(true);
    }

    ZTrigger trigger;
    ZSweep::Points hits;
};

TEST_F(Triggers, FireAtTheExposureLimitOncePerSweepAndStopTheDeviceAtItsEnd)
{
    // With a gain of 6 dB the limit is 21.8 dBm at 950 MHz (42.4 V/m) and 21.5 dBm at 1 GHz (43.5 V/m).
    auto limit = std::make_unique<ZLimitIcnirpPopulation>(ZUnit::VoltPerMetre);
    processor.setAntenna(table(6));
    trigger.setLimit(limit.get());
    trigger.setDisableSweep(true);
    device.setSweeping(true);

    // 21.6 stays under the 21.8 dBm of 950 MHz and 21.4 under the 21.5 dBm of 1 GHz. The limit of
    // 1 GHz applied to both points would wrongly take 21.6 as a hit.
    device.play({0, 21.6, 21.4});
    // Both 22 and 30 exceed the limit at their frequency, but only the first is reported. The
    // device still runs when this play returns, although the trigger asks for a stop.
    device.play({0, 22, 30});
    EXPECT_THAT(levelsOf(hits), ElementsAre(22));
    EXPECT_TRUE(device.isSweeping());

    // By the end of this play the device has stopped, yet its 21.7 at 1 GHz is still tested and
    // counts as the hit of a new sweep.
    device.play({0, 0, 21.7});
    EXPECT_THAT(levelsOf(hits), ElementsAre(22, 21.7));
    EXPECT_FALSE(device.isSweeping());

    // The trigger does not own its limit and must notice that it is gone. 40 dBm is also far above
    // the fixed value of -50, so a count still at 2 shows that the trigger does not fall back to
    // that value.
    limit.reset();
    device.play({40, 40, 40});
    EXPECT_EQ(trigger.hitCount(), 2);
    EXPECT_EQ(trigger.limit(), nullptr);
}

TEST_F(Triggers, MatchAtTheThresholdAndTheEdgesOfTheirRange)
{
    trigger.setMatchFrequency(true);
    trigger.setStartFrequency(mhz(100));
    trigger.setStopFrequency(mhz(200));
    // Threshold and range include their edges: 1 Hz below the start or 2 Hz above the stop is
    // already outside. A level that is not finite matches in neither direction, not even infinity
    // for "or more". 1 mW is 0 dBm and so matches after conversion, while a unit that is none
    // matches nothing.
    const struct
    {
        ZMeasurementValue value;
        bool above;
        bool below;
    } cases[] = {
        {dbm(-50, 100), true, true},
        {dbm(-49, 200), true, false},
        {dbm(-51, 150), false, true},
        {dbm(-50, 99.999999), false, false},
        {dbm(-50, 200.000002), false, false},
        {dbm(qQNaN(), 150), false, false},
        {dbm(qInf(), 150), false, false},
        {dbm(-qInf(), 150), false, false},
        {{1e-3, ZUnit::Watt, mhz(150)}, true, false},
        {{-50, ZUnit::Count, mhz(150)}, false, false},
    };
    // The number printed on a failure is the index of the row in the table.
    for (const auto &c : cases) {
        trigger.setMatchLessThan(false);
        EXPECT_EQ(trigger.matchValue(c.value), c.above) << &c - cases;
        trigger.setMatchLessThan(true);
        EXPECT_EQ(trigger.matchValue(c.value), c.below) << &c - cases;
    }
}

TEST_F(Triggers, ALimitWinsOverAReferenceAndNeitherMatchesWhereItIsUndefined)
{
    // The reference is interpolated between its points: halfway from 27 to 47 dBμV lies 37 dBμV,
    // so -69.9 dBm is just above it and -70.1 dBm just below.
    trigger.setReference(ZSweep({{27, ZUnit::DbMicroVolt, mhz(100)}, {47, ZUnit::DbMicroVolt, mhz(200)}}));
    EXPECT_TRUE(trigger.matchValue(dbm(-69.9, 150))); // 37 dBμV is -70 dBm.
    EXPECT_FALSE(trigger.matchValue(dbm(-70.1, 150)));
    // 201 MHz lies past the last reference point. The reference is not extended, so even 10 dBm
    // finds nothing to exceed.
    EXPECT_FALSE(trigger.matchValue(dbm(10, 201)));

    const ZLimitIcnirpPopulation limit(ZUnit::Tesla);
    trigger.setLimit(&limit);
    // The reference is still set. In a plane wave 10 nT goes with about 3 V/m, which an antenna
    // without gain turns into far more than 37 dBμV, so a mismatch here means that the limit
    // decides.
    EXPECT_FALSE(trigger.matchValue({1e-8, ZUnit::Tesla, mhz(150)}));
    EXPECT_TRUE(trigger.matchValue({201e-6, ZUnit::Tesla, {50, ZFrequency::Hz}}));
    // At 0 Hz this limit has no value, and the same 201 µT that matches at 50 Hz must not match
    // there.
    EXPECT_FALSE(trigger.matchValue({201e-6, ZUnit::Tesla, {0, ZFrequency::Hz}}));

    // Between two sections of a limit in dBm there is no limit, not one of 0 dBm; above its last level point the
    // last value holds.
    ZLimitUserdefined sections("Sections", {}, mhz(100), mhz(200), ZUnit::Dbm);
    sections.addSection(mhz(100), mhz(120), -30, -30, ZLimitUserdefined::LinearInterpolation);
    sections.addSection(mhz(180), mhz(200), -30, -30, ZLimitUserdefined::LinearInterpolation);
    trigger.setLimit(&sections);
    EXPECT_TRUE(trigger.matchValue(dbm(-29, 110)));
    // 150 MHz lies in the gap between the sections. Read as a limit of 0 dBm, the gap would let 10
    // dBm match.
    EXPECT_FALSE(trigger.matchValue(dbm(10, 150)));
    // Nor is there one outside its range.
    EXPECT_FALSE(trigger.matchValue(dbm(10, 250)));
    EXPECT_FALSE(trigger.matchValue(dbm(10, 50)));

    ZLimitUserdefined levels("Levels", {}, mhz(0), mhz(1000), ZUnit::Dbm);
    levels.addLevel(mhz(100), -30, ZLimitUserdefined::NoInterpolation);
    trigger.setLimit(&levels);
    // The single level at 100 MHz still holds at 300 MHz, so -20 is above -30 there and -40 is
    // not.
    EXPECT_TRUE(trigger.matchValue(dbm(-20, 300)));
    EXPECT_FALSE(trigger.matchValue(dbm(-40, 300)));
}

// A threshold in a unit that the levels do not convert into is never reached: the trigger tells so, as its editor
// says it.
TEST_F(Triggers, TellWhetherLevelsOfAUnitCanEverReachTheirThreshold)
{
    const ZLimitIcnirpPopulation electric(ZUnit::VoltPerMetre);
    // The matching below uses 1 T at 1 MHz, which exceeds each of these thresholds once its unit
    // converts. Its result therefore depends on the units alone and must agree with the tesla
    // column.
    const struct
    {
        const char *threshold;
        std::function<void()> set;
        int thresholdUnit;
        bool tesla, dbm;
    } cases[] = {
        {"a value in dBm", [&] { trigger.setMeasureUnit(emu_find(ZUnit::Dbm)); }, ZUnit::Dbm, false, true},
        {"a value in A/m", [&] { trigger.setMeasureUnit(emu_find(ZUnit::AmperePerMetre)); }, ZUnit::AmperePerMetre,
         true, true},
        {"a reference in dBµT",
         [&] {
             trigger.setReference(ZSweep({{20, ZUnit::DbMicroTesla, mhz(1)}, {20, ZUnit::DbMicroTesla, mhz(2)}}));
         },
         ZUnit::DbMicroTesla, true, true},
        {"a limit in V/m", [&] { trigger.setLimit(&electric); }, ZUnit::VoltPerMetre, false, true},
    };
    // The rows build on each other and must keep their order: the reference takes over from the
    // fixed value of the rows before it, and the limit takes over from the reference that is still
    // set.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.threshold);
        c.set();
        EXPECT_EQ(trigger.thresholdUnit(), c.thresholdUnit);
        EXPECT_EQ(trigger.comparesLevelsIn(ZUnit::Tesla), c.tesla);
        EXPECT_EQ(trigger.comparesLevelsIn(ZUnit::Dbm), c.dbm);
        // As it matches.
        EXPECT_EQ(trigger.matchValue({1, ZUnit::Tesla, mhz(1)}), c.tesla);
    }
    // A limit that is gone matches nothing in any unit, which tells nothing of the units.
    {
        auto gone = std::make_unique<ZLimitIcnirpPopulation>(ZUnit::VoltPerMetre);
        trigger.setLimit(gone.get());
    }
    // The unit went with the limit, so there is none to report. The answer about tesla is then
    // true, since no pair of units stands in the way.
    EXPECT_EQ(trigger.thresholdUnit(), ZUnit::Invalid);
    EXPECT_TRUE(trigger.comparesLevelsIn(ZUnit::Tesla));
}

TEST_F(Triggers, ASingleShotDisablesItselfBeforeItIsAnnounced)
{
    trigger.setRestartTimeout(ZTrigger::SingleShot);
    // Appends 0 as a marker, so that the order in hits shows which signal came first. The trigger
    // must already be off when this one arrives.
    QObject::connect(&processor, &ZSweepProcessor::triggerChanged, &processor, [this] {
        EXPECT_FALSE(trigger.enabledFlag());
        hits.append(dbm(0, 0));
    });
    // The marker comes before -40, so the change is announced ahead of the hit. Neither -30 nor
    // the second sweep adds anything, since the trigger has switched itself off.
    device.play({-40, -30});
    device.play({-20, -10});

    EXPECT_THAT(levelsOf(hits), ElementsAre(0, -40));
}

TEST_F(Triggers, RestForTheirTimeoutAfterAHit)
{
    // One hour in milliseconds, long enough that the rest cannot run out during the test.
    trigger.setRestartTimeout(3'600'000);
    EXPECT_EQ(trigger.restartTimeoutRemaining(), 0);
    device.play({-40, -30});
    device.play({-20, -10});
    EXPECT_THAT(levelsOf(hits), ElementsAre(-40));
    // Resting leaves the flag alone: enabledFlag() tells what was set, while isEnabled(), polled
    // below, also waits for the rest to end.
    EXPECT_TRUE(trigger.enabledFlag());
    // The bound leaves ten minutes of slack for a slow run.
    EXPECT_GT(trigger.restartTimeoutRemaining(), 3'000'000);

    // The new timeout also applies to the rest already under way. Otherwise the wait below would
    // have to last out the hour.
    trigger.setRestartTimeout(5);
    ASSERT_TRUE(eventually([&] { return trigger.isEnabled(); }));
    device.play({-5, -5});
    EXPECT_THAT(levelsOf(hits), ElementsAre(-40, -5));
}

TEST_F(Triggers, WatchTheirOwnTraceAndSkipOneWithoutPoints)
{
    device.play({-60, -20});
    // Assigning a trace switches the trigger off and clears its count, so it has to be enabled
    // again each time.
    trigger.assignTrace(ZTrace::Maximum);
    EXPECT_FALSE(trigger.enabledFlag());
    EXPECT_EQ(trigger.hitCount(), 0);
    trigger.setEnabled(true);
    // The live levels of -90 are far below the threshold. The second -20 comes from the maximum,
    // which still holds it from the first sweep.
    device.play({-90, -90});
    EXPECT_THAT(levelsOf(hits), ElementsAre(-20, -20));

    // These traces have no points here. The count starts from zero with each assignment, so it
    // stands for this trace alone.
    for (const auto empty : {ZTrace::AxisX, ZTrace::Companion}) {
        trigger.assignTrace(empty);
        trigger.setEnabled(true);
        device.play({-90, -90});
        EXPECT_EQ(trigger.hitCount(), 0) << empty;
    }
}

TEST_F(Triggers, TheListSharesItsHandlesAndMayChangeWhileItFires)
{
    // The spy starts after the fixture's own insertion, which is therefore not among the three
    // changes.
    QSignalSpy changed(&processor, &ZSweepProcessor::triggerChanged);
    ZTrigger named;
    named.setLabel("Radar");
    // Being const does not keep this handle from showing the label given on insertion: "3" is its
    // place in the list, as "1" is for the fixture's trigger. A label already set, like "Radar",
    // stays.
    const ZTrigger third;
    processor.insertTrigger(named);
    processor.insertTrigger(third);
    // This trigger is in the list already and must not appear twice. Removing one that was never
    // inserted, as the next call does, must leave the list as it is.
    processor.insertTrigger(trigger);
    processor.removeTrigger(ZTrigger());
    EXPECT_EQ((QStringList{trigger.label(), named.label(), third.label()}), (QStringList{"1", "Radar", "3"}));
    EXPECT_EQ(changed.size(), 3);

    device.play({-40, -30});
    processor.setTriggersEnabled(false);
    device.play({-40, -30});
    EXPECT_EQ(hits.size(), 1);

    processor.setTriggersEnabled(true);
    // A direct connection removes the trigger from the list while the processor is still busy with
    // its hit, so the processor's walk over the list must bear a change during the signal.
    QObject::connect(&processor, &ZSweepProcessor::trigger, &processor, &ZSweepProcessor::removeTrigger);
    device.play({-40, -30});
    EXPECT_EQ(processor.triggers(), (QList<ZTrigger>{named, third}));
}

/// Each trigger is tested only once the receivers of the hits before it have returned, and it finds the triggers and
/// the traces as they left them. The second trigger would also stop the device at the end of the sweep.
TEST(TriggersInTurn, ALaterTriggerFindsWhatTheReceiversOfAnEarlierHitChanged)
{
    const struct
    {
        const char *receiver;
        // A plain function pointer, so the reactions can capture nothing and get all they need as
        // arguments.
        void (*react)(ZSweepProcessor &processor, ZTrigger &second);
    } cases[] = {
        {"removes the second", [](ZSweepProcessor &processor, ZTrigger &second) { processor.removeTrigger(second); }},
        {"disables the second", [](ZSweepProcessor &, ZTrigger &second) { second.setEnabled(false); }},
        // While the group learns its first sweep, this empties the traces.
        {"empties the traces", [](ZSweepProcessor &processor, ZTrigger &) { processor.resetHeadData(); }},
    };
    for (const auto &c : cases) {
        // A new rig for each case, since the reactions leave the trigger list or the traces
        // changed.
        ProcessorRig rig;
        ZTrigger first;
        ZTrigger second;
        // Makes a wrong hit of the second trigger visible twice: in the labels and in a stopped
        // device.
        second.setDisableSweep(true);
        for (ZTrigger *each : {&first, &second}) {
            each->setValue(-50);
            each->setRestartTimeout(0);
            each->setEnabled(true);
            rig.processor.insertTrigger(*each);
        }
        rig.processor.setTriggersEnabled(true);
        QStringList fired;
        QObject::connect(&rig.processor, &ZSweepProcessor::trigger, &rig.processor,
                         [&](const ZTrigger &hit, const ZMeasurementValue &) {
                             fired << hit.label();
                             if (hit == first)
                                 c.react(rig.processor, second);
                         });
        rig.device.setSweeping(true);

        // -40 would fire both triggers. The first is asked first, and its receiver acts before the
        // second gets its turn.
        rig.device.play({-40, -60});
        EXPECT_EQ(fired, QStringList{"1"}) << c.receiver;
        // Completes the sweeps without a new hit, as -60 is below the threshold. Only then does a
        // device that still runs prove that no stop was pending.
        rig.device.playFinished({-60, -60});
        EXPECT_FALSE(rig.finished.isEmpty()) << c.receiver;
        EXPECT_TRUE(rig.device.isSweeping()) << c.receiver;
    }
}

/// Two triggers for -50 dBm and more, on the current sweep and on the maximum, and those traces at 100 and 200 MHz.
class TriggerEvaluator : public testing::Test
{
protected:
    TriggerEvaluator()
    {
        for (ZTrigger *each : {&onCurrent, &onMaximum}) {
            each->setValue(-50);
            each->setRestartTimeout(0);
        }
        onMaximum.assignTrace(ZTrace::Maximum);
        // A second loop, because assigning the trace above switches onMaximum off again. Enabling
        // has to come last.
        for (ZTrigger *each : {&onCurrent, &onMaximum}) {
            each->setEnabled(true);
            evaluator.insert(*each);
        }
        evaluator.setEnabled(true);
    }

    /// Every hit for \a value, asking for one after the other as the pipeline does.
    template <typename TraceOf>
    QList<ZTriggerEvaluator::Hit> evaluate(const ZMeasurementValue &value, int index, const TraceOf &traceOf)
    {
        QList<ZTriggerEvaluator::Hit> hits;
        // The loop has no step of its own: nextHit() moves next on past the trigger it reports,
        // and an empty result ends the loop.
        for (int next = 0; const auto hit = evaluator.nextHit(value, next, index, traceOf);)
            hits.append(*hit);
        return hits;
    }

    // Gives "label:level" for each hit. The value passed in is 0 dBm throughout, so a level of -40
    // or -45 in the result can only come from the trigger's trace.
    QStringList hitsAt(int index, double megahertz)
    {
        QStringList labels;
        // The return type is spelled out because a lambda would otherwise return a copy of the
        // sweep.
        const auto traceOf = [this](int id) -> const ZSweep & { return id == ZTrace::Maximum ? maximum : current; };
        for (const ZTriggerEvaluator::Hit &hit : evaluate(ProcessorRig::dbm(0, megahertz), index, traceOf))
            labels << QString("%1:%2").arg(hit.trigger.label()).arg(hit.point.value);
        return labels;
    }

    // The traces agree at 100 MHz, where both triggers match. At 200 MHz only the maximum, with
    // -45 against -60, reaches -50.
    ZSweep current = ZSweep({ProcessorRig::dbm(-40, 100), ProcessorRig::dbm(-60, 200)});
    ZSweep maximum = ZSweep({ProcessorRig::dbm(-40, 100), ProcessorRig::dbm(-45, 200)});
    ZTrigger onCurrent;
    ZTrigger onMaximum;
    ZTriggerEvaluator evaluator;
};

TEST_F(TriggerEvaluator, EachTriggerFiresOnceASweepOnThePointOfItsOwnTrace)
{
    EXPECT_EQ(hitsAt(0, 100), (QStringList{"1:-40", "2:-40"}));
    EXPECT_EQ(hitsAt(0, 100), QStringList());
    // The maximum would match here with -45, but its trigger has already fired in this sweep.
    EXPECT_EQ(hitsAt(1, 200), QStringList());

    // Finishing the sweep arms the triggers again. The result is false, as no trigger that fired
    // asks for a stop.
    EXPECT_FALSE(evaluator.finishSweep());
    EXPECT_EQ(hitsAt(1, 200), QStringList{"2:-45"});
    EXPECT_EQ(hitsAt(1, 200), QStringList());
    // An abandoned sweep arms them as well, so the same point can fire again.
    evaluator.abandonSweep();
    EXPECT_EQ(hitsAt(1, 200), QStringList{"2:-45"});
}

TEST_F(TriggerEvaluator, NothingFiresWithoutAPointAtTheValuesFrequencyOrWhileSwitchedOff)
{
    EXPECT_EQ(hitsAt(2, 300), QStringList());
    // The trace has a point at index 0, but at 100 MHz. Index and frequency must both fit the
    // value.
    EXPECT_EQ(hitsAt(0, 200), QStringList());
    onCurrent.setEnabled(false);
    EXPECT_EQ(hitsAt(0, 100), QStringList{"2:-40"});

    // Arms the second trigger, which has just fired. Without this the empty result below could
    // come from that hit and not from the switch.
    evaluator.finishSweep();
    evaluator.setEnabled(false);
    EXPECT_EQ(hitsAt(0, 100), QStringList());
    evaluator.setEnabled(true);
    evaluator.remove(onMaximum);
    onCurrent.setEnabled(true);
    EXPECT_EQ(hitsAt(0, 100), QStringList{"1:-40"});
}

TEST_F(TriggerEvaluator, ASingleShotSwitchesItselfOffAndAStopWaitsForTheEndOfTheSweep)
{
    onCurrent.setRestartTimeout(ZTrigger::SingleShot);
    onMaximum.setDisableSweep(true);
    // Both triggers read the current trace here, so -40 at index 0 fires them one after the other.
    const QList<ZTriggerEvaluator::Hit> hits =
        evaluate(ProcessorRig::dbm(0, 100), 0, [this](int) -> const ZSweep & { return current; });
    ASSERT_EQ(hits.size(), 2);
    EXPECT_TRUE(hits[0].disabledItself);
    EXPECT_FALSE(onCurrent.enabledFlag());
    EXPECT_FALSE(hits[1].disabledItself);

    // The stop is handed out once: the first call reports and clears it, so the next sweep does
    // not stop the device again.
    EXPECT_TRUE(evaluator.finishSweep());
    EXPECT_FALSE(evaluator.finishSweep());
}

TEST(TriggerActions, AreSharedAndToldApartByIdentity)
{
    ZTrigger trigger;
    const ZTrigger copy = trigger;
    ZTriggerAction sound;
    // Has the same content as sound at this point, so only identity can tell the two apart.
    const ZTriggerAction lookalike;
    for (const ZTriggerAction &action : {sound, lookalike, sound})
        trigger.addAction(action);

    // The data is set after the action was added, and is read through a copy of the trigger made
    // before that. It is found in last() because adding sound again put it at the end, behind
    // lookalike.
    sound.setData("alarm.wav");
    EXPECT_EQ(copy.actions().last().data(), "alarm.wav");
    EXPECT_EQ(ZTriggerAction::actionNames().value(int(sound.type())), "Audio");

    // One call leaves no entry of sound, although it was added twice, and spares lookalike.
    trigger.removeAction(sound);
    EXPECT_EQ(copy.actions(), QList<ZTriggerAction>{lookalike});
    // actions() gives access to the shared list itself, so clearing it also empties the list of
    // the copy.
    trigger.actions().clear();
    EXPECT_TRUE(copy.actions().isEmpty());
}

} // namespace

TEST(TriggerSetup, LeavesOutWhatCannotComeBackRight)
{
    const ZLimitUserdefined site("Site", {}, ZFrequency(100, ZFrequency::MHz), ZFrequency(200, ZFrequency::MHz),
                                 ZUnit::Dbm);
    ZTrigger onLimit;
    onLimit.setLabel("on the limit");
    onLimit.setLimit(&site);
    ZTrigger fixed;
    fixed.setLabel("fixed");
    // The text holds the limit by name only, so reading it back needs a lookup from name to limit.
    const QString text = ZTriggerSetup::toText({onLimit, fixed});

    QStringList leftOut;
    const QList<ZTrigger> withoutLimit = ZTriggerSetup::fromText(
        text, [](const QString &) -> const ZLimit * { return nullptr; }, &leftOut);
    ASSERT_EQ(withoutLimit.size(), 1) << "a trigger without its limit would test 0 dBm instead";
    EXPECT_EQ(withoutLimit[0].label(), "fixed");
    EXPECT_EQ(leftOut, QStringList("on the limit"));

    // The lookup's pointer is used as it is, so the restored trigger refers to the caller's limit,
    // which has to outlive it.
    const QList<ZTrigger> withLimit = ZTriggerSetup::fromText(
        text, [&](const QString &name) -> const ZLimit * { return name == "Site" ? &site : nullptr; });
    ASSERT_EQ(withLimit.size(), 2);
    EXPECT_EQ(withLimit[0].limit(), &site);

    // What cannot be read is told, where a settings file edited by hand or cut short holds it: a threshold that is
    // no number would watch for 0 dBm.
    const struct
    {
        QString text;
        QStringList kept;
        // Entries are counted from 1 and quoted in the message. Empty text is no error, and a
        // damaged entry does not cost its neighbours: "a" is kept although "b" and "c" fail.
        QStringList unread;
    } damaged[] = {
        {"", {}, {}},
        {"{", {}, {"the text is no list of triggers (unterminated object)"}},
        {"{\"label\":1}", {}, {"the text is no list of triggers"}},
        {"[1, \"x\"]",
         {},
         {"entry 1 is no trigger with a threshold, 1", "entry 2 is no trigger with a threshold, \"x\""}},
        {R"([{"label":"a","value":-50},{"label":"b","value":"-50"},{"label":"c"}])",
         {"a"},
         {R"(entry 2 is no trigger with a threshold, {"label":"b","value":"-50"})",
          R"(entry 3 is no trigger with a threshold, {"label":"c"})"}},
    };
    // The lookup finds a limit for any name, so a trigger missing from the result was dropped for
    // its damage alone.
    for (const auto &d : damaged) {
        SCOPED_TRACE(d.text.toStdString());
        QStringList unread;
        QStringList labels;
        for (const ZTrigger &trigger : ZTriggerSetup::fromText(
                 d.text, [&](const QString &) { return &site; }, nullptr, &unread))
            labels << trigger.label();
        EXPECT_EQ(labels, d.kept);
        EXPECT_EQ(unread, d.unread);
    }
}

// A reference from a damaged file has points without a level, where its trigger watches nothing. Kept with the view
// and read at the next start, such a point must not come back as a level of 0 dBm, a threshold far above the noise.
TEST(TriggerSetup, KeepsAReferencePointWithoutALevelWithoutOne)
{
    // JSON has no number for NaN, so a missing level or gain must survive the text in some other
    // form.
    const double none = std::numeric_limits<double>::quiet_NaN();
    const auto mhz = [](int value) { return ZFrequency(value, ZFrequency::MHz); };
    ZTrigger onReference;
    onReference.setReference(ZSweep(ZSweep::Points{{-60, ZUnit::Dbm, mhz(940), 0, 2.5},
                                                   {none, ZUnit::Dbm, mhz(942), 0, none},
                                                   {-61, ZUnit::Dbm, mhz(944), 0, 2.5}}));

    // No lookup is needed, since this trigger has a reference and no limit.
    const QList<ZTrigger> restored = ZTriggerSetup::fromText(ZTriggerSetup::toText({onReference}), {});
    ASSERT_EQ(restored.size(), 1);
    const ZSweep &reference = restored[0].reference();
    ASSERT_EQ(reference.size(), 3);
    EXPECT_EQ(reference[0].value, -60);
    EXPECT_EQ(reference[0].antennaGain, 2.5);
    // NaN is unequal even to itself, so comparing with EXPECT_EQ would fail on the right result.
    EXPECT_TRUE(std::isnan(reference[1].value)) << reference[1].value;
    EXPECT_TRUE(std::isnan(reference[1].antennaGain)) << reference[1].antennaGain;
    EXPECT_EQ(reference[1].frequency, mhz(942));
    EXPECT_EQ(reference[2].value, -61);
}

/// A trigger that knows the value's place in the sweep compares a level in a decibel unit with the threshold converted
/// into that unit, where that gives the same answer: it must match exactly where converting each value does. The
/// levels lie at the threshold, a few steps of rounding beside it, at the edges of the margin and far from it, for
/// every pair of units, a few gains and frequencies, and both directions.
// A limit's threshold is kept for each place of the sweep: it must follow that place to another frequency, and the
// trigger to another limit.
TEST_F(Triggers, KeepALimitsThresholdThatFollowsTheFrequencyOfItsPlaceAndTheLimit)
{
    // For -40 dBm the steps give no match at 150 MHz, where the limit is -30, and a match at 250
    // MHz, where it is -60. The flat limit of -50 matches at both.
    ZLimitUserdefined steps("Steps", {}, mhz(100), mhz(300), ZUnit::Dbm);
    steps.addSection(mhz(100), mhz(200), -30, -30, ZLimitUserdefined::LinearInterpolation);
    steps.addSection(mhz(200), mhz(300), -60, -60, ZLimitUserdefined::LinearInterpolation);
    ZLimitUserdefined flat("Flat", {}, mhz(100), mhz(300), ZUnit::Dbm);
    flat.addSection(mhz(100), mhz(300), -50, -50, ZLimitUserdefined::LinearInterpolation);

    ZTrigger onLimit;
    const struct
    {
        const ZLimit *limit;
        int megahertz;
        bool matches; ///< For -40 dBm at place 3.
    } cases[] = {
        {&steps, 150, false}, {&steps, 150, false}, {&steps, 250, true}, {&steps, 150, false},
        {&flat, 150, true},   {&flat, 250, true},   {&steps, 250, true}, {&steps, 150, false},
    };
    // The limit is set only where it changes. Setting it for each row could renew the kept
    // threshold and hide one that failed to follow the frequency. From the fourth row to the fifth
    // only the limit changes, from the fifth to the sixth only the frequency.
    for (const auto &c : cases) {
        if (onLimit.limit() != c.limit)
            onLimit.setLimit(c.limit);
        // Asks with the place first, which may use the kept threshold, then without it. Both must
        // give the same answer.
        EXPECT_EQ(onLimit.matchValue(dbm(-40, c.megahertz), 3), c.matches) << &c - cases;
        EXPECT_EQ(onLimit.matchValue(dbm(-40, c.megahertz)), c.matches) << &c - cases;
    }
}

TEST(TriggerThresholds, AValueComparedInItsOwnUnitMatchesAsItsConversionDoes)
{
    const int decibelUnits[] = {ZUnit::Dbm,
                                ZUnit::DbVolt,
                                ZUnit::DbVoltPerMetre,
                                ZUnit::DbTesla,
                                ZUnit::DbAmperePerMetre,
                                ZUnit::DbMicroVolt,
                                ZUnit::DbMicroVoltPerMetre,
                                ZUnit::DbMicroTesla,
                                ZUnit::DbMicroAmperePerMetre};
    const ZFrequency frequencies[] = {{1, ZFrequency::MHz}, {950, ZFrequency::MHz}, {5800, ZFrequency::MHz}};
    const double margin = 1e-6;
    const double offsets[] = {0, margin / 2, margin, 2 * margin, 0.01, 30};

    int compared = 0;
    // Both triggers get the same settings throughout. They differ only in the call: quick is told
    // the place of the value, converting is not.
    ZTrigger quick;
    ZTrigger converting;
    for (const int unit : decibelUnits) {
        // Pairs of units without a conversion are not skipped, as the two ways have to agree there
        // too.
        for (int thresholdUnit = 0; thresholdUnit < ZUnit::Count; ++thresholdUnit) {
            for (const double gain : {0.0, 7.25, -13.5}) {
                for (const ZFrequency &frequency : frequencies) {
                    for (const double start : {-90.3, 12.7}) {
                        const ZMeasurementValue origin(start, quint8(unit), frequency, 0, gain);
                        const double threshold = origin.convertTo(thresholdUnit).value;
                        // The way there and back can end a rounding step away from start, so the
                        // levels are laid around this result and not around start alone.
                        const double back = ZMeasurementValue(threshold, quint8(thresholdUnit), frequency, 0, gain)
                                                .convertTo(unit)
                                                .value;
                        QList<double> levels = {start, back};
                        for (const double offset : offsets)
                            levels << back + offset << back - offset;
                        double up = back;
                        double down = back;
                        // Walks up to four neighbouring doubles away on each side, where a
                        // difference in rounding would first change an answer.
                        for (int step = 0; step < 4; ++step) {
                            levels << (up = std::nextafter(up, HUGE_VAL)) << (down = std::nextafter(down, -HUGE_VAL));
                        }
                        for (const bool lessThan : {false, true}) {
                            for (ZTrigger *trigger : {&quick, &converting}) {
                                trigger->setMeasureUnit(emu_find(thresholdUnit));
                                trigger->setValue(threshold);
                                trigger->setMatchLessThan(lessThan);
                            }
                            for (const double level : levels) {
                                const ZMeasurementValue value(level, quint8(unit), frequency, 0, gain);
                                ASSERT_EQ(quick.matchValue(value, 3), converting.matchValue(value))
                                    << "unit " << unit << " to " << thresholdUnit << ", gain " << gain << ", "
                                    << frequency.wholeHertz() << " Hz, level " << level << " against " << threshold
                                    << (lessThan ? " or less" : " or more");
                                ++compared;
                            }
                        }
                    }
                }
            }
        }
    }
    // Guards against loops that run empty. Each level has 22 values, and with 9 level units, 3
    // gains, 3 frequencies, 2 starts and 2 directions that makes 7128 comparisons per threshold
    // unit, so at least 8 threshold units must have taken part.
    EXPECT_GT(compared, 50'000);
}
