/*
 * Runs one login session with the ZUS certificate service and edits e-ZLA certificate texts. The
 * settings configure the port in the constructor, OswiadczenieLogowania fetches the statement to
 * be signed, and Logowanie sends it back signed and keeps the session identifier that later
 * requests carry. Apart from login, logout and the receipt, channel operations go through Wywolaj,
 * which turns errors into lastError_ and a false return. A reply that carries a result element
 * moves ostatniaAktywnosc_, and Zalogowany measures the idle limit from it. The text methods at
 * the end need no session; they share the document zla_, and their errors reach the caller as
 * exceptions.
 */
#include "dZUS_2021.h"

#include "QelClientDataSet.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelPasswordHash.h"
#include "QelProgramLog.h"
#include "QelSecret.h"
#include "QelText.h"
#include "ZUS_ZLA_2021.h"

#include <cmath>
#include <cstdio>
#include <exception>

namespace qel::zus {

namespace {

// Ends in a dash because OswiadczenieLogowania appends the text of the caught exception to it.
constexpr const char* kBrakPolaczenia = "Brak połączenia z systemem ZUS. Sprawdź połączenie internetowe - ";
constexpr const char* kPusteOswiadczenie = "Błąd pobrania oświadczenia w ZUS";
constexpr const char* kDeklaracjaUpp = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// 25 minutes without a checked reply end the session.
constexpr long long kLimitBezczynnosciMs = 1500LL * 1000;

// Joins code and description for lastError_: code "12" with "Brak sesji" gives "12 : Brak sesji".
std::string TekstWyniku(const std::string& kod, const std::string& opis) { return kod + " : " + opis; }

// Names the operation because a reply without a result element has no code or description to show.
std::string BezWyniku(const char* operacja)
{
    return std::string("Odpowiedź ZUS na operację ") + operacja + " nie zawiera wyniku";
}

std::string BezCdata(std::string text)
{
    // Removing one marker may join the halves of another: repeat until none is left.
    for (;;) {
        // For "<![CD<![CDATA[ATA[x" the first pass takes out the inner marker and leaves
        // "<![CDATA[x", and the second leaves "x". A pass that changes the text shortens it, so
        // the loop ends.
        std::string next = RemoveAllText(RemoveAllText(text, "<![CDATA["), "]]>");
        if (next == text)
            return text;
        text = std::move(next);
    }
}

Decimal Liczba(int value) { return Decimal(value, 0); }

} // namespace

// ---- settings ----------------------------------------------------------------------

UstawieniaZUS_2021 ReadUstawieniaZUS_2021(const TQelParamList& systemIni, const TQelParamList& programVariables)
{
    // Collects the settings from two sources: the directory and the secret key come from
    // systemIni, the channel, documents and credentials from programVariables.
    UstawieniaZUS_2021 u;
    u.Kanal = ReadZusKanalUstawienia(programVariables);
    u.KatalogZUS = KatalogZus(systemIni);
    u.Dokumenty = ReadDokumentyZUS(programVariables);
    const std::string stored = Trim(programVariables.ReadAsString("ZUS", "Haslo", ""));
    if (!stored.empty()) {
        SecretKey key;
        // The key is loaded just for a protected value, so a password still stored as plain text,
        // or none at all, needs no key in the installation.
        if (IsProtectedSecret(stored))
            key = LoadSecretKey(systemIni);
        // kHasloZusKolumna is also what ZapiszPoswiadczenieZUS protects the password with; the two
        // places must keep using the same one.
        u.Haslo = RevealSecret(stored, kHasloZusKolumna, key);
    }
    u.Uzytkownik = Trim(programVariables.ReadAsString("ZUS", "Uzytkownik", ""));
    if (u.Uzytkownik.empty())
        u.Uzytkownik = u.Haslo;
    return u;
}

// Stores the user name and, protected with klucz, the password. The optional haslo has three
// meanings: a text replaces the stored password, an empty text erases it, and no value keeps the
// stored one. When a kept password is still plain text, this call is also where it becomes
// protected.
void ZapiszPoswiadczenieZUS(TQelParamList& zmienne, const std::string& uzytkownik,
                            const std::optional<std::string>& haslo, const SecretKey& klucz)
{
    std::string clear;
    if (haslo) {
        clear = *haslo;
    } else {
        const std::string stored = Trim(zmienne.ReadAsString("ZUS", "Haslo", ""));
        // A kept password that is already protected is left untouched, so changing the user name
        // alone works without a valid key.
        if (!stored.empty() && !SecretNeedsProtection(stored)) {
            zmienne.WriteAsString("ZUS", "Uzytkownik", Trim(uzytkownik));
            return;
        }
        // Reached with a stored password that is empty or still plain, which is why an empty key
        // is enough here.
        clear = RevealSecret(stored, kHasloZusKolumna, SecretKey());
    }
    // Checked before the first write: without a key neither the name nor the password changes, so
    // the two cannot end up from different saves. Erasing the password needs no key.
    if (!clear.empty() && !klucz.Valid())
        throw Error("Brak klucza ochrony haseł instalacji (system.ini [PROGRAM] KluczSekretow)");
    zmienne.WriteAsString("ZUS", "Uzytkownik", Trim(uzytkownik));
    zmienne.WriteAsString("ZUS", "Haslo", clear.empty() ? std::string() : ProtectSecret(clear, kHasloZusKolumna, klucz));
    WipeString(clear);
}

// Gives the date as year-month-day with leading zeros, independent of regional settings: 5 March
// 2021 becomes "2021-03-05". The time of day is dropped. Both the requests and the dates written
// into certificates use this form.
std::string FormatDataZUS(TDateTime value)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(value, y, m, d);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", y, m, d);
    return buffer;
}

