/*
 * Turns mapped records of visits, procedures and orders into rows of the clinic's registers. One
 * class runs the lookups (patient, staff, visit, duty, dictionary) over a single shared query.
 * Three import classes each hold their own copy of it beside a visit controller that does the
 * writing. In each of them Rekord collects the fields and a label, then Zapisz checks the record
 * against the registers and only then writes, and Anuluj drops edits left open by a refusal. The
 * office must be chosen with UstawDozodor before records are written, since Zapisz relies on it
 * without checking it again.
 */
#include "dImportPrzychodni.h"

#include "QelCodePages.h"
#include "QelErrors.h"
#include "QelModuleWork.h"
#include "QelText.h"
#include "dCennikiSprzedazy.h"
#include "QelBezKontrolek.h"
#include "QelDateTime.h"
#include "QelFieldValues.h"
#include "QelImportMapping.h"
#include "dImport.h"
#include "dHistoria.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dProcedury.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "oVovarevared.h"

namespace qel {

namespace {
int RokDaty(TDateTime d)
{
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(d, rok, miesiac, dzien);
    return rok;
}
} // namespace

// Also the test for a missing date: an unreadable one arrives as 0, which lies below this limit,
// so one comparison refuses both.
TDateTime NajwczesniejszaDataImportu() { return EncodeDate(2000, 1, 1); }

namespace {
// The chosen office as the controller's unit and its open-data fields.
void UstawDozodorObiektu(TobjPrzychodni& obiekt, TdmImportPrzychodni& rejestry, std::int64_t klucz)
{
    // The unit is kept in three places (controller, stay module, open-data fields), and they must
    // agree, so an office is changed through here and not by setting one of them.
    obiekt.SetZaklad(klucz);
    obiekt.dmPobyty().Zaklad = klucz;
    obiekt.FieldByName("Dozodor").SetAsInteger(klucz);
    // Key 0 means no office: the name is emptied without asking the database.
    obiekt.FieldByName("NazwaDozodoru").SetAsString(klucz > 0 ? rejestry.NazwaZakladu(klucz) : std::string());
}

// The visit controller of an import: kind "A", the user's person, every
// module marked as data from outside.
std::unique_ptr<TobjPrzychodni> ObiektImportu(TdmSystem& system, std::int64_t osoba, KontekstWizyty kontekst)
{
    auto obiekt = std::make_unique<TobjPrzychodni>(system, std::move(kontekst));
    obiekt->FRodzajObiektu = "A";
    obiekt->SetOsoba(osoba);
    // The mark is set on the controller and again on each of its five modules before the object is
    // handed out, so no module is used unmarked.
    obiekt->ImportZZewnatrz = true;
    obiekt->dmPacjenci().ImportZZewnatrz = true;
    obiekt->dmPobyty().ImportZZewnatrz = true;
    obiekt->dmRuchPrzychodni().ImportZZewnatrz = true;
    obiekt->dmZlecenia().ImportZZewnatrz = true;
    obiekt->dmHistoria().ImportZZewnatrz = true;
    return obiekt;
}
} // namespace

namespace {
// A new stay of kind "A" saved: the patient reported on the day to the
// unit by the person (none when 0), paid privately. Its key.
std::int64_t NowyPobyt(TdmPobyty& pobyty, std::int64_t pacjent, TDateTime data, std::int64_t zaklad, std::int64_t osoba)
{
    // Key 0 asks for a new stay; the fields below are then filled with no Append here.
    pobyty.SetKluczPobytu(0);
    {
        TQelClientDataSet& p = pobyty.Pobyty;
        // The guard covers only the assignments: its block closes before the save.
        BezWyliczen bez(p);
        p.FieldByName("PACJENT").SetAsInteger(pacjent);
        p.FieldByName("ZGL_DATA").SetAsDateTime(data);
        p.FieldByName("ZGL_ROK").SetAsInteger(RokDaty(data));
        p.FieldByName("RODZAJ").SetAsString("A");
        p.FieldByName("ZGL_ZAKLAD").SetAsInteger(zaklad);
        // Without a person the field stays unset rather than holding key 0.
        if (osoba > 0)
            p.FieldByName("ZGL_OSOBA").SetAsInteger(osoba);
        p.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("P");
    }
    pobyty.PobytyZapisz();
    // Read after the save, because the key set at the start was 0.
    return pobyty.KluczPobytu();
}
} // namespace

std::string SymbolProceduryImportu(const std::string& icd9, const std::string& symbol)
{
    // The parts are trimmed one by one and the underscore is put in even beside an empty part: "
    // 89.0a" with "x1 " gives "89.0A_X1", and "89.0a" with nothing gives "89.0A_". Lookup and
    // insertion both use this form, so they must keep sharing it.
    return UpperCase(Trim(icd9)) + "_" + UpperCase(Trim(symbol));
}

TdmImportPrzychodni::TdmImportPrzychodni(TdmSystem& system) : system_(system)
{
    provider_ = system_.NewProvider();
    // Every lookup of the class goes through this one query, so a result has to be read out and
    // closed before another lookup starts.
    query_.SetProvider(provider_);
    query_.Name = "ImportPrzychodniZapytanie";
}

TdmImportPrzychodni::~TdmImportPrzychodni()
{
    ReleaseModule(system_, {&query_}, {&provider_});
}

// The statements carry no ORDER BY: with "FIRST 1 ... ORDER BY klucz" the
// engine walks the primary key in its order instead of the index of the
// condition, and reads the whole table for a value it does not hold.
std::int64_t TdmImportPrzychodni::Klucz(const std::string& sql, const std::string& value, int razy)
{
    // Returning 0 here lets callers chain lookups: a field the record lacks simply passes on to
    // the next one.
    if (value.empty())
        return 0;
    // The same value fills each placeholder, so `razy` must equal the number of question marks in
    // the statement.
    query_.QuickExecSQL(sql, {}, std::vector<Variant>(static_cast<std::size_t>(razy), Variant(value)));
    std::int64_t klucz = 0;
    // The smallest key is picked here, as the statement sets no order: rows 42, 17, 30 give 17.
    // With 0 standing for "none yet", the first row is taken whatever its key. A COUNT statement
    // yields one row, so the count itself comes back.
    for (query_.First(); !query_.Eof(); query_.Next()) {
        const std::int64_t k = query_.Fields(0).AsInteger();
        if (klucz == 0 || k < klucz)
            klucz = k;
    }
    query_.Close();
    return klucz;
}

// The values of the file are cast wider than the columns, so that a longer
// one finds nothing rather than fails.
std::int64_t TdmImportPrzychodni::Pacjent(const std::string& peselPliku, const std::string& numerPliku)
{
    // A PESEL of another length is treated as absent, not as an error: a record with 10 characters
    // there can still be found by its number.
    const std::string pesel = CharCount(peselPliku) == 11 ? peselPliku : std::string();
    const std::string numer = UpperCase(numerPliku);
    if (pesel.empty() && numer.empty())
        throw Error("Brak/błędne dane identyfikacyjne");
    // The first hit ends the search. When the PESEL finds a patient, the number of the record is
    // not compared with that patient's.
    std::int64_t klucz =
        Klucz("SELECT klucz FROM Pacjenci WHERE pesel = CAST(? AS VARCHAR(250))", pesel);
    if (klucz == 0)
        // NUMER has no index of its own; the number is upper-cased, so the
        // condition on UPPER(numer) walks its index and finds the same rows.
        klucz = Klucz("SELECT klucz FROM Pacjenci WHERE UPPER(numer) = CAST(? AS VARCHAR(250)) AND numer = CAST(? AS "
                      "VARCHAR(250))",
                      numer, 2);
    // Reached only when the exact number found nothing. "1234567" becomes "___1234567", which fits
    // the stored "0011234567" but no number of another length, as each underscore stands for
    // exactly one character.
    if (klucz == 0 && CharCount(numer) == 7) {
        // The number of the file is a literal: only the three leading
        // characters are free.
        const std::string wzorzec = "___" + EscapeLike(numer);
        const std::string warunek = " FROM Pacjenci WHERE numer LIKE CAST(? AS VARCHAR(250)) ESCAPE '\\'";
        // Counted first because Klucz would quietly settle on the smallest of several keys, and
        // the record would go to one of several possible patients.
        const std::int64_t ile = Klucz("SELECT COUNT(klucz)" + warunek, wzorzec);
        if (ile > 1)
            throw Error("Niejednoznaczny identyfikator pacjenta");
        if (ile == 1)
            klucz = Klucz("SELECT klucz" + warunek, wzorzec);
    }
    if (klucz == 0)
        throw Error("Brak pacjenta w systemie");
    return klucz;
}

std::int64_t TdmImportPrzychodni::Lekarz(const std::string& id, const std::string& pesel, const std::string& symbol)
{
    // An identifier that is given but unknown does not stop the search; the next one is tried.
    // Nothing is raised at the end, since callers differ: visits and orders refuse a 0, procedures
    // fall back on the person of the visit.
    std::int64_t klucz =
        Klucz("SELECT klucz FROM Osoby WHERE numer = CAST(? AS VARCHAR(250))", id);
    if (klucz == 0)
        klucz = Klucz("SELECT klucz FROM Osoby WHERE pesel = CAST(? AS VARCHAR(250))", pesel);
    if (klucz == 0)
        klucz = Klucz("SELECT klucz FROM Osoby WHERE symbol = CAST(? AS VARCHAR(250))", symbol);
    return klucz;
}

bool TdmImportPrzychodni::JestWizyta(std::int64_t pacjent, std::int64_t zaklad, std::int64_t lekarz, TDateTime data)
{
    // The admission time is compared exactly, so visits at 9:00 and 9:30 on one day count as two.
    return RowExists(query_,
                     "SELECT 1 FROM RuchPrzychodni WHERE pacjent = ? AND zaklad = ? AND prz_osoba = ? AND prz_data = ?",
                     {Variant(pacjent), Variant(zaklad), Variant(lekarz), Variant::FromDateTime(data)});
}

TdmImportPrzychodni::Wizyta TdmImportPrzychodni::PierwszaWizytaDnia(std::int64_t pacjent, std::int64_t zaklad,
                                                                   TDateTime dzien)
{
    Wizyta w;
    // A half-open day, from midnight up to but not including the next: a visit at 23:59 belongs to
    // it, one at 0:00 the day after does not. Of visits with equal times the lower ID_NFZ comes
    // first.
    const TDateTime od = DateOf(dzien);
    query_.QuickExecSQL("SELECT FIRST 1 ID_NFZ, POBYT, WIZYTA, PRZ_OSOBA FROM RuchPrzychodni WHERE zaklad = ? AND "
                        "pacjent = ? AND prz_data >= ? AND prz_data < ? ORDER BY prz_data, ID_NFZ",
                        {},
                        {Variant(zaklad), Variant(pacjent), Variant::FromDateTime(od), Variant::FromDateTime(od + 1)});
    // With no row the structure keeps its zeros; callers recognise that by a stay of 0.
    if (!query_.IsEmpty()) {
        w.id = query_.Fields(0).AsInteger();
        w.pobyt = query_.Fields(1).AsInteger();
        w.wizyta = query_.Fields(2).AsInteger();
        w.osoba = query_.Fields(3).AsInteger();
    }
    query_.Close();
    return w;
}

std::int64_t TdmImportPrzychodni::Procedura(const std::string& symbol)
{
    // The stored symbol is compared as it stands, so the argument has to be in the upper-cased
    // form SymbolProceduryImportu builds.
    return Klucz("SELECT klucz FROM Procedury WHERE symbol = CAST(? AS VARCHAR(250))", symbol);
}

bool TdmImportPrzychodni::JestProcedura(const Wizyta& wizyta, std::int64_t zaklad, std::int64_t procedura,
                                        TDateTime data)
{
    return RowExists(query_,
                     "SELECT 1 FROM Historia WHERE pobyt = ? AND wizyta = ? AND zaklad = ? AND procedura = ? AND "
                     "data = ?",
                     {Variant(wizyta.pobyt), Variant(wizyta.wizyta), Variant(zaklad), Variant(procedura),
                      Variant::FromDateTime(data)});
}

std::string TdmImportPrzychodni::GrupaZakladu(std::int64_t zaklad)
{
    const Variant v = FirstValue(query_, "SELECT GRUPA FROM ZAKLADY WHERE KLUCZ = ?", {Variant(zaklad)});
    return v.IsNull() ? std::string() : Trim(v.AsString());
}

std::string TdmImportPrzychodni::NazwaZakladu(std::int64_t zaklad)
{
    const Variant v = FirstValue(query_, "SELECT NAZWA FROM ZAKLADY WHERE KLUCZ = ?", {Variant(zaklad)});
    return v.IsNull() ? std::string() : Trim(v.AsString());
}

std::int64_t TdmImportPrzychodni::Dyzur(std::int64_t zaklad, std::int64_t osoba, const std::string& typ,
                                        TDateTime dzien)
{
    // The hour is dropped. With duties starting at 8:00 and 14:00, the one from 8:00 is returned
    // even for a time of 14:30.
    const TDateTime od = DateOf(dzien);
    return FirstValue(query_,
                      "SELECT FIRST 1 klucz FROM Dyzur WHERE zaklad = ? AND osoba = ? AND typ_dyzuru = ? AND "
                      "data_od >= ? AND data_od < ? ORDER BY data_od",
                      {Variant(zaklad), Variant(osoba), Variant(typ), Variant::FromDateTime(od),
                       Variant::FromDateTime(od + 1)})
        .AsInteger();
}

bool TdmImportPrzychodni::JestZlecenie(std::int64_t pacjent, std::int64_t dyzur, TDateTime dzien)
{
    // The whole day is searched, so a second order on the same duty counts as stored even when its
    // hour differs.
    const TDateTime od = DateOf(dzien);
    return RowExists(query_,
                     "SELECT 1 FROM Zlecenia WHERE pacjent = ? AND dyzur = ? AND na_kiedy >= ? AND na_kiedy < ?",
                     {Variant(pacjent), Variant(dyzur), Variant::FromDateTime(od), Variant::FromDateTime(od + 1)});
}

std::vector<std::pair<std::string, std::string>> TdmImportPrzychodni::TypyDyzurow(std::int64_t zaklad, TDateTime dzien)
{
    std::vector<std::pair<std::string, std::string>> out;
    // There is no upper date limit, so later duties bring in their types too. The inner joins
    // leave out a duty whose type has no "TDZ" dictionary entry. The order by name is the
    // database's, set before the names are re-coded below.
    query_.QuickExecSQL("SELECT DISTINCT S.IDENT, S.NAZWA FROM DYZUR D JOIN ZAKLADY Z ON Z.KLUCZ = D.ZAKLAD JOIN "
                        "OSOBY O ON O.KLUCZ = D.OSOBA JOIN SLOWNIKI_PLACOWE S ON S.TYP = 'TDZ' AND S.IDENT = "
                        "D.TYP_DYZURU "
                        "WHERE D.ZAKLAD = ? AND Z.MODULOBSLUGI = 'T' AND D.DATA_OD >= ? AND O.GRUPA IN ('L', 'P', "
                        "'O', 'T') ORDER BY S.NAZWA",
                        {}, {Variant(zaklad), Variant::FromDateTime(DateOf(dzien))});
    // A database kept in DOS 852 holds the names in its letters: re-coded
    // when the workstation's setting says so.
    for (query_.First(); !query_.Eof(); query_.Next())
        out.emplace_back(Trim(query_.Fields(0).AsString()), Trim(TranslateDOS852(query_.Fields(1).AsString(), false)));
    query_.Close();
    return out;
}

TdmImportWizyt::TdmImportWizyt(TdmSystem& system, std::int64_t osoba, KontekstWizyty kontekst)
    : system_(system), rejestry_(system), obiekt_(ObiektImportu(system, osoba, std::move(kontekst)))
{
}

// Defined here because the header only declares the controller's type, and unique_ptr needs the
// complete type to delete it.
TdmImportWizyt::~TdmImportWizyt() = default;

TQelClientDataSet& TdmImportWizyt::Pacjenci() { return obiekt_->dmPacjenci().Pacjenci; }
TQelClientDataSet& TdmImportWizyt::Wizyty() { return obiekt_->dmRuchPrzychodni().RuchPrzychodni; }
TQelClientDataSet& TdmImportWizyt::WizytyMemo() { return obiekt_->dmRuchPrzychodni().RuchPrzychodniMemo; }

void TdmImportWizyt::UstawDozodor(std::int64_t klucz)
{
    dozodor_ = klucz;
    UstawDozodorObiektu(*obiekt_, rejestry_, klucz);
}

void TdmImportWizyt::SprawdzPrzedImportem() const
{
    // To be called once before the run: with no office, Zapisz would go on to look up and write
    // under unit 0.
    if (dozodor_ <= 0)
        throw Error("Brak dozodoru");
}

void TdmImportWizyt::Zapisz(const WizytaImportu& w,
                            const std::function<void(TQelClientDataSet&, TQelClientDataSet&)>& przepisz)
{
    // The names must be present but are not compared with the register; the patient is identified
    // by PESEL or number alone.
    if (w.nazwisko.empty() || w.imie.empty())
        throw Error("Brak/błędne dane identyfikacyjne");
    const std::int64_t pacjent = rejestry_.Pacjent(w.pesel, w.numer);
    if (w.data < NajwczesniejszaDataImportu())
        throw Error("Brak lub błędna data przyjęcia");
    // The default stands in only for an empty number. It is then sought first, so if it finds
    // someone, the PESEL and licence symbol of the record are not consulted. A number that is
    // given but unknown does not bring the default in.
    const std::string id = w.lekarzId.empty() ? DomyslnyNumerLekarza : w.lekarzId;
    const std::int64_t lekarz = rejestry_.Lekarz(id, w.lekarzPesel, w.lekarzPrawo);
    if (lekarz <= 0)
        throw Error("Brak danych lekarza przyjmującego");
    // Every visit record makes a stay of its own: without this a rerun of
    // the same file would double every visit.
    if (rejestry_.JestWizyta(pacjent, dozodor_, lekarz, w.data))
        throw Error("Wizyta jest już zapisana");

    // The stay is saved first because the visit needs its key. If a later step fails, the stay is
    // already written, so the caller must run this inside something that can undo it, as Rekord
    // does.
    const std::int64_t pobyt = NowyPobyt(obiekt_->dmPobyty(), pacjent, w.data, dozodor_, lekarz);

    TdmRuchPrzychodni& ruch = obiekt_->dmRuchPrzychodni();
    // The 1 is the visit number also stored in WIZYTA below: a stay just created has no other
    // visit.
    ruch.RuchPrzychodniOtworz(pobyt, dozodor_, 1, false);
    TQelClientDataSet& rp = ruch.RuchPrzychodni;
    // Unlike in NowyPobyt, this guard lasts to the end of the method and so also covers the
    // schema's copy, the numbering and the save.
    BezWyliczen bez(rp);
    rp.Append();
    rp.FieldByName("ROK").SetAsInteger(RokDaty(w.data));
    rp.FieldByName("ZAKLAD").SetAsInteger(dozodor_);
    rp.FieldByName("POBYT").SetAsInteger(pobyt);
    rp.FieldByName("WIZYTA").SetAsInteger(1);
    rp.FieldByName("PACJENT").SetAsInteger(pacjent);
    rp.FieldByName("PRZ_DATA").SetAsDateTime(w.data);
    rp.FieldByName("PRZ_OSOBA").SetAsInteger(lekarz);
    rp.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("P");
    rp.FieldByName("PODSTAWA").SetAsString("B");
    TQelClientDataSet& memo = ruch.RuchPrzychodniMemo;
    // The memo row is put into edit before the copy so that its fields can be assigned; one
    // already being edited is left as it is.
    if (memo.Active() && !Editing(memo))
        memo.Edit();
    // Called after the defaults, so a value mapped to one of the same fields, such as PODSTAWA,
    // replaces the default.
    if (przepisz)
        przepisz(rp, memo);
    // Posted before the visit is saved, so that the memo's changes are no longer pending when
    // RuchPrzychodniZapisz runs.
    if (Editing(memo))
        memo.Post();
    // The number is assigned only when the record has passed its checks and its fields are filled,
    // right before the save.
    obiekt_->UstawNumerPobytuDozodoru();
    ruch.RuchPrzychodniZapisz();
}

void TdmImportWizyt::Anuluj()
{
    // Cancel only drops edits not yet posted. A stay already saved by NowyPobyt is not taken back
    // here; that is left to undoing the record as a whole.
    for (TQelClientDataSet* ds : std::initializer_list<TQelClientDataSet*>{
             &WizytyMemo(), &Wizyty(), &obiekt_->dmPobyty().Pobyty, &Pacjenci()})
        if (Editing(*ds))
            ds->Cancel();
}

namespace {
// A date of the record; an unreadable one is refused as a missing one (0).
TDateTime DataRekordu(const TQelImportMapping& m, const char* pole)
{
    // Only qel::Error is turned into 0; other exceptions pass through. The caller's check against
    // the earliest day then gives the reason in terms of the field, not of the text's format.
    try {
        return m.InputDate(pole);
    } catch (const Error&) {
        return 0;
    }
}
} // namespace

void TdmImportWizyt::Rekord(const TQelImportMapping& m, const std::vector<std::string>& cele)
{
    WizytaImportu w;
    w.nazwisko = m.InputValue("PC.NAZWISKO");
    w.imie = m.InputValue("PC.IMIE");
    w.pesel = m.InputValue("PC.PESEL");
    w.numer = m.InputValue("PC.NUMER");
    // Kept as text for the label, so that a refused record shows the date just as the file has it,
    // even when it cannot be read.
    const std::string data = m.InputValue("RC.PRZ_DATA");
    w.lekarzId = m.InputValue("RC.LEKARZ_ID");
    w.lekarzPesel = m.InputValue("RC.LEKARZ_PESEL");
    w.lekarzPrawo = m.InputValue("RC.LEKARZ_PRAWO");
    const std::string opis = OpisRekorduPrzychodni(w.nazwisko, w.imie, w.pesel, w.numer, " z dnia : " + data);
    // The label and the cancelling step are handed over with the work, so a refusal raised
    // anywhere inside the last block can be reported under this record.
    RekordRejestruImportu(system_, opis, [&] { Anuluj(); }, [&] {
        w.data = DataRekordu(m, "RC.PRZ_DATA");
        Zapisz(w, [&](TQelClientDataSet& wizyta, TQelClientDataSet& memo) {
            // The prefix divides the targets: "RC." fields go to the visit row, "RM." fields to
            // its memo row.
            m.PrzepiszWgSchematu(wizyta, cele, "RC.", {}, true);
            m.PrzepiszWgSchematu(memo, cele, "RM.", {}, true);
        });
    });
}

// The procedure dictionary has a module of its own outside the controller, so the outside-data
// mark set in ObiektImportu does not reach it.
TdmImportProcedur::TdmImportProcedur(TdmSystem& system, std::int64_t osoba, KontekstWizyty kontekst)
    : system_(system), rejestry_(system), obiekt_(ObiektImportu(system, osoba, std::move(kontekst))),
      procedury_(std::make_unique<TdmProcedury>(system))
{
}

TdmImportProcedur::~TdmImportProcedur() = default;

void TdmImportProcedur::UstawDozodor(std::int64_t klucz)
{
    dozodor_ = klucz;
    UstawDozodorObiektu(*obiekt_, rejestry_, klucz);
}

void TdmImportProcedur::SprawdzPrzedImportem() const
{
    if (dozodor_ <= 0)
        throw Error("Brak dozodoru");
}

void TdmImportProcedur::Zapisz(const ProceduraImportu& p)
{
    const std::int64_t pacjent = rejestry_.Pacjent(p.pesel, p.numer);
    if (p.data < NajwczesniejszaDataImportu())
        throw Error("Brak lub błędna data wykonania");
    // May be 0 here without refusing the record; the person is settled further down.
    const std::int64_t lekarz = rejestry_.Lekarz(p.lekarzId, p.lekarzPesel, p.lekarzPrawo);
    const std::string symbol = SymbolProceduryImportu(p.icd9, p.symbol);
    std::int64_t procedura = rejestry_.Procedura(symbol);
    // A long name is cut, but a long symbol is refused: a shortened symbol would not be found by
    // the next lookup, which uses the full one.
    const std::string nazwa = LeftChars(Trim(p.nazwa), 250);
    // A symbol the dictionary cannot hold is not added to it.
    if (procedura == 0 && (nazwa.empty() || CharCount(symbol) > 30))
        throw Error("Brak danych o wykonanej procedurze");
    // The import makes no visits. The day's first one supplies the stay, the visit number and, if
    // needed, the person, so visits have to be in the register before their procedures.
    const TdmImportPrzychodni::Wizyta wizyta = rejestry_.PierwszaWizytaDnia(pacjent, dozodor_, p.data);
    if (wizyta.pobyt == 0)
        throw Error("Brak wizyty w gabinecie we wskazanym dniu");
    // Asked only for a known procedure: one still to be added to the dictionary cannot be in any
    // medical record yet.
    if (procedura > 0 && rejestry_.JestProcedura(wizyta, dozodor_, procedura, p.data))
        throw Error("Procedura jest już zapisana");

    // The checks are behind: from here the record is written.
    if (procedura == 0) {
        procedury_->ProceduryAppend();
        procedury_->Procedury.FieldByName("SYMBOL").SetAsString(symbol);
        procedury_->Procedury.FieldByName("NAZWA").SetAsString(nazwa);
        procedury_->ProceduryZapisz();
        // The key is taken from the row after its save, and the medical-record entry below refers
        // to it.
        procedura = procedury_->Procedury.FieldByName("KLUCZ").AsInteger();
    }
    TdmHistoria& historia = obiekt_->dmHistoria();
    historia.HistoriaAppend();
    TQelClientDataSet& h = historia.Historia;
    {
        BezWyliczen bez(h);
        h.FieldByName("PACJENT").SetAsInteger(pacjent);
        h.FieldByName("POBYT").SetAsInteger(wizyta.pobyt);
        h.FieldByName("WIZYTA").SetAsInteger(wizyta.wizyta);
        h.FieldByName("ZAKLAD").SetAsInteger(dozodor_);
        h.FieldByName("PROCEDURA").SetAsInteger(procedura);
        h.FieldByName("DATA").SetAsDateTime(p.data);
        // The doctor of the record comes first, then the admitting person of the visit: 0 and 12
        // give 12. When both are 0 the field is left unset.
        const std::int64_t osoba = lekarz > 0 ? lekarz : wizyta.osoba;
        if (osoba > 0)
            h.FieldByName("OSOBA").SetAsInteger(osoba);
        h.FieldByName("ILOSC").SetAsInteger(p.ilosc < 1 ? 1 : p.ilosc);
        if (!p.uwagi.empty())
            h.FieldByName("UWAGI").SetAsString(p.uwagi);
    }
    historia.HistoriaZapisz();
}

void TdmImportProcedur::Anuluj()
{
    // Reaches only open edits. A dictionary entry already saved for this record goes away only
    // when the record's writes are undone together.
    for (TQelClientDataSet* ds :
         std::initializer_list<TQelClientDataSet*>{&obiekt_->dmHistoria().Historia, &procedury_->Procedury})
        if (Editing(*ds))
            ds->Cancel();
}

TdmImportZlecen::TdmImportZlecen(TdmSystem& system, std::int64_t osoba, KontekstWizyty kontekst)
    : system_(system), rejestry_(system), obiekt_(ObiektImportu(system, osoba, std::move(kontekst))), osoba_(osoba)
{
    // Asked anew for each order in Zapisz, so a run that passes midnight goes on with the new day.
    Dzis = [] { return Today(); };
}

TdmImportZlecen::~TdmImportZlecen() = default;

TQelClientDataSet& TdmImportZlecen::Zlecenia() { return obiekt_->dmZlecenia().Zlecenia; }

void TdmImportZlecen::UstawDozodor(std::int64_t klucz)
{
    dozodor_ = klucz;
    UstawDozodorObiektu(*obiekt_, rejestry_, klucz);
    // The group is read once per office and kept, as each order needs it for its TYP.
    grupa_ = klucz > 0 ? rejestry_.GrupaZakladu(klucz) : std::string();
    // Duty types are offered per office, so a choice made for the former one is dropped.
    // UstawTypDyzuru must therefore follow UstawDozodor; otherwise SprawdzPrzedImportem refuses
    // the run. The registration unit is kept.
    typDyzuru_.clear();
}

std::vector<std::pair<std::string, std::string>> TdmImportZlecen::TypyDyzurow(TDateTime dzien)
{
    return dozodor_ > 0 ? rejestry_.TypyDyzurow(dozodor_, dzien) : std::vector<std::pair<std::string, std::string>>{};
}


void TdmImportZlecen::SprawdzPrzedImportem() const
{
    if (dozodor_ <= 0)
        throw Error("Brak dozodoru");
    if (typDyzuru_.empty())
        throw Error("Brak typu dyżuru");
    if (rejestracja_ <= 0)
        throw Error("Brak rejestracji");
}

bool TdmImportZlecen::Zapisz(const ZlecenieImportu& z, const std::function<void(TQelClientDataSet&)>& przepisz)
{
    // Compared with midnight, not the present hour: at 15:00 an order for 8:00 the same day is
    // still taken, one for yesterday is not. Being first, it also passes over old records that a
    // later check would refuse.
    if (DateOf(Dzis()) > z.naKiedy)
        return false;
    if (z.nazwisko.empty() || z.imie.empty())
        throw Error("Brak/błędne dane identyfikacyjne");
    const std::int64_t pacjent = rejestry_.Pacjent(z.pesel, z.numer);
    if (z.data < NajwczesniejszaDataImportu())
        throw Error("Brak lub błędna data rejestracji");
    const std::int64_t lekarz = rejestry_.Lekarz(z.lekarzId, z.lekarzPesel, z.lekarzPrawo);
    if (lekarz <= 0)
        throw Error("Brak danych lekarza przyjmującego");
    // The duty is sought by doctor, which is why an unknown doctor is refused above and not left
    // empty as in the procedures import.
    const std::int64_t dyzur = rejestry_.Dyzur(dozodor_, lekarz, typDyzuru_, z.naKiedy);
    if (dyzur <= 0)
        throw Error("Brak dyżuru lekarskiego w podanym dniu");
    if (rejestry_.JestZlecenie(pacjent, dyzur, z.naKiedy))
        throw Error("Zlecenie jest już zapisane");

    // The stay belongs to the registration unit and the current user on the registration date; the
    // office and the doctor appear only on the order.
    const std::int64_t pobyt = NowyPobyt(obiekt_->dmPobyty(), pacjent, z.data, rejestracja_, osoba_);

    TdmZlecenia& zlecenia = obiekt_->dmZlecenia();
    zlecenia.SetKluczZlecenia(0);
    TQelClientDataSet& o = zlecenia.Zlecenia;
    BezWyliczen bez(o);
    o.FieldByName("PACJENT").SetAsInteger(pacjent);
    o.FieldByName("POBYT").SetAsInteger(pobyt);
    o.FieldByName("ZAKLAD").SetAsInteger(rejestracja_);
    o.FieldByName("W_KOLEJCE").SetAsString("N");
    // FindField returns null for a field the dataset lacks, so the column is optional here, unlike
    // those reached by FieldByName.
    if (DataSetField* f = o.FindField("PRZYPADEK"))
        f->Clear();
    // The place of this call decides who wins: the schema may replace the fields set above, while
    // those set below overwrite whatever it copied. Dates, duty, type, state and units thus stay
    // the ones checked here, so a new field must be put on the right side of it.
    if (przepisz)
        przepisz(o);
    o.FieldByName("DATA").SetAsDateTime(z.data);
    o.FieldByName("NA_KIEDY").SetAsDateTime(z.naKiedy);
    o.FieldByName("DYZUR").SetAsInteger(dyzur);
    // Group D gives G and Z gives A; any other group, an empty one included, gives B.
    o.FieldByName("TYP").SetAsString(grupa_ == "D" ? "G" : grupa_ == "Z" ? "A" : "B");
    o.FieldByName("RODZAJ").SetAsString("J");
    o.FieldByName("STAN").SetAsString("D");
    if (osoba_ > 0)
        o.FieldByName("ZLC_OSOBA").SetAsInteger(osoba_);
    // The registration unit places the order, the office carries it out.
    o.FieldByName("ZLC_ZAKLAD").SetAsInteger(rejestracja_);
    o.FieldByName("WYK_ZAKLAD").SetAsInteger(dozodor_);
    o.FieldByName("DO_KOGO").SetAsInteger(lekarz);
    zlecenia.ZleceniaZapisz();
    return true;
}

void TdmImportZlecen::Anuluj()
{
    // Covers the stay as well as the order, because Zapisz edits both; a stay already saved is not
    // undone here.
    for (TQelClientDataSet* ds : std::initializer_list<TQelClientDataSet*>{
             &obiekt_->dmZlecenia().Zlecenia, &obiekt_->dmPobyty().Pobyty, &obiekt_->dmPacjenci().Pacjenci})
        if (Editing(*ds))
            ds->Cancel();
}

std::string OpisRekorduPrzychodni(const std::string& nazwisko, const std::string& imie, const std::string& pesel,
                                  const std::string& numer, const std::string& data)
{
    std::string opis = nazwisko + " " + imie;
    // The PESEL is shown as read even when its length makes Pacjent ignore it, which lets the user
    // see what is wrong. The number appears only when there is no PESEL at all.
    if (!pesel.empty())
        opis += " (Pesel : " + pesel + ")";
    else if (!numer.empty())
        opis += " (Numer : " + numer + ")";
    return opis + data;
}

void TdmImportProcedur::Rekord(const TQelImportMapping& m)
{
    ProceduraImportu p;
    p.pesel = m.InputValue("PC.PESEL");
    p.numer = m.InputValue("PC.NUMER");
    p.icd9 = m.InputValue("PR.ICD9");
    p.symbol = m.InputValue("PR.SYMBOL");
    p.nazwa = m.InputValue("PR.NAZWA");
    p.uwagi = m.InputValue("PR.UWAGI");
    p.lekarzId = m.InputValue("PR.LEKARZ_ID");
    p.lekarzPesel = m.InputValue("PR.LEKARZ_PESEL");
    p.lekarzPrawo = m.InputValue("PR.LEKARZ_PRAWO");
    // The names serve only this label; the procedure record does not carry them and Zapisz does
    // not require them.
    const std::string opis = OpisRekorduPrzychodni(m.InputValue("PC.NAZWISKO"), m.InputValue("PC.IMIE"), p.pesel,
                                                   p.numer, " z dnia : " + m.InputValue("PR.DATA"));
    // The date and quantity are converted inside the block, not with the texts above, so an error
    // in reading them is handled as a refusal of this record.
    RekordRejestruImportu(system_, opis, [&] { Anuluj(); }, [&] {
        p.data = DataRekordu(m, "PR.DATA");
        p.ilosc = m.InputInteger("PR.ILOSC");   // below 1 (or none) is one
        Zapisz(p);
    });
}

bool TdmImportZlecen::Rekord(const TQelImportMapping& m, const std::vector<std::string>& cele)
{
    ZlecenieImportu z;
    z.nazwisko = m.InputValue("PC.NAZWISKO");
    z.imie = m.InputValue("PC.IMIE");
    z.pesel = m.InputValue("PC.PESEL");
    z.numer = m.InputValue("PC.NUMER");
    z.lekarzId = m.InputValue("ZC.LEKARZ_ID");
    z.lekarzPesel = m.InputValue("ZC.LEKARZ_PESEL");
    z.lekarzPrawo = m.InputValue("ZC.LEKARZ_PRAWO");
    const std::string opis =
        OpisRekorduPrzychodni(z.nazwisko, z.imie, z.pesel, z.numer, " na dzień : " + m.InputValue("ZC.NA_KIEDY"));
    // Stays false when Zapisz skips an old order, so the caller can tell a skipped record from a
    // stored one without an exception.
    bool zapisano = false;
    RekordRejestruImportu(system_, opis, [&] { Anuluj(); }, [&] {
        z.data = DataRekordu(m, "ZC.DATA");
        // TDateTime counts in days, so the hour is added as a fraction: 10:30 adds 0.4375 to the
        // day.
        z.naKiedy = DataRekordu(m, "ZC.NA_KIEDY") + m.InputTime("ZC.NA_KIEDY_GODZ");
        zapisano = Zapisz(z, [&](TQelClientDataSet& zlecenie) { m.PrzepiszWgSchematu(zlecenie, cele, "ZC.", {}, true); });
    });
    return zapisano;
}

} // namespace qel
