/*
 * Keeps two linked datasets, the performed products and the components of one product, and writes
 * both through work_. Opening either list first drops the values cached for the calculated fields,
 * and a successful write ends in PoZapisie, which drops them again and has the open lists
 * recalculated. With the scroll handling switched on, moving to a product reopens its components.
 * Settlement rests on counting rows: a new component settles a free event, and a correction copies
 * the components so that the count turns even again. The datasets hang on providers taken in the
 * constructor and given back in the destructor.
 */
#include "dRozliczaniePacjenta.h"

#include "CenyUslug.h"
#include "PodmiotyNazwy.h"
#include "QelDates.h"
#include "QelFieldValues.h"
#include "QelOpenData.h"
#include "QelSessions.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dSystem.h"

#include <cctype>
#include <iterator>
#include <span>

namespace qel {

namespace {

// The conditions appended to this text name the alias WP, and so does the default order, so the
// alias must stay if the text changes.
constexpr const char* kWykonaniaSql = "SELECT WP.* FROM WYKONANIA_PROD_MED WP";

// The time of day is cut off: 5 March 14:30 is bound as 5 March 00:00.
Variant Dzien(TDateTime d) { return Variant::FromDateTime(DateOf(d)); }
// A key of 0 or less is bound as null, so "no key" does not reach the table as the number 0.
Variant KluczLubPusty(std::int64_t k) { return k > 0 ? Variant(k) : Variant(); }

} // namespace

// work_ is built on query_, which therefore has to stay declared before it in the class.
TdmRozliczaniePacjenta::TdmRozliczaniePacjenta(TdmSystem& system, const std::string& dateFormat)
    : system_(system), dateFormat_(dateFormat), work_(system, query_)
{
    // The order matters: each dataset takes the provider of the same index, so providers_[3]
    // belongs to calcQuery_, and odczyty_ below is built on that same provider.
    TQelClientDataSet* all[] = {&WykonaniaProdMed, &SklWykProdMed, &query_, &calcQuery_};
    try {
        for (std::size_t i = 0; i < std::size(providers_); ++i)
            providers_[i] = system_.NewProvider();
        for (std::size_t i = 0; i < std::size(all); ++i) {
            all[i]->SetProvider(providers_[i]);
            all[i]->QelTranslateMode = TQelTranslateMode::qeltrDOS852;
        }
        odczyty_ = std::make_unique<ZapytaniaCen>(providers_[3], true);
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the providers
        // taken so far are given back here. The datasets let go of them first, so that none points
        // at a freed provider.
        for (TQelClientDataSet* ds : all)
            ds->SetProvider(nullptr);
        // Slots the loop had not reached are still null and are passed over.
        for (TQelSqlProvider*& p : providers_)
            if (p)
                system_.FreeProvider(p);
        throw;
    }
    // The calculated fields read through the cache (on the provider of the
    // calculation query, which serves the look-ups of names and symbols).
    query_.Name = "RozliczanieZapytanie";
    calcQuery_.Name = "RozliczanieObliczenia";
    WykonaniaProdMed.Name = "WykonaniaProdMed";
    WykonaniaProdMed.TableName = "WYKONANIA_PROD_MED";
    WykonaniaProdMed.UpdateTableName = "WYKONANIA_PROD_MED";
    WykonaniaProdMed.SaveUserDataOnChanges = true;
    SklWykProdMed.Name = "SklWykProdMed";
    SklWykProdMed.TableName = "SKL_WYK_PROD_MED";
    SklWykProdMed.UpdateTableName = "SKL_WYK_PROD_MED";

    using T = TFieldType;
    const auto tekst = [](TQelClientDataSet& ds, const char* nazwa, int dlugosc) {
        ds.AddField(nazwa, T::ftString, dlugosc, TFieldKind::fkCalculated);
    };
    const auto pole = [](TQelClientDataSet& ds, const char* nazwa, T typ) {
        ds.AddField(nazwa, typ, 0, TFieldKind::fkCalculated);
    };
    TQelClientDataSet& w = WykonaniaProdMed;
    pole(w, "Cennik", T::ftInteger);
    tekst(w, "OpisCeny", 100);
    tekst(w, "OpisZCennika", 100);
    tekst(w, "OpisFirmy", 100);
    tekst(w, "OpisUmowy", 25);
    pole(w, "RejestrFaktury", T::ftInteger);
    tekst(w, "OpisFaktury", 30);
    tekst(w, "Typ_dokumFaktury", 5);
    pole(w, "Cena", T::ftFloat);
    tekst(w, "OpisEtapu", 15);
    tekst(w, "Rodzaj", 1);
    pole(w, "SkorygowanoW", T::ftInteger);
    tekst(w, "Rozliczenie", 1);
    tekst(w, "Punkty_zl", 1);
    pole(w, "Wartosc", T::ftFloat);
    tekst(w, "OpisKorekty", 1);
    tekst(w, "TypCeny", 1);
    for (const char* n : {"RokFaktury", "MiesiacFaktury", "FirmaFaktury", "ZakladFaktury"})
        pole(w, n, T::ftInteger);
    pole(w, "Data_wystFaktury", T::ftDateTime);
    tekst(w, "NazwiskoImiePacjenta", 80);
    tekst(w, "PeselPacjenta", 11);
    tekst(w, "KartaPacjenta", 30);
    w.OnCalcFields = [this](TQelFields& f) { ObliczWykonanie(f); };
    // Both lists share the caches, so opening the components also forgets what the product rows
    // had read. That costs repeated look-ups but keeps a new opening from showing old prices or
    // names.
    w.BeforeOpen = [this](TQelClientDataSet&) { NowePrzeliczenie(); };
    // An empty product list asks for the components of product 0, so the components of the product
    // shown before do not stay on screen.
    w.AfterScroll = [this](TQelClientDataSet& ds) {
        if (FObslugaAfterScroll && ds.Active())
            SklWykProdMedOtworz(ds.IsEmpty() ? 0 : FieldInt(ds, "KLUCZ"));
    };

    TQelClientDataSet& s = SklWykProdMed;
    tekst(s, "Opis", 200);
    for (const char* n : {"Punkty", "Cena", "Ilosc"})
        pole(s, n, T::ftFloat);
    tekst(s, "Symbol", 15);
    tekst(s, "OpisZakladu", 60);
    pole(s, "Data", T::ftDateTime);
    pole(s, "Data_kon", T::ftDateTime);
    for (const char* n : {"Umowa", "Wersja", "Firma"})
        pole(s, n, T::ftInteger);
    tekst(s, "Pakiet", 30);
    tekst(s, "Rozliczenie", 1);
    tekst(s, "Punkty_zl", 1);
    for (const char* n : {"Skr_zaklad", "Skr_osoba", "Skr_firma"})
        pole(s, n, T::ftInteger);
    tekst(s, "Skr_lek_ni", 60);
    tekst(s, "Skr_lek_nr", 15);
    tekst(s, "Skr_kontrakt", 40);
    pole(s, "Skr_data", T::ftDateTime);
    s.OnCalcFields = [this](TQelFields& f) { ObliczSkladnik(f); };
    s.BeforeOpen = [this](TQelClientDataSet&) { NowePrzeliczenie(); };
    for (TQelClientDataSet* ds : {&WykonaniaProdMed, &SklWykProdMed})
        UstawFormatDaty(*ds, dateFormat_);
}

TdmRozliczaniePacjenta::~TdmRozliczaniePacjenta()
{
    // The handler goes first, so that nothing done to the product list during the release can
    // reopen the components.
    WykonaniaProdMed.AfterScroll = nullptr;
    // It reads through providers_[3] and so must be gone before that provider is released.
    odczyty_.reset();
    ReleaseModule(system_, {&WykonaniaProdMed, &SklWykProdMed, &query_, &calcQuery_},
                  std::span<TQelSqlProvider*>(providers_));
}

// Both caches are emptied together, since a calculated row can mix values from the two. References
// and pointers obtained from Wiersze or Pierwszy should not be kept across this call.
void TdmRozliczaniePacjenta::NowePrzeliczenie()
{
    odczyty_->Zapomnij();
    nazwy_.clear();
}

// The caches are emptied before the calculated data. In the other order a row recalculated in
// between could take its values from reads made before the write.
void TdmRozliczaniePacjenta::PoZapisie()
{
    NowePrzeliczenie();
    for (TQelClientDataSet* ds : {&WykonaniaProdMed, &SklWykProdMed})
        if (ds->Active())
            ds->ClearCalcData();
}

const std::vector<TdmRozliczaniePacjenta::Wiersz>& TdmRozliczaniePacjenta::Wiersze(const std::string& sql,
                                                                                    const std::vector<Variant>& p)
{
    return odczyty_->Wiersze(sql, p);
}

// Gives nullptr when the query has no rows, so callers must test the result. Otherwise it points
// into the rows held by odczyty_.
const TdmRozliczaniePacjenta::Wiersz* TdmRozliczaniePacjenta::Pierwszy(const std::string& sql,
                                                                       const std::vector<Variant>& p)
{
    const auto& w = Wiersze(sql, p);
    return w.empty() ? nullptr : &w.front();
}

std::string TdmRozliczaniePacjenta::NazwaPodmiotu(const std::string& typ, std::int64_t klucz)
{
    if (klucz <= 0)
        return {};
    // The kind is part of the cache key: firm 12 and patient 12 stand under "F:12" and "P:12". An
    // empty name is kept too, so a key without a name is looked up once until the cache is
    // cleared.
    const std::string k = typ + ":" + std::to_string(klucz);
    auto it = nazwy_.find(k);
    if (it == nazwy_.end())
        it = nazwy_.emplace(k, NazwaPodmiotuWZapytaniu(calcQuery_, typ, klucz)).first;
    return it->second;
}

// The parameters are replaced as a whole, so values of an earlier statement cannot stay behind.
// Open runs the BeforeOpen handler, which clears the caches for the two public lists.
void TdmRozliczaniePacjenta::Otworz(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& p)
{
    ds.Close();
    ds.CommandText = sql;
    ds.Params = p;
    ds.Open();
}

// ---------------------------------------------------------------------------
// Opening

void TdmRozliczaniePacjenta::WykonaniaProdMedOtworz(const TQelOpenDataObject& o)
{
    WykonaniaProdMed.Close();
    // The placeholders are positional: each condition is added together with its values, in the
    // same order, or later values would shift to the wrong condition.
    std::vector<std::string> warunki;
    std::vector<Variant> p;
    if (o.State() != kStanZestawieniaSprzedazy) {
        const std::int64_t pacjent = o.IntOf("WykonaniaProdMedPacjent");
        const std::int64_t pobyt = o.IntOf("WykonaniaProdMedPobyt");
        if (pacjent > 0) {
            warunki.push_back("WP.PACJENT = ?");
            p.emplace_back(pacjent);
        }
        // For stay 50 this takes orders still open from stay 50 or earlier, products that ran from
        // 40 to 60, and products with a component of stay 50. One that ran from 40 to 45 comes in
        // just by such a component. The same key fills the four placeholders.
        if (pobyt != 0) {
            // Stays are compared by key: their keys grow with time.
            warunki.push_back("((WP.ETAP = 'Z' AND WP.POBYT <= ?) OR "
                              "(WP.ETAP <> 'Z' AND WP.POBYT <= ? AND WP.POBYT_R >= ?) OR "
                              "EXISTS (SELECT 1 FROM SKL_WYK_PROD_MED S WHERE S.WYK_PROD_MED = WP.KLUCZ AND S.POBYT = ?))");
            for (int i = 0; i < 4; ++i)
                p.emplace_back(pobyt);
        } else {
            // Without a stay there is no range to compare with, so just the open orders are
            // listed.
            warunki.push_back("WP.ETAP = 'Z'");
        }
    } else {
        warunki.push_back("WP.DATA >= ? AND WP.DATA < ?");
        p.push_back(Dzien(o.DateTimeOf("WykonaniaProdMedDataPocz")));
        // The upper bound is the day after the last one and is itself excluded, so a row of 31
        // March 18:00 is still found when the period ends on 31 March.
        p.push_back(Dzien(DateOf(o.DateTimeOf("WykonaniaProdMedDataKon")) + 1));
        if (const std::int64_t firma = o.IntOf("WykonaniaProdMedFirma"); firma > 0) {
            warunki.push_back("WP.FIRMA = ?");
            p.emplace_back(firma);
        }
        if (const std::int64_t zaklad = o.IntOf("WykonaniaProdMedZaklad"); zaklad > 0) {
            // The unit is a property of the components. EXISTS keeps one row per product, where a
            // join would repeat a product having several components of that unit.
            warunki.push_back("EXISTS (SELECT 1 FROM SKL_WYK_PROD_MED S WHERE S.WYK_PROD_MED = WP.KLUCZ AND S.ZAKLAD = ?)");
            p.emplace_back(zaklad);
        }
        // Text that is not a number counts as 0 and sets no condition. A price item is narrower
        // than its price list, so the list is looked at just when no item is given.
        const std::int64_t cena = StrToIntDef(o.TextOf("WykonaniaProdMedCenaSprzedazy"), 0);
        const std::int64_t cennik = StrToIntDef(o.TextOf("WykonaniaProdMedCennik"), 0);
        if (cena > 0) {
            warunki.push_back("WP.CENASPRZEDAZY = ?");
            p.emplace_back(cena);
        } else if (cennik > 0) {
            warunki.push_back("EXISTS (SELECT 1 FROM CENYSPRZEDAZY C WHERE C.KLUCZ = WP.CENASPRZEDAZY AND C.CENNIK = ?)");
            p.emplace_back(cennik);
        }
        // 1 leaves out the corrections and the products they correct, 2 shows just these two
        // groups, and other values set no condition. COALESCE is needed because a null KOREKTA
        // compared with 'K' is neither true nor false in SQL, and the row would drop out.
        const std::int64_t korekty = o.IntOf("WykonaniaProdMedKorekty");
        const char* korygujaca = "EXISTS (SELECT 1 FROM WYKONANIA_PROD_MED K WHERE K.ORYGINAL = WP.KLUCZ)";
        if (korekty == 1)
            warunki.push_back(std::string("COALESCE(WP.KOREKTA, '') <> 'K' AND NOT ") + korygujaca);
        else if (korekty == 2)
            warunki.push_back(std::string("(WP.KOREKTA = 'K' OR ") + korygujaca + ")");
    }
    std::string sql = kWykonaniaSql;
    for (std::size_t i = 0; i < warunki.size(); ++i)
        sql += (i == 0 ? " WHERE " : " AND ") + warunki[i];
    // The order text is a column list over the alias WP; anything else in it
    // (a statement's words or signs) gives the default order.
    std::string porzadek = o.TextOf("WykonaniaProdMedOrder");
    for (char c : porzadek)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == ',' || c == ' '))
            porzadek.clear();
    Otworz(WykonaniaProdMed, sql + " ORDER BY " + (Trim(porzadek).empty() ? std::string("WP.Data") : porzadek), p);
}