// ---- creation and destruction ----------------------------------------------------------

TdmZUS_2021::TdmZUS_2021(UstawieniaZUS_2021 ustawienia, Zegar zegar, ProgramLog* log)
    : zegar_(std::move(zegar)), log_(log), dokumenty_(ustawienia.Dokumenty)
{
    // The port has to exist first, since the credentials and the copy directory are handed to it
    // below.
    port_ = GetZlaPortType({}, nullptr, ustawienia.Kanal);
    port_->UstawUwierzytelnienie(ustawienia.Uzytkownik, ustawienia.Haslo);
    katalogZus_ = Trim(ustawienia.KatalogZUS);
    // The directory gets its closing slash once: "/dane/zus" becomes "/dane/zus/", while
    // "/dane/zus/" stays as it is. An empty setting stays empty, because adding a slash would turn
    // it into the root directory.
    if (!katalogZus_.empty() && katalogZus_.back() != '/')
        katalogZus_ += '/';
    port_->UstawKatalogKopii(katalogZus_);
    // The clear password stays only inside the port's transport.
    std::fill(ustawienia.Haslo.begin(), ustawienia.Haslo.end(), '\0');
}

TdmZUS_2021::~TdmZUS_2021()
{
    // Logout comes before the port is released, because it sends usunSesje through that port. The
    // quiet variant is used so that a failed logout does not throw out of the destructor.
    WylogujCicho("przy zamykaniu modułu");
    port_.reset();
}

// The single source of time for the session and the signing date. A clock given to the constructor
// replaces Now(), so both follow it together.
TDateTime TdmZUS_2021::Teraz() const { return zegar_ ? zegar_() : Now(); }

// ---- session ---------------------------------------------------------------------------

void TdmZUS_2021::Inicjowanie()
{
    // Resets the local session state without telling the service. A session still open there is
    // not closed by this; Wylogowanie has to come first for that.
    idSesji_.clear();
    startSesji_ = 0;
    ostatniaAktywnosc_ = 0;
    zalogowany_ = false;
    lastError_.clear();
}

// Fetches the statement the user signs before Logowanie. An empty return means failure, with the
// reason in lastError_.
std::string TdmZUS_2021::OswiadczenieLogowania()
{
    try {
        std::unique_ptr<pobierzOswiadczenieResponse> odpowiedz;
        // The inner try covers the call alone, so the connection message is put before channel
        // failures but not before the message for an empty statement.
        try {
            odpowiedz = port_->pobierzOswiadczenie(pobierzOswiadczenie{});
        } catch (const std::exception& e) {
            throw Error(std::string(kBrakPolaczenia) + e.what());
        }
        if (odpowiedz->Oswiadczenie.empty())
            throw Error(kPusteOswiadczenie);
        return odpowiedz->Oswiadczenie;
    } catch (const std::exception& e) {
        lastError_ = e.what();
        return {};
    }
}

// Opens the session with the signed statement. Success sets the start time, the activity time and
// zalogowany_ together, after all checks have passed. On failure the reason is in lastError_ and
// the return is false.
bool TdmZUS_2021::Logowanie(const std::string& podpisaneOswiadczenie, int metoda)
{
    try {
        zalogujPodpisem zadanie;
        zadanie.PodpisaneOswiadczenie = podpisaneOswiadczenie;
        // The value 1 selects ePuap; every other number means a certificate.
        zadanie.MetodaWeryfikacji = metoda == 1 ? MetodaUwierzytelnienia::ePuap : MetodaUwierzytelnienia::certyfikat;
        const std::unique_ptr<zalogujPodpisemResponse> odpowiedz = port_->zalogujPodpisem(zadanie);
        // Kept before the result is checked, so idSesji_ alone does not prove a login; zalogowany_
        // does.
        idSesji_ = odpowiedz->IdSesji;
        if (!odpowiedz->Rezultat)
            throw Error(BezWyniku("zalogujPodpisem"));
        const docTypeRef_Rezultat2& wynik = *odpowiedz->Rezultat;
        // The channel may answer a good login with an empty, negative or
        // non-numeric code: only a positive one refuses it. A login without
        // a session identifier opens nothing a later call could use.
        if (StrToIntDef(wynik.KodBledu, 0) > 0 || odpowiedz->IdSesji.empty())
            throw Error(TekstWyniku(wynik.KodBledu, wynik.OpisBledu));
        startSesji_ = Teraz();
        // The idle time starts at login. Without this the first Zalogowany() would measure from an
        // older moment and could close the new session at once.
        ostatniaAktywnosc_ = startSesji_;
        zalogowany_ = true;
        return true;
    } catch (const std::exception& e) {
        lastError_ = e.what();
        return false;
    }
}

