/*
 * Opens or creates the XML header of a stay, then appends signature or grouper documents as
 * numbered positions under it, keeping the header's statuses and last numbers in step. Opening has
 * to come first: OtworzPodpisy or OtworzLubUtworzJGP sets the working fields (type, visit, data
 * key, versions) that ZapiszPodpis or ZapiszJGP later writes into the rows. A save stores the
 * header before the position, both inside one transaction run. Numbering, server time, version
 * reading and the calculated fields share query_, so a result is copied out before that dataset is
 * closed.
 */
#include "dHistoriaXML.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dSystem.h"

namespace qel {

namespace {

bool Editing(const TQelClientDataSet& ds)
{
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

// Hospital stays keep one header per stay.
std::int64_t WizytaNaglowka(const std::string& typ, std::int64_t wizyta)
{
    // The same folded value is used to look a header up and to fill a new one, so the two agree:
    // type "S" with visit 12 gives 0, type "A" with visit 12 keeps 12.
    return typ == "S" || typ == "I" ? 0 : wizyta;
}

const char* kPozycje = "SELECT * FROM PozycjeHistoriXML";

} // namespace

std::string TypHistoriiXML(const std::string& typ)
{
    // Applying this twice changes nothing, which OtworzPodpisy relies on: it converts the type
    // itself and then passes it to an opening method that converts it again.
    return typ == "R" ? std::string("A") : typ;
}

std::string TrescKomunikatu(const std::string& opisKomunikatu, const std::string& poprawnosc,
                            const std::string& usuniete)
{
    const std::string kod = Trim(opisKomunikatu);
    // Anything but "T", a blank included, counts as incorrect. The suffix is built for every kind
    // but joined only to confirmations, verifications and settlements of declarations.
    const std::string sufiks = Trim(poprawnosc) == "T" ? " (poprawne)" : " (błędne)";
    std::string tekst;
    if (kod == "WS")
        tekst = "Wyslane sprawozdanie";
    else if (kod == "PS")
        tekst = "Potwierdzone sprawozdanie" + sufiks;
    else if (kod == "WR")
        tekst = "Wysłane rozliczenie";
    else if (kod == "PR")
        tekst = "Potwierdzone rozliczenie" + sufiks;
    else if (kod == "WD")
        tekst = "Wysłana deklaracja";
    else if (kod == "PD")
        tekst = "Potwierdzona deklaracja" + sufiks;
    else if (kod == "WRD")
        tekst = "Weryfikacja deklaracji" + sufiks;
    else if (kod == "RD")
        tekst = "Rozliczenie deklaracji" + sufiks;
    else if (kod == "UD")
        tekst = "Wczytanie stanu deklaracji z XSP";
    else if (kod == "ZG")
        tekst = "Dane dla grupera";
    else if (kod == "OG")
        tekst = "Odpowiedź grupera NFZ";
    else if (kod == "RG")
        tekst = "Robocze dane grupera systemu";
    else if (kod == "WG")
        tekst = "Wynik grupera systemu";
    else
        return {};
    // Reached only for a known kind, so an unknown code stays empty even in a deleted stay.
    // Example: "PR" with "T" and "T" gives "Potwierdzone rozliczenie (poprawne) - usunięte".
    if (Trim(usuniete) == "T")
        tekst += " - usunięte";
    return tekst;
}

TdmHistoriaXML::TdmHistoriaXML(TdmSystem& system) : system_(system)
{
    // A constructor that throws gets no destructor call, so providers already obtained must be
    // handed back here before the error goes on. The slots start as null, and the cleanup loop
    // passes over all three, filled or not.
    try {
        for (TQelSqlProvider*& p : providers_)
            p = system_.NewProvider();
    } catch (...) {
        for (TQelSqlProvider*& p : providers_)
            system_.FreeProvider(p);
        throw;
    }
    // The three arrays and providers_ are matched by index; a dataset added to one needs its entry
    // in the others and a higher loop bound. The query dataset has no table name because it only
    // runs ad hoc statements.
    TQelClientDataSet* sets[] = {&HistoriaXML, &PozycjeHistoriXML, &query_};
    const char* names[] = {"HistoriaXML", "PozycjeHistoriXML", "HistoriaXMLZapytanie"};
    const char* tables[] = {"HISTORIAXML", "POZYCJEHISTORIXML", ""};
    for (int i = 0; i < 3; ++i) {
        sets[i]->Name = names[i];
        sets[i]->TableName = tables[i];
        sets[i]->SetProvider(providers_[i]);
    }
    // XML documents keep their layout.
    PozycjeHistoriXML.DisableStringTrim = true;
    PozycjeHistoriXML.SaveUserDataOnChanges = true;
    PozycjeHistoriXML.AddField("KtoUtworzyl", TFieldType::ftString, 60, TFieldKind::fkCalculated);
    PozycjeHistoriXML.AddField("TrescKomunikatu", TFieldType::ftString, 60, TFieldKind::fkCalculated);
    // Lists the source columns of each calculated field. HISTORIAXML belongs to the message text
    // because the deletion mark is read from the header row, not from the position.
    PozycjeHistoriXML.SetQelCalcDependency(
        {"KtoUtworzyl=UTWORZYL", "TrescKomunikatu=OPIS_KOMUNIKATU;POPRAWNOSC;HISTORIAXML"});
    PozycjeHistoriXML.OnCalcFields = [this](TQelFields& fields) { Calculate(fields); };
    // Runs at each opening and reads FormatDaty at that moment, so a format assigned after
    // construction takes effect when the dataset is next opened.
    auto formaty = [this](TQelClientDataSet& ds) {
        if (FormatDaty.empty())
            return;
        if (ds.FindField("UTWORZONO"))
            ds.FieldDefByName("UTWORZONO").DisplayFormat = FormatDaty + " HH:nn";
        UstawFormatDaty(ds, FormatDaty);
    };
    HistoriaXML.AfterOpen = formaty;
    PozycjeHistoriXML.AfterOpen = formaty;
}

TdmHistoriaXML::~TdmHistoriaXML()
{
    // The datasets are closed and detached before their providers are released, so none is left
    // pointing at a freed provider.
    for (TQelClientDataSet* ds : {&HistoriaXML, &PozycjeHistoriXML, &query_}) {
        ds->Close();
        ds->SetProvider(nullptr);
    }
    for (TQelSqlProvider*& p : providers_)
        system_.FreeProvider(p);
}

void TdmHistoriaXML::Run(const std::function<void()>& work)
{
    system_.RunTransaction(work);
}

TDateTime TdmHistoriaXML::CzasSerwera()
{
    DataSetField* f = query_.QuickExecSQL("SELECT CURRENT_TIMESTAMP AS TERAZ FROM RDB$DATABASE", "TERAZ");
    // Falls back to the local clock when the server returns no row.
    const TDateTime teraz = f && !query_.IsEmpty() ? f->AsDateTime() : Now();
    query_.Close();
    return teraz;
}

void TdmHistoriaXML::Calculate(TQelFields& fields)
{
    if (fields.CanCalculate("KtoUtworzyl")) {
        const std::int64_t osoba = fields.IntOf("UTWORZYL");
        std::string kto;
        if (osoba > 0) {
            // Names are cached for the life of this object, so a list of many positions by one
            // author asks the database once. A person renamed meanwhile keeps the old name here.
            auto it = osoby_.find(osoba);
            if (it == osoby_.end()) {
                if (query_.QuickExecSQL("SELECT NAZWISKO, IMIE FROM OSOBY WHERE KLUCZ = ?", "NAZWISKO",
                                        {Variant(osoba)}) &&
                    !query_.IsEmpty())
                    kto = Trim(Trim(query_.FieldByName("NAZWISKO").AsString()) + " " +
                               Trim(query_.FieldByName("IMIE").AsString()));
                query_.Close();
                // An empty name is stored too, so a key without a matching person is not looked up
                // again.
                osoby_[osoba] = kto;
            } else {
                kto = it->second;
            }
        }
        fields.FieldByName("KtoUtworzyl").SetAsString(kto);
    }
    // Unlike the author's name, the deletion mark is read anew for each calculation, so a header
    // marked as deleted later shows up at the next recalculation.
    if (fields.CanCalculate("TrescKomunikatu")) {
        std::string usuniete;
        const std::int64_t naglowek = fields.IntOf("HISTORIAXML");
        if (naglowek > 0) {
            if (query_.QuickExecSQL("SELECT USUNIETE FROM HISTORIAXML WHERE KLUCZ = ?", "USUNIETE",
                                    {Variant(naglowek)}) &&
                !query_.IsEmpty())
                usuniete = query_.FieldByName("USUNIETE").AsString();
            query_.Close();
        }
        fields.FieldByName("TrescKomunikatu").SetAsString(
            TrescKomunikatu(fields.TextOf("OPIS_KOMUNIKATU"), fields.TextOf("POPRAWNOSC"), usuniete));
    }
}

std::int64_t TdmHistoriaXML::KluczHistorii()
{
    if (!HistoriaXML.Active() || HistoriaXML.IsEmpty())
        return 0;
    return HistoriaXML.FieldByName("KLUCZ").AsInteger();
}

// The condition becomes part of the SQL text, so values must travel in parametry, in the order of
// the question marks. With several matching headers the one with the lowest key comes first and is
// the row the other methods work on.
void TdmHistoriaXML::OtworzNaglowki(const std::string& warunek, const std::vector<Variant>& parametry)
{
    HistoriaXML.Close();
    HistoriaXML.CommandText = "SELECT * FROM HistoriaXML WHERE " + warunek + " ORDER BY klucz";
    HistoriaXML.Params = parametry;
    HistoriaXML.Open();
}

void TdmHistoriaXML::CzytajWersje()
{
    // Cleared first, so a header with no NFZ position, or no header at all, leaves both versions
    // at 0 instead of those of the stay opened before.
    WersjaPobytu = 0;
    WersjaRozlPobytu = 0;
    const std::int64_t klucz = KluczHistorii();
    if (klucz <= 0)
        return;
    // The header names its latest NFZ position by number: with OSTATNI_LP_NFZ = 7 the versions
    // come from position 7, even if later signature or grouper positions exist.
    const std::int64_t lp = HistoriaXML.FieldByName("OSTATNI_LP_NFZ").AsInteger();
    if (query_.QuickExecSQL("SELECT WERSJA_POBYTU, WERSJA_ROZL_POBYTU FROM PozycjeHistoriXML "
                            "WHERE historiaxml = ? AND lp = ? AND rodzaj = 'NFZ'",
                            "WERSJA_POBYTU", {Variant(klucz), Variant(lp)}) &&
        !query_.IsEmpty()) {
        WersjaPobytu = query_.FieldByName("WERSJA_POBYTU").AsInteger();
        WersjaRozlPobytu = query_.FieldByName("WERSJA_ROZL_POBYTU").AsInteger();
    }
    query_.Close();
}

void TdmHistoriaXML::HistoriaXMLOtworz(std::int64_t klucz, bool czytajWersje)
{
    // Opening by key leaves Typ and Wizyta as they were; only the patient and stay variant sets
    // them.
    OtworzNaglowki("klucz = ?", {Variant(klucz)});
    if (czytajWersje)
        CzytajWersje();
}

void TdmHistoriaXML::HistoriaXMLOtworz(std::int64_t pacjent, std::int64_t pobyt, bool czytajWersje,
                                       const std::string& typ, std::int64_t wizyta)
{
    // Both values are kept as working state because a header appended later takes its TYP and
    // WIZYTA from them.
    Typ = TypHistoriiXML(typ);
    Wizyta = WizytaNaglowka(Typ, wizyta);
    // COALESCE lets headers stored with a null visit match visit 0.
    OtworzNaglowki("pacjent = ? AND pobyt = ? AND COALESCE(wizyta, 0) = ?",
                   {Variant(pacjent), Variant(pobyt), Variant(Wizyta)});
    if (czytajWersje)
        CzytajWersje();
}

void TdmHistoriaXML::NowyNaglowek(TDateTime teraz)
{
    // Sets all three counters to 0, so it must run before the caller writes its own number; called
    // afterwards it would wipe that number out.
    HistoriaXML.FieldByName("STATUS_NFZ").SetAsString("");
    HistoriaXML.FieldByName("OSTATNI_LP_PE").SetAsInteger(0);
    HistoriaXML.FieldByName("OSTATNI_LP_NFZ").SetAsInteger(0);
    HistoriaXML.FieldByName("OSTATNI_LP_JGP").SetAsInteger(0);
    HistoriaXML.FieldByName("OSTATNIA_ZMIANA").SetAsDateTime(teraz);
}

void TdmHistoriaXML::DoEdycji(TQelClientDataSet& ds)
{
    if (!Editing(ds))
        ds.Edit();
}

// On false the new header exists only in the dataset, in insert state, until HistoriaXMLZapisz
// stores it. On true the existing row is already in edit.
bool TdmHistoriaXML::HistoriaXMLOtworzLubUtworz(std::int64_t pacjent, std::int64_t pobyt, const std::string& typ,
                                                 std::int64_t wizyta)
{
    HistoriaXMLOtworz(pacjent, pobyt, true, typ, wizyta);
    if (!HistoriaXML.IsEmpty()) {
        HistoriaXML.Edit();
        return true;
    }
    // The key is drawn before the row is appended, and a failure throws before Append, so no
    // header without a key is left in the dataset.
    DataSetField* f = query_.QuickExecSQL("SELECT KLUCZ FROM DAJ_HISTORIEXML", "KLUCZ");
    const std::int64_t klucz = f && !query_.IsEmpty() ? f->AsInteger() : 0;
    query_.Close();
    if (klucz <= 0)
        throw Error("Nie można nadać klucza historii dokumentów XML");
    HistoriaXML.Append();
    HistoriaXML.FieldByName("KLUCZ").SetAsInteger(klucz);
    HistoriaXML.FieldByName("PACJENT").SetAsInteger(pacjent);
    HistoriaXML.FieldByName("POBYT").SetAsInteger(pobyt);
    HistoriaXML.FieldByName("TYP").SetAsString(Typ);
    HistoriaXML.FieldByName("WIZYTA").SetAsInteger(Wizyta);
    return false;
}

// Never creates a header: an unknown key returns false and leaves an open, empty dataset.
bool TdmHistoriaXML::HistoriaXMLOtworzLubUtworz(std::int64_t klucz)
{
    HistoriaXMLOtworz(klucz, true);
    if (HistoriaXML.IsEmpty())
        return false;
    HistoriaXML.Edit();
    return true;
}

void TdmHistoriaXML::PozHistoriiXMLOtworz(const TQelOpenDataObject& warunki)
{
    const TQelOpenDataField* f = warunki.FindField("pacjent");
    // Without a "pacjent" field the search runs for patient 0 rather than for all patients.
    const std::int64_t pacjent = f ? f->AsInteger() : 0;
    PozHistoriiXMLOtworz("historiaxml IN (SELECT klucz FROM HistoriaXML WHERE pacjent = ?)", {Variant(pacjent)});
}

void TdmHistoriaXML::PozHistoriiXMLOtworz(const std::string& warunek, const std::vector<Variant>& parametry)
{
    PozycjeHistoriXML.Close();
    if (Trim(warunek).empty())
        return;
    // Ordering by header and number is what lets the callers use Last() to reach the newest
    // position of a single header.
    PozycjeHistoriXML.CommandText = std::string(kPozycje) + " WHERE " + warunek + " ORDER BY historiaxml, lp";
    PozycjeHistoriXML.Params = parametry;
    PozycjeHistoriXML.Open();
}

void TdmHistoriaXML::HistoriaXMLZapisz(bool bezOdswiezania)
{
    if (!HistoriaXML.Active())
        return;
    if (Editing(HistoriaXML))
        HistoriaXML.Post();
    // Taken after Post and before the reopening below, which loses the current row; Locate uses it
    // to return there.
    const std::int64_t klucz = KluczHistorii();
    if (HistoriaXML.ChangeCount() > 0) {
        try {
            Run([&] { HistoriaXML.ApplyUpdates(0); });
        } catch (...) {
            // Drops the rejected changes from the dataset before passing the error on, so a later
            // save does not send them again.
            HistoriaXML.CancelUpdates();
            throw;
        }
    }
    if (bezOdswiezania)
        return;
    // Reopens with the same statement and parameters, so the row shows what the database holds
    // after the write.
    HistoriaXML.Close();
    HistoriaXML.Open();
    HistoriaXML.Locate("KLUCZ", {Variant(klucz)});
}

// Stores the current position, splitting a long new document into an insert without text and an
// update that adds it. Edits of existing positions go in one step whatever their length.
void TdmHistoriaXML::PozHistoriiXMLZapisz(bool bezOdswiezania)
{
    if (!PozycjeHistoriXML.Active())
        return;
    const bool nowa = PozycjeHistoriXML.State() == TDataSetState::dsInsert;
    std::string xml;
    bool dwaKroki = false;
    if (nowa) {
        // The full text is held here because the field may be emptied below. A count of 25000
        // still goes in with the row; 25001 takes two steps.
        xml = PozycjeHistoriXML.FieldByName("XML").AsString();
        // A long document goes in after the row: the insert carries no text
        // of that size.
        dwaKroki = CharCount(xml) > kNajdluzszyXMLWstawiany;
        if (dwaKroki)
            PozycjeHistoriXML.FieldByName("XML").Clear();
    }
    if (Editing(PozycjeHistoriXML))
        PozycjeHistoriXML.Post();
    const std::int64_t naglowek = PozycjeHistoriXML.FieldByName("HISTORIAXML").AsInteger();
    const std::int64_t lp = PozycjeHistoriXML.FieldByName("LP").AsInteger();
    if (PozycjeHistoriXML.ChangeCount() > 0) {
        try {
            // Insert and update share one transaction run, so a position is not meant to be stored
            // without its long text.
            Run([&] {
                PozycjeHistoriXML.ApplyUpdates(0);
                if (dwaKroki)
                    query_.QuickExecSQL("UPDATE PozycjeHistoriXML SET xml = ? WHERE historiaxml = ? AND lp = ?", {},
                                        {Variant(xml), Variant(naglowek), Variant(lp)});
            });
        } catch (...) {
            PozycjeHistoriXML.CancelUpdates();
            throw;
        }
    }
    // After a two-step write the dataset's own row still has an empty XML field, so it is reread
    // even when the caller asked for no refresh.
    if (bezOdswiezania && !dwaKroki)
        return;
    PozycjeHistoriXML.Close();
    PozycjeHistoriXML.Open();
    PozycjeHistoriXML.Locate("HISTORIAXML;LP", {Variant(naglowek), Variant(lp)});
}

// Prepares a signature: finds or starts the header, then lists the signatures already made for the
// same visit, data kind and data key, standing on the latest. Data kind is plain concatenation, so
// type "R" with group "X" and subgroup "Y" is stored as "AXY".
void TdmHistoriaXML::OtworzPodpisy(std::int64_t pacjent, std::int64_t pobyt, std::int64_t kluczDanych,
                                   const std::string& podgrupa, const std::string& grupa, const std::string& typ,
                                   std::int64_t wizyta)
{
    Typ = TypHistoriiXML(typ);
    Grupa = grupa;
    Podgrupa = podgrupa;
    TypDanych = Typ + grupa + podgrupa;
    KluczDanych = kluczDanych;
    HistoriaXMLOtworzLubUtworz(pacjent, pobyt, Typ, wizyta);
    // The positions follow the visit itself (a ward's header has visit 0).
    Wizyta = wizyta;
    PozHistoriiXMLOtworz("historiaxml = ? AND rodzaj = 'PE' AND COALESCE(wizyta, 0) = ? AND "
                         "COALESCE(typ_danych, '') = ? AND COALESCE(klucz_danych, 0) = ?",
                         {Variant(KluczHistorii()), Variant(wizyta), Variant(TypDanych), Variant(kluczDanych)});
    PozycjeHistoriXML.Last();
}

// Numbers run through the whole header, whatever the position's kind: after NFZ position 1 and
// grouper position 2 a signature gets 3. A header without positions starts at 1.
std::int64_t TdmHistoriaXML::NastepnyLp()
{
    DataSetField* f = query_.QuickExecSQL("SELECT MAX(lp) AS LP FROM PozycjeHistoriXML WHERE historiaxml = ?", "LP",
                                          {Variant(KluczHistorii())});
    const std::int64_t lp = f && !query_.IsEmpty() ? f->AsInteger() : 0;
    query_.Close();
    return lp + 1;
}

void TdmHistoriaXML::ZapiszPodpis(const std::string& xml)
{
    // A freshly appended header is accepted although it is not stored yet; a closed or empty
    // dataset means that the opening step was skipped or found nothing.
    if (!HistoriaXML.Active() || (HistoriaXML.IsEmpty() && HistoriaXML.State() != TDataSetState::dsInsert))
        throw Error("Brak nagłówka historii dokumentów XML");
    // The saves called inside start their own Run within this one. One server time is taken for
    // all the stamps, so header and position carry the same moment.
    Run([&] {
        const TDateTime teraz = CzasSerwera();
        if (HistoriaXML.State() == TDataSetState::dsInsert)
            NowyNaglowek(teraz);
        else
            DoEdycji(HistoriaXML);
        HistoriaXML.FieldByName("STATUS_PE").SetAsString("T");
        // Only a signature with data key 0 moves the header's last signing time; signing data with
        // its own key leaves it alone.
        if (KluczDanych == 0)
            HistoriaXML.FieldByName("OSTATNIO_PODPISANE").SetAsDateTime(teraz);
        // Drawn before the header is saved, so the header's last number and the position's LP come
        // from one value and the header needs a single write.
        const std::int64_t lp = NastepnyLp();
        HistoriaXML.FieldByName("OSTATNI_LP_PE").SetAsInteger(lp);
        // The header goes first because the position refers to its key.
        HistoriaXMLZapisz();
        if (!PozycjeHistoriXML.Active())
            PozHistoriiXMLOtworz("historiaxml = ? AND rodzaj = 'PE'", {Variant(KluczHistorii())});
        PozycjeHistoriXML.Append();
        PozycjeHistoriXML.FieldByName("HISTORIAXML").SetAsInteger(KluczHistorii());
        PozycjeHistoriXML.FieldByName("LP").SetAsInteger(lp);
        PozycjeHistoriXML.FieldByName("RODZAJ").SetAsString("PE");
        PozycjeHistoriXML.FieldByName("TYP_DANYCH").SetAsString(TypDanych);
        PozycjeHistoriXML.FieldByName("KLUCZ_DANYCH").SetAsInteger(KluczDanych);
        // The visit given to OtworzPodpisy, which for a type "S" header can differ from the 0
        // stored in the header itself.
        PozycjeHistoriXML.FieldByName("WIZYTA").SetAsInteger(Wizyta);
        PozycjeHistoriXML.FieldByName("OSTATNIA_ZMIANA").SetAsDateTime(teraz);
        PozycjeHistoriXML.FieldByName("XML").SetAsString(xml);
        PozHistoriiXMLZapisz();
    });
}

void TdmHistoriaXML::OtworzLubUtworzJGP(std::int64_t pacjent, std::int64_t pobyt)
{
    // Signature settings left by an earlier OtworzPodpisy are reset, since both paths share these
    // fields. Opening the header also loads the NFZ versions that ZapiszJGP writes.
    Typ = "S";
    Grupa.clear();
    Podgrupa.clear();
    TypDanych = Typ;
    KluczDanych = 0;
    HistoriaXMLOtworzLubUtworz(pacjent, pobyt, Typ, 0);
    PozHistoriiXMLOtworz("historiaxml = ? AND rodzaj = 'JGP'", {Variant(KluczHistorii())});
    PozycjeHistoriXML.Last();
}

// Follows the same order as ZapiszPodpis, with the grouper's own status, time and counter. The
// message kind is written twice: as the header's status and as the position's kind, from which the
// list text is made, so "WG" shows as "Wynik grupera systemu".
void TdmHistoriaXML::ZapiszJGP(const std::string& rodzajKomunikatu, const std::string& xml)
{
    if (!HistoriaXML.Active() || (HistoriaXML.IsEmpty() && HistoriaXML.State() != TDataSetState::dsInsert))
        throw Error("Brak nagłówka historii dokumentów XML");
    Run([&] {
        const TDateTime teraz = CzasSerwera();
        if (HistoriaXML.State() == TDataSetState::dsInsert)
            NowyNaglowek(teraz);
        else
            DoEdycji(HistoriaXML);
        HistoriaXML.FieldByName("STATUS_JGP").SetAsString(rodzajKomunikatu);
        HistoriaXML.FieldByName("OSTATNIO_GRUPOWANE").SetAsDateTime(teraz);
        const std::int64_t lp = NastepnyLp();
        HistoriaXML.FieldByName("OSTATNI_LP_JGP").SetAsInteger(lp);
        HistoriaXMLZapisz();
        if (!PozycjeHistoriXML.Active())
            PozHistoriiXMLOtworz("historiaxml = ? AND rodzaj = 'JGP'", {Variant(KluczHistorii())});
        PozycjeHistoriXML.Append();
        PozycjeHistoriXML.FieldByName("HISTORIAXML").SetAsInteger(KluczHistorii());
        PozycjeHistoriXML.FieldByName("LP").SetAsInteger(lp);
        PozycjeHistoriXML.FieldByName("RODZAJ").SetAsString("JGP");
        PozycjeHistoriXML.FieldByName("WIZYTA").SetAsInteger(Wizyta);
        PozycjeHistoriXML.FieldByName("OSTATNIA_ZMIANA").SetAsDateTime(teraz);
        // These were read when the header was opened and are not reread by the header save; they
        // tie the grouper data to the last NFZ position known then, or are 0 without one.
        PozycjeHistoriXML.FieldByName("WERSJA_POBYTU").SetAsInteger(WersjaPobytu);
        PozycjeHistoriXML.FieldByName("WERSJA_ROZL_POBYTU").SetAsInteger(WersjaRozlPobytu);
        PozycjeHistoriXML.FieldByName("NR_KOMUNIKATU").SetAsInteger(0);
        PozycjeHistoriXML.FieldByName("OPIS_KOMUNIKATU").SetAsString(rodzajKomunikatu);
        PozycjeHistoriXML.FieldByName("POPRAWNOSC").SetAsString("T");
        PozycjeHistoriXML.FieldByName("XML").SetAsString(xml);
        // Skips the reread, so the appended row stays current as written, unless the document was
        // long enough for two steps.
        PozHistoriiXMLZapisz(true);
    });
}

} // namespace qel