void TdmRozliczaniePacjenta::WykonaniaProdMedOtworz(std::int64_t AUmowa, std::int64_t AWersja, std::int64_t ACena,
                                                    const std::string& AWar, const std::vector<Variant>& AWarParametry)
{
    std::string sql = std::string(kWykonaniaSql) + " WHERE WP.UMOWA = ? AND WP.WERSJA = ? AND WP.CENASPRZEDAZY = ?";
    std::vector<Variant> p{Variant(AUmowa), Variant(AWersja), Variant(ACena)};
    // AWar goes into the statement as text. It must mark its values with ? in the order of
    // AWarParametry, which follow the three fixed ones, and a condition with OR needs its own
    // brackets because it is joined by AND.
    if (!Trim(AWar).empty()) {
        sql += " AND " + AWar;
        p.insert(p.end(), AWarParametry.begin(), AWarParametry.end());
    }
    Otworz(WykonaniaProdMed, sql + " ORDER BY WP.KLUCZ", p);
}

void TdmRozliczaniePacjenta::SklWykProdMedOtworz(std::int64_t AWykProdMed)
{
    Otworz(SklWykProdMed, "SELECT * FROM SKL_WYK_PROD_MED WHERE WYK_PROD_MED = ? ORDER BY ZAKLAD",
           {Variant(AWykProdMed)});
    // Noted after the opening succeeded. DodajSkladnikZdarzenia compares this number to tell
    // whether the open components are those of the product it wrote to.
    sklProdukt_ = AWykProdMed;
}

