/*
 * Keeps one stock batch open for editing with its monthly turnovers, and builds the list of
 * batches as it stands now, on a day, over a period or for a stock-take. A search turns its
 * conditions into a statement and sets the list's mode. The list is then opened, the past figures
 * of its batches are read into maps by batch key, and the row filter and calculated fields take
 * their numbers from those maps. The mode must therefore be set before the list opens, and the
 * maps filled before the filter goes on. Saving and deleting a batch run inside a transaction of
 * the work object.
 */
#include "dStanyMagazynowe.h"

#include "PodmiotyNazwy.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNiedostepne.h"
#include "QelNumbers.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelPodmioty.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "TypyPobytow.h"
#include "WarunkiMagazynu.h"
#include "dSystem.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace qel {

using magazyn::DodajWarunek;
using magazyn::DozwolonyPorzadek;
using magazyn::WzorzecLike;

namespace {

constexpr const char* kCalculate = "CALCULATE";
// The values index providers_, and pCount, kept last, is the number of providers asked for in the
// constructor.
enum Provider { pWMagazynie, pObroty, pWykaz, pQuery, pCalc, pCount };

// Shared by every list statement here; conditions and orders rely on its aliases WM, ZK, ID, PR
// and PC. The left joins keep batches without a material, product or patient in the list, while
// the inner join to ZAKLADY drops a batch whose unit is not found.
constexpr const char* kKolumnyWykazu =
    "SELECT WM.KLUCZ, WM.ZAKLAD, WM.MATERIAL, WM.PRODUKT, WM.SERIA, WM.DATA_WAZNOSCI, WM.STATUS, WM.KOD_KRESKOWY, "
    "WM.PACJENT, WM.POBYT, WM.MINIMUM, WM.CENA, WM.ILOSC, WM.WARTOSC, WM.TYPWIZYTY, ZK.NAZWA AS NAZWAZAKLADU, "
    "ID.TYP, ID.GRUPA, ID.SYMBOL, ID.JM, ID.NAZWA, ID.NAZWA_MNAR, PR.NAZWA_HANDLOWA, PR.PRODUCENT, PR.OPIS, "
    "PR.POSTAC, PR.SWW, PR.DAWKA, PR.JM_EWID, PR.ILOSC_J_MIARY, PR.ILOSC_DAWEK, PR.JM_OPAK, PR.ILOSC_W_OPAK, "
    "PR.CENA_PROD, PR.CENA_HURT, PR.CENA_DET, PR.CENA_URZ, PR.CENA_SPEC, PR.VAT, PR.DO_ZSMOPL, PC.NAZWISKO, "
    "PC.IMIE, PC.PESEL, PC.ADRMIEJSCOWOSC, PC.ADRULICA, PC.ADRDOM, PC.ADRLOKAL "
    "FROM WMAGAZYNIE WM JOIN ZAKLADY ZK ON ZK.KLUCZ = WM.ZAKLAD LEFT JOIN INDEKS ID ON ID.KLUCZ = WM.MATERIAL "
    "LEFT JOIN PRODUKTY PR ON PR.KLUCZ = WM.PRODUKT LEFT JOIN PACJENCI PC ON PC.KLUCZ = WM.PACJENT";

// The order is pasted into the statement as text and cannot be a parameter, so a caller's order
// must match this list. If one of its columns has no row in kKolumnyPorzadku, the database sorts
// instead of the program.
const std::initializer_list<const char*> kPorzadkiWykazu = {
    "PR.NAZWA_HANDLOWA, WM.DATA_WAZNOSCI, WM.CENA", "WM.DATA_WAZNOSCI", "ZK.NAZWA, WM.DATA_WAZNOSCI",
    "ID.NAZWA, WM.DATA_WAZNOSCI", "ID.SYMBOL, WM.DATA_WAZNOSCI", "PR.NAZWA_HANDLOWA", "WM.SERIA", "WM.KLUCZ"};

// The batch's items lead the subqueries (by their batch index), each
// document found by its key.
constexpr const char* kStatusZwykly = "(WM.STATUS IS NULL OR WM.STATUS = '' OR WM.STATUS = 'A')";
// Takes one date. A batch that is empty today and has had no document since that date was empty
// then too, so it can be left out before any past stock is computed.
constexpr const char* kRuchOd =
    "(WM.ILOSC > 0 OR WM.WARTOSC <> 0 OR EXISTS (SELECT 1 FROM POZYCJAOBROTU PO LEFT JOIN OBROTYMAGAZYNU OM ON "
    "OM.KLUCZ = PO.OBROTYMAGAZYNU WHERE PO.WMAGAZYNIE = WM.KLUCZ AND OM.DATA_WYST >= ?))";
// Takes two dates, the first included and the second excluded. Callers pass d and d + 1, which
// covers a stock-take of day d entered at any hour.
constexpr const char* kSpisanaW =
    "EXISTS (SELECT 1 FROM POZYCJAINWENT PI JOIN INWENTARYZACJA IW ON IW.KLUCZ = PI.INWENTARYZACJA WHERE "
    "PI.WMAGAZYNIE = WM.KLUCZ AND IW.DATA_WYST >= ? AND IW.DATA_WYST < ?)";

// The list's order columns: the text ones by their table and column, every
// one by its name in the list.
struct KolumnaPorzadku {
    // The column exactly as it is spelled in the ORDER BY text.
    const char* porzadek;
    const char* tabela;   // null: not a text column
    // Together with tabela, the name used to look up the column's collation in the system tables.
    const char* kolumna;
    // The name in the result set, which differs from the order's where the list gives an alias:
    // ZK.NAZWA arrives as NAZWAZAKLADU.
    const char* wWykazie;
};
constexpr KolumnaPorzadku kKolumnyPorzadku[] = {
    {"PR.NAZWA_HANDLOWA", "PRODUKTY", "NAZWA_HANDLOWA", "NAZWA_HANDLOWA"},
    {"ZK.NAZWA", "ZAKLADY", "NAZWA", "NAZWAZAKLADU"},
    {"ID.NAZWA", "INDEKS", "NAZWA", "NAZWA"},
    {"ID.SYMBOL", "INDEKS", "SYMBOL", "SYMBOL"},
    {"WM.SERIA", "WMAGAZYNIE", "SERIA", "SERIA"},
    {"WM.DATA_WAZNOSCI", nullptr, nullptr, "DATA_WAZNOSCI"},
    {"WM.CENA", nullptr, nullptr, "CENA"},
    {"WM.KLUCZ", nullptr, nullptr, "KLUCZ"},
};

// The match is exact, case included. A null result makes PorzadekPoStronieProgramu leave the whole
// sort to the database.
const KolumnaPorzadku* KolumnaWPorzadku(const std::string& czesc)
{
    for (const KolumnaPorzadku& k : kKolumnyPorzadku)
        if (czesc == k.porzadek)
            return &k;
    return nullptr;
}

// Two values compared as the database orders them ascending under a binary
// collation: nulls first, texts byte by byte with the shorter one padded
// with spaces.
int PorownajJakBaza(const Variant& a, const Variant& b)
{
    // Two nulls are equal, so the next order column decides between such rows.
    if (a.IsNull() || b.IsNull())
        return a.IsNull() == b.IsNull() ? 0 : (a.IsNull() ? -1 : 1);
    if (a.Kind() == VariantKind::Text && b.Kind() == VariantKind::Text) {
        const std::string_view x = *a.TextIf(), y = *b.TextIf();
        const std::size_t n = std::max(x.size(), y.size());
        // Padding makes "AB" and "AB " equal. The bytes are compared unsigned, because a signed
        // char would put the bytes of Polish letters before the plain ones.
        for (std::size_t i = 0; i < n; ++i) {
            const auto cx = static_cast<unsigned char>(i < x.size() ? x[i] : ' ');
            const auto cy = static_cast<unsigned char>(i < y.size() ? y[i] : ' ');
            if (cx != cy)
                return cx < cy ? -1 : 1;
        }
        return 0;
    }
    // Each side is read by its own kind: dates as day numbers, anything else as a number.
    const double x = a.Kind() == VariantKind::DateTime ? a.AsDateTime() : a.AsFloat();
    const double y = b.Kind() == VariantKind::DateTime ? b.AsDateTime() : b.AsFloat();
    return x < y ? -1 : (y < x ? 1 : 0);
}

// The list's rows put in order on arrival: the database reads them unsorted,
// which spares it sorting the wide rows of every joined table.
class DostawcaPorzadkujacy : public TQelDataSetProvider {
public:
    // Holds a reference to the wrapped provider, which must outlive this object. The columns are
    // names from the result set, the most important first.
    DostawcaPorzadkujacy(TQelDataSetProvider& dostawca, std::vector<std::string> kolumny)
        : dostawca_(dostawca), kolumny_(std::move(kolumny))
    {
    }
    TQelProviderResult Open(const std::string& sql, const std::vector<Variant>& params) override
    {
        // The dataset sees this object as its provider, so whatever was set here must be passed on
        // before the wrapped provider reads.
        dostawca_.CustomState = CustomState;
        dostawca_.RowRoom = RowRoom;
        TQelProviderResult wynik = dostawca_.Open(sql, params);
        // Positions of the order columns in the rows, found once so that the comparison does not
        // look up names for each pair of rows.
        std::vector<std::size_t> pola;
        for (const std::string& k : kolumny_)
            for (std::size_t i = 0; i < wynik.Fields.size(); ++i)
                if (SameText(wynik.Fields[i].Name, k)) {
                    pola.push_back(i);
                    break;
                }
        // A missing column raises an error, since sorting by the remaining ones would give a wrong
        // order unnoticed.
        if (pola.size() != kolumny_.size())
            throw Error("Brak kolumny porządku listy stanów");
        // The sort is stable: rows equal in every order column stay as the database delivered
        // them.
        std::stable_sort(wynik.Rows.begin(), wynik.Rows.end(),
                         [&pola](const std::vector<Variant>& a, const std::vector<Variant>& b) {
                             // A later column counts only when the earlier ones tie: with name,
                             // expiry date and price, the price decides between batches of the
                             // same name and date.
                             for (std::size_t i : pola)
                                 if (const int c = PorownajJakBaza(a[i], b[i]); c != 0)
                                     return c < 0;
                             return false;
                         });
        return wynik;
    }
    // Only reading is changed by this provider; statements that write go straight through.
    std::int64_t Execute(const std::string& sql, const std::vector<Variant>& params) override
    {
        return dostawca_.Execute(sql, params);
    }

private:
    TQelDataSetProvider& dostawca_;
    std::vector<std::string> kolumny_;
};

Variant Data(TDateTime d)
{
    return Variant::FromDateTime(d);
}

double D(const Decimal& d)
{
    return d.ToDouble();
}

// The quotient rounded, 0 when the division fails.
double Iloraz(double a, double b, int cyfry)
{
    // Only a zero divisor is treated as failure. Iloraz(10, 4, 2) gives 2.5 and Iloraz(10, 0, 2)
    // gives 0.
    return b != 0 ? RoundValue(cyfry, a / b) : 0;
}

void Ustaw(TQelFields& pola, const char* pole, const Variant& value)
{
    // A name missing from the field set is passed over without an error, so a mistyped name shows
    // up as an empty column.
    if (TQelField* f = pola.FindField(pole))
        f->SetAsVariant(value);
}

void Ustaw(TQelFields& pola, const char* pole, double value)
{
    Ustaw(pola, pole, Variant(value));
}

std::string PierwszaWielka(const std::string& t)
{
    // The first letter upper-cased, Polish letters too.
    if (t.empty())
        return t;
    // Length in bytes of the first UTF-8 character, read from its lead byte: from 0xC0 two bytes,
    // from 0xE0 three, from 0xF0 four. The "ł" of "łyżka" takes two bytes, and both must reach
    // UpperCase together.
    std::size_t len = 1;
    const unsigned char c = static_cast<unsigned char>(t[0]);
    if (c >= 0xC0)
        len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    return UpperCase(t.substr(0, len)) + t.substr(len);
}

// An empty status sets no condition. "A" also takes in batches whose status is null or empty,
// which an equality test would miss.
void DodajStatus(std::string& where, std::vector<Variant>& params, const std::string& status)
{
    const std::string s = Trim(status);
    if (s.empty())
        return;
    if (s == "A") {
        DodajWarunek(where, kStatusZwykly);
    } else {
        DodajWarunek(where, "WM.STATUS = ?");
        // Values are bound by position, so each one must be added in the same order as its
        // question mark.
        params.emplace_back(s);
    }
}

// An empty type sets no condition, while "---" asks for batches that have no visit type. The text
// is compared as given, without trimming.
void DodajTypWizyty(std::string& where, std::vector<Variant>& params, const std::string& typ)
{
    if (typ.empty())
        return;
    if (typ == "---") {
        DodajWarunek(where, "(WM.TYPWIZYTY IS NULL OR WM.TYPWIZYTY = '')");
    } else {
        DodajWarunek(where, "WM.TYPWIZYTY = ?");
        params.emplace_back(typ);
    }
}

} // namespace

