/*
 * Checks the command table that is built for a type of device: the category read from the
 * beginning of a line, the number found for a text, and the way back from number and category to
 * the text. The help and the names of the peak suppression modes come from the same class.
 */
#include "core/network/zservercommands.h"
#include "tests/support/testutil.h"

#include <gmock/gmock.h>

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

using C = ZServerCommands;

TEST(ServerCommands, OnlyTheBeginningOfALineDecidesItsCategory)
{
    // Case does not matter, but a leading blank or bracket does. The beginning need not end at a
    // word, so "SERVICE" falls under the server commands and "MARV:INFOS" shares category 3 with
    // "*IDN?".
    const struct
    {
        const char *line;
        int category;
    } cases[] = {
        {"*idn?", 3},
        {"*IDN?xyz", 3},
        {"*RST", 6},
        {"serv:shutdown", 2},
        {"SERVICE", 2},
        {"", 0},
        {" SERVER:CONFIG", 0},
        {"MARV:INFOS", 3},
        {"marvilox:ctrl", 4},
        {"Marv:Calc:PSUP 1", 5},
        {"MARV:X", 0},
        {"[a]MARV:CTRL", 0},
        {"authentication:a", 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(C::commandType(c.line), c.category) << c.line;
}

TEST(ServerCommands, ACommandIsKnownByNameAliasOrFourLettersInItsCategoryAndFamily)
{
    const C common(MarviloxDeviceType::HF);
    const C nf(MarviloxDeviceType::NF);
    const C v4(MarviloxDeviceType::HFV4);
    // Numbers are unique just within a category: 1 is both the start frequency and the server's
    // shutdown. Within one category a number can also change its meaning with the family, as 10 is
    // SENSITIVITY for NF and DETECTOR for HFV4. 0 means that no command was found.
    const struct
    {
        const char *text;
        int common, nf, v4;
    } cases[] = {
        {"marv:ctrl:start", 1, 1, 1},
        {"MARV:CTRL:STARTFREQUENCY", 1, 1, 1},
        {"STARTFRQ", 0, 0, 0},
        {"MARV:INFO:STARTFRQ", 0, 0, 0},
        {"MARV:CTRL:SWEEP", 32, 32, 32},
        {"MARV:CTRL:SWEEPX", 0, 0, 0},
        {"MARV:CALC:SWEEPX", 12, 12, 12},
        {"MARV:CTRL:SENSITIVITY", 0, 10, 0},
        {"MARV:CTRL:DETECTOR", 0, 0, 10},
        {"MARV:CTRL:RBW_X", 0, 0, 0},
        {"MARV:CTRL:RBW_FRQ_STEPS", 0, 0, 96},
        {"MARV:CTRL:RFILE", 2000, 2000, 2000},
        {"MARV:CTRL:", 0, 0, 0},
        {"SERV:SHUTX", 1, 1, 1},
        {"SERVER:RLD_USR", 11, 11, 11},
        {"*rst", 2, 2, 2},
        {"*RST?", 0, 0, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(common.variableIdByCommand(c.text), c.common) << c.text;
        EXPECT_EQ(nf.variableIdByCommand(c.text), c.nf) << c.text;
        EXPECT_EQ(v4.variableIdByCommand(c.text), c.v4) << c.text;
    }
}

TEST(ServerCommands, NoCommandHidesAnother)
{
    const std::pair<MarviloxDeviceType, int> sizes[] = {
        {MarviloxDeviceType::V5, 55}, {MarviloxDeviceType::NF, 58}, {MarviloxDeviceType::HFV4, 63}};
    for (const auto &[type, size] : sizes) {
        const C table(type);
        const QStringList texts = table.commandList();
        EXPECT_EQ(texts.size(), size);
        for (const QString &text : texts) {
            // Texts that begin with a colon are listed with it but sent without. Their category
            // has to be given by hand, since commandType() would put "*IDN" under 3.
            const QString sent = text.startsWith(':') ? text.mid(1) : text;
            const C::CommandType category = text.startsWith(':') ? C::REQUIRED_CMDS : C::commandType(text);
            // Were a text caught by another entry, the way back from its number would give that
            // entry's text instead.
            EXPECT_EQ(table.commandStringByIdAndType(table.variableIdByCommand(sent), category), text);
        }
        EXPECT_EQ(table.commandStringByIdAndType(7, C::SERVER), "");
    }
}

TEST(ServerCommands, TheHelpListsEveryCommandWithItsUse)
{
    const std::string help = C(MarviloxDeviceType::NF).commandListFormatted().toStdString();
    EXPECT_THAT(help, StartsWith("Server commands:\nSyntax read/write: \tCATEGORY:SUBCATEGORY:COMMAND_[?|value]\n"));
    EXPECT_THAT(help, HasSubstr("Command list:\n\t:*IDN\t\t(trigger)\n"));
    EXPECT_THAT(help, HasSubstr("\n\tMARVILOX:INFO:IDN\t\t(read only)\n"));
    EXPECT_THAT(help, EndsWith("(trigger)\n\tMARVILOX:CTRL:SENSOR\t\t [?|value]\n\tMARVILOX:CTRL:DIMENSION\t\t "
                               "[?|value]\n\tMARVILOX:CTRL:SAMPLE_PROCESSING\t\t [?|value]\n"));
    // The 58 are the commands of the NF table, one line each, after 7 lines of introduction.
    EXPECT_EQ(std::count(help.begin(), help.end(), '\n'), 7 + 58);
}

TEST(ServerCommands, SuppressionModesHaveTheirWireNames)
{
    QStringList names;
    // Mode 5 lies past the last named one and gives an empty name, hence the comma at the end.
    for (int mode = 0; mode <= 5; ++mode)
        names << C::peakSuppressionString(ZSweepProcessor::PeakSuppressionMode(mode));
    EXPECT_EQ(names.join(','),
              "Suppress10MHzPeaks,Suppress20MHzPeaks,SuppressNFPeaks,SuppressCustomPeaks,SuppressionDisabled,");
}
