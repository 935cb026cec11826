// Start-up, end, the question routines and the exception hook.

#include "MainWindowFixture.h"

#include "platform/System.h"
#include "ui/VantorCtrlUnit.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <ostream>
#include <stdexcept>

using uniaud::Call;

namespace {

bool StartsWith(const std::string& text, const std::string& prefix)
{
    // The compare is cut to what the text holds, so a text shorter than the prefix comes out
    // unequal instead of throwing.
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// Runs a whole session on the typical card with no failure set: the log is checked line by line
// while the window is up, the saved files after Stop().
TEST_F(MainWindowTest, NormalRunLogsTheStartupReportAndTheEnd)
{
    AddTypicalCard();
    Start();

    const std::vector<std::string> lines = LogLines();
    // Fatal because the range below takes the first line plus the sixteen expected ones; with
    // fewer lines its end iterator would pass the end of the vector.
    ASSERT_GE(lines.size(), 18u);
    EXPECT_TRUE(StartsWith(lines[0], "Program start: ")) << lines[0];
    const std::vector<std::string> expected = {
        "",
        "Number of CPU cores = " + std::to_string(ProcessorCount()),
        "CPU name Not available",
        ProgramTitle,
        "Uniaud32.sys version = 1.9",
        "Number of cards detected = 1",
        "Using card number 0",
        "number of controls = 8",
        "",
        "CardInfo.card: 0",
        "CardInfo.id: Fake",
        "CardInfo.Driver: FakeDrv",
        "CardInfo.Name: Fake Card",
        "CardInfo.LongName: Fake Card at test double",
        "CardInfo.MixerName: Fake Mixer",
        "CardInfo.Components: FAKE:0001",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 1 + expected.size()), expected);
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(form1->Timer1()->isActive());
    EXPECT_EQ(form1->Timer1()->interval(), 200);
    EXPECT_EQ(form1->Panel().Strips().size(), 4u);

    Stop();
    const std::string saved = ReadBytes("KorbelloDebug.txt");
    EXPECT_TRUE(StartsWith(saved, "Program start: "));
    // The search starts at size - 3 to skip the line end that closes the file. With "a\r\nb\r\n"
    // (6 bytes) it starts at 3 and finds the pair at 1, so the last line begins at 3, with "b".
    const std::size_t lastLine = saved.rfind("\r\n", saved.size() - 3);
    ASSERT_NE(lastLine, std::string::npos);
    EXPECT_TRUE(StartsWith(saved.substr(lastLine + 2), "Normal program end: ")) << saved.substr(lastLine);
    EXPECT_EQ(saved.substr(saved.size() - 2), "\r\n");
    EXPECT_NE(ReadBytes("Korbello.ini").find("[VolumeCtrl0]"), std::string::npos);
}

TEST_F(MainWindowTest, EveryCardIsLoggedAndTheLastOneKept)
{
    AddTypicalCard();
    // Value-initialised, so all fields but the name are zero or empty.
    uniaud::snd_ctl_card_info second{};
    std::snprintf(second.name, sizeof second.name, "%s", "Second Card");
    card->cardInfos.push_back(second);
    Start();

    EXPECT_EQ(CountLogged("CardInfo.Name: Fake Card"), 1);
    EXPECT_EQ(CountLogged("CardInfo.Name: Second Card"), 1);
    EXPECT_EQ(form1->Mixer().CardShownName(), "Fake Card") << "the card in use tells its name, not the last one asked";
    // Only the card information may be asked of other cards; every other recorded call has to go
    // to card 0, also when a second card is present.
    for (const uniaud::CallRecord& call : card->calls) {
        if (call.call != Call::GetCardInfo) {
            EXPECT_EQ(call.card, 0);
        }
    }
}

struct FailingEnquiry {
    Call call;
    // Shown in the message as 32-bit two's complement hex: -5 becomes $FFFFFFFB.
    int32_t code;
    // The expected message without its "Error: " prefix. The part before the colon also names the
    // test case, so it must be unique and hold only letters, digits and underscores.
    std::string text;
    std::string lineAfter;  // a line the start-up goes on to log
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FailingEnquiry.
void PrintTo(const FailingEnquiry& c, std::ostream* os)
{
    *os << c.text;
}

class FailingEnquiryTest : public MainWindowTest, public ::testing::WithParamInterface<FailingEnquiry> {};

TEST_P(FailingEnquiryTest, IsReportedAndStartupGoesOn)
{
    const FailingEnquiry& enquiry = GetParam();
    AddTypicalCard();
    card->Fail(enquiry.call, enquiry.code);
    Start();

    EXPECT_TRUE(Logged("Error: " + enquiry.text));
    // Fatal, since the next lines index the first question. Exactly one also shows that the
    // failure sets off no further questions.
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, "Message");
    EXPECT_EQ(questions[0].icon, MessageIcon::Question);
    EXPECT_EQ(questions[0].text, enquiry.text + ". Close the program?");
    EXPECT_TRUE(Logged(enquiry.lineAfter));
    EXPECT_TRUE(form1->Timer1()->isActive());
    EXPECT_TRUE(form1->isVisible());
    // Read without a Stop() before it: the log must reach the disk when the error is reported, not
    // just at the end of the program.
    EXPECT_NE(ReadBytes("KorbelloDebug.txt").find("Error: " + enquiry.text + "\r\n"), std::string::npos);
}

// A control count of 0 is a failure too, reported with code $00000000, while the other three rows
// use negative codes.
INSTANTIATE_TEST_SUITE_P(
    Startup, FailingEnquiryTest,
    ::testing::Values(FailingEnquiry{Call::GetVersion, -1, "uniaud_get_version: error $FFFFFFFF", "Uniaud32.sys version = 0.-1"},
                      FailingEnquiry{Call::GetCards, -2, "uniaud_get_cards: error $FFFFFFFE", "Number of cards detected = -2"},
                      FailingEnquiry{Call::GetControlCount, 0, "uniaud_mixer_get_ctls_number: error $00000000",
                                     "number of controls = 0"},
                      FailingEnquiry{Call::GetCardInfo, -5, "uniaud_get_card_info: error $FFFFFFFB", "CardInfo.Components: "}),
    [](const auto& info) { return info.param.text.substr(0, info.param.text.find(':')); });

TEST_F(MainWindowTest, NoCardStartsWithTheNotice)
{
    card->cardInfos.clear();
    // -19 gives the $FFFFFFED below. Finding no card raises no question of its own, so the failed
    // control count accounts for the only one.
    card->Fail(Call::GetControlCount, -19);
    Start();

    EXPECT_TRUE(Logged("Number of cards detected = 0"));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, "uniaud_mixer_get_ctls_number: error $FFFFFFED. Close the program?");
    EXPECT_TRUE(form1->Panel().Strips().empty());
    ASSERT_NE(form1->Panel().Notice(), nullptr);
    EXPECT_TRUE(form1->isVisible());
}

