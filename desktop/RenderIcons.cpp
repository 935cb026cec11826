// Renders the product picture, with the program's own drawing code, as the
// menu icons of the hicolor theme:
//   render-icons <output dir> <size>...
// writes <output dir>/<size>x<size>/apps/korbello.png for every size.

#include "diag/ProductPicture.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

// Icons are square; the picture is a little taller than wide, so it fills
// the height and stands centred.
QImage RenderIcon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    const QSize picture = ProductPictureSize();
    const qreal scale = qreal(size) / qMax(picture.width(), picture.height());
    QPainter painter(&icon);
    painter.translate((size - picture.width() * scale) / 2, (size - picture.height() * scale) / 2);
    painter.scale(scale, scale);
    PaintProductPicture(painter);
    return icon;
}

bool WriteIcon(const QString& outputDir, int size)
{
    const QString dir = QStringLiteral("%1/%2x%2/apps").arg(outputDir).arg(size);
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "render-icons: cannot create %s\n", qPrintable(dir));
        return false;
    }
    const QString file = dir + QStringLiteral("/korbello.png");
    if (!RenderIcon(size).save(file, "PNG")) {
        std::fprintf(stderr, "render-icons: cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: render-icons <output dir> <size>...\n");
        return EXIT_FAILURE;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0 || size > 1024) {
            std::fprintf(stderr, "render-icons: not an icon size: %s\n", argv[i]);
            return EXIT_FAILURE;
        }
        if (!WriteIcon(QString::fromLocal8Bit(argv[1]), size))
            return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
