#pragma once
// The toolkit's command-line peers for the DICOM tests: a private folder,
// free loopback ports, samples made with dump2dcm and peers run as child
// processes that are always ended.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace dicomtest {

namespace fs = std::filesystem;

// A folder of its own under TMPDIR, removed at the end.
class Folder {
public:
    Folder()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string wzor = std::string(tmp && *tmp ? tmp : "/tmp") + "/dicomtest.XXXXXX";
        std::vector<char> bufor(wzor.begin(), wzor.end());
        bufor.push_back('\0');
        if (!mkdtemp(bufor.data()))
            throw std::runtime_error("mkdtemp");
        path_ = bufor.data();
    }
    ~Folder()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A port nobody listens on right now.
inline int FreePort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    const int port = ntohs(a.sin_port);
    close(s);
    return port;
}

inline bool PortOpen(int port)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

// A child process with its output in a log file; ended when destroyed.
class Process {
public:
    Process(const std::vector<std::string>& args, const std::string& cwd, const std::string& log)
    {
        posix_spawn_file_actions_t akcje;
        posix_spawn_file_actions_init(&akcje);
        posix_spawn_file_actions_addopen(&akcje, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&akcje, 1, 2);
        posix_spawn_file_actions_addchdir_np(&akcje, cwd.c_str());
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, argv[0], &akcje, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&akcje);
    }
    ~Process() { Stop(); }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Exit status, or -1 when it did not end within the time.
    int Wait(std::chrono::seconds limit = std::chrono::seconds(30))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (pid_ > 0 && std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    void Stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
};

inline int RunTool(const std::vector<std::string>& args, const std::string& cwd, const std::string& log)
{
    Process p(args, cwd, log);
    return p.Wait();
}

inline void WaitForPort(int port)
{
    for (int i = 0; i < 500 && !PortOpen(port); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& data)
{
    std::ofstream f(path, std::ios::binary);
    f << data;
}

// A small secondary-capture image of a patient and day made by dump2dcm,
// with `pixels` bytes of picture.
inline std::string MakeImage(const Folder& dir, const std::string& name, const std::string& patientId,
                             const std::string& day, const std::string& instanceUid, std::size_t pixels = 1024)
{
    const std::string raw = dir / (name + ".raw");
    WriteFile(raw, std::string(pixels, '\x40'));
    const std::size_t side = 32;
    const std::size_t rows = pixels / side;
    const std::string dump = dir / (name + ".dump");
    WriteFile(dump, "(0002,0010) UI =LittleEndianExplicit\n"
                    "(0008,0016) UI =SecondaryCaptureImageStorage\n"
                    "(0008,0018) UI [" + instanceUid + "]\n"
                    "(0008,0020) DA [" + day + "]\n"
                    "(0008,0060) CS [OT]\n"
                    "(0010,0010) PN [Nowak^Anna]\n"
                    "(0010,0020) LO [" + patientId + "]\n"
                    "(0020,000d) UI [" + instanceUid + ".1]\n"
                    "(0020,000e) UI [" + instanceUid + ".2]\n"
                    "(0028,0002) US 1\n"
                    "(0028,0004) CS [MONOCHROME2]\n"
                    "(0028,0010) US " + std::to_string(rows) + "\n"
                    "(0028,0011) US " + std::to_string(side) + "\n"
                    "(0028,0100) US 8\n(0028,0101) US 8\n(0028,0102) US 7\n(0028,0103) US 0\n"
                    "(7fe0,0010) OB =" + raw + "\n");
    const std::string out = dir / (name + ".dcm");
    if (RunTool({"dump2dcm", "-q", dump, out}, dir.Path(), dir / "dump2dcm.log") != 0)
        throw std::runtime_error("dump2dcm failed for " + name);
    return out;
}

inline std::string Le16(unsigned v) { return std::string{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)}; }
inline std::string Le32(unsigned v) { return Le16(v & 0xffff) + Le16(v >> 16); }

// `depth` sequences nested in one another, each holding one item, little
// endian: explicit VR (with `vr`) or implicit, of undefined or defined length.
inline std::string Nested(int depth, bool explicitVr, bool definedLength, unsigned group = 0x0040,
                          unsigned element = 0xA730, const std::string& vr = "SQ")
{
    const std::string tag = Le16(group) + Le16(element) + (explicitVr ? vr + std::string(2, '\0') : std::string());
    if (!definedLength) {
        std::string open, close;
        for (int i = 0; i < depth; ++i) {
            open += tag + Le32(0xFFFFFFFFu) + Le16(0xFFFE) + Le16(0xE000) + Le32(0xFFFFFFFFu);
            close += Le16(0xFFFE) + Le16(0xE00D) + Le32(0) + Le16(0xFFFE) + Le16(0xE0DD) + Le32(0);
        }
        return open + close;
    }
    std::string inner;
    for (int i = 0; i < depth; ++i) {
        const std::string item = Le16(0xFFFE) + Le16(0xE000) + Le32(static_cast<unsigned>(inner.size())) + inner;
        inner = tag + Le32(static_cast<unsigned>(item.size())) + item;
    }
    return inner;
}

