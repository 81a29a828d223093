#include "dUmowyStale.h"

#include "PodmiotyNazwy.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelKwoty.h"
#include "QelNumbers.h"
#include "QelOpenData.h"
#include "QelPolaRekordu.h"
#include "QelSessions.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "SymboleDokumentow.h"
#include "dSystem.h"

#include <cstdlib>
#include <iterator>
#include <span>

namespace qel {

namespace {

constexpr const char* kUmowySql = "SELECT * FROM UMOWYSTALE";
constexpr const char* kPominieteWNowejWersji =
    ",KLUCZ,WERSJA,FIRMA,DATA_POCZ,ZDNIA,DATA_KON,UTWORZYL,ZMIENIAL,UTWORZONO,ZMIENIANO,NETTO,VAT,RAZEM,";
constexpr const char* kAudyt = ",UTWORZYL,ZMIENIAL,UTWORZONO,ZMIENIANO,";

Variant Dzien(TDateTime d) { return Variant::FromDateTime(DateOf(d)); }

// Sets a guard while a handler writes fields; restores it on every path.
class Straznik {
public:
    explicit Straznik(bool& flaga) : flaga_(flaga), poprzednia_(flaga) { flaga_ = true; }
    ~Straznik() { flaga_ = poprzednia_; }
    Straznik(const Straznik&) = delete;
    Straznik& operator=(const Straznik&) = delete;

private:
    bool& flaga_;
    bool poprzednia_;
};

// The number as a positive whole number; 0 when it reads as none.
std::int64_t NumerJakoLiczba(const std::string& numer)
{
    const std::string t = Trim(numer);
    if (t.empty() || t.size() > 15)
        return 0;
    for (char c : t)
        if (c < '0' || c > '9')
            return 0;
    return std::strtoll(t.c_str(), nullptr, 10);
}

} // namespace

std::string NumerUmowyWyrownany(const std::string& numer)
{
    const std::string t = Trim(numer);
    return t.size() >= 15 ? t : std::string(15 - t.size(), ' ') + t;
}

TdmUmowyStale::TdmUmowyStale(TdmSystem& system, const TQelParamList& programParams, const std::string& dateFormat)
    : ProgramParams(programParams), system_(system), dateFormat_(dateFormat), work_(system, query_)
{
    TQelClientDataSet* all[] = {&DefinicjeUmowStalych, &UmowyStale, &SpecyfikacjaUmowy, &PakietyUmowy,
                                &WykazUmow,            &query_,     &calcQuery_};
    try {
        for (std::size_t i = 0; i < std::size(all); ++i) {
            providers_[i] = system_.NewProvider();
            all[i]->SetProvider(providers_[i]);
            all[i]->QelTranslateMode = TQelTranslateMode::qeltrDOS852;
        }
    } catch (...) {
        for (TQelClientDataSet* ds : all)
            ds->SetProvider(nullptr);
        for (TQelSqlProvider*& p : providers_)
            if (p)
                system_.FreeProvider(p);
        throw;
    }
    query_.Name = "UmowyZapytanie";
    calcQuery_.Name = "UmowyObliczenia";
    auto nazwij = [](TQelClientDataSet& ds, const char* nazwa, const char* tabela) {
        ds.Name = nazwa;
        ds.TableName = tabela;
        ds.SaveUserDataOnChanges = true;
    };
    nazwij(DefinicjeUmowStalych, "DefinicjeUmowStalych", "DefinicjeUmowStalych");
    nazwij(UmowyStale, "UmowyStale", "UmowyStale");
    nazwij(SpecyfikacjaUmowy, "SpecyfikacjaUmowy", "SpecyfikacjaUmowy");
    nazwij(PakietyUmowy, "PakietyUmowy", "PakietyUmowy");
    nazwij(WykazUmow, "WykazUmow", "UmowyStale");
    // The number keeps its leading blanks: the text order of a series is
    // its numeric order.
    UmowyStale.DisableStringTrim = true;

    // Registers.
    DefinicjeUmowStalych.BeforePost = [this](TQelClientDataSet& ds) {
        if (TrimmedText(ds, "IDENT").empty() || TrimmedText(ds, "NAZWA").empty())
            throw Error(kNiekompletnyRejestr);
        if (work_.Exists("SELECT FIRST 1 1 FROM DEFINICJEUMOWSTALYCH WHERE IDENT = ? AND KLUCZ <> ?",
                         {Variant(TrimmedText(ds, "IDENT")), Variant(FieldInt(ds, "KLUCZ"))}))
            throw Error(kIdentyfikatorRejestruZajety);
    };
    DefinicjeUmowStalych.BeforeDelete = [this](TQelClientDataSet& ds) {
        if (work_.Exists("SELECT FIRST 1 1 FROM UMOWYSTALE WHERE DEFINICJA = ?", {Variant(FieldInt(ds, "KLUCZ"))}))
            throw Error(kUmowyWRejestrze);
    };

    // Contract versions.
    for (const char* pole : {"OpisZakladu", "OpisFirmy"})
        UmowyStale.AddField(pole, TFieldType::ftString, 100, TFieldKind::fkCalculated);
    UmowyStale.AddField("OpisDokumentu", TFieldType::ftString, 40, TFieldKind::fkCalculated);
    UmowyStale.AddField("OstatniaWersja", TFieldType::ftBoolean, 0, TFieldKind::fkCalculated);
    UmowyStale.AddField("OpisOstatnia", TFieldType::ftString, 10, TFieldKind::fkCalculated);
    UmowyStale.SetQelCalcDependency({"OpisZakladu=ZAKLAD", "OpisFirmy=FIRMA",
                                     "OpisDokumentu=NR_DOKUM;DEFINICJA;ROK;WERSJA", "OstatniaWersja=KLUCZ;WERSJA",
                                     "OpisOstatnia=KLUCZ;WERSJA"});
    UmowyStale.OnCalcFields = [this](TQelFields& f) { ObliczUmowe(f); };
    UmowyStale.AfterOpen = [](TQelClientDataSet& ds) {
        // Another year empties the number: it is drawn again on saving.
        ds.FieldByName("ZDNIA").SetOnChange([](DataSetField& f) {
            TQelClientDataSet& u = f.DataSet();
            if (f.IsNull())
                return;
            int rok, m, d;
            DecodeDate(f.AsDateTime(), rok, m, d);
            const std::int64_t dotad = FieldInt(u, "ROK");
            if (rok == dotad)
                return;
            u.FieldByName("ROK").SetAsInteger(rok);
            if (dotad != 0)
                u.FieldByName("NR_DOKUM").Clear();
        });
    };
    UmowyStaleMemo.Name = "UmowyStaleMemo";
    UmowyStaleMemo.QelMemoStructure = {"Uwagi;V;0;Uwagi;", "RodzajeCen;C;5;Ogolne;RodzajeCen"};
    UmowyStaleMemo.QelCreateRecordFields();
    UmowyStaleMemo.SetDataSource(&UmowyStale);
    UmowyStaleMemo.SetDataField("DANE");

    // Standing items.
    SpecyfikacjaUmowy.AddField("OpisZakladu", TFieldType::ftString, 100, TFieldKind::fkCalculated);
    SpecyfikacjaUmowy.AddField("NazwaPozCennika", TFieldType::ftString, 100, TFieldKind::fkCalculated);
    SpecyfikacjaUmowy.AddField("OpisStawki", TFieldType::ftString, 10, TFieldKind::fkCalculated);
    SpecyfikacjaUmowy.SetQelCalcDependency(
        {"OpisZakladu=ZAKLAD", "NazwaPozCennika=POZYCJACENNIKA", "OpisStawki=TYPVAT"});
    SpecyfikacjaUmowy.OnCalcFields = [this](TQelFields& f) { ObliczLinie(f); };
    SpecyfikacjaUmowy.AfterOpen = [this](TQelClientDataSet& ds) {
        for (const char* pole : {"ILOSC", "CENA"})
            ds.FieldByName(pole).SetOnChange([this](DataSetField&) { ZmianaIlosciCeny(); });
        ds.FieldByName("TYPVAT").SetOnChange([this](DataSetField&) { ZmianaTypuVat(); });
        ds.FieldByName("NETTO").SetOnChange([this](DataSetField&) { ZmianaNetto(); });
        ds.FieldByName("VAT").SetOnChange([this](DataSetField&) { ZmianaVat(); });
        ds.FieldByName("BRUTTO").SetOnChange([this](DataSetField&) { ZmianaBrutto(); });
        ds.FieldByName("CENNIK").SetOnChange([](DataSetField& f) {
            f.DataSet().FieldByName("POZYCJACENNIKA").Clear();
        });
    };
    SpecyfikacjaUmowy.OnNewRecord = [this](TQelClientDataSet&) {
        FUmPoczNetto = FUmPoczVat = FUmPoczBrutto = 0;
    };
    SpecyfikacjaUmowy.BeforeEdit = [this](TQelClientDataSet& ds) {
        FUmPoczNetto = FieldNumber(ds, "NETTO");
        FUmPoczVat = FieldNumber(ds, "VAT");
        FUmPoczBrutto = FieldNumber(ds, "BRUTTO");
    };

    // Packages.
    PakietyUmowy.BeforePost = [this](TQelClientDataSet& ds) {
        if (TrimmedText(ds, "IDENT").empty() || TrimmedText(ds, "NAZWA").empty())
            throw Error(kNiekompletnyPakiet);
        if (ds.State() == TDataSetState::dsInsert &&
            work_.Exists("SELECT FIRST 1 1 FROM PAKIETYUMOWY WHERE UMOWA = ? AND WERSJA = ? AND IDENT = ?",
                         {Variant(FieldInt(ds, "UMOWA")), Variant(FieldInt(ds, "WERSJA")),
                          Variant(TrimmedText(ds, "IDENT"))}))
            throw Error(kPakietIstnieje);
    };

    // The contract list.
    WykazUmow.AddField("OpisDokumentu", TFieldType::ftString, 40, TFieldKind::fkCalculated);
    WykazUmow.SetQelCalcDependency({"OpisDokumentu=NR_DOKUM;DEFINICJA;ROK;WERSJA"});
    WykazUmow.OnCalcFields = [this](TQelFields& f) {
        f.FieldByName("OpisDokumentu")
            .SetAsString(SymbolUmowyStalej(calcQuery_, FieldInt(f, "DEFINICJA"), static_cast<int>(FieldInt(f, "WERSJA")),
                                           static_cast<int>(FieldInt(f, "ROK")), FieldText(f, "NR_DOKUM")));
    };
    for (TQelClientDataSet* ds : {&UmowyStale, &WykazUmow})
        UstawFormatDaty(*ds, dateFormat_);
}

TdmUmowyStale::~TdmUmowyStale()
{
    UmowyStaleMemo.SetDataSource(nullptr);
    TQelClientDataSet* all[] = {&WykazUmow, &PakietyUmowy, &SpecyfikacjaUmowy, &UmowyStale,
                                &DefinicjeUmowStalych, &query_, &calcQuery_};
    for (TQelClientDataSet* ds : all)
        ds->AfterOpen = nullptr;
    ReleaseModule(system_, {all[0], all[1], all[2], all[3], all[4], all[5], all[6]}, std::span<TQelSqlProvider*>(providers_));
}

// ---------------------------------------------------------------------------
// Helpers

void TdmUmowyStale::Otworz(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params)
{
    ds.Close();
    ds.CommandText = sql;
    ds.Params = params;
    ds.Open();
}

int TdmUmowyStale::RokUmowy()
{
    if (Biezacy(UmowyStale) && FieldInt(UmowyStale, "ROK") > 0)
        return static_cast<int>(FieldInt(UmowyStale, "ROK"));
    int r, m, d;
    DecodeDate(Today(), r, m, d);
    return r;
}

double TdmUmowyStale::ProcentVatLinii()
{
    return ProcentVat(ProgramParams, RokUmowy(), TrimmedText(SpecyfikacjaUmowy, "TYPVAT")).ToDouble();
}

void TdmUmowyStale::ObliczUmowe(TQelFields& f)
{
    f.FieldByName("OpisZakladu").SetAsString(NazwaPodmiotuWZapytaniu(calcQuery_, "M", FieldInt(f, "ZAKLAD")));
    f.FieldByName("OpisFirmy").SetAsString(NazwaPodmiotuWZapytaniu(calcQuery_, "K", FieldInt(f, "FIRMA")));
    const std::int64_t klucz = FieldInt(f, "KLUCZ");
    const std::int64_t wersja = FieldInt(f, "WERSJA");
    f.FieldByName("OpisDokumentu")
        .SetAsString(SymbolUmowyStalej(calcQuery_, FieldInt(f, "DEFINICJA"), static_cast<int>(wersja),
                                       static_cast<int>(FieldInt(f, "ROK")), FieldText(f, "NR_DOKUM")));
    const bool ostatnia = klucz <= 0 || wersja <= 0 ||
                          !RowExists(calcQuery_, "SELECT FIRST 1 1 FROM UMOWYSTALE WHERE KLUCZ = ? AND WERSJA > ?",
                                     {Variant(klucz), Variant(wersja)});
    f.FieldByName("OstatniaWersja").SetAsBoolean(ostatnia);
    f.FieldByName("OpisOstatnia").SetAsString(ostatnia ? "Ostatnia" : "Zamknięta");
}

void TdmUmowyStale::ObliczLinie(TQelFields& f)
{
    f.FieldByName("OpisZakladu").SetAsString(NazwaPodmiotuWZapytaniu(calcQuery_, "M", FieldInt(f, "ZAKLAD")));
    const std::int64_t pozycja = FieldInt(f, "POZYCJACENNIKA");
    f.FieldByName("NazwaPozCennika")
        .SetAsString(pozycja > 0 ? Trim(FirstValue(calcQuery_, "SELECT NAZWA FROM CENYSPRZEDAZY WHERE KLUCZ = ?",
                                                   {Variant(pozycja)})
                                            .AsString())
                                 : std::string());
    std::string stawka;
    ProcentVatTekst(ProgramParams, RokUmowy(), TrimmedText(f, "TYPVAT"), stawka);
    f.FieldByName("OpisStawki").SetAsString(stawka);
}

// ---------------------------------------------------------------------------
// Contract versions

void TdmUmowyStale::UmowaOtwarcie(std::int64_t AUmowa, std::int64_t AWersja)
{
    Otworz(UmowyStale, std::string(kUmowySql) + " WHERE KLUCZ = ? AND WERSJA = ?", {Variant(AUmowa), Variant(AWersja)});
    SpecyfikacjaUmowyOtwarcie(AUmowa, AWersja);
    PakietyUmowyOtwarcie(AUmowa, AWersja);
}

void TdmUmowyStale::UmowaOtwarcie(std::int64_t ARejestr, int ARok, int AMiesiac, bool DoFakturowania,
                                  std::int64_t AFirma)
{
    const TDateTime pierwszy = PeriodFirstDay(ARok, AMiesiac);
    const TDateTime nastepny = PeriodLastDay(ARok, AMiesiac) + 1;
    std::string sql = std::string(kUmowySql) +
                      " WHERE DEFINICJA = ? AND DATA_POCZ < ? AND (DATA_KON IS NULL OR DATA_KON >= ?)";
    std::vector<Variant> p{Variant(ARejestr), Dzien(nastepny), Dzien(pierwszy)};
    if (AFirma > 0) {
        sql += " AND FIRMA = ?";
        p.emplace_back(AFirma);
    }
    if (DoFakturowania) {
        const std::string miesiac = (AMiesiac < 10 ? "0" : "") + std::to_string(AMiesiac);
        sql += " AND (MIESIACEFAKTUR IS NULL OR TRIM(MIESIACEFAKTUR) IN ('', ';') OR "
               "POSITION(? IN MIESIACEFAKTUR) > 0)";
        p.emplace_back(miesiac);
    }
    Otworz(UmowyStale, sql + " ORDER BY KLUCZ, WERSJA", p);
}

void TdmUmowyStale::UmowyFirmyNaDzienOtwarcie(std::int64_t AFirma, TDateTime ADzien)
{
    Otworz(UmowyStale,
           std::string(kUmowySql) +
               " WHERE FIRMA = ? AND DATA_POCZ <= ? AND (DATA_KON IS NULL OR DATA_KON >= ?) ORDER BY DATA_POCZ, KLUCZ, "
               "WERSJA",
           {Variant(AFirma), Dzien(ADzien), Dzien(ADzien)});
}

void TdmUmowyStale::UmowyFirmyWMiesiacuOtwarcie(std::int64_t AFirma, int ARok, int AMiesiac)
{
    const TDateTime pierwszy = PeriodFirstDay(ARok, AMiesiac);
    const TDateTime nastepny = PeriodLastDay(ARok, AMiesiac) + 1;
    Otworz(UmowyStale,
           std::string(kUmowySql) +
               " WHERE FIRMA = ? AND DATA_POCZ < ? AND (DATA_KON IS NULL OR DATA_KON >= ?) ORDER BY DATA_POCZ, KLUCZ, "
               "WERSJA",
           {Variant(AFirma), Dzien(nastepny), Dzien(pierwszy)});
}

std::string TdmUmowyStale::RodzajeCenUmowWMiesiacu(std::int64_t AFirma, int ARok, int AMiesiac)
{
    UmowyFirmyWMiesiacuOtwarcie(AFirma, ARok, AMiesiac);
    std::string wynik;
    if (Biezacy(UmowyStale))
        wynik = UmowyStaleMemo.FieldByName("RodzajeCen").AsString();
    UmowyStale.Close();
    return wynik;
}

bool TdmUmowyStale::PlatnoscJedynejUmowy(std::int64_t AFirma, TDateTime ADzien, std::string& typPlatnosci,
                                         int& terminPlat)
{
    UmowyFirmyNaDzienOtwarcie(AFirma, ADzien);
    bool jest = false;
    if (UmowyStale.RecordCount() == 1) {
        const std::string typ = Trim(UmowyStale.FieldByName("TYPPLATNOSCI").AsString());
        const std::int64_t termin = FieldInt(UmowyStale, "TERMIN_PLAT");
        if (!typ.empty() && termin > 0) {
            typPlatnosci = typ;
            terminPlat = static_cast<int>(termin);
            jest = true;
        }
    }
    UmowyStale.Close();
    return jest;
}

void TdmUmowyStale::UmowaAppend(std::int64_t AUmowa, std::int64_t AWersja, std::int64_t AFirma)
{
    UmowaOtwarcie(AUmowa, AWersja);
    UmowyStale.Append();
    UmowyStale.FieldByName("KLUCZ").SetAsInteger(AUmowa);
    UmowyStale.FieldByName("WERSJA").SetAsInteger(AWersja);
    if (AFirma > 0)
        UmowyStale.FieldByName("FIRMA").SetAsInteger(AFirma);
    UmowyStale.FieldByName("ROK").SetAsInteger(0);
}

// Rules 1-3 of a save: the dates and the year.
void TdmUmowyStale::SprawdzUmowe()
{
    TQelClientDataSet& u = UmowyStale;
    const TDateTime zdnia = FieldDate(u, "ZDNIA");
    const TDateTime pocz = FieldDate(u, "DATA_POCZ");
    if (zdnia == 0 || pocz == 0)
        throw Error(kBrakDatyUmowy);
    const TDateTime kon = FieldDate(u, "DATA_KON");
    if (kon != 0 && !(pocz < kon))
        throw Error(kKoniecPrzedPoczatkiem);
    if (FieldInt(u, "ROK") == 0) {
        int r, m, d;
        DecodeDate(zdnia, r, m, d);
        u.FieldByName("ROK").SetAsInteger(r);
    }
}

// Another contract of the firm whose validity meets this one's; the answer
// No keeps the contract in edit.
bool TdmUmowyStale::PytanieOPokrywaniu()
{
    TQelClientDataSet& u = UmowyStale;
    const std::int64_t firma = FieldInt(u, "FIRMA");
    const TDateTime pocz = DateOf(FieldDate(u, "DATA_POCZ"));
    const TDateTime kon = FieldDate(u, "DATA_KON");
    std::string sql = "SELECT FIRST 1 1 FROM UMOWYSTALE WHERE FIRMA = ? AND KLUCZ <> ? AND ("
                      "(DATA_POCZ <= ? AND (DATA_KON IS NULL OR DATA_KON >= ?)) OR (DATA_POCZ >= ?";
    std::vector<Variant> p{Variant(firma), Variant(FieldInt(u, "KLUCZ")), Dzien(pocz), Dzien(pocz), Dzien(pocz)};
    if (kon != 0) {
        sql += " AND DATA_POCZ <= ?";
        p.push_back(Dzien(kon));
    }
    sql += "))";
    if (!work_.Exists(sql, p))
        return true;
    return AskYesNo(kPokrywanieUmow);
}

// Rules 4-5, inside the saving transaction under the lock of the series.
void TdmUmowyStale::NumerujUmowe()
{
    TQelClientDataSet& u = UmowyStale;
    const Variant definicja(FieldInt(u, "DEFINICJA"));
    const Variant rok(FieldInt(u, "ROK"));
    LockResourceInTransaction(system_, "UMOWYSTALE." + definicja.AsString() + "." + rok.AsString());
    std::string numer = FieldText(u, "NR_DOKUM");
    if (Trim(numer).empty() && !FKopieUmow) {
        std::int64_t najwyzszy = 0;
        query_.QuickExecSQL("SELECT DISTINCT NR_DOKUM FROM UMOWYSTALE WHERE DEFINICJA = ? AND ROK = ? "
                            "AND NR_DOKUM IS NOT NULL ORDER BY NR_DOKUM DESC",
                            {}, {definicja, rok});
        for (query_.First(); !query_.Eof(); query_.Next()) {
            najwyzszy = NumerJakoLiczba(query_.Fields(0).AsString());
            if (najwyzszy > 0)
                break;
        }
        query_.Close();
        numer = std::to_string(najwyzszy + 1);
    }
    numer = NumerUmowyWyrownany(numer);
    if (FieldText(u, "NR_DOKUM") != numer)
        u.FieldByName("NR_DOKUM").SetAsString(numer);
    if (work_.Exists("SELECT FIRST 1 1 FROM UMOWYSTALE WHERE DEFINICJA = ? AND ROK = ? AND NR_DOKUM = ? AND KLUCZ <> ?",
                     {definicja, rok, Variant(numer), Variant(FieldInt(u, "KLUCZ"))}))
        throw Error(kNumerUmowyZajety);
}

void TdmUmowyStale::ZapiszUmowe(bool pytaj)
{
    TQelClientDataSet& u = UmowyStale;
    if (!u.Active() || !Editing(u))
        return;
    SprawdzUmowe();
    if (pytaj && !PytanieOPokrywaniu())
        return;
    u.SaveOrKeepEditing([&] {
        work_.Run([&] {
            NumerujUmowe();
            const std::int64_t klucz = FieldInt(u, "KLUCZ");
            const std::int64_t wersja = FieldInt(u, "WERSJA");
            const TDateTime pocz = DateOf(FieldDate(u, "DATA_POCZ"));
            u.Post();
            u.ApplyUpdates(0);
            if (wersja > 1)
                query_.QuickExecSQL("UPDATE UMOWYSTALE SET DATA_KON = ? WHERE KLUCZ = ? AND WERSJA = ?", {},
                                    {Dzien(pocz - 1), Variant(klucz), Variant(wersja - 1)});
        });
    });
}

void TdmUmowyStale::UmowaZapisz() { ZapiszUmowe(true); }

void TdmUmowyStale::UmowaAnuluj()
{
    if (UmowyStale.Active() && Editing(UmowyStale))
        UmowyStale.Cancel();
}

// The version goes with its items, packages and contract prices, so that a
// version drawn again under its number starts empty; the previous version
// is open-ended again.
void TdmUmowyStale::UmowaUsun()
{
    if (!Biezacy(UmowyStale))
        return;
    const Variant klucz(FieldInt(UmowyStale, "KLUCZ"));
    const std::int64_t wersja = FieldInt(UmowyStale, "WERSJA");
    try {
        work_.Run([&] {
            for (const char* tabela : {"SPECYFIKACJAUMOWY", "PAKIETYUMOWY", "CENYFIRMOWE"})
                query_.QuickExecSQL(std::string("DELETE FROM ") + tabela + " WHERE UMOWA = ? AND WERSJA = ?", {},
                                    {klucz, Variant(wersja)});
            UmowyStale.Delete();
            UmowyStale.ApplyUpdates(0);
            if (wersja > 1)
                query_.QuickExecSQL("UPDATE UMOWYSTALE SET DATA_KON = NULL WHERE KLUCZ = ? AND WERSJA = ?", {},
                                    {klucz, Variant(wersja - 1)});
        });
    } catch (...) {
        UmowyStale.CancelUpdates();
        throw;
    }
    if (SpecyfikacjaUmowy.Active())
        SpecyfikacjaUmowy.Close();
    if (PakietyUmowy.Active())
        PakietyUmowy.Close();
}

void TdmUmowyStale::UmowaWyczysc()
{
    SpecyfikacjaUmowy.Close();
    PakietyUmowy.Close();
    UmowyStale.Close();
}

void TdmUmowyStale::NowaWersjaUmowy()
{
    if (!Biezacy(UmowyStale))
        return;
    UmowyStale.CheckBrowseMode();
    const std::int64_t klucz = FieldInt(UmowyStale, "KLUCZ");
    const std::int64_t wersja = FieldInt(UmowyStale, "WERSJA");
    const std::int64_t firma = FieldInt(UmowyStale, "FIRMA");
    const TDateTime poczatek = DateOf(FieldDate(UmowyStale, "DATA_POCZ"));
    TQelClientDataSet zrodlo;
    ScopedProvider provider(system_);
    zrodlo.SetProvider(&*provider);
    zrodlo.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    auto otworzZrodlo = [&](const std::string& sql) {
        zrodlo.Close();
        zrodlo.CommandText = sql;
        zrodlo.Params = {Variant(klucz), Variant(wersja)};
        zrodlo.Open();
    };
    otworzZrodlo(std::string(kUmowySql) + " WHERE KLUCZ = ? AND WERSJA = ?");
    UmowaAppend(klucz, wersja + 1, firma);
    KopiujPolaRekordu(zrodlo, UmowyStale, "", false, false, kPominieteWNowejWersji);
    const TDateTime dzis = Today();
    UmowyStale.FieldByName("ZDNIA").SetAsDateTime(dzis);
    UmowyStale.FieldByName("DATA_POCZ").SetAsDateTime(poczatek >= dzis ? poczatek + 1 : dzis);
    // The number stays: the year of the contract goes with it.
    UmowyStale.FieldByName("ROK").SetAsInteger(FieldInt(zrodlo, "ROK"));
    UmowyStale.FieldByName("NR_DOKUM").SetAsString(FieldText(zrodlo, "NR_DOKUM"));
    ZapiszUmowe(false);
    if (Editing(UmowyStale))
        return;

    otworzZrodlo("SELECT * FROM SPECYFIKACJAUMOWY WHERE UMOWA = ? AND WERSJA = ? ORDER BY LP");
    for (zrodlo.First(); !zrodlo.Eof(); zrodlo.Next()) {
        SpecyfikacjaUmowy.Append();
        KopiujPolaRekordu(zrodlo, SpecyfikacjaUmowy, "", false, false, std::string(",UMOWA,WERSJA") + kAudyt);
        SpecyfikacjaUmowy.FieldByName("UMOWA").SetAsInteger(klucz);
        SpecyfikacjaUmowy.FieldByName("WERSJA").SetAsInteger(wersja + 1);
        SpecyfikacjaUmowyZapisz();
    }
    otworzZrodlo("SELECT * FROM PAKIETYUMOWY WHERE UMOWA = ? AND WERSJA = ? ORDER BY NAZWA");
    for (zrodlo.First(); !zrodlo.Eof(); zrodlo.Next()) {
        PakietyUmowy.Append();
        KopiujPolaRekordu(zrodlo, PakietyUmowy, "", false, false, std::string(",UMOWA,WERSJA") + kAudyt);
        PakietyUmowy.FieldByName("UMOWA").SetAsInteger(klucz);
        PakietyUmowy.FieldByName("WERSJA").SetAsInteger(wersja + 1);
        PakietyUmowyZapisz();
    }
    zrodlo.Close();
    zrodlo.SetProvider(nullptr);
}

// ---------------------------------------------------------------------------
// Standing items

void TdmUmowyStale::SpecyfikacjaUmowyOtwarcie(std::int64_t AUmowa, std::int64_t AWersja)
{
    Otworz(SpecyfikacjaUmowy, "SELECT * FROM SPECYFIKACJAUMOWY WHERE UMOWA = ? AND WERSJA = ? ORDER BY LP",
           {Variant(AUmowa), Variant(AWersja)});
}

void TdmUmowyStale::SpecyfikacjaUmowyAppend()
{
    if (!Biezacy(UmowyStale))
        return;
    const Variant klucz(FieldInt(UmowyStale, "KLUCZ"));
    const Variant wersja(FieldInt(UmowyStale, "WERSJA"));
    if (!SpecyfikacjaUmowy.Active())
        SpecyfikacjaUmowyOtwarcie(klucz.AsInteger(), wersja.AsInteger());
    const std::int64_t lp =
        work_.Value("SELECT COALESCE(MAX(LP), 0) FROM SPECYFIKACJAUMOWY WHERE UMOWA = ? AND WERSJA = ?", {klucz, wersja})
            .AsInteger();
    SpecyfikacjaUmowy.Append();
    SpecyfikacjaUmowy.FieldByName("UMOWA").SetValue(klucz);
    SpecyfikacjaUmowy.FieldByName("WERSJA").SetValue(wersja);
    SpecyfikacjaUmowy.FieldByName("LP").SetAsInteger(lp + 1);
    SpecyfikacjaUmowy.FieldByName("TYPCENY").SetAsString("N");
    if (FieldInt(UmowyStale, "ZAKLAD") > 0)
        SpecyfikacjaUmowy.FieldByName("ZAKLAD").SetAsInteger(FieldInt(UmowyStale, "ZAKLAD"));
}

void TdmUmowyStale::SpecyfikacjaUmowyZapisz()
{
    TQelClientDataSet& s = SpecyfikacjaUmowy;
    if (!s.Active() || !Editing(s))
        return;
    const double netto = FieldNumber(s, "NETTO") - FUmPoczNetto;
    const double vat = FieldNumber(s, "VAT") - FUmPoczVat;
    const double brutto = FieldNumber(s, "BRUTTO") - FUmPoczBrutto;
    work_.SaveRow(s);
    FUmPoczNetto = FieldNumber(s, "NETTO");
    FUmPoczVat = FieldNumber(s, "VAT");
    FUmPoczBrutto = FieldNumber(s, "BRUTTO");
    if (!FImportSpecyfikacji)
        DodajDoSumUmowy(netto, vat, brutto);
}

void TdmUmowyStale::SpecyfikacjaUmowyAnuluj()
{
    if (SpecyfikacjaUmowy.Active() && Editing(SpecyfikacjaUmowy))
        SpecyfikacjaUmowy.Cancel();
}

void TdmUmowyStale::SpecyfikacjaUmowyUsun()
{
    TQelClientDataSet& s = SpecyfikacjaUmowy;
    if (!Biezacy(s))
        return;
    const double netto = FieldNumber(s, "NETTO");
    const double vat = FieldNumber(s, "VAT");
    const double brutto = FieldNumber(s, "BRUTTO");
    work_.DeleteRow(s);
    if (!FImportSpecyfikacji)
        DodajDoSumUmowy(-netto, -vat, -brutto);
}

void TdmUmowyStale::DodajDoSumUmowy(double netto, double vat, double brutto)
{
    if (netto == 0 && vat == 0 && brutto == 0)
        return;
    if (!Biezacy(UmowyStale))
        return;
    TQelClientDataSet& u = UmowyStale;
    const bool edytowana = Editing(u);
    if (!edytowana)
        u.Edit();
    u.FieldByName("NETTO").SetAsFloat(RoundValue(2, FieldNumber(u, "NETTO") + netto));
    u.FieldByName("VAT").SetAsFloat(RoundValue(2, FieldNumber(u, "VAT") + vat));
    u.FieldByName("RAZEM").SetAsFloat(RoundValue(2, FieldNumber(u, "RAZEM") + brutto));
    // The totals of a stored version: saved at once, without the question
    // its terms raised when they were saved.
    if (!edytowana)
        ZapiszUmowe(false);
}

// Line amounts. Each handler sets its guard while it writes fields.
void TdmUmowyStale::ZmianaIlosciCeny()
{
    if (FZmianyWartosci)
        return;
    Straznik g(FZmianyIlosciCenyUmowy);
    TQelClientDataSet& s = SpecyfikacjaUmowy;
    const double wartosc = RoundValue(2, FieldNumber(s, "ILOSC") * FieldNumber(s, "CENA"));
    s.FieldByName(TrimmedText(s, "TYPCENY") == "N" ? "NETTO" : "BRUTTO").SetAsFloat(wartosc);
}

void TdmUmowyStale::ZmianaTypuVat()
{
    Straznik g(FZmianyVat);
    TQelClientDataSet& s = SpecyfikacjaUmowy;
    s.FieldByName("VAT").SetAsFloat(RoundValue(2, FieldNumber(s, "NETTO") * ProcentVatLinii() / 100));
}

void TdmUmowyStale::ZmianaNetto()
{
    if (FZmianyWartosci)
        return;
    Straznik g(FZmianyWartosci);
    TQelClientDataSet& s = SpecyfikacjaUmowy;
    const double ilosc = FieldNumber(s, "ILOSC");
    const double netto = FieldNumber(s, "NETTO");
    if (TrimmedText(s, "TYPCENY") == "N" && ilosc > 0 && !FZmianyIlosciCenyUmowy)
        s.FieldByName("CENA").SetAsFloat(netto / ilosc);
    const double vat = RoundValue(2, netto * ProcentVatLinii() / 100);
    s.FieldByName("VAT").SetAsFloat(vat);
    s.FieldByName("BRUTTO").SetAsFloat(RoundValue(2, netto + vat));
}

void TdmUmowyStale::ZmianaVat()
{
    Straznik g(FZmianyVat);
    TQelClientDataSet& s = SpecyfikacjaUmowy;
    s.FieldByName("BRUTTO").SetAsFloat(RoundValue(2, FieldNumber(s, "NETTO") + FieldNumber(s, "VAT")));
}

void TdmUmowyStale::ZmianaBrutto()
{
    if (FZmianyWartosci)
        return;
    const bool zmianaVat = FZmianyVat;
    Straznik g(FZmianyWartosci);
    TQelClientDataSet& s = SpecyfikacjaUmowy;
    const double ilosc = FieldNumber(s, "ILOSC");
    const double brutto = FieldNumber(s, "BRUTTO");
    if (TrimmedText(s, "TYPCENY") == "B" && ilosc > 0 && !FZmianyIlosciCenyUmowy)
        s.FieldByName("CENA").SetAsFloat(brutto / ilosc);
    if (!zmianaVat) {
        const double netto = RoundValue(2, brutto * 100 / (100 + ProcentVatLinii()));
        s.FieldByName("NETTO").SetAsFloat(netto);
        s.FieldByName("VAT").SetAsFloat(RoundValue(2, brutto - netto));
    }
}

// ---------------------------------------------------------------------------
// Packages

void TdmUmowyStale::PakietyUmowyOtwarcie(std::int64_t AUmowa, std::int64_t AWersja)
{
    Otworz(PakietyUmowy, "SELECT * FROM PAKIETYUMOWY WHERE UMOWA = ? AND WERSJA = ? ORDER BY NAZWA",
           {Variant(AUmowa), Variant(AWersja)});
}

void TdmUmowyStale::PakietyUmowyAppend()
{
    if (!Biezacy(UmowyStale))
        return;
    if (!PakietyUmowy.Active())
        PakietyUmowyOtwarcie(FieldInt(UmowyStale, "KLUCZ"), FieldInt(UmowyStale, "WERSJA"));
    PakietyUmowy.Append();
    PakietyUmowy.FieldByName("UMOWA").SetAsInteger(FieldInt(UmowyStale, "KLUCZ"));
    PakietyUmowy.FieldByName("WERSJA").SetAsInteger(FieldInt(UmowyStale, "WERSJA"));
}

void TdmUmowyStale::PakietyUmowyZapisz() { work_.SaveRow(PakietyUmowy); }

void TdmUmowyStale::PakietyUmowyAnuluj()
{
    if (PakietyUmowy.Active() && Editing(PakietyUmowy))
        PakietyUmowy.Cancel();
}

void TdmUmowyStale::PakietyUmowyUsun()
{
    TQelClientDataSet& p = PakietyUmowy;
    if (!Biezacy(p))
        return;
    const std::string ident = TrimmedText(p, "IDENT");
    if (work_.Exists("SELECT FIRST 1 1 FROM CENYFIRMOWE WHERE UMOWA = ? AND WERSJA = ? AND "
                     "(TRIM(PAKIET) = ? OR POSITION(? IN PAKIETY) > 0)",
                     {Variant(FieldInt(p, "UMOWA")), Variant(FieldInt(p, "WERSJA")), Variant(ident),
                      Variant("|" + ident + "|")}))
        throw Error(kPakietWCenniku);
    if (!AskYesNo(kUsunacPakiet))
        return;
    work_.DeleteRow(p);
}

// ---------------------------------------------------------------------------
// Registers

void TdmUmowyStale::DefinicjeUmowStalychOtwarcie()
{
    Otworz(DefinicjeUmowStalych, "SELECT * FROM DEFINICJEUMOWSTALYCH ORDER BY NAZWA", {});
}

void TdmUmowyStale::DefinicjeUmowStalychAppend()
{
    if (!DefinicjeUmowStalych.Active())
        DefinicjeUmowStalychOtwarcie();
    const std::int64_t klucz = work_.NewKey("DAJ_CENNIKISPRZEDAZY", "Nie można nadać klucza");
    DefinicjeUmowStalych.Append();
    DefinicjeUmowStalych.FieldByName("KLUCZ").SetAsInteger(klucz);
}

void TdmUmowyStale::DefinicjeUmowStalychZapisz() { work_.SaveRow(DefinicjeUmowStalych); }

void TdmUmowyStale::DefinicjeUmowStalychAnuluj()
{
    if (DefinicjeUmowStalych.Active() && Editing(DefinicjeUmowStalych))
        DefinicjeUmowStalych.Cancel();
}

void TdmUmowyStale::DefinicjeUmowStalychUsun()
{
    if (Biezacy(DefinicjeUmowStalych))
        work_.DeleteRow(DefinicjeUmowStalych);
}

// ---------------------------------------------------------------------------
// The contract list

void TdmUmowyStale::WykazUmowOtwarcie(const TQelOpenDataObject& o)
{
    WykazUmow.Close();
    const std::int64_t rejestr = o.IntOf("WykazUmowRejestr");
    const std::int64_t zakres = o.IntOf("WykazUmowZakres");
    std::string warunek;
    std::vector<Variant> p;
    if (rejestr > 0) {
        warunek += " AND U.DEFINICJA = ?";
        p.emplace_back(rejestr);
    }
    if (zakres > 0) {
        const TDateTime dzien = zakres == 1 ? Today() : DateOf(o.DateTimeOf("WykazUmowNaDzien"));
        warunek += " AND U.DATA_POCZ <= ? AND (U.DATA_KON IS NULL OR U.DATA_KON >= ?)";
        p.push_back(Dzien(dzien));
        p.push_back(Dzien(dzien));
    }
    if (warunek.empty())
        return;
    Otworz(WykazUmow,
           "SELECT U.*, F.NAZWA AS NAZWAFIRMY, Z.NAZWA AS NAZWAZAKLADU FROM UMOWYSTALE U "
           "JOIN FIRMY F ON F.KLUCZ = U.FIRMA LEFT JOIN ZAKLADY Z ON Z.KLUCZ = U.ZAKLAD WHERE 1 = 1" +
               warunek + " ORDER BY F.NAZWA, U.KLUCZ, U.WERSJA",
           p);
}

} // namespace qel