// ---------------------------------------------------------------------------
// Products

void TdmRozliczaniePacjenta::NoweWykonaniaProdMed()
{
    // The key is drawn before the list is touched, so a failure here leaves no half-made row. The
    // order itself stays in insert mode until WykonaniaProdMedZapisz or WykonaniaProdMedAnuluj.
    const std::int64_t klucz = work_.NewKey("DAJ_CENNIKISPRZEDAZY", "Nie można nadać klucza");
    // A condition that is never true gives an open, empty list with its columns, enough to append
    // to.
    if (!WykonaniaProdMed.Active())
        Otworz(WykonaniaProdMed, std::string(kWykonaniaSql) + " WHERE 1 = 0", {});
    WykonaniaProdMed.Append();
    WykonaniaProdMed.FieldByName("KLUCZ").SetAsInteger(klucz);
    WykonaniaProdMed.FieldByName("ETAP").SetAsString("Z");
}

void TdmRozliczaniePacjenta::WykonaniaProdMedZapisz()
{
    TQelClientDataSet& w = WykonaniaProdMed;
    if (!w.Active())
        return;
    if (!Editing(w) && w.ChangeCount() == 0)
        return;
    // A row in edit is saved by SaveRow. Changes already posted to the dataset but not yet sent
    // have no edit to finish and are applied in a transaction.
    if (Editing(w)) {
        work_.SaveRow(w);
    } else {
        work_.Run([&] { w.ApplyUpdates(0); });
    }
    PoZapisie();
}

