/*
 * Installs a fake sound card and a scripted message responder before a test, then builds the real
 * windows on them and reads back their menu, strips and log. Tests fill the card and the settings
 * file first and call Start afterwards, because the windows are created and shown there. Menu and
 * strip lookups need the window that Start makes, and TearDown undoes the setup in reverse order.
 */
#include "MainWindowFixture.h"

#include "platform/CoalescedCall.h"
#include "settings/FileAccess.h"
#include "ui/SettingsBinding.h"
#include "ui/VantorCtrlUnit.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPlainTextEdit>

#include <algorithm>

void MainWindowTest::SetUp()
{
    InTempDir::SetUp();
    auto backend = std::make_unique<uniaud::FakeBackend>();
    // The next line gives the backend away, so the plain pointer is taken now; it does not own the
    // card.
    card = backend.get();
    uniaud::InstallBackend(std::move(backend));
    // Queued answers are used up first, one per question. With the queue empty, a Warning gets Yes
    // and any other icon gets No. The lambda holds this, so TearDown replaces it before the
    // fixture goes.
    SetMessageResponder([this](const MessageRequest& request) {
        questions.push_back(request);
        if (!answers.empty()) {
            MessageAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return request.icon == MessageIcon::Warning ? MessageAnswer::Yes : MessageAnswer::No;
    });
}

void MainWindowTest::TearDown()
{
    Stop();
    SetMessageResponder({});
    uniaud::InstallBackend(nullptr);
    InTempDir::TearDown();
}

void MainWindowTest::AddTypicalCard()
{
    using uniaud::FakeControl;
    // The order counts: a test reaches the Line volume by its index, controls[5].
    card->Add(FakeControl{.name = "Master Playback Volume", .count = 2, .max = 87, .values = {60, 60}});
    card->Add(FakeControl{.name = "Master Playback Switch", .type = 1, .count = 2, .max = 1, .values = {1, 1}});
    card->Add(FakeControl{.name = "PCM Playback Volume", .count = 2, .max = 255, .values = {200, 180}});
    card->Add(FakeControl{.name = "Headphone Playback Volume", .count = 2, .values = {20, 20}});
    card->Add(FakeControl{.name = "Headphone Playback Switch", .type = 1, .count = 2, .max = 1, .values = {0, 0}});
    card->Add(FakeControl{.name = "Line Playback Volume", .count = 1, .values = {10}});
    card->Add(FakeControl{.name = "Line Playback Switch", .type = 1, .count = 1, .max = 1, .values = {1}});
    card->Add(FakeControl{.name = "Capture Volume", .count = 2, .max = 63, .values = {30, 30}});
}

void MainWindowTest::AddChannels(int count, bool stereo, bool switchOn)
{
    using uniaud::FakeControl;
    const int channels = stereo ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        std::string stem = "Channel" + std::to_string(i);
        card->Add(FakeControl{.name = stem + " Playback Volume", .count = channels, .values = {5, 5}});
        card->Add(FakeControl{.name = stem + " Playback Switch", .type = 1, .count = channels, .max = 1,
                              .values = {switchOn ? 1 : 0, switchOn ? 1 : 0}});
    }
}

void MainWindowTest::Start()
{
    if (!settings)
        settings = std::make_unique<SettingsStore>(SettingsFileName, FileAccess::Disk());
    form1 = std::make_unique<TForm1>(*settings);
    form2 = std::make_unique<TForm2>(*settings);
    form1->SetDebugWindow(form2.get());
    form1->show();
    QCoreApplication::processEvents();
}

void MainWindowTest::Stop()
{
    // The windows go before the store they were built on, and form1 before form2, whose pointer it
    // was given. Left to the destructor, members would go in reverse order of declaration, form2
    // first. Resetting an empty pointer does nothing, so TearDown can repeat a Stop made by the
    // test.
    form1.reset();
    form2.reset();
    settings.reset();
}

void MainWindowTest::EndGeometryInterval()
{
    for (TForm* form : {static_cast<TForm*>(form1.get()), static_cast<TForm*>(form2.get())}) {
        if (!form)
            continue;
        // The search includes nested children. Running the calls directly spares the test a real
        // wait.
        for (CoalescedCall* call : form->findChildren<CoalescedCall*>())
            call->RunPending();
    }
}

QAction* MainWindowTest::MenuItem(const char* caption, const TForm1* window) const
{
    for (QAction* action : (window ? window : form1.get())->PopupMenu1()->actions()) {
        if (action->text() == QString::fromLatin1(caption))
            return action;
    }
    // This records the miss without ending the test; the caller goes on with a null pointer.
    ADD_FAILURE() << "no menu item " << caption;
    return nullptr;
}

TVantorControl* MainWindowTest::Strip(const std::string& name) const
{
    for (TVantorControl* strip : form1->Panel().Strips()) {
        if (strip->VolumeName() == name)
            return strip;
    }
    ADD_FAILURE() << "no strip " << name;
    return nullptr;
}

std::vector<std::string> MainWindowTest::LogLines() const
{
    std::vector<std::string> lines;
    if (!form2)
        return lines;
    // An empty log still gives one empty line, because split keeps empty parts.
    const QStringList text = form2->Memo1()->toPlainText().split('\n');
    for (const QString& line : text)
        lines.push_back(line.toStdString());
    return lines;
}

bool MainWindowTest::Logged(const std::string& line) const
{
    return CountLogged(line) > 0;
}

int MainWindowTest::CountLogged(const std::string& line) const
{
    const std::vector<std::string> lines = LogLines();
    // Lines must match as a whole; text found inside a longer line does not count.
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}
