#include "oVovarevared.h"
#include "PodstawaPobytu.h"
#include "QelFieldValues.h"
#include "QelNiedostepne.h"

#include "QelBezKontrolek.h"
#include "QelDates.h"
#include "QelDocumentTemplates.h"
#include "QelErrors.h"
#include "QelFirebirdErrors.h"
#include "QelKwoty.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "SprawdzeniaNFZ.h"
#include "TestyNFZ.h"
#include "dGrafiki.h"
#include "dHistoria.h"
#include "dKartaPacjenta.h"
#include "dNumeryKsiag.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRecepty.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "dZaklady.h"
#include "dZlecenia.h"

namespace qel {

namespace {

std::string Linie(const std::vector<std::string>& linie)
{
    std::string t;
    for (std::size_t i = 0; i < linie.size(); ++i)
        t += (i > 0 ? std::string(kMessageLineBreak) : std::string()) + linie[i];
    return t;
}


int Rok(TDateTime d)
{
    int y = 0, m = 0, dd = 0;
    DecodeDate(d, y, m, dd);
    return y;
}

bool NaLiscie(const std::string& wartosc, const std::string& lista)
{
    if (wartosc.empty())
        return false;
    for (const auto& p : SplitString(lista, ";"))
        if (p == wartosc)
            return true;
    return false;
}

// The order data a new stay or visit takes from the order it comes from.
const char* const kDaneZlecenia[] = {
    "PODSTAWA", "TYPWIZYTY", "PROGRAMMED", "SKR_FIRMA", "SKR_ZAKLAD", "SKR_OSOBA", "SKR_LEK_NI", "SKR_LEK_NR",
    "SKR_LEK_TP", "SKR_KONTRAKT", "SKR_JEDN", "SKR_JEDN_VIII", "SKR_RUM", "SKR_DATA", "SKR_NUMERZGL", "SKR_ROOT",
    "SKR_EXTENSION", "UBEZP_PODSTAWA", "DECYZJA_NR", "DECYZJA_OD", "DECYZJA_DO", "SYGN_PISMA_ZGODY",
    "DOK_UBEZP_PANSTWO", "DOK_UBEZP_TYP_INSTYTUCJI", "DOK_UBEZP_ODDZIAL_NFZ", "DOK_UBEZP_GMINA",
    "DOK_UBEZP_GMINA_ORGAN", "DOK_UBEZP_FIRMA_KOD", "DOK_UBEZP_FIRMA_AKRONIM", "DOK_UBEZP_FIRMA_CWU",
    "DOK_UBEZP_TYP_DOKUM", "DOK_UBEZP_RODZAJ_E", "DOK_UBEZP_NUMER", "DOK_UBEZP_DATA_WYST", "DOK_UBEZP_DATA_OD",
    "DOK_UBEZP_DATA_DO", "DOK_UBEZP_TYTUL_UBEZP", "DOK_UBEZP_PODMIOT", "DOK_UBEZP_NPWZ", "DOK_UBEZP_NAZWA",
    "DOK_UBEZP_MIESIAC", "DOK_UBEZP_ROK", "DOK_UBEZP_ZUS", "DOK_UBEZP_ZGLOSZENIE"};

const char* const kStopienNowotworu[] = {"NWT_TIS", "NWT_TUMOR", "NWT_NODULES", "NWT_METASTASES",
                                         "NWT_STOPIEN", "NWT_I_NAZWA", "NWT_I_WYNIK", "NWT_I_STADIUM"};

} // namespace

std::string PolaPodstawyZlecenia()
{
    std::string pola = ",";
    for (const char* nazwa : kDaneZlecenia)
        pola += std::string(nazwa) + ",";
    return pola;
}

TobjPrzychodni::TobjPrzychodni(TdmSystem& system, KontekstWizyty kontekst) : TobjDaneWizyty(system, kontekst)
{
    FRodzajObiektu = "P";
    TypInstalacji = "A";
    dmPacjenci().Pacjenci.QelDataSetCustomState().WriteAsBoolean("DODSTAN", "VOVAREVARED", true);
    RuchPrzychodniContext ruch;
    ruch.Params = kontekst_.Params;
    ruch.Formats = kontekst_.Formats;
    ruch.Variables = kontekst_.Variables;
    ruch.Nfz = kontekst_.Nfz;
    if (kontekst_.Zegar)
        ruch.Today = DateOf(kontekst_.Zegar());
    FdmRuchPrzychodni = std::make_unique<TdmRuchPrzychodni>(system_, ruch);
    FdmRuchPrzychodni->objDaneWizyty = this;
    FdmRuchPrzychodni->Pacjenci = &dmPacjenci().Pacjenci;
    SetQelObject("dmRuchPrzychodni", FdmRuchPrzychodni.get());
    daneUbezpieczenia_ = std::make_unique<ModulNazwany<TQelClientDataSet>>(&FdmRuchPrzychodni->RuchPrzychodni);
    SetQelObject("DaneUbezpieczenia", daneUbezpieczenia_.get());
    const std::pair<const char*, TQelClientDataSet*> zrodla[] = {
        {"P", &dmPacjenci().Pacjenci},
        {"X", &dmPacjenci().PacjenciMemo},
        {"B", &dmPobyty().Pobyty},
        {"Y", &dmPobyty().PobytyMemo},
        {"R", &FdmRuchPrzychodni->RuchPrzychodni},
        {"C", &FdmRuchPrzychodni->RuchPrzychodniMemo},
        {"Z", &dmZlecenia().Zlecenia},
        {"H", &dmHistoria().Historia},
        {"J", &zaklady().Zaklady},
    };
    for (const auto& [litera, ds] : zrodla) {
        plikiDoWorda_.push_back(std::make_unique<DocumentDataSetObject>(ds));
        SetQelObject(std::string("PlikDoWorda_") + litera, plikiDoWorda_.back().get());
    }
    FieldByName("AktualnoscDeklaracji").SetAsInteger(1);
    FPOZ = kontekst_.Variables && kontekst_.Variables->ReadAsBoolean("Firma", "POZ", false);
    DodajDoKolejnosci("dmRuchPrzychodni");
}

TobjPrzychodni::~TobjPrzychodni()
{
    SetQelObject("dmRuchPrzychodni", nullptr);
    SetQelObject("DaneUbezpieczenia", nullptr);
    for (const char* litera : {"P", "X", "B", "Y", "R", "C", "Z", "H", "J"})
        SetQelObject(std::string("PlikDoWorda_") + litera, nullptr);
    FdmRuchPrzychodni.reset();
}

bool TobjPrzychodni::UstawienieB(const std::string& nazwa) { return UstawienieZakladu(this, nazwa); }

std::string TobjPrzychodni::UstawienieS(const std::string& nazwa)
{
    TdmZaklady* z = dmZaklady();
    if (!z || !z->ZakladyMemo.Active())
        return {};
    DataSetField* f = z->ZakladyMemo.FindField(nazwa);
    return f && !f->IsNull() ? Trim(f->AsString()) : std::string();
}

std::int64_t TobjPrzychodni::UstawienieI(const std::string& nazwa)
{
    TdmZaklady* z = dmZaklady();
    if (!z || !z->ZakladyMemo.Active())
        return 0;
    DataSetField* f = z->ZakladyMemo.FindField(nazwa);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// --- stay date, unit, stays ----------------------------------------------------

TDateTime TobjPrzychodni::GetDataPobytu()
{
    if (DataPobytu != 0)
        return DataPobytu;
    const TDateTime dataPrzyjecia = FieldByName("DataPrzyjecia").AsDateTime();
    if (State() == "REJESTRACJAPRZYCHODNI") {
        const TDateTime serwer = Wartosc("SELECT CURRENT_TIMESTAMP FROM RDB$DATABASE", {}).AsDateTime();
        return DateOf(dataPrzyjecia) == DateOf(serwer) ? serwer : dataPrzyjecia;
    }
    if (State() == "DOZODORLEKARSKI" || State() == "ZABIEGOWODIAGNOSTYCZNY")
        return dataPrzyjecia;
    return 0;
}

void TobjPrzychodni::SetZaklad(std::int64_t Value)
{
    TobjDaneWizyty::SetZaklad(Value);
    FSaGrafiki = false;
    if (Value > 0) {
        TQelOpenDataObject warunki;
        warunki.FieldByName("ZakladGrafiku").SetAsInteger(Value);
        warunki.FieldByName("BezNieobecnosciBlokad").SetValue(Variant(true));
        FSaGrafiki = dmGrafiki().PierwszaWolna(warunki, Dzis(), true, nullptr) > 0;
    }
}

std::int64_t TobjPrzychodni::PobytDlaPacjenta(std::int64_t p)
{
    const TDateTime d = DateOf(GetDataPobytu());
    Zapytanie().QuickExecSQL(std::vector<std::string>{"SELECT FIRST 1 KLUCZ, ZGL_DATA FROM POBYTY",
                                                      "WHERE RODZAJ = 'A' AND ZGL_ZAKLAD = ? AND ZGL_DATA >= ?",
                                                      "AND ZGL_DATA < ? AND PACJENT = ?"},
                             {}, {Variant(FZaklad), Variant::FromDateTime(d), Variant::FromDateTime(d + 1), Variant(p)});
    std::int64_t klucz = 0;
    TDateTime zgl = 0;
    if (!Zapytanie().IsEmpty()) {
        klucz = Zapytanie().Fields(0).AsInteger();
        zgl = Zapytanie().Fields(1).AsDateTime();
    }
    Zapytanie().Close();
    if (klucz > 0) {
        SetPobyt(klucz);
        FieldByName("PoczatekPobytu").SetValue(Variant::FromDateTime(zgl));
        FieldByName("KoniecPobytu").SetValue(Variant::FromDateTime(zgl));
        RozpoznanieWizyty(nullptr);
    }
    return klucz;
}

void TobjPrzychodni::KopiujZlecenie(TQelClientDataSet& cel, std::int64_t AZlec, bool zChoroba)
{
    Zapytanie().QuickExecSQL("SELECT * FROM ZLECENIA WHERE KLUCZ = ?", {}, {Variant(AZlec)});
    if (!Zapytanie().IsEmpty()) {
        for (const char* nazwa : kDaneZlecenia) {
            DataSetField* z = Zapytanie().FindField(nazwa);
            DataSetField* c = cel.FindField(nazwa);
            if (z && c)
                c->SetValue(z->Value());
        }
        if (zChoroba) {
            DataSetField* ch = Zapytanie().FindField("CHOROBA");
            if (ch && !ch->IsNull())
                cel.FieldByName("CHOROBAZAS1").SetValue(ch->Value());
        }
    }
    Zapytanie().Close();
}

std::int64_t TobjPrzychodni::PobierzPobyt(std::int64_t Pac, std::int64_t Pob, TDateTime teraz, std::int64_t AZlec)
{
    if (dmPacjenci().KluczPacjenta() != Pac)
        dmPacjenci().SetKluczPacjenta(Pac);
    dmPobyty().SetKluczPobytu(Pob);
    if (Pob < 1) {
        TQelClientDataSet& p = dmPobyty().Pobyty;
        BezWyliczen bez(p);
        if (teraz == 0)
            teraz = GetDataPobytu();
        p.FieldByName("PACJENT").SetAsInteger(Pac);
        p.FieldByName("ZGL_DATA").SetAsDateTime(teraz);
        p.FieldByName("ZGL_ROK").SetAsInteger(Rok(teraz));
        p.FieldByName("RODZAJ").SetAsString("A");
        p.FieldByName("ZGL_ZAKLAD").SetAsInteger(dmPobyty().Zaklad);
        if (FOsoba > 0)
            p.FieldByName("ZGL_OSOBA").SetAsInteger(FOsoba);
        InicjowaniePodstawyPobytu(p, dmPacjenci().Pacjenci);
        if (AZlec > 0)
            KopiujZlecenie(p, AZlec, true);
    }
    const std::int64_t klucz = dmPobyty().KluczPobytu();
    SetPobyt(klucz);
    if (klucz > 0) {
        const TDateTime zgl = FieldDateIfPresent(dmPobyty().Pobyty, "ZGL_DATA");
        FieldByName("PoczatekPobytu").SetValue(Variant::FromDateTime(zgl));
        FieldByName("KoniecPobytu").SetValue(Variant::FromDateTime(zgl));
        RozpoznanieWizyty(nullptr);
    }
    return klucz;
}

void TobjPrzychodni::InicjowaniePodstawyPobytu(TQelClientDataSet& ds, TQelClientDataSet& pacjenci)
{
    ds.FieldByName("PODSTAWA").SetAsString("B");
    const std::string kasa = Biezacy(pacjenci) ? TrimmedTextIfPresent(pacjenci, "KASACHORYCH") : std::string();
    if (!kasa.empty()) {
        ds.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("N");
        ds.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").SetAsString(kasa);
        ds.FieldByName("TYPWIZYTY").SetAsString(Zmienna("Wskazniki", "TYPWIZYTYDLANFZ"));
    } else {
        ds.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("P");
    }
}

// --- finding and binding a visit ------------------------------------------------

bool TobjPrzychodni::PobierzRuchPrzychodniPacjenta(std::int64_t Pac, std::int64_t Pob, std::int64_t AWizyta,
                                                   std::int64_t AZlecenie)
{
    std::string sql = "SELECT FIRST 1 RP.ID_NFZ, RP.POBYT, RP.WIZYTA FROM RuchPrzychodni RP WHERE RP.Pacjent = ? AND "
                      "RP.zaklad = ?";
    std::vector<Variant> params{Variant(Pac), Variant(FieldByName("dozodor").AsInteger())};
    if (AZlecenie >= 1) {
        sql += " AND RP.Zlecenie = ?";
        params.emplace_back(AZlecenie);
    } else if (Pob != 0 && AWizyta != 0) {
        sql += " AND RP.Pobyt = ? AND RP.Wizyta = ?";
        params.emplace_back(Pob);
        params.emplace_back(AWizyta);
    } else {
        const TDateTime d = DateOf(FieldByName("DataPrzyjecia").AsDateTime());
        // "+ 0" keeps the day's bounds off the date index: the patient's
        // index leads even where the index statistics were never computed.
        sql += " AND RP.prz_data + 0 >= ? AND RP.prz_data + 0 < ?";
        params.push_back(Variant::FromDateTime(d));
        params.push_back(Variant::FromDateTime(d + 1));
    }
    sql += " ORDER BY RP.prz_data DESC";
    Zapytanie().QuickExecSQL(sql, {}, params);
    std::int64_t id = 0, pobyt = 0, wizyta = 0;
    if (!Zapytanie().IsEmpty()) {
        id = Zapytanie().Fields(0).AsInteger();
        pobyt = Zapytanie().Fields(1).AsInteger();
        wizyta = Zapytanie().Fields(2).AsInteger();
    }
    Zapytanie().Close();
    SetWizyta(wizyta);
    if (pobyt == 0) {
        FdmRuchPrzychodni->RuchPrzychodniWyczysc();
        return false;
    }
    FdmRuchPrzychodni->RuchPrzychodniOtworz(id);
    PobierzPobyt(Pac, pobyt, 0, 0);
    TQelClientDataSet& rp = FdmRuchPrzychodni->RuchPrzychodni;
    const TDateTime prz = FieldDateIfPresent(rp, "PRZ_DATA");
    FieldByName("PoczatekPobytu").SetValue(Variant::FromDateTime(prz));
    FieldByName("KoniecPobytu").SetValue(Variant::FromDateTime(prz));
    RozpoznanieWizyty(&rp);
    if (TdmHistoria* badanie = dmBadanie()) {
        std::int64_t klucz = FieldIntIfPresent(rp, "BADANIE");
        if (klucz == 0)
            klucz = badanie->KluczBadaniaWizyty(Pac, pobyt, wizyta, FieldIntIfPresent(rp, "ZAKLAD"));
        if (klucz > 0)
            badanie->SetKluczHistorii(klucz);
    }
    PobierzStatusyPobytu(Pac, pobyt, wizyta, true);
    DaneDozodoruDoModulow();
    OZ_PobranieWizyty();
    return true;
}

void TobjPrzychodni::PacjentDozodoru(std::int64_t Pac, std::int64_t Pob, std::int64_t AWizyta,
                                     std::int64_t AZlecenie, TDateTime ADataZlec, bool AUproszczone)
{
    if (Pac == 0)
        return;
    ZamknijPobyt(AUproszczone);
    if (Pac > 0) {
        SetPacjent(Pac);
        if (!PobierzRuchPrzychodniPacjenta(Pac, Pob, AWizyta, AZlecenie)) {
            const bool zlecenie = AZlecenie > 0;
            if ((UstawienieB("AutomatyczneUtworzenieWizyty") || zlecenie) &&
                FieldByName("OsobaPrzyjmujaca").AsInteger() > 0 && (!UstawienieB("TylkoZRejestracji") || zlecenie) &&
                (!TylkoWlasniPacjenci || zlecenie)) {
                UtworzWizyteDozodoru(Pac, true, AZlecenie, ADataZlec, false);
            }
        }
        if (!AUproszczone) {
            TQelClientDataSet& rp = FdmRuchPrzychodni->RuchPrzychodni;
            if (TdmZlecenia* biezace = dmZlecenieBiezace();
                biezace && FZaklad > 0 && FPobyt > 0 && Biezacy(rp) && FieldIntIfPresent(rp, "ZLECENIE") > 0)
                biezace->SetKluczZlecenia(FieldIntIfPresent(rp, "ZLECENIE"));
            // The orders list of the visit (4.107) and the medical-records
            // list belong to the views built apart; the module keeps its place.
        }
        if (Biezacy(FdmRuchPrzychodni->RuchPrzychodni) && !Editing(FdmRuchPrzychodni->RuchPrzychodni))
            FdmRuchPrzychodni->PobierzDanePoprzedniejWizyty();
    }
    Powiadom();
}

// --- the visit protocol ------------------------------------------------------------

OdpowiedziProtokolu TobjPrzychodni::PytaniaWizytyDozodoru(std::int64_t Pac, std::int64_t AZlec, TDateTime ADataZlec)
{
    if (system_.WriteTransactionOpen())
        throw Error("Pytania o wizytę należy zadać przed zapisem");
    OdpowiedziProtokolu o;
    o.Zadane = true;
    o.Zlecenie = AZlec;
    TDateTime Q = ADataZlec > 0 ? DateOf(ADataZlec) : FieldByName("DataPrzyjecia").AsDateTime();
    if (Q == Dzis())
        Q = Teraz();
    const std::string G = GrupaZakladow;
    const int W = (G == "D" || G == "Z") ? 90 : 6;
    if (AZlec == 0) {
        std::int64_t kandydat = Wartosc("SELECT FIRST 1 R.POBYT FROM RUCHODDZIALOWY R JOIN POBYTY P ON P.KLUCZ = "
                                        "R.POBYT WHERE P.PACJENT = ? AND R.STAN = 'O'",
                                        {Variant(Pac)})
                                    .AsInteger();
        if (kandydat == 0)
            kandydat = Wartosc("SELECT FIRST 1 KLUCZ FROM POBYTY WHERE PACJENT = ? AND RODZAJ = 'I'", {Variant(Pac)})
                           .AsInteger();
        o.Szpital = kandydat > 0;
        if (o.Szpital && !ImportZZewnatrz) {
            if (PacjentSzpitalny) {
                o.PobytSzpitalny = kandydat;
            } else if (G != "P") {
                if (AskYesNoLines({"Pacjent przebywa obecnie w szpitalu", "Czy dołączyć wizytę do pobytu szpitalnego ?"}))
                    o.PobytSzpitalny = kandydat;
            } else if (!AskYesNoLines({"Pacjent przebywa obecnie w szpitalu", "Czy kontynuować rejestrację wizyty ?"})) {
                o.Anuluj = true;
                return o;
            }
        }
        if (!ImportZZewnatrz) {
            std::string sql = "SELECT Z.KLUCZ, Z.NA_KIEDY, Z.W_AP_KOLCE, Z.W_AP_DILO, TRIM(O.NAZWISKO) || ' ' || "
                              "TRIM(O.IMIE) FROM ZLECENIA Z LEFT JOIN OSOBY O ON O.KLUCZ = Z.DO_KOGO WHERE Z.PACJENT = ? "
                              "AND Z.WYK_ZAKLAD = ? AND Z.NA_KIEDY >= ? AND Z.NA_KIEDY < ? AND Z.STAN = 'D' AND Z.TYP "
                              "IN ('B', 'A', 'G')";
            std::vector<Variant> params{Variant(Pac), Variant(FZaklad), Variant::FromDateTime(DateOf(Q - W)),
                                        Variant::FromDateTime(DateOf(Q + 7))};
            if (o.Szpital && o.PobytSzpitalny > 0) {
                sql += " AND Z.POBYT = ?";
                params.emplace_back(o.PobytSzpitalny);
            }
            sql += " ORDER BY Z.NA_KIEDY";
            Zapytanie().QuickExecSQL(sql, {}, params);
            std::int64_t oferta = 0;
            TDateTime kiedy = 0;
            std::string adresat;
            for (Zapytanie().First(); !Zapytanie().Eof(); Zapytanie().Next()) {
                const bool zZewnatrz =
                    !Trim(Zapytanie().Fields(2).AsString()).empty() || !Trim(Zapytanie().Fields(3).AsString()).empty();
                const TDateTime naKiedy = Zapytanie().Fields(1).AsDateTime();
                if (!zZewnatrz || DateOf(naKiedy) == DateOf(Q)) {
                    oferta = Zapytanie().Fields(0).AsInteger();
                    kiedy = naKiedy;
                    adresat = Zapytanie().Fields(4).IsNull() ? std::string() : Trim(Zapytanie().Fields(4).AsString());
                    break;
                }
            }
            Zapytanie().Close();
            if (oferta > 0) {
                o.Zlecenie = oferta;
                std::string pierwsza = "Pacjent jest zapisany na " + FormatDateTime(FormatDaty(), kiedy);
                if (!adresat.empty())
                    pierwsza += " do " + adresat;
                if (!AskYesNoLines({pierwsza, "Czy bieżąca wizyta dotyczy tego zapisu w kolejce ?"})) {
                    o.Powiazanie = false;
                    o.Zlecenie = 0;
                }
            }
        }
    } else if (G == "D" || G == "Z") {
        Zapytanie().QuickExecSQL("SELECT Z.POBYT, P.RODZAJ, R.POBYT FROM ZLECENIA Z JOIN POBYTY P ON P.KLUCZ = Z.POBYT "
                                 "LEFT JOIN RUCHODDZIALOWY R ON R.POBYT = Z.POBYT AND R.STAN = 'O' WHERE Z.KLUCZ = ?",
                                 {}, {Variant(AZlec)});
        if (!Zapytanie().IsEmpty()) {
            const std::int64_t pobyt = Zapytanie().Fields(0).AsInteger();
            const bool oddzial = !Zapytanie().Fields(2).IsNull();
            if (oddzial || Trim(Zapytanie().Fields(1).AsString()) == "I") {
                o.Szpital = true;
                o.PobytSzpitalny = pobyt;
            }
        }
        Zapytanie().Close();
    }
    return o;
}

void TobjPrzychodni::UtworzWizyteDozodoru(std::int64_t Pac, bool AAutomat, std::int64_t AZlec, TDateTime ADataZlec,
                                          bool AOtworzZlecenieBiezace, const OdpowiedziProtokolu* odpowiedzi)
{
    TDateTime Q = ADataZlec > 0 ? DateOf(ADataZlec) : FieldByName("DataPrzyjecia").AsDateTime();
    if (Q == Dzis())
        Q = Teraz();
    UstawPacjentaPobytWizyte(Pac, 0, 0);
    OdpowiedziProtokolu o = odpowiedzi && odpowiedzi->Zadane ? *odpowiedzi : PytaniaWizytyDozodoru(Pac, AZlec, ADataZlec);
    if (o.Anuluj)
        return;
    AZlec = o.Zlecenie;
    bool LINK = o.Powiazanie;
    std::int64_t H = o.Szpital ? o.PobytSzpitalny : 0;
    // a. Stay.
    if (!(o.Szpital && H != 0)) {
        const TDateTime d = DateOf(Q);
        H = Wartosc("SELECT MAX(KLUCZ) FROM POBYTY WHERE PACJENT = ? AND RODZAJ = 'A' AND ZGL_DATA >= ? AND ZGL_DATA < ?",
                    {Variant(Pac), Variant::FromDateTime(d), Variant::FromDateTime(d + 1)})
                .AsInteger();
    }
    // b. Visit number.
    const std::int64_t N =
        H != 0 ? Wartosc("SELECT COALESCE(MAX(WIZYTA), 0) + 1 FROM RUCHPRZYCHODNI WHERE PACJENT = ? AND POBYT = ?",
                         {Variant(Pac), Variant(H)})
                     .AsInteger()
               : 1;
    // c.
    H = PobierzPobyt(Pac, H, Q, 0);
    // d. New visit row.
    TQelClientDataSet& rp = FdmRuchPrzychodni->RuchPrzychodni;
    TQelClientDataSet& pac = dmPacjenci().Pacjenci;
    const std::int64_t przyjmujaca = FieldByName("OsobaPrzyjmujaca").AsInteger();
    {
        BezWyliczen bez(rp);
        FdmRuchPrzychodni->RuchPrzychodniOtworz(H, FZaklad, N, false);
        rp.Append();
        rp.FieldByName("ROK").SetAsInteger(Rok(Q));
        rp.FieldByName("ZAKLAD").SetAsInteger(FZaklad);
        rp.FieldByName("POBYT").SetAsInteger(H);
        rp.FieldByName("WIZYTA").SetAsInteger(N);
        rp.FieldByName("PACJENT").SetAsInteger(Pac);
        rp.FieldByName("PRZ_DATA").SetAsDateTime(Q);
        if (przyjmujaca > 0)
            rp.FieldByName("PRZ_OSOBA").SetAsInteger(przyjmujaca);
        std::string B = UstawienieS("PodstawaSwiadczeniaDozodoru");
        if (B.empty())
            B = "B";
        if (TrimmedTextIfPresent(pac, "TYPDOWODU") == "3") {
            rp.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("I");
            rp.FieldByName("DOK_UBEZP_PANSTWO").SetAsString(TrimmedTextIfPresent(pac, "ADRPANSTWO"));
            rp.FieldByName("DOK_UBEZP_TYTUL_UBEZP").SetAsString("UE");
        } else if (!TrimmedTextIfPresent(pac, "KASACHORYCH").empty()) {
            rp.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("N");
            rp.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").SetAsString(TrimmedTextIfPresent(pac, "KASACHORYCH"));
            rp.FieldByName("PODSTAWA").SetAsString(B);
        } else {
            rp.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("P");
            rp.FieldByName("PODSTAWA").SetAsString("B");
        }
        rp.FieldByName("TYPWIZYTY").SetAsString(UstawienieS("TypWizyty"));
        rp.FieldByName("KODSWIADCZMZ").SetAsString(UstawienieS("SwiadczenieMZ"));
        const std::string mz3 = UstawienieS("SwiadczenieMZ3");
        rp.FieldByName("KODSWIADCZMZ3").SetAsString(mz3.empty() ? "4" : mz3);
        if (DlaOddzialu) {
            Zapytanie().QuickExecSQL("SELECT FIRST 1 R.* FROM RUCHODDZIALOWY R JOIN POBYTY P ON P.KLUCZ = R.POBYT WHERE "
                                     "P.PACJENT = ? AND R.POBYT <= ? AND R.ZAKLAD = ? AND R.PRZ_DATA >= ? ORDER BY "
                                     "R.PRZ_DATA DESC",
                                     {}, {Variant(Pac), Variant(H), Variant(FZaklad), Variant::FromDateTime(Q - 60)});
            if (!Zapytanie().IsEmpty())
                for (const char* nazwa : kStopienNowotworu) {
                    DataSetField* z = Zapytanie().FindField(nazwa);
                    DataSetField* c = rp.FindField(nazwa);
                    if (z && c)
                        c->SetValue(z->Value());
                }
            Zapytanie().Close();
        }
    }
    // e.
    SetWizyta(N);
    // f. Examination record.
    if (TdmHistoria* badanie = dmBadanie()) {
        badanie->SetKluczHistorii(0);
        TQelClientDataSet& h = badanie->Historia;
        h.FieldByName("PACJENT").SetAsInteger(Pac);
        h.FieldByName("POBYT").SetAsInteger(H);
        h.FieldByName("ZAKLAD").SetAsInteger(FZaklad);
        if (TdmZaklady* z = dmZaklady(); z && Biezacy(z->Zaklady) && FieldIntIfPresent(z->Zaklady, "ZESTAW") > 0)
            h.FieldByName("ZESTAW").SetAsInteger(FieldIntIfPresent(z->Zaklady, "ZESTAW"));
        h.FieldByName("WIZYTA").SetAsInteger(N);
        h.FieldByName("DATA").SetAsDateTime(Q);
        h.FieldByName("TYP").SetAsString("B");
        h.FieldByName("RODZAJ").SetAsString("B");
        h.FieldByName("ILOSC").SetAsInteger(1);
        if (przyjmujaca > 0)
            h.FieldByName("OSOBA").SetAsInteger(przyjmujaca);
        rp.FieldByName("BADANIE").SetAsInteger(badanie->KluczHistorii());
    }
    // g. Source order.
    std::int64_t zrodlo = 0;
    if (AZlec < 1) {
        if (!ImportZZewnatrz) {
            const TDateTime d = DateOf(Q);
            zrodlo = Wartosc("SELECT FIRST 1 KLUCZ FROM ZLECENIA WHERE PACJENT = ? AND WYK_ZAKLAD = ? AND NA_KIEDY >= ? "
                             "AND NA_KIEDY < ? AND STAN = 'D' AND TYP = 'B'",
                             {Variant(Pac), Variant(FZaklad), Variant::FromDateTime(d), Variant::FromDateTime(d + 1)})
                         .AsInteger();
        }
    } else {
        Zapytanie().QuickExecSQL("SELECT KLUCZ, TYP FROM ZLECENIA WHERE KLUCZ = ?", {}, {Variant(AZlec)});
        if (!Zapytanie().IsEmpty()) {
            zrodlo = Zapytanie().Fields(0).AsInteger();
            if (Trim(Zapytanie().Fields(1).AsString()) == "T")
                LINK = false;
        }
        Zapytanie().Close();
    }
    // h.
    if (zrodlo > 0) {
        BezWyliczen bez(rp);
        if (LINK)
            rp.FieldByName("ZLECENIE").SetAsInteger(zrodlo);
        KopiujZlecenie(rp, zrodlo, true);
        const std::string typDok = TrimmedTextIfPresent(rp, "DOK_UBEZP_TYP_DOKUM");
        if (typDok == "W" || typDok == "O") {
            for (const char* nazwa : {"DOK_UBEZP_TYP_DOKUM", "DOK_UBEZP_POCZATEK", "DOK_UBEZP_KONIEC",
                                      "DOK_UBEZP_TYTUL_UBEZP", "DOK_UBEZP_NUMER"})
                if (DataSetField* f = rp.FindField(nazwa))
                    f->SetValue(Variant());
            UporzadkujDokumentUbezpieczenia(rp, {Zmienna("Domyslne", "KCh"), [this] {
                                                     return Wartosc("SELECT KLUCZ FROM DAJ_POBYT", {}).AsInteger();
                                                 }});
        }
        const std::string platnik =
            Wartosc("SELECT FIRST 1 S.PLATNIK FROM ZLECENIA Z JOIN DYZUR D ON D.KLUCZ = Z.DYZUR JOIN SLOWNIKI_PLACOWE S "
                    "ON S.TYP = 'TDZ' AND S.IDENT = D.TYP_DYZURU WHERE Z.KLUCZ = ? AND Z.ZNANYLEKARZ > 0",
                    {Variant(zrodlo)})
                .AsString();
        if (Trim(platnik) == "P") {
            rp.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("P");
            rp.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").SetAsString("");
            rp.FieldByName("PODSTAWA").SetAsString("B");
        }
        if (TdmZlecenia* biezace = dmZlecenieBiezace(); biezace && AOtworzZlecenieBiezace && FieldIntIfPresent(rp, "ZLECENIE") > 0)
            biezace->SetKluczZlecenia(FieldIntIfPresent(rp, "ZLECENIE"));
        if (UstawienieB("LekarzWgZlecenia") && kontekst_.GrupaUzytkownika != "L") {
            const std::int64_t doKogo =
                Wartosc("SELECT DO_KOGO FROM ZLECENIA WHERE KLUCZ = ?", {Variant(zrodlo)}).AsInteger();
            if (doKogo > 0)
                rp.FieldByName("PRZ_OSOBA").SetAsInteger(doKogo);
        }
    }
    // i. Earlier referral.
    const bool bylaChoroba = !TrimmedTextIfPresent(rp, "CHOROBAZAS1").empty();
    const bool ciaglosc = UstawienieB("SkierowanieDlaKontynuacji");
    if (FieldIntIfPresent(rp, "SKR_OSOBA") == 0 && TrimmedTextIfPresent(rp, "SKR_LEK_NR").empty() && FieldIntIfPresent(rp, "SKR_FIRMA") == 0 &&
        !ImportZZewnatrz && (UstawienieB("PoprzednieSkierowanie") || ciaglosc) &&
        TrimmedTextIfPresent(rp, "DOK_UBEZP_TYP_INSTYTUCJI") != "P") {
        const bool kontynuacja = TrimmedTextIfPresent(rp, "PODSTAWA") == "K";
        const int dni = UstawienieB("UwzgledniacStareSkierowania") ? 7000 : 365;
        if (UtworzSkierowania(Pac, Dzis() - dni, FZaklad, true, 0, UstawienieB("PS_IgnorujInfoLekKier"))) {
            TQelClientDataSet& s = FdmRuchPrzychodni->Skierowania;
            BezWyliczen bez(rp);
            for (int i = 0; i < s.FieldCount(); ++i) {
                DataSetField& z = s.Fields(i);
                if (z.FieldName() == "DOK_UBEZP_POCZATEK" || z.FieldName() == "DOK_UBEZP_KONIEC" || z.IsNull() ||
                    Trim(z.AsString()).empty())
                    continue;
                DataSetField* c = rp.FindField(z.FieldName());
                if (c && c->FieldKind() == TFieldKind::fkData)
                    c->SetValue(z.Value());
            }
            if (!TrimmedTextIfPresent(rp, "DOK_UBEZP_TYP_DOKUM").empty()) {
                rp.FieldByName("DOK_UBEZP_POCZATEK").SetAsDateTime(DateOf(Q));
                rp.FieldByName("DOK_UBEZP_KONIEC").SetAsDateTime(DateOf(Q));
            }
            if (ciaglosc && kontynuacja)
                rp.FieldByName("PODSTAWA").SetAsString("K");
        }
    }
    // j. Earlier diagnoses.
    if (!bylaChoroba && UstawienieB("PoprzednieRozpoznanie") && !ImportZZewnatrz) {
        if (UtworzChoroby(Pac, Dzis() - 365, FZaklad)) {
            TQelClientDataSet& s = FdmRuchPrzychodni->Skierowania;
            if (Biezacy(s))
                for (const char* nazwa :
                     {"CHOROBAZAS1", "CHOROBAZAS2", "CHOROBAZAS3", "CHOROBAWSP1", "CHOROBAWSP2", "CHOROBAWSP3"})
                    if (DataSetField* z = s.FindField(nazwa); z && !z->IsNull())
                        rp.FieldByName(nazwa).SetValue(z->Value());
        }
    }
    // l. Default procedure.
    if (const std::int64_t proc = UstawienieI("Procedura"); proc > 0 && !ImportZZewnatrz)
        UtworzProcedureDozodoru(proc, 1);
    // m.
    if (UstawienieB("AutomatycznyZapisWizyty"))
        ZapiszPobytDozodoru(true);
    // n.
    FieldByName("PoczatekPobytu").SetValue(Variant::FromDateTime(FieldDateIfPresent(rp, "PRZ_DATA")));
    FieldByName("KoniecPobytu").SetValue(Variant::FromDateTime(FieldDateIfPresent(rp, "PRZ_DATA")));
    RozpoznanieWizyty(&rp);
    PobierzStatusyPobytu(Pac, H, N, true);
    DaneDozodoruDoModulow();
    OZ_NowaWizyta();
}

// --- saving ---------------------------------------------------------------------

void TobjPrzychodni::TestowaniePodstawyPobytu(TQelClientDataSet& ds, TDateTime AData)
{
    TestDatySkierowania(ds, AData);
}

void TobjPrzychodni::DomyslnyTypWizyty(TQelClientDataSet& ds, const std::string& ADomyslnyTypWizyty)
{
    DomyslnyTypPobytu(ds, Zmienna("Wskazniki", "TYPWIZYTYDLANFZ"), ADomyslnyTypWizyty);
}

void TobjPrzychodni::PrzedZapisemPodstawyPobytu(TQelClientDataSet& ds, const std::string& ADomyslnyTypWizyty)
{
    PrzedZapisemPodstawy(ds, Zmienna("Wskazniki", "TYPWIZYTYDLANFZ"), ADomyslnyTypWizyty,
                         {Zmienna("Domyslne", "KCh"),
                          [this] { return Wartosc("SELECT KLUCZ FROM DAJ_POBYT", {}).AsInteger(); }});
}

void TobjPrzychodni::UstawNumerPobytuDozodoru()
{
    TQelClientDataSet& rp = FdmRuchPrzychodni->RuchPrzychodni;
    const int rok = Rok(FieldDateIfPresent(rp, "PRZ_DATA"));
    rp.FieldByName("ROK").SetAsInteger(rok);
    std::int64_t numer = FieldIntIfPresent(rp, "NUMER");
    if (numer == 0)
        numer = Wartosc("SELECT COALESCE(MAX(NUMER), 0) + 1 FROM RUCHPRZYCHODNI WHERE ROK = ? AND ZAKLAD = ?",
                        {Variant(rok), Variant(FieldIntIfPresent(rp, "ZAKLAD"))})
                    .AsInteger();
    rp.FieldByName("NUMER").SetAsInteger(dmNumeryKsiag().NowyNumer(rok, FieldIntIfPresent(rp, "ZAKLAD"), "G", numer, &rp));
}

void TobjPrzychodni::TestyPrzedZapisemDozodoru(bool AAutomat)
{
    TQelClientDataSet& pb = dmPobyty().Pobyty;
    TQelClientDataSet& rp = FdmRuchPrzychodni->RuchPrzychodni;
    if (Biezacy(pb) && Biezacy(rp) && NaLiscie(TrimmedTextIfPresent(pb, "RODZAJ"), "A;L") &&
        DateOf(FieldDateIfPresent(pb, "ZGL_DATA")) != DateOf(FieldDateIfPresent(rp, "PRZ_DATA")))
        throw Error(Linie({"Data wizyty w gabinecie niezgodna", "z datą rejestracji w przychodni",
                               "(korygować można tylko godzinę przyjęcia)"}));
    if (!AAutomat && Editing(rp))
        TestowaniePodstawyPobytu(rp, FieldDateIfPresent(rp, "PRZ_DATA"));
}

std::string TobjPrzychodni::DaneTestowPrzedZapisem(bool AAutomat)
{
    TQelClientDataSet& pb = dmPobyty().Pobyty;
    TQelClientDataSet& rp = FdmRuchPrzychodni->RuchPrzychodni;
    return std::string(AAutomat ? "A" : "-") + (Biezacy(pb) ? "P" : "-") + (Biezacy(rp) ? "R" : "-") +
           (Editing(rp) ? "E" : "-") + "|" + TrimmedTextIfPresent(pb, "RODZAJ") + "|" +
           std::to_string(FieldDateIfPresent(pb, "ZGL_DATA")) + "|" + std::to_string(FieldDateIfPresent(rp, "PRZ_DATA")) +
           "|" + std::to_string(FieldDateIfPresent(rp, "SKR_DATA"));
}

void TobjPrzychodni::SprawdzeniePobytuDozodoru(bool AAutomat)
{
    TestyPrzedZapisemDozodoru(AAutomat);
    // The write step that follows need not check the same data again.
    sprawdzoneDoZapisu_ = DaneTestowPrzedZapisem(AAutomat);
    if (Editing(FdmRuchPrzychodni->RuchPrzychodni) && !system_.WriteTransactionOpen())
        EWUS_WGabinecie();
}

void TobjPrzychodni::PrzeniesNumerWizyty()
{
    // The number drawn at creation may have been taken meanwhile by another
    // office saving a visit in the same stay: the visit and its unsaved
    // records move to the next free number.
    TQelClientDataSet& rp = FdmRuchPrzychodni->RuchPrzychodni;
    if (rp.State() != TDataSetState::dsInsert)
        return;
    const std::int64_t pobyt = FieldIntIfPresent(rp, "POBYT");
    const std::int64_t wizyta = FieldIntIfPresent(rp, "WIZYTA");
    if (Wartosc("SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE POBYT = ? AND WIZYTA = ?", {Variant(pobyt), Variant(wizyta)})
            .AsInteger() == 0)
        return;
    const std::int64_t nowy =
        Wartosc("SELECT COALESCE(MAX(WIZYTA), 0) + 1 FROM RUCHPRZYCHODNI WHERE POBYT = ?", {Variant(pobyt)}).AsInteger();
    rp.FieldByName("WIZYTA").SetAsInteger(nowy);
    for (TdmHistoria* h : {dmBadanie(), &dmHistoria()}) {
        if (h && Editing(h->Historia) && FieldIntIfPresent(h->Historia, "POBYT") == pobyt &&
            FieldIntIfPresent(h->Historia, "WIZYTA") == wizyta)
            h->Historia.FieldByName("WIZYTA").SetAsInteger(nowy);
    }
    SetWizyta(nowy);
}

void TobjPrzychodni::ZapiszPobytDozodoru(bool AAutomat)
{
    TQelClientDataSet& pb = dmPobyty().Pobyty;
    TQelClientDataSet& rp = FdmRuchPrzychodni->RuchPrzychodni;
    OZ_PrzedZapisemWizyty();
    // The checks that refuse come before anything is written, once per save:
    // the check step ran them unless the data they read changed since.
    if (sprawdzoneDoZapisu_.empty() || sprawdzoneDoZapisu_ != DaneTestowPrzedZapisem(AAutomat))
        TestyPrzedZapisemDozodoru(AAutomat);
    sprawdzoneDoZapisu_.clear();
    const std::int64_t wizytaPrzed = FWizyta;
    // Refused or rolled back, the stay, the visit and the examination are
    // back as they were typed (numbers set here are drawn afresh by the
    // next save); a stay written before the failure is pending again.
    TdmHistoria* badanieModul = dmBadanie();
    const std::vector<TQelClientDataSet*> zapisywane{&pb, &rp, badanieModul ? &badanieModul->Historia : nullptr,
                                                     &dmHistoria().Historia};
    try {
        SaveOrKeepEditing(zapisywane, [&] {
            system_.RunTransaction([&] {
                if (Editing(pb)) {
                    dmPobyty().PobytyZapisz();
                    if (Editing(rp))
                        rp.FieldByName("POBYT").SetAsInteger(dmPobyty().KluczPobytu());
                }
                if (Editing(rp)) {
                    // The visit module tidies the insurance document as it posts.
                    DomyslnyTypWizyty(rp, UstawienieS("TypWizyty"));
                    UstawNumerPobytuDozodoru();
                    PrzeniesNumerWizyty();
                    const std::int64_t zlecenie = FieldIntIfPresent(rp, "ZLECENIE");
                    if (rp.State() == TDataSetState::dsInsert && zlecenie > 0) {
                        std::int64_t wykonawca = FieldByName("OsobaPrzyjmujaca").AsInteger();
                        if (wykonawca == 0)
                            wykonawca = FOsoba;
                        TdmZlecenia::ZrealizujZlecenieWizyta(system_, zlecenie, wykonawca, FieldDateIfPresent(rp, "PRZ_DATA"));
                        TdmKartaPacjenta::WykonanieZlecenia(system_, zlecenie, FieldIntIfPresent(rp, "ID_NFZ"));
                    }
                    FdmRuchPrzychodni->RuchPrzychodniZapisz();
                    if (TdmZlecenia* biezace = dmZlecenieBiezace(); biezace && zlecenie > 0)
                        biezace->SetKluczZlecenia(zlecenie);
                }
                if (TdmHistoria* badanie = dmBadanie(); badanie && Biezacy(badanie->Historia)) {
                    TQelClientDataSet& h = badanie->Historia;
                    const TDateTime prz = FieldDateIfPresent(rp, "PRZ_DATA");
                    const std::int64_t osoba = FieldIntIfPresent(rp, "PRZ_OSOBA");
                    if (FieldDateIfPresent(h, "DATA") != prz || FieldIntIfPresent(h, "OSOBA") != osoba) {
                        if (!Editing(h))
                            h.Edit();
                        h.FieldByName("DATA").SetAsDateTime(prz);
                        h.FieldByName("OSOBA").SetValue(osoba > 0 ? Variant(osoba) : Variant());
                    }
                    if (Editing(h)) {
                        if (FieldIntIfPresent(h, "POBYT") != FieldIntIfPresent(rp, "POBYT"))
                            h.FieldByName("POBYT").SetAsInteger(FieldIntIfPresent(rp, "POBYT"));
                        badanie->HistoriaZapisz();
                    }
                }
                TQelClientDataSet& hi = dmHistoria().Historia;
                if (Biezacy(hi) && Editing(hi) && FieldIntIfPresent(hi, "ZAKLAD") == FieldIntIfPresent(rp, "ZAKLAD") &&
                    FieldIntIfPresent(hi, "WIZYTA") == FieldIntIfPresent(rp, "WIZYTA") &&
                    (FieldIntIfPresent(hi, "POBYT") == FieldIntIfPresent(rp, "POBYT") || FieldIntIfPresent(hi, "POBYT") == 0)) {
                    if (FieldIntIfPresent(hi, "POBYT") == 0)
                        hi.FieldByName("POBYT").SetAsInteger(FieldIntIfPresent(rp, "POBYT"));
                    dmHistoria().HistoriaZapisz();
                }
            });
        });
    } catch (...) {
        // Nothing was written: the records are back as typed (with the
        // visit number they had before a clash moved it), and so is the
        // object's visit number.
        if (FWizyta != wizytaPrzed)
            SetWizyta(wizytaPrzed);
        throw;
    }
    SetPobyt(dmPobyty().KluczPobytu());
}

void TobjPrzychodni::EWUS_WGabinecie()
{
    TQelClientDataSet& rp = FdmRuchPrzychodni->RuchPrzychodni;
    if (!Biezacy(rp) ||
        !EwusDoSprawdzenia(dmPacjenci().Pacjenci, TrimmedTextIfPresent(rp, "DOK_UBEZP_TYP_INSTYTUCJI"),
                           UstawienieB("EWUS_DlaPrywatnych"), FieldDateIfPresent(rp, "PRZ_DATA"), Dzis(), JestLoginEWUS))
        return;
    SprawdzEwus(dmPacjenci(), system_, UstawienieB("AutomatycznyEWUS"));
}

void TobjPrzychodni::UsunPobytDozodoru()
{
    TQelClientDataSet& rp = FdmRuchPrzychodni->RuchPrzychodni;
    if (!Biezacy(rp))
        return;
    const std::int64_t pobyt = FieldIntIfPresent(rp, "POBYT");
    const std::int64_t zaklad = FieldIntIfPresent(rp, "ZAKLAD");
    const std::int64_t badanieKlucz = FieldIntIfPresent(rp, "BADANIE");
    const std::int64_t zlecenie = FieldIntIfPresent(rp, "ZLECENIE");
    system_.RunTransaction([&] {
        FdmRuchPrzychodni->RuchPrzychodniUsun();
        if (badanieKlucz > 0)
            if (TdmHistoria* badanie = dmBadanie(); badanie && Biezacy(badanie->Historia))
                badanie->HistoriaUsun();
        TQelClientDataSet& pb = dmPobyty().Pobyty;
        if (Biezacy(pb) && dmPobyty().KluczPobytu() == pobyt && FieldIntIfPresent(pb, "ZGL_ZAKLAD") == zaklad) {
            const std::int64_t ile =
                Wartosc("SELECT (SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE POBYT = ?) + (SELECT COUNT(*) FROM HISTORIA "
                        "WHERE POBYT = ?) + (SELECT COUNT(*) FROM ZLECENIA WHERE POBYT = ?) FROM RDB$DATABASE",
                        {Variant(pobyt), Variant(pobyt), Variant(pobyt)})
                    .AsInteger();
            if (ile == 0)
                dmPobyty().PobytyUsun();
            else
                dmPobyty().PobytyWyczysc();
        }
    });
    if (zlecenie > 0)
        if (TdmZlecenia* biezace = dmZlecenieBiezace()) {
            biezace->ZleceniaWyczysc();
            biezace->Procedury_zleceniaWyczysc();
        }
    UstawPacjentaPobytWizyte(FPacjent, 0, 0);
}

void TobjPrzychodni::PobytDoKartyPacjenta()
{
    TQelClientDataSet& rp = FdmRuchPrzychodni->RuchPrzychodni;
    if (!Karty)
        FunkcjaNiedostepna("karty pacjenta");
    const auto karty = Karty->KartyTypuD(FPacjent);
    if (karty.empty())
        throw Error("Brak karty pacjenta");
    std::size_t wybor = 0;
    if (karty.size() > 1) {
        const int i = Karty->WybierzKarte("Wybierz kartę", karty);
        if (i < 0 || static_cast<std::size_t>(i) >= karty.size())
            return;
        wybor = static_cast<std::size_t>(i);
    }
    std::string typ;
    if (GrupaZakladow == "P")
        typ = "DB";
    else if (GrupaZakladow == "D")
        typ = "DG";
    else if (GrupaZakladow == "Z")
        typ = "DA";
    const std::int64_t wykonanie = FieldIntIfPresent(rp, "ID_NFZ");
    if (Karty->MaWykonanie(karty[wybor].klucz, wykonanie))
        throw Error("Wizyta jest już dołączona do karty");
    Karty->DodajSkladnik(karty[wybor].klucz, Dzis(), typ, FieldIntIfPresent(rp, "ZAKLAD"), wykonanie);
    InfoMessage("Dołączono wizytę do karty pacjenta");
}

void TobjPrzychodni::UtworzProcedureDozodoru(std::int64_t AProc, double AIlosc)
{
    TQelClientDataSet& rp = FdmRuchPrzychodni->RuchPrzychodni;
    TdmHistoria& h = dmHistoria();
    h.HistoriaTestNFZiPodpisuBeforeInsert(FieldIntIfPresent(rp, "PACJENT"), FieldIntIfPresent(rp, "POBYT"), FieldIntIfPresent(rp, "WIZYTA"));
    h.SetKluczHistorii(0);
    TQelClientDataSet& ds = h.Historia;
    {
        BezWyliczen bez(ds);
        ds.FieldByName("PACJENT").SetAsInteger(FieldIntIfPresent(rp, "PACJENT"));
        ds.FieldByName("POBYT").SetAsInteger(FieldIntIfPresent(rp, "POBYT"));
        ds.FieldByName("WIZYTA").SetAsInteger(FieldIntIfPresent(rp, "WIZYTA"));
        ds.FieldByName("ZAKLAD").SetAsInteger(FieldIntIfPresent(rp, "ZAKLAD"));
        const TDateTime prz = FieldDateIfPresent(rp, "PRZ_DATA");
        ds.FieldByName("DATA").SetAsDateTime(DateOf(prz) != Dzis() ? prz : Teraz());
        const std::int64_t przyjmujaca = FieldIntIfPresent(rp, "PRZ_OSOBA");
        if (UstawienieB("ProceduryPrzyjmujacego") || !NaLiscie(kontekst_.GrupaUzytkownika, "L;P;O;T;F")) {
            if (przyjmujaca > 0)
                ds.FieldByName("OSOBA").SetAsInteger(przyjmujaca);
        } else if (UserKey > 0) {
            ds.FieldByName("OSOBA").SetAsInteger(UserKey);
        }
        ds.FieldByName("ILOSC").SetValue(Variant(AIlosc));
        if (TdmZaklady* z = dmZaklady(); z && Biezacy(z->Zaklady) && TrimmedTextIfPresent(z->Zaklady, "TYPODDZIALU") == "T")
            ds.FieldByName("IL_EKSPOZYCJI").SetAsInteger(1);
        if (FieldIntIfPresent(rp, "ZLECENIE") > 0 && NaLiscie(GrupaZakladow, "D;Z"))
            ds.FieldByName("ZLECENIE").SetAsInteger(FieldIntIfPresent(rp, "ZLECENIE"));
        ds.FieldByName("RODZAJ").SetAsString("B");
    }
    ds.FieldByName("PROCEDURA").SetAsInteger(AProc);
    if (DataSetField* t = ds.FindField("TYPPROCEDURY"); t && !Trim(t->AsString()).empty())
        ds.FieldByName("TYP").SetAsString(Trim(t->AsString()));
    if (DataSetField* z = ds.FindField("ZestawProcedury"); z && !z->IsNull() && z->AsInteger() > 0)
        ds.FieldByName("ZESTAW").SetAsInteger(z->AsInteger());
    if (TrimmedTextIfPresent(rp, "DOK_UBEZP_TYP_INSTYTUCJI") != "P")
        if (DataSetField* n = ds.FindField("ProceduraDoNFZ"); n && Trim(n->AsString()) == "T")
            ds.FieldByName("DOKASY").SetAsString("T");
}

bool TobjPrzychodni::SprawdzenieProceduryDozodoru()
{
    TQelClientDataSet& rp = FdmRuchPrzychodni->RuchPrzychodni;
    TQelClientDataSet& ds = dmHistoria().Historia;
    if (!UstawienieB("BezKontroliDaty")) {
        const TDateTime dzien = DateOf(FieldDateIfPresent(rp, "PRZ_DATA"));
        const TDateTime data = FieldDateIfPresent(ds, "DATA");
        if (data >= dzien + 1)
            throw Error("Data wykonania późniejsza od wizyty");
        if (data < dzien && !AskYesNoLines({"Data wykonania wcześniejsza od daty wizyty", "czy na pewno tak ma zostać ?"}))
            return false;
    }
    return true;
}

bool TobjPrzychodni::ZapiszProcedureDozodoru(bool ASprawdzono)
{
    if (!ASprawdzono && !SprawdzenieProceduryDozodoru())
        return false;
    dmHistoria().HistoriaZapisz();
    return true;
}

void TobjPrzychodni::DaneDozodoruDoModulow()
{
    TQelClientDataSet& rp = FdmRuchPrzychodni->RuchPrzychodni;
    const std::int64_t osoba = Biezacy(rp) ? FieldIntIfPresent(rp, "PRZ_OSOBA") : 0;
    if (auto* recepty = GetQelObjectAs<ModulNazwany<TdmRecepty>>("dmRecepty"))
        recepty->modul->Lekarz = osoba;
    if (auto* zwolnienia = GetQelObjectAs<ModulNazwany<ModulZwolnien>>("dmZwolnienia"); zwolnienia && zwolnienia->modul)
        zwolnienia->modul->Lekarz = osoba;
}

void TobjPrzychodni::PobierzBledyNFZ()
{
    BledyDlaNFZ_pacjent.clear();
    OpisBledowDlaNFZ_pacjent.clear();
    BledyDlaNFZ_wizyta.clear();
    OpisBledowDlaNFZ_wizyta.clear();
    bledyWizytyPelne_.clear();
    TQelClientDataSet& rp = FdmRuchPrzychodni->RuchPrzychodni;
    if (!Biezacy(rp))
        return;
    TQelClientDataSet& pac = dmPacjenci().Pacjenci;
    TQelFields pacjent, wizyta;
    if (Biezacy(pac))
        pac.CopyCurrentRecord(pacjent);
    rp.CopyCurrentRecord(wizyta);
    if (kontekst_.UslugiPacjenta && Biezacy(pac)) {
        BledyDlaNFZ_pacjent = FiltrujBledyNFZ(kontekst_.UslugiPacjenta->TestNFZPacjenta(pacjent), "RP");
        OpisBledowDlaNFZ_pacjent = qel::OpisyBledowNFZ(BledyDlaNFZ_pacjent, "RP", "\n");
    }
    SprawdzeniaNFZ podstawowe;
    SprawdzeniaNFZ& nfz = kontekst_.Nfz ? *kontekst_.Nfz : podstawowe;
    bledyWizytyPelne_ = nfz.TestNFZWizyty(pacjent, wizyta);
    if (!EdycjaDozodoru() && !FdmRuchPrzychodni->ObslugaBledowDlaNFZ &&
        TrimmedTextIfPresent(rp, "BLEDY_NFZ") != Trim(bledyWizytyPelne_)) {
        FdmRuchPrzychodni->ObslugaBledowDlaNFZ = true;
        try {
            rp.Edit();
            rp.FieldByName("BLEDY_NFZ").SetAsString(bledyWizytyPelne_);
            rp.FieldByName("SPRAWDZONO_NFZ").SetAsDateTime(Teraz() + 5.0 / 86400.0);
            FdmRuchPrzychodni->RuchPrzychodniZapisz();
        } catch (...) {
            FdmRuchPrzychodni->ObslugaBledowDlaNFZ = false;
            throw;
        }
        FdmRuchPrzychodni->ObslugaBledowDlaNFZ = false;
    }
    std::string kody = bledyWizytyPelne_;
    if (UstawienieB("BezKontroliDaty"))
        kody = PominBledyNFZ(kody, "3007;4023");
    if (UstawienieB("TestowanieICD9DoNFZ"))
        kody = PominBledyNFZ(kody, "4022");
    BledyDlaNFZ_wizyta = kody;
    OpisBledowDlaNFZ_wizyta = nfz.OpisyBledowNFZ(FiltrujBledyNFZ(kody, "RP"), "RP", "\n");
}

bool TobjPrzychodni::EdycjaDozodoru()
{
    TQelClientDataSet& rp = FdmRuchPrzychodni->RuchPrzychodni;
    if (Editing(dmPobyty().Pobyty) || Editing(rp) || Editing(dmZlecenia().Zlecenia))
        return true;
    if (Biezacy(rp) && (Editing(dmPacjenci().Pacjenci) || Editing(dmPacjenci().PacjenciPoradni)))
        return true;
    return dmBadanie() && Editing(dmBadanie()->Historia);
}

void TobjPrzychodni::ZamknijPobyt(bool ABezWykazu)
{
    TQelClientDataSet& rp = FdmRuchPrzychodni->RuchPrzychodni;
    if (Editing(rp)) {
        ZapiszPobytDozodoru(false);
    } else if (Biezacy(rp) && !bledyWizytyPelne_.empty() && TrimmedTextIfPresent(rp, "BLEDY_NFZ") != Trim(bledyWizytyPelne_)) {
        // Compared with the codes before the unit's filters, so that a
        // filtered code never makes a save of its own; only a real change
        // is written.
        FdmRuchPrzychodni->ObslugaBledowDlaNFZ = true;
        try {
            rp.Edit();
            rp.FieldByName("BLEDY_NFZ").SetAsString(bledyWizytyPelne_);
            FdmRuchPrzychodni->RuchPrzychodniZapisz();
        } catch (...) {
            FdmRuchPrzychodni->ObslugaBledowDlaNFZ = false;
            throw;
        }
        FdmRuchPrzychodni->ObslugaBledowDlaNFZ = false;
    }
    FdmRuchPrzychodni->RuchPrzychodniWyczysc();
    dmPobyty().PobytyWyczysc();
    dmPobyty().WykazPobytowWyczysc();
    UstawPacjentaPobytWizyte(FPacjent, 0, 0);
    dmHistoria().HistoriaWyczysc();
    dmZlecenia().ZleceniaWyczysc();
    if (TdmHistoria* badanie = dmBadanie())
        badanie->HistoriaWyczysc();
    if (TdmZlecenia* biezace = dmZlecenieBiezace()) {
        biezace->ZleceniaWyczysc();
        biezace->Procedury_zleceniaWyczysc();
    }
    bledyWizytyPelne_.clear();
    WyczyscStatusyPobytu();
    Powiadom();
}

void TobjPrzychodni::ZamknijWszystko(bool ABezWykazu)
{
    dmPacjenci().PacjenciWyczysc();
    SetPacjent(0);
    ZamknijPobyt(ABezWykazu);
}

} // namespace qel