void TdmRozliczaniePacjenta::WykonaniaProdMedAnuluj()
{
    if (WykonaniaProdMed.Active() && Editing(WykonaniaProdMed))
        WykonaniaProdMed.Cancel();
}

void TdmRozliczaniePacjenta::WykonaniaProdMedUsun()
{
    if (!Biezacy(WykonaniaProdMed))
        return;
    work_.DeleteRow(WykonaniaProdMed);
    PoZapisie();
}

void TdmRozliczaniePacjenta::WykonaniaProdMedWyczysc()
{
    if (WykonaniaProdMed.Active())
        WykonaniaProdMed.Close();
    SklWykProdMedWyczysc();
}

// Other fields the user is just editing in the row are saved together with the closing, since an
// edit already begun is continued.
void TdmRozliczaniePacjenta::ZamkniecieWykProdMed(std::int64_t APobyt, TDateTime AData)
{
    TQelClientDataSet& w = WykonaniaProdMed;
    if (!Biezacy(w) || TrimmedText(w, "ETAP") != "Z")
        return;
    if (!Editing(w))
        w.Edit();
    w.FieldByName("ETAP").SetAsString("W");
    w.FieldByName("POBYT_R").SetAsInteger(APobyt);
    w.FieldByName("DATA_R").SetAsDateTime(DateOf(AData));
    WykonaniaProdMedZapisz();
}

