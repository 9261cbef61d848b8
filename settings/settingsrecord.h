#pragma once
// The record kept in the settings file: 194 bytes, its fields one after the
// other, little-endian, without gaps. Integers are two's complement, the two
// range values IEEE-754 doubles. Flags and check-box fields hold a check
// box's value: 0 clear, 1 ticked, 2 grey.

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

inline constexpr qsizetype SETTINGS_RECORD_SIZE = 194;

// The option window's rows: ten groups of settings, then the window positions,
// which have flags of their own. The groups in the order of their rows and of
// their fields in the record; a group's number is its index in the flags.
enum class SettingsGroup
{
    Origin,         // the chart origin in whole degrees
    ImportKind,     // airport, VOR or NDB import
    RecordFormat,   // delimiter and field positions of the import file
    Range,          // the drawn range and its units
    OriginPosition, // where the origin lies in the drawn rectangle
    EdgeValues,     // the four edge-value boxes
    ScaleBar,       // the scale-bar box
    LineInterval,   // the graticule interval
    AuxiliaryLine,  // the auxiliary-line division
    NavaidFormat,   // symbols, leader lines and label sizes per navaid kind
};

inline constexpr int SETTINGS_GROUP_COUNT = 10;
static_assert(int(SettingsGroup::NavaidFormat) + 1 == SETTINGS_GROUP_COUNT);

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

    // Origin: the chart origin in whole degrees.
    std::int32_t originLat = 0;
    std::int32_t originLon = 0;
    // ImportKind: kind of import file, 0 airport, 1 VOR, 2 NDB.
    std::int16_t importKind = 0;
    // RecordFormat: record format of the import file.
    std::int16_t delimiter = 0; // 0 comma, 1 tab, 2 space
    std::int16_t latPosition = 0;
    std::int16_t lonPosition = 0;
    std::int16_t fieldCount = 0;
    // Range: the drawn range in chart units and the units it is shown in
    // (0 DEG, 1 Km, 2 NM).
    double heightDeg = 0;
    double widthDeg = 0;
    std::int16_t heightUnit = 0;
    std::int16_t widthUnit = 0;
    // OriginPosition: where the origin lies in the drawn rectangle, code 0 to 8.
    std::int16_t originPosition = 0;
    // EdgeValues: the edge-value boxes.
    std::int16_t edgeRight = 0;
    std::int16_t edgeTop = 0;
    std::int16_t edgeLeft = 0;
    std::int16_t edgeBottom = 0;
    // ScaleBar: the scale-bar box.
    std::int16_t scaleBar = 0;
    // LineInterval: index 0 to 3 of the line-interval option.
    std::int16_t lineInterval = 0;
    // AuxiliaryLine: index 0 to 3 of the auxiliary-division option.
    std::int16_t auxDivision = 0;
    // NavaidFormat: per kind (airport, VOR, NDB) the symbol box, the leader line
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

// The program's own additions to the settings as earlier versions kept them,
// in an extension block right after the record. The block is read once, when
// a file still carries it: its values move to kartovo.ini and the next save
// drops it (settings/settings.h). Each field belongs to the option-window row
// of the record's group it goes with.
struct SettingsExtension
{
    // Origin: the chart origin as it was, not rounded. It stands in for the
    // record's whole degrees only where it rounds to them.
    double originLat = 0;
    double originLon = 0;
    // NavaidFormat: the "Keep labels apart" box.
    std::int16_t keepLabelsApart = 0;

    bool operator==(const SettingsExtension&) const = default;
};

// The extension block, right after the record: a magic word, a version and
// the length of the fields that follow, then the fields, little-endian like
// the record. Versions only ever add fields at the end: a block of a newer
// version is read up to the fields this one knows and the rest of it skipped
// by its length, and a field past the length a block gives reads as its
// default. The magic word is text no byte of which is 0x7F or zero, so that
// neither zeros nor filler bytes after a record pass for a block.
inline constexpr char SETTINGS_EXTENSION_MAGIC[4] = {'K', 'v', 'X', 't'};
inline constexpr std::uint16_t SETTINGS_EXTENSION_VERSION = 1;
// Magic word (4 bytes), version (uint16), length of the fields (uint16).
inline constexpr qsizetype SETTINGS_EXTENSION_HEADER_SIZE = 8;
// The fields of version 1, which every sound block holds at least.
inline constexpr qsizetype SETTINGS_EXTENSION_FIELDS_SIZE = 18;
inline constexpr qsizetype SETTINGS_EXTENSION_SIZE =
    SETTINGS_EXTENSION_HEADER_SIZE + SETTINGS_EXTENSION_FIELDS_SIZE;
// The longest block a header can announce.
inline constexpr qsizetype SETTINGS_EXTENSION_MAX_SIZE = SETTINGS_EXTENSION_HEADER_SIZE + 0xFFFF;

// One field of the record or of the extension block as the file holds it:
// `count` values of `width` bytes each, one after the other from `offset` on
// (in the block, counted from the start of its fields). `value` gives the
// i-th value's bits (two's complement or IEEE-754, in the low `width` bytes)
// and `setValue` puts such bits back into the member.
template <typename Fields>
struct SettingsFieldOf
{
    qsizetype offset;
    int width;
    int count;
    std::uint64_t (*value)(const Fields& fields, int i);
    void (*setValue)(Fields& fields, int i, std::uint64_t bits);
};

using SettingsRecordField = SettingsFieldOf<SettingsRecord>;
using SettingsExtensionField = SettingsFieldOf<SettingsExtension>;

// Every field of the record once, in the order of their offsets. Packing and
// unpacking both walk this table.
std::span<const SettingsRecordField> settingsRecordFields();

// The same for the fields of the extension block.
std::span<const SettingsExtensionField> settingsExtensionFields();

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

// The extension block for `extension`: header and fields, of this version.
QByteArray packSettingsExtension(const SettingsExtension& extension);

struct SettingsExtensionRead
{
    // The block's fields; nothing when the bytes do not start with a sound
    // block.
    std::optional<SettingsExtension> extension;
    // The bytes the sound block takes, header included; 0 without one.
    qsizetype size = 0;
};

// The extension block at the start of `bytes`, the bytes that follow the
// record. Read only when the magic word matches, and only when it is sound:
// a version of 1 or more, a length that holds at least the fields of
// version 1 (exactly those for version 1 itself) and does not run past the
// end of `bytes`.
SettingsExtensionRead unpackSettingsExtension(QByteArrayView bytes);

// Whether the extension's exact origin may stand in for the record's: only
// where both its numbers are finite and round to the record's whole degrees
// as the save rounds them (to the nearest, a half to the even neighbour), so
// that a record another program changed wins over a block left from before.
bool exactOriginFitsRecord(const SettingsExtension& extension, const SettingsRecord& record);
bool exactOriginFitsRecord(double originLat, double originLon, const SettingsRecord& record);
