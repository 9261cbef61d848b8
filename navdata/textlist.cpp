/*
 * Stores many texts as places in one shared string, with an optional number beside each item. An
 * item enters as characters or, in a list that keeps numbers, as its number alone; reading turns
 * the latter back into text through a cache or a caller's buffer. Edits to an existing list pass
 * through changed(), which drops the cached texts and the content mark. Removal may leave a gap in
 * the string until packing pays, so copying a whole list first asks whether the source has gaps.
 */
#include "navdata/textlist.h"

#include "numtext/numtext.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// Below this many unused characters packing is not worth a pass.
constexpr qsizetype PACK_THRESHOLD = 4096;

// The last mark given out, by any list.
std::atomic<std::uint64_t> lastMark{0};

} // namespace

// A mark is drawn when first asked for and then kept until changed() sets it back to 0. With the
// counter at 7 the next mark is 8; adding 1 keeps 0 free to mean none yet.
std::uint64_t TextList::Mark::value() const
{
    if (m_value == 0)
        m_value = lastMark.fetch_add(1, std::memory_order_relaxed) + 1;
    return m_value;
}

void TextList::Views::clear()
{
    m_of = std::vector<const char16_t*>();
    m_blocks = std::vector<std::unique_ptr<char16_t[]>>();
    // Counted as full, so the next view starts a new block instead of reaching for one that is
    // gone.
    m_used = BLOCK;
}

QStringView TextList::Views::view(qsizetype index, qsizetype count, double number) const
{
    if (m_of.empty())
        m_of.assign(std::size_t(count), nullptr);
    const char16_t*& made = m_of[std::size_t(index)];
    if (made == nullptr) {
        // The length first, then room for the longest text: writeDecimalText
        // may write beyond the text it makes.
        if (m_used + 1 + DECIMAL_TEXT_MAX > BLOCK) {
            // A text needs room for its length and 32 characters: at m_used 4063 it still fits, at
            // 4064 a new block begins. The old blocks stay where they are, so earlier views hold.
            m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(BLOCK));
            m_used = 0;
        }
        char16_t* const place = m_blocks.back().get() + m_used;
        const qsizetype size = writeDecimalText(number, place + 1);
        place[0] = char16_t(size);
        m_used += 1 + size;
        made = place;
    }
    return QStringView(made + 1, qsizetype(made[0]));
}

// The string grows by the most a text may need and is cut back to what was written: from 100
// characters, a text of 7 gives the place {100, 7} and leaves 107.
void TextList::writeOut(Item& item, double number)
{
    const qsizetype start = m_chars.size();
    m_chars.resize(start + DECIMAL_TEXT_MAX);
    const qsizetype size =
        writeDecimalText(number, reinterpret_cast<char16_t*>(m_chars.data() + start));
    m_chars.resize(start + size);
    item = {start, size};
}

QString TextList::text(qsizetype index) const
{
    if (index < 0 || index >= size())
        return {};
    TextBuffer buffer;
    return at(index, buffer).toString();
}

void TextList::keepNumbers()
{
    if (m_keepsNumbers)
        return;
    changed();
    m_keepsNumbers = true;
    m_numbers.reserve(std::size_t(m_items.capacity()));
    for (qsizetype i = 0; i < size(); ++i)
        m_numbers.push_back(leadingNumber(at(i)));
}

void TextList::dropNumbers()
{
    changed();
    // Held items must get their characters before m_numbers is freed, as the number is all there
    // is of them.
    if (m_keepsNumbers)
        for (qsizetype i = 0; i < size(); ++i)
            if (m_items[i].start == NUMBER_ONLY)
                writeOut(m_items[i], m_numbers[std::size_t(i)]);
    m_keepsNumbers = false;
    m_numbers = std::vector<double>();
}

void TextList::reserve(qsizetype items, qsizetype chars)
{
    m_items.reserve(m_items.size() + items);
    m_chars.reserve(m_chars.size() + chars);
    if (m_keepsNumbers)
        m_numbers.reserve(m_numbers.size() + std::size_t(items));
}

void TextList::squeeze()
{
    m_chars.squeeze();
    m_items.squeeze();
    m_numbers.shrink_to_fit();
}

void TextList::append(QStringView text)
{
    changed();
    if (m_keepsNumbers)
        m_numbers.push_back(leadingNumber(text));
    m_items.append({m_chars.size(), text.size()});
    m_chars.append(text);
}

void TextList::append(QStringView text, double number)
{
    changed();
    if (m_keepsNumbers)
        m_numbers.push_back(number);
    m_items.append({m_chars.size(), text.size()});
    m_chars.append(text);
}

