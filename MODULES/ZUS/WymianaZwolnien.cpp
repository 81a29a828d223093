/*
 * Takes a sick-leave certificate through its exchange with ZUS: login with a signed statement,
 * payers, document rows, numbers, signatures, sending, receipts, annulment and correction. The
 * steps hand work to each other through the current rows of the payer, sending and document
 * datasets, so a method that moves a cursor decides what the next one edits. Creating data comes
 * first; PrzygotujWysylke then numbers, signs and collects the texts into wpisy_, and
 * WyslijPrzygotowane sends exactly that list and stores the answer. Failures mostly travel as
 * exceptions, while lines meant for the user gather in wynik_.
 */
#include "WymianaZwolnien.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelIdentyfikatory.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelSecret.h"
#include "QelText.h"
#include "QelTransactionRunner.h"
#include "QelUserInteraction.h"
#include "dOsoby.h"
#include "dSystem.h"
#include "dXMLSecure.h"
#include "dZUS_2021.h"
#include "dZwolnienia.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace qel {

namespace {

bool W(int przypadek, std::initializer_list<int> lista)
{
    return std::find(lista.begin(), lista.end(), przypadek) != lista.end();
}

// A closed dataset counts as having no row; the order matters, because emptiness is asked only of
// an open one.
bool MaWiersz(const TQelClientDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }

// The working file of a signature: made private (0600) in the user's
// private working folder and removed on every path.
class PlikRoboczy {
public:
    // Only the name is kept: the descriptor is closed at once and the signing code is given the
    // path. When creation fails the constructor throws, so the destructor does not run and a file
    // that already stood under this name is left alone.
    explicit PlikRoboczy(std::string nazwa) : nazwa_(std::move(nazwa))
    {
        // O_EXCL refuses a name that already exists and O_NOFOLLOW refuses a symbolic link, so the
        // signature cannot end up in a file this object did not create.
        const int fd = ::open(nazwa_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            throw Error("Nie można utworzyć pliku " + nazwa_);
        ::close(fd);
    }
    ~PlikRoboczy()
    {
        // The error_code overload keeps the destructor from throwing, which would end the program
        // if it happened while another exception unwinds.
        std::error_code ec;
        std::filesystem::remove(nazwa_, ec);
    }
    // Two copies would both remove the same file, so copying is ruled out.
    PlikRoboczy(const PlikRoboczy&) = delete;
    PlikRoboczy& operator=(const PlikRoboczy&) = delete;
    const std::string& Nazwa() const { return nazwa_; }

private:
    std::string nazwa_;
};

} // namespace

// An exchange with ZUS: begun and ended for the observer on every path.
class TWymianaZwolnien::Operacja {
public:
    // Objects of this type nest, for example Zaloguj inside UtworzDane, so the observer must
    // expect a Poczatek within a Poczatek and match each with its own Koniec.
    explicit Operacja(TWymianaZwolnien& w) : w_(w)
    {
        if (w_.obserwator_)
            w_.obserwator_->Poczatek();
    }
    ~Operacja()
    {
        if (w_.obserwator_)
            w_.obserwator_->Koniec();
    }
    Operacja(const Operacja&) = delete;
    Operacja& operator=(const Operacja&) = delete;

private:
    TWymianaZwolnien& w_;
};

TWymianaZwolnien::TWymianaZwolnien(TdmZwolnienia& dm, PodpisyWymianyZUS podpisy)
    : dm_(dm), zus_(dm.dmZUS()), podpisy_(std::move(podpisy))
{
    // The documents are built from the certificate's rows as they stand.
    zus_.SetPacjent(dm.Pacjenci);
    // The certificate, payer and sending datasets are handed over by pointer, so whoever builds a
    // document must first put their cursors on the rows it is meant for.
    zus_.SetZwolnienie(&dm.Zwolnienia);
    zus_.SetPlatnicy(&dm.Platnicy);
    zus_.SetWysylka(&dm.Wysylki);
}

TWymianaZwolnien::~TWymianaZwolnien() = default;

void TWymianaZwolnien::Stan(const std::string& tekst)
{
    if (obserwator_)
        obserwator_->Stan(tekst);
}

// The doctor's stored certificate in the signing cache while the guard
// lives; without one (no installation key is needed then) the certificate
// chosen at the first signature is cached. Forgotten on every path.
std::unique_ptr<StrazCertyfikatu> TWymianaZwolnien::StrazPodpisu()
{
    // A supplied hook replaces the whole lookup, so with it neither a running program nor a
    // database connection is asked for here.
    if (podpisy_.StrazPodpisu)
        return podpisy_.StrazPodpisu();
    TQelProgram* program = TQelProgram::Current();
    if (!program || !dmSystem())
        throw Error("Brak połączenia z bazą danych");
    if (OsobaMaCertyfikat(*dmSystem(), program->UserKey()))
        return std::make_unique<StrazCertyfikatu>(*dmSystem(), LoadSecretKey(program->IniFile()), program->UserKey());
    return std::make_unique<StrazCertyfikatu>(std::string(), std::string());
}

// Reads the case stored in the certificate's row, for steps such as signing and sending that are
// not passed a case. Without a certificate row the answer is false for any list.
bool TWymianaZwolnien::PrzypadekW(std::initializer_list<int> przypadki) const
{
    if (!MaWiersz(dm_.Zwolnienia))
        return false;
    return W(static_cast<int>(FieldInt(dm_.Zwolnienia, "PRZYPADEK")), przypadki);
}

// --- the session -------------------------------------------------------------------

void TWymianaZwolnien::Wyloguj()
{
    if (!zus_.Zalogowany())
        return;
    Operacja operacja(*this);
    Stan("Wylogowywanie ...");
    zus_.Wylogowanie();
}

// Logs in by having ZUS's statement signed and sent back. False means that the statement was not
// signed, and callers treat it as a quiet stop; the failures detected here are thrown. An open
// session returns true at once, so steps can call this freely before each exchange.
bool TWymianaZwolnien::Zaloguj()
{
    if (zus_.Zalogowany())
        return true;
    {
        // The inner block ends this exchange for the observer before the dictionary of annulment
        // reasons is loaded below.
        Operacja operacja(*this);
        Stan("Pobieranie oświadczenia do podpisu ...");
        zus_.Inicjowanie();
        const std::string oswiadczenie = zus_.OswiadczenieLogowania();
        if (oswiadczenie.empty())
            throw Error(zus_.LastError());
        // Declared outside the signing block because the signed text must outlive the guard and
        // the working file, which are both gone before it is sent to ZUS.
        std::string podpisane;
        {
            // The stored certificate is in memory only while the statement
            // is signed; the guard forgets it, also after an error.
            auto straz = StrazPodpisu();
            std::string nazwa;
            // The hook's path wins, then a temporary name of the running program; with neither
            // there is nowhere to put the signature and the login stops.
            if (podpisy_.PlikRoboczy)
                nazwa = podpisy_.PlikRoboczy();
            else if (TQelProgram* program = TQelProgram::Current())
                nazwa = program->TempFileName() + ".sig.xml";
            else
                throw Error("Brak katalogu roboczego podpisu");
            PlikRoboczy plik(nazwa);
            Stan("Podpisywanie oświadczenia ...");
            bool podpisano = false;
            // With a remembered certificate the statement is signed without a question and the
            // result is read back from the signer. Otherwise the hook lets the user choose; when
            // there is no hook, podpisano stays false and the login ends as not signed.
            if (JestPamietanyCert()) {
                podpisano = PodpiszXML(oswiadczenie, OpcjePodpisuDokumentu(0, plik.Nazwa(), true));
                if (podpisano)
                    podpisane = WynikPodpisu();
            } else if (podpisy_.PodpisZWyborem) {
                podpisano = podpisy_.PodpisZWyborem("Podpis oświadczenia logowania do ZUS", oswiadczenie, plik.Nazwa(),
                                                    podpisane);
            }
            if (!podpisano)
                return false;
        }
        Stan("Logowanie do ZUS ...");
        // Without a hook the signature kind is taken as 0, which gives method 0 (certificate). A
        // remembered kind of 2 gives method 1, the trusted profile.
        if (!zus_.Logowanie(podpisane, MetodaLogowaniaZUS(podpisy_.RodzajPodpisu ? podpisy_.RodzajPodpisu() : 0)))
            throw Error(zus_.LastError());
        bool uprawniony = false;
        if (!zus_.UprawnieniaLekarza(Now(), uprawniony))
            throw Error(zus_.LastError());
        // ZUS has already accepted the login here, so the session must be closed before the throw.
        // Left open, the next Zaloguj would return true at its first check and a doctor without
        // the right could go on.
        if (!uprawniony) {
            Wyloguj();
            throw Error("Brak uprawnień do wystawiania zwolnień lekarskich");
        }
    }
    // Loaded once and then kept, since SprawdzPrzyczyneAnulowania takes an empty list as the sign
    // that nobody has logged in yet.
    if (przyczyny_.empty())
        WczytajPrzyczynyAnulowania();
    return true;
}

// The separator stands between lines only: "A" and "B" give "A\n\rB", and an empty list gives an
// empty text. Empty entries, which the sending steps add on purpose, come out as blank lines.
std::string TWymianaZwolnien::TekstWyniku() const
{
    std::string tekst;
    for (std::size_t i = 0; i < wynik_.size(); ++i)
        tekst += (i ? "\n\r" : "") + wynik_[i];
    return tekst;
}

// --- creating the sending data ---------------------------------------------------

namespace {

// Each CR and each LF becomes one space, so "a\r\nb" turns into "a", two spaces and "b". A
// justification made of line breaks alone trims to nothing and counts as missing.
std::string Uzasadnienie(TQelClientDataSet& z)
{
    std::string tekst = FieldText(z, "UZASADNIENIE");
    for (char& c : tekst)
        if (c == '\r' || c == '\n')
            c = ' ';
    return Trim(tekst);
}

// Tests for NULL, which is how the optional hospital dates are told apart from dates that were
// entered.
bool Pusta(TQelClientDataSet& ds, const char* pole) { return ds.FieldByName(pole).IsNull(); }

} // namespace

// A justification is required from the fourth day back: with an issue day of the 10th, a start on
// the 6th needs one and a start on the 7th does not.
void TWymianaZwolnien::SprawdzUzasadnienie()
{
    TQelClientDataSet& z = dm_.Zwolnienia;
    if (ZwolnienieWsteczne(FieldDate(z, "ODDNIA"), FieldDate(z, "DATA")) && Uzasadnienie(z).empty())
        throw Error("Brak uzasadnienia dla wstecznego zwolnienia");
}

// Throws at the first rule that fails, so the user gets one message at a time. Nothing is written,
// which lets a caller run it before any exchange with ZUS.
void TWymianaZwolnien::SprawdzDaneDoWysylki()
{
    TQelClientDataSet& z = dm_.Zwolnienia;
    // The value "0" selects which data is compulsory: with it the disease code must be given, and
    // with anything else, a blank included, the patient needs a PESEL or both the type and the
    // number of another document.
    const std::string krewny = TrimmedText(z, "KREWNY");
    if (TrimmedText(z, "CHOROBA").empty() && krewny == "0")
        throw Error("Brak kodu choroby");
    if (krewny != "0" && TrimmedText(z, "UbPesel").empty() &&
        (TrimmedText(z, "UbTypDowodu").empty() || TrimmedText(z, "UbDowod").empty()))
        throw Error("Brak danych identyfikacyjnych pacjenta : Pesel / paszport");
    // A document of type "2" also needs its issuing country: two characters that the program's
    // NazwyPanstwISO list knows. Without a running program the list cannot be asked, so the
    // country is refused as unrecognised.
    if (TrimmedText(z, "UbTypDowodu") == "2") {
        const std::string kraj = TrimmedText(z, "UBKraj");
        if (CharCount(kraj) != 2)
            throw Error("Brak danych o państwie wystawiającym paszport");
        TQelProgram* program = TQelProgram::Current();
        if (!program || program->ProgramParams().ReadAsString("NazwyPanstwISO", kraj, "").empty())
            throw Error("Nierozpoznany kod państwa wystawiajacego paszport");
    }
    // Equal dates pass, so a certificate for a single day is valid.
    if (FieldDate(z, "ODDNIA") > FieldDate(z, "DODNIA"))
        throw Error("Nieprawidłowy okres zwolnienia");
    if (!Pusta(z, "SzpitalOd") && !Pusta(z, "SzpitalDo") && FieldDate(z, "SzpitalOd") > FieldDate(z, "SzpitalDo"))
        throw Error("Nieprawidłowy okres pobytu w szpitalu");
    // The stay must lie within the certificate's period. For a certificate from the 1st to the
    // 10th, a stay from the 3rd to the 12th is refused because 10 is before 12. When the stay has
    // no end yet, only its start is compared with the start of the period.
    if (!Pusta(z, "SzpitalOd") && (FieldDate(z, "ODDNIA") > FieldDate(z, "SzpitalOd") ||
                                   (!Pusta(z, "SzpitalDo") && FieldDate(z, "DODNIA") < FieldDate(z, "SzpitalDo"))))
        throw Error("Okres pobytu w szpitalu nie pokrywa sie z okresem zwolnienia");
    SprawdzUzasadnienie();
}

// Fills the payer rows from ZUS and falls back to the payer written on the certificate when ZUS
// names none. False means that nothing was fetched: rows already exist and wymus is not set, or
// the login was not completed. Koryguj sets wymus because the payer row of the erroneous
// certificate is already there by then.
bool TWymianaZwolnien::PobierzPlatnikowZZUS(bool wymus)
{
    TQelClientDataSet& pl = dm_.Platnicy;
    if (!wymus && MaWiersz(pl))
        return false;
    if (!Zaloguj())
        return false;
    Operacja operacja(*this);
    auto ubezpieczony = dm_.UbezpieczonyZUS();
    if (!ubezpieczony)
        throw Error("Brak danych identyfikacyjnych pacjenta : Pesel / paszport");
    Stan("Pobieranie danych o płatnikach ubezpieczonego ...");
    std::unique_ptr<zus::pobierzPlatnikowUbezpieczonegoResponse> odpowiedz;
    if (!zus_.PlatnicyUbezpieczonego(std::move(ubezpieczony), odpowiedz))
        throw Error(zus_.LastError());
    // The number is assigned before the first payer row is appended, since those rows carry the
    // certificate's NUMER.
    dm_.PrzydzielNumerZwolnienia();
    // A field that ZUS left out becomes an empty text, so the row still gets a value in every
    // column set below.
    const auto tekst = [](const zus::Opcjonalne<std::string>& v) { return v.Specified() ? *v : std::string(); };
    bool sa = false;
    if (odpowiedz && odpowiedz->Platnik.Specified())
        for (const auto& p : *odpowiedz->Platnik) {
            dm_.PlatnicyAppend();
            // "T" needs both the element and a true value in it; a missing PlatnikIstnieje is
            // stored as "N".
            pl.FieldByName("WRAZLIWY").SetAsString(p.PlatnikIstnieje.Specified() && *p.PlatnikIstnieje ? "T" : "N");
            pl.FieldByName("AKTUALNY").SetAsString("T");
            pl.FieldByName("NAZWA").SetAsString(tekst(p.Nazwa));
            pl.FieldByName("NAZWISKO").SetAsString(tekst(p.Nazwisko));
            pl.FieldByName("IMIE").SetAsString(tekst(p.Imie));
            pl.FieldByName("NIP").SetAsString(tekst(p.NIP));
            pl.FieldByName("PESEL").SetAsString(p.Pesel.Specified() ? std::string(*p.Pesel) : std::string());
            pl.FieldByName("PASZPORT").SetAsString(tekst(p.SeriaNumerPaszportu));
            pl.FieldByName("PUE").SetAsString(p.ProfilPUE ? "T" : "N");
            pl.FieldByName("POWIADAMIANIE").SetAsString("T");
            dm_.PlatnicyZapisz();
            sa = true;
        }
    // Reached also when ZUS answered correctly but with an empty list. The user is told that the
    // data came from the certificate, because ZUS did not confirm it.
    if (!sa) {
        if (!DodajPlatnikaZeZwolnienia())
            throw Error("Brak danych o płatnikach pacjenta (w ZUS i na zwolnieniu)");
        InfoMessage("Brak w ZUS danych o płatnikach pacjenta\n\rPobrano z danych zwolnienia");
    }
    return true;
}

// Adds the payer written on the certificate, or returns false without a row when its name or
// identifier is missing. AKTUALNY is not set here; the loops over payers skip only the value "N",
// so such a payer still takes part.
bool TWymianaZwolnien::DodajPlatnikaZeZwolnienia()
{
    TQelClientDataSet& z = dm_.Zwolnienia;
    dm_.PrzydzielNumerZwolnienia();
    const std::string nazwa = TrimmedText(z, "PLT_NAZWA"), nip = TrimmedText(z, "PLT_NIP");
    if (nazwa.empty() || nip.empty())
        return false;
    const std::string typ = TrimmedText(z, "PLT_NIP_TYP");
    TQelClientDataSet& pl = dm_.Platnicy;
    dm_.PlatnicyAppend();
    pl.FieldByName("WRAZLIWY").SetAsString("N");
    pl.FieldByName("PUE").SetAsString("N");
    pl.FieldByName("POWIADAMIANIE").SetAsString("T");
    pl.FieldByName("NAZWA").SetAsString(nazwa);
    // PLT_NIP can hold three kinds of identifier and PLT_NIP_TYP says which column it belongs to:
    // "1" PESEL, "2" PASZPORT, anything else NIP. Dashes and blanks go first, so "123-456-78-90"
    // is stored as "1234567890".
    pl.FieldByName(typ == "1" ? "PESEL" : typ == "2" ? "PASZPORT" : "NIP").SetAsString(UsunKreskiISpacje(nip));
    dm_.PlatnicyZapisz();
    return true;
}

// Creates the ZLA documents of one case for the chosen payers. The identifiers are all fetched
// before the first row is written, so a refusal by ZUS at that stage leaves the certificate's
// case, sendings and documents as they were.
void TWymianaZwolnien::UtworzDaneWysylki(int przypadek, bool tylkoBiezacyPlatnik)
{
    if (!Zaloguj())
        return;
    Operacja operacja(*this);
    TQelClientDataSet& z = dm_.Zwolnienia;
    TQelClientDataSet& pl = dm_.Platnicy;
    // For example, case 0 with a period from the 1st to the 20th issued on the 10th is back-dated
    // and ends after the issue day. It becomes case 4 with the parts 1st to 6th and 7th to 20th.
    const PodzialZwolnienia podzial =
        PodzialDokumentowZwolnienia(przypadek, FieldDate(z, "ODDNIA"), FieldDate(z, "DODNIA"), FieldDate(z, "DATA"));
    // The payers that get documents; identifiers are fetched for them only.
    std::vector<std::int64_t> platnicy;
    if (tylkoBiezacyPlatnik) {
        if (MaWiersz(pl))
            platnicy.push_back(FieldInt(pl, "LP"));
    } else if (MaWiersz(pl)) {
        // LP 0 is the payer row that UtworzAnulowanieBlednego adds for the erroneous certificate;
        // it must not receive new documents, so only positive numbers are taken. The numbers are
        // remembered instead of working inside this loop, because creating documents moves and
        // saves the payer rows.
        for (pl.First(); !pl.Eof(); pl.Next())
            if (TrimmedText(pl, "AKTUALNY") != "N" && FieldInt(pl, "LP") > 0)
                platnicy.push_back(FieldInt(pl, "LP"));
    }
    // Each part needs one identifier for the original and one for the copy. Two payers with a
    // split certificate need 2 * 2 * 2 = 8, more than the 7 a single request may carry.
    const int potrzeba = static_cast<int>(platnicy.size() * 2 * podzial.czesci.size());
    Stan("Pobieranie identyfikatorów dokumentów z ZUS ...");
    std::vector<std::string> id;
    for (int porcja : PorcjeZadan(potrzeba, kIdentyfikatorowNaRaz)) {
        std::unique_ptr<zus::pobierzIdentyfikatorDokumentuResponse> odpowiedz;
        if (!zus_.IdentyfikatoryDokumentu(porcja, odpowiedz))
            throw Error(zus_.LastError());
        const std::size_t przed = id.size();
        if (odpowiedz && odpowiedz->IdDokumentu.Specified())
            for (const std::string& i : *odpowiedz->IdDokumentu)
                id.push_back(Trim(i));
        // Each request must bring exactly the number asked for. A shortage noticed only later
        // would stop the work with some payers done and others not.
        if (id.size() - przed != static_cast<std::size_t>(porcja))
            throw Error("ZUS nie przekazał wszystkich identyfikatorów dokumentów");
        Stan("Pobrano identyfikatorów : " + std::to_string(id.size()));
    }
    std::reverse(id.begin(), id.end());   // taken from the back, in fetch order
    // Only these cases reach this point with the certificate's case still unwritten. For 3, 5 and
    // 6, and for 8 and 9, the annulment that Koryguj runs first has stored it already. Case 0 is
    // stored as what the split made of it, 1 or 4.
    if (przypadek == 0 || W(przypadek, {11, 12, 13}))
        dm_.ZapiszPrzypadekZwolnienia(podzial.przypadek);
    for (std::int64_t lp : platnicy) {
        // The lookup makes this payer the current row, which is what UtworzDokumentyPlatnika and
        // everything below it work on.
        if (!pl.Locate("LP", {Variant(lp)}))
            throw Error("Brak płatnika " + std::to_string(lp) + " zwolnienia");
        UtworzDokumentyPlatnika(przypadek, podzial, id);
    }
}

// Works on the current payer row and takes identifiers from the shared list, so payers must be
// handled one after another. Documents go either into a new sending or into the payer's last one,
// depending on the case.
void TWymianaZwolnien::UtworzDokumentyPlatnika(int przypadek, const PodzialZwolnienia& podzial,
                                             std::vector<std::string>& id)
{
    TQelClientDataSet& z = dm_.Zwolnienia;
    TQelClientDataSet& pl = dm_.Platnicy;
    Stan("Tworzenie dokumentów dla płatnika : " + FieldText(pl, "OpisPlatnika"));
    // These cases open a sending of their own. The others, 3, 5 and 6, put the corrected documents
    // into the sending that UtworzAnulowanie has just made, so that the annulment and its
    // replacement go out together; that sending is the last one.
    if (W(przypadek, {0, 8, 9, 11, 12, 13})) {
        dm_.Dokumenty.Close();
        // In mode "A" the sending is issued at the present moment; in any other mode it takes the
        // certificate's own issue date.
        dm_.WysylkiAppend(podzial.przypadek,
                                     TrimmedText(z, "TRYB") == "A" ? Now() : FieldDate(z, "DATA"));
        dm_.WysylkiZapisz();
        // The sending's number is read only after its save and then copied to the payer row, since
        // later steps count back from the payer's WYSYLKA to find earlier sendings.
        const std::int64_t wysylka = FieldInt(dm_.Wysylki, "WYSYLKA");
        pl.Edit();
        pl.FieldByName("PRZYPADEK").SetAsInteger(podzial.przypadek);
        pl.FieldByName("WYSYLKA").SetAsInteger(wysylka);
        pl.FieldByName("STATUS").SetAsString("D");
        dm_.PlatnicyZapisz();
        // The documents are attached to the current sending, so the new one is located again after
        // the payer row was saved.
        if (!dm_.Wysylki.Locate("WYSYLKA", {Variant(wysylka)}))
            throw Error("Brak wysyłki " + std::to_string(wysylka) + " płatnika");
    } else {
        dm_.Wysylki.Last();
    }
    dm_.Dokumenty.Close();
    // The parts are added in date order, and a later correction relies on it: it finds the
    // corrected document by its position in the sending.
    for (std::size_t i = 0; i < podzial.czesci.size(); ++i)
        UtworzDokumentZLA(podzial.przypadek, i, podzial.czesci[i], id);
}

// Adds one document row with its original and copy texts for the current payer and sending, taking
// two identifiers off the end of the list. A failure while the row is being filled cancels it and
// passes the error on.
void TWymianaZwolnien::UtworzDokumentZLA(int przypadek, std::size_t czesc, const CzescZwolnienia& okres,
                                       std::vector<std::string>& id)
{
    TQelClientDataSet& z = dm_.Zwolnienia;
    TQelClientDataSet& pl = dm_.Platnicy;
    TQelClientDataSet& d = dm_.Dokumenty;
    // The corrected document: in the same payer's earlier sending, by its
    // position among that sending's ZLA documents.
    std::string seria, numer;
    if (W(przypadek, {3, 5, 6, 11, 12, 13})) {
        // Cases 3, 5 and 6 share a sending with their annulment, so the corrected one is directly
        // before it: sent in 1, corrected in 2, 2 - 1 = 1. In 11, 12 and 13 the annulment had its
        // own sending: sent in 1, annulled in 2, corrected in 3, 3 - 2 = 1.
        const std::int64_t wysylka = FieldInt(pl, "WYSYLKA") - (W(przypadek, {3, 5, 6}) ? 1 : 2);
        // Only in 6 and 13 was the earlier sending split as well, so the second part corrects its
        // second document. In 5 and 12 a single document was replaced by two, and both parts refer
        // to document 1.
        const int pozycja = czesc == 1 && W(przypadek, {6, 13}) ? 2 : 1;
        if (!dm_.DokumentKorygowany(FieldInt(pl, "LP"), wysylka, pozycja, seria, numer))
            throw Error("Brak korygowanego dokumentu w wysyłce " + std::to_string(wysylka) + " płatnika : " +
                        FieldText(pl, "OpisPlatnika"));
    }
    // Checked before the row is appended, so that a shortage leaves no unfinished row behind and
    // the two removals below never meet an empty list.
    if (id.size() < 2)
        throw Error("ZUS nie przekazał wszystkich identyfikatorów dokumentów");
    dm_.DokumentyAppend();
    try {
        d.FieldByName("RODZAJ").SetAsString("ZLA");
        d.FieldByName("ODDNIA").SetAsDateTime(okres.od);
        d.FieldByName("DODNIA").SetAsDateTime(okres.doDnia);
        int szpital = 0;
        TDateTime szpitalOd = 0, szpitalDo = 0;
        // The SZPITAL flag takes precedence and the dates are then ignored. Otherwise the dates
        // are used, and a stay without an end leaves the row's SzpitalDo empty.
        if (FieldInt(z, "SZPITAL") > 0) {
            szpital = 1;
            d.FieldByName("SZPITAL").SetAsInteger(1);
        } else if (!Pusta(z, "SzpitalOd")) {
            szpitalOd = FieldDate(z, "SzpitalOd");
            szpitalDo = FieldDate(z, "SzpitalDo");
            d.FieldByName("SzpitalOd").SetAsDateTime(szpitalOd);
            if (!Pusta(z, "SzpitalDo"))
                d.FieldByName("SzpitalDo").SetAsDateTime(szpitalDo);
        }
        // The list was reversed after fetching, so taking from the back restores the order:
        // identifiers A, B, C, D give the first document A for the original and B for the copy,
        // and the second C and D.
        const std::string idOryg = id.back();
        id.pop_back();
        const std::string idKopia = id.back();
        id.pop_back();
        d.FieldByName("IDORYG").SetAsString(idOryg);
        d.FieldByName("IDKOPIA").SetAsString(idKopia);
        // Both texts share the period and the hospital data and differ in the first argument and
        // the identifier. The document's own series and number are empty here, because
        // PobierzNumeryZZUS stamps them in later; seria and numer name the corrected document and
        // stay empty when there is none.
        d.FieldByName("ORYGINAL").SetAsString(zus_.UtworzZLA(true, idOryg, okres.od, okres.doDnia, szpital, szpitalOd,
                                                                szpitalDo, "", "", false, seria, numer));
        d.FieldByName("KOPIA").SetAsString(zus_.UtworzZLA(false, idKopia, okres.od, okres.doDnia, szpital, szpitalOd,
                                                             szpitalDo, "", "", false, seria, numer));
        dm_.DokumentyZapisz();
    } catch (...) {
        // The save may already have ended the edit when the error comes, so the row is cancelled
        // only if it is still open.
        if (Editing(d))
            dm_.DokumentyAnuluj();
        throw;
    }
}

// --- series and numbers ---------------------------------------------------------

namespace {

// A switch of the module set for the scope and put back on every path.
class Przelacznik {
public:
    // The earlier value is remembered and put back, not simply false, so a switch set by an outer
    // scope stays set when an inner one ends.
    explicit Przelacznik(bool& p) : p_(p), przed_(p) { p_ = true; }
    ~Przelacznik() { p_ = przed_; }
    Przelacznik(const Przelacznik&) = delete;
    Przelacznik& operator=(const Przelacznik&) = delete;

private:
    bool& p_;
    bool przed_;
};

} // namespace

// Runs the callback once for each payer that is not "N", whose last sending has one of the given
// statuses and has documents. During the call the payer, sending and document datasets stand on
// that payer, that sending and its documents. The callback may walk and edit the documents but
// must leave the payer cursor in place, as the loop steps on from it.
void TWymianaZwolnien::PoOstatnichWysylkach(std::initializer_list<const char*> statusy,
                                          const std::function<void()>& naWysylce)
{
    TQelClientDataSet& pl = dm_.Platnicy;
    TQelClientDataSet& w = dm_.Wysylki;
    TQelClientDataSet& d = dm_.Dokumenty;
    if (!MaWiersz(pl))
        return;
    for (pl.First(); !pl.Eof(); pl.Next()) {
        if (TrimmedText(pl, "AKTUALNY") == "N" || !MaWiersz(w))
            continue;
        // Earlier sendings are history: whatever their status is, only the last one decides
        // whether the payer takes part.
        w.Last();
        const std::string status = TrimmedText(w, "STATUS");
        if (std::none_of(statusy.begin(), statusy.end(), [&](const char* s) { return status == s; }) || !MaWiersz(d))
            continue;
        naWysylce();
    }
}

// Applies the precedence of StatusPoZmianie to the current row and saves it. When the status does
// not apply, such as a warning "O" over an error "B", it returns without saving, so a caller with
// other changes in the row has to save them itself.
void TWymianaZwolnien::UstawStatusWiersza(TQelClientDataSet& ds, const std::string& status)
{
    const std::string nowy = StatusPoZmianie(TrimmedText(ds, "STATUS"), status);
    if (nowy.empty())
        return;
    if (!Editing(ds))
        ds.Edit();
    ds.FieldByName("STATUS").SetAsString(nowy);
    // The dataset is recognised by its address to pick the matching save routine. Whatever is
    // neither the payers nor the sendings is saved as documents, so only those three datasets may
    // be passed in.
    if (&ds == &dm_.Platnicy)
        dm_.PlatnicyZapisz();
    else if (&ds == &dm_.Wysylki)
        dm_.WysylkiZapisz();
    else
        dm_.DokumentyZapisz();
}

// Finds a document by its reference or, with poIdentyfikatorze, by its identifier, and sets the
// status on its payer, sending and document rows. The cursors stay on the document, which callers
// use to store numbers and receipts. An unknown document gives an empty text and changes nothing.
std::string TWymianaZwolnien::OznaczDokument(const std::string& ref, const std::string& status, bool poIdentyfikatorze,
                                           const std::string& opis)
{
    TdmZwolnienia::ZnalezionyDokument dok;
    if (!dm_.ZnajdzDokument(ref, poIdentyfikatorze, dok))
        return {};
    // Payer 2, sending 3, row 1 of kind ZLA reads "ZLA (2:3:1 - oryginał)" for the original, or
    // ends with "kopia)" for the copy.
    std::string opisDokumentu = dok.rodzaj + " (" + std::to_string(dok.platnik) + ":" + std::to_string(dok.wysylka) +
                                ":" + std::to_string(dok.lp) + " - ";
    TQelClientDataSet& pl = dm_.Platnicy;
    TQelClientDataSet& w = dm_.Wysylki;
    TQelClientDataSet& d = dm_.Dokumenty;
    // The order follows the nesting of the rows: sendings are looked up under the located payer
    // and documents under the located sending. No row is marked unless all three are found.
    if (MaWiersz(pl) && pl.Locate("LP", {Variant(dok.platnik)}) && MaWiersz(w) &&
        w.Locate("WYSYLKA", {Variant(dok.wysylka)}) && MaWiersz(d) && d.Locate("LP", {Variant(dok.lp)})) {
        UstawStatusWiersza(pl, status);
        UstawStatusWiersza(w, status);
        if (!Editing(d))
            d.Edit();
        d.FieldByName("OPISBLEDU").SetAsString(opis);
        UstawStatusWiersza(d, status);
        // The error text must be stored even when the status did not apply and UstawStatusWiersza
        // therefore saved nothing.
        dm_.DokumentyZapisz();
        opisDokumentu += dok.oryginal ? "oryginał)" : "kopia)";
    }
    return opisDokumentu;
}

// Adds one result line per document the error concerns, such as "ZLA (2:3:1 - kopia) --> Błąd 12 :
// text", and stores the same wording in the document's OPISBLEDU.
void TWymianaZwolnien::DodajLinieBledu(const BladDokumentowZUS& blad)
{
    const std::string opis = blad.prefiks + blad.tekst;
    for (const std::string& ref : blad.refs)
        wynik_.push_back(OznaczDokument(ref, blad.status, false, opis) + " --> " + opis);
}

// Fetches series and numbers for ZLA documents that have neither and stamps them into both texts.
// With cicho the user sees a message only when something failed, and SilentAbort then stops
// PrzygotujWysylke before unnumbered documents can be signed.
void TWymianaZwolnien::PobierzNumeryZZUS(bool cicho)
{
    if (!Zaloguj())
        return;
    Operacja operacja(*this);
    Stan("Przygotowywanie danych ...");
    Przelacznik blokada(dm_.BlokadaNumeracji);
    TQelClientDataSet& d = dm_.Dokumenty;
    struct Paczka {
        std::string oryginal, kopia;
    };
    // The identifiers are collected before any request, because storing the answers moves the same
    // cursors that this walk uses.
    std::vector<Paczka> paczki;
    PoOstatnichWysylkach({"D", "B"}, [&] {
        for (d.First(); !d.Eof(); d.Next())
            if (TrimmedText(d, "STATUS") != "P" && TrimmedText(d, "RODZAJ") == "ZLA" &&
                TrimmedText(d, "SERIADOK").empty() && TrimmedText(d, "NUMERDOK").empty())
                paczki.push_back({TrimmedText(d, "IDORYG"), TrimmedText(d, "IDKOPIA")});
    });
    if (paczki.empty()) {
        if (!cicho)
            InfoMessage("Brak dokumentów bez numeracji");
        return;
    }
    Stan("Pobieranie numerów dokumentów z ZUS ...");
    int pobrano = 0;
    std::vector<std::string> bledy;
    // Index of the current request's first package; after a request for 5 it goes from 0 to 5. The
    // error lines below need it to name the right documents.
    std::size_t od = 0;
    for (int porcja : PorcjeZadan(static_cast<int>(paczki.size()), kPaczekNumerowNaRaz)) {
        std::vector<zus::KolekcjaPaczekDokumentowZla> zadanie;
        for (std::size_t i = od; i < od + static_cast<std::size_t>(porcja); ++i) {
            zus::KolekcjaPaczekDokumentowZla k;
            k.Oryginal = std::make_unique<zus::Dokument>();
            k.Oryginal->idDokumentu = paczki[i].oryginal;
            k.Kopia = std::make_unique<zus::Dokument>();
            k.Kopia->idDokumentu = paczki[i].kopia;
            zadanie.push_back(std::move(k));
        }
        std::unique_ptr<zus::pobierzSeriaNumerZlaResponse> odpowiedz;
        zus_.PobierzSeriaINumerDokumentu(std::move(zadanie), odpowiedz);
        if (!odpowiedz || !odpowiedz->out_)
            throw Error(zus_.LastError());
        const zus::Kom_PobierzSeriaNumerZla_Wy& wy = *odpowiedz->out_;
        for (const zus::KolekcjaPaczekDokumentowZla& k : wy.KolekcjaPaczekDokumentowZla) {
            // A package that came back without its original or without a number is passed over;
            // its document stays unnumbered and can be asked for again.
            const std::string seriaNumer = Trim(k.SeriaNumer);
            if (!k.Oryginal || seriaNumer.empty())
                continue;
            // The status "D" also clears an error left by an earlier attempt, and the call puts
            // the document cursor on the row that gets the number.
            OznaczDokument(Trim(k.Oryginal->idDokumentu), "D", true, "");
            // When the lookup failed the cursor is still on some other document. Comparing the
            // identifier keeps this number from being written there.
            if (!MaWiersz(d) || TrimmedText(d, "IDORYG") != Trim(k.Oryginal->idDokumentu))
                continue;
            std::string seria, numer;
            if (!Editing(d))
                d.Edit();
            // Original and copy carry the same number. NumeryZLA also hands back the series and
            // the number separately, and those are stored in the columns after the loop.
            for (const char* pole : {"ORYGINAL", "KOPIA"}) {
                DataSetField& f = d.FieldByName(pole);
                f.SetAsString(zus_.NumeryZLA(f.AsString(), seriaNumer, seria, numer));
            }
            d.FieldByName("SERIADOK").SetAsString(seria);
            d.FieldByName("NUMERDOK").SetAsString(numer);
            dm_.DokumentyZapisz();
            ++pobrano;
        }
        Stan("Pobrano numerów : " + std::to_string(pobrano));
        const std::string kod = wy.Rezultat ? Trim(wy.Rezultat->KodBledu) : std::string();
        const std::string tekst = wy.Rezultat ? Trim(wy.Rezultat->OpisBledu) : std::string();
        // Success is either no result at all or exactly "0" with "OK"; a code "0" with another
        // text is an error. The result speaks for the request as a whole, so each of its documents
        // is marked "B", also one that has just received a number.
        if ((!kod.empty() || !tekst.empty()) && !(kod == "0" && tekst == "OK")) {
            const std::string blad = "Błąd " + kod + " " + tekst;
            for (std::size_t i = od; i < od + static_cast<std::size_t>(porcja); ++i)
                bledy.push_back(OznaczDokument(paczki[i].oryginal, "B", true, blad) + " --> " + blad);
        }
        od += static_cast<std::size_t>(porcja);
    }
    std::string podsumowanie =
        pobrano > 0 ? "ILOŚĆ POBRANYCH NUMERÓW : " + std::to_string(pobrano) : std::string("NIE POBRANO ŻADNYCH NUMERÓW");
    if (!bledy.empty()) {
        podsumowanie += "\nWYSTĄPIŁY BŁĘDY";
        for (const std::string& b : bledy)
            podsumowanie += "\n" + b;
    }
    if (!bledy.empty() || !cicho)
        InfoMessage(podsumowanie);
    // The user has already seen the summary, so the chain is stopped with an exception that needs
    // no second message.
    if (!bledy.empty() && cicho)
        throw SilentAbort();
}

// --- signing ----------------------------------------------------------------------

void TWymianaZwolnien::PodpiszDokumenty(bool cicho)
{
    // Reset first, so an early return or an error leaves the count at zero. The method collects
    // the texts of the payers' last sendings, signs them in one call and only then stores the
    // results; a failed signature therefore changes no row.
    podpisanych_ = 0;
    Operacja operacja(*this);
    Przelacznik blokada(dm_.BlokadaNumeracji);
    Stan("Przygotowywanie danych do podpisania ...");
    const bool dzielone = PrzypadekW({4, 5, 6, 9, 12, 13});
    TQelClientDataSet& pl = dm_.Platnicy;
    TQelClientDataSet& w = dm_.Wysylki;
    TQelClientDataSet& d = dm_.Dokumenty;
    struct Pozycja {
        std::int64_t platnik = 0, dokument = 0;
        bool zla = false;
    };
    // Two lists run side by side: one entry in pozycje per document, but one text for an AZLA and
    // two for a ZLA, the original first. An AZLA followed by a ZLA gives 2 positions and 3 texts,
    // and the storing loop has to consume them in this same order.
    std::vector<Pozycja> pozycje;
    std::vector<std::string> teksty;
    if (MaWiersz(pl))
        for (pl.First(); !pl.Eof(); pl.Next()) {
            if (TrimmedText(pl, "AKTUALNY") == "N" || !MaWiersz(w))
                continue;
            // The flag is the reverse of the payer's field: it is true when the payer is not set
            // to be notified.
            const bool znacznik = TrimmedText(pl, "POWIADAMIANIE") != "T";
            w.Last();
            const std::string status = TrimmedText(w, "STATUS");
            if ((status != "D" && status != "B" && status != "O") || !MaWiersz(d))
                continue;
            // The ZLA documents of the sending: their first text's place and their numbers.
            struct Zla {
                std::size_t tekst;
                std::string seria, numer;
            };
            std::vector<Zla> zla;
            for (d.First(); !d.Eof(); d.Next()) {
                const std::string rodzaj = TrimmedText(d, "RODZAJ");
                if (rodzaj == "AZLA") {
                    pozycje.push_back({FieldInt(pl, "LP"), FieldInt(d, "LP"), false});
                    teksty.push_back(FieldText(d, "ORYGINAL"));
                } else if (rodzaj == "ZLA") {
                    pozycje.push_back({FieldInt(pl, "LP"), FieldInt(d, "LP"), true});
                    // The size is taken before the two texts are added, so it is the index of the
                    // original; the copy follows at the next index.
                    zla.push_back({teksty.size(), TrimmedText(d, "SERIADOK"), TrimmedText(d, "NUMERDOK")});
                    // The notification flag and the linked numbers go only into the text to be
                    // signed. The stored ORYGINAL and KOPIA keep their content, so signing again
                    // starts from the same base.
                    teksty.push_back(zus_.PowiadamianieZLA(FieldText(d, "ORYGINAL"), znacznik));
                    teksty.push_back(zus_.PowiadamianieZLA(FieldText(d, "KOPIA"), znacznik));
                }
            }
            // A split sending: each part names the other's series and number.
            if (dzielone && FieldInt(pl, "LP") > 0 && zla.size() == 2)
                for (std::size_t i = 0; i < 2; ++i) {
                    // With two documents, 1 - i is the other one: part 0 gets the series and
                    // number of part 1 and the reverse, in both the original and the copy. The
                    // numbers must have been fetched before this point.
                    const Zla& inny = zla[1 - i];
                    for (std::size_t t = zla[i].tekst; t < zla[i].tekst + 2; ++t)
                        teksty[t] = zus_.NumeryPowiazaneZLA(teksty[t], inny.seria, inny.numer);
                }
        }
    if (teksty.empty()) {
        if (!cicho)
            InfoMessage("Brak dokumentów do podpisu");
        return;
    }
    std::vector<std::string> podpisane;
    {
        // The guard lives only for the signing itself, so the certificate is forgotten before the
        // results are stored.
        auto straz = StrazPodpisu();
        Stan("Podpisywanie dokumentów ...");
        if (!PodpiszXMLWiele(teksty, podpisane, OpcjePodpisuDokumentu(0, "", true)))
            throw Error(BladPodpisu());
    }
    // The signed texts are matched to rows by position alone. With even one missing, the following
    // ones would land on the wrong documents, so nothing is stored.
    if (podpisane.size() != teksty.size())
        throw Error("Podpisano " + std::to_string(podpisane.size()) + " z " + std::to_string(teksty.size()) +
                    " dokumentów");
    Stan("Zapamiętywanie podpisanych dokumentów ...");
    std::size_t t = 0;
    for (const Pozycja& p : pozycje) {
        if (!pl.Locate("LP", {Variant(p.platnik)}) || !MaWiersz(w))
            throw Error("Brak płatnika " + std::to_string(p.platnik) + " zwolnienia");
        // The same choice as when collecting: the payer's last sending. The document's LP is
        // looked up within it.
        w.Last();
        if (!MaWiersz(d) || !d.Locate("LP", {Variant(p.dokument)}))
            throw Error("Brak dokumentu " + std::to_string(p.dokument) + " zwolnienia");
        d.Edit();
        d.FieldByName("PORYGINAL").SetAsString(podpisane[t++]);
        if (p.zla)
            d.FieldByName("PKOPIA").SetAsString(podpisane[t++]);
        dm_.DokumentyZapisz();
    }
    // Counts signed texts, not documents, so a ZLA adds two and an AZLA one.
    podpisanych_ = static_cast<int>(t);
}

// --- sending, testing, annulment and correction ----------------------------------

namespace {

zus::TrybWystawianiaEnumeracja TrybWymiany(TQelClientDataSet& z)
{
    return TrimmedText(z, "TRYB") == "A" ? zus::TrybWystawianiaEnumeracja::Alternatywny
                                         : zus::TrybWystawianiaEnumeracja::Biezacy;
}

// Pairs each text with its reference number, by which the answer from ZUS is later matched to the
// document rows.
zus::docTypeRef_ListaDokumentow ListaWymiany(const std::vector<TWymianaZwolnien::WpisDokumentu>& wpisy)
{
    zus::docTypeRef_ListaDokumentow lista;
    for (const TWymianaZwolnien::WpisDokumentu& w : wpisy) {
        zus::docTypeRef_Dokument2 d;
        d.NrRef = w.ref;
        d.KEDU = std::make_unique<zus::docTypeRef_KEDU2>();
        d.KEDU->KEDU = w.tekst;
        lista.push_back(std::move(d));
    }
    return lista;
}

// A warning counts here as well as an error: both are cleared before the next attempt.
bool StatusBledu(const std::string& s) { return s == "B" || s == "O"; }

// A sending of which ZUS gave a receipt: "P", sent now unless already sent.
void PrzyjmijWysylkeZwolnienia(TdmZwolnienia& dm, TQelClientDataSet& w)
{
    // Both conditions are needed, because OznaczDokument can set "P" without a sending time. Such
    // a row still gets its time below, while a time already stored is kept.
    if (TrimmedText(w, "STATUS") == "P" && !w.FieldByName("WYSLANO").IsNull())
        return;
    w.Edit();
    if (w.FieldByName("WYSLANO").IsNull())
        w.FieldByName("WYSLANO").SetAsDateTime(Now());
    w.FieldByName("STATUS").SetAsString("P");
    dm.WysylkiZapisz();
}

} // namespace

// Collects reference and text of each document not yet accepted and, in the same pass, takes
// earlier errors and warnings back to "D". Because it writes rows as well as reading them,
// TestujDokumenty runs it in a transaction.
std::vector<TWymianaZwolnien::WpisDokumentu> TWymianaZwolnien::DokumentyDoWymiany(bool tylkoPodpisane)
{
    TQelClientDataSet& pl = dm_.Platnicy;
    TQelClientDataSet& w = dm_.Wysylki;
    TQelClientDataSet& d = dm_.Dokumenty;
    std::vector<WpisDokumentu> wpisy;
    Przelacznik blokada(dm_.BlokadaNumeracji);
    PoOstatnichWysylkach({"D", "B", "O"}, [&] {
        const std::string status = TrimmedText(w, "STATUS");
        for (d.First(); !d.Eof(); d.Next()) {
            const std::string rodzaj = TrimmedText(d, "RODZAJ");
            // What ZUS accepted is never sent again.
            if (TrimmedText(d, "STATUS") == "P" || (rodzaj != "ZLA" && rodzaj != "AZLA"))
                continue;
            // For sending, only the signed text counts, even if it is empty. For a test, a
            // document that is not signed yet is represented by its unsigned text.
            auto tekst = [&](const char* podpisany, const char* niepodpisany) {
                std::string t = FieldText(d, podpisany);
                return tylkoPodpisane || !Trim(t).empty() ? t : FieldText(d, niepodpisany);
            };
            wpisy.push_back({TrimmedText(d, "NRREFORYG"), tekst("PORYGINAL", "ORYGINAL")});
            if (rodzaj == "ZLA")
                wpisy.push_back({TrimmedText(d, "NRREFKOPIA"), tekst("PKOPIA", "KOPIA")});
            // The old message belongs to the previous attempt; left in place it would look like
            // the result of the next one.
            if (StatusBledu(TrimmedText(d, "STATUS"))) {
                d.Edit();
                d.FieldByName("OPISBLEDU").SetAsString("");
                d.FieldByName("STATUS").SetAsString("D");
                dm_.DokumentyZapisz();
            }
        }
        // The sending and the payer follow their documents back to "D". Otherwise a later warning
        // "O" could not be applied over an old "B".
        if (StatusBledu(status))
            UstawStatusWiersza(w, "D");
        if (StatusBledu(TrimmedText(pl, "STATUS")))
            UstawStatusWiersza(pl, "D");
    });
    return wpisy;
}

// Turns the answer to a sending into row statuses, receipts and result lines. Validation errors
// come first and the package results after them, so the receipt of an accepted document has the
// last word on its status.
void TWymianaZwolnien::ZapiszOdpowiedzWysylki(const zus::wyslijDokumentyResponse* odpowiedz)
{
    TQelClientDataSet& w = dm_.Wysylki;
    TQelClientDataSet& d = dm_.Dokumenty;
    Stan("Obsługa ewentualnych błędów ...");
    if (odpowiedz && odpowiedz->RezultatWalidacji.Specified() && *odpowiedz->RezultatWalidacji &&
        (*odpowiedz->RezultatWalidacji)->BladWalidacji.Specified())
        for (const auto& blad : *(*odpowiedz->RezultatWalidacji)->BladWalidacji)
            DodajLinieBledu(BladWalidacjiZUS(blad));
    // The list can already hold the error of a failed call, so the heading appears also when there
    // is no answer at all; the next check then ends the method.
    if (!wynik_.empty()) {
        wynik_.insert(wynik_.begin(), "WYSTĄPIŁY BŁĘDY/OSTRZEŻENIA");
        wynik_.push_back("");
    }
    if (!odpowiedz)
        return;
    Stan("Zapamiętywanie statusów dokumentów ...");
    wynik_.push_back("WYSŁANE DOKUMENTY");
    if (!odpowiedz->RezultatWysylki.Specified())
        return;
    for (const auto& pakiet : *odpowiedz->RezultatWysylki) {
        BladDokumentowZUS linia = BladPakietuZUS(pakiet);
        // An accepted package reuses the line prepared for refusals and warnings, with its status
        // and prefix replaced.
        if (pakiet.Wynik == zus::RezultatWalidacjiEnumeracja::POZYTYWNY) {
            linia.status = "P";
            linia.prefiks = "Przyjęty do ZUS ";
        }
        const std::string opis = linia.prefiks + linia.tekst;
        for (std::size_t i = 0; i < pakiet.NrRef.size(); ++i) {
            const std::string ref = Trim(pakiet.NrRef[i]);
            TdmZwolnienia::ZnalezionyDokument dok;
            // Looked up separately because OznaczDokument returns only a description, while
            // storing the receipt needs to know whether the reference is the original or the copy.
            const bool znaleziony = dm_.ZnajdzDokument(ref, false, dok);
            wynik_.push_back(OznaczDokument(ref, linia.status, false, opis) + " --> " + opis);
            // Receipts are matched to references by index, so a list shorter than the references
            // leaves the remaining documents without one. A refused package stores no receipt.
            if (pakiet.Wynik == zus::RezultatWalidacjiEnumeracja::NEGATYWNY || !znaleziony ||
                !pakiet.UtworzoneUPP.Specified() || i >= pakiet.UtworzoneUPP->size())
                continue;
            const std::string upp = StripCData((*pakiet.UtworzoneUPP)[i].UPP);
            if (Trim(upp).empty())
                continue;
            // OznaczDokument left the rows on the document (and may have
            // marked the sending "P" already): the time of the first receipt.
            PrzyjmijWysylkeZwolnienia(dm_, w);
            // A receipt outweighs a warning: a document that was just marked "O" ends as "P", and
            // so do its sending and its payer.
            UstawStatusWiersza(dm_.Platnicy, "P");
            d.Edit();
            d.FieldByName(dok.oryginal ? "UPPO" : "UPPK").SetAsString(upp);
            d.FieldByName("STATUS").SetAsString("P");
            dm_.DokumentyZapisz();
        }
    }
}

// Asks ZUS for the receipts of documents not yet marked as accepted and returns how many were
// stored. With tylkoPrzerwane it looks for sendings whose answer was lost, and a missing receipt
// is then passed over in silence; without it, a missing receipt is written to the document and the
// result lines.
std::size_t TWymianaZwolnien::PobierzBrakujaceUpp(bool tylkoPrzerwane)
{
    Stan("Pobieranie brakujących Urzędowych Potwierdzeń Pobrania ...");
    TQelClientDataSet& pl = dm_.Platnicy;
    TQelClientDataSet& w = dm_.Wysylki;
    TQelClientDataSet& d = dm_.Dokumenty;
    struct Pobranie {
        std::int64_t platnik = 0, wysylka = 0, lp = 0;
        std::string rodzaj, upp, blad;
        bool pobrano = false;
    };
    // All questions are asked before the first row is written. An error in between thus leaves no
    // row changed, and the walk is not disturbed by the edits.
    std::vector<Pobranie> pobrania;
    PoOstatnichWysylkach({"D", "O"}, [&] {
            for (d.First(); !d.Eof(); d.Next()) {
                const std::string rodzaj = TrimmedText(d, "RODZAJ");
                if (TrimmedText(d, "STATUS") == "P" || (rodzaj != "ZLA" && rodzaj != "AZLA"))
                    continue;
                // Only a document that is numbered, signed and without an error can have been sent
                // before the interruption; asking about the others makes no sense.
                if (tylkoPrzerwane && (StatusBledu(TrimmedText(d, "STATUS")) || TrimmedText(d, "SERIADOK").empty() ||
                                       TrimmedText(d, "NUMERDOK").empty() || Trim(FieldText(d, "PORYGINAL")).empty()))
                    continue;
                Pobranie p{FieldInt(pl, "LP"), FieldInt(w, "WYSYLKA"), FieldInt(d, "LP"), rodzaj, {}, {}, false};
                // A call that succeeded but brought a blank text does not count as a receipt.
                p.pobrano = zus_.UppDokumentu(rodzaj == "ZLA" ? zus::RodzajDokumentuEnumeracja::ZLA
                                                                  : zus::RodzajDokumentuEnumeracja::AZLA,
                                                  TrimmedText(d, "SERIADOK"), TrimmedText(d, "NUMERDOK"), p.upp) &&
                            !Trim(p.upp).empty();
                // A receipt that could not be asked for (no answer from the
                // channel) leaves it unknown whether ZUS holds the document:
                // nothing is sent on that guess.
                if (tylkoPrzerwane && !p.pobrano && zus_.LastError().empty())
                    throw Error(kNieSprawdzonoPrzyjecia);
                if (!p.pobrano)
                    p.blad = zus_.LastError().empty() ? std::string("Nie pobrano Urzędowego Potwierdzenia Pobrania")
                                                         : zus_.LastError();
                pobrania.push_back(std::move(p));
            }
    });
    std::size_t zapisane = 0;
    for (const Pobranie& p : pobrania) {
        // No receipt here means that the document was not accepted, so it stays as it is and goes
        // out with the next sending.
        if (tylkoPrzerwane && !p.pobrano)
            continue;
        const std::string opis = p.rodzaj + "(" + std::to_string(p.platnik) + ":" + std::to_string(p.wysylka) + ":" +
                                 std::to_string(p.lp) + ")";
        if (!pl.Locate("LP", {Variant(p.platnik)}) || !MaWiersz(w) || !w.Locate("WYSYLKA", {Variant(p.wysylka)}) ||
            !MaWiersz(d) || !d.Locate("LP", {Variant(p.lp)}))
            throw Error("Brak dokumentu " + opis + " zwolnienia");
        d.Edit();
        if (!p.pobrano) {
            // Only a receipt proves that ZUS holds the document.
            d.FieldByName("OPISBLEDU").SetAsString(p.blad);
            dm_.DokumentyZapisz();
            wynik_.push_back(opis + " --> " + p.blad);
            continue;
        }
        // A single receipt was asked for by series and number, so the same text serves the
        // original and the copy.
        d.FieldByName("UPPO").SetAsString(p.upp);
        d.FieldByName("UPPK").SetAsString(p.upp);
        d.FieldByName("STATUS").SetAsString("P");
        dm_.DokumentyZapisz();
        PrzyjmijWysylkeZwolnienia(dm_, w);
        UstawStatusWiersza(pl, "P");
        wynik_.push_back(opis + " --> Przyjęty do ZUS");
        ++zapisane;
    }
    return zapisane;
}

// Tells ZUS which certificates were annulled and notes whether the insured person was informed. It
// looks only at sendings with status "P", so the answer to the sending must have been stored
// first.
void TWymianaZwolnien::PowiadomOAnulowaniu()
{
    // Starts as false, so that when there is nothing to notify about, the caller still reminds the
    // user to tell the patient.
    ubezpieczonyStatusWysylki_ = false;
    TQelClientDataSet& d = dm_.Dokumenty;
    auto dane = std::make_unique<zus::docTypeRef_NotyfikujAnulowanieZlaIn>();
    PoOstatnichWysylkach({"P"}, [&] {
        for (d.First(); !d.Eof(); d.Next())
            if (TrimmedText(d, "RODZAJ") == "AZLA") {
                zus::docTypeRef_SeriaNumerZla sn;
                sn.Seria = TrimmedText(d, "SERIADOK");
                sn.Numer = TrimmedText(d, "NUMERDOK");
                dane->SeriaNumerZla.push_back(std::move(sn));
            }
    });
    if (dane->SeriaNumerZla.empty())
        return;
    TQelClientDataSet& z = dm_.Zwolnienia;
    // The place is cut to 26 characters before it is sent.
    dane->MiejsceWykonywaniaZawodu = LeftChars(zus_.MiejscowoscPraktyki(), 26);
    dane->DodatkoweInformacje = TrimmedText(z, "KODANULOWANIA") + ", " + TrimmedText(z, "PRZYCZYNAANULOWANIA");
    std::unique_ptr<zus::notyfikujAnulowanieZlaResponse> odpowiedz;
    if (!zus_.AnulowanieZLA(std::move(dane), odpowiedz))
        throw Error(zus_.LastError());
    ubezpieczonyStatusWysylki_ = UpperCase(Trim(odpowiedz->UbezpieczonyStatusWysylki)) == "TRUE";
}

// Sends the list left by PrzygotujWysylke and records the outcome in wynik_. A failed call does
// not throw; it becomes a result line. The answer is stored in its own transaction before anything
// else is attempted, so a later failure cannot undo it.
void TWymianaZwolnien::WyslijPrzygotowane(TransactionRunner& runner)
{
    TQelClientDataSet& z = dm_.Zwolnienia;
    Operacja operacja(*this);
    Stan("Wysyłanie dokumentów do ZUS ...");
    wynik_.clear();
    std::unique_ptr<zus::wyslijDokumentyResponse> odpowiedz;
    if (!zus_.WysylkaDokumentow(TrybWymiany(z), ListaWymiany(wpisy_), odpowiedz))
        wynik_.push_back(zus_.LastError());
    // Emptied right after the call, whatever its result, so the same texts are not sent again
    // without a new preparation.
    wpisy_.clear();
    // Marks and receipts never re-stamp the numbers into the texts.
    Przelacznik blokada(dm_.BlokadaNumeracji);
    // What ZUS answered is kept at once: a later failure must not put
    // accepted documents back among the unsent.
    try {
        runner.Run([&] {
            ZapiszOdpowiedzWysylki(odpowiedz.get());
            // ZUS answered but gave no package results, so whether the documents were accepted is
            // found out by asking for their receipts.
            if (odpowiedz && (!odpowiedz->RezultatWysylki.Specified() || odpowiedz->RezultatWysylki->empty()))
                PobierzBrakujaceUpp();
        });
        // In these cases the sending contains an annulment. The notification is a second call to
        // ZUS and runs between the two transactions, not inside one.
        if (PrzypadekW({2, 3, 5, 6, 7, 8, 9})) {
            PowiadomOAnulowaniu();
            runner.Run([&] {
                dm_.ZapiszTechnicznie("MAPROFILPUE", ubezpieczonyStatusWysylki_ ? "T" : "N");
            });
            if (!ubezpieczonyStatusWysylki_)
                wynik_.insert(wynik_.end(),
                                     {"", "UWAGA", "Pacjenta należy powiadomić o anulowaniu zwolnienia"});
        } else if (MaWiersz(z) && z.FieldByName("FirmyBezPUE").AsBoolean()) {
            wynik_.insert(wynik_.end(), {"", "UWAGA", "Pracodawca(-y) pacjenta nie ma(-ją) profilu w PUE"});
        }
    } catch (const SilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        // Shown with the list; what was committed stays.
        if (Editing(z))
            z.Cancel();
        wynik_.insert(wynik_.end(), {"", e.what()});
    }
}

// Has ZUS validate the documents without sending them, signed or not. True means that they passed;
// false leaves the reasons in wynik_ and on the rows. With no documents to test it throws.
bool TWymianaZwolnien::TestujDokumenty(TransactionRunner& runner)
{
    TQelClientDataSet& z = dm_.Zwolnienia;
    Operacja operacja(*this);
    Stan("Przygotowywanie danych do testowania ...");
    std::vector<WpisDokumentu> wpisy;
    runner.Run([&] { wpisy = DokumentyDoWymiany(false); });
    if (wpisy.empty())
        throw Error("Brak dokumentów do testowania");
    Stan("Testowanie dokumentów w ZUS ...");
    wynik_.clear();
    Przelacznik blokada(dm_.BlokadaNumeracji);
    std::unique_ptr<zus::walidujDokumentyResponse> odpowiedz;
    const bool ok = zus_.WalidacjaDokumentow(TrybWymiany(z), ListaWymiany(wpisy), odpowiedz);
    // Points into odpowiedz and is valid only while that lives; null when the answer has no
    // validation result.
    const zus::docTypeRef_RezultatWalidacji2* wynik =
        odpowiedz && odpowiedz->RezultatWalidacji.Specified() ? odpowiedz->RezultatWalidacji->get() : nullptr;
    // A positive validation passes. When the answer has only a general result, its code must read
    // as the number 0; a blank code also reads as 0.
    if (ok && ((wynik && wynik->Rezultat == zus::RezultatWalidacjiEnumeracja::POZYTYWNY) ||
               (!wynik && odpowiedz->Rezultat && std::strtol(Trim(odpowiedz->Rezultat->KodBledu).c_str(), nullptr, 10) == 0)))
        return true;
    if (!ok)
        wynik_.push_back(zus_.LastError());
    if (wynik && wynik->BladWalidacji.Specified())
        runner.Run([&] {
            for (const auto& blad : *wynik->BladWalidacji)
                DodajLinieBledu(BladWalidacjiZUS(blad));
        });
    if (wynik_.empty())
        return true;
    wynik_.insert(wynik_.begin(), "WYSTĄPIŁY BŁĘDY");
    return false;
}

// The dictionary comes with the login, so an empty one leads to a request to log in and false.
// Once it is there, a missing code or description is an error and throws.
bool TWymianaZwolnien::SprawdzPrzyczyneAnulowania()
{
    TQelClientDataSet& z = dm_.Zwolnienia;
    if (przyczyny_.empty()) {
        InfoMessage("Proszę najpierw zalogować się do ZUS\n\rw celu pobrania słownika przyczyn anulowania\n\r"
                    "a następnie opisać przyczynę anulowania");
        return false;
    }
    if (TrimmedText(z, "KODANULOWANIA").empty() || TrimmedText(z, "PRZYCZYNAANULOWANIA").empty())
        throw Error("Brak opisu przyczyny anulowania");
    return true;
}

// Returns exactly the requested number of trimmed identifiers in the order ZUS gave them, or
// throws. Callers index the result without a further check.
std::vector<std::string> TWymianaZwolnien::Identyfikatory(int ilosc)
{
    std::unique_ptr<zus::pobierzIdentyfikatorDokumentuResponse> odpowiedz;
    if (!zus_.IdentyfikatoryDokumentu(ilosc, odpowiedz))
        throw Error(zus_.LastError());
    std::vector<std::string> id;
    if (odpowiedz && odpowiedz->IdDokumentu.Specified())
        for (const std::string& i : *odpowiedz->IdDokumentu)
            id.push_back(Trim(i));
    if (id.size() != static_cast<std::size_t>(ilosc))
        throw Error("ZUS nie przekazał wszystkich identyfikatorów dokumentów");
    return id;
}

// Creates an AZLA for each ZLA in the payers' last accepted sendings. The identifiers are fetched
// before the first write, so a refusal by ZUS leaves the rows untouched.
void TWymianaZwolnien::UtworzAnulowanie(int przypadek)
{
    TQelClientDataSet& pl = dm_.Platnicy;
    TQelClientDataSet& d = dm_.Dokumenty;
    struct Anulowany {
        std::int64_t platnik = 0;
        std::string seria, numer;
    };
    // Series and numbers are copied out first, because each new sending becomes the payer's last
    // one and would hide the accepted documents from the walk.
    std::vector<Anulowany> anulowane;
    PoOstatnichWysylkach({"P"}, [&] {
        for (d.First(); !d.Eof(); d.Next())
            if (TrimmedText(d, "RODZAJ") == "ZLA")
                anulowane.push_back({FieldInt(pl, "LP"), TrimmedText(d, "SERIADOK"), TrimmedText(d, "NUMERDOK")});
    });
    if (anulowane.empty())
        throw Error("Brak dokumentów do anulowania");
    Stan("Pobieranie identyfikatorów dokumentów z ZUS ...");
    const std::vector<std::string> id = Identyfikatory(static_cast<int>(anulowane.size()));
    dm_.ZapiszPrzypadekZwolnienia(przypadek);
    Przelacznik blokada(dm_.BlokadaNumeracji);
    std::int64_t poprzedni = -1;
    for (std::size_t i = 0; i < anulowane.size(); ++i) {
        const Anulowany& a = anulowane[i];
        // The list was collected payer by payer, so a change of payer marks the start of a new
        // sending. Documents of payers 1, 1 and 2 give two sendings with two and one annulments.
        // The start value -1 equals no payer, not even LP 0.
        if (a.platnik != poprzedni) {
            if (!pl.Locate("LP", {Variant(a.platnik)}))
                throw Error("Brak płatnika " + std::to_string(a.platnik) + " zwolnienia");
            NowaWysylkaPlatnika(przypadek, Now());
            poprzedni = a.platnik;
        }
        DodajAnulowanie(id[i], a.seria, a.numer);
    }
}

// Opens a new sending for the current payer and points the payer row at it. Afterwards the sending
// cursor is on the new row and the documents are closed, so documents appended next belong to it.
void TWymianaZwolnien::NowaWysylkaPlatnika(int przypadek, TDateTime wystawiono)
{
    TQelClientDataSet& pl = dm_.Platnicy;
    dm_.Dokumenty.Close();
    dm_.WysylkiAppend(przypadek, wystawiono);
    dm_.WysylkiZapisz();
    const std::int64_t wysylka = FieldInt(dm_.Wysylki, "WYSYLKA");
    pl.Edit();
    pl.FieldByName("PRZYPADEK").SetAsInteger(przypadek);
    pl.FieldByName("STATUS").SetAsString("D");
    pl.FieldByName("WYSYLKA").SetAsInteger(wysylka);
    dm_.PlatnicyZapisz();
    if (!dm_.Wysylki.Locate("WYSYLKA", {Variant(wysylka)}))
        throw Error("Brak wysyłki " + std::to_string(wysylka) + " płatnika");
    dm_.Dokumenty.Close();
}

// An annulment has one identifier and one text, with no copy; the series and number it stores are
// those of the annulled document. On an error the open row is cancelled and the error passed on.
void TWymianaZwolnien::DodajAnulowanie(const std::string& id, const std::string& seria, const std::string& numer)
{
    TQelClientDataSet& d = dm_.Dokumenty;
    dm_.DokumentyAppend();
    try {
        d.FieldByName("RODZAJ").SetAsString("AZLA");
        d.FieldByName("IDORYG").SetAsString(id);
        d.FieldByName("SERIADOK").SetAsString(seria);
        d.FieldByName("NUMERDOK").SetAsString(numer);
        d.FieldByName("ORYGINAL").SetAsString(zus_.UtworzAZLA(id, seria, numer));
        dm_.DokumentyZapisz();
    } catch (...) {
        if (Editing(d))
            dm_.DokumentyAnuluj();
        throw;
    }
}

// For a certificate that has no sending data here, only a series and number and the texts made by
// PrzekazDoBledow. It records the erroneous ZLA and its annulment together in one sending of a
// separate payer row.
void TWymianaZwolnien::UtworzAnulowanieBlednego(int przypadek)
{
    TQelClientDataSet& z = dm_.Zwolnienia;
    TQelClientDataSet& pl = dm_.Platnicy;
    TQelClientDataSet& d = dm_.Dokumenty;
    const std::string seria = TrimmedText(z, "BSERIADOK"), numer = TrimmedText(z, "BNUMERDOK");
    if (seria.empty() || numer.empty())
        throw Error("Brak serii / numeru błędnego zwolnienia");
    dm_.PrzydzielNumerZwolnienia();
    Stan("Pobieranie identyfikatorów dokumentów z ZUS ...");
    // Three identifiers: the original and the copy of the erroneous document, then the annulment.
    const std::vector<std::string> id = Identyfikatory(3);
    dm_.ZapiszPrzypadekZwolnienia(przypadek);
    dm_.SynchronizujZUS();
    dm_.PlatnicyAppend();
    try {
        // LP 0 sets this payer apart: UtworzDaneWysylki creates no corrected documents for it and
        // PodpiszDokumenty does not link its documents.
        pl.FieldByName("LP").SetAsInteger(0);
        pl.FieldByName("WRAZLIWY").SetAsString("N");
        pl.FieldByName("PUE").SetAsString("N");
        pl.FieldByName("POWIADAMIANIE").SetAsString("T");
        const std::string nazwa = TrimmedText(z, "PLT_NAZWA");
        pl.FieldByName("NAZWA").SetAsString(nazwa.empty() ? std::string("Płatnik nieznany") : nazwa);
        const std::string typ = TrimmedText(z, "PLT_NIP_TYP");
        pl.FieldByName(typ == "1" ? "PESEL" : typ == "2" ? "PASZPORT" : "NIP")
            .SetAsString(UsunKreskiISpacje(TrimmedText(z, "PLT_NIP")));
        pl.FieldByName("PRZYPADEK").SetAsInteger(przypadek);
        pl.FieldByName("STATUS").SetAsString("D");
        dm_.PlatnicyZapisz();
    } catch (...) {
        if (Editing(pl))
            pl.Cancel();
        throw;
    }
    NowaWysylkaPlatnika(przypadek, Now());
    // The texts carry the erroneous document's own series and number already, so saving the rows
    // must not stamp them again.
    Przelacznik blokada(dm_.BlokadaNumeracji);
    const std::string oryginal = FieldText(z, "BLEDYO"), kopia = FieldText(z, "BLEDYK");
    TDateTime od = 0, doDnia = 0;
    // The period is read from the erroneous document's text and not from the certificate's row,
    // whose dates may have been changed for the correction since the text was made.
    zus_.PobierzDatyZLA(oryginal, od, doDnia);
    dm_.DokumentyAppend();
    try {
        d.FieldByName("RODZAJ").SetAsString("ZLA");
        d.FieldByName("ODDNIA").SetAsDateTime(od);
        d.FieldByName("DODNIA").SetAsDateTime(doDnia);
        d.FieldByName("IDORYG").SetAsString(id[0]);
        d.FieldByName("IDKOPIA").SetAsString(id[1]);
        d.FieldByName("SERIADOK").SetAsString(seria);
        d.FieldByName("NUMERDOK").SetAsString(numer);
        // PrzekazDoBledow built both texts with the identifier "0"; the fetched identifiers
        // replace it here.
        d.FieldByName("ORYGINAL").SetAsString(zus_.IdentyfikatorZLA(oryginal, id[0]));
        d.FieldByName("KOPIA").SetAsString(zus_.IdentyfikatorZLA(kopia, id[1]));
        dm_.DokumentyZapisz();
    } catch (...) {
        if (Editing(d))
            dm_.DokumentyAnuluj();
        throw;
    }
    DodajAnulowanie(id[2], seria, numer);
}

// True while the certificate has no sending data, is in mode "A" and has been handed over to error
// handling. Creating data can change the answer, so Koryguj asks once, before its first write.
bool TWymianaZwolnien::TrybBlednego() const
{
    TQelClientDataSet& z = dm_.Zwolnienia;
    return !z.FieldByName("SaDaneWysylki").AsBoolean() && TrimmedText(z, "TRYB") == "A" &&
           TrimmedText(z, "OBSLUGABLEDOW") == "T";
}

// With the payer at sending 2, this reads the case of sending 1. A correction after an annulment
// needs it, because the certificate's own case is then 2 and no longer tells whether the documents
// were split. Without a payer it gives 0.
int TWymianaZwolnien::PrzypadekPoprzedniejWysylki()
{
    TQelClientDataSet& pl = dm_.Platnicy;
    if (!MaWiersz(pl))
        return 0;
    return static_cast<int>(
        dm_.PrzypadekWysylki(FieldInt(pl, "NUMER"), FieldInt(pl, "LP"), FieldInt(pl, "WYSYLKA") - 1));
}

// Works as a toggle: the first call sets the flag and builds both texts, the next one clears all
// three. The certificate is left in edit and not saved here.
void TWymianaZwolnien::PrzekazDoBledow()
{
    TQelClientDataSet& z = dm_.Zwolnienia;
    const bool przekazane = TrimmedText(z, "OBSLUGABLEDOW") == "T";
    if (!przekazane && (TrimmedText(z, "BSERIADOK").empty() || TrimmedText(z, "BNUMERDOK").empty()))
        throw Error("Brak serii / numeru błędnego zwolnienia");
    // Both texts are built before the row changes, so a refused build leaves it as it was.
    std::string oryginal, kopia;
    if (!przekazane) {
        const TDateTime od = FieldDate(z, "ODDNIA"), doDnia = FieldDate(z, "DODNIA");
        int szpital = 0;
        TDateTime szpitalOd = 0, szpitalDo = 0;
        if (FieldInt(z, "SZPITAL") > 0)
            szpital = 1;
        else if (!Pusta(z, "SzpitalOd")) {
            szpitalOd = FieldDate(z, "SzpitalOd");
            szpitalDo = Pusta(z, "SzpitalDo") ? 0 : FieldDate(z, "SzpitalDo");
        }
        const std::string seria = TrimmedText(z, "BSERIADOK"), numer = TrimmedText(z, "BNUMERDOK");
        // Unlike in UtworzDokumentZLA, the series and number given are the document's own, as it
        // was already issued with them, and no corrected document is named.
        oryginal = zus_.UtworzZLA(true, "0", od, doDnia, szpital, szpitalOd, szpitalDo, seria, numer, true, "", "");
        kopia = zus_.UtworzZLA(false, "0", od, doDnia, szpital, szpitalOd, szpitalDo, seria, numer, true, "", "");
    }
    if (!Editing(z))
        z.Edit();
    z.FieldByName("OBSLUGABLEDOW").SetAsString(przekazane ? "" : "T");
    z.FieldByName("BLEDYO").SetAsString(oryginal);
    z.FieldByName("BLEDYK").SetAsString(kopia);
}

// An empty dictionary is accepted unless ZUS reported an error. The member is replaced only at the
// end, so a failed call keeps the list that was there.
void TWymianaZwolnien::WczytajPrzyczynyAnulowania()
{
    const std::string tekst = zus_.SlownikPrzyczynyAnulowania();
    if (tekst.empty() && !zus_.LastError().empty())
        throw Error(zus_.LastError());
    std::vector<std::string> linie;
    std::string linia;
    for (char c : tekst) {
        // Either character ends a line and empty lines are dropped, so "A\r\nB" gives two entries,
        // not three.
        if (c == '\r' || c == '\n') {
            if (!linia.empty())
                linie.push_back(linia);
            linia.clear();
        } else {
            linia += c;
        }
    }
    // The last line may come without a break after it and would otherwise be lost.
    if (!linia.empty())
        linie.push_back(linia);
    przyczyny_ = linie;
}


// --- the steps of the page's actions ----------------------------------------------

void TWymianaZwolnien::UtworzDane()
{
    // Runs the first sending. What PobierzPlatnikowZZUS returns is not looked at, since it is also
    // false when payers already exist; the rows themselves decide.
    Operacja operacja(*this);
    PobierzPlatnikowZZUS(false);
    if (MaWiersz(dm_.Platnicy))
        UtworzDaneWysylki(0, false);
    else
        InfoMessage("Brak w ZUS danych o płatnikach pacjenta");
}

// Checks what DodajPlatnikaZeZwolnienia needs before it adds a payer. It is stricter about the
// identifier: here its type must be given as well.
void TWymianaZwolnien::SprawdzPlatnikaZeZwolnienia()
{
    TQelClientDataSet& z = dm_.Zwolnienia;
    if (TrimmedText(z, "CHOROBA").empty())
        throw Error("Brak kodu choroby");
    if (TrimmedText(z, "UbPesel").empty() && (TrimmedText(z, "UbTypDowodu").empty() || TrimmedText(z, "UbDowod").empty()))
        throw Error("Brak identyfikatora pacjenta");
    const std::string nip = TrimmedText(z, "PLT_NIP"), typ = TrimmedText(z, "PLT_NIP_TYP");
    if (TrimmedText(z, "PLT_NAZWA").empty() || nip.empty() || typ.empty())
        throw Error("Brak danych płatnika");
    TQelClientDataSet& pl = dm_.Platnicy;
    if (MaWiersz(pl)) {
        // The same choice of column as when the payer is added, otherwise a duplicate would be
        // sought in the wrong place.
        const char* pole = typ == "1" ? "PESEL" : typ == "2" ? "PASZPORT" : "NIP";
        const TBookmark miejsce = pl.GetBookmark();
        // The rows hold the identifier without dashes and blanks.
        const std::string szukany = UsunKreskiISpacje(nip);
        bool jest = false;
        for (pl.First(); !pl.Eof() && !jest; pl.Next())
            jest = UsunKreskiISpacje(TrimmedText(pl, pole)) == szukany;
        // The cursor goes back to the user's payer before the possible error, so a refused action
        // does not change the selection.
        pl.GotoBookmark(miejsce);
        if (jest)
            throw Error("Płatnik ze zwolnienia jest już zdefiniowany");
    }
    SprawdzUzasadnienie();
}

// Finds documents that ZUS accepted although the answer never got stored, marks them as accepted
// and returns their number. The heading is added only if there are such documents; when ZUS cannot
// be asked, the error stops the action.
std::size_t TWymianaZwolnien::OdczytajPrzerwaneWysylki(TransactionRunner& runner)
{
    wynik_.clear();
    std::size_t odczytane = 0;
    {
        Operacja operacja(*this);
        runner.Run([&] { odczytane = PobierzBrakujaceUpp(true); });
    }
    if (odczytane > 0)
        wynik_.insert(wynik_.begin(), "DOKUMENTY PRZYJĘTE JUŻ WCZEŚNIEJ PRZEZ ZUS");
    return odczytane;
}

// The order is fixed: numbers are stamped into the texts, so they must be there before signing,
// and only signed texts are collected. Emptying the list first means that a failure on the way
// leaves nothing to send.
void TWymianaZwolnien::PrzygotujWysylke()
{
    wpisy_.clear();
    PobierzNumeryZZUS(true);
    PodpiszDokumenty(true);
    Operacja operacja(*this);
    Stan("Przygotowywanie danych do wysłania ...");
    wpisy_ = DokumentyDoWymiany(true);
    if (wpisy_.empty())
        throw Error("Brak dokumentów do wysłania");
}

// Case 7 annuls an erroneous certificate that has no sendings here, and case 2 annuls the payers'
// accepted documents.
void TWymianaZwolnien::Anuluj()
{
    Operacja operacja(*this);
    if (TrybBlednego())
        UtworzAnulowanieBlednego(7);
    else
        UtworzAnulowanie(2);
}

// Annuls what was sent and creates the replacement. For example, a case 1 certificate whose period
// is now back-dated becomes case 5: UtworzAnulowanie(5) opens the sending with the annulments and
// UtworzDaneWysylki(5) adds the new documents to it.
void TWymianaZwolnien::Koryguj()
{
    Operacja operacja(*this);
    TQelClientDataSet& z = dm_.Zwolnienia;
    const bool wsteczne = ZwolnienieWsteczne(FieldDate(z, "ODDNIA"), FieldDate(z, "DATA"));
    if (TrybBlednego()) {
        const int przypadek = wsteczne ? 9 : 8;
        UtworzAnulowanieBlednego(przypadek);
        // Forced, because the payer LP 0 just added would otherwise pass for the certificate's
        // payers and the real ones would not be fetched.
        PobierzPlatnikowZZUS(true);
        UtworzDaneWysylki(przypadek, false);
        return;
    }
    const int obecny = static_cast<int>(FieldInt(z, "PRZYPADEK"));
    // The earlier sending is looked up through a callback, so the database is asked only when the
    // certificate's own case does not settle the answer.
    const int przypadek = PrzypadekKorekty(obecny, wsteczne, [this] { return PrzypadekPoprzedniejWysylki(); });
    // Case 2 means that the documents were annulled in an earlier step, so only the replacement is
    // still to be made.
    if (obecny != 2)
        UtworzAnulowanie(przypadek);
    UtworzDaneWysylki(przypadek, false);
}

} // namespace qel
