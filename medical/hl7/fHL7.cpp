/*
 * Reads and writes HL7 v2 message files through one current message and a position within it. For
 * reading, a file is loaded whole and split into chunks; NastepnyKomunikat parses one chunk and
 * checks its addressee, then NastepnySegment moves through the segments while the value methods
 * read the current one. For writing, NowyKomunikatHL7 or NaglowekHL7 starts a message,
 * NowySegmentHL7 appends to it, DoPolaHl7 fills the current segment and ZapisKomunikatuHL7 saves
 * the result. Both directions share komunikat_ and its counters, so starting a new message
 * discards the one being read. The codes given at installation serve both the outgoing header and
 * the check of incoming ones.
 */
#include "fHL7.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "QelProgramLog.h"
#include "QelText.h"

namespace qel::hl7 {

namespace {

std::string SystemError(int code)
{
    return std::strerror(code);
}

// The whole of a regular file, links not followed, at most `limit` bytes.
bool ReadBounded(const std::string& path, std::uint64_t limit, std::string& bytes, std::string& error)
{
    bytes.clear();
    // O_NOFOLLOW makes opening a link fail with ELOOP, and O_NONBLOCK keeps the call from waiting
    // on a pipe that has no writer. Such a pipe is then refused by the file type test.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno == ELOOP ? "plik jest łączem" : SystemError(errno);
        return false;
    }
    struct stat st {};
    // The test uses the open descriptor, not the path, so it concerns the very file that is read
    // even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "to nie jest zwykły plik";
        ::close(fd);
        return false;
    }
    // Checked before the buffer is sized, so the limit also bounds the memory taken.
    if (static_cast<std::uint64_t>(st.st_size) > limit) {
        error = "plik większy niż " + std::to_string(limit) + " bajtów";
        ::close(fd);
        return false;
    }
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // read may deliver fewer bytes than asked for, so the loop goes on from got; a call
    // interrupted by a signal is repeated.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);   // a file cut while read is taken as it is
    ::close(fd);
    return true;
}

