#include "core/processing/limits/zlimituserdefined.h"
#include "core/util/zfileutil.h"
#include "data/channels/zchannelinfo.h"
#include "tests/data/registry/registryfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>

namespace {

QByteArray limitsXml(const QStringList &names, int level = 1)
{
    QString xml;
    for (const QString &name : names)
        xml += QString("<limit name='%1'><level frequency='1000'>%2</level></limit>").arg(name).arg(level);
    return "<data>" + xml.toUtf8() + "</data>";
}

QByteArray profileXml(const QString &id, const QString &label, const QString &overlay = {})
{
    return QString("<profile id='%1'><label lang='en'>%2</label><begin>100 MHz</begin><end>200 MHz</end>%3</profile>")
        .arg(id, label, overlay)
        .toUtf8();
}

class DataManager : public RegistryFixture
{
protected:
    /// "id:label:flags" of each profile.
    QString profiles() const
    {
        QStringList texts;
        for (const ZProfile *profile : registry->getProfiles())
            texts << QString("%1:%2:%3").arg(profile->id(), profile->label()).arg(profile->flags());
        return texts.join(' ');
    }

    /// Changes a loaded file in every way from outside. \a lookup gives the version in effect, or 0 for none.
    template <typename Signal>
    void expectToFollow(const QString &file, Signal signal, const std::function<QByteArray(int)> &content,
                        const std::function<int()> &lookup)
    {
        int announced = lookup();
        const QObject context;
        QObject::connect(registry, signal, &context, [&] { announced = lookup(); });
        const auto announces = [&](int version) { return eventually([&] { return announced == version; }); };
        ASSERT_EQ(announced, 1);

        writeFile(file, content(2));
        EXPECT_TRUE(announces(2)) << "written in place";
        ZFileUtil::saveAtomically(file, content(3));
        EXPECT_TRUE(announces(3)) << "replaced";
        {
            QFile reader(file);
            ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
            ZFileUtil::saveAtomically(file, content(4));
            EXPECT_TRUE(announces(4)) << "replaced while another program reads it";

            writeFile(file, content(5).chopped(3));
            EXPECT_TRUE(eventually([&] { return !errors.isEmpty(); })) << "cut";
            EXPECT_TRUE(takeErrors().value(0).contains(file));
            EXPECT_EQ(lookup(), 4);
        }
        ZFileUtil::saveAtomically(file, content(6));
        EXPECT_TRUE(announces(6)) << "repaired";
        QFile::remove(file);
        EXPECT_TRUE(announces(0)) << "deleted";
    }
};

} // namespace

TEST_F(DataManager, FollowsACalibrationFile)
{
    const auto content = [](int version) { return calibrationXml({{"A", double(version)}}); };
    const QString file = writeFile("antenna.xml", content(1));
    registry->addCalibrationFile(file, Antenna);
    expectToFollow(file, &ZDataManager::calibrationDataChanged, content, [this] {
        return int(registry->getCalibrationForName("A", Antenna).valueAt(ZFrequency(1, ZFrequency::MHz)));
    });
    EXPECT_EQ(registry->getCalibrationNames(), QStringList());
}

TEST_F(DataManager, FollowsALimitsFile)
{
    const auto content = [](int version) { return limitsXml({"L"}, version); };
    const QString file = writeFile("limits.xml", content(1));
    registry->addLimitFile(file);
    expectToFollow(file, &ZDataManager::limitDataChanged, content, [this] {
        const ZLimit *limit = registry->getLimitForName("L");
        return limit ? int(limit->value(ZFrequency())) : 0;
    });
}

TEST_F(DataManager, LeavesOutALimitThatCannotRateAndNamesItsFile)
{
    const QString file = writeFile("limits.xml", R"(<data>
        <limit name="Good"><level frequency="1000">1</level></limit>
        <limit name="Slip"><level frequency="1000">-5</level></limit></data>)");
    EXPECT_TRUE(registry->addLimitFile(file));
    EXPECT_EQ(registry->getLimitNames(), QStringList("Good"));
    EXPECT_EQ(registry->getLimitForName("Slip"), nullptr);
    EXPECT_TRUE(eventually([&] { return !errors.isEmpty(); }));
    const QStringList said = takeErrors();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.first().contains(file) && said.first().contains("'Slip'")) << said.first();
}

// The limit editor's save read the file again twice, for itself and for the watch, and each gave the same box.
TEST_F(DataManager, SaysWhatALimitsFileReadAgainDidNotSayBefore)
{
    const QString file = writeFile("limits.xml", R"(<data>
        <limit name="Slip"><level frequency="1000">-5</level></limit></data>)");
    ASSERT_TRUE(registry->addLimitFile(file));
    EXPECT_EQ(takeErrors().size(), 1);
    ASSERT_TRUE(QMetaObject::invokeMethod(registry, "updateFile", Q_ARG(QString, file)));
    EXPECT_EQ(takeErrors(), QStringList());
    EXPECT_EQ(registry->standingProblems().filter("'Slip'").size(), 1);

    writeFile(file, R"(<data><limit name="Slip"><level frequency="1000">-5</level></limit>
        <limit name="Other"><level frequency="1000">0</level></limit></data>)");
    ASSERT_TRUE(QMetaObject::invokeMethod(registry, "updateFile", Q_ARG(QString, file)));
    const QStringList fresh = takeErrors();
    ASSERT_EQ(fresh.size(), 1);
    EXPECT_TRUE(fresh.first().contains("'Other'") && !fresh.first().contains("'Slip'")) << fresh.first();

    // Loaded by the user, it says all of it again.
    ASSERT_TRUE(registry->addLimitFile(file));
    EXPECT_EQ(takeErrors().join('\n').count("is left out"), 2);
}

