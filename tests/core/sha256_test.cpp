// SHA-256 against the standard test vectors, fed whole and in awkward pieces.
#include "core/common/sha256.h"

#include "core/common/uniquefd.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

#include <fcntl.h>

namespace {

// Checks SHA-256 against known digests. Each Vector pairs a message with its expected hex digest,
// and vectors() feeds three tests: one-call sha256Hex, an incremental Sha256 fed in pieces, and
// sha256HexOfFd reading an opened file.
struct Vector {
    std::string message;
    const char* digest;
};

std::vector<Vector> vectors()
{
    return {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        // Lengths around the block and padding edges.
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    };
}

TEST(Sha256, MatchesTheStandardVectors)
{
    for (const auto& v : vectors()) EXPECT_EQ(mtl::sha256Hex(v.message), v.digest) << v.message.size();
}

TEST(Sha256, GivesTheSameDigestHoweverTheInputIsCut)
{
    for (const auto& v : vectors()) {
        // Pieces of 63 and 65 bytes straddle the 64-byte block and 1 sends every byte alone. 4096
        // is larger than every message but the million-byte one, so most messages go in a single
        // update.
        for (const std::size_t piece : {std::size_t(1), std::size_t(63), std::size_t(65), std::size_t(4096)}) {
            mtl::Sha256 hash;
            // substr clamps the last piece: 56 bytes in pieces of 63 make one update of 56.
            for (std::size_t at = 0; at < v.message.size(); at += piece)
                hash.update(std::string_view(v.message).substr(at, piece));
            EXPECT_EQ(hash.finishHex(), v.digest) << v.message.size() << " in pieces of " << piece;
        }
    }
}

TEST(Sha256, ReadsAFileThroughItsDescriptor)
{
    mtl::test::TempDir dir;
    const auto file = dir.path() / "plik";
    mtl::test::writeFile(file, "abc");
    const mtl::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(fd);
    // The file holds "abc", so its digest must equal the "abc" vector above.
    EXPECT_EQ(mtl::sha256HexOfFd(fd.get(), file), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

} // namespace
