// Fuzz target for the scenery-file decoder and the converter's text lines.
//
// Input layout: the whole input is a scenery file (128-byte header with the
// section offsets at bytes 18, 66 and 78, then the sections). Every kind of
// station is decoded; each record is written as its text line both ways the
// converter writes it, which must agree. However its lists point to each
// other, a file yields at most 8 stations per byte and 4,096 more in each of
// its three sections.

#include "converter/scenery_file.h"
#include "converter/scenery_line.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const SceneryKinds all =
        SceneryKind::Vor | SceneryKind::Ils | SceneryKind::Airport | SceneryKind::Ndb;
    QByteArray buffer;
    const std::int64_t bound = 3 * (std::int64_t(size) * 8 + 4096);
    std::int64_t stations = 0;
    decodeSceneryFile(file, all, [&](const SceneryRecord& record) {
        if (++stations > bound)
            std::abort();
        buffer.clear();
        appendSceneryLine(buffer, record);
        if (!buffer.startsWith(formatSceneryLine(record)))
            std::abort();
    });
    return 0;
}
