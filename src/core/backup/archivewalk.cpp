/*
 * Reads an archive from its first record to its end record, opening each further volume as
 * continuation records point to it. It reports every file record to a callback and can gather the
 * identity list's text on the way. A private sink decides, chunk by chunk, whether the reader
 * decodes: it decodes either all chunks, to count the inflated bytes, or only those of an identity
 * list that opens the archive. The free functions split identity list lines, compare the list with
 * the stored record names, and gather the names a restore would write.
 */
#include "core/backup/archivewalk.h"

#include "core/backup/archiveformat.h"
#include "core/common/errors.h"

#include <algorithm>
#include <iterator>

namespace mtl::backup {

namespace {

// Inflates or passes over the chunks; the identity list's content is collected, since it is
// small and the comparison needs it even when the files are only passed over.
class WalkSink final : public BlockSink {
public:
    explicit WalkSink(ArchiveWalk::Content content) : m_inflateAll(content == ArchiveWalk::Content::Inflate) {}
    // The reader is asked to decode while every chunk is inflated or while the identity list's
    // text is being gathered; otherwise it may pass the chunks over.
    bool decodes() const override { return m_inflateAll || m_collect; }
    bool goOn() const override { return true; }
    void write(std::span<const unsigned char> bytes) override
    {
        // Text is gathered from the identity record's block up to the next file record, so a block
        // that runs on over a continuation keeps being gathered.
        if (m_collect) m_text.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // In Inflate mode every inflated byte is counted, the identity list's included.
        if (m_inflateAll) m_bytes += bytes.size();
    }
    void afterChunk(std::size_t, bool) override {}

    void collect(bool on) { m_collect = on; }
    bool collecting() const { return m_collect; }
    const std::string& text() const { return m_text; }
    std::uint64_t bytes() const { return m_bytes; }

private:
    bool m_inflateAll;
    bool m_collect = false;
    std::string m_text;
    std::uint64_t m_bytes = 0;
};

} // namespace

ArchiveWalk::ArchiveWalk(BackupFileSystem& files, std::string archiveName)
    : m_files(files), m_archiveName(std::move(archiveName)), m_volumeName(m_archiveName)
{
}

ArchiveWalk::End ArchiveWalk::run(Content content, const std::function<void(const ArchiveRecord&)>& onRecord)
{
    // Each run starts again from the first volume with fresh counts and no list, so one
    // ArchiveWalk can run more than once.
    m_volumeName = m_archiveName;
    m_volume = 1;
    m_fileRecords = 0;
    m_contentBytes = 0;
    m_identityList.reset();

    auto file = m_files.openArchive(m_archiveName);
    if (!file) throw FileError(m_archiveName);
    ArchiveReader reader(*file);
    WalkSink sink(content);
    reader.readHeader();
    for (bool first = true;; first = false) {
        const ArchiveRecord record = reader.nextRecord();
        if (record.kind == ArchiveRecord::Kind::End) break;
        if (record.kind == ArchiveRecord::Kind::Continuation) {
            // The block of the record before it runs on in the next volume.
            const auto number = continuationVolume(record.name);
            // Volume numbers must rise. A continuation naming no number, the current volume or an
            // earlier one is damage at that record's offset.
            if (!number || *number <= m_volume) throw ArchiveDamage(ArchiveDamage::Kind::BadVolume, record.offset);
            m_volume = *number;
            m_volumeName = volumeFileName(m_archiveName, volumeDigits(m_volume));
            // When MissingVolume is returned, m_volumeName already names the absent volume and
            // m_contentBytes stays zero.
            if (m_files.status(m_volumeName).kind != EntryKind::File) return End::MissingVolume;
            file = m_files.openArchive(m_volumeName);
            if (!file) throw FileError(m_volumeName);
            reader.setSource(*file);
        } else {
            // A new file record means the identity list's block has ended, so the gathered text is
            // split into lines here.
            if (sink.collecting()) {
                m_identityList = splitIdentityList(sink.text());
                sink.collect(false);
            }
            // Only a list that opens the archive is the archive's identity list.
            if (first && isIdentityRecord(record.name)) sink.collect(true);
            ++m_fileRecords;
            onRecord(record);
        }
        // After a continuation this reads the rest of the previous record's block, now from the
        // new volume.
        reader.readBlock(sink);
    }
    // The identity list was the last record, so no later file record closed it.
    if (sink.collecting()) m_identityList = splitIdentityList(sink.text());
    m_contentBytes = sink.bytes();
    return End::Complete;
}

bool isIdentityRecord(std::string_view name)
{
    return name == kIdentityListName;
}

std::string_view identityListPath(std::string_view line)
{
    const std::size_t tab = line.rfind('\t');
    return tab == std::string_view::npos ? line : line.substr(0, tab);
}

IdentityListDifference compareIdentityList(std::span<const std::string> listLines,
                                           std::span<const std::string> recordNames)
{
    IdentityListDifference difference;
    difference.listCount = listLines.size();
    difference.recordCount = recordNames.size();
    std::vector<std::string> listed;
    listed.reserve(listLines.size());
    for (const auto& line : listLines) listed.emplace_back(identityListPath(line));
    std::vector<std::string> stored(recordNames.begin(), recordNames.end());
    // Both sides are sorted so that set_difference counts repeats. For example, listed {a, a, b}
    // against stored {a, b} leaves onlyInList {a} and onlyInRecords empty.
    std::sort(listed.begin(), listed.end());
    std::sort(stored.begin(), stored.end());
    std::set_difference(listed.begin(), listed.end(), stored.begin(), stored.end(),
                        std::back_inserter(difference.onlyInList));
    std::set_difference(stored.begin(), stored.end(), listed.begin(), listed.end(),
                        std::back_inserter(difference.onlyInRecords));
    return difference;
}

std::optional<std::unordered_set<std::string>> storedFileNames(BackupFileSystem& files, const std::string& archive)
{
    std::unordered_set<std::string> stored;
    ArchiveWalk walk(files, archive);
    // Pass mode inflates no file content. The set folds a name stored twice into one entry.
    const auto end = walk.run(ArchiveWalk::Content::Pass, [&stored](const ArchiveRecord& record) {
        if (!isIdentityRecord(record.name)) stored.insert(record.name);
    });
    if (end != ArchiveWalk::End::Complete) return std::nullopt;
    return stored;
}

} // namespace mtl::backup
