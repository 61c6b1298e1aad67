// SPDX-License-Identifier: MIT
// Loads every picture compiled into zorvane_assets with QSvgRenderer and renders it once.
// A picture fails when it is missing, does not parse, has the wrong size (the windows place
// them by fixed coordinates), renders to nothing, or makes the renderer complain, which is
// how it reports SVG features it leaves out.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QSvgRenderer>
#include <cstdio>

namespace {

struct Picture
{
    const char* name;
    QSize size;
};

constexpr QSize StepButtonSize{95, 42};
constexpr QSize ToolbarSize{20, 20};

const Picture Pictures[] = {
    {"secret1.svg", StepButtonSize},
    {"secret2.svg", StepButtonSize},
    {"carrier1.svg", StepButtonSize},
    {"carrier2.svg", StepButtonSize},
    {"hide1.svg", StepButtonSize},
    {"hide2.svg", StepButtonSize},
    {"unhide1.svg", StepButtonSize},
    {"unhide2.svg", StepButtonSize},
    {"yes.svg", {7, 13}},
    {"no.svg", {7, 13}},
    {"toolbar-hide.svg", ToolbarSize},
    {"toolbar-unhide.svg", ToolbarSize},
    {"toolbar-back.svg", ToolbarSize},
    {"toolbar-next.svg", ToolbarSize},
    {"background.svg", {311, 326}},
    {"zorvane.svg", {64, 64}},
    {"about.svg", {341, 202}},
};

// Messages the renderer logs while one picture is loaded and drawn.
QStringList rendererMessages;

void collectMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    rendererMessages << message;
}

[[nodiscard]] bool hasVisiblePixel(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                return true;
            }
        }
    }
    return false;
}

// Returns an empty text when the picture is fine, else what is wrong with it.
[[nodiscard]] QString checkPicture(const Picture& picture)
{
    const QString path = QStringLiteral(":/pictures/") + QString::fromLatin1(picture.name);
    rendererMessages.clear();
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return QStringLiteral("cannot be loaded");
    }
    if (renderer.defaultSize() != picture.size) {
        return QStringLiteral("is %1 x %2, expected %3 x %4")
            .arg(renderer.defaultSize().width())
            .arg(renderer.defaultSize().height())
            .arg(picture.size.width())
            .arg(picture.size.height());
    }
    // Twice the size, as on a high-density screen.
    QImage image(picture.size * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    if (!hasVisiblePixel(image)) {
        return QStringLiteral("renders to nothing");
    }
    if (!rendererMessages.isEmpty()) {
        return QStringLiteral("renderer says: ") + rendererMessages.join(QStringLiteral("; "));
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    // Runs without a display, also when started by hand.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);

    int failures = 0;
    for (const Picture& picture : Pictures) {
        const QtMessageHandler previous = qInstallMessageHandler(collectMessage);
        const QString problem = checkPicture(picture);
        qInstallMessageHandler(previous);
        if (problem.isEmpty()) {
            std::printf("ok      %s\n", picture.name);
            continue;
        }
        ++failures;
        std::printf("FAILED  %s %s\n", picture.name, qPrintable(problem));
    }
    return failures == 0 ? 0 : 1;
}
