#include "diag/Unit4.h"

#include "diag/MemoFont.h"
#include "diag/ProductPicture.h"
#include "korbello/Version.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/Geometry.h"
#include "platform/System.h"

#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The dialog's design, in the program's convention: a child's left and
// bottom edges measured from its parent's left and lower edges.
struct DesignRect {
    int left;
    int bottom;
    int width;
    int height;
};

constexpr QSize DesignClient(429, 350);
constexpr DesignRect NotebookDesign{5, 50, 419, 291};
constexpr int OkButtonBottom = 8;
constexpr int OkButtonMinimumWidth = 90;

// The product page's items are placed by their lower edges within a page of
// this size (10 pixels around the picture and the comment); they keep their
// distance to the page's top-left corner, the comment to all four edges.
constexpr QSize ProductPageDesign(389, 207);
constexpr DesignRect ProgramIconDesign{10, 96, 96, 101};
constexpr QPoint ProductNameDesign(115, 177);
constexpr QPoint VersionDesign(115, 152);
constexpr QPoint CopyrightDesign(10, 69);
constexpr DesignRect CommentDesign{10, 7, 369, 56};

constexpr int TextPageCount = 2;

// Distances of a design rectangle to the four edges of its parent.
QMargins EdgeDistances(QSize parent, const DesignRect& rect)
{
    return QMargins(rect.left, parent.height() - rect.bottom - rect.height, parent.width() - rect.left - rect.width,
                    rect.bottom);
}

// A label sized to its text, fixed to the page's top-left corner at the
// place its design's lower edge gives.
void PlaceLabel(QLabel* label, QPoint leftBottom)
{
    label->adjustSize();
    label->move(leftBottom.x(), ProductPageDesign.height() - leftBottom.y() - label->height());
}

QRect Inside(QSize parent, const QMargins& distances)
{
    return QRect(QPoint(0, 0), parent).marginsRemoved(distances);
}

}  // namespace

TAboutDlg::TAboutDlg(CommentBlockReader readCommentBlock)
{
    // A fixed dialog border with the system menu only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("About Korbello"));
    setWindowIcon(QIcon(DrawProductPicture()));
    if (std::optional<QFont> font = DesignFont())
        setFont(*font);
    SetHideOnClose(true);
    CreateComponents();
    setFixedSize(DesignClient);
    FormOnResize();
    SetLeft((ScreenWidth() - OuterWidth()) / 2);
    SetTop((ScreenHeight() - OuterHeight()) / 2);
    AboutDlgOnCreate(readCommentBlock);
    connect(AboutNB_, &QTabWidget::currentChanged, this, &TAboutDlg::AboutNBOnPageChanged);
}

void TAboutDlg::CreateComponents()
{
    AboutNB_ = new QTabWidget(this);
    CreateProductPage();
    Memo1_ = CreateTextPage(tr("History"));
    Memo2_ = CreateTextPage(tr("ToDo"));

    OkButton_ = new QPushButton(tr("&Ok"), this);
    OkButton_->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    OkButton_->setDefault(true);
    OkButton_->setToolTip(tr("Click here to accept"));
    OkButton_->resize(std::max(OkButton_->sizeHint().width(), OkButtonMinimumWidth), OkButton_->sizeHint().height());
    connect(OkButton_, &QPushButton::clicked, this, &TAboutDlg::OkButtonOnClick);
}

void TAboutDlg::CreateProductPage()
{
    auto* page = new QWidget;
    AboutNB_->addTab(page, tr("Product"));
    Panel1_ = new QFrame(page);
    Panel1_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1_->setAutoFillBackground(true);
    QPalette palette = Panel1_->palette();
    palette.setColor(QPalette::Window, ToQColor(DialogBackgroundColor));
    Panel1_->setPalette(palette);
    Panel1_->installEventFilter(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1_);

    ProgramIcon1_ = new QLabel(Panel1_);
    ProgramIcon1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ProgramIcon1_->setPixmap(DrawProductPicture());
    ProgramIcon1_->setGeometry(Inside(ProductPageDesign, EdgeDistances(ProductPageDesign, ProgramIconDesign)));

    ProductName_ = new QLabel(Panel1_);
    QFont nameFont = ProductName_->font();
    nameFont.setBold(true);
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.6);
    ProductName_->setFont(nameFont);
    Version_ = new QLabel(Panel1_);
    Copyright_ = new QLabel(Panel1_);
    Comment_ = new QLabel(Panel1_);
    Comment_->setWordWrap(true);
    Comment_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QPlainTextEdit* TAboutDlg::CreateTextPage(const QString& title)
{
    auto* page = new QWidget;
    AboutNB_->addTab(page, title);
    auto* memo = new QPlainTextEdit(page);
    memo->setReadOnly(true);
    // Lines wrap at the page's edge, whatever its size and the font's: none
    // is cut, and only a text longer than the page needs a scroll bar.
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo->setFont(MemoFont());
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memo);
    return memo;
}

