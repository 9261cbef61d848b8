#include "settings/settingsrecord.h"

#include "numtext/numtext.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

// How a member's values lie in the file: a number is one value, an array its
// elements in order, and a window position its Top then its Left.
template <typename Number>
struct FieldValues
{
    using Value = Number;
    static constexpr int COUNT = 1;
    static auto& at(auto& member, int) { return member; }
};

template <typename Number, std::size_t N>
struct FieldValues<std::array<Number, N>>
{
    using Value = Number;
    static constexpr int COUNT = int(N);
    static auto& at(auto& member, int i) { return member[i]; }
};

template <std::size_t N>
struct FieldValues<std::array<WindowPosition, N>>
{
    using Value = std::int32_t;
    static constexpr int COUNT = 2 * int(N);
    static auto& at(auto& member, int i)
    {
        return i % 2 == 0 ? member[i / 2].top : member[i / 2].left;
    }
};

template <typename Value>
std::uint64_t toBits(Value value)
{
    if constexpr (std::is_same_v<Value, double>)
        return std::bit_cast<std::uint64_t>(value);
    else
        return static_cast<std::make_unsigned_t<Value>>(value);
}

template <typename Value>
Value fromBits(std::uint64_t bits)
{
    if constexpr (std::is_same_v<Value, double>)
        return std::bit_cast<double>(bits);
    else
        return static_cast<Value>(static_cast<std::make_unsigned_t<Value>>(bits));
}

// The structure a member pointer points into, and the member's type.
template <typename Pointer>
struct MemberOf;

template <typename Fields, typename Member>
struct MemberOf<Member Fields::*>
{
    using Class = Fields;
    using Type = Member;
};

// The description of the field held in `MEMBER`, starting at `offset`; its
// width and count follow from the member's type.
template <auto MEMBER>
constexpr auto field(qsizetype offset)
{
    using Fields = typename MemberOf<decltype(MEMBER)>::Class;
    using Values = FieldValues<typename MemberOf<decltype(MEMBER)>::Type>;
    using Value = typename Values::Value;
    // The file holds 16- and 32-bit integers and doubles only.
    static_assert((std::is_same_v<Value, std::int16_t>) || (std::is_same_v<Value, std::int32_t>)
                  || (std::is_same_v<Value, double>));
    return SettingsFieldOf<Fields>{
        offset, int(sizeof(Value)), Values::COUNT,
        [](const Fields& r, int i) { return toBits(Values::at(r.*MEMBER, i)); },
        [](Fields& r, int i, std::uint64_t bits) {
            Values::at(r.*MEMBER, i) = fromBits<Value>(bits);
        }};
}

// The record's fields by offset, each with the option-window row that loads
// and saves it.
constexpr SettingsRecordField FIELDS[] = {
    field<&SettingsRecord::loadFlags>(0),        // Load boxes
    field<&SettingsRecord::loadWindowsFlag>(20), // Load boxes
    field<&SettingsRecord::saveFlags>(22),       // save boxes
    field<&SettingsRecord::saveWindowsFlag>(42), // save boxes
    field<&SettingsRecord::originLat>(44),       // Origin
    field<&SettingsRecord::originLon>(48),       // Origin
    field<&SettingsRecord::importKind>(52),      // ImportKind
    field<&SettingsRecord::delimiter>(54),       // RecordFormat
    field<&SettingsRecord::latPosition>(56),     // RecordFormat
    field<&SettingsRecord::lonPosition>(58),     // RecordFormat
    field<&SettingsRecord::fieldCount>(60),      // RecordFormat
    field<&SettingsRecord::heightDeg>(62),       // Range
    field<&SettingsRecord::widthDeg>(70),        // Range
    field<&SettingsRecord::heightUnit>(78),      // Range
    field<&SettingsRecord::widthUnit>(80),       // Range
    field<&SettingsRecord::originPosition>(82),  // OriginPosition
    field<&SettingsRecord::edgeRight>(84),       // EdgeValues
    field<&SettingsRecord::edgeTop>(86),         // EdgeValues
    field<&SettingsRecord::edgeLeft>(88),        // EdgeValues
    field<&SettingsRecord::edgeBottom>(90),      // EdgeValues
    field<&SettingsRecord::scaleBar>(92),        // ScaleBar
    field<&SettingsRecord::lineInterval>(94),    // LineInterval
    field<&SettingsRecord::auxDivision>(96),     // AuxiliaryLine
    field<&SettingsRecord::symbols>(98),         // NavaidFormat
    field<&SettingsRecord::leaderLengths>(104),  // NavaidFormat
    field<&SettingsRecord::leaderAngles>(110),   // NavaidFormat
    field<&SettingsRecord::fontSizes>(116),      // NavaidFormat
    field<&SettingsRecord::windows>(122),        // window positions
};

