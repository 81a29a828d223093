/*
 * Opens, edits, numbers, saves and deletes one accounting document at a time: its header, its
 * lines and the VAT register bound to it. SetKluczDokumentu loads or creates the document, so the
 * yearly data, month and definition have to be set before it. Field-change handlers then keep
 * payment dates and VAT period in step, and the header's BeforePost handler checks the record and
 * draws its number. DokumentyZapisz asks its questions first and then writes header and register
 * in one transaction; klucz_, opis_ and daty_ carry the state between these steps. The rest lists
 * settlement balances and copies them into an in-memory table where amounts are entered and
 * totalled.
 */
#include "dDokumentyKsiegowe.h"

#include "PolaWykazowKsiegowych.h"

#include "PolaDokumentowKsiegowych.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelNiedostepne.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelPolaRekordu.h"
#include "QelSalda.h"
#include "QelSessions.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "RoczneDaneFinansowe.h"
#include "dSystem.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <stdexcept>

namespace qel {

namespace K = KomunikatyDokumentow;

namespace {

// The providers, in the order the module makes them.
enum Dostawca {
    // Otworz uses these values as indexes into providers_, so each one needs an element there.
    pDokumentyKsiegowe,
    pPozDokumentowKsiegowych,
    pWykazDokumentow,
    pWykazKsiegowan,
    pWykazSald,
    pWykazPozycjiSald,
    pWykazObrotow,
    pDokumentyKasyBanku,
    pPrzelewy,
    pPozycjePrzelewow,
};

// The database sorts and compares the numbers as text, so they have to share one width: padded, 9
// comes before 10, while unpadded it would come after it.
constexpr std::size_t kSzerokoscNumeru = 15;

// The types whose documents are numbered and put through the date tests.
bool TypZDatami(const std::string& typ)
{
    // The length test is needed because find also matches an empty text, at position 0, and a run
    // of neighbouring letters such as "RP".
    return typ.size() == 1 && std::string("RPLVKBFZT").find(typ) != std::string::npos;
}

// The trimmed number right-aligned in 15 characters (a longer one keeps its
// last 15).
std::string NumerDoZapisu(const std::string& numer)
{
    // A text of exactly 15 characters comes back unchanged; one of 17 loses its first two.
    if (numer.size() >= kSzerokoscNumeru)
        return numer.substr(numer.size() - kSzerokoscNumeru);
    // For example, "12" becomes 13 blanks followed by "12".
    return std::string(kSzerokoscNumeru - numer.size(), ' ') + numer;
}

// A positive whole number, else 0.
std::int64_t LiczbaNumeru(const std::string& tekst)
{
    // Padding does not matter here: 13 blanks and "12" give 12. A number with other characters in
    // it, such as "12/A", gives 0, and callers take that as not numeric.
    const std::string t = Trim(tekst);
    // Eighteen digits always fit into 64 bits, so stoll cannot overflow below and a caller can
    // still add 1 to the result.
    if (t.empty() || t.size() > 18)
        return 0;
    // A sign is refused like a letter, so "-5" gives 0 and the result is never negative.
    for (char c : t)
        if (c < '0' || c > '9')
            return 0;
    return std::stoll(t);
}

// An empty date field reads as 0, and the callers use 0 throughout as the mark for "no date".
TDateTime Data(TQelClientDataSet& ds, const char* pole)
{
    const DataSetField& f = ds.FieldByName(pole);
    return f.IsNull() ? 0 : f.AsDateTime();
}

int RokDaty(TDateTime d)
{
    int r = 0, m = 0, dz = 0;
    DecodeDate(d, r, m, dz);
    return r;
}

int MiesiacDaty(TDateTime d)
{
    int r = 0, m = 0, dz = 0;
    DecodeDate(d, r, m, dz);
    return m;
}

Variant Tekst(const std::string& s) { return Variant(s); }

} // namespace

TdmDokumentyKsiegowe::TdmDokumentyKsiegowe(TdmSystem& system, KontekstDokumentowKsiegowych kontekst)
    : system_(system), kontekst_(std::move(kontekst))
{
    // The loop below reads as many elements as providers_ has, so the call has to return at least
    // that number.
    const std::vector<TQelSqlProvider*> p = system_.NewProviders(static_cast<int>(providers_.size()));
    for (std::size_t i = 0; i < providers_.size(); ++i)
        providers_[i] = p[i];
    // query_ runs the module's own statements and calcQuery_ serves the calculated fields. Being
    // separate, a recalculation in the middle of a walk through query_ does not disturb that walk.
    query_.SetProvider(&system_.GeneralProvider());
    calcQuery_.SetProvider(&system_.GeneralProvider());
    // The header's calculated fields use this context, which has no parameter list. It is made
    // before kontekstWykazow_, which takes over its date format, with the fallback to dd.mm.yyyy
    // already applied.
    kontekstPol_ = std::make_unique<TKontekstPol>(calcQuery_, nullptr,
                                                  kontekst_.DateFormat.empty() ? "dd.mm.yyyy" : kontekst_.DateFormat);
    kontekstWykazow_ = std::make_unique<TKontekstPol>(calcQuery_, kontekst_.Parametry, kontekstPol_->DateFormat);
    struct Zbior {
        TQelClientDataSet* ds;
        const char* nazwa;
        const char* tabela;
    };
    // The five lists get an empty table name; WykazSald, for one, is a grouped join with no single
    // table behind it. The documents, lines, cash entries and transfers name the table they belong
    // to.
    for (const Zbior& z : {Zbior{&DokumentyKsiegowe, "DokumentyKsiegowe", "DokumentyKsiegowe"},
                           Zbior{&PozDokumentowKsiegowych, "PozDokumentowKsiegowych", "PozDokumentowKsiegowych"},
                           Zbior{&DokumentyKasyBanku, "DokumentyKasyBanku", "DokumentyKasyBanku"},
                           Zbior{&Przelewy, "Przelewy", "Przelewy"},
                           Zbior{&PozycjePrzelewow, "PozycjePrzelewow", "PozycjePrzelewow"},
                           Zbior{&WykazDokumentow, "WykazDokumentow", ""}, Zbior{&WykazKsiegowan, "WykazKsiegowan", ""},
                           Zbior{&WykazSald, "WykazSald", ""}, Zbior{&WykazPozycjiSald, "WykazPozycjiSald", ""},
                           Zbior{&WykazObrotow, "WykazObrotow", ""}}) {
        z.ds->Name = z.nazwa;
        z.ds->TableName = z.tabela;
        z.ds->QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    }
    DokumentyKsiegowe.SaveUserDataOnChanges = true;
    // The header's shown values, each recomputed when a field it stands on
    // changes.
    for (const auto& [pole, typ, rozmiar] : std::vector<std::tuple<const char*, TFieldType, int>>{
             {"OpisDokumentu", TFieldType::ftString, 40},    {"OpisKorekty", TFieldType::ftString, 80},
             {"KorektaZwykla", TFieldType::ftBoolean, 0},    {"KorektaVAT", TFieldType::ftBoolean, 0},
             {"OpisSeriiKorekt", TFieldType::ftString, 500}, {"OpisFirmy", TFieldType::ftString, 100},
             {"OpisOsoby", TFieldType::ftString, 100},       {"OpisZakladu", TFieldType::ftString, 100},
             {"OpisKontrahenta", TFieldType::ftString, 100}, {"OpisFirmyPacZakladu", TFieldType::ftString, 150},
             {"OpisUmowyNFZ", TFieldType::ftString, 50},     {"OpisUmowyNFZPierwotnej", TFieldType::ftString, 50},
             {"OpisOddzialuNFZ", TFieldType::ftString, 50},  {"OpisTypuRachunkuNFZ", TFieldType::ftString, 150},
             {"NiezgodnoscStron", TFieldType::ftString, 1},  {"SaldoWn", TFieldType::ftFloat, 0},
             {"SaldoMa", TFieldType::ftFloat, 0},            {"OpisSalda", TFieldType::ftString, 30},
             {"ZaliczkaNetto", TFieldType::ftFloat, 0},      {"ZaliczkaVat", TFieldType::ftFloat, 0},
             {"ZaliczkaBrutto", TFieldType::ftFloat, 0},     {"BZ", TFieldType::ftFloat, 0},
             {"PoprzednieBZ", TFieldType::ftFloat, 0},       {"BladBO", TFieldType::ftString, 1},
             {"BZ_VAT", TFieldType::ftFloat, 0},             {"PoprzednieBZ_VAT", TFieldType::ftFloat, 0},
             {"BladBO_VAT", TFieldType::ftString, 1},        {"BO_netto", TFieldType::ftFloat, 0},
             {"BZ_netto", TFieldType::ftFloat, 0}})
        DokumentyKsiegowe.AddField(pole, typ, rozmiar, TFieldKind::fkCalculated);
    // Each entry names a calculated field and, after the equals sign, the fields it stands on: a
    // change of Firma touches OpisFirmy and OpisKontrahenta. When a calculation starts to read
    // another header field, that field has to be added to its entry.
    DokumentyKsiegowe.SetQelCalcDependency(
        {"OpisDokumentu=Rok;Miesiac;Nr_dokum;Definicja;Typ;Typ_dokum;Zaklad;Oryginal;VatKorekta", "OpisKorekty=Klucz",
         "OpisSeriiKorekt=VATOrygKlucz", "OpisFirmy=Firma", "OpisOsoby=Pacjent", "OpisZakladu=Zaklad",
         "OpisKontrahenta=Firma;Pacjent", "OpisUmowyNFZ=Umowa_NFZ", "OpisOddzialuNFZ=Oddzial_NFZ",
         "OpisTypuRachunkuNFZ=Typ_rach_NFZ", "PoprzednieBZ=definicja;data_wyst"});
    // opis_ is read at the moment of calculation, so a definition set later is used without
    // attaching the handler again. It may be null here.
    DokumentyKsiegowe.OnCalcFields = [this](TQelFields& pola) {
        ObliczPolaDokumentowKsiegowych(pola, *kontekstPol_, opis_);
    };
    DokumentyKsiegoweMemo.Name = "DokumentyKsiegoweMemo";
    // Each entry gives a name, a type, a size, and the section and key inside the memo. The
    // handlers in PodlaczPola read and write "VAT"/"KlasJPK" and "Uwagi"/"Uwagi" directly, so
    // those sections and keys have to stay the same in both places.
    DokumentyKsiegoweMemo.QelMemoStructure = {
        "Uwagi;U;0;Uwagi;Uwagi",          "TypPlatnosci;C;1;Ogolne;TypPlatnosci", "Bonifikata;N;0;Ogolne;Bonifikata",
        "RodzajeCen;C;3;Ogolne;RodzajeCen", "KlasGTU;C;100;VAT;KlasGTU",           "KlasJPK;C;100;VAT;KlasJPK",
        "KlasExport;C;5;VAT;KlasExport",  "TypDokum;C;10;VAT;TypDokum",           "KorPdstOpod;B;0;VAT;KorPdstOpod"};
    DokumentyKsiegoweMemo.QelCreateRecordFields();
    // The memo fields have no columns of their own: they are parts of the header's DANE field.
    DokumentyKsiegoweMemo.SetDataSource(&DokumentyKsiegowe);
    DokumentyKsiegoweMemo.SetDataField("DANE");
    // The number keeps its leading blanks: the text order of a series is
    // its numeric order.
    DokumentyKsiegowe.DisableStringTrim = true;
    DokumentyKsiegowe.BeforeEdit = [this](TQelClientDataSet&) { PrzedEdycja(); };
    // The checks hang on the dataset's event, so a Post made anywhere runs them, not only the one
    // in DokumentyZapisz.
    DokumentyKsiegowe.BeforePost = [this](TQelClientDataSet&) { PrzedZapisem(); };
    DokumentyKsiegowe.AfterPost = [this](TQelClientDataSet&) { PoZapisie(); };
    // A new record does not pass through PrzedEdycja, which otherwise remembers the VAT-cost
    // percent, so the remembered value is reset here and a percent from the previous document is
    // not compared with this one.
    DokumentyKsiegowe.AfterInsert = [this](TQelClientDataSet& ds) {
        ds.FieldByName("WINIEN").SetAsFloat(0);
        ds.FieldByName("MA").SetAsFloat(0);
        vatKosztowy_ = 0;
    };
    // This runs after each opening, so the change handlers are attached again whenever Otworz
    // reopens the header.
    DokumentyKsiegowe.AfterOpen = [this](TQelClientDataSet& ds) {
        UstawFormatDaty(ds, kontekst_.DateFormat);
        PodlaczPola();
    };
    // Without the Administrator callback the user counts as an ordinary one, while without the
    // Prawo callback the main entity stays visible. The balance list later uses both answers as
    // they were read here.
    sysdba_ = kontekst_.Administrator && kontekst_.Administrator();
    glownyPodmiot_ = !kontekst_.Prawo || kontekst_.Prawo("CZYNSZE", "GLOWNYPODMIOT", "YES", true);
    UstawDatyDomyslne();
    UstawTabeleStawek();
    UstawPolaRejestru();
    UstawSaldaDoRozliczenia();
    UstawWykazy();
    PodlaczPozycje();
    PodlaczKaseBank();
    PodlaczPrzelewy();
    rejestry_ = std::make_unique<TdmRejestryVAT>(
        system_, kontekst_.DateFormat.empty() ? "dd.mm.yyyy" : kontekst_.DateFormat, kontekst_.Parametry);
    // The register gets the entity known at this moment; SetRoczneDaneFinansowe passes it again
    // when the yearly data bring another.
    rejestry_->SetDmDokumentyKsiegowe(this, podmiot_);
    rejestry_->OpenWithCondition = kontekst_.OpenWithCondition;
    PodlaczRejestr();
}

// The register is saved after the header in the save's transaction, with the
// header's VAT period and registration date; it is cancelled and closed with
// the header.
void TdmDokumentyKsiegowe::PodlaczRejestr()
{
    // The VAT period comes from the header fields and not from rok_ and miesiac_, because the two
    // can differ: a March document may be settled in April (see OkresVatOdDat).
    ZapiszRejestr = [this] {
        TQelClientDataSet& h = DokumentyKsiegowe;
        if (!Biezacy(h))
            return;
        rejestry_->RejestryVatZapisz(static_cast<int>(FieldInt(h, "VATROK")),
                                     static_cast<int>(FieldInt(h, "VATMIESIAC")), Data(h, "DATA_REJ"));
    };
    // DokumentyZapisz calls this inside the transaction, just before the header is posted, while
    // the edited values can still be compared with the remembered ones.
    PrzedZapisemRejestru = [this] {
        if (!opis_ || !opis_->DotyczyRejestruVat())
            return;
        UsunZeroweStawki();
        // A register document gives its items its own settlement kind, all
        // of them again when its VAT-cost percent changed.
        TQelClientDataSet& h = DokumentyKsiegowe;
        if (UpperCase(Trim(opis_->Typ)) == "R" && rejestry_->PozycjeRejestruVAT.Active()) {
            const std::string rodzaj = TrimmedText(h, "VATTYP");
            // The second argument tells whether the percent differs from the one remembered when
            // editing began: opened with 0 and changed to 50 gives true. The percent for the year
            // is looked up for kind P; the other kinds pass 0.
            rejestry_->UzgodnijRozliczenie(
                rodzaj, FieldNumber(h, "VATKOSZTOWY") != vatKosztowy_,
                rodzaj == "P" ? ProcentKosztowVat(RokStawkiVatDokumentu()) : Decimal(0, 2));
        }
    };
    AnulujRejestr = [this] { rejestry_->RejestryVatAnuluj(); };
    UsunRejestr = [this] { UsunRejestrDokumentu(); };
    ZamknijRejestr = [this] { rejestry_->RejestryVatWyczysc(); };
}

// Every version of the document's register goes with it, the corrections
// too, not only the version open.
void TdmDokumentyKsiegowe::UsunRejestrDokumentu()
{
    // The open register is cleared first, so that the datasets do not go on holding rows the
    // statements below remove.
    rejestry_->RejestryVatWyczysc();
    const Variant dok(klucz_);
    // The items have to go before the registers: they are found through the RejestryVAT rows of
    // the document, and once those were gone the subquery would match nothing and the items would
    // stay behind.
    system_.GeneralProvider().Execute(
        "DELETE FROM PozycjeRejestruVAT WHERE Rejestr IN (SELECT R.klucz FROM RejestryVAT R WHERE R.dokument = ?)",
        {dok});
    system_.GeneralProvider().Execute("DELETE FROM RejestryVAT WHERE dokument = ?", {dok});
}

TdmDokumentyKsiegowe::~TdmDokumentyKsiegowe()
{
    // These bindings are cut first, so that nothing points at a dataset while ReleaseModule takes
    // the datasets down.
    DokumentyKsiegoweMemo.SetDataSource(nullptr);
    DKNettoVatBrutto.SetDataSource(nullptr);
    DaneRejestru.SetDataSource(nullptr);
    zrodlaQuery_.Close();
    // The lists, entries and lines come before the header in this order, and query_ comes last.
    ReleaseModule(system_,
                  {&calcQuery_, &WykazObrotow, &WykazPozycjiSald, &WykazSald, &WykazKsiegowan, &WykazDokumentow,
                   &PozycjePrzelewow, &Przelewy, &DokumentyKasyBanku, &PozDokumentowKsiegowych, &DokumentyKsiegowe,
                   &query_},
                  std::span<TQelSqlProvider*>(providers_));
}

// Each dataset takes its provider just before it opens.
void TdmDokumentyKsiegowe::Otworz(TQelClientDataSet& ds, int provider, const std::string& sql,
                                  const std::vector<Variant>& params)
{
    // Closing comes first, as provider, statement and parameters all change. The sub-kind is
    // written before Open too, because the calculated fields may need it as soon as rows arrive.
    ds.Close();
    ds.SetProvider(providers_[static_cast<std::size_t>(provider)]);
    // The definition's sub-kind, for the calculated fields.
    if (&ds == &DokumentyKsiegowe)
        ds.GetQelDataSetCustomState().WriteAsString(StanLiczenia::Sekcja, StanLiczenia::PodRodzaj,
                                                    opis_ ? opis_->PodRodzaj : std::string());
    ds.CommandText = sql;
    ds.Params = params;
    ds.Open();
}

// The caller's clock is used when there is one. DateOf drops the time of day, so that the
// comparisons with the first and last day of a month work on whole days.
TDateTime TdmDokumentyKsiegowe::Dzis() const { return DateOf(kontekst_.Today ? kontekst_.Today() : Today()); }

// ---------------------------------------------------------------------------
// Context

void TdmDokumentyKsiegowe::SetRoczneDaneFinansowe(TRoczneDaneFinansowe* dane)
{
    // Null leaves the previous yearly data, year and entity in place.
    if (!dane)
        return;
    roczne_ = dane;
    rok_ = dane->Rok();
    podmiot_ = dane->Podmiot();
    rejestry_->SetDmDokumentyKsiegowe(this, podmiot_);
    // The default dates are worked out from rok_, so this has to follow its assignment. An open
    // document is not reloaded by the change.
    UstawDatyDomyslne();
}

// Null until yearly data have been set. The chart of accounts is reached through roczne_, so that
// object has to outlive its use here.
TPlanKont* TdmDokumentyKsiegowe::PlanKont() const { return roczne_ ? &roczne_->PlanKont() : nullptr; }

TWyrazeniaRoczne* TdmDokumentyKsiegowe::dmWyrazenia() const { return roczne_ ? roczne_->dmWyrazenia() : nullptr; }

void TdmDokumentyKsiegowe::SetMiesiac(int miesiac)
{
    // Setting the same month again keeps daty_, which may hold the dates PoZapisie carried over
    // from the last saved document; a different month replaces them with defaults.
    if (miesiac == miesiac_)
        return;
    miesiac_ = miesiac;
    UstawDatyDomyslne();
}

void TdmDokumentyKsiegowe::ZwolnijOpis()
{
    // opis_ points either at the definition held by wlasnyOpis_ or at one lent by a caller. Both
    // pointers are dropped together, and a lent definition is not deleted.
    wlasnyOpis_.reset();
    opis_ = nullptr;
}

void TdmDokumentyKsiegowe::SetDefinicjaDokKsiegowego(std::int64_t klucz)
{
    // The same key is loaded again if its description has been released in the meantime; a key of
    // 0 or less has nothing to load.
    if (klucz == definicja_ && (opis_ || klucz <= 0))
        return;
    ZwolnijOpis();
    definicja_ = klucz;
    if (klucz > 0) {
        // The definition is read for rok_, so the yearly data have to be set before the key.
        wlasnyOpis_ = std::make_unique<TOpisDefDokksiegowego>(TZrodloDefinicji{system_}, klucz, rok_, PodTypZewnetrzny);
        opis_ = wlasnyOpis_.get();
    }
    UstawPolaRejestru();
}

void TdmDokumentyKsiegowe::UstawObiektyModulu(const TOpisDefDokksiegowego* opis, TRoczneDaneFinansowe* dane)
{
    // The year and entity come first, also when dane is null and the earlier ones stay. The passed
    // description still belongs to the caller and has to live as long as this module uses it.
    SetRoczneDaneFinansowe(dane);
    ZwolnijOpis();
    opis_ = opis;
    definicja_ = opis ? opis->Klucz : 0;
    zewnetrzneUstawienia_ = true;
    UstawPolaRejestru();
}

void TdmDokumentyKsiegowe::UstawObiektyModulu(std::int64_t definicja, TRoczneDaneFinansowe* dane)
{
    // This order matters: SetDefinicjaDokKsiegowego builds the description for the year set here.
    SetRoczneDaneFinansowe(dane);
    SetDefinicjaDokKsiegowego(definicja);
    zewnetrzneUstawienia_ = true;
}

void TdmDokumentyKsiegowe::SetOtwarcieDlaKasyBanku(bool value)
{
    if (value == otwarcieDlaKasyBanku_)
        return;
    otwarcieDlaKasyBanku_ = value;
    // The mode decides which lines are shown, so an open document's lines are read again. With no
    // document open, the next SetKluczDokumentu applies it.
    if (klucz_ != 0)
        PozDokumentowOtworz(klucz_, true);
}

void TdmDokumentyKsiegowe::SetDedaRere(int value)
{
    if (value == dedaRere_)
        return;
    dedaRere_ = value;
    // The new entry number affects the result only in the cash and bank mode; otherwise the same
    // lines are read again and the last becomes current.
    if (klucz_ != 0)
        PozDokumentowOtworz(klucz_, true);
}

// The lines of the document in line order (of one cash or bank entry in
// that mode); with last the last one is current.
void TdmDokumentyKsiegowe::PozDokumentowOtworz(std::int64_t klucz, bool last)
{
    if (otwarcieDlaKasyBanku_) {
        PozDokumentowOtworz(klucz, dedaRere_, last);
        return;
    }
    OtworzPozycje("SELECT * FROM PozDokumentowKsiegowych WHERE dokument = ? ORDER BY Lp", {Variant(klucz)}, false);
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    if (last)
        p.Last();
    // This is the number of the current line: the highest when last is set, the lowest otherwise,
    // and 0 for a document without lines.
    LpPozycji = p.IsEmpty() ? 0 : static_cast<int>(FieldInt(p, "LP"));
}

int TdmDokumentyKsiegowe::BiezaceLpPozycji()
{
    LpPozycji = static_cast<int>(
        FirstValue(query_, "SELECT MAX(Lp) FROM PozDokumentowKsiegowych WHERE Dokument = ?", {Variant(klucz_)})
            .AsInteger() +
        1);
    return LpPozycji;
}

// Today moved into the module's month (0 counts as 1, 13 as 12).
void TdmDokumentyKsiegowe::UstawDatyDomyslne()
{
    // The dates are zeroed before the year test, so without a year they stay 0 and NowyDokument
    // leaves the date fields empty.
    daty_.fill(0);
    dataWystKB_ = 0;
    if (rok_ <= 0)
        return;
    const int m = miesiac_ < 1 ? 1 : miesiac_ > 12 ? 12 : miesiac_;
    const TDateTime pierwszy = EncodeDate(rok_, m, 1), ostatni = LastDayOfMonth(pierwszy);
    const TDateTime dzis = Dzis();
    // For March 2024, today being 15 May 2024 gives 31 March, 10 January 2024 gives 1 March, and a
    // day within March stays as it is.
    const TDateTime d = dzis > ostatni ? ostatni : dzis < pierwszy ? pierwszy : dzis;
    daty_.fill(d);
    dataWystKB_ = d;
}

void TdmDokumentyKsiegowe::UstawDateSprzed()
{
    // Element 2 is the sale date, in the order DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ,
    // DATA_PLAT. Unlike in UstawDatyDomyslne, month 0 leaves the date empty here and does not
    // count as January.
    daty_[2] = 0;
    if (rok_ <= 0 || miesiac_ <= 0)
        return;
    const TDateTime pierwszy = PeriodFirstDay(rok_, miesiac_), ostatni = PeriodLastDay(rok_, miesiac_);
    const TDateTime dzis = Dzis();
    daty_[2] = dzis > ostatni ? ostatni : dzis < pierwszy ? pierwszy : dzis;
}

// ---------------------------------------------------------------------------
// Opening and creating

void TdmDokumentyKsiegowe::SetKluczDokumentu(std::int64_t klucz)
{
    if (klucz == 0) {
        // The key is taken before the header is saved, so that the lines and the register can
        // already refer to it. A cancelled document therefore leaves a gap in the keys.
        klucz = FirstValue(query_, "SELECT KLUCZ FROM DAJ_DOKUMENTYKSIEGOWE").AsInteger();
        if (klucz <= 0)
            throw Error("Nie można pobrać nowego klucza z DAJ_DOKUMENTYKSIEGOWE");
        klucz_ = klucz;
        // No row has the new key yet, so this opens an empty set with the right fields, into which
        // NowyDokument appends.
        Otworz(DokumentyKsiegowe, pDokumentyKsiegowe, "SELECT * FROM DokumentyKsiegowe WHERE klucz = ?",
               {Variant(klucz)});
        NowyDokument(klucz);
    } else {
        klucz_ = klucz;
        Otworz(DokumentyKsiegowe, pDokumentyKsiegowe, "SELECT * FROM DokumentyKsiegowe WHERE klucz = ?",
               {Variant(klucz)});
        if (!DokumentyKsiegowe.IsEmpty() && !DokumentyKsiegowe.FieldByName("DATA_REJ").IsNull())
            dataWystKB_ = Data(DokumentyKsiegowe, "DATA_REJ");
    }
    // Date questions answered for the previous document do not count for this one.
    odpowiedziano_.clear();
    PozDokumentowOtworz(klucz_, true);
    // Version 0 of the register: a new document's record stays pending until
    // the document is saved, an existing document's missing one is made now.
    if (opis_ && opis_->DotyczyRejestruVat() && Biezacy(DokumentyKsiegowe))
        rejestry_->RejestryVatOtworz(klucz_, 0, rok_, miesiac_, Data(DokumentyKsiegowe, "DATA_REJ"),
                                     DokumentyKsiegowe.State() != TDataSetState::dsInsert);
}

void TdmDokumentyKsiegowe::OdswiezNaglowek()
{
    // A header being edited or inserted is left alone, because reopening the dataset would lose
    // the values entered so far.
    if (klucz_ <= 0 || DokumentyKsiegowe.State() != TDataSetState::dsBrowse)
        return;
    Otworz(DokumentyKsiegowe, pDokumentyKsiegowe, "SELECT * FROM DokumentyKsiegowe WHERE klucz = ?", {Variant(klucz_)});
}

void TdmDokumentyKsiegowe::NowyDokument(std::int64_t klucz)
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    // Calculated fields rest while the fields are filled one by one. Both ways out of the method
    // switch them on again.
    h.QelCalculateDisable();
    try {
        h.Append();
        h.FieldByName("KLUCZ").SetAsInteger(klucz);
        h.FieldByName("PODMIOT_FINANSOWY").SetAsInteger(podmiot_);
        h.FieldByName("DEFINICJA").SetAsInteger(definicja_);
        h.FieldByName("ROK").SetAsInteger(rok_);
        // The VAT period starts out equal to the bookkeeping one. For types F, R and Z the
        // handlers of the sale and receipt dates, set further down, may move it.
        h.FieldByName("VATROK").SetAsInteger(rok_);
        h.FieldByName("MIESIAC").SetAsInteger(miesiac_);
        h.FieldByName("VATMIESIAC").SetAsInteger(miesiac_);
        if (opis_) {
            h.FieldByName("TYP").SetAsString(opis_->Typ);
            h.FieldByName("TYP_DOKUM").SetAsString(opis_->Rodzaj);
            h.FieldByName("VATTYP").SetAsString(opis_->RozliczenieVAT);
        }
        // This and TYP have to be set before the dates, whose change handlers read them. With W
        // the term counts from the issue date, with O from the receipt date.
        h.FieldByName("TYP_TER_PLAT").SetAsString("W");
        const char* pola[] = {"DATA_REJ", "DATA_WYST", "DATA_SPRZ", "DATA_OTRZ"};
        // Element i of daty_ belongs to pola[i], and 0 leaves the field empty. The payment date is
        // set later on its own, because a change of DATA_WYST works it out anew and would
        // overwrite it.
        for (std::size_t i = 0; i < 4; ++i)
            if (daty_[i] != 0)
                h.FieldByName(pola[i]).SetAsDateTime(daty_[i]);
        if (!zbiorczo_.empty())
            h.FieldByName("ZBIORCZO").SetAsString(zbiorczo_);
        if (daty_[4] != 0)
            h.FieldByName("DATA_PLAT").SetAsDateTime(daty_[4]);
        // The term: the days from the issue date to the payment date.
        LiczTerminPlatnosci();
    } catch (...) {
        h.QelCalculateEnable();
        throw;
    }
    h.QelCalculateEnable();
}