// A content sequence (explicit VR little endian, undefined length) of
// `items` items of defined length, each holding `elements` (at most eight)
// short code elements: the widest object a few bytes per element make.
// Implicit VR when `explicitVr` is false.
inline std::string Wide(unsigned items, unsigned elements, bool explicitVr = true)
{
    static const struct {
        unsigned tag;
        const char* vr;
    } kElementy[] = {{0x0100, "SH"}, {0x0102, "SH"}, {0x0103, "SH"}, {0x0104, "LO"},
                     {0x0105, "CS"}, {0x0106, "DT"}, {0x010B, "CS"}, {0x010F, "CS"}};
    std::string content;
    for (unsigned e = 0; e < elements && e < 8; ++e)
        content += Le16(0x0008) + Le16(kElementy[e].tag) +
                   (explicitVr ? std::string(kElementy[e].vr) + Le16(2) : Le32(2)) + "AB";
    const std::string item = Le16(0xFFFE) + Le16(0xE000) + Le32(static_cast<unsigned>(content.size())) + content;
    std::string out =
        Le16(0x0040) + Le16(0xA730) + (explicitVr ? "SQ" + std::string(2, '\0') : std::string()) + Le32(0xFFFFFFFFu);
    out.reserve(out.size() + item.size() * items + 8);
    for (unsigned i = 0; i < items; ++i)
        out += item;
    return out + Le16(0xFFFE) + Le16(0xE0DD) + Le32(0);
}

// What `work` adds to the peak resident size of a process of its own
// (getrusage of a forked child, in kB), and whether it returned true; the
// child's own measure is the difference of its peak after and before.
struct PomiarPamieci {
    bool Wynik = false;
    long PrzyrostKb = -1;
};
inline PomiarPamieci ZmierzWDziecku(const std::function<bool()>& work)
{
    int p[2];
    if (pipe(p) != 0)
        throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork");
    if (pid == 0) {
        close(p[0]);
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        long wynik[2] = {0, 0};
        try {
            wynik[0] = work() ? 1 : 0;
        } catch (...) {
            wynik[0] = 0;
        }
        getrusage(RUSAGE_SELF, &after);
        wynik[1] = after.ru_maxrss - before.ru_maxrss;
        (void)!write(p[1], wynik, sizeof wynik);
        _exit(0);
    }
    close(p[1]);
    long wynik[2] = {0, -1};
    const bool odczyt = read(p[0], wynik, sizeof wynik) == static_cast<ssize_t>(sizeof wynik);
    close(p[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!odczyt)
        throw std::runtime_error("the measured child gave no result");
    return {wynik[0] == 1, wynik[1]};
}

// A small text report made by dump2dcm in implicit VR little endian with
// `depth` nested undefined-length content sequences after its attributes.
inline std::string MakeNested(const Folder& dir, const std::string& name, int depth,
                              const std::string& instanceUid = "1.2.826.0.1.3680043.2.1.99",
                              const std::string& day = "20261218")
{
    const std::string dump = dir / (name + ".dump");
    WriteFile(dump, "(0002,0010) UI =LittleEndianImplicit\n"
                    "(0008,0016) UI =BasicTextSRStorage\n"
                    "(0008,0018) UI [" + instanceUid + "]\n"
                    "(0008,0020) DA [" + day + "]\n"
                    "(0008,0060) CS [SR]\n"
                    "(0010,0010) PN [Nowak^Anna]\n"
                    "(0010,0020) LO [80010112345]\n"
                    "(0020,000d) UI [" + instanceUid + ".1]\n"
                    "(0020,000e) UI [" + instanceUid + ".2]\n");
    const std::string out = dir / (name + ".dcm");
    if (RunTool({"dump2dcm", "-q", "+ti", dump, out}, dir.Path(), dir / "dump2dcm.log") != 0)
        throw std::runtime_error("dump2dcm failed for " + name);
    std::ofstream f(out, std::ios::binary | std::ios::app);
    f << Nested(depth, false, false);
    return out;
}

// A command run with an unlimited stack: the toolkit's own tools read a
// deeply nested object recursively before sending it.
inline std::vector<std::string> WithBigStack(const std::vector<std::string>& args)
{
    std::string line = "ulimit -s unlimited && exec";
    for (const auto& a : args)
        line += " '" + a + "'";
    return {"sh", "-c", line};
}

} // namespace dicomtest