// The extension block's fields, by offset from the end of its header, each
// with the option-window row that loads and saves it. New fields go at the
// end, with a new version.
constexpr SettingsExtensionField EXTENSION_FIELDS[] = {
    field<&SettingsExtension::originLat>(0),        // Origin
    field<&SettingsExtension::originLon>(8),        // Origin
    field<&SettingsExtension::keepLabelsApart>(16), // NavaidFormat
};

template <typename Fields>
constexpr qsizetype fieldEnd(const SettingsFieldOf<Fields>& f)
{
    return f.offset + qsizetype(f.width) * f.count;
}

static_assert(fieldEnd(std::end(FIELDS)[-1]) == SETTINGS_RECORD_SIZE);
static_assert(fieldEnd(std::end(EXTENSION_FIELDS)[-1]) == SETTINGS_EXTENSION_FIELDS_SIZE);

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

// Puts the fields of `table` into `bytes`, their offsets counted from `start`.
template <typename Fields>
void packFields(QByteArray& bytes, qsizetype start, std::span<const SettingsFieldOf<Fields>> table,
                const Fields& values)
{
    for (const SettingsFieldOf<Fields>& f : table)
        for (int i = 0; i < f.count; ++i)
            putUnsigned(bytes, start + f.offset + qsizetype(f.width) * i, f.value(values, i),
                        f.width);
}

// Takes the fields of `table` from `bytes`, their offsets counted from
// `start`. A field that does not end within the first `length` bytes from
// `start` keeps the value it has.
template <typename Fields>
void unpackFields(const QByteArray& bytes, qsizetype start, qsizetype length,
                  std::span<const SettingsFieldOf<Fields>> table, Fields& values)
{
    for (const SettingsFieldOf<Fields>& f : table) {
        if (fieldEnd(f) > length)
            continue;
        for (int i = 0; i < f.count; ++i)
            f.setValue(values, i,
                       getUnsigned(bytes, start + f.offset + qsizetype(f.width) * i, f.width));
    }
}

} // namespace

std::span<const SettingsRecordField> settingsRecordFields()
{
    return FIELDS;
}

std::span<const SettingsExtensionField> settingsExtensionFields()
{
    return EXTENSION_FIELDS;
}

QByteArray packSettingsRecord(const SettingsRecord& r)
{
    QByteArray bytes(SETTINGS_RECORD_SIZE, '\0');
    packFields(bytes, 0, settingsRecordFields(), r);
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
    unpackFields(bytes, 0, SETTINGS_RECORD_SIZE, settingsRecordFields(), r);
    return r;
}

QByteArray packSettingsExtension(const SettingsExtension& extension)
{
    QByteArray bytes(SETTINGS_EXTENSION_SIZE, '\0');
    std::memcpy(bytes.data(), SETTINGS_EXTENSION_MAGIC, sizeof SETTINGS_EXTENSION_MAGIC);
    putUnsigned(bytes, 4, SETTINGS_EXTENSION_VERSION, 2);
    putUnsigned(bytes, 6, std::uint64_t(SETTINGS_EXTENSION_FIELDS_SIZE), 2);
    packFields(bytes, SETTINGS_EXTENSION_HEADER_SIZE, settingsExtensionFields(), extension);
    return bytes;
}

SettingsExtensionRead unpackSettingsExtension(QByteArrayView source)
{
    if (source.size() < SETTINGS_EXTENSION_HEADER_SIZE
        || std::memcmp(source.data(), SETTINGS_EXTENSION_MAGIC, sizeof SETTINGS_EXTENSION_MAGIC)
               != 0)
        return {};
    // Nothing past the longest block a header can announce is looked at.
    const QByteArray bytes =
        source.first(std::min(source.size(), SETTINGS_EXTENSION_MAX_SIZE)).toByteArray();
    const std::uint64_t version = getUnsigned(bytes, 4, 2);
    const qsizetype length = qsizetype(getUnsigned(bytes, 6, 2));
    if (version == 0 || length < SETTINGS_EXTENSION_FIELDS_SIZE
        || (version == SETTINGS_EXTENSION_VERSION && length != SETTINGS_EXTENSION_FIELDS_SIZE)
        || SETTINGS_EXTENSION_HEADER_SIZE + length > bytes.size())
        return {};

    SettingsExtension extension;
    unpackFields(bytes, SETTINGS_EXTENSION_HEADER_SIZE, length, settingsExtensionFields(),
                 extension);
    return {extension, SETTINGS_EXTENSION_HEADER_SIZE + length};
}

bool exactOriginFitsRecord(const SettingsExtension& extension, const SettingsRecord& record)
{
    return exactOriginFitsRecord(extension.originLat, extension.originLon, record);
}

bool exactOriginFitsRecord(double originLat, double originLon, const SettingsRecord& record)
{
    // std::nearbyint rounds in the default mode, to nearest with halves to
    // even, as the save does; a number beyond 32 bits, which the save clamps,
    // thus never fits.
    const auto fits = [](double exact, std::int32_t whole) {
        return std::isfinite(exact) && std::nearbyint(exact) == double(whole);
    };
    return fits(originLat, record.originLat) && fits(originLon, record.originLon);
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
