/*
 * Drives four stock reports that share one condition object, FOpenDataObject, and one movement
 * list, WykazObrotow. The constructor creates the condition pages and registers the reports; the
 * first Install checks the facade, ties the controls to the condition fields and sets default
 * dates. When a report begins, Poczatek registers the data sets under the names used in the
 * layouts, writes the conditions for that report and opens the movement list as its last step. The
 * unit and firm conditions are filled through modal look-ups.
 */
#include "ptmpStanyMagazynowe.h"

#include "QelControls.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelText.h"
#include "dDokumentyMagazynowe.h"
#include "dProduktyMagazynu.h"
#include "dStanyMagazynowe.h"
#include "oFinanse.h"
#include "oMagazynu.h"
#include "sFirmy.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qel {

namespace {

// The plain layouts: the heading with the product (and the batch), the two
// condition lines and the movements.
std::string Uklad(const std::string& tytul, bool partia, bool naDzien)
{
    // Batch reports name the series as well, so the engine needs StanMagazynu registered for them;
    // product reports use just Produkt here.
    const std::string naglowek =
        partia ? "[Produkt.NAZWA_HANDLOWA]  seria [StanMagazynu.SERIA]" : "[Produkt.NAZWA_HANDLOWA]";
    // Headings and row cells are two separate texts that must agree in x and width, pair by pair:
    // "Ilość" at x 150, width 20 stands above ILOSC at x 150, width 20. Moving a column means
    // changing both.
    const std::string kolumny =
        naDzien ? R"({"text": "Jednostka", "x": 0, "y": 0, "width": 50, "height": 5},
                    {"text": "Seria", "x": 50, "y": 0, "width": 30, "height": 5},
                    {"text": "Ważność", "x": 80, "y": 0, "width": 25, "height": 5},
                    {"text": "Dokument", "x": 105, "y": 0, "width": 45, "height": 5},
                    {"text": "Ilość", "x": 150, "y": 0, "width": 20, "height": 5, "align": "right"},
                    {"text": "Wartość", "x": 170, "y": 0, "width": 20, "height": 5, "align": "right"})"
                : R"({"text": "Data", "x": 0, "y": 0, "width": 22, "height": 5},
                    {"text": "Dokument", "x": 22, "y": 0, "width": 50, "height": 5},
                    {"text": "Seria", "x": 72, "y": 0, "width": 30, "height": 5},
                    {"text": "+/-", "x": 102, "y": 0, "width": 10, "height": 5},
                    {"text": "Ilość", "x": 112, "y": 0, "width": 25, "height": 5, "align": "right"},
                    {"text": "Wartość", "x": 137, "y": 0, "width": 25, "height": 5, "align": "right"})";
    // Field references use the data set name given to AddDataSet in Poczatek. The suffix "|d"
    // stands on date fields and "|n2" on quantity and value.
    const std::string wiersz =
        naDzien ? R"({"text": "[WykazObrotow.NazwaZakladu]", "x": 0, "y": 0, "width": 50, "height": 5},
                    {"text": "[WykazObrotow.SERIA]", "x": 50, "y": 0, "width": 30, "height": 5},
                    {"text": "[WykazObrotow.DATA_WAZNOSCI|d]", "x": 80, "y": 0, "width": 25, "height": 5},
                    {"text": "[WykazObrotow.OpisDokumentu]", "x": 105, "y": 0, "width": 45, "height": 5},
                    {"text": "[WykazObrotow.ILOSC|n2]", "x": 150, "y": 0, "width": 20, "height": 5, "align": "right"},
                    {"text": "[WykazObrotow.WARTOSC|n2]", "x": 170, "y": 0, "width": 20, "height": 5, "align": "right"})"
                : R"({"text": "[WykazObrotow.DATA_WYST|d]", "x": 0, "y": 0, "width": 22, "height": 5},
                    {"text": "[WykazObrotow.OpisDokumentu]", "x": 22, "y": 0, "width": 50, "height": 5},
                    {"text": "[WykazObrotow.SERIA]", "x": 72, "y": 0, "width": 30, "height": 5},
                    {"text": "[WykazObrotow.PRZYCH_ROZCH]", "x": 102, "y": 0, "width": 10, "height": 5},
                    {"text": "[WykazObrotow.ILOSC|n2]", "x": 112, "y": 0, "width": 25, "height": 5, "align": "right"},
                    {"text": "[WykazObrotow.WARTOSC|n2]", "x": 137, "y": 0, "width": 25, "height": 5, "align": "right"})";
    // The pieces are joined into JSON without escaping, so tytul must contain no quote or
    // backslash. The two variables are declared empty here under the same names that
    // UstawWarunkiWydruku fills.
    return R"({"name": ")" + tytul + R"(",
  "page": {"size": "A4", "orientation": "portrait", "margins": [15, 10, 10, 10]},
  "font": {"family": "DejaVu Sans", "size": 8},
  "variables": {"WarunekOkresu": "", "WarunekZakresu": ""},
  "bands": {
    "title": {"height": 24, "objects": [
      {"text": ")" + tytul + R"(", "x": 0, "y": 0, "width": 185, "height": 7, "font": {"size": 12, "bold": true}},
      {"text": ")" + naglowek + R"(", "x": 0, "y": 7, "width": 185, "height": 5, "font": {"bold": true}},
      {"text": "[WarunekOkresu]", "x": 0, "y": 12, "width": 185, "height": 5},
      {"text": "[WarunekZakresu]", "x": 0, "y": 17, "width": 185, "height": 5}]},
    "pageHeader": {"height": 6, "objects": [)" + kolumny + R"(]},
    "masterData": {"dataset": "WykazObrotow", "height": 5, "objects": [)" + wiersz + R"(]},
    "pageFooter": {"height": 6, "objects": [
      {"text": "Strona [PAGE]", "x": 150, "y": 1, "width": 35, "height": 5, "align": "right"}]}
  }
})";
}

