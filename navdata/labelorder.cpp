#include "navdata/labelorder.h"

#include <QByteArray>
#include <QString>

#include <unicode/ucol.h>
#include <unicode/uiter.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>

namespace {

struct CollatorClose
{
    void operator()(UCollator* collator) const { ucol_close(collator); }
};
using Collator = std::unique_ptr<UCollator, CollatorClose>;

// The collator QCollator opens for `locale` when case is ignored: the
// locale's ICU collation by its BCP 47 name with "_" between the parts,
// canonical equivalence on, secondary strength (accents count, case does
// not), no numeric ordering, punctuation not ignored. Null when ICU has no
// collator for it; QCollator then gives every text the same key.
Collator openCollator(const QLocale& locale)
{
    const QByteArray name = locale.bcp47Name().replace(u'-', u'_').toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    Collator collator(ucol_open(name.constData(), &status));
    if (U_FAILURE(status))
        return nullptr;
    const std::pair<UColAttribute, UColAttributeValue> settings[] = {
        {UCOL_NORMALIZATION_MODE, UCOL_ON},
        {UCOL_STRENGTH, UCOL_SECONDARY},
        {UCOL_NUMERIC_COLLATION, UCOL_OFF},
        {UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE},
    };
    for (const auto& [attribute, value] : settings) {
        status = U_ZERO_ERROR;
        ucol_setAttribute(collator.get(), attribute, value, &status);
    }
    return collator;
}

// Eight bytes of a sort key from some offset on, high byte first, padded
// with zeros past the key's end, and how many of them belong to the key.
// Keys compare as QCollator's do, byte by byte, a key that is the beginning
// of another coming first; so among keys that agree before the offset, chunks
// compare by their bytes, then by their length.
struct Chunk
{
    std::uint64_t bytes = 0;
    int length = 0;
};
constexpr int CHUNK_BYTES = 8;

Chunk chunkOf(const std::uint8_t* bytes, int length)
{
    Chunk chunk{0, length};
    for (int i = 0; i < CHUNK_BYTES; ++i)
        chunk.bytes = (chunk.bytes << 8) | (i < length ? bytes[i] : 0);
    return chunk;
}

// The ICU sort keys of the labels, made eight bytes at a time as the sort
// asks for them: most labels differ within their first bytes, and those take
// a fraction of the time of a whole key. The chunks of a label must be asked
// for in their order.
class CollationKeys
{
public:
    CollationKeys(const UCollator& collator, const TextList& labels)
        : m_collator(collator)
        , m_labels(labels)
        , m_states(static_cast<std::size_t>(labels.size()))
    {}

    Chunk next(int index)
    {
        const QStringView label = m_labels.at(index);
        static const char16_t nothing = 0;
        UCharIterator text;
        // Lengths cut to 32 bits, as QCollator cuts them.
        uiter_setString(&text,
                        reinterpret_cast<const UChar*>(label.isEmpty() ? &nothing : label.utf16()),
                        static_cast<std::int32_t>(label.size()));
        std::array<std::uint8_t, CHUNK_BYTES> bytes{};
        UErrorCode status = U_ZERO_ERROR;
        const std::int32_t written =
            ucol_nextSortKeyPart(&m_collator, &text, m_states[std::size_t(index)].data(),
                                 bytes.data(), CHUNK_BYTES, &status);
        return chunkOf(bytes.data(), U_FAILURE(status) ? 0 : written);
    }

private:
    const UCollator& m_collator;
    const TextList& m_labels;
    std::vector<std::array<std::uint32_t, 2>> m_states; // where each key stands
};

// The keys of the C locale, where QCollator compares character codes: the
// case-folded labels, each UTF-16 code unit high byte first.
class FoldedKeys
{
public:
    explicit FoldedKeys(const TextList& labels)
        : m_read(static_cast<std::size_t>(labels.size()))
    {
        for (qsizetype i = 0; i < labels.size(); ++i) {
            const QStringView label = labels.at(i);
            m_folded.append(QString::fromRawData(label.data(), label.size()).toCaseFolded());
        }
    }

