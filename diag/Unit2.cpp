#include "diag/Unit2.h"

#include "diag/MemoFont.h"
#include "base/Text.h"
#include "platform/Application.h"
#include "platform/CoalescedCall.h"
#include "platform/Fonts.h"
#include "platform/Geometry.h"
#include "platform/ProgramError.h"
#include "platform/System.h"
#include "settings/FileAccess.h"
#include "settings/SettingsStore.h"
#include "settings/WindowSettings.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include <string_view>

namespace {

constexpr int DesignClientWidth = 568;
constexpr int DesignClientHeight = 400;
// A window dragged about moves many times a second; its place is written at
// most this often, and this soon after it stops.
constexpr int SettingsWriteInterval = 500;

// Every line of the view, each followed by CR LF; an empty view has no line.
constexpr std::string_view LineEnd = "\r\n";

QByteArray LogFileBytes(const QTextDocument& document)
{
    QByteArray bytes;
    if (document.isEmpty())
        return bytes;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        bytes += block.text().toUtf8() + QByteArray::fromRawData(LineEnd.data(), static_cast<qsizetype>(LineEnd.size()));
    return bytes;
}

}  // namespace

TForm2::TForm2(SettingsStore& settings) : settings_(settings)
{
    resize(DesignClientWidth, DesignClientHeight);
    CreateMemo();
    CreateMenu();
    settingsSave_ = new CoalescedCall(SettingsWriteInterval, [this] { SaveSettings(); }, this);
    Form2OnCreate();
}

void TForm2::CreateMemo()
{
    Memo1_ = new QPlainTextEdit(this);
    Memo1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Each line the program adds would stay on the undo stack for the whole
    // run, many times its own size: a card that comes and goes all day
    // would grow the mixer without bound.
    Memo1_->setUndoRedoEnabled(false);
    Memo1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1_->setFont(MemoFont());
    Memo1_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { ShowPopupMenu(Memo1_->viewport()->mapToGlobal(position)); });
    // A request from the keyboard comes to the log itself, before the
    // signal, which does not tell the keyboard from the mouse.
    Memo1_->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1_);
}

void TForm2::CreateMenu()
{
    PopupMenu1_ = new QMenu(this);
    if (std::optional<QFont> font = DesignFont())
        PopupMenu1_->setFont(*font);
    FreezePupMI_ = PopupMenu1_->addAction(tr("Freeze"));
    FreezePupMI_->setCheckable(true);
    PopupMenu1_->addSeparator();
    SavePuMI_ = PopupMenu1_->addAction(tr("Save to file"));
    PopupMenu1_->addSeparator();
    ClosePupMI_ = PopupMenu1_->addAction(tr("Close"));
    connect(FreezePupMI_, &QAction::triggered, this, &TForm2::FreezePupMIOnClick);
    connect(SavePuMI_, &QAction::triggered, this, &TForm2::SavePuMIOnClick);
    connect(ClosePupMI_, &QAction::triggered, this, &TForm2::ClosePupMIOnClick);
}

void TForm2::Form2OnCreate()
{
    hide();
    Freeze_ = false;
    setWindowTitle(tr("Korbello debug window"));
    RestorePosition();
}

// POSY is the distance of the window's lower edge from the screen's; the
// values are used as stored, on the screen or not.
void TForm2::RestorePosition()
{
    const ScreenPoint centred{(ScreenWidth() - OuterWidth()) / 2, (ScreenHeight() - OuterHeight()) / 2};
    const ScreenPoint place = ReadDebugWindowPlace(settings_.Values(), centred);
    SetLeft(place.x);
    SetBottom(place.y);
}

void TForm2::AddLine(const std::string& text)
{
    if (Freeze_)
        return;
    pendingBytes_ += CutText(text);
    pendingBytes_ += LineEnd;
    if (isVisible())
        AppendPendingLines();
}