void TAboutDlg::AboutDlgOnCreate(const CommentBlockReader& readCommentBlock)
{
    ProductName_->setText("Korbello");
    Version_->setText(ProgramVersion);
    Copyright_->setText(tr("(c) 2026 The Korbello developers"));
    Comment_->setText(tr("An audio mixer for Linux with ALSA"));
    PlaceLabel(ProductName_, ProductNameDesign);
    PlaceLabel(Version_, VersionDesign);
    PlaceLabel(Copyright_, CopyrightDesign);
    LayOutProductPage();

    TakeDesignSize();
    WideWidth_ = 720;
    WideHeight_ = 600;

    AboutNB_->setCurrentIndex(0);
    FillMemo(Memo1_, readCommentBlock, "Change");
    FillMemo(Memo2_, readCommentBlock, "ToDo");
}

void TAboutDlg::FillMemo(QPlainTextEdit* memo, const CommentBlockReader& readCommentBlock, const std::string& tag)
{
    std::vector<std::string> lines;
    if (readCommentBlock)
        readCommentBlock(tag, lines);
    SuspendDrawing(memo);
    for (const std::string& line : lines)
        memo->appendPlainText(QString::fromStdString(line));
    memo->moveCursor(QTextCursor::Start);
    ResumeDrawing(memo);
}

// The notebook keeps its distance to all four edges, the OK button stays
// centred at its distance to the lower edge.
void TAboutDlg::FormOnResize()
{
    const QSize client = size();
    AboutNB_->setGeometry(Inside(client, EdgeDistances(DesignClient, NotebookDesign)));
    OkButton_->move((client.width() - OkButton_->width()) / 2, client.height() - OkButtonBottom - OkButton_->height());
}

// The design size is the design's client area in the dialog's frame. The
// frame the window system draws is only known once the dialog is shown, and
// may still change while it is: the size is taken again wherever it is used.
void TAboutDlg::TakeDesignSize()
{
    const QMargins frame = FrameMargins();
    DesignWidth_ = DesignClient.width() + frame.left() + frame.right();
    DesignHeight_ = DesignClient.height() + frame.top() + frame.bottom();
}

void TAboutDlg::LayOutProductPage()
{
    Comment_->setGeometry(Inside(Panel1_->size(), EdgeDistances(ProductPageDesign, CommentDesign)));
}

bool TAboutDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel1_ && event->type() == QEvent::Resize)
        LayOutProductPage();
    return TForm::eventFilter(watched, event);
}

// Return and Enter press the default button and Escape closes, as in any
// dialog.
void TAboutDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        OkButton_->click();
        return;
    }
    TForm::keyPressEvent(event);
}

void TAboutDlg::SetDialogSize(int outerWidth, int outerHeight)
{
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    SetOuterSize(outerWidth, outerHeight);
    setFixedSize(size());
    FormOnResize();
    // The dialog grows to the right and downwards; on a small screen the
    // wide size would push its lower part off the screen.
    KeepOnScreen();
}

void TAboutDlg::AboutNBOnPageChanged()
{
    const int page = AboutNB_->currentIndex();
    if (page >= 1 && page <= TextPageCount) {
        SetDialogSize(WideWidth_, WideHeight_);
    } else {
        TakeDesignSize();
        SetDialogSize(DesignWidth_, DesignHeight_);
    }
}

void TAboutDlg::OkButtonOnClick()
{
    close();
}

QTabWidget* TAboutDlg::AboutNB() const
{
    return AboutNB_;
}

QPlainTextEdit* TAboutDlg::Memo1() const
{
    return Memo1_;
}

QPlainTextEdit* TAboutDlg::Memo2() const
{
    return Memo2_;
}

QPushButton* TAboutDlg::OkButton() const
{
    return OkButton_;
}
