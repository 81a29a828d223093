/*
 * Runs the exchange of HL7 files with a peer system: settings come from a definition section,
 * outgoing messages get a header and a free file name, and incoming files are read, applied and
 * put aside. Czytaj drives the input: it lists the folder, lets frmHL7 open each file and step
 * through its messages, and hands the values from zbierz to zastosuj. InstalacjaHL7 has to run
 * first, because the folders and codes used later are stored there. Error and log lines go to
 * lists owned by the caller, shared with frmHL7 through SetErrorBuf. WymianaNaZadanie holds one
 * exchange and tells a permanent instance from one made on demand.
 */
#include "WymianaHL7.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "QelCodePages.h"
#include "QelErrors.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelProgramLog.h"
#include "QelText.h"

namespace qel::hl7 {

namespace fs = std::filesystem;

namespace {

// Largest signed 32-bit value: Czytaj accepts 2147483647 as a key and refuses 2147483648.
constexpr std::int64_t kNajwiekszyKlucz = 2147483647;

// Text that is not an integer becomes 0, which Czytaj refuses together with the keys below 1.
std::int64_t Klucz(const std::string& text)
{
    long long v = 0;
    return TryParseInteger(text, v) ? v : 0;
}

bool EndsWithNoCase(const std::string& text, const std::string& end)
{
    // The length test comes first because the unsigned subtraction would wrap for a text shorter
    // than the ending.
    return text.size() >= end.size() && UpperCase(text.substr(text.size() - end.size())) == UpperCase(end);
}

// `name` with "_<n>" put before its ending `ext` (n = 0: unchanged).
std::string Numbered(const std::string& name, const std::string& ext, int n)
{
    if (n == 0)
        return name;
    // With "a.HL7", ".HL7" and 2 this gives "a" + "_2" + ".HL7" = "a_2.HL7". The ending must not
    // be longer than the name, or the unsigned difference wraps and substr throws.
    return name.substr(0, name.size() - ext.size()) + "_" + std::to_string(n) + name.substr(name.size() - ext.size());
}

} // namespace

// frmHL7 is null when UtworzHL7 fails, so each use of it here is preceded by a test. It is
// initialised before log_, hence the parameter is passed and not the member.
WymianaHL7::WymianaHL7(ProgramLog* log) : frmHL7(UtworzHL7(log)), log_(log) {}

void WymianaHL7::SetErrorBuf(std::vector<std::string>* value)
{
    // Both objects must point to the same list. Setting FErrorBuf alone would leave frmHL7 writing
    // its errors to its former destination. The list is not owned and must outlive its use here.
    FErrorBuf = value;
    if (frmHL7)
        frmHL7->FErrorBuf = value;
}

void WymianaHL7::Log(const std::string& tekst)
{
    if (FLogBuf)
        FLogBuf->push_back(tekst);
}

void WymianaHL7::Blad(const std::string& tekst)
{
    if (FErrorBuf)
        FErrorBuf->push_back(tekst);
}

void WymianaHL7::InstalacjaHL7(const TQelParamList& twPACS, const std::string& id, const KodyWymianyHL7& kody)
{
    HL7_Katalog_wej = FolderZSeparatorem(twPACS.ReadAsString(id, "Katalog_wej"));
    HL7_Katalog_wyj = FolderZSeparatorem(twPACS.ReadAsString(id, "Katalog_wyj"));
    HL7_Katalog_arch = FolderZSeparatorem(twPACS.ReadAsString(id, "Katalog_arch"));
    HL7_Plik_wyj = twPACS.ReadAsString(id, "Plik_wyj");
    FKodUrzadzenia = twPACS.ReadAsString(id, "KodUrzadzenia");
    FKody = kody;
    FZainstalowana = true;
    // The exchange's own settings are stored even when there is no HL7 object; only the part below
    // needs one.
    if (!frmHL7)
        return;
    frmHL7->FNazwaAplikacji = twPACS.ReadAsString(id, kKluczNazwyAplikacji, kNazwaAplikacji);
    frmHL7->FBezPotwierdzen = kody.bezPotwierdzen;
    frmHL7->InstalacjaHL7(twPACS.ReadAsString(id, "definicje"), twPACS.ReadAsString(id, "standard"),
                          twPACS.ReadAsString(id, "wersja"), kody.kodZewnetrzny, kody.kodSystemu,
                          kody.aplikacjaZewnetrzna);
}

bool WymianaHL7::Naglowek(std::string& blad, const std::string& kod, const std::string& zdarzenie,
                          const std::string& struktura, std::int64_t klucz, TDateTime teraz)
{
    if (!frmHL7) {
        blad = "Brak obsługi HL7 na tym komputerze";
        return false;
    }
    // The character set comes from FKody, so it is empty until InstalacjaHL7 has stored the codes.
    return frmHL7->NaglowekHL7(blad, FKody.stronaKodowa, kod, zdarzenie, struktura, klucz, teraz);
}

std::string WymianaHL7::NazwaPlikuWyj(const std::string& login, TDateTime teraz) const
{
    // The time has a resolution of one second, so two files for one login within the same second
    // start from the same name. The second then ends in "20240315143005_1.HL7" instead of
    // "20240315143005.HL7".
    const std::string name =
        HL7_Plik_wyj + "_" + FoldPolishLetters(login, true) + "_" + TfrmHL7::DataHl7(teraz, true) + ".HL7";
    for (int n = 0;; ++n) {
        const std::string candidate = HL7_Katalog_wyj + Numbered(name, ".HL7", n);
        std::error_code ec;
        // symlink_status does not follow links, so a link pointing nowhere also counts as a taken
        // name. The name is only found, not reserved; the save refuses to replace a file that
        // appears in the meantime.
        if (!fs::exists(fs::symlink_status(candidate, ec)))
            return candidate;
    }
}

bool WymianaHL7::Zapisz(const std::function<bool(std::string& blad)>& kroki)
{
    std::string blad;
    bool ok = false;
    // An exception derived from std::exception is turned into an ordinary failure with its text in
    // blad, so both kinds of failure end the same way below.
    try {
        ok = kroki(blad);
    } catch (const std::exception& e) {
        blad = e.what();
    }
    if (ok)
        return true;
    if (log_)
        log_->LogAppend("Błąd HL7 : " + blad);
    // The presence of the list decides how the caller learns of the failure: false with a list, an
    // Error without one. A caller that sets no list must be ready for the exception.
    if (FErrorBuf)
        return false;
    throw Error("Błąd HL7 : " + blad);
}

void WymianaHL7::Czytaj(WidokBadanHL7* widok, const Zbierz& zbierz, const Zastosuj& zastosuj)
{
    if (!frmHL7)
        return;
    // The names are collected before any file is moved, so putting files aside does not disturb
    // the loop, and files arriving meanwhile wait for the next call.
    const std::vector<std::string> pliki = ListaPlikowHL7(HL7_Katalog_wej);
    if (pliki.empty()) {
        Log("Brak plików do odczytu");
        return;
    }
    for (const std::string& nazwa : pliki) {
        const std::string sciezka = HL7_Katalog_wej + nazwa;
        // One try per file and another per message: a failure is reported with the path, and
        // reading goes on with the next message or file.
        try {
            Log(sciezka);
            std::string blad;
            if (!frmHL7->OtwarciePlikuHL7(sciezka, blad)) {
                Blad(blad);
                continue;
            }
            int przeczytane = 0, zastosowane = 0;
            // The loop ends although failed messages use continue, because NastepnyKomunikat moves
            // past a message before checking it.
            while (!frmHL7->KoniecHL7()) {
                try {
                    // The text compared below must stay identical to the one set in
                    // TfrmHL7::NastepnyKomunikat. If only one of them changes, messages for other
                    // systems start to count as read.
                    if (!frmHL7->NastepnyKomunikat(blad)) {
                        // a message for another system is not ours to wait for;
                        // a broken one keeps the file for the next import
                        if (blad != "Błędny kod zewnętrzny/systemu lub wersja komunikatu")
                            ++przeczytane;
                        continue;
                    }
                    // Made anew for each message, so a value missing from this one is empty and
                    // not left over from the previous one.
                    DaneKomunikatuHL7 dane;
                    // Counted before the values are collected and checked, so a message refused
                    // below counts as read but not as applied.
                    ++przeczytane;
                    zbierz(*frmHL7, dane);
                    const std::int64_t pacjent = Klucz(dane.pacjent);
                    const std::int64_t badanie = Klucz(dane.badanie);
                    // the keys are whole numbers of the database's integer range
                    if (pacjent < 1 || badanie < 1 || pacjent > kNajwiekszyKlucz || badanie > kNajwiekszyKlucz ||
                        dane.status.empty()) {
                        Blad(sciezka + " -> brak poprawnych danych");
                        continue;
                    }
                    Log("- Pacjent " + dane.pacjent + ", Pesel " + dane.pesel + ", badanie " + dane.badanie +
                        ", status " + dane.status);
                    // With the view on row 5 and a message for study 9, Znajdz(9) giving true sets
                    // both flags: the view is passed on and later moved back to 5. If it gives
                    // false, or there is no current row, zastosuj gets null.
                    std::int64_t poprzedni = 0;
                    bool widoczne = false, przesuniete = false;
                    if (widok && widok->BiezacyKlucz(poprzedni)) {
                        widoczne = poprzedni == badanie;
                        if (!widoczne)
                            przesuniete = widoczne = widok->Znajdz(badanie);
                    }
                    bool zmienione = false;
                    if (widoczne) {
                        widok->UstawObslugePACS(true);
                        try {
                            zmienione = zastosuj(dane, pacjent, badanie, widok);
                        } catch (...) {
                            // The flag and the row are restored before the exception goes on to
                            // the handler of this message; otherwise the view would stay in the
                            // PACS state and on the wrong row.
                            widok->UstawObslugePACS(false);
                            if (przesuniete)
                                widok->Znajdz(poprzedni);
                            throw;
                        }
                        widok->UstawObslugePACS(false);
                    } else {
                        zmienione = zastosuj(dane, pacjent, badanie, nullptr);
                    }
                    if (przesuniete)
                        widok->Znajdz(poprzedni);
                    if (zmienione)
                        zastosowane = przeczytane;
                } catch (const std::exception& e) {
                    Blad(sciezka + " : " + e.what());
                }
            }
            // A file holding only messages for other systems leaves przeczytane at 0 and stays in
            // the input folder.
            if (przeczytane > 0 && zastosowane == przeczytane)
                Odloz(HL7_Katalog_wej, nazwa);
        } catch (const std::exception& e) {
            Blad(sciezka + " : " + e.what());
        }
    }
}

void WymianaHL7::Odloz(const std::string& folder, const std::string& nazwa)
{
    std::string blad;
    const std::string from = folder + nazwa;
    // Without an archive folder the file stays where it is but becomes "a.HL7.bak", which
    // ListaPlikowHL7 no longer picks up. In the archive it keeps its own ending, so a second
    // "a.hl7" becomes "a_1.hl7". The four characters cut off rely on the list giving only names
    // longer than four.
    const std::string moved = HL7_Katalog_arch.empty()
                                  ? PrzeniesBezNadpisania(from, folder, nazwa + ".bak", ".bak", blad)
                                  : PrzeniesBezNadpisania(from, HL7_Katalog_arch, nazwa,
                                                          nazwa.substr(nazwa.size() - 4), blad);
    if (moved.empty())
        Blad(from + " : " + blad);
}

std::vector<std::string> ListaPlikowHL7(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    // An empty folder name means the current directory. A folder that cannot be opened gives an
    // empty list, not an error.
    const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::file_status st = it->symlink_status(ec);
        // An entry whose state cannot be read is only skipped: increment sets ec anew before the
        // loop condition looks at it.
        if (ec || !fs::is_regular_file(st))
            continue;
        const std::string name = it->path().filename().string();
        if (name.size() > 4 && EndsWithNoCase(name, ".HL7"))
            names.push_back(name);
    }
    // Directory order is unspecified. After sorting, names that differ only in their
    // yyyymmddhhnnss part are read oldest first.
    std::sort(names.begin(), names.end());
    return names;
}