// Null params and a missing section both give an empty list. Blank lines are dropped, but the
// lines that remain are returned untrimmed.
std::vector<std::string> LinieSekcji(const TQelParamList* params, const char* sekcja)
{
    std::vector<std::string> linie;
    if (const ParamSection* s = params ? params->FindSection(sekcja) : nullptr)
        for (const std::string& l : s->Lines())
            if (!Trim(l).empty())
                linie.push_back(l);
    return linie;
}

// Turns an empty choice into 0, so callers can test for a chosen unit or firm with "> 0" and need
// not look at null separately.
std::int64_t Klucz(const TQelButtonedEdit* e) { return e->KeyValue().IsNull() ? 0 : e->KeyValue().AsInteger(); }

} // namespace

std::vector<std::string> TypyDokumentowWydruku(const TQelParamList* params)
{
    // Entries have the form key=label, so "+=Dokumenty przychodowe" is the key "+" with its label.
    // These three are present even when params is null; the configured types follow them, and
    // duplicates between sections are kept.
    std::vector<std::string> typy{"+=Dokumenty przychodowe", "-=Dokumenty rozchodowe", "/=Przeszacowania"};
    for (const char* sekcja : {"TypyDokumentowPrzychodu", "TypyDokumentowRozchodu", "PozostaleDokumentyObrotowe"})
        for (std::string& l : LinieSekcji(params, sekcja))
            typy.push_back(std::move(l));
    return typy;
}