TEST_F(MainWindowTest, AnswerYesToAnErrorClosesTheWindowBackInTheLoop)
{
    AddTypicalCard();
    card->Fail(Call::GetCardInfo, -1);
    // Queued before Start() because the question comes up during it.
    answers.push_back(MessageAnswer::Yes);
    Start();

    // The rest of the set-up ran before the close took effect.
    EXPECT_FALSE(form1->Panel().Strips().empty());
    QCoreApplication::processEvents();
    EXPECT_FALSE(form1->isVisible());
}

TEST_F(MainWindowTest, QuestionRoutinesLogSaveAskAndPauseTheTimer)
{
    AddTypicalCard();
    struct Case {
        bool warning;
        MessageAnswer answer;
        bool closes;
    };
    // The two boxes ask opposite things: "Ignore & continue?" closes the window on No, "Close the
    // program?" closes it on Yes. Dismissing either box leaves the window open.
    for (const Case& c : {Case{false, MessageAnswer::No, false}, Case{true, MessageAnswer::Yes, false},
                          Case{true, MessageAnswer::No, true}, Case{false, MessageAnswer::Yes, true},
                          Case{true, MessageAnswer::Dismissed, false}, Case{false, MessageAnswer::Dismissed, false}}) {
        SCOPED_TRACE(std::string(c.warning ? "warning " : "error ") + std::to_string(static_cast<int>(c.answer)));
        // Starts as true so that the check further down fails if the responder never ran.
        bool timerRunningWhileAsked = true;
        // Set before Start() in each round; form1 is looked up when a box opens, so the responder
        // sees the window of the current round.
        SetMessageResponder([&](const MessageRequest& request) {
            questions.push_back(request);
            timerRunningWhileAsked = form1->Timer1()->isActive();
            return c.answer;
        });
        // A closing case leaves the window hidden, so each round starts afresh. In the first round
        // this comes before the test's own Start().
        Stop();
        Start();
        // Drops whatever was asked during start-up, so that the count below covers the one call
        // under test.
        questions.clear();
        if (c.warning)
            form1->ShowWarning("RestoreState: Inconsistent restore data");
        else
            form1->ShowError("WVC3: uniaud_mixer_put_value: error $FFFFFFEA");

        const std::string text =
            c.warning ? "RestoreState: Inconsistent restore data" : "WVC3: uniaud_mixer_put_value: error $FFFFFFEA";
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].title, c.warning ? "Warning" : "Message");
        EXPECT_EQ(questions[0].icon, c.warning ? MessageIcon::Warning : MessageIcon::Question);
        EXPECT_EQ(questions[0].text, text + (c.warning ? ". Ignore & continue?" : ". Close the program?"));
        const std::string line = (c.warning ? "Warning: " : "Error: ") + text;
        EXPECT_EQ(LogLines().back(), line);
        EXPECT_NE(ReadBytes("KorbelloDebug.txt").find(line + "\r\n"), std::string::npos);
        EXPECT_FALSE(timerRunningWhileAsked);
        EXPECT_TRUE(form1->Timer1()->isActive());
        EXPECT_TRUE(form1->isVisible()) << "the close is posted, not done inside the call";
        QCoreApplication::processEvents();
        EXPECT_EQ(form1->isVisible(), !c.closes);
    }
}