void TextList::appendItemOf(const TextList& other, qsizetype index)
{
    if (!other.m_keepsNumbers) {
        append(other.at(index));
        return;
    }
    const double number = other.m_numbers[std::size_t(index)];
    if (m_keepsNumbers && other.m_items[index].start == NUMBER_ONLY) {
        appendHeld(number);
        return;
    }
    // `other` may hold the item as a number where this list cannot, so its text goes through a
    // local buffer, from which append copies it.
    TextBuffer buffer;
    append(other.at(index, buffer), number);
}

// To be called only on a list that keeps numbers, since at() makes the text from m_numbers. The
// size of 0 keeps sums of characters right.
void TextList::appendHeld(double number)
{
    changed();
    m_items.append({NUMBER_ONLY, 0});
    m_numbers.push_back(number);
}

void TextList::appendNumber(double x)
{
    double number = 0;
    // The number held is the one the text reads back as, not x itself: 0.1 + 0.2 is written 0.3
    // and held as 0.3. A value such as 1e20 is beyond what decimalTextNumber takes and is stored
    // as characters.
    if (m_keepsNumbers && decimalTextNumber(x, number)) {
        appendHeld(number);
        return;
    }
    appendWritten(DECIMAL_TEXT_MAX, [x](char16_t* out, double& written) {
        return writeDecimalText(x, out, written);
    });
}

QChar* TextList::appendUninitialized(qsizetype size)
{
    changed();
    // The characters are not there yet, so no number could be worked out from them.
    Q_ASSERT(!m_keepsNumbers);
    const qsizetype start = m_chars.size();
    m_items.append({start, size});
    m_chars.resize(start + size);
    return m_chars.data() + start;
}

void TextList::append(TextList&& other)
{
    if (isEmpty()) {
        // Read before the move, which overwrites this list's choice with that of `other`.
        const bool keep = m_keepsNumbers;
        *this = std::move(other);
        other.clear();
        // The items keep their mark where the numbers were kept already and
        // stay kept; dropping numbers gives a new one.
        if (keep)
            keepNumbers();
        else
            dropNumbers();
        return;
    }
    append(std::as_const(other));
    other.clear();
}

void TextList::append(const TextList& other)
{
    changed();
    // With gaps in `other` a block copy would bring the unused characters along, so its items go
    // one by one.
    if (other.m_unused != 0) {
        reserve(other.size(), other.m_chars.size() - other.m_unused);
        for (qsizetype i = 0; i < other.size(); ++i)
            appendItemOf(other, i);
        return;
    }
    if (m_keepsNumbers) {
        if (other.m_keepsNumbers) {
            m_numbers.insert(m_numbers.end(), other.m_numbers.begin(), other.m_numbers.end());
        } else {
            m_numbers.reserve(m_numbers.size() + std::size_t(other.size()));
            for (qsizetype i = 0; i < other.size(); ++i)
                m_numbers.push_back(leadingNumber(other.at(i)));
        }
    }
    // Packed: the characters move as one block, the places shift by the
    // characters already here.
    const qsizetype shift = m_chars.size();
    // The whole block goes in before the loop: writeOut below adds behind it, so shift stays right
    // for the items that follow. With 10 characters here, an item {3, 4} becomes {13, 4}.
    m_chars.append(other.m_chars);
    m_items.reserve(m_items.size() + other.size());
    for (qsizetype i = 0; i < other.size(); ++i) {
        const Item& item = other.m_items[i];
        if (item.start != NUMBER_ONLY) {
            m_items.append({item.start + shift, item.size});
        } else {
            m_items.append(item);
            // Only a list that keeps numbers holds an item as its number.
            if (!m_keepsNumbers)
                writeOut(m_items.last(), other.m_numbers[std::size_t(i)]);
        }
    }
}

void TextList::removeAt(qsizetype index)
{
    if (index < 0 || index >= size())
        return;
    changed();
    const Item removed = m_items[index];
    m_items.removeAt(index);
    if (m_keepsNumbers)
        m_numbers.erase(m_numbers.begin() + index);
    if (m_items.isEmpty()) {
        clear();
        return;
    }
    if (removed.start == NUMBER_ONLY)
        return;
    // Characters at the very end can be cut off; elsewhere they stay as a gap, since closing it
    // would move the places of items behind.
    if (removed.start + removed.size == m_chars.size())
        m_chars.truncate(removed.start);
    else
        m_unused += removed.size;
    packIfSparse();
}

