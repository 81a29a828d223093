// Calculated fields of the medical history and of the history list.
#include "HistoriaPola.h"

#include "OpisyMedyczne.h"
#include "PodmiotyNazwy.h"
#include "QelCalcFields.h"
#include "QelClientDataSet.h"
#include "QelDates.h"
#include "QelFields.h"
#include "QelParamList.h"
#include "QelText.h"
#include "dHistoria.h"

namespace qel {

namespace {

using calc::Set;
using calc::StateKey;
using calc::Text;

// Trimmed so that comparisons with codes such as "L" or "T", and the tests for empty text, are not
// upset by surrounding blanks.
std::string Txt(TQelFields& f, const std::string& name)
{
    return Trim(f.TextOf(name));
}

// Runs one look-up on the shared query. On true the dataset stays open on the found row and the
// caller must read it and close it; on false it is already closed. As every look-up uses the same
// dataset, a row must be read out before the next call.
bool OpenRow(const HistoriaCalcContext& c, const std::string& sql, const std::vector<Variant>& params)
{
    // Counted before the query runs, so a look-up that finds nothing is counted too.
    if (c.LookUps)
        ++*c.LookUps;
    TQelClientDataSet& q = *c.Query;
    q.QuickExecSQL(sql, {}, params);
    if (q.IsEmpty()) {
        q.Close();
        return false;
    }
    return true;
}

// The locale's format serves both when no settings are given and when the settings hold no
// DateFormat.
std::string DateFormat(const HistoriaCalcContext& c)
{
    return c.Formats ? c.Formats->ReadAsString("Display", "DateFormat", LocaleDateFormat()) : LocaleDateFormat();
}

// Key columns of the surgical team. Appending "_NazwImie" gives the field that receives the name,
// so this list has to stay in step with the names in TeamFields.
const char* const kTeam[] = {"ZO_ASYSTA1", "ZO_ASYSTA2", "ZO_PIELEGNIARKA", "ZO_PIELEGNIARKA1", "ZO_PIELEGNIARKAA",
                             "ZO_ANESTEZJOLOG"};

// Fills the patient's fields from a single row. CanCalculate is asked about OpisPacjenta, a name
// that the dependency lines tie to PACJENT and that stands for the whole group set here. Without a
// patient key, or when the row is not found, the fields keep what they had.
void Patient(TQelFields& f, const HistoriaCalcContext& c)
{
    const std::int64_t pacjent = f.IntOf("PACJENT");
    if (pacjent <= 0 || !f.CanCalculate("OpisPacjenta"))
        return;
    if (!OpenRow(c, "SELECT * FROM PACJENCI WHERE KLUCZ = ?", {Variant(pacjent)}))
        return;
    // The row's values go into the record first. The three texts below are composed from the
    // record alone, which is why the query can be closed before them.
    WypelnijPolaObliczane(*c.Query, f);
    c.Query->Close();
    Set(f, "NazwImie", NazwiskoImieZPol(f));
    Set(f, "Adres", AdresZPol(f));
    Set(f, "NazwImieAdres", NazwiskoImieAdresZPol(f));
}

// Tells whether the same patient, unit and stay have a drug entry with a higher key. "Later" goes
// by KLUCZ and not by date: for entry 100, a drug entry 120 of that stay gives true, while 90 does
// not count.
void LaterDrugs(TQelFields& f, const HistoriaCalcContext& c)
{
    TQelField* pole = f.FindField("SaPozniejszeLeki");
    if (!pole)
        return;
    const bool found = OpenRow(c,
                               "SELECT FIRST 1 KLUCZ FROM HISTORIA WHERE RODZAJ = ? AND KLUCZ > ? AND PACJENT = ? "
                               "AND ZAKLAD = ? AND POBYT = ?",
                               {Variant("L"), Variant(f.IntOf("KLUCZ")), Variant(f.IntOf("PACJENT")),
                                Variant(f.IntOf("ZAKLAD")), Variant(f.IntOf("POBYT"))});
    // When nothing was found, OpenRow has already closed the query.
    if (found)
        c.Query->Close();
    pole->SetAsBoolean(found);
}

// Must run before Pharmacy, which falls back to the NazwaZakladu set here.
void Unit(TQelFields& f, const HistoriaCalcContext& c)
{
    const std::int64_t zaklad = f.IntOf("ZAKLAD");
    if (zaklad <= 0 || !f.CanCalculate("NazwaZakladu"))
        return;
    if (!OpenRow(c, "SELECT NAZWA, GRUPA FROM ZAKLADY WHERE KLUCZ = ?", {Variant(zaklad)}))
        return;
    Set(f, "NazwaZakladu", Text(*c.Query, "NAZWA"));
    Set(f, "GrupaZakladu", Text(*c.Query, "GRUPA"));
    c.Query->Close();
}

// The unit's name is the starting value and is replaced only when the entry names a pharmacy whose
// row exists. An entry with APTECZKA 0, or with a key that finds nothing, therefore shows the name
// of its own unit.
void Pharmacy(TQelFields& f, const HistoriaCalcContext& c)
{
    if (!f.CanCalculate("NazwaApteczki"))
        return;
    const std::int64_t apteczka = f.IntOf("APTECZKA");
    std::string nazwa = Txt(f, "NazwaZakladu");
    if (apteczka > 0 && OpenRow(c, "SELECT NAZWA FROM ZAKLADY WHERE KLUCZ = ?", {Variant(apteczka)})) {
        nazwa = Text(*c.Query, "NAZWA");
        c.Query->Close();
    }
    Set(f, "NazwaApteczki", nazwa);
}

// One query serves all the person's fields, under the single CanCalculate name OpisOsoby. An entry
// without a person leaves them untouched.
void Person(TQelFields& f, const HistoriaCalcContext& c)
{
    const std::int64_t osoba = f.IntOf("OSOBA");
    if (osoba <= 0 || !f.CanCalculate("OpisOsoby"))
        return;
    if (!OpenRow(c, "SELECT NAZWISKO, IMIE, PESEL, SYMBOL, SPEC1, SPEC2, GRUPASPEC, SPECJALNOSC FROM OSOBY "
                    "WHERE KLUCZ = ?",
                 {Variant(osoba)}))
        return;
    TQelClientDataSet& q = *c.Query;
    Set(f, "OSOBYNAZWISKO", Text(q, "NAZWISKO"));
    Set(f, "OSOBYIMIE", Text(q, "IMIE"));
    Set(f, "OSOBYPESEL", Text(q, "PESEL"));
    Set(f, "OSOBYSYMBOL", Text(q, "SYMBOL"));
    Set(f, "OsobyNazwImie", Text(q, "NAZWISKO") + " " + Text(q, "IMIE"));
    // The speciality is worked out from the open row and the dictionaries in Params, so SPEC1,
    // SPEC2, GRUPASPEC and SPECJALNOSC must stay in the select and the query must not be closed
    // earlier.
    Set(f, "OsobySpecjalnosc", OpisSpecjalnosciLekarza(q, c.Params));
    q.Close();
}

// An entry with a procedure takes its description and codes from PROCEDURY. TYPPROCEDURY set here
// is read again by WyliczPolaHistorii for OpisTypu, so this has to come before it.
void Procedure(TQelFields& f, const HistoriaCalcContext& c)
{
    if (!f.CanCalculate("OpisProcedury"))
        return;
    const std::int64_t procedura = f.IntOf("PROCEDURA");
    // Without a procedure the description is the dictionary name of the entry's kind, and no query
    // is run. The other procedure fields are not touched.
    if (procedura <= 0) {
        Set(f, "OpisProcedury", OpisKoduHistorii("RodzajeHistorii", Txt(f, "RODZAJ")));
        return;
    }
    if (!OpenRow(c, "SELECT TYP, SYMBOL, MKPM, MKPM_NFZ, NAZWA, STARA_NAZWA, NFZ, ZESTAW, GLOWNA FROM PROCEDURY "
                    "WHERE KLUCZ = ?",
                 {Variant(procedura)}))
        return;
    TQelClientDataSet& q = *c.Query;
    Set(f, "TYPPROCEDURY", Text(q, "TYP"));
    Set(f, "SYMBOLPROCEDURY", Text(q, "SYMBOL"));
    Set(f, "MKPM", Text(q, "MKPM"));
    Set(f, "MKPM_NFZ", Text(q, "MKPM_NFZ"));
    Set(f, "NAZWAPROCEDURY", Text(q, "NAZWA"));
    Set(f, "STARANAZWAPROCEDURY", Text(q, "STARA_NAZWA"));
    Set(f, "ProceduraDoNFZ", Text(q, "NFZ"));
    Set(f, "ZestawProcedury", Text(q, "ZESTAW"));
    Set(f, "GlownaProc", Text(q, "GLOWNA"));
    Set(f, "OpisProcedury", Text(q, "NAZWA"));
    q.Close();
}

// Builds one line from the order's date and whichever of firm, person and unit are present. The
// outer joins keep the order's row when some of them are missing.
void Order(TQelFields& f, const HistoriaCalcContext& c)
{
    const std::int64_t zlecenie = f.IntOf("ZLECENIE");
    if (zlecenie <= 0 || !f.CanCalculate("OpisZlecenia"))
        return;
    if (!OpenRow(c, "SELECT ZL.DATA, ZL.TYP, ZL.PODTYP, ZL.ZLC_ZAKLAD, F.NAZWA AS NAZWAFIRMY, "
                    "Z.NAZWA AS NAZWAZAKLADU, O.NAZWISKO, O.IMIE FROM ZLECENIA ZL "
                    "LEFT JOIN FIRMY F ON F.KLUCZ = ZL.ZLC_FIRMA LEFT JOIN ZAKLADY Z ON Z.KLUCZ = ZL.ZLC_ZAKLAD "
                    "LEFT JOIN OSOBY O ON O.KLUCZ = ZL.ZLC_OSOBA WHERE ZL.KLUCZ = ?",
                 {Variant(zlecenie)}))
        return;
    TQelClientDataSet& q = *c.Query;
    DataSetField& data = q.FieldByName("DATA");
    std::string opis = "Z dnia " + (data.IsNull() ? std::string() : FormatDateTime(DateFormat(c), data.AsDateTime()));
    // Trimming turns a missing person into empty text; the joining blank alone would pass the
    // check below and add an empty part.
    const std::string osoba = Trim(Text(q, "NAZWISKO") + " " + Text(q, "IMIE"));
    // The parts follow in a fixed order, each with its own leading comma, so a missing one leaves
    // no gap: without a firm the text reads "Z dnia <date>, <person>, <unit>".
    for (const std::string& part : {Text(q, "NAZWAFIRMY"), osoba, Text(q, "NAZWAZAKLADU")})
        if (!part.empty())
            opis += ", " + part;
    Set(f, "OpisZlecenia", opis);
    // Passed on as a variant, without a detour through an integer that would turn a null unit into
    // a number.
    if (TQelField* z = f.FindField("Zlc_zaklad"))
        z->SetAsVariant(q.FieldByName("ZLC_ZAKLAD").Value());
    Set(f, "ZL_Typ", Text(q, "TYP"));
    if (TQelField* p = f.FindField("ZL_PodTyp"))
        p->SetAsVariant(q.FieldByName("PODTYP").Value());
    q.Close();
}

// Describes the visit of another stay under which the entry is settled. The visit is found by
// stay, unit and visit number together.
void Attachment(TQelFields& f, const HistoriaCalcContext& c)
{
    if (!f.CanCalculate("OpisDolaczeniaDoInnegoPobytu"))
        return;
    std::string opis;
    if (OpenRow(c, "SELECT FIRST 1 RP.PRZ_DATA, Z.NAZWA FROM JGP_AOS_OBCE_PROCEDURY J "
                   "JOIN RUCHPRZYCHODNI RP ON RP.POBYT = J.POBYT AND RP.ZAKLAD = J.ZAKLAD AND RP.WIZYTA = J.WIZYTA "
                   "LEFT JOIN ZAKLADY Z ON Z.KLUCZ = J.ZAKLAD WHERE J.HISTORIA = ?",
                {Variant(f.IntOf("KLUCZ"))})) {
        DataSetField& data = c.Query->FieldByName("PRZ_DATA");
        opis = "Rozliczone " + (data.IsNull() ? std::string() : FormatDateTime(DateFormat(c), data.AsDateTime())) +
               " : " + Text(*c.Query, "NAZWA");
        c.Query->Close();
    }
    // Set also when no row was found, so an entry that is no longer attached loses its old text.
    Set(f, "OpisDolaczeniaDoInnegoPobytu", opis);
}

// Counted by hand because PodpisProcedury gets the query directly and does not pass through
// OpenRow. There is no CanCalculate check here, so the signature is read each time this is called.
void Signature(TQelFields& f, const HistoriaCalcContext& c)
{
    if (c.LookUps)
        ++*c.LookUps;
    const PodpisWpisu podpis = PodpisProcedury(*c.Query, f.IntOf("PACJENT"), f.IntOf("POBYT"), f.IntOf("KLUCZ"));
    if (TQelField* p = f.FindField("JestPodpis"))
        p->SetAsBoolean(podpis.JestPodpis());
    if (TQelField* p = f.FindField("ZmianyPoPodpisie"))
        p->SetAsBoolean(podpis.ZmianyPoPodpisie());
    Set(f, "OpisPodpisu", podpis.JestPodpis() ? "PODPISANE" : "");
    Set(f, "OpisPodpisuProcedury", podpis.Opis(DateFormat(c)));
}

// The fever chart kept in the memo DANE; a value that does not parse reads
// as 0 and so leaves its field empty.
void FeverChart(TQelFields& f)
{
    // The memo is parsed once, and all values below come from its section KartaGoraczkowa. This
    // needs no query.
    const TQelParamList dane(Txt(f, "DANE"));
    const char* s = "KartaGoraczkowa";
    // Stores a value above zero and clears the field otherwise, so a reading removed from the memo
    // does not linger in the record. With whole set, the fraction is cut off: 72.9 is stored as
    // 72.
    auto positive = [&](const char* field, double value, bool whole) {
        if (TQelField* p = f.FindField(field)) {
            if (value > 0) {
                if (whole)
                    p->SetAsInteger(static_cast<std::int64_t>(value));
                else
                    p->SetAsFloat(value);
            } else {
                p->Clear();
            }
        }
    };
    positive("CieplotaCiala", dane.ReadAsFloat(s, "CieplotaCiala", 0), false);
    positive("CiezarCiala", dane.ReadAsFloat(s, "CiezarCiala", 0), false);
    positive("Tetno", dane.ReadAsFloat(s, "Tetno", 0), true);
    const int skurczowe = dane.ReadAsInteger(s, "Cisnienie1", 0);
    const int rozkurczowe = dane.ReadAsInteger(s, "Cisnienie2", 0);
    // Both readings are needed: 120 and 80 give "120/80", while 120 with no second value gives
    // empty text.
    Set(f, "Cisnienie",
        skurczowe > 0 && rozkurczowe > 0 ? std::to_string(skurczowe) + "/" + std::to_string(rozkurczowe) : "");
    // The memo keeps the code of the diet; the field shows its name from the dictionary.
    Set(f, "Dieta", OpisKoduHistorii("RodzajeDiet", Trim(dane.ReadAsString(s, "Dieta", ""))));
    Set(f, "OpisDiety", Trim(dane.ReadAsString(s, "OpisDiety", "")));
    Set(f, "Stolec", Trim(dane.ReadAsString(s, "Stolec", "")));
}

// Shared by the entries and the list, because WyliczPolaZespoluOperacyjnego fills the same fields
// in both. The names are string literals, which matters since PoleWyliczane keeps only the
// pointer.
std::vector<PoleWyliczane> TeamFields()
{
    std::vector<PoleWyliczane> pola;
    static const char* const names[] = {"ZO_ASYSTA1_NazwImie",       "ZO_ASYSTA2_NazwImie",
                                        "ZO_PIELEGNIARKA_NazwImie",  "ZO_PIELEGNIARKA1_NazwImie",
                                        "ZO_PIELEGNIARKAA_NazwImie", "ZO_ANESTEZJOLOG_NazwImie"};
    for (const char* n : names)
        pola.push_back({n, 'S', 70});
    for (const char* n : {"OpisChZas1", "OpisChZas2", "OpisChZas3"})
        pola.push_back({n, 'S', 200});
    return pola;
}

} // namespace

// Built once on the first call and returned by reference afterwards. The width is given for text
// fields; the other types carry 0.
const std::vector<PoleWyliczane>& PolaWyliczaneHistorii()
{
    static const std::vector<PoleWyliczane> pola = [] {
        std::vector<PoleWyliczane> p = {
            {"NAZWISKO", 'S', 50},        {"IMIE", 'S', 20},
            {"PESEL", 'S', 11},           {"ADRMIEJSCOWOSC", 'S', 40},
            {"ADRULICA", 'S', 50},        {"ADRDOM", 'S', 10},
            {"ADRLOKAL", 'S', 5},         {"NazwImie", 'S', 50},
            {"Adres", 'S', 100},          {"NazwImieAdres", 'S', 150},
            {"NazwaZakladu", 'S', 100},   {"GrupaZakladu", 'S', 1},
            {"NazwaApteczki", 'S', 60},   {"OSOBYNAZWISKO", 'S', 50},
            {"OSOBYIMIE", 'S', 20},       {"OSOBYPESEL", 'S', 11},
            {"OSOBYSYMBOL", 'S', 15},     {"OsobyNazwImie", 'S', 70},
            {"OsobySpecjalnosc", 'S', 100}, {"TYPPROCEDURY", 'S', 1},
            {"SYMBOLPROCEDURY", 'S', 15}, {"MKPM", 'S', 15},
            {"MKPM_NFZ", 'S', 15},        {"NAZWAPROCEDURY", 'S', 250},
            {"STARANAZWAPROCEDURY", 'S', 250}, {"ProceduraDoNFZ", 'S', 1},
            {"ZestawProcedury", 'S', 10}, {"GlownaProc", 'S', 1},
            {"OpisProcedury", 'S', 250},  {"OpisTypu", 'S', 25},
            {"OpisZlecenia", 'S', 100},   {"Zlc_zaklad", 'I', 0},
            {"ZL_Typ", 'S', 1},           {"ZL_PodTyp", 'I', 0},
            {"OpisDolaczeniaDoInnegoPobytu", 'S', 100}, {"JestPodpis", 'B', 0},
            {"OpisPodpisu", 'S', 10},     {"ZmianyPoPodpisie", 'B', 0},
            {"OpisPodpisuProcedury", 'S', 100}, {"SaPozniejszeLeki", 'B', 0},
            {"Zalaczniki", 'S', 25},      {"OpisAnulowania", 'S', 10},
            {"CieplotaCiala", 'F', 0},    {"CiezarCiala", 'F', 0},
            {"Tetno", 'I', 0},            {"Cisnienie", 'S', 15},
            {"Dieta", 'S', 50},           {"OpisDiety", 'S', 150},
            {"Stolec", 'S', 150},         {"Puste", 'S', 1},
        };
        const auto team = TeamFields();
        p.insert(p.end(), team.begin(), team.end());
        return p;
    }();
    return pola;
}

// Short next to the entry's list, because the joined statement already delivers the patient, unit,
// person and procedure columns. Only composed texts and the team are left to calculate.
const std::vector<PoleWyliczane>& PolaWyliczaneWykazuHistorii()
{
    static const std::vector<PoleWyliczane> pola = [] {
        std::vector<PoleWyliczane> p = {{"OpisTypuRodzaju", 'S', 30}, {"NazwImie", 'S', 50},
                                        {"Adres", 'S', 100},          {"NazwImieAdres", 'S', 150},
                                        {"OsobyNazwiskoImie", 'S', 80}, {"OsobySpecjalnosc", 'S', 100}};
        const auto team = TeamFields();
        p.insert(p.end(), team.begin(), team.end());
        return p;
    }();
    return pola;
}

// Each line reads "calculated=source;source". Some names on the left, such as OpisPacjenta and
// OpisOsoby, are not fields of PolaWyliczaneHistorii; they are the group names that the look-ups
// pass to CanCalculate, so both places must use the same spelling.
const std::vector<std::string>& ZaleznosciPolHistorii()
{
    // The pharmacy name falls back to the unit's, so it follows both.
    static const std::vector<std::string> lines = {
        "OpisPacjenta=PACJENT",
        "NazwaZakladu=ZAKLAD",
        "OpisProcedury=PROCEDURA;RODZAJ",
        "OpisOsoby=OSOBA",
        "OsobyNazwImie=OSOBA",
        "OpisZlecenia=ZLECENIE",
        "OpisDolaczeniaDoInnegoPobytu=KLUCZ",
        "Zalaczniki=GRAFIKA",
        "ZO_ASYSTA1_NazwImie=ZO_ASYSTA1",
        "ZO_ASYSTA2_NazwImie=ZO_ASYSTA2",
        "ZO_PIELEGNIARKA_NazwImie=ZO_PIELEGNIARKA",
        "ZO_PIELEGNIARKAA_NazwImie=ZO_PIELEGNIARKAA",
        "ZO_ANESTEZJOLOG_NazwImie=ZO_ANESTEZJOLOG",
        "OpisChZas1=ZO_CHOROBAZAS1",
        "OpisChZas2=ZO_CHOROBAZAS2",
        "OpisChZas3=ZO_CHOROBAZAS3",
        "NazwaApteczki=APTECZKA;ZAKLAD",
    };
    return lines;
}

// The sources here are columns of the joined row itself and not keys, as nothing has to be looked
// up for these texts.
const std::vector<std::string>& ZaleznosciPolWykazuHistorii()
{
    static const std::vector<std::string> lines = {
        "OpisTypuRodzaju=TYPPROCEDURY;RODZAJ",
        "OsobyNazwiskoImie=OSOBYNAZWISKO;OSOBYIMIE",
        "NazwImie=NAZWISKO;IMIE",
        "Adres=ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL",
        "NazwImieAdres=NAZWISKO;IMIE;ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL",
    };
    return lines;
}

// Fills the names of the team and the descriptions of up to three accompanying diseases. Each role
// stands by itself, so a missing person or field skips to the next one instead of ending the
// routine.
void WyliczPolaZespoluOperacyjnego(TQelFields& f, const HistoriaCalcContext& c)
{
    for (const char* pole : kTeam) {
        const std::string nazwa = std::string(pole) + "_NazwImie";
        const std::int64_t osoba = f.IntOf(pole);
        // The field's presence is checked before CanCalculate is asked about it, as a record set
        // need not carry the team fields.
        if (osoba <= 0 || !f.FindField(nazwa) || !f.CanCalculate(nazwa))
            continue;
        if (!OpenRow(c, "SELECT NAZWISKO, IMIE FROM OSOBY WHERE KLUCZ = ?", {Variant(osoba)}))
            continue;
        Set(f, nazwa.c_str(), Text(*c.Query, "NAZWISKO") + " " + Text(*c.Query, "IMIE"));
        c.Query->Close();
    }
    // The number links source and target: ZO_CHOROBAZAS2 is described in OpisChZas2. An empty code
    // runs no query and leaves the description as it was.
    for (int i = 1; i <= 3; ++i) {
        const std::string opis = "OpisChZas" + std::to_string(i);
        if (f.FindField(opis) && f.CanCalculate(opis) && !Txt(f, "ZO_CHOROBAZAS" + std::to_string(i)).empty()) {
            if (c.LookUps)
                ++*c.LookUps;
            WyliczOpisICD10(*c.Query, f, "ZO_CHOROBAZAS" + std::to_string(i), opis);
        }
    }
}

// Calculates one entry. The order matters in two places: Unit precedes Pharmacy, and Procedure
// precedes OpisTypu. In the mobile state the unit, procedure and signature are still looked up,
// while the patient, person, team, order and fever chart are left out.
void WyliczPolaHistorii(TQelFields& f, const HistoriaCalcContext& c)
{
    if (c.ImportZZewnatrz)
        return;
    const bool mobile = StateKey(f, "CALCULATE", "MOBILE");
    const bool farmakoterapia = StateKey(f, "STAN", "FARMAKOTERAPIA");
    // In the state BADANIE all the look-ups are skipped. What follows this block is worked out
    // from the record's own fields.
    if (!StateKey(f, "STAN", "BADANIE")) {
        if (!mobile && !farmakoterapia)
            Patient(f, c);
        // Asked only in the drug therapy state and only for drug entries, since it costs a query
        // for each record.
        if (!mobile && farmakoterapia && Txt(f, "RODZAJ") == "L")
            LaterDrugs(f, c);
        Unit(f, c);
        if (!mobile)
            Pharmacy(f, c);
        if (!mobile)
            Person(f, c);
        if (!mobile)
            WyliczPolaZespoluOperacyjnego(f, c);
        Procedure(f, c);
        if (!mobile)
            Order(f, c);
        if (!mobile && !farmakoterapia)
            Attachment(f, c);
        Signature(f, c);
        // Without a procedure the entry's own TYP counts, otherwise the type that Procedure has
        // just put into TYPPROCEDURY.
        Set(f, "OpisTypu", f.IntOf("PROCEDURA") < 1 ? OpisKoduHistorii("TypyProcedur", Txt(f, "TYP"))
                                                     : OpisKoduHistorii("TypyProcedur", Txt(f, "TYPPROCEDURY")));
    }
    if (f.FindField("Zalaczniki") && f.CanCalculate("Zalaczniki"))
        Set(f, "Zalaczniki", f.IntOf("GRAFIKA") < 1 ? "" : "Są załączniki");
    // Anything but "T" clears the text, so withdrawing a cancellation also removes the word.
    Set(f, "OpisAnulowania", Txt(f, "ANULOWANO") == "T" ? "Anulowano" : "");
    if (!mobile)
        FeverChart(f);
}

// The list's rows arrive with their joined columns, so the texts are composed without queries,
// except for the team of an operation.
void WyliczPolaWykazuHistorii(TQelFields& f, const HistoriaCalcContext& c)
{
    if (f.CanCalculate("OpisTypuRodzaju")) {
        const std::string typ = Txt(f, "TYPPROCEDURY");
        // The procedure's type takes precedence; the entry's kind is named only when the type is
        // empty.
        Set(f, "OpisTypuRodzaju", !typ.empty() ? OpisKoduHistorii("TypyProcedur", typ)
                                                : OpisKoduHistorii("RodzajeHistorii", Txt(f, "RODZAJ")));
    }
    if (f.CanCalculate("NazwImie"))
        Set(f, "NazwImie", NazwiskoImieZPol(f));
    if (f.CanCalculate("Adres"))
        Set(f, "Adres", AdresZPol(f));
    if (f.CanCalculate("NazwImieAdres"))
        Set(f, "NazwImieAdres", NazwiskoImieAdresZPol(f));
    if (f.CanCalculate("OsobyNazwiskoImie"))
        Set(f, "OsobyNazwiskoImie", Txt(f, "OSOBYNAZWISKO") + " " + Txt(f, "OSOBYIMIE"));
    Set(f, "OsobySpecjalnosc", OpisSpecjalnosciZPol(f, c.Params));
    // Limits the team look-ups, up to nine a row, to procedures of type "O".
    if (Txt(f, "TYPPROCEDURY") == "O")
        WyliczPolaZespoluOperacyjnego(f, c);
}

} // namespace qel
