// Takes the input as a web folder's manifest "server_update.ini". Every
// [Files] line the manifest takes has a size of zero or more and a digest of
// 32 bytes, and writes back as text that reads as the same; every line it
// refuses is refused again after the manifest is written out and read anew
// (under a name the code page can write back).
#include "deploy/updatemanifest.h"
#include "framework/privateprofile.h"
#include "platform/ansicodec.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "manifest property broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool setUp = (vm::AnsiCodec::SetCodePage("GBK"), true);
    (void)setUp;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const vm::PrivateProfileFile manifest = vm::PrivateProfileFile::FromBytes(input);
    const vm::PrivateProfileFile again = vm::PrivateProfileFile::FromBytes(manifest.Bytes());
    const QString files = QString::fromLatin1(vm::kManifestFilesSection);
    for (const QString& name : manifest.Keys(files)) {
        const QString text = manifest.GetString(files, name, {});
        const std::optional<vm::ManifestFile> file = vm::ParseManifestFile(text);
        // A name with bytes the code page cannot decode is written out with
        // "?" for them, as every settings file is, and so is another name
        // then; the programs never write out a manifest they have read.
        const bool nameWritesBack = vm::AnsiCodec::Decode(vm::AnsiCodec::Encode(name)) == name;
        Check(!nameWritesBack
                  || file.has_value() == vm::ParseManifestFile(again.GetString(files, name, {})).has_value(),
              "a line reads the same after the manifest is written out");
        if (!file)
            continue;
        Check(file->size >= 0 && file->sha256.size() == 32, "a line taken has a size and a digest");
        Check(vm::ParseManifestFile(vm::ManifestFileText(*file)) == file, "a line taken writes back as itself");
    }
    vm::ParseManifestFile(QString::fromLatin1(input));
    return 0;
}
