// The settings file: any bytes go through the reader, which either refuses them with SettingsError
// or gives a key tree that writes out as a file that reads back as the same tree.
#include "fuzz/FuzzCheck.h"
#include "platform/FileSettingsStore.h"
#include "platform/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nv;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    MemorySettingsStore::Node root;
    try {
        root = FileSettingsStore::parse(bytes);
    } catch (const SettingsError&) {
        return 0;
    }
    MemorySettingsStore::Node again;
    try {
        again = FileSettingsStore::parse(FileSettingsStore::serialize(root));
    } catch (const SettingsError& e) {
        std::fprintf(stderr, "a written settings file does not read back: %s\n", e.what());
        std::abort();
    }
    FUZZ_CHECK(again == root);
    return 0;
}
