// What a service is worth: the change handlers that keep its points, settled
// quantity, period quantity and modifier points in line, the additional
// documentation of a chemotherapy service, and the service's special
// settlements and purchase-invoice links.
#include "dSwiadczeniaPacjenta.h"
#include "FunkcjeMagazynu.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelNiedostepne.h"

#include "DniRobocze.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFields.h"
#include "QelNumbers.h"
#include "QelOpenData.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dRuchPrzychodni.h"
#include "oTestyNFZiPodpisu.h"

#include <cmath>

namespace qel {

namespace {

// Display mask for the quantity and value columns of FakturyZakupu, set when that dataset opens;
// it doesn't change the stored numbers.
constexpr const char* kFormatIlosci = "### ### ##0.00##";

// Halves go to the even neighbour (the settled quantity is rounded so).
double RoundHalfEven(int digits, double value)
{
    // With 4 digits, 0.61725 scales to 6172.5; the floor 6172 is even, so the result is 0.6172.
    // 1.85175 scales to 18517.5; 18517 is odd, so it goes up to 1.8518.
    const double scale = std::pow(10.0, digits);
    const double scaled = value * scale;
    const double lower = std::floor(scaled);
    const double diff = scaled - lower;
    double result = lower;
    // A product such as 6172.5 is seldom exact in binary, so a fraction within 1e-7 of one half
    // counts as a half. An exact comparison would send such values up or down by chance.
    if (std::fabs(diff - 0.5) < 1e-7)
        result = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    else if (diff > 0.5)
        result = lower + 1.0;
    return result / scale;
}

// Special settlements combine: those added ("S") are summed (none or a sum
// of 0 counts as 1), the others multiply; a product of 0 counts as 1.
double LaczWspolczynniki(const std::vector<std::pair<double, std::string>>& wiersze)
{
    // Two passes make the result independent of row order: the sum is complete before the first
    // multiplication. Rows of 0.5 and 0.7 with "S" and one other row of 2 give 1.2 * 2 = 2.4; an
    // empty list gives 1.
    double suma = 0;
    for (const auto& [w, sposob] : wiersze)
        if (sposob == "S")
            suma += w;
    double wynik = suma == 0 ? 1.0 : suma;
    for (const auto& [w, sposob] : wiersze)
        if (sposob != "S")
            wynik *= w;
    // One multiplying row of 0 cancels the sum as well: an "S" row of 1.5 with another row of 0
    // ends as 1, not 1.5.
    return wynik == 0 ? 1.0 : wynik;
}

} // namespace

// --- set-up -------------------------------------------------------------------

void TdmSwiadczeniaPacjenta::UstawRozliczenia()
{
    // Addresses of the member pointers, so that creation and clean-up run over one list. A further
    // provider has to be added here and in ZamknijRozliczenia.
    TQelSqlProvider** made[] = {&wykazProvider_, &specjalneProvider_, &fakturyProvider_, &detailProvider_};
    try {
        for (TQelSqlProvider** p : made)
            *p = system_.NewProvider();
    } catch (...) {
        // A creation that fails half-way must not leave the earlier providers behind, so the list
        // is released before the error is passed on.
        for (TQelSqlProvider** p : made)
            system_.FreeProvider(*p);
        throw;
    }
    // Shared by the calculated-field look-ups below, apart from query_, which the other methods
    // read their results from. Each look-up closes it again before the next one uses it.
    detailQuery_.Name = "SwiadczeniaSzczegoly";
    detailQuery_.SetProvider(detailProvider_);
    detailQuery_.QelTranslateMode = TQelTranslateMode::qeltrDOS852;

    auto& s = SwiadczeniaPacjenta;
    for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{
             {"NAZWAZAKLADU", 100}, {"OpisStatusuSwiadczenia", 50}, {"OpisStatusuNFZ", 150}, {"SYMBOL", 20},
             {"NAZWASWIADCZENIA", 2000}, {"WymaganySchemat", 1}, {"Kod_prod", 20}, {"Nazwa_prod", 200},
             {"OpisUprawnien", 50}, {"OpisBleduDlaNFZ", 200}, {"Kod_kreskowy", 15}, {"EAN", 200},
             {"OpisBledu", 5000}, {"OpisSpecRozl", 250}})
        s.AddField(name, TFieldType::ftString, size, TFieldKind::fkCalculated);
    s.AddField("PunktyRazem", TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    s.AddField("OstatniSzablon", TFieldType::ftInteger, 0, TFieldKind::fkCalculated);
    // Left of the equals sign is the calculated field, right of it the fields its value depends
    // on, separated by semicolons: PunktyRazem depends on ILOSC_ROZL and PUNKTY. Keep an entry in
    // step with the calculation when that starts to use another field.
    s.SetQelCalcDependency({"SaKorekty=Klucz", "SchematKrotnosci=Swiadczenie", "SPRAWDZANIEDEKLARACJI=Swiadczenie",
                            "WskDatySwiadczenia=Zaklad", "NAZWAZAKLADU=ZAKLAD", "PunktyRazem=ILOSC_ROZL;PUNKTY",
                            "OpisBledu=Klucz", "OpisStatusuNFZ=Klucz;Status_NFZ", "OstatniSzablon=Klucz;Status_NFZ",
                            "OpisStatusuSwiadczenia=Klucz;Anulowano;BlokadaNFZ", "Symbol=Swiadczenie",
                            "NazwaSwiadczenia=Swiadczenie;Data_do", "WymaganySchemat=Swiadczenie",
                            "kod_prod=produkt;wyroznik", "nazwa_prod=produkt;wyroznik", "OpisUprawnien=ID_UPRAW",
                            "OpisBleduDlaNFZ=BLEDY_NFZ", "EAN=Produkt_chemii", "Kod_kreskowy=Produkt_chemii",
                            "OpisSpecRozl=Spec_rozl"});

    // Read once and copied into the AfterOpen handler below, so a format changed later is not seen
    // until this set-up runs again. Without context_.Formats it is an empty text.
    const std::string dateFormat = context_.Formats ? context_.Formats->ReadAsString("Display", "DateFormat") : "";
    WykazSwiadczenPacjenta.Name = "WykazSwiadczenPacjenta";
    WykazSwiadczenPacjenta.SetProvider(wykazProvider_);
    WykazSwiadczenPacjenta.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    WykazSwiadczenPacjenta.SetQelCalcDependency(
        {"NazwImie=NAZWISKO;IMIE", "Adres=ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL",
         "NazwImieAdres=NAZWISKO;IMIE;ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL", "PunktyRazem=ILOSC_ROZL;PUNKTY",
         "OpisStatusuNFZ=Status_NFZ", "OpisBleduDlaNFZ=BLEDY_NFZ", "OpisBledu=Klucz"});
    WykazSwiadczenPacjenta.SetQelKeyCalcFields("KLUCZ");
    WykazSwiadczenPacjenta.OnCalcFields = [this](TQelFields& f) {
        CalcWykazu(f);
        CalcStatusIBledy(f);
    };
    WykazSwiadczenPacjenta.AfterOpen = [dateFormat](TQelClientDataSet& ds) { UstawFormatDaty(ds, dateFormat); };
    DefinicjaWykazu(false);

    SpecjalneRozliczenia.Name = "SpecjalneRozliczenia";
    SpecjalneRozliczenia.TableName = "Specjalne_Rozliczenia";
    SpecjalneRozliczenia.SetProvider(specjalneProvider_);
    SpecjalneRozliczenia.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    SpecjalneRozliczenia.AddField("OpisKodu", TFieldType::ftString, 250, TFieldKind::fkCalculated);
    SpecjalneRozliczenia.OnCalcFields = [this](TQelFields& f) {
        if (TQelField* opis = f.FindField("OpisKodu"); opis && f.CanCalculate("OpisKodu")) {
            std::string nazwa;
            // An empty code skips the query, and an unknown one finds no row; in both cases
            // OpisKodu becomes an empty text, so no name from an earlier row stays behind.
            if (const std::string kod = Trim(f.TextOf("SPECJ_ROZLICZENIE")); !kod.empty()) {
                detailQuery_.QuickExecSQL("SELECT NAZWA FROM SPECROZLICZENIE WHERE KOD = ?", {}, {Variant(kod)});
                if (!detailQuery_.IsEmpty())
                    nazwa = Trim(detailQuery_.Fields(0).AsString());
                detailQuery_.Close();
            }
            opis->SetAsString(nazwa);
        }
    };

    FakturyZakupu.Name = "FakturyZakupu";
    FakturyZakupu.TableName = "Faktury_swiadczenia_pacjenta";
    FakturyZakupu.SetProvider(fakturyProvider_);
    FakturyZakupu.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{
             {"SprzedajacyNazwa", 200}, {"SprzedajacyNIP", 13}, {"NrPz", 40}, {"NrFaktury", 40}, {"Seria", 20}})
        FakturyZakupu.AddField(name, TFieldType::ftString, size, TFieldKind::fkCalculated);
    FakturyZakupu.AddField("NrPozycji", TFieldType::ftInteger, 0, TFieldKind::fkCalculated);
    FakturyZakupu.AddField("Produkt", TFieldType::ftInteger, 0, TFieldKind::fkCalculated);
    FakturyZakupu.AddField("Data_wyst", TFieldType::ftDateTime, 0, TFieldKind::fkCalculated);
    for (const char* name : {"Pozostalo", "Pozostalo_jm", "Ilosc_jm", "Wartosc"})
        FakturyZakupu.AddField(name, TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    FakturyZakupu.OnCalcFields = [this](TQelFields& f) { CalcFaktury(f); };
    FakturyZakupu.AfterOpen = [](TQelClientDataSet& ds) {
        for (const char* name : {"ILOSC_SUBST_CZ", "Pozostalo", "Pozostalo_jm", "Ilosc_jm", "Wartosc"})
            ds.FieldDefByName(name).DisplayFormat = kFormatIlosci;
        ds.FieldDefByName("Data_wyst").DisplayFormat = "dd-mm-yyyy";
    };

    // Unlike the datasets above it gets no provider and no table name: CreateDataSet builds it in
    // memory. Columns that FakturyZakupu calculates, such as SprzedajacyNazwa and Pozostalo, are
    // therefore declared here without the calculated kind and have to be filled by whoever adds
    // the rows.
    auto& w = FakturyZakupuWstepnie;
    w.Name = "FakturyZakupuWstepnie";
    w.AddField("SWIADCZENIE_PACJENTA", TFieldType::ftInteger);
    w.AddField("POZYCJA_OBROTU", TFieldType::ftInteger);
    w.AddField("ILOSC_SUBST_CZ", TFieldType::ftFloat);
    w.AddField("SprzedajacyNazwa", TFieldType::ftString, 200);
    w.AddField("SprzedajacyNIP", TFieldType::ftString, 13);
    w.AddField("NrFaktury", TFieldType::ftString, 40);
    w.AddField("NrPozycji", TFieldType::ftInteger);
    w.AddField("AKCEPTACJA", TFieldType::ftBoolean);
    w.AddField("Pozostalo", TFieldType::ftFloat);
    w.AddField("Ilosc_jm", TFieldType::ftFloat);
    w.AddField("Seria", TFieldType::ftString, 20);
    w.CreateDataSet();
}

void TdmSwiadczeniaPacjenta::ZamknijRozliczenia()
{
    // Counterpart of UstawRozliczenia: what is set up there with a provider or created in memory
    // has to be named here too.
    ReleaseModule(system_, {&WykazSwiadczenPacjenta, &SpecjalneRozliczenia, &FakturyZakupu, &FakturyZakupuWstepnie, &detailQuery_},
                  {&wykazProvider_, &specjalneProvider_, &fakturyProvider_, &detailProvider_});
}

void TdmSwiadczeniaPacjenta::ObsluzZmiany(TQelClientDataSet& ds)
{
    // A column that the dataset lacks is skipped. The handlers chain: new dates set ILOSC, and
    // ILOSC leads to a new ILOSC_ROZL. PUNKTY and ILOSC_ROZL get no handler here, so the handlers
    // can write them without being called again. Note that the handlers read and write
    // SwiadczeniaPacjenta, whatever dataset is passed as ds.
    for (const char* name : {"ILOSC", "SPEC_ROZL", "WSPOLCZYNNIK", "SUMA_WSPOLCZYNNIKOW"})
        if (DataSetField* f = ds.FindField(name))
            f->SetOnChange([this](DataSetField& field) { SwiadczeniaPacjentaRozliczeniaChange(field); });
    for (const char* name : {"DATA_OD", "DATA_DO"})
        if (DataSetField* f = ds.FindField(name))
            f->SetOnChange([this](DataSetField& field) { SwiadczeniaPacjentaDATA_ODChange(field); });
    if (DataSetField* f = ds.FindField("MODYFIKATOR"))
        f->SetOnChange([this](DataSetField& field) { SwiadczeniaPacjentaMODYFIKATORChange(field); });
    if (DataSetField* f = ds.FindField("WERSJA_GRUPERA"))
        f->SetOnChange([this](DataSetField& field) { SwiadczeniaPacjentaWERSJA_GRUPERAChange(field); });
}

// --- points and settled quantity ----------------------------------------------

// The points per unit before the coefficient: of the outpatient group in the
// grouper version in force on the last day, the kept base of a grouped
// service, or the contract package's points of the service; 0 when the
// look-up finds nothing.
double TdmSwiadczeniaPacjenta::PunktySwiadczenia()
{
    auto& s = SwiadczeniaPacjenta;
    const double bezWsp = FieldNumber(s, "PUNKTY_BEZ_WSP");
    // PUNKTY_BEZ_WSP holds the points before the coefficient. Until it has been filled, PUNKTY has
    // not been multiplied by the handler below and can serve as the base itself.
    const double baza = bezWsp > 0 ? bezWsp : FieldNumber(s, "PUNKTY");
    const std::string symbol = TrimmedText(s, "SYMBOL");
    const TDateTime kon = s.FieldByName("DATA_DO").IsNull() ? 0 : DateOf(s.FieldByName("DATA_DO").AsDateTime());
    // Tested before WERSJA_GRUPERA, so a symbol found in the outpatient groups takes its points
    // from that table even when the service also carries a grouper version.
    if (!symbol.empty() && work_.Exists("SELECT 1 FROM JGP_AOS_GRUPY WHERE KOD_PROD = ?", {Variant(symbol)})) {
        // The bound is the day after DATA_DO with a strict "<", so a version that starts on the
        // last day itself counts, whatever its time of day. For a service ending on 10 March the
        // newest version starting before 11 March 0:00 is taken.
        const Variant wersja = work_.Value(
            "SELECT FIRST 1 WERSJA FROM JGP_AOS_WERSJE WHERE OBOWIAZUJEOD < ? ORDER BY OBOWIAZUJEOD DESC",
            {Variant::FromDateTime(kon + 1)});
        if (wersja.IsNull())
            return 0;
        const Variant p = work_.Value("SELECT PUNKTY FROM JGP_AOS_GRUPY WHERE KOD_PROD = ? AND WERSJA = ?",
                                     {Variant(symbol), wersja});
        return p.IsNull() ? 0 : p.AsFloat();
    }
    // For a grouped service nothing is looked up: the caller gets back the kept base and applies
    // the coefficient to it anew.
    if (!TrimmedText(s, "WERSJA_GRUPERA").empty())
        return baza;
    // Year and month both come from the last day: the year picks the points, the month the
    // contract product. Without an end date both stay 0 and are passed to the look-up like that.
    int rok = 0, miesiac = 0, dzien = 0;
    if (kon > 0)
        DecodeDate(kon, rok, miesiac, dzien);
    const Variant p = work_.Value(
        "SELECT FIRST 1 PS.PUNKTY FROM PUNKTY_SWIADCZEN PS JOIN PRODUKTY_UMOWY PU ON PU.ID_PAKIETU = PS.ID_PAKIETU "
        "WHERE PS.SWIADCZENIE = ? AND PS.ROK = ? AND PU.PRODUKT = ? AND PU.MIESIAC = ? AND PU.UMOWA = ?",
        {Variant(s.FieldByName("SWIADCZENIE").AsInteger()), Variant(rok), Variant(s.FieldByName("PRODUKT").AsInteger()), Variant(miesiac),
         Variant(s.FieldByName("UMOWA_NFZ").AsInteger())});
    return p.IsNull() ? 0 : p.AsFloat();
}

void TdmSwiadczeniaPacjenta::SwiadczeniaPacjentaRozliczeniaChange(DataSetField& Sender)
{
    auto& s = SwiadczeniaPacjenta;
    // Values that arrive while the row is not being edited must not start a recalculation, which
    // would write to the row.
    if (!Editing(s))
        return;
    // One handler serves four fields, and the name decides how much is redone. A coefficient
    // recomputes the points without asking; ILOSC does so if the setting is on and the user
    // agrees; SPEC_ROZL leaves the points alone. All four go on to the settled quantity.
    const std::string pole = UpperCase(Sender.FieldName());
    const bool wspolczynnik = pole == "WSPOLCZYNNIK" || pole == "SUMA_WSPOLCZYNNIKOW";
    const bool ilosc = pole == "ILOSC" && context_.Variables &&
                       context_.Variables->ReadAsBoolean("Wskazniki", "PowtorneWyliczeniaPunktow", false);
    // A new row takes the points it was given; only a stored one is recomputed.
    if (s.State() == TDataSetState::dsEdit && (wspolczynnik || ilosc) &&
        (wspolczynnik || AskYesNo("Czy wyliczyć na nowo ilość punktów ?"))) {
        double w = FieldNumber(s, "WSPOLCZYNNIK");
        if (w == 0)
            w = 1;
        // The base and the new points must both be read before PUNKTY is overwritten, as they may
        // come from it. For a grouped service with 100 points, a coefficient of 1.2 gives 120 and
        // keeps 100 as base; a later 1.5 gives 150. Without the kept base it would give 180.
        const double bezWsp = FieldNumber(s, "PUNKTY_BEZ_WSP");
        const double baza = bezWsp > 0 ? bezWsp : FieldNumber(s, "PUNKTY");
        const double p = PunktySwiadczenia();
        s.FieldByName("PUNKTY").SetAsFloat(RoundValue(4, p * w));
        s.FieldByName("PUNKTY_BEZ_WSP").SetAsFloat(baza);
    }
    // With no positive quantity ILOSC_ROZL keeps its former value; it is not set to 0.
    const double iloscSw = FieldNumber(s, "ILOSC");
    if (iloscSw <= 0)
        return;
    const double suma = FieldNumber(s, "SUMA_WSPOLCZYNNIKOW");
    // SPEC_ROZL_WSP of 0 or 1 adds nothing, so the sum of coefficients stands alone; otherwise the
    // two multiply: 1.5 and 1.2 make 1.8, and an ILOSC of 3 settles as 5.4. A result of 0 means no
    // coefficient and becomes 1.
    double c = FieldNumber(s, "SPEC_ROZL_WSP");
    c = c == 0 || c == 1 ? suma : c * suma;
    if (c == 0)
        c = 1;
    // The fixed factors are a fallback for when the numeric fields come to exactly 1: two units
    // with UJ2 settle as 3.56. With a combined coefficient of 1.2 the code in SPEC_ROZL has no
    // effect.
    if (c == 1) {
        const std::string kod = TrimmedText(s, "SPEC_ROZL");
        if (kod == "UJ1")
            c = 1.54;
        else if (kod == "UJ2")
            c = 1.78;
        else if (kod == "UJ3")
            c = 1.85;
    }
    // Rounded with halves to even, unlike the points above, which go through RoundValue. Swapping
    // the two can change the fourth decimal place.
    s.FieldByName("ILOSC_ROZL").SetAsFloat(RoundHalfEven(4, iloscSw * c));
}

void TdmSwiadczeniaPacjenta::SwiadczeniaPacjentaDATA_ODChange(DataSetField&)
{
    auto& s = SwiadczeniaPacjenta;
    if (!Editing(s))
        return;
    // The quantity follows the dates just for schemes OB and OZ, and for object kinds P and S. For
    // other services ILOSC stays as entered.
    const std::string schemat = TrimmedText(s, "SchematKrotnosci");
    const std::string rodzaj = RodzajObiektu();
    if ((schemat != "OB" && schemat != "OZ") || (rodzaj != "P" && rodzaj != "S"))
        return;
    if (s.FieldByName("DATA_OD").IsNull() || s.FieldByName("DATA_DO").IsNull())
        return;
    // The time of day is cut off first, so a stay from 23:00 to 1:00 the next day counts as one
    // day apart.
    const TDateTime od = DateOf(s.FieldByName("DATA_OD").AsDateTime());
    const TDateTime kon = DateOf(s.FieldByName("DATA_DO").AsDateTime());
    const int dni = static_cast<int>(std::lround(kon - od));
    double ilosc = 0;
    // OsobodniSw takes precedence over the scheme and counts through LiczbaDniRoboczych. Otherwise
    // OZ counts both end days and OB the days between them, with at least 1 for a single day: 1 to
    // 5 March is 5 under OZ and 4 under OB.
    if (OsobodniSw)
        ilosc = LiczbaDniRoboczych(query_, od, kon);
    else if (schemat == "OZ")
        ilosc = dni + 1;
    else
        ilosc = dni == 0 ? 1 : dni;
    // ILOSC is itself a watched field, so this also brings ILOSC_ROZL up to date.
    s.FieldByName("ILOSC").SetAsFloat(ilosc);
}

void TdmSwiadczeniaPacjenta::SwiadczeniaPacjentaMODYFIKATORChange(DataSetField& Sender)
{
    auto& s = SwiadczeniaPacjenta;
    if (!Editing(s))
        return;
    const std::string kod = Trim(Sender.AsString());
    // 0 stands for "no modifier": an empty code, missing parameters, or a setting that is absent
    // or not a number.
    const double m = kod.empty() || !context_.Params
                         ? 0.0
                         : ParseFloatDef(context_.Params->ReadAsString("ModyfikatorJGP", kod, ""), 0.0);
    // PUNKTY already contains the previous modifier, so that one is divided out before the new one
    // is applied. With 120 points and a former 1.2, a new 1.5 gives 100 and then 150; without the
    // division it would give 180.
    const double poprzedni = FieldNumber(s, "MODYF_WARTOSC");
    if (poprzedni > 0)
        s.FieldByName("PUNKTY").SetAsFloat(RoundValue(4, FieldNumber(s, "PUNKTY") / poprzedni));
    // Must follow the division, which needs the old value. Writing it even when it is 0 records
    // that PUNKTY now holds no modifier, so the next change has nothing to divide out.
    s.FieldByName("MODYF_WARTOSC").SetAsFloat(m);
    if (m > 0)
        s.FieldByName("PUNKTY").SetAsFloat(RoundValue(4, FieldNumber(s, "PUNKTY") * m));
}

void TdmSwiadczeniaPacjenta::SwiadczeniaPacjentaWERSJA_GRUPERAChange(DataSetField& Sender)
{
    // The editing state is not tested here because UzupelnijDILO does that itself.
    if (Trim(Sender.AsString()) == "CHEMIA")
        UzupelnijDILO();
}

void TdmSwiadczeniaPacjenta::UzupelnijDILO()
{
    auto& s = SwiadczeniaPacjenta;
    if (!s.Active() || !Editing(s))
        return;
    // The sources are tried in order: the referral of the stay or visit, then what the row already
    // holds, then another chemotherapy service of the same stay and visit.
    std::string podstawa, karta;
    if (RodzajObiektu() == "S") {
        // The stay given by the open object comes before the POBYT of the row, which is used when
        // the object has none or a value that is not positive.
        const TQelOpenDataField* f = obj_ ? obj_->FindField("Pobyt") : nullptr;
        const std::int64_t pobyt =
            f && !f->IsEmpty() && f->AsInteger() > 0 ? f->AsInteger() : s.FieldByName("POBYT").AsInteger();
        query_.QuickExecSQL("SELECT PODSTAWA, SKR_NUMERZGL FROM POBYTY WHERE KLUCZ = ?", {}, {Variant(pobyt)});
        if (!query_.IsEmpty()) {
            podstawa = Trim(query_.Fields(0).AsString());
            karta = Trim(query_.Fields(1).AsString());
        }
        // For object kinds other than "S" the referral is read from the current row of the open
        // visit module, with no query. If that module is absent, closed or empty, both texts stay
        // empty and the next source is tried.
        query_.Close();
    } else if (auto* ruch = obj_ ? obj_->GetQelObjectAs<TdmRuchPrzychodni>("dmRuchPrzychodni") : nullptr;
               ruch && ruch->RuchPrzychodni.Active() && !ruch->RuchPrzychodni.IsEmpty()) {
        podstawa = TrimmedText(ruch->RuchPrzychodni, "PODSTAWA");
        karta = TrimmedText(ruch->RuchPrzychodni, "SKR_NUMERZGL");
    }
    // Both conditions are needed: basis "D" and a card number. This source outranks the row, so
    // documentation entered before is overwritten.
    if (podstawa == "D" && !karta.empty()) {
        s.FieldByName("DOD_DOKUMENTACJA").SetAsString(karta);
        s.FieldByName("DOD_DOKUMENTACJA_KOD").SetAsString("DILO");
        return;
    }
    // From here on the value is just a substitute, so documentation already present is kept.
    if (!TrimmedText(s, "DOD_DOKUMENTACJA").empty())
        return;
    // The lowest KLUCZ with documentation wins, which makes the choice repeatable. The row
    // excludes itself by its key, and since the table is queried, a sibling that is not yet saved
    // is not found.
    query_.QuickExecSQL("SELECT FIRST 1 DOD_DOKUMENTACJA, DOD_DOKUMENTACJA_KOD FROM SWIADCZENIA_PACJENTA WHERE POBYT = ? "
                        "AND WIZYTA = ? AND WERSJA_GRUPERA = 'CHEMIA' AND KLUCZ <> ? AND "
                        "COALESCE(DOD_DOKUMENTACJA, '') <> '' ORDER BY KLUCZ",
                        {},
                        {Variant(s.FieldByName("POBYT").AsInteger()), Variant(s.FieldByName("WIZYTA").AsInteger()),
                         Variant(s.FieldByName("KLUCZ").AsInteger())});
    // The values are copied out because the row can't be read after Close; the flag tells "nothing
    // found" from a found row.
    std::string dok, kod;
    const bool jest = !query_.IsEmpty();
    if (jest) {
        dok = query_.Fields(0).AsString();
        kod = query_.Fields(1).AsString();
    }
    query_.Close();
    if (jest) {
        s.FieldByName("DOD_DOKUMENTACJA").SetAsString(dok);
        s.FieldByName("DOD_DOKUMENTACJA_KOD").SetAsString(kod);
    }
}

// --- special settlements --------------------------------------------------------

void TdmSwiadczeniaPacjenta::SpecjalneRozliczeniaOtworz(std::int64_t ASwiadczenie)
{
    // A key of 0 or less opens the settlements of all services, so code that walks this dataset
    // has to check SWIADCZENIE_PACJENTA, as ZapiszWspolczynnik does.
    if (ASwiadczenie > 0)
        Reopen(SpecjalneRozliczenia,
               "SELECT * FROM Specjalne_Rozliczenia WHERE SWIADCZENIE_PACJENTA = ? ORDER BY SPECJ_ROZLICZENIE",
               {Variant(ASwiadczenie)});
    else
        Reopen(SpecjalneRozliczenia, "SELECT * FROM Specjalne_Rozliczenia ORDER BY SWIADCZENIE_PACJENTA, SPECJ_ROZLICZENIE",
               {});
}

void TdmSwiadczeniaPacjenta::SpecjalneRozliczeniaAppend()
{
    // A settlement needs the key of its service, so an empty list or a service without a positive
    // key is refused before a row is added.
    const std::int64_t klucz = SwiadczeniaPacjenta.Active() && !SwiadczeniaPacjenta.IsEmpty()
                                   ? SwiadczeniaPacjenta.FieldByName("KLUCZ").AsInteger()
                                   : 0;
    if (klucz <= 0)
        throw Error("Brak świadczenia dla rozliczenia specjalnego");
    // A dataset that is already open is used as it stands, with whatever filter it was opened
    // with.
    if (!SpecjalneRozliczenia.Active())
        SpecjalneRozliczeniaOtworz(klucz);
    SpecjalneRozliczenia.Append();
    // ZapiszWspolczynnik later picks rows by this key; without it the new row would not count
    // towards its service.
    SpecjalneRozliczenia.FieldByName("SWIADCZENIE_PACJENTA").SetAsInteger(klucz);
}

// The settlement rows as the dataset holds them now (their change included)
// give the service its new combined coefficient; the service is saved with
// the settlements in one transaction, or neither is.
void TdmSwiadczeniaPacjenta::ZapiszWspolczynnik(std::int64_t swiadczenie)
{
    auto& r = SpecjalneRozliczenia;
    auto& s = SwiadczeniaPacjenta;
    std::vector<std::pair<double, std::string>> wiersze;
    // The dataset must already hold the change as posted or deleted, but not yet saved. When the
    // last settlement has been deleted the list is empty and the coefficient returns to 1.
    for (r.First(); !r.Eof(); r.Next())
        if (r.FieldByName("SWIADCZENIE_PACJENTA").AsInteger() == swiadczenie)
            wiersze.emplace_back(FieldNumber(r, "WSPOLCZYNNIK"), TrimmedText(r, "SPOSOB"));
    const double wynik = RoundValue(4, LaczWspolczynniki(wiersze));
    // Keeps the details from following the service while it is being located or opened. Otherwise
    // the settlements could be re-read in between, and the change waiting in them would be lost.
    bezSzczegolow_ = true;
    try {
        // The service is sought in the least disturbing way first: the current row, then another
        // row of the open list, and last by opening it alone by its key.
        if (!s.Active() || s.IsEmpty() || s.FieldByName("KLUCZ").AsInteger() != swiadczenie) {
            if (!s.Active() || !s.Locate("KLUCZ", {Variant(swiadczenie)}))
                SwiadczeniaPacjentaOtworz(swiadczenie);
        }
        if (s.IsEmpty())
            throw Error("Brak świadczenia dla rozliczenia specjalnego");
        s.Edit();
        // This assignment also runs the change handler, so PUNKTY and ILOSC_ROZL are recomputed in
        // the row before it is saved below.
        s.FieldByName("SUMA_WSPOLCZYNNIKOW").SetAsFloat(wynik);
        ZapiszSwiadczenie(true, [&] {
            if (r.ChangeCount() > 0)
                r.ApplyUpdates(0);
        });
    } catch (...) {
        // Reset on this path too, before the datasets are opened again, or the details would stay
        // detached after a failed save.
        bezSzczegolow_ = false;
        // Rolled back (or refused before): both show what the database holds.
        SwiadczeniaAnuluj();
        if (r.Active() && r.ChangeCount() > 0)
            r.CancelUpdates();
        // Opened with its own command and parameters, so the user keeps the same list. Reopening
        // loses the position, hence the Locate that follows.
        if (s.Active())
            Reopen(s, s.CommandText, s.Params);
        s.Locate("KLUCZ", {Variant(swiadczenie)});
        SpecjalneRozliczeniaOtworz(swiadczenie);
        throw;
    }
    bezSzczegolow_ = false;
    // Done after the save has succeeded: the change log becomes the stored state. Left in place,
    // ChangeCount would stay above 0 and a later cancel would undo rows that the database already
    // holds.
    r.MergeChangeLog();
    // Both re-read as stored; the details follow the service again.
    s.MergeChangeLog();
    Reopen(s, s.CommandText, s.Params);
    s.Locate("KLUCZ", {Variant(swiadczenie)});
    SpecjalneRozliczeniaOtworz(swiadczenie);
}

void TdmSwiadczeniaPacjenta::SpecjalneRozliczeniaZapisz()
{
    if (!SpecjalneRozliczenia.Active() || !Editing(SpecjalneRozliczenia))
        return;
    // Post comes first, since ZapiszWspolczynnik works from the posted rows and a value still in
    // edit would be missing from the coefficient.
    SpecjalneRozliczenia.Post();
    ZapiszWspolczynnik(SpecjalneRozliczenia.FieldByName("SWIADCZENIE_PACJENTA").AsInteger());
}

void TdmSwiadczeniaPacjenta::SpecjalneRozliczeniaAnuluj()
{
    // Two levels are undone in turn: first the row still being typed, then rows posted in the
    // dataset but not saved to the database.
    if (Editing(SpecjalneRozliczenia))
        SpecjalneRozliczenia.Cancel();
    if (SpecjalneRozliczenia.Active() && SpecjalneRozliczenia.ChangeCount() > 0)
        SpecjalneRozliczenia.CancelUpdates();
}

void TdmSwiadczeniaPacjenta::SpecjalneRozliczeniaUsun()
{
    if (!SpecjalneRozliczenia.Active() || SpecjalneRozliczenia.IsEmpty())
        return;
    if (Editing(SpecjalneRozliczenia))
        SpecjalneRozliczenia.Cancel();
    // Read before the deletion, as afterwards the cursor stands on another row or on none.
    const std::int64_t swiadczenie = SpecjalneRozliczenia.FieldByName("SWIADCZENIE_PACJENTA").AsInteger();
    SpecjalneRozliczenia.Delete();
    ZapiszWspolczynnik(swiadczenie);
}

void TdmSwiadczeniaPacjenta::SpecjalneRozliczeniaWyczysc()
{
    // Closes the dataset and nothing more; the stored settlements are not deleted.
    SpecjalneRozliczenia.Close();
}

void TdmSwiadczeniaPacjenta::PrzeliczWspolczynnikiSpecRozl()
{
    auto& s = SwiadczeniaPacjenta;
    if (!s.Active() || s.IsEmpty())
        return;
    // Works from the saved rows, unlike ZapiszWspolczynnik: changes still waiting in
    // SpecjalneRozliczenia do not count here.
    query_.QuickExecSQL("SELECT WSPOLCZYNNIK, SPOSOB FROM SPECJALNE_ROZLICZENIA WHERE SWIADCZENIE_PACJENTA = ?", {},
                        {Variant(s.FieldByName("KLUCZ").AsInteger())});
    std::vector<std::pair<double, std::string>> wiersze;
    // A NULL coefficient reads as 0. In an "S" row it adds nothing, while in a multiplying row it
    // makes the product 0 and so the result 1.
    for (query_.First(); !query_.Eof(); query_.Next())
        wiersze.emplace_back(query_.Fields(0).IsNull() ? 0.0 : query_.Fields(0).AsFloat(),
                             Trim(query_.Fields(1).AsString()));
    query_.Close();
    s.Edit();
    // The assignment brings points and settled quantity along through the change handler;
    // SwiadczeniaZapisz then stores them together with the coefficient.
    s.FieldByName("SUMA_WSPOLCZYNNIKOW").SetAsFloat(RoundValue(4, LaczWspolczynniki(wiersze)));
    SwiadczeniaZapisz();
}

// --- purchase-invoice links -----------------------------------------------------

void TdmSwiadczeniaPacjenta::CalcFaktury(TQelFields& f)
{
    const std::int64_t pozycja = f.IntOf("POZYCJA_OBROTU");
    const TQelField* iloscPole = f.FindField("ILOSC_SUBST_CZ");
    const double ilosc = iloscPole && !iloscPole->IsNull() ? iloscPole->AsFloat() : 0.0;
    // These defaults are what the row shows when it has no warehouse line or the line is not
    // found: empty texts, zeros and no date.
    std::string nazwa, nip, faktura, seria;
    std::int64_t obrot = 0, lp = 0, produkt = 0;
    TDateTime wyst = 0;
    double naPozycji = 0, jm = 0, cena = 0, pobrano = 0;
    if (pozycja > 0) {
        // LEFT JOINs keep the line even if its document, company or product is missing; those
        // columns then come back as NULL. The sub-select adds up the stored links of this line
        // over all services, the link shown here included.
        detailQuery_.QuickExecSQL(
            "SELECT F.NAZWA1, F.NAZWA2, F.NAZWA3, F.NIP, O.KLUCZ, O.FAKTURA, PO.POZYCJA, W.PRODUKT, W.SERIA, "
            "O.DATA_WYST, PO.ILOSC, PR.ILOSC_J_MIARY, PO.CENA, (SELECT SUM(L.ILOSC_SUBST_CZ) FROM "
            "FAKTURY_SWIADCZENIA_PACJENTA L WHERE L.POZYCJA_OBROTU = PO.KLUCZ) FROM POZYCJAOBROTU PO "
            "LEFT JOIN OBROTYMAGAZYNU O ON O.KLUCZ = PO.OBROTYMAGAZYNU LEFT JOIN FIRMY F ON F.KLUCZ = O.FIRMA LEFT "
            "JOIN WMAGAZYNIE W ON W.KLUCZ = PO.WMAGAZYNIE LEFT JOIN "
            "PRODUKTY PR ON PR.KLUCZ = W.PRODUKT WHERE PO.KLUCZ = ?",
            {}, {Variant(pozycja)});
        if (!detailQuery_.IsEmpty()) {
            // Columns are read by position, so their order in the SELECT must match the numbers
            // below: 0 to 2 are the name lines and 13 is the linked total. A column inserted in
            // the middle shifts those after it.
            auto v = [&](int i) -> const Variant& { return detailQuery_.Fields(i).Value(); };
            auto t = [&](int i) { return v(i).IsNull() ? std::string() : Trim(v(i).AsString()); };
            auto n = [&](int i) { return v(i).IsNull() ? 0.0 : v(i).AsFloat(); };
            for (int i = 0; i < 3; ++i)
                if (const std::string linia = t(i); !linia.empty())
                    nazwa += (nazwa.empty() ? "" : " ") + linia;
            nip = t(3);
            obrot = v(4).IsNull() ? 0 : v(4).AsInteger();
            faktura = t(5);
            lp = v(6).IsNull() ? 0 : v(6).AsInteger();
            produkt = v(7).IsNull() ? 0 : v(7).AsInteger();
            seria = t(8);
            wyst = v(9).IsNull() ? 0 : v(9).AsDateTime();
            naPozycji = n(10);
            jm = n(11);
            cena = n(12);
            pobrano = n(13);
        }
        // Has to be closed here because OpisObrotuMagazynu is handed the same query further down.
        detailQuery_.Close();
    }
    auto set = [&](const char* name, const Variant& value) {
        if (TQelField* field = f.FindField(name); field && f.CanCalculate(name))
            field->SetAsVariant(value);
    };
    set("SprzedajacyNazwa", Variant(nazwa));
    set("SprzedajacyNIP", Variant(nip));
    std::string nrPz;
    if (obrot > 0)
        nrPz = OpisObrotuMagazynu(detailQuery_, obrot);
    set("NrPz", Variant(nrPz));
    set("NrFaktury", Variant(faktura));
    set("NrPozycji", Variant(lp));
    set("Produkt", Variant(produkt));
    set("Seria", Variant(seria));
    set("Data_wyst", wyst == 0 ? Variant() : Variant::FromDateTime(wyst));
    // For a line of 10 with 7 linked in total, 3 remain; at 20 measure units each, Pozostalo_jm is
    // 60. A link of 2 at a price of 5 shows Ilosc_jm 40 and Wartosc 10. The linked total comes
    // from the database, so a quantity just typed does not lower the remainder until it is saved.
    const double pozostalo = naPozycji - pobrano;
    set("Pozostalo", Variant(pozostalo));
    set("Pozostalo_jm", Variant(RoundValue(4, pozostalo * jm)));
    set("Ilosc_jm", Variant(RoundValue(4, ilosc * jm)));
    set("Wartosc", Variant(RoundValue(4, ilosc * cena)));
}

void TdmSwiadczeniaPacjenta::FakturyZakupuOtworz(std::int64_t ASwiadczenie, std::int64_t APozycja)
{
    std::string where;
    std::vector<Variant> params;
    // The two filters are independent; with neither, the links of all services are opened. Each
    // parameter is added along with its condition, which keeps it in line with its question mark.
    if (ASwiadczenie > 0) {
        where = "SWIADCZENIE_PACJENTA = ?";
        params.emplace_back(ASwiadczenie);
    }
    if (APozycja > 0) {
        where += std::string(where.empty() ? "" : " AND ") + "POZYCJA_OBROTU = ?";
        params.emplace_back(APozycja);
    }
    Reopen(FakturyZakupu,
           "SELECT * FROM Faktury_swiadczenia_pacjenta" + (where.empty() ? std::string() : " WHERE " + where) +
               " ORDER BY SWIADCZENIE_PACJENTA, POZYCJA_OBROTU",
           params);
}

void TdmSwiadczeniaPacjenta::FakturyZakupuAppend()
{
    const std::int64_t klucz = SwiadczeniaPacjenta.Active() && !SwiadczeniaPacjenta.IsEmpty()
                                   ? SwiadczeniaPacjenta.FieldByName("KLUCZ").AsInteger()
                                   : 0;
    if (klucz <= 0)
        throw Error("Brak świadczenia dla faktury zakupu");
    // 0 for the line means no filter on it, so the new link appears among the other links of the
    // service.
    if (!FakturyZakupu.Active())
        FakturyZakupuOtworz(klucz, 0);
    FakturyZakupu.Append();
    FakturyZakupu.FieldByName("SWIADCZENIE_PACJENTA").SetAsInteger(klucz);
}

// Inside the saving transaction, with the warehouse line locked, so two
// services cannot take the same remainder at once.
void TdmSwiadczeniaPacjenta::SprawdzIloscFaktury()
{
    auto& l = FakturyZakupu;
    // Works on the current row of FakturyZakupu, so the cursor must stay on the link being saved.
    const double ilosc = FieldNumber(l, "ILOSC_SUBST_CZ");
    if (ilosc <= 0)
        throw Error("Ilość substancji musi być większa od zera");
    const std::int64_t pozycja = l.FieldByName("POZYCJA_OBROTU").AsInteger();
    // The lock lasts until the transaction ends, and the sum below must be read after it: a second
    // save on the same line waits here and then counts what the first one stored.
    query_.QuickExecSQL("SELECT ILOSC FROM POZYCJAOBROTU WHERE KLUCZ = ? WITH LOCK", {}, {Variant(pozycja)});
    const bool jest = !query_.IsEmpty();
    const double naPozycji = jest && !query_.Fields(0).IsNull() ? query_.Fields(0).AsFloat() : 0.0;
    query_.Close();
    if (!jest)
        throw Error("Brak pozycji dokumentu magazynowego " + IntToStr(pozycja));
    // This service is left out of the sum, so changing its saved link is not measured against its
    // own old quantity. On a line of 10 with 6 taken by other services, a link may be raised from
    // 3 to 4 but not to 5.
    const Variant inne = work_.Value("SELECT SUM(ILOSC_SUBST_CZ) FROM FAKTURY_SWIADCZENIA_PACJENTA WHERE "
                                    "POZYCJA_OBROTU = ? AND SWIADCZENIE_PACJENTA <> ?",
                                    {Variant(pozycja), Variant(l.FieldByName("SWIADCZENIE_PACJENTA").AsInteger())});
    const double pozostalo = naPozycji - (inne.IsNull() ? 0.0 : inne.AsFloat());
    // The small margin absorbs binary rounding: on a line of 1 with 0.9 taken, the difference
    // comes out just below 0.1, and a request for exactly 0.1 would otherwise be refused.
    if (ilosc > pozostalo + 1e-9)
        throw Error("Ilość substancji przekracza pozostałą na pozycji : " + FormatNumber(pozostalo, "0.00##"));
}

void TdmSwiadczeniaPacjenta::FakturyZakupuZapisz()
{
    auto& l = FakturyZakupu;
    if (!l.Active() || !Editing(l))
        return;
    // Posted before the transaction starts, so that the check reads the final values and
    // ApplyUpdates finds the row in the change log.
    l.Post();
    try {
        // Check and write share one transaction. An error thrown by the check prevents the write
        // and ends up in the handler below.
        work_.Run([&] {
            SprawdzIloscFaktury();
            l.ApplyUpdates(0);
        });
    } catch (...) {
        // Rolled back: the link goes back to edit as it was typed.
        BackToEdit(l);
        throw;
    }
    l.MergeChangeLog();
    // Pozostalo is calculated from stored links, so the rows are read again to take the saved
    // quantity into account.
    l.Refresh();
}

void TdmSwiadczeniaPacjenta::FakturyZakupuAnuluj()
{
    // The row being typed is dropped first; after that, changes posted but not saved are
    // withdrawn.
    if (Editing(FakturyZakupu))
        FakturyZakupu.Cancel();
    if (FakturyZakupu.Active() && FakturyZakupu.ChangeCount() > 0)
        FakturyZakupu.CancelUpdates();
}

void TdmSwiadczeniaPacjenta::FakturyZakupuUsun()
{
    auto& l = FakturyZakupu;
    if (!l.Active())
        return;
    if (Editing(l))
        l.Cancel();
    bool zmiany = false;
    // Removes the whole content of the dataset, not just the current link. What that covers
    // depends on the filters given to FakturyZakupuOtworz: one service, one warehouse line, or all
    // links.
    while (!l.IsEmpty()) {
        l.Last();
        l.Delete();
        zmiany = true;
    }
    // An empty dataset ends here without starting a transaction.
    if (!zmiany)
        return;
    try {
        // The deletions are stored in one transaction, so the links go together or stay together.
        // On failure, CancelUpdates below puts the rows back into the dataset.
        work_.Run([&] { l.ApplyUpdates(0); });
    } catch (...) {
        if (l.ChangeCount() > 0)
            l.CancelUpdates();
        throw;
    }
    l.MergeChangeLog();
}

} // namespace qel
