#include "diag/MemoFont.h"

#include "platform/Fonts.h"

#include <QFontDatabase>

namespace {

constexpr char MemoFace[] = "System VIO";
constexpr int MemoPointSize = 12;
// "System VIO" 12 is a bitmap face of 12-pixel cells; a scalable
// monospaced face matches it at about 10 points.
constexpr int FallbackPointSize = 10;

}  // namespace

QFont MemoFont()
{
    if (std::optional<QFont> font = FindScreenFont(MemoFace, MemoPointSize))
        return *font;
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(FallbackPointSize);
    return fixed;
}