TprnStanyMagazynoweTemplate::TprnStanyMagazynoweTemplate(QWidget* parent) : TqelReportForm(parent)
{
    setObjectName("prnStanyMagazynowe");
    setWindowTitle(QStringLiteral("Raporty dla stanów magazynowych"));
    ActionList()->Info = "SMG";
    FOpenDataObject.SetState("STANYPRODUKTYMAGAZYNU");

    tsWarunki = new QWidget(this);
    tsWarunki->setObjectName("tsWarunki");
    tsWarunki->setWindowTitle(QStringLiteral("Warunki"));
    auto* uklad = new QFormLayout(tsWarunki);
    Typ_dokum = new TQelComboBox(tsWarunki);
    Typ_dokum->setObjectName("Typ_dokum");
    OkresOd = new TQelDate(tsWarunki);
    OkresOd->setObjectName("OkresOd");
    OkresDo = new TQelDate(tsWarunki);
    OkresDo->setObjectName("OkresDo");
    DotZakladu = new TQelButtonedEdit(tsWarunki);
    DotZakladu->setObjectName("DotZakladu");
    DotFirmy = new TQelButtonedEdit(tsWarunki);
    DotFirmy->setObjectName("DotFirmy");
    uklad->addRow(new QLabel(QStringLiteral("Typ dokumentu"), tsWarunki), Typ_dokum);
    uklad->addRow(new QLabel(QStringLiteral("Za okres od"), tsWarunki), OkresOd);
    uklad->addRow(new QLabel(QStringLiteral("do"), tsWarunki), OkresDo);
    uklad->addRow(new QLabel(QStringLiteral("Dotyczy zakladu"), tsWarunki), DotZakladu);
    uklad->addRow(new QLabel(QStringLiteral("Dotyczy firmy"), tsWarunki), DotFirmy);

    tsStanNa = new QWidget(this);
    tsStanNa->setObjectName("tsStanNa");
    tsStanNa->setWindowTitle(QStringLiteral("Warunki ogólne"));
    auto* ukladStanu = new QFormLayout(tsStanNa);
    StanNa = new TQelDate(tsStanNa);
    StanNa->setObjectName("StanNa");
    ukladStanu->addRow(new QLabel(QStringLiteral("Stan na"), tsStanNa), StanNa);

    // Shown only as the current report's condition page.
    tsWarunki->hide();
    tsStanNa->hide();
    DotZakladu->OnLeftButtonClick = [this](TQelButtonedEdit&) { WybierzZaklad(); };
    DotFirmy->OnLeftButtonClick = [this](TQelButtonedEdit&) { WybierzFirme(); };
    // A null key makes Klucz return 0, which is the value ActionListQelTestForm uses to hide this
    // button again.
    for (TQelButtonedEdit* e : {DotZakladu, DotFirmy})
        e->OnRightButtonClick = [this](TQelButtonedEdit& ed) {
            ed.SetData(Variant(), {});
            UpdateFormState();
        };

    // One row per report: produkt chooses between product and batch, rodzaj between movements in a
    // period (0) and stock on a day (1). The row "SPS", false, 1 therefore gets the heading with
    // the series, the stock columns and the tsStanNa page, and its StandardVisible is false.
    struct Rodzaj {
        const char* typ;
        const char* nazwa;
        bool produkt;
        int rodzaj;
    };
    for (const Rodzaj& r : {Rodzaj{"WDP", "Dokumenty produktu", true, 0}, Rodzaj{"SPP", "Stany produktu wg partii", true, 1},
                            Rodzaj{"WDS", "Dokumenty stanu magazynowego", false, 0},
                            Rodzaj{"SPS", "Stany wg partii stanu magazynowego", false, 1}}) {
        auto report = std::make_unique<TQelReport>();
        report->ReportType = r.typ;
        report->Caption = r.nazwa;
        // The second argument asks for the batch heading, hence the negation of produkt.
        report->Report = Uklad(r.nazwa, !r.produkt, r.rodzaj == 1);
        report->ConditionTab = r.rodzaj == 0 ? tsWarunki : tsStanNa;
        report->StandardVisible = r.rodzaj == 0;
        report->SqlVisible = false;
        // The four reports carry the same condition object, so values set for one are still there
        // when another starts; Poczatek has to overwrite what does not apply.
        report->Carrier = &FOpenDataObject;
        // Copied into locals because r refers to a temporary list that is gone after the loop,
        // while the callback runs later, when a report begins.
        const bool produkt = r.produkt;
        const int rodzaj = r.rodzaj;
        report->OnBegin = [this, produkt, rodzaj](TQelReport&) { Poczatek(produkt, rodzaj); };
        AddReport(std::move(report));
    }
}

// Both look-up references are released with this form, whether or not the user ever opened them.
TprnStanyMagazynoweTemplate::~TprnStanyMagazynoweTemplate()
{
    ReleaseForm(skZaklady);
    ReleaseForm(skFirmy);
}

