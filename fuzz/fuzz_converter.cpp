// Fuzz target for the scenery-file decoder and the converter's text lines.
//
// Input layout: the whole input is a scenery file (128-byte header with the
// section offsets at bytes 18, 66 and 78, then the sections). Every kind of
// station is decoded; each record is written as its text line both ways the
// converter writes it, which must agree. However its lists point to each
// other, a file yields at most 8 stations per byte and 4,096 more in each of
// its three sections. A walk that does not complete names a part that truly
// could not be read there: a list marker outside the data, an entry whose
// bytes run past its end, a zero-ended text without its zero; a walk stopped
// for repeats names a place inside the data.

#include "converter/scenery_file.h"
#include "converter/scenery_line.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The length of the part that must be present whole, 1 for a list's marker,
// 0 for a zero-ended text.
std::int64_t partLength(SceneryPart part)
{
    switch (part) {
    case SceneryPart::Header:
        return 128;
    case SceneryPart::ChannelEntry:
        return 5;
    case SceneryPart::VorIlsRangeHeader:
    case SceneryPart::NdbRangeHeader:
        return 9;
    case SceneryPart::VorEntry:
        return 44;
    case SceneryPart::IlsEntry:
        return 54;
    case SceneryPart::AreaHeader:
        return 7;
    case SceneryPart::AirportEntry:
        return 27;
    case SceneryPart::NdbEntry:
        return 42;
    case SceneryPart::AreaText:
    case SceneryPart::AirportName:
        return 0;
    default:
        return 1;
    }
}

bool cannotBeRead(const std::uint8_t* data, std::int64_t size, const WalkResult& walk)
{
    if (walk.part == SceneryPart::None)
        return false;
    if (walk.offset < 0 || walk.offset > size)
        return true;
    const std::int64_t length = partLength(walk.part);
    if (length > 0)
        return walk.offset + length > size;
    return std::memchr(data + walk.offset, 0, std::size_t(size - walk.offset)) == nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const SceneryKinds all =
        SceneryKind::Vor | SceneryKind::Ils | SceneryKind::Airport | SceneryKind::Ndb;
    QByteArray buffer;
    const std::int64_t bound = 3 * (std::int64_t(size) * 8 + 4096);
    std::int64_t stations = 0;
    const WalkResult walk = decodeSceneryFile(file, all, [&](const SceneryRecord& record) {
        if (++stations > bound)
            std::abort();
        buffer.clear();
        appendSceneryLine(buffer, record, "\r\n");
        if (buffer != formatSceneryLine(record) + "\r\n")
            std::abort();
    });
    switch (walk.end) {
    case WalkEnd::Complete:
        if (walk.part != SceneryPart::None)
            std::abort();
        break;
    case WalkEnd::DataEnded:
        if (!cannotBeRead(data, std::int64_t(size), walk))
            std::abort();
        break;
    case WalkEnd::TooManyRepeats:
        if (walk.part == SceneryPart::None || walk.offset < 0 || walk.offset >= std::int64_t(size))
            std::abort();
        break;
    }
    return 0;
}