    Chunk next(int index)
    {
        const QStringView folded = m_folded.at(index);
        qsizetype& read = m_read[std::size_t(index)];
        std::array<std::uint8_t, CHUNK_BYTES> bytes{};
        int length = 0;
        for (; length < CHUNK_BYTES && read < folded.size(); ++read) {
            bytes[std::size_t(length++)] = static_cast<std::uint8_t>(folded[read].unicode() >> 8);
            bytes[std::size_t(length++)] = static_cast<std::uint8_t>(folded[read].unicode());
        }
        return chunkOf(bytes.data(), length);
    }

private:
    TextList m_folded;
    std::vector<qsizetype> m_read; // code units handed out so far
};

// Keys that give nothing to order by, as QCollator's are when it has no
// collator for the locale.
struct NoKeys
{
    Chunk next(int) { return {}; }
};

// An entry being sorted: its index and the chunk of its key at the level its
// run has reached.
struct Ranked
{
    std::uint64_t bytes;
    int length;
    int index;
};

bool sameChunk(const Ranked& a, const Ranked& b)
{
    return a.bytes == b.bytes && a.length == b.length;
}

// Below this many entries a comparison sort beats the radix passes.
constexpr std::ptrdiff_t SMALL_RUN = 64;

// Sorts entries by their keys, stable, a chunk of eight bytes at a time: a
// run of entries whose keys agree so far is ordered by its next chunk, and
// each group that agrees in that chunk too, and goes on, by the chunk after.
// Long runs go in radix passes, one byte a pass from the lowest, skipping the
// bytes in which all agree.
template <class Keys>
class KeySort
{
public:
    KeySort(Keys& keys, std::size_t count)
        : m_keys(keys)
        , m_other(count)
    {}

    void sort(Ranked* first, Ranked* last)
    {
        for (Ranked* r = first; r != last; ++r) {
            const Chunk chunk = m_keys.next(r->index);
            r->bytes = chunk.bytes;
            r->length = chunk.length;
        }
        if (last - first < SMALL_RUN)
            std::stable_sort(first, last, [](const Ranked& a, const Ranked& b) {
                return a.bytes < b.bytes || (a.bytes == b.bytes && a.length < b.length);
            });
        else
            radixSort(first, last);

        for (Ranked* group = first; group != last;) {
            Ranked* const groupEnd = std::find_if_not(
                group + 1, last, [group](const Ranked& r) { return sameChunk(r, *group); });
            // A shorter chunk ends its key: those keys are equal.
            if (groupEnd - group > 1 && group->length == CHUNK_BYTES)
                sort(group, groupEnd);
            group = groupEnd;
        }
    }

private:
    void radixSort(Ranked* first, Ranked* last)
    {
        constexpr std::size_t DIGITS = 256;
        const auto count = std::size_t(last - first);
        // Digit 0 is the length, 1 to 8 the bytes from the lowest.
        std::array<std::array<std::size_t, DIGITS>, CHUNK_BYTES + 1> counts{};
        const auto digit = [](const Ranked& r, std::size_t d) {
            return d == 0 ? std::size_t(r.length) : std::size_t((r.bytes >> (8 * (d - 1))) & 0xFF);
        };
        for (const Ranked* r = first; r != last; ++r)
            for (std::size_t d = 0; d < counts.size(); ++d)
                ++counts[d][digit(*r, d)];

        Ranked* from = first;
        Ranked* to = m_other.data();
        for (std::size_t d = 0; d < counts.size(); ++d) {
            std::array<std::size_t, DIGITS>& digitCount = counts[d];
            if (std::find(digitCount.begin(), digitCount.end(), count) != digitCount.end())
                continue;
            std::size_t start = 0;
            for (std::size_t& c : digitCount)
                start += std::exchange(c, start);
            for (const Ranked* r = from; r != from + count; ++r)
                to[digitCount[digit(*r, d)]++] = *r;
            std::swap(from, to);
        }
        if (from != first)
            std::copy(from, from + count, first);
    }

    Keys& m_keys;
    // Room for the radix passes of the longest run.
    std::vector<Ranked> m_other;
};

template <class Keys>
std::vector<int> ascendingByKeys(Keys keys, qsizetype count)
{
    std::vector<Ranked> ranked(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < ranked.size(); ++i)
        ranked[i].index = static_cast<int>(i);
    KeySort<Keys>(keys, ranked.size()).sort(ranked.data(), ranked.data() + ranked.size());

    std::vector<int> order(ranked.size());
    for (std::size_t i = 0; i < ranked.size(); ++i)
        order[i] = ranked[i].index;
    return order;
}

} // namespace

std::vector<int> ascendingByLabel(const TextList& labels, const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return ascendingByKeys(FoldedKeys(labels), labels.size());
    if (const Collator collator = openCollator(locale))
        return ascendingByKeys(CollationKeys(*collator, labels), labels.size());
    return ascendingByKeys(NoKeys(), labels.size());
}