void TprnStanyMagazynoweTemplate::Install()
{
    // Setup done once, so conditions the user has entered survive a repeated Install.
    if (!Installed()) {
        FobjMagazynu = dynamic_cast<TobjMagazynu*>(ParamObject());
        // Poczatek and the loop below use the facade without a null check, so a wrong or absent
        // parameter object has to stop the form here.
        if (!FobjMagazynu)
            throw Error("Brak obiektu magazynu");
        // Without a finance facade FMagazyn keeps its initial 0.
        if (TobjFinanse* finanse = FobjMagazynu->objFinanse())
            FMagazyn = finanse->Zaklad();
        TdmDokumentyMagazynowe& dokumenty = FobjMagazynu->dmDokumentyMagazynowe();
        // The reports hold a pointer to a data set owned by the facade, so the facade must outlive
        // this form.
        for (const auto& r : Reports())
            r->MainDataSet = &dokumenty.WykazObrotow;
        TQelProgram* program = TQelProgram::Current();
        // With no current program the list shrinks to the three fixed directions.
        Typ_dokum->SetLocalDictionary(TypyDokumentowWydruku(program ? &program->ProgramParams() : nullptr));
        // From here each control is linked to its condition field; look-up style controls also
        // name a field for the description, which UstawWarunkiWydruku prints for the document
        // type.
        Typ_dokum->RegisterOpenDataObject("OpisTypu", "WykazObrotowTyp_dokum", nullptr, &FOpenDataObject);
        OkresOd->RegisterOpenDataObject("WykazObrotowPocz", &FOpenDataObject);
        OkresDo->RegisterOpenDataObject("WykazObrotowKon", &FOpenDataObject);
        StanNa->RegisterOpenDataObject("WykazObrotowStanNa", &FOpenDataObject);
        DotZakladu->RegisterOpenDataObject("OpisZakladu", "WykazObrotowZaklad_przyj", &FOpenDataObject);
        DotFirmy->RegisterOpenDataObject("OpisFirmy", "WykazObrotowFirma", &FOpenDataObject);
        const TDateTime dzis = Today();
        int rok = 0, miesiac = 0, dzien = 0;
        DecodeDate(dzis, rok, miesiac, dzien);
        // The default period runs from 1 January of the current year to today, and the stock day
        // is today. Opened on 17 May, it covers 1 January to 17 May.
        OkresOd->SetDate(EncodeDate(rok, 1, 1));
        OkresDo->SetDate(dzis);
        StanNa->SetDate(dzis);
        // The condition fields get the same dates as the controls, so both agree before the user
        // has edited anything.
        FOpenDataObject.FieldByName("WykazObrotowPocz").SetAsDateTime(EncodeDate(rok, 1, 1));
        FOpenDataObject.FieldByName("WykazObrotowKon").SetAsDateTime(dzis);
        FOpenDataObject.FieldByName("WykazObrotowStanNa").SetAsDateTime(dzis);
    }
    // Called after the wiring above, so the base starts with facade, main data sets and conditions
    // already in place; it runs on repeated calls too.
    TqelReportForm::Install();
}

std::string TprnStanyMagazynoweTemplate::Data(TDateTime d) const
{
    TQelProgram* program = TQelProgram::Current();
    // The program's display format applies if there is one; no program or a blank format falls
    // back to year-month-day.
    std::string format = program ? program->DisplayDateFormat() : std::string();
    if (Trim(format).empty())
        format = "yyyy-mm-dd";
    // A date of 0 or less counts as not set and prints as an empty text.
    return d > 0 ? FormatDateTime(format, d) : std::string();
}

void TprnStanyMagazynoweTemplate::UstawWarunkiWydruku()
{
    const std::string typ = GetReportType();
    if (typ == "WDP" || typ == "WDS") {
        WarunekOkresu = Data(OkresOd->GetDate()) + "  -  " + Data(OkresDo->GetDate());
        // The code field decides, not the description: with no type code the description is left
        // out even if OpisTypu still holds text.
        std::string zakres = Trim(FOpenDataObject.TextOf("WykazObrotowTyp_dokum")).empty()
                                 ? std::string()
                                 : FOpenDataObject.TextOf("OpisTypu");
        // Unit and firm are added when a key was chosen, by the text shown in the edit. Type
        // "Dokumenty przychodowe" with a unit shown as "A" gives "Dokumenty przychodowe, A".
        if (Klucz(DotZakladu) > 0)
            zakres += ", " + DotZakladu->text().toStdString();
        if (Klucz(DotFirmy) > 0)
            zakres += ", " + DotFirmy->text().toStdString();
        WarunekZakresu = zakres;
    } else if (typ == "SPP" || typ == "SPS") {
        WarunekOkresu = "Stan na " + Data(StanNa->GetDate());
    }
}