void TdmRozliczaniePacjenta::KorektaWykProdMed(std::int64_t pobyt, TDateTime data, std::int64_t fakturaKor)
{
    TQelClientDataSet& w = WykonaniaProdMed;
    // Only a performed product is corrected; a correction is not corrected
    // again.
    if (!Biezacy(w) || TrimmedText(w, "ETAP") != "W" || TrimmedText(w, "KOREKTA") == "K")
        return;
    // The values of the original are taken from the current row before the transaction starts. The
    // original row itself is not changed; the correction is a new row pointing at it by ORYGINAL.
    const std::int64_t oryginal = FieldInt(w, "KLUCZ");
    const std::int64_t umowa = FieldInt(w, "UMOWA");
    const std::int64_t firma = FieldInt(w, "FIRMA");
    const Variant pakiet = w.FieldByName("PAKIET").IsNull() ? Variant() : Variant(FieldText(w, "PAKIET"));
    // Stays null when there is no session or the session has no user key.
    Variant uzytkownik;
    if (DataSetSession* sesja = CurrentDataSetSession(); sesja && sesja->UserKey() > 0)
        uzytkownik = Variant(sesja->UserKey());
    std::vector<Variant> p;
    p.reserve(17);
    // The first place is kept for the new key, which is drawn inside the transaction. The 17
    // values follow the question marks of the INSERT, while 'W' and 'K' stand in its text.
    p.emplace_back();
    p.emplace_back(FieldInt(w, "PACJENT"));
    p.push_back(KluczLubPusty(FieldInt(w, "CENASPRZEDAZY")));
    p.push_back(pakiet);
    // The opening and closing day, like the two stays below, are the same, because a correction is
    // complete from the moment it is written.
    p.push_back(Dzien(data));
    p.push_back(Dzien(data));
    p.emplace_back(pobyt);
    p.emplace_back(pobyt);
    p.emplace_back(oryginal);
    p.push_back(umowa > 0 ? Variant(umowa) : Variant());
    // A version has a meaning just together with its contract, so without a contract both are
    // null.
    p.push_back(umowa > 0 ? Variant(FieldInt(w, "WERSJA")) : Variant());
    p.push_back(firma > 0 ? Variant(firma) : Variant());
    p.push_back(fakturaKor > 0 ? Variant(fakturaKor) : Variant());
    p.push_back(fakturaKor > 0 ? Variant(std::int64_t(0)) : Variant());
    p.push_back(fakturaKor > 0 ? Variant("I") : Variant());
    p.push_back(uzytkownik);
    p.push_back(Dzien(Today()));
    // Both inserts share one transaction, so a correction cannot remain without its components if
    // the second insert fails.
    work_.Run([&] {
        const std::int64_t klucz = work_.NewKey("DAJ_CENNIKISPRZEDAZY", "Nie można nadać klucza");
        p[0] = Variant(klucz);
        query_.QuickExecSQL("INSERT INTO WYKONANIA_PROD_MED (KLUCZ, PACJENT, CENASPRZEDAZY, PAKIET, DATA, DATA_R, "
                            "POBYT, POBYT_R, ETAP, KOREKTA, ORYGINAL, UMOWA, WERSJA, FIRMA, FAKTURA, LP, ROZLICZONO, "
                            "UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'W', 'K', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                            {}, p);
        // An event that one row named before is named by two afterwards, which makes the count
        // even and the event free to be settled again.
        query_.QuickExecSQL("INSERT INTO SKL_WYK_PROD_MED (WYK_PROD_MED, SKLADNIK, CENASPRZEDAZY, TYP, POBYT, WIZYTA, "
                            "ZAKLAD, KOREKTA) SELECT ?, SKLADNIK, CENASPRZEDAZY, TYP, POBYT, WIZYTA, ZAKLAD, 'K' "
                            "FROM SKL_WYK_PROD_MED WHERE WYK_PROD_MED = ?",
                            {}, {Variant(klucz), Variant(oryginal)});
    });
    PoZapisie();
}

// ---------------------------------------------------------------------------
// Components

void TdmRozliczaniePacjenta::NowySklWykProdMed()
{
    if (!Biezacy(WykonaniaProdMed))
        return;
    // The new component is tied to the product that is current now, so the product has to have its
    // key before components are added.
    const std::int64_t produkt = FieldInt(WykonaniaProdMed, "KLUCZ");
    if (!SklWykProdMed.Active())
        SklWykProdMedOtworz(produkt);
    SklWykProdMed.Append();
    SklWykProdMed.FieldByName("WYK_PROD_MED").SetAsInteger(produkt);
}

void TdmRozliczaniePacjenta::SklWykProdMedZapisz()
{
    TQelClientDataSet& s = SklWykProdMed;
    if (!s.Active())
        return;
    if (Editing(s))
        work_.SaveRow(s);
    else if (s.ChangeCount() > 0)
        work_.Run([&] { s.ApplyUpdates(0); });
    else
        return;
    PoZapisie();
}

void TdmRozliczaniePacjenta::SklWykProdMedAnuluj()
{
    if (SklWykProdMed.Active() && Editing(SklWykProdMed))
        SklWykProdMed.Cancel();
}

void TdmRozliczaniePacjenta::SklWykProdMedUsun()
{
    if (!Biezacy(SklWykProdMed))
        return;
    work_.DeleteRow(SklWykProdMed);
    PoZapisie();
}

void TdmRozliczaniePacjenta::SklWykProdMedWyczysc()
{
    if (SklWykProdMed.Active())
        SklWykProdMed.Close();
}

// ---------------------------------------------------------------------------
// The free-event test

namespace {

// The rows naming one event: the same kind and key, for a ward stay and
// drugs from stock also the same stay, unit and visit.
std::string WarunekZdarzenia(const ZdarzenieRozliczenia& z, std::vector<Variant>& p)
{
    // The list is replaced, not extended, so the values match the question marks from the first
    // one on.
    p = {Variant(z.Typ), Variant(z.Skladnik)};
    std::string w = "TYP = ? AND SKLADNIK = ?";
    if (z.Typ == "O" || z.Typ == "L") {
        w += " AND POBYT = ? AND ZAKLAD = ? AND WIZYTA = ?";
        p.insert(p.end(), {Variant(z.Pobyt), Variant(z.Zaklad), Variant(z.Wizyta)});
    }
    return w;
}

} // namespace

// 0 rows mean a free event, 1 a settled one, 2 one settled and corrected, 3 one settled once more.
int TdmRozliczaniePacjenta::LiczbaSkladnikowZdarzenia(const ZdarzenieRozliczenia& z)
{
    std::vector<Variant> p;
    const std::string w = WarunekZdarzenia(z, p);
    return static_cast<int>(work_.Value("SELECT COUNT(*) FROM SKL_WYK_PROD_MED WHERE " + w, p).AsInteger());
}

// Takes the lock, counts and inserts, in this order. Of two users settling the same event, the
// second waits for the lock, then counts the first one's row and gets false. Counting before the
// lock would let both write.
bool TdmRozliczaniePacjenta::DodajSkladnikZdarzenia(std::int64_t AWykProdMed, const ZdarzenieRozliczenia& z,
                                                    std::int64_t ACenaSprzedazy)
{
    // Read by the after-commit step, which may run after this call returns
    // (joined into an open transaction, it waits for its commit).
    auto zapisano = std::make_shared<bool>(false);
    work_.Run(
        [&, zapisano] {
            *zapisano = false;
            // The lock name uses the same keys as WarunekZdarzenia: kind "O", key 12, stay 50,
            // unit 3 and visit 7 give "SKL_WYK_PROD_MED.O.12.50.3.7". If one of the two changes,
            // the other has to follow, or one event could be locked under two names.
            std::string zasob = "SKL_WYK_PROD_MED." + z.Typ + "." + std::to_string(z.Skladnik);
            if (z.Typ == "O" || z.Typ == "L")
                zasob += "." + std::to_string(z.Pobyt) + "." + std::to_string(z.Zaklad) + "." + std::to_string(z.Wizyta);
            LockResourceInTransaction(system_, zasob);
            if (!ZdarzenieWolne(z))
                return;
            query_.QuickExecSQL("INSERT INTO SKL_WYK_PROD_MED (WYK_PROD_MED, SKLADNIK, TYP, POBYT, WIZYTA, ZAKLAD, "
                                "CENASPRZEDAZY) VALUES (?, ?, ?, ?, ?, ?, ?)",
                                {},
                                {Variant(AWykProdMed), Variant(z.Skladnik), Variant(z.Typ), KluczLubPusty(z.Pobyt),
                                 KluczLubPusty(z.Wizyta), KluczLubPusty(z.Zaklad), KluczLubPusty(ACenaSprzedazy)});
            *zapisano = true;
        },
        [this, zapisano, AWykProdMed] {
            // Reopening would throw away a component being edited or not yet sent, so the list is
            // then left as it is.
            if (*zapisano && SklWykProdMed.Active() && !Editing(SklWykProdMed) && SklWykProdMed.ChangeCount() == 0 &&
                sklProdukt_ == AWykProdMed)
                SklWykProdMedOtworz(AWykProdMed);
            PoZapisie();
        });
    return *zapisano;
}

} // namespace qel
