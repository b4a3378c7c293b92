// Backup: volumes (the limit tested before each chunk, names 002/010/100, the 999th, the
// smallest MaxSize), stopping, progress, every error of the writer through the fault seam,
// the incremental mode, the archive never put into itself, and the owner's stream.
#include "backup_fixture.h"

#include "core/backup/archivereader.h"

#include <array>
#include <cstring>

#include <gtest/gtest.h>

namespace {

using namespace mtl::test::backup;
using mtl::TBackupFile;
namespace bk = mtl::backup;

// Gathers the bytes of every volume of an archive in order. The archive itself comes first, then
// the further volumes named by volumeFileName for numbers 2 up to 999. It stops at the first
// number with no file, so a volume after a gap is never read.
std::vector<std::string> volumesOf(const fs::path& archive)
{
    std::vector<std::string> volumes{mtl::test::readFile(archive)};
    for (int v = 2; v <= 999; ++v) {
        const auto next = bk::volumeFileName(archive.string(), bk::volumeDigits(v));
        if (!fs::exists(next)) break;
        volumes.push_back(mtl::test::readFile(next));
    }
    return volumes;
}

// Working set for one backup: a temporary folder, the fake event pump and a FaultyFileSystem that
// the component uses for its file access. Members are built in declaration order, so pump and
// files exist before the component takes their addresses.
struct Fixture {
    mtl::test::TempDir dir;
    mtl::test::FakeEventPump pump;
    FaultyFileSystem files;
    TBackupFile component{pump, nullptr, &files};
    Recorder recorder;

