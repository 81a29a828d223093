#pragma once
// Another program of the machine, run by a test: its standard input and
// output are pipes, its environment the test's with some variables changed.
// Lines are read with a time limit; the program is ended when the object
// goes (its input closed first, then killed if it does not end).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace qel::test {

class ChildProgram {
public:
    // Variables with an empty value are removed from the child's environment.
    ChildProgram(const std::string& program, const std::vector<std::string>& arguments,
                 const std::map<std::string, std::string>& environment = {})
    {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            throw std::runtime_error("pipe");
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string item(*e);
            const std::string name = item.substr(0, item.find('='));
            if (!environment.count(name))
                env.push_back(item);
        }
        for (const auto& [name, value] : environment)
            if (!value.empty())
                env.push_back(name + "=" + value);
        std::vector<std::string> args{program};
        args.insert(args.end(), arguments.begin(), arguments.end());
        pid_ = fork();
        if (pid_ < 0)
            throw std::runtime_error("fork");
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[0]);
            close(in[1]);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv, envp;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            for (auto& e : env)
                envp.push_back(e.data());
            envp.push_back(nullptr);
            execve(program.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        output_ = out[0];
    }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;
    ~ChildProgram() { End(std::chrono::seconds(10)); }

    // Sends one line to the program.
    void Send(const std::string& line)
    {
        const std::string text = line + "\n";
        if (write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            throw std::runtime_error("write to child");
    }
    // The next line the program writes; nothing when it ends or the time runs out.
    std::optional<std::string> ReadLine(std::chrono::milliseconds limit = std::chrono::seconds(60))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            if (const auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || output_ < 0)
                return std::nullopt;
            pollfd p{output_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
                continue;
            char chunk[4096];
            const ssize_t n = read(output_, chunk, sizeof chunk);
            if (n <= 0) {
                close(output_);
                output_ = -1;
                if (buffer_.empty())
                    return std::nullopt;
                buffer_ += '\n';
                continue;
            }
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    // Sends the program a signal (SIGTERM as the system ends it, SIGKILL).
    void Signal(int signal)
    {
        if (pid_ > 0)
            kill(pid_, signal);
    }

    // Kills the program at once (SIGKILL) and waits for it: its status (a
    // program that had ended by itself keeps its exit status; 1000 + 9 when
    // the kill ended it).
    int Kill()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            int status = 0;
            waitpid(pid_, &status, 0);
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
            pid_ = 0;
        }
        if (input_ >= 0) {
            close(input_);
            input_ = -1;
        }
        if (output_ >= 0) {
            close(output_);
            output_ = -1;
        }
        return status_;
    }
    // Closes the program's input and waits for its exit status (killed after
    // the limit: -1).
    int End(std::chrono::seconds limit)
    {
        if (pid_ <= 0)
            return status_;
        if (input_ >= 0) {
            close(input_);
            input_ = -1;
        }
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
                pid_ = 0;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = 0;
            status_ = -1;
        }
        if (output_ >= 0) {
            close(output_);
            output_ = -1;
        }
        return status_;
    }

private:
    pid_t pid_ = 0;
    int input_ = -1;
    int output_ = -1;
    int status_ = -1;
    std::string buffer_;
};

} // namespace qel::test
