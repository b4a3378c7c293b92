/*
 * Runs a restore's file writes on a worker thread started by the constructor. The restore pushes
 * each file's jobs under one mutex: a begin, then data blocks, then a commit or an abort. The
 * worker swaps the whole queue out and carries out the batch without the lock, so the restore can
 * keep pushing meanwhile. Content blocks come from a pool capped at kMaxBlocks and go back to the
 * pool once written. m_targets counts the files still pending per target, and m_flush tells the
 * worker that someone is waiting on it.
 */
#include "core/backup/restorewriter.h"

#include <chrono>

namespace mtl::backup {
namespace {

// Blocks in the pool: 8 MiB of content on its way at most. A restore that ran out waits
// until a quarter are back, so it is not woken for every single one.
constexpr std::size_t kMaxBlocks = 128;
// With 128 blocks of 64 KiB, takeBlock waits until 32 blocks are free again, and run notifies once
// the free list reaches exactly that size.
constexpr std::size_t kRefill = kMaxBlocks / 4;
// The thread is woken for a batch, not for every file: a wake-up costs more than writing a
// small file. While it sleeps it still looks at the queue this often.
constexpr std::size_t kWakeJobs = 64;
// run's wait_for times out every 2 ms, so a queue shorter than 64 jobs that nobody flushes is
// still picked up within about 2 ms.
constexpr auto kWakeInterval = std::chrono::milliseconds(2);

} // namespace

// m_thread is the last member declared, so run starts only after every member it uses has been
// constructed.
RestoreWriter::RestoreWriter(BackupFileSystem& files) : m_files(files), m_thread([this] { run(); }) {}

RestoreWriter::~RestoreWriter()
{
    {
        std::lock_guard lock(m_mutex);
        // Setting m_ending under the lock lets the worker's predicate see it. run returns only on
        // a pass that finds the queue empty, so every queued job is handled first.
        m_ending = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

std::unique_ptr<RestoreWriter::Block> RestoreWriter::takeBlock()
{
    std::unique_lock lock(m_mutex);
    // This waits only when the pool is exhausted (no free block, and all 128 made). Setting
    // m_flush wakes the worker now instead of after its 2 ms or 64 jobs.
    if (m_free.empty() && m_blocks >= kMaxBlocks) {
        m_flush = true;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_free.size() >= kRefill; });
    }
    // The pool grows lazily: a block is allocated only while fewer than kMaxBlocks exist.
    if (m_free.empty()) {
        ++m_blocks;
        return std::make_unique<Block>();
    }
    auto block = std::move(m_free.back());
    m_free.pop_back();
    // A reused block still carries the previous file's length, so its size is reset.
    block->size = 0;
    return block;
}

void RestoreWriter::giveBack(std::unique_ptr<Block> block)
{
    if (!block) return;
    std::lock_guard lock(m_mutex);
    m_free.push_back(std::move(block));
}

void RestoreWriter::push(Job job)
{
    std::lock_guard lock(m_mutex);
    // Each begin counts its target and becomes m_current. Later data, commit and abort jobs
    // inherit that target, so a failure names the right file and the count is dropped on the right
    // key. It is a count, because one target may be queued twice.
    if (job.kind == Job::Kind::Begin) {
        ++m_targets[job.target];
        m_current = job.target;
    } else {
        job.target = m_current;
    }
    m_jobs.push_back(std::move(job));
    if (m_jobs.size() >= kWakeJobs) m_changed.notify_all();
}

void RestoreWriter::begin(std::string target, FolderHandle folder, std::string name, const EntryStatus& existing)
{
    push({Job::Kind::Begin, std::move(target), 0, nullptr, existing, std::move(folder), std::move(name)});
}

void RestoreWriter::data(std::unique_ptr<Block> block)
{
    push({Job::Kind::Data, {}, 0, std::move(block), {}, {}, {}});
}

void RestoreWriter::commit(std::int32_t date)
{
    push({Job::Kind::Commit, {}, date, nullptr, {}, {}, {}});
}

void RestoreWriter::abort()
{
    push({Job::Kind::Abort, {}, 0, nullptr, {}, {}, {}});
}

void RestoreWriter::drain()
{
    std::unique_lock lock(m_mutex);
    m_flush = true;
    m_changed.notify_all();
    // m_jobs is already empty while a swapped-out batch is still being written, so m_busy is also
    // needed to know that writing has really ended.
    m_changed.wait(lock, [&] { return m_jobs.empty() && !m_busy; });
}

bool RestoreWriter::queued(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    return m_targets.contains(path);
}

bool RestoreWriter::failed()
{
    std::lock_guard lock(m_mutex);
    return m_failed;
}

std::string RestoreWriter::failedFile()
{
    std::lock_guard lock(m_mutex);
    return m_failedFile;
}

int RestoreWriter::takeWritten()
{
    std::lock_guard lock(m_mutex);
    const int written = m_written;
    m_written = 0;
    return written;
}

void RestoreWriter::run()
{
    std::unique_ptr<RestoredFile> file;  // the one being written; dropping it removes it
    std::unique_lock lock(m_mutex);
    for (;;) {
        // file lives outside the loop because one file's jobs may be split across two batches.
        m_changed.wait_for(lock, kWakeInterval, [&] { return m_ending || m_flush || m_jobs.size() >= kWakeJobs; });
        // An idle pass clears m_flush and wakes drain and takeBlock waiters. Only here may the
        // thread end, which is how the destructor finishes the queue first.
        if (m_jobs.empty()) {
            m_flush = false;
            m_changed.notify_all();
            if (m_ending) return;
            continue;
        }
        std::deque<Job> batch;
        batch.swap(m_jobs);
        m_busy = true;
        bool failed = m_failed;
        std::string failedFile;
        lock.unlock();

        int written = 0;
        for (Job& job : batch) {
            // After a failure, jobs are skipped but their blocks still return to the pool, so
            // takeBlock never blocks forever.
            if (!failed) {
                try {
                    switch (job.kind) {
                    case Job::Kind::Begin:
                        file = m_files.createRestored(std::move(job.folder), job.name, job.target, job.existing);
                        break;
                    case Job::Kind::Data:
                        // With no file open (createRestored gave none, or a failure reset it), the
                        // content is dropped.
                        if (file) file->write(std::span(job.block->bytes.data(), job.block->size));
                        break;
                    case Job::Kind::Commit:
                        if (file) {
                            file->commit(job.date);
                            ++written;
                        }
                        file.reset();
                        break;
                    case Job::Kind::Abort: file.reset(); break;
                    }
                } catch (const std::exception&) {
                    failed = true;
                    // The failing job's target was filled in by push even for data and commit
                    // jobs.
                    failedFile = job.target;
                    file.reset();
                }
            }
            if (job.block) {
                // Blocks go back as soon as they are written, so the restore never waits
                // for a whole batch.
                std::lock_guard back(m_mutex);
                m_free.push_back(std::move(job.block));
                // Only the step that reaches 32 free blocks notifies, matching takeBlock's wait
                // for at least kRefill.
                if (m_free.size() == kRefill) m_changed.notify_all();
            }
        }

        lock.lock();
        m_busy = false;
        m_failed = failed;
        if (!failedFile.empty()) m_failedFile = std::move(failedFile);
        m_written += written;
        // Counts drop only after the batch is done. Example: target "a" begun twice counts 2, and
        // one commit leaves 1, so queued("a") stays true.
        for (const Job& job : batch) {
            const bool ends = job.kind == Job::Kind::Commit || job.kind == Job::Kind::Abort;
            if (ends && --m_targets[job.target] == 0) m_targets.erase(job.target);
        }
        // If jobs arrived during the batch, m_flush stays set, so the next wait returns at once.
        if (m_jobs.empty()) m_flush = false;
        m_changed.notify_all();
    }
}

} // namespace mtl::backup