// Closes the session at the service and does nothing when no login is active, so a second call
// sends no request.
void TdmZUS_2021::Wylogowanie()
{
    if (!zalogowany_)
        return;
    try {
        usunSesje zadanie;
        zadanie.IdSesji = idSesji_;
        port_->usunSesje(zadanie);
    } catch (...) {
        // The flag drops even when the service could not be reached. Otherwise the destructor and
        // Zalogowany would try again to close the same session.
        zalogowany_ = false;
        throw;
    }
    zalogowany_ = false;
}

// Logout for places where a failure must not stop the caller: the destructor and the idle check.
// The error goes to lastError_ and, if a log was given, to the log, with kiedy telling on which
// occasion it happened.
void TdmZUS_2021::WylogujCicho(const char* kiedy)
{
    try {
        Wylogowanie();
    } catch (const std::exception& e) {
        lastError_ = e.what();
        if (log_)
            log_->LogAppend(std::string("Wylogowanie z systemu ZUS ") + kiedy + " nie powiodło się: " + e.what());
    }
}

// More than a getter: it may send a logout. When the idle limit has passed it closes the session
// itself and then returns false, even if the logout request failed.
bool TdmZUS_2021::Zalogowany()
{
    if (zalogowany_) {
        // TDateTime counts in days, so the difference is scaled to milliseconds and rounded to
        // remove the fraction left by floating point. After 26 minutes it is 1,560,000, above the
        // limit of 1,500,000, and the session ends; at exactly 25 minutes it is still open.
        const long long bezczynnosc = std::llround((Teraz() - ostatniaAktywnosc_) * kMSecsPerDay);
        if (bezczynnosc > kLimitBezczynnosciMs)
            WylogujCicho("po czasie bezczynności");
    }
    return zalogowany_;
}

template <class Rz>
bool TdmZUS_2021::Sprawdz(const Rz* rezultat, const char* operacja)
{
    // A reply without a result element counts as a failure and does not move ostatniaAktywnosc_,
    // unlike a reply whose result carries an error code.
    if (!rezultat) {
        lastError_ = BezWyniku(operacja);
        return false;
    }
    return ZUSRezultat(*rezultat);
}

// Judges a result and refreshes the session. Only the exact text "0" is success; an empty code or
// "00" is a refusal. The overload below does the same for the other result type, so the two must
// change together.
bool TdmZUS_2021::ZUSRezultat(const docTypeRef_Rezultat& rezultat)
{
    lastError_.clear();
    const bool ok = rezultat.KodBledu == "0";
    if (!ok)
        lastError_ = TekstWyniku(rezultat.KodBledu, rezultat.OpisBledu);
    // Moved for refusals too: an error code still shows that the service answered, so the idle
    // time starts again.
    ostatniaAktywnosc_ = Teraz();
    return ok;
}

bool TdmZUS_2021::ZUSRezultat(const docTypeRef_Rezultat2& rezultat)
{
    lastError_.clear();
    const bool ok = rezultat.KodBledu == "0";
    if (!ok)
        lastError_ = TekstWyniku(rezultat.KodBledu, rezultat.OpisBledu);
    // As in the other overload, the time moves whatever the code was.
    ostatniaAktywnosc_ = Teraz();
    return ok;
}

// The channel call pattern: LastError emptied, the request filled (the
// session and the adopted arguments), one call, the reply to the caller, the
// result from its result element; every error caught into LastError.
template <class Rq, class Rs, class Wypelnij, class Wynik>
bool TdmZUS_2021::Wywolaj(std::unique_ptr<Rs> (zla_PortType::*operacja)(const Rq&), const char* nazwa,
                          std::unique_ptr<Rs>& odpowiedz, Wypelnij&& wypelnij, Wynik&& wynik)
{
    // Cleared first, so after the call the message belongs to this operation and not to an earlier
    // one.
    lastError_.clear();
    // The caller's old reply is dropped before the request. After a channel failure the pointer is
    // therefore empty, and a filled one holds the reply to this call.
    odpowiedz.reset();
    try {
        Rq zadanie;
        // Filled inside the try, so an error while building the request, such as in formatting a
        // date, also ends in lastError_ and false. Arguments moved into the request are gone after
        // a failed call; the caller has to build them again before a retry.
        wypelnij(zadanie);
        odpowiedz = ((*port_).*operacja)(zadanie);
        // The reply stays with the caller even when this returns false, so the details of a
        // refusal can be read from it.
        return Sprawdz(wynik(*odpowiedz), nazwa);
    } catch (const std::exception& e) {
        lastError_ = e.what();
        return false;
    }
}

// ---- identifiers, numbers, validation, sending, receipts ------------------------------------

