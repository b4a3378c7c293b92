// Fuzzing the reader of the registry store's hive files (the export layout of fileregistry.h).
// Each input is read into a fresh tree for one hive; the tree is written out again and that
// text must read back into the same keys and values, and write out to the same text again.
// One input in sixteen is also loaded by the file-backed store itself from a hive file.
//
//   registry_export_fuzz [--iterations N] [--seconds S] [--seed K] [FILE or FOLDER]...  (fuzzmain.h)
#include "fuzzmain.h"

#include "core/common/errors.h"
#include "core/platform/fileregistry.h"
#include "core/platform/registry.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using mtl::fuzz::fail;

struct FlatValue {
    std::string key, name, data;
    bool operator==(const FlatValue&) const = default;
};

// The tree of one hive as a list: every key (with an empty name standing for the key itself)
// and every value in the tree's own order.
std::vector<FlatValue> flatten(const mtl::RegistryTree& tree, mtl::Hive hive)
{
    std::vector<FlatValue> flat;
    for (const auto* key : tree.keys(hive)) {
        flat.push_back({key->path, "\x01key", {}});
        for (const auto& value : key->values) flat.push_back({key->path, value.name, value.data});
    }
    return flat;
}

class Scratch : public mtl::fuzz::ScratchFolder {
public:
    Scratch() : ScratchFolder("miotlarz-regfuzz") {}
};

} // namespace

namespace mtl::fuzz {

std::vector<std::string> builtinSeeds()
{
    return {
        "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Kestrava\\Miotlarz\\Ustawienia]\n"
        "\"Dysk\"=\"C:\\\\\"\n\"Opis\"=\"dwa\\nwiersze \\\"cytat\\\"\"\n@=\"domy\xC5\x9Blna\"\n\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Inny]\n\"x\"=\"y\"\n",
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\\\a\\\\\\b\\]\r\n\"\"=\"\"\r\n"
        "\"r\"=\"\\r\\\\\"\r\n[hkey_current_user\\A]\r\n\"R\"=\"nowa\"\r\n[HKEY_CURRENT_USER]\r\n\"bez\"=\"klucza\"\r\n",
        "[HKEY_CLASSES_ROOT\\.mtb]\n@=\"Miotlarz.Kopia\"\n[HKEY_CLASSES_ROOT\\Miotlarz.Kopia\\shell\\open\\command]\n"
        "@=\"\\\"/opt/miotlarz\\\" \\\"%1\\\"\"\n\"niedomkni\xC4\x99ty=\"\n\"a\"=\"b\n",
    };
}

} // namespace mtl::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Scratch scratch;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const mtl::Hive hive = size % 3 == 0 ? mtl::Hive::CurrentUser : size % 3 == 1 ? mtl::Hive::LocalMachine
                                                                                 : mtl::Hive::ClassesRoot;
    mtl::RegistryTree tree;
    try {
        mtl::parseRegistryExport(text, tree, hive);
    } catch (const mtl::Error&) {
        return 0;  // the store's own refusal (a key it cannot make) is an answer
    }
    const std::string written = mtl::formatRegistryExport(tree, hive);
    mtl::RegistryTree again;
    mtl::parseRegistryExport(written, again, hive);
    if (flatten(again, hive) != flatten(tree, hive)) fail("written hive reads back differently", text);
    if (mtl::formatRegistryExport(again, hive) != written) fail("written hive writes out differently", text);

    if (size % 16 == 0) {
        const mtl::FileRegistry probe(scratch.root);
        {
            std::ofstream out(probe.hiveFile(hive), std::ios::binary | std::ios::trunc);
            out.write(text.data(), std::streamsize(text.size()));
        }
        const mtl::FileRegistry store(scratch.root);
        for (const auto& value : flatten(tree, hive)) {
            if (value.name == "\x01key") {
                if (!store.keyExists(hive, value.key)) fail("stored hive lost a key", text);
            } else if (store.readValue(hive, value.key, value.name) != value.data) {
                fail("stored hive reads a value differently", text);
            }
        }
    }
    return 0;
}
