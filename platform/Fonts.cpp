#include "platform/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPointer>

#include <charconv>
#include <vector>

namespace {

// The font the windows were designed with.
constexpr char DesignFace[] = "WarpSans Bold";
constexpr int DesignPointSize = 9;

// The desktop's menu font in the profile's form, with a face name that
// FindScreenFont finds: the family the font really resolved to (not an
// alias such as "Sans Serif"), plus " Bold" when it is bold.
std::string DesktopMenuFont(const std::string& fallback)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return fallback;
    const QFontInfo menu(QApplication::font("QMenu"));
    if (menu.pointSize() <= 0)
        return fallback;
    QString face = menu.family();
    if (menu.bold() && QFontDatabase::styles(face).contains(QStringLiteral("Bold")))
        face += QStringLiteral(" Bold");
    // Profile strings hold at most 255 characters.
    return (QString::number(menu.pointSize()) + u'.' + face).left(255).toStdString();
}

struct FaceAndSize {
    std::string face;
    int pointSize = 0;
};

// "<point size>.<face>": a positive decimal size, a ".", a non-empty face.
std::optional<FaceAndSize> ParseProfileFont(const std::string& value)
{
    const std::size_t dot = value.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == value.size())
        return std::nullopt;
    int pointSize = 0;
    const char* end = value.data() + dot;
    const auto [stop, error] = std::from_chars(value.data(), end, pointSize);
    if (error != std::errc() || stop != end || pointSize <= 0)
        return std::nullopt;
    return FaceAndSize{value.substr(dot + 1), pointSize};
}

// face is "<family>" or "<family> <style>" of one of the family's styles.
std::optional<QFont> MatchFamily(const QString& family, const QString& face, int pointSize)
{
    if (face == family)
        return QFont(family, pointSize);
    if (!face.startsWith(family + u' '))
        return std::nullopt;
    const QString style = face.mid(family.size() + 1);
    if (!QFontDatabase::styles(family).contains(style))
        return std::nullopt;
    return QFontDatabase::font(family, style, pointSize);
}

std::optional<QFont> SearchScreenFonts(const std::string& face, int pointSize)
{
    const QString wanted = QString::fromStdString(face);
    for (const QString& family : QFontDatabase::families()) {
        if (auto font = MatchFamily(family, wanted, pointSize))
            return font;
    }
    return std::nullopt;
}

struct FoundFont {
    std::string face;
    int pointSize;
    std::optional<QFont> font;
};

std::vector<FoundFont>& FoundFonts()
{
    static std::vector<FoundFont> fonts;
    return fonts;
}

void ForgetFoundFonts()
{
    FoundFonts().clear();
}

// Every strip asks for the same face, and a search walks the whole font
// list: answers are kept until the application's font list changes. Null
// without a GUI application, which has no font list to watch.
std::vector<FoundFont>* KeptFonts()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application)
        return nullptr;
    static QPointer<QGuiApplication> watched;
    if (watched != application) {
        ForgetFoundFonts();
        QObject::connect(application, &QGuiApplication::fontDatabaseChanged, application, &ForgetFoundFonts);
        watched = application;
    }
    return &FoundFonts();
}

}  // namespace

std::string QueryProfileString(const std::string& application, const std::string& key,
                               const std::string& fallback)
{
    if (application == "PM_SystemFonts" && key == "Menus")
        return DesktopMenuFont(fallback);
    return fallback;
}

std::optional<QFont> FindScreenFont(const std::string& face, int pointSize)
{
    if (face.empty() || pointSize <= 0)
        return std::nullopt;
    std::vector<FoundFont>* found = KeptFonts();
    if (!found)
        return SearchScreenFonts(face, pointSize);
    for (const FoundFont& entry : *found) {
        if (entry.face == face && entry.pointSize == pointSize)
            return entry.font;
    }
    found->push_back({face, pointSize, SearchScreenFonts(face, pointSize)});
    return found->back().font;
}

std::optional<QFont> FontFromProfileString(const std::string& value)
{
    const FaceAndSize chosen =
        ParseProfileFont(value).value_or(FaceAndSize{DesignFace, DesignPointSize});
    return FindScreenFont(chosen.face, chosen.pointSize);
}

std::optional<QFont> DesignFont()
{
    return FindScreenFont(DesignFace, DesignPointSize);
}

std::optional<QFont> MenuFont()
{
    return FontFromProfileString(QueryProfileString("PM_SystemFonts", "Menus", ""));
}

namespace {

// One step smaller, in the unit the font was given in; false once it is
// too small to read.
bool Shrunk(QFont& font)
{
    if (font.pointSizeF() > 0) {
        if (font.pointSizeF() <= 5)
            return false;
        font.setPointSizeF(font.pointSizeF() - 0.5);
    } else {
        if (font.pixelSize() <= 7)
            return false;
        font.setPixelSize(font.pixelSize() - 1);
    }
    return true;
}

}  // namespace

QFont FontToFit(QFont font, const QString& text, int width)
{
    while (QFontMetrics(font).horizontalAdvance(text) > width && Shrunk(font)) {
    }
    return font;
}
