#include "settings/settingsrecord.h"

#include "numtext/numtext.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Little-endian at a fixed offset, whatever the host's byte order.
void putUnsigned(QByteArray& bytes, qsizetype offset, std::uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint64_t getUnsigned(const QByteArray& bytes, qsizetype offset, int width)
{
    std::uint64_t value = 0;
    for (int i = 0; i < width; ++i)
        value |= std::uint64_t(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    return value;
}

void put16(QByteArray& bytes, qsizetype offset, std::int16_t value)
{
    putUnsigned(bytes, offset, static_cast<std::uint16_t>(value), 2);
}

void put32(QByteArray& bytes, qsizetype offset, std::int32_t value)
{
    putUnsigned(bytes, offset, static_cast<std::uint32_t>(value), 4);
}

void putDouble(QByteArray& bytes, qsizetype offset, double value)
{
    putUnsigned(bytes, offset, std::bit_cast<std::uint64_t>(value), 8);
}

std::int16_t get16(const QByteArray& bytes, qsizetype offset)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(getUnsigned(bytes, offset, 2)));
}

std::int32_t get32(const QByteArray& bytes, qsizetype offset)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(getUnsigned(bytes, offset, 4)));
}

double getDouble(const QByteArray& bytes, qsizetype offset)
{
    return std::bit_cast<double>(getUnsigned(bytes, offset, 8));
}

constexpr qsizetype LOAD_FLAGS = 0;
constexpr qsizetype LOAD_WINDOWS_FLAG = 20;
constexpr qsizetype SAVE_FLAGS = 22;
constexpr qsizetype SAVE_WINDOWS_FLAG = 42;
constexpr qsizetype ORIGIN_LAT = 44;
constexpr qsizetype ORIGIN_LON = 48;
constexpr qsizetype IMPORT_KIND = 52;
constexpr qsizetype DELIMITER = 54;
constexpr qsizetype LAT_POSITION = 56;
constexpr qsizetype LON_POSITION = 58;
constexpr qsizetype FIELD_COUNT = 60;
constexpr qsizetype HEIGHT = 62;
constexpr qsizetype WIDTH = 70;
constexpr qsizetype HEIGHT_UNIT = 78;
constexpr qsizetype WIDTH_UNIT = 80;
constexpr qsizetype ORIGIN_POSITION = 82;
constexpr qsizetype EDGE_RIGHT = 84;
constexpr qsizetype EDGE_TOP = 86;
constexpr qsizetype EDGE_LEFT = 88;
constexpr qsizetype EDGE_BOTTOM = 90;
constexpr qsizetype SCALE_BAR = 92;
constexpr qsizetype LINE_INTERVAL = 94;
constexpr qsizetype AUX_DIVISION = 96;
constexpr qsizetype SYMBOLS = 98;
constexpr qsizetype LEADER_LENGTHS = 104;
constexpr qsizetype LEADER_ANGLES = 110;
constexpr qsizetype FONT_SIZES = 116;
constexpr qsizetype WINDOWS = 122;

static_assert(WINDOWS + 8 * SETTINGS_WINDOW_COUNT == SETTINGS_RECORD_SIZE);

} // namespace

QByteArray packSettingsRecord(const SettingsRecord& r)
{
    QByteArray bytes(SETTINGS_RECORD_SIZE, '\0');
    for (int i = 0; i < SETTINGS_GROUP_COUNT; ++i) {
        put16(bytes, LOAD_FLAGS + 2 * i, r.loadFlags[i]);
        put16(bytes, SAVE_FLAGS + 2 * i, r.saveFlags[i]);
    }
    put16(bytes, LOAD_WINDOWS_FLAG, r.loadWindowsFlag);
    put16(bytes, SAVE_WINDOWS_FLAG, r.saveWindowsFlag);
    put32(bytes, ORIGIN_LAT, r.originLat);
    put32(bytes, ORIGIN_LON, r.originLon);
    put16(bytes, IMPORT_KIND, r.importKind);
    put16(bytes, DELIMITER, r.delimiter);
    put16(bytes, LAT_POSITION, r.latPosition);
    put16(bytes, LON_POSITION, r.lonPosition);
    put16(bytes, FIELD_COUNT, r.fieldCount);
    putDouble(bytes, HEIGHT, r.heightDeg);
    putDouble(bytes, WIDTH, r.widthDeg);
    put16(bytes, HEIGHT_UNIT, r.heightUnit);
    put16(bytes, WIDTH_UNIT, r.widthUnit);
    put16(bytes, ORIGIN_POSITION, r.originPosition);
    put16(bytes, EDGE_RIGHT, r.edgeRight);
    put16(bytes, EDGE_TOP, r.edgeTop);
    put16(bytes, EDGE_LEFT, r.edgeLeft);
    put16(bytes, EDGE_BOTTOM, r.edgeBottom);
    put16(bytes, SCALE_BAR, r.scaleBar);
    put16(bytes, LINE_INTERVAL, r.lineInterval);
    put16(bytes, AUX_DIVISION, r.auxDivision);
    for (int k = 0; k < 3; ++k) {
        put16(bytes, SYMBOLS + 2 * k, r.symbols[k]);
        put16(bytes, LEADER_LENGTHS + 2 * k, r.leaderLengths[k]);
        put16(bytes, LEADER_ANGLES + 2 * k, r.leaderAngles[k]);
        put16(bytes, FONT_SIZES + 2 * k, r.fontSizes[k]);
    }
    for (int w = 0; w < SETTINGS_WINDOW_COUNT; ++w) {
        put32(bytes, WINDOWS + 8 * w, r.windows[w].top);
        put32(bytes, WINDOWS + 8 * w + 4, r.windows[w].left);
    }
    return bytes;
}