// ---------------------------------------------------------------------------
// Field-change rules

void TdmDokumentyKsiegowe::LiczDatePlatnosci(bool odOtrzymania)
{
    // DATA_PLAT and TERMIN_PLAT each recalculate the other through their change handlers. The flag
    // stops the second calculation, which would otherwise start the first again.
    if (liczenieTerminu_)
        return;
    TQelClientDataSet& h = DokumentyKsiegowe;
    const TDateTime od = Data(h, odOtrzymania ? "DATA_OTRZ" : "DATA_WYST");
    if (od == 0)
        return;
    liczenieTerminu_ = true;
    try {
        // An issue date of 10 March and a term of 14 days give 24 March; any time of day in the
        // starting date is dropped.
        h.FieldByName("DATA_PLAT").SetAsDateTime(DateOf(od) + static_cast<double>(FieldInt(h, "TERMIN_PLAT")));
    } catch (...) {
        // The flag has to be cleared on an error too, or both calculations would stay switched
        // off.
        liczenieTerminu_ = false;
        throw;
    }
    liczenieTerminu_ = false;
}

void TdmDokumentyKsiegowe::LiczTerminPlatnosci()
{
    if (liczenieTerminu_)
        return;
    TQelClientDataSet& h = DokumentyKsiegowe;
    const bool odOtrzymania = TrimmedText(h, "TYP_TER_PLAT") == "O";
    const TDateTime od = Data(h, odOtrzymania ? "DATA_OTRZ" : "DATA_WYST"), plat = Data(h, "DATA_PLAT");
    // The term is left as it was until both dates are known.
    if (od == 0 || plat == 0)
        return;
    liczenieTerminu_ = true;
    try {
        // Taking floor of each date counts calendar days: from 10 March 16:00 to 24 March 08:00 is
        // 14, where the plain difference would be cut to 13. A payment date before the starting
        // date gives a negative term.
        h.FieldByName("TERMIN_PLAT").SetAsInteger(static_cast<std::int64_t>(std::floor(plat) - std::floor(od)));
    } catch (...) {
        liczenieTerminu_ = false;
        throw;
    }
    liczenieTerminu_ = false;
}

