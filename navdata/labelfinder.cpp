#include "navdata/labelfinder.h"

#include <QChar>

#include <algorithm>
#include <cstring>

namespace {

// Never a byte of UTF-8: no folded text holds it, so no match takes it in.
constexpr char LABEL_END = '\xFF';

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
}

void LabelFinder::append(QStringView label)
{
    appendFolded(m_text, label);
    m_text.push_back(LABEL_END);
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
        m_starts[std::size_t(kept++)] = to;
        to += size;
    }
    m_starts[std::size_t(kept)] = to;
    m_starts.resize(std::size_t(kept) + 1);
    m_text.resize(to);
}

std::vector<int> LabelFinder::find(std::string_view foldedText) const
{
    std::vector<int> found;
    const char* const begin = m_text.data();
    const char* const end = begin + m_text.size();
    auto label = m_starts.begin();
    for (const char* at = begin; at < end;) {
        const char* hit = search(at, end, foldedText);
        if (hit == end)
            break;
        // The label the match lies in: the last one that starts at or before it.
        label = std::upper_bound(label, m_starts.end(), std::size_t(hit - begin)) - 1;
        found.push_back(int(label - m_starts.begin()));
        ++label;
        at = begin + *label; // on to the next label: one match is enough
    }
    return found;
}

std::vector<int> LabelFinder::findAmong(std::string_view foldedText,
                                        const std::vector<int>& candidates) const
{
    std::vector<int> found;
    for (const int index : candidates)
        if (contains(index, foldedText))
            found.push_back(index);
    return found;
}

bool LabelFinder::contains(int index, std::string_view foldedText) const
{
    if (index < 0 || index >= count())
        return false;
    const std::string_view text = label(index);
    const char* const end = text.data() + text.size();
    return foldedText.empty() || search(text.data(), end, foldedText) != end;
}

std::string_view LabelFinder::label(int index) const
{
    const std::size_t start = m_starts[std::size_t(index)];
    return std::string_view(m_text).substr(start, m_starts[std::size_t(index) + 1] - start - 1);
}