bool TdmZUS_2021::IdentyfikatoryDokumentu(int ilosc, std::unique_ptr<pobierzIdentyfikatorDokumentuResponse>& odpowiedz)
{
    return Wywolaj(
        &zla_PortType::pobierzIdentyfikatorDokumentu, "pobierzIdentyfikatorDokumentu", odpowiedz,
        [&](pobierzIdentyfikatorDokumentu& z) {
            z.IdSesji = idSesji_;
            z.IloscIdentyfikatorow = Liczba(ilosc);
        },
        [](const pobierzIdentyfikatorDokumentuResponse& r) { return r.Rezultat.get(); });
}

// Differs from the other operations in shape: the request is wrapped in in_ and the result lies
// inside out_. A reply without out_ yields a null result, which Sprawdz reports as a missing
// result.
bool TdmZUS_2021::PobierzSeriaINumerDokumentu(std::vector<KolekcjaPaczekDokumentowZla>&& paczki,
                                              std::unique_ptr<pobierzSeriaNumerZlaResponse>& odpowiedz)
{
    return Wywolaj(
        &zla_PortType::pobierzSeriaNumerZla, "pobierzSeriaNumerZla", odpowiedz,
        [&](pobierzSeriaNumerZla& z) {
            z.in_ = std::make_unique<Kom_PobierzSeriaNumerZla_We>();
            z.in_->idSesji = idSesji_;
            z.in_->KolekcjaPaczekDokumentowZla = std::move(paczki);
            // A vector that was moved from has an unspecified content; clearing it guarantees the
            // caller an empty one. The other methods that take over a list do the same.
            paczki.clear();
        },
        [](const pobierzSeriaNumerZlaResponse& r) { return r.out_ ? r.out_->Rezultat.get() : nullptr; });
}

bool TdmZUS_2021::SeriaINumerDokumentu(std::vector<docTypeRef_ParaDokumentowZla>&& pary,
                                       std::unique_ptr<nadajSeriaNumerZlaResponse>& odpowiedz)
{
    return Wywolaj(
        &zla_PortType::nadajSeriaNumerZla, "nadajSeriaNumerZla", odpowiedz,
        [&](nadajSeriaNumerZla& z) {
            z.IdSesji = idSesji_;
            z.ParaDokumentow = std::move(pary);
            pary.clear();
        },
        [](const nadajSeriaNumerZlaResponse& r) { return r.Rezultat.get(); });
}

bool TdmZUS_2021::RezerwujNumeryZla(int liczba, std::unique_ptr<rezerwujSeriaNumerZlaResponse>& odpowiedz)
{
    return Wywolaj(
        &zla_PortType::rezerwujSeriaNumerZla, "rezerwujSeriaNumerZla", odpowiedz,
        [&](rezerwujSeriaNumerZla& z) {
            z.IdSesji = idSesji_;
            z.Liczba = Liczba(liczba);
        },
        [](const rezerwujSeriaNumerZlaResponse& r) { return r.Rezultat.get(); });
}

// Validates a single document. The overload below sends a list through the same operation, in the
// field ListaDokumentow instead of Dokument.
bool TdmZUS_2021::WalidacjaDokumentow(TrybWystawianiaEnumeracja tryb, std::unique_ptr<docTypeRef_Dokument2> dokument,
                                      std::unique_ptr<walidujDokumentyResponse>& odpowiedz)
{
    return Wywolaj(
        &zla_PortType::walidujDokumenty, "walidujDokumenty", odpowiedz,
        [&](walidujDokumenty& z) {
            z.IdSesji = idSesji_;
            z.Tryb = tryb;
            z.Dokument = std::move(dokument);
        },
        [](const walidujDokumentyResponse& r) { return r.Rezultat.get(); });
}

bool TdmZUS_2021::WalidacjaDokumentow(TrybWystawianiaEnumeracja tryb, docTypeRef_ListaDokumentow&& lista,
                                      std::unique_ptr<walidujDokumentyResponse>& odpowiedz)
{
    return Wywolaj(
        &zla_PortType::walidujDokumenty, "walidujDokumenty", odpowiedz,
        [&](walidujDokumenty& z) {
            z.IdSesji = idSesji_;
            z.Tryb = tryb;
            z.ListaDokumentow = std::move(lista);
            lista.clear();
        },
        [](const walidujDokumentyResponse& r) { return r.Rezultat.get(); });
}

// Sends the documents for real use of the given mode; unlike in validation, the list itself goes
// into the field Dokument.
bool TdmZUS_2021::WysylkaDokumentow(TrybWystawianiaEnumeracja tryb, docTypeRef_ListaDokumentow&& lista,
                                    std::unique_ptr<wyslijDokumentyResponse>& odpowiedz)
{
    return Wywolaj(
        &zla_PortType::wyslijDokumenty, "wyslijDokumenty", odpowiedz,
        [&](wyslijDokumenty& z) {
            z.IdSesji = idSesji_;
            z.Tryb = tryb;
            z.Dokument = std::move(lista);
            lista.clear();
        },
        [](const wyslijDokumentyResponse& r) { return r.Rezultat.get(); });
}