// The VAT period of a purchase (R, Z) from the later of the sale and the
// receipt dates; compared with the bookkeeping period when asked.
void TdmDokumentyKsiegowe::OkresVatOdDat(bool porownajZOkresem)
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    // An empty date reads as 0, so when one of the two is missing the other one wins, and when
    // both are missing the VAT period stays unchanged.
    const TDateTime d = std::max(Data(h, "DATA_SPRZ"), Data(h, "DATA_OTRZ"));
    if (d == 0)
        return;
    int rok = RokDaty(d), miesiac = MiesiacDaty(d);
    // With the comparison, the date's own month is taken only if the date lies after the
    // bookkeeping month. For a March document, 5 April gives April, while 20 February gives March.
    if (porownajZOkresem && !(DateOf(d) > PeriodLastDay(static_cast<int>(FieldInt(h, "ROK")),
                                                        static_cast<int>(FieldInt(h, "MIESIAC"))))) {
        rok = static_cast<int>(FieldInt(h, "ROK"));
        miesiac = static_cast<int>(FieldInt(h, "MIESIAC"));
    }
    h.FieldByName("VATROK").SetAsInteger(rok);
    h.FieldByName("VATMIESIAC").SetAsInteger(miesiac);
}

void TdmDokumentyKsiegowe::WyczyscOryginalVat()
{
    // The key goes first: clearing the symbol or the date fires a handler that clears the key as
    // well, and it then finds nothing left to do.
    for (const char* n : {"VATORYGKLUCZ", "VATORYGSYMBOL", "VATORYGDATA_WYST"})
        if (!DokumentyKsiegowe.FieldByName(n).IsNull())
            DokumentyKsiegowe.FieldByName(n).Clear();
}