void TForm2::AppendPendingLines() const
{
    if (pendingBytes_.empty())
        return;
    QString lines = QString::fromStdString(pendingBytes_);
    lines.chop(static_cast<qsizetype>(LineEnd.size()));
    lines.replace(QString::fromLatin1(LineEnd.data(), static_cast<qsizetype>(LineEnd.size())), QStringLiteral("\n"));
    pendingBytes_.clear();
    pendingBytes_.shrink_to_fit();
    // The view follows new lines downwards but not sideways: a cursor left
    // at the end of a long line would scroll the start of all others away.
    QScrollBar* across = Memo1_->horizontalScrollBar();
    const int column = across->value();
    const bool following = Memo1_->textCursor().block() == Memo1_->document()->lastBlock();
    SuspendDrawing(Memo1_);
    Memo1_->appendPlainText(lines);
    if (following)
        Memo1_->setTextCursor(QTextCursor(Memo1_->document()->lastBlock()));
    across->setValue(column);
    ResumeDrawing(Memo1_);
}

void TForm2::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    AppendPendingLines();
}

// The log goes through the settings file's writer: a save that fails (full
// disk) leaves the previous log whole, a write-protected log stays as it is,
// and a log in a directory that refuses a temporary file is rewritten in
// place, which the handler hears of.
void TForm2::SaveLog()
{
    const QByteArray bytes =
        LogFileBytes(*Memo1_->document()) + QByteArray::fromRawData(pendingBytes_.data(), static_cast<qsizetype>(pendingBytes_.size()));
    std::string reason;
    const WriteResult result =
        WriteWholeFile(DebugLogFileName, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), &reason);
    if (result == WriteResult::Failed)
        throw ProgramError("Cannot save the debug log: " + reason);
    if (result == WriteResult::WrittenInPlace && onInPlaceWrite_)
        onInPlaceWrite_(DebugLogFileName, reason);
}

bool TForm2::Freeze() const
{
    return Freeze_;
}

void TForm2::SetFreeze(bool freeze)
{
    Freeze_ = freeze;
    FreezePupMI_->setChecked(freeze);
}

QPlainTextEdit* TForm2::Memo1() const
{
    AppendPendingLines();
    return Memo1_;
}

QMenu* TForm2::PopupMenu1() const
{
    return PopupMenu1_;
}

void TForm2::SetOnSettingsError(SettingsErrorEvent handler)
{
    onSettingsError_ = std::move(handler);
}

void TForm2::SetOnInPlaceWrite(InPlaceWriteEvent handler)
{
    onInPlaceWrite_ = std::move(handler);
}

void TForm2::ShowPopupMenu(const QPoint& position, bool fromKeyboard)
{
    OpenPopupMenu(PopupMenu1_, position, fromKeyboard);
}

bool TForm2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Memo1_ && event->type() == QEvent::ContextMenu) {
        const auto* request = static_cast<QContextMenuEvent*>(event);
        if (request->reason() == QContextMenuEvent::Keyboard) {
            ShowPopupMenu(request->globalPos(), true);
            return true;
        }
    }
    return TForm::eventFilter(watched, event);
}

void TForm2::FreezePupMIOnClick()
{
    SetFreeze(!Freeze_);
}

// Qt's menus are not exception safe, so the failure is handed to the
// program's exception handler here instead of unwinding through the menu.
void TForm2::SavePuMIOnClick()
{
    try {
        SaveLog();
    } catch (const std::exception& error) {
        if (TApplication* application = TApplication::Instance())
            application->RaiseException(this, error);
    }
}

void TForm2::ClosePupMIOnClick()
{
    close();
}

void TForm2::FormOnMove()
{
    Form2OnMove();
}

void TForm2::Form2OnMove()
{
    const ScreenPoint place{Left(), Bottom()};
    if (!OnScreen(place, {ScreenWidth(), ScreenHeight()}))
        return;
    StoreDebugWindowPlace(settings_.Values(), place);
    if (settings_.Unsaved())
        settingsSave_->Request();
}

void TForm2::SaveSettings()
{
    std::string reason;
    if (!settings_.Save(&reason) && onSettingsError_)
        onSettingsError_(reason);
    if (!settings_.InPlaceReason().empty() && onInPlaceWrite_)
        onInPlaceWrite_(SettingsFileName, settings_.InPlaceReason());
}

void TForm2::FormOnClose(CloseAction& action)
{
    Form2OnClose(action);
}

void TForm2::Form2OnClose(CloseAction& action)
{
    action = CloseAction::Hide;
}
