/*
 * Runs a small scripted SMTP server on a loopback port the kernel picks, so that mail tests can
 * look at what a client really sent. The constructor binds the port and starts a thread in Run,
 * which takes one connection at a time and hands it to Serve; Serve holds the dialogue through a
 * Line, which hides whether the bytes travel plain or over TLS. Commands and messages are appended
 * under mutex_ and the getters copy them under the same lock, so a test may read while the thread
 * still runs. The destructor raises stop_ and joins the thread before it closes the listener.
 */
#include "support/SmtpFake.h"

#include "QelEncoding.h"

#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace qel::test {

namespace {

// One connection, plain or after STARTTLS over TLS.
class Line {
public:
    explicit Line(int fd) : fd_(fd) {}
    // Releases the TLS state but not the descriptor, which Run closes after Serve has returned and
    // this object is gone.
    ~Line()
    {
        if (ssl_) {
            SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
    }
    bool StartTls(SSL_CTX* ctx)
    {
        ssl_ = SSL_new(ctx);
        SSL_set_fd(ssl_, fd_);
        // Bytes read in the clear before the handshake are dropped, so they can't be taken for
        // commands that came over TLS.
        buffer_.clear();
        return SSL_accept(ssl_) == 1;
    }
    bool Tls() const { return ssl_ != nullptr; }
    void Send(const std::string& text)
    {
        if (ssl_)
            SSL_write(ssl_, text.data(), static_cast<int>(text.size()));
        else
            (void)::send(fd_, text.data(), text.size(), MSG_NOSIGNAL);
    }
    // A line without its CRLF; false when the peer closed.
    bool Read(std::string& line)
    {
        for (;;) {
            const auto end = buffer_.find("\r\n");
            if (end != std::string::npos) {
                line = buffer_.substr(0, end);
                buffer_.erase(0, end + 2);
                return true;
            }
            pollfd p{fd_, POLLIN, 0};
            // SSL_pending comes first because bytes already decrypted inside the SSL object don't
            // make the socket readable; polling then could wait for data that is already here. A
            // silent peer gives false after 5 seconds, as a closed one does.
            if (!(ssl_ && SSL_pending(ssl_) > 0) && ::poll(&p, 1, 5000) <= 0)
                return false;
            char chunk[4096];
            const long n = ssl_ ? SSL_read(ssl_, chunk, sizeof chunk) : ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0)
                return false;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

private:
    int fd_;
    SSL* ssl_ = nullptr;
    std::string buffer_;
};

std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string Address(const std::string& arg)
{
    const auto open = arg.find('<');
    const auto close = arg.find('>', open);
    return open == std::string::npos || close == std::string::npos ? arg : arg.substr(open + 1, close - open - 1);
}

} // namespace

SmtpFake::SmtpFake(const TestCa& ca, bool offerStartTls) : keys_(ca), offerStartTls_(offerStartTls)
{
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 8) != 0)
        throw std::runtime_error("smtp listener");
    // The bind asked for port 0, so the port really given is read back here for Port().
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Started last, when the listener, port_ and all members are ready for Run to use.
    thread_ = std::thread([this] { Run(); });
}

SmtpFake::~SmtpFake()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    ::close(listen_);
}

std::vector<SmtpFake::Wiadomosc> SmtpFake::Wiadomosci() const
{
    std::lock_guard lock(mutex_);
    return messages_;
}

std::vector<SmtpFake::Polecenie> SmtpFake::Polecenia() const
{
    std::lock_guard lock(mutex_);
    return commands_;
}

void SmtpFake::Run()
{
    while (!stop_) {
        pollfd p{listen_, POLLIN, 0};
        // The wait is short so that stop_ is noticed within about 50 ms when no client comes; a
        // blocking accept would hang the destructor's join.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept(listen_, nullptr, nullptr);
        if (fd < 0)
            continue;
        ++connections_;
        Serve(fd);
        ::close(fd);
    }
}