void TdmDokumentyKsiegowe::PodlaczPola()
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    // The type is read when an event fires and not when the handlers are attached, as it may
    // change in between.
    auto typ = [this] { return TrimmedText(DokumentyKsiegowe, "TYP"); };
    h.FieldByName("DATA_WYST").SetOnChange([this](DataSetField&) {
        if (TrimmedText(DokumentyKsiegowe, "TYP_TER_PLAT") != "O")
            LiczDatePlatnosci(false);
    });
    // The receipt date is compared with the bookkeeping period, so an early one does not pull the
    // VAT period back before it. The sale date handler below makes no such comparison.
    h.FieldByName("DATA_OTRZ").SetOnChange([this, typ](DataSetField&) {
        if (typ() == "R" || typ() == "Z")
            OkresVatOdDat(true);
        if (TrimmedText(DokumentyKsiegowe, "TYP_TER_PLAT") == "O")
            LiczDatePlatnosci(true);
    });
    // While invoices are generated, the VAT period set by the generating code is kept.
    h.FieldByName("DATA_SPRZ").SetOnChange([this, typ](DataSetField& f) {
        if (GenerowanieFaktur || f.IsNull())
            return;
        if (typ() == "F") {
            // An invoice of type F is settled in the month of its sale date, whatever the
            // bookkeeping period: a sale on 31 May gives May.
            DokumentyKsiegowe.FieldByName("VATROK").SetAsInteger(RokDaty(f.AsDateTime()));
            DokumentyKsiegowe.FieldByName("VATMIESIAC").SetAsInteger(MiesiacDaty(f.AsDateTime()));
        } else if (typ() == "R" || typ() == "Z") {
            OkresVatOdDat(false);
        }
    });
    h.FieldByName("DATA_PLAT").SetOnChange([this](DataSetField&) { LiczTerminPlatnosci(); });
    // Both fields using this handler lead to a new DATA_PLAT. The flag in LiczDatePlatnosci keeps
    // that change from rewriting the term just entered.
    auto termin = [this, typ](DataSetField&) {
        if (GenerowanieFaktur)
            return;
        LiczDatePlatnosci(TrimmedText(DokumentyKsiegowe, "TYP_TER_PLAT") == "O" && typ() != "F");
    };
    h.FieldByName("TERMIN_PLAT").SetOnChange(termin);
    h.FieldByName("TYP_TER_PLAT").SetOnChange(termin);
    h.FieldByName("TYPDOTYCZY").SetOnChange([this](DataSetField& f) {
        if (GenerowanieFaktur)
            return;
        TQelClientDataSet& d = DokumentyKsiegowe;
        // Both parties are cleared before the kind is looked at, so an unknown kind, or one
        // without a preset party, leaves the document with neither.
        d.FieldByName("FIRMA").Clear();
        d.FieldByName("PACJENT").Clear();
        const std::string t = Trim(f.AsString());
        if (t == "K" && Firma > 0) {
            d.FieldByName("FIRMA").SetAsInteger(Firma);
            if (Pacjent > 0) {
                // DANE has to be read after FIRMA is set: the handler of FIRMA may write KlasJPK
                // into it, and a copy read earlier would overwrite that. The note is added only
                // when Uwagi is empty, so existing text is kept.
                TQelParamList dane(d.FieldByName("DANE").AsString());
                if (dane.ReadAsMemo("Uwagi", "Uwagi").empty() && kontekst_.NazwaIAdresPacjenta) {
                    dane.WriteAsString("Uwagi", "Uwagi", "Dla : " + kontekst_.NazwaIAdresPacjenta(Pacjent));
                    d.FieldByName("DANE").SetAsString(dane.GetParamText());
                }
            }
        } else if (t == "C" && Pacjent > 0) {
            d.FieldByName("PACJENT").SetAsInteger(Pacjent);
        }
        WyczyscOryginalVat();
    });
    h.FieldByName("FIRMA").SetOnChange([this](DataSetField& f) {
        // FIRMA and PACJENT clear each other through their handlers. A cleared field arrives here
        // as null and ends the chain.
        if (f.IsNull() || f.AsInteger() < 1)
            return;
        TQelClientDataSet& d = DokumentyKsiegowe;
        // Generated invoices may carry a company together with a patient, so in that mode PACJENT
        // and the link to the original are kept.
        if (!GenerowanieFaktur) {
            if (!d.FieldByName("PACJENT").IsNull())
                d.FieldByName("PACJENT").Clear();
            WyczyscOryginalVat();
        }
        TQelParamList dane(d.FieldByName("DANE").AsString());
        // A mark already present is kept; the company's TP flag fills in an empty one.
        if (!dane.ReadAsString("VAT", "KlasJPK").empty())
            return;
        if (Trim(FirstValue(query_, "SELECT TP FROM Firmy WHERE klucz = ?", {Variant(f.AsInteger())}).AsString()) ==
            "T") {
            dane.WriteAsString("VAT", "KlasJPK", "TP");
            d.FieldByName("DANE").SetAsString(dane.GetParamText());
        }
    });
    h.FieldByName("PACJENT").SetOnChange([this](DataSetField& f) {
        if (f.IsNull() || f.AsInteger() < 1)
            return;
        if (!DokumentyKsiegowe.FieldByName("FIRMA").IsNull())
            DokumentyKsiegowe.FieldByName("FIRMA").Clear();
        WyczyscOryginalVat();
    });
    h.FieldByName("VATKOREKTA").SetOnChange([this](DataSetField& f) {
        // A document that is no longer a correction has no original to refer to.
        if (Trim(f.AsString()) != "T")
            WyczyscOryginalVat();
    });
    // The key links to a stored original, and changing its symbol or issue date by hand breaks
    // that link. Code that fills in all three fields therefore has to set VATORYGKLUCZ last.
    auto oryginalPoza = [this](DataSetField&) {
        if (!DokumentyKsiegowe.FieldByName("VATORYGKLUCZ").IsNull())
            DokumentyKsiegowe.FieldByName("VATORYGKLUCZ").Clear();
    };
    h.FieldByName("VATORYGSYMBOL").SetOnChange(oryginalPoza);
    h.FieldByName("VATORYGDATA_WYST").SetOnChange(oryginalPoza);
}

// ---------------------------------------------------------------------------
// Checks

void TdmDokumentyKsiegowe::PrzedEdycja()
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    // The percent is remembered before the early return, because PrzedZapisemRejestru compares
    // against it for automatic saves as well.
    vatKosztowy_ = FieldNumber(h, "VATKOSZTOWY");
    if (ZapisAutomatyczny || wCzasieZapisuPozycji_ || WCzasieWydruku)
        return;
    if (TrimmedText(h, "WYSLANO_XML") != "T")
        return;
    // No question waits inside a write transaction: there the edit is refused.
    if (system_.WriteTransactionOpen())
        throw Error(K::WyslanoXml);
    // A "no" raises an exception, which stops the dataset from entering edit mode.
    if (!AskYesNoLines({K::Uwaga, K::WyslanoXml, K::CzyPozwolic}))
        throw SilentAbort();
}

// The questions about the issue, sale and receipt dates: each one more than
// a calendar month away from the registration month.
std::vector<std::string> TdmDokumentyKsiegowe::PytaniaODaty()
{
    std::vector<std::string> pytania;
    TQelClientDataSet& h = DokumentyKsiegowe;
    // Months 0 and 13 are no calendar months, so the dates of such documents are not questioned.
    const int miesiac = static_cast<int>(FieldInt(h, "MIESIAC"));
    if (FakturaNFZ || UsuwanieFaktury || ZapisAutomatyczny || !TypZDatami(TrimmedText(h, "TYP")) || miesiac < 1 ||
        miesiac > 12)
        return pytania;
    const TDateTime rej = Data(h, "DATA_REJ");
    if (rej == 0)
        return pytania;
    int r = RokDaty(rej), m = MiesiacDaty(rej);
    // A registration date of 15 March 2024 gives the range from 1 February to 30 April 2024. The
    // call changes r and m in place, which is why they are read again before the upper end is
    // worked out.
    SubtractPeriodMonths(r, m, 1);
    const TDateTime od = EncodeDate(r, m, 1);
    r = RokDaty(rej);
    m = MiesiacDaty(rej);
    AddPeriodMonths(r, m, 1);
    const TDateTime doDnia = LastDayOfMonth(EncodeDate(r, m, 1));
    const std::string format = kontekst_.DateFormat.empty() ? LocaleDateFormat() : kontekst_.DateFormat;
    const std::pair<const char*, const char*> pola[] = {
        {"DATA_WYST", "Data wystawienia"}, {"DATA_SPRZ", "Data sprzedaży"}, {"DATA_OTRZ", "Data otrzymania"}};
    for (const auto& [pole, etykieta] : pola) {
        // Without its time of day, a date on the last permitted day still falls inside the range.
        // An empty date reads as 0 and raises no question.
        const TDateTime d = DateOf(Data(h, pole));
        if (d != 0 && (d < od || d > doDnia))
            pytania.push_back(std::string(etykieta) + K::Podano + FormatDateTime(format, d));
    }
    return pytania;
}