// A numeric part of a date text; missing or not all digits counts 0.
int DatePart(const std::string& text, std::size_t from, std::size_t length)
{
    if (from >= text.size())
        return 0;
    // substr shortens the part at the end of the text: "2024031" from position 6 gives "1" and
    // thus 1. The test above is needed because substr throws for a start past the end.
    const std::string part = text.substr(from, length);
    int value = 0;
    for (char c : part) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

// FIloscSegmentow is still 0, so DoPolaHl7 writes nothing until a message has been started.
TfrmHL7::TfrmHL7(ProgramLog* log) : log_(log), komunikat_(Er7Message::New()) {}

void TfrmHL7::InstalacjaHL7(const std::string& definicje, const std::string& standard, const std::string& wersja,
                            const std::string& KodZewnetrzny, const std::string& KodSystemu,
                            const std::string& AplikacjaZewnetrzna)
{
    // Only stores the values. They take effect in the next header built and the next message
    // checked, so a message already begun keeps its old codes.
    FWersja = wersja;
    FKodZewnetrzny = KodZewnetrzny;
    FKodSystemu = KodSystemu;
    FAplikacjaZewnetrzna = AplikacjaZewnetrzna;
    FStandard = standard;
    FDefinicje = FolderZSeparatorem(definicje);
}

bool TfrmHL7::OtwarciePlikuHL7(const std::string& plik, std::string& blad, StatusBar sb)
{
    blad.clear();
    // Cleared before reading, so after a failed opening KoniecHL7 gives true and no messages of
    // the previous file remain.
    plik_.clear();
    FOstatniKomunikat = 1;
    std::string bytes;
    if (!ReadBounded(plik, FLimity.maxFileBytes, bytes, blad)) {
        ZapiszBladHL7("HL7 : OpenFile --> " + plik + " : " + blad);
        return false;
    }
    OtwarcieTekstuHL7(bytes);
    if (sb) {
        sb(plik + " : 100%");
        sb(std::string());
    }
    return true;
}

void TfrmHL7::OtwarcieTekstuHL7(std::string_view bajty)
{
    // Text over the limit is cut here, whereas OtwarciePlikuHL7 refuses a file that is too large.
    if (bajty.size() > FLimity.maxFileBytes)
        bajty = bajty.substr(0, static_cast<std::size_t>(FLimity.maxFileBytes));
    plik_ = SplitEr7(bajty, FLimity);
    FOstatniKomunikat = 1;
}

bool TfrmHL7::KoniecHL7() const
{
    // The index is 1-based: with three messages it is 4 after the last one, and 3 < 4 means the
    // end. With none, 0 < 1 holds at once.
    return plik_.size() < FOstatniKomunikat;
}

bool TfrmHL7::NastepnyKomunikat(std::string& blad)
{
    blad.clear();
    auto fail = [&] {
        ZapiszBladHL7("HL7 : NastepnyKomunikat --> " + blad);
        // Zero segments with position 1 means "no current segment", so after a failure the reading
        // methods give empty values instead of parts of a refused message.
        FIloscSegmentow = 0;
        FNrBiezacegoSegmentu = 1;
        return false;
    };
    if (KoniecHL7()) {
        blad = "Brak komunikatu";
        return fail();
    }
    const Er7Chunk& chunk = plik_[FOstatniKomunikat - 1];
    // Moved on before the checks, so a broken message is passed over and a caller looping until
    // KoniecHL7 comes to an end.
    ++FOstatniKomunikat;
    if (!chunk.error.empty() || chunk.text.empty()) {
        blad = chunk.error.empty() ? std::string("pusty komunikat") : chunk.error;
        ZapiszBladHL7("HL7 : GetMessageHL7 --> " + blad);
        return fail();
    }
    if (!Er7Message::Parse(chunk.text, FLimity, komunikat_, blad)) {
        ZapiszBladHL7("HL7 : CreateFromHL7 --> " + blad);
        // Replaces whatever the failed parse may have left with a fresh message.
        komunikat_ = Er7Message::New();
        return fail();
    }
    FIloscSegmentow = komunikat_.SegmentCount();
    FNrBiezacegoSegmentu = 1;
    if (!KomunikatPrzyjety(komunikat_)) {
        // WymianaHL7::Czytaj compares this exact text to recognise a message meant for another
        // system; change both together.
        blad = "Błędny kod zewnętrzny/systemu lub wersja komunikatu";
        ZapiszBladHL7("HL7 : " + blad);
        return fail();
    }
    return true;
}

bool TfrmHL7::KomunikatPrzyjety(const Er7Message& komunikat) const
{
    // The sender's code in MSH-4 must match when one is installed, so an empty MSH-4 is then
    // refused. The receiver's code in MSH-6 is compared only when the message gives it: with
    // "RIS1" installed, "ris1" and an empty field pass and "RIS2" does not.
    if (!FKodZewnetrzny.empty() && UpperCase(komunikat.Component(0, 4, 1)) != UpperCase(FKodZewnetrzny))
        return false;
    const std::string msh6 = komunikat.Component(0, 6, 1);
    if (!FKodSystemu.empty() && !msh6.empty() && UpperCase(msh6) != UpperCase(FKodSystemu))
        return false;
    return true;
}

bool TfrmHL7::KoniecKomunikatu() const
{
    return FIloscSegmentow < FNrBiezacegoSegmentu;
}

bool TfrmHL7::NastepnySegment(std::string& blad)
{
    blad.clear();
    // The position stops one past the count: with three segments it goes from 3 to 4 and stays
    // there, and further calls give false.
    if (FNrBiezacegoSegmentu <= FIloscSegmentow)
        ++FNrBiezacegoSegmentu;
    return !KoniecKomunikatu();
}

std::string TfrmHL7::NazwaSegmentuHL7() const
{
    // The test for 0 protects the subtraction below, which would wrap as the counter is unsigned.
    if (KoniecKomunikatu() || FNrBiezacegoSegmentu == 0)
        return {};
    return komunikat_.Segment(FNrBiezacegoSegmentu - 1).Name();
}

std::string TfrmHL7::WartoscPolaHL7(int pole, int komponent) const
{
    if (KoniecKomunikatu() || FNrBiezacegoSegmentu == 0)
        return {};
    return komunikat_.Component(FNrBiezacegoSegmentu - 1, pole, komponent);
}

TDateTime TfrmHL7::WartoscDatyHL7(int pole, int komponent) const
{
    const std::string t = WartoscPolaHL7(pole, komponent);
    TDateTime data = 0, czas = 0;
    // "20240315143005" is split into 2024, 3, 15, 14, 30 and 5. In "20240315" the missing time
    // parts count as 0, which is midnight. If either the date or the time is not valid, the whole
    // result is 0.
    if (!TryEncodeDate(DatePart(t, 0, 4), DatePart(t, 4, 2), DatePart(t, 6, 2), data))
        return 0;
    if (!TryEncodeTime(DatePart(t, 8, 2), DatePart(t, 10, 2), DatePart(t, 12, 2), 0, czas))
        return 0;
    return data + czas;
}

bool TfrmHL7::NowyKomunikatHL7(std::string& blad, const std::string& stronaKodowa)
{
    blad.clear();
    komunikat_ = Er7Message::New();
    // Set before the fields, since DoPolaHl7 ignores writes while there is no current segment. The
    // fresh message has MSH as its only segment.
    FIloscSegmentow = 1;
    FNrBiezacegoSegmentu = 1;
    // With a peer application name installed, our name stands in MSH-3 and each side's code
    // follows its application. Without one, our code takes MSH-3, our name MSH-4 and the peer's
    // code MSH-5, and MSH-6 is not set.
    if (!FAplikacjaZewnetrzna.empty()) {
        DoPolaHl7(3, 1, FNazwaAplikacji);
        DoPolaHl7(4, 1, FKodSystemu);
        DoPolaHl7(5, 1, FAplikacjaZewnetrzna);
        DoPolaHl7(6, 1, FKodZewnetrzny);
    } else {
        DoPolaHl7(3, 1, FKodSystemu);
        DoPolaHl7(4, 1, FNazwaAplikacji);
        DoPolaHl7(5, 1, FKodZewnetrzny);
    }
    DoPolaHl7(11, 1, "P");
    if (!FWersja.empty())
        DoPolaHl7(12, 1, FWersja);
    const std::string kod = UpperCase(FKodZewnetrzny);
    // AL in MSH-15 asks for an accept acknowledgement in every case, NE in MSH-16 for no
    // application acknowledgement. The code is compared in upper case, so "Pixel" also leaves both
    // out.
    if (!FBezPotwierdzen && kod != "PIXEL" && kod != "VUVIDIR") {
        DoPolaHl7(15, 1, "AL");
        DoPolaHl7(16, 1, "NE");
    }
    DoPolaHl7(17, 1, "POL");
    DoPolaHl7(18, 1, stronaKodowa);
    DoPolaHl7(19, 1, "PL");
    return true;
}

bool TfrmHL7::NaglowekHL7(std::string& blad, const std::string& stronaKodowa, const std::string& kod,
                          const std::string& zdarzenie, const std::string& struktura, std::int64_t klucz,
                          TDateTime teraz)
{
    if (!NowyKomunikatHL7(blad, stronaKodowa))
        return false;
    FNrBiezacegoSegmentu = 1;
    // These fields must follow NowyKomunikatHL7, which replaces the whole message and would lose
    // anything set earlier.
    DoPolaHl7(7, 1, DataHl7(teraz, true));
    DoPolaHl7(9, 1, kod);
    DoPolaHl7(9, 2, zdarzenie);
    DoPolaHl7(9, 3, struktura);
    DoPolaHl7(10, 1, std::to_string(klucz));
    return true;
}

bool TfrmHL7::NowySegmentHL7(const std::string& nazwa, std::string& blad)
{
    blad.clear();
    if (nazwa.size() != 3) {
        blad = "błędna nazwa segmentu '" + nazwa + "'";
        ZapiszBladHL7("HL7 : AddSegment --> " + blad);
        return false;
    }
    komunikat_.AddSegment(nazwa);
    FIloscSegmentow = komunikat_.SegmentCount();
    // The new segment becomes the current one and later DoPolaHl7 calls write to it. There is no
    // step backwards, so finish the fields of a segment before adding the next.
    FNrBiezacegoSegmentu = FIloscSegmentow;
    return true;
}

void TfrmHL7::DoPolaHl7(int pole, int komponent, const std::string& wart)
{
    // A write without a current segment is dropped silently, with no error for the caller.
    if (KoniecKomunikatu() || FNrBiezacegoSegmentu == 0 || FNrBiezacegoSegmentu > komunikat_.SegmentCount())
        return;
    komunikat_.SetComponent(FNrBiezacegoSegmentu - 1, pole, komponent, wart);
}

std::string TfrmHL7::DataHl7(TDateTime data, bool czas)
{
    int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
    // Milliseconds are decoded but left out: 15 March 2024, 14:30:05.700 gives "20240315143005",
    // or "20240315" without the time.
    DecodeDateTime(data, y, m, d, h, n, s, ms);
    char buf[32];
    if (czas)
        std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", y, m, d, h, n, s);
    else
        std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
    return buf;
}

void TfrmHL7::DoDatyHl7(int pole, int komponent, TDateTime data)
{
    DoPolaHl7(pole, komponent, DataHl7(data, true));
}

std::string TfrmHL7::PlecHL7(const std::string& pl)
{
    if (pl == "K")
        return "F";
    if (pl == "M")
        return "M";
    // Other values, lower case "k" and "m" included, give an empty text.
    return {};
}

bool TfrmHL7::ZapisKomunikatuHL7(const std::string& plik, std::string& blad)
{
    blad.clear();
    const std::string tekst = komunikat_.Er7();
    std::string tymczasowy = plik + ".XXXXXX.part";
    // The 5 is the length of ".part", which must stay at the end; the six X before it are replaced
    // to make the name unique. That ending also keeps the unfinished file out of ListaPlikowHL7.
    const int fd = ::mkstemps(tymczasowy.data(), 5);
    bool ok = fd >= 0;
    if (!ok)
        blad = plik + " : " + SystemError(errno);
    std::size_t written = 0;
    while (ok && written < tekst.size()) {
        const ssize_t n = ::write(fd, tekst.data() + written, tekst.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            blad = plik + " : " + SystemError(errno);
            ok = false;
        } else {
            written += static_cast<std::size_t>(n);
        }
    }
    // The file is closed even after a failed write, but the earlier error text is kept. close can
    // itself report a write error, so its result counts before the rename.
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        blad = plik + " : " + SystemError(errno);
        ok = false;
    }
    // a file of that name already there is never replaced
    if (ok && ::renameat2(AT_FDCWD, tymczasowy.c_str(), AT_FDCWD, plik.c_str(), RENAME_NOREPLACE) != 0) {
        blad = plik + " : " + SystemError(errno);
        ok = false;
    }
    if (!ok) {
        // Any failure after creation, a taken target name included, removes the temporary file.
        // Without a descriptor none was created.
        if (fd >= 0)
            ::unlink(tymczasowy.c_str());
        ZapiszBladHL7("HL7 : Save --> " + blad);
    }
    return ok;
}

void TfrmHL7::ZapiszBladHL7(const std::string& tekst)
{
    // The list takes precedence: while it is set, these lines do not reach the log.
    if (FErrorBuf)
        FErrorBuf->push_back(tekst);
    else if (log_)
        log_->LogAppend(tekst);
}

std::string FolderZSeparatorem(std::string folder)
{
    // An empty folder stays empty, since adding "/" would turn it into the root directory. A
    // backslash at the end also counts as a separator.
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder;
}

std::unique_ptr<TfrmHL7> UtworzHL7(ProgramLog* log)
{
    try {
        // A failed construction becomes null instead of an exception, so the caller must test the
        // pointer before use.
        return std::make_unique<TfrmHL7>(log);
    } catch (const std::exception& e) {
        if (log)
            log->LogAppend(std::string("Błąd otwarcia HL7 : ") + e.what());
        return nullptr;
    }
}

void ZwolnijHL7(std::unique_ptr<TfrmHL7>& hl7)
{
    hl7.reset();
}

} // namespace qel::hl7
