#include "dWyrazenia.h"

#include "PlanKont.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelModuleWork.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelSalda.h"
#include "QelSessions.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dSystem.h"

#include <algorithm>
#include <array>

namespace qel {

namespace K = KomunikatyWyrazen;

namespace {

bool JedenZ(const std::string& opr, std::initializer_list<const char*> kody)
{
    return std::any_of(kody.begin(), kody.end(), [&](const char* k) { return opr == k; });
}

// "$" and "#" operations: unique per year and entity, an identifier not
// needed.
bool OperacjaSpecjalna(const std::string& opr) { return !opr.empty() && (opr[0] == '$' || opr[0] == '#'); }

Variant Int(std::int64_t v) { return Variant(v); }

// The logged-in user for the audit column, null when nobody is.
Variant Uzytkownik()
{
    const TQelProgram* program = TQelProgram::Current();
    return program && program->UserKey() > 0 ? Variant(static_cast<std::int64_t>(program->UserKey())) : Variant();
}

} // namespace

// ---- classification and masks ----------------------------------------------------

bool WyrazenieDotyczyKonta(const std::string& opr) { return JedenZ(opr, {"OBR", "POBR", "SLD", "SLK", "SLA"}); }

bool WyrazenieMaSkladniki(const std::string& opr)
{
    return JedenZ(opr, {"SUM",   "MN",    "DZ",    "PR",    "MAX",   "MIN",   "MAXZ",  "MINZ",  "INT",   "FRAC",
                        "IF",    "SRDO",  "$PRZ",  "$PRZ1", "$KU",   "$STR1", "$DW07", "$DW08", "$DW09", "$DW10",
                        "$DW11", "$DW12", "$DW13", "$DW15", "$DW17", "$DW18", "$DW19", "$DW20", "$DW22", "$DW24",
                        "$DW25", "$OSPR", "$ZW1",  "$ZW2",  "$OD28", "$OD29", "$OD31", "$OD34", "$OD37", "$ZL41",
                        "$ZL42", "$ZLUM", "$INDC", "$INKP", "$INOD", "$DN44"});
}

bool WyrazenieRejestrowe(const std::string& opr) { return opr.rfind("RJ", 0) == 0; }
bool WyrazenieCzynszoweFaktur(const std::string& opr) { return opr.rfind("FCZ", 0) == 0; }
bool WyrazenieCzynszoweNaliczen(const std::string& opr) { return opr.rfind("NCZ", 0) == 0; }

bool ZgodnyZSzablonem(const std::string& ASymbol, const std::string& ASzablon)
{
    if (Trim(ASzablon).empty())
        return true;
    const std::string symbol = Trim(ASymbol);
    for (const std::string& m : SplitString(ASzablon, ";")) {
        const std::string maska = Trim(m);
        if (maska.empty())
            continue;
        bool zgodny = true;
        for (std::size_t i = 0; i < maska.size() && zgodny; ++i) {
            const char s = i < symbol.size() ? symbol[i] : '\0';
            if (maska[i] == '|')
                zgodny = s == '\0' || s == ' ';
            else if (maska[i] == '?')
                zgodny = s != '\0';
            else
                zgodny = s == maska[i];
        }
        if (zgodny)
            return true;
    }
    return false;
}

// ---- the module --------------------------------------------------------------------

TdmWyrazenia::TdmWyrazenia(TdmSystem& system, const TQelParamList* Params)
    : system_(system), params_(Params), wykazy_(&wspolneZastepcze_)
{
    providers_ = system_.NewProviders(7);
    Przygotuj(Wyrazenia, "Wyrazenia", providers_[0]);
    Przygotuj(Argumenty, "Argumenty", providers_[1]);
    Przygotuj(WyrazeniaDoOpisu, "WyrazeniaDoOpisu", providers_[2]);
    query_.Name = "WyrazeniaZapytanie";
    query_.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    query_.SetProvider(providers_[3]);
    // The descriptions are read row after row with the same two statements
    // (the expression, its arguments): they stay prepared while the cache
    // fills and are freed when it is emptied.
    providers_[2]->KeepPrepared(true);
    providers_[4]->KeepPrepared(true);
    opisy_.Name = "WyrazeniaArgumentyOpisu";
    opisy_.SetProvider(providers_[4]);
    obliczenia_.Name = "WyrazeniaObliczenia";
    obliczenia_.SetProvider(providers_[5]);
    obliczeniaDok_.Name = "WyrazeniaObliczeniaDokumentow";
    obliczeniaDok_.SetProvider(providers_[6]);
    PolaWyliczane(Wyrazenia);
    PolaWyliczane(WyrazeniaDoOpisu);
    Wyrazenia.BeforePost = [this](TQelClientDataSet&) { PrzedZapisem(); };
    Wyrazenia.AfterScroll = [this](TQelClientDataSet&) { PoZmianieWiersza(); };
    Wyrazenia.OnFilterRecord = [this](TQelClientDataSet& ds) { return WyrazenieDotyczyFiltru(FieldInt(ds, "KLUCZ")); };
    Wyrazenia.AfterOpen = [this](TQelClientDataSet& ds) {
        // The field rules: one account key or a template, never both.
        if (DataSetField* f = ds.FindField("KLUCZE"))
            f->SetOnChange([&ds](DataSetField& k) {
                if (!Trim(k.AsString()).empty() && !ds.FieldByName("SZABLON").IsNull())
                    ds.FieldByName("SZABLON").Clear();
            });
        if (DataSetField* f = ds.FindField("SZABLON"))
            f->SetOnChange([&ds](DataSetField& s) {
                if (!Trim(s.AsString()).empty() && !Trim(ds.FieldByName("KLUCZE").AsString()).empty()) {
                    ds.FieldByName("KLUCZE").Clear();
                    ds.FieldByName("TYPDOTYCZY").Clear();
                    ds.FieldByName("DOTYCZY").Clear();
                }
            });
        if (DataSetField* f = ds.FindField("TYPDOTYCZY"))
            f->SetOnChange([&ds](DataSetField&) {
                if (!ds.FieldByName("DOTYCZY").IsNull())
                    ds.FieldByName("DOTYCZY").Clear();
            });
        if (DataSetField* f = ds.FindField("STRONA"))
            f->SetOnChange([&ds](DataSetField& s) {
                const std::string symbol = Trim(ds.FieldByName("SymbolKonta").AsString());
                const std::string ident = ds.FieldByName("IDENT").AsString();
                if (!symbol.empty() && ident.rfind(symbol, 0) == 0)
                    ds.FieldByName("IDENT").SetAsString(symbol + "/" + Trim(s.AsString()));
            });
    };
}

TdmWyrazenia::~TdmWyrazenia()
{
    BiezaceWyrazenie = nullptr;
    if (wlasne_)
        WyczyscWszystkieWykazy();
    ReleaseModule(system_, {&Wyrazenia, &Argumenty, &WyrazeniaDoOpisu, &query_, &opisy_},
                  std::span<TQelSqlProvider*>(providers_));
}

void TdmWyrazenia::Przygotuj(TQelClientDataSet& ds, const char* nazwa, TQelSqlProvider* provider)
{
    ds.Name = nazwa;
    ds.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    ds.SaveUserDataOnChanges = true;
    ds.SetProvider(provider);
}

void TdmWyrazenia::PolaWyliczane(TQelClientDataSet& ds)
{
    ds.AddField("SymbolKonta", TFieldType::ftString, 40, TFieldKind::fkCalculated);
    ds.AddField("NazwaKonta", TFieldType::ftString, 100, TFieldKind::fkCalculated);
    ds.AddField("NazwaAnalityki", TFieldType::ftString, 80, TFieldKind::fkCalculated);
    ds.AddField("OpisKonta", TFieldType::ftString, 120, TFieldKind::fkCalculated);
    ds.AddField("OpisDotyczy", TFieldType::ftString, 80, TFieldKind::fkCalculated);
    ds.AddField("OpisWyrazenia", TFieldType::ftString, 250, TFieldKind::fkCalculated);
    ds.AddField("NazwaOperacji", TFieldType::ftString, 80, TFieldKind::fkCalculated);
    ds.AddField("PelnyOpis", TFieldType::ftString, 300, TFieldKind::fkCalculated);
    ds.OnCalcFields = [this](TQelFields& f) { ObliczPolaWyrazenia(f); };
}

void TdmWyrazenia::SetRoczneDaneFinansowe(TRoczneDaneFinansowe* Value)
{
    roczne_ = Value;
    plan_ = Value ? &Value->PlanKont() : nullptr;
    rok_ = Value ? Value->Rok() : 0;
    podmiot_ = Value ? Value->Podmiot() : 0;
    BiezaceWyrazenie = nullptr;
    if (wlasne_)
        WyczyscWszystkieWykazy();
    else
        wykazy_ = Value ? &Value->WykazyWyrazen : &wspolneZastepcze_;
}

int TdmWyrazenia::LicznikObliczen() const { return roczne_ ? roczne_->LicznikObliczen : licznik_; }

void TdmWyrazenia::SetLicznikObliczen(int Value)
{
    if (roczne_)
        roczne_->LicznikObliczen = Value;
    else
        licznik_ = Value;
}

void TdmWyrazenia::SetWlasneWykazyDlaWyrazen(bool Value)
{
    if (Value == WlasneWykazyDlaWyrazen())
        return;
    BiezaceWyrazenie = nullptr;
    if (Value) {
        wlasne_ = std::make_unique<TWykazyWyrazen>();
        wykazy_ = wlasne_.get();
    } else {
        wykazy_ = roczne_ ? &roczne_->WykazyWyrazen : &wspolneZastepcze_;
        wlasne_.reset();
    }
}

std::string TdmWyrazenia::WarunekPodmiotu(const std::string& alias) const
{
    return WarunekPodmiotuFinansowego(podmiot_, alias);
}

// ---- checks ------------------------------------------------------------------------

void TdmWyrazenia::PrzedZapisem()
{
    TQelClientDataSet& ds = Wyrazenia;
    const std::string opr = Trim(ds.FieldByName("OPERACJA").AsString());
    const std::string ident = UpperCase(Trim(ds.FieldByName("IDENT").AsString()));
    if (!OperacjaSpecjalna(opr) && ident.empty())
        throw Error(K::BrakIdentyfikatora);
    if (ident.empty())
        ds.FieldByName("IDENT").Clear();
    else if (ds.FieldByName("IDENT").AsString() != ident)
        ds.FieldByName("IDENT").SetAsString(ident);
    if (Trim(ds.FieldByName("NAZWA").AsString()).empty() && !ds.FieldByName("NAZWA").IsNull())
        ds.FieldByName("NAZWA").Clear();
    if (!ds.FieldByName("DOTYCZY").IsNull() && ds.FieldByName("DOTYCZY").AsInteger() == 0)
        ds.FieldByName("DOTYCZY").Clear();
    if (ds.FieldByName("PODMIOT_FINANSOWY").IsNull())
        ds.FieldByName("PODMIOT_FINANSOWY").SetAsInteger(podmiot_);
    TestyWTransakcji(ds);
}

// The identifier's and the "$" operation's uniqueness, read in the saving
// transaction under the lock of the year and entity: a second workstation
// saving the same identifier waits and then sees the first one's row.
void TdmWyrazenia::TestyWTransakcji(TQelClientDataSet& ds)
{
    const std::string opr = Trim(ds.FieldByName("OPERACJA").AsString());
    const std::string ident = ds.FieldByName("IDENT").AsString();
    const std::int64_t klucz = ds.FieldByName("KLUCZ").AsInteger();
    const std::int64_t rok = ds.FieldByName("ROK").AsInteger();
    if (!ident.empty() &&
        RowExists(query_, "SELECT FIRST 1 1 FROM Wyrazenia WHERE rok = ? AND klucz <> ? AND ident = ? AND" +
                              WarunekPodmiotu(),
                  {Int(rok), Int(klucz), Variant(ident)}))
        throw Error(K::IdentyfikatorIstnieje + ident);
    if (OperacjaSpecjalna(opr) &&
        RowExists(query_, "SELECT FIRST 1 1 FROM Wyrazenia WHERE rok = ? AND klucz <> ? AND operacja = ? AND" +
                              WarunekPodmiotu(),
                  {Int(rok), Int(klucz), Variant(opr)}))
        throw Error(K::JednoWyrazenieTypu);
}

// ---- opening -----------------------------------------------------------------------

void TdmWyrazenia::WyrazeniaOtworz(const TQelOpenDataObject& o)
{
    Wyrazenia.Close();
    Wyrazenia.SetFiltered(false);
    std::string sql = "SELECT * FROM Wyrazenia WHERE rok = ? AND" + WarunekPodmiotu();
    std::vector<Variant> p{Int(rok_)};
    if (const std::string id = o.TextOf("IdentWyrazenia"); !id.empty()) {
        sql += " AND UPPER(ident) CONTAINING ?";
        p.emplace_back(UpperCase(id));
    }
    if (const std::string nazwa = o.TextOf("NazwaWyrazenia"); !nazwa.empty()) {
        sql += " AND UPPER(nazwa) CONTAINING ?";
        p.emplace_back(UpperCase(nazwa));
    }
    if (const std::string opr = o.TextOf("OperacjaWyrazenia"); !opr.empty()) {
        sql += " AND operacja = ?";
        p.emplace_back(opr);
    }
    if (const std::int64_t tablica = o.IntOf("TablicaWyrazenWyrazenia"); tablica > 0) {
        // The identifiers named in the expression table's rows (one row
        // when its number is given).
        const std::int64_t lp = o.IntOf("LpTablicyWyrazenWyrazenia");
        std::string wybor;
        for (int i = 0; i <= 9; ++i) {
            const std::string kolumna = i == 0 ? std::string("Ident") : "Ident" + std::to_string(i);
            if (!wybor.empty())
                wybor += " UNION ";
            wybor += "SELECT " + kolumna + " FROM PozycjeTablicWyrazen WHERE klucz = ?" +
                     (lp > 0 ? " AND lp = ?" : "") + " AND " + kolumna + " <> ''";
            p.emplace_back(tablica);
            if (lp > 0)
                p.emplace_back(lp);
        }
        sql += " AND ident IN (" + wybor + ")";
    }
    sql += " ORDER BY rok, ident, nazwa";
    FiltrKlucze = o.TextOf("KluczeKontaWyrazenia");
    FiltrTypDotyczy = o.TextOf("TypDotyczyKontaWyrazenia");
    FiltrDotyczy = o.IntOf("DotyczyKontaWyrazenia");
    FiltrSymbolKonta = o.TextOf("SymbolKontaWyrazenia");
    FiltrowanieDlaKonta = o.BoolOf("FiltrowanieDlaKontaWyrazenia");
    FiltrowanieSzablon = o.BoolOf("FiltrowanieSzablonWyrazenia");
    Wyrazenia.QuickExecSQL(sql, {}, p);
    if (FiltrowanieDlaKonta) {
        Wyrazenia.SetFiltered(true);
        Wyrazenia.First();
    }
}

void TdmWyrazenia::WyrazeniaOtworz(std::int64_t AKlucz)
{
    Wyrazenia.Close();
    Wyrazenia.SetFiltered(false);
    Wyrazenia.QuickExecSQL("SELECT * FROM Wyrazenia WHERE rok = ? AND klucz = ?", {}, {Int(rok_), Int(AKlucz)});
}

void TdmWyrazenia::WyrazeniaOtworzZaRok(int ARok)
{
    Wyrazenia.Close();
    Wyrazenia.SetFiltered(false);
    FiltrowanieDlaKonta = false;
    Wyrazenia.QuickExecSQL("SELECT * FROM Wyrazenia WHERE rok = ? AND" + WarunekPodmiotu() +
                               " ORDER BY rok, ident, nazwa",
                           {}, {Int(ARok)});
}

void TdmWyrazenia::ArgumentyOtworz(std::int64_t AArgument)
{
    const std::int64_t wyrazenie = Biezacy(Wyrazenia) ? FieldInt(Wyrazenia, "KLUCZ") : 0;
    if (!Argumenty.Active() || argumentyWyrazenia_ != wyrazenie) {
        argumentyWyrazenia_ = wyrazenie;
        otworzArgumenty_ = [this, wyrazenie] {
            Argumenty.QuickExecSQL("SELECT * FROM Argumenty WHERE rok = ? AND wyrazenie = ? ORDER BY lp", {},
                                   {Int(rok_), Int(wyrazenie)});
        };
        otworzArgumenty_();
    }
    Argumenty.Locate("ARGUMENT", {Int(AArgument)});
}

void TdmWyrazenia::ArgumentyOtworzZaRok(int ARok)
{
    argumentyWyrazenia_ = -1;
    otworzArgumenty_ = [this, ARok] {
        Argumenty.QuickExecSQL("SELECT * FROM Argumenty WHERE rok = ? AND" + WarunekPodmiotu() +
                                   " ORDER BY wyrazenie, lp",
                               {}, {Int(ARok)});
    };
    otworzArgumenty_();
}

// ---- maintenance -------------------------------------------------------------------

void TdmWyrazenia::PoZmianieWiersza()
{
    BiezaceWyrazenie = nullptr;
    if (ObslugaBiezacegoWyrazenia && Wyrazenia.State() == TDataSetState::dsBrowse && !Wyrazenia.IsEmpty()) {
        const std::int64_t klucz = FieldInt(Wyrazenia, "KLUCZ");
        if (klucz >= 1)
            BiezaceWyrazenie = WyszukajWyrazenie(klucz);
    }
}

void TdmWyrazenia::WyrazeniaAppend()
{
    const std::int64_t klucz = FirstValue(query_, "SELECT KLUCZ FROM DAJ_WYRAZENIA").AsInteger();
    if (klucz <= 0)
        throw Error("Nie można pobrać nowego klucza z DAJ_WYRAZENIA");
    WyrazeniaOtworz(klucz);
    Wyrazenia.Append();
    Wyrazenia.FieldByName("ROK").SetAsInteger(rok_);
    Wyrazenia.FieldByName("KLUCZ").SetAsInteger(klucz);
    Wyrazenia.FieldByName("PODMIOT_FINANSOWY").SetAsInteger(podmiot_);
    Wyrazenia.FieldByName("OPERACJA").SetAsString("OBR");
    Wyrazenia.FieldByName("STRONA").SetAsString("W");
    Wyrazenia.FieldByName("ZAOKRAGLENIE").SetAsInteger(2);
    // The dates the caller gives ("???").
    Wyrazenia.FieldByName("POCZ_OKRESU").SetAsString(std::string(3, '?'));
    Wyrazenia.FieldByName("KON_OKRESU").SetAsString(std::string(3, '?'));
    if (ObslugaBiezacegoWyrazenia)
        OpiszBiezace();
}

void TdmWyrazenia::OpiszBiezace()
{
    // A description held already is filled again in place: whoever points
    // at it keeps a valid one.
    const std::int64_t klucz = FieldInt(Wyrazenia, "KLUCZ");
    TPOpisWyrazenia ow = wykazy_->WykazWyrazen.Znajdz(klucz);
    if (!ow) {
        auto nowy = UtworzOpisWyrazenia();
        nowy->klucz = klucz;
        ow = wykazy_->WykazWyrazen.Dodaj(std::move(nowy));
    }
    OpiszWyrazenie(*ow, Wyrazenia);
    BiezaceWyrazenie = ow;
}

void TdmWyrazenia::WyrazeniaZapisz()
{
    if (!Editing(Wyrazenia))
        return;
    const std::string blokada = "WYRAZENIA." + std::to_string(rok_) + "." + std::to_string(podmiot_);
    Wyrazenia.SaveOrKeepEditing([&] {
        // The checks run at the post, the identifier's under the lock.
        system_.RunTransaction([&] {
            LockResourceInTransaction(system_, blokada);
            Wyrazenia.Post();
            Wyrazenia.ApplyUpdates(0);
        });
    });
    if (ObslugaBiezacegoWyrazenia && Biezacy(Wyrazenia))
        OpiszBiezace();
}

void TdmWyrazenia::WyrazeniaAnuluj()
{
    if (!Editing(Wyrazenia))
        return;
    const bool nowy = Wyrazenia.State() == TDataSetState::dsInsert;
    const std::int64_t klucz = FieldInt(Wyrazenia, "KLUCZ");
    Wyrazenia.Cancel();
    if (nowy) {
        if (ObslugaBiezacegoWyrazenia) {
            wykazy_->WykazWyrazen.Usun(klucz);
            BiezaceWyrazenie = nullptr;
        }
        Wyrazenia.Close();
    }
}

void TdmWyrazenia::WyrazeniaUsun()
{
    if (!Biezacy(Wyrazenia))
        return;
    const std::int64_t klucz = FieldInt(Wyrazenia, "KLUCZ");
    if (RowExists(query_, "SELECT FIRST 1 1 FROM Argumenty WHERE rok = ? AND argument = ?", {Int(rok_), Int(klucz)}))
        throw Error(K::JestArgumentem);
    Wyrazenia.Delete();
    try {
        system_.RunTransaction([&] {
            query_.QuickExecSQL("DELETE FROM Argumenty WHERE rok = ? AND wyrazenie = ?", {}, {Int(rok_), Int(klucz)});
            Wyrazenia.ApplyUpdates(0);
        });
    } catch (...) {
        Wyrazenia.CancelUpdates();
        throw;
    }
    wykazy_->WykazWyrazen.Usun(klucz);
    BiezaceWyrazenie = nullptr;
    Wyrazenia.Close();
}

void TdmWyrazenia::WyrazeniaWyczysc()
{
    Wyrazenia.Close();
    BiezaceWyrazenie = nullptr;
    ZwolnijOpisy();
}

void TdmWyrazenia::ZapiszArgumenty(const std::function<void()>& krok)
{
    system_.RunTransaction(krok);
    // The open links show what is stored now.
    if (Argumenty.Active() && otworzArgumenty_)
        otworzArgumenty_();
}

void TdmWyrazenia::UsunSkladnikiWyrazenia()
{
    if (!Biezacy(Wyrazenia))
        return;
    const std::int64_t klucz = FieldInt(Wyrazenia, "KLUCZ");
    ZapiszArgumenty([&] {
        query_.QuickExecSQL("DELETE FROM Argumenty WHERE rok = ? AND wyrazenie = ?", {}, {Int(rok_), Int(klucz)});
    });
    if (ObslugaBiezacegoWyrazenia && BiezaceWyrazenie)
        UsunArgumenty(BiezaceWyrazenie);
}

TPOpisArgumentu TdmWyrazenia::DolaczArgument(TPOpisWyrazenia ow, std::int64_t arg, const std::string& znak)
{
    if (!ow)
        return nullptr;
    if (arg == ow->klucz)
        throw Error(K::SiebieJakoArgument);
    for (const auto& a : ow->argumenty)
        if (a->argument == arg)
            throw Error(K::ArgumentJuzJest);
    auto nowy = std::make_unique<TOPisArgumentu>();
    nowy->argument = arg;
    nowy->lp = ow->argumenty.empty() ? 1 : ow->argumenty.back()->lp + 1;
    nowy->znak = znak;
    ZapiszArgumenty([&] {
        query_.QuickExecSQL("INSERT INTO Argumenty (rok, wyrazenie, argument, podmiot_finansowy, lp, znak, utworzyl, "
                            "utworzono) VALUES (?, ?, ?, ?, ?, ?, ?, CURRENT_TIMESTAMP)",
                            {},
                            {Int(rok_), Int(ow->klucz), Int(arg), Int(podmiot_), Int(nowy->lp),
                             znak.empty() ? Variant() : Variant(znak), Uzytkownik()});
    });
    ow->argumenty.push_back(std::move(nowy));
    return ow->argumenty.back().get();
}

void TdmWyrazenia::OdlaczArgument(TPOpisWyrazenia ow, std::int64_t arg)
{
    if (!ow)
        return;
    auto i = std::find_if(ow->argumenty.begin(), ow->argumenty.end(),
                          [&](const auto& a) { return a->argument == arg; });
    if (i == ow->argumenty.end())
        return;
    ZapiszArgumenty([&] {
        query_.QuickExecSQL("DELETE FROM Argumenty WHERE rok = ? AND wyrazenie = ? AND argument = ?", {},
                            {Int(rok_), Int(ow->klucz), Int(arg)});
    });
    ow->argumenty.erase(i);
}

void TdmWyrazenia::ZmianaZnakuArgumentu(TPOpisWyrazenia ow, TPOpisArgumentu oa)
{
    if (!ow || !oa)
        return;
    const std::string znak = oa->znak == "+" ? "-" : "+";
    ZapiszArgumenty([&] {
        query_.QuickExecSQL("UPDATE Argumenty SET znak = ? WHERE rok = ? AND wyrazenie = ? AND argument = ?", {},
                            {Variant(znak), Int(rok_), Int(ow->klucz), Int(oa->argument)});
    });
    oa->znak = znak;
}

void TdmWyrazenia::ZamienArgumenty(TPOpisWyrazenia ow, TPOpisArgumentu oa1, TPOpisArgumentu oa2)
{
    if (!ow || !oa1 || !oa2 || oa1 == oa2)
        return;
    ZapiszArgumenty([&] {
        const char* sql = "UPDATE Argumenty SET lp = ? WHERE rok = ? AND wyrazenie = ? AND argument = ?";
        query_.QuickExecSQL(sql, {}, {Int(oa2->lp), Int(rok_), Int(ow->klucz), Int(oa1->argument)});
        query_.QuickExecSQL(sql, {}, {Int(oa1->lp), Int(rok_), Int(ow->klucz), Int(oa2->argument)});
    });
    std::swap(oa1->lp, oa2->lp);
    auto& a = ow->argumenty;
    auto i1 = std::find_if(a.begin(), a.end(), [&](const auto& x) { return x.get() == oa1; });
    auto i2 = std::find_if(a.begin(), a.end(), [&](const auto& x) { return x.get() == oa2; });
    if (i1 != a.end() && i2 != a.end())
        std::iter_swap(i1, i2);
}

// ---- descriptions ------------------------------------------------------------------

std::unique_ptr<TOpisWyrazenia> TdmWyrazenia::UtworzOpisWyrazenia() { return std::make_unique<TOpisWyrazenia>(); }

void TdmWyrazenia::UsunWartosciZaOkres(TPOpisWyrazenia ow)
{
    if (ow)
        ow->WartosciZaOkres.clear();
}

void TdmWyrazenia::UsunArgumenty(TPOpisWyrazenia ow)
{
    if (ow)
        ow->argumenty.clear();
}

void TdmWyrazenia::OpiszWyrazenie(TOpisWyrazenia& ow, TQelClientDataSet& ds)
{
    auto tekst = [&](const char* pole) {
        DataSetField* f = ds.FindField(pole);
        return f ? Trim(f->AsString()) : std::string();
    };
    auto liczba = [&](const char* pole) -> std::int64_t {
        DataSetField* f = ds.FindField(pole);
        return f ? f->AsInteger() : 0;
    };
    ow.klucz = liczba("KLUCZ");
    ow.operacja = tekst("OPERACJA");
    ow.ident = tekst("IDENT");
    ow.nazwa = tekst("NAZWA");
    DataSetField* wsp = ds.FindField("WSPOLCZYNNIK");
    ow.wspolczynnik = wsp ? wsp->AsFloat() : 0;
    ow.zaokraglenie = static_cast<int>(liczba("ZAOKRAGLENIE"));
    ow.klucze = tekst("KLUCZE");
    ow.TypDotyczy = tekst("TYPDOTYCZY");
    ow.dotyczy = liczba("DOTYCZY");
    ow.szablon = tekst("SZABLON");
    ow.strona = tekst("STRONA");
    ow.pocz_okresu = tekst("POCZ_OKRESU");
    ow.kon_okresu = tekst("KON_OKRESU");
    ow.ewidencja = tekst("EWIDENCJA");
    ow.rejestry = tekst("REJESTRY");
    ow.rozl_vat = tekst("ROZL_VAT");
    ow.rodzaj_vat = tekst("RODZAJ_VAT");
    if (ow.rodzaj_vat.empty())
        ow.rodzaj_vat = "R";
    ow.wierszVat7 = tekst("WIERSZVAT7");
    PobierzArgumenty(ow);
    ow.licznik = 0;
    ow.wartosc = Decimal();
    ow.opis = tekst("OpisWyrazenia");
    ow.symbolKonta = tekst("SymbolKonta");
    if (!ds.FindField("OpisWyrazenia")) {
        // A query's row has no calculated fields: the same routine makes them.
        TQelFields f;
        std::vector<std::pair<std::string, TFieldKind>> defs;
        for (int i = 0; i < ds.FieldCount(); ++i)
            defs.emplace_back(ds.Fields(i).FieldName(), TFieldKind::fkData);
        defs.emplace_back("SymbolKonta", TFieldKind::fkCalculated);
        defs.emplace_back("OpisWyrazenia", TFieldKind::fkCalculated);
        f.Define(defs);
        for (int i = 0; i < ds.FieldCount(); ++i)
            f.SetValue(i, ds.Fields(i).Value(), true);
        ObliczPolaWyrazenia(f);
        ow.opis = Trim(f.TextOf("OpisWyrazenia"));
        ow.symbolKonta = Trim(f.TextOf("SymbolKonta"));
    }
}

void TdmWyrazenia::PobierzArgumenty(TOpisWyrazenia& ow)
{
    if (!WyrazenieMaSkladniki(ow.operacja))
        return;
    ow.argumenty.clear();
    opisy_.QuickExecSQL("SELECT argument, lp, znak FROM Argumenty WHERE rok = ? AND wyrazenie = ? ORDER BY lp", {},
                        {Int(rok_), Int(ow.klucz)});
    for (opisy_.First(); !opisy_.Eof(); opisy_.Next()) {
        auto a = std::make_unique<TOPisArgumentu>();
        a->argument = FieldInt(opisy_, "ARGUMENT");
        a->lp = static_cast<int>(FieldInt(opisy_, "LP"));
        a->znak = TrimmedText(opisy_, "ZNAK");
        ow.argumenty.push_back(std::move(a));
    }
    opisy_.Close();
}

TPOpisWyrazenia TdmWyrazenia::WyszukajWyrazenie(std::int64_t klucz, TQelClientDataSet* AQuery, bool AOdswiez)
{
    if (klucz < 1)
        return nullptr;
    if (TPOpisWyrazenia ow = wykazy_->WykazWyrazen.Znajdz(klucz)) {
        if (AOdswiez && AQuery)
            OpiszWyrazenie(*ow, *AQuery);
        return ow;
    }
    auto ow = UtworzOpisWyrazenia();
    if (AQuery) {
        OpiszWyrazenie(*ow, *AQuery);
    } else {
        WyrazeniaDoOpisu.QuickExecSQL("SELECT * FROM Wyrazenia WHERE rok = ? AND klucz = ?", {},
                                      {Int(rok_), Int(klucz)});
        if (!WyrazeniaDoOpisu.IsEmpty())
            OpiszWyrazenie(*ow, WyrazeniaDoOpisu);
        WyrazeniaDoOpisu.Close();
    }
    ow->klucz = klucz;
    return wykazy_->WykazWyrazen.Dodaj(std::move(ow));
}

void TdmWyrazenia::UsunWyrazenieZWykazu(TPOpisWyrazenia ow)
{
    if (!ow)
        return;
    if (BiezaceWyrazenie == ow)
        BiezaceWyrazenie = nullptr;
    wykazy_->WykazWyrazen.Usun(ow->klucz);
}

std::int64_t TdmWyrazenia::WyszukajKluczWyrazenia(const std::string& id, const std::string& opr)
{
    if (id.empty() && opr.empty())
        return 0;
    std::int64_t poOperacji = 0;
    for (const auto& ow : wykazy_->WykazWyrazen.Opisy()) {
        if (!id.empty() && ow->ident == id)
            return ow->klucz;
        if (!opr.empty() && ow->operacja == opr)
            poOperacji = ow->klucz;
    }
    std::int64_t klucz = 0;
    if (!id.empty())
        klucz = FirstValue(query_, "SELECT FIRST 1 klucz FROM Wyrazenia WHERE rok = ? AND ident = ? AND" +
                                       WarunekPodmiotu(),
                           {Int(rok_), Variant(id)})
                    .AsInteger();
    if (klucz == 0) {
        if (poOperacji > 0)
            klucz = poOperacji;
        else if (!opr.empty())
            klucz = FirstValue(query_, "SELECT FIRST 1 klucz FROM Wyrazenia WHERE rok = ? AND operacja = ? AND" +
                                           WarunekPodmiotu(),
                               {Int(rok_), Variant(opr)})
                        .AsInteger();
    }
    return klucz;
}

void TdmWyrazenia::WyczyscWyrazenia()
{
    BiezaceWyrazenie = nullptr;
    wykazy_->WykazWyrazen.Wyczysc();
    ZwolnijOpisy();
}

void TdmWyrazenia::ZwolnijOpisy()
{
    providers_[2]->ReleasePrepared();
    providers_[4]->ReleasePrepared();
}
void TdmWyrazenia::WyczyscWykazKontWyrazen()
{
    wykazy_->WykazKontWyrazen.clear();
    wykazy_->WykazObrotowKontRoku.clear();
}
void TdmWyrazenia::WyczyscWykazSaldWyrazen()
{
    wykazy_->WykazSaldWyrazen.clear();
    wykazy_->WykazObrotowKontRoku.clear();   // the balances are summed from it too
}
void TdmWyrazenia::WyczyscWykazRejestrowWyrazen() { wykazy_->WykazRejestrowWyrazen.clear(); }
void TdmWyrazenia::WyczyscWykazFCZ() { wykazy_->WykazFCZ.clear(); }
void TdmWyrazenia::WyczyscWykazNCZ() { wykazy_->WykazNCZ.clear(); }

// ---- the account filter ------------------------------------------------------------

bool TdmWyrazenia::FiltrKontaAktywny() const
{
    return !FiltrKlucze.empty() || (FiltrowanieSzablon && !FiltrSymbolKonta.empty());
}

bool TdmWyrazenia::WyrazenieDotyczyFiltru(std::int64_t klucz)
{
    if (!FiltrKontaAktywny())
        return true;
    std::vector<std::int64_t> sciezka;
    return DotyczyFiltru(klucz, sciezka);
}

bool TdmWyrazenia::DotyczyFiltru(std::int64_t klucz, std::vector<std::int64_t>& sciezka)
{
    if (std::find(sciezka.begin(), sciezka.end(), klucz) != sciezka.end())
        return false;
    TPOpisWyrazenia ow = WyszukajWyrazenie(klucz);
    if (!ow)
        return false;
    if (WyrazenieDotyczyKonta(ow->operacja)) {
        if (!ow->klucze.empty() && FiltrKlucze.rfind(ow->klucze, 0) == 0 && ow->TypDotyczy == FiltrTypDotyczy &&
            (ow->dotyczy == 0 || ow->dotyczy == FiltrDotyczy))
            return true;
        return FiltrowanieSzablon && !FiltrSymbolKonta.empty() && !ow->szablon.empty() &&
               ZgodnyZSzablonem(FiltrSymbolKonta, ow->szablon);
    }
    if (!WyrazenieMaSkladniki(ow->operacja))
        return false;
    sciezka.push_back(klucz);
    // The list is copied: a look-up below may add descriptions to the cache.
    std::vector<std::int64_t> argumenty;
    for (const auto& a : ow->argumenty)
        argumenty.push_back(a->argument);
    bool wynik = false;
    for (std::int64_t a : argumenty)
        if (DotyczyFiltru(a, sciezka)) {
            wynik = true;
            break;
        }
    sciezka.pop_back();
    return wynik;
}

} // namespace qel