TEST_F(DataManager, FollowsAProfileFileAndKeepsItsFlags)
{
    const auto content = [](int version) { return profileXml(QString("id%1").arg(version), "P"); };
    const QString file = writeFile("followed.profile", content(1));
    registry->addProfileFile(file, ZProfile::Flag(ZProfile::StandardProfile | ZProfile::DerivedProfile));
    expectToFollow(file, &ZDataManager::profilesChanged, content, [this] {
        const ZProfile *profile = registry->getProfileForLabel("P", true);
        if (!profile)
            return 0;
        EXPECT_EQ(profiles(), profile->id() + ":P:5");
        EXPECT_EQ(registry->getProfileForId(profile->id()), profile);
        return profile->id().mid(2).toInt();
    });
}

TEST_F(DataManager, AFileInTwoRolesStaysWatchedForTheOther)
{
    const QString file = writeFile("both.xml", calibrationXml({{"A", 1}}));
    registry->addCalibrationFile(file, Antenna);
    registry->addLimitFile(file);
    registry->clearLimitData();

    writeFile(file, calibrationXml({{"B", 1}}));
    EXPECT_TRUE(eventually([&] { return registry->getCalibrationNames() == QStringList("B"); }));
}

// A report made later says what of the reference data could not be loaded as written, as its figures go by what was
// loaded: the desktop program had shown it in a box only, which the report's reader never saw. A file read again says
// what holds then, and what could not be written is none of it.
TEST_F(DataManager, KeepsWhatOfTheLoadedFilesItCouldNotLoadAsWrittenUntilTheyAreReadAgain)
{
    const QString limits = writeFile("standing/limits.xml", R"(<data>
        <limit name="Good"><level frequency="1000">1</level></limit>
        <limit name="Slip"><level frequency="1000">-5</level></limit></data>)");
    ASSERT_TRUE(registry->addLimitFile(limits));
    const QString profile =
        QFileInfo(writeFile("standing/slip.profile", profileXml("slip", "Slip").replace("100 MHz", "1OO MHz")))
            .absoluteFilePath();
    ASSERT_TRUE(registry->addProfileFile(profile, ZProfile::UserProfile));
    registry->tellProblemOf("standing/peaks.xml", "The peak suppression file is read other than written.\nTwice.");
    const QStringList told = takeErrors();
    ASSERT_EQ(told.size(), 3);
    const QStringList standing = {told[0], told[1], "The peak suppression file is read other than written.", "Twice."};
    EXPECT_EQ(registry->standingProblems(), standing);
    EXPECT_TRUE(told[0].contains("'Slip'") && told[1].contains("1OO MHz")) << told.join('\n').toStdString();

    {
        const FullDisk fullDisk;
        ZProfile *edited = registry->getProfileForId("slip");
        edited->setLabel("Edited");
        EXPECT_FALSE(registry->saveProfile(edited, "standing", "protected"));
    }
    EXPECT_EQ(takeErrors().size(), 1);
    EXPECT_EQ(registry->standingProblems(), standing);

    // Mended, and read again as it changes; a file that cannot be read is told until it can.
    ZFileUtil::saveAtomically(limits, limitsXml({"Good", "Slip"}));
    EXPECT_TRUE(eventually([&] { return registry->standingProblems() == standing.mid(1); }));
    writeFile(limits, limitsXml({"Good"}).chopped(3));
    EXPECT_TRUE(eventually([&] { return registry->standingProblems().size() == 4; }));
    EXPECT_TRUE(registry->standingProblems().first().contains(limits));
    ZFileUtil::saveAtomically(limits, limitsXml({"Good"}));
    EXPECT_TRUE(eventually([&] { return registry->standingProblems() == standing.mid(1); }));
    QFile::remove(profile);
    EXPECT_TRUE(eventually([&] { return registry->standingProblems() == standing.mid(2); }));
    takeErrors();
    registry->clearLimitData();
    EXPECT_EQ(registry->standingProblems(), standing.mid(2));
}

TEST_F(DataManager, FindsInternalLimitsBeforeThoseOfFiles)
{
    writeFile("limits/b.xml", limitsXml({"shared", "B"}, 2));
    writeFile("limits/a/any.name", limitsXml({"Z", "shared"}, 1));
    writeFile("limits/readme.txt", "no XML");
    EXPECT_EQ(registry->addLimitPath("limits"), 2);
    EXPECT_EQ(registry->addLimitPath("missing.xml"), 0);
    // The readme, the missing file, and the "shared" of b.xml that the other file's takes the place of.
    EXPECT_EQ(takeErrors().size(), 3);
    EXPECT_EQ(registry->getLimitForName("shared")->value(ZFrequency()), 1);
    EXPECT_EQ(registry->getLimitForName("b"), nullptr);

    const auto *internal = new ZLimitUserdefined("shared", {}, {}, {}, 0);
    EXPECT_TRUE(registry->addInternalLimit(internal));
    EXPECT_EQ(registry->getLimitNames(), QStringList({"shared", "Z", "shared", "shared", "B"}));
    EXPECT_EQ(registry->getLimitForName("shared"), internal);
}

// A limit is looked up by its name: one copied and not renamed, and then edited, would be left out of every rating.
TEST_F(DataManager, SaysWhichLimitIsNeverRatedAgainstForAnotherOfItsName)
{
    registry->addInternalLimit(new ZLimitUserdefined("Built", {}, {}, {}, 0));
    const QString first =
        QDir().absoluteFilePath(writeFile("first.xml", limitsXml({"Built", "Twice", "Twice", "Once"})));
    ASSERT_TRUE(registry->addLimitFile(first));
    EXPECT_TRUE(eventually([&] { return errors.size() == 1; }));
    EXPECT_EQ(takeErrors().join('\n'), "The limit 'Built' in the limits file '" + first
                                           + "' is never rated against: a limit built into the "
                                             "program has its name, and a limit is looked up by its name.\n"
                                             "The limits file '"
                                           + first
                                           + "' holds 2 limits named 'Twice': only the first of them is rated "
                                             "against, as a limit is looked up by its name.");

    // A file whose path comes first in the order of the files takes the place of the other.
    const QString earlier = QDir().absoluteFilePath(writeFile("earlier.xml", limitsXml({"Once"}, 7)));
    ASSERT_TRUE(registry->addLimitFile(earlier));
    EXPECT_TRUE(eventually([&] { return !errors.isEmpty(); }));
    EXPECT_EQ(takeErrors(), QStringList("The limit 'Once' in the limits file '" + first
                                        + "' is never rated against: "
                                          "the limit in the limits file '"
                                        + earlier
                                        + "' has its name, and a limit "
                                          "is looked up by its name."));
    EXPECT_EQ(registry->getLimitForName("Once")->value(ZFrequency()), 7);

    const QString other = QDir().absoluteFilePath(writeFile("other.xml", limitsXml({"Own"})));
    ASSERT_TRUE(registry->addLimitFile(other));
    QCoreApplication::processEvents();
    EXPECT_EQ(takeErrors(), QStringList());
}

