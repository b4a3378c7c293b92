// Fuzzing the profile reader as the database files use it: the signature Filtry/sygn.dll with
// the database age taken from its date, the update information file the update check
// downloads (update.dll) with its version comparison, and the descriptions database
// Filtry/filtr_descript.dat with the details lookup. Each input is read from memory, and one
// in eight from a file as well, as the program reads all three; both readings must give the
// same values.
//
//   profile_files_fuzz [--iterations N] [--seconds S] [--seed K] [FILE or FOLDER]...  (fuzzmain.h)
#include "fuzzmain.h"

#include "core/common/errors.h"
#include "core/common/textcodec.h"
#include "core/filters/databaseage.h"
#include "core/filters/signature.h"
#include "core/filters/typedetails.h"
#include "core/filters/updatecheck.h"
#include "core/platform/profile.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using mtl::fuzz::fail;

class Scratch : public mtl::fuzz::ScratchFolder {
public:
    Scratch() : ScratchFolder("miotlarz-profilefuzz") {}
};

void checkValue(const std::string& value, std::string_view input)
{
    if (value.size() > 4 * mtl::kProfileValueLimit) fail("a value longer than the reader's limit", input);
}

bool sameSignature(const mtl::Signature& a, const mtl::Signature& b)
{
    return a.code == b.code && a.mode == b.mode && a.date == b.date && a.key == b.key && a.used == b.used &&
           a.all == b.all && a.spyware == b.spyware && a.pornware == b.pornware;
}

bool sameUpdateInfo(const mtl::UpdateInfo& a, const mtl::UpdateInfo& b)
{
    return a.mode == b.mode && a.code == b.code && a.size == b.size && a.date == b.date && a.sha256 == b.sha256;
}

} // namespace

namespace mtl::fuzz {

std::vector<std::string> builtinSeeds()
{
    return {
        "[vers]\r\ncode=2026\r\nmode=127\r\nsize=840\r\nsha256=" + std::string(64, 'a') +
            "\r\n[sygn]\r\ndata=2026-12-01\r\nkey=QW7XRB2TMN5VCP3HZDK8GEF-LS2YTA9NBQ4MXC7PRKWEVAB-31\r\n"
            "[base]\r\nsygn_uz=1200\r\nsygn_ws=1500\r\nsygn_sp=30\r\nsygn_po=\"12\"\r\n",
        "[VERS]\nMODE = ' 9 '\nmode=10\n[sygn]\ndata=2026-02-30\n[sygn]\ndata=1999-01-01\n",
        "[.tmp]\r\n.tmp=Plik tymczasowy\r\nsygnatura=Edytor\r\npos=150\r\ntyp=3\r\n[Brak danych]\r\npos=0\r\n",
        "[vers]\nmode=" + std::string(3000, '7') + "\n[sygn]\ndata=\xB9\xEA\n",
    };
}

} // namespace mtl::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Scratch scratch;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const mtl::ProfileFile memory = mtl::ProfileFile::parse(mtl::decodeText(bytes));
    const mtl::Signature signature = mtl::signatureFrom(memory);
    const mtl::UpdateInfo info = mtl::updateInfoFrom(memory);
    // One input in eight also goes through a file, as the program reads all three: the file
    // reader must give exactly what the text reader gives.
    if (size % 8 == 0) {
        const auto file = scratch.root / "sygn.dll";
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), std::streamsize(bytes.size()));
        }
        if (!sameSignature(mtl::readSignature(file), signature)) fail("the signature file and text read differently", bytes);
        if (!sameUpdateInfo(mtl::readUpdateInfo(file), info)) fail("the information file and text read differently", bytes);
    }
    for (const std::string* value : {&signature.code, &signature.mode, &signature.date, &signature.key,
                                     &signature.used, &signature.all, &signature.spyware, &signature.pornware})
        checkValue(*value, bytes);
    (void)mtl::signatureKeyMatches(signature.key);
    if (const auto age = mtl::databaseAge(signature.date, mtl::DateTime{2026, 12, 13, 12, 0, 0})) {
        if (age->days < 0) fail("a negative database age", bytes);
        (void)mtl::ageMessage(age->days);
        (void)mtl::ageLineText(age->days);
    }
    try {
        (void)mtl::ageCallsForUpdate(30, true, signature.used);
    } catch (const mtl::ConversionError&) {
    }

    (void)mtl::updateInfoText(info);
    (void)mtl::isSha256Text(info.sha256);
    const auto forward = mtl::comparePublished(info.mode, signature.code);
    const auto backward = mtl::comparePublished(signature.code, info.mode);
    if ((forward == mtl::VersionOrder::Same) != (backward == mtl::VersionOrder::Same) ||
        (forward == mtl::VersionOrder::Newer && backward != mtl::VersionOrder::Older))
        fail("the version comparison is not symmetric", bytes);

    for (const char* name : {"index.dat", "a.tmp", "x.log", "plik", "Brak danych"}) {
        const std::string_view full(name);
        const auto dot = full.rfind('.');
        const mtl::TypeDescription found =
            mtl::lookUpTypeDescription(memory, full, dot == std::string_view::npos ? std::string_view() : full.substr(dot));
        try {
            (void)mtl::frequencyBarValue(found.frequency);
        } catch (const mtl::ConversionError&) {
        }
        (void)mtl::categoryPictureCode(found.category);
    }
    return 0;
}
