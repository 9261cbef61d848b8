#include "render/libraryfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <cstdint>
#include <cstring>

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

QString programLibraryPath(const QString& directory, const QString& fileName)
{
    return QDir(directory.isEmpty() ? QCoreApplication::applicationDirPath() : directory)
        .absoluteFilePath(fileName);
}

// Why the library file at `path` could not be loaded. QLibrary goes on to
// name variants (liblibkartovo.so) when the file itself is missing, and puts
// the last of them in its error text; the file the program looked for is
// what the user can act on, so a file that cannot be opened is reported with
// the reason the system gives for it. A file that is there but is refused
// by the loader stops QLibrary's search at that file, and the loader's text
// then names it.
QString loadFailureReason(const QString& path, const QLibrary& library)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    file.close();
    QString reason = library.errorString();
    // "Cannot load library <path>: (<loader's text>)": the path is named
    // already, the loader's text is the reason.
    const QString prefix = QStringLiteral("Cannot load library %1: ").arg(path);
    if (reason.startsWith(prefix)) {
        reason.remove(0, prefix.size());
        if (reason.startsWith(u'(') && reason.endsWith(u')'))
            reason = reason.mid(1, reason.size() - 2);
    }
    return reason;
}

// The system's loader maps each loadable segment of a library from the file
// and meets a bus error where a segment lies past the file's end (a copy cut
// short, say): such a file is refused before it is loaded. Empty when the
// file looks whole, or is no library of this system at all (the loader then
// says why), or cannot be opened (its reason is found later).
QString damagedLibraryReason(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info = {};
    if (fstat(fd, &info) != 0)
        return {};
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("it is not a plain file");
    const auto size = static_cast<std::uint64_t>(info.st_size);
    const auto readAt = [fd](void* to, std::size_t length, std::uint64_t at) {
        return ::pread(fd, to, length, off_t(at)) == ssize_t(length);
    };
    ElfW(Ehdr) header = {};
    unsigned char ident[EI_NIDENT] = {};
    if (!readAt(ident, sizeof ident, 0) || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return {};
    if (!readAt(&header, sizeof header, 0))
        return QStringLiteral("the file is damaged: it ends inside its header");
    if (header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32)
        || header.e_phentsize != sizeof(ElfW(Phdr)))
        return {};
    const std::uint64_t tableEnd =
        std::uint64_t(header.e_phoff) + std::uint64_t(header.e_phnum) * sizeof(ElfW(Phdr));
    if (header.e_phoff > size || tableEnd > size)
        return QStringLiteral("the file is damaged: its program headers run past its end");
    for (int i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment = {};
        if (!readAt(&segment, sizeof segment, header.e_phoff + std::uint64_t(i) * sizeof segment))
            return QStringLiteral("the file is damaged: its program headers cannot be read");
        if (segment.p_type == PT_LOAD
            && (segment.p_offset > size || segment.p_filesz > size - segment.p_offset))
            return QStringLiteral("the file is damaged: a segment runs past its end");
    }
    return {};
}
