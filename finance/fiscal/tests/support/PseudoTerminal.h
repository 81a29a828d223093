#pragma once
// A pseudo-terminal pair for the tests: the device side is opened by the
// code under test through its path, the other side is the test's.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace qel::test {

class PseudoTerminal {
public:
    PseudoTerminal()
    {
        char name[256] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        path_ = name;
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        ::fcntl(master_, F_SETFD, FD_CLOEXEC);
        ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    }
    ~PseudoTerminal()
    {
        ::close(slave_);
        ::close(master_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // The device the code under test opens.
    const std::string& DevicePath() const { return path_; }
    int Master() const { return master_; }

    // What has come from the device side, waiting up to `waitMs` for the
    // first byte.
    std::string Receive(int waitMs)
    {
        std::string got;
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0 || !(p.revents & POLLIN))
            return got;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }

    // Bytes waiting to be read on the device side.
    int DeviceQueue() const
    {
        int waiting = 0;
        ::ioctl(slave_, FIONREAD, &waiting);
        return waiting;
    }

    // Sends and waits (up to half a second) until the device side can read
    // what was sent: a terminal passes bytes on a moment later, and the code
    // under test must not miss them only because the machine is busy.
    void SendAndWait(const std::string& bytes)
    {
        const int before = DeviceQueue();
        Send(bytes);
        for (int i = 0; i < 500 && DeviceQueue() < before + static_cast<int>(bytes.size()); ++i)
            ::usleep(1000);
    }

    void Send(const std::string& bytes)
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
            if (n <= 0) {
                pollfd p{master_, POLLOUT, 0};
                ::poll(&p, 1, 100);
                continue;
            }
            done += static_cast<std::size_t>(n);
        }
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

} // namespace qel::test
