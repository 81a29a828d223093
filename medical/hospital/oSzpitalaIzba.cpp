// The admission room on the hospital visit object: the stay the patient is
// in when the admission room opens them, the waiting admission orders, and
// the insurance basis of a stay row. Everything here reads or fills rows;
// the questions are asked before any write transaction.
#include "oSzpitala.h"

#include "PodstawaPobytu.h"
#include "QelBezKontrolek.h"
#include "QelNiedostepne.h"
#include "QelPolaRekordu.h"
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

// Takes a patient at the admission room from opening to a saved or deleted stay.
// PacjentIzbyPrzyjec looks for a stay to continue, otherwise for a waiting admission order, and
// may then build a new stay from that order, a referral or defaults. The order chosen travels
// between the methods as the current row of the current-order module, and a closed set there means
// no order. A new stay and its examination remain unsaved rows until ZapiszPobytIzbyPrzyjec writes
// them with the hospital movement and the order in one transaction. UsunPobytIzbyPrzyjec undoes
// the link to the order before the stay goes.
const char* const kWiersz = "\n\r";


} // namespace

// A missing, zero or negative "IzbaPrzyjec" falls back to the object's unit. The lookup of the
// current stay, the new stay row and the examination query all take the unit from here, so they
// agree on which room is meant.
std::int64_t TobjSzpitala::IzbaObiektu()
{
    const std::int64_t izba = IntOf("IzbaPrzyjec");
    return izba > 0 ? izba : Zaklad();
}

