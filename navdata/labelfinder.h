#pragma once
// Finding the labels of a list that contain a text, case ignored.
//
// Case is ignored by folding both texts character by character with Unicode's
// simple case folding, the folding QString::contains uses with
// Qt::CaseInsensitive and the sort uses in the C locale: "zürich" finds
// "ZÜRICH", "σ" finds "ς", but "zurich" does not find "Zürich", as the sort,
// which ignores case but not accents, tells them apart too.
//
// The finder holds a folded copy of every label, one after the other in one
// buffer, in UTF-8; a search reads each label on its own. The copy costs
// about a byte per character of the labels; the list's owner keeps it in
// step with the list.
//
// Beside each label the finder keeps a 64-bit mark of the bytes it holds: one
// bit of its own for each of a-z and 0-9, the other bytes sharing the rest.
// A search first passes over the marks, 8 bytes a label, and reads only the
// labels whose mark holds every byte of the text; a text of one letter or
// digit is answered by the marks alone. A million labels are searched in a
// few milliseconds.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class LabelFinder
{
public:
    // `text` as the finder compares it.
    static std::string folded(QStringView text);

    int count() const;
    // Keeps the memory for the next labels; a new finder lets go of it.
    void clear();
    // Adds labels after the last one.
    void append(QStringView label);
    // Removes the labels first to last, both included.
    void remove(int first, int last);
    // Removes the labels of these indices (ascending, each once) in one pass.
    void remove(const std::vector<int>& indices);

    // The indices of the labels that contain the folded text, ascending.
    // The empty text is in every label.
    std::vector<int> find(std::string_view foldedText) const;
    // The same among `candidates` (ascending indices) only.
    std::vector<int> findAmong(std::string_view foldedText,
                               const std::vector<int>& candidates) const;
    bool contains(int index, std::string_view foldedText) const;

private:
    std::string_view label(int index) const;
    // Whether label `index` (in range) holds `foldedText`, whose mark is
    // `mark`; `answered` when the mark alone tells.
    bool holds(int index, std::uint64_t mark, bool answered, std::string_view foldedText) const;

    // The folded labels, one after the other.
    std::string m_text;
    // Where each label begins in m_text, and behind the last one the end.
    std::vector<std::size_t> m_starts{0};
    // The mark of each label's bytes (see BYTE_MARKS in the source).
    std::vector<std::uint64_t> m_marks;
};
