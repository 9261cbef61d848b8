#pragma once
// A list of texts packed into one block of characters: the characters of all
// items lie side by side in one string, and each item is its place in that
// string. A million short items cost their characters and 16 bytes each,
// where a list of QStrings would add an allocation per item; moving a whole
// list to an empty one hands the block over without copying a character.

//
// A list may also keep, beside each item, the number its text begins with
// (leadingNumber), worked out once when the item is added and carried with it
// through every change: a reader of many numbers, such as the chart drawing
// its navaids, then never parses a text.
//
// Such a list may hold an item as its number alone, when the item's text is
// the number's decimalText (the coordinates an import writes): the text is
// made whenever it is read, the same bit for bit, and costs no characters
// while it is not. Readers see the same texts either way.

#include "numtext/numtext.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class TextList
{
public:
    enum class Numbers
    {
        None,
        Kept,
    };

    TextList() = default;
    explicit TextList(Numbers numbers)
        : m_keepsNumbers(numbers == Numbers::Kept)
    {}

    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }

    // Item `index` in place: valid until the list changes. The text of an
    // item held as its number is made at its first view and kept with the
    // list until then; so a list is read from one thread at a time.
    QStringView at(qsizetype index) const
    {
        const Item& item = m_items[index];
        if (item.start == NUMBER_ONLY) [[unlikely]]
            return m_views.view(index, size(), m_numbers[std::size_t(index)]);
        return QStringView(m_chars.constData() + item.start, item.size);
    }
    // Room for the text of an item held as its number.
    using TextBuffer = std::array<char16_t, DECIMAL_TEXT_MAX>;
    // Item `index` as at() gives it, but the text of an item held as its
    // number is written into `buffer` and not kept: for a reader that copies
    // each text once. Valid until the list changes or `buffer` is reused.
    QStringView at(qsizetype index, TextBuffer& buffer) const
    {
        const Item& item = m_items[index];
        if (item.start == NUMBER_ONLY) [[unlikely]]
            return QStringView(buffer.data(),
                               writeDecimalText(m_numbers[std::size_t(index)], buffer.data()));
        return QStringView(m_chars.constData() + item.start, item.size);
    }
    // Item `index` as a string of its own; the empty text when out of range.
    QString text(qsizetype index) const;

    bool keepsNumbers() const { return m_keepsNumbers; }
    // From now on the list keeps numbers; those of the items held are worked
    // out now unless it kept them already.
    void keepNumbers();
    // The list keeps numbers no longer.
    void dropNumbers();
    // Item i's number is numbers()[i]; empty when the list keeps none.
    std::span<const double> numbers() const { return {m_numbers.data(), m_numbers.size()}; }

    // Room for `items` more items of `chars` more characters in all.
    void reserve(qsizetype items, qsizetype chars);
    // Gives back the room reserved beyond what the items take.
    void squeeze();
    // The characters the items take, removed ones not counted.
    qsizetype chars() const { return m_chars.size() - m_unused; }
    void append(QStringView text);
    // The same with the number its text begins with, which the caller has
    // worked out already: leadingNumber(text), bit for bit.
    void append(QStringView text, double number);
    // Item `index` of `other`, with its number where both lists keep them.
    void appendItemOf(const TextList& other, qsizetype index);
    // Adds an item of `size` characters and gives the place for them, which
    // the caller fills before the list is used again. Not for a list that
    // keeps numbers.
    QChar* appendUninitialized(qsizetype size);
    // Adds the item that `write(char16_t* out, double& number)` writes in
    // place: it has room for `maxSize` characters, returns how many it wrote
    // and sets `number` to what leadingNumber reads from them, bit for bit.
    template <class Write>
    void appendWritten(qsizetype maxSize, Write&& write)
    {
        changed();
        const qsizetype start = m_chars.size();
        m_chars.resize(start + maxSize);
        double number = 0;
        const qsizetype size = write(reinterpret_cast<char16_t*>(m_chars.data() + start), number);
        m_chars.resize(start + size);
        m_items.append({start, size});
        if (m_keepsNumbers)
            m_numbers.push_back(number);
    }
    // Adds decimalText(x); where the list keeps numbers and the text comes
    // back from its number (decimalTextNumber), held as that number alone.
    void appendNumber(double x);
    // The items of `other`, in their order, after these; when this list is
    // empty `other` is taken over as it is. Whether numbers are kept stays
    // this list's choice.
    void append(TextList&& other);
    void append(const TextList& other);
    void removeAt(qsizetype index);
    void clear();

    // Item order[0], order[1], ... of this list as a new list, with their
    // numbers where this list keeps them; every index must be in range.
    TextList permuted(const std::vector<int>& order) const;

    // The same, sharing this list's block of characters instead of copying
    // them: the items cost their places only, and the block is copied only
    // when one of the two lists is changed.
    TextList sharedItems(const std::vector<int>& order) const;

    QStringList toStringList() const;
    static TextList fromStringList(const QStringList& texts);

    // The texts alone are compared: the numbers follow from them.
    friend bool operator==(const TextList& a, const TextList& b);

    // A mark of what the list holds, for a reader that keeps something it
    // worked out from the items (the chart's cells of positions): never 0,
    // and two lists with the same mark hold the same items and numbers. Any
    // change gives the list a new mark at the next call; a copy keeps the
    // mark, a list moved from gets a new one.
    std::uint64_t contentMark() const { return m_mark.value(); }