// Only the latest stay up to the day d is judged, and the numbered cases are tried in order. With
// d = 10 May, a hospital stay in state "Z" discharged on 12 May still counts as in hospital, one
// discharged on 10 May goes to the questions of step 3, and one discharged on 9 May gives 0. A
// hospital stay without a movement state also gives 0.
std::int64_t TobjSzpitala::BiezacyPobytWSzpitalu(std::int64_t Pac)
{
    // 1. The patient's latest stay registered before the day after D.
    const TDateTime d = DateOf(DataPobytu());
    TQelClientDataSet& q = Zapytanie();
    q.Close();
    // The movement is joined for type "S" alone, so STAN and WYP_DATA come back empty for the
    // other types. The date bound is the start of the next day, exclusive, which lets in a stay
    // registered at any hour of d. The key breaks ties between equal dates.
    q.QuickExecSQL("SELECT FIRST 1 B.KLUCZ, B.RODZAJ, B.ZGL_DATA, B.ZGL_ZAKLAD, R.STAN, R.WYP_DATA FROM POBYTY B "
                   "LEFT JOIN DANERUCHUSZPITALNEGO R ON R.KLUCZ = B.RUCH_SZPITALNY AND B.RODZAJ = 'S' WHERE "
                   "B.PACJENT = ? AND B.RODZAJ IN ('I', 'S', 'O', 'D') AND B.ZGL_DATA < ? ORDER BY B.ZGL_DATA DESC, "
                   "B.KLUCZ DESC",
                   {}, {Variant(Pac), Variant::FromDateTime(d + 1)});
    if (q.IsEmpty()) {
        q.Close();
        return 0;
    }
    // The values are copied out and the query closed before the checks below, which may ask the
    // user or raise; no exit from them leaves it open.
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
        // Two different refusals: No to the first question stops the whole opening silently, while
        // No to the second returns 0, so the caller goes on as for a patient without a stay.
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

TdmZlecenia& TobjSzpitala::ZleceniePrzyjeciaModul()
{
    // The module is made once and handed over to the object, which owns it from then on; later
    // calls return the same one with whatever order it holds. Code that must not create it, such
    // as the save and the delete, asks dmZlecenieBiezace() and copes with null.
    if (!dmZlecenieBiezace()) {
        ZleceniaProgramContext c;
        c.Params = kontekst_.Params;
        c.Formats = kontekst_.Formats;
        c.Variables = kontekst_.Variables;
        UstawZlecenieBiezace(std::make_unique<TdmZlecenia>(system_, c));
    }
    return *dmZlecenieBiezace();
}

// The condition and its parameters grow side by side, so each added placeholder needs its value
// pushed at the same position. An order with no sub-type is read as sub-type 0 and therefore stays
// in the list.
std::int64_t TobjSzpitala::ZleceniePrzyjecia(std::int64_t Pac, std::int64_t Pob, std::int64_t zak)
{
    TdmZlecenia& z = ZleceniePrzyjeciaModul();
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
        // An order can be tied to a stay in two ways: POBYT is the stay it belongs to, INNYKLUCZ
        // the stay that carried it out, written by ZapiszPobytIzbyPrzyjec. Both are compared with
        // the same key, hence the key pushed twice.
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
    // Closing the empty set matters to the callers: a new stay treats a current row in this module
    // as the accepted admission order.
    if (z.Zlecenia.IsEmpty()) {
        z.Zlecenia.Close();
        return 0;
    }
    // The rows are sorted by date and then key, so the last is the one planned latest. The set
    // stays open on it, with the other orders available to the choice dialog.
    z.Zlecenia.Last();
    return z.Zlecenia.FieldByName("KLUCZ").AsInteger();
}

// With KASACHORYCH "07" the row gets payer type "N" and branch "07"; with no current patient or an
// empty branch it gets "P" and the branch field is left alone. UtworzPobytIzbyPrzyjec calls this
// before copying from an order, so these values act as defaults.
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
    // The test comes before the new row is begun, so a refusal leaves no half-filled procedure in
    // the history module.
    h.HistoriaTestNFZiPodpisuBeforeInsert(pacjent, klucz, 1);
    h.SetKluczHistorii(0);
    TQelClientDataSet& ds = h.Historia;
    {
        // Calculations are held back while the plain fields are filled. The block must end before
        // PROCEDURA is set, because the fields read afterwards, such as TYPPROCEDURY and MKPM, are
        // calculated from the procedure.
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
    // The form set arrives as text in a field that may be absent or null. Text that is not a
    // number counts as 0, and ZESTAW is then left unset.
    if (DataSetField* z = ds.FindField("ZestawProcedury"); z && !z->IsNull() && StrToIntDef(Trim(z->AsString()), 0) > 0)
        ds.FieldByName("ZESTAW").SetAsInteger(StrToIntDef(Trim(z->AsString()), 0));
    // An empty payer type is not "P" and so passes the payer test; the procedure's own NFZ mark
    // must still be "T".
    if (TrimmedText(pobyt, "DOK_UBEZP_TYP_INSTYTUCJI") != "P" && TrimmedTextIfPresent(ds, "ProceduraDoNFZ") == "T")
        ds.FieldByName("DOKASY").SetAsString("T");
    if (!TrimmedTextIfPresent(ds, "MKPM").empty())
        ds.FieldByName("DOSTATYSTYKI").SetAsString("T");
}

void TobjSzpitala::PrzedZapisemPodstawyPobytu(TQelClientDataSet& ADataSet, const std::string& ADomyslnyTypWizyty)
{
    // The last argument is a function, not a key: the value from DAJ_POBYT is fetched only if
    // PrzedZapisemPodstawy calls it. It captures this object and is meant for use during the call.
    PrzedZapisemPodstawy(ADataSet, Zmienna("Wskazniki", "TYPWIZYTYDLANFZ"), ADomyslnyTypWizyty,
                         {Zmienna("Domyslne", "KCh"),
                          [this] { return Wartosc("SELECT KLUCZ FROM DAJ_POBYT", {}).AsInteger(); }});
}

void TobjSzpitala::EWUS_WIzbiePrzyjec()
{
    TQelClientDataSet& pobyt = dmPobyty().Pobyty;
    // The test for a current stay stands first, so with none the patient and the unit's settings
    // are not consulted and nothing is asked.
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
    // Both moments are cut to their day, so hours within it do not matter. For a stay registered
    // on 10 May at 14:00 a procedure at 08:00 that day is accepted, but one at 00:10 on 11 May is
    // refused.
    const TDateTime dzien = DateOf(FieldDate(dmPobyty().Pobyty, "ZGL_DATA"));
    const TDateTime wykonanie = DateOf(FieldDate(h, "DATA"));
    if (wykonanie < dzien)
        throw Error("Data wykonania wcześniejsza od daty wizyty");
    if (wykonanie > dzien)
        throw Error("Data wykonania późniejsza od wizyty");
    dmHistoria().HistoriaZapisz();
}

// The stay becomes the referring side of the order: its unit and person go to SKR_ZAKLAD and
// SKR_OSOBA. A missing stay date or diagnosis leaves the order's own value in place, and a firm
// key that is empty or not a number is written as 0.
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

// The three sets are opened from the saved rows, each depending on the stay key. Without a
// hospital record the book query runs with key 0, so it is opened all the same and the save can
// work on it.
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
    // The entries are sorted by year ascending, so moving to the last row makes the latest year's
    // entry current. A change of the sort order would change which book entry is worked on.
    if (!r.NumeryRuchuSzpitalnego.IsEmpty())
        r.NumeryRuchuSzpitalnego.Last();
    r.RuchOddzialowy.QuickExecSQL("SELECT * FROM RuchOddzialowy WHERE Pobyt = ? ORDER BY Prz_data, Wizyta", {},
                                  {Variant(APobyt)});
}

} // namespace qel

