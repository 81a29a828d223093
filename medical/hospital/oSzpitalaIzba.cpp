// The admission room on the hospital visit object: the stay the patient is
// in when the admission room opens them, the waiting admission orders, and
// the insurance basis of a stay row. Everything here reads or fills rows;
// the questions are asked before any write transaction.
#include "oSzpitala.h"

#include "PodstawaPobytu.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"
#include "oDaneWizytyPrzychodni.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRuchSzpitalny.h"
#include "dZlecenia.h"

namespace qel {

namespace {

const char* const kWiersz = "\n\r";

// The controls of a dataset quiet while it is filled.
struct BezKontrolek {
    explicit BezKontrolek(TQelClientDataSet& d) : ds(d) { ds.DisableControls(); }
    ~BezKontrolek() { ds.EnableControls(); }
    TQelClientDataSet& ds;
};

// Calculated fields off while a row is filled, on again also on a failure.
struct BezWyliczen {
    explicit BezWyliczen(TQelClientDataSet& d) : ds(d) { ds.QelCalculateDisable(); }
    ~BezWyliczen() { ds.QelCalculateEnable(); }
    TQelClientDataSet& ds;
};

} // namespace

std::int64_t TobjSzpitala::IzbaObiektu()
{
    const std::int64_t izba = IntOf("IzbaPrzyjec");
    return izba > 0 ? izba : Zaklad();
}

std::int64_t TobjSzpitala::BiezacyPobytWSzpitalu(std::int64_t Pac)
{
    // 1. The patient's latest stay registered before the day after D.
    const TDateTime d = DateOf(DataPobytu());
    TQelClientDataSet& q = Zapytanie();
    q.Close();
    q.QuickExecSQL("SELECT FIRST 1 B.KLUCZ, B.RODZAJ, B.ZGL_DATA, B.ZGL_ZAKLAD, R.STAN, R.WYP_DATA FROM POBYTY B "
                   "LEFT JOIN DANERUCHUSZPITALNEGO R ON R.KLUCZ = B.RUCH_SZPITALNY AND B.RODZAJ = 'S' WHERE "
                   "B.PACJENT = ? AND B.RODZAJ IN ('I', 'S', 'O', 'D') AND B.ZGL_DATA < ? ORDER BY B.ZGL_DATA DESC, "
                   "B.KLUCZ DESC",
                   {}, {Variant(Pac), Variant::FromDateTime(d + 1)});
    if (q.IsEmpty()) {
        q.Close();
        return 0;
    }
    const std::int64_t pobyt = q.FieldByName("KLUCZ").AsInteger();
    const std::string rodzaj = TrimmedText(q, "RODZAJ");
    const TDateTime zgloszenie = FieldDate(q, "ZGL_DATA");
    const std::int64_t zaklad = FieldIntIfPresent(q, "ZGL_ZAKLAD");
    const std::string stan = TrimmedText(q, "STAN");
    const TDateTime wypis = FieldDate(q, "WYP_DATA");
    q.Close();

    // 2. In hospital.
    if (rodzaj == "S" &&
        ((!stan.empty() && stan != "Z" && wypis == 0) || (stan == "Z" && wypis != 0 && DateOf(wypis) > d))) {
        if (zaklad != IzbaObiektu())
            throw Error("Pacjent leży w szpitalu (przyjęcie z innej izby)");
        return pobyt;
    }
    // 3. Discharged today.
    if (rodzaj == "S" && stan == "Z" && wypis != 0 && DateOf(wypis) == d) {
        if (!AskYesNoLines({"Pacjent został dzisiaj wypisany ze szpitala", "Czy kontynuować pracę ?"}))
            throw SilentAbort();
        return AskYesNo("Czy pobrać dane zakończonego pobytu ?") ? pobyt : 0;
    }
    // 4. Put on the waiting list or advised today.
    if ((rodzaj == "O" || rodzaj == "D") && DateOf(zgloszenie) == d) {
        const std::string tekst = std::string("Pacjent był już dzisiaj przyjmowany") + kWiersz +
                                  (rodzaj == "O" ? "Zapisano go na listę oczekujących" : "Udzielono mu porady") +
                                  kWiersz + kWiersz + "Czy pobrać dane wizyty ?";
        return AskYesNo(tekst) ? pobyt : 0;
    }
    // 5. An admission-room stay without a decision.
    if (rodzaj == "I") {
        if (zaklad != IzbaObiektu())
            throw Error("Pacjent jest przyjmowany w innej izbie przyjęć");
        return pobyt;
    }
    return 0;
}

std::int64_t TobjSzpitala::ZleceniePrzyjecia(std::int64_t Pac, std::int64_t Pob, std::int64_t zak)
{
    TdmZlecenia& z = dmZlecenia();
    z.Zlecenia.Close();
    std::string warunek = "Z.PACJENT = :PACJENT AND Z.TYP = 'C' AND COALESCE(Z.PODTYP, 0) <> 1";
    std::vector<Variant> parametry = {Variant(Pac)};
    if (Pob < 1) {
        warunek += " AND Z.STAN = 'D'";
        if (zak > 0) {
            warunek += " AND Z.ZLC_ZAKLAD = :ZAKLAD";
            parametry.emplace_back(zak);
        }
    } else {
        warunek += " AND Z.STAN IN ('D', 'W') AND (Z.POBYT = :POBYT OR Z.INNYKLUCZ = :INNY)";
        parametry.emplace_back(Pob);
        parametry.emplace_back(Pob);
    }
    // The ward an order admits to, by name, for the choice of an order.
    z.Zlecenia.CommandText = "SELECT Z.*, W.NAZWA AS ZLC_NAZWAZAKLADU FROM ZLECENIA Z LEFT JOIN ZAKLADY W ON W.KLUCZ "
                             "= Z.WYK_ZAKLAD WHERE " +
                             warunek + " ORDER BY Z.NA_KIEDY, Z.KLUCZ";
    z.Zlecenia.Params = parametry;
    z.Zlecenia.Open();
    if (z.Zlecenia.IsEmpty()) {
        z.Zlecenia.Close();
        return 0;
    }
    z.Zlecenia.Last();
    return z.Zlecenia.FieldByName("KLUCZ").AsInteger();
}

void TobjSzpitala::InicjowaniePodstawyPobytu(TQelClientDataSet& ADataSet, TQelClientDataSet& APacjenci)
{
    ADataSet.FieldByName("UBEZP_PODSTAWA").SetAsString("1");
    ADataSet.FieldByName("PODSTAWA").SetAsString("B");
    const std::string oddzial = Biezacy(APacjenci) ? TrimmedText(APacjenci, "KASACHORYCH") : std::string();
    if (!oddzial.empty()) {
        ADataSet.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("N");
        ADataSet.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").SetAsString(oddzial);
    } else {
        ADataSet.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("P");
    }
}

void TobjSzpitala::TestowaniePodstawyPobytu(TQelClientDataSet& ADataSet, TDateTime AData)
{
    TestDatySkierowania(ADataSet, AData);
}

void TobjSzpitala::UtworzProcedureIzbyPrzyjec(std::int64_t AProc, double AIlosc)
{
    TQelClientDataSet& pobyt = dmPobyty().Pobyty;
    const std::int64_t pacjent = FieldIntIfPresent(pobyt, "PACJENT");
    const std::int64_t klucz = FieldIntIfPresent(pobyt, "KLUCZ");
    TdmHistoria& h = dmHistoria();
    h.HistoriaTestNFZiPodpisuBeforeInsert(pacjent, klucz, 1);
    h.SetKluczHistorii(0);
    TQelClientDataSet& ds = h.Historia;
    {
        BezWyliczen bez(ds);
        ds.FieldByName("PACJENT").SetAsInteger(pacjent);
        ds.FieldByName("POBYT").SetAsInteger(klucz);
        ds.FieldByName("WIZYTA").SetAsInteger(1);
        ds.FieldByName("ZAKLAD").SetAsInteger(FieldIntIfPresent(pobyt, "ZGL_ZAKLAD"));
        ds.FieldByName("DATA").SetAsDateTime(FieldDate(pobyt, "ZGL_DATA"));
        if (const std::int64_t osoba = FieldIntIfPresent(pobyt, "ZGL_OSOBA"); osoba > 0)
            ds.FieldByName("OSOBA").SetAsInteger(osoba);
        ds.FieldByName("ILOSC").SetValue(Variant(AIlosc));
        ds.FieldByName("RODZAJ").SetAsString("B");
    }
    // The procedure's own values come with its calculated fields.
    ds.FieldByName("PROCEDURA").SetAsInteger(AProc);
    if (const std::string typ = TrimmedTextIfPresent(ds, "TYPPROCEDURY"); !typ.empty())
        ds.FieldByName("TYP").SetAsString(typ);
    if (DataSetField* z = ds.FindField("ZestawProcedury"); z && !z->IsNull() && StrToIntDef(Trim(z->AsString()), 0) > 0)
        ds.FieldByName("ZESTAW").SetAsInteger(StrToIntDef(Trim(z->AsString()), 0));
    if (TrimmedText(pobyt, "DOK_UBEZP_TYP_INSTYTUCJI") != "P" && TrimmedTextIfPresent(ds, "ProceduraDoNFZ") == "T")
        ds.FieldByName("DOKASY").SetAsString("T");
    if (!TrimmedTextIfPresent(ds, "MKPM").empty())
        ds.FieldByName("DOSTATYSTYKI").SetAsString("T");
}

void TobjSzpitala::PrzedZapisemPodstawyPobytu(TQelClientDataSet& ADataSet, const std::string& ADomyslnyTypWizyty)
{
    PrzedZapisemPodstawy(ADataSet, Zmienna("Wskazniki", "TYPWIZYTYDLANFZ"), ADomyslnyTypWizyty,
                         {Zmienna("Domyslne", "KCh"),
                          [this] { return Wartosc("SELECT KLUCZ FROM DAJ_POBYT", {}).AsInteger(); }});
}

void TobjSzpitala::EWUS_WIzbiePrzyjec()
{
    TQelClientDataSet& pobyt = dmPobyty().Pobyty;
    if (!Biezacy(pobyt) ||
        !EwusDoSprawdzenia(dmPacjenci().Pacjenci, TrimmedTextIfPresent(pobyt, "DOK_UBEZP_TYP_INSTYTUCJI"),
                           UstawienieZakladu(this, "EWUS_DlaPrywatnych"), FieldDateIfPresent(pobyt, "ZGL_DATA"), Dzis(),
                           JestLoginEWUS))
        return;
    SprawdzEwus(dmPacjenci(), system_, UstawienieZakladu(this, "AutomatycznyEWUS"));
}

void TobjSzpitala::ZapiszProcedureIzbyPrzyjec()
{
    TQelClientDataSet& h = dmHistoria().Historia;
    const TDateTime dzien = DateOf(FieldDate(dmPobyty().Pobyty, "ZGL_DATA"));
    const TDateTime wykonanie = DateOf(FieldDate(h, "DATA"));
    if (wykonanie < dzien)
        throw Error("Data wykonania wcześniejsza od daty wizyty");
    if (wykonanie > dzien)
        throw Error("Data wykonania późniejsza od wizyty");
    dmHistoria().HistoriaZapisz();
}

void TobjSzpitala::ZlecenieZIzbyPrzyjec(TQelClientDataSet& APobyt, TQelClientDataSet& AZlec)
{
    BezKontrolek bez(AZlec);
    for (const char* pole : {"DOK_UBEZP_TYP_INSTYTUCJI", "DOK_UBEZP_ODDZIAL_NFZ"})
        AZlec.FieldByName(pole).SetValue(APobyt.FieldByName(pole).Value());
    AZlec.FieldByName("PODSTAWA").SetAsString("S");
    AZlec.FieldByName("SKR_FIRMA").SetAsInteger(StrToIntDef(Trim(Zmienna("firma", "klucz")), 0));
    AZlec.FieldByName("SKR_ZAKLAD").SetValue(APobyt.FieldByName("ZGL_ZAKLAD").Value());
    AZlec.FieldByName("SKR_OSOBA").SetValue(APobyt.FieldByName("ZGL_OSOBA").Value());
    if (const TDateTime data = FieldDate(APobyt, "ZGL_DATA"); data != 0)
        AZlec.FieldByName("SKR_DATA").SetAsDateTime(DateOf(data));
    if (const std::string choroba = TrimmedTextIfPresent(APobyt, "CHOROBAZAS1"); !choroba.empty())
        AZlec.FieldByName("CHOROBA").SetAsString(choroba);
}

void TobjSzpitala::RuchSzpitalnyIzbyPrzyjec(std::int64_t APobyt)
{
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    r.DaneRuchuSzpitalnego.QuickExecSQL("SELECT * FROM DaneRuchuSzpitalnego WHERE Klucz = (SELECT RUCH_SZPITALNY "
                                        "FROM POBYTY WHERE KLUCZ = ?)",
                                        {}, {Variant(APobyt)});
    const std::int64_t rekord =
        r.DaneRuchuSzpitalnego.IsEmpty() ? 0 : r.DaneRuchuSzpitalnego.FieldByName("KLUCZ").AsInteger();
    r.NumeryRuchuSzpitalnego.QuickExecSQL("SELECT * FROM NumeryRuchuSzpitalnego WHERE KluczDanych = ? ORDER BY Rok", {},
                                          {Variant(rekord)});
    if (!r.NumeryRuchuSzpitalnego.IsEmpty())
        r.NumeryRuchuSzpitalnego.Last();
    r.RuchOddzialowy.QuickExecSQL("SELECT * FROM RuchOddzialowy WHERE Pobyt = ? ORDER BY Prz_data, Wizyta", {},
                                  {Variant(APobyt)});
}

} // namespace qel