SettingsRecord unpackSettingsRecord(QByteArrayView source)
{
    // A short text reads as far as it goes; the rest of the record is zero.
    QByteArray bytes(SETTINGS_RECORD_SIZE, '\0');
    const qsizetype present = std::min(source.size(), SETTINGS_RECORD_SIZE);
    if (present > 0)
        std::memcpy(bytes.data(), source.data(), static_cast<std::size_t>(present));

    SettingsRecord r;
    for (int i = 0; i < SETTINGS_GROUP_COUNT; ++i) {
        r.loadFlags[i] = get16(bytes, LOAD_FLAGS + 2 * i);
        r.saveFlags[i] = get16(bytes, SAVE_FLAGS + 2 * i);
    }
    r.loadWindowsFlag = get16(bytes, LOAD_WINDOWS_FLAG);
    r.saveWindowsFlag = get16(bytes, SAVE_WINDOWS_FLAG);
    r.originLat = get32(bytes, ORIGIN_LAT);
    r.originLon = get32(bytes, ORIGIN_LON);
    r.importKind = get16(bytes, IMPORT_KIND);
    r.delimiter = get16(bytes, DELIMITER);
    r.latPosition = get16(bytes, LAT_POSITION);
    r.lonPosition = get16(bytes, LON_POSITION);
    r.fieldCount = get16(bytes, FIELD_COUNT);
    r.heightDeg = getDouble(bytes, HEIGHT);
    r.widthDeg = getDouble(bytes, WIDTH);
    r.heightUnit = get16(bytes, HEIGHT_UNIT);
    r.widthUnit = get16(bytes, WIDTH_UNIT);
    r.originPosition = get16(bytes, ORIGIN_POSITION);
    r.edgeRight = get16(bytes, EDGE_RIGHT);
    r.edgeTop = get16(bytes, EDGE_TOP);
    r.edgeLeft = get16(bytes, EDGE_LEFT);
    r.edgeBottom = get16(bytes, EDGE_BOTTOM);
    r.scaleBar = get16(bytes, SCALE_BAR);
    r.lineInterval = get16(bytes, LINE_INTERVAL);
    r.auxDivision = get16(bytes, AUX_DIVISION);
    for (int k = 0; k < 3; ++k) {
        r.symbols[k] = get16(bytes, SYMBOLS + 2 * k);
        r.leaderLengths[k] = get16(bytes, LEADER_LENGTHS + 2 * k);
        r.leaderAngles[k] = get16(bytes, LEADER_ANGLES + 2 * k);
        r.fontSizes[k] = get16(bytes, FONT_SIZES + 2 * k);
    }
    for (int w = 0; w < SETTINGS_WINDOW_COUNT; ++w) {
        r.windows[w].top = get32(bytes, WINDOWS + 8 * w);
        r.windows[w].left = get32(bytes, WINDOWS + 8 * w + 4);
    }
    return r;
}

std::int16_t toRecordInt16(double x)
{
    if (const std::optional<std::int16_t> whole = toInt16(x))
        return *whole;
    if (std::isnan(x))
        return 0;
    return x < 0 ? std::numeric_limits<std::int16_t>::min()
                 : std::numeric_limits<std::int16_t>::max();
}

std::int32_t toRecordInt32(double x)
{
    if (std::isnan(x))
        return 0;
    // std::nearbyint rounds in the default mode, to nearest with halves to even.
    const double whole = std::nearbyint(x);
    if (whole <= double(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (whole >= double(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(whole);
}