namespace qel {

namespace {

// What a new admission-room stay takes over from the admission order or
// the stay that order belongs to (only the values that are set).
const char* const kPolaZlecenia =
    ",PODSTAWA,TYPWIZYTY,PROGRAMMED,SKR_FIRMA,SKR_ZAKLAD,SKR_OSOBA,SKR_LEK_NI,SKR_LEK_NR,SKR_LEK_TP,SKR_KONTRAKT,SKR_"
    "JEDN,SKR_JEDN_VIII,SKR_RUM,SKR_DATA,SKR_NUMERZGL,SKR_ROOT,SKR_EXTENSION,UBEZP_PODSTAWA,DECYZJA_NR,DECYZJA_OD,"
    "DECYZJA_DO,SYGN_PISMA_ZGODY,DOK_UBEZP_PANSTWO,DOK_UBEZP_TYP_INSTYTUCJI,DOK_UBEZP_ODDZIAL_NFZ,DOK_UBEZP_GMINA,DOK_"
    "UBEZP_GMINA_ORGAN,DOK_UBEZP_FIRMA_KOD,DOK_UBEZP_FIRMA_AKRONIM,DOK_UBEZP_FIRMA_CWU,DOK_UBEZP_TYP_DOKUM,DOK_UBEZP_"
    "RODZAJ_E,DOK_UBEZP_NUMER,DOK_UBEZP_DATA_WYST,DOK_UBEZP_DATA_OD,DOK_UBEZP_DATA_DO,DOK_UBEZP_TYTUL_UBEZP,DOK_UBEZP_"
    "PODMIOT,DOK_UBEZP_NPWZ,DOK_UBEZP_NAZWA,DOK_UBEZP_MIESIAC,DOK_UBEZP_ROK,DOK_UBEZP_ZUS,DOK_UBEZP_ZGLOSZENIE,";

// The queue test of the orders module off while the admission order
// follows its stay, on again also on a failure.
struct BezTestuKolejki {
    explicit BezTestuKolejki(TdmZlecenia& z) : zl(z), bylo(z.BlokadaTestuKolejki) { zl.BlokadaTestuKolejki = true; }
    // The earlier value is put back, not simply false, so a module whose queue test was already
    // blocked by its user stays blocked afterwards.
    ~BezTestuKolejki() { zl.BlokadaTestuKolejki = bylo; }
    TdmZlecenia& zl;
    bool bylo;
};

// One code fills both diagnosis fields. An empty code returns before touching either, so a source
// row without a diagnosis cannot wipe one already set.
void Rozpoznanie(TQelClientDataSet& pobyt, const std::string& choroba)
{
    if (choroba.empty())
        return;
    pobyt.FieldByName("CHOROBASKR").SetAsString(choroba);
    pobyt.FieldByName("CHOROBAZAS1").SetAsString(choroba);
}

} // namespace

void TobjSzpitala::PacjentIzbyPrzyjec(std::int64_t Pac, std::int64_t AZlec)
{
    if (Pac <= 0)
        return;
    // The previous stay is closed first, while the module still holds the patient it belongs to;
    // only then is another patient opened.
    ZamknijPobyt();
    if (dmPacjenci().KluczPacjenta() != Pac || !dmPacjenci().Pacjenci.Active())
        dmPacjenci().PacjenciOtworz(Pac);
    SetPacjent(Pac);
    std::int64_t pobyt = 0;
    // Anything thrown here, a stay of another room as well as the silent stop after a No, closes
    // everything and is passed on unchanged, so the screen is not left on a patient without a
    // decision about the stay.
    try {
        pobyt = BiezacyPobytWSzpitalu(Pac);
    } catch (...) {
        ZamknijWszystko();
        throw;
    }
    if (pobyt > 0) {
        OtwarciePobytuIzbyPrzyjec(Pac, pobyt);
        return;
    }
    // This search also loads the module: the orders found stay open in it for the dialog, and the
    // row the dialog leaves current is the accepted order that UtworzPobytIzbyPrzyjec reads.
    if (ZleceniePrzyjecia(Pac, 0, 0) > 0) {
        if (!WyborZleceniaPrzyjecia)
            FunkcjaNiedostepna("Wybór zlecenia przyjęcia");
        // When none is taken the list is closed; otherwise its current row would be taken for an
        // accepted order and the new stay marked as planned.
        if (!WyborZleceniaPrzyjecia(*this))
            ZleceniePrzyjeciaModul().Zlecenia.Close();
    }
    if (!dmHistoria().WykazHistorii.Active())
        dmHistoria().WykazHistoriiOtworz(*this);
    // The setting alone is not enough: without a receiving person no stay is made, and the patient
    // is left open with the history list and the orders.
    if (UstawienieZakladu(this, "AutomatyczneUtworzenieWizyty") && IntOf("OsobaPrzyjmujaca") > 0)
        UtworzPobytIzbyPrzyjec(Pac, false, AZlec);
    dmZlecenia().ZleceniaOtworz(*this, false);
}

// Modules are reopened only when they hold another key or are closed. The context is set before
// the history list and the orders, since both are opened from this object and take the patient and
// stay from it.
void TobjSzpitala::OtwarciePobytuIzbyPrzyjec(std::int64_t Pac, std::int64_t Pob)
{
    // 1.
    if (dmPacjenci().KluczPacjenta() != Pac || !dmPacjenci().Pacjenci.Active())
        dmPacjenci().PacjenciOtworz(Pac);
    if (dmPobyty().KluczPobytu() != Pob || !dmPobyty().Pobyty.Active())
        dmPobyty().PobytyOtworz(Pob);
    UstawPacjentaPobytWizyte(Pac, Pob, 0);
    TQelClientDataSet& pb = dmPobyty().Pobyty;
    const TDateTime data = FieldDate(pb, "ZGL_DATA");
    // An admission-room stay is treated as a single moment: both ends of the period get the
    // registration date. UtworzPobytIzbyPrzyjec does the same for a new stay.
    for (const char* pole : {"PoczatekPobytu", "KoniecPobytu"})
        FieldByName(pole).SetAsDateTime(data);
    // 2. and 3.
    ZleceniePrzyjecia(Pac, Pob, 0);
    RuchSzpitalnyIzbyPrzyjec(Pob);
    // 4. The examination of the admission room.
    if (TdmHistoria* badanie = dmBadanie()) {
        // The conditions mirror the row UtworzPobytIzbyPrzyjec writes: type and kind "B", the
        // room's unit, no procedure and no visit number. Procedure rows of the same stay carry
        // visit 1 and a procedure, so they do not match. A change to the fields on one side has to
        // be made on the other.
        const std::int64_t klucz =
            Wartosc("SELECT FIRST 1 KLUCZ FROM HISTORIA WHERE PACJENT = ? AND POBYT = ? AND PROCEDURA IS NULL AND "
                    "TYP = 'B' AND RODZAJ = 'B' AND COALESCE(WIZYTA, 0) = 0 AND ZAKLAD = ? ORDER BY KLUCZ",
                    {Variant(Pac), Variant(Pob), Variant(IzbaObiektu())})
                .AsInteger();
        if (klucz > 0)
            badanie->SetKluczHistorii(klucz);
    }
    // 5.
    dmHistoria().WykazHistoriiOtworz(*this);
    dmZlecenia().ZleceniaOtworz(*this, false, TrimmedTextIfPresent(pb, "SKR_ROOT"),
                                TrimmedTextIfPresent(pb, "SKR_EXTENSION"));
    PobierzStatusyPobytu(Pac, Pob, 0, true);
}

// The row is filled in layers, later ones winning: insurance defaults, then the stay behind the
// accepted order, then either the same-day referral or the order AZlec. The order of the steps
// therefore decides which values remain.
std::int64_t TobjSzpitala::UtworzPobytIzbyPrzyjec(std::int64_t Pac, bool /*AKursor*/, std::int64_t AZlec)
{
    // 1. and 2.
    const TDateTime d = DataPobytu();
    const TDateTime dzien = DateOf(d);
    const std::int64_t izba = IzbaObiektu();
    const std::int64_t przyjmujaca = IntOf("OsobaPrzyjmujaca");
    if (dmPacjenci().KluczPacjenta() != Pac || !dmPacjenci().Pacjenci.Active())
        dmPacjenci().PacjenciOtworz(Pac);
    SetPacjent(Pac);
    TdmPobyty& pobyty = dmPobyty();
    TQelClientDataSet& pb = pobyty.Pobyty;
    pobyty.PobytyOtworz(0);
    // The key exists as soon as the row is begun, before any save. The context, the examination
    // and the returned value all rely on it.
    const std::int64_t klucz = pb.FieldByName("KLUCZ").AsInteger();
    TdmZlecenia& zlecenie = ZleceniePrzyjeciaModul();
    TQelClientDataSet& q = Zapytanie();
    {
        BezWyliczen bez(pb);
        try {
            pb.FieldByName("PACJENT").SetAsInteger(Pac);
            pb.FieldByName("ZGL_DATA").SetAsDateTime(d);
            int rok = 0, miesiac = 0, dzienMiesiaca = 0;
            DecodeDate(d, rok, miesiac, dzienMiesiaca);
            pb.FieldByName("ZGL_ROK").SetAsInteger(rok);
            pb.FieldByName("RODZAJ").SetAsString("I");
            pb.FieldByName("ZGL_ZAKLAD").SetAsInteger(izba);
            InicjowaniePodstawyPobytu(pb, dmPacjenci().Pacjenci);
            // 3. The accepted admission order and the stay it belongs to.
            if (Biezacy(zlecenie.Zlecenia) && FieldIntIfPresent(zlecenie.Zlecenia, "KLUCZ") >= 1) {
                pb.FieldByName("ZGL_PLAN").SetAsString("T");
                pb.FieldByName("ZGL_TRYB").SetAsString("6");
                q.QuickExecSQL("SELECT * FROM POBYTY WHERE KLUCZ = ?", {},
                               {Variant(FieldIntIfPresent(zlecenie.Zlecenia, "POBYT"))});
                if (!q.IsEmpty()) {
                    KopiujPolaRekordu(q, pb, kPolaZlecenia);
                    Rozpoznanie(pb, TrimmedText(q, "CHOROBASKR"));
                }
                q.Close();
            } else {
                const std::string tryb = Trim(Zmienna("Domyslne", "TrybZgloszeniaIP"));
                pb.FieldByName("ZGL_PLAN").SetAsString("N");
                pb.FieldByName("ZGL_TRYB").SetAsString(tryb.empty() ? "3" : tryb);
            }
        } catch (...) {
            // The receiving person is written on the failure path too, so the unfinished row
            // carries it in either case, and the query is closed before the error goes on.
            q.Close();
            if (przyjmujaca > 0)
                pb.FieldByName("ZGL_OSOBA").SetAsInteger(przyjmujaca);
            throw;
        }
        // 4.
        if (przyjmujaca > 0)
            pb.FieldByName("ZGL_OSOBA").SetAsInteger(przyjmujaca);
    }
    // 5. The same-day referral to the hospital, or the order given.
    if (AZlec < 1) {
        // The planned time is matched from midnight up to, but not including, the next midnight:
        // for 10 May at 15:30 that means 10 May 00:00 to before 11 May 00:00. Of several waiting
        // referrals the one with the lowest key is used. This runs after an accepted admission
        // order as well, and its values then replace those copied from it.
        q.QuickExecSQL("SELECT FIRST 1 * FROM ZLECENIA WHERE PACJENT = ? AND TYP = 'J' AND WYK_ZAKLAD = ? AND STAN = "
                       "'D' AND NA_KIEDY >= ? AND NA_KIEDY < ? ORDER BY KLUCZ",
                       {}, {Variant(Pac), Variant(izba), Variant::FromDateTime(dzien), Variant::FromDateTime(dzien + 1)});
        if (!q.IsEmpty()) {
            for (const char* pole : {"DOK_UBEZP_TYP_INSTYTUCJI", "DOK_UBEZP_ODDZIAL_NFZ", "TYPWIZYTY"})
                pb.FieldByName(pole).SetValue(q.FieldByName(pole).Value());
            pb.FieldByName("PODSTAWA").SetAsString("S");
            pb.FieldByName("SKR_FIRMA").SetAsInteger(StrToIntDef(Trim(Zmienna("firma", "klucz")), 0));
            pb.FieldByName("SKR_ZAKLAD").SetValue(q.FieldByName("ZLC_ZAKLAD").Value());
            pb.FieldByName("SKR_OSOBA").SetValue(q.FieldByName("ZLC_OSOBA").Value());
            if (const TDateTime wystawione = FieldDate(q, "DATA"); wystawione != 0)
                pb.FieldByName("SKR_DATA").SetAsDateTime(DateOf(wystawione));
            for (const char* pole : {"CHOROBASKR", "CHOROBAZAS1"})
                pb.FieldByName(pole).SetValue(q.FieldByName("CHOROBA").Value());
        }
        q.Close();
    } else {
        q.QuickExecSQL("SELECT * FROM ZLECENIA WHERE KLUCZ = ?", {}, {Variant(AZlec)});
        if (!q.IsEmpty()) {
            KopiujPolaRekordu(q, pb, kPolaZlecenia);
            Rozpoznanie(pb, TrimmedText(q, "CHOROBA"));
        }
        q.Close();
    }
    // 6.
    SetPobyt(klucz);
    for (const char* pole : {"PoczatekPobytu", "KoniecPobytu"})
        FieldByName(pole).SetAsDateTime(d);
    // The new stay is not in the database yet, so the lookup finds no record and the three
    // movement sets are opened empty, ready for the save.
    RuchSzpitalnyIzbyPrzyjec(klucz);
    // 7. The examination of the admission room, not saved yet.
    if (TdmHistoria* badanie = dmBadanie()) {
        // The unit's form set is read before the new examination row is begun and is written only
        // when it is a positive key.
        const Variant zestaw = Wartosc("SELECT ZESTAW FROM ZAKLADY WHERE KLUCZ = ?", {Variant(izba)});
        badanie->SetKluczHistorii(0);
        TQelClientDataSet& h = badanie->Historia;
        h.FieldByName("TYP").SetAsString("B");
        h.FieldByName("RODZAJ").SetAsString("B");
        h.FieldByName("PACJENT").SetAsInteger(Pac);
        h.FieldByName("POBYT").SetAsInteger(klucz);
        h.FieldByName("ZAKLAD").SetAsInteger(izba);
        h.FieldByName("ILOSC").SetAsInteger(1);
        h.FieldByName("DATA").SetAsDateTime(d);
        if (Osoba() > 0)
            h.FieldByName("OSOBA").SetAsInteger(Osoba());
        if (!zestaw.IsNull() && zestaw.AsInteger() > 0)
            h.FieldByName("ZESTAW").SetAsInteger(zestaw.AsInteger());
    }
    // 8.
    dmHistoria().WykazHistoriiOtworz(*this);
    dmZlecenia().ZleceniaOtworz(*this, false);
    // An automatic save passes true, which leaves out the check of the stay date against the
    // referral; a save by the user passes through it.
    if (UstawienieZakladu(this, "AutomatycznyZapisWizyty"))
        ZapiszPobytIzbyPrzyjec(true);
    PobierzStatusyPobytu(Pac, klucz, 0, true);
    return klucz;
}

// The patient is saved before the transaction opens, so a later failure in the stay does not take
// the patient's data back.
void TobjSzpitala::ZapiszPobytIzbyPrzyjec(bool AAutomat)
{
    // 1. The patient, then the eWUŚ question before the write transaction.
    dmPacjenci().PacjenciZapisz();
    EWUS_WIzbiePrzyjec();
    TQelClientDataSet& pb = dmPobyty().Pobyty;
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    TdmZlecenia* zlecenie = dmZlecenieBiezace();
    TdmHistoria* badanie = dmBadanie();
    // These are the sets the transaction below may write, and SaveOrKeepEditing is given all of
    // them. The order and examination modules are optional and join only when present; a further
    // set written by the save belongs here too.
    std::vector<TQelClientDataSet*> zbiory = {&pb, &r.DaneRuchuSzpitalnego, &r.NumeryRuchuSzpitalnego,
                                             &r.RuchOddzialowy};
    if (zlecenie)
        zbiory.push_back(&zlecenie->Zlecenia);
    if (badanie)
        zbiory.push_back(&badanie->Historia);
    SaveOrKeepEditing(zbiory, [&] {
        system_.RunTransaction([&] {
            // 2. The insurance document from the day's eWUŚ answer.
            if (Editing(pb)) {
                const std::string platnik = TrimmedText(pb, "DOK_UBEZP_TYP_INSTYTUCJI");
                const TDateTime data = FieldDate(pb, "ZGL_DATA");
                // The eWUŚ answer is used only for a payer that is set and not "P", and only while
                // no document type is entered, so a document typed in by the user is not
                // overwritten. The answer is looked up by the day, while the row is filled with
                // the full registration time.
                if (!platnik.empty() && platnik != "P" && TrimmedText(pb, "DOK_UBEZP_TYP_DOKUM").empty() &&
                    Pobierz_EWUS(FieldIntIfPresent(pb, "PACJENT"), DateOf(data)))
                    DaneZEwusDoDataSeta(pb, data);
                if (!AAutomat)
                    TestowaniePodstawyPobytu(pb, data);
                // This follows the filling from eWUŚ because it puts the insurance document's
                // fields in order and has to see their final content.
                PrzedZapisemPodstawyPobytu(pb, "");
            }
            // 3.
            ZapiszRuchSzpitalnyWTransakcji();
            // The key, date and person are read after the movement has been reconciled and saved,
            // so the order and the examination receive the values the stay ended up with.
            const std::int64_t pobyt = FieldIntIfPresent(pb, "KLUCZ");
            const Variant data = pb.FieldByName("ZGL_DATA").Value();
            const Variant osoba = pb.FieldByName("ZGL_OSOBA").Value();
            // 4. The accepted admission order follows its stay.
            if (zlecenie && Biezacy(zlecenie->Zlecenia)) {
                // The order is written through its own row, not the list's.
                zlecenie->SetKluczZlecenia(zlecenie->KluczZlecenia());
                TQelClientDataSet& z = zlecenie->Zlecenia;
                BezTestuKolejki bez(*zlecenie);
                const std::string stan = TrimmedText(z, "STAN");
                // For a stay with key 500 a waiting order turns from "D" to "W" with INNYKLUCZ
                // 500. On a later save that "W" order is written again only if the stay's date or
                // person has changed. An order carried out by another stay is not touched.
                if (stan == "D") {
                    if (!Editing(z))
                        z.Edit();
                    z.FieldByName("STAN").SetAsString("W");
                    z.FieldByName("PRZYCZYNA_REZYGNACJI").SetAsString("1");
                    z.FieldByName("INNYKLUCZ").SetAsInteger(pobyt);
                    z.FieldByName("WYK_DATA").SetValue(data);
                    z.FieldByName("WYK_OSOBA").SetValue(osoba);
                    zlecenie->ZleceniaZapisz();
                } else if (stan == "W" && FieldIntIfPresent(z, "INNYKLUCZ") == pobyt &&
                           (!(z.FieldByName("WYK_DATA").Value() == data) ||
                            !(z.FieldByName("WYK_OSOBA").Value() == osoba))) {
                    if (!Editing(z))
                        z.Edit();
                    z.FieldByName("WYK_DATA").SetValue(data);
                    z.FieldByName("WYK_OSOBA").SetValue(osoba);
                    zlecenie->ZleceniaZapisz();
                }
            }
            // 5. The examination on the stay's day and person.
            if (badanie && Biezacy(badanie->Historia)) {
                TQelClientDataSet& h = badanie->Historia;
                for (const auto& [pole, wartosc] :
                     std::vector<std::pair<const char*, Variant>>{{"DATA", data}, {"OSOBA", osoba}})
                    if (!(h.FieldByName(pole).Value() == wartosc)) {
                        if (!Editing(h))
                        h.Edit();
                        h.FieldByName(pole).SetValue(wartosc);
                    }
                if (Editing(h))
                    badanie->HistoriaZapisz();
            }
        });
    });
}

// The order is released first, the examination goes next and the stay last, because both refer to
// the stay by its key.
void TobjSzpitala::UsunPobytIzbyPrzyjec()
{
    TQelClientDataSet& pb = dmPobyty().Pobyty;
    const std::int64_t pobyt = FieldIntIfPresent(pb, "KLUCZ");
    TdmZlecenia* zlecenie = dmZlecenieBiezace();
    TdmHistoria* badanie = dmBadanie();
    system_.RunTransaction([&] {
        // 1. The admission order waits again.
        if (zlecenie && Biezacy(zlecenie->Zlecenia) && TrimmedText(zlecenie->Zlecenia, "STAN") == "W" &&
            FieldIntIfPresent(zlecenie->Zlecenia, "INNYKLUCZ") == pobyt) {
            zlecenie->SetKluczZlecenia(zlecenie->KluczZlecenia());
            TQelClientDataSet& z = zlecenie->Zlecenia;
            BezTestuKolejki bez(*zlecenie);
            if (!Editing(z))
                        z.Edit();
            z.FieldByName("STAN").SetAsString("D");
            // These are the fields the save filled when it marked the order done. If the save
            // starts to fill another one, it has to be cleared here as well.
            for (const char* pole : {"PRZYCZYNA_REZYGNACJI", "INNYKLUCZ", "WYK_DATA", "WYK_OSOBA"})
                z.FieldByName(pole).SetValue(Variant());
            // On a failed save the edit of the order is cancelled before the error leaves the
            // transaction, so the module does not keep an order shown as waiting that was never
            // written that way.
            try {
                zlecenie->ZleceniaZapisz();
            } catch (...) {
                zlecenie->ZleceniaAnuluj();
                throw;
            }
        }
        // 2.
        if (badanie && Biezacy(badanie->Historia))
            badanie->HistoriaUsun();
        dmPobyty().PobytyUsun();
    });
    // Reached only when the transaction went through; an error leaves the method earlier, with the
    // patient and stay still open on the screen.
    ZamknijWszystko();
}

} // namespace qel
