// Built against the widget-free libraries only, never against the windows.
// As it stands it includes a header of each of them and links every object
// file of them: they compile and link without a window. With
// KARTOVO_INCLUDE_WINDOW it also includes a window's header, which must not
// compile there (tests/layers/CMakeLists.txt). With KARTOVO_RENDER_CHART_ONLY
// it is the drawing's probe: its headers alone, linked with its own library.

#include "render/chartdrawing.h"
#include "render/chartframe.h"
#include "render/chartsettings.h"
#include "render/drawingsurface.h"
#include "render/edgesegment.h"
#include "render/edgevalues.h"
#include "render/graticule.h"
#include "render/labelplacer.h"
#include "render/navaidplot.h"
#include "render/navmathlibrary.h"
#include "render/paintersurface.h"
#include "render/projectiontable.h"
#include "render/scalebar.h"

#ifndef KARTOVO_RENDER_CHART_ONLY
#include "entry/originentry.h"
#include "entry/rangeunits.h"
#include "navdata/importreport.h"
#include "navdata/labelfinder.h"
#include "navdata/recordfields.h"
#include "navdata/recordimport.h"
#include "navdata/recordtext.h"
#include "numtext/numtext.h"
#include "settings/settingsfile.h"
#include "settings/settingsrecord.h"
#include "shell/chartstate.h"
#include "shell/datafolder.h"
#endif

#ifdef KARTOVO_INCLUDE_WINDOW
#include "entry/setting.h"
#endif

int main()
{
    return 0;
}