std::string TdmDokumentyKsiegowe::StanPytan()
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    // The text captures the document key and the header fields that PytaniaODaty reads. An answer
    // holds as long as the text is the same; a change to one of the fields makes the questions
    // come back.
    std::string s = std::to_string(klucz_);
    // The separator keeps neighbouring values apart: without it "1" and "12" would read the same
    // as "11" and "2".
    for (const char* n : {"MIESIAC", "TYP", "DATA_REJ", "DATA_WYST", "DATA_SPRZ", "DATA_OTRZ"})
        s += '\x1f' + h.FieldByName(n).AsString();
    return s;
}

void TdmDokumentyKsiegowe::DokumentyPrzedZapisem()
{
    // The old answer is dropped first, so that a "no" to one of the questions leaves nothing
    // confirmed.
    odpowiedziano_.clear();
    if (!Editing(DokumentyKsiegowe))
        return;
    for (const std::string& p : PytaniaODaty())
        if (!AskYesNoLines({p, K::CzyPozostac}))
            throw SilentAbort();
    // Reached only after a "yes" to each question, or when there were none. PrzedZapisem compares
    // this text before it posts.
    odpowiedziano_ = StanPytan();
}

void TdmDokumentyKsiegowe::Zablokuj(const std::string& nazwa)
{
    // Outside a write transaction nothing is locked, so a number drawn there is not reserved
    // against other users.
    if (system_.WriteTransactionOpen())
        LockResourceInTransaction(system_, nazwa);
}

bool TdmDokumentyKsiegowe::Istnieje(const std::string& sql, const std::vector<Variant>& params)
{
    return RowExists(query_, sql, params);
}

std::string TdmDokumentyKsiegowe::WarunekKorektyVat() { return WarunekKorektyVat(DokumentyKsiegowe); }

std::string TdmDokumentyKsiegowe::WarunekKorektyVat(TQelClientDataSet& h)
{
    // The result is either empty or ends in AND, so it has to stand before another condition. It
    // contains no question marks, so callers add no parameter for it.
    if (!opis_ || opis_->KorektyNumeracja != "T")
        return {};
    if (Biezacy(h) && TrimmedText(h, "VATKOREKTA") == "T")
        return "VatKorekta = 'T' AND ";
    // An empty VatKorekta counts as an ordinary document; a plain <> 'T' would leave out the rows
    // where it is null.
    return "(VatKorekta IS NULL OR VatKorekta <> 'T') AND ";
}

// DOKUMENTYKSIEGOWE.<entity>.<year>.<month or R>.<type>.<kind>.<correction
// class>: the series a new number is drawn from.
std::string TdmDokumentyKsiegowe::BlokadaSerii(TQelClientDataSet& h)
{
    // The name has to be built from the same parts as the condition in PobierzNumerDokumentu, or
    // two saves of one series could take different locks. Entity 0, year 2024, month 3 and type F
    // give "DOKUMENTYKSIEGOWE.0.2024.3.F." plus the kind and class.
    const bool roczna = opis_ && opis_->NumeracjaRoczna;
    // W stands for one series shared by all documents; K and Z are the corrections and the
    // ordinary documents where the definition numbers them apart.
    std::string klasa = "W";
    if (!WarunekKorektyVat(h).empty())
        klasa = TrimmedText(h, "VATKOREKTA") == "T" ? "K" : "Z";
    const std::int64_t podmiot = FieldInt(h, "PODMIOT_FINANSOWY");
    const std::string okres = roczna ? std::string("R") : std::to_string(FieldInt(h, "MIESIAC"));
    return "DOKUMENTYKSIEGOWE." + std::to_string(podmiot < 1 ? 0 : podmiot) + "." +
           std::to_string(FieldInt(h, "ROK")) + "." + okres + "." + TrimmedText(h, "TYP") + "." +
           TrimmedText(h, "TYP_DOKUM") + "." + klasa;
}

void TdmDokumentyKsiegowe::PobierzNumerDokumentu() { PobierzNumerDokumentu(DokumentyKsiegowe); }

void TdmDokumentyKsiegowe::PobierzNumerDokumentu(TQelClientDataSet& h)
{
    // The lock is taken before the highest number is read, so two transactions saving into one
    // series draw one after the other and do not get the same number.
    Zablokuj(BlokadaSerii(h));
    std::string sql = "SELECT nr_dokum FROM DokumentyKsiegowe WHERE " +
                      WarunekPodmiotuFinansowego(FieldInt(h, "PODMIOT_FINANSOWY")) + " AND rok = ? AND ";
    // The parameters are added in the order of the question marks: year, month unless the
    // numbering is yearly, type, kind.
    std::vector<Variant> params{Variant(FieldInt(h, "ROK"))};
    if (!(opis_ && opis_->NumeracjaRoczna)) {
        sql += "miesiac = ? AND ";
        params.emplace_back(FieldInt(h, "MIESIAC"));
    }
    sql += WarunekKorektyVat(h) + "typ = ? AND typ_dokum = ? ORDER BY nr_dokum DESC";
    params.push_back(Tekst(TrimmedText(h, "TYP")));
    params.push_back(Tekst(TrimmedText(h, "TYP_DOKUM")));
    // The rows are read from the top a page at a time: the first numeric
    // one ends the walk, so a long series is not fetched whole.
    constexpr int kStrona = 20;
    std::int64_t n = 0;
    // Rows come highest first. With "12/A" on top and "11" below it, the first reads as 0 and is
    // passed over, the second ends the walk, and the new number is 12.
    for (int pominiete = 0; n == 0; pominiete += kStrona) {
        query_.Close();
        // FIRST and SKIP have to follow SELECT directly, so the word is cut off the prepared
        // statement and written again with them.
        query_.CommandText = "SELECT FIRST " + std::to_string(kStrona) + " SKIP " + std::to_string(pominiete) +
                             sql.substr(std::string("SELECT").size());
        query_.Params = params;
        query_.Open();
        int wiersze = 0;
        for (query_.First(); !query_.Eof() && n == 0; query_.Next(), ++wiersze)
            n = LiczbaNumeru(query_.FieldByName("NR_DOKUM").AsString());
        query_.Close();
        // A page that is not full was the last one. If no numeric row was found, n stays 0 and the
        // series starts at 1.
        if (wiersze < kStrona)
            break;
    }
    h.FieldByName("NR_DOKUM").SetAsString(NumerDoZapisu(std::to_string(n + 1)));
}

std::int64_t TdmDokumentyKsiegowe::NrKpKw(std::int64_t dokument, const std::string& typ)
{
    // The lock covers one document and one type, as each type has its own numbering within the
    // document.
    Zablokuj("DOKUMENTYKASYBANKU." + std::to_string(dokument) + "." + typ);
    auto najwyzszy = [&](std::int64_t dok) {
        // NUMER is stored as text: the highest whole number of the entries.
        TQelClientDataSet& q = query_;
        q.QuickExecSQL("SELECT numer FROM DokumentyKasyBanku WHERE dokument = ? AND typ = ?", {},
                       {Variant(dok), Tekst(typ)});
        // The maximum is worked out over numbers, since as text "9" would rank above "10".
        std::int64_t n = 0;
        for (q.First(); !q.Eof(); q.Next())
            n = std::max(n, LiczbaNumeru(q.FieldByName("NUMER").AsString()));
        q.Close();
        return n;
    };
    std::int64_t n = najwyzszy(dokument) + 1;
    // The first entry of a document can continue an earlier one: if the latest earlier document of
    // the same definition and year that has entries of this type ended at 17, this one starts at
    // 18.
    if (n == 1 && opis_ && opis_->NumeracjaKpKw) {
        const Variant poprzedni =
            FirstValue(query_,
                       "SELECT MAX(D.klucz) FROM DokumentyKsiegowe D, DokumentyKasyBanku K WHERE K.dokument = D.klucz "
                       "AND K.typ = ? AND D.rok = ? AND D.klucz < ? AND D.definicja = ?",
                       {Tekst(typ), Variant(static_cast<std::int64_t>(rok_)), Variant(dokument), Variant(definicja_)});
        // With no earlier document the maximum is null and the numbering begins at 1.
        if (!poprzedni.IsNull() && poprzedni.AsInteger() > 0)
            n = najwyzszy(poprzedni.AsInteger()) + 1;
    }
    return n;
}

std::int64_t TdmDokumentyKsiegowe::NrPozycjiWyciagu(std::int64_t dokument)
{
    // Statement positions run through both entry types together, so the lock and the query leave
    // the type out.
    Zablokuj("DOKUMENTYKASYBANKU." + std::to_string(dokument));
    query_.QuickExecSQL("SELECT numer FROM DokumentyKasyBanku WHERE dokument = ?", {}, {Variant(dokument)});
    std::int64_t n = 0;
    for (query_.First(); !query_.Eof(); query_.Next())
        n = std::max(n, LiczbaNumeru(query_.FieldByName("NUMER").AsString()));
    query_.Close();
    return n + 1;
}

