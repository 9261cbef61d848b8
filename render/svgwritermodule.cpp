// The module behind makeSvgWriter (render/svgwriter.h): the only code of the
// program that links the SVG library.

#include "render/svgwriter.h"

#include <QRect>
#include <QSvgGenerator>

extern "C" Q_DECL_EXPORT QPaintDevice* kartovo_make_svg_writer(QIODevice* output, int resolution,
                                                               int width, int height,
                                                               const QString* title)
{
    static_assert(std::is_same_v<MakeSvgWriterFn, decltype(&kartovo_make_svg_writer)>);
    auto* svg = new QSvgGenerator;
    svg->setOutputDevice(output);
    svg->setResolution(resolution);
    svg->setSize(QSize(width, height));
    svg->setViewBox(QRect(0, 0, width, height));
    svg->setTitle(*title);
    return svg;
}