// Fetches the receipt of a document as XML text in upp. It does not use Wywolaj, because a failed
// fetch has to look different from a refusal: false with an empty lastError_ means ask again
// later, false with a message is an error to show or store.
bool TdmZUS_2021::UppDokumentu(RodzajDokumentuEnumeracja rodzaj, std::unique_ptr<docTypeRef_SeriaNumerZla> seriaNumer,
                               std::string& upp)
{
    lastError_.clear();
    upp.clear();
    try {
        pobierzUppDlaDokumentu zadanie;
        zadanie.IdSesji = idSesji_;
        zadanie.RodzajDokumentu = rodzaj;
        zadanie.SeriaNumerZla = std::move(seriaNumer);
        std::unique_ptr<pobierzUppDlaDokumentuResponse> odpowiedz;
        try {
            odpowiedz = port_->pobierzUppDlaDokumentu(zadanie);
        } catch (const std::exception&) {
            // A receipt that cannot be fetched now is asked for again later:
            // the caller stores no error for it.
            return false;
        }
        // upp is filled before the result is checked, so it can hold text even when the method
        // returns false.
        if (odpowiedz->UPP.Specified() && *odpowiedz->UPP)
            upp = BezCdata((*odpowiedz->UPP)->UPP);
        // A receipt that does not start with a tag is wrapped to become a document: "abc" turns
        // into the XML declaration, a line break and "<upp>abc</upp>". Text that starts with "<"
        // is kept as received.
        if (!upp.empty() && upp.front() != '<')
            upp = std::string(kDeklaracjaUpp) + "\r\n<upp>" + upp + "</upp>";
        return Sprawdz(odpowiedz->Rezultat.get(), "pobierzUppDlaDokumentu");
    } catch (const std::exception& e) {
        lastError_ = e.what();
        return false;
    }
}

// Convenience form that builds the series and number element and hands it to the overload above.
bool TdmZUS_2021::UppDokumentu(RodzajDokumentuEnumeracja rodzaj, const std::string& seria, const std::string& numer,
                               std::string& upp)
{
    auto seriaNumer = std::make_unique<docTypeRef_SeriaNumerZla>();
    seriaNumer->Seria = seria;
    seriaNumer->Numer = numer;
    return UppDokumentu(rodzaj, std::move(seriaNumer), upp);
}

bool TdmZUS_2021::PobranieDokumentu(KontekstDostepu kontekst, RodzajDokumentuEnumeracja rodzaj,
                                    std::unique_ptr<docTypeRef_SeriaNumerZla> seriaNumer,
                                    std::unique_ptr<pobierzDokumentResponse>& odpowiedz)
{
    return Wywolaj(
        &zla_PortType::pobierzDokument, "pobierzDokument", odpowiedz,
        [&](pobierzDokument& z) {
            z.IdSesji = idSesji_;
            z.RodzajDokumentu = rodzaj;
            z.SeriaNumerZla = std::move(seriaNumer);
            z.KontekstDostepu = kontekst;
        },
        [](const pobierzDokumentResponse& r) { return r.Rezultat.get(); });
}

bool TdmZUS_2021::AnulowanieZLA(std::unique_ptr<docTypeRef_NotyfikujAnulowanieZlaIn> dane,
                                std::unique_ptr<notyfikujAnulowanieZlaResponse>& odpowiedz)
{
    return Wywolaj(
        &zla_PortType::notyfikujAnulowanieZla, "notyfikujAnulowanieZla", odpowiedz,
        [&](notyfikujAnulowanieZla& z) {
            z.IdSesji = idSesji_;
            z.DaneNotyfikacji = std::move(dane);
        },
        [](const notyfikujAnulowanieZlaResponse& r) { return r.Rezultat.get(); });
}

bool TdmZUS_2021::TestAnulowania(std::vector<docTypeRef_SeriaNumerZla2>&& lista,
                                 std::unique_ptr<sprawdzMozliwoscAnulowaniaResponse>& odpowiedz)
{
    return Wywolaj(
        &zla_PortType::sprawdzMozliwoscAnulowania, "sprawdzMozliwoscAnulowania", odpowiedz,
        [&](sprawdzMozliwoscAnulowania& z) {
            z.IdSesji = idSesji_;
            z.SeriaNumerZla = std::move(lista);
            lista.clear();
        },
        [](const sprawdzMozliwoscAnulowaniaResponse& r) { return r.Rezultat.get(); });
}

bool TdmZUS_2021::TestElektronizacji(std::vector<docTypeRef_SeriaNumerZla2>&& lista,
                                     std::unique_ptr<sprawdzMozliwoscElektronizacjiResponse>& odpowiedz)
{
    return Wywolaj(
        &zla_PortType::sprawdzMozliwoscElektronizacji, "sprawdzMozliwoscElektronizacji", odpowiedz,
        [&](sprawdzMozliwoscElektronizacji& z) {
            z.IdSesji = idSesji_;
            z.SeriaNumerZla = std::move(lista);
            lista.clear();
        },
        [](const sprawdzMozliwoscElektronizacjiResponse& r) { return r.Rezultat.get(); });
}

