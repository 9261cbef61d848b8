#include "converter/mapped_file.h"

#include <utility>

#ifdef Q_OS_LINUX
#include <atomic>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the bus-error handler knows of one mapping. The handler only reads
// these, with atomic loads: it may run at any instruction of the reader.
struct GuardSlot
{
    std::atomic<bool> used{false};
    std::atomic<std::uintptr_t> start{0}; // 0 while the slot guards nothing
    std::atomic<std::size_t> length{0};
    std::atomic<qint64> cutAt{-1};
};

GuardSlot g_slots[MappedFile::MAX_GUARDED_MAPPINGS];
struct sigaction g_previous = {};
std::uintptr_t g_pageSize = 4096;
// The handler is in place only while a file is mapped; the disposition found
// before it goes back exactly as it was when the last mapping goes.
std::mutex g_guardMutex;
int g_guardUsers = 0;

// A bus error on a page of a guarded mapping: the file behind it has been cut
// shorter. The page and the rest of the mapping become zero bytes, and the
// read that failed is then done again and finds a zero. (mmap is a plain
// system call here, safe to make from a signal handler on Linux.) Any other
// bus error is left to the handling that was in place before.
void onBusError(int signal, siginfo_t* info, void* context)
{
    if (info->si_code > 0) {
        const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
        for (GuardSlot& slot : g_slots) {
            const std::uintptr_t start = slot.start.load(std::memory_order_acquire);
            const std::size_t length = slot.length.load(std::memory_order_acquire);
            if (start == 0 || address < start || address - start >= length)
                continue;
            const std::uintptr_t page = address & ~(g_pageSize - 1);
            const std::uintptr_t end = (start + length + g_pageSize - 1) & ~(g_pageSize - 1);
            void* zeros = mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                               MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
            if (zeros == MAP_FAILED)
                break;
            const auto cut = static_cast<qint64>(page - start);
            const qint64 seen = slot.cutAt.load(std::memory_order_relaxed);
            if (seen < 0 || cut < seen)
                slot.cutAt.store(cut, std::memory_order_relaxed);
            return;
        }
    }
    if (g_previous.sa_flags & SA_SIGINFO) {
        if (g_previous.sa_sigaction) {
            g_previous.sa_sigaction(signal, info, context);
            return;
        }
    } else if (g_previous.sa_handler == SIG_IGN) {
        // An inherited "ignore" holds for a bus error sent by another
        // program; a real fault cannot be ignored and ends the program below.
        if (info->si_code <= 0)
            return;
    } else if (g_previous.sa_handler != SIG_DFL) {
        g_previous.sa_handler(signal);
        return;
    }
    // The default: the program ends with the bus error, as it would have
    // without this handler (a fault repeats once the handler returns).
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(SIGBUS, &standard, nullptr);
    if (info->si_code <= 0)
        raise(signal);
}

void installGuard()
{
    const std::lock_guard<std::mutex> lock(g_guardMutex);
    if (g_guardUsers++ > 0)
        return;
    g_pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // What was in place is known before the handler can run and look at it.
    sigaction(SIGBUS, nullptr, &g_previous);
    struct sigaction action = {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, nullptr);
}

void removeGuard()
{
    const std::lock_guard<std::mutex> lock(g_guardMutex);
    if (--g_guardUsers == 0)
        sigaction(SIGBUS, &g_previous, nullptr);
}

int takeSlot()
{
    for (int i = 0; i < MappedFile::MAX_GUARDED_MAPPINGS; ++i) {
        if (!g_slots[i].used.exchange(true))
            return i;
    }
    return -1;
}

} // namespace

bool MappedFile::map(const QFile& file)
{
    unmap();
    const int fd = file.handle();
    struct stat info = {};
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0
        || std::uintmax_t(info.st_size) > std::uintmax_t(std::numeric_limits<qsizetype>::max()))
        return false;
    const int slot = takeSlot();
    if (slot < 0)
        return false;
    installGuard();
    const auto size = static_cast<std::size_t>(info.st_size);
    const int ownFd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    void* data = ownFd < 0 ? MAP_FAILED : mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        if (ownFd >= 0)
            close(ownFd);
        removeGuard();
        g_slots[slot].used.store(false);
        return false;
    }
    GuardSlot& guard = g_slots[slot];
    guard.cutAt.store(-1);
    guard.length.store(size, std::memory_order_release);
    guard.start.store(reinterpret_cast<std::uintptr_t>(data), std::memory_order_release);
    m_data = static_cast<const char*>(data);
    m_size = static_cast<qsizetype>(size);
    m_slot = slot;
    m_cut = &guard.cutAt;
    m_fd = ownFd;
    return true;
}

void MappedFile::unmap()
{
    if (!m_data)
        return;
    GuardSlot& guard = g_slots[m_slot];
    guard.start.store(0, std::memory_order_release);
    munmap(const_cast<char*>(m_data), static_cast<std::size_t>(m_size));
    guard.length.store(0, std::memory_order_release);
    guard.used.store(false);
    removeGuard();
    close(m_fd);
    m_data = nullptr;
    m_size = 0;
    m_slot = -1;
    m_cut = nullptr;
    m_fd = -1;
}

void MappedFile::releasePages() const
{
    if (m_data)
        madvise(const_cast<char*>(m_data), static_cast<std::size_t>(m_size), MADV_DONTNEED);
}

qint64 MappedFile::cutAt() const
{
    if (!m_data)
        return -1;
    qint64 cut = g_slots[m_slot].cutAt.load();
    struct stat info = {};
    if (fstat(m_fd, &info) == 0 && info.st_size < m_size && (cut < 0 || info.st_size < cut))
        cut = info.st_size;
    return cut;
}

#else

// Without the guard a file is not mapped: it is read whole instead.
bool MappedFile::map(const QFile&)
{
    return false;
}

void MappedFile::unmap() {}

void MappedFile::releasePages() const {}

qint64 MappedFile::cutAt() const
{
    return -1;
}

#endif

MappedFile::~MappedFile()
{
    unmap();
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_slot(std::exchange(other.m_slot, -1))
    , m_cut(std::exchange(other.m_cut, nullptr))
    , m_fd(std::exchange(other.m_fd, -1))
{}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    if (this != &other) {
        unmap();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_slot = std::exchange(other.m_slot, -1);
        m_cut = std::exchange(other.m_cut, nullptr);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}