void TdmDokumentyKsiegowe::PrzedZapisem()
{
    if (ZapisAutomatyczny || wCzasieZapisuPozycji_)
        return;
    TQelClientDataSet& h = DokumentyKsiegowe;
    // 1-2: the dates.
    if (h.FieldByName("DATA_SPRZ").IsNull() && !h.FieldByName("DATA_REJ").IsNull())
        h.FieldByName("DATA_SPRZ").SetAsDateTime(Data(h, "DATA_REJ"));
    // The sale date was filled in from the registration date just above, so it can be missing here
    // only when that one is missing too. Months 0 and 13 also need a registration date, although
    // it is replaced further down.
    for (const char* n : {"DATA_REJ", "DATA_WYST", "DATA_SPRZ", "DATA_OTRZ", "DATA_PLAT"})
        if (h.FieldByName(n).IsNull())
            throw Error(K::BrakDaty);
    // 3: the split-payment mark at the year's threshold.
    if (roczne_ && Decimal(0, 2) < roczne_->SplitPayment() && !(FieldDecimal(h, "RAZEM") < roczne_->SplitPayment()))
        h.FieldByName("FRASPLITPAYMENT").SetAsString("T");
    // 4: the VAT-cost percent.
    const Decimal vk = FieldDecimal(h, "VATKOSZTOWY");
    if (vk < Decimal(0, 2) || !(vk < Decimal(10000, 2)))
        throw Error(K::BlednyVatKosztowy);
    // 5: the period, the date questions and the number.
    const std::string typ = TrimmedText(h, "TYP");
    const int rok = static_cast<int>(FieldInt(h, "ROK")), miesiac = static_cast<int>(FieldInt(h, "MIESIAC"));
    if (TypZDatami(typ)) {
        if (miesiac >= 1 && miesiac <= 12) {
            const TDateTime rej = Data(h, "DATA_REJ");
            if (RokDaty(rej) != rok || MiesiacDaty(rej) != miesiac)
                throw Error(K::DataNiezgodna);
            // The questions are put again when the dates have changed since they were answered, or
            // when the record is posted without going through DokumentyZapisz.
            if (!PytaniaODaty().empty() && odpowiedziano_ != StanPytan()) {
                // No question can wait while a write transaction is open, so callers that save
                // inside their own transaction have to call DokumentyPrzedZapisem beforehand.
                if (system_.WriteTransactionOpen())
                    throw std::logic_error(
                        "TdmDokumentyKsiegowe: the document's dates were not confirmed before the write transaction");
                DokumentyPrzedZapisem();
            }
        } else if (miesiac == 0) {
            // Outside the twelve months the registration date is not a choice: month 0 fixes it to
            // 1 January of the document's year, month 13 to 31 December.
            h.FieldByName("DATA_REJ").SetAsDateTime(EncodeDate(rok, 1, 1));
        } else if (miesiac == 13) {
            h.FieldByName("DATA_REJ").SetAsDateTime(EncodeDate(rok, 12, 31));
        }
        DataSetField& nr = h.FieldByName("NR_DOKUM");
        // Type T may stay without a number. The other types have to end this block with a number
        // that is padded and not yet taken.
        if (typ != "T") {
            bool wylosowany = false;
            // A number made of blanks counts as missing on a new document, so one is drawn. On an
            // existing document it is refused further down.
            if (h.State() == TDataSetState::dsInsert && !nr.IsNull() && Trim(nr.AsString()).empty())
                nr.Clear();
            if (h.State() == TDataSetState::dsInsert && nr.IsNull()) {
                PobierzNumerDokumentu();
                wylosowany = true;
                // The number is kept apart so that DokumentyZapisz can put it back into the header
                // if the save fails after this point.
                wylosowanyNumer_ = nr.AsString();
            }
            if (nr.IsNull() || Trim(nr.AsString()).empty())
                throw Error(K::BrakNumeru);
            nr.SetAsString(NumerDoZapisu(Trim(nr.AsString())));
            // A drawn number already holds the lock of its series. A typed one takes it here,
            // before the search, so that another save cannot slip the same number in between
            // search and write.
            if (!wylosowany)
                Zablokuj(BlokadaSerii(DokumentyKsiegowe));
            // The order follows the question marks: key, year, month, type, kind, number. The
            // entity and correction conditions are plain text and take no parameter.
            std::vector<Variant> params{Variant(FieldInt(h, "KLUCZ")), Variant(static_cast<std::int64_t>(rok)),
                                        Variant(static_cast<std::int64_t>(miesiac)), Tekst(typ),
                                        Tekst(TrimmedText(h, "TYP_DOKUM")), Tekst(nr.AsString())};
            if (Istnieje("SELECT FIRST 1 1 FROM DokumentyKsiegowe WHERE klucz <> ? AND " +
                             WarunekPodmiotuFinansowego(FieldInt(h, "PODMIOT_FINANSOWY")) +
                             " AND rok = ? AND miesiac = ? AND " + WarunekKorektyVat() +
                             "typ = ? AND typ_dokum = ? AND nr_dokum = ?",
                         params))
                throw Error(K::NumerIstnieje);
        } else if (!nr.IsNull()) {
            nr.SetAsString(NumerDoZapisu(nr.AsString()));
        }
    }
    // 6: a currency invoice needs its booking symbol.
    if ((typ == "F" || typ == "Z") && (FieldInt(h, "FIRMA") >= 1 || FieldInt(h, "PACJENT") >= 1)) {
        // An empty currency counts as PLN, so no symbol is asked for.
        const std::string kraj = TrimmedText(h, "WLT_KRAJ");
        if (!kraj.empty() && kraj != "PLN") {
            const std::string symbol =
                kontekst_.SymbolDekretacji ? kontekst_.SymbolDekretacji(h) : TrimmedText(h, "SYMBOL");
            if (Trim(symbol).empty())
                throw Error(K::BrakSymbolu);
        }
    }
    // 7: one cash report or bank statement of a definition a day.
    if (typ == "K" || typ == "B") {
        const TDateTime rej = DateOf(Data(h, "DATA_REJ"));
        Zablokuj("DOKUMENTYKSIEGOWE.DZIEN." + std::to_string(FieldInt(h, "DEFINICJA")) + "." +
                 FormatDateTime("yyyy-mm-dd", rej));
        // The range from the day itself up to the next day also finds documents whose registration
        // date carries a time of day; an equality test would miss them.
        if (Istnieje("SELECT FIRST 1 1 FROM DokumentyKsiegowe WHERE klucz <> ? AND definicja = ? AND data_rej >= ? "
                     "AND data_rej < ?",
                     {Variant(FieldInt(h, "KLUCZ")), Variant(FieldInt(h, "DEFINICJA")), Variant::FromDateTime(rej),
                      Variant::FromDateTime(rej + 1)}))
            throw Error(K::DokumentZaDzien);
    }
    // 8
    if (!h.FieldByName("ZAKLAD").IsNull() && FieldInt(h, "ZAKLAD") == 0)
        h.FieldByName("ZAKLAD").Clear();
    // 10: the required classifications (refused before anything is written).
    if (opis_) {
        // Element i belongs to the field KLASYFIKACJA with i + 1 at the end, and a value of 0
        // counts as not filled in.
        const bool wymagane[] = {opis_->Wymagane1, opis_->Wymagane2, opis_->Wymagane3};
        for (int i = 0; i < 3; ++i)
            if (wymagane[i] && FieldInt(h, "KLASYFIKACJA" + std::to_string(i + 1)) == 0)
                throw Error(K::BrakKlasyfikacji);
    }
    // 11: one invoice per NFZ template.
    const std::int64_t szablon = FieldInt(h, "SZABLON_RACH_NFZ");
    if (szablon > 0) {
        // As with the numbers, the lock comes before the search, so two saves cannot both find the
        // template free.
        Zablokuj("DOKUMENTYKSIEGOWE.SZABLON." + std::to_string(szablon));
        if (Istnieje("SELECT FIRST 1 1 FROM DokumentyKsiegowe WHERE klucz <> ? AND szablon_rach_nfz = ?",
                     {Variant(FieldInt(h, "KLUCZ")), Variant(szablon)}))
            throw Error(K::SzablonZajety);
    }
    // 9: the warehouse documents of the invoice follow it (inside the
    // saving transaction, the last step so that a refusal writes nothing).
    if ((typ == "F" || typ == "Z") && system_.WriteTransactionOpen()) {
        const std::int64_t firma = FieldInt(h, "FIRMA");
        const std::string opis = LeftChars(h.FieldByName("OPIS").AsString(), 40);
        const Variant dataRej = h.FieldByName("DATA_REJ").Value();
        std::vector<Variant> params{h.FieldByName("SYMBOL").Value(), Tekst(opis), h.FieldByName("UMOWA").Value(),
                                    dataRej};
        std::string sql = "UPDATE ObrotyMagazynu SET faktura = ?, opis = ?, umowa = ?, data_wyst = ?";
        // Without a company on the invoice, the warehouse documents keep the one they have. The
        // extra parameter has to go in before the key, whose question mark comes last.
        if (firma >= 1) {
            sql += ", firma = ?";
            params.emplace_back(firma);
        }
        sql += " WHERE do_faktury = ?";
        params.emplace_back(FieldInt(h, "KLUCZ"));
        system_.GeneralProvider().Execute(sql, params);
    }
}

void TdmDokumentyKsiegowe::PoZapisie()
{
    // The dates and the bulk mark of the saved document become the defaults of the next new one,
    // until a change of month or of yearly data resets the dates. The order of pola has to match
    // the indexes NowyDokument uses.
    TQelClientDataSet& h = DokumentyKsiegowe;
    const char* pola[] = {"DATA_REJ", "DATA_WYST", "DATA_SPRZ", "DATA_OTRZ", "DATA_PLAT"};
    for (std::size_t i = 0; i < 5; ++i)
        daty_[i] = Data(h, pola[i]);
    zbiorczo_ = TrimmedText(h, "ZBIORCZO");
    dataWystKB_ = daty_[0];
}

// ---------------------------------------------------------------------------
// Save, cancel, delete

void TdmDokumentyKsiegowe::DokumentyZapisz()
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    // The state is noted before the save, because Post changes it.
    dokumentyState_ = h.State();
    // The questions are asked here because PrzedZapisem runs inside the transaction below, where
    // it can only refuse.
    if (Editing(h) && !ZapisAutomatyczny && odpowiedziano_ != StanPytan() && !system_.WriteTransactionOpen())
        DokumentyPrzedZapisem();
    wylosowanyNumer_.clear();
    try {
        h.SaveOrKeepEditing([&] {
            system_.RunTransaction([&] {
                if (Editing(h)) {
                    if (PrzedZapisemRejestru)
                        PrzedZapisemRejestru();
                    h.Post();
                }
                // Changes posted earlier but not yet sent are written as well, even when the
                // header is no longer being edited.
                if (h.ChangeCount() > 0)
                    h.ApplyUpdates(0);
                // Header and register share the transaction, so a failure while saving the
                // register also undoes the header.
                if (ZapiszRejestr && opis_ && opis_->DotyczyRejestruVat())
                    ZapiszRejestr();
            });
        });
    } catch (...) {
        // A number drawn for the refused save stays in the header for the
        // next attempt, which tests it like a typed one.
        if (!wylosowanyNumer_.empty() && Editing(h) && TrimmedText(h, "NR_DOKUM").empty())
            h.FieldByName("NR_DOKUM").SetAsString(wylosowanyNumer_);
        wylosowanyNumer_.clear();
        throw;
    }
    wylosowanyNumer_.clear();
    // The confirmation covers one save; the next one asks again if the dates still call for it.
    odpowiedziano_.clear();
}

void TdmDokumentyKsiegowe::DokumentyAnuluj()
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    dokumentyState_ = h.State();
    odpowiedziano_.clear();
    if (!Editing(h))
        return;
    // This has to be read before Cancel, after which the dataset no longer shows that the record
    // was new.
    const bool nowy = h.State() == TDataSetState::dsInsert;
    h.Cancel();
    // Changes that were posted but not sent to the database are dropped too.
    if (h.ChangeCount() > 0)
        h.CancelUpdates();
    // A cancelled new document does not exist anywhere, so its key is forgotten and the lines are
    // closed.
    if (nowy)
        DokumentyWyczysc();
    if (AnulujRejestr && opis_ && opis_->DotyczyRejestruVat())
        AnulujRejestr();
}

