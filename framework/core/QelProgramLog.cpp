/*
 * Collects stamped lines in memory and appends them to a file in batches, renaming the file once
 * it grows past the line limit. LogAppend takes only pendingMutex_, so threads that log do not
 * wait for the disk. LogWrite holds writeMutex_ throughout and takes pendingMutex_ briefly inside
 * it; keep that order, as the reverse could deadlock. The line counter and the file it belongs to
 * are touched only under writeMutex_.
 */
#include "QelProgramLog.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace qel {

namespace {

std::tm LocalTime(std::chrono::system_clock::time_point time, int& msec)
{
    const auto sinceEpoch = time.time_since_epoch();
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch - seconds).count();
    // Casts truncate toward zero, so times before 1970 leave negative milliseconds: -0.5 s gives 0
    // s and -500 ms, corrected here to -1 s and 500 ms.
    if (ms < 0) {
        ms += 1000;
        seconds -= std::chrono::seconds(1);
    }
    msec = static_cast<int>(ms);
    const std::time_t t = static_cast<std::time_t>(seconds.count());
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

// Lines of an existing file, counted once when the program first writes to it.
long long CountLines(const std::string& fileName)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened counts as empty; usually it does not exist yet and LogWrite
    // creates it.
    if (fd < 0)
        return 0;
    long long lines = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n; ++i)
            if (buffer[i] == '\n')
                ++lines;
    }
    ::close(fd);
    return lines;
}

// write() may accept only part of the data, so the loop continues from the first unwritten byte.
// False may leave a part already in the file.
bool WriteAll(int fd, const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

ProgramLog::ProgramLog(std::string fileName, Clock clock) : clock_(std::move(clock)), fileName_(std::move(fileName))
{
}

ProgramLog::~ProgramLog()
{
    try {
        LogWrite();
    } catch (...) {
        // Nothing may escape at exit; the lines are lost as any write error loses them.
    }
}

void ProgramLog::SetFileName(std::string fileName)
{
    std::lock_guard<std::mutex> lock(pendingMutex_);
    fileName_ = std::move(fileName);
}

std::string ProgramLog::FileName() const
{
    std::lock_guard<std::mutex> lock(pendingMutex_);
    return fileName_;
}

std::chrono::system_clock::time_point ProgramLog::CurrentTime() const
{
    return clock_ ? clock_() : std::chrono::system_clock::now();
}

std::string ProgramLog::FormatTimestamp(std::chrono::system_clock::time_point time)
{
    int msec = 0;
    const std::tm t = LocalTime(time, msec);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d:%03d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, msec);
    return buffer;
}

// The folder is kept, so the rename stays beside the original: "logs/app.log" with sequence 2
// becomes "logs/app_<stamp>_2.log".
std::string ProgramLog::RotatedName(const std::string& fileName, std::chrono::system_clock::time_point time,
                                    int sequence)
{
    int msec = 0;
    const std::tm t = LocalTime(time, msec);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "_%04d%02d%02d_%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    std::string suffix = stamp;
    if (sequence > 0)
        suffix += "_" + std::to_string(sequence);
    const std::filesystem::path path(fileName);
    std::filesystem::path rotated = path.parent_path() / (path.stem().string() + suffix + path.extension().string());
    return rotated.string();
}

void ProgramLog::LogAppend(const std::string& text)
{
    std::string line = FormatTimestamp(CurrentTime());
    line += "   ";
    line += text;
    std::lock_guard<std::mutex> lock(pendingMutex_);
    pending_.push_back(std::move(line));
}

std::size_t ProgramLog::PendingCount() const
{
    std::lock_guard<std::mutex> lock(pendingMutex_);
    return pending_.size();
}

// Call only with writeMutex_ held, after LogWrite has set countedFile_.
void ProgramLog::Rotate()
{
    const auto now = CurrentTime();
    std::string target = RotatedName(countedFile_, now);
    std::error_code ec;
    // Two rotations within one second must not overwrite the first.
    for (int n = 1; std::filesystem::exists(target, ec) && n < 1000; ++n)
        target = RotatedName(countedFile_, now, n);
    std::filesystem::rename(countedFile_, target, ec);
    // If the rename fails, the count stays above the limit, so lines keep going to the old file
    // and the next write tries again.
    if (!ec)
        lineCount_ = 0;
}

void ProgramLog::LogWrite()
{
    std::lock_guard<std::mutex> writeLock(writeMutex_);
    std::vector<std::string> lines;
    std::string fileName;
    {
        std::lock_guard<std::mutex> lock(pendingMutex_);
        // Swapping empties the list in one step, so lines appended from here on wait for the next
        // LogWrite.
        lines.swap(pending_);
        fileName = fileName_;
    }
    // The lines were already taken out above, so without a file name they are dropped here instead
    // of piling up in memory.
    if (lines.empty() || fileName.empty())
        return;

    std::string chunk;
    long long added = 0;
    for (const auto& line : lines) {
        chunk += line;
        chunk += '\n';
    }
    // Counts line breaks, not entries, because a logged text may itself span several lines; this
    // matches what CountLines finds in the file.
    for (char c : chunk)
        if (c == '\n')
            ++added;

    // Reading the whole file is costly, so it happens only on the first write and after a change
    // of file name.
    if (!counted_ || countedFile_ != fileName) {
        countedFile_ = fileName;
        lineCount_ = CountLines(fileName);
        counted_ = true;
    }
    // Catches a file that was already too long when first counted, or whose last rename failed.
    if (lineCount_ > kMaxLines)
        Rotate();

    const int fd = ::open(fileName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0640);
    if (fd < 0)
        return;   // a read-only or missing folder: the lines are dropped
    const bool written = WriteAll(fd, chunk);
    ::close(fd);
    if (!written)
        return;
    lineCount_ += added;
    // A batch is never split: 99999 lines plus a batch of 2 makes 100001 and rotates, while
    // exactly 100000 stays.
    if (lineCount_ > kMaxLines)
        Rotate();
}

} // namespace qel
