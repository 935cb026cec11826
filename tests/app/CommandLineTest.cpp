/*
 * Feeds made-up command lines to AnswerPrintingOption and checks both its exit status and what it
 * printed. A status of 0 or 1 means the option was answered and the program should end; an empty
 * status means nothing was printed and the normal start goes on.
 */
#include "app/CommandLine.h"

#include "korbello/Version.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Answer {
    std::optional<int> status;
    std::string printed;
};

// Lays the arguments out as main receives them: the program's name first, a null pointer last.
Answer AnswerFor(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "korbello");
    std::vector<char*> argv;
    // The pointers refer to the strings' own buffers, so they are taken only after the insertion
    // above, which may move the strings.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    // The closing null is not counted: argc comes from arguments, not from argv.
    argv.push_back(nullptr);
    std::ostringstream out;
    const std::optional<int> status = AnswerPrintingOption(static_cast<int>(arguments.size()), argv.data(), out);
    return {status, out.str()};
}

}  // namespace

TEST(AnswerPrintingOption, VersionPrintsTheProgramsVersion)
{
    const Answer answer = AnswerFor({"--version"});
    EXPECT_EQ(answer.status, 0);
    // The + 1 skips the leading V checked below: "V1.2" would print as "korbello 1.2".
    EXPECT_EQ(answer.printed, "korbello " + std::string(ProgramVersion + 1) + "\n");
    EXPECT_EQ(ProgramVersion[0], 'V');
}

TEST(AnswerPrintingOption, HelpPrintsTheUsageAndTheOptions)
{
    const Answer answer = AnswerFor({"--help", "ignored"});
    EXPECT_EQ(answer.status, 0);
    // Searching backwards from position 0 can match only at the very start.
    EXPECT_EQ(answer.printed.rfind("Usage: korbello [-hide]\n", 0), 0u) << answer.printed;
    // The blank after KORBELLO_VCARD_CARD keeps the longer KORBELLO_VCARD_CARD_ID from satisfying
    // that check too.
    for (const char* word : {"-hide", "--version", "KORBELLO_CTL", "KORBELLO_VCARD_CARD ", "KORBELLO_VCARD_CARD_ID",
                             "QT_QPA_PLATFORM", "korbello(1)"})
        EXPECT_NE(answer.printed.find(word), std::string::npos) << word;
}

// Only the first argument counts, and only these two exact words print; all
// else is the main window's (-hide, or a normal start).
TEST(AnswerPrintingOption, EveryOtherCommandLineStartsTheProgram)
{
    const std::vector<std::vector<std::string>> commandLines = {
        {}, {"-hide"}, {"-hide", "--help"}, {"x", "--version"}, {"--HELP"}, {"-help"}, {"-h"}, {"--version=1"}, {""},
    };
    for (const auto& commandLine : commandLines) {
        const Answer answer = AnswerFor(commandLine);
        EXPECT_FALSE(answer.status.has_value()) << (commandLine.empty() ? "(none)" : commandLine.front());
        EXPECT_EQ(answer.printed, "");
    }
}

TEST(AnswerPrintingOption, AFailedWriteIsAFailure)
{
    std::string argument = "--version";
    char* argv[] = {const_cast<char*>("korbello"), argument.data(), nullptr};
    std::ostringstream out;
    // With badbit set every insertion fails, so the status has to be 1 although the option itself
    // is valid.
    out.setstate(std::ios::badbit);
    EXPECT_EQ(AnswerPrintingOption(2, argv, out), 1);
}
