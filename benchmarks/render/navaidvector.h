#pragma once
// Navaids handed straight to the drawing in the render benchmarks: each
// entry's label and coordinate texts, and the numbers the picked lists keep
// for them, worked out once so that the drawing is timed alone.

#include "numtext/numtext.h"
#include "render/navaidplot.h"

#include <QString>
#include <array>
#include <span>
#include <vector>

struct NavaidVector final : NavaidSource
{
    std::vector<std::array<QString, 3>> entries;
    // leadingNumber of the coordinate texts, filled by numbered().
    std::vector<double> lats, lons;
    int count() const override { return static_cast<int>(entries.size()); }
    QString label(int i) const override { return entries[i][0]; }
    std::span<const double> latitudes() const override { return lats; }
    std::span<const double> longitudes() const override { return lons; }
    void numbered()
    {
        lats.clear();
        lons.clear();
        for (const auto& entry : entries) {
            lats.push_back(leadingNumber(entry[1]));
            lons.push_back(leadingNumber(entry[2]));
        }
    }
};