bool TdmZUS_2021::TestUniewaznienia(std::vector<docTypeRef_SeriaNumerZla2>&& lista,
                                    std::unique_ptr<sprawdzMozliwoscUniewaznieniaResponse>& odpowiedz)
{
    return Wywolaj(
        &zla_PortType::sprawdzMozliwoscUniewaznienia, "sprawdzMozliwoscUniewaznienia", odpowiedz,
        [&](sprawdzMozliwoscUniewaznienia& z) {
            z.IdSesji = idSesji_;
            z.SeriaNumerZla = std::move(lista);
            lista.clear();
        },
        [](const sprawdzMozliwoscUniewaznieniaResponse& r) { return r.Rezultat.get(); });
}

// ---- insured persons, payers, rights and dictionaries -------------------------------------------

bool TdmZUS_2021::PlatnicyUbezpieczonego(std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> ubezpieczony,
                                         std::unique_ptr<pobierzPlatnikowUbezpieczonegoResponse>& odpowiedz)
{
    return Wywolaj(
        &zla_PortType::pobierzPlatnikowUbezpieczonego, "pobierzPlatnikowUbezpieczonego", odpowiedz,
        [&](pobierzPlatnikowUbezpieczonego& z) {
            z.IdSesji = idSesji_;
            z.Ubezpieczony = std::move(ubezpieczony);
        },
        [](const pobierzPlatnikowUbezpieczonegoResponse& r) { return r.Rezultat.get(); });
}

bool TdmZUS_2021::CzlonkowieRodziny(KontekstDostepu kontekst,
                                    std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> ubezpieczony,
                                    std::unique_ptr<pobierzCzlonkowRodzinyUbezpieczonegoResponse>& odpowiedz)
{
    return Wywolaj(
        &zla_PortType::pobierzCzlonkowRodzinyUbezpieczonego, "pobierzCzlonkowRodzinyUbezpieczonego", odpowiedz,
        [&](pobierzCzlonkowRodzinyUbezpieczonego& z) {
            z.IdSesji = idSesji_;
            z.Ubezpieczony = std::move(ubezpieczony);
            z.KontekstDostepu = kontekst;
        },
        [](const pobierzCzlonkowRodzinyUbezpieczonegoResponse& r) { return r.Rezultat.get(); });
}

bool TdmZUS_2021::DaneUbezpieczonego(KontekstDostepu kontekst,
                                     std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> ubezpieczony,
                                     std::unique_ptr<pobierzDaneUbezpieczonegoResponse>& odpowiedz)
{
    return Wywolaj(
        &zla_PortType::pobierzDaneUbezpieczonego, "pobierzDaneUbezpieczonego", odpowiedz,
        [&](pobierzDaneUbezpieczonego& z) {
            z.IdSesji = idSesji_;
            z.Ubezpieczony = std::move(ubezpieczony);
            z.KontekstDostepu = kontekst;
        },
        [](const pobierzDaneUbezpieczonegoResponse& r) { return r.Rezultat.get(); });
}

bool TdmZUS_2021::ListaPr4(KontekstDostepu kontekst, std::unique_ptr<docTypeRef_Stronicowanie> stronicowanie,
                           std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> ubezpieczony, TDateTime dataOd,
                           TDateTime dataDo, std::unique_ptr<pobierzListePr4UbezpieczonegoResponse>& odpowiedz)
{
    return Wywolaj(
        &zla_PortType::pobierzListePr4Ubezpieczonego, "pobierzListePr4Ubezpieczonego", odpowiedz,
        [&](pobierzListePr4Ubezpieczonego& z) {
            z.IdSesji = idSesji_;
            z.Stronicowanie = std::move(stronicowanie);
            z.Ubezpieczony = std::move(ubezpieczony);
            // Both ends of the period go out as text in the form of FormatDataZUS, without the
            // time of day.
            z.DataOd = FormatDataZUS(dataOd);
            z.DataDo = FormatDataZUS(dataDo);
            z.KontekstDostepu = kontekst;
        },
        [](const pobierzListePr4UbezpieczonegoResponse& r) { return r.Rezultat.get(); });
}

bool TdmZUS_2021::ListaZla(KontekstDostepu kontekst, std::unique_ptr<docTypeRef_Stronicowanie> stronicowanie,
                           std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> ubezpieczony,
                           docTypeRef_ZaswiadczenieLekarskieKsiSortowanie&& sortowanie,
                           std::unique_ptr<docTypeRef_ZaswiadczenieLekarskieKsiFiltrowanie> filtrowanie,
                           std::unique_ptr<pobierzListeZlaUbezpieczonegoResponse>& odpowiedz)
{
    return Wywolaj(
        &zla_PortType::pobierzListeZlaUbezpieczonego, "pobierzListeZlaUbezpieczonego", odpowiedz,
        [&](pobierzListeZlaUbezpieczonego& z) {
            z.IdSesji = idSesji_;
            z.Ubezpieczony = std::move(ubezpieczony);
            z.Stronicowanie = std::move(stronicowanie);
            // The channel wants at least one condition in a sorting it is given.
            if (!sortowanie.empty())
                z.Sortowanie = std::move(sortowanie);
            // Emptied whether or not it was sent, so the caller's sorting ends in the same state
            // in both cases.
            sortowanie.clear();
            // A null filter leaves the field unset instead of assigning an empty pointer to it.
            if (filtrowanie)
                z.Filtrowanie = std::move(filtrowanie);
            z.KontekstDostepu = kontekst;
        },
        [](const pobierzListeZlaUbezpieczonegoResponse& r) { return r.Rezultat.get(); });
}

