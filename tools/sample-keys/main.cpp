// Writes the sample key data that the programs start on below a program
// folder.
//   make_sample_keys <program folder>
#include "tools/sample-keys/samplekeys.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_keys <program folder>\n");
        return 2;
    }
    const QStringList failed = vm::samples::WriteSampleKeys(QString::fromLocal8Bit(argv[1]));
    for (const QString& path : failed)
        std::fprintf(stderr, "make_sample_keys: cannot write %s\n", qPrintable(path));
    return failed.isEmpty() ? 0 : 1;
}