    Fixture()
    {
        recorder.attach(component);
        // Set after attach, which installs only the error and progress handlers. Each request for
        // a further disk is recorded by number and answered with go, so the backup carries on.
        component.OnNeedDisk = [this](TBackupFile&, std::uint16_t disk, bool& go) {
            recorder.disks.push_back(disk);
            go = true;
        };
    }
    // Creates any missing parent folders, so names such as "out/keep.txt" or "src/data.bin" work.
    // Returns the full path for use as a backup spec.
    fs::path file(const std::string& name, const std::string& content)
    {
        const auto path = dir.path() / name;
        fs::create_directories(path.parent_path());
        mtl::test::writeFile(path, content);
        return path;
    }
    // Every fixture writes to out/a.mtb; further volumes land beside it as a.002, a.003 and so on.
    fs::path archive() const { return dir.path() / "out" / "a.mtb"; }
    bool backup(const std::vector<fs::path>& paths)
    {
        // The out folder does not exist until here; the component is given only the archive path.
        fs::create_directories(archive().parent_path());
        std::vector<std::string> specs;
        for (const auto& p : paths) specs.push_back(p.string());
        return component.Backup(specs, archive().string());
    }
};

TEST(BackupVolumes, SplitAtTheLimitAndReadBackWhole)
{
    Fixture f;
    // Seeded random bytes hardly compress, so the limit is really reached: 150000 bytes across
    // volumes of at most 40000 need at least four.
    const std::string content = randomBytes(150000, 1);
    const auto big = f.file("big.bin", content);
    f.component.MaxSize = 40000;
    ASSERT_TRUE(f.backup({big}));

    const auto volumes = volumesOf(f.archive());
    ASSERT_GE(volumes.size(), 4u);
    // The first volume is opened without a request; each further one costs exactly one OnNeedDisk.
    EXPECT_EQ(f.recorder.disks.size(), volumes.size() - 1);
    for (std::size_t v = 0; v < volumes.size(); ++v) {
        EXPECT_LE(volumes[v].size(), 40000u) << "volume " << v + 1;
        if (v > 0) {
            EXPECT_EQ(volumes[v].substr(0, 4), magic()) << "a further volume begins with a data block";
        }
        if (v + 1 < volumes.size()) {
            // A non-last volume closes its data block with a zero length, then a record whose
            // 12-byte name is the continuation for the next volume. For v 0 that is the name of
            // volume 2.
            EXPECT_TRUE(volumes[v].ends_with(int32Bytes(0) + int32Bytes(12) + bk::continuationName(int(v) + 2)));
        }
    }
    // The independent reader appends the block after each continuation record to the last file, so
    // the content comes back whole.
    const ReadArchive read = readIndependently(volumes);
    ASSERT_EQ(read.files.size(), 1u);
    EXPECT_EQ(read.files[0].content, content);
    EXPECT_EQ(read.volumes, int(volumes.size()));
    for (std::size_t d = 0; d < f.recorder.disks.size(); ++d) EXPECT_EQ(f.recorder.disks[d], int(d) + 2);

    // Without a limit the same file stays in one volume.
    Fixture g;
    // A fresh fixture keeps the default MaxSize of 0, meaning no limit.
    ASSERT_TRUE(g.backup({g.file("big.bin", content)}));
    EXPECT_EQ(volumesOf(g.archive()).size(), 1u);
    EXPECT_TRUE(g.recorder.disks.empty());
}

TEST(BackupVolumes, LimitIsTestedOnlyBeforeAChunk)
{
    Fixture f;
    // The 32768 random bytes split into two 16384-byte pieces. Each is stored raw as a 4-byte
    // negative length plus 16384 bytes, 16388 in all.
    const auto first = f.file("a", randomBytes(32768, 2));  // two raw pieces
    const auto empty1 = f.file("e1", "");
    const auto empty2 = f.file("e2", "");
    const auto last = f.file("z", "tail of the archive");
    // The volume becomes full exactly with the second piece of the first file.
    const std::int64_t beforeChunks = 12 + 4 + std::int64_t(first.string().size()) + 4 + 4;
    // beforeChunks is 12 header bytes with an empty title, 4 for the name length, the name, 4 for
    // the date and 4 for the magic. The 20000 margin lies between one piece and two. After the
    // first piece the volume holds beforeChunks + 16388, under the margin, so the second is still
    // written. After it, beforeChunks + 32776 is past the margin, and only the next chunk sees
    // that.
    f.component.MaxSize = std::int32_t(beforeChunks + 20000 + bk::kVolumeReserve);
    ASSERT_TRUE(f.backup({first, empty1, empty2, last}));

    const auto volumes = volumesOf(f.archive());
    ASSERT_EQ(volumes.size(), 2u);
    const std::string& one = volumes[0];
    // No continuation after the first file, none for the empty files; the last file gets
    // an empty block on the first volume and its content on the second.
    const std::string expectedTail = int32Bytes(std::int32_t(empty1.string().size())) + empty1.string()
        + int32Bytes(dosDateOf(empty1)) + magic() + int32Bytes(0) + int32Bytes(std::int32_t(empty2.string().size()))
        + empty2.string() + int32Bytes(dosDateOf(empty2)) + magic() + int32Bytes(0)
        + int32Bytes(std::int32_t(last.string().size())) + last.string() + int32Bytes(dosDateOf(last)) + magic()
        + int32Bytes(0) + int32Bytes(12) + "NEXT:DISK002";
    // The empty files have no chunk, so the limit is never tested for them and they follow on the
    // full volume. The last file's record and magic go there too; the volume switches only before
    // its first chunk.
    EXPECT_TRUE(one.ends_with(expectedTail));
    // Worked size: the bytes before the chunks, two raw pieces of 16388, the first file's block
    // end of 4, then the tail above.
    EXPECT_EQ(one.size(), std::size_t(beforeChunks + 2 * 16388 + 4) + expectedTail.size());
    EXPECT_EQ(volumes[1].substr(0, 4), magic());
    // The second volume holds only the last file's block: magic, its chunk and the block end, then
    // the end record of 0.
    EXPECT_TRUE(volumes[1].ends_with(int32Bytes(0) + int32Bytes(0)));

    const ReadArchive read = readIndependently(volumes);
    ASSERT_EQ(read.files.size(), 4u);
    EXPECT_EQ(read.files[3].content, "tail of the archive");
    EXPECT_EQ(f.recorder.disks, std::vector<int>{2});
}

TEST(BackupVolumes, NamesUpTo999AndNoFurther)
{
    Fixture f;
    // With the smallest limit the first volume holds no chunk and each further one a single
    // chunk, so 1000 pieces need more than 999 volumes.
    const auto big = f.file("big.bin", randomBytes(1000 * 16384, 3));
    // With clNone every full piece stays 16384 raw bytes, so at the smallest limit each further
    // volume takes exactly one chunk. The 998 further volumes carry 998 of the 1000 pieces, and
    // the run fails when a 1000th volume would be needed.
    f.component.MaxSize = bk::kMinVolumeSize;
    f.component.CompressionLevel = mtl::clNone;
    EXPECT_FALSE(f.backup({big}));
    EXPECT_EQ(f.recorder.codes(), std::vector<std::int32_t>{4});
    EXPECT_EQ(f.recorder.errors[0].second, "Nie można utworzyć kopii zapasowej pliku !");
    const auto base = f.dir.path() / "out";
    // Volume numbers are three digits with leading zeros; numbering starts at 002 and no volume is
    // named 000.
    for (const char* name : {"a.002", "a.010", "a.100", "a.999"}) EXPECT_TRUE(fs::exists(base / name)) << name;
    EXPECT_FALSE(fs::exists(base / "a.000"));
    EXPECT_EQ(f.recorder.disks.size(), 998u);
    EXPECT_EQ(f.recorder.disks.back(), 999);
    // The first volume was not overwritten by a later one: it still holds the header.
    EXPECT_TRUE(mtl::test::readFile(f.archive()).starts_with(int32Bytes(0) + int32Bytes(1000 * 16384)));
    // One further volume: 4 bytes of magic and one raw chunk of 16388. Then a block end of 4 and a
    // continuation record of 4 for its length plus the 12-byte name.
    EXPECT_EQ(mtl::test::readFile(base / "a.010").size(), 4u + 16388 + 4 + 16);
}

TEST(BackupVolumes, SmallestMaxSizeAndOwnExtension)
{
    const struct {
        std::int32_t maxSize;
        bool accepted;
    } cases[] = {{bk::kMinVolumeSize - 1, false}, {bk::kMinVolumeSize, true}, {-5, false}, {1, false}};
    for (const auto& c : cases) {
        Fixture f;
        const auto data = f.file("d.bin", randomBytes(3 * 16384, 4));
        f.component.MaxSize = c.maxSize;
        EXPECT_EQ(f.backup({data}), c.accepted) << c.maxSize;
        EXPECT_EQ(fs::exists(f.archive()), c.accepted) << "a refused limit creates nothing";
        if (c.accepted) {
            // The same seed gives the same bytes, so the expected content is generated again
            // rather than kept.
            EXPECT_EQ(readIndependently(volumesOf(f.archive())).files[0].content, randomBytes(3 * 16384, 4));
        } else {
            EXPECT_EQ(f.recorder.codes(), std::vector<std::int32_t>{4});
        }
    }

    // An archive named like its own second volume is refused before it would be overwritten.
    Fixture f;
    const auto data = f.file("d.bin", randomBytes(3 * 16384, 4));
    f.component.MaxSize = 20000;
    // With a limit of 20000, 49152 random bytes need a second volume, whose name would be the
    // archive's own.
    const auto archive = f.dir.path() / "x.002";
    EXPECT_FALSE(f.component.Backup(std::vector<std::string>{data.string()}, archive.string()));
    EXPECT_EQ(f.recorder.codes(), std::vector<std::int32_t>{4});
    // The header is already on disk (empty title, total 49152, one file). So the refusal comes at
    // the switch to the second volume, before any disk is requested.
    EXPECT_TRUE(mtl::test::readFile(archive).starts_with(int32Bytes(0) + int32Bytes(3 * 16384) + int32Bytes(1)));
    EXPECT_TRUE(f.recorder.disks.empty());
}

TEST(BackupRun, StopEndsAfterTheCurrentChunkWithoutEndRecord)
{
    Fixture f;
    const auto a = f.file("a.txt", textBytes(100000));
    const auto b = f.file("b.txt", textBytes(1000));
    int chunks = 0;
    // Replaces the recorder's progress handler, so it records names itself. Each progress call
    // with a name counts as a chunk, and Stop is called from within the second.
    f.component.OnProgress = [&](TBackupFile& sender, const std::string& name, mtl::TPercentage, bool&) {
        f.recorder.progress.emplace_back(name, 0);
        if (!name.empty() && ++chunks == 2) sender.Stop();
    };
    // Stopping makes Backup return false without raising an error or setting ErrorCode.
    EXPECT_FALSE(f.backup({a, b}));
    EXPECT_EQ(chunks, 2);
    EXPECT_EQ(f.component.ErrorCode(), 0);
    EXPECT_TRUE(f.recorder.errors.empty());
    EXPECT_EQ(f.component.FilesDone(), 0);  // the first file is not in the archive whole
    EXPECT_FALSE(f.component.Busy());
    // Even a stopped run ends with a final progress call with an empty name.
    EXPECT_EQ(f.recorder.progress.back().first, "");
    // No end record is written, so the independent reader runs past the data and throws.
    EXPECT_THROW(readIndependently({mtl::test::readFile(f.archive())}), std::runtime_error);
    // The archive ends with the block end right after the second chunk.
    const std::string bytes = mtl::test::readFile(f.archive());
    EXPECT_TRUE(bytes.ends_with(int32Bytes(0)));
    // The record of b was never started, so its name is nowhere in the archive.
    EXPECT_EQ(bytes.find(b.string()), std::string::npos);
}

TEST(BackupRun, ProgressAndYieldAfterEveryChunk)
{
    Fixture f;
    const auto a = f.file("a.txt", textBytes(3 * 16384));
    const auto b = f.file("b.txt", textBytes(16384));
    // With SaveFileID an identity list is written from a temporary file and stored first, ahead of
    // the named files.
    f.component.SaveFileID = true;
    ASSERT_TRUE(f.backup({a, b}));
    const auto& p = f.recorder.progress;
    ASSERT_EQ(p.size(), 1u + 1 + 3 + 1 + 1);  // start, identity list, a, b, end
    EXPECT_EQ(p.front(), std::make_pair(std::string(), 0));
    // The identity list is reported under the temporary file's own path.
    EXPECT_EQ(p[1].first, f.files.tempFiles.at(0).string());
    EXPECT_EQ(p[2].first, a.string());
    EXPECT_EQ(p[5].first, b.string());
    EXPECT_EQ(p[5].second, 100);
    // Percentages never go down, from the first file's chunks to the end.
    for (std::size_t i = 2; i < p.size() - 1; ++i) EXPECT_GE(p[i].second, p[i - 1].second);
    EXPECT_EQ(p.back(), std::make_pair(std::string(), 100));
    // One sliced pump call per chunk: one for the identity list, three for a and one for b.
    EXPECT_EQ(f.pump.slicedCalls, 5);
}

// One fault case: how to arrange the failure, the codes expected through OnError, whether a
// FileError leaves Backup instead, and whether the archive file exists afterwards.
struct WriterFault {
    const char* name;
    std::function<void(Fixture&, const fs::path& file)> arrange;
    std::vector<std::int32_t> codes;
    bool throws;
    bool archiveCreated;
};

TEST(BackupErrors, EveryWriterFailure)
{
    // The header with an empty title is 12 bytes; then the record of the first file.
    auto recordStart = [](const fs::path&) { return std::uint64_t(12); };
    // Offset of the block's magic: 12 header bytes, 4 for the name length, the name, then 4 for
    // the date. So blockStart - 2 falls inside the date, and blockStart + 6 inside the first chunk
    // after the 4-byte magic.
    auto blockStart = [](const fs::path& file) { return 12 + 4 + file.string().size() + 4; };
    // For source opening, the case names pair the count 1 with summing sizes and the count 2 with
    // writing the record.
    const WriterFault cases[] = {
        {"file cannot be opened for its record",
         [](Fixture& f, const fs::path& file) { f.files.failOn({Op::OpenSource, file.string(), 2}); }, {1}, false, true},
        {"date cannot be written",
         [&](Fixture& f, const fs::path& file) {
             f.files.failOn({Op::WriteArchive, "a.mtb", 1, blockStart(file) - 2});
         },
         {1}, false, true},
        {"content cannot be read",
         [](Fixture& f, const fs::path& file) { f.files.failOn({Op::ReadSource, file.string()}); }, {4}, false, true},
        {"archive cannot be created", [](Fixture& f, const fs::path&) { f.files.failOn({Op::CreateArchive, "a.mtb"}); },
         {4}, false, false},
        {"header cannot be written", [](Fixture& f, const fs::path&) { f.files.failOn({Op::WriteArchive, "a.mtb", 1, 5}); },
         {4}, false, true},
        {"data block cannot be written",
         [&](Fixture& f, const fs::path& file) {
             f.files.failOn({Op::WriteArchive, "a.mtb", 1, blockStart(file) + 6});
         },
         {4}, false, true},
        {"compression library refuses the level",
         [](Fixture& f, const fs::path&) { f.component.CompressionLevel = static_cast<mtl::TCompressionLevel>(7); }, {6},
         false, true},
        {"temporary identity file", [](Fixture& f, const fs::path&) {
             // The identity list is written only with SaveFileID, so the temporary-file fault
             // needs it on.
             f.component.SaveFileID = true;
             f.files.failOn({Op::WriteTemp, "MTL"});
         },
         {7}, false, true},
        {"name cannot be written (passed to the caller)",
         [&](Fixture& f, const fs::path& file) {
             // recordStart + 2 falls inside the first record's name length. That failure leaves
             // Backup as a FileError with no OnError call.
             f.files.failOn({Op::WriteArchive, "a.mtb", 1, recordStart(file) + 2});
         },
         {}, true, true},
        {"file cannot be opened while sizes are summed (passed to the caller)",
         [](Fixture& f, const fs::path& file) { f.files.failOn({Op::OpenSource, file.string(), 1}); }, {}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // 40000 bytes of text make several chunks, so the data-block faults land inside a real
        // block.
        const auto file = f.file("data.txt", textBytes(40000));
        c.arrange(f, file);
        bool result = false;
        if (c.throws) {
            // After the exception the component is no longer busy, so it can run again.
            EXPECT_THROW(f.backup({file}), mtl::FileError);
            EXPECT_FALSE(f.component.Busy());
        } else {
            result = f.backup({file});
        }
        // result stays false for the throwing cases, so this check holds on both paths.
        EXPECT_FALSE(result);
        EXPECT_EQ(f.recorder.codes(), c.codes);
        // Every reported text is the one errorText gives for its code.
        for (const auto& [code, text] : f.recorder.errors) EXPECT_EQ(text, std::string(bk::errorText(code)));
        EXPECT_EQ(fs::exists(f.archive()), c.archiveCreated);
        // Temporary files made for the identity list are gone afterwards, whatever the outcome.
        for (const auto& temp : f.files.tempFiles) EXPECT_FALSE(fs::exists(temp));
    }
}

TEST(BackupErrors, TemporaryFileFailureLeavesAHeaderOnlyArchive)
{
    Fixture f;
    const auto a = f.file("a", "1"), b = f.file("b", "22");
    f.component.SaveFileID = true;
    // A 9-byte title, so the header is 4 + 9 + 4 + 4 bytes.
    f.component.BackupTitle = "Plik z: x";
    f.files.failOn({Op::WriteTemp, "MTL"});
    EXPECT_FALSE(f.backup({a, b}));
    EXPECT_EQ(f.component.FileCount(), 2);  // no identity entry to leave out
    // The temporary-file failure comes after the header but before any record. Left on disk: title
    // length 9, the title, total 3 from "1" and "22", and count 2.
    EXPECT_EQ(mtl::test::readFile(f.archive()), int32Bytes(9) + "Plik z: x" + int32Bytes(3) + int32Bytes(2));

    f.recorder.errors.clear();
    std::vector<std::string> list{"kept"};
    std::string title;
    // The list starts non-empty. Reading the header-only archive still gives back its title and
    // total, and reports code 5.
    f.component.GetArchiveInfo(f.archive().string(), &list, title);
    EXPECT_EQ(title, "Plik z: x");
    EXPECT_EQ(f.component.TotalSize(), 3);
    EXPECT_EQ(f.recorder.codes(), std::vector<std::int32_t>{5});
}

TEST(BackupRun, VanishedFilesAreCountedButNotStored)
{
    Fixture f;
    const auto a = f.file("a", "alpha"), b = f.file("b", "beta");
    // Present when collected and sized, gone when its turn comes.
    f.files.failOn({Op::SourceMissing, b.string(), 2});
    ASSERT_TRUE(f.backup({a, b}));
    // Both files were counted and sized (5 + 4 = 9) before b went missing. Only a was stored, and
    // the backup still succeeds.
    EXPECT_EQ(f.component.FileCount(), 2);
    EXPECT_EQ(f.component.FilesDone(), 1);
    EXPECT_EQ(f.component.TotalSize(), 9);
    const auto read = readIndependently({mtl::test::readFile(f.archive())});
    ASSERT_EQ(read.files.size(), 1u);
    EXPECT_EQ(read.files[0].name, a.string());
}

TEST(BackupProperties, DefaultsModesAndIncrementalMarks)
{
    Fixture f;
    // The version is fixed; SetVersion leaves it at 5.00.
    EXPECT_EQ(f.component.Version(), "5.00");
    f.component.SetVersion("6.00");
    EXPECT_EQ(f.component.Version(), "5.00");
    EXPECT_EQ(f.component.BackupMode(), mtl::bmAll);
    EXPECT_EQ(f.component.CompressionLevel, mtl::clFastest);
    EXPECT_EQ(f.component.RestoreMode, mtl::rmAll);
    EXPECT_FALSE(f.component.SetArchiveFlag || f.component.SaveFileID || f.component.RestoreFullPath);
    EXPECT_EQ(f.component.MaxSize, 0);

    // Switching to incremental turns SetArchiveFlag on. Setting the mode it already has changes
    // nothing, and going back to bmAll leaves the flag as it is.
    f.component.SetBackupMode(mtl::bmIncremental);
    EXPECT_TRUE(f.component.SetArchiveFlag);
    f.component.SetArchiveFlag = false;
    f.component.SetBackupMode(mtl::bmIncremental);  // unchanged mode: flag stays as set
    EXPECT_FALSE(f.component.SetArchiveFlag);
    f.component.SetBackupMode(mtl::bmAll);
    f.component.SetBackupMode(mtl::bmIncremental);
    EXPECT_TRUE(f.component.SetArchiveFlag);
    f.component.SetBackupMode(mtl::bmAll);
    EXPECT_TRUE(f.component.SetArchiveFlag);  // bmAll leaves it

    // Incremental: only marked files; marks are cleared only for files stored whole.
    f.component.SetBackupMode(mtl::bmIncremental);
    const auto a = f.file("a", "a"), b = f.file("b", "b"), c = f.file("c", "c");
    // b has no archive mark, so incremental skips it. c is marked but cannot be read, so the run
    // fails and its mark stays.
    f.files.archiveMarked = {a.string(), c.string()};
    f.files.failOn({Op::ReadSource, c.string()});
    EXPECT_FALSE(f.backup({a, b, c}));
    // FileCount counts only the marked files, a and c.
    EXPECT_EQ(f.component.FileCount(), 2);
    EXPECT_EQ(f.files.attributeCleared, std::vector<std::string>{a.string()});
}

TEST(BackupRun, ArchiveIsNeverPutIntoItself)
{
    Fixture f;
    // The archive's folder already holds an older a.mtb, an older second volume a.002 and a
    // symbolic link to a.mtb. All are matched by the wildcard, and a.mtb is also named outright.
    const auto folder = f.dir.path() / "out";
    f.file("out/keep.txt", "keep");
    f.file("out/a.mtb", "an older archive of the same name");
    f.file("out/a.002", "an older second volume");
    fs::create_symlink(folder / "a.mtb", folder / "alias.mtb");
    f.component.MaxSize = 100000;
    // Only keep.txt is stored: the archive's name, its volume names and the link to it are all
    // left out.
    ASSERT_TRUE(f.component.Backup(std::vector<std::string>{(folder / "*").string(), (folder / "a.mtb").string()},
                                   f.archive().string()));
    const auto read = readIndependently({mtl::test::readFile(f.archive())});
    ASSERT_EQ(read.files.size(), 1u);
    EXPECT_EQ(read.files[0].name, (folder / "keep.txt").string());
}

TEST(BackupRun, WhatStandsAtTheArchivesNameIsReplacedNeverWrittenThrough)
{
    // A link at the name of the archive or of a further volume, or a second name of an older
    // archive: the file behind it keeps its content and size, the archive takes the name.
    enum Kind { Link, DanglingLink, HardLink, OlderArchive };
    // Each case puts something at the name of volume 1 or 2 before the backup; the victim is the
    // file a link or second name would reach.
    const struct {
        const char* name;
        Kind kind;
        const char* at;  // which volume's name
    } cases[] = {
        {"link to a file", Link, "a.mtb"},
        {"link to no file", DanglingLink, "a.mtb"},
        {"second name of a file", HardLink, "a.mtb"},
        {"link at the second volume", Link, "a.002"},
        {"older archive keeps its permissions", OlderArchive, "a.mtb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const std::string before = "must stay as it is";
        const auto victim = f.file("victim.txt", before);
        const auto source = f.file("src/data.bin", randomBytes(150000, 4));
        // at is a.mtb itself or, in the second-volume case, a.002 beside it.
        const auto at = f.archive().parent_path() / c.at;
        fs::create_directories(at.parent_path());
        switch (c.kind) {
        case Link: fs::create_symlink(victim, at); break;
        case DanglingLink: fs::create_symlink(f.dir.path() / "nowhere.txt", at); break;
        case HardLink: fs::create_hard_link(victim, at); break;
        case OlderArchive:
            mtl::test::writeFile(at, "older");
            // Mode 0640 lets the check below tell whether the new archive keeps the older file's
            // permissions.
            fs::permissions(at, fs::perms(0640));
            break;
        }
        // 150000 random bytes stored raw under a 100000 limit need a second volume, so a link at
        // a.002 is reached.
        f.component.MaxSize = 100000;
        f.component.CompressionLevel = mtl::clNone;
        ASSERT_TRUE(f.backup({source}));
        EXPECT_EQ(mtl::test::readFile(victim), before);
        EXPECT_EQ(fs::file_size(victim), before.size());
        // The dangling link's target is never created by writing through it.
        EXPECT_FALSE(fs::exists(f.dir.path() / "nowhere.txt"));
        // Afterwards the name holds the archive file, not the link.
        EXPECT_FALSE(fs::is_symlink(at));
        const auto read = readIndependently(volumesOf(f.archive()));
        ASSERT_EQ(read.files.size(), 1u);
        EXPECT_EQ(read.files[0].content, mtl::test::readFile(source));
        if (c.kind == OlderArchive) {
            EXPECT_EQ(fs::status(at).permissions() & fs::perms::all, fs::perms(0640));
        }
    }
}

TEST(BackupStreams, WriteStreamAndReadStreamStandForTheArchive)
{
    Fixture f;
    const auto a = f.file("src/a.txt", textBytes(70000));
    f.component.SaveFileID = true;
    f.component.BackupTitle = "w pamięci";
    // ":STREAM" writes through WriteStream, which is still unset here, so the run fails with code
    // 4.
    EXPECT_FALSE(f.component.Backup(std::vector<std::string>{a.string()}, ":STREAM"));
    EXPECT_EQ(f.recorder.codes(), std::vector<std::int32_t>{4}) << "no stream given";

    bk::MemoryWritable out;
    f.component.WriteStream = &out;
    ASSERT_TRUE(f.component.Backup(std::vector<std::string>{a.string()}, ":STREAM"));
    // files[0] is the identity list from SaveFileID, so a's content is files[1].
    EXPECT_EQ(readIndependently({out.bytes()}).files[1].content, textBytes(70000));

    bk::MemoryReadable in(out.bytes());
    f.component.ReadStream = &in;
    std::vector<std::string> list;
    std::string title;
    // Reading info from ":STREAM" uses ReadStream. The list holds one name, so the identity list
    // is not listed.
    f.component.GetArchiveInfo(":STREAM", &list, title);
    EXPECT_EQ(title, "w pamięci");
    EXPECT_EQ(list.size(), 1u);

    // The restore gets a new reader over the same bytes, starting again at the first byte.
    bk::MemoryReadable again(out.bytes());
    f.component.ReadStream = &again;
    ASSERT_TRUE(f.component.Restore(":STREAM", (f.dir.path() / "back").string()));
    // a.txt lands directly under the target folder, with RestoreFullPath off by default.
    EXPECT_EQ(mtl::test::readFile(f.dir.path() / "back" / "a.txt"), textBytes(70000));
}

} // namespace

// A file larger than 4 GiB, made up by the file system so nothing that size touches the disk.
class HugeFileSystem final : public bk::BackupFileSystem {
public:
    // Just past 4 GiB: 2^32 bytes plus three full pieces and 5 more, so the low 32 bits are 49157.
    static constexpr std::uint64_t kSize = (std::uint64_t(1) << 32) + 3 * 16384 + 5;
    // Made-up content: no bytes are stored, only a repeating cycle of 23 letters.
    class Pattern final : public bk::SourceFile {
    public:
        Pattern()
        {
            // The buffer is 23 bytes longer than a piece, so a 16384-byte window starting at
            // offset % 23 continues the cycle at any offset.
            for (std::size_t i = 0; i < m_pattern.size(); ++i) m_pattern[i] = static_cast<unsigned char>('a' + i % 23);
        }
        std::uint64_t size() const override { return kSize; }
        // A fixed packed date that the header check below expects in the record.
        std::int32_t date() const override { return 0x50210000; }
        std::size_t readAt(std::uint64_t offset, std::span<unsigned char> into) override
        {
            // Returns the bytes left from offset, capped at the size asked for. The inner min
            // clamps any offset at or past kSize to 0 bytes.
            const std::size_t n = std::size_t(std::min<std::uint64_t>(into.size(), kSize - std::min(offset, kSize)));
            // At most one piece of 16384 bytes is copied.
            std::memcpy(into.data(), m_pattern.data() + offset % 23, std::min<std::size_t>(n, 16384));
            return n;
        }

    private:
        std::array<unsigned char, 16384 + 23> m_pattern;
    };
    // Apart from openSource and the archive attribute, every call goes to the system file system
    // unchanged.
    EntryStatus status(const fs::path& p) override { return real().status(p); }
    EntryStatus linkStatus(const fs::path& p) override { return real().linkStatus(p); }
    std::vector<bk::FolderEntry> listFolder(const fs::path& p) override { return real().listFolder(p); }
    std::unique_ptr<bk::SourceFile> openSource(const fs::path& p) override
    {
        // Only a source named huge is made up; everything else is opened for real.
        if (p.filename() == "huge") return std::make_unique<Pattern>();
        return real().openSource(p);
    }
    std::unique_ptr<bk::ReadableFile> openArchive(const fs::path& p) override { return real().openArchive(p); }
    std::unique_ptr<bk::WritableFile> createArchive(const fs::path& p) override { return real().createArchive(p); }
    fs::path writeTempFile(std::string_view prefix, std::string_view bytes) override
    {
        return real().writeTempFile(prefix, bytes);
    }
    bool removeFile(const fs::path& p) override { return real().removeFile(p); }
    mtl::UniqueFd openFolderPath(const fs::path& p, int& error) override { return real().openFolderPath(p, error); }
    mtl::UniqueFd openSubfolder(int folder, const std::string& name, bool follow, int& error) override
    {
        return real().openSubfolder(folder, name, follow, error);
    }
    bool makeSubfolder(int folder, const std::string& name) override { return real().makeSubfolder(folder, name); }
    EntryStatus entryStatus(int folder, const std::string& name) override { return real().entryStatus(folder, name); }
    std::optional<bk::LinkInfo> readLink(int folder, const std::string& name) override
    {
        return real().readLink(folder, name);
    }
    std::unique_ptr<bk::RestoredFile> createRestored(bk::FolderHandle folder, const std::string& name,
                                                     const std::string& shown, const EntryStatus& e) override
    {
        return real().createRestored(std::move(folder), name, shown, e);
    }
    // No file carries an archive mark, and clearing one does nothing, so no attribute on disk
    // changes.
    bool archiveAttribute(const fs::path&) override { return false; }
    void clearArchiveAttribute(const fs::path&) override {}

private:
    static bk::BackupFileSystem& real() { return bk::systemFileSystem(); }
};

// Keeps the archive's structure and counts, without keeping, the long payloads.
class StructureOnly final : public bk::WritableFile {
public:
    using bk::WritableFile::write;
    // Counts every byte into the position but keeps only writes of 64 bytes or fewer. Headers and
    // length fields survive, while 16384-byte payloads do not. The using-declaration above keeps
    // the base class's other write overloads visible.
    void write(std::span<const unsigned char> bytes) override
    {
        m_position += bytes.size();
        if (bytes.size() > 64) return;
        kept.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    // The position counts all bytes written, kept or not.
    std::uint64_t position() const override { return m_position; }
    void flush() override {}
    std::string kept;

private:
    std::uint64_t m_position = 0;
};

TEST(BackupRun, AFileOfAnySizeIsStoredWholeAndOnlyTheTotalWraps)
{
    mtl::test::TempDir dir;
    // The empty file lets collection find a real entry; its size and content come from Pattern.
    mtl::test::writeFile(dir.path() / "huge", "");  // the collection finds it; its content is made up
    mtl::test::FakeEventPump pump;
    HugeFileSystem files;
    TBackupFile component(pump, nullptr, &files);
    component.CompressionLevel = mtl::clNone;  // full pieces go raw: 4 GiB without deflating
    StructureOnly out;
    // The archive goes to the stream, so nothing of its size reaches the disk.
    component.WriteStream = &out;
    int lastPercent = -1;
    bool monotonic = true;
    // Calls without a name (start and end) are skipped. Every other percent must not fall and must
    // stay at or below 100.
    component.OnProgress = [&](TBackupFile&, const std::string& name, mtl::TPercentage percent, bool&) {
        if (name.empty()) return;
        monotonic = monotonic && percent >= lastPercent && percent <= 100;
        lastPercent = percent;
    };
    ASSERT_TRUE(component.Backup(std::vector<std::string>{(dir.path() / "huge").string()}, ":STREAM"));
    EXPECT_EQ(component.TotalSize(), 3 * 16384 + 5);  // the low 32 bits
    EXPECT_EQ(component.FilesDone(), 1);
    EXPECT_TRUE(monotonic);
    EXPECT_EQ(lastPercent, 100);

    // Header, record and date, then one data block whose chunks hold the whole size.
    const std::string& kept = out.kept;
    const std::string name = (dir.path() / "huge").string();
    // The header carries the total as its low 32 bits, 49157, then the count of 1 and the single
    // record with its date and magic.
    const std::string head = int32Bytes(0) + int32Bytes(3 * 16384 + 5) + int32Bytes(1)
        + int32Bytes(std::int32_t(name.size())) + name + int32Bytes(0x50210000) + magic();
    ASSERT_EQ(kept.substr(0, head.size()), head);
    std::uint64_t full = 0;
    std::size_t at = head.size();
    std::int32_t length = 0;
    // With the raw payloads dropped, the kept bytes hold the length fields back to back. Each
    // -16384 marks a full raw piece, and reading stops at the first other value.
    while ((length = bk::loadInt32(reinterpret_cast<const unsigned char*>(kept.data() + at))) == -16384) {
        ++full;  // every piece but the last is full and stored raw
        at += 4;
    }
    // kSize - 5 is 2^32 + 49152, that is 262147 full pieces.
    EXPECT_EQ(full * 16384, HugeFileSystem::kSize - 5);
    // The last piece (5 bytes) fits as a stored-block stream of 16 bytes; then the block end
    // and the end record.
    EXPECT_EQ(length, 16);
    EXPECT_EQ(kept.substr(at + 4 + 16), int32Bytes(0) + int32Bytes(0));
    // Worked size: the head, then 262147 pieces of 4 + 16384 bytes. Then the last piece's 4-byte
    // length and 16-byte stream, and the block end and end record of 4 each.
    EXPECT_EQ(out.position(), head.size() + full * (16384 + 4) + 4 + 16 + 4 + 4);
}