void TextList::clear()
{
    changed();
    m_chars = QString();
    m_items = QList<Item>();
    m_unused = 0;
    m_numbers = std::vector<double>();
}

// Of 10000 characters, 5000 unused leave the string as it is, 5001 have it packed. A pass thus
// copies fewer characters than it frees.
void TextList::packIfSparse()
{
    if (m_unused < PACK_THRESHOLD || m_unused <= m_chars.size() - m_unused)
        return;
    QString packed;
    packed.reserve(m_chars.size() - m_unused);
    for (Item& item : m_items) {
        if (item.start == NUMBER_ONLY)
            continue;
        const qsizetype start = packed.size();
        packed.append(QStringView(m_chars.constData() + item.start, item.size));
        item.start = start;
    }
    m_chars = std::move(packed);
    m_unused = 0;
}

TextList TextList::permuted(const std::vector<int>& order) const
{
    TextList result;
    const qsizetype count = static_cast<qsizetype>(order.size());
    if (m_keepsNumbers) {
        result.m_keepsNumbers = true;
        result.m_numbers.reserve(order.size());
        for (const int index : order)
            result.m_numbers.push_back(m_numbers[std::size_t(index)]);
    }
    // An index may come more than once and its characters count each time, so the copying below
    // fills the uninitialized string exactly.
    qsizetype chars = 0;
    for (const int index : order)
        chars += m_items[index].size;
    result.m_chars = QString(chars, Qt::Uninitialized);
    result.m_items.resize(count);

    // The items are read in an order of their own, each from a place of its
    // own far from the last: waiting for memory is most of the work. The
    // place of an item is fetched a good way ahead, its characters once the
    // place has arrived.
    constexpr qsizetype ITEM_AHEAD = 32;
    constexpr qsizetype CHARS_AHEAD = 16;
    const auto* const from = reinterpret_cast<const char16_t*>(m_chars.constData());
    const Item* const items = m_items.constData();
    Item* const placed = result.m_items.data();
    char16_t* const to = reinterpret_cast<char16_t*>(result.m_chars.data());
    qsizetype at = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (i + ITEM_AHEAD < count)
            __builtin_prefetch(items + order[std::size_t(i + ITEM_AHEAD)]);
        // Past the first turns, the start read here was fetched sixteen turns ago. A held item's
        // -1 is raised to 0 to stay inside the string.
        if (i + CHARS_AHEAD < count)
            __builtin_prefetch(
                from + std::max<qsizetype>(0, items[order[std::size_t(i + CHARS_AHEAD)]].start));
        const Item& item = items[order[std::size_t(i)]];
        if (item.start == NUMBER_ONLY) {
            placed[i] = item;
            continue;
        }
        std::memcpy(to + at, from + item.start, std::size_t(item.size) * sizeof(char16_t));
        placed[i] = {at, item.size};
        at += item.size;
    }
    return result;
}

TextList TextList::sharedItems(const std::vector<int>& order) const
{
    TextList result(m_keepsNumbers ? Numbers::Kept : Numbers::None);
    // The block is the same one, so the items keep their starts unchanged.
    result.m_chars = m_chars;
    result.m_items.reserve(qsizetype(order.size()));
    qsizetype used = 0;
    for (const int index : order) {
        const Item& item = m_items[index];
        result.m_items.append(item);
        used += item.size;
        if (m_keepsNumbers)
            result.m_numbers.push_back(m_numbers[std::size_t(index)]);
    }
    // The characters of the items left out, and any this list did not use.
    result.m_unused = m_chars.size() - used;
    return result;
}

QStringList TextList::toStringList() const
{
    QStringList texts;
    texts.reserve(size());
    // One buffer serves all held items, as toString copies each text before the next is written.
    TextBuffer buffer;
    for (qsizetype i = 0; i < size(); ++i)
        texts.append(at(i, buffer).toString());
    return texts;
}

TextList TextList::fromStringList(const QStringList& texts)
{
    qsizetype chars = 0;
    for (const QString& text : texts)
        chars += text.size();
    TextList list;
    list.reserve(texts.size(), chars);
    for (const QString& text : texts)
        list.append(text);
    return list;
}

bool operator==(const TextList& a, const TextList& b)
{
    if (a.size() != b.size())
        return false;
    // Two buffers, as both items may be held as numbers and one text would overwrite the other. A
    // held item equals a written one with the same characters.
    TextList::TextBuffer bufferA;
    TextList::TextBuffer bufferB;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i, bufferA) != b.at(i, bufferB))
            return false;
    return true;
}
