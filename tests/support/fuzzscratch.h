#pragma once
// A folder of its own for a fuzz target's files, made once per process: in
// the memory file system where there is one, so a run costs no disk.

#include <QString>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace vm::test {

inline QString FuzzScratchFolder(const char* name)
{
    for (const char* root : {"/dev/shm/", "/tmp/"}) {
        std::string pattern = std::string(root) + name + "-XXXXXX";
        if (::mkdtemp(pattern.data()))
            return QString::fromLocal8Bit(pattern.c_str());
    }
    std::abort();
}

} // namespace vm::test
