#pragma once
// The base map layer: sea coasts and lake shores as solid lines, national
// borders as dashed lines, one DrawWidth unit wide in dark colours, drawn
// under everything else of the chart. Every vertex is projected about the
// chart origin as the graticule's grid points are; lines are clipped at the
// frame's edge (a line that leaves the frame and comes back is two pieces) and
// cut where a vertex lies as far from the origin as the graticule leaves out
// (FAR_SIDE_DEG), so that nothing is drawn across the chart from the far side
// of the earth.

#include "render/basemapdata.h"
#include "render/chartframe.h"

#include <QRgb>
#include <vector>

class DrawingSurface;

// Coasts and shores: a dark blue (luminance 28 %); borders: a dark plum (25 %).
inline constexpr QRgb BASE_MAP_SHORE_RGB = 0xff1f4e79;
inline constexpr QRgb BASE_MAP_BORDER_RGB = 0xff6b2e5f;

// The resolution a frame is drawn at: coarse for charts over 45 degrees
// across, medium over 15 degrees, fine below.
BaseMapResolution baseMapResolution(const ChartFrame& frame);

// The tiles that come within marginDeg of the frame of a chart about
// (originLat, originLon), in tile order.
std::vector<int> baseMapTiles(const ChartFrame& frame, double originLat, double originLon,
                              double marginDeg);

// Draws the base map of `data` for the frame at the frame's resolution, on a
// surface whose user scale shows the frame. Leaves the surface's style, width
// and colour as they were.
void drawBaseMap(DrawingSurface& surface, const ChartFrame& frame, double originLat,
                 double originLon, const BaseMapData& data);
