#pragma once
// The SVG writer the chart is saved with. It lives in a module of its own,
// libkartovo-svg.so beside the program, loaded at the first SVG save: the
// program's start does not load and relocate the SVG library that most runs
// never use. Like the navigation-math library, the module is taken from the
// program's own directory only.

#include <QSize>
#include <QString>
#include <memory>

class QIODevice;
class QPaintDevice;

// A paint device writing an SVG drawing of `size` pixels at `resolution`
// dots per inch (its view box the same) with `title` into `output`; nothing,
// with the reason in `failure`, when the module cannot be loaded.
std::unique_ptr<QPaintDevice> makeSvgWriter(QIODevice& output, int resolution, QSize size,
                                            const QString& title, QString& failure);

// The full path the module is loaded from.
QString svgWriterModulePath();

namespace svgwriter_testing {
// Looks for the module in `directory` (empty: the program's directory again)
// and forgets the one loaded.
void setDirectory(const QString& directory);
} // namespace svgwriter_testing

// The module's one routine, as the program looks it up.
#define KARTOVO_SVG_WRITER_ROUTINE "kartovo_make_svg_writer"
using MakeSvgWriterFn = QPaintDevice* (*)(QIODevice* output, int resolution, int width, int height,
                                          const QString* title);
