// Drug items of doctor's orders: adding and checking an item, the two
// amounts converted into each other, the schedule texts; the drug-needs
// list for prescriptions and the ward drug list.
#include "dZlecenia.h"

#include "PodmiotyNazwy.h"
#include "QelCalcFields.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebirdErrors.h"
#include "QelModuleWork.h"
#include "QelNumbers.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "ZleceniaLeki.h"
#include "ZleceniaZapytania.h"

#include <cmath>

namespace qel {

namespace {

using calc::Set;
using calc::SetVariant;

// Reads a null as 0, which the callers below treat as an unknown pack size or an absent amount.
double Num(DataSetField& f) { return f.IsNull() ? 0.0 : f.AsFloat(); }

// Empty parts are skipped together with their separator: "a", "" and "b" joined with ", " give "a,
// b".
std::string Join(const std::vector<std::string>& parts, const std::string& sep)
{
    std::string out;
    for (const std::string& p : parts) {
        if (p.empty())
            continue;
        if (!out.empty())
            out += sep;
        out += p;
    }
    return out;
}

// Shown by ItemSaveNumbered when the database refuses an item because its key is already taken.
const char* const kNumerZajety =
    "Numer pozycji zajęło w tym czasie inne stanowisko - pozycji nie zapisano, dodaj ją ponownie";

// One column of the in-memory list; CreateWykazPozLekow turns each entry into a data field. The
// size is given for text columns and is 0 for the rest.
struct PoleWykazu {
    const char* name;
    TFieldType type;
    int size;
};

// The drug-needs list: every column of a drug item, its schedule texts and
// the stock and need figures.
constexpr PoleWykazu kPolaWykazuPozLekow[] = {
    {"POBYT", TFieldType::ftInteger, 0},        {"ZLECENIE", TFieldType::ftInteger, 0},
    {"POZYCJA", TFieldType::ftInteger, 0},      {"MATERIAL", TFieldType::ftInteger, 0},
    {"PRODUKT", TFieldType::ftInteger, 0},      {"NAZWAIOPIS", TFieldType::ftString, 120},
    {"ILOSC", TFieldType::ftFloat, 0},          {"JM", TFieldType::ftString, 25},
    {"ZUZYCIE", TFieldType::ftFloat, 0},        {"JM_ZUZYCIA", TFieldType::ftString, 25},
    {"DROGA_PODANIA", TFieldType::ftString, 1}, {"PORA_PODANIA", TFieldType::ftString, 1},
    {"GODZ_PODANIA", TFieldType::ftString, 100}, {"DAWKOWANIE", TFieldType::ftMemo, 0},
    {"DATA_OD", TFieldType::ftDateTime, 0},     {"DATA_DO", TFieldType::ftDateTime, 0},
    {"CO_DNI", TFieldType::ftInteger, 0},       {"UTWORZYL", TFieldType::ftInteger, 0},
    {"UTWORZONO", TFieldType::ftDateTime, 0},   {"ZMIENIAL", TFieldType::ftInteger, 0},
    {"ZMIENIANO", TFieldType::ftDateTime, 0},   {"OpisDaty", TFieldType::ftString, 10},
    {"DrogaPodaniaLeku", TFieldType::ftString, 30}, {"PoraPodaniaLeku", TFieldType::ftString, 30},
    {"WykazGodzin", TFieldType::ftString, 50},  {"Dawka", TFieldType::ftFloat, 0},
    {"ILOSC_J_MIARY", TFieldType::ftFloat, 0},  {"ILOSC_W_OPAK", TFieldType::ftFloat, 0},
    {"JestUwaga", TFieldType::ftString, 1},     {"JM_OPAK", TFieldType::ftString, 3},
    {"PHI_kod", TFieldType::ftString, 12},      {"Grupa", TFieldType::ftString, 3},
    {"OpisGrupy", TFieldType::ftString, 30},    {"Wybrane", TFieldType::ftBoolean, 0},
    {"OpisPodania", TFieldType::ftString, 100}, {"Stan", TFieldType::ftFloat, 0},
    {"StanOpak", TFieldType::ftFloat, 0},       {"Dziennie", TFieldType::ftFloat, 0},
    {"DziennieOpak", TFieldType::ftFloat, 0},   {"Potrzeba", TFieldType::ftFloat, 0},
    {"PotrzebaOpak", TFieldType::ftFloat, 0},   {"DoReceptyOpak", TFieldType::ftFloat, 0},
};

// Fields added here are filled by the data set's OnCalcFields handler and are not columns of its
// query.
void AddCalculated(TQelClientDataSet& ds, const char* name, TFieldType type, int size = 0)
{
    ds.AddField(name, type, size, TFieldKind::fkCalculated);
}

} // namespace

// --- set-up ----------------------------------------------------------------------------

void TdmZlecenia::CreateItemViews()
{
    // The new providers are matched to the data sets by index, so the order of sets, names and
    // more must stay the same; more[2] below relies on itemCalc_ being third.
    const std::vector<TQelSqlProvider*> more = system_.NewProviders(3);
    providers_.insert(providers_.end(), more.begin(), more.end());
    TQelClientDataSet* sets[] = {&WykazZlecLekow, &itemQuery_, &itemCalc_};
    const char* names[] = {"WykazZlecLekow", "ZleceniaPozycjeZapytanie", "ZleceniaPozycjeOpisy"};
    for (std::size_t i = 0; i < std::size(sets); ++i) {
        sets[i]->Name = names[i];
        sets[i]->QelTranslateMode = TQelTranslateMode::qeltrDOS852;
        sets[i]->SetProvider(more[i]);
    }
    // The drug items' look-ups, as the orders' (kept prepared while the
    // items are open, freed when they close).
    TQelSqlProvider* opisy = more[2];
    opisy->KeepPrepared(true);
    // The handler already attached is captured and called first, so closing the items still does
    // its earlier work before the prepared look-ups are released.
    Poz_zlec_lekow.AfterClose = [poprzedni = Poz_zlec_lekow.AfterClose, opisy](TQelClientDataSet& ds) {
        if (poprzedni)
            poprzedni(ds);
        opisy->ReleasePrepared();
    };

    // Drug items.
    Poz_zlec_lekow.QelDictionaryList = {"JM=JednostkiMiaryLekow", "JM_ZUZYCIA=JednostkiMiaryLekow"};
    for (const char* name : {"DrogaPodaniaLeku", "PoraPodaniaLeku"})
        AddCalculated(Poz_zlec_lekow, name, TFieldType::ftString, 30);
    AddCalculated(Poz_zlec_lekow, "WykazGodzin", TFieldType::ftString, 50);
    AddCalculated(Poz_zlec_lekow, "JestUwaga", TFieldType::ftString, 1);
    AddCalculated(Poz_zlec_lekow, "OpisDaty", TFieldType::ftString, 10);
    for (const char* name : {"Dawka", "ILOSC_J_MIARY", "ILOSC_W_OPAK"})
        AddCalculated(Poz_zlec_lekow, name, TFieldType::ftFloat);
    AddCalculated(Poz_zlec_lekow, "JM_OPAK", TFieldType::ftString, 3);
    AddCalculated(Poz_zlec_lekow, "PHI_kod", TFieldType::ftString, 12);
    // The calculated texts come from WyliczPozycjeLekow, while DrugItemBeforePost tidies the row
    // and may refuse it before it is posted.
    Poz_zlec_lekow.OnCalcFields = [this](TQelFields& f) { WyliczPozycjeLekow(f); };
    Poz_zlec_lekow.BeforePost = [this](TQelClientDataSet& ds) { DrugItemBeforePost(ds); };
    Poz_zlec_lekow.AfterOpen = [this](TQelClientDataSet& ds) {
        // Either amount recalculates the other. The flag stops the change made by PrzeliczDawke
        // from starting a second conversion, and a row without a product has no factor to convert
        // by.
        auto przelicz = [this](DataSetField& f) {
            const std::int64_t produkt = f.DataSet().FieldByName("PRODUKT").AsInteger();
            if (!FWyliczanieDawkiZlecenia && produkt > 0)
                PrzeliczDawke(f, IloscJMiaryProduktu(produkt));
        };
        ds.FieldByName("ILOSC").SetOnChange(przelicz);
        ds.FieldByName("ZUZYCIE").SetOnChange(przelicz);
    };

    CreateWykazPozLekow();

    // The ward drug list.
    for (const char* name : {"OpisGrupy", "DrogaPodaniaLeku", "PoraPodaniaLeku"})
        AddCalculated(WykazZlecLekow, name, TFieldType::ftString, 30);
    AddCalculated(WykazZlecLekow, "WykazGodzin", TFieldType::ftString, 50);
    AddCalculated(WykazZlecLekow, "NazwImie", TFieldType::ftString, 80);
    AddCalculated(WykazZlecLekow, "Adres", TFieldType::ftString, 150);
    AddCalculated(WykazZlecLekow, "NazwImieAdres", TFieldType::ftString, 230);
    AddCalculated(WykazZlecLekow, "Zlc_osobyNazwiskoImie", TFieldType::ftString, 80);
    AddCalculated(WykazZlecLekow, "OpisWaznosci", TFieldType::ftString, 50);
    for (const char* name : {"Stan", "Cena", "Wartosc", "ZlecIlosc", "ZlecWartosc", "PozWartosc"})
        AddCalculated(WykazZlecLekow, name, TFieldType::ftFloat);
    AddCalculated(WykazZlecLekow, "OpisCo_dni", TFieldType::ftString, 100);
    WykazZlecLekow.OnCalcFields = [this](TQelFields& f) { WyliczWykazZlecLekow(f); };
    // The date format is applied at every opening, so a changed setting is picked up the next time
    // the list is opened.
    WykazZlecLekow.AfterOpen = [this](TQelClientDataSet& ds) { UstawFormatDaty(ds, DateFormat()); };

    // Enteral nutrition.
    PozLeczDojelit.SavePostDataToLog = true;
    // These two columns identify the row in the log of posted data.
    PozLeczDojelit.PostDataLogKey = "Zlecenie;Pozycja";
    AddCalculated(PozLeczDojelit, "Data", TFieldType::ftDateTime);
    AddCalculated(PozLeczDojelit, "KtoPodal", TFieldType::ftString, 80);
    AddCalculated(PozLeczDojelit, "IlPodan", TFieldType::ftInteger);
    for (const char* name : {"cCzas", "cPreparat", "cSzybkosc"})
        AddCalculated(PozLeczDojelit, name, TFieldType::ftString, 100);
    AddCalculated(PozLeczDojelit, "OpisDoby", TFieldType::ftString, 20);
    for (const char* name : {"ZKCL", "ZObjetosc", "WKCL", "WObjetosc"})
        AddCalculated(PozLeczDojelit, name, TFieldType::ftInteger);
    PozLeczDojelit.OnCalcFields = [this](TQelFields& f) { WyliczPozLeczDojelit(f); };
    PozLeczDojelit.OnQelDataSetDataTest = [this](TQelClientDataSet& ds, TQelFields&, TQelDataTestMode mode,
                                                 std::string& message) {
        // Only deletion is tested here; the other modes pass straight through.
        if (mode != TQelDataTestMode::qeltmBeforeDelete)
            return TQelDataTestResult::qeldtOK;
        // Looks for a row of type 'W' in the same order whose DOPOZYCJI points at the row being
        // deleted. Finding one aborts the deletion, which would otherwise leave that row pointing
        // at nothing.
        const Variant realizacja =
            FirstValue(itemQuery_, "SELECT FIRST 1 1 FROM POZ_LECZ_DOJELIT WHERE ZLECENIE = ? AND TYP = 'W' "
                                   "AND DOPOZYCJI = ?",
                       {ds.FieldByName("ZLECENIE").Value(), ds.FieldByName("POZYCJA").Value()});
        if (realizacja.IsNull())
            return TQelDataTestResult::qeldtOK;
        message = "Jest realizacja dla wskazanego zlecenia";
        return TQelDataTestResult::qeldtAbort;
    };

    // The e-referral log.
    AddCalculated(Skierowania_P1, "OpisOperacji", TFieldType::ftString, 100);
    Skierowania_P1.OnCalcFields = [](TQelFields& f) { Set(f, "OpisOperacji", OpisOperacjiP1(TrimmedTextIfPresent(f, "OPERACJA"))); };
    // The remembered order key goes back to 0 with the log closed, so it does not outlive the rows
    // it described.
    Skierowania_P1.AfterClose = [this](TQelClientDataSet&) { skierowaniaZlecenie_ = 0; };

    CreateDaneSkierowania();
}

// Each data set is closed before its provider is taken away. Poz_zlec_lekow is not in this list.
void TdmZlecenia::CloseItemViews()
{
    for (TQelClientDataSet* ds : {&WykazZlecLekow, &itemQuery_, &itemCalc_, &WykazPoz_zlec_lekow, &DaneSkierowania}) {
        ds->Close();
        ds->SetProvider(nullptr);
    }
}

// A section present in the parameters replaces the built-in dictionary as a whole: a code it lacks
// gives an empty text, not the default one. Without the section the shared dictionary is asked,
// with the defaults as its fallback.
std::string TdmZlecenia::Slownik(const std::string& section, const std::string& code) const
{
    if (code.empty())
        return {};
    if (context_.Params && context_.Params->FindSection(section))
        return context_.Params->ReadAsString(section, code, "");
    return DictionaryTextOr(section, code, DomyslnySlownikZlecen(section));
}

// Returns all lines of a section. The parameters come first, as in Slownik, and the built-in lines
// serve when the section is absent.
std::vector<std::string> TdmZlecenia::LinieSlownika(const std::string& section) const
{
    if (context_.Params)
        if (const ParamSection* s = context_.Params->FindSection(section))
            return s->Lines();
    return DomyslnySlownikZlecen(section);
}

// Saves a row whose position was worked out as the highest stored one plus 1. Two stations can
// reach the same number; the unique key then rejects the later save, and this method turns that
// one failure into a readable message.
void TdmZlecenia::ItemSaveNumbered(TQelClientDataSet& ds)
{
    try {
        ItemSave(ds);
    } catch (const std::exception& e) {
        // The name is upper-cased because the keys below are compared exactly.
        const std::string constraint = UpperCase(ViolatedConstraint(e));
        static const char* const keys[] = {"PK_POZ_ZLEC_LEKOW", "POZ_ZLEC_LEKOW_POZYCJA", "PK_POZ_LECZ_DOJELIT",
                                           "POZ_LECZ_DOJELIT_POZYCJA", "PK_SKIEROWANIA_P1"};
        for (const char* key : keys)
            if (constraint == key) {
                // The rejected changes are dropped from the data set, otherwise the next save
                // would send the same taken number again. The user therefore has to add the item
                // anew.
                ds.CancelUpdates();
                throw Error(kNumerZajety);
            }
        // Any other failure goes on unchanged, with the pending changes still in the data set.
        throw;
    }
}

// --- drug items ---------------------------------------------------------------------------

void TdmZlecenia::Poz_zlec_lekowOtworz()
{
    // The data set is closed first, so the new query and order key take effect at the opening.
    // Reopening also runs AfterOpen, which attaches the amount handlers to the fields.
    Poz_zlec_lekow.Close();
    Poz_zlec_lekow.CommandText = "SELECT * FROM POZ_ZLEC_LEKOW WHERE ZLECENIE = ? ORDER BY DATA_OD, ZLECENIE, POZYCJA";
    Poz_zlec_lekow.Params = {Variant(KluczZlecenia())};
    Poz_zlec_lekow.Open();
}

// Starts a new item of the current order but does not save it; Poz_zlec_lekowZapisz does that. The
// items are opened first if needed.
void TdmZlecenia::Poz_zlec_lekowAppend()
{
    if (!Zlecenia.Active() || Zlecenia.IsEmpty())
        throw Error("Brak zlecenia, do którego można dopisać lek");
    const std::int64_t zlecenie = KluczZlecenia();
    if (!Poz_zlec_lekow.Active())
        Poz_zlec_lekowOtworz();
    // Only stored items count: the unique key of the order's positions
    // settles two workstations numbering at once.
    const Variant najwieksza =
        FirstValue(itemQuery_, "SELECT MAX(POZYCJA) FROM POZ_ZLEC_LEKOW WHERE ZLECENIE = ?", {Variant(zlecenie)});
    // The stay and date of the order are read before Append and become the item's starting values.
    const Variant pobyt = Zlecenia.FieldByName("POBYT").Value();
    const Variant data = Zlecenia.FieldByName("DATA").Value();
    Poz_zlec_lekow.Append();
    Poz_zlec_lekow.FieldByName("ZLECENIE").SetAsInteger(zlecenie);
    Poz_zlec_lekow.FieldByName("POBYT").SetValue(pobyt);
    Poz_zlec_lekow.FieldByName("DATA_OD").SetValue(data);
    // Stored positions 1, 2 and 5 give 6, so gaps are not filled; an order with no stored items
    // starts at 1.
    Poz_zlec_lekow.FieldByName("POZYCJA").SetAsInteger((najwieksza.IsNull() ? 0 : najwieksza.AsInteger()) + 1);
}

void TdmZlecenia::Poz_zlec_lekowZapisz()
{
    ItemSaveNumbered(Poz_zlec_lekow);
}

// Runs before every post of a drug item. It normalises the keys and the hour list first and checks
// completeness last, so the check sees the cleaned hours. An exception here stops the post.
void TdmZlecenia::DrugItemBeforePost(TQelClientDataSet& ds)
{
    // A key of 0 means nothing chosen and is stored as null.
    for (const char* name : {"PRODUKT", "MATERIAL"})
        if (!ds.FieldByName(name).IsNull() && ds.FieldByName(name).AsInteger() == 0)
            ds.FieldByName(name).Clear();
    // An empty code between hours would hide the hours after it from the
    // count and the list: it is left out.
    DataSetField& godz = ds.FieldByName("GODZ_PODANIA");
    const std::string godziny = GodzinyBezPustychKodow(godz.AsString());
    // If only empty codes were entered, the field becomes null. A field that is already null or
    // blank is not touched, and below an unchanged list is not written again.
    if (godziny.empty()) {
        if (!godz.IsNull() && !Trim(godz.AsString()).empty())
            godz.Clear();
    } else if (godziny != godz.AsString()) {
        godz.SetAsString(godziny);
    }
    // A route is required, and with it either a time of day or at least one hour code. Hours alone
    // are enough, and so is a time of day alone.
    if (Trim(ds.FieldByName("DROGA_PODANIA").AsString()).empty() ||
        (Trim(ds.FieldByName("PORA_PODANIA").AsString()).empty() && KodyGodzinPodania(godziny).empty()))
        throw Error("Brak drogi lub pory/godz podania");
}

// Converts between ILOSC and ZUZYCIE with the product's ILOSC_J_MIARY as the factor. With a factor
// of 500, an ILOSC of 250 gives a ZUZYCIE of 0.5, and a ZUZYCIE of 2 gives an ILOSC of 1000. The
// result is rounded to 4 places.
void TdmZlecenia::PrzeliczDawke(DataSetField& changed, double iloscJMiary)
{
    // With no usable factor the other amount stays as entered; this also keeps the division below
    // from dividing by zero.
    if (iloscJMiary <= 0)
        return;
    TQelClientDataSet& ds = changed.DataSet();
    const bool ilosc = UpperCase(changed.FieldName()) == "ILOSC";
    DataSetField& other = ds.FieldByName(ilosc ? "ZUZYCIE" : "ILOSC");
    // Writing the other field fires its own change handler. Without the flag the rounded result
    // would be converted back over the user's entry: with a factor of 3, ILOSC 1 gives 0.3333,
    // which would return as 0.9999.
    FWyliczanieDawkiZlecenia = true;
    try {
        // Emptying one amount empties the other, so no half of the pair is left behind.
        if (changed.IsNull())
            other.Clear();
        else
            other.SetAsFloat(RoundValue(4, ilosc ? changed.AsFloat() / iloscJMiary : changed.AsFloat() * iloscJMiary));
    } catch (...) {
        // The flag must be lowered on failure too, or the two amounts would stop following each
        // other from then on.
        FWyliczanieDawkiZlecenia = false;
        throw;
    }
    FWyliczanieDawkiZlecenia = false;
}

// A missing product or an empty factor gives 0, for which PrzeliczDawke changes nothing.
double TdmZlecenia::IloscJMiaryProduktu(std::int64_t produkt)
{
    const Variant v = FirstValue(itemQuery_, "SELECT ILOSC_J_MIARY FROM PRODUKTY WHERE KLUCZ = ?", {Variant(produkt)});
    return v.IsNull() ? 0.0 : v.AsFloat();
}

// Reads the product details shown with an item. Of several 'PHI' codes the first in sort order is
// taken, so the choice is stable. An unknown product gives an empty Produkt.
TdmZlecenia::Produkt TdmZlecenia::DaneProduktu(std::int64_t produkt)
{
    Produkt p;
    if (calc::OpenRow(itemCalc_,
                      "SELECT PR.DAWKA, PR.ILOSC_J_MIARY, PR.ILOSC_W_OPAK, PR.JM_OPAK, (SELECT FIRST 1 K.KOD FROM "
                      "KODY_PRODUKTOW K WHERE K.PRODUKT = PR.KLUCZ AND K.TYP = 'PHI' ORDER BY K.KOD) AS PHI "
                      "FROM PRODUKTY PR WHERE PR.KLUCZ = ?",
                      {Variant(produkt)})) {
        // The values are taken out before the query is closed, since itemCalc_ is shared by the
        // other look-ups of the calculated fields.
        p.dawka = itemCalc_.FieldByName("DAWKA").Value();
        p.iloscJMiary = itemCalc_.FieldByName("ILOSC_J_MIARY").Value();
        p.iloscWOpak = itemCalc_.FieldByName("ILOSC_W_OPAK").Value();
        p.jmOpak = itemCalc_.FieldByName("JM_OPAK").Value();
        p.phi = itemCalc_.FieldByName("PHI").Value();
        itemCalc_.Close();
    }
    return p;
}

// Fills the calculated fields of one drug item. Every field is set on each run, to an empty value
// if need be, so nothing from an earlier calculation remains.
void TdmZlecenia::WyliczPozycjeLekow(TQelFields& f)
{
    Set(f, "DrogaPodaniaLeku", Slownik("DrogaPodaniaLeku", TrimmedTextIfPresent(f, "DROGA_PODANIA")));
    Set(f, "PoraPodaniaLeku", Slownik("PoraPodaniaLeku", TrimmedTextIfPresent(f, "PORA_PODANIA")));
    std::vector<std::string> godziny;
    // Each hour code is translated separately; codes whose text is empty drop out when the list is
    // joined.
    for (const std::string& kod : KodyGodzinPodania(TrimmedTextIfPresent(f, "GODZ_PODANIA")))
        godziny.push_back(Slownik("GodzPodaniaLekow", kod));
    Set(f, "WykazGodzin", Join(godziny, ", "));
    Set(f, "JestUwaga", TrimmedTextIfPresent(f, "DAWKOWANIE").empty() ? "" : "!");
    std::string opisDaty;
    const TDateTime dataOd = FieldDateIfPresent(f, "DATA_OD");
    // The date is shown only on the item with the lowest stored position of its order, so it
    // appears once per order. With positions 2, 3 and 4 only the item at 2 carries it.
    if (dataOd != 0 && !f.FieldByName("POZYCJA").IsNull()) {
        const Variant pierwsza = FirstValue(itemCalc_, "SELECT MIN(POZYCJA) FROM POZ_ZLEC_LEKOW WHERE ZLECENIE = ?",
                                            {Variant(FieldIntIfPresent(f, "ZLECENIE"))});
        if (!pierwsza.IsNull() && pierwsza.AsInteger() == FieldIntIfPresent(f, "POZYCJA")) {
            // Without a configured date format the one of the locale is used.
            const std::string format = DateFormat();
            opisDaty = FormatDateTime(format.empty() ? LocaleDateFormat() : format, dataOd);
        }
    }
    Set(f, "OpisDaty", opisDaty);
    const std::int64_t produkt = FieldIntIfPresent(f, "PRODUKT");
    // Without a product the empty Produkt clears the dose, pack and code fields below, and no
    // query is run.
    const Produkt p = produkt > 0 ? DaneProduktu(produkt) : Produkt{};
    SetVariant(f, "Dawka", p.dawka);
    SetVariant(f, "ILOSC_J_MIARY", p.iloscJMiary);
    SetVariant(f, "ILOSC_W_OPAK", p.iloscWOpak);
    Set(f, "JM_OPAK", Trim(p.jmOpak.AsString()));
    Set(f, "PHI_kod", Trim(p.phi.AsString()));
}

// Builds the lines that describe a drug given every few days: the interval, then the last and the
// next administration. Without a product only the interval is returned. Both the needs list and
// the ward list use it.
std::vector<std::string> TdmZlecenia::OpisPodawania(std::int64_t coDni, std::int64_t pobyt, std::int64_t produkt)
{
    std::vector<std::string> linie = {"Lek podawany co dni " + std::to_string(coDni)};
    if (produkt <= 0)
        return linie;
    // The last administration: a drug entry of the stay whose stock movement
    // took a batch of the product.
    const Variant ostatnie = FirstValue(
        itemCalc_,
        "SELECT MAX(H.DATA) FROM HISTORIA H WHERE H.POBYT = ? AND H.RODZAJ = 'L' AND EXISTS (SELECT 1 FROM "
        "POZYCJAOBROTU PO JOIN WMAGAZYNIE W ON W.KLUCZ = PO.WMAGAZYNIE WHERE PO.HISTORIA = H.KLUCZ AND W.PRODUKT = ?)",
        {Variant(pobyt), Variant(produkt)});
    if (ostatnie.IsNull()) {
        linie.push_back("Lek dotychczas nie był podawany");
        return linie;
    }
    const std::string dataFormat = DateFormat().empty() ? LocaleDateFormat() : DateFormat();
    // The last administration is shown with its time, in the configured format or else as the date
    // followed by hours and minutes.
    const std::string czasFormat = context_.Formats
                                       ? context_.Formats->ReadAsString("Display", "DateTimeFormat", dataFormat + " hh:nn")
                                       : dataFormat + " hh:nn";
    const TDateTime data = ostatnie.AsDateTime();
    linie.push_back("Ostatnie podanie : " + FormatDateTime(czasFormat, data));
    // The next date counts whole days from the day of the last one, without the hour: a dose on
    // the 10th at 14:30 with an interval of 3 gives the 13th.
    linie.push_back("Następne podanie : " + FormatDateTime(dataFormat, DateOf(data) + static_cast<double>(coDni)));
    return linie;
}

// --- the drug-needs list ---------------------------------------------------------------------

void TdmZlecenia::CreateWykazPozLekow()
{
    WykazPoz_zlec_lekow.Name = "WykazPoz_zlec_lekow";
    // These are data fields, including those that are calculated in Poz_zlec_lekow, because the
    // list keeps its own copy of the values and is created in memory without a query.
    for (const PoleWykazu& p : kPolaWykazuPozLekow)
        WykazPoz_zlec_lekow.AddField(p.name, p.type, p.size);
    AddCalculated(WykazPoz_zlec_lekow, "BrakNaStanie", TFieldType::ftString, 1);
    // The formats are looked up by field name, so this must follow the loop that adds the fields.
    for (const auto& [name, format] : std::initializer_list<std::pair<const char*, const char*>>{
             {"StanOpak", "### ##0.00"},
             {"DziennieOpak", "#0.00##"},
             {"Potrzeba", "#0.00##"},
             {"PotrzebaOpak", "#0.00"},
             {"DoReceptyOpak", "#0.00"},
             {"ZUZYCIE", "0.####"}})
        WykazPoz_zlec_lekow.FieldDefByName(name).DisplayFormat = format;
    WykazPoz_zlec_lekow.FieldDefByName("ZUZYCIE").EditMask = "0.####";
    WykazPoz_zlec_lekow.QelDictionaryList = {"JM=JednostkiMiaryLekow", "JM_ZUZYCIA=JednostkiMiaryLekow"};
    WykazPoz_zlec_lekow.OnCalcFields = [](TQelFields& f) {
        // The difference is rounded before it is compared, so binary noise does not report a
        // shortage: a stock of 0.3 against a use of 0.1 + 0.2 gives 0, not a tiny negative number.
        Set(f, "BrakNaStanie", RoundValue(4, FieldNumberIfPresent(f, "Stan") - FieldNumberIfPresent(f, "ZUZYCIE")) < 0 ? "!" : "");
    };
    // A row must pass all three filters, and an empty filter lets everything through. The filter
    // texts are set in FiltrujWykazPoz_zlec_lekow.
    WykazPoz_zlec_lekow.OnFilterRecord = [this](TQelClientDataSet& ds) {
        if (!FFiltr_PL_grupa_lekow.empty()) {
            const std::string grupa = Trim(ds.FieldByName("Grupa").AsString());
            // A row whose group is not known stays visible whichever group is chosen.
            if (!grupa.empty() && grupa != FFiltr_PL_grupa_lekow)
                return false;
        }
        // True when the row and the filter share at least one code, so a drug given at several
        // hours is shown if one of them is selected.
        auto jeden = [](const std::vector<std::string>& kody, const std::vector<std::string>& filtr) {
            for (const std::string& k : kody)
                for (const std::string& f : filtr)
                    if (k == f)
                        return true;
            return false;
        };
        if (!KodyListy(FFiltr_PL_pora_podania).empty() &&
            !jeden({Trim(ds.FieldByName("PORA_PODANIA").AsString())}, KodyListy(FFiltr_PL_pora_podania)))
            return false;
        if (!KodyListy(FFiltr_PL_godz_podania).empty() &&
            !jeden(KodyGodzinPodania(ds.FieldByName("GODZ_PODANIA").AsString()), KodyListy(FFiltr_PL_godz_podania)))
            return false;
        return true;
    };
    WykazPoz_zlec_lekow.AfterOpen = [this](TQelClientDataSet& ds) {
        // Here the factor comes from the row itself rather than from a query. While the list is
        // being filled the conversion is off, so the stored pair of amounts is copied as it is and
        // not recalculated.
        auto przelicz = [this](DataSetField& f) {
            if (!FPoz_zlec_lekow_DoWykazu && !FWyliczanieDawkiZlecenia)
                PrzeliczDawke(f, Num(f.DataSet().FieldByName("ILOSC_J_MIARY")));
        };
        ds.FieldByName("ILOSC").SetOnChange(przelicz);
        ds.FieldByName("ZUZYCIE").SetOnChange(przelicz);
        // Keeps PL_wybrano in step with the user's choices. During filling the handler does
        // nothing, because Poz_zlec_lekow_DoWykazu counts for itself.
        ds.FieldByName("Wybrane").SetOnChange([this](DataSetField& f) {
            if (FPoz_zlec_lekow_DoWykazu)
                return;
            // The count follows every change of a choice: the rows as
            // stored, the row being edited as it is now.
            TQelClientDataSet& w = f.DataSet();
            // RecNo counts from 1 and ValueAt from 0, so record 3 is index 2. The value -1 matches
            // no row when nothing is being edited.
            const int biezacy = w.State() == TDataSetState::dsEdit ? w.RecNo() - 1 : -1;
            int wybrane = 0;
            for (int i = 0; i < w.RecordCount(); ++i) {
                const Variant& v = i == biezacy ? f.Value() : w.ValueAt(i, f.Index());
                if (!v.IsNull() && v.AsBoolean())
                    ++wybrane;
            }
            // A row still being inserted is not among the stored ones yet, so its choice is added
            // separately.
            if (w.State() == TDataSetState::dsInsert && !f.IsNull() && f.AsBoolean())
                ++wybrane;
            PL_wybrano = wybrane;
        });
    };
}

// Rebuilds the needs list from the open drug items. With ZleceniaDoRecepty set, it works out what
// the patient needs until AData and selects the drugs to prescribe; otherwise it only shows the
// stock available in the unit. The patient and unit may be 0, in which case no stock is read.
void TdmZlecenia::Poz_zlec_lekow_DoWykazu(std::int64_t APacjent, std::int64_t AZaklad, TDateTime AData,
                                          const std::string& ATypWizyty)
{
    TQelClientDataSet& w = WykazPoz_zlec_lekow;
    if (!w.Active())
        w.CreateDataSet();
    // The rows are working data, so their changes are not logged. The filter is switched off
    // before the list is emptied and filled again.
    w.SetLogChanges(false);
    w.SetFiltered(false);
    FFiltr_Poz_lekow = false;
    w.EmptyDataSet();
    PL_wybrano = 0;
    // With the items closed the list stays empty and the count is already 0.
    if (!Poz_zlec_lekow.Active())
        return;
    // From here to the end of the filling, the change handlers of the list are silent. Both ways
    // out below have to lower this flag.
    FPoz_zlec_lekow_DoWykazu = true;
    int wybrane = 0;
    const TDateTime dzis = Dzis();
    const Variant odDzis = Variant::FromDateTime(dzis);
    try {
        for (; !Poz_zlec_lekow.Eof(); Poz_zlec_lekow.Next()) {
            w.Append();
            for (int i = 0; i < w.FieldCount(); ++i) {
                DataSetField& target = w.Fields(i);
                if (target.FieldKind() != TFieldKind::fkData)
                    continue;
                // Columns are matched by name. Those the drug items lack, such as the stock and
                // need figures, stay null until they are worked out below.
                if (DataSetField* source = Poz_zlec_lekow.FindField(target.FieldName()))
                    target.SetValue(source->Value());
            }
            // Null would be a third state next to yes and no, so each row starts as not selected.
            w.FieldByName("Wybrane").SetAsBoolean(false);
            const std::int64_t material = w.FieldByName("MATERIAL").AsInteger();
            const std::int64_t produkt = w.FieldByName("PRODUKT").AsInteger();
            const std::int64_t coDni = w.FieldByName("CO_DNI").AsInteger();
            if (material > 0) {
                const std::string grupa = Trim(
                    FirstValue(itemQuery_, "SELECT GRUPA FROM INDEKS WHERE KLUCZ = ?", {Variant(material)}).AsString());
                w.FieldByName("Grupa").SetAsString(grupa);
                w.FieldByName("OpisGrupy").SetAsString(Slownik("GrupyLeku", grupa));
            }
            // An interval of 1 is plain daily use and gets no extra text. For longer ones the
            // schedule is added below the item's own remark, and the mark is set since there is
            // now something to read.
            if (coDni > 1) {
                std::vector<std::string> linie = {Trim(w.FieldByName("DAWKOWANIE").AsString())};
                for (const std::string& l : OpisPodawania(coDni, w.FieldByName("POBYT").AsInteger(), produkt))
                    linie.push_back(l);
                w.FieldByName("DAWKOWANIE").SetAsString(Join(linie, "\n"));
                w.FieldByName("JestUwaga").SetAsString("!");
            }
            // A pack size of 0 stands for unknown; the pack figures are then left empty instead of
            // being divided by zero.
            const double wOpak = Num(w.FieldByName("ILOSC_W_OPAK"));
            // Sums the unit's unexpired stock of the product, writes it to the row and returns it.
            // With true only the patient's own stock counts; with false the stock assigned to no
            // patient is added.
            auto stan = [&](bool tylkoPacjenta) {
                std::string sql = "SELECT SUM(ILOSC) FROM WMAGAZYNIE WHERE PRODUKT = ? AND ZAKLAD = ? AND "
                                  "(DATA_WAZNOSCI IS NULL OR DATA_WAZNOSCI >= ?) AND ";
                // The order must follow the question marks of the query: product, unit, today,
                // patient. The visit type comes last because its condition is appended at the end.
                std::vector<Variant> params = {Variant(produkt), Variant(AZaklad), odDzis, Variant(APacjent)};
                sql += tylkoPacjenta ? "PACJENT = ?" : "(PACJENT = ? OR PACJENT IS NULL OR PACJENT = 0)";
                const std::string typ = Trim(ATypWizyty);
                // The type "---" selects stock without a visit type, another text selects exactly
                // that type, and an empty one sets no limit. The patient's own stock is never
                // narrowed this way.
                if (!tylkoPacjenta && typ == "---") {
                    sql += " AND COALESCE(TRIM(TYPWIZYTY), '') = ''";
                } else if (!tylkoPacjenta && !typ.empty()) {
                    sql += " AND TYPWIZYTY = ?";
                    params.emplace_back(typ);
                }
                const double s = RoundValue(4, FirstValue(itemQuery_, sql, params).AsFloat());
                w.FieldByName("Stan").SetAsFloat(s);
                if (wOpak > 0)
                    w.FieldByName("StanOpak").SetAsFloat(RoundValue(2, s / wOpak));
                return s;
            };
            if (ZleceniaDoRecepty) {
                auto tekst = [&](const char* name) { return Trim(w.FieldByName(name).AsString()); };
                auto liczba = [&](const char* name) { return FormatNumber(Num(w.FieldByName(name)), "0.####"); };
                // Both amounts go into the text with their units, the second in brackets; route,
                // time of day and hours follow only if they are filled.
                std::string opis = liczba("ILOSC") + " " + tekst("JM") + " (" + liczba("ZUZYCIE") + " " +
                                   tekst("JM_ZUZYCIA") + ")";
                for (const char* name : {"DrogaPodaniaLeku", "PoraPodaniaLeku", "WykazGodzin"})
                    if (!tekst(name).empty())
                        opis += ", " + tekst(name);
                w.FieldByName("OpisPodania").SetAsString(opis);
                double stanPacjenta = 0;
                if (APacjent > 0 && AZaklad > 0 && produkt > 0)
                    stanPacjenta = stan(true);
                // Daily use is the amount of one administration times the number of
                // administrations a day, which PodaniaNaDobe works out from the hours and the time
                // of day.
                const double dziennie =
                    RoundValue(4, Num(w.FieldByName("ZUZYCIE")) *
                                      PodaniaNaDobe(w.FieldByName("GODZ_PODANIA").AsString(),
                                                    w.FieldByName("PORA_PODANIA").AsString()));
                w.FieldByName("Dziennie").SetAsFloat(dziennie);
                if (wOpak > 0)
                    w.FieldByName("DziennieOpak").SetAsFloat(RoundValue(4, dziennie / wOpak));
                // Without a later end date there is no period to cover, so the need stays empty
                // and the row is not selected.
                if (AData > dzis) {
                    const double dni = DateOf(AData) - dzis;
                    // With 3 a day for 10 days and 8 in the patient's stock, the need is 30 - 8 =
                    // 22. A stock larger than the use gives 0, not a negative need.
                    const double potrzeba = std::max(0.0, RoundValue(4, dziennie * dni - stanPacjenta));
                    w.FieldByName("Potrzeba").SetAsFloat(potrzeba);
                    if (wOpak > 0) {
                        // Whole packs are prescribed: 22 in packs of 20 is 1.1, so 2 packs.
                        // Rounding comes before the ceiling, so a trace such as 1.003 becomes 1.00
                        // and does not add a pack.
                        const double opak = RoundValue(2, potrzeba / wOpak);
                        w.FieldByName("PotrzebaOpak").SetAsFloat(opak);
                        w.FieldByName("DoReceptyOpak").SetAsFloat(std::ceil(opak));
                    }
                }
                // Drugs that need at least one pack are selected in advance. They are counted here
                // because the handler of this field is silent during filling.
                if (Num(w.FieldByName("DoReceptyOpak")) > 0) {
                    w.FieldByName("Wybrane").SetAsBoolean(true);
                    ++wybrane;
                }
            } else if (APacjent > 0 && AZaklad > 0 && produkt > 0) {
                stan(false);
            }
            w.Post();
        }
    } catch (...) {
        // On failure the flag is lowered and the unfinished row cancelled, so the list is usable
        // again; rows posted before the failure remain in it.
        FPoz_zlec_lekow_DoWykazu = false;
        if (Editing(w))
            w.Cancel();
        throw;
    }
    FPoz_zlec_lekow_DoWykazu = false;
    // Set only after a complete run; after a failure the count keeps the 0 given at the start.
    PL_wybrano = wybrane;
    w.First();
}

// Stores the filter values, applies or removes the filter and counts the choices again. With
// AFiltr false the values are still remembered but hide nothing.
void TdmZlecenia::FiltrujWykazPoz_zlec_lekow(bool AFiltr, const std::string& AGrupaLekow,
                                             const std::string& APoraPodania, const std::string& AGodz_podania)
{
    TQelClientDataSet& w = WykazPoz_zlec_lekow;
    if (!w.Active())
        return;
    // A row still being edited is settled before the filter changes which rows can be seen.
    w.CheckBrowseMode();
    // The filter is off while its three texts change, so the rows are not tested against a mixture
    // of old and new values.
    w.SetFiltered(false);
    FFiltr_PL_grupa_lekow = Trim(AGrupaLekow);
    FFiltr_PL_pora_podania = Trim(APoraPodania);
    FFiltr_PL_godz_podania = Trim(AGodz_podania);
    FFiltr_Poz_lekow = AFiltr;
    if (AFiltr)
        w.SetFiltered(true);
    int wybrane = 0;
    // The walk goes through the filtered list, so PL_wybrano counts the selected rows that are
    // visible.
    for (w.First(); !w.Eof(); w.Next())
        if (w.FieldByName("Wybrane").AsBoolean())
            ++wybrane;
    PL_wybrano = wybrane;
    w.First();
}

// --- the ward drug list ------------------------------------------------------------------------

void TdmZlecenia::WykazZlecLekowOtworz(const TQelOpenDataObject& AOpenDataObject)
{
    // Bad input is refused before the open list is touched.
    const ZapytanieWykazuZlecLekow q = ZapytanieWykazuZlecLekowDla(AOpenDataObject);
    WykazZlecLekow.Close();
    // Stock sums are kept per product for one opening of the list; clearing them here makes a
    // reopened list show current stock and lets the ward change.
    stanyOddzialu_.clear();
    // The ward travels in the data set's own state, where WyliczWykazZlecLekow reads it. It must
    // be there before Open, since rows are calculated from then on.
    WykazZlecLekow.GetQelDataSetCustomState().WriteAsInteger("CALCULATE", "ODDZIAL", q.oddzial);
    WykazZlecLekow.CommandText = q.sql;
    WykazZlecLekow.Params = q.params;
    WykazZlecLekow.Open();
}

// Fills the calculated fields of one row of the ward list: the texts first, then the stock and
// cost figures, which need a product and a ward. The schedule text needs only a product.
void TdmZlecenia::WyliczWykazZlecLekow(TQelFields& f)
{
    Set(f, "DrogaPodaniaLeku", Slownik("DrogaPodaniaLeku", TrimmedTextIfPresent(f, "DROGA_PODANIA")));
    Set(f, "PoraPodaniaLeku", Slownik("PoraPodaniaLeku", TrimmedTextIfPresent(f, "PORA_PODANIA")));
    std::vector<std::string> godziny;
    for (const std::string& kod : KodyGodzinPodania(TrimmedTextIfPresent(f, "GODZ_PODANIA")))
        godziny.push_back(Slownik("GodzPodaniaLekow", kod));
    Set(f, "WykazGodzin", Join(godziny, ", "));
    Set(f, "OpisGrupy", Slownik("GrupyLeku", TrimmedTextIfPresent(f, "GRUPA")));
    Set(f, "NazwImie", NazwiskoImieZPol(f));
    Set(f, "Adres", AdresZPol(f));
    Set(f, "NazwImieAdres", NazwiskoImieAdresZPol(f));
    Set(f, "Zlc_osobyNazwiskoImie", TrimmedTextIfPresent(f, "ZLC_OSOBYNAZWISKO") + " " + TrimmedTextIfPresent(f, "ZLC_OSOBYIMIE"));
    const std::string format = DateFormat().empty() ? LocaleDateFormat() : DateFormat();
    std::string waznosc;
    if (FieldDateIfPresent(f, "DATA") != 0)
        waznosc = "Ważne od  " + FormatDateTime(format, FieldDateIfPresent(f, "DATA"));
    // The end date is appended on its own condition, so an order with only an end date shows just
    // that part.
    if (FieldDateIfPresent(f, "WYK_DATA") != 0)
        waznosc += "  do  " + FormatDateTime(format, FieldDateIfPresent(f, "WYK_DATA"));
    Set(f, "OpisWaznosci", waznosc);

    const std::int64_t produkt = FieldIntIfPresent(f, "PRODUKT");
    const TQelParamList* state = f.QelDataSetCustomState();
    // Without a state object the ward is 0, which skips the stock figures.
    const std::int64_t oddzial = state ? state->ReadAsInteger("CALCULATE", "ODDZIAL", 0) : 0;
    // All figures are emptied before the early return below, so a row without a product shows
    // blanks rather than zeros.
    for (const char* name : {"Stan", "Cena", "Wartosc", "ZlecIlosc", "ZlecWartosc", "PozWartosc"})
        SetVariant(f, name, Variant());
    Set(f, "OpisCo_dni", "");
    if (produkt <= 0)
        return;
    if (oddzial > 0) {
        // A drug ordered for many patients is summed once; its other rows reuse the result. A
        // product with no stock is remembered as well, as a pair of zeros.
        auto found = stanyOddzialu_.find(produkt);
        if (found == stanyOddzialu_.end()) {
            std::pair<double, double> sumy{0, 0};
            if (calc::OpenRow(itemCalc_, "SELECT SUM(ILOSC) AS S, SUM(WARTOSC) AS W FROM WMAGAZYNIE WHERE PRODUKT = ? "
                                         "AND ZAKLAD = ?",
                              {Variant(produkt), Variant(oddzial)})) {
                sumy = {itemCalc_.FieldByName("S").AsFloat(), itemCalc_.FieldByName("W").AsFloat()};
                itemCalc_.Close();
            }
            found = stanyOddzialu_.emplace(produkt, sumy).first;
        }
        const double stan = RoundValue(4, found->second.first);
        const double wartosc = RoundValue(2, found->second.second);
        // The price is the average of the ward's stock: a value of 50 for a quantity of 200 gives
        // 0.25. With nothing in stock the price is 0, and so are the order values built on it.
        const double cena = stan > 0 ? RoundValue(4, wartosc / stan) : 0.0;
        const int n = PodaniaNaDobe(TrimmedTextIfPresent(f, "GODZ_PODANIA"), TrimmedTextIfPresent(f, "PORA_PODANIA"));
        const double zuzycie = FieldNumberIfPresent(f, "ZUZYCIE");
        // The cost of one administration is rounded first and then multiplied by the number a day.
        // At 0.25 with a use of 2 it is 0.50; three administrations give a quantity of 6 and a
        // value of 1.50.
        const double pozWartosc = RoundValue(2, cena * zuzycie);
        SetVariant(f, "Stan", Variant(stan));
        SetVariant(f, "Wartosc", Variant(wartosc));
        SetVariant(f, "Cena", Variant(cena));
        SetVariant(f, "ZlecIlosc", Variant(RoundValue(4, n * zuzycie)));
        SetVariant(f, "PozWartosc", Variant(pozWartosc));
        SetVariant(f, "ZlecWartosc", Variant(RoundValue(2, n * pozWartosc)));
    }
    const std::int64_t coDni = FieldIntIfPresent(f, "CO_DNI");
    // Unlike in the needs list, an interval of 1 also gets its schedule text here.
    if (coDni > 0)
        Set(f, "OpisCo_dni", Join(OpisPodawania(coDni, FieldIntIfPresent(f, "POBYT"), produkt), "\n"));
}

} // namespace qel