void TdmDokumentyKsiegowe::DokumentyWyczysc()
{
    // With the key at 0, SetDedaRere and SetOtwarcieDlaKasyBanku no longer reopen lines.
    klucz_ = 0;
    odpowiedziano_.clear();
    DokumentyKsiegowe.Close();
    if (Editing(PozDokumentowKsiegowych))
        PozDokumentowKsiegowych.Cancel();
    PozDokumentowKsiegowych.Close();
    if (ZamknijRejestr && opis_ && opis_->DotyczyRejestruVat())
        ZamknijRejestr();
}

void TdmDokumentyKsiegowe::PrzedUsunieciemPK(bool dodatkoweOstrzezenie)
{
    // The interest notes come with the settlement tables; a database without
    // them has none.
    if (!RowExists(query_, "SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'POZYCJE_NOT_ODSETKOWYCH'"))
        return;
    // The column is looked up first because a statement naming a column the table lacks would fail
    // as a whole.
    const bool bz = RowExists(query_,
                              "SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'POZYCJE_SALD' AND "
                              "RDB$FIELD_NAME = 'BZ_DOKUMENT'");
    const Variant dok(klucz_);
    const std::string salda = bz ? "SELECT S.saldo FROM Pozycje_sald S WHERE S.dokument = ? OR S.bz_dokument = ?"
                                 : "SELECT S.saldo FROM Pozycje_sald S WHERE S.dokument = ?";
    // One value per question mark: the document key stands once or twice, depending on the column,
    // and zNota adds it once more for max_dok.
    std::vector<Variant> params{dok};
    if (bz)
        params.push_back(dok);
    std::vector<Variant> zNota = params;
    zNota.push_back(dok);
    // A note reaching up to this document or beyond blocks the deletion: with max_dok 120,
    // document 100 is refused and document 130 passes.
    if (RowExists(query_, "SELECT FIRST 1 1 FROM Pozycje_not_odsetkowych N WHERE N.saldo IN (" + salda +
                              ") AND N.max_dok >= ?",
                  zNota)) {
        std::string tekst = K::NotaOdsetkowa;
        if (dodatkoweOstrzezenie)
            tekst += std::string("\n\r\n\r") + K::NotaOstrzezenie;
        throw Error(tekst);
    }
    // For a document of month 0, the rows of the same balances that have nota = 0 are removed
    // along with it.
    if (Biezacy(DokumentyKsiegowe) && FieldInt(DokumentyKsiegowe, "MIESIAC") == 0)
        system_.GeneralProvider().Execute(
            "DELETE FROM Pozycje_not_odsetkowych WHERE nota = 0 AND saldo IN (" + salda + ")", params);
}

void TdmDokumentyKsiegowe::PKUsun(bool bezOtwierania, WarunekPozycji warunek)
{
    // Only the lines of an open document that has some.
    if (!Biezacy(PozDokumentowKsiegowych))
        return;
    // The check comes before the delete, as it throws when an interest note stands in the way.
    PrzedUsunieciemPK(false);
    std::string sql = "DELETE FROM PozDokumentowKsiegowych PK WHERE PK.dokument = ?";
    std::vector<Variant> params{Variant(klucz_)};
    // The condition only narrows the delete to part of this document's lines. The column comes
    // from the fixed cases and the value is bound as a parameter.
    switch (warunek.rodzaj) {
    case WarunekPozycji::Rodzaj::Wszystkie:
        break;
    case WarunekPozycji::Rodzaj::Pochodzenie:
        sql += " AND (PK.lpdefinicji = ?)";
        params.emplace_back(warunek.wartosc);
        break;
    case WarunekPozycji::Rodzaj::Srodek:
        sql += " AND (PK.srodek = ?)";
        params.emplace_back(warunek.wartosc);
        break;
    case WarunekPozycji::Rodzaj::PozycjaKasyBanku:
        sql += " AND (PK.dedarere = ?)";
        params.emplace_back(warunek.wartosc);
        break;
    }
    // DokumentyUsun calls this from inside its own RunTransaction, so the two calls nest there.
    system_.RunTransaction([&] { system_.GeneralProvider().Execute(sql, params); });
    if (!bezOtwierania)
        PozDokumentowOtworz(klucz_, true);
}

void TdmDokumentyKsiegowe::DokumentyUsun()
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    if (!Biezacy(h))
        return;
    if (Editing(h))
        h.Cancel();
    h.SaveOrKeepEditing([&] {
        system_.RunTransaction([&] {
            // The lines go first, then the register, then the header they refer to. The lines are
            // not reopened, because the whole document is closed afterwards.
            PKUsun(true);
            if (UsunRejestr && opis_ && opis_->DotyczyRejestruVat())
                UsunRejestr();
            h.Delete();
            h.ApplyUpdates(0);
        });
    });
    // Reached only when the transaction succeeded; after an error the key stays set.
    DokumentyWyczysc();
}

// ---- visible entities of group handling

void TdmDokumentyKsiegowe::UtworzWykazWspolnot()
{
    WykazWspolnot.clear();
    // An administrator needs no list, since TestWspolnoty and the grouped balance list let him
    // through without it.
    if (sysdba_)
        return;
    query_.Close();
    query_.QuickExecSQL("SELECT DISTINCT F.Klucz FROM Nieruchomosci N, Firmy F WHERE N.Wspolnota > 0 AND "
                        "N.Rodzaj_wlasnosci = 'WSG' AND F.Klucz = N.Wspolnota ORDER BY F.Klucz",
                        {}, {});
    // The keys are collected and query_ is closed before the rights are asked, so the callback
    // does not run in the middle of the walk.
    std::vector<std::int64_t> firmy;
    for (query_.First(); !query_.Eof(); query_.Next())
        firmy.push_back(FieldInt(query_, "KLUCZ"));
    query_.Close();
    for (std::int64_t f : firmy)
        if (kontekst_.Prawo && kontekst_.Prawo("WSPOLNOTY", "WSP_" + std::to_string(f), "YES", false))
            WykazWspolnot.push_back(f);
}

bool TdmDokumentyKsiegowe::TestWspolnoty(std::int64_t wspolnota) const
{
    // Entity 0 passes for everyone; any other has to be in the list, so UtworzWykazWspolnot has to
    // run before this test.
    return wspolnota == 0 || sysdba_ ||
           std::find(WykazWspolnot.begin(), WykazWspolnot.end(), wspolnota) != WykazWspolnot.end();
}

// ---- settlement balances

namespace {

// The order is shared with przedEdycjaDoRozliczenia_ and with the array of totals in BeforePost,
// where 3 is Winien and 4 is Ma. A change here has to be made in both.
const char* const kKwotyDoRozliczenia[] = {"Wplata", "Wyplata", "VAT", "Winien", "Ma"};

Decimal KwotaPola(TQelClientDataSet& ds, const char* pole)
{
    // An empty amount counts as 0.00. Turning the floating value into a two-place decimal keeps
    // rounding errors out of the totals.
    const DataSetField& f = ds.FieldByName(pole);
    return f.IsNull() ? Decimal(0, 2) : Decimal::FromDouble(f.AsFloat(), 2);
}

} // namespace

void TdmDokumentyKsiegowe::WykazSaldOtworz(const std::string& klucze, const std::string& typDotyczy,
                                           std::int64_t dotyczy, const TWarunekSald& war, bool doRozliczenia)
{
    // klucze is a LIKE pattern, and an empty one becomes "%", which puts no limit on the keys.
    OtworzWykazSald(WarunekPodmiotuFinansowego(podmiot_, "S") +
                        " AND S.Rok = ? AND S.Klucze LIKE ? AND S.Dotyczy = ? AND S.TypDotyczy = ? AND "
                        "S.Rozliczone = 'N'",
                    {Variant(rok_), Variant(klucze.empty() ? std::string("%") : klucze), Variant(dotyczy),
                     Variant(typDotyczy)},
                    war, false, doRozliczenia);
}

void TdmDokumentyKsiegowe::WykazSaldOtworz(bool grupowoPodmioty, int rok, std::int64_t podmiot, std::int64_t firma,
                                           const TWarunekSald& war, bool doRozliczenia)
{
    std::vector<Variant> params;
    std::string warunek = "S.TypDotyczy = 'K' AND ";
    // A company of 0 or less means no limit to one company.
    if (firma > 0) {
        warunek += "S.Dotyczy = ? AND ";
        params.emplace_back(firma);
    }
    if (!grupowoPodmioty) {
        warunek += WarunekPodmiotuFinansowego(podmiot, "S") + " AND ";
    } else if (!sysdba_) {
        // The main entity (when the user may see it; -1 matches nothing)
        // and the communities of the user's rights.
        warunek += "S.Podmiot_finansowy IN (?";
        // A user who may see the main entity and communities 12 and 15 gets three question marks
        // with 0, 12 and 15. WykazWspolnot has to be filled beforehand, or the communities are
        // missing.
        params.emplace_back(std::int64_t{glownyPodmiot_ ? 0 : -1});
        for (std::int64_t w : WykazWspolnot) {
            warunek += ", ?";
            params.emplace_back(w);
        }
        warunek += ") AND ";
    }
    warunek += "S.Rok = ? AND S.Rozliczone = 'N'";
    // The year is bound last because its question mark comes last; text and parameters have to
    // grow in step.
    params.emplace_back(rok);
    OtworzWykazSald(warunek, std::move(params), war, grupowoPodmioty, doRozliczenia);
}

void TdmDokumentyKsiegowe::WykazSaldOtworz(const std::string& klucze, const std::string& typDotyczy,
                                           std::int64_t dotyczy, bool nierozliczone)
{
    // This variant can show settled balances as well, and it leaves the settlement table
    // untouched.
    OtworzWykazSald(WarunekPodmiotuFinansowego(podmiot_, "S") +
                        " AND S.Rok = ? AND S.Klucze LIKE ? AND S.Dotyczy = ? AND S.TypDotyczy = ?" +
                        (nierozliczone ? " AND S.Rozliczone = 'N'" : ""),
                    {Variant(rok_), Variant(klucze.empty() ? std::string("%") : klucze), Variant(dotyczy),
                     Variant(typDotyczy)},
                    TWarunekSald{}, false, false);
}

