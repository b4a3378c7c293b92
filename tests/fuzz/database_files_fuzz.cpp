// Fuzzing the readers of the two description databases: the object stream of
// Filtry/filtr_opisy.dat (the descriptions list) and the profile file Filtry/filtr_descript.dat
// (the details dialog's lookup). Seeds are made by the program's own writer and from a
// profile text with every kind of line; every input goes to both readers, from memory and
// one in eight from a file. Built with the address and undefined-behaviour sanitizers. A
// reader may refuse an input only with the program's Error (the path to the general error
// report); anything else, a crash or a read past a buffer, ends the run.
//
//   database_files_fuzz [--iterations N] [--seconds S] [--seed K] [FILE or FOLDER]...  (fuzzmain.h)
#include "fuzzmain.h"

#include "core/common/errors.h"
#include "core/common/textcodec.h"
#include "core/filters/objectstream.h"
#include "core/filters/typedetails.h"
#include "core/platform/profile.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

class Scratch : public mtl::fuzz::ScratchFolder {
public:
    Scratch() : ScratchFolder("miotlarz-dbfuzz") {}
};

mtl::DescriptionItem item(int image, std::string caption, std::vector<std::string> subs, std::vector<int> images = {})
{
    mtl::DescriptionItem entry;
    entry.imageIndex = image;
    entry.stateIndex = image;
    entry.caption = std::move(caption);
    entry.subItems = std::move(subs);
    entry.subItemImages = std::move(images);
    return entry;
}

std::vector<std::string> streamSeeds()
{
    mtl::DescriptionsList plain{"TListView", "ListView", {}};
    for (int i = -1; i < 8; ++i) plain.items.push_back(item(i, "*.t" + std::to_string(i), {"Opis źdźbła " + std::to_string(i)}));
    mtl::DescriptionsList images = plain;
    for (auto& entry : images.items) {
        entry.subItems.push_back("drugi");
        entry.subItemImages = {1, 2};
    }
    const mtl::DescriptionsList empty{"TListView", "ListView", {}};
    return {mtl::writeDescriptionsStream(plain), mtl::writeDescriptionsStream(images),
            mtl::writeDescriptionsStream(empty)};
}

std::vector<std::string> profileSeeds()
{
    return {
        "[index.dat]\r\nindex.dat=Indeks\r\nsygnatura=Przeglądarka\r\npos=80\r\ntyp=1\r\n"
        "[.tmp]\r\n.tmp = \"Plik tymczasowy\" \r\npos=150\r\ntyp=x\r\n"
        "[Brak danych]\r\nBrak danych=Nieznany plik\r\nsygnatura=?\r\npos=0\r\n",
        "\xEF\xBB\xBF[a]\nb\n=c\n[ ]\n[unclosed\nk='v'\n[.log]\n.log=?\npos=-5\n",
        "[\xB9\xEA]\r\n\xB9\xEA=\x9C\r\npos=\r\n",
    };
}

// Both entry points of each reader; refusing with Error is an answer, anything else is a fault.
void runStream(const Scratch& scratch, const std::string& bytes, bool viaFile)
{
    try {
        if (viaFile) {
            const fs::path file = scratch.root / "filtr_opisy.dat";
            writeFile(file, bytes);
            (void)mtl::readDescriptionsFile(file);
        } else {
            (void)mtl::parseDescriptionsStream(bytes);
        }
    } catch (const mtl::Error&) {
    }
}

mtl::ProfileFile loadProfile(const Scratch& scratch, const std::string& bytes, bool viaFile)
{
    if (!viaFile) return mtl::ProfileFile::parse(mtl::decodeText(bytes));
    const fs::path file = scratch.root / "filtr_descript.dat";
    writeFile(file, bytes);
    return mtl::ProfileFile::load(file);
}

void runProfile(const Scratch& scratch, const std::string& bytes, bool viaFile)
{
    const mtl::ProfileFile database = loadProfile(scratch, bytes, viaFile);
    for (const char* name : {"index.dat", "a.tmp", "x.log", "plik", "Brak danych"}) {
        const std::string_view full(name);
        const auto dot = full.rfind('.');
        const mtl::TypeDescription found =
            mtl::lookUpTypeDescription(database, full, dot == std::string_view::npos ? std::string_view() : full.substr(dot));
        try {
            (void)mtl::frequencyBarValue(found.frequency);
        } catch (const mtl::ConversionError&) {
        }
        (void)mtl::categoryPictureCode(found.category);
    }
}

} // namespace

namespace mtl::fuzz {

// Stream and profile seeds alike go to both readers: a profile made from a stream's bytes
// and the reverse are damaged files too.
std::vector<std::string> builtinSeeds()
{
    std::vector<std::string> seeds = streamSeeds();
    for (std::string& seed : profileSeeds()) seeds.push_back(std::move(seed));
    return seeds;
}

} // namespace mtl::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Scratch scratch;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // One input in eight goes through a file for each reader, the way the program reads both.
    runStream(scratch, bytes, size % 8 == 1);
    runProfile(scratch, bytes, size % 8 == 0);
    return 0;
}
