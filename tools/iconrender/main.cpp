// Build-time renderer of the program's icon: draws the hand-written SVG into a square PNG of
// the asked size for the desktop's icon theme, so no rendered picture has to be kept in the
// repository. It refuses an SVG that does not load, is not square or draws nothing, rather
// than ship a blank icon.
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

constexpr std::string_view kUsage = "usage: mtl-iconrender SVG SIZE OUTPUT.png\n";

int fail(const QString& text)
{
    std::fprintf(stderr, "mtl-iconrender: %s\n", text.toLocal8Bit().constData());
    return 1;
}

bool drawsSomething(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs(kUsage.data(), stderr);
        return 2;
    }
    const QString svgPath = QString::fromLocal8Bit(argv[1]);
    const QString outputPath = QString::fromLocal8Bit(argv[3]);
    char* end = nullptr;
    const long asked = std::strtol(argv[2], &end, 10);
    if (*argv[2] == '\0' || *end != '\0' || asked < 1 || asked > 4096) {
        std::fputs(kUsage.data(), stderr);
        return 2;
    }

    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid()) return fail(QStringLiteral("cannot load %1").arg(svgPath));
    const QRectF box = renderer.viewBoxF();
    if (box.isEmpty() || box.width() != box.height())
        return fail(QStringLiteral("%1: the view box must be a square").arg(svgPath));

    const int size = static_cast<int>(asked);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(0, 0, size, size));
    }
    if (!drawsSomething(image)) return fail(QStringLiteral("%1 draws nothing").arg(svgPath));

    // Written through a temporary file, so a failed run leaves no half-written icon behind
    // for the next build to take as up to date.
    QSaveFile file(outputPath);
    if (!file.open(QIODevice::WriteOnly) || !image.convertToFormat(QImage::Format_ARGB32).save(&file, "PNG")
        || !file.commit())
        return fail(QStringLiteral("cannot write %1").arg(outputPath));
    return 0;
}
