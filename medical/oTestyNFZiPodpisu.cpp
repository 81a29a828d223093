/*
 * Guards stay and visit data already sent to or settled with the NFZ, or signed electronically.
 * PobierzStatusyPobytu loads the history rows and signature positions of one patient, stay and
 * visit into statusy_, which serves as a cache for the checks. AkcjaBeforeEdit and
 * AkcjaBeforeDelete judge that cache and either let the action pass, ask the user or throw.
 * AkcjaAfterPost then stamps the change time on the history and signature rows, and a later check
 * compares this time with the sending and signing times. The question about NFZ changes goes
 * through one handler shared by the whole process.
 */
#include "oTestyNFZiPodpisu.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dSystem.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

namespace qel {

namespace {

std::mutex pytanieMutex;
// Callers hold pytanieMutex while they touch the handler this returns.
PytanieZmianDlaNFZ& Pytanie()
{
    static PytanieZmianDlaNFZ pytanie;
    return pytanie;
}

// Both tests take the status of a single history row. The joined text of statusNFZ_, such as
// "WS;WR", matches neither of them.
bool Wyslane(const std::string& s) { return s == "WS" || s == "PS"; }
bool Rozliczone(const std::string& s) { return s == "WR" || s == "PR"; }

// Builds the key of a signature entry: record 15 of visit 2 gives "15;2", and record 0 gives
// "0;2", the signature of the whole visit. Podpis has to build it with the same order of parts, or
// nothing is found.
std::string Nazwa(std::int64_t klucz, std::int64_t wizyta)
{
    return std::to_string(klucz) + ";" + std::to_string(wizyta);
}


const char* const kPrzerwa = "\n\r";

} // namespace

// A null visit clears the field, so the diagnosis of an earlier visit does not stay behind.
void TobjTestyNFZiPodpisu::RozpoznanieWizyty(TQelClientDataSet* wizyta)
{
    FieldByName("Rozpoznanie").SetAsString(wizyta ? TrimmedTextIfPresent(*wizyta, "CHOROBAZAS1") : std::string());
}

// Returns the handler that was set before, so a caller can put it back later. An empty handler
// makes ZapytajOZmianyDlaNFZ answer 0.
PytanieZmianDlaNFZ UstawPytanieZmianDlaNFZ(PytanieZmianDlaNFZ pytanie)
{
    std::lock_guard<std::mutex> lock(pytanieMutex);
    std::swap(Pytanie(), pytanie);
    return pytanie;
}

TobjTestyNFZiPodpisu::TobjTestyNFZiPodpisu() = default;

TobjTestyNFZiPodpisu::~TobjTestyNFZiPodpisu()
{
    // The dataset holds a pointer to the provider, so it goes first.
    query_.reset();
    if (system_)
        system_->FreeProvider(provider_);
}

void TobjTestyNFZiPodpisu::UstawSystem(TdmSystem* system)
{
    // The cache is keyed by patient, stay and visit only; the same numbers under another system
    // would otherwise pass for data already read.
    WyczyscStatusyPobytu();
    query_.reset();
    if (system_)
        system_->FreeProvider(provider_);
    // A null system leaves query_ empty, which PobierzStatusyPobytu and AkcjaAfterPost take as
    // having nothing to read or stamp.
    system_ = system;
    if (system_) {
        provider_ = system_->NewProvider();
        query_ = std::make_unique<TQelClientDataSet>();
        query_->SetProvider(provider_);
    }
}

void TobjTestyNFZiPodpisu::RejestrujPowiadamianie(QelObject* sender, Powiadomienie zdarzenie)
{
    sluchacze_.push_back({sender, std::move(zdarzenie)});
}

// Removes every registration of the sender, however many it made.
void TobjTestyNFZiPodpisu::WyrejestrujPowiadamianie(QelObject* sender)
{
    std::erase_if(sluchacze_, [sender](const Sluchacz& s) { return s.sender == sender; });
}

void TobjTestyNFZiPodpisu::Powiadom()
{
    // A copy: a listener may register another one.
    const std::vector<Sluchacz> sluchacze = sluchacze_;
    // A listener registered during this round is first called in the next one.
    for (const Sluchacz& s : sluchacze)
        if (s.zdarzenie)
            s.zdarzenie(s.sender);
}

bool TobjTestyNFZiPodpisu::PobytZakonczony()
{
    // With this answer AkcjaBeforeEdit applies its signature check whatever ADotyczyPE and
    // ADanePobytu say.
    return true;
}

void TobjTestyNFZiPodpisu::WyczyscStatusyPobytu()
{
    statusy_.clear();
    LPacjent = LPobyt = LWizyta = 0;
    // This flag is what forces the next read; zero keys alone could equal a request for patient,
    // stay and visit 0.
    jestStatus_ = false;
    saPodpisyWizyt_ = saPodpisyCzastkowe_ = false;
}

// Loads the history rows first, then the correctness and signatures of each. The result is true
// only when a fresh read found rows. False also means that the cached statuses still apply, so the
// checks look at statusy_ and ignore the result.
bool TobjTestyNFZiPodpisu::PobierzStatusyPobytu(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AWizyta,
                                                bool AZawszeCzytaj)
{
    if (!AZawszeCzytaj && jestStatus_ && APacjent == LPacjent && APobyt == LPobyt && AWizyta == LWizyta)
        return false;
    if (!query_)
        return false;
    LPacjent = APacjent;
    LPobyt = APobyt;
    LWizyta = AWizyta;
    // The visit of the history rows (none: every row) and of the signature
    // positions (none: every position; "R" takes each row's own visit).
    std::optional<std::int64_t> wizytaHistorii, wizytaPodpisow;
    const bool rejestracja = TypInstalacji == "R";
    // The type decides which visit each query is limited to. For visit 7, "S" takes history rows
    // of visit 0 but signatures of visit 7, "A" takes both of visit 7, and "I" both of visit 0.
    // HWizyta and PWizyta keep the choice for the later look-ups and stamps.
    if (TypInstalacji == "S") {
        wizytaHistorii = 0;
        wizytaPodpisow = AWizyta;
        HWizyta = 0;
        PWizyta = AWizyta;
    } else if (TypInstalacji == "A") {
        wizytaHistorii = wizytaPodpisow = AWizyta;
        HWizyta = PWizyta = AWizyta;
    } else if (TypInstalacji == "I") {
        wizytaHistorii = wizytaPodpisow = 0;
        HWizyta = PWizyta = 0;
    } else if (rejestracja) {
        HWizyta = PWizyta = 0;
    }
    statusy_.clear();
    statusNFZ_.clear();
    poprawnoscNFZ_ = true;
    jestStatus_ = true;
    saPodpisyWizyt_ = saPodpisyCzastkowe_ = false;
    zmianaNFZ_ = zmianaPE_ = zmianaDanych_ = zmianaDanychRozl_ = zmianaJGP_ = zmianaDanychPE_ = 0;

    TQelClientDataSet& q = *query_;
    std::vector<std::string> sql = {
        "SELECT klucz, COALESCE(wizyta, 0) AS wizyta, status_nfz, status_pe, status_jgp, ostatni_lp_nfz,",
        "  ostatni_lp_pe, ostatni_lp_jgp, ostatnio_wyslane, ostatnio_podpisane, ostatnia_zmiana,",
        "  ostatnia_zmiana_rozl, ostatnio_grupowane",
        "FROM HistoriaXML WHERE pacjent = ? AND pobyt = ?"};
    std::vector<Variant> params = {Variant(APacjent), Variant(APobyt)};
    // COALESCE makes a null visit count as 0, so stay-level rows are found whichever way they were
    // stored.
    if (wizytaHistorii) {
        sql.push_back("AND COALESCE(wizyta, 0) = ?");
        params.emplace_back(*wizytaHistorii);
    }
    // The order matters beyond display: the summary dates below are overwritten row by row, so
    // those of the highest klucz remain.
    sql.push_back("ORDER BY klucz");
    q.QuickExecSQL(sql, std::string(), params);
    for (q.First(); !q.Eof(); q.Next()) {
        TOpisStatusu s;
        s.Historia = FieldInt(q, "KLUCZ");
        s.Wizyta = FieldInt(q, "WIZYTA");
        s.StatusNFZ = q.FieldByName("STATUS_NFZ").AsString();
        s.StatusPE = q.FieldByName("STATUS_PE").AsString();
        s.StatusJGP = q.FieldByName("STATUS_JGP").AsString();
        s.Lp_NFZ = FieldInt(q, "OSTATNI_LP_NFZ");
        s.Lp_PE = FieldInt(q, "OSTATNI_LP_PE");
        s.Lp_JGP = FieldInt(q, "OSTATNI_LP_JGP");
        s.ZmianaNFZ = FieldDate(q, "OSTATNIO_WYSLANE");
        s.ZmianaPE = FieldDate(q, "OSTATNIO_PODPISANE");
        s.ZmianaDanych = FieldDate(q, "OSTATNIA_ZMIANA");
        s.ZmianaDanychRozl = FieldDate(q, "OSTATNIA_ZMIANA_ROZL");
        s.ZmianaJGP = FieldDate(q, "OSTATNIO_GRUPOWANE");
        AppendWithSeparator(statusNFZ_, ";", s.StatusNFZ);
        // For "R" the rows may belong to different visits, so no single row's dates stand for the
        // stay and the summary dates keep their 0.
        if (!rejestracja) {
            zmianaNFZ_ = s.ZmianaNFZ;
            zmianaPE_ = s.ZmianaPE;
            zmianaDanych_ = s.ZmianaDanych;
            zmianaDanychRozl_ = s.ZmianaDanychRozl;
            zmianaJGP_ = s.ZmianaJGP;
        }
        statusy_.push_back(std::move(s));
    }
    q.Close();

    // A second pass, because the same dataset serves the queries below; running them inside the
    // first loop would replace the rows being read.
    for (TOpisStatusu& s : statusy_) {
        if (s.Lp_NFZ > 0) {
            q.QuickExecSQL(std::vector<std::string>{
                               "SELECT poprawnosc FROM PozycjeHistoriXML WHERE historiaxml = ? AND lp =",
                               "  (SELECT MAX(lp) FROM PozycjeHistoriXML WHERE historiaxml = ? AND rodzaj = 'NFZ'",
                               "   AND opis_komunikatu IN ('PS', 'PR'))"},
                           std::string(), {Variant(s.Historia), Variant(s.Historia)});
            // Without a matching position Poprawnosc keeps its initial value. One incorrect row is
            // enough to make poprawnoscNFZ_ false for the whole stay.
            if (q.RecordCount() > 0)
                s.Poprawnosc = q.FieldByName("POPRAWNOSC").AsString() == "T";
            q.Close();
            if (!s.Poprawnosc)
                poprawnoscNFZ_ = false;
        }
        if (s.Lp_PE > 0) {
            std::vector<std::string> psql = {
                "SELECT lp, COALESCE(klucz_danych, 0) AS klucz_danych, COALESCE(wizyta, 0) AS wizyta,",
                "  COALESCE(typ_danych, '') AS typ_danych, ostatnia_zmiana, utworzono",
                "FROM PozycjeHistoriXML WHERE historiaxml = ? AND rodzaj = 'PE'"};
            std::vector<Variant> pparams = {Variant(s.Historia)};
            // For "R" there is no common visit, so a row with a visit of its own narrows the
            // positions to it, and a row with visit 0 takes them all.
            std::optional<std::int64_t> wizyta = wizytaPodpisow;
            if (rejestracja && s.Wizyta >= 1)
                wizyta = s.Wizyta;
            if (wizyta) {
                psql.push_back("AND COALESCE(wizyta, 0) = ?");
                pparams.emplace_back(*wizyta);
            }
            psql.push_back("ORDER BY lp");
            q.QuickExecSQL(psql, std::string(), pparams);
            for (q.First(); !q.Eof(); q.Next()) {
                TOpisPodpisu p;
                p.klucz = FieldInt(q, "KLUCZ_DANYCH");
                p.wizyta = FieldInt(q, "WIZYTA");
                p.typ_danych = q.FieldByName("TYP_DANYCH").AsString();
                p.lp = FieldInt(q, "LP");
                p.ZmianaDanych = FieldDate(q, "OSTATNIA_ZMIANA");
                p.ZmianaPE = FieldDate(q, "UTWORZONO");
                const std::string nazwa = Nazwa(p.klucz, p.wizyta);
                // One entry is kept per key and data type. Positions come in rising lp, so the
                // newest wins: with lp 3 and lp 7 both for "15;2" and the same type, the entry
                // ends up holding lp 7.
                auto it = std::find_if(s.StatusyPodpisow.begin(), s.StatusyPodpisow.end(), [&](const auto& e) {
                    return e.first == nazwa && e.second.typ_danych == p.typ_danych;
                });
                if (it == s.StatusyPodpisow.end())
                    s.StatusyPodpisow.emplace_back(nazwa, p);
                else
                    it->second = p;
                zmianaDanychPE_ = std::max(zmianaDanychPE_, p.ZmianaDanych);
                // Key 0 marks a signature of the whole visit, any other key that of a single
                // record in it.
                if (p.klucz != 0) {
                    saPodpisyCzastkowe_ = true;
                    s.SaPodpisyCzastkowe = true;
                } else {
                    saPodpisyWizyt_ = true;
                    s.JestPodpisWizyty = true;
                }
            }
            q.Close();
        }
    }
    return !statusy_.empty();
}

// Finds the signature of a record (AKlucz 0: of the whole visit). An empty ATyp accepts the first
// entry of any type. zmieniony tells whether the data were stamped after signing and is false when
// nothing is found. The pointer leads into status and lasts only until the statuses are read
// again.
const TOpisPodpisu* TobjTestyNFZiPodpisu::Podpis(const TOpisStatusu& status, std::int64_t AWizyta,
                                                 const std::string& ATyp, std::int64_t AKlucz, bool& zmieniony) const
{
    zmieniony = false;
    const std::string nazwa = Nazwa(AKlucz, AWizyta);
    for (const auto& [n, p] : status.StatusyPodpisow)
        if (n == nazwa && (ATyp.empty() || p.typ_danych == ATyp)) {
            zmieniony = p.ZmianaDanych > p.ZmianaPE;
            return &p;
        }
    return nullptr;
}

int TobjTestyNFZiPodpisu::ZapytajOZmianyDlaNFZ(const std::string& Typ)
{
    PytanieZmianDlaNFZ pytanie;
    {
        // The handler is copied under the lock and called outside it, so it may wait for the user,
        // or set another handler, without blocking on the mutex.
        std::lock_guard<std::mutex> lock(pytanieMutex);
        pytanie = Pytanie();
    }
    // No handler counts as 0, which AkcjaBeforeEdit treats as a refusal.
    return pytanie ? pytanie(Typ) : 0;
}

// Gathers the state of all history rows first, then decides in the order settled, sent, signed. A
// forbidden change throws Error with a message, while a change the user declines throws
// SilentAbort. Returning normally means the edit may go on.
void TobjTestyNFZiPodpisu::AkcjaBeforeEdit(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AWizyta,
                                           bool ADotyczyNFZ, bool APytanieDlaDopuszczalnych, int ADotyczyPE,
                                           bool ABezPodpisu, bool WykonajAfterPost, bool ARozliczenie,
                                           const std::string& ATypDanychPE, bool ADanePobytu)
{
    if (TestyWToku)
        return;
    PobierzStatusyPobytu(APacjent, APobyt, AWizyta, false);
    // Cleared for each edit, so an answer given for an earlier one does not hold back this one's
    // stamp.
    BlokadaZapisuZmianDlaNFZ = false;
    bool rozliczone = false, wyslane = false, zmienionePoWysylce = false, podpisane = false,
         zmienionePoPodpisie = false;
    for (const TOpisStatusu& s : statusy_) {
        if (ADotyczyNFZ) {
            if (Rozliczone(s.StatusNFZ))
                rozliczone = true;
            if (Wyslane(s.StatusNFZ)) {
                wyslane = true;
                // Sent at 10:00 and stamped at 10:05 counts as already changed, so the user is not
                // asked again. Sending anew at 11:00 makes the question return.
                if (s.ZmianaDanych > s.ZmianaNFZ || s.ZmianaDanychRozl > s.ZmianaNFZ)
                    zmienionePoWysylce = true;
            }
        }
        if (s.StatusPE == "T" && !ABezPodpisu) {
            // Here any signature in the row counts and no times are compared, so the signature
            // question is not skipped on account of an earlier change.
            if (TypInstalacji == "R") {
                if (s.JestPodpisWizyty || s.SaPodpisyCzastkowe)
                    podpisane = true;
            } else {
                bool zmieniony = false;
                const TOpisPodpisu* p = Podpis(s, PWizyta, ATypDanychPE, ADotyczyPE, zmieniony);
                // A record without its own signature is still covered by that of the whole visit:
                // for record 15 and PWizyta 2 the look-up goes from "15;2" to "0;2" of any type.
                if (!p && ADotyczyPE > 0)
                    p = Podpis(s, PWizyta, std::string(), 0, zmieniony);
                if (p) {
                    podpisane = true;
                    if (zmieniony)
                        zmienionePoPodpisie = true;
                }
            }
        }
    }
    // 0 abandons the edit, 1 lets it go on without stamping the history rows, and any other answer
    // lets it go on with the stamp. After 1 the change time stays as it was, so the next edit can
    // ask again.
    const auto odpowiedz = [this](const std::string& typ) {
        const int wynik = ZapytajOZmianyDlaNFZ(typ);
        if (wynik == 0)
            throw SilentAbort();
        if (wynik == 1)
            BlokadaZapisuZmianDlaNFZ = true;
    };
    if (rozliczone && PobytZakonczony()) {
        // Asking needs both the setting and the caller's consent; if either is missing, the edit
        // is refused outright.
        if (!ZmianyPoRozliczeniuNFZ || !APytanieDlaDopuszczalnych)
            throw Error("Dane zostały rozliczone z NFZ !");
        odpowiedz("R");
    }
    if (wyslane && PobytZakonczony()) {
        if (!ZmianyPoWysylceNFZ || !APytanieDlaDopuszczalnych)
            throw Error("Dane zostały wysłane do NFZ !");
        if (!zmienionePoWysylce)
            odpowiedz("W");
    }
    if (podpisane && (PobytZakonczony() || (ADotyczyPE > 0 && !ADanePobytu))) {
        if (!ZmianyPoPodpisie || !APytanieDlaDopuszczalnych)
            throw Error("Dane zostały podpisane elektronicznie !");
        if (!zmienionePoPodpisie &&
            !AskYesNo(std::string("Dane zostały podpisane elektronicznie !") + kPrzerwa + "Czy chcesz zmienić dane ?"))
            throw SilentAbort();
    }
    // Stamps at once instead of after the post. It has to follow the questions, because the answer
    // in BlokadaZapisuZmianDlaNFZ decides what is stamped.
    if (WykonajAfterPost)
        AkcjaAfterPost(ARozliczenie, ADotyczyPE, ABezPodpisu, true, std::string());
}

// Stricter than the edit: no setting or question can let a deletion through. ARozliczenie lifts
// the block for sent data but not for settled data. When nothing forbids it, the stamps are
// written here, before the caller deletes.
void TobjTestyNFZiPodpisu::AkcjaBeforeDelete(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AWizyta,
                                             bool ADotyczyNFZ, bool ARozliczenie, int ADotyczyPE, bool ABezPodpisu,
                                             const std::string& ATypDanychPE)
{
    if (TestyWToku)
        return;
    PobierzStatusyPobytu(APacjent, APobyt, AWizyta, false);
    bool podpisane = false, rozliczone = false, wyslane = false;
    for (const TOpisStatusu& s : statusy_) {
        bool zmieniony = false;
        if (s.StatusPE == "T" && !ABezPodpisu && Podpis(s, HWizyta, ATypDanychPE, ADotyczyPE, zmieniony))
            podpisane = true;
        if (ADotyczyNFZ && Rozliczone(s.StatusNFZ))
            rozliczone = true;
        if (ADotyczyNFZ && !ARozliczenie && Wyslane(s.StatusNFZ))
            wyslane = true;
    }
    const std::string koniec = std::string(kPrzerwa) + "Usunięcie danych nie jest możliwe !";
    // The texts are kept as users know them ("rozliczona" included).
    if (podpisane)
        throw Error("Dane zostały podpisane elektronicznie ! " + koniec);
    if (rozliczone)
        throw Error("Dane zostały rozliczona z NFZ ! " + koniec);
    if (wyslane)
        throw Error("Dane zostały wysłane do NFZ ! " + koniec);
    AkcjaAfterPost(ARozliczenie, ADotyczyPE, ABezPodpisu, true, ATypDanychPE);
}

void TobjTestyNFZiPodpisu::AkcjaAfterPost(bool ARozliczenie, int ADotyczyPE, bool ABezPodpisu, bool AOdswiezanie,
                                          const std::string& ATypDanychPE)
{
    // Dropped before the early return, so that the checks work again even when there is no history
    // to stamp.
    TestyWToku = false;
    if (!jestStatus_ || !query_ || statusy_.empty())
        return;
    TQelClientDataSet& q = *query_;
    // One time is read for all rows, so their stamps are equal. The local clock is used only when
    // the query gives no field.
    DataSetField* f = q.QuickExecSQL("SELECT CURRENT_TIMESTAMP AS TERAZ FROM RDB$DATABASE", "TERAZ");
    // The server's time goes in as a bound value, never as statement text.
    const Variant teraz = Variant::FromDateTime(f ? f->AsDateTime() : Now());
    q.Close();
    // The stamps of all history rows go in together, so a failure does not leave some rows marked
    // as changed and others not.
    system_->RunTransaction([&] {
        for (const TOpisStatusu& s : statusy_) {
            if (!BlokadaZapisuZmianDlaNFZ) {
                if (ARozliczenie)
                    q.QuickExecSQL(
                        "UPDATE HistoriaXML SET ostatnia_zmiana = ?, ostatnia_zmiana_rozl = ? WHERE klucz = ?",
                        std::string(), {teraz, teraz, Variant(s.Historia)});
                else
                    q.QuickExecSQL("UPDATE HistoriaXML SET ostatnia_zmiana = ? WHERE klucz = ?", std::string(),
                                   {teraz, Variant(s.Historia)});
            }
            if (ABezPodpisu)
                continue;
            // Stamps only the newest position of the record, the one PobierzStatusyPobytu keeps
            // for its key and type. The sub-select stays open for the optional type condition and
            // is closed last; the parameters must follow the order of the question marks.
            const auto stempel = [&](std::int64_t klucz, const std::string& typ) {
                std::vector<std::string> sql = {
                    "UPDATE PozycjeHistoriXML SET ostatnia_zmiana = ? WHERE historiaxml = ? AND lp =",
                    "  (SELECT MAX(lp) FROM PozycjeHistoriXML WHERE historiaxml = ? AND COALESCE(wizyta, 0) = ?",
                    "   AND COALESCE(typ_danych, '') <> '' AND COALESCE(klucz_danych, 0) = ?"};
                std::vector<Variant> params = {teraz, Variant(s.Historia), Variant(s.Historia), Variant(PWizyta),
                                               Variant(klucz)};
                if (!typ.empty()) {
                    sql.back() += " AND typ_danych = ?";
                    params.emplace_back(typ);
                }
                sql.back() += ")";
                q.QuickExecSQL(sql, std::string(), params);
            };
            stempel(ADotyczyPE, ATypDanychPE);
            // The whole-visit signature is out of date too.
            if (ADotyczyPE > 0)
                stempel(0, std::string());
        }
    });
    // The keys have not changed, so only a forced read brings the new stamps into the cache.
    // Without it the next edit would compare the old times and ask again.
    if (AOdswiezanie)
        PobierzStatusyPobytu(LPacjent, LPobyt, LWizyta, true);
}

// Marks the stay as changed for settlement without any check or question. Both change times of the
// history rows are set, the signatures are left alone and the statuses are not read again.
// BlokadaZapisuZmianDlaNFZ still holds the stamp back if it is set.
void TobjTestyNFZiPodpisu::ZapiszZmianyDlaNFZ(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AWizyta)
{
    PobierzStatusyPobytu(APacjent, APobyt, AWizyta, false);
    AkcjaAfterPost(true, 0, true, false, std::string());
}

} // namespace qel