TdmStanyMagazynowe::TdmStanyMagazynowe(TdmSystem& system, StanyProgramContext context)
    : system_(system), context_(std::move(context))
{
    // Must come first, as the datasets below are attached to these providers by their enum index.
    providers_ = system_.NewProviders(pCount);
    PrzygotujZbior(query_, "StanyZapytanie", providers_[pQuery]);
    // The calculated fields look things up through a dataset of their own, so they do not disturb
    // a result still being read in query_.
    PrzygotujZbior(calcQuery_, "StanyObliczenia", providers_[pCalc]);

    PrzygotujZbior(WMagazynie, "WMagazynie", providers_[pWMagazynie]);
    // The batch is read with a plain SELECT * from its own table, so patient and product data are
    // calculated fields, filled by ObliczWMagazynie through separate look-ups.
    WMagazynie.AddField("SaDokumenty", TFieldType::ftBoolean, 0, TFieldKind::fkCalculated);
    WMagazynie.AddField("NazwImie", TFieldType::ftString, 50, TFieldKind::fkCalculated);
    WMagazynie.AddField("Adres", TFieldType::ftString, 100, TFieldKind::fkCalculated);
    WMagazynie.AddField("NazwImieAdres", TFieldType::ftString, 150, TFieldKind::fkCalculated);
    for (const char* pole : {"Odchylenie", "Ilosc_w_opak", "Ilosc_j_miary", "Ilosc_dawek", "Dawka", "CenaOpak",
                             "CenaDawki", "IloscOpak"})
        WMagazynie.AddField(pole, TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    WMagazynie.AddField("DoZSMOPL", TFieldType::ftString, 30, TFieldKind::fkCalculated);
    WMagazynie.AddField("Chemioterapia", TFieldType::ftString, 30, TFieldKind::fkCalculated);
    WMagazynie.OnCalcFields = [this](TQelFields& pola) { ObliczWMagazynie(pola); };
    // Every batch is accepted; nothing is tested while a document item
    // rewrites the batch.
    WMagazynie.OnQelDataSetDataTest = [](TQelClientDataSet&, TQelFields&, TQelDataTestMode, std::string&) {
        return TQelDataTestResult::qeldtOK;
    };
    // These formats belong to columns of the query's result, so they are set again after each
    // open.
    WMagazynie.AfterOpen = [this](TQelClientDataSet& ds) {
        UstawFormatDaty(ds, context_.DateFormat);
        for (const char* pole : {"MINIMUM", "CENA", "ILOSC"})
            if (DataSetField* f = ds.FindField(pole))
                ds.FieldDefByName(f->FieldName()).DisplayFormat = "### ### ##0.00##";
    };

    PrzygotujZbior(ObrotyMiesieczne, "ObrotyMiesieczne", providers_[pObroty]);

    PrzygotujZbior(WykazStanow, "WykazStanow", providers_[pWykaz]);
    for (const char* pole : {"OpisGrupy", "OpisJM", "OpisJM_ewid", "OpisJM_opak"})
        WykazStanow.AddField(pole, TFieldType::ftString, 50, TFieldKind::fkCalculated);
    WykazStanow.AddField("NazwImie", TFieldType::ftString, 50, TFieldKind::fkCalculated);
    WykazStanow.AddField("Adres", TFieldType::ftString, 100, TFieldKind::fkCalculated);
    WykazStanow.AddField("NazwImieAdres", TFieldType::ftString, 150, TFieldKind::fkCalculated);
    WykazStanow.AddField("OpisTypuWizyty", TFieldType::ftString, 30, TFieldKind::fkCalculated);
    // Everything from IloscNaDzien on is filled only in the day, period and stock-take modes;
    // ObliczWykazStanow leaves these fields unset in a plain list.
    for (const char* pole :
         {"IloscOpak", "CenaOpak", "Odchylenie", "IloscNaDzien", "WartoscNaDzien", "CenaNaDzien", "IloscOpakNaDzien",
          "CenaOpakNaDzien", "Przychod", "PrzychodOpak", "WPrzychod", "Rozchod", "RozchodOpak", "WRozchod",
          "IloscNaKoniec", "IloscOpakNaKoniec", "WartoscNaKoniec", "Spisano", "SpisanoOpak", "CenaInwent",
          "WartoscInwent", "NdwIlosc", "NdwWartosc", "NdbIlosc", "NdbWartosc", "NdwIloscOpakowan",
          "NdbIloscOpakowan"})
        WykazStanow.AddField(pole, TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    for (const char* pole : {"Spisano", "SpisanoOpak", "NdwIlosc", "NdbIlosc", "NdwIloscOpakowan", "NdbIloscOpakowan"})
        WykazStanow.FieldDefByName(pole).DisplayFormat = "### ### ##0.####";
    for (const char* pole : {"CenaInwent", "WartoscInwent", "NdwWartosc", "NdbWartosc"})
        WykazStanow.FieldDefByName(pole).DisplayFormat = "### ### ##0.00";
    WykazStanow.OnCalcFields = [this](TQelFields& pola) { ObliczWykazStanow(pola); };
    // The handler stays attached all the time but takes effect only once OtworzWykaz switches
    // filtering on.
    WykazStanow.OnFilterRecord = [this](TQelClientDataSet& ds) { return FiltrWykazuStanow(FieldInt(ds, "KLUCZ")); };
    WykazStanow.AfterOpen = [this](TQelClientDataSet& ds) {
        UstawFormatDaty(ds, context_.DateFormat);
        ds.FieldDefByName("ILOSC").DisplayFormat = "########0.00##";
        ds.FieldDefByName("WARTOSC").DisplayFormat = "### ### ##0.00";
    };

    // The visit types' names, read once.
    const std::string slownik = SlownikTypowPobytow(context_.Params);
    // The dictionary is a text of "code=name" lines separated by CR LF; the last line may lack the
    // separator.
    for (std::size_t p = 0; p < slownik.size();) {
        const std::size_t e = slownik.find("\r\n", p);
        const std::string linia = slownik.substr(p, e == std::string::npos ? std::string::npos : e - p);
        // Split at the first equals sign, so a name may contain another one. Lines without the
        // sign are skipped, and a repeated code keeps its last name.
        if (const std::size_t r = linia.find('='); r != std::string::npos)
            typyPobytow_[Trim(linia.substr(0, r))] = linia.substr(r + 1);
        p = e == std::string::npos ? slownik.size() : e + 2;
    }
    // Writes the starting material type into the custom state of WMagazynie, so the state holds it
    // even if the setter is not called later.
    SetTypMaterialu(typMaterialu_);
}

TdmStanyMagazynowe::~TdmStanyMagazynowe()
{
    ReleaseModule(system_, {&WykazStanow, &ObrotyMiesieczne, &WMagazynie, &calcQuery_, &query_},
                  std::span<TQelSqlProvider*>(providers_));
}

void TdmStanyMagazynowe::PrzygotujZbior(TQelClientDataSet& ds, const char* name, TQelSqlProvider* provider)
{
    ds.Name = name;
    ds.TableName = name;
    ds.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    ds.SaveUserDataOnChanges = true;
    ds.SetProvider(provider);
}

void TdmStanyMagazynowe::Otworz(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params)
{
    // Closed first, so that the new statement and values are not put under an open result. The
    // values follow the order of the question marks.
    ds.Close();
    ds.CommandText = sql;
    ds.Params = params;
    ds.Open();
}

void TdmStanyMagazynowe::SetTypMaterialu(const std::string& value)
{
    // Kept twice, as a member and in the custom state of WMagazynie; change it through this setter
    // so the two stay equal.
    typMaterialu_ = value;
    WMagazynie.GetQelDataSetCustomState().WriteAsString(kCalculate, "TYPMATERIALU", value);
}

void TdmStanyMagazynowe::SetMagazyn(std::int64_t value)
{
    // Also becomes the ZAKLAD of a new batch, so it must be set before WMagazynieAppend.
    magazyn_ = value;
    WMagazynie.GetQelDataSetCustomState().WriteAsInteger(kCalculate, "MAGAZYN", value);
}

void TdmStanyMagazynowe::SetKluczStanu(std::int64_t value)
{
    // A positive key is read again even when it is the current one, which refreshes the row. Zero
    // or less is read only when it differs from the current key. Reading closes the dataset, and
    // an unposted edit does not survive that.
    if (value != kluczStanu_ || value > 0) {
        kluczStanu_ = value;
        Otworz(WMagazynie, "SELECT * FROM WMAGAZYNIE WHERE KLUCZ = ?", {Variant(value)});
    }
}

// Fetches the batch, but leaves it alone when the same key is open and being edited or inserted,
// so a repeated request does not discard the user's changes. In browse state the row is read
// afresh; another key is opened in any state.
void TdmStanyMagazynowe::WMagazyniePobierz(std::int64_t wMagazynie)
{
    if (wMagazynie != kluczStanu_ || !WMagazynie.Active())
        SetKluczStanu(wMagazynie);
    else if (WMagazynie.State() == TDataSetState::dsBrowse)
        SetKluczStanu(wMagazynie);
}

void TdmStanyMagazynowe::ObrotyMiesiecznePobierz(std::int64_t wMagazynie)
{
    // Ordered by year and month, so the rows come in time order.
    Otworz(ObrotyMiesieczne, "SELECT * FROM OBROTYMIESIECZNE WHERE WMAGAZYNIE = ? ORDER BY WMAGAZYNIE, ROK, MIESIAC",
           {Variant(wMagazynie)});
}

void TdmStanyMagazynowe::ObrotyMiesieczneWyczysc()
{
    ObrotyMiesieczne.Close();
}

void TdmStanyMagazynowe::WMagazynieAppend()
{
    // The key comes from a database procedure before the row exists, so it is known to the program
    // while the batch is still being filled in.
    const std::int64_t klucz = work_.Value("SELECT KLUCZ FROM DAJ_WMAGAZYNIE").AsInteger();
    if (klucz <= 0)
        throw Error("Nie można pobrać nowego klucza z DAJ_WMAGAZYNIE");
    // Opens the dataset on the new key, normally with no row: Append needs an open dataset. It
    // also sets kluczStanu_, so a later WMagazyniePobierz with this key leaves the unfinished row
    // in place.
    SetKluczStanu(klucz);
    WMagazynie.Append();
    WMagazynie.FieldByName("KLUCZ").SetAsInteger(klucz);
    WMagazynie.FieldByName("ZAKLAD").SetAsInteger(magazyn_);
}

void TdmStanyMagazynowe::WMagazynieZapisz()
{
    // The post and the write share one transaction.
    WMagazynie.SaveOrKeepEditing([&] {
        work_.Run([&] {
            // An edit still in the row buffer is not yet a recorded change, so it is posted before
            // the changes are counted.
            if (Editing(WMagazynie))
                WMagazynie.Post();
            // With nothing changed, no update is sent.
            if (WMagazynie.ChangeCount() > 0)
                WMagazynie.ApplyUpdates(0);
        });
    });
}

void TdmStanyMagazynowe::WMagazynieAnuluj()
{
    // Drops the edit in progress only; outside editing there is nothing to cancel.
    if (Editing(WMagazynie))
        WMagazynie.Cancel();
}

// Refuses a batch with stock, value or document items, then removes its monthly turnovers. It must
// run inside the caller's transaction, because the row lock lasts no longer than that, and the
// batch row itself is left to the caller.
void TdmStanyMagazynowe::UsunPartie(std::int64_t klucz)
{
    // The batch row is locked first, so an item another workstation saves
    // on it at the same moment is either seen here or waits for this
    // transaction.
    Decimal ilosc, wartosc;
    ZBlokadaWiersza(query_, [&] {
        query_.QuickExecSQL("SELECT ILOSC, WARTOSC FROM WMAGAZYNIE WHERE KLUCZ = ? WITH LOCK", {}, {Variant(klucz)});
        // When the batch row is not found, both amounts keep their starting values and the
        // document check still runs.
        if (!query_.IsEmpty()) {
            // Read as fixed decimals, so the zero test is exact and no binary remainder can block
            // the deletion.
            ilosc = DziesietnaZWartosci(query_.FieldByName("ILOSC").Value(), kCyfryIlosci);
            wartosc = DziesietnaZWartosci(query_.FieldByName("WARTOSC").Value(), kCyfrySumyPieniedzy);
        }
    });
    // Both amounts are tested, since a batch with no quantity left can still carry a value.
    if (!ilosc.IsZero() || !wartosc.IsZero())
        throw Error(kNiezerowyStan);
    if (RowExists(query_, "SELECT FIRST 1 1 FROM POZYCJAOBROTU WHERE WMAGAZYNIE = ?", {Variant(klucz)}))
        throw Error(kWystepujaDokumentyObrotowe);
    // The monthly rows refer to the batch by its key, so they go before it and are not left
    // pointing at nothing.
    query_.QuickExecSQL("DELETE FROM OBROTYMIESIECZNE WHERE WMAGAZYNIE = ?", {}, {Variant(klucz)});
}

void TdmStanyMagazynowe::WMagazynieUsun()
{
    // Read while the row is still current; after Delete the dataset no longer stands on it.
    const std::int64_t klucz = FieldInt(WMagazynie, "KLUCZ");
    // The checks and the deletion share one transaction, so the lock taken in UsunPartie holds
    // until the batch is gone.
    work_.Run([&] {
        UsunPartie(klucz);
        WMagazynie.Delete();
        WMagazynie.ApplyUpdates(0);
    });
    // Reached only when the deletion succeeded; after a refusal the batch stays open.
    WMagazynieWyczysc();
}

void TdmStanyMagazynowe::WMagazynieWyczysc()
{
    WMagazynie.Close();
    // Reset together with the dataset, so that the remembered key does not name a closed row.
    kluczStanu_ = 0;
}

// ---------------------------------------------------------------------------
// Lists

void TdmStanyMagazynowe::UstawTryb(bool naDzien, bool zaOkres, bool inwentaryzacja, TDateTime d, TDateTime e,
                                  const std::string& warunkiZmiany, int warunekInwentaryzacji)
{
    // Replaces the whole mode at once, so nothing is left over from the previous list. Callers set
    // at most one of the three flags. d is the day, or the first day of the period; e is used for
    // a period alone.
    naDzien_ = naDzien;
    zaOkres_ = zaOkres;
    inwentaryzacja_ = inwentaryzacja;
    d_ = d;
    e_ = e;
    warunkiZmiany_ = warunkiZmiany;
    warunekInwentaryzacji_ = warunekInwentaryzacji;
    // The same settings go into the list's custom state under their own names, beside the members
    // that the filter and calculations read.
    TQelParamList& stan = WykazStanow.GetQelDataSetCustomState();
    stan.WriteAsBoolean(kCalculate, "StanNaDzien", naDzien);
    stan.WriteAsBoolean(kCalculate, "StanZaOkres", zaOkres);
    stan.WriteAsBoolean(kCalculate, "Inwentaryzacja", inwentaryzacja);
    stan.WriteAsDate(kCalculate, "DataNaDzien", d);
    stan.WriteAsDate(kCalculate, "DataNaKoniec", e);
    stan.WriteAsString(kCalculate, "WarunkiZmianyStanuWykazuStanow", warunkiZmiany);
    stan.WriteAsInteger(kCalculate, "WarunekInwentaryzacji", warunekInwentaryzacji);
}

// Besides building the statement, this sets the list's mode, so it must be called before the list
// is opened. An empty result means that no condition was given.
SqlFragment TdmStanyMagazynowe::ZapytanieWykazuStanow(const TQelOpenDataObject& w)
{
    std::string where;
    std::vector<Variant> params;
    // Adds a condition together with its values, which keeps the question marks and the parameters
    // in step.
    auto warunek = [&](const std::string& condition, std::initializer_list<Variant> values) {
        DodajWarunek(where, condition);
        params.insert(params.end(), values);
    };
    if (const std::string typ = w.TextOf("TypWykazuStanow"); !typ.empty())
        warunek("ID.TYP = ?", {Variant(typ)});
    if (const std::string grupa = w.TextOf("GrupaWykazuStanow"); !grupa.empty())
        warunek("ID.GRUPA = ?", {Variant(grupa)});
    if (const std::string t = w.TextOf("NazwaWykazuStanow"); !t.empty()) {
        // Four spellings of the name in five columns.
        const Variant pierwsza("%" + WzorzecLike(PierwszaWielka(t)) + "%"), jak("%" + WzorzecLike(t) + "%"),
            wielkie("%" + WzorzecLike(UpperCase(t)) + "%");
        // For "łyżka" the spellings are "Łyżka", "łyżka" and "ŁYŻKA". The program makes the
        // capitals itself, so a match does not rest on the database's UPPER alone. The result is
        // one OR group of twenty tests.
        std::string alternatywy;
        for (const char* kol : {"ID.NAZWA", "ID.NAZWA_MNAR", "PR.NAZWA_HANDLOWA", "PR.OPIS", "PR.PRODUCENT"}) {
            for (const std::string& test :
                 {std::string(kol) + " LIKE ? ESCAPE '\\'", std::string(kol) + " LIKE ? ESCAPE '\\'",
                  "UPPER(" + std::string(kol) + ") LIKE ? ESCAPE '\\'", std::string(kol) + " LIKE ? ESCAPE '\\'"})
                alternatywy += (alternatywy.empty() ? "" : " OR ") + test;
            // Four values per column, in the order of the four tests above; changing one list
            // means changing the other.
            params.insert(params.end(), {pierwsza, jak, wielkie, wielkie});
        }
        DodajWarunek(where, "(" + alternatywy + ")");
    }
    if (const std::string symbol = w.TextOf("SymbolWykazuStanow"); !symbol.empty()) {
        std::string wzor = WzorzecLike(UpperCase(symbol));
        // Done after WzorzecLike, so the underscores put in here work as LIKE wildcards. The
        // symbol "a?c" becomes "A_C%": A, any one character, C, then anything.
        for (char& c : wzor)
            if (c == '?')
                c = '_';
        warunek("UPPER(ID.SYMBOL) LIKE ? ESCAPE '\\'", {Variant(wzor + "%")});
    }
    DodajTypWizyty(where, params, w.TextOf("TypWizyty"));
    if (const std::string serie = w.TextOf("SeriaWykazuStanow"); !serie.empty()) {
        // Series are separated by semicolons and matched anywhere in the text. "A1; ;B2" gives two
        // alternatives, because blank parts are skipped.
        std::string alternatywy;
        std::string reszta = serie;
        while (!reszta.empty()) {
            const std::string czesc = Trim(CutToken(reszta, ";"));
            if (czesc.empty())
                continue;
            alternatywy += (alternatywy.empty() ? "" : " OR ") + std::string("WM.SERIA LIKE ? ESCAPE '\\'");
            params.emplace_back("%" + WzorzecLike(czesc) + "%");
        }
        // A text of separators alone yields no alternative, and empty brackets would break the
        // statement.
        if (!alternatywy.empty())
            DodajWarunek(where, "(" + alternatywy + ")");
    }
    DodajStatus(where, params, w.TextOf("StatusWykazuStanow"));

    // The time of day is cut off. Zero stands for no date, and the mode that needs the date is
    // then not chosen.
    const TDateTime d = std::floor(w.DateTimeOf("DataNaDzienWykazuStanow"));
    const TDateTime e = std::floor(w.DateTimeOf("DataNaKoniecWykazuStanow"));
    // The first mode that is ticked and has its date wins: day, then stock-take, then period.
    // Otherwise the list shows the current stock.
    if (w.BoolOf("TestNaDzienWykazuStanow") && d > 0) {
        UstawTryb(true, false, false, d, 0, {}, 0);
        // Only a first cut: a batch empty now and without a later document was empty on that day
        // too. The exact stock of the day is tested afterwards by FiltrWykazuStanow.
        warunek("(WM.ILOSC > 0 OR WM.WARTOSC <> 0 OR EXISTS (SELECT 1 FROM POZYCJAOBROTU PO LEFT JOIN OBROTYMAGAZYNU OM "
                "ON OM.KLUCZ = PO.OBROTYMAGAZYNU WHERE PO.WMAGAZYNIE = WM.KLUCZ AND OM.DATA_WYST > ?))",
                {Data(d)});
    } else if (w.BoolOf("InwentaryzacjaWykazuStanow") && d > 0) {
        // The choice of batches: 0 takes counted ones and those with stock, 1 counted ones only, 2
        // those whose count differs from the stock, 3 those not counted. Choices 0, 2 and 3 are
        // finished in the row filter.
        const int warunekInw = static_cast<int>(w.IntOf("WarunekInwentaryzacji"));
        UstawTryb(false, false, true, d, 0, {}, warunekInw);
        // The first date belongs to kRuchOd and the other two to kSpisanaW, in the order in which
        // the texts are joined.
        if (warunekInw == 0 || warunekInw == 2)
            warunek(std::string("(") + kRuchOd + " OR " + kSpisanaW + ")", {Data(d), Data(d), Data(d + 1)});
        else if (warunekInw == 1)
            warunek(kSpisanaW, {Data(d), Data(d + 1)});
        else if (warunekInw == 3)
            warunek(std::string("(") + kRuchOd + " AND NOT " + kSpisanaW + ")", {Data(d), Data(d), Data(d + 1)});
    } else if (w.BoolOf("TestZaOkresWykazuStanow") && d > 0 && e > 0) {
        UstawTryb(false, true, false, d, e, w.TextOf("WarunkiZmianyStanuWykazuStanow"), 0);
        // Only the first day narrows the statement; batches that moved solely after the period are
        // dropped later by the filter.
        warunek(kRuchOd, {Data(d)});
    } else {
        // The quantity, value, expiry and deviation conditions apply only here, as they test
        // today's figures in WMAGAZYNIE, which say nothing about a past day.
        UstawTryb(false, false, false, 0, 0, {}, 0);
        if (w.BoolOf("NiezeroweWykazuStanow"))
            warunek("WM.ILOSC > 0.00001", {});
        // The small threshold stands in for zero, so tiny remainders count as no stock. The second
        // choice also takes in negative quantities.
        if (const std::int64_t s = w.IntOf("StanIlosciowyWykazuStanow"); s == 1)
            warunek("WM.ILOSC > 0.00001", {});
        else if (s == 2)
            warunek("WM.ILOSC < 0.00001", {});
        // The value may be negative as well, so both sides of zero are tested.
        if (const std::int64_t s = w.IntOf("StanWartosciowyWykazuStanow"); s == 1)
            warunek("(WM.WARTOSC > 0.00001 OR WM.WARTOSC < -0.00001)", {});
        else if (s == 2)
            warunek("(WM.WARTOSC > -0.00001 AND WM.WARTOSC < 0.00001)", {});
        // Batches without an expiry date are left out.
        if (const TDateTime waznosc = w.DateTimeOf("DataWaznosciWykazuStanow");
            w.BoolOf("TestWaznosciWykazuStanow") && waznosc > 0)
            warunek("WM.DATA_WAZNOSCI IS NOT NULL AND WM.DATA_WAZNOSCI <= ?", {Data(waznosc)});
        // Lists batches whose value is at least 0.005 away from quantity times price. For 3 pieces
        // at 3.33 and a value of 10.00, 9.99 is not above 9.995, so the batch is listed.
        if (w.BoolOf("OdchyleniaWykazuStanow"))
            warunek("(WM.ILOSC * WM.CENA <= WM.WARTOSC - 0.005 OR WM.ILOSC * WM.CENA >= WM.WARTOSC + 0.005)", {});
    }
    if (const std::int64_t zaklad = w.IntOf("ZakladWykazuStanow"); zaklad > 0)
        warunek("WM.ZAKLAD = ?", {Variant(zaklad)});
    // Batches not assigned to any patient stay in the list beside the patient's own; the stay
    // below works alike.
    if (const std::int64_t pacjent = w.IntOf("PacjentWykazuStanow"); pacjent > 0)
        warunek("(WM.PACJENT IS NULL OR WM.PACJENT = ?)", {Variant(pacjent)});
    if (const std::int64_t pobyt = w.IntOf("PobytWykazuStanow"); pobyt > 0)
        warunek("(WM.POBYT IS NULL OR WM.POBYT = ?)", {Variant(pobyt)});
    // The supplier is not stored in the batch, so it is found through the incoming items ('+') and
    // the firm of their document.
    if (const std::int64_t dostawca = w.IntOf("DostawcaWykazuStanow"); dostawca > 0)
        warunek("EXISTS (SELECT 1 FROM POZYCJAOBROTU PO LEFT JOIN OBROTYMAGAZYNU OM ON OM.KLUCZ = PO.OBROTYMAGAZYNU "
                "WHERE PO.WMAGAZYNIE = WM.KLUCZ AND PO.PRZYCH_ROZCH = '+' AND OM.FIRMA = ?)",
                {Variant(dostawca)});
    std::string order = "PR.NAZWA_HANDLOWA, WM.DATA_WAZNOSCI, WM.CENA";
    if (const std::string given = w.TextOf("PorzadekWykazuStanow"); !given.empty()) {
        // Only an order from kPorzadkiWykazu may enter the statement; anything else is refused
        // with an error.
        order = DozwolonyPorzadek(given, kPorzadkiWykazu);
        if (order.empty())
            throw Error("Niedozwolony porządek listy : " + given);
    }
    // With neither a condition nor a saved condition nothing is listed, which keeps an empty
    // search from reading the whole warehouse.
    if (where.empty() && w.TextOf("Sql").empty())
        return {};
    return {std::string(kKolumnyWykazu) + (where.empty() ? std::string() : " WHERE " + where) + " ORDER BY " + order,
            params};
}

// Opens the list in one of three ways: through the program's saved-condition hook, with the rows
// sorted here, or sorted by the database. Then it reads the past figures and switches the filter
// on. The mode must already be set.
void TdmStanyMagazynowe::OtworzWykaz(const std::string& sql, const std::vector<Variant>& params,
                                    const std::string& condition, const std::string& paramLines)
{
    // Filtering goes off first, because the filter would judge the new rows by the figures of the
    // previous list, and PoliczDaty needs every row.
    WykazStanow.SetFiltered(false);
    if (!condition.empty()) {
        if (!context_.OpenWithCondition)
            FunkcjaNiedostepna("lista stanów z zapisanym warunkiem");
        WykazStanow.Close();
        context_.OpenWithCondition(WykazStanow, sql, params, condition, paramLines);
    } else if (std::vector<std::string> kolumny = PorzadekPoStronieProgramu(sql); !kolumny.empty()) {
        // The sorting provider lives only in this block, so the dataset must get its own provider
        // back on both ways out; otherwise it would keep a pointer to a destroyed object.
        DostawcaPorzadkujacy dostawca(*providers_[pWykaz], std::move(kolumny));
        WykazStanow.SetProvider(&dostawca);
        try {
            // The ORDER BY is cut off, as the wrapper sorts the rows on arrival.
            Otworz(WykazStanow, sql.substr(0, sql.rfind(" ORDER BY ")), params);
        } catch (...) {
            WykazStanow.SetProvider(providers_[pWykaz]);
            throw;
        }
        WykazStanow.SetProvider(providers_[pWykaz]);
    } else {
        Otworz(WykazStanow, sql, params);
    }
    // The figures must be ready before the filter starts, as it reads a missing batch as empty
    // stock.
    PoliczDaty();
    if (naDzien_ || zaOkres_ || inwentaryzacja_)
        WykazStanow.SetFiltered(true);
}

// Gives the result columns to sort by in the program, or an empty list when the database must
// sort.
std::vector<std::string> TdmStanyMagazynowe::PorzadekPoStronieProgramu(const std::string& sql)
{
    // The last ORDER BY is taken, so one inside an earlier subquery would not be mistaken for the
    // list's own.
    const std::size_t at = sql.rfind(" ORDER BY ");
    if (at == std::string::npos)
        return {};
    std::vector<std::string> kolumny;
    std::vector<const KolumnaPorzadku*> tekstowe;
    // 10 is the length of " ORDER BY " with both spaces.
    std::string reszta = sql.substr(at + 10);
    while (!reszta.empty()) {
        const KolumnaPorzadku* k = KolumnaWPorzadku(Trim(CutToken(reszta, ",")));
        // One unknown column leaves the whole order to the database.
        if (!k)
            return {};
        kolumny.emplace_back(k->wWykazie);
        if (k->tabela)
            tekstowe.push_back(k);
    }
    // Dates and numbers sort the same in both places, so the collation is asked about only when a
    // text column is involved. An order by WM.DATA_WAZNOSCI alone needs no such check.
    if (!tekstowe.empty() && !PorzadekBinarny())
        return {};
    return kolumny;
}

// Whether the database orders the list's text columns by their bytes as the
// program receives them: each one in the default collation of its character
// set, read without conversion.
bool TdmStanyMagazynowe::PorzadekBinarny()
{
    // The answer is kept: negative means not asked yet, 0 no, 1 yes. The system tables are read at
    // most once per module after a successful check.
    if (porzadekBinarny_ >= 0)
        return porzadekBinarny_ == 1;
    // The character set of this connection decides whether the server converts texts on their way
    // to the program.
    const std::int64_t polaczenie =
        work_.Value("SELECT MON$CHARACTER_SET_ID FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION")
            .AsInteger();
    bool binarny = true;
    for (const KolumnaPorzadku& k : kKolumnyPorzadku) {
        if (!k.tabela)
            continue;
        query_.Close();
        // A collation set on the column itself overrides the one of its domain, hence the
        // COALESCE; 0 is the default collation of the character set.
        query_.CommandText = "SELECT F.RDB$CHARACTER_SET_ID, COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0) AS POROWNANIE "
                             "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                             "WHERE RF.RDB$RELATION_NAME = ? AND RF.RDB$FIELD_NAME = ?";
        query_.Params = {Variant(std::string(k.tabela)), Variant(std::string(k.kolumna))};
        query_.Open();
        // A column not found counts as not binary, which leaves the sorting to the database.
        const bool jest = !query_.Eof();
        const std::int64_t zestaw = jest ? FieldInt(query_, "RDB$CHARACTER_SET_ID") : -1;
        const std::int64_t porownanie = jest ? FieldInt(query_, "POROWNANIE") : -1;
        query_.Close();
        // NONE and OCTETS pass unconverted; another set only to a connection
        // in the same one.
        if (!jest || porownanie != 0 || !(zestaw == 0 || zestaw == 1 || polaczenie == 0 || zestaw == polaczenie)) {
            // One unsuitable column settles it for all text orders, even those that do not use it.
            binarny = false;
            break;
        }
    }
    porzadekBinarny_ = binarny ? 1 : 0;
    return binarny;
}

// The figures of every listed batch: a few grouped queries for the whole
// list, in chunks of batch keys.
void TdmStanyMagazynowe::PoliczDaty()
{
    // Cleared in every mode, so a batch cannot show figures from an earlier list.
    naPoczatek_.clear();
    naKoniec_.clear();
    obroty_.clear();
    spisy_.clear();
    // The rows calculated while opening are calculated again with the figures.
    struct Przelicz {
        // Done in a destructor so that it happens on every way out: the early returns, the normal
        // end and an exception.
        TQelClientDataSet& ds;
        ~Przelicz() { ds.ClearCalcData(); }
    } przelicz{WykazStanow};
    if (!(naDzien_ || zaOkres_ || inwentaryzacja_))
        return;
    std::vector<std::int64_t> klucze;
    const int kolumna = WykazStanow.FieldIndex("KLUCZ");
    // Rows are read by number, which leaves the list's current row where it is.
    for (int r = 0; r < WykazStanow.RecordCount(); ++r)
        klucze.push_back(WykazStanow.ValueAt(r, kolumna).AsInteger());
    // The stock at the start of d_, needed as the opening stock of a period and to choose the
    // batches of a stock-take.
    if (zaOkres_ || inwentaryzacja_)
        naPoczatek_ = StanyPartiiNaDzien(query_, klucze, d_);
    // Asked for the following day, so that the movements of d_ itself are included.
    if (naDzien_ || inwentaryzacja_)
        naKoniec_ = StanyPartiiNaDzien(query_, klucze, d_ + 1);
    if (zaOkres_)
        obroty_ = ObrotyPartiiZaOkres(query_, klucze, d_, e_);
    if (!inwentaryzacja_)
        return;
    // Each chunk brings its key condition with the values for it. The dates are added after them,
    // because their question marks come later in the statement.
    for (auto& [warunek, params] : PaczkiPartii("PI.WMAGAZYNIE", klucze)) {
        params.push_back(Data(d_));
        params.push_back(Data(d_ + 1));
        query_.QuickExecSQL("SELECT PI.WMAGAZYNIE, PI.SPISANO, PI.SPISANOOPAK, PI.CENA, PI.WARTOSC FROM "
                            "POZYCJAINWENT PI JOIN INWENTARYZACJA IW ON IW.KLUCZ = PI.INWENTARYZACJA WHERE " +
                                warunek + " AND IW.DATA_WYST >= ? AND IW.DATA_WYST < ? ORDER BY PI.KLUCZ",
                            {}, params);
        for (query_.First(); !query_.Eof(); query_.Next()) {
            const std::int64_t partia = FieldInt(query_, "WMAGAZYNIE");
            // A batch counted more than once that day keeps its first item; the order by PI.KLUCZ
            // makes that the one with the lowest key.
            if (spisy_.count(partia))
                continue;
            Spis s;
            s.Spisano = DziesietnaZWartosci(query_.FieldByName("SPISANO").Value(), kCyfryIlosci);
            s.SpisanoOpak = DziesietnaZWartosci(query_.FieldByName("SPISANOOPAK").Value(), kCyfryIlosci);
            s.Cena = DziesietnaZWartosci(query_.FieldByName("CENA").Value(), kCyfryIlosci);
            s.Wartosc = DziesietnaZWartosci(query_.FieldByName("WARTOSC").Value(), kCyfryWartosci);
            spisy_[partia] = s;
        }
        query_.Close();
    }
}

StanPartii TdmStanyMagazynowe::Stan(const std::unordered_map<std::int64_t, StanPartii>& stany,
                                    std::int64_t klucz) const
{
    const auto it = stany.find(klucz);
    // A batch without an entry had no stock, so empty figures are returned and callers need no
    // test of their own.
    return it == stany.end() ? StanPartii{} : it->second;
}

// Decides whether a listed row is shown, using the maps filled by PoliczDaty; it makes no query,
// as it runs for each row.
bool TdmStanyMagazynowe::FiltrWykazuStanow(std::int64_t klucz)
{
    bool accepted = true;
    if (!inwentaryzacja_) {
        // A day list looks at the end of the day, a period list at its opening stock. A value left
        // without quantity also keeps the batch.
        const StanPartii s = Stan(zaOkres_ ? naPoczatek_ : naKoniec_, klucz);
        accepted = D(s.Ilosc) > 0 || !s.Wartosc.IsZero();
    }
    const auto o = obroty_.count(klucz) ? obroty_.at(klucz) : ObrotyPartii{};
    // A batch with no opening stock still belongs to the period if anything came in or went out
    // during it.
    if (zaOkres_ && !accepted)
        accepted = D(o.IloscPrzychodu) > 0 || !o.WartoscPrzychodu.IsZero() || D(o.IloscRozchodu) > 0 ||
                   !o.WartoscRozchodu.IsZero();
    if (zaOkres_ && accepted && !warunkiZmiany_.empty()) {
        const double q = D(Stan(naPoczatek_, klucz).Ilosc);
        const double przychod = D(o.IloscPrzychodu), rozchod = D(o.IloscRozchodu);
        // Rounded to four places so that a binary remainder is not taken for a change of stock.
        const double koniec = RoundValue(4, q + przychod - rozchod);
        // The change in percent of the opening stock; growth from zero counts as 100. With 40 at
        // the start, 10 in and 2 out, the end is 48 and the growth 20, which falls under ">25".
        const double wzrost = koniec > q ? (q != 0 ? (koniec - q) * 100 / q : 100) : 0;
        const double spadek = koniec < q ? (q != 0 ? (q - koniec) * 100 / q : 100) : 0;
        const std::string& w = warunkiZmiany_;
        // "+0" means nothing came in, "-0" nothing went out, and ">>" and "<<" compare the two.
        // The numbered codes are bands that include their upper end only, so growth of exactly 10
        // belongs to ">10" and not to ">25". An unknown code hides every row.
        if (w == "+0")
            accepted = przychod == 0;
        else if (w == "-0")
            accepted = rozchod == 0;
        else if (w == ">>")
            accepted = przychod > rozchod;
        else if (w == ">10")
            accepted = wzrost > 0 && wzrost <= 10;
        else if (w == ">25")
            accepted = wzrost > 10 && wzrost <= 25;
        else if (w == ">50")
            accepted = wzrost > 25 && wzrost <= 50;
        else if (w == ">50+")
            accepted = wzrost > 50;
        else if (w == "<<")
            accepted = przychod < rozchod;
        else if (w == "<10")
            accepted = spadek > 0 && spadek <= 10;
        else if (w == "<25")
            accepted = spadek > 10 && spadek <= 25;
        else if (w == "<50")
            accepted = spadek > 25 && spadek <= 50;
        else if (w == "<50+")
            accepted = spadek > 50;
        else
            accepted = false;
    }
    if (inwentaryzacja_) {
        const bool spisana = spisy_.count(klucz) > 0;
        // Counted batches are all shown; an uncounted one only if it had stock at the start of the
        // day. Choice 1 needs no test here, as the statement already took counted batches alone.
        if (warunekInwentaryzacji_ == 0) {
            if (!spisana)
                accepted = D(Stan(naPoczatek_, klucz).Ilosc) > 0;
        } else if (warunekInwentaryzacji_ == 2) {
            // A batch not counted is compared as 0, so one with 3 in stock shows as a difference,
            // while 10 counted against 10 in stock is hidden.
            const Decimal spisano = spisana ? spisy_.at(klucz).Spisano : Decimal(0, kCyfryIlosci);
            accepted = !Decimal::Difference(spisano, Stan(naKoniec_, klucz).Ilosc, kCyfryIlosci).IsZero();
        } else if (warunekInwentaryzacji_ == 3) {
            // The statement has already excluded the counted batches; those without opening stock
            // are removed here.
            accepted = D(Stan(naPoczatek_, klucz).Ilosc) > 0;
        }
    }
    return accepted;
}

void TdmStanyMagazynowe::WykazStanowOtworz(const TQelOpenDataObject& warunki)
{
    // Closed before the conditions are read, so a refused or empty search leaves no old list on
    // view.
    WykazStanow.Close();
    const SqlFragment f = ZapytanieWykazuStanow(warunki);
    if (f.sql.empty())
        return;
    OtworzWykaz(f.sql, f.params, warunki.TextOf("Sql"), warunki.TextOf("SqlParams"));
}

void TdmStanyMagazynowe::WykazStanowOtworz(std::int64_t zaklad, std::int64_t pacjent, std::int64_t produkt,
                                          TDateTime naKiedy, const std::string& status, const std::string& typWizyty)
{
    // The plain mode is set explicitly; otherwise the filter and figures of an earlier day or
    // period list would apply to this one.
    UstawTryb(false, false, false, 0, 0, {}, 0);
    std::string where = "WM.ZAKLAD = ? AND WM.PRODUKT = ? AND (WM.PACJENT IS NULL OR WM.PACJENT = ?) AND "
                        "(WM.DATA_WAZNOSCI IS NULL OR WM.DATA_WAZNOSCI >= ?) AND WM.ILOSC > 0.00001";
    // The values follow the question marks in the text, not the order of the method's arguments.
    // The time is cut off, so a batch that expires on the given day is still offered.
    std::vector<Variant> params{Variant(zaklad), Variant(produkt), Variant(pacjent), Data(std::floor(naKiedy))};
    DodajStatus(where, params, status);
    DodajTypWizyty(where, params, Trim(typWizyty));
    // The earliest expiry comes first, after the batches that have no expiry date.
    OtworzWykaz(std::string(kKolumnyWykazu) + " WHERE " + where + " ORDER BY WM.DATA_WAZNOSCI", params, {}, {});
}

// The batches of one product in stock in any unit, sorted by unit name and then by expiry date.
void TdmStanyMagazynowe::WykazStanowOtworz(std::int64_t produkt, const std::string& status)
{
    UstawTryb(false, false, false, 0, 0, {}, 0);
    std::string where = "WM.PRODUKT = ? AND WM.ILOSC > 0.00001";
    std::vector<Variant> params{Variant(produkt)};
    DodajStatus(where, params, status);
    OtworzWykaz(std::string(kKolumnyWykazu) + " WHERE " + where + " ORDER BY ZK.NAZWA, WM.DATA_WAZNOSCI", params, {},
                {});
}

void TdmStanyMagazynowe::WykazStanowOtworz(std::int64_t zaklad, std::int64_t pacjent, std::int64_t pobyt,
                                          const std::string& ean, const std::string& seria, TDateTime naKiedy)
{
    WykazStanow.Close();
    const std::string kod = Trim(ean);
    if (kod.empty())
        throw Error(kBrakKoduKreskowego);
    // The same code may be stored with 13 characters or with a leading zero as 14, so both
    // spellings are sought. The statement has two places for the code, which is why a 14-character
    // code without a leading zero is passed twice.
    std::vector<Variant> kody;
    if (kod.size() == 14 && kod[0] == '0')
        kody = {Variant(kod), Variant(kod.substr(1))};
    else if (kod.size() == 14)
        kody = {Variant(kod), Variant(kod)};
    else if (kod.size() == 13)
        kody = {Variant(kod), Variant("0" + kod)};
    else
        throw Error(kBlednyKodKreskowy);
    UstawTryb(false, false, false, 0, 0, {}, 0);
    std::string where = "PR.KOD_KRESKOWY IN (?, ?) AND WM.ZAKLAD = ? AND (WM.PACJENT IS NULL OR WM.PACJENT = ?) AND "
                        "(WM.POBYT IS NULL OR WM.POBYT = ?) AND (WM.DATA_WAZNOSCI IS NULL OR WM.DATA_WAZNOSCI >= ?) "
                        "AND WM.ILOSC > 0.00001 AND " +
                        std::string(kStatusZwykly);
    // The two codes stand first because their question marks open the condition; the ordinary
    // status text needs no value.
    std::vector<Variant> params = kody;
    params.insert(params.end(), {Variant(zaklad), Variant(pacjent), Variant(pobyt), Data(std::floor(naKiedy))});
    // The series must match exactly here, unlike the search by part of the text in
    // ZapytanieWykazuStanow.
    if (const std::string s = Trim(seria); !s.empty()) {
        DodajWarunek(where, "WM.SERIA = ?");
        params.emplace_back(s);
    }
    OtworzWykaz(std::string(kKolumnyWykazu) + " WHERE " + where + " ORDER BY WM.DATA_WAZNOSCI", params, {}, {});
}

// ---------------------------------------------------------------------------
// Calculated fields

void TdmStanyMagazynowe::ObliczWMagazynie(TQelFields& pola)
{
    const std::int64_t klucz = FieldInt(pola, "KLUCZ");
    const double ilosc = FieldNumber(pola, "ILOSC"), cena = FieldNumber(pola, "CENA"),
                 wartosc = FieldNumber(pola, "WARTOSC");
    // How far the stored value is from quantity times price: 3 pieces at 3.33 with a value of
    // 10.00 give 0.01.
    Ustaw(pola, "Odchylenie", RoundValue(2, wartosc - ilosc * cena));
    // A query for each calculation is bearable here, as this dataset holds a single batch; the
    // list, with its many rows, has no such field.
    Ustaw(pola, "SaDokumenty",
          Variant(RowExists(calcQuery_, "SELECT FIRST 1 1 FROM POZYCJAOBROTU WHERE WMAGAZYNIE = ?",
                            {Variant(klucz)})));
    std::string nazwImie, adres, nazwImieAdres;
    if (const std::int64_t pacjent = FieldInt(pola, "PACJENT"); pacjent > 0 && OtworzPacjenta(calcQuery_, pacjent)) {
        nazwImie = NazwiskoImie(calcQuery_);
        adres = Adres(calcQuery_);
        nazwImieAdres = NazwiskoImieAdres(calcQuery_);
        // Closed before the same dataset is used for the product below.
        calcQuery_.Close();
    }
    Ustaw(pola, "NazwImie", Variant(nazwImie));
    Ustaw(pola, "Adres", Variant(adres));
    Ustaw(pola, "NazwImieAdres", Variant(nazwImieAdres));
    double wOpak = 0, jMiary = 0, dawek = 0, dawka = 0;
    std::string zsmopl, chemia;
    if (const std::int64_t produkt = FieldInt(pola, "PRODUKT"); produkt > 0) {
        calcQuery_.QuickExecSQL("SELECT ILOSC_W_OPAK, ILOSC_J_MIARY, ILOSC_DAWEK, DAWKA, DO_ZSMOPL, CHEMIOTERAPIA "
                                "FROM PRODUKTY WHERE KLUCZ = ?",
                                {}, {Variant(produkt)});
        // Without a product, or when its row is not found, the numbers stay 0 and the texts empty.
        if (!calcQuery_.IsEmpty()) {
            wOpak = FieldNumber(calcQuery_, "ILOSC_W_OPAK");
            jMiary = FieldNumber(calcQuery_, "ILOSC_J_MIARY");
            dawek = FieldNumber(calcQuery_, "ILOSC_DAWEK");
            dawka = FieldNumber(calcQuery_, "DAWKA");
            if (TrimmedText(calcQuery_, "DO_ZSMOPL") == "T")
                zsmopl = kSprawozdawaneDoZSMOPL;
            const std::string c = TrimmedText(calcQuery_, "CHEMIOTERAPIA");
            chemia = c == "T" ? kDoChemioterapii : c == "I" ? kDoInnegoRozliczenia : "";
        }
        calcQuery_.Close();
    }
    Ustaw(pola, "Ilosc_w_opak", wOpak);
    Ustaw(pola, "Ilosc_j_miary", jMiary);
    Ustaw(pola, "Ilosc_dawek", dawek);
    Ustaw(pola, "Dawka", dawka);
    Ustaw(pola, "DoZSMOPL", Variant(zsmopl));
    Ustaw(pola, "Chemioterapia", Variant(chemia));
    // Not rounded.
    Ustaw(pola, "CenaDawki", dawek > 0 ? cena / dawek : 0);
    // With 30 pieces, 10 in a package and a value of 60, this gives 3 packages at 20 each. An
    // unknown package size or no stock gives 0, which avoids dividing by zero.
    const double iloscOpak = wOpak > 0 ? ilosc / wOpak : 0;
    Ustaw(pola, "IloscOpak", iloscOpak);
    Ustaw(pola, "CenaOpak", iloscOpak > 0 ? wartosc / iloscOpak : 0);
}

// Fills the calculated fields of one list row from the joined columns, the program's dictionaries
// and the maps of PoliczDaty, without a query of its own.
void TdmStanyMagazynowe::ObliczWykazStanow(TQelFields& pola)
{
    // An empty list takes the place of missing program parameters, so the look-ups below need no
    // null test.
    static const TQelParamList kPusta;
    const TQelParamList& params = context_.Params ? *context_.Params : kPusta;
    const std::int64_t klucz = FieldInt(pola, "KLUCZ");
    const double ilosc = FieldNumber(pola, "ILOSC"), cena = FieldNumber(pola, "CENA"),
                 wartosc = FieldNumber(pola, "WARTOSC"), wOpak = FieldNumber(pola, "ILOSC_W_OPAK");
    Ustaw(pola, "Odchylenie", RoundValue(2, wartosc - ilosc * cena));
    // An unknown package size gives an empty field here, not a 0 that could pass for a real
    // amount.
    Ustaw(pola, "IloscOpak", wOpak > 0 ? Variant(ilosc / wOpak) : Variant());
    // Taken from the unit price, while ObliczWMagazynie divides the batch's value, so the two can
    // differ when Odchylenie is not 0.
    Ustaw(pola, "CenaOpak", wOpak > 0 ? Variant(cena * wOpak) : Variant());
    const std::string typ = FieldText(pola, "TYP");
    Ustaw(pola, "OpisGrupy", Variant(OpisGrupyMaterialu(params, FieldText(pola, "GRUPA"), typ)));
    Ustaw(pola, "OpisJM", Variant(OpisJednostkiMiary(params, FieldText(pola, "JM"), typ)));
    Ustaw(pola, "OpisJM_ewid", Variant(OpisJednostkiMiary(params, FieldText(pola, "JM_EWID"), typ)));
    const std::string opak = TrimmedText(pola, "JM_OPAK");
    Ustaw(pola, "OpisJM_opak", Variant(opak.empty() ? std::string() : params.ReadAsString("Opakowania", opak)));
    Ustaw(pola, "NazwImie", Variant(Trim(NazwiskoImieZPol(pola))));
    Ustaw(pola, "Adres", Variant(Trim(AdresZPol(pola))));
    Ustaw(pola, "NazwImieAdres", Variant(Trim(NazwiskoImieAdresZPol(pola))));
    const std::string typWizyty = TrimmedText(pola, "TYPWIZYTY");
    const auto nazwa = typyPobytow_.find(typWizyty);
    Ustaw(pola, "OpisTypuWizyty",
          Variant(!typWizyty.empty() && nazwa != typyPobytow_.end() ? nazwa->second : std::string()));

    if (!(naDzien_ || zaOkres_ || inwentaryzacja_))
        return;
    // For a period, the fields named NaDzien hold the stock at its start; in the other two modes,
    // the stock at the end of the day.
    const StanPartii s = Stan(zaOkres_ ? naPoczatek_ : naKoniec_, klucz);
    const double q = D(s.Ilosc), v = D(s.Wartosc);
    Ustaw(pola, "IloscNaDzien", q);
    Ustaw(pola, "WartoscNaDzien", v);
    // The price of that day is worked out from its own value and quantity, because CENA in the row
    // is the current one.
    Ustaw(pola, "CenaNaDzien", Iloraz(v, q, 4));
    Ustaw(pola, "IloscOpakNaDzien", Iloraz(q, wOpak, 4));
    // The zero test stands here because q / wOpak is computed before Iloraz can check its divisor.
    Ustaw(pola, "CenaOpakNaDzien", wOpak != 0 ? Iloraz(v, q / wOpak, 4) : 0);
    if (zaOkres_) {
        const ObrotyPartii o = obroty_.count(klucz) ? obroty_.at(klucz) : ObrotyPartii{};
        Ustaw(pola, "Przychod", D(o.IloscPrzychodu));
        Ustaw(pola, "WPrzychod", D(o.WartoscPrzychodu));
        Ustaw(pola, "Rozchod", D(o.IloscRozchodu));
        Ustaw(pola, "WRozchod", D(o.WartoscRozchodu));
        Ustaw(pola, "PrzychodOpak", Iloraz(D(o.IloscPrzychodu), wOpak, 4));
        Ustaw(pola, "RozchodOpak", Iloraz(D(o.IloscRozchodu), wOpak, 4));
        // Opening stock plus receipts minus issues, in fixed decimals so that no rounding error
        // builds up: 40 + 10 - 2 = 48.
        const Decimal koniec = Decimal::Difference(Decimal::Sum(s.Ilosc, o.IloscPrzychodu, kCyfryIlosci),
                                                   o.IloscRozchodu, kCyfryIlosci);
        Ustaw(pola, "IloscNaKoniec", D(koniec));
        Ustaw(pola, "WartoscNaKoniec",
              D(Decimal::Difference(Decimal::Sum(s.Wartosc, o.WartoscPrzychodu, kCyfryWartosci), o.WartoscRozchodu,
                                    kCyfryWartosci)));
        Ustaw(pola, "IloscOpakNaKoniec", Iloraz(D(koniec), wOpak, 4));
    }
    if (inwentaryzacja_) {
        const auto it = spisy_.find(klucz);
        // A batch missing from the stock-take counts as 0 found, at the price and value of its
        // stock in the books.
        const double spisano = it != spisy_.end() ? D(it->second.Spisano) : 0;
        const double cenaInw = it != spisy_.end() ? D(it->second.Cena) : Iloraz(v, q, 4);
        const double wartoscInw = it != spisy_.end() ? D(it->second.Wartosc) : v;
        Ustaw(pola, "Spisano", spisano);
        Ustaw(pola, "SpisanoOpak", it != spisy_.end() ? D(it->second.SpisanoOpak) : 0);
        Ustaw(pola, "CenaInwent", cenaInw);
        Ustaw(pola, "WartoscInwent", wartoscInw);
        // Counted minus book quantity. Rounding to four places removes binary remainders, so equal
        // amounts give neither a surplus nor a shortage.
        const double d = RoundValue(4, spisano - q);
        // Whichever side does not apply stays null, so its column is blank instead of showing 0.
        Variant ndwIlosc, ndwWartosc, ndbIlosc, ndbWartosc, ndwOpak, ndbOpak;
        if (d > 0) {
            ndwIlosc = Variant(d);
            ndwWartosc = Variant(RoundValue(2, d * cenaInw));
            if (wOpak > 0)
                ndwOpak = Variant(d / wOpak);
        } else if (d < 0) {
            ndbIlosc = Variant(-d);
            // With a stock of 10 and 8 counted at a price of 5, the shortage is 2, worth 10. When
            // the counted quantity is 0, the value is taken whole from wartoscInw; for an
            // uncounted batch that is its full book value, free of the rounding in the price.
            ndbWartosc = Variant(spisano != 0 ? RoundValue(2, -d * cenaInw) : wartoscInw);
            if (wOpak > 0)
                ndbOpak = Variant(-d / wOpak);
        }
        Ustaw(pola, "NdwIlosc", ndwIlosc);
        Ustaw(pola, "NdwWartosc", ndwWartosc);
        Ustaw(pola, "NdbIlosc", ndbIlosc);
        Ustaw(pola, "NdbWartosc", ndbWartosc);
        Ustaw(pola, "NdwIloscOpakowan", ndwOpak);
        Ustaw(pola, "NdbIloscOpakowan", ndbOpak);
    }
}

} // namespace qel
