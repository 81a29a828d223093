/*
 * Plays the printer's end of the line for tests: one background thread reads bytes, cuts them into
 * frames, answers them and writes the answers back. Petla owns the descriptors and the byte
 * buffer, Odpowiedz checks and splits one frame and applies the faults a test has asked for, and
 * Wykonaj changes the receipt state. The test's thread meets that thread only in the members
 * guarded by mutex_, so the accessors lock and return copies. Faults are armed beforehand and take
 * effect when a matching frame arrives.
 */
#include "FakeDrukarkaPosnet.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <stdexcept>

namespace qel::test {

namespace {

// The printer's own refusals.
constexpr int kTransakcjaOtwarta = 1;   // "trinit" while a receipt is open
constexpr int kBrakTransakcji = 2;      // a receipt request with no receipt open
constexpr int kBrakPola = 3;            // a required field missing

// One entry per top byte, so Crc can take a whole byte in one step. Entry 1 starts as 0x0100,
// reaches 0x8000 after seven shifts, and the eighth shift folds in the polynomial, giving 0x1021.
const std::array<std::uint16_t, 256>& TablicaCrc()
{
    static const std::array<std::uint16_t, 256> tablica = [] {
        std::array<std::uint16_t, 256> t{};
        for (unsigned i = 0; i < 256; ++i) {
            unsigned r = i << 8;
            for (int k = 0; k < 8; ++k)
                r = (r & 0x8000U) ? ((r << 1) ^ 0x1021U) : (r << 1);
            // r is wider than 16 bits and keeps the bits shifted out; they never affect the 0x8000
            // test, but must be masked off here.
            t[i] = static_cast<std::uint16_t>(r & 0xFFFFU);
        }
        return t;
    }();
    return tablica;
}

// A write may take only part of the bytes, so the loop goes on from the count already sent. When
// nothing could be written it waits up to 100 ms for room before trying again, and gives up only
// when poll itself fails.
void WyslijWszystko(int fd, const std::string& bajty)
{
    std::size_t zrobione = 0;
    while (zrobione < bajty.size()) {
        const ssize_t n = ::write(fd, bajty.data() + zrobione, bajty.size() - zrobione);
        if (n <= 0) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 100) < 0)
                return;
            continue;
        }
        zrobione += static_cast<std::size_t>(n);
    }
}

} // namespace

