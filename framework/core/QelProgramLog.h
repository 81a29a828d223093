#pragma once
// The program log: lines are held in memory by LogAppend (from any thread)
// and written to the log file by LogWrite. Each line is the local time
// "yyyy-mm-dd HH:nn:ss:zzz", three blanks and the text. A file that passes
// 100000 lines is renamed to <stem>_<yyyymmdd_HHnnss><ext> and a new one is
// started. Write errors are ignored: logging never stops the program.
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace qel {

class ProgramLog {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    static constexpr long long kMaxLines = 100000;

    // An empty file name keeps no file: written lines are dropped.
    explicit ProgramLog(std::string fileName = std::string(), Clock clock = Clock());

    // Lines still held are written when the log goes away (program exit).
    ~ProgramLog();

    ProgramLog(const ProgramLog&) = delete;
    ProgramLog& operator=(const ProgramLog&) = delete;

    void SetFileName(std::string fileName);
    std::string FileName() const;

    void LogAppend(const std::string& text);
    void LogWrite();

    // Lines held and not yet written.
    std::size_t PendingCount() const;

    // "yyyy-mm-dd HH:nn:ss:zzz" of the local time.
    static std::string FormatTimestamp(std::chrono::system_clock::time_point time);
    // <stem>_<yyyymmdd_HHnnss><ext> beside the file; a sequence above 0 adds
    // "_<sequence>" after the time for a second rotation within one second.
    static std::string RotatedName(const std::string& fileName, std::chrono::system_clock::time_point time,
                                   int sequence = 0);

private:
    std::chrono::system_clock::time_point CurrentTime() const;
    void Rotate();

    Clock clock_;

    mutable std::mutex pendingMutex_;
    std::string fileName_;
    std::vector<std::string> pending_;

    // Held while writing; guards the counter below.
    std::mutex writeMutex_;
    std::string countedFile_;   // the file the counter belongs to
    bool counted_ = false;
    long long lineCount_ = 0;
};

} // namespace qel
