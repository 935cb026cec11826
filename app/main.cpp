// Korbello: a desktop audio mixer for Linux sound cards.

#include "app/CommandLine.h"
#include "diag/Unit2.h"
#include "diag/Unit4.h"
#include "platform/Application.h"
#include "platform/SingleInstance.h"
#include "platform/Translations.h"
#include "platform/WindowSystem.h"
#include "settings/FileAccess.h"
#include "settings/IniFile.h"
#include "settings/SettingsStore.h"
#include "ui/Unit1.h"
#include "uniaud/AlsaBackend.h"
#include "uniaud/Backend.h"

#include <QLocale>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>

int main(int argc, char** argv)
{
    if (const auto status = AnswerPrintingOption(argc, argv, std::cout))
        return *status;
    PreferX11UnderWayland();
    if (X11DisplayMissing()) {
        std::cerr << "korbello: no X display: set DISPLAY or start it from the desktop\n";
        return 1;
    }
    TApplication application(argc, argv);
    // A second window on the same settings and card would undo the first
    // one's work: the running one comes forward instead, its files untouched.
    const char* device = std::getenv("KORBELLO_CTL");
    SingleInstance instance(MixerInstanceKey(SettingsFileName, device ? device : ""));
    if (!instance.Owned() && instance.AskOwnerToRaise())
        return 0;
    // Before the first window: its texts are looked up as it is made.
    InstallTranslations(application, QLocale::system(), TranslationDirs());
    // The program ends when the main window closes, whatever else is open.
    application.setQuitOnLastWindowClosed(false);
    uniaud::InstallBackend(uniaud::MakeAlsaBackend());
    // Copies that runs killed while writing left beside the files.
    RemoveLeftoverTemporaries(SettingsFileName);
    RemoveLeftoverTemporaries(DebugLogFileName);

    // One store for every window, the one copy of the file in this run.
    SettingsStore settings(SettingsFileName, FileAccess::Disk());
    auto form1 = std::make_unique<TForm1>(settings);
    application.SetMainForm(form1.get());
    instance.SetOnRaise([main = form1.get()] { main->BringForward(); });
    auto form2 = std::make_unique<TForm2>(settings);
    form1->SetDebugWindow(form2.get());
    form2->SetOnSettingsError(std::bind_front(&TForm1::SettingsNotSaved, form1.get()));
    form2->SetOnInPlaceWrite(std::bind_front(&TForm1::WarnInPlaceWrite, form1.get()));
    uniaud::SetAlsaErrorSink(std::bind_front(&TForm1::AlsaMessage, form1.get()));
    // The about dialog is made once the main window is on the screen: its
    // notebook, memos and standard OK glyph (which loads Qt's image-format
    // plugins) were a tenth of the time to the first picture.
    std::unique_ptr<TAboutDlg> aboutDlg;
    form1->AfterFirstPaint([&aboutDlg, main = form1.get()] {
        aboutDlg = std::make_unique<TAboutDlg>([main](const std::string& tag, std::vector<std::string>& lines) {
            main->ClearAboutTextLines();
            main->ReadCommentBlock(tag);
            lines = main->AboutTextLines();
        });
        main->SetAboutDialog(aboutDlg.get());
    });

    form1->show();
    // A question during set-up may already have ended the program, and a
    // quit before the event loop runs would be lost.
    const int result = form1->isVisible() ? application.exec() : 0;

    // The main window logs while it is destroyed, so the debug window goes last.
    aboutDlg.reset();
    form1.reset();
    uniaud::SetAlsaErrorSink(nullptr);
    form2.reset();
    uniaud::InstallBackend(nullptr);
    return result;
}