FakeDrukarkaPosnet::FakeDrukarkaPosnet(Rodzaj rodzaj) : rodzaj_(rodzaj)
{
    if (rodzaj_ == Rodzaj::Tcp) {
        nasluch_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int tak = 1;
        ::setsockopt(nasluch_, SOL_SOCKET, SO_REUSEADDR, &tak, sizeof tak);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port; getsockname reads the choice back after bind,
        // and Adres reports it.
        a.sin_port = 0;
        if (::bind(nasluch_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(nasluch_, 4) != 0)
            throw std::runtime_error("the fake printer cannot listen");
        socklen_t dl = sizeof a;
        ::getsockname(nasluch_, reinterpret_cast<sockaddr*>(&a), &dl);
        port_ = ntohs(a.sin_port);
    } else {
        linia_ = std::make_unique<PseudoTerminal>();
    }
    // Started last, because Petla reads nasluch_ and linia_ at once and without the lock.
    watek_ = std::thread([this] { Petla(); });
}

FakeDrukarkaPosnet::~FakeDrukarkaPosnet()
{
    // Petla looks at the flag at least after every 10 ms poll, so an idle thread ends soon. The
    // join must come before the close, since the thread still polls the listening socket until
    // then.
    koniec_ = true;
    watek_.join();
    if (nasluch_ >= 0)
        ::close(nasluch_);
}

std::string FakeDrukarkaPosnet::Adres() const { return "127.0.0.1:" + std::to_string(port_); }
std::string FakeDrukarkaPosnet::SciezkaUrzadzenia() const { return linia_ ? linia_->DevicePath() : std::string(); }

std::vector<ZadaniePosnet> FakeDrukarkaPosnet::Zadania() const
{
    std::lock_guard l(mutex_);
    return zadania_;
}

std::vector<std::string> FakeDrukarkaPosnet::NazwyZadan() const
{
    std::lock_guard l(mutex_);
    std::vector<std::string> nazwy;
    for (const auto& z : zadania_)
        nazwy.push_back(z.nazwa);
    return nazwy;
}

std::vector<ParagonPosnet> FakeDrukarkaPosnet::Paragony() const
{
    std::lock_guard l(mutex_);
    return paragony_;
}

int FakeDrukarkaPosnet::Zakonczone() const
{
    std::lock_guard l(mutex_);
    int n = 0;
    for (const auto& p : paragony_)
        n += p.zakonczony ? 1 : 0;
    return n;
}

bool FakeDrukarkaPosnet::ParagonOtwarty() const
{
    std::lock_guard l(mutex_);
    return otwarty_;
}

int FakeDrukarkaPosnet::Polaczenia() const
{
    std::lock_guard l(mutex_);
    return polaczenia_;
}

// Empties only the journal of requests; receipts, the counter and armed faults stay.
void FakeDrukarkaPosnet::WyczyscZadania()
{
    std::lock_guard l(mutex_);
    zadania_.clear();
}

// Holds for one request and is then forgotten. A second call for the same name before that request
// replaces the code.
void FakeDrukarkaPosnet::Odmow(const std::string& nazwa, int kod)
{
    std::lock_guard l(mutex_);
    odmowy_[nazwa] = kod;
}

void FakeDrukarkaPosnet::ZlaSumaNastepnejOdpowiedzi()
{
    std::lock_guard l(mutex_);
    zlaSuma_ = true;
}

void FakeDrukarkaPosnet::LicznikTekstem(const std::string& tekst)
{
    std::lock_guard l(mutex_);
    licznikTekstem_ = tekst;
}

void FakeDrukarkaPosnet::UstawStatusUrzadzenia(int status)
{
    std::lock_guard l(mutex_);
    statusUrzadzenia_ = status;
}

void FakeDrukarkaPosnet::ZamknijPrzy(const std::string& nazwa)
{
    std::lock_guard l(mutex_);
    zamknijPrzy_ = nazwa;
}

// Counting starts from this call: with 2, the first such request leaves 1, the second leaves 0 and
// is the last one answered.
void FakeDrukarkaPosnet::ZamilknijPo(const std::string& nazwa, int ktory)
{
    std::lock_guard l(mutex_);
    milczPo_ = nazwa;
    milczPoKtorym_ = ktory;
}

void FakeDrukarkaPosnet::Wznow()
{
    // The name is cleared too, so that later requests of that name do not silence the printer
    // again.
    std::lock_guard l(mutex_);
    milczy_ = false;
    milczPo_.clear();
}

bool FakeDrukarkaPosnet::Milczy() const
{
    std::lock_guard l(mutex_);
    return milczy_;
}

std::string FakeDrukarkaPosnet::Crc(const std::string& cialo)
{
    std::uint16_t crc = 0;
    // The byte is taken as unsigned so that Polish letters above 0x7F index the table correctly. A
    // body of the single byte 0x01 gives entry 1, hence "1021".
    for (const unsigned char b : cialo)
        crc = static_cast<std::uint16_t>((crc << 8) ^ TablicaCrc()[((crc >> 8) ^ b) & 0xFFU]);
    char tekst[8];
    std::snprintf(tekst, sizeof tekst, "%04X", static_cast<unsigned>(crc));
    return tekst;
}

std::string FakeDrukarkaPosnet::Zbuduj(const std::string& nazwa,
                                       const std::vector<std::pair<std::string, std::string>>& pola)
{
    // The name gets its TAB even when no field follows, as Odpowiedz also demands of requests.
    std::string cialo = nazwa + "\t";
    for (const auto& [n, w] : pola)
        cialo += n + w + "\t";
    return cialo;
}

void FakeDrukarkaPosnet::Petla()
{
    int klient = -1;
    std::string bufor;
    const int terminal = linia_ ? linia_->Master() : -1;
    while (!koniec_) {
        pollfd p[2];
        int n = 0;
        if (terminal >= 0)
            p[n++] = {terminal, POLLIN, 0};
        else if (klient >= 0)
            p[n++] = {klient, POLLIN, 0};
        else
            p[n++] = {nasluch_, POLLIN, 0};
        // The short timeout is what lets the loop notice koniec_ while the line is quiet.
        if (::poll(p, static_cast<nfds_t>(n), 10) <= 0)
            continue;
        // One client is served at a time; while it is connected the listening socket is not
        // polled, and further connections wait in the backlog.
        if (terminal < 0 && klient < 0) {
            klient = ::accept4(nasluch_, nullptr, nullptr, SOCK_CLOEXEC);
            if (klient >= 0) {
                std::lock_guard l(mutex_);
                ++polaczenia_;
                // Half a frame left by the previous connection must not join the first bytes of
                // this one.
                bufor.clear();
            }
            continue;
        }
        const int fd = terminal >= 0 ? terminal : klient;
        char dane[1024];
        const ssize_t r = ::read(fd, dane, sizeof dane);
        if (r <= 0) {
            if (terminal < 0) {
                ::close(klient);
                klient = -1;
            }
            continue;
        }
        bufor.append(dane, static_cast<std::size_t>(r));
        bool zamknij = false;
        // One read can bring several frames or part of one. Bytes before STX go away with the
        // frame they precede; an unfinished frame stays in the buffer until its ETX comes.
        for (;;) {
            const std::size_t start = bufor.find('\x02');
            const std::size_t stop = start == std::string::npos ? start : bufor.find('\x03', start);
            if (stop == std::string::npos)
                break;
            const std::string ramka = bufor.substr(start + 1, stop - start - 1);
            bufor.erase(0, stop + 1);
            const std::string odpowiedz = Odpowiedz(ramka, zamknij);
            if (zamknij)
                break;
            if (!odpowiedz.empty())
                WyslijWszystko(fd, odpowiedz);
        }
        if (zamknij && terminal < 0) {
            ::close(klient);
            klient = -1;
        }
    }
    if (klient >= 0)
        ::close(klient);
}

std::string FakeDrukarkaPosnet::Odpowiedz(const std::string& ramka, bool& zamknij)
{
    // Held for the whole request, Wykonaj included, which therefore must not lock: the mutex is
    // not recursive.
    std::lock_guard l(mutex_);
    if (milczy_)
        return {};
    // body "#" check sum
    const std::size_t hash = ramka.rfind('#');
    // The last "#" is sought, as a field value may hold one too; 5 is the "#" and four digits.
    if (hash == std::string::npos || ramka.size() - hash != 5 || Crc(ramka.substr(0, hash)) != ramka.substr(hash + 1))
        return {};   // a spoilt frame is not answered
    const std::string cialo = ramka.substr(0, hash);
    ZadaniePosnet z;
    std::size_t pos = cialo.find('\t');
    if (pos == std::string::npos)
        return {};
    z.nazwa = cialo.substr(0, pos);
    ++pos;
    while (pos < cialo.size()) {
        const std::size_t koniec = cialo.find('\t', pos);
        if (koniec == std::string::npos)
            return {};
        const std::string pole = cialo.substr(pos, koniec - pos);
        // "vt0" becomes the name "vt" and the value "0"; a field of two characters has an empty
        // value.
        z.pola.emplace_back(pole.substr(0, 2), pole.size() > 2 ? pole.substr(2) : "");
        pos = koniec + 1;
    }
    // Checked before the journal, so the request that breaks the connection is neither recorded
    // nor carried out.
    if (z.nazwa == zamknijPrzy_) {
        zamknijPrzy_.clear();
        zamknij = true;
        return {};
    }
    zadania_.push_back(z);
    std::string odpowiedz;
    // An armed refusal bypasses Wykonaj: the request is in the journal, but the receipt state does
    // not change.
    if (auto o = odmowy_.find(z.nazwa); o != odmowy_.end()) {
        odpowiedz = Zbuduj("ERR", {{"cm", z.nazwa}, {"?c", std::to_string(o->second)}});
        odmowy_.erase(o);
    } else {
        odpowiedz = Wykonaj(z);
    }
    std::string suma = Crc(odpowiedz);
    if (zlaSuma_) {
        zlaSuma_ = false;
        // Changing the first digit always gives a different sum: "0A3F" becomes "1A3F", "7B21"
        // becomes "0B21".
        suma[0] = suma[0] == '0' ? '1' : '0';
    }
    // The flag is set after the answer is built, so this one still goes out and silence starts
    // with the next frame. Refused requests count as well.
    if (!milczPo_.empty() && z.nazwa == milczPo_ && --milczPoKtorym_ <= 0)
        milczy_ = true;
    return "\x02" + odpowiedz + "#" + suma + "\x03";
}

std::string FakeDrukarkaPosnet::Wykonaj(const ZadaniePosnet& z)
{
    // Leaves wartosc untouched when the field is absent; of repeated fields the first counts.
    auto pole = [&z](const std::string& nazwa, std::string& wartosc) {
        for (const auto& [n, w] : z.pola)
            if (n == nazwa) {
                wartosc = w;
                return true;
            }
        return false;
    };
    auto odmowa = [&z](int kod) { return Zbuduj("ERR", {{"cm", z.nazwa}, {"?c", std::to_string(kod)}}); };
    std::string w;
    if (z.nazwa == "sdev")
        return Zbuduj("sdev", {{"ds", std::to_string(statusUrzadzenia_)}, {"ps", otwarty_ ? "2" : "0"}});
    if (z.nazwa == "scnt")
        return Zbuduj("scnt", {{"bt", licznikTekstem_.empty() ? std::to_string(licznik_) : licznikTekstem_}});
    // Succeeds with no receipt open too, so a driver may cancel blindly when it starts.
    if (z.nazwa == "prncancel") {
        if (otwarty_) {
            paragony_.back().anulowany = true;
            otwarty_ = false;
        }
        return Zbuduj(z.nazwa, {});
    }
    if (z.nazwa == "trinit") {
        if (otwarty_)
            return odmowa(kTransakcjaOtwarta);
        if (!pole("bm", w))
            return odmowa(kBrakPola);
        paragony_.emplace_back();
        otwarty_ = true;
        return Zbuduj(z.nazwa, {});
    }
    // Past this point a receipt is open, so paragony_ is not empty and back() is the open one.
    // Names not handled below are simply confirmed.
    if (!otwarty_)
        return odmowa(kBrakTransakcji);
    ParagonPosnet& p = paragony_.back();
    if (z.nazwa == "trnipset") {
        if (!pole("ni", p.nip))
            return odmowa(kBrakPola);
    } else if (z.nazwa == "trline") {
        // Only the presence of the fields is required; their values are kept as sent, unchecked.
        for (const char* n : {"na", "vt", "pr"})
            if (!pole(n, w))
                return odmowa(kBrakPola);
        p.linie.push_back(z);
    } else if (z.nazwa == "trpayment") {
        if (!pole("ty", w) || !pole("wa", w))
            return odmowa(kBrakPola);
        p.platnosci.push_back(z);
    } else if (z.nazwa == "trend") {
        // With a field missing the receipt stays open and can still be completed or cancelled.
        if (!pole("to", p.suma) || !pole("fp", p.zaplacono))
            return odmowa(kBrakPola);
        p.zakonczony = true;
        // Numbers go only to completed receipts: the first gets 1, and "scnt" then answers 1; a
        // cancelled one uses none.
        p.numer = ++licznik_;
        otwarty_ = false;
    }
    return Zbuduj(z.nazwa, {});
}

} // namespace qel::test
