#pragma once
// The scale bar of the printed page: a 10 mm bar in the top-left corner of the
// printable area with the ground distance it stands for, in kilometres above
// it and in nautical miles below it.

class DrawingSurface;

// Kilometres to the nautical mile as the scale bar has always taken it.
inline constexpr double KM_PER_NM = 1.85;

// Draws on the printer surface in millimetres, with chartState's heightDeg and
// chartFont (set to 9 points); gives the surface back its scale mode and font
// size afterwards.
void drawScaleBar(DrawingSurface& printerSurface);