std::string PrzeniesBezNadpisania(const std::string& from, const std::string& folder, const std::string& name,
                                  const std::string& ext, std::string& blad)
{
    blad.clear();
    for (int n = 0; n < 100000; ++n) {
        const std::string to = folder + Numbered(name, ext, n);
        // Testing for the target and moving are one system call, so no other process can slip a
        // file in between. EEXIST leads to the next number.
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return to;
        if (errno == EEXIST)
            continue;
        if (errno == EXDEV || errno == EINVAL || errno == ENOSYS) {
            // another file system (or one without the no-replace rename):
            // copy, refusing an existing target, then remove the original
            std::error_code ec;
            if (fs::exists(fs::symlink_status(to, ec)))
                continue;
            // With copy_options::none an existing target is an error, so a file created after the
            // test above is reported in blad instead of overwritten.
            if (!fs::copy_file(from, to, fs::copy_options::none, ec)) {
                blad = ec.message();
                return {};
            }
            fs::remove(from, ec);
            return to;
        }
        blad = std::strerror(errno);
        return {};
    }
    blad = "brak wolnej nazwy";
    return {};
}

bool WymianaNaZadanie::UtworzWymianeHL7(std::vector<std::string>* logi, std::vector<std::string>* bledy)
{
    // A permanent instance only receives the new lists. While naZadanie_ is set, a further call
    // changes nothing, even after a failed creation; the next attempt comes after
    // ZwolnijWymianeHL7 or Zwolnij.
    if (instancja_ && !naZadanie_) {
        instancja_->FLogBuf = logi;
        instancja_->SetErrorBuf(bledy);
    } else if (!naZadanie_) {
        naZadanie_ = true;
        try {
            instancja_ = fabryka_();
            if (instancja_) {
                instancja_->FLogBuf = logi;
                instancja_->SetErrorBuf(bledy);
            }
        } catch (...) {
            instancja_.reset();
        }
    }
    return JestWymianaHL7();
}

void WymianaNaZadanie::UtworzNaStale()
{
    if (instancja_)
        return;
    try {
        // naZadanie_ stays false here, and that is what keeps ZwolnijWymianeHL7 from releasing
        // this instance.
        instancja_ = fabryka_();
    } catch (...) {
        instancja_.reset();
    }
}

void WymianaNaZadanie::Zwolnij()
{
    naZadanie_ = false;
    instancja_.reset();
}

void WymianaNaZadanie::ZwolnijWymianeHL7()
{
    if (!naZadanie_)
        return;
    naZadanie_ = false;
    instancja_.reset();
}

} // namespace qel::hl7
