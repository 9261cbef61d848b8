#pragma once
// A plain file mapped read-only into memory, so that a large scenery file is
// decoded where it lies instead of being copied into memory whole.
//
// A mapped file that another program cuts shorter while it is mapped would
// stop the program with a bus error at the first page past its new end. The
// mapping guards against that: such a page and all after it are replaced by
// zero bytes, which end every list of a scenery file, and the reader learns
// that the file was cut (cutSeen(), cutAt()). The bytes from the new end to
// the end of its page read as zeros without any error; cutAt() finds such a
// cut afterwards by the file's size. Up to MAX_GUARDED_MAPPINGS files are
// mapped at a time; map() refuses any beyond that.

#include <QByteArrayView>
#include <QFile>
#include <atomic>

class MappedFile
{
public:
    static constexpr int MAX_GUARDED_MAPPINGS = 8;

    MappedFile() = default;
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps the whole of the open file. False, with nothing mapped, when it is
    // not a plain file (a pipe or a device), is empty, or cannot be mapped on
    // this system.
    bool map(const QFile& file);
    bool isMapped() const { return m_data != nullptr; }

    QByteArrayView data() const { return {m_data, m_size}; }

    // Gives back the memory of the pages read so far. They stay in the
    // system's file cache and are mapped again when they are read again, so
    // that the memory the program holds does not grow with the file's size.
    void releasePages() const;

    // Whether a read has met a page that the file no longer has. Cheap
    // enough to ask after every entry.
    bool cutSeen() const { return m_cut && m_cut->load(std::memory_order_relaxed) >= 0; }

    // Where the file was found cut shorter since it was mapped, or -1: its
    // new length, or the first page that could no longer be read when that
    // lies before.
    qint64 cutAt() const;

private:
    void unmap();

    const char* m_data = nullptr;
    qsizetype m_size = 0;
    int m_slot = -1;
    const std::atomic<qint64>* m_cut = nullptr; // set by the guard, -1 until a cut is met
    int m_fd = -1;                              // the file, to learn its length afterwards
};