TEST_F(MainWindowTest, OnceTheProgramIsEndingFailuresAreLoggedButNotAsked)
{
    AddTypicalCard();
    Start();
    // Yes to the first error posts the close. No events are processed between the calls, so the
    // window is still there when the next two failures arrive, and they must already go unasked.
    answers.push_back(MessageAnswer::Yes);
    form1->ShowError("RC03: uniaud_mixer_get_value: error $FFFFFFED");
    form1->ShowError("RC12: uniaud_mixer_get_value: error $FFFFFFED");
    form1->ShowWarning("RestoreState: Inconsistent restore data");

    EXPECT_EQ(questions.size(), 1u);
    EXPECT_TRUE(Logged("Error: RC12: uniaud_mixer_get_value: error $FFFFFFED"));
    EXPECT_TRUE(Logged("Warning: RestoreState: Inconsistent restore data"));

    // A card that vanished fails every read of the end's snapshot: logged only.
    card->Fail(Call::GetControlInfo, -19);
    Stop();
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_NE(ReadBytes("KorbelloDebug.txt").find("Error: uniaud_mixer_get_ctl_info: error $FFFFFFED"), std::string::npos);
}

// The question routines restart the timer only if it was running when they were called.
TEST_F(MainWindowTest, AQuestionWhileTheTimerIsStoppedLeavesItStopped)
{
    AddTypicalCard();
    Start();
    form1->Timer1()->stop();
    form1->ShowError("RC03: uniaud_mixer_get_value: error $FFFFFFEA");
    EXPECT_FALSE(form1->Timer1()->isActive());
}

TEST_F(MainWindowTest, FrozenLogStillSavesAndAsksWithoutTheLine)
{
    AddTypicalCard();
    Start();
    form2->SetFreeze(true);
    form1->ShowWarning("RestoreState: Inconsistent restore data");

    EXPECT_EQ(questions.size(), 1u);
    // The file comes from the warning: the same start-up leaves none behind, as the mkdir in the
    // unwritable log test relies on.
    EXPECT_TRUE(Exists("KorbelloDebug.txt"));
    EXPECT_EQ(ReadBytes("KorbelloDebug.txt").find("Warning: "), std::string::npos);
}

TEST_F(MainWindowTest, LogLinesAreCutAt255Characters)
{
    Start();
    form1->Log(std::string(300, 'x'));
    EXPECT_EQ(LogLines().back(), std::string(255, 'x'));
    form1->ShowError(std::string(300, 'y'));
    // The limit applies to the finished question, so 300 characters of message push out ". Close
    // the program?" altogether.
    EXPECT_EQ(questions.back().text, std::string(255, 'y'));
}

TEST_F(MainWindowTest, ExceptionInAnEventHandlerIsLoggedAndTheProgramGoesOn)
{
    Start();
    // The zero timer fires inside processEvents(), so the exception is thrown from an event
    // handler and must not come out of that call.
    QTimer::singleShot(0, form1.get(), [] { throw std::runtime_error("Range check error"); });
    QCoreApplication::processEvents();

    const std::string last = LogLines().back();
    EXPECT_TRUE(StartsWith(last, "Range check error occurred at ")) << last;
    EXPECT_GE(last.size(), std::string("Range check error occurred at ").size() + 8);
    EXPECT_TRUE(form1->isVisible());
}

TEST_F(MainWindowTest, UnwritableDebugLogIsReportedAndTheQuestionStillAsked)
{
    AddTypicalCard();
    Start();
    // A directory of that name keeps the log from being opened as a file. mkdir fails if the name
    // is taken, so this has to come before the first save.
    ASSERT_TRUE(QDir().mkdir("KorbelloDebug.txt"));
    form1->ShowError("RC12: uniaud_mixer_get_value: error $FFFFFFEA");

    EXPECT_EQ(questions.size(), 1u);
    const std::vector<std::string> lines = LogLines();
    bool reported = false;
    for (const std::string& line : lines)
        reported = reported || line.find(" occurred at ") != std::string::npos;
    EXPECT_TRUE(reported);
    EXPECT_TRUE(form1->isVisible());
}

TEST(CommandLine, HideRequestedOnlyByTheFirstArgument)
{
    struct Case {
        std::vector<std::string> arguments;
        bool hidden;
    };
    // The switch is "-hide" or "/hide" in any letter case, and later arguments neither set nor
    // cancel it. An empty list and an empty first argument both mean not hidden.
    const Case cases[] = {
        {{}, false},
        {{"-hide"}, true},
        {{"/HIDE"}, true},
        {{"-Hide"}, true},
        {{"-hide", "more"}, true},
        {{"hide"}, false},
        {{"--hide"}, false},
        {{"other", "-hide"}, false},
        {{""}, false},
    };
    for (const Case& c : cases) {
        std::string shown;
        // The brackets keep an empty argument visible in the failure message and apart from an
        // empty list.
        for (const std::string& a : c.arguments)
            shown += "[" + a + "]";
        EXPECT_EQ(HideRequested(c.arguments), c.hidden) << shown;
    }
}