// Asks which letter codes apply to the illness. kodA and kodD are written when a reply arrived;
// after a channel failure they keep the caller's values, so the caller should set them beforehand
// and look at the return value.
bool TdmZUS_2021::LiteroweKodyChoroby(std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> ubezpieczony,
                                      TDateTime dataPocz, const std::string& statystycznyKodChoroby, bool& kodA,
                                      bool& kodD)
{
    std::unique_ptr<pobierzLiterowyKodChorobyResponse> odpowiedz;
    const bool ok = Wywolaj(
        &zla_PortType::pobierzLiterowyKodChoroby, "pobierzLiterowyKodChoroby", odpowiedz,
        [&](pobierzLiterowyKodChoroby& z) {
            z.IdSesji = idSesji_;
            z.DataPoczatkuNiezdolnosci = FormatDataZUS(dataPocz);
            z.StatystycznyKodChoroby = statystycznyKodChoroby;
            z.Ubezpieczony = std::move(ubezpieczony);
        },
        [](const pobierzLiterowyKodChorobyResponse& r) { return r.Rezultat.get(); });
    if (odpowiedz) {
        // A flag absent from the reply reads as false; Specified() is tested first so that an
        // absent value is not dereferenced.
        kodA = odpowiedz->KodA.Specified() && *odpowiedz->KodA;
        kodD = odpowiedz->KodD.Specified() && *odpowiedz->KodD;
    }
    return ok;
}

// Two answers come back: the return value says whether the query succeeded, uprawniony whether the
// doctor may issue certificates on that day. uprawniony starts as false, so a failed call never
// leaves an older true behind.
bool TdmZUS_2021::UprawnieniaLekarza(TDateTime data, bool& uprawniony)
{
    uprawniony = false;
    std::unique_ptr<pobierzUprawnieniaNaDzienResponse> odpowiedz;
    const bool ok = Wywolaj(
        &zla_PortType::pobierzUprawnieniaNaDzien, "pobierzUprawnieniaNaDzien", odpowiedz,
        [&](pobierzUprawnieniaNaDzien& z) {
            z.IdSesji = idSesji_;
            z.Data = DateOf(data);
        },
        [](const pobierzUprawnieniaNaDzienResponse& r) { return r.Rezultat.get(); });
    if (odpowiedz)
        uprawniony = odpowiedz->MozliwoscWystawianiaZaswiadczenia.Specified() &&
                     *odpowiedz->MozliwoscWystawianiaZaswiadczenia;
    return ok;
}

// Returns the annulment reasons as "code=name" lines, each closed with CR LF. The description
// follows in brackets when it differs from the name: code "1", name "Pomyłka" and description
// "Pomyłka w dacie" give "1=Pomyłka (Pomyłka w dacie)". An empty text means a failure or an empty
// dictionary; lastError_ tells which, being empty after success.
std::string TdmZUS_2021::SlownikPrzyczynyAnulowania()
{
    std::unique_ptr<pobierzSlownikPrzyczynAnulowaniaResponse> odpowiedz;
    const bool ok = Wywolaj(
        &zla_PortType::pobierzSlownikPrzyczynAnulowania, "pobierzSlownikPrzyczynAnulowania", odpowiedz,
        [&](pobierzSlownikPrzyczynAnulowania& z) { z.IdSesji = idSesji_; },
        [](const pobierzSlownikPrzyczynAnulowaniaResponse& r) { return r.Rezultat.get(); });
    if (!ok)
        return {};
    std::string wynik;
    if (odpowiedz->Przyczyna.Specified())
        for (const docTypeRef_Przyczyny& p : *odpowiedz->Przyczyna) {
            wynik += p.Kod + "=" + p.Nazwa;
            if (p.Opis != p.Nazwa)
                wynik += " (" + p.Opis + ")";
            wynik += "\r\n";
        }
    return wynik;
}

// Identifies the patient by one number: the PESEL if there is one, otherwise the document number
// when its type is "2", sent as a passport. Any other patient gives a null pointer, which the
// caller has to handle before asking the service.
std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> TdmZUS_2021::UtworzUbezpieczonego(TQelClientDataSet& pacjent)
{
    auto wynik = std::make_unique<docTypeRef_IdentyfikacjaUbezpieczonego>();
    const std::string pesel = pacjent.FieldByName("Pesel").AsString();
    if (!pesel.empty()) {
        wynik->Pesel = pesel;
        return wynik;
    }
    const std::string dowod = pacjent.FieldByName("Dowod").AsString();
    if (!dowod.empty() && pacjent.FieldByName("TypDowodu").AsString() == "2") {
        wynik->SeriaNumerPaszportu = dowod;
        return wynik;
    }
    return nullptr;
}

