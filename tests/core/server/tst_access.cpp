/*
 * Checks how the server's users are read, from a users file or an inline list, and how they are
 * then admitted. The first tests build the user store directly and look at it from two sides:
 * describe() flattens the users that it holds, and refusals() gives the sentences that tell an
 * administrator why a login will fail. The access tests go through managerOf(), which writes a
 * users file and a configuration that names it. There the manager keeps who is logged in, so the
 * order of the steps within a test matters.
 */
#include "core/server/access/znetworkauthenticator.h"
#include "tests/support/logcapture.h"
#include "tests/support/testutil.h"

#include <QSettings>
#include <QTextCodec>

namespace {

using Protocol = ZTcpProtocols;
using Store = ZNetworkServerUserData;
using Manager = ZNetworkServerAccessManager;

/// "name/password/comment/role" of each user, joined with blanks.
QString describe(const Store &store)
{
    // A missing field leaves nothing between its slashes, so a user with only a name and the
    // read-only role becomes "bob///16". A role that the store does not recognise shows as -1.
    QStringList users;
    for (const ZNetworkServerUser *user : store.users())
        users << QStringList{user->name, user->password, user->comment, QString::number(user->role)}.join('/');
    return users.join(' ');
}

// Makes a manager whose users come from a file with this content. The configuration gives the
// folder and the file name in separate groups, and together they lead to etc/users.
std::unique_ptr<Manager> managerOf(const QByteArray &usersFile)
{
    writeFile("etc/users", usersFile);
    // These settings end with this function, while the manager lives on. The manager therefore has
    // to take all that it needs from them in its constructor.
    const QSettings settings(writeFile("server.ini", "[pathes]\nusers=etc\n[files]\nusers_file=users\n"),
                             QSettings::IniFormat);
    return std::make_unique<Manager>(&settings);
}

// The expected texts show what the reader lets pass. A name may lack its colon, "bob: extra"
// becomes the name "bob extra", and a value ends at a second colon, so "Lab: room 5" leaves "Lab".
// Quotes stay in the password. A later roles line replaces an earlier one.
TEST(ServerUsers, ReadsTheUsersFileLineByLine)
{
    // A user without a roles line is not stored at all, which is why bob is absent from the third
    // result and the last result is empty: keys are compared with their case, and "ROLES" is not
    // "roles". A roles line whose value is not understood does store the user, with -1. That also
    // happens to a list of two roles. Keys above the first name make a user with an empty name.
    const struct
    {
        const char *file;
        const char *users;
    } cases[] = {
        {"bob:\r\n\tpassword: ab \r\n  roles: [ROLE_ADMIN]\r\n  comment: Lab: room 5\r\n", "bob/ab/Lab/255"},
        {"bob\n roles: ROLE_USER_RO\n#\n   \nbob: extra\n password: \"ab\"\n roles: [ ROLE_ADMIN ]",
         "bob///16 bob extra/\"ab\"//255"},
        {"bob:\n password: ab\nann:\n Password: cd\n roles: [ROLE_ADMIN]\n roles: [ROLE_USER_RO]\n", "ann///16"},
        {"aa:\n roles: [ROLE_ADMIN, ROLE_USER_RO]\nbb:\n roles: role_admin\ncc:\n password\n roles\n",
         "aa///-1 bb///-1 cc///-1"},
        {" password: ab\n bob:\n roles: ROLE_ADMIN\n", "/ab//255"},
        {"bob:\n ROLES: ROLE_ADMIN\n", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(describe(Store(Store::UsersFile, writeFile("users", c.file))), c.users) << c.file;
        // Saved by an editor, or by Windows PowerShell's Out-File, in UTF-16 or UTF-32.
        for (const char *codec : {"UTF-16LE", "UTF-16BE", "UTF-32LE"}) {
            // The byte order mark is put before the text by hand and encoded with it. The expected
            // users are the same as for the plain bytes, so neither the mark nor the zero bytes
            // may end up in a name or a value.
            const QByteArray saved =
                QTextCodec::codecForName(codec)->fromUnicode(QChar(QChar::ByteOrderMark) + QString::fromLatin1(c.file));
            EXPECT_EQ(describe(Store(Store::UsersFile, writeFile("users", saved))), c.users) << codec << c.file;
        }
    }
    // A slip in its name in the configuration refuses every login as if the password were wrong: the log says why.
    const Store missing(Store::UsersFile, "missing");
    // An unreadable file gives an empty store and no failure of the constructor, so refusals() is
    // the place where the difference from an empty file can be seen.
    EXPECT_EQ(describe(missing), "");
    // The first message suggests no other name. The second does, because the loop above has left a
    // file "users" in the folder, and "Users" differs from it only in a capital. This needs a file
    // system that distinguishes case.
    EXPECT_EQ(missing.refusals(),
              QStringList("The users file missing cannot be read (No such file or directory), so it admits nobody"));
    // So does one that names, with a slip, the file beside it.
    EXPECT_EQ(Store(Store::UsersFile, "Users").refusals(),
              QStringList("The users file Users cannot be read (No such file or directory; the nearest is users), so "
                          "it admits nobody"));
}

// A block that admits nobody would refuse its user as if the password were wrong; the log says why, without a digest.
TEST(ServerUsers, SaysWhyABlockOfTheUsersFileAdmitsNobody)
{
    // One mistake for each block: a misspelt roles key, a misspelt password key, an unknown role,
    // a misspelt comment key, a password in the first column, and control characters in a name and
    // a role.
    const QString path = writeFile("users", "alice:\n password: ab\n rolse: [ROLE_ADMIN]\n"
                                            "bob:\n pasword: cd\n roles: [ROLE_ADMIN]\n"
                                            "carol:\n password: ef\n roles: [ROLE_ADMN]\n"
                                            "dave:\n password: 01\n roles: [ROLE_USER_RO]\n coment: fine\n"
                                            "password: 5ec7e7\n"
                                            "e\x02ve:\n password: 02\n roles: [ROLE\x01]\n");
    const Store store(Store::UsersFile, path);
    // Alice has no roles and is left out, while bob is held with an empty password and carol with
    // role -1. So a user can be in the store and still be unable to log in, and the refusals
    // cannot be derived from this list alone.
    EXPECT_EQ(describe(store), "bob///255 carol/ef//-1 dave/01//16 e\x02ve/02//-1");
    const QString told = "The users file " + path;
    // The sentences follow the order of the file. Dave is absent: his misspelt "coment" costs him
    // only the comment, and he is still admitted.
    EXPECT_EQ(store.refusals(),
              QStringList({told
                               + R"( admits nobody as "alice": it has no roles (its key "rolse" is none that it )"
                                 R"(reads; the nearest is "roles"))",
                           told
                               + R"( admits nobody as "bob": it has no password (its key "pasword" is none that it )"
                                 R"(reads; the nearest is "password"))",
                           told
                               + R"( admits nobody as "carol": its role "ROLE_ADMN" is none of ROLE_ADMIN and )"
                                 "ROLE_USER_RO",
                           told
                               + R"( has a line "password:" in the first column, where a name belongs: keys are )"
                                 "indented",
                           // No text of the file can forge a line of the log.
                           told
                               + R"( admits nobody as "e\x02ve": its role "ROLE\x01" is none of ROLE_ADMIN and )"
                                 "ROLE_USER_RO"}));
    // The password in the first column is taken for a name, and names are quoted in these
    // messages. This makes sure that the message about that line leaves its text out.
    EXPECT_EQ(store.refusals().join(' ').count("5ec7e7"), 0);
}

// A digest pasted in capitals, in quotes or with a digit lost, refused every login as if the password were wrong, and
// the log said nothing of why. A password of another kind is compared as it stands.
TEST(ServerUsers, SaysWhereADigestOfTheUsersFileIsNoneThatAClientSends)
{
    // The form of a SHA-256 digest in hexadecimal is 64 small digits. The blocks below vary it:
    // capitals, 63 digits, 65 digits, double quotes and single quotes. Carol has it unchanged, and
    // dave's "ab" is too far from a digest to be one with digits lost, so neither is reported.
    const QByteArray digest(64, 'a');
    const QString path = writeFile("users", "alice:\n password: " + digest.toUpper()
                                                + "\n roles: [ROLE_ADMIN]\n"
                                                  "bob:\n password: "
                                                + digest.left(63)
                                                + "\n roles: [ROLE_ADMIN]\n"
                                                  "carol:\n password: "
                                                + digest
                                                + "\n roles: [ROLE_ADMIN]\n"
                                                  "dave:\n password: ab\n roles: [ROLE_USER_RO]\n"
                                                  "erin:\n password: "
                                                + digest + "0\n roles: [ROLE_USER_RO]\n" + "frank:\n password: \""
                                                + digest + "\"\n roles: [ROLE_ADMIN]\n" + "grace:\n password: '"
                                                + digest + "'\n roles: [ROLE_ADMIN]\n");
    const Store store(Store::UsersFile, path);
    const QString told = "The users file " + path;
    EXPECT_EQ(store.refusals(),
              QStringList({told
                               + R"( admits nobody as "alice": its password is written with capitals, where a )"
                                 "client sends the digest in small letters",
                           told
                               + R"( admits nobody as "bob": its password has 63 hexadecimal digits, where a )"
                                 "SHA-256 digest has 64",
                           told
                               + R"( admits nobody as "erin": its password has 65 hexadecimal digits, where a )"
                                 "SHA-256 digest has 64",
                           // The file has no quoting, so that quotes are part of the password.
                           told
                               + R"( admits nobody as "frank": its password is written in quotes, which are part )"
                                 "of it, where a client sends the digest alone",
                           told
                               + R"( admits nobody as "grace": its password is written in quotes, which are part )"
                                 "of it, where a client sends the digest alone"}));
    // The search ignores case because alice's digest is written in capitals, and a message that
    // repeated it would otherwise go unnoticed.
    EXPECT_EQ(store.refusals().join(' ').count("aaaa", Qt::CaseInsensitive), 0);
}

// A password changed in a block added below the old one left the old one admitting too, without a word.
TEST(ServerUsers, SaysWhichNameMoreThanOneBlockAdmits)
{
    // Alice has two complete blocks with different passwords and roles. Carol has two blocks as
    // well, but the first lacks a password, so it is reported for that and not as a second way in.
    const QString path = writeFile("users", "alice:\n password: ab\n roles: [ROLE_ADMIN]\n"
                                            "bob:\n password: cd\n roles: [ROLE_USER_RO]\n"
                                            "alice:\n password: ef\n roles: [ROLE_USER_RO]\n"
                                            "carol:\n roles: [ROLE_USER_RO]\n"
                                            "carol:\n password: gh\n roles: [ROLE_ADMIN]\n");
    const Store store(Store::UsersFile, path);
    // Of carol only one block admits.
    EXPECT_EQ(describe(store), "alice/ab//255 bob/cd//16 alice/ef//16 carol///16 carol/gh//255");
    // The message about the repeated name comes after those about single blocks, although alice
    // stands above carol in the file.
    EXPECT_EQ(store.refusals(),
              QStringList({"The users file " + path + R"( admits nobody as "carol": it has no password)",
                           "The users file " + path
                               + R"( names "alice" in 2 blocks: the password of each admits, with the roles of its )"
                                 "own block"}));
}

// Entries are separated by semicolons and fields by colons, in the order name, password, role.
TEST(ServerUsers, ReadsAnInlineList)
{
    // Without a role, "a:1" gets 255, and a role that is not a number becomes 0. The number 5 is
    // taken as it is, and the fourth field is dropped. Empty entries and those without a colon are
    // skipped. The two blanks before "c" in the result are the separator and a blank that belongs
    // to the name " c".
    EXPECT_EQ(describe(Store(Store::InlineList, "a:1;b:2:16;;nothing; c:3:5:x;d:4:word")),
              "a/1//255 b/2//16  c/3//5 d/4//0");
    // A storage type of 2 yields no users, even though the text would be a valid inline list.
    EXPECT_EQ(describe(Store(Store::StorageType(2), "a:1")), "");
}

// loginUser() wants the manager's own record, while getUserInformation() and logoutUser() find a
// record by its values. Both answer 1 for a change, 0 for a user that they do not find and -1 when
// the user is already in the wanted state.
TEST(ServerAccess, MarksOnlyItsOwnRecordsButLogsOutByValue)
{
    const auto manager = managerOf("bob:\n password: ab\n roles: ROLE_ADMIN\n");
    // A second bob beside the one from the file, with another password and role. The lookup below
    // must return this record and not the first with the same name.
    ZNetworkServerUser *second = manager->addUser("bob", "cd", Protocol::Readonly);
    ZNetworkServerUser copy = *second;
    EXPECT_TRUE(manager->userExists("bob"));
    EXPECT_FALSE(manager->userExists("Bob"));
    EXPECT_EQ(manager->getUserInformation(&copy), second);

    // The copy equals a stored user in its values but is another object, so the login is refused
    // with 0 and marks nothing. The next line therefore still finds the record logged out.
    EXPECT_EQ(manager->loginUser(&copy), 0);
    EXPECT_EQ(manager->loginUser(second), 1);
    EXPECT_EQ(manager->loginUser(second), -1);
    EXPECT_TRUE(manager->isLoggedIn(second));

    // The record is logged in at this point. The copy compares equal to it and yet is not marked,
    // so the mark is neither carried over by assignment nor part of the comparison.
    copy = *second;
    EXPECT_TRUE(copy == *second);
    EXPECT_FALSE(copy.loggedIn);
    EXPECT_EQ(manager->logoutUser(&copy), 1);
    EXPECT_EQ(manager->logoutUser(&copy), -1);
    EXPECT_FALSE(manager->isLoggedIn(second));
    // With another password the copy matches neither bob, and logging it out gives 0 instead of
    // -1.
    copy.password = "other";
    EXPECT_EQ(manager->logoutUser(&copy), 0);
}

// Runs login lines one after another against a single manager and checks the level, the error and
// what reaches the log.
TEST(ServerAccess, AdmitsOnlyAnExactNameAndDigestAndLogsNeither)
{
    const LogCapture log;
    // The file also holds entries that must not open a way in: a block without a name, a user
    // without a password, a role that does not exist and a password in the first column.
    const auto manager = managerOf(" password: 5ec7e7\n roles: ROLE_ADMIN\n"
                                   "bob:\n password: 5ec7e7\n roles: ROLE_ADMIN\n"
                                   "bob:\n password: 07be7\n roles: ROLE_USER_RO\n"
                                   "open:\n roles: ROLE_ADMIN\n"
                                   "odd:\n password: 5ec7e7\n roles: none\n"
                                   "password: 5ec7e7\n");
    // Error 1 stands for a name and password that do not match, and 2 for a user who is already
    // logged in. Lines with fewer than two "&" give level 0 without an error. The second field is
    // not compared and a fourth is ignored, so "bob&anything&5ec7e7&more" logs in. The same user
    // is then refused with 2, while the other bob can still enter with his own password.
    const struct
    {
        const char *line;
        int level;
        int error;
    } steps[] = {
        {"AUTHENTICATION:", 0, 0},
        {"AUTHENTICATION:bob&5ec7e7", 0, 0},
        {"AUTHENTICATION:bob#5ec7e7", 0, 0},
        {"authentication:bob&AD4&5ec7e7", 0, 1},
        {"AUTHENTICATION: bob&AD4&5ec7e7", 0, 1},
        {"AUTHENTICATION:bob&AD4&5EC7E7", 0, 1},
        {"AUTHENTICATION:bob&AD4&", 0, 1},
        {"AUTHENTICATION:open&AD4&", 0, 1},
        {"AUTHENTICATION:&AD4&5ec7e7", 0, 1},
        {"AUTHENTICATION:bob&anything&5ec7e7&more", 255, 0},
        {"AUTHENTICATION:bob&AD4&5ec7e7", 0, 2},
        {"AUTHENTICATION:bob&AD4&07be7", 16, 0},
        {"AUTHENTICATION:odd&AD4&5ec7e7", -1, 0},
    };
    for (const auto &step : steps) {
        // The authenticator is new for each line, but the login that it makes stays in the manager
        // after it has gone. Error 2 depends on that.
        ZNetworkAuthenticator authenticator;
        authenticator.setAccessManager(manager.get());
        EXPECT_EQ(authenticator.authenticate(step.line), step.level) << step.line;
        EXPECT_EQ(authenticator.lastError(), step.error) << step.line;
        // A refused line has no user to look at, and the level -1 of the unknown role is left out
        // as well.
        if (step.level > 0) {
            EXPECT_EQ(authenticator.user()->role, step.level);
        }
    }
    // The name shows that the logins were logged at all. Without it, the check for the password
    // would also pass on an empty log.
    EXPECT_TRUE(log.contains("\"bob\""));
    EXPECT_FALSE(log.contains("5ec7e7"));
}

} // namespace