// Runs from a report's OnBegin, so Install must have set FobjMagazynu before. The conditions have
// to be complete before the list is opened at the end.
void TprnStanyMagazynoweTemplate::Poczatek(bool produkt, int rodzaj)
{
    TdmDokumentyMagazynowe& dokumenty = FobjMagazynu->dmDokumentyMagazynowe();
    TQelReportEngine& e = Engine();
    // The names are what layouts refer to, as in [Produkt.NAZWA_HANDLOWA]; renaming one here
    // breaks the texts that use it. Indeks is not used by the plain layouts but is available to
    // others.
    e.AddDataSet("WykazObrotow", &dokumenty.WykazObrotow);
    e.AddDataSet("Indeks", &FobjMagazynu->dmProduktyMagazynu().Indeks);
    e.AddDataSet("Produkt", &FobjMagazynu->dmProduktyMagazynu().Produkty);
    e.AddDataSet("StanMagazynu", &FobjMagazynu->dmStanyMagazynowe().WMagazynie);
    // A local copy, so lifting the limit for one report does not change FMagazyn for the next.
    // With FMagazyn 12 and group "T", "WDP" sends 0 while "WDS" still sends 12.
    std::int64_t magazyn = FMagazyn;
    // A unit of group "T" sees a product's movements in every warehouse.
    if (produkt)
        if (TobjFinanse* finanse = FobjMagazynu->objFinanse(); finanse && Trim(finanse->grupa()) == "T")
            magazyn = 0;
    FOpenDataObject.FieldByName("WykazObrotowMagazyn").SetAsInteger(magazyn);
    // The dates as the edits show them.
    FOpenDataObject.FieldByName("WykazObrotowPocz").SetAsDateTime(OkresOd->GetDate());
    FOpenDataObject.FieldByName("WykazObrotowKon").SetAsDateTime(OkresDo->GetDate());
    FOpenDataObject.FieldByName("WykazObrotowStanNa").SetAsDateTime(StanNa->GetDate());
    // Virtual, so a derived printout can word the condition lines its own way; the dates are
    // already written to the condition object at this point.
    UstawWarunkiWydruku();
    FOpenDataObject.FieldByName("WykazObrotowRodzajDanych").SetAsInteger(rodzaj);
    FOpenDataObject.FieldByName("Sql").SetAsString(SqlTekst);
    FOpenDataObject.FieldByName("SqlParams").SetAsString(SqlParametry);
    // One of the two keys identifies the subject and the other is set to 0, since the shared
    // condition object may still hold it from a previous report. A closed or empty data set also
    // gives 0.
    if (produkt) {
        TQelClientDataSet& p = FobjMagazynu->dmProduktyMagazynu().Produkty;
        FOpenDataObject.FieldByName("WykazObrotowProdukt")
            .SetAsInteger(p.Active() && !p.IsEmpty() ? p.FieldByName("KLUCZ").AsInteger() : 0);
        FOpenDataObject.FieldByName("WykazObrotowWMagazynie").SetAsInteger(0);
    } else {
        TQelClientDataSet& w = FobjMagazynu->dmStanyMagazynowe().WMagazynie;
        FOpenDataObject.FieldByName("WykazObrotowProdukt").SetAsInteger(0);
        FOpenDataObject.FieldByName("WykazObrotowWMagazynie")
            .SetAsInteger(w.Active() && !w.IsEmpty() ? w.FieldByName("KLUCZ").AsInteger() : 0);
    }
    // Must stay last: it receives the condition object filled above.
    dokumenty.WykazObrotowOtworz(FOpenDataObject);
}

// The look-up gets a local object as its parameter and leaves the result in it. That works because
// the form is modal: wybor is still alive until ExecuteForm returns.
void TprnStanyMagazynoweTemplate::WybierzZaklad()
{
    TQelOpenDataObject wybor;
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.paramObject = &wybor;
    // A cancelled look-up or a missing key leaves the previous choice untouched.
    if (!ExecuteForm(skZaklady, o) || wybor.IntOf("KLUCZ") <= 0)
        return;
    // Key and name are set together, since Klucz reads the key and the printed condition line
    // reads the text.
    DotZakladu->SetData(Variant(wybor.IntOf("KLUCZ")), wybor.TextOf("NAZWA"));
    UpdateFormState();
}

// Same course as WybierzZaklad, with the firm look-up and the firm field.
void TprnStanyMagazynoweTemplate::WybierzFirme()
{
    TQelOpenDataObject wybor;
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.paramObject = &wybor;
    if (!ExecuteForm(skFirmy, o) || wybor.IntOf("KLUCZ") <= 0)
        return;
    DotFirmy->SetData(Variant(wybor.IntOf("KLUCZ")), wybor.TextOf("NAZWA"));
    UpdateFormState();
}

// The clearing buttons are shown while there is something to clear, that is while the key is above
// 0; the base then tests its own actions.
void TprnStanyMagazynoweTemplate::ActionListQelTestForm()
{
    DotZakladu->SetRightButtonVisible(Klucz(DotZakladu) > 0);
    DotFirmy->SetRightButtonVisible(Klucz(DotFirmy) > 0);
    TqelReportForm::ActionListQelTestForm();
}

} // namespace qel
