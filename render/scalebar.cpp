#include "render/scalebar.h"

#include "numtext/numtext.h"
#include "render/drawingsurface.h"
#include "shell/chartstate.h"

void drawScaleBar(DrawingSurface& surface)
{
    const ScaleMode mode = surface.scaleMode();
    const double fontSize = surface.fontSize();
    surface.setScaleMode(ScaleMode::Millimetre);

    chartState.chartFont.setPointSize(9);
    surface.setFont(chartState.chartFont);

    surface.setDrawWidth(5);
    surface.line(10, 10, 20, 10);
    surface.line(10, 9, 10, 11);
    surface.line(20, 9, 20, 11);
    surface.setDrawWidth(1);

    // Kilometres covered by 10 mm of the page, at 111.1 km a degree.
    const double pageHeightMm = surface.scaleHeight();
    const double km = 1111 * chartState.heightDeg / pageHeightMm;

    surface.setCurrentX(10);
    surface.setCurrentY(5);
    surface.print(patternText(km, u"####0.0"), false);
    surface.print(u" km", true);
    surface.setCurrentX(10);
    surface.setCurrentY(12);
    surface.print(patternText(km / KM_PER_NM, u"####0.0"), false);
    surface.print(u" NM", true);

    surface.setScaleMode(mode);
    surface.setFontSize(fontSize);
}
