/*
 * Registers, changes and removes the services of a visit through the patient service module, and
 * queries the database for what that needs. A row of the look-up becomes a WierszWykazuSwiadczen,
 * which can be checked for a duplicate and then stored as a new service or written over the
 * current one. Services of an earlier visit are read into records, passed on as text and parsed
 * back when they are copied. The functions share the module's SwiadczeniaPacjenta dataset and its
 * current row, so the caller positions it first. Where a function saves by itself, an exception
 * cancels the edit and is passed on.
 */
#include "SwiadczeniaDozodoru.h"

#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelOpenData.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "ZapytanieSystemu.h"
#include "dSwiadczeniaPacjenta.h"
#include "dSystem.h"

#include <cmath>
#include <cstdio>

namespace qel {

namespace {

// Keys of the look-up that are texts (product, distinguishing mark) taken as
// numbers, as the patient service keeps them.
std::int64_t LiczbaZTekstu(TQelClientDataSet& ds, const char* pole)
{
    DataSetField* f = ds.FindField(pole);
    // A missing field, a null and a text that is no number all end as 0, which
    // PodmienDaneSwiadczenia later stores as a null product.
    if (!f || f->IsNull())
        return 0;
    return StrToIntDef(Trim(f->AsString()), 0);
}

// Guards the functions that change a service: they get the module's own dataset, not a copy, and
// only when it is open and has a row.
TQelClientDataSet& BiezaceSwiadczenie(TdmSwiadczeniaPacjenta& modul)
{
    TQelClientDataSet& s = modul.SwiadczeniaPacjenta;
    if (!s.Active() || s.IsEmpty())
        throw Error("Brak świadczenia");
    return s;
}

// Sets or clears a one-letter flag on the current service and saves at once. Off is stored as
// null, not as another letter. If the row was already being edited, those changes are saved
// together with the flag, and a failure cancels them too.
void UstawZnacznik(TdmSwiadczeniaPacjenta& modul, const char* pole, bool wlaczony)
{
    TQelClientDataSet& s = BiezaceSwiadczenie(modul);
    try {
        if (!Editing(s))
            s.Edit();
        if (wlaczony)
            s.FieldByName(pole).SetAsString("T");
        else
            s.FieldByName(pole).Clear();
        modul.SwiadczeniaZapisz();
    } catch (...) {
        modul.SwiadczeniaAnuluj();
        throw;
    }
}

} // namespace

StanySwiadczenia StanyBiezacegoSwiadczenia(TQelClientDataSet& s, const KluczeWizyty& w)
{
    StanySwiadczenia st;
    st.JestSwiadczenie = s.Active() && !s.IsEmpty();
    // Without a row the remaining flags keep their initial values, and no field is read.
    if (!st.JestSwiadczenie)
        return st;
    st.JestUbezpieczenie = FieldIntIfPresent(s, "ID_UPRAW") > 0;
    // One sign is enough: a history number above 0, the registration flag "T" or the status "WS".
    st.WNFZ = FieldIntIfPresent(s, "HISTORIAXML") > 0 || TrimmedTextIfPresent(s, "REJESTRACJANFZ") == "T" || TrimmedTextIfPresent(s, "STATUS_NFZ") == "WS";
    st.Anulowane = TrimmedTextIfPresent(s, "ANULOWANO") == "T";
    st.Zablokowane = TrimmedTextIfPresent(s, "BLOKADANFZ") == "T";
    // Patient, stay and unit must all match the open visit. The visit key is compared too, except
    // when w.IzbaPrzyjec is set.
    st.BiezaceSwiadczenie = FieldIntIfPresent(s, "PACJENT") == w.Pacjent && FieldIntIfPresent(s, "POBYT") == w.Pobyt &&
                            FieldIntIfPresent(s, "ZAKLAD") == w.Zaklad && (w.IzbaPrzyjec || FieldIntIfPresent(s, "WIZYTA") == w.Wizyta);
    return st;
}

// Copies the selected look-up row into a plain record, so later steps do not depend on the look-up
// staying open or on the same row.
WierszWykazuSwiadczen WierszWykazu(TQelClientDataSet& wykaz)
{
    if (!wykaz.Active() || wykaz.IsEmpty())
        throw Error("Brak wybranego świadczenia");
    WierszWykazuSwiadczen w;
    w.Swiadczenie = FieldIntIfPresent(wykaz, "KluczSwiadczenia");
    w.Produkt = LiczbaZTekstu(wykaz, "KluczProduktu");
    w.Umowa = FieldIntIfPresent(wykaz, "Umowa");
    w.Wyroznik = LiczbaZTekstu(wykaz, "Wyroznik");
    // A null or missing field leaves the default points of the record.
    if (DataSetField* f = wykaz.FindField("Punkty"); f && !f->IsNull())
        w.Punkty = f->AsFloat();
    w.SchemKrotn = TrimmedTextIfPresent(wykaz, "SCHEM_KROTN");
    return w;
}

// True means the registration may go on. The user is asked only when a row has both the same
// service and the same product, so the same service under another product passes silently. The
// first match decides and the question is not repeated for further ones. Rows are read by index,
// which leaves the current row where it was.
bool PotwierdzRejestracje(TdmSwiadczeniaPacjenta& modul, const WierszWykazuSwiadczen& wiersz)
{
    TQelClientDataSet& s = modul.SwiadczeniaPacjenta;
    if (!s.Active())
        return true;
    for (int i = 0; i < s.RecordCount(); ++i) {
        const Variant sw = s.ValueAt(i, s.FieldIndex("SWIADCZENIE"));
        const Variant pr = s.ValueAt(i, s.FieldIndex("PRODUKT"));
        // A null product counts as 0, the same value WierszWykazu gives for a missing one, so two
        // services without a product can match.
        const std::int64_t produkt = pr.IsNull() ? 0 : StrToIntDef(Trim(pr.AsString()), 0);
        if (!sw.IsNull() && sw.AsInteger() == wiersz.Swiadczenie && produkt == wiersz.Produkt)
            return AskYesNoLines({"Wybrane świadczenie jest już zarejestrowane", "Czy kontynuować zapis ?"});
    }
    return true;
}

std::int64_t UtworzSwiadczenieZWykazu(TdmSwiadczeniaPacjenta& modul, const TQelOpenDataObject& wizyta,
                                      const WierszWykazuSwiadczen& wiersz)
{
    TQelClientDataSet& s = modul.SwiadczeniaPacjenta;
    try {
        modul.SwiadczeniaPacjentaUtworz(wizyta, wiersz.Swiadczenie, wiersz.Umowa, wiersz.Produkt, wiersz.Wyroznik,
                                        wiersz.Punkty, "", wiersz.SchemKrotn, 0, 0, "");
        // The key is taken while the newly created row is current, before the save.
        const std::int64_t klucz = s.FieldByName("KLUCZ").AsInteger();
        modul.SwiadczeniaZapisz(true);
        return klucz;
    } catch (...) {
        modul.SwiadczeniaAnuluj();
        throw;
    }
}

// Overwrites the current service with the chosen row but does not save: the dataset stays in edit
// and the caller has to save or cancel.
void PodmienDaneSwiadczenia(TdmSwiadczeniaPacjenta& modul, const WierszWykazuSwiadczen& w)
{
    TQelClientDataSet& s = BiezaceSwiadczenie(modul);
    if (!Editing(s))
        s.Edit();
    s.FieldByName("SWIADCZENIE").SetAsInteger(w.Swiadczenie);
    // Keys below 1 mean no contract or product and are stored as null, unlike WYROZNIK below,
    // which is written even when it is 0.
    if (w.Umowa < 1)
        s.FieldByName("UMOWA_NFZ").Clear();
    else
        s.FieldByName("UMOWA_NFZ").SetAsInteger(w.Umowa);
    if (w.Produkt < 1)
        s.FieldByName("PRODUKT").Clear();
    else
        s.FieldByName("PRODUKT").SetAsInteger(w.Produkt);
    s.FieldByName("WYROZNIK").SetAsInteger(w.Wyroznik);
    s.FieldByName("PUNKTY").SetAsFloat(w.Punkty);
    // The row now holds another service, so the grouper version kept with the previous one must
    // not stay.
    s.FieldByName("WERSJA_GRUPERA").Clear();
}

void UstawAnulowanieSwiadczenia(TdmSwiadczeniaPacjenta& modul, bool anulowane)
{
    UstawZnacznik(modul, "ANULOWANO", anulowane);
}

void UstawBlokadeWysylki(TdmSwiadczeniaPacjenta& modul, bool zablokowane)
{
    UstawZnacznik(modul, "BLOKADANFZ", zablokowane);
}

void UsunSwiadczenie(TdmSwiadczeniaPacjenta& modul)
{
    TQelClientDataSet& s = BiezaceSwiadczenie(modul);
    // The purchase invoices of the service are opened by its key and deleted first, while the row
    // that supplies the key still exists.
    modul.FakturyZakupuOtworz(s.FieldByName("KLUCZ").AsInteger(), 0);
    modul.FakturyZakupuUsun();
    modul.SwiadczeniaUsun();
}

// Adds a special settlement to the current service. False means the code was already on the list
// and nothing was changed; errors while saving are thrown.
bool DodajSpecjalneRozliczenie(TdmSwiadczeniaPacjenta& modul, const std::string& kod, double wspolczynnik,
                               const std::string& sposob)
{
    TQelClientDataSet& s = BiezaceSwiadczenie(modul);
    const std::int64_t klucz = s.FieldByName("KLUCZ").AsInteger();
    TQelClientDataSet& r = modul.SpecjalneRozliczenia;
    modul.SpecjalneRozliczeniaOtworz(klucz);
    // Both sides are trimmed, so codes differing only in outer spaces count as the same. The check
    // runs before the append, so a refusal leaves no half-filled row to cancel.
    for (int i = 0; i < r.RecordCount(); ++i)
        if (Trim(r.ValueAt(i, r.FieldIndex("SPECJ_ROZLICZENIE")).AsString()) == Trim(kod)) {
            InfoMessage(std::string("Nie można dodać współczynnika! ") + kMessageLineBreak +
                        "Współczynnik już występuje na liście specjalnych rozliczeń dla tego świadczenia");
            return false;
        }
    try {
        modul.SpecjalneRozliczeniaAppend();
        r.FieldByName("SPECJ_ROZLICZENIE").SetAsString(Trim(kod));
        // A coefficient of 0 is stored as 1, while 0.5 stays 0.5.
        r.FieldByName("WSPOLCZYNNIK").SetAsFloat(wspolczynnik == 0 ? 1 : wspolczynnik);
        r.FieldByName("SPOSOB").SetAsString(sposob);
        modul.SpecjalneRozliczeniaZapisz();
    } catch (...) {
        modul.SpecjalneRozliczeniaAnuluj();
        throw;
    }
    // Reads the list again after the save and moves to the new entry, so the caller finds it as
    // the current row.
    modul.SpecjalneRozliczeniaOtworz(klucz);
    r.Locate("SPECJ_ROZLICZENIE", {Variant(Trim(kod))});
    return true;
}

bool UprawnieniaJGP(TdmSystem& system, std::int64_t zaklad, TDateTime dzien)
{
    // Without a unit or a date the answer is no, and the database is not asked.
    if (zaklad <= 0 || dzien <= 0)
        return false;
    int rok = 0, miesiac = 0, d = 0;
    DecodeDate(dzien, rok, miesiac, d);
    ZapytanieSystemu z(system);
    // Only the existence of a row matters, hence FIRST 1. The parameters are bound in the order of
    // the question marks: year, unit, month. The unit may match the contract product by either of
    // its two symbols.
    z.q.QuickExecSQL(
        "SELECT FIRST 1 SW.KLUCZ FROM SWIADCZENIA SW "
        "JOIN SWIADCZENIA_PRODUKTU SPR ON SPR.SWIADCZENIE = SW.KLUCZ "
        "JOIN PRODUKTY_KONTRAKTU PK ON PK.KLUCZ = SPR.PRODUKT AND PK.ROK = ? AND PK.STATUS_AKT = 'A' "
        "JOIN ZAKLADY Z ON Z.KLUCZ = ? AND (PK.ZAKLAD = Z.SYMBOL OR PK.ZAKLAD = Z.SYMBOL1) "
        "JOIN PRODUKTY_UMOWY PU ON PU.PRODUKT = PK.KLUCZ AND PU.WYROZNIK = PK.WYROZNIK AND PU.MIESIAC = ? "
        "JOIN KOMORKI_PRODUKTU KP ON KP.PRODUKT_UMOWY = PU.KLUCZ AND KP.ZAKLAD = Z.KLUCZ "
        "WHERE (SW.AKTYWNE IS NULL OR SW.AKTYWNE = '' OR SW.AKTYWNE = 'T') AND "
        "EXISTS (SELECT 1 FROM JGP_AOS_GRUPY G WHERE G.KOD_PROD = SW.SYMBOL)",
        {}, {Variant(rok), Variant(zaklad), Variant(miesiac)});
    return !z.q.IsEmpty();
}

void SprawdzPlatnikaNFZ(const std::string& typInstytucji)
{
    const std::string typ = Trim(typInstytucji);
    // A missing institution type is refused just like "P".
    if (typ.empty() || typ == "P")
        throw Error(std::string("Wizyta nie dotyczy NFZ") + kMessageLineBreak +
                    "(aby to zmienić należy poprawić dane płatnika w opisie wizyty)");
}

// Packs a service into one list entry, for example "12|345|2" for service 12, product 345,
// quantity 2. DodajPoprzednieSwiadczenia reads the parts back by position, so the order and the
// "|" must match there.
std::string PoprzednieSwiadczenie::Wartosc() const
{
    return IntToStr(Swiadczenie) + "|" + IntToStr(Produkt) + "|" + Ilosc;
}

namespace {

// A quantity as the user reads it: whole numbers without decimals, others
// with a decimal comma.
std::string TekstIlosci(double ilosc)
{
    // Whole numbers leave here, so the zero trimming below cannot shorten 10 to 1.
    if (std::floor(ilosc) == ilosc)
        return IntToStr(static_cast<std::int64_t>(ilosc));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", ilosc);
    std::string t = buf;
    // For 1.5 the buffer holds "1.5000", the loop leaves "1.5" and the last step makes it "1,5".
    while (!t.empty() && t.back() == '0')
        t.pop_back();
    for (char& c : t)
        if (c == '.')
            c = ',';
    return t;
}

} // namespace

PoprzedniaWizyta PoprzedniaWizytaPacjenta(TdmSystem& system, std::int64_t pacjent, std::int64_t zaklad,
                                          std::int64_t pobyt)
{
    PoprzedniaWizyta w;
    ZapytanieSystemu z(system);
    // Only stays with a key lower than the given one qualify, and among them the one with the
    // latest admission date is taken.
    z.q.QuickExecSQL("SELECT FIRST 1 POBYT, PRZ_DATA FROM RUCHPRZYCHODNI WHERE PACJENT = ? AND ZAKLAD = ? AND "
                     "POBYT < ? ORDER BY PRZ_DATA DESC",
                     {}, {Variant(pacjent), Variant(zaklad), Variant(pobyt)});
    if (!z.q.IsEmpty()) {
        w.Pobyt = FieldIntIfPresent(z.q, "POBYT");
        if (DataSetField* f = z.q.FindField("PRZ_DATA"); f && !f->IsNull())
            w.Data = f->AsDateTime();
    }
    // The same query object runs the second statement, so the first result is closed once its
    // values are copied.
    z.q.Close();
    if (w.Pobyt > 0) {
        z.q.QuickExecSQL("SELECT SW.KLUCZ, SP.ILOSC, SP.PRODUKT, SW.SYMBOL, SW.NAZWA FROM SWIADCZENIA_PACJENTA SP "
                         "JOIN SWIADCZENIA SW ON SW.KLUCZ = SP.SWIADCZENIE WHERE SP.POBYT = ? AND SP.ZAKLAD = ? "
                         "ORDER BY SP.KLUCZ",
                         {}, {Variant(w.Pobyt), Variant(zaklad)});
        for (z.q.First(); !z.q.Eof(); z.q.Next()) {
            PoprzednieSwiadczenie s;
            s.Swiadczenie = FieldIntIfPresent(z.q, "KLUCZ");
            s.Produkt = LiczbaZTekstu(z.q, "PRODUKT");
            DataSetField* ilosc = z.q.FindField("ILOSC");
            s.Ilosc = TekstIlosci(ilosc && !ilosc->IsNull() ? ilosc->AsFloat() : 0);
            s.Symbol = TrimmedTextIfPresent(z.q, "SYMBOL");
            s.Nazwa = TrimmedTextIfPresent(z.q, "NAZWA");
            w.Swiadczenia.push_back(std::move(s));
        }
        z.q.Close();
    }
    // No earlier visit and an earlier visit without services end in the same error, so a returned
    // result has at least one service.
    if (w.Pobyt <= 0 || w.Swiadczenia.empty())
        throw Error("Brak danych o poprzedniej wizycie / świadczeniach wizyty");
    return w;
}

int IloscKopiowana(const std::string& tekst)
{
    const std::string t = Trim(tekst);
    // Converting the number back and comparing accepts only the plain form: "3" gives 3 and "0"
    // gives 0, but "03", "-2", "1,5" and an empty text give 1.
    const std::int64_t n = StrToIntDef(t, -1);
    if (t.empty() || n < 0 || IntToStr(n) != t)
        return 1;
    return static_cast<int>(n);
}

// Copies the entries of the list, separated by ";", to the given visit. Contract, points and
// distinguishing mark are looked up again for the admission date, not taken from the earlier
// visit. Each entry is saved before the next is looked up, so an error stops the loop after the
// preceding ones have gone through their save.
void DodajPoprzednieSwiadczenia(TdmSystem& system, TdmSwiadczeniaPacjenta& modul, const TQelOpenDataObject& wizyta,
                                const std::string& lista, TDateTime dataPrzyjecia)
{
    std::string tekst = lista;
    // A list built by putting ";" before each entry starts with one.
    if (!tekst.empty() && tekst.front() == ';')
        tekst.erase(0, 1);
    int rok = 0, miesiac = 0, d = 0;
    DecodeDate(dataPrzyjecia, rok, miesiac, d);
    const TDateTime dzien = DateOf(dataPrzyjecia);
    ZapytanieSystemu z(system);
    for (const std::string& pozycja : SplitString(tekst, ";")) {
        if (Trim(pozycja).empty())
            continue;
        const std::vector<std::string> czesci = SplitString(pozycja, "|");
        // Missing or unreadable parts become 0 for the keys and 1 for the quantity, so a damaged
        // entry still reaches the query below and normally fails there with an error.
        const std::int64_t swiadczenie = czesci.empty() ? 0 : StrToIntDef(Trim(czesci[0]), 0);
        const std::int64_t produkt = czesci.size() > 1 ? StrToIntDef(Trim(czesci[1]), 0) : 0;
        const int ilosc = IloscKopiowana(czesci.size() > 2 ? czesci[2] : std::string());
        // The points must be valid on the admission day, whatever the time of day: a start is
        // compared with the next midnight and an end with the day's own. For admission on 10 May,
        // a start on 10 May at 14:00 still counts. When several contract rows fit, the highest
        // ANEKS wins. The product key is passed as text.
        z.q.QuickExecSQL(
            "SELECT FIRST 1 SW.KLUCZ, SW.SCHEM_KROTN, PS.PUNKTY, PK.KLUCZ AS PRODUKT, PU.UMOWA, PK.WYROZNIK "
            "FROM SWIADCZENIA SW "
            "JOIN PUNKTY_SWIADCZEN PS ON PS.SWIADCZENIE = SW.KLUCZ AND PS.ROK = ? AND "
            "(PS.STATUS_AKT IS NULL OR PS.STATUS_AKT = 'A') AND (PS.DATA_OD IS NULL OR PS.DATA_OD < ?) AND "
            "(PS.DATA_DO IS NULL OR PS.DATA_DO >= ?) "
            "JOIN SWIADCZENIA_PRODUKTU SPR ON SPR.SWIADCZENIE = SW.KLUCZ "
            "JOIN PRODUKTY_KONTRAKTU PK ON PK.KLUCZ = SPR.PRODUKT AND PK.ROK = ? AND PK.STATUS_AKT = 'A' "
            "JOIN PRODUKTY_UMOWY PU ON PU.PRODUKT = PK.KLUCZ AND PU.WYROZNIK = PK.WYROZNIK AND PU.MIESIAC = ? AND "
            "PU.ID_PAKIETU = PS.ID_PAKIETU "
            "WHERE SW.KLUCZ = ? AND SPR.PRODUKT = ? ORDER BY PU.ANEKS DESC",
            {},
            {Variant(rok), Variant::FromDateTime(dzien + 1), Variant::FromDateTime(dzien), Variant(rok),
             Variant(miesiac), Variant(swiadczenie), Variant(IntToStr(produkt))});
        if (z.q.IsEmpty()) {
            z.q.Close();
            // The query object is reused to find a symbol the user will recognise; if the service
            // itself is not found, its key is shown instead.
            z.q.QuickExecSQL("SELECT SYMBOL FROM SWIADCZENIA WHERE KLUCZ = ?", {}, {Variant(swiadczenie)});
            const std::string symbol = z.q.IsEmpty() ? IntToStr(swiadczenie) : TrimmedTextIfPresent(z.q, "SYMBOL");
            z.q.Close();
            throw Error("Brak danych umowy NFZ dla świadczenia : " + symbol);
        }
        WierszWykazuSwiadczen w;
        w.Swiadczenie = FieldIntIfPresent(z.q, "KLUCZ");
        w.SchemKrotn = TrimmedTextIfPresent(z.q, "SCHEM_KROTN");
        if (DataSetField* f = z.q.FindField("PUNKTY"); f && !f->IsNull())
            w.Punkty = f->AsFloat();
        w.Produkt = LiczbaZTekstu(z.q, "PRODUKT");
        w.Umowa = FieldIntIfPresent(z.q, "UMOWA");
        w.Wyroznik = LiczbaZTekstu(z.q, "WYROZNIK");
        z.q.Close();
        try {
            modul.SwiadczeniaPacjentaUtworz(wizyta, w.Swiadczenie, w.Umowa, w.Produkt, w.Wyroznik, w.Punkty, "",
                                            w.SchemKrotn, 0, 0, "");
            // The quantity goes onto the newly created row before the save, so both are stored in
            // one step.
            modul.SwiadczeniaPacjenta.FieldByName("ILOSC").SetAsFloat(ilosc);
            modul.SwiadczeniaZapisz(true);
        } catch (...) {
            modul.SwiadczeniaAnuluj();
            throw;
        }
    }
}

} // namespace qel
