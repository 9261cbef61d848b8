#pragma once
// Picked navaids handed straight to the drawing, as the pick lists hold them.

#include "render/navaidplot.h"

#include <QList>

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
    QString latText(int i) const override { return entries[i].latText; }
    QString lonText(int i) const override { return entries[i].lonText; }
};
