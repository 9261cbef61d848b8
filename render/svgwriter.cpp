#include "render/svgwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QPaintDevice>

namespace {

QString overrideDirectory;
// Loaded once and kept to the end of the program: the devices it made run
// its code until they are gone.
MakeSvgWriterFn make = nullptr;

} // namespace

QString svgWriterModulePath()
{
    const QString directory =
        overrideDirectory.isEmpty() ? QCoreApplication::applicationDirPath() : overrideDirectory;
    // An absolute file name: QLibrary looks in that directory only.
    return QDir(directory).absoluteFilePath(QStringLiteral("libkartovo-svg.so"));
}

std::unique_ptr<QPaintDevice> makeSvgWriter(QIODevice& output, int resolution, QSize size,
                                            const QString& title, QString& failure)
{
    if (!make) {
        QLibrary module(svgWriterModulePath());
        if (!module.load()) {
            // The loader's text names the file and what is wrong with it.
            failure =
                QStringLiteral("the SVG writer could not be loaded (%1)").arg(module.errorString());
            return nullptr;
        }
        make = reinterpret_cast<MakeSvgWriterFn>(module.resolve(KARTOVO_SVG_WRITER_ROUTINE));
        if (!make) {
            failure = QStringLiteral("the SVG writer %1 lacks its routine %2")
                          .arg(QDir::toNativeSeparators(module.fileName()),
                               QLatin1String(KARTOVO_SVG_WRITER_ROUTINE));
            return nullptr;
        }
    }
    return std::unique_ptr<QPaintDevice>(
        make(&output, resolution, size.width(), size.height(), &title));
}

void svgwriter_testing::setDirectory(const QString& directory)
{
    overrideDirectory = directory;
    make = nullptr;
}