private:
    // A mark given out at the first call after a change: a change itself
    // costs a store.
    class Mark
    {
    public:
        Mark() = default;
        Mark(const Mark&) = default;
        Mark& operator=(const Mark&) = default;
        Mark(Mark&& other) noexcept
            : m_value(other.m_value)
        {
            other.m_value = 0;
        }
        Mark& operator=(Mark&& other) noexcept
        {
            const std::uint64_t value = other.m_value;
            other.m_value = 0;
            m_value = value;
            return *this;
        }
        void changed() { m_value = 0; }
        std::uint64_t value() const;

    private:
        mutable std::uint64_t m_value = 0;
    };

    struct Item
    {
        qsizetype start;
        qsizetype size;
    };
    // The start of an item held as its number; its size is 0.
    static constexpr qsizetype NUMBER_ONLY = -1;

    // The texts made for at() of items held as their numbers, each in a
    // block that never moves, so a view stays valid while others are made.
    // A copy of a list makes its own.
    class Views
    {
    public:
        Views() = default;
        Views(const Views&) {}
        Views& operator=(const Views&)
        {
            clear();
            return *this;
        }
        Views(Views&&) noexcept = default;
        Views& operator=(Views&&) noexcept = default;
        ~Views() = default;

        bool isEmpty() const { return m_of.empty(); }
        void clear();
        // The text of item `index` (of `count`), which is `number`'s.
        QStringView view(qsizetype index, qsizetype count, double number) const;

    private:
        // Characters in a block: room for about 200 coordinate texts.
        static constexpr qsizetype BLOCK = 4096;
        // Item by item, the length of its text followed by the text, or null.
        mutable std::vector<const char16_t*> m_of;
        mutable std::vector<std::unique_ptr<char16_t[]>> m_blocks;
        mutable qsizetype m_used = BLOCK;
    };

    // Every change of the list passes here.
    void changed()
    {
        m_mark.changed();
        if (!m_views.isEmpty())
            m_views.clear();
    }
    // Adds an item held as `number` alone; the list keeps numbers.
    void appendHeld(double number);
    // Item `index` as a text of its own in m_chars.
    void writeOut(Item& item, double number);

    // Packs the characters again once more of them belong to removed items
    // than to the items left.
    void packIfSparse();

    QString m_chars;
    QList<Item> m_items;
    // Characters of m_chars that no item holds any longer.
    qsizetype m_unused = 0;
    // One a item while m_keepsNumbers, none otherwise.
    std::vector<double> m_numbers;
    bool m_keepsNumbers = false;
    Mark m_mark;
    Views m_views;
};
