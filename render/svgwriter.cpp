/*
 * Loads the SVG module when a writer is first asked for and makes paint devices through the
 * routine looked up in it. The routine's address is kept in `make`, so later calls skip the
 * loading. A failed load or lookup leaves `make` null, and the next call tries again from the
 * start.
 */
#include "render/svgwriter.h"

#include "render/libraryfile.h"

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
    return programLibraryPath(overrideDirectory, QStringLiteral("libkartovo-svg.so"));
}

std::unique_ptr<QPaintDevice> makeSvgWriter(QIODevice& output, int resolution, QSize size,
                                            const QString& title, QString& failure)
{
    if (!make) {
        const QString path = svgWriterModulePath();
        QString reason = damagedLibraryReason(path);
        // Going out of scope does not unload a QLibrary, so the routine stays callable after this
        // block. A reason found by the damage check skips load(), which would already run the
        // file's initialisers.
        QLibrary module(path);
        if (reason.isEmpty() && !module.load())
            reason = loadFailureReason(path, module);
        if (!reason.isEmpty()) {
            failure = QStringLiteral("the SVG writer could not be loaded (%1: %2)")
                          .arg(QDir::toNativeSeparators(path), reason);
            return nullptr;
        }
        make = reinterpret_cast<MakeSvgWriterFn>(module.resolve(KARTOVO_SVG_WRITER_ROUTINE));
        if (!make) {
            failure =
                QStringLiteral("the SVG writer %1 lacks its routine %2")
                    .arg(QDir::toNativeSeparators(path), QLatin1String(KARTOVO_SVG_WRITER_ROUTINE));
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
