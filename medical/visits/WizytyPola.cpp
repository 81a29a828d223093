// Calculated fields of a clinic visit and of the visit lists, and the
// visit's data test.
#include "WizytyPola.h"

#include "JednostkiTerytorialne.h"
#include "OpisyMedyczne.h"
#include "PodmiotyNazwy.h"
#include "QelCalcFields.h"
#include "QelDates.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelModuleWork.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelText.h"
#include "Skierowania.h"
#include "SprawdzeniaNFZ.h"

namespace qel {

namespace {

using calc::StateKey;
using calc::OpenRow;

// A field that the dataset lacks, or that may not be calculated, is passed over. The routines
// below can therefore name every field they know and still serve datasets with different columns.
void Set(TQelFields& f, const char* name, const std::string& value)
{
    if (TQelField* field = f.FindField(name); field && f.CanCalculate(name))
        field->SetAsString(value);
}

// Gives empty text for an empty code, for a context without Params and for a code the section does
// not hold, so callers can write the result straight into a field.
std::string Dictionary(const WizytyCalcContext& c, const char* section, const std::string& code)
{
    return code.empty() || !c.Params ? std::string() : c.Params->ReadAsString(section, code, "");
}

std::string DateFormat(const WizytyCalcContext& c)
{
    return c.Formats ? c.Formats->ReadAsString("Display", "DateFormat", LocaleDateFormat()) : LocaleDateFormat();
}

// The callbacks capture the query and Params pointers, not c, so the result may outlive c but not
// those two objects. OpisICD10 is handed the shared query, so a caller must have taken what it
// needs from that query before the referral fields are worked out.
ReferralContext Referrals(const WizytyCalcContext& c)
{
    ReferralContext r;
    TQelClientDataSet* q = c.Query;
    r.OpisICD10 = [q](const std::string& kod) { return OpisICD10(*q, kod); };
    r.OpisKoduTerytorialnego = [params = c.Params](const std::string& kod) {
        return OpisKoduTerytorialnego(kod, params);
    };
    r.DateFormat = DateFormat(c);
    r.WlasnaFirma = c.Variables ? c.Variables->ReadAsInteger("Firma", "Klucz", 0) : 0;
    return r;
}

// Step 3 of the visit: the admitting person; the list takes the free
// speciality text and the group instead of the dictionary one.
void AdmittingPerson(TQelFields& f, const WizytyCalcContext& c, bool list)
{
    const std::int64_t osoba = f.IntOf("PRZ_OSOBA");
    // Permission for Prz_osoba_opis decides for all five person fields; without it no query is
    // run.
    if (osoba <= 0 || !f.CanCalculate("Prz_osoba_opis"))
        return;
    // Returns the person by value, with the shared query closed again after a successful read.
    // When no row is found jest is not set here, and the caller then writes nothing.
    const auto czytaj = [&] {
        TQelClientDataSet& q = *c.Query;
        OsobaPrzyjmujacaWykazu o;
        if (!OpenRow(q, "SELECT NAZWISKO, IMIE, SYMBOL, TYP_PERSONELU, PESEL, SPEC1, SPEC2, GRUPASPEC, SPECJALNOSC "
                        "FROM OSOBY WHERE KLUCZ = ?",
                     {Variant(osoba)}))
            return o;
        o.jest = true;
        o.opis = TrimmedText(q, "NAZWISKO") + " " + TrimmedText(q, "IMIE");
        if (list) {
            o.specjalnosc = TrimmedText(q, "SPECJALNOSC");
            const std::string grupa = Dictionary(c, "WykazSpecjalnosci", TrimmedText(q, "GRUPASPEC"));
            // The separator goes in only between two non-empty parts: "kardiolog" and "lekarz"
            // give "kardiolog, lekarz", while either one alone stands without a comma.
            if (!o.specjalnosc.empty() && !grupa.empty())
                o.specjalnosc += ", ";
            o.specjalnosc += grupa;
        } else {
            // Works on the row that is still open, as do the reads after it, so Close has to come
            // last.
            o.specjalnosc = OpisSpecjalnosciLekarza(q, c.Params);
        }
        o.symbol = TrimmedText(q, "SYMBOL");
        o.typPersonelu = TrimmedText(q, "TYP_PERSONELU");
        o.pesel = TrimmedText(q, "PESEL");
        q.Close();
        return o;
    };
    OsobaPrzyjmujacaWykazu przeczytana;
    const OsobaPrzyjmujacaWykazu* o = &przeczytana;
    if (list && c.Osoby) {
        // A list shows a few doctors on thousands of rows.
        auto it = c.Osoby->find(osoba);
        // The cache also keeps persons that were not found, so a missing key is queried once. Only
        // lists use it, because its speciality text is built the list way and would be wrong for a
        // single visit. The pointer taken into the map stays good, since nothing is inserted after
        // this.
        if (it == c.Osoby->end())
            it = c.Osoby->emplace(osoba, czytaj()).first;
        o = &it->second;
    } else {
        przeczytana = czytaj();
    }
    if (!o->jest)
        return;
    Set(f, "Prz_osoba_opis", o->opis);
    Set(f, "Prz_osoba_specjalnosc", o->specjalnosc);
    Set(f, "Prz_osoba_symbol", o->symbol);
    Set(f, "Prz_osoba_typ_personelu", o->typPersonelu);
    Set(f, "Prz_osoba_pesel", o->pesel);
}

// Both fields are written in either case, so a visit that is not cancelled gets empty text instead
// of a leftover value.
void Cancellation(TQelFields& f)
{
    const bool anulowano = Trim(f.TextOf("ANULOWANO")) == "T";
    Set(f, "OpisAnulowania", anulowano ? "ANULOWANO" : "");
    Set(f, "OpisAnulowaniaSkrocony", anulowano ? "A" : "");
}

// An empty payer type is treated as "P", and "P" gets the firm's key appended: an empty type with
// SKR_FIRMA 12 gives "P12", and "P" with firm 0 gives "P0". Other types are returned as they are.
std::string Payer(TQelFields& f)
{
    std::string platnik = Trim(f.TextOf("DOK_UBEZP_TYP_INSTYTUCJI"));
    if (platnik.empty())
        platnik = "P";
    if (platnik == "P")
        platnik += IntToStr(f.IntOf("SKR_FIRMA"));
    return platnik;
}

// The problems of the last NFZ answer of the visit's report.
std::string LastAnswerProblems(TQelClientDataSet& q, std::int64_t historia, std::int64_t lp)
{
    if (!OpenRow(q, "SELECT XML FROM POZYCJEHISTORIXML WHERE HISTORIAXML = ? AND LP = ?",
                 {Variant(historia), Variant(lp)}))
        return {};
    // The text is copied out before Close gives up the row.
    const std::string xml = q.FieldByName("XML").AsString();
    q.Close();
    return OpisProblemowNFZ(xml);
}

// One read of the visit's newest HISTORIAXML row feeds parts a, b and e; c and d ask their own
// questions. The values go into locals and the query is closed first, because the later parts run
// their SELECTs on the same query. Without a row historia stays 0 and status stays empty.
void NfzStatusAndSignature(TQelFields& f, const WizytyCalcContext& c)
{
    TQelClientDataSet& q = *c.Query;
    const std::int64_t pacjent = f.IntOf("PACJENT"), pobyt = f.IntOf("POBYT"), wizyta = f.IntOf("WIZYTA");
    std::string status;
    TDateTime wyslane = 0, zmiana = 0, podpisane = 0;
    std::int64_t historia = 0, lpNfz = 0, lpPe = 0;
    if (OpenRow(q, "SELECT FIRST 1 KLUCZ, STATUS_NFZ, OSTATNIO_WYSLANE, OSTATNI_LP_NFZ, OSTATNI_LP_PE, "
                   "OSTATNIA_ZMIANA, OSTATNIO_PODPISANE FROM HISTORIAXML WHERE PACJENT = ? AND POBYT = ? AND WIZYTA "
                   "= ? ORDER BY KLUCZ DESC",
                {Variant(pacjent), Variant(pobyt), Variant(wizyta)})) {
        historia = q.FieldByName("KLUCZ").AsInteger();
        status = TrimmedText(q, "STATUS_NFZ");
        wyslane = FieldDateIfPresent(q, "OSTATNIO_WYSLANE");
        lpNfz = q.FieldByName("OSTATNI_LP_NFZ").AsInteger();
        lpPe = q.FieldByName("OSTATNI_LP_PE").AsInteger();
        zmiana = FieldDateIfPresent(q, "OSTATNIA_ZMIANA");
        podpisane = FieldDateIfPresent(q, "OSTATNIO_PODPISANE");
        q.Close();
    }
    // a. The reporting status.
    Set(f, "StatusNFZ", status);
    // A visit with no sending date gets the number 0 here, not an empty value.
    if (TQelField* d = f.FindField("DataStatusu"); d && f.CanCalculate("DataStatusu"))
        d->SetAsVariant(wyslane == 0 ? Variant(0.0) : Variant::FromDateTime(wyslane));
    const std::string dzien = wyslane == 0 ? std::string() : FormatDateTime(LocaleDateFormat(), wyslane);
    std::string opis;
    // Without a history row or a status the visit counts as never sent. A status outside the four
    // codes below leaves the description empty, while StatusNFZ still shows the raw code.
    if (historia == 0 || status.empty())
        opis = "Wizyta nie była wysyłana do NFZ";
    else if (status == "WS")
        opis = "Wizyta wysłana do NFZ dnia " + dzien;
    else if (status == "PS")
        opis = "Wizyta wysłana do NFZ i potwierdzona dnia " + dzien;
    else if (status == "WR")
        opis = "Rozliczenie wysłane do NFZ dnia " + dzien;
    else if (status == "PR")
        opis = "Rozliczenie potwierdzone z dniem " + dzien;
    Set(f, "OpisStatusuNFZ", opis);
    // b. The signature.
    std::string podpis;
    // OSTATNI_LP_PE picks the entry whose creation time and creator make up the signature text.
    // The LEFT JOIN keeps that entry even when its creator has no row in OSOBY.
    if (historia > 0 && lpPe > 0 &&
        OpenRow(q, "SELECT P.UTWORZONO, O.NAZWISKO, O.IMIE FROM POZYCJEHISTORIXML P LEFT JOIN OSOBY O ON O.KLUCZ = "
                   "P.UTWORZYL WHERE P.HISTORIAXML = ? AND P.LP = ?",
                {Variant(historia), Variant(lpPe)})) {
        podpis = "Podpisane " + FormatDateTime("dd-mm-yyyy HH:nn", FieldDateIfPresent(q, "UTWORZONO")) + " przez " +
                 TrimmedText(q, "NAZWISKO") + " " + TrimmedText(q, "IMIE");
        q.Close();
        // Compares two dates of the HISTORIAXML row, not the entry's UTWORZONO. Signed at 10:00
        // and changed at 10:30, the visit gets the note; equal times or a change date of 0 add
        // nothing.
        if (zmiana != 0 && zmiana > podpisane)
            podpis += " (zmieniano po podpisie " + FormatDateTime("dd-mm-yyyy HH:nn", zmiana) + ")";
    }
    Set(f, "OpisPodpisu", podpis);
    // c. The order's notes.
    if (const std::int64_t zlecenie = f.IntOf("ZLECENIE"); zlecenie > 0 && f.FindField("SaUwagiZlecenia") &&
                                                           f.CanCalculate("SaUwagiZlecenia")) {
        // Stays false when the order is not found, and the field is still written. A visit without
        // an order leaves the field untouched.
        bool uwagi = false;
        if (OpenRow(q, "SELECT UWAGI FROM ZLECENIA WHERE KLUCZ = ?", {Variant(zlecenie)})) {
            uwagi = !Trim(q.FieldByName("UWAGI").AsString()).empty();
            q.Close();
        }
        f.FindField("SaUwagiZlecenia")->SetAsBoolean(uwagi);
    }
    // d. The first visit in the unit within 720 days (paid visits untouched).
    if (Trim(f.TextOf("DOK_UBEZP_TYP_INSTYTUCJI")) != "P" && f.FindField("WizytaPierwszorazowa") &&
        f.CanCalculate("WizytaPierwszorazowa")) {
        const TDateTime dzienWizyty = DateOf(f.DateOf("PRZ_DATA"));
        // Looks for an unpaid visit in the same unit from a lower POBYT; other visits of the same
        // stay do not count. A gap of 719 days makes this a return visit, 720 days a first one.
        // COALESCE keeps rows without a payer type in the search, since NULL <> 'P' is not true in
        // SQL.
        const bool wczesniejsza =
            // The patient's index alone: a range over the stay keys would read
            // most of the table.
            RowExists(q, "SELECT 1 FROM RUCHPRZYCHODNI WHERE PACJENT = ? AND ZAKLAD = ? AND POBYT + 0 < ? AND "
                      "COALESCE(DOK_UBEZP_TYP_INSTYTUCJI, '') <> 'P' AND DATEDIFF(DAY FROM PRZ_DATA TO "
                      "CAST(? AS TIMESTAMP)) < 720",
                   {Variant(pacjent), Variant(f.IntOf("ZAKLAD")), Variant(pobyt), Variant::FromDateTime(dzienWizyty)});
        f.FindField("WizytaPierwszorazowa")->SetAsBoolean(!wczesniejsza);
    }
    // e. The problems of the confirmed report.
    if (status == "PS")
        Set(f, "Problem_NFZ", LastAnswerProblems(q, historia, lpNfz));
    else
        Set(f, "Problem_NFZ", "");
}

std::string NfzMessages(TQelFields& f, const WizytyCalcContext& c)
{
    if (!c.Nfz)
        return {};
    std::string kody = Trim(f.TextOf("BLEDY_NFZ"));
    const std::string pacjenta = Trim(f.TextOf("PAC_BLEDY_NFZ"));
    // The visit's codes come first, then the patient's, joined for a single lookup: "A1" and "B2"
    // become "A1;B2". With one side empty no semicolon is added.
    if (!pacjenta.empty())
        kody += (kody.empty() ? "" : ";") + pacjenta;
    return kody.empty() ? std::string() : c.Nfz->OpisyBledowNFZ(kody, "RP", "\r\n");
}

void ListNames(TQelFields& f, const WizytyCalcContext& c)
{
    Set(f, "NazwImie", NazwiskoImieZPol(f));
    Set(f, "Adres", AdresZPol(f));
    Set(f, "NazwImieAdres", NazwiskoImieAdresZPol(f));
    Set(f, "OsobyNazwImie", Trim(f.TextOf("OSOBYNAZWISKO")) + " " + Trim(f.TextOf("OSOBYIMIE")));
    (void)c;
}

// Gives 0 when the key is unknown. The callers also test firma > 0, so a row without a firm is not
// taken for the own firm when both are 0.
std::int64_t OwnFirm(const WizytyCalcContext& c)
{
    return c.Variables ? c.Variables->ReadAsInteger("Firma", "Klucz", 0) : 0;
}

// Unlike Set, this does not ask CanCalculate: an amount is written whenever its field exists. The
// callers decide by the WyliczanieProwizjiLekarskich state instead.
void SetAmount(TQelFields& f, const char* name, double value)
{
    if (TQelField* field = f.FindField(name))
        field->SetAsFloat(value);
}

} // namespace

// Six steps run on one shared query, so each has to be done with it before the next opens its own
// row. MOBILE drops the referral, unit and NFZ steps; PRZETWARZANIE drops the diagnosis
// descriptions and the NFZ step. The admitting person and the cancellation are handled in both
// states.
void WyliczPolaWizyty(TQelFields& f, const WizytyCalcContext& c)
{
    if (!c.Query)
        return;
    TQelClientDataSet& q = *c.Query;
    const bool mobile = StateKey(f, "CALCULATE", "MOBILE");
    const bool przetwarzanie = StateKey(f, "STAN", "PRZETWARZANIE");
    // 1.
    if (!przetwarzanie)
        WyliczOpisyRozpoznan(q, f);
    // 2.
    if (!mobile) {
        WyliczPolaSkierowania(f, q, Referrals(c));
        Set(f, "OpisInformacjiDlaKierujacego",
            Trim(f.TextOf("INFORMACJADLAKIERUJACEGO")) == "T" ? "Wydano informację dla lekarza kierującego" : "");
        Set(f, "OpisSesji", f.IntOf("SESJA_LECZENIA") >= 1 ? "Wizyta w cyklu leczenia" : "");
    }
    // 3.
    AdmittingPerson(f, c, false);
    // 4.
    if (const std::int64_t zaklad = f.IntOf("ZAKLAD"); !mobile && zaklad > 0 && f.CanCalculate("Prz_zaklad_opis") &&
        OpenRow(q, "SELECT NAZWA, JEDNOSTKA, NRJEDNOSTKI, SYMBOL, KOD_ODDZ_NFZ, POZ_TYP FROM ZAKLADY WHERE KLUCZ = ?",
                {Variant(zaklad)})) {
        // Permission for Prz_zaklad_opis decides whether the unit is read at all, so when it is
        // refused the other unit fields are left alone too.
        Set(f, "Prz_zaklad_opis", TrimmedText(q, "NAZWA"));
        Set(f, "OpisZakladu", TrimmedText(q, "NAZWA"));
        Set(f, "ZKOD_V", TrimmedText(q, "JEDNOSTKA"));
        Set(f, "ZKOD_VII", TrimmedText(q, "NRJEDNOSTKI"));
        Set(f, "ZKOD_VIII", TrimmedText(q, "SYMBOL"));
        Set(f, "ZKOD_NFZ", TrimmedText(q, "KOD_ODDZ_NFZ"));
        Set(f, "ZPOZ_TYP", TrimmedText(q, "POZ_TYP"));
        q.Close();
    }
    // 5.
    Cancellation(f);
    // 6.
    if (!mobile && !przetwarzanie && f.IntOf("PACJENT") > 0 && f.IntOf("POBYT") > 0 && f.IntOf("WIZYTA") > 0)
        NfzStatusAndSignature(f, c);
}

// PlatnikFirma is set whatever the state. Two independent parts follow: descriptive fields, unless
// BlokadaLiczenia is set, and amounts, only under WyliczanieProwizjiLekarskich. With both keys
// set, the amounts are worked out without the descriptive lookups.
void WyliczPolaWykazuWizyt(TQelFields& f, const WizytyCalcContext& c)
{
    Set(f, "PlatnikFirma", Payer(f));
    const bool mobile = StateKey(f, "CALCULATE", "MOBILE");
    const bool historia = StateKey(f, "STATE", "HISTORIAPACJENTA");
    if (!StateKey(f, "CALCULATE", "BlokadaLiczenia") && c.Query) {
        ListNames(f, c);
        Set(f, "Prz_data_opis", f.DateOf("PRZ_DATA") == 0 ? "" : FormatDateTime(DateFormat(c), f.DateOf("PRZ_DATA")));
        AdmittingPerson(f, c, true);
        Set(f, "OpisTypuWizyty", Dictionary(c, "TypWizytyWGabinecie", Trim(f.TextOf("TYPWIZYTY"))));
        Set(f, "OpisProgramMed", Dictionary(c, "ProgramyMed", Trim(f.TextOf("PROGRAMMED"))));
        Set(f, "OpisPlatnika", Dictionary(c, "DokUbezp_TypPlatnika", Trim(f.TextOf("DOK_UBEZP_TYP_INSTYTUCJI"))));
        Cancellation(f);
        // The lists part ways here: a patient's history gets the diagnosis descriptions, while
        // other lists, unless mobile, get the NFZ messages and the referral fields.
        if (historia)
            WyliczOpisyRozpoznan(*c.Query, f);
        if (!mobile && !historia) {
            Set(f, "OpisBledowNFZ", NfzMessages(f, c));
            WyliczPolaSkierowania(f, *c.Query, Referrals(c));
            if (StateKey(f, "CALCULATE", "BLEDYZNFZ")) {
                TQelClientDataSet& q = *c.Query;
                const Variant pobyt(f.IntOf("POBYT")), wizyta(f.IntOf("WIZYTA"));
                std::string bledy;
                // The join on OSTATNI_LP_NFZ looks at the last NFZ entry alone, and the row is
                // found only if that entry is marked 'N' and its message is PS or PR. Otherwise
                // bledy stays empty.
                if (OpenRow(q, "SELECT FIRST 1 P.HISTORIAXML, P.LP FROM HISTORIAXML H JOIN POZYCJEHISTORIXML P ON "
                               "P.HISTORIAXML = H.KLUCZ AND P.LP = H.OSTATNI_LP_NFZ WHERE H.PACJENT = ? AND H.POBYT "
                               "= ? AND H.WIZYTA = ? AND P.POPRAWNOSC = 'N' AND P.OPIS_KOMUNIKATU IN ('PS', 'PR')",
                            {Variant(f.IntOf("PACJENT")), pobyt, wizyta})) {
                    // Both keys are copied out before Close, because LastAnswerProblems opens its
                    // own row on the same query.
                    const std::int64_t h = q.FieldByName("HISTORIAXML").AsInteger();
                    const std::int64_t lp = q.FieldByName("LP").AsInteger();
                    q.Close();
                    bledy = LastAnswerProblems(q, h, lp);
                }
                Set(f, "BledyZKomunikatuNFZ", bledy);
                std::string portal;
                // The visit's portal errors are joined into one text; blank ones are skipped so
                // that no empty item appears between commas.
                q.QuickExecSQL("SELECT OPIS FROM BLEDY_PORTALU WHERE POBYT = ? AND WIZYTA = ?", {}, {pobyt, wizyta});
                for (q.First(); !q.Eof(); q.Next()) {
                    const std::string opis = TrimmedText(q, "OPIS");
                    if (!opis.empty())
                        portal += (portal.empty() ? "" : ", ") + opis;
                }
                q.Close();
                Set(f, "BledyZPortaluNFZ", portal);
            }
        }
    }
    if (!StateKey(f, "CALCULATE", "WyliczanieProwizjiLekarskich"))
        return;
    // Zeroed up front, so that the returns below, for a visit that is not paid or is paid through
    // its procedure, leave 0 in these fields instead of a leftover amount.
    for (const char* name : {"CenaLekarza", "WartoscLekarza", "CenaWizyty", "WartoscWizyty", "CenaFirmy",
                             "WartoscFirmy", "IloscPlatne"})
        SetAmount(f, name, 0);
    // Tests the stored type without the default that Payer applies: an empty type is shown as "P"
    // with the firm's key, yet gets no amounts here.
    if (Trim(f.TextOf("DOK_UBEZP_TYP_INSTYTUCJI")) != "P" || !c.Query)
        return;
    // A visit whose procedure is a required price component is paid through
    // that procedure.
    if (RowExists(*c.Query,
               "SELECT 1 FROM HISTORIA H JOIN SKLADNIKICEN S ON S.TYP = 'R' AND S.SKLADNIK = H.PROCEDURA JOIN "
               "CENYSPRZEDAZY C ON C.KLUCZ = S.CENASPRZEDAZY WHERE H.POBYT = ? AND H.ZAKLAD = ? AND H.WIZYTA = ? AND "
               "C.SKLWYMAGANE = 'T'",
               {Variant(f.IntOf("POBYT")), Variant(f.IntOf("ZAKLAD")), Variant(f.IntOf("WIZYTA"))}))
        return;
    // Used when the context brings no price object. It is declared at this level because the
    // reference bound to it is needed until the end of the function.
    CenyIProwizjeWizyt base;
    CenyIProwizjeWizyt& ceny = c.Ceny ? *c.Ceny : base;
    const std::int64_t osoba = f.IntOf("PRZ_OSOBA"), zaklad = f.IntOf("ZAKLAD"), firma = f.IntOf("SKR_FIRMA");
    const TDateTime data = f.DateOf("PRZ_DATA");
    const std::string typ = Trim(f.TextOf("TYPWIZYTY")), platnik = Trim(f.TextOf("DOK_UBEZP_TYP_INSTYTUCJI"));
    // For the own firm the prices are shown but the firm and visit values are 0: at a price of
    // 100, CenaWizyty is 100 and WartoscWizyty is 0. The doctor's commission is not affected.
    const bool wlasna = firma > 0 && firma == OwnFirm(c);
    const double prowizja = ceny.ProwizjaZaPorade(osoba, zaklad, firma, platnik, typ, data);
    SetAmount(f, "CenaLekarza", prowizja);
    SetAmount(f, "WartoscLekarza", prowizja);
    const double cenaFirmy = ceny.CenaPoradyDlaFirmy(osoba, zaklad, firma, platnik, typ, data);
    SetAmount(f, "CenaFirmy", cenaFirmy);
    SetAmount(f, "WartoscFirmy", wlasna ? 0 : cenaFirmy);
    const double cena = ceny.CenaPorady(osoba, zaklad, firma, platnik, typ, data);
    SetAmount(f, "CenaWizyty", cena);
    SetAmount(f, "WartoscWizyty", wlasna ? 0 : cena);
    // Reached only by a visit charged on its own; those that left at a return above keep 0. Summed
    // over a list, the field counts the charged visits.
    SetAmount(f, "IloscPlatne", 1);
}

// Goes the way of the visit list for a single procedure, but takes the date from DATA and the
// doctor from H_OSOBA, and multiplies the unit prices by ILOSC.
void WyliczPolaProceduryWizyty(TQelFields& f, const WizytyCalcContext& c)
{
    Set(f, "PlatnikFirma", Payer(f));
    if (!StateKey(f, "CALCULATE", "BlokadaLiczenia") && c.Query) {
        ListNames(f, c);
        Set(f, "Prz_data_opis", f.DateOf("DATA") == 0 ? "" : FormatDateTime(DateFormat(c), f.DateOf("DATA")));
        // A dataset without CENA gets a value of 0.
        if (TQelField* w = f.FindField("Wartosc"))
            w->SetAsFloat(RoundValue(2, f.FieldByName("ILOSC").Value().AsFloat() *
                                            (f.FindField("CENA") ? f.FieldByName("CENA").Value().AsFloat() : 0.0)));
        WyliczPolaSkierowania(f, *c.Query, Referrals(c));
    }
    // The amounts need neither the query nor the block above, so they are worked out under
    // BlokadaLiczenia too. No zeroing is needed, since no return follows before the last amount is
    // written. The payer type is not tested here, only passed on to the price calls.
    if (!StateKey(f, "CALCULATE", "WyliczanieProwizjiLekarskich"))
        return;
    CenyIProwizjeWizyt base;
    CenyIProwizjeWizyt& ceny = c.Ceny ? *c.Ceny : base;
    const std::int64_t procedura = f.IntOf("PROCEDURAHISTORII"), osoba = f.IntOf("H_OSOBA"),
                       zaklad = f.IntOf("ZAKLAD"), firma = f.IntOf("SKR_FIRMA");
    const TDateTime data = f.DateOf("DATA");
    const std::string typ = Trim(f.TextOf("TYPWIZYTY")), platnik = Trim(f.TextOf("DOK_UBEZP_TYP_INSTYTUCJI"));
    const double ilosc = f.FindField("ILOSC") ? f.FieldByName("ILOSC").Value().AsFloat() : 0.0;
    const bool wlasna = firma > 0 && firma == OwnFirm(c);
    const double prowizja = ceny.ProwizjaZaProcedure(osoba, procedura, zaklad, firma, platnik, typ, data);
    SetAmount(f, "CenaLekarza", prowizja);
    SetAmount(f, "WartoscLekarza", RoundValue(2, ilosc * prowizja));
    const double cenaFirmy = ceny.CenaProceduryDlaFirmy(osoba, procedura, zaklad, firma, platnik, typ, data);
    SetAmount(f, "CenaFirmy", cenaFirmy);
    // With ILOSC 2 and a price of 40 the value is 80, or 0 for the own firm; CenaFirmy is 40 in
    // both cases.
    SetAmount(f, "WartoscFirmy", wlasna ? 0 : RoundValue(2, ilosc * cenaFirmy));
    const double cena = ceny.CenaProcedury(osoba, procedura, zaklad, firma, platnik, typ, data);
    SetAmount(f, "CenaProcedury", cena);
    SetAmount(f, "WartoscProcedury", wlasna ? 0 : RoundValue(2, ilosc * cena));
    // The contract price is asked for by firm, procedure and date alone, without doctor, unit,
    // payer or visit type. Its value is kept for the own firm as well.
    const double umowa = ceny.CenaProceduryWgUmowyFirmy(firma, procedura, data);
    SetAmount(f, "CenaUmowy", umowa);
    SetAmount(f, "WartoscUmowy", RoundValue(2, ilosc * umowa));
}

// Covers the least of the three list routines: no admitting person, no dictionary texts and no
// amounts. PlatnikFirma is still set when BlokadaLiczenia or a missing query stops the rest.
void WyliczPolaSwiadczeniaWizyty(TQelFields& f, const WizytyCalcContext& c)
{
    Set(f, "PlatnikFirma", Payer(f));
    if (StateKey(f, "CALCULATE", "BlokadaLiczenia") || !c.Query)
        return;
    ListNames(f, c);
    Set(f, "Prz_data_opis", f.DateOf("PRZ_DATA") == 0 ? "" : FormatDateTime(DateFormat(c), f.DateOf("PRZ_DATA")));
    Set(f, "OpisBledowNFZ", NfzMessages(f, c));
    WyliczPolaSkierowania(f, *c.Query, Referrals(c));
}

// The result starts as OK and the message is left alone, so a mode without a case, or one whose
// tests find nothing, lets the operation go on. Saving is judged by TestLekarzaKierujacego alone.
// Editing a settled visit asks for confirmation, while deleting is refused when a dependent record
// exists.
void TestDanychWizyty(TQelFields& f, TQelDataTestMode mode, std::string& message, TQelDataTestResult& result,
                      TQelClientDataSet& q)
{
    result = TQelDataTestResult::qeldtOK;
    const Variant pobyt(f.IntOf("POBYT")), zaklad(f.IntOf("ZAKLAD")), wizyta(f.IntOf("WIZYTA"));
    switch (mode) {
    case TQelDataTestMode::qeltmBeforePost:
        TestLekarzaKierujacego(f, mode, message, result);
        return;
    case TQelDataTestMode::qeltmBeforeEdit:
        if (RowExists(q, "SELECT 1 FROM SKL_WYK_PROD_MED WHERE POBYT = ? AND ZAKLAD = ? AND WIZYTA = ?",
                   {pobyt, zaklad, wizyta})) {
            message = "Pacjent został rozliczony finansowo";
            result = TQelDataTestResult::qeldtConfirm;
        }
        return;
    case TQelDataTestMode::qeltmBeforeDelete: {
        struct Test {
            std::string sql;
            std::vector<Variant> params;
            const char* message;
        };
        // Values follow the order of each entry's own question marks: the last two name WIZYTA
        // before ZAKLAD, unlike those above them. ID_NFZ is passed as text for the comparison with
        // ORYG_KLUCZ. The HISTORIA test passes over the row named by BADANIE, and rows without a
        // procedure whose TYP and RODZAJ are both 'B'; a NULL TYP becomes '' and so counts as a
        // procedure.
        const Test tests[] = {
            {"SELECT 1 FROM ZDARZENIA_MEDYCZNE WHERE ORYG_TYP = 'RPR' AND ORYG_KLUCZ = ?",
             {Variant(std::to_string(f.IntOf("ID_NFZ")))},
             "Informacja o wizycie została wysłana do ewidencji zdarzeń medycznych"},
            {"SELECT 1 FROM SKL_WYK_PROD_MED WHERE POBYT = ? AND ZAKLAD = ? AND WIZYTA = ?",
             {pobyt, zaklad, wizyta},
             "Pacjent został rozliczony finansowo"},
            {"SELECT 1 FROM SWIADCZENIA_PACJENTA WHERE POBYT = ? AND ZAKLAD = ? AND WIZYTA = ?",
             {pobyt, zaklad, wizyta},
             "Są świadczenia NFZ zarejestrowane w trakcie wizyty"},
            {"SELECT 1 FROM ZLECENIA WHERE POBYT = ? AND ZAKLAD = ? AND WIZYTA = ?",
             {pobyt, zaklad, wizyta},
             "Są zlecenia / skierowania wystawione podczas wizyty"},
            {"SELECT 1 FROM HISTORIA WHERE POBYT = ? AND ZAKLAD = ? AND WIZYTA = ? AND KLUCZ <> ? AND "
             "(COALESCE(PROCEDURA, 0) <> 0 OR COALESCE(TYP, '') <> 'B' OR COALESCE(RODZAJ, '') <> 'B')",
             {pobyt, zaklad, wizyta, Variant(f.IntOf("BADANIE"))},
             "Są procedury wykonane podczas wizyty"},
            {"SELECT 1 FROM NAGLOWEKRECEPTY WHERE POBYT = ? AND WIZYTA = ? AND ZAKLAD = ?",
             {pobyt, wizyta, zaklad},
             "Pacjentowi wystawiono receptę"},
            {"SELECT 1 FROM ZWOLNIENIA WHERE POBYT = ? AND WIZYTA = ? AND ZAKLAD = ?",
             {pobyt, wizyta, zaklad},
             "Pacjentowi wystawiono zwolnienie"},
        };
        // The first hit ends the search, so the user sees one reason, and the order of the array
        // decides which.
        for (const Test& t : tests)
            if (RowExists(q, t.sql, t.params)) {
                message = t.message;
                result = TQelDataTestResult::qeldtAbort;
                return;
            }
        // Reached only when no test has found a record. A call in this mode therefore does more
        // than ask: it removes the visit's UPRAWNIENIA rows before the visit itself is deleted.
        q.QuickExecSQL("DELETE FROM UPRAWNIENIA WHERE POBYT = ? AND WIZYTA = ?", {}, {pobyt, wizyta});
        q.Close();
        return;
    }
    }
}

} // namespace qel
