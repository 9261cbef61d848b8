// Writes the sample scenery file: "make_sample_bgl data/sample.bgl".

#include "tests/ship/sample_scenery.h"

#include <QFile>
#include <cstdio>

// Builds the scenery in memory and writes it over the file named by the one argument, exiting with
// 2 for wrong usage and 1 for a failed write.
int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_bgl sample.bgl\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    const QByteArray bytes = sampleScenery();
    // QFile buffers writes, so without flush() a full disk could go unnoticed until the destructor
    // closes the file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(file.errorString()));
        return 1;
    }
    std::printf("%lld bytes written to %s\n", static_cast<long long>(bytes.size()), argv[1]);
    return 0;
}