// ---- edits and reads of stored certificate texts ----------------------------------------------

namespace {

// Loads the text into doc and returns its certificate content. The reference points into the tree
// of doc and is valid until the next load into it, so a result must not be kept across two calls
// that share zla_. A text that is refused throws.
ZUS_ZLA_2021::TXMLTrescDokumentuTyp& Tresc(TXMLDocument& doc, const std::string& tekst)
{
    return *ZUS_ZLA_2021::WczytajDokument(doc, tekst)->GetZUSZLA();
}

} // namespace

// Writes the series and number into section "I" through the loaded tree and returns the new text;
// dok itself is unchanged.
std::string TdmZUS_2021::NumeryZLA(const std::string& dok, const std::string& seria, const std::string& numer)
{
    auto* numery = Tresc(zla_, dok).GetI()->GetP1();
    numery->SetP1(seria);
    numery->SetP2(numer);
    // An element marked as nil may not have content, so the marks have to go once the numbers are
    // filled in. The removal covers the whole text, not only these two elements.
    return RemoveAllText(ZUS_ZLA_2021::TekstDokumentu(zla_), " xsi:nil=\"true\"");
}

// Splits a joined number and fills it in by text replacement, without loading the document, so the
// rest of the text keeps its exact form. It relies on the empty elements being written precisely
// as in the patterns below.
std::string TdmZUS_2021::NumeryZLA(const std::string& dok, const std::string& seriaNumer, std::string& seria,
                                   std::string& numer)
{
    // The first two characters are the series and up to ten after them the number: "AB1234567"
    // gives "AB" and "1234567". The length test in the next statement keeps substr from throwing
    // on a text shorter than two characters.
    seria = seriaNumer.substr(0, 2);
    numer = Trim(seriaNumer.size() > 2 ? seriaNumer.substr(2, 10) : std::string());
    const std::string zSeria = ReplaceFirstAnsi(dok, "<p1 xsi:nil=\"true\"/>", "<p1>" + seria + "</p1>");
    return ReplaceFirstAnsi(zSeria, "<p2 xsi:nil=\"true\"/>", "<p2>" + numer + "</p2>");
}

std::string TdmZUS_2021::IdentyfikatorZLA(const std::string& dok, const std::string& ident)
{
    // Set as text, not through the numeric property Id_dokumentu, so the identifier is stored
    // exactly as given.
    Tresc(zla_, dok).SetAttribute("id_dokumentu", ident);
    return ZUS_ZLA_2021::TekstDokumentu(zla_);
}

std::string TdmZUS_2021::PowiadamianieZLA(const std::string& dok, bool powiadamianie)
{
    // "p7" of section "VIII" holds the notification choice; the typed setter writes it in the form
    // the binding uses for flags.
    Tresc(zla_, dok).GetVIII()->SetP7(powiadamianie);
    return ZUS_ZLA_2021::TekstDokumentu(zla_);
}

std::string TdmZUS_2021::NumeryPowiazaneZLA(const std::string& dok, const std::string& seria, const std::string& numer)
{
    auto& sekcja = *Tresc(zla_, dok).GetVIII();
    // Counts which of "p1" to "p4" are present, so that "p5" lands right after them and before
    // "p6". With "p1", "p2" and "p4" present the index is 3. HasChildElement is used because the
    // typed getters would create the absent ones.
    int przed = 0;
    for (const char* nazwa : {"p1", "p2", "p3", "p4"})
        if (sekcja.HasChildElement(nazwa))
            ++przed;
    // Unlike WstawP5, this does not look for an existing "p5", so the text passed in must not have
    // one yet.
    TXMLNode* p5 = sekcja.AddChild("p5", przed);
    p5->AddChild("p1")->SetText(seria);
    p5->AddChild("p2")->SetText(numer);
    return ZUS_ZLA_2021::TekstDokumentu(zla_);
}

std::string TdmZUS_2021::DataPodpisu(const std::string& dok)
{
    // Takes the day from Teraz(), so the signing date follows the same clock as the session.
    Tresc(zla_, dok).GetVIII()->SetP2(FormatDataZUS(Teraz()));
    return ZUS_ZLA_2021::TekstDokumentu(zla_);
}

// Reads the series and number from section "I". Absent elements are created empty while reading,
// but only in the loaded copy, so they come back as empty texts and dok stays as it was.
void TdmZUS_2021::PobierzNumeryZLA(const std::string& dok, std::string& seria, std::string& numer)
{
    auto* numery = Tresc(zla_, dok).GetI()->GetP1();
    seria = numery->GetP1();
    numer = numery->GetP2();
}

void TdmZUS_2021::PobierzDatyZLA(const std::string& dok, TDateTime& pocz, TDateTime& kon)
{
    // The first period of section "IV" holds the first and last day of the incapacity. A missing
    // day reads as empty text and goes to TextToDate with 0 as its second argument.
    auto* okres = Tresc(zla_, dok).GetIV()->GetP1();
    pocz = TextToDate(okres->GetP1(), 0);
    kon = TextToDate(okres->GetP2(), 0);
}

} // namespace qel::zus
