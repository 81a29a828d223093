/*
 * Reads one patient's treatment cycles, visits and procedures as ready list lines, and edits and
 * saves a single cycle row. The list methods share one query dataset: each runs its statement
 * there, copies the rows into plain values and closes it, so a result outlives the query. The
 * edited row lives in a second dataset, which CyklOtworz or NowyCykl fills and the caller changes.
 * Zapamietaj then writes that row and the visits' links to it in one transaction, and after a
 * failure puts the typed values back for another attempt.
 */
#include "dCyklLeczenia.h"

#include "QelCodePages.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"

#include <algorithm>

namespace qel {

namespace {

// True for a changed row and for an appended one that is not posted yet.
bool Editing(const TQelClientDataSet& ds)
{
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

// A missing field and a null both read as empty text, so callers cannot tell them apart. Liczba
// and Data do the same with 0.
std::string Pole(TQelClientDataSet& ds, const char* nazwa)
{
    DataSetField* f = ds.FindField(nazwa);
    return f && !f->IsNull() ? f->AsString() : std::string();
}

// Callers take 0 as "no key": Zapamietaj treats a visit whose SESJA_LECZENIA reads 0 as one
// without a cycle.
std::int64_t Liczba(TQelClientDataSet& ds, const char* nazwa)
{
    DataSetField* f = ds.FindField(nazwa);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

TDateTime Data(TQelClientDataSet& ds, const char* nazwa)
{
    DataSetField* f = ds.FindField(nazwa);
    return f && !f->IsNull() ? f->AsDateTime() : 0;
}

// "?, ?, ?" for the values, each bound on its own.
std::string Znaki(std::size_t n)
{
    // For 0 values the text stays empty, and "IN ()" is not valid SQL, so callers must test their
    // list for emptiness first.
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += i ? ", ?" : "?";
    return s;
}

} // namespace

std::string GrupaFizjoterapii::Tekst() const
{
    return MKPM + " : " + Nazwa + " (" + std::to_string(Ilosc) + ")";
}

// Builds a flat list of lines first and joins it at the end, so the separators between procedures
// and result lines come from one place.
std::string OpisProcedurZaOkres(const std::vector<ProceduraOkresu>& zaznaczone, bool zWynikami)
{
    std::vector<std::string> linie;
    for (const ProceduraOkresu& p : zaznaczone) {
        linie.push_back(p.Tekst);
        // Trim serves only the test: a result of blanks alone counts as none, while a real one
        // keeps its own spacing.
        if (zWynikami && !Trim(p.Uwagi).empty()) {
            std::string uwagi = p.Uwagi;
            // Without the carriage returns and the trailing line ends, a result splits cleanly:
            // "a\r\nb\n\n" gives the lines "a" and "b", then the one empty line added below.
            uwagi.erase(std::remove(uwagi.begin(), uwagi.end(), '\r'), uwagi.end());
            while (!uwagi.empty() && uwagi.back() == '\n')
                uwagi.pop_back();
            std::size_t od = 0;
            for (std::size_t nl; (nl = uwagi.find('\n', od)) != std::string::npos; od = nl + 1)
                linie.push_back(uwagi.substr(od, nl - od));
            // The rest after the last line end; for a result of a single line this is the whole
            // text.
            linie.push_back(uwagi.substr(od));
            linie.emplace_back();
        }
    }
    // Line ends go between lines only. When the last procedure has a result, its closing empty
    // line makes the text end with one "\n".
    std::string tekst;
    for (std::size_t i = 0; i < linie.size(); ++i)
        tekst += (i ? "\n" : "") + linie[i];
    return tekst;
}

// Groups of days 10 to 20 and 5 to 12 give the period 5 to 20; with `dzis` on day 3 the start
// moves back to 3. The end is not limited by `dzis`. An empty selection leaves both ends at 0.
WyborFizjoterapii WyborGrupFizjoterapii(const std::vector<GrupaFizjoterapii>& zaznaczone, TDateTime dzis)
{
    WyborFizjoterapii w;
    w.Grupy = zaznaczone;
    for (std::size_t i = 0; i < zaznaczone.size(); ++i) {
        const GrupaFizjoterapii& g = zaznaczone[i];
        // The first group seeds both ends, since the initial 0 would otherwise stay the earliest
        // day against any later date.
        if (i == 0 || g.Pierwszy < w.Poczatek)
            w.Poczatek = g.Pierwszy;
        if (i == 0 || g.Ostatni > w.Koniec)
            w.Koniec = g.Ostatni;
    }
    if (!zaznaczone.empty() && w.Poczatek > DateOf(dzis))
        w.Poczatek = DateOf(dzis);
    return w;
}

// The edited row and the list queries get a provider each, so running a list does not touch the
// provider of an open cycle.
TdmCyklLeczenia::TdmCyklLeczenia(TdmSystem& system) : system_(system)
{
    provider_ = system_.NewProvider();
    try {
        providerZapytan_ = system_.NewProvider();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the first provider has to be given
        // back here.
        system_.FreeProvider(provider_);
        throw;
    }
    Sesje_leczenia.Name = "Sesje_leczenia";
    Sesje_leczenia.TableName = "SESJE_LECZENIA";
    Sesje_leczenia.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    Sesje_leczenia.SaveUserDataOnChanges = true;
    Sesje_leczenia.SetProvider(provider_);
    query_.Name = "CyklLeczeniaZapytanie";
    query_.SetProvider(providerZapytan_);
}

TdmCyklLeczenia::~TdmCyklLeczenia()
{
    // The datasets are members and outlive this body, so they are closed and detached before the
    // providers they point to are freed.
    for (TQelClientDataSet* ds : {&Sesje_leczenia, &query_}) {
        ds->Close();
        ds->SetProvider(nullptr);
    }
    system_.FreeProvider(provider_);
    system_.FreeProvider(providerZapytan_);
}

// The query dataset has no translation mode set, unlike Sesje_leczenia, so its texts are converted
// here, field by field.
std::string TdmCyklLeczenia::Tekst(const char* pole)
{
    return TranslateDOS852(Pole(query_, pole), false);
}

// The join gives one row per visit, so DISTINCT keeps a cycle with three visits from being listed
// three times. A cycle no visit points to is not listed. A null KONIEC means the cycle is still
// open and covers any day from its start.
std::vector<PozycjaWykazu> TdmCyklLeczenia::CykleWDniu(std::int64_t APacjent, std::int64_t AZaklad, TDateTime ADzien)
{
    std::vector<PozycjaWykazu> cykle;
    query_.QuickExecSQL("SELECT DISTINCT S.* FROM Sesje_leczenia S, RuchPrzychodni R "
                        "WHERE S.klucz = R.sesja_leczenia AND R.Zaklad = ? AND R.pacjent = ? "
                        "AND S.Poczatek <= ? AND (S.koniec IS NULL OR S.koniec >= ?) ORDER BY S.Poczatek",
                        {}, {Variant(AZaklad), Variant(APacjent), Variant::FromDateTime(ADzien),
                             Variant::FromDateTime(ADzien)});
    for (query_.First(); !query_.Eof(); query_.Next())
        cykle.push_back({query_.FieldByName("KLUCZ").AsInteger(), Tekst("OPIS")});
    query_.Close();
    return cykle;
}

// A key without a row leaves the dataset open but empty; NowyCykl relies on this to get something
// to append to.
void TdmCyklLeczenia::CyklOtworz(std::int64_t AKlucz)
{
    if (Sesje_leczenia.Active() && Editing(Sesje_leczenia))
        Sesje_leczenia.Cancel();
    Sesje_leczenia.Close();
    Sesje_leczenia.CommandText = "SELECT * FROM Sesje_leczenia WHERE klucz = :klucz";
    Sesje_leczenia.Params = {Variant(AKlucz)};
    Sesje_leczenia.Open();
}

void TdmCyklLeczenia::NowyCykl(TDateTime APoczatek, const std::string& ATyp, const std::string& AOpis)
{
    // The key is taken before the row exists, so KluczCyklu already returns it while the cycle is
    // unsaved. The value must be read before the query is closed.
    DataSetField* f = query_.QuickExecSQL("SELECT KLUCZ FROM DAJ_POBYT", "KLUCZ");
    const std::int64_t klucz = f && !query_.IsEmpty() ? f->AsInteger() : 0;
    query_.Close();
    if (klucz <= 0)
        throw Error("Nie można nadać klucza nowemu cyklowi leczenia");
    CyklOtworz(klucz);
    Sesje_leczenia.Append();
    Sesje_leczenia.FieldByName("KLUCZ").SetAsInteger(klucz);
    Sesje_leczenia.FieldByName("POCZATEK").SetAsDateTime(APoczatek);
    Sesje_leczenia.FieldByName("TYP").SetAsString(ATyp);
    Sesje_leczenia.FieldByName("OPIS").SetAsString(AOpis);
}

// An opened dataset that found no row is not a cycle, while a row being inserted is one even
// before it is posted.
bool TdmCyklLeczenia::JestCykl() const
{
    return Sesje_leczenia.Active() && (!Sesje_leczenia.IsEmpty() || Editing(Sesje_leczenia));
}

// Returns 0 when there is no cycle. The cast is needed only because the reading helper takes a
// non-const dataset; nothing is changed.
std::int64_t TdmCyklLeczenia::KluczCyklu() const
{
    if (!JestCykl())
        return 0;
    return Liczba(const_cast<TQelClientDataSet&>(Sesje_leczenia), "KLUCZ");
}

TDateTime TdmCyklLeczenia::PoczatekCyklu() const
{
    return JestCykl() ? Data(const_cast<TQelClientDataSet&>(Sesje_leczenia), "POCZATEK") : 0;
}

bool TdmCyklLeczenia::CyklEdytowany() const { return Sesje_leczenia.Active() && Editing(Sesje_leczenia); }

// The condition goes into the SQL as it stands, so it must be fixed text with a "?" for each
// value, and `params` must follow the order of those marks. The left join keeps visits without a
// matching person; their name part is blank.
std::vector<PozycjaWykazu> TdmCyklLeczenia::Wizyty(const std::string& warunek, const std::vector<Variant>& params)
{
    std::vector<PozycjaWykazu> wizyty;
    query_.QuickExecSQL("SELECT R.Prz_data, R.Id_nfz, O.Nazwisko, O.Imie FROM RuchPrzychodni R "
                        "LEFT JOIN Osoby O ON O.Klucz = R.Prz_osoba WHERE " +
                            warunek + " ORDER BY R.Prz_data",
                        {}, params);
    for (query_.First(); !query_.Eof(); query_.Next())
        wizyty.push_back({query_.FieldByName("ID_NFZ").AsInteger(),
                          FormatDateTime(FormatDaty, Data(query_, "PRZ_DATA")) + " : " + Tekst("NAZWISKO") + " " +
                              Tekst("IMIE")});
    query_.Close();
    return wizyty;
}

std::vector<PozycjaWykazu> TdmCyklLeczenia::WizytyDoOdlaczenia(std::int64_t APacjent, std::int64_t AZaklad,
                                                               std::int64_t ASesja, std::int64_t AIdNfz)
{
    return Wizyty("R.Pacjent = ? AND R.Zaklad = ? AND R.Sesja_leczenia = ? AND R.Id_nfz <> ?",
                  {Variant(APacjent), Variant(AZaklad), Variant(ASesja), Variant(AIdNfz)});
}

// TDateTime counts days, so a start of 100.0 takes visits from 100.0 to 130.0 inclusive and leaves
// out one at 130.5.
std::vector<PozycjaWykazu> TdmCyklLeczenia::WizytyDoDolaczenia(std::int64_t APacjent, std::int64_t AZaklad,
                                                               TDateTime APoczatek, std::int64_t AIdNfz)
{
    return Wizyty("R.Pacjent = ? AND R.Zaklad = ? AND R.Prz_data >= ? AND R.Prz_data <= ? "
                  "AND R.Sesja_leczenia IS NULL AND R.Id_nfz <> ?",
                  {Variant(APacjent), Variant(AZaklad), Variant::FromDateTime(APoczatek),
                   Variant::FromDateTime(APoczatek + 30), Variant(AIdNfz)});
}

void TdmCyklLeczenia::Zapamietaj(TdmRuchPrzychodni* AWizyta, const std::vector<std::int64_t>& ADolacz,
                                 const std::vector<std::int64_t>& AOdlacz)
{
    // The row as typed: a rolled-back attempt puts it back, so that the next
    // one writes it again (the applied change log does not survive it).
    const bool nowy = Sesje_leczenia.Active() && Sesje_leczenia.State() == TDataSetState::dsInsert;
    // Both flags and the key are read before the transaction, because Post changes the dataset's
    // state and the recovery below still needs to know what it was.
    const bool zmieniony = CyklEdytowany();
    const char* const pola[] = {"POCZATEK", "KONIEC", "TYP", "OPIS"};
    std::vector<Variant> wpisane;
    if (zmieniony)
        for (const char* p : pola)
            wpisane.push_back(Sesje_leczenia.FieldByName(p).Value());
    const std::int64_t klucz = KluczCyklu();
    try {
        system_.RunTransaction([&] {
            if (zmieniony) {
                // The cycle row is written first, so that it exists when the visits are pointed at
                // it.
                Sesje_leczenia.Post();
                Sesje_leczenia.ApplyUpdates(0);
            }
            // Throwing inside the work makes the transaction fail as a whole, so no visit is
            // linked to a missing cycle.
            if (klucz <= 0)
                throw Error("Brak danych cyklu leczenia");
            if (AWizyta) {
                TQelClientDataSet& rp = AWizyta->RuchPrzychodni;
                if (!rp.Active() || rp.IsEmpty())
                    throw Error("Brak wizyty");
                // A visit already in a cycle keeps it.
                if (Liczba(rp, "SESJA_LECZENIA") <= 0) {
                    // A visit already being edited stays in that edit; its save runs inside this
                    // same transaction.
                    if (!Editing(rp))
                        rp.Edit();
                    rp.FieldByName("SESJA_LECZENIA").SetAsInteger(klucz);
                    AWizyta->RuchPrzychodniZapisz();
                }
            }
            // Puts the cycle key ahead of the visit ids, matching the order of the marks: key 7
            // with visits 3 and 5 binds 7, 3, 5 to "= ? ... IN (?, ?)".
            auto wartosci = [](std::vector<Variant> p, const std::vector<std::int64_t>& v) {
                for (std::int64_t x : v)
                    p.emplace_back(x);
                return p;
            };
            // The IS NULL test is made again at the moment of writing, so a visit that joined some
            // cycle after the list was read is left alone.
            if (!ADolacz.empty())
                query_.QuickExecSQL("UPDATE RuchPrzychodni SET Sesja_leczenia = ? WHERE Sesja_leczenia IS NULL "
                                    "AND Id_nfz IN (" + Znaki(ADolacz.size()) + ")",
                                    {}, wartosci({Variant(klucz)}, ADolacz));
            // Only visits still in this cycle are released; one moved to another cycle meanwhile
            // keeps its link.
            if (!AOdlacz.empty())
                query_.QuickExecSQL("UPDATE RuchPrzychodni SET Sesja_leczenia = NULL WHERE Sesja_leczenia = ? "
                                    "AND Id_nfz IN (" + Znaki(AOdlacz.size()) + ")",
                                    {}, wartosci({Variant(klucz)}, AOdlacz));
        });
    } catch (...) {
        // Reopening drops the failed edit and reads the row as the database has it. A new cycle is
        // appended again under the same key, an existing one goes back into edit, and the typed
        // values are laid over it. If an existing row is gone, nothing is restored. The error is
        // raised again either way.
        if (zmieniony && klucz > 0) {
            CyklOtworz(klucz);
            if (nowy) {
                Sesje_leczenia.Append();
                Sesje_leczenia.FieldByName("KLUCZ").SetAsInteger(klucz);
            } else if (!Sesje_leczenia.IsEmpty()) {
                Sesje_leczenia.Edit();
            }
            // `wpisane` was filled in the order of `pola`, so the same index pairs a value with
            // its field; the key is not among them and is set separately above.
            if (Editing(Sesje_leczenia))
                for (std::size_t i = 0; i < wpisane.size(); ++i)
                    Sesje_leczenia.FieldByName(pola[i]).SetValue(wpisane[i]);
        }
        throw;
    }
}

std::vector<ProceduraOkresu> TdmCyklLeczenia::ProceduryWOkresie(std::int64_t APacjent, std::int64_t AZaklad,
                                                                TDateTime AOd, TDateTime ADo)
{
    // The upper bound is the start of the following day, compared with "<": an ADo of 200.6 gives
    // H.Data < 201, which takes in the whole of day 200 whatever the hour.
    std::vector<Variant> params{Variant(APacjent), Variant::FromDateTime(DateOf(AOd)),
                                Variant::FromDateTime(DateOf(ADo) + 1)};
    std::string sql = "SELECT H.Klucz, H.Data, P.Nazwa, H.Uwagi FROM Historia H JOIN Procedury P "
                      "ON P.Klucz = H.Procedura WHERE H.Pacjent = ? AND H.Data >= ? AND H.Data < ? "
                      "AND P.Typ IN ('L', 'G', 'Y', 'P')";
    if (AZaklad > 0) {
        // The unit's mark comes last in the SQL, so its value is appended last too. The two must
        // stay together.
        sql += " AND H.Zaklad = ?";
        params.emplace_back(AZaklad);
    }
    // The key settles the order of procedures with the same date and time.
    sql += " ORDER BY H.Data, H.Klucz";
    std::vector<ProceduraOkresu> wynik;
    query_.QuickExecSQL(sql, {}, params);
    for (query_.First(); !query_.Eof(); query_.Next())
        wynik.push_back({query_.FieldByName("KLUCZ").AsInteger(),
                         FormatDateTime(FormatDaty, Data(query_, "DATA")) + " : " + Tekst("NAZWA"), Tekst("UWAGI")});
    query_.Close();
    return wynik;
}

// Grouping includes the procedure's key, so two dictionary entries with equal code and name stay
// separate. A null Aktywna counts as active. Unlike ProceduryWOkresie, it filters by neither unit
// nor procedure type. The count and the first and last dates cover only rows inside the period.
std::vector<GrupaFizjoterapii> TdmCyklLeczenia::ProceduryFizjoterapii(std::int64_t APacjent, TDateTime AOd,
                                                                      TDateTime ADo)
{
    std::vector<GrupaFizjoterapii> grupy;
    query_.QuickExecSQL("SELECT P.Klucz, P.MKPM, P.Nazwa, COUNT(P.Klucz) AS ILOSC, MIN(H.Data) AS PIERWSZY, "
                        "MAX(H.Data) AS OSTATNI FROM Historia H, Procedury P "
                        "WHERE (P.Aktywna IS NULL OR P.Aktywna = 'T') AND H.Procedura = P.Klucz "
                        "AND H.Pacjent = ? AND H.Data >= ? AND H.Data < ? GROUP BY P.MKPM, P.Nazwa, P.Klucz ORDER BY P.MKPM, P.Nazwa",
                        {}, {Variant(APacjent), Variant::FromDateTime(DateOf(AOd)),
                             Variant::FromDateTime(DateOf(ADo) + 1)});
    for (query_.First(); !query_.Eof(); query_.Next()) {
        GrupaFizjoterapii g;
        g.Klucz = query_.FieldByName("KLUCZ").AsInteger();
        // Blanks around the code would otherwise show in the group's label.
        g.MKPM = Trim(Tekst("MKPM"));
        g.Nazwa = Tekst("NAZWA");
        g.Ilosc = static_cast<int>(query_.FieldByName("ILOSC").AsInteger());
        // The time is cut off so that WyborGrupFizjoterapii compares whole days with whole days.
        g.Pierwszy = DateOf(Data(query_, "PIERWSZY"));
        g.Ostatni = DateOf(Data(query_, "OSTATNI"));
        grupy.push_back(std::move(g));
    }
    query_.Close();
    return grupy;
}

// An unknown unit gives an empty name. The text is copied out before the query closes.
std::string TdmCyklLeczenia::NazwaZakladu(std::int64_t AZaklad)
{
    DataSetField* f = query_.QuickExecSQL("SELECT NAZWA FROM ZAKLADY WHERE KLUCZ = ?", "NAZWA", {Variant(AZaklad)});
    const std::string nazwa = f && !query_.IsEmpty() ? Tekst("NAZWA") : std::string();
    query_.Close();
    return nazwa;
}

} // namespace qel
