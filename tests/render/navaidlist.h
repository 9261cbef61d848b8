#pragma once
// Picked navaids handed straight to the drawing, as the pick lists hold them.

#include "numtext/numtext.h"
#include "render/navaidplot.h"

#include <QList>
#include <vector>

struct NavaidList final : NavaidSource
{
    struct Entry
    {
        QString label, latText, lonText;
    };
    QList<Entry> entries;

    NavaidList() = default;
    NavaidList(std::initializer_list<Entry> list)
        : entries(list)
    {}

    int count() const override { return static_cast<int>(entries.size()); }
    QString label(int i) const override { return entries[i].label; }
    // Read from the texts as they stand at each drawing.
    std::span<const double> latitudes() const override { return numbers(m_lats, &Entry::latText); }
    std::span<const double> longitudes() const override { return numbers(m_lons, &Entry::lonText); }

private:
    std::span<const double> numbers(std::vector<double>& into, QString Entry::*text) const
    {
        into.clear();
        for (const Entry& entry : entries)
            into.push_back(leadingNumber(entry.*text));
        return into;
    }

    mutable std::vector<double> m_lats;
    mutable std::vector<double> m_lons;
};
