#pragma once
// What the pick lists' row of the option window and the window sizes keep
// among our own settings in kartovo.ini: the row's "Load" and "save" boxes,
// and the sizes of the Draw Box (where the user gave it one) and of the
// pick-list windows, which follow the window positions' row.
//
// The values are texts by "Section/key", as kartovo.ini holds them:
// Option/pickListsLoad, Option/pickListsSave, and width and height in twips
// of the client area under DrawBox, AirportList, VorList and NdbList.

#include <QMap>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// A window's client size in twips.
struct SizeTwips
{
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const SizeTwips&) const = default;
};

struct ListSettings
{
    // The pick lists' boxes, 0 clear, 1 ticked, 2 grey; ticked at the first
    // run.
    std::int16_t loadFlag = 1;
    std::int16_t saveFlag = 1;
    // Whether the boxes were read from a file rather than given their
    // first-run values.
    bool flagsStored = false;
    // The Draw Box's size, where the user gave it one.
    std::optional<SizeTwips> drawBox;
    // The pick-list windows' sizes: airport, VOR, NDB.
    std::array<std::optional<SizeTwips>, 3> pickListWindows;

    bool operator==(const ListSettings&) const = default;
};

// The values found among `values`; one missing or out of its range keeps
// its first-run value (a size: none).
ListSettings readListSettings(const QMap<QString, QString>& values);

// Puts the values among `values`; a size that is none is written empty
// where `values` held one, and left out where it held none.
void writeListSettings(QMap<QString, QString>& values, const ListSettings& settings);