void SmtpFake::Serve(int fd)
{
    Line line(fd);
    Wiadomosc current;
    std::string user, password;
    auto record = [&](const std::string& text) {
        std::lock_guard lock(mutex_);
        commands_.push_back({text, line.Tls()});
    };
    // Reads and records in one step, so the answers to AUTH challenges land in the command list
    // too. The lines of DATA go through line.Read directly and stay out of it.
    auto readLine = [&](std::string& text) {
        if (!line.Read(text))
            return false;
        record(text);
        return true;
    };
    auto plain = [&](const std::string& b64) {
        const std::string d = DecodeBase64(b64);   // authzid \0 user \0 password
        const auto first = d.find('\0');
        const auto second = d.find('\0', first + 1);
        // Both separators must be there: "\0jan\0abc" has them at 0 and 4, which gives the user
        // "jan" and the password "abc".
        if (first == std::string::npos || second == std::string::npos)
            return false;
        user = d.substr(first + 1, second - first - 1);
        password = d.substr(second + 1);
        return true;
    };
    line.Send("220 127.0.0.1 fake ESMTP\r\n");
    std::string text;
    while (readLine(text)) {
        const std::string verb = Upper(text.substr(0, text.find(' ')));
        const std::string arg = text.find(' ') == std::string::npos ? std::string() : text.substr(text.find(' ') + 1);
        if (verb == "EHLO") {
            current.powitanie = arg;
            std::string answer = "250-127.0.0.1\r\n250-AUTH PLAIN LOGIN\r\n";
            // STARTTLS is no longer named once TLS is on, while AUTH is named even in the clear,
            // so a test can see whether the client holds its password back by itself.
            if (offerStartTls_ && !line.Tls())
                answer += "250-STARTTLS\r\n";
            line.Send(answer + "250 8BITMIME\r\n");
        } else if (verb == "HELO") {
            current.powitanie = arg;
            line.Send("250 127.0.0.1\r\n");
        } else if (verb == "STARTTLS" && offerStartTls_ && !line.Tls()) {
            line.Send("220 Ready to start TLS\r\n");
            if (!line.StartTls(keys_.Server().ssl_context()))
                return;
        } else if (verb == "AUTH") {
            const std::string mech = Upper(arg.substr(0, arg.find(' ')));
            const std::string initial = arg.find(' ') == std::string::npos ? std::string() : arg.substr(arg.find(' ') + 1);
            bool ok = false;
            if (mech == "PLAIN") {
                std::string b64 = initial;
                if (b64.empty()) {
                    line.Send("334 \r\n");
                    if (!readLine(b64))
                        return;
                }
                ok = plain(b64);
            } else if (mech == "LOGIN") {
                std::string u = initial, p;
                if (u.empty()) {
                    line.Send("334 VXNlcm5hbWU6\r\n");
                    if (!readLine(u))
                        return;
                }
                line.Send("334 UGFzc3dvcmQ6\r\n");
                if (!readLine(p))
                    return;
                user = DecodeBase64(u);
                password = DecodeBase64(p);
                ok = true;
            }
            // Any decoded name and password are accepted; the tests compare the stored values
            // instead. The refusal covers an unknown mechanism and a PLAIN answer without its two
            // separators.
            line.Send(ok ? "235 2.7.0 Authentication successful\r\n" : "504 Unrecognized authentication type\r\n");
        } else if (verb == "MAIL") {
            current.od = Address(arg);
            // A second message on the same connection must not inherit the recipients of the
            // first.
            current.do_.clear();
            line.Send("250 OK\r\n");
        } else if (verb == "RCPT") {
            current.do_.push_back(Address(arg));
            line.Send("250 OK\r\n");
        } else if (verb == "DATA") {
            line.Send("354 End data with <CR><LF>.<CR><LF>\r\n");
            std::string data, l;
            // A lone dot ends the data, and a line the client began with two dots loses one: "..x"
            // is kept as ".x".
            while (line.Read(l) && l != ".")
                data += (l.rfind("..", 0) == 0 ? l.substr(1) : l) + "\r\n";
            current.dane = data;
            current.uzytkownik = user;
            current.haslo = password;
            current.tls = line.Tls();
            {
                std::lock_guard lock(mutex_);
                messages_.push_back(current);
            }
            line.Send("250 OK queued\r\n");
        } else if (verb == "RSET" || verb == "NOOP") {
            line.Send("250 OK\r\n");
        } else if (verb == "QUIT") {
            line.Send("221 Bye\r\n");
            return;
        } else {
            line.Send("500 Unrecognized command\r\n");
        }
    }
}

} // namespace qel::test