TEST_F(DataManager, ForgetsTheLimitsOfOneFileAndNoOther)
{
    const QString shipped = writeFile("shipped.xml", limitsXml({"A", "B"}, 1));
    const QString user = writeFile("user.xml", limitsXml({"A", "B", "C"}, 2));
    registry->addInternalLimit(new ZLimitUserdefined("internal", {}, {}, {}, 0));
    registry->addLimitFile(shipped);
    registry->addLimitFile(user);
    // The limits of user.xml that shipped.xml names too are never found while both are loaded, and that is said.
    EXPECT_EQ(takeErrors().size(), 1);

    QSignalSpy changed(registry, &ZDataManager::limitDataChanged);
    EXPECT_TRUE(registry->removeLimitFile(shipped));
    EXPECT_FALSE(registry->removeLimitFile(shipped));
    EXPECT_FALSE(registry->removeLimitFile("(internal)"));
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(registry->getLimitNames(), QStringList({"internal", "A", "B", "C"}));
    EXPECT_EQ(registry->getLimitForName("A")->value(ZFrequency()), 2);

    // A file that is forgotten is no longer followed.
    writeFile(shipped, limitsXml({"D"}, 3));
    writeFile(user, limitsXml({"E"}, 4));
    EXPECT_TRUE(eventually([&] { return registry->getLimitNames() == QStringList({"internal", "E"}); }));
}

TEST_F(DataManager, UserProfilesReplaceShippedOnes)
{
    writeFile("standard/a.profile", profileXml("a", "Mobile radio"));
    writeFile("standard/b.profile", profileXml("b", "Radio"));
    writeFile("own/a2.profile", profileXml("a", "My radio"));
    const QString junk = writeFile("junk/c.profile", "<other/>");
    // Its id lost to a slip, a profile of the user's was missing from every list, and the shipped one of its id was
    // offered in its place, without a word.
    const QString nameless = writeFile("junk/d.profile", "<profile idx='b'><label>Mine</label></profile>");
    writeFile("junk/notes.txt", "<not xml");
    const QSignalSpy changes(registry, &ZDataManager::profilesChanged);

    EXPECT_EQ(registry->addProfilePath("standard", ZProfile::StandardProfile), 2);
    EXPECT_EQ(registry->addProfilePath("own", ZProfile::UserProfile), 1);
    EXPECT_EQ(registry->addProfilePath("junk", ZProfile::UserProfile), 0);
    EXPECT_EQ(takeErrors(), QStringList({"The profile file '" + junk
                                             + "' cannot be read (it holds no <profile> element with an id of its "
                                               "own): it is left out.",
                                         "The profile file '" + nameless
                                             + "' cannot be read (it holds no <profile> element with an id of its "
                                               "own): it is left out."}));
    EXPECT_FALSE(registry->addProfileFile(junk, ZProfile::UserProfile));
    EXPECT_EQ(takeErrors(), QStringList("Could not create profile from file '" + junk
                                        + "': it holds no <profile> element with an id of its own"));

    // A profile file that is no XML, as one edited by hand, was missing from every list without a word.
    const QString cut = writeFile("broken/d.profile", profileXml("d", "Cut").left(30));
    const QString twice = writeFile("broken/e.profile", "<profile id='e' id='f'/>");
    EXPECT_EQ(registry->addProfilePath("broken", ZProfile::UserProfile), 0);
    const QStringList errors = takeErrors();
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].startsWith("The profile file '" + cut + "' cannot be read (")) << errors[0];
    EXPECT_EQ(errors[1], "The profile file '" + twice
                             + "' cannot be read (the attribute 'id' is written twice in one element at line 1, "
                               "column 24): it is left out.");
    EXPECT_EQ(profiles(), "a:My radio:3 b:Radio:1");
    EXPECT_EQ(changes.size(), 2);

    EXPECT_EQ(registry->getProfileForLabel("Radio", true), registry->getProfileForId("b"));
    EXPECT_EQ(registry->getProfileForLabel("Radio", false), registry->getProfileForId("a"));
    EXPECT_EQ(registry->getProfileForLabel("radio", true), nullptr);
}

// A profile file copied and not given an id of its own took the place of the other without a word: the one was never
// offered, and a recording made with the id got the other's channel plan.
TEST_F(DataManager, SaysWhichProfileFileTakesThePlaceOfAnotherOfItsId)
{
    const QString shipped = writeFile("standard/a.profile", profileXml("a", "Radio"));
    const QString own = writeFile("own/a.profile", profileXml("a", "My radio"));
    const QString copy = writeFile("copies/a-copy.profile", profileXml("a", "Copy"));
    registry->addProfileFile(shipped, ZProfile::StandardProfile);
    registry->addProfileFile(own, ZProfile::UserProfile);
    EXPECT_EQ(takeErrors(), QStringList()) << "the user's replaces the shipped one by design";

    registry->addProfileFile(copy, ZProfile::UserProfile);
    const ZProfile *offered = registry->getProfileForId("a");
    ASSERT_TRUE(offered);
    const QString replaced = registry->getProfileForLabel("Copy", true) ? own : copy;
    EXPECT_EQ(takeErrors(), QStringList("The profile file '" + offered->source()
                                        + "' has the id 'a' of the profile "
                                          "file '"
                                        + replaced
                                        + "', and takes its place: a profile is known by its id, "
                                          "and '"
                                        + replaced + "' is not offered."));

    // Read again after a change, a file takes the place of nothing but itself.
    writeFile(offered->source(), profileXml("a", "Changed"));
    EXPECT_TRUE(eventually([&] { return registry->getProfileForLabel("Changed", true) != nullptr; }));
    EXPECT_EQ(takeErrors(), QStringList());
}

