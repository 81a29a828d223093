// The visit lists of the visit module: three read-only datasets opened from a
// filter object through the pure statement builders.
#include "QelErrors.h"
#include "QelNiedostepne.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "RuchPrzychodniWykazy.h"
#include "WizytyPola.h"
#include "dRuchPrzychodni.h"

namespace qel {

// Holds what the three visit lists share: a provider for each, a fourth for the look-ups of their
// calculated fields, and the receiving persons found so far. ListyWizyt creates it once and keeps
// it in wykazyProviders_, which the class declares before the datasets. Members are destroyed in
// reverse order, so the datasets are gone before these providers are handed back; moving that
// declaration below the datasets would break this.
struct TdmRuchPrzychodni::Wykazy {
    explicit Wykazy(TdmSystem& s) : system(s)
    {
        for (TQelSqlProvider** p : {&wykaz, &procedury, &swiadczenia, &obliczenia}) {
            try {
                *p = system.NewProvider();
            } catch (...) {
                // The destructor does not run for an object whose constructor throws, so the
                // providers taken so far are given back here before the error goes on. The
                // pointers start as null, so those not yet reached hold no stray value.
                Zwolnij();
                throw;
            }
        }
        // The rows' look-ups run the same statements row after row: they
        // stay prepared while a list is open and are freed when it closes.
        obliczenia->KeepPrepared(true);
        zapytanie.Name = "WykazyWizytOpisy";
        zapytanie.SetProvider(obliczenia);
    }
    ~Wykazy() { Zwolnij(); }
    // The query lets go of its provider before the providers are freed, as it would otherwise keep
    // a pointer to one already given back. Used by the destructor and by the failing constructor.
    void Zwolnij()
    {
        zapytanie.Close();
        zapytanie.SetProvider(nullptr);
        for (TQelSqlProvider** p : {&wykaz, &procedury, &swiadczenia, &obliczenia})
            system.FreeProvider(*p);
    }
    TdmSystem& system;
    TQelSqlProvider* wykaz = nullptr;
    TQelSqlProvider* procedury = nullptr;
    TQelSqlProvider* swiadczenia = nullptr;
    TQelSqlProvider* obliczenia = nullptr;
    // The lists' calculation query, on its own provider.
    TQelClientDataSet zapytanie;
    // The visit list's receiving persons, emptied at every open.
    OsobyPrzyjmujaceWykazu osoby;
};

namespace {

void Tekstowe(TQelClientDataSet& ds, std::initializer_list<std::pair<const char*, int>> pola)
{
    for (const auto& [nazwa, rozmiar] : pola)
        ds.AddField(nazwa, TFieldType::ftString, rozmiar, TFieldKind::fkCalculated);
}

void Liczbowe(TQelClientDataSet& ds, std::initializer_list<const char*> pola)
{
    for (const char* nazwa : pola)
        ds.AddField(nazwa, TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
}

// The names and referral texts every list shows.
void Wspolne(TQelClientDataSet& ds)
{
    Tekstowe(ds, {{"NazwImie", 50},
                  {"Adres", 100},
                  {"NazwImieAdres", 150},
                  {"OsobyNazwImie", 50},
                  {"Skr_firma_opis", 150},
                  {"Skr_firma_regon", 15},
                  {"Skr_osoba_opis", 60},
                  {"Skr_osoba_pesel", 11},
                  {"Skr_osoba_prawo", 15},
                  {"skr_osoba_typ_personelu", 3},
                  {"Skr_zaklad_opis", 80},
                  {"Prz_data_opis", 10},
                  {"PlatnikFirma", 10}});
}

// The list's state tells the calculation routine which variant to compute.
void Stan(TQelClientDataSet& ds, const std::string& stan, bool bledyZNfz)
{
    // Every known state is written, true or false, because a flag from an earlier open of the same
    // dataset would otherwise stay: after HISTORIAPACJENTA, an open for POBYTYPACJENTA must turn
    // the first flag off as well as the second on. An empty or unknown name leaves all five false.
    TQelParamList& s = ds.QelDataSetCustomState();
    for (const char* znany :
         {"POBYTYDOZODORU", "ZESTAWIENIADOZODORU", "POBYTYPACJENTA", "HISTORIAPACJENTA", "EKSPORTNFZ"})
        s.WriteAsBoolean("STATE", znany, stan == znany);
    s.WriteAsBoolean("CALCULATE", "BLEDYZNFZ", bledyZNfz);
}

} // namespace

TdmRuchPrzychodni::Wykazy& TdmRuchPrzychodni::ListyWizyt()
{
    // The first call builds the lists, later ones return the same object. The pointer is a
    // shared_ptr<void>, so the header needs no definition of Wykazy, while the deleter made by
    // make_shared still destroys the real type.
    if (wykazyProviders_)
        return *static_cast<Wykazy*>(wykazyProviders_.get());
    auto wykazy = std::make_shared<Wykazy>(system_);
    Wykazy& w = *wykazy;
    wykazyProviders_ = wykazy;
    // The context is put together at each calculation, so it takes the dictionaries and check
    // objects that context_ holds at that moment. The captured address of the shared query stays
    // valid because Wykazy sits on the heap and does not move.
    const auto kontekst = [this, zapytanie = &w.zapytanie] {
        return WizytyCalcContext{zapytanie, context_.Params, context_.Formats, context_.Variables, &Nfz(),
                                 context_.Ceny};
    };

    WykazRuchuPrzychodni.Name = "WykazRuchuPrzychodni";
    WykazRuchuPrzychodni.SetProvider(w.wykaz);
    Wspolne(WykazRuchuPrzychodni);
    Tekstowe(WykazRuchuPrzychodni, {{"OPIS_DOK_UBEZP_GMINA", 80},
                                    {"OpisBledowNFZ", 1000},
                                    {"BledyZKomunikatuNFZ", 1000},
                                    {"BledyZPortaluNFZ", 1000},
                                    {"OpisTypuWizyty", 30},
                                    {"OpisProgramMed", 30},
                                    {"OpisChZas1", 200},
                                    {"OpisChZas2", 200},
                                    {"OpisChZas3", 200},
                                    {"OpisChWsp1", 200},
                                    {"OpisChWsp2", 200},
                                    {"OpisChWsp3", 200},
                                    {"OpisChWsp4", 200},
                                    {"OpisChWsp5", 200},
                                    {"OpisAnulowania", 15},
                                    {"OpisAnulowaniaSkrocony", 1},
                                    {"OpisPlatnika", 30},
                                    {"Prz_osoba_opis", 60},
                                    {"Prz_osoba_symbol", 15},
                                    {"Prz_osoba_specjalnosc", 100},
                                    {"Prz_osoba_typ_personelu", 3},
                                    {"Prz_osoba_pesel", 11}});
    Liczbowe(WykazRuchuPrzychodni,
             {"CenaLekarza", "WartoscLekarza", "CenaWizyty", "WartoscWizyty", "CenaFirmy", "WartoscFirmy"});
    WykazRuchuPrzychodni.AddField("IloscPlatne", TFieldType::ftInteger, 0, TFieldKind::fkCalculated);
    WykazRuchuPrzychodni.SetQelCalcDependency(
        {"NazwImie=NAZWISKO;IMIE", "Adres=ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL",
         "NazwImieAdres=NAZWISKO;IMIE;ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL", "OsobyNazwImie=OsobyNazwisko;OsobyImie",
         "OpisBledowNFZ=BLEDY_NFZ;SPRAWDZONO_NFZ", "OpisTypuWizyty=TypWizyty",
         "OpisPlatnika=DOK_UBEZP_TYP_INSTYTUCJI", "OpisChZas1=CHOROBAZAS1", "OpisChZas2=CHOROBAZAS2",
         "OpisChZas3=CHOROBAZAS3", "OpisChWsp1=CHOROBAWSP1", "OpisChWsp2=CHOROBAWSP2", "OpisChWsp3=CHOROBAWSP3",
         "OpisChWsp4=CHOROBAWSP4", "OpisChWsp5=CHOROBAWSP5", "OpisAnulowania=Anulowano"});
    // This list alone passes the receiving persons to its calculation. They go as a pointer, so
    // what is found for one row can serve the following ones until the next open empties them.
    WykazRuchuPrzychodni.OnCalcFields = [kontekst, osoby = &w.osoby](TQelFields& f) {
        WizytyCalcContext c = kontekst();
        c.Osoby = osoby;
        WyliczPolaWykazuWizyt(f, c);
    };
    WykazRuchuPrzychodni.AfterOpen = [this](TQelClientDataSet& ds) { ApplyFormats(ds); };
    // The three lists look things up through the one obliczenia provider, so closing one of them
    // releases the prepared statements for the other two as well. The handlers hold the provider's
    // raw pointer and must not run after Wykazy is gone.
    for (TQelClientDataSet* ds : {&WykazRuchuPrzychodni, &RuchPrzychodniIProcedury, &RuchPrzychodniISwiadczenia})
        ds->AfterClose = [obliczenia = w.obliczenia](TQelClientDataSet&) { obliczenia->ReleasePrepared(); };

    RuchPrzychodniIProcedury.Name = "RuchPrzychodniIProcedury";
    RuchPrzychodniIProcedury.SetProvider(w.procedury);
    Wspolne(RuchPrzychodniIProcedury);
    RuchPrzychodniIProcedury.AddField("Wartosc", TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    Liczbowe(RuchPrzychodniIProcedury, {"CenaLekarza", "WartoscLekarza", "CenaProcedury", "WartoscProcedury",
                                        "CenaFirmy", "WartoscFirmy", "CenaUmowy", "WartoscUmowy"});
    RuchPrzychodniIProcedury.SetQelCalcDependency(
        {"NazwImie=NAZWISKO;IMIE", "Adres=ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL",
         "NazwImieAdres=NAZWISKO;IMIE;ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL", "OsobyNazwImie=OsobyNazwisko;OsobyImie",
         "Wartosc=ILOSC;CENA"});
    RuchPrzychodniIProcedury.OnCalcFields = [kontekst](TQelFields& f) { WyliczPolaProceduryWizyty(f, kontekst()); };
    RuchPrzychodniIProcedury.AfterOpen = [this](TQelClientDataSet& ds) { ApplyFormats(ds); };

    RuchPrzychodniISwiadczenia.Name = "RuchPrzychodniISwiadczenia";
    RuchPrzychodniISwiadczenia.SetProvider(w.swiadczenia);
    Wspolne(RuchPrzychodniISwiadczenia);
    Tekstowe(RuchPrzychodniISwiadczenia, {{"OpisBledowNFZ", 1000}});
    RuchPrzychodniISwiadczenia.SetQelCalcDependency(
        {"NazwImie=NAZWISKO;IMIE", "Adres=ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL",
         "NazwImieAdres=NAZWISKO;IMIE;ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL", "OsobyNazwImie=OsobyNazwisko;OsobyImie",
         "OpisBledowNFZ=BLEDY_NFZ;SPRAWDZONO_NFZ"});
    RuchPrzychodniISwiadczenia.OnCalcFields = [kontekst](TQelFields& f) {
        WyliczPolaSwiadczeniaWizyty(f, kontekst());
    };
    RuchPrzychodniISwiadczenia.AfterOpen = [this](TQelClientDataSet& ds) { ApplyFormats(ds); };
    return w;
}

// The common last step of the openings. Without a condition the statement is opened directly; with
// one the OpenWithCondition callback opens it, given the condition and its parameter lines
// separately. If no callback is set, the list is refused under its name, for example "wykaz wizyt
// z warunkiem", rather than opened without the narrowing and showing too many rows.
void TdmRuchPrzychodni::OtworzWykaz(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params,
                                    const std::string& warunek, const std::string& parametry, const std::string& co)
{
    ds.Close();
    if (!warunek.empty()) {
        if (!OpenWithCondition)
            FunkcjaNiedostepna(co + " z warunkiem");
        OpenWithCondition(ds, sql, params, warunek, parametry);
        return;
    }
    ds.CommandText = sql;
    ds.Params = params;
    ds.Open();
}

// Prices read for the last list are read afresh for the next.
void TdmRuchPrzychodni::NowyWykazCen()
{
    if (context_.Ceny)
        context_.Ceny->NowyWykaz();
}

void TdmRuchPrzychodni::WykazRuchuPrzychodniOtworz(std::int64_t AZaklad, std::int64_t AIdNfz,
                                                   const std::string& AOrder)
{
    ListyWizyt();
    const ZapytanieWykazuRuchu z =
        WykazRuchuPrzychodniWizytySQL(AZaklad, AIdNfz, AOrder, {ListyVovarevared, Dzis()});
    // No named state applies to this opening, so the state flags are all cleared, including one
    // left by an earlier opening from a filter object.
    Stan(WykazRuchuPrzychodni, "", false);
    WykazRuchuPrzychodni.Close();
    // A client-side order set by an earlier filter opening belongs to that result; it is dropped
    // before the new statement runs.
    WykazRuchuPrzychodni.SetIndexFieldNames("");
    ListyWizyt().osoby.clear();
    NowyWykazCen();
    OtworzWykaz(WykazRuchuPrzychodni, z.sql, z.params, {}, {}, "wykaz wizyt");
}

void TdmRuchPrzychodni::WykazRuchuPrzychodniOtworz(const TQelOpenDataObject& AOpenDataObject)
{
    ListyWizyt();
    // The statement is built before the list is closed, so an error raised while building it
    // leaves the current list open.
    const ZapytanieWykazuRuchu z = WykazRuchuPrzychodniSQL(AOpenDataObject, {ListyVovarevared, Dzis()});
    WykazRuchuPrzychodni.Close();
    // Persons and prices kept from the previous rows are dropped while the list is closed, and the
    // state is written before the open, so the rows of the new list are calculated with fresh
    // values.
    ListyWizyt().osoby.clear();
    NowyWykazCen();
    Stan(WykazRuchuPrzychodni, AOpenDataObject.State(), z.bledyZNFZ);
    WykazRuchuPrzychodni.SetIndexFieldNames("");
    OtworzWykaz(WykazRuchuPrzychodni, z.sql, z.params, z.warunek, z.parametry, "wykaz wizyt");
    // The client's order is set only after the open, when the result it sorts is there; an empty
    // text means the statement's own order stands.
    if (!z.kolejnoscKlienta.empty())
        WykazRuchuPrzychodni.SetIndexFieldNames(z.kolejnoscKlienta);
}

void TdmRuchPrzychodni::WykazRuchuPrzychodniWyczysc()
{
    WykazRuchuPrzychodni.Close();
    // The persons exist only once the lists have been built. Without this test, clearing a list
    // not yet used would build all three and take four providers from the system.
    if (wykazyProviders_)
        ListyWizyt().osoby.clear();
}

void TdmRuchPrzychodni::RuchPrzychodniIProceduryOtworz(const TQelOpenDataObject& AOpenDataObject,
                                                       const std::string& AOrder)
{
    ListyWizyt();
    // The steps follow the visit list, without the receiving persons, which the procedure rows do
    // not use. AOrder goes to the statement builder, and a kolejnoscKlienta it returns is applied
    // to the opened rows.
    const ZapytanieWykazuRuchu z = RuchPrzychodniIProcedurySQL(AOpenDataObject, AOrder, {ListyVovarevared, Dzis()});
    RuchPrzychodniIProcedury.Close();
    NowyWykazCen();
    Stan(RuchPrzychodniIProcedury, AOpenDataObject.State(), z.bledyZNFZ);
    RuchPrzychodniIProcedury.SetIndexFieldNames("");
    OtworzWykaz(RuchPrzychodniIProcedury, z.sql, z.params, z.warunek, z.parametry, "wykaz procedur wizyt");
    if (!z.kolejnoscKlienta.empty())
        RuchPrzychodniIProcedury.SetIndexFieldNames(z.kolejnoscKlienta);
}

void TdmRuchPrzychodni::RuchPrzychodniISwiadczeniaOtworz(const TQelOpenDataObject& AOpenDataObject,
                                                         const std::string& AOrder)
{
    ListyWizyt();
    const ZapytanieWykazuRuchu z =
        RuchPrzychodniISwiadczeniaSQL(AOpenDataObject, AOrder, {ListyVovarevared, Dzis()});
    RuchPrzychodniISwiadczenia.Close();
    NowyWykazCen();
    Stan(RuchPrzychodniISwiadczenia, AOpenDataObject.State(), z.bledyZNFZ);
    OtworzWykaz(RuchPrzychodniISwiadczenia, z.sql, z.params, z.warunek, z.parametry, "wykaz świadczeń wizyt");
}

} // namespace qel
