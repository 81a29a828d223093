// The five operations of the e-prescription module: sending, reading after
// an error, statuses, cancellation and the search of a patient's
// prescriptions. Each asks P1 with no transaction open and then writes what
// P1 answered in one short transaction.
#include "dE_recepta.h"

#include "QelClientDataSet.h"
#include "QelDates.h"
#include "QelEncoding.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelSessions.h"
#include "QelText.h"
#include "dRecepty.h"
#include "dSystem.h"
#include "dXMLSecure.h"

#include <map>

namespace qel {

using namespace qel::p1;

namespace {

// Separates the dated heading from the message text in the notes kept in UWAGI.
constexpr const char* kDwieLinie = "\n\n";

// These words are stored in P1_STATUS and compared again by AnulowanieRecepty, so a changed
// spelling would break the match with rows already saved. A value outside the enum gives an empty
// text.
std::string StatusP1(StatusReceptyEnumMT s)
{
    switch (s) {
    case StatusReceptyEnumMT::WYSTAWIONA:
        return "WYSTAWIONA";
    case StatusReceptyEnumMT::ZABLOKOWANA:
        return "ZABLOKOWANA";
    case StatusReceptyEnumMT::ZREALIZOWANA:
        return "ZREALIZOWANA";
    case StatusReceptyEnumMT::CZESCIOWO_ZREALIZOWANA:
        return "CZĘŚCIOWO ZREALIZOWANA";
    case StatusReceptyEnumMT::ANULOWANA:
        return "ANULOWANA";
    }
    return {};
}

// Wording for the rows of the search result, kept apart from the stored words of StatusP1 so that
// it can change without touching saved data.
std::string StatusWykazu(StatusReceptyEnumMT s)
{
    switch (s) {
    case StatusReceptyEnumMT::WYSTAWIONA:
        return "Wystawiona";
    case StatusReceptyEnumMT::ZABLOKOWANA:
        return "Zablokowana";
    case StatusReceptyEnumMT::ZREALIZOWANA:
        return "Zrealizowana";
    case StatusReceptyEnumMT::CZESCIOWO_ZREALIZOWANA:
        return "częściowo zrealizowana";
    case StatusReceptyEnumMT::ANULOWANA:
        return "Anulowana";
    }
    return {};
}

// Display text for the search result; a value outside the enum gives an empty text.
std::string RodzajWykazu(RodzajLekuEnumMT r)
{
    switch (r) {
    case RodzajLekuEnumMT::GOTOWY:
        return "Gotowy";
    case RodzajLekuEnumMT::RECEPTUROWY:
        return "Recepturowy";
    case RodzajLekuEnumMT::SSSPZ:
        return "SSSPZ";
    case RodzajLekuEnumMT::WYROB_MEDYCZNY:
        return "Wyrób medyczny";
    }
    return {};
}

// "#0.####": up to four decimals, none when whole; 1 when absent.
std::string Ilosc(const std::optional<Decimal>& d)
{
    if (!d)
        return "1";
    // Four decimals first, then the surplus is cut: 2.5 becomes "2.5000", "2.5" and finally "2,5",
    // while 30 becomes "30.0000", "30." and finally "30".
    std::string s = d->Rescaled(4).ToString();
    // Zeros are trimmed when there is a decimal point to stop at; without this test a plain "30"
    // would shrink to "3".
    const std::size_t kropka = s.find('.');
    if (kropka != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        // A point left at the end means a whole number and is dropped; otherwise it becomes the
        // decimal comma.
        if (s.back() == '.')
            s.pop_back();
        else
            s[kropka] = ',';
    }
    return s;
}

} // namespace

// The frame of an operation: never inside an open write transaction (P1 and
// the signature dialog would wait with its locks held); the prescription's
// exclusive lock while P1 is asked; the patient freed and the lock let go
// at the end, also after an exception.
class TdmE_recepta::Operacja {
public:
    // An exception thrown here means the destructor does not run, so a refused operation neither
    // frees the patient nor releases a lock. The checks therefore come first and the lock is taken
    // as the last step.
    Operacja(TdmE_recepta& m, bool zBlokada) : m_(m)
    {
        // Must precede the transaction test, which already goes through system_.
        if (!m_.system_ || !m_.klient_)
            throw Error(kBrakDanychRecepty);
        if (m_.system_->WriteTransactionOpen())
            throw Error(kNieWysylanoWTransakcji);
        if (!m_.dmRecepty || !m_.dmPacjenci.Pacjenci)
            throw Error(kBrakDanychRecepty);
        // The search passes false: it writes nothing to a prescription and needs no open header
        // row.
        if (zBlokada) {
            // The lock's name is built from the current header row, so there has to be one.
            if (!m_.dmRecepty->NaglowekRecepty.Active() || m_.dmRecepty->NaglowekRecepty.IsEmpty())
                throw Error(kBrakDanychRecepty);
            // With no lock service configured the operation goes on without a lock, and zasob_
            // stays empty, which tells the destructor there is nothing to release.
            if (m_.ust_.blokady) {
                // For the header with KLUCZ 57 the resource is "NAGLOWEKRECEPTY_57"; it is
                // requested with "=1" appended but looked up and released by the bare name.
                zasob_ = "NAGLOWEKRECEPTY_" + std::to_string(m_.KluczNaglowka());
                std::string powod;
                if (!ResourceAssign(*m_.ust_.blokady, m_.ust_.uzytkownik, m_.ust_.idPolaczenia, {zasob_ + "=1"}, {},
                                    &powod)) {
                    // The message names the logins holding the resource; when none can be listed,
                    // for instance because the holder has just let go, the reason given by
                    // ResourceAssign is shown instead.
                    std::string kto;
                    for (const ResourceHolder& h : ResourceHolders(*m_.ust_.blokady, zasob_, m_.ust_.idPolaczenia))
                        AppendWithSeparator(kto, ", ", Trim(h.login));
                    zasob_.clear();
                    throw Error(kDaneZablokowane + (kto.empty() ? powod : kto));
                }
            }
        }
    }
    ~Operacja()
    {
        // Runs for operations with and without a lock, and before the lock is released.
        m_.ZwolnijPacjenta();
        if (!zasob_.empty()) {
            // An exception leaving a destructor would end the program, above all while another one
            // is already on its way to the caller.
            try {
                ResourceRelease(*m_.ust_.blokady, m_.ust_.uzytkownik, m_.ust_.idPolaczenia, {zasob_});
            } catch (...) {
                // The session's end lets it go.
            }
        }
    }
    // A copy would free the patient and release the same lock a second time.
    Operacja(const Operacja&) = delete;
    Operacja& operator=(const Operacja&) = delete;

private:
    TdmE_recepta& m_;
    std::string zasob_;
};

// The clock can be supplied through the settings; stored times and the headings of the notes both
// come from here, so they follow the same source.
TDateTime TdmE_recepta::Czas() const { return ust_.zegar ? ust_.zegar() : Now(); }

std::string TdmE_recepta::Teraz() const { return FormatDateTime(ust_.formatCzasu, Czas()); }

// Reads the row the header cursor stands on, so the result changes if the cursor moves. Operations
// that write the header later keep the key in a local variable and find the row again by it.
std::int64_t TdmE_recepta::KluczNaglowka() const { return dmRecepty->NaglowekRecepty.FieldByName("KLUCZ").AsInteger(); }

// Calls naPozycji for each item of the current header, with the items cursor standing on that
// item. The walk uses the dataset's own cursor and leaves it at the end, so the callback must not
// move it. Code that edits items first collects their POZYCJA values here and then goes to each
// one with NaPozycji.
void TdmE_recepta::Pozycje(const std::function<void()>& naPozycji)
{
    TQelClientDataSet& r = dmRecepty->Recepty;
    const std::int64_t klucz = KluczNaglowka();
    for (r.First(); !r.Eof(); r.Next())
        if (r.FieldByName("RECEPTA").AsInteger() == klucz)
            naPozycji();
}

// Moves the items cursor to one item of the current header and returns false when there is none.
// The header key is part of the search because the dataset may hold items of other prescriptions,
// which Pozycje filters out as well.
bool TdmE_recepta::NaPozycji(std::int64_t pozycja)
{
    TQelClientDataSet& r = dmRecepty->Recepty;
    return r.Locate("RECEPTA;POZYCJA", {Variant(KluczNaglowka()), Variant(pozycja)});
}

// Runs praca in one transaction. On failure the datasets are brought back in line with the
// database and the original exception goes on to the caller, so the caller sees why the write
// failed.
void TdmE_recepta::Zapisz(const std::function<void()>& praca)
{
    try {
        system_->RunTransaction(praca);
    } catch (...) {
        // The rows are read again as the database holds them.
        dmRecepty->NaglowekRecepty.Cancel();
        // Pending edits are dropped before the refresh, as a row left in edit state would still
        // carry values that were not stored.
        dmRecepty->Recepty.Cancel();
        // A failure of the refresh is swallowed so that it does not replace the error that caused
        // it.
        try {
            dmRecepty->NaglowekReceptyOdswiez();
            dmRecepty->Synchronizuj("N");
        } catch (...) {
        }
        throw;
    }
}

// --- sending ------------------------------------------------------------------------------

bool TdmE_recepta::ZapisPakietu(std::string& idZadania)
{
    // Needs the items prepared by PrzygotujPakiet. There are three outcomes: true means P1
    // accepted the package and the keys are in the members; false with idZadania filled and FBlad
    // unset means P1 took it as a task still to be asked about; FBlad set means failure, described
    // in FOstatniBlad.
    if (FRecepta.empty())
        throw Error(kBrakDanychRecepty);
    FOstatniBlad.clear();
    FOstrzezenie = false;
    FBlad = false;
    FResponse.clear();
    // Holds the identifier the caller came with, empty for a new sending; idZadania itself is
    // replaced by the one from the reply.
    FIdZadania = idZadania;
    FKluczeRecept.clear();
    bool przyjeto = false;
    std::vector<WeryfikowanaReceptaMT> lista;
    try {
        const auto odp = FObslugaReceptyWS->zapisPakietuRecept(PakietDlaUslugi());
        SprawdzWynik(odp->wynik, false);
        // Taken before FBlad is looked at, so that the verification messages of a refused package
        // also reach the error text below.
        if (odp->potwierdzenieOperacjiZapisu && odp->potwierdzenieOperacjiZapisu->wynikZapisuPakietuRecept)
            lista = odp->potwierdzenieOperacjiZapisu->wynikZapisuPakietuRecept->wynikWeryfikacji;
        if (!FBlad) {
            if (!odp->potwierdzenieOperacjiZapisu) {
                // A success without the confirmation names no task and no keys.
                FBlad = true;
                FOstatniBlad = std::string(kNiepoprawnaOdpowiedzP1) + ": brak potwierdzenia operacji zapisu";
            } else {
                const PotwierdzenieOperacjiZapisuMT& p = *odp->potwierdzenieOperacjiZapisu;
                // A task identifier in the reply means the result is not ready, so package keys
                // from an earlier attempt are cleared rather than left to be mistaken for new
                // ones.
                idZadania = Trim(p.idZadania.value_or(""));
                if (!idZadania.empty()) {
                    FKluczPakietu.clear();
                    FKodPakietu.clear();
                } else {
                    FKluczPakietu = p.wynikZapisuPakietuRecept ? p.wynikZapisuPakietuRecept->kluczPakietuRecept.value_or("") : "";
                    FKodPakietu = p.wynikZapisuPakietuRecept ? p.wynikZapisuPakietuRecept->kodPakietuRecept.value_or("") : "";
                    // Acceptance is recognised by the package key, not by the mere lack of an
                    // error.
                    przyjeto = !Trim(FKluczPakietu).empty();
                    if (przyjeto)
                        for (const WeryfikowanaReceptaMT& w : lista) {
                            // Paired with the number in the package as text; WyslijRecepte matches
                            // it against the item's lp.
                            FKluczeRecept.emplace_back(std::to_string(w.numerReceptyWPakiecie), w.kluczRecepty.value_or(""));
                            // A warning leaves the package accepted, whereas an error on a single
                            // prescription sets FBlad and makes the whole result false, even with
                            // a package key present.
                            if (w.wynikWeryfikacjiZbioruRegul.wynikWeryfikacji == KodWynikuWeryfikacjiEnumMT::ostrzezenie)
                                FOstrzezenie = true;
                            if (w.wynikWeryfikacjiZbioruRegul.wynikWeryfikacji == KodWynikuWeryfikacjiEnumMT::blad)
                                FBlad = true;
                        }
                }
            }
        }
    } catch (const std::exception& e) {
        // The exception is turned into FBlad and a text so that WyslijRecepte can still store the
        // outcome in the header.
        FBlad = true;
        FOstatniBlad = e.what();
        // Leaves the exception's own message in the text, without results of a reply that was not
        // processed to the end.
        lista.clear();
    }
    AppendWithSeparator(FOstatniBlad, "\n\r", OpisWeryfikacjiPakietu(lista));
    return przyjeto && !FBlad;
}

bool TdmE_recepta::WyslijRecepte()
{
    // Declared first and so destroyed last: the lock is held until everything below, including the
    // final refresh, is over.
    Operacja op(*this, true);
    PobierzDanePodstawowe();
    FBrakZadania = false;
    TQelClientDataSet& h = dmRecepty->NaglowekRecepty;
    const std::int64_t klucz = KluczNaglowka();
    dmRecepty->Synchronizuj("N");
    h.DisableControls();
    dmRecepty->Recepty.DisableControls();
    // Switches the controls back on at every exit, also after an exception; without it a failed
    // sending would leave the screen frozen on old rows.
    struct Pokaz {
        TQelClientDataSet& a;
        TQelClientDataSet& b;
        ~Pokaz()
        {
            a.EnableControls();
            b.EnableControls();
        }
    } pokaz{h, dmRecepty->Recepty};

    PrzygotujPakiet();
    // A stored task identifier means an earlier sending is still waiting for its result, and this
    // call goes on with that task instead of starting a new one.
    const std::string zadanieWyslane = Trim(h.FieldByName("P1_ID_ZADANIA").AsString());
    std::string idZadania = zadanieWyslane;
    // The moment of a new sending is stored before the package leaves: a
    // program ended after P1 took it and before its answer was stored leaves
    // the prescription failed, whose reading after an error reads back what
    // P1 holds; it is never sent a second time.
    if (zadanieWyslane.empty())
        Zapisz([&] {
            // The row is found by key before each edit of the header, so the write does not depend
            // on where the cursor was left.
            h.Locate("KLUCZ", {Variant(klucz)});
            h.Edit();
            h.FieldByName("P1_WYSLANO").SetAsDateTime(Czas());
            dmRecepty->NaglowekZapisz();
        });
    const bool przyjeto = ZapisPakietu(idZadania);

    // Each key goes to the item the reply names by its number in the package.
    std::map<std::int64_t, std::string> klucze;
    if (przyjeto)
        for (const auto& [numer, kluczRecepty] : FKluczeRecept) {
            // The number in the package (lp) and the row's POZYCJA need not be equal: if the item
            // with POZYCJA 3 went out as lp 1, the key returned for "1" is filed under 3. A number
            // that matches no item stops the operation before any key is stored.
            const PozycjaRecepty* p = nullptr;
            for (const PozycjaRecepty& r : FRecepta)
                if (std::to_string(r.lp) == numer)
                    p = &r;
            if (!p)
                throw Error(kNiezgodneDaneP1);
            klucze[p->pozycja] = kluczRecepty;
        }

    if (FBlad) {
        // Set when a stored task was being asked about and P1 answered that it does not know it.
        // For a new sending the same code is treated as an ordinary failure.
        FBrakZadania = !zadanieWyslane.empty() && FBladMinor.find("BrakZadania") != std::string::npos;
        FOstatniBlad += FBrakZadania ? kPrzekroczonyCzas : kNieDaSieWyslac;
    }
    if (!FOstatniBlad.empty())
        FOstatniBlad = "Wysyłka " + Teraz() + kDwieLinie + FOstatniBlad;

    // Built the same way in OdczytDanychPakietu, which searches P1 by it; the two must stay equal
    // or a sent prescription would not be found.
    const std::string root = Firma->Id_podmiot() + ".2.1";
    try {
        Zapisz([&] {
            // The document's XML is kept for each item whatever the outcome; the key and the P1
            // identifiers are added after acceptance.
            for (const PozycjaRecepty& p : FRecepta) {
                if (!NaPozycji(p.pozycja))
                    throw Error(kNiezgodneDaneP1);
                TQelClientDataSet& r = dmRecepty->Recepty;
                r.Edit();
                r.FieldByName("XML").SetAsString(p.xml);
                if (przyjeto) {
                    const auto k = klucze.find(p.pozycja);
                    if (k != klucze.end())
                        r.FieldByName("P1_KLUCZ").SetAsString(k->second);
                    r.FieldByName("P1_ROOT").SetAsString(root);
                    r.FieldByName("P1_EXTENSION").SetAsString(r.FieldByName("P1_NUMER").AsString());
                }
                dmRecepty->ReceptyZapisz();
            }
            h.Locate("KLUCZ", {Variant(klucz)});
            h.Edit();
            h.FieldByName("P1_RESPONSE").SetAsString(FResponse);
            if (FBlad) {
                // The version is raised when the task was lost, and not after other errors: an
                // empty field becomes 1, and 4 becomes 5.
                if (FBrakZadania)
                    h.FieldByName("P1_WERSJA").SetAsInteger(
                        (h.FieldByName("P1_WERSJA").IsNull() ? 0 : h.FieldByName("P1_WERSJA").AsInteger()) + 1);
                // Without the identifier the next call starts a new sending instead of asking
                // about a finished task.
                h.FieldByName("P1_ID_ZADANIA").Clear();
            } else if (przyjeto) {
                h.FieldByName("P1_ID_ZADANIA").Clear();
                h.FieldByName("P1_KOD_DOSTEPU").SetAsString(FKodPakietu);
                h.FieldByName("P1_KLUCZ").SetAsString(FKluczPakietu);
            } else {
                // Neither failed nor accepted: the identifier is kept so that the next
                // WyslijRecepte asks for the result of this task.
                h.FieldByName("P1_ID_ZADANIA").SetAsString(idZadania);
            }
            if (FOstatniBlad.empty())
                h.FieldByName("UWAGI").Clear();
            else
                h.FieldByName("UWAGI").SetAsString(FOstatniBlad);
            // Replaces the time stored before the package left with the time at which the answer
            // was written.
            h.FieldByName("P1_WYSLANO").SetAsDateTime(Czas());
            dmRecepty->NaglowekZapisz();
        });
    } catch (const std::exception& e) {
        // When P1 did not accept the package, the database error passes through unchanged.
        if (!przyjeto)
            throw;
        // P1 holds the prescription: what it answered must not be lost.
        const std::string tekst = "Nie zapisano danych recepty przyjętej w P1 (klucz pakietu " + FKluczPakietu +
                                  ", kod dostępu " + FKodPakietu + ") : " + e.what();
        // The log is optional; the same text, with the package key and access code in it, is
        // thrown to the caller either way.
        if (ust_.log)
            ust_.log(tekst);
        throw Error(tekst);
    }
    dmRecepty->Synchronizuj("N");
    return przyjeto;
}

// --- reading after an error ---------------------------------------------------------------

bool TdmE_recepta::SzukajPakietuRecepty(const std::string& root, const std::string& extension)
{
    // False has two meanings that the caller must tell apart by FBlad: unset, P1 answered and has
    // no such prescription; set, the question failed and nothing is known. The keys are cleared
    // first so that an earlier search cannot pass for a result.
    FOstatniBlad.clear();
    FBlad = false;
    FKluczPakietu.clear();
    FKluczRecepty.clear();
    FNrReceptyRoot = root;
    FNrReceptyExtension = extension;
    try {
        WyszukanieReceptWystawiajacegoRequest r;
        const auto odp = FObslugaReceptyWS->wyszukanieReceptWystawiajacego(r);
        SprawdzWynik(odp->wynik, false);
        // With several results the keys of the last one remain.
        if (!FBlad)
            for (const WynikWyszukiwaniaReceptMT& w : odp->wynikiWyszukiwaniaRecept) {
                FKluczPakietu = w.kluczPakietu;
                FKluczRecepty = w.kluczRecepty;
            }
    } catch (const std::exception& e) {
        FBlad = true;
        FOstatniBlad = e.what();
    }
    return !FBlad && !FKluczPakietu.empty();
}

bool TdmE_recepta::OdczytDanychDostepowych(const std::string& kluczRecepty)
{
    // Fills the package key, the access code and the keys of the single prescriptions from one
    // prescription's key. A failure ends in FBlad and FOstatniBlad, not in an exception, and a
    // reply without a package key also counts as not read.
    FOstatniBlad.clear();
    FBlad = false;
    FKluczRecepty = kluczRecepty;
    FKluczPakietu.clear();
    FKodPakietu.clear();
    FKluczeRecept.clear();
    try {
        OdczytDanychDostepowychPakietuReceptRequest r;
        const auto odp = FObslugaReceptyWS->odczytDanychDostepowychPakietuRecept(r);
        SprawdzWynik(odp->wynik, false);
        if (!FBlad && odp->kodIKluczePakietuIRecept) {
            FKluczPakietu = odp->kodIKluczePakietuIRecept->kluczIKodPakietuRecept.kluczPakietuRecept;
            FKodPakietu = odp->kodIKluczePakietuIRecept->kluczIKodPakietuRecept.kodPakietuRecept;
            // Keyed by the prescription number's extension: the item's P1 number.
            for (const KluczINumerReceptyMT& k : odp->kodIKluczePakietuIRecept->kluczeINumeryRecept)
                FKluczeRecept.emplace_back(Trim(k.numerRecepty.extension), k.kluczRecepty);
        }
    } catch (const std::exception& e) {
        FBlad = true;
        FOstatniBlad = e.what();
    }
    return !FBlad && !FKluczPakietu.empty();
}

bool TdmE_recepta::OdczytDanychPakietu()
{
    // Brings the stored data in line with what P1 holds. If the package was read, its keys and
    // access code are stored; if P1 has no such prescription, the traces of sending are removed;
    // if the question failed, the P1 fields stay as they were and just the notes change.
    Operacja op(*this, true);
    FOstatniBlad.clear();
    FBlad = false;
    PobierzDanePodstawowe();
    TQelClientDataSet& h = dmRecepty->NaglowekRecepty;
    TQelClientDataSet& r = dmRecepty->Recepty;
    const std::int64_t klucz = KluczNaglowka();
    dmRecepty->Synchronizuj("N");
    // One item's number is enough: it leads to a prescription key, and that key to the data of the
    // whole package.
    r.First();
    const std::string numer = Trim(r.FieldByName("P1_NUMER").AsString());

    const bool znaleziono = SzukajPakietuRecepty(Firma->Id_podmiot() + ".2.1", numer);
    // P1 said successfully that it holds no such prescription.
    const bool brakWP1 = !znaleziono && !FBlad;
    bool odczytano = false;
    if (znaleziono)
        odczytano = OdczytDanychDostepowych(FKluczRecepty);

    std::map<std::int64_t, std::string> klucze;
    if (odczytano) {
        // Each number P1 returned must belong to an item of this prescription. One stranger stops
        // the operation before the transaction, so keys of another prescription are not partly
        // stored.
        for (const auto& [nr, k] : FKluczeRecept) {
            bool jest = false;
            Pozycje([&] {
                if (!jest && Trim(r.FieldByName("P1_NUMER").AsString()) == nr) {
                    klucze[r.FieldByName("POZYCJA").AsInteger()] = k;
                    jest = true;
                }
            });
            if (!jest)
                throw Error(kNiezgodneDaneP1);
        }
    }
    if (!FOstatniBlad.empty())
        FOstatniBlad = "Pobranie danych " + Teraz() + kDwieLinie + FOstatniBlad;

    Zapisz([&] {
        // The positions are collected before any edit, because Pozycje and NaPozycji move the same
        // cursor.
        std::vector<std::int64_t> pozycje;
        Pozycje([&] { pozycje.push_back(r.FieldByName("POZYCJA").AsInteger()); });
        // After a failed question the items are not touched, since a key stored earlier may still
        // be valid.
        if (odczytano || brakWP1)
            for (std::int64_t p : pozycje) {
                NaPozycji(p);
                r.Edit();
                if (odczytano) {
                    const auto k = klucze.find(p);
                    if (k != klucze.end())
                        r.FieldByName("P1_KLUCZ").SetAsString(k->second);
                } else {
                    r.FieldByName("P1_KLUCZ").Clear();
                }
                // Cleared in both cases, as the old status was read before the keys changed;
                // OdczytStatusow fills it again.
                r.FieldByName("P1_STATUS").Clear();
                dmRecepty->ReceptyZapisz();
            }
        h.Locate("KLUCZ", {Variant(klucz)});
        h.Edit();
        if (odczytano) {
            h.FieldByName("P1_ID_ZADANIA").Clear();
            h.FieldByName("P1_KOD_DOSTEPU").SetAsString(FKodPakietu);
            h.FieldByName("P1_KLUCZ").SetAsString(FKluczPakietu);
        } else if (brakWP1) {
            // With the task, access code, key and sending time gone, the next WyslijRecepte takes
            // the prescription for a new sending.
            h.FieldByName("P1_ID_ZADANIA").Clear();
            h.FieldByName("P1_KOD_DOSTEPU").Clear();
            h.FieldByName("P1_KLUCZ").Clear();
            h.FieldByName("P1_WYSLANO").Clear();
        }
        if (FOstatniBlad.empty())
            h.FieldByName("UWAGI").Clear();
        else
            h.FieldByName("UWAGI").SetAsString(FOstatniBlad);
        dmRecepty->NaglowekZapisz();
    });
    dmRecepty->Synchronizuj("N");
    return odczytano;
}

// --- statuses -------------------------------------------------------------------------------

bool TdmE_recepta::OdczytStatusow()
{
    // Failures reach the caller as exceptions, not as false. P1's whole reply is checked before
    // the transaction starts, so a mismatch leaves the stored statuses unchanged.
    Operacja op(*this, true);
    FOstatniBlad.clear();
    FBlad = false;
    PobierzDanePodstawowe();
    TQelClientDataSet& r = dmRecepty->Recepty;
    dmRecepty->Synchronizuj("N");
    OdczytPakietuReceptRequest zadanie;
    const auto odp = FObslugaReceptyWS->odczytPakietuRecept(zadanie);
    SprawdzWynik(odp->wynik, true);

    // The number in the package is the item's place in the order they were sent.
    std::vector<std::int64_t> pozycje;
    Pozycje([&] { pozycje.push_back(r.FieldByName("POZYCJA").AsInteger()); });
    std::map<std::int64_t, std::string> statusy;
    for (const ReceptaIWynikWeryfikacjiMT& w : odp->pakietReceptIWynikowWeryfikacji) {
        const int n = w.weryfikowanyDokument.numerReceptyWPakiecie;
        // Numbers count from 1: with three items, 1 to 3 are accepted and 2 means pozycje[1],
        // while 0 or 4 would reach outside the vector.
        if (n < 1 || n > static_cast<int>(pozycje.size()))
            throw Error(kNiezgodneDaneP1);
        statusy[pozycje[static_cast<std::size_t>(n - 1)]] = StatusP1(w.statusRecepty);
    }
    Zapisz([&] {
        // Items P1 did not mention keep the status they had.
        for (const auto& [p, s] : statusy) {
            NaPozycji(p);
            r.Edit();
            r.FieldByName("P1_STATUS").SetAsString(s);
            dmRecepty->ReceptyZapisz();
        }
    });
    dmRecepty->Synchronizuj("N");
    return true;
}

// --- cancellation ---------------------------------------------------------------------------

void TdmE_recepta::AnulujPozycje()
{
    // Cancels the item the cursor stands on, so the caller has to position it first. It stores
    // nothing in the database: the result goes to the counters, FAnulowane and FOstatniBlad, and
    // AnulowanieRecepty writes it later.
    FOstatniBlad.clear();
    // Has to be ready before the call: the document is built, signed and then encoded, in that
    // order, since the signature covers the plain document.
    FAnulowanie = EncodeBase64Utf8(PodpiszAnulowanie(DokumentAnulowania()));
    ZapisDokumentuAnulowaniaReceptyRequest zadanie;
    const auto odp = FObslugaReceptyWS->zapisDokumentuAnulowaniaRecepty(zadanie);
    const bool sukces = SprawdzWynik(odp->wynik, false);
    // Counted once P1 has answered, so an item whose call threw is not included.
    ++FIloscPozycjiDoAnulowania;
    if (!sukces) {
        ++FIloscBledow;
        return;
    }
    // A successful reply without verification results counts as cancelled. With them, an error
    // cancels nothing and raises FIloscBledow, while a warning raises FIloscOstrzezen and the item
    // still counts as cancelled.
    bool anulowana = true;
    if (odp->wynikiWeryfikacjiDokumentuAnulowania) {
        const WynikWeryfikacjiZbioruRegulMT& w = odp->wynikiWeryfikacjiDokumentuAnulowania->wynikWeryfikacjiZbioruRegul;
        FOstatniBlad = OpisWeryfikacji("Poz. " + dmRecepty->Recepty.FieldByName("POZYCJA").AsString(), &w);
        if (w.wynikWeryfikacji == KodWynikuWeryfikacjiEnumMT::blad) {
            ++FIloscBledow;
            anulowana = false;
        } else if (w.wynikWeryfikacji == KodWynikuWeryfikacjiEnumMT::ostrzezenie) {
            ++FIloscOstrzezen;
        }
    }
    if (anulowana)
        ++FIloscAnulowanych;
    if (anulowana)
        FAnulowane.push_back(dmRecepty->Recepty.FieldByName("POZYCJA").AsInteger());
}

bool TdmE_recepta::AnulowanieRecepty()
{
    // Cancels item by item, because P1 takes a separate document for each, and then stores all
    // results together. The counters are reset before the lock is asked for, so a refused start
    // does not show the numbers of an earlier run.
    std::string zebrane;
    FBlad = false;
    FIloscPozycjiDoAnulowania = FIloscAnulowanych = FIloscOstrzezen = FIloscBledow = 0;
    FAnulowane.clear();
    Operacja op(*this, true);
    PobierzDanePodstawowe();
    StrazCertyfikatu straz(*system_, ust_.klucz, context_.UserKey);
    TQelClientDataSet& h = dmRecepty->NaglowekRecepty;
    TQelClientDataSet& r = dmRecepty->Recepty;
    const std::int64_t klucz = KluczNaglowka();
    dmRecepty->Synchronizuj("N");
    std::vector<std::int64_t> pozycje;
    Pozycje([&] { pozycje.push_back(r.FieldByName("POZYCJA").AsInteger()); });

    // What P1 cancelled is stored also when a later call fails.
    auto zapisz = [&] {
        std::string uwagi;
        if (!zebrane.empty()) {
            h.Locate("KLUCZ", {Variant(klucz)});
            // The existing notes are kept and the new entry goes after them, parted by an empty
            // line; the text is put together before the transaction opens.
            uwagi = h.FieldByName("UWAGI").AsString();
            std::string dopisek = "Anulowanie " + Teraz() + kDwieLinie + zebrane;
            if (!uwagi.empty())
                dopisek = kDwieLinie + dopisek;
            uwagi += dopisek;
        }
        // Nothing cancelled and nothing to report, so no transaction is started.
        if (FAnulowane.empty() && zebrane.empty())
            return;
        Zapisz([&] {
            for (std::int64_t p : FAnulowane) {
                NaPozycji(p);
                r.Edit();
                r.FieldByName("P1_STATUS").SetAsString("ANULOWANA");
                dmRecepty->ReceptyZapisz();
            }
            if (!zebrane.empty()) {
                h.Locate("KLUCZ", {Variant(klucz)});
                h.Edit();
                h.FieldByName("UWAGI").SetAsString(uwagi);
                dmRecepty->NaglowekZapisz();
            }
        });
    };
    try {
        for (std::int64_t p : pozycje) {
            // An error recorded in FBlad while handling one item stops the remaining ones; those
            // already cancelled are still stored below.
            if (FBlad)
                break;
            NaPozycji(p);
            const std::string status = Trim(r.FieldByName("P1_STATUS").AsString());
            // An empty status, as after a sending whose statuses were not read yet, is treated
            // like "WYSTAWIONA"; items in other states, such as cancelled or dispensed ones, are
            // passed over.
            if (!status.empty() && status != "WYSTAWIONA")
                continue;
            AnulujPozycje();
            AppendWithSeparator(zebrane, "\n", FOstatniBlad);
        }
    } catch (...) {
        // A failed write here is swallowed so that the caller gets the first error, the one that
        // broke the loop.
        try {
            zapisz();
        } catch (...) {
        }
        throw;
    }
    // Placed after the try block, so an error in this write is reported directly and does not lead
    // to a second attempt.
    zapisz();
    dmRecepty->Synchronizuj("N");
    return true;
}

// --- search ---------------------------------------------------------------------------------

bool TdmE_recepta::WyszukiwanieRecept(TDateTime dataOd, TDateTime DataDo, const std::string& nazwaLeku, int Status,
                                      int nrStrony, std::vector<WierszWykazuRecept>& Wykaz, int rozmiarStrony,
                                      int& Ilosc_)
{
    // No lock is taken, as the search reads from P1 and leaves the prescription's rows alone.
    Operacja op(*this, false);
    FOstatniBlad.clear();
    FBlad = false;
    PobierzDanePodstawowe();
    // The patient is identified by both parts together, so a missing one ends the search before P1
    // is asked.
    if (Trim(Pacjent->Root()).empty() || Trim(Pacjent->Extension()).empty())
        throw Error(kBrakIdPacjentaRecepty);
    // The criteria are kept in members, which must be set before the call to the service.
    FWR_DataOd = dataOd;
    FWR_DataDo = DataDo;
    FWR_nazwaLeku = nazwaLeku;
    FWR_Status = Status;
    FWR_nrStrony = nrStrony;
    FWR_rozmiarStrony = rozmiarStrony;
    RozszerzoneWyszukiwanieReceptUslugobiorcyRequest zadanie;
    const auto odp = FObslugaReceptyWS->rozszerzoneWyszukiwanieReceptUslugobiorcy(zadanie);
    SprawdzWynik(odp->wynik, true);
    Ilosc_ = 0;
    if (odp->wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy) {
        const auto& wyniki = *odp->wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy;
        // The count comes from P1's reply and not from the number of rows added here, so the two
        // may differ.
        Ilosc_ = wyniki.liczbaDokumentow.value_or(0);
        for (const WynikRozszerzonegoWyszukiwaniaReceptUslugobiorcyMT& w :
             wyniki.wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy) {
            WierszWykazuRecept row;
            row.DataWyst = w.dataWystawieniaRecepty;
            // A missing date is passed on as 0.
            row.RealOd = w.dataRealizacjiOd.value_or(0);
            row.RealDo = w.dataRealizacjiDo.value_or(0);
            row.Nazwa = w.nazwaPrzepisanegoLeku.value_or("");
            row.Rodzaj = RodzajWykazu(w.rodzajLeku);
            row.Status = StatusWykazu(w.statusRecepty);
            // Added to the status text, giving for example "Wystawiona, do realizacji".
            if (w.statusMozliwosciRealizacjiRecepty.value_or(false))
                row.Status += ", do realizacji";
            row.Ilosc = Ilosc(w.iloscLeku);
            row.Opakowanie = w.wielkoscOpakowania.value_or("");
            row.Odplatnosc = w.poziomOdplatnosciRecepty.value_or("");
            for (const DaneDokumentuRealizacjiReceptyMT& d : w.daneDokumentuRealizacjiRecepty) {
                // Each dispensing gets its own line, such as "05-03-2017 --> wydano 2 opk. (30
                // tabl.) : " followed by the name of the medicine.
                if (!row.Realizacja.empty())
                    row.Realizacja += "\r\n";
                row.Realizacja += FormatDateTime("dd-mm-yyyy", d.dataWystawieniaDokumentuRealizacji) + " --> wydano " +
                                  Ilosc(d.iloscLeku) + " opk. (" + d.wielkoscOpakowania.value_or("") + ")" + " : " +
                                  d.nazwaWydanegoLeku.value_or("");
            }
            // Rows are added to what Wykaz already holds; a caller that wants just this page has
            // to pass an empty vector.
            Wykaz.push_back(std::move(row));
        }
    }
    return true;
}

} // namespace qel
