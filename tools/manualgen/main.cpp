// Renders the manual's text source into the 16 page pictures of the manual
// viewer, 1.bmp to 16.bmp. Fails, naming the page, when a page's text does
// not fit, so that an edit can never cut a page short unnoticed.
// Usage: quibbler_manualgen <manual.txt> <output folder>

#include "ManualSource.h"
#include "PageRenderer.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>

#include <cstdio>
#include <vector>

namespace {

// The viewer loads exactly this many pages.
constexpr int kPageCount = 16;

void report(const QString& message)
{
    std::fprintf(stderr, "quibbler_manualgen: %s\n", qPrintable(message));
}

// The pages are laid out for Arial's metrics; another face would silently
// change every line break.
bool haveArialMetrics()
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    const QString family = QFontInfo(font).family();
    if (family == QStringLiteral("Liberation Sans") || family == QStringLiteral("Arial"))
        return true;
    report(QStringLiteral("neither \"Liberation Sans\" nor \"Arial\" is installed (got \"%1\")").arg(family));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        report(QStringLiteral("usage: quibbler_manualgen <manual.txt> <output folder>"));
        return 2;
    }
    const QString sourcePath = QString::fromLocal8Bit(argv[1]);
    const QString outputDir = QString::fromLocal8Bit(argv[2]);
    if (!haveArialMetrics())
        return 1;

    QFile file(sourcePath);
    if (!file.open(QIODevice::ReadOnly)) {
        report(QStringLiteral("cannot read %1: %2").arg(sourcePath, file.errorString()));
        return 1;
    }
    const manualgen::ParseResult parsed = manualgen::parseManual(QString::fromUtf8(file.readAll()));
    if (!parsed.error.isEmpty()) {
        report(QStringLiteral("%1, %2").arg(sourcePath, parsed.error));
        return 1;
    }
    const int count = static_cast<int>(parsed.pages.size());
    if (count != kPageCount) {
        report(QStringLiteral("%1 has %2 pages; the manual viewer shows exactly %3")
                   .arg(sourcePath)
                   .arg(count)
                   .arg(kPageCount));
        return 1;
    }

    // Render every page before writing any, so that a failed run leaves the
    // previous pages whole and reports every page that does not fit.
    std::vector<QImage> images;
    bool failed = false;
    for (int n = 1; n <= count; ++n) {
        manualgen::RenderedPage page = manualgen::renderPage(parsed.pages[n - 1], n, count);
        if (!page.error.isEmpty()) {
            report(page.error);
            failed = true;
        }
        images.push_back(page.image);
    }
    if (failed)
        return 1;

    if (!QDir().mkpath(outputDir)) {
        report(QStringLiteral("cannot create %1").arg(outputDir));
        return 1;
    }
    for (int n = 1; n <= count; ++n) {
        const QString path = QDir(outputDir).filePath(QStringLiteral("%1.bmp").arg(n));
        if (!images[n - 1].save(path, "BMP")) {
            report(QStringLiteral("cannot write %1").arg(path));
            return 1;
        }
    }
    return 0;
}
