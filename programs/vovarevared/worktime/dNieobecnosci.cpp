// Absences in the working-time module: a person's absences of one
// employment with their checks and date rules, and the list of every
// person's absences narrowed by the employment and person filters and a
// saved condition.
#include "dAngaze.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNiedostepne.h"
#include "QelNumbers.h"
#include "QelOpenData.h"
#include "QelText.h"
#include "dCzasPracy.h"
#include "dCzasPracyPomoc.h"

#include <cmath>

namespace qel {

namespace {

// The ";"-separated keys as bound values; a piece that is not a whole number
// is refused.
std::string ListaKluczy(const std::string& tekst, const char* opis, std::vector<Variant>& parametry)
{
    // For "3; 7;;12" the result is "?, ?, ?" and the values 3, 7 and 12 are appended to parametry,
    // so the marks match the added values one for one. Empty pieces are skipped, and a text
    // holding nothing but separators gives an empty result, which jedenZ takes as no condition.
    std::string znaki;
    std::size_t poczatek = 0;
    while (poczatek <= tekst.size()) {
        std::size_t koniec = tekst.find(';', poczatek);
        if (koniec == std::string::npos)
            koniec = tekst.size();
        const std::string kawalek = Trim(tekst.substr(poczatek, koniec - poczatek));
        // For the last piece koniec is the text's length, so this moves past the end and stops the
        // loop. An empty text therefore makes a single pass and adds nothing.
        poczatek = koniec + 1;
        if (kawalek.empty())
            continue;
        long long klucz = 0;
        if (!TryParseInteger(kawalek, klucz))
            throw Error(std::string("Nieprawidłowa wartość warunku : ") + opis);
        znaki += znaki.empty() ? "?" : ", ?";
        parametry.emplace_back(static_cast<std::int64_t>(klucz));
    }
    return znaki;
}

} // namespace

// Adds the calculated columns that an absence list shows beside its stored ones and hooks
// LiczNieobecnosc to fill them. With wlasne two more marks are added, and the same flag is passed
// on to the calculation, because LiczNieobecnosc may write those two fields only where they were
// created.
void TdmCzasPracy::DodajKolumnyNieobecnosci(TQelClientDataSet& ds, bool wlasne)
{
    struct Kolumna {
        const char* nazwa;
        TFieldType typ;
        int rozmiar;
    };
    // The first ten columns, down to RN_dni_firma_50, are written by name in LiczNieobecnosc, so a
    // renamed column has to change in both places.
    const Kolumna kolumny[] = {
        {"OPIS_TYPU", TFieldType::ftString, 40},
        {"KOD_NIEOBECNOSCI", TFieldType::ftString, 5},
        {"Typ_miesiecy", TFieldType::ftString, 1},
        {"Biezacy_miesiac", TFieldType::ftString, 1},
        {"Typ_dni", TFieldType::ftString, 1},
        {"Godz_z_karty", TFieldType::ftString, 1},
        {"RN_dni_nieplatne", TFieldType::ftInteger, 0},
        {"RN_dni_nieplatne_do", TFieldType::ftInteger, 0},
        {"RN_dni_firma", TFieldType::ftInteger, 0},
        {"RN_dni_firma_50", TFieldType::ftInteger, 0},
        // Filled by the absence settlement, empty here.
        {"DNI_ROB", TFieldType::ftInteger, 0},
        {"WYPL_FIRMA", TFieldType::ftFloat, 0},
        {"WYPL_ZUS", TFieldType::ftFloat, 0},
        {"DNI_NIEPLATNE", TFieldType::ftInteger, 0},
        {"DNI_FIRMA", TFieldType::ftInteger, 0},
        {"DNI_ZUS", TFieldType::ftInteger, 0},
        {"Kontynuacja", TFieldType::ftString, 1},
        {"OpisKontynuacji", TFieldType::ftString, 20},
        {"Sa_listy", TFieldType::ftString, 1},
        {"Dni_ogolem", TFieldType::ftInteger, 0},
        {"Dni_urlopu", TFieldType::ftInteger, 0},
        {"OpisDziecka", TFieldType::ftString, 70},
    };
    for (const Kolumna& k : kolumny)
        ds.AddField(k.nazwa, k.typ, k.rozmiar, TFieldKind::fkCalculated);
    if (wlasne) {
        ds.AddField("OpisWPortalu", TFieldType::ftString, 1, TFieldKind::fkCalculated);
        ds.AddField("OpisZL", TFieldType::ftString, 1, TFieldKind::fkCalculated);
    }
    // The handler keeps a pointer to this module, so the data set must not calculate rows after
    // the module is gone.
    ds.OnCalcFields = [this, wlasne](TQelFields& fields) { LiczNieobecnosc(fields, wlasne); };
    // Shown as "##0.##" and "### ##0.00", empty when 0.
    const auto liczbaLubPusto = [](const char* format) {
        // This changes the displayed text, while the value in the field stays as it was. Null is
        // tested before the number is read, and null and 0 both show as blank.
        return [format](const DataSetField& f) -> std::string {
            if (f.IsNull() || f.AsFloat() == 0)
                return {};
            return FormatNumber(f.AsFloat(), format);
        };
    };
    ds.SetOnGetText("PROCENT", liczbaLubPusto("##0.##"));
    ds.SetOnGetText("STAWKA", liczbaLubPusto("#,##0.00"));
}

// Looks up an absence type in a table loaded on first use. Setting rodzajeWczytane_ to false makes
// the next call load it again, and that reload clears rodzaje_, so a returned pointer must not be
// kept across it. An unknown identifier gives nullptr. Loading closes and reuses query_, so no
// caller may be in the middle of reading it.
const TdmCzasPracy::RodzajNieobecnosci* TdmCzasPracy::Rodzaj(const std::string& ident)
{
    if (!rodzajeWczytane_) {
        rodzaje_.clear();
        query_.Close();
        query_.CommandText = "SELECT * FROM Rodzaje_nieobecnosci";
        query_.Params = {};
        query_.Open();
        // A column that the table does not have gives an empty Variant here instead of an error,
        // which lets the SELECT * work with tables lacking the optional columns.
        const auto wartosc = [this](const char* pole) {
            DataSetField* f = query_.FindField(pole);
            return f ? f->Value() : Variant();
        };
        // The values are listed in the order of the members of RodzajNieobecnosci. Identifiers are
        // trimmed on loading, so lookups must pass trimmed text too; a repeated identifier keeps
        // the row read last.
        for (query_.First(); !query_.Eof(); query_.Next())
            rodzaje_[TrimmedText(query_, "IDENT")] = {
                TrimmedText(query_, "NAZWA"),         TrimmedText(query_, "RODZAJ"),
                TrimmedTextIfPresent(query_, "TYP_MIESIECY"), TrimmedTextIfPresent(query_, "BIEZACY_MIESIAC"),
                TrimmedTextIfPresent(query_, "TYP_DNI"),      TrimmedTextIfPresent(query_, "GODZ_Z_KARTY"),
                wartosc("DNI_NIEPLATNE"),             wartosc("DNI_NIEPLATNE_DO"),
                wartosc("DNI_FIRMA"),                 wartosc("DNI_FIRMA_50")};
        query_.Close();
        // Set after the whole table has been read, so a load that raises is tried again on the
        // next call.
        rodzajeWczytane_ = true;
    }
    const auto r = rodzaje_.find(ident);
    return r == rodzaje_.end() ? nullptr : &r->second;
}

// Runs for each calculated row and copies the settings of its absence type into the row. A type
// missing from the table falls back to the empty brak, so the row still shows, with a blank
// description, instead of raising an error.
void TdmCzasPracy::LiczNieobecnosc(TQelFields& f, bool wlasne)
{
    const RodzajNieobecnosci brak;
    const RodzajNieobecnosci* r = Rodzaj(Trim(f.TextOf("TYP")));
    if (!r)
        r = &brak;
    f.FieldByName("OPIS_TYPU").SetAsString(r->Nazwa);
    f.FieldByName("KOD_NIEOBECNOSCI").SetAsString(r->Rodzaj);
    f.FieldByName("Typ_miesiecy").SetAsString(r->TypMiesiecy);
    f.FieldByName("Biezacy_miesiac").SetAsString(r->BiezacyMiesiac);
    f.FieldByName("Typ_dni").SetAsString(r->TypDni);
    f.FieldByName("Godz_z_karty").SetAsString(r->GodzZKarty);
    f.FieldByName("RN_dni_nieplatne").SetAsVariant(r->DniNieplatne);
    f.FieldByName("RN_dni_nieplatne_do").SetAsVariant(r->DniNieplatneDo);
    f.FieldByName("RN_dni_firma").SetAsVariant(r->DniFirma);
    f.FieldByName("RN_dni_firma_50").SetAsVariant(r->DniFirma50);
    if (wlasne) {
        f.FieldByName("OpisWPortalu").SetAsString(f.FieldByName("WPORTALU").AsInteger() > 0 ? "P" : "");
        f.FieldByName("OpisZL").SetAsString(Trim(f.TextOf("ZL_BREAKS")).empty() ? "" : "Z");
    }
}

// Opens one person's absences for one employment and remembers both keys, which NieobecnosciAppend
// uses for new rows.
void TdmCzasPracy::NieobecnosciOtworz(std::int64_t osoba, std::int64_t angaz)
{
    osoba_ = osoba;
    angaz_ = angaz;
    // Has to come before Open, because calculating the opened rows calls Rodzaj, and the types
    // should be read afresh for them.
    rodzajeWczytane_ = false;
    Nieobecnosci.Close();
    Nieobecnosci.CommandText = "SELECT * FROM Nieobecnosci WHERE Osoba = ? AND Angaz = ? ORDER BY Poczatek";
    Nieobecnosci.Params = {Variant(osoba), Variant(angaz)};
    Nieobecnosci.Open();
    // The handlers are attached after Open, to the fields of the opened data set. Each carries its
    // own field name, since ZmianaDatNieobecnosci must know which of the three was changed.
    for (const char* pole : {"POCZATEK", "KONIEC", "DNI_KAL"})
        Nieobecnosci.FieldByName(pole).SetOnChange(
            [this, nazwa = std::string(pole)](DataSetField&) { ZmianaDatNieobecnosci(nazwa); });
    // Rows are ordered by their start, so this leaves the cursor on the absence that begins
    // latest.
    Nieobecnosci.Last();
}

// Keeps start, end and number of calendar days consistent while the user edits. A changed end
// recalculates the days; a changed start or number of days moves the end. Without a start nothing
// is calculated.
void TdmCzasPracy::ZmianaDatNieobecnosci(const std::string& pole)
{
    // One change moves the others once: the guard keeps the moved field
    // from moving the first again.
    if (zmianaDat_)
        return;
    Flaga ruch(zmianaDat_);
    TQelClientDataSet& ds = Nieobecnosci;
    DataSetField& poczatek = ds.FieldByName("POCZATEK");
    DataSetField& koniec = ds.FieldByName("KONIEC");
    DataSetField& dni = ds.FieldByName("DNI_KAL");
    if (poczatek.IsNull())
        return;
    const TDateTime od = DateOf(poczatek.AsDateTime());
    // Both end days count: from the 3rd to the 7th gives 7 - 3 + 1 = 5 days. The floor drops any
    // time of day, so that hours cannot alter the count. Clearing the end clears the days as well.
    if (pole == "KONIEC") {
        if (koniec.IsNull())
            dni.Clear();
        else
            dni.SetAsInteger(static_cast<std::int64_t>(std::floor(koniec.AsDateTime())) -
                             static_cast<std::int64_t>(std::floor(od)) + 1);
    } else if (!dni.IsNull()) {
        // The reverse of the count above: 5 days from the 3rd end on 3 + 5 - 1 = the 7th. Moving
        // the start therefore keeps the length and shifts the end.
        koniec.SetAsDateTime(od + static_cast<double>(dni.AsInteger() - 1));
    }
}

// Starts a new absence of one day, today, for the person and employment last opened. The key is
// taken before Append, so a failure to get one leaves no half-filled row behind.
void TdmCzasPracy::NieobecnosciAppend()
{
    if (!Nieobecnosci.Active())
        NieobecnosciOtworz(osoba_, angaz_);
    const std::int64_t klucz = work_.NewKey("GET_UNIQUE_KEY_GEN", "Nie można nadać klucza");
    Nieobecnosci.Append();
    {
        // With the guard raised, filling the three date fields does not set off
        // ZmianaDatNieobecnosci, so the defaults must agree among themselves: the same start and
        // end with 1 day.
        Flaga ruch(zmianaDat_);
        Nieobecnosci.FieldByName("KLUCZ").SetAsInteger(klucz);
        Nieobecnosci.FieldByName("OSOBA").SetAsInteger(osoba_);
        Nieobecnosci.FieldByName("ANGAZ").SetAsInteger(angaz_);
        const TDateTime dzis = Today();
        Nieobecnosci.FieldByName("POCZATEK").SetAsDateTime(dzis);
        Nieobecnosci.FieldByName("KONIEC").SetAsDateTime(dzis);
        Nieobecnosci.FieldByName("OTRZYMANO").SetAsDateTime(dzis);
        Nieobecnosci.FieldByName("DNI_KAL").SetAsInteger(1);
    }
}

// Checks an absence before it is stored and raises an error with the reason when it may not be: no
// type, a missing date, an end before the start, or an overlap within the same employment. An end
// on the start day is accepted.
void TdmCzasPracy::NieobecnoscPrzedZapisem(TQelClientDataSet& ds)
{
    if (TrimmedText(ds, "TYP").empty())
        throw Error("Brak rodzaju nieobecności");
    if (ds.FieldByName("POCZATEK").IsNull() || ds.FieldByName("KONIEC").IsNull() ||
        DateOf(ds.FieldByName("POCZATEK").AsDateTime()) > DateOf(ds.FieldByName("KONIEC").AsDateTime()))
        throw Error("Koniec wcześniejszy od początku");
    if (ds.FieldByName("KOD_CHOROBY").IsNull())
        ds.FieldByName("KOD_CHOROBY").SetAsString("");
    // Whole days: an absence ending on the day another begins overlaps it.
    const TDateTime od = DateOf(ds.FieldByName("POCZATEK").AsDateTime());
    const TDateTime doDnia = DateOf(ds.FieldByName("KONIEC").AsDateTime());
    // Two periods overlap when each begins no later than the other ends. With 10-12 March stored,
    // a new 12-15 March is refused (10 < 16 and 12 >= 12), while 13-15 March passes because 12 >=
    // 13 is false. Comparing with the day after the end also catches starts stored with a time.
    // The row's own key is left out, or an edited absence would collide with itself.
    if (work_.Exists("SELECT FIRST 1 1 FROM Nieobecnosci WHERE Osoba = ? AND Angaz = ? AND Klucz <> ? "
                     "AND Poczatek < ? AND Koniec >= ?",
                     {Variant(ds.FieldByName("OSOBA").AsInteger()), Variant(ds.FieldByName("ANGAZ").AsInteger()),
                      Variant(ds.FieldByName("KLUCZ").AsInteger()), Variant::FromDateTime(doDnia + 1),
                      Variant::FromDateTime(od)}))
        throw Error("Wystąpiło nałożenie na inną nieobecność");
}

// Does nothing unless a row is being edited or added.
void TdmCzasPracy::NieobecnosciZapisz()
{
    if (!Nieobecnosci.Active() || !Editing(Nieobecnosci))
        return;
    // The check runs in the write transaction under the person's lock (the
    // duties' one): an absence another workstation saves meanwhile is seen.
    Nieobecnosci.SaveOrKeepEditing([&] {
        work_.Run([&] {
            // The lock comes first: taken after Post, it would leave a gap in which another
            // workstation could store an overlapping absence.
            BlokujOsobe(Nieobecnosci.FieldByName("OSOBA").AsInteger(), Nieobecnosci.FieldByName("ANGAZ").AsInteger());
            Nieobecnosci.Post();
            Nieobecnosci.ApplyUpdates(0);
        });
    });
}

void TdmCzasPracy::NieobecnosciAnuluj()
{
    if (Nieobecnosci.Active() && Editing(Nieobecnosci))
        Nieobecnosci.Cancel();
}

// Refuses to delete an absence that is still published. WPORTALU and ZL_BREAKS hold what
// NieobecnoscZPortalu and NieobecnoscZZNL need to withdraw it, and deleting the row would lose
// them. The absence has to be withdrawn first, which empties those fields.
void TdmCzasPracy::NieobecnosciUsun()
{
    if (!Nieobecnosci.Active() || Nieobecnosci.IsEmpty())
        return;
    if (Nieobecnosci.FieldByName("WPORTALU").AsInteger() > 0)
        throw Error("Nieobecność została wysłana do portalu");
    if (!TrimmedText(Nieobecnosci, "ZL_BREAKS").empty())
        throw Error("Nieobecność została wysłana Znanego Lekarza");
    work_.DeleteRow(Nieobecnosci);
}

// Gives the absence types as "identifier=name" lines. A non-empty RodzajeNieobecnosci section of
// the program's settings takes precedence and is returned as it stands.
std::vector<std::string> TdmCzasPracy::RodzajeNieobecnosciSlownik()
{
    if (const ParamSection* s = ProgramParams.FindSection("RodzajeNieobecnosci"); s && !s->Lines().empty())
        return s->Lines();
    // The lookup of an empty identifier is made for its side effect, a fresh load of rodzaje_; its
    // result is ignored.
    rodzajeWczytane_ = false;
    Rodzaj("");
    std::vector<std::string> linie;
    for (const auto& [ident, r] : rodzaje_)
        linie.push_back(ident + "=" + r.Nazwa);
    return linie;
}

void TdmCzasPracy::RozliczenieNieobecnosciZamknij()
{
    RozliczenieNieobecnosci.Close();
    SrednieZasUrl.Close();
}

// The settlement belongs to the current absence, so it is closed together with the list.
void TdmCzasPracy::NieobecnosciWyczysc()
{
    Nieobecnosci.Close();
    RozliczenieNieobecnosciZamknij();
}

// Brings the settlement and the averages in line with the current absence. With no current row, no
// valid key or a row still being added, both are closed, so that figures of the previous absence
// do not stay on view.
void TdmCzasPracy::SynchronizujNieobecnosc()
{
    if (!Biezacy(Nieobecnosci) || FieldInt(Nieobecnosci, "KLUCZ") < 1 || Nieobecnosci.State() == TDataSetState::dsInsert) {
        RozliczenieNieobecnosciZamknij();
        return;
    }
    RozliczenieNieobecnosciOtworz(FieldInt(Nieobecnosci, "KLUCZ"));
    const std::string kod = UpperCase(TrimmedText(Nieobecnosci, "KOD_NIEOBECNOSCI"));
    // The averages are opened just for types whose code begins with "C." or "U."; for other codes
    // they are closed, or those of the row visited before would remain.
    if (kod.rfind("C.", 0) == 0 || kod.rfind("U.", 0) == 0)
        SrednieZasUrlOtworz(FieldInt(Nieobecnosci, "ANGAZ"), static_cast<int>(FieldInt(Nieobecnosci, "MIESIACE")),
                            TrimmedText(Nieobecnosci, "TYP"), FieldDate(Nieobecnosci, "POCZATEK"),
                            TrimmedText(Nieobecnosci, "Biezacy_miesiac") == "T");
    else
        SrednieZasUrl.Close();
}

// Builds the list query from the filters set in w. An unset filter (empty text, 0, no date) adds
// no condition. The inner joins mean that an absence without its person or employment row is not
// listed.
void TdmCzasPracy::WykazNieobecnosciOtworz(const TQelOpenDataObject& w)
{
    WykazNieobecnosci.Close();
    rodzajeWczytane_ = false;
    std::string sql = "SELECT N.*, TRIM(O.NAZWISKO) || ' ' || TRIM(O.IMIE) AS NAZWISKOIMIE, A.WERSJA AS WERSJA_ANGAZU "
                      "FROM NIEOBECNOSCI N JOIN OSOBY O ON O.KLUCZ = N.OSOBA JOIN ANGAZE A ON A.KLUCZ = N.ANGAZ "
                      "WHERE 1 = 1";
    std::vector<Variant> p;
    // Text and values are added together, because the marks are positional: the order of p must
    // follow the order of the question marks in sql. The WHERE 1 = 1 above lets each condition
    // begin with AND.
    const auto dodaj = [&](const std::string& tekst, std::vector<Variant> wartosci = {}) {
        sql += " AND " + tekst;
        p.insert(p.end(), wartosci.begin(), wartosci.end());
    };
    // The two dates select absences that touch the period, not just those inside it. For 1-31
    // March the start must be before 1 April and the end on or after 1 March, so 25 February to 2
    // March is listed.
    if (const TDateTime doDnia = w.DateTimeOf("NieobecnoscDo"); doDnia > 0)
        dodaj("N.POCZATEK < ?", {Variant::FromDateTime(DateOf(doDnia) + 1)});
    if (const TDateTime od = w.DateTimeOf("NieobecnoscOd"); od > 0)
        dodaj("N.KONIEC >= ?", {Variant::FromDateTime(DateOf(od))});
    if (const std::string rodzaj = w.TextOf("RodzajNieobecnosci"); !rodzaj.empty())
        dodaj("N.TYP = ?", {Variant(rodzaj)});

    // Turns the filter's choice into the number WarunekStatusuAngazu expects: 0 with BezObcych
    // becomes 6, a chosen 6 becomes 7 and 7 becomes 8, while 1 to 5 pass unchanged. It must stay
    // one else-if chain, otherwise a value could be shifted twice.
    int status = static_cast<int>(w.IntOf("StatusOsoby"));
    if (status == 0 && w.BoolOf("BezObcych"))
        status = 6;
    else if (status == 6)
        status = 7;
    else if (status == 7)
        status = 8;
    if (status > 0) {
        const WarunekAngazy warunek =
            WarunekStatusuAngazu(status, "A", "O", w.DateTimeOf("DataOdAngazu"), w.DateTimeOf("DataDoAngazu"));
        if (!warunek.Tekst.empty())
            dodaj(warunek.Tekst, warunek.Parametry);
    }
    if (const std::int64_t definicja = w.IntOf("DefinicjaUmowy"); definicja > 0)
        dodaj("A.DEF_ANGAZU = ?", {Variant(definicja)});
    if (const std::int64_t rodzaj = w.IntOf("RodzajUmowy"); rodzaj > 0) {
        const WarunekAngazy warunek = WarunekRodzajuUmowy(static_cast<int>(rodzaj), "A");
        if (!warunek.Tekst.empty())
            dodaj(warunek.Tekst, warunek.Parametry);
    }
    // Limits a column to the keys listed in one filter field. An empty list adds nothing, since
    // "IN ()" is not valid SQL.
    const auto jedenZ = [&](const char* pole, const char* kolumna) {
        std::vector<Variant> wartosci;
        const std::string znaki = ListaKluczy(w.TextOf(pole), pole, wartosci);
        if (!znaki.empty())
            dodaj(std::string(kolumna) + " IN (" + znaki + ")", wartosci);
    };
    jedenZ("DefinicjeUmow", "A.DEF_ANGAZU");
    if (const std::int64_t jednostka = w.IntOf("JednostkaUmowy"); jednostka > 0) {
        // With JednostkiPodrzedne the units directly below the chosen one are included, one level
        // down. The unit is bound twice because the condition has two marks.
        if (w.BoolOf("JednostkiPodrzedne"))
            dodaj("(A.ZAKLAD = ? OR A.ZAKLAD IN (SELECT Z.KLUCZ FROM ZAKLADY Z WHERE Z.NADRZEDNY = ?))",
                  {Variant(jednostka), Variant(jednostka)});
        else
            dodaj("A.ZAKLAD = ?", {Variant(jednostka)});
    }
    if (const std::string prawo = w.TextOf("PrawoEmerytury"); !prawo.empty())
        dodaj("O.PRAWODOEMERYT = ?", {Variant(prawo)});
    if (const std::string niepelnosprawnosc = w.TextOf("Niepelnosprawnosc"); !niepelnosprawnosc.empty())
        dodaj("O.NIEPELNOSPRAWNOSC = ?", {Variant(niepelnosprawnosc)});
    jedenZ("Stanowiska", "A.STANOWISKO");
    jedenZ("GrupyStanowisk", "A.GRUPA_STAN");
    jedenZ("Funkcje", "A.FUNKCJA");

    const std::string warunek = w.TextOf("Sql");
    if (warunek.empty()) {
        WykazNieobecnosci.CommandText = sql + " ORDER BY NAZWISKOIMIE, N.POCZATEK, A.WERSJA";
        WykazNieobecnosci.Params = p;
        // Drops the local index that an earlier opening with a saved condition may have left, so
        // the order given by the query stands.
        WykazNieobecnosci.SetIndexFieldNames({});
        WykazNieobecnosci.Open();
        return;
    }
    // A saved condition only through the framework's checker, with its own
    // values bound by name, in a read-only transaction; the list's order
    // goes outside the wrapped list.
    if (!OpenWithCondition)
        FunkcjaNiedostepna("lista nieobecności z zapisanym warunkiem");
    OpenWithCondition(WykazNieobecnosci, sql, p, warunek, w.TextOf("SqlParams"));
    WykazNieobecnosci.SetIndexFieldNames("NAZWISKOIMIE;POCZATEK;WERSJA_ANGAZU");
}

} // namespace qel
