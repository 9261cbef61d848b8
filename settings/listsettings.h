#pragma once
// What the pick lists' row of the option window and the window sizes keep in
// kartovo.ini, the settings file of our own beside kartovo.cfg: the row's
// "Load" and "save" boxes, and the user-given sizes of the Draw Box and the
// pick-list windows, which follow the window positions' row.

#include <QSettings>
#include <array>
#include <cstdint>
#include <optional>

inline constexpr char OWN_SETTINGS_FILE_NAME[] = "kartovo.ini";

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

// The values found in `ini`; a value missing or out of its range keeps its
// first-run value (a size: none).
ListSettings readListSettings(QSettings& ini);

// Puts the values into `ini`; a size that is none is removed.
void writeListSettings(QSettings& ini, const ListSettings& settings);
