#include "navdata/labelfinder.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The bit of a label's mark that stands for byte `b`: a-z and 0-9 have one
// each, all other bytes (blanks, line breaks, signs, the bytes of characters
// beyond ASCII) share the remaining 28. A folded text holds no A-Z.
constexpr int OWN_BITS = 36;

constexpr std::array<std::uint64_t, 256> makeByteMarks()
{
    std::array<std::uint64_t, 256> marks{};
    for (int b = 0; b < 256; ++b) {
        int bit = OWN_BITS + b % (64 - OWN_BITS);
        if (b >= 'a' && b <= 'z')
            bit = b - 'a';
        else if (b >= '0' && b <= '9')
            bit = 26 + (b - '0');
        marks[std::size_t(b)] = std::uint64_t(1) << bit;
    }
    return marks;
}

constexpr std::array<std::uint64_t, 256> BYTE_MARKS = makeByteMarks();

std::uint64_t markOf(std::string_view text)
{
    std::uint64_t mark = 0;
    for (const char c : text)
        mark |= BYTE_MARKS[static_cast<unsigned char>(c)];
    return mark;
}

// Whether a label's mark holding `mark` tells by itself that the label holds
// `text`: the empty text, or one byte with a bit of its own.
bool markIsAnswer(std::string_view text)
{
    if (text.empty())
        return true;
    return text.size() == 1
           && BYTE_MARKS[static_cast<unsigned char>(text.front())] < (std::uint64_t(1) << OWN_BITS);
}

// Writes `c` in UTF-8 at `out`; gives the place after it.
char* putUtf8(char* out, char32_t c)
{
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xF0 | (c >> 18));
        *out++ = char(0x80 | ((c >> 12) & 0x3F));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

void appendFolded(std::string& out, QStringView text)
{
    const char16_t* chars = text.utf16();
    const qsizetype size = text.size();
    // A UTF-16 unit takes at most three bytes of UTF-8, a pair of them four.
    const std::size_t start = out.size();
    out.resize(start + 3 * std::size_t(size));
    char* at = out.data() + start;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i];
        if (c < 0x80) {
            *at++ = c >= u'A' && c <= u'Z' ? char(c + (u'a' - u'A')) : char(c);
            continue;
        }
        char32_t code = c;
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(chars[i + 1]))
            code = QChar::surrogateToUcs4(c, chars[++i]);
        // A surrogate without its partner keeps its own code, in the three
        // bytes UTF-8 would give it: it matches only itself, never a
        // replacement character.
        at = putUtf8(at, QChar::toCaseFolded(code));
    }
    out.resize(std::size_t(at - out.data()));
}

// The first place at or after `from` where `needle` stands, or `end`.
const char* search(const char* from, const char* end, std::string_view needle)
{
    if (needle.empty())
        return from;
    const void* hit = memmem(from, std::size_t(end - from), needle.data(), needle.size());
    return hit ? static_cast<const char*>(hit) : end;
}

} // namespace

std::string LabelFinder::folded(QStringView text)
{
    std::string result;
    result.reserve(std::size_t(text.size()));
    appendFolded(result, text);
    return result;
}

int LabelFinder::count() const
{
    return int(m_starts.size() - 1);
}

void LabelFinder::clear()
{
    m_text.clear();
    m_starts.assign(1, 0);
    m_marks.clear();
}

void LabelFinder::append(QStringView label)
{
    const std::size_t start = m_text.size();
    appendFolded(m_text, label);
    m_marks.push_back(markOf(std::string_view(m_text).substr(start)));
    m_starts.push_back(m_text.size());
}

void LabelFinder::remove(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, count() - 1);
    if (first > last)
        return;
    const std::size_t from = m_starts[std::size_t(first)];
    const std::size_t to = m_starts[std::size_t(last) + 1];
    m_text.erase(from, to - from);
    m_starts.erase(m_starts.begin() + first + 1, m_starts.begin() + last + 2);
    m_marks.erase(m_marks.begin() + first, m_marks.begin() + last + 1);
    for (auto start = m_starts.begin() + first + 1; start != m_starts.end(); ++start)
        *start -= to - from;
}

void LabelFinder::remove(const std::vector<int>& indices)
{
    if (indices.empty())
        return;
    // The labels kept move down over the ones removed, in place.
    auto removed = indices.begin();
    const int total = count();
    int kept = std::max(*removed, 0);
    std::size_t to = m_starts[std::size_t(kept)];
    for (int i = kept; i < total; ++i) {
        const std::size_t from = m_starts[std::size_t(i)];
        const std::size_t size = m_starts[std::size_t(i) + 1] - from;
        if (removed != indices.end() && *removed == i) {
            ++removed;
            continue;
        }
        std::memmove(m_text.data() + to, m_text.data() + from, size);
        m_marks[std::size_t(kept)] = m_marks[std::size_t(i)];
        m_starts[std::size_t(kept++)] = to;
        to += size;
    }
    m_starts[std::size_t(kept)] = to;
    m_starts.resize(std::size_t(kept) + 1);
    m_marks.resize(std::size_t(kept));
    m_text.resize(to);
}

std::vector<int> LabelFinder::find(std::string_view foldedText) const
{
    std::vector<int> found;
    const std::uint64_t mark = markOf(foldedText);
    const std::uint64_t* const marks = m_marks.data();
    const int total = count();
    if (!markIsAnswer(foldedText)) {
        for (int i = 0; i < total; ++i)
            if ((marks[i] & mark) == mark && holds(i, mark, false, foldedText))
                found.push_back(i);
        return found;
    }
    // The marks alone answer: counted first, then written without a branch
    // that a third of the labels taking it would make a guess every time.
    std::size_t hits = 0;
    for (int i = 0; i < total; ++i)
        hits += (marks[i] & mark) == mark;
    found.resize(hits + 1);
    int* const out = found.data();
    std::size_t at = 0;
    for (int i = 0; i < total; ++i) {
        out[at] = i;
        at += (marks[i] & mark) == mark;
    }
    found.resize(hits);
    return found;
}

std::vector<int> LabelFinder::findAmong(std::string_view foldedText,
                                        const std::vector<int>& candidates) const
{
    std::vector<int> found;
    const std::uint64_t mark = markOf(foldedText);
    const bool answered = markIsAnswer(foldedText);
    for (const int index : candidates)
        if (index >= 0 && index < count() && holds(index, mark, answered, foldedText))
            found.push_back(index);
    return found;
}

bool LabelFinder::contains(int index, std::string_view foldedText) const
{
    if (index < 0 || index >= count())
        return false;
    return holds(index, markOf(foldedText), markIsAnswer(foldedText), foldedText);
}

bool LabelFinder::holds(int index, std::uint64_t mark, bool answered,
                        std::string_view foldedText) const
{
    if ((m_marks[std::size_t(index)] & mark) != mark)
        return false;
    if (answered)
        return true;
    const std::string_view text = label(index);
    const char* const end = text.data() + text.size();
    return search(text.data(), end, foldedText) != end;
}

std::string_view LabelFinder::label(int index) const
{
    const std::size_t start = m_starts[std::size_t(index)];
    return std::string_view(m_text).substr(start, m_starts[std::size_t(index) + 1] - start);
}