TEST_F(DataManager, SavesModifiedProfilesOutsideProtectedPlaces)
{
    const QString protectedFolder = QDir("protected").absolutePath();
    const struct
    {
        const char *source;
        ZProfile::Flag flag;
        const char *id;
        const char *written;
    } cases[] = {
        {"free/own.profile", ZProfile::UserProfile, "own", "free/own.profile"},
        {"free/standard.profile", ZProfile::StandardProfile, "s", "target/s.profile"},
        {"protected/own.profile", ZProfile::UserProfile, "p", "target/p.profile"},
        {"protected/evil.profile", ZProfile::UserProfile, "a/../b\\c", "target/a_.._b_c.profile"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const QByteArray original = profileXml(c.id, "before");
        registry->addProfileFile(writeFile(c.source, original), c.flag);
        EXPECT_FALSE(registry->saveProfile(QString(c.id), "target", protectedFolder));

        ZProfile *profile = registry->getProfileForId(c.id);
        profile->setLabel("after");
        {
            const FullDisk fullDisk;
            EXPECT_FALSE(registry->saveProfile(profile, "target", protectedFolder));
        }
        EXPECT_EQ(takeErrors().size(), 1);
        EXPECT_TRUE(registry->saveProfile(QString(c.id), "target", protectedFolder));
        EXPECT_FALSE(profile->isModified());
        EXPECT_TRUE(readFile(c.written).contains("after"));
        EXPECT_EQ(readFile(c.source) == original, QString(c.source) != c.written);
    }
}

TEST_F(DataManager, BuildsChannelPlansThatFollowTheProfiles)
{
    const QString overlay = "<overlaydata><mirror>500000000</mirror><Range label='Uplink'><begin>110</begin>"
                            "<end>120</end></Range></overlaydata>";
    registry->addProfileFile(writeFile("b.profile", profileXml("b", "Band", overlay)), ZProfile::UserProfile);
    EXPECT_EQ(registry->getChannelInfoForProfile(QString("b")), nullptr);

    const QSignalSpy changes(registry, &ZDataManager::channelInfoDataChanged);
    registry->createChannelInfoFromProfiles();
    EXPECT_EQ(changes.size(), 1);
    registry->addProfileFile(writeFile("a.profile", profileXml("a", "Plain")), ZProfile::UserProfile);
    EXPECT_EQ(changes.size(), 3);

    ASSERT_EQ(registry->getChannelInfoRoot()->childCount(), 1);
    const ZChannelInfo *plans = registry->getChannelInfoRoot()->child(0);
    ASSERT_EQ(plans->childCount(), 3);
    EXPECT_EQ(registry->getChannelInfoForProfile(registry->getProfileForId("a")), plans->child(0));
    const ZChannelInfo *band = registry->getChannelInfoForProfile(QString("b"));
    ASSERT_TRUE(band);
    EXPECT_EQ(band->beginFrequency(), ZFrequency(100, ZFrequency::MHz)) << "the original, not its mirror";

    ZProfile capture("b:device:1", {}, {});
    EXPECT_EQ(registry->getChannelInfoForProfile(&capture), nullptr);
    capture.setFlags(ZProfile::DerivedProfile);
    EXPECT_EQ(registry->getChannelInfoForProfile(&capture), band);

    const ZChannelInfo *uplink = registry->getChannelInfoForName("Uplink");
    ASSERT_TRUE(uplink);
    EXPECT_EQ(registry->getChannelInfoForName("Band Uplink"), uplink);
    EXPECT_EQ(registry->getChannelInfoForName(""), registry->getChannelInfoRoot());

    registry->clearProfiles();
    EXPECT_EQ(registry->getChannelInfoForName("Uplink"), nullptr);
}

// A profile copied under another id and then edited kept its label: a template that names the plan showed the
// channels of the original, without a word.
TEST_F(DataManager, SaysWhichChannelPlanIsNeverFoundByItsName)
{
    const QString overlay = "<overlaydata><Range label='Uplink'><begin>110</begin><end>120</end></Range></overlaydata>";
    const QString original = writeFile("a.profile", profileXml("a", "Band", overlay));
    const QString copy = writeFile("b.profile", profileXml("b", "Band", QString(overlay).replace("110", "112")));
    registry->addProfileFile(original, ZProfile::UserProfile);
    registry->addProfileFile(copy, ZProfile::UserProfile);
    // Plans without ranges show nothing, whichever is found: the default profiles of the two families share a name.
    registry->addProfileFile(writeFile("c.profile", profileXml("c", "Plain")), ZProfile::UserProfile);
    registry->addProfileFile(writeFile("d.profile", profileXml("d", "Plain")), ZProfile::UserProfile);
    takeErrors();

    registry->createChannelInfoFromProfiles();
    const ZProfile *found = registry->getProfileForId("a");
    const ZProfile *hidden = registry->getProfileForId("b");
    ASSERT_TRUE(found && hidden);
    EXPECT_EQ(takeErrors(), QStringList("The channel plan 'Band' of the profile file '" + hidden->source()
                                        + "' is never found by its name: that of the profile file '" + found->source()
                                        + "' has the name too, and a channel plan is looked up by its name."));
    EXPECT_EQ(registry->getChannelInfoForName("Band"), registry->getChannelInfoForProfile(found));
}

// A recording made with a profile that is not installed here, or named with a slip, showed no channel plan, and its
// report said nothing of why.
TEST_F(DataManager, SaysWhereARecordingNamesAProfileThatIsNotInstalled)
{
    registry->addProfileFile(writeFile("gsm900.profile", profileXml("gsm900", "GSM")), ZProfile::UserProfile);
    registry->addProfileFile(writeFile("dab.profile", profileXml("dab", "DAB")), ZProfile::UserProfile);
    const struct
    {
        const char *id;
        const char *notice;
    } cases[] = {
        {"gsm900", ""},
        {"", ""},
        {"_unknown", ""},
        {"gsm90", "The recording was made with the profile \"gsm90\", which is not installed here; the nearest is "
                  "\"gsm900\". No "
                  "channel plan is shown for its sweeps."},
        {"lte800",
         "The recording was made with the profile \"lte800\", which is not installed here: no channel plan is shown "
         "for its sweeps."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(registry->recordedProfileNotice(c.id), c.notice) << c.id;
}

// Registered all the same, as it is read; the message says how.
TEST_F(DataManager, SaysWhatOfAProfileAndItsPlanItReadsOtherThanWritten)
{
    // The user's folder is read again by the tests after this one where they run in one process.
    const auto cleanUp = qScopeGuard([] {
        for (const char *file : {"own/slip.profile", "own/misnamed.profile", "own/lost.profile", "own/below.profile",
                                 "own/plain.profile", "own/outside.profile", "own/wide.profile", "own/partial.profile"})
            QFile::remove(file);
    });
    const QString path = QFileInfo(writeFile("own/slip.profile", R"(<profile id='slip'><begin>1OO MHz</begin>
        <end>960 MHz</end><overlaydata><Range label='Uplink'><begin>88O</begin><end>915</end>
        <channels start='880,1 MHz' width='200 kHz' count='4g'/><mirror>45 MHz</mirror></Range></overlaydata>
        </profile>)"))
                             .absoluteFilePath();
    ASSERT_TRUE(registry->addProfileFile(path, ZProfile::UserProfile));
    EXPECT_EQ(
        takeErrors(),
        QStringList("The profile file '" + path
                    + "' is read other than written: its begin \"1OO MHz\" is no "
                      "plain frequency and is read as 1000 kHz; the begin \"88O\" of the range 'Uplink' is no plain "
                      "frequency and is read as 0 Hz; the count \"4g\" of the channels of the range 'Uplink' is "
                      "no whole number and is read as 0."));
    EXPECT_TRUE(registry->getProfileForId("slip"));

    // A slip in a name would read as if what it names were missing: one channel for "cout", no range for "<rnage>".
    const QString misnamed = QFileInfo(writeFile("own/misnamed.profile", R"(<profile id='misnamed'><overlaydata>
            <Range lable='Uplink'><begin>880</begin><end>915</end><channels strat='880 MHz' cout='35' color='red'/>
            <rnage><begin>890</begin></rnage><note/></Range><range label='Down'><Begin>925</Begin></range>
            <Range label='Back'><begin>960</begin><end>925 MHz</end></Range>
            <Range label='Copied'><begin>880</begin><end>915</end><begin>925</begin><begin>880 MHz</begin></Range>
            </overlaydata></profile>)"))
                                 .absoluteFilePath();
    ASSERT_TRUE(registry->addProfileFile(misnamed, ZProfile::UserProfile));
    EXPECT_EQ(takeErrors(),
              QStringList("The profile file '" + misnamed
                          + "' is read other than written: the attribute 'lable' of a range without a label is none "
                            "that it reads and is left out; the nearest is 'label'; the attribute 'cout' of the "
                            "channels of a range without a label is none that it reads and is left out; the nearest "
                            "is 'count'; the attribute 'strat' of the channels of a range without a label is none that "
                            "it reads and is left out; the nearest is 'start'; the element <rnage> of a range without "
                            "a label is none that it reads and is left out; the nearest is <Range>; the range 'Down' "
                            "has a begin but no end, so it has no place, and its bar and its label are drawn nowhere; "
                            "the range 'Back' ends at 925 MHz, below its begin at 960 MHz, and is read from the one up "
                            "to the other; the begin of the range 'Copied' is written more than once, with other "
                            "frequencies: the last, \"880 MHz\", is read."));

    // A part that lost its '<' is text of its range, and the range's channels were missing from the plan.
    const QString lost = QFileInfo(writeFile("own/lost.profile", R"(<profile id='lost'><overlaydata>
            <Range label='Up'><begin>880</begin><end>915</end>channels start='880.1 MHz' count='49'/></Range>
            </overlaydata></profile>)"))
                             .absoluteFilePath();
    ASSERT_TRUE(registry->addProfileFile(lost, ZProfile::UserProfile));
    EXPECT_EQ(takeErrors(), QStringList("The profile file '" + lost
                                        + "' is read other than written: the text \"channels start='880.1 MHz' "
                                          "count='49'/>\" in the range 'Up' is read by nothing, as of an element that "
                                          "lost its '<', which is left out."));

    // A sign too many, or a colour with a slip, drew the plan elsewhere, or in another colour, without a word; a
    // space below 0 counts the channels down, and white space around a colour is none of it.
    const QString below = QFileInfo(writeFile("own/below.profile", R"(<profile id='below'><overlaydata>
            <Range label='Up'><begin>-880</begin><end>915</end><color> #43a047 </color>
            <channels start='-880.1 MHz' width='-200 kHz' space='-200 kHz' count='-49'/></Range>
            <Range label='Down'><begin>925</begin><end>960</end><color>#1e88e</color></Range></overlaydata></profile>)"))
                              .absoluteFilePath();
    ASSERT_TRUE(registry->addProfileFile(below, ZProfile::UserProfile));
    EXPECT_EQ(
        takeErrors(),
        QStringList("The profile file '" + below
                    + "' is read other than written: the begin \"-880\" of the range 'Up' lies below 0 Hz; the "
                      "start \"-880.1 MHz\" of the channels of the range 'Up' lies below 0 Hz; the width \"-200 "
                      "kHz\" of the channels of the range 'Up' lies below 0 Hz; the count \"-49\" of the channels "
                      "of the range 'Up' is below 0, and makes no channel; the color \"#1e88e\" of the range "
                      "'Down' is no color, and the default one is drawn."));

    // A digit too many in a count laid the uplink's channels over the downlink, where the channel power showed them
    // beside its own without a word; so did channels that take their start from a range written from its end.
    const QString wide = QFileInfo(writeFile("own/wide.profile", R"(<profile id='wide'><overlaydata>
            <Range label='Uplink'><begin>880</begin><end>915</end><channels start='889.9 MHz' width='200 kHz'
            count='1250'/><channels start='880.1 MHz' width='200 kHz' count='49'/></Range><Range label='Back'>
            <end>880</end><begin>915</begin><channels width='200 kHz' count='10'/></Range></overlaydata></profile>)"))
                             .absoluteFilePath();
    ASSERT_TRUE(registry->addProfileFile(wide, ZProfile::UserProfile));
    EXPECT_EQ(takeErrors(),
              QStringList("The profile file '" + wide
                          + "' is read other than written: the channels of the range 'Uplink' reach from 889.9 MHz to "
                            "1139.9 MHz, outside its 880 MHz to 915 MHz; the range 'Back' ends at 880 MHz, below its "
                            "begin at 915 MHz, and is read from the one up to the other; the channels of the range "
                            "'Back' reach from 915 MHz to 917 MHz, outside its 880 MHz to 915 MHz."));

    // A digit lost from a range's begin laid it over the band's edge and the ranges beside it, whose points its bars
    // took in, without a word; it is read as written, as channels that reach outside their range are.
    const QString partial = QFileInfo(writeFile("own/partial.profile", R"(<profile id='partial'><begin>875 MHz</begin>
            <end>965 MHz</end><overlaydata><Range label='Uplink'><begin>80</begin><end>915</end></Range>
            <Range label='Downlink'><begin>925</begin><end>960</end><Range label='Over'><begin>950</begin>
            <end>970</end></Range><Range label='Inside'><begin>930</begin><end>940</end></Range></Range>
            </overlaydata></profile>)"))
                                .absoluteFilePath();
    ASSERT_TRUE(registry->addProfileFile(partial, ZProfile::UserProfile));
    EXPECT_EQ(
        takeErrors(),
        QStringList("The profile file '" + partial
                    + "' is read other than written: the range 'Uplink' reaches from 80 MHz to 915 MHz, outside "
                      "its channel plan, which spans 875 MHz to 965 MHz; the range 'Over' reaches from 950 MHz to "
                      "970 MHz, outside the range 'Downlink', which spans 925 MHz to 960 MHz."));

    // A digit lost from the band's end put it below its begin, and every range of the plan outside it: the plan was
    // gone from the spectrum and the channel power without a word. A range that only touches the band at a single
    // frequency, and one outside a range nested in the band, are told apart.
    const QString outside = QFileInfo(writeFile("own/outside.profile", R"(<profile id='outside'><begin>875 MHz</begin>
            <end>96 MHz</end><overlaydata><Range label='Up'><begin>880</begin><end>915</end></Range>
            <Range label='Edge'><begin>875</begin><end>875</end></Range><Range label='Low'><begin>100</begin>
            <end>200</end><Range label='Within'><end>150</end><begin>120</begin></Range><Range label='Beyond'>
            <begin>300</begin><end>210 MHz</end></Range></Range></overlaydata></profile>)"))
                                .absoluteFilePath();
    ASSERT_TRUE(registry->addProfileFile(outside, ZProfile::UserProfile));
    EXPECT_EQ(takeErrors(),
              QStringList("The profile file '" + outside
                          + "' is read other than written: its end 96 MHz lies below its begin 875 MHz, and its band "
                            "is read from the one up to the other; the range "
                            "'Up' lies outside its channel plan, which spans 96 MHz to 875 MHz, and is left out; the "
                            "range 'Beyond' lies outside the range 'Low', which spans 100 MHz to 200 MHz, and is left "
                            "out."));
    registry->createChannelInfoFromProfiles();
    const auto labels = [](const ZChannelInfo *range) {
        QStringList labels;
        for (int i = 0; range && i < range->childCount(); ++i)
            labels << range->child(i)->label();
        return labels.join(' ');
    };
    const ZChannelInfo *outsidePlan = registry->getChannelInfoForProfile(QString("outside"));
    ASSERT_TRUE(outsidePlan);
    EXPECT_EQ(labels(outsidePlan), "Edge Low");
    EXPECT_EQ(labels(outsidePlan->child(1)), "Within");
    // A bound's line deleted, or moved into the range beside, took a range's bar and label from every view, or laid
    // it from 0 Hz over the band's edge, without a word. A range of neither bound that holds ranges only groups them,
    // and a band from 0 Hz is written without its begin.
    const struct
    {
        const char *profile;
        const char *message;
    } missingBounds[] = {
        {"<begin>875 MHz</begin><end>965 MHz</end><overlaydata><Range label='Down'><begin>925</begin>"
         "<color>red</color></Range><Range label='Up'><end>915</end></Range><Range label='None'><channels "
         "start='930 MHz' count='2'/></Range><Range label='Group'><Range label='Inner'><begin>880</begin><end>890</end>"
         "</Range></Range></overlaydata>",
         "the range 'Down' has a begin but no end, so it has no place, and its bar and its label are drawn nowhere; "
         "the range 'Up' has no begin and is read from 0 Hz, outside its channel plan, which spans 875 MHz to 965 "
         "MHz; the range 'None' has neither a begin nor an end, so it has no place, and its bar and its label are "
         "drawn nowhere"},
        {"<begin>875 MHz</begin><overlaydata><Range label='Up'><begin>880</begin><end>915</end></Range>"
         "</overlaydata>",
         "its begin is written but no end, so the analyser keeps its own, and the band of its channel plan is drawn "
         "nowhere"},
        {"<begin>875 MHz</begin><overlaydata><end>965</end><Range label='Up'><begin>880</begin><end>915</end>"
         "</Range></overlaydata>",
         ""},
        {"<begin>875 MHz</begin>", ""},
        // A line of channels copied drew them twice, one row over the other; channels that overlap stack as meant.
        {"<begin>875 MHz</begin><end>965 MHz</end><overlaydata><Range label='Up'><begin>880</begin><end>915</end>"
         "<channels start='880.1 MHz' width='200 kHz' count='49'/><channels start='880.1 MHz' width='200 kHz' "
         "count='49' /><channels start='880.1 MHz' width='400 kHz' count='20'/><channels width='1 MHz' count='2'/>"
         "<channels width='1 MHz' count='2'/></Range></overlaydata>",
         "the channels of the range 'Up' from 880.1 MHz are written twice alike, as by a line copied, and are drawn "
         "twice; the channels of the range 'Up' from 880 MHz are written twice alike, as by a line copied, and are "
         "drawn twice"},
        // A mirror's digit changed or its mode with a slip put its copy outside the band, where it was dropped from
        // every view without a word; a mirror copied drew its copy twice. Ranges nested in a copy keep their bounds.
        {"<begin>875 MHz</begin><end>965 MHz</end><overlaydata><Range label='A'><begin>880</begin><end>895</end>"
         "<mirror>45 MHz</mirror><mirror>45 MHz</mirror></Range><Range label='B'><begin>895</begin><end>915</end>"
         "<mirror modex='absolute'>940 MHz</mirror></Range><Range label='C'><begin>900</begin><end>905</end>"
         "<mirror mode='absolute'>240 MHz</mirror></Range><Range label='Nest'><begin>880</begin><end>890</end>"
         "<Range label='N'><begin>881</begin><end>882</end></Range><mirror>50 MHz</mirror></Range>"
         "<Range label='Outer'><begin>880</begin><end>915</end><Range label='Inner'><begin>881</begin>"
         "<end>883</end><mirror>100 MHz</mirror></Range></Range></overlaydata>",
         "the mirror \"45 MHz\" of the range 'A' is written twice alike, as by a line copied, and its copy is drawn "
         "twice; the attribute 'modex' of the mirror \"940 MHz\" of the range 'B' is none that it reads and is left "
         "out; the nearest is 'mode'; the mirror \"940 MHz\" of the range 'B' makes a copy at 1835 MHz to 1855 MHz, "
         "outside its channel plan, which spans 875 MHz to 965 MHz, and it is left out; the mirror \"240 MHz\" of the "
         "range 'C' makes a copy at 240 MHz to 245 MHz, outside its channel plan, which spans 875 MHz to 965 MHz, and "
         "it is left out; the mirror \"100 MHz\" of the range 'Inner' makes a copy at 981 MHz to 983 MHz, outside the "
         "range 'Outer', which spans 880 MHz to 915 MHz, and it is left out"},
        // A slip in a type drew a provider as a plain range; a mirror above the end made a copy from 45 MHz.
        {"<begin>875 MHz</begin><end>965 MHz</end><overlaydata><Range label='A' type='pr3vider'><begin>880</begin>"
         "<mirror>45 MHz</mirror><end>895</end></Range><Range label='B' type='autochannel'><begin>900</begin>"
         "<end>905</end></Range><Range label='C' type='Direction'><begin>906</begin><end>907</end></Range>"
         "</overlaydata>",
         "the type \"pr3vider\" of the range 'A' is none that it reads, and it is read as a plain range; the nearest "
         "is \"provider\"; the mirror \"45 MHz\" of the range 'A' makes a copy at 45 MHz to 925 MHz, which reaches "
         "outside its channel plan, which spans 875 MHz to 965 MHz"},
        {"<end>500 Hz</end><overlaydata><Range label='Low'><end>45 Hz</end></Range><Range label='Mains'>"
         "<begin>45 Hz</begin><end>55 Hz</end><Range label='Inside'><end>50 Hz</end></Range></Range></overlaydata>",
         "the range 'Inside' has no begin and is read from 0 Hz, outside the range 'Mains', which spans 45 Hz to 55 "
         "Hz"},
    };
    for (const auto &c : missingBounds) {
        const QString file = QFileInfo(writeFile("own/outside.profile",
                                                 QString("<profile id='outside'>%1</profile>").arg(c.profile).toUtf8()))
                                 .absoluteFilePath();
        ASSERT_TRUE(registry->addProfileFile(file, ZProfile::UserProfile));
        const QString told =
            *c.message ? "The profile file '" + file + "' is read other than written: " + c.message + "." : QString();
        EXPECT_EQ(takeErrors(), told.isEmpty() ? QStringList() : QStringList(told)) << c.profile;
    }
    const QString negative = QFileInfo(writeFile("own/outside.profile", R"(<profile id='outside'>
            <begin>-875 MHz</begin><end>965 MHz</end></profile>)"))
                                 .absoluteFilePath();
    ASSERT_TRUE(registry->addProfileFile(negative, ZProfile::UserProfile));
    EXPECT_EQ(takeErrors(), QStringList("The profile file '" + negative
                                        + "' is read other than written: its begin \"-875 MHz\" lies below 0 Hz."));

    ASSERT_TRUE(registry->addProfileFile(
        writeFile("own/plain.profile", profileXml("plain", "Plain",
                                                  "<overlaydata><Range><begin>100,5</begin>"
                                                  "<end>200</end><channels count=' 2 '/></Range>"
                                                  "</overlaydata>")),
        ZProfile::UserProfile));
    EXPECT_EQ(takeErrors(), QStringList());
    // A bound without a unit is in megahertz, with a decimal comma too.
    registry->createChannelInfoFromProfiles();
    const ZChannelInfo *plan = registry->getChannelInfoForProfile(QString("plain"));
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->childCount(), 1);
    EXPECT_EQ(plan->child(0)->beginFrequency(), ZFrequency(100.5, ZFrequency::MHz));
    const ZChannelInfo *belowPlan = registry->getChannelInfoForProfile(QString("below"));
    ASSERT_TRUE(belowPlan);
    ASSERT_GE(belowPlan->childCount(), 1);
    EXPECT_EQ(belowPlan->child(0)->color(), QColor("#43a047"));
}

TEST_F(DataManager, RefusesAPlanThatGrowsBeyondTheBoundsAndNeverWritesOverIt)
{
    QString plainRanges;
    for (int i = 0; i < 12'000; ++i)
        plainRanges +=
            QString("<Range><begin>%1 kHz</begin><end>%2 kHz</end></Range>").arg(100'000 + i).arg(100'001 + i);
    const QString tooManyChannels = "<overlaydata><channels count='60000'/><channels count='40001'/></overlaydata>";
    const QByteArray refused = profileXml("big", "Refused", tooManyChannels);
    writeFile("standard/big.profile", profileXml("big", "Shipped", "<overlaydata>" + plainRanges + "</overlaydata>"));
    const QString ownFile = QFileInfo(writeFile("own/big.profile", refused)).absoluteFilePath();
    const QString refusal = "The channel plan of the profile file '" + ownFile
                          + "' is refused. Its channel groups make more than 100000 channels.";

    EXPECT_EQ(registry->addProfilePath("standard", ZProfile::StandardProfile), 1);
    EXPECT_EQ(registry->addProfilePath("own", ZProfile::UserProfile), 0);
    EXPECT_EQ(takeErrors(), QStringList(refusal));
    EXPECT_EQ(profiles(), "big:Shipped:1");
    EXPECT_TRUE(registry->wasRefused("own/big.profile"));
    EXPECT_FALSE(registry->addProfileFile(ownFile, ZProfile::UserProfile));
    EXPECT_EQ(takeErrors(), QStringList(refusal));

    registry->createChannelInfoFromProfiles();
    const ZChannelInfo *shipped = registry->getChannelInfoForProfile(QString("big"));
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->childCount(), 12'000) << "a plan written out plainly is read whole";

    // The edit of a shipped profile goes to the user's file of its id, which is the refused one.
    registry->getProfileForId("big")->setLabel("Edited");
    EXPECT_FALSE(registry->saveProfile(QString("big"), "own", {}));
    EXPECT_EQ(takeErrors(),
              QStringList("The profile file '" + ownFile + "' was refused when it was read, and is not written over."));
    EXPECT_EQ(readFile(ownFile), refused);

    // A registered profile stays when its file is replaced by a refused one, but is not saved over it.
    const QString followed = writeFile("own/followed.profile", profileXml("followed", "Before"));
    ASSERT_TRUE(registry->addProfileFile(followed, ZProfile::UserProfile));
    ZFileUtil::saveAtomically(followed, profileXml("followed", "Refused", tooManyChannels));
    ASSERT_TRUE(eventually([&] { return !errors.isEmpty(); }));
    EXPECT_TRUE(takeErrors().value(0).contains(QFileInfo(followed).absoluteFilePath()));
    ZProfile *before = registry->getProfileForId("followed");
    ASSERT_TRUE(before);
    before->setLabel("Edited");
    EXPECT_FALSE(registry->saveProfile(before, "own", {}));
    EXPECT_EQ(takeErrors().size(), 1);
    EXPECT_TRUE(readFile(followed).contains("Refused"));

    ZFileUtil::saveAtomically(followed, profileXml("followed", "Repaired"));
    ASSERT_TRUE(eventually([&] { return registry->getProfileForLabel("Repaired", true); }));
    EXPECT_FALSE(registry->wasRefused(followed));
}

TEST_F(DataManager, LimitsAndProfilesLiveAsLongAsTheRegistry)
{
    const QString limits = writeFile("limits.xml", limitsXml({"L"}));
    const QString profile = writeFile("p.profile", profileXml("p", "P"));
    QList<QPointer<const QObject>> borrowed;
    for (int round = 0; round < 2; ++round) {
        registry->addLimitFile(limits);
        registry->addProfileFile(profile, ZProfile::UserProfile);
        borrowed << registry->getLimitForName("L") << registry->getProfileForId("p");
    }
    registry->addProfileFile(writeFile("q.profile", profileXml("q", "Q")), ZProfile::UserProfile);
    const QPointer<ZProfile> handedBack = registry->getProfileForId("q");
    registry->removeProfile(handedBack);
    EXPECT_EQ(profiles(), "p:P:2");

    QFile::remove(profile);
    ASSERT_TRUE(eventually([&] { return profiles().isEmpty(); }));
    registry->clearLimitData();
    EXPECT_EQ(registry->getLimitNames(), QStringList());
    EXPECT_EQ(borrowed.count(nullptr), 0);

    restart();
    EXPECT_EQ(borrowed.count(nullptr), 4);
    EXPECT_TRUE(handedBack);
    delete handedBack;
}

TEST_F(DataManager, AnnouncesItsEndAndStartsEmptyAgain)
{
    registry->addCalibrationFile(writeFile("antenna.xml", calibrationXml({{"A", 1}})), Antenna);
    registry->createChannelInfoFromProfiles();
    QStringList heard;
    QObject::connect(registry, &ZDataManager::calibrationDataChanged,
                     [&](Type type) { heard << QString::number(type); });
    QObject::connect(registry, &ZDataManager::limitDataChanged, [&] { heard << "limits"; });
    QObject::connect(registry, &ZDataManager::channelInfoDataChanged, [&] { heard << "channels"; });

    restart();
    EXPECT_EQ(heard, QStringList({"6", "limits", "channels"}));
    EXPECT_EQ(registry->getCalibrationNames(), QStringList());
    EXPECT_EQ(registry->getChannelInfoRoot()->childCount(), 0);
}