// The condition on the sums is one of a closed set: nothing a caller types
// reaches the statement, and the amount is bound.
void TdmDokumentyKsiegowe::OtworzWykazSald(const std::string& warunek, std::vector<Variant> params,
                                           const TWarunekSald& war, bool grupowo, bool doRozliczenia)
{
    using R = TWarunekSald::Rodzaj;
    std::string having;
    switch (war.rodzaj) {
    case R::Wszystkie: break;
    case R::Nierozliczone: having = " HAVING SUM(P.Winien) <> SUM(P.Ma)"; break;
    case R::Winien: having = " HAVING SUM(P.Winien) > SUM(P.Ma)"; break;
    case R::Ma: having = " HAVING SUM(P.Winien) < SUM(P.Ma)"; break;
    case R::PonadKwote:
        having = " HAVING ABS(SUM(P.Winien) - SUM(P.Ma)) > ?";
        // The amount is added after the parameters of the WHERE part because HAVING follows it in
        // the statement. A difference equal to the amount is left out.
        params.emplace_back(war.kwota);
        break;
    }
    WykazSald.Close();
    // The values remembered for the previous list are dropped before the new rows are calculated.
    kontekstWykazow_->WyczyscPamiec();
    // The grouping flag is stored in the dataset's state before opening, so the calculated fields
    // can find it there.
    WykazSald.GetQelDataSetCustomState().WriteAsBoolean("CALCULATE", "GRUPOWEPODMIOTY", grupowo);
    Otworz(WykazSald, pWykazSald,
           "SELECT S.Podmiot_finansowy, S.Klucz AS Saldo, S.Rozliczone, S.Klucze, S.TypDotyczy, S.Dotyczy, S.Symbol, "
           "S.Wlt_kraj AS WKraj, SUM(P.Winien) AS SWinien, SUM(P.Ma) AS SMa, SUM(P.Wlt_Winien) AS WWinien, "
           "SUM(P.Wlt_Ma) AS WMa, MIN(P.Dokument) AS MKlucz, MIN(P.Miesiac) AS MinMies "
           "FROM Salda S JOIN Pozycje_sald P ON P.Saldo = S.Klucz WHERE " +
               warunek +
               " GROUP BY S.Podmiot_finansowy, S.Symbol, S.Klucz, S.Rozliczone, S.Klucze, S.TypDotyczy, S.Dotyczy, "
               "S.Wlt_kraj" +
               having + " ORDER BY S.Symbol, S.Klucz",
           params);
    if (doRozliczenia)
        WypelnijSaldaDoRozliczenia();
}

void TdmDokumentyKsiegowe::UstawSaldaDoRozliczenia()
{
    // The balance list's shown values; the settlement table copies them.
    for (const auto& [pole, typ, rozmiar] : std::vector<std::tuple<const char*, TFieldType, int>>{
             {"Data_wyst", TFieldType::ftDateTime, 0},   {"Data_otrz", TFieldType::ftDateTime, 0},
             {"Data_plat", TFieldType::ftDateTime, 0},   {"Data_rej", TFieldType::ftDateTime, 0},
             {"Przelew", TFieldType::ftFloat, 0},        {"PrzelewVat", TFieldType::ftFloat, 0},
             {"OpisDokumentu", TFieldType::ftString, 40}, {"SymbolKonta", TFieldType::ftString, 40},
             {"WOpis", TFieldType::ftString, 25},        {"TypPlatnosci", TFieldType::ftString, 1},
             {"OpisPlatnosci", TFieldType::ftString, 40}, {"SSaldo", TFieldType::ftFloat, 0},
             {"OpisPodmiotu", TFieldType::ftString, 100}, {"OpisDotyczy", TFieldType::ftString, 100},
             {"SMAVAT", TFieldType::ftFloat, 0},         {"Zbiorczo", TFieldType::ftString, 40}})
        WykazSald.AddField(pole, typ, rozmiar, TFieldKind::fkCalculated);
    // PlanKont is asked for at each calculation, so newly set yearly data are picked up; without
    // any the pointer is null.
    WykazSald.OnCalcFields = [this](TQelFields& pola) {
        ObliczPolaWykazuSald(pola, *kontekstWykazow_, PlanKont(), ZrodlaWykazuSald);
    };
    TQelClientDataSet& t = SaldaDoRozliczenia;
    t.Name = "SaldaDoRozliczenia";
    struct Pole {
        const char* nazwa;
        TFieldType typ;
        int rozmiar;
    };
    constexpr TFieldType S = TFieldType::ftString, F = TFieldType::ftFloat, D = TFieldType::ftDateTime,
                         I = TFieldType::ftInteger;
    // The columns up to Zbiorczo repeat those of WykazSald and take their values from it. The last
    // five exist only here and hold the amounts being settled.
    const Pole pola[] = {{"PODMIOT_FINANSOWY", I, 0}, {"KLUCZE", S, 106},      {"TYPDOTYCZY", S, 1},
                         {"DOTYCZY", I, 0},           {"SYMBOL", S, 40},       {"WKRAJ", S, 3},
                         {"SWINIEN", F, 0},           {"SMA", F, 0},           {"SMAVAT", F, 0},
                         {"WWINIEN", F, 0},           {"WMA", F, 0},           {"Data_wyst", D, 0},
                         {"Data_otrz", D, 0},         {"Data_plat", D, 0},     {"Data_rej", D, 0},
                         {"Przelew", F, 0},           {"PrzelewVat", F, 0},    {"OpisDokumentu", S, 40},
                         {"SymbolKonta", S, 40},      {"WOpis", S, 25},        {"TypPlatnosci", S, 1},
                         {"OpisPlatnosci", S, 40},    {"OpisPodmiotu", S, 100}, {"OpisDotyczy", S, 100},
                         {"Zbiorczo", S, 40},         {"Wplata", F, 0},        {"Wyplata", F, 0},
                         {"VAT", F, 0},               {"Winien", F, 0},        {"Ma", F, 0}};
    for (const Pole& p : pola)
        t.AddField(p.nazwa, p.typ, p.rozmiar);
    // Rows come in only while the table is being filled; an insert by the user is stopped without
    // a message.
    t.BeforeInsert = [this](TQelClientDataSet&) {
        if (!odczytDoRozliczenia_)
            throw SilentAbort();
    };
    // The amounts from before the edit are kept so that BeforePost can add just the difference to
    // the totals.
    t.BeforeEdit = [this](TQelClientDataSet& ds) {
        for (std::size_t i = 0; i < przedEdycjaDoRozliczenia_.size(); ++i)
            przedEdycjaDoRozliczenia_[i] = KwotaPola(ds, kKwotyDoRozliczenia[i]);
    };
    // A non-zero receipt clears the payment and a debit the credit, and the
    // reverse.
    for (const auto& [pole, drugie] : {std::pair{"Wplata", "Wyplata"}, std::pair{"Wyplata", "Wplata"},
                                       std::pair{"Winien", "Ma"}, std::pair{"Ma", "Winien"}}) {
        const std::string inne = drugie;
        t.FieldByName(pole).SetOnChange([this, inne](DataSetField& f) {
            // Clearing the opposite field fires its own handler, which finds a null and stops
            // here, so the two do not call each other without end.
            if (odczytDoRozliczenia_ || f.IsNull() || f.AsFloat() == 0)
                return;
            DataSetField& d = SaldaDoRozliczenia.FieldByName(inne);
            if (!d.IsNull())
                d.Clear();
        });
    }
    t.BeforePost = [this](TQelClientDataSet& ds) {
        if (odczytDoRozliczenia_)
            return;
        const Decimal zero(0, 2);
        if (KwotaPola(ds, "Wplata") < zero)
            throw Error("Wpłata nie może być ujemna");
        if (KwotaPola(ds, "Wyplata") < zero)
            throw Error("Wypłata nie może być ujemna");
        // A typed zero is stored as empty, so a row without an amount looks the same whether it
        // was cleared or set to 0.
        for (const char* pole : {"Wplata", "Wyplata", "Winien", "Ma"})
            if (DataSetField& f = ds.FieldByName(pole); !f.IsNull() && KwotaPola(ds, pole).IsZero())
                f.Clear();
        const auto& przed = przedEdycjaDoRozliczenia_;
        Decimal* sumy[] = {&WplatyDoRozliczenia, &WyplatyDoRozliczenia, &VatyDoRozliczenia, &SWinienDoRozliczenia,
                           &SMaDoRozliczenia};
        // The totals move by the change of this row alone: with a total of 500, an amount raised
        // from 100 to 130 gives 530. The other rows need not be read.
        for (std::size_t i = 0; i < przed.size(); ++i)
            *sumy[i] = Decimal::Sum(*sumy[i], Decimal::Difference(KwotaPola(ds, kKwotyDoRozliczenia[i]), przed[i], 2),
                                    2);
        const auto modul = [](const Decimal& d) { return d < Decimal(0, 2) ? d.Negated() : d; };
        // Winien and Ma exclude each other, so their sum is whichever is filled in, here without
        // its sign. A row going from Winien 40 to Ma 25 lowers this total by 15.
        const Decimal teraz = modul(Decimal::Sum(KwotaPola(ds, "Winien"), KwotaPola(ds, "Ma"), 2));
        const Decimal wczesniej = modul(Decimal::Sum(przed[3], przed[4], 2));
        SWinienMaDoRozliczenia =
            Decimal::Sum(SWinienMaDoRozliczenia, Decimal::Difference(teraz, wczesniej, 2), 2);
    };
    t.CreateDataSet();
    t.SetIndexFieldNames("OpisPodmiotu;Data_plat;SYMBOL");
}

void TdmDokumentyKsiegowe::WypelnijSaldaDoRozliczenia()
{
    TQelClientDataSet& t = SaldaDoRozliczenia;
    // While the flag is set, the table accepts inserts and the handlers skip their checks,
    // clearing and totals.
    odczytDoRozliczenia_ = true;
    // The destructor lowers the flag on an error as well; left raised, it would keep the checks
    // and totals switched off.
    struct Koniec {
        bool& odczyt;
        ~Koniec() { odczyt = false; }
    } koniec{odczytDoRozliczenia_};
    if (!t.Active())
        t.CreateDataSet();
    // The rows exist only in memory and are not sent back, so no change log is kept for them.
    t.SetLogChanges(false);
    t.EmptyDataSet();
    for (WykazSald.First(); !WykazSald.Eof(); WykazSald.Next()) {
        t.Append();
        KopiujPolaRekordu(WykazSald, t);
        t.Post();
    }
    t.First();
    // The totals belong to the amounts entered into this filling of the table, so they start again
    // from zero with each new list.
    for (Decimal* d : {&WplatyDoRozliczenia, &WyplatyDoRozliczenia, &VatyDoRozliczenia, &SWinienDoRozliczenia,
                       &SMaDoRozliczenia, &SWinienMaDoRozliczenia})
        *d = Decimal(0, 2);
}

} // namespace qel
