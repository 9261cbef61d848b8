#pragma once
// The record kept in the settings file: 194 bytes, its fields one after the
// other, little-endian, without gaps. Integers are two's complement, the two
// range values IEEE-754 doubles. Flags and check-box fields hold a check
// box's value: 0 clear, 1 ticked, 2 grey.

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>

inline constexpr qsizetype SETTINGS_RECORD_SIZE = 194;

// The option window's rows: ten groups of settings, then the window positions.
inline constexpr int SETTINGS_GROUP_COUNT = 10;

// The windows whose Top and Left the record keeps, in the order it keeps them.
inline constexpr int SETTINGS_WINDOW_COUNT = 9;

struct WindowPosition
{
    std::int32_t top = 0;  // twips
    std::int32_t left = 0; // twips

    bool operator==(const WindowPosition&) const = default;
};

struct SettingsRecord
{
    std::array<std::int16_t, SETTINGS_GROUP_COUNT> loadFlags{}; // Cl(0)..Cl(9)
    std::int16_t loadWindowsFlag = 0;                           // Clwindow
    std::array<std::int16_t, SETTINGS_GROUP_COUNT> saveFlags{}; // C(0)..C(9)
    std::int16_t saveWindowsFlag = 0;                           // Cswindow

    // Group 0: the chart origin in whole degrees.
    std::int32_t originLat = 0;
    std::int32_t originLon = 0;
    // Group 1: kind of import file, 0 airport, 1 VOR, 2 NDB.
    std::int16_t importKind = 0;
    // Group 2: record format of the import file.
    std::int16_t delimiter = 0; // 0 comma, 1 tab, 2 space
    std::int16_t latPosition = 0;
    std::int16_t lonPosition = 0;
    std::int16_t fieldCount = 0;
    // Group 3: the drawn range in chart units and the units it is shown in
    // (0 DEG, 1 Km, 2 NM).
    double heightDeg = 0;
    double widthDeg = 0;
    std::int16_t heightUnit = 0;
    std::int16_t widthUnit = 0;
    // Group 4: where the origin lies in the drawn rectangle, code 0 to 8.
    std::int16_t originPosition = 0;
    // Group 5: the edge-value boxes.
    std::int16_t edgeRight = 0;
    std::int16_t edgeTop = 0;
    std::int16_t edgeLeft = 0;
    std::int16_t edgeBottom = 0;
    // Group 6: the scale-bar box.
    std::int16_t scaleBar = 0;
    // Group 7: index 0 to 3 of the line-interval option.
    std::int16_t lineInterval = 0;
    // Group 8: index 0 to 3 of the auxiliary-division option.
    std::int16_t auxDivision = 0;
    // Group 9: per kind (airport, VOR, NDB) the symbol box, the leader line
    // length in mm and angle in degrees, and the label font size.
    std::array<std::int16_t, 3> symbols{};
    std::array<std::int16_t, 3> leaderLengths{};
    std::array<std::int16_t, 3> leaderAngles{};
    std::array<std::int16_t, 3> fontSizes{};
    // Window positions: navimap, axisinput, Filedialog, setting, drawbox,
    // optionbox, airportlist, vorlist, ndblist.
    std::array<WindowPosition, SETTINGS_WINDOW_COUNT> windows{};

    bool operator==(const SettingsRecord&) const = default;
};

// The record's 194 bytes.
QByteArray packSettingsRecord(const SettingsRecord& record);

// The record held in `bytes`: only the first 194 are looked at, and bytes
// missing from a shorter text read as zero.
SettingsRecord unpackSettingsRecord(QByteArrayView bytes);

// A number for a 16-bit field: the nearest whole number, a half going to the
// even neighbour (toInt16). A number beyond the field's range is clamped to
// it, so that one wild value never stops the rest of the record being saved;
// a value that is not a number gives 0.
std::int16_t toRecordInt16(double x);

// The same for a 32-bit field (the origin in whole degrees, window positions
// in whole twips).
std::int32_t toRecordInt32(double x);
