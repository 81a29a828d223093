/*
 * Builds and fills the printout of one consent document. The page is a JSON layout put together
 * from strings, and its placeholders name datasets and fields. The constructor creates the
 * in-memory dataset DokZgody and a report that starts with Poczatek. Install refuses to open the
 * window without the lent consents module, and Poczatek copies the module's document into a single
 * row at each start. It then registers the datasets under the names the placeholders use, so a
 * name changed in one place has to change in the other.
 */
#include "prnZgodyPacjenta.h"

#include "QelErrors.h"
#include "QelOpenData.h"
#include "dE_zgody.h"

namespace qel::p1 {

namespace {

// One block of the document: its heading in bold, the text below it.
std::string Blok(const char* naglowek, const char* pole, int y, int wysokosc)
{
    // The heading takes 5 units at y and the text starts at y + 6, so a block ends at y + 6 +
    // wysokosc: Blok(..., 56, 10) ends at 72. The arguments go into the JSON unescaped, so they
    // must hold no quotation mark or backslash. The text ends with a comma, so another object has
    // to follow it.
    return std::string(R"(
       {"type": "text", "text": ")") + naglowek + R"(", "y": )" + std::to_string(y) +
           R"(, "width": 180, "height": 5, "font": {"bold": true}, "wrap": true},
       {"type": "text", "text": "[DokZgody.)" + pole + R"(]", "y": )" + std::to_string(y + 6) +
           R"(, "width": 180, "height": )" + std::to_string(wysokosc) + R"(, "wrap": true},)";
}

// The lines of a statement's signatures.
std::string Podpisy(int y, const char* lewy, const char* prawy)
{
    // The date line fills the left half (0 to 90) and the signature line the right one (95 to
    // 180), with the small captions 5 units lower. The group ends at y + 9, and its closing comma
    // again calls for a further object.
    return std::string(R"(
       {"type": "text", "text": "Data ........................  godz. ..........", "y": )") + std::to_string(y) +
           R"(, "width": 90, "height": 5},
       {"type": "text", "text": "...............................................", "x": 95, "y": )" +
           std::to_string(y) + R"(, "width": 85, "height": 5, "align": "center"},
       {"type": "text", "text": ")" + lewy + R"(", "y": )" + std::to_string(y + 5) +
           R"(, "width": 90, "height": 4, "font": {"size": 7}},
       {"type": "text", "text": ")" + prawy + R"(", "x": 95, "y": )" + std::to_string(y + 5) +
           R"(, "width": 85, "height": 4, "font": {"size": 7}, "align": "center"},)";
}

// Returns the complete report definition. The positions are absolute within one band, so making a
// block taller means moving everything below it and checking the band's height.
std::string Uklad()
{
    std::string o = R"(
       {"type": "text", "text": "[Właściciel.NAZWA]", "width": 180, "height": 5},
       {"type": "text", "text": "[Właściciel.ADRES]", "y": 5, "width": 180, "height": 5},
       {"type": "text", "text": "tel.: [Właściciel.ADRTELEFON]", "y": 10, "width": 180, "height": 5},
       {"type": "text", "text": "DOKUMENT ZGODY NA WYKONANIE ŚWIADCZENIA MEDYCZNEGO", "y": 18, "width": 180,
        "height": 7, "align": "center", "font": {"size": 12, "bold": true}},
       {"type": "text", "text": "Status : [WykazZgod.STATUS]", "y": 27, "width": 90, "height": 5},
       {"type": "text", "text": "Typ oświadczenia : [DokZgody.OswTyp]", "x": 90, "y": 27, "width": 90, "height": 5},
       {"type": "text", "text": "Nazwisko i imię : [Pacjenci.NAZWISKO] [Pacjenci.IMIE]", "y": 34, "width": 180, "height": 5},
       {"type": "text", "text": "Adres : [Pacjenci.ADRMIEJSCOWOSC] [Pacjenci.ADRULICA] [Pacjenci.ADRDOM]", "y": 39,
        "width": 180, "height": 5},
       {"type": "text", "text": "Pesel : [Pacjenci.PESEL]", "y": 44, "width": 90, "height": 5},
       {"type": "text", "text": "Płeć : [Pacjenci.PLEC]", "x": 90, "y": 44, "width": 90, "height": 5},
       {"type": "text", "text": "Opiekun prawny : [Opiekun.NAZWISKO] [Opiekun.IMIE]", "y": 49, "width": 180, "height": 5},)";
    // Each block starts just below the end of the one before: this one ends at 56 + 6 + 10 = 72
    // and the next starts at 73, which ends at 73 + 6 + 14 = 93, before 94.
    o += Blok("Rozpoznanie", "PacRozpoznanie", 56, 10);
    o += Blok("ZGODA ŚWIADOMA NA WYKONANIE", "PacOpisZabiegu", 73, 14);
    o += Blok("Oświadczenie pacjenta jego przedstawiciela ustawowego lub opiekuna prawnego", "PacTrescZgody", 94, 14);
    o += Blok("Świadomie bez zastrzeżeń wyrażam zgodę na proponowaną procedurę medyczną", "OswTresc1", 115, 10);
    o += Podpisy(133, "podpis pacjenta lub opiekuna", "pieczątka i podpis lekarza");
    o += Blok("Nie zgadzam się na proponowaną procedurę medyczną /  wycofuję wcześniej wyrażoną zgodę", "OswTresc2",
              145, 10);
    o += Podpisy(163, "podpis pacjenta lub opiekuna", "pieczątka i podpis lekarza");
    o += Blok("Oświadczenie pacjenta/ki o możliwości wystąpienia bólu oraz sposobach jego uśmierzania", "OswTresc3",
              175, 10);
    o += Podpisy(193, "podpis lekarza informującego", "podpis pacjenta");
    // The last piece has no closing comma, because the array of objects ends right after it. Its
    // lowest object ends at 245 + 4 = 249, within the band's height of 252.
    o += R"(
       {"type": "text", "text": "Uwagi pacjenta:", "y": 205, "width": 180, "height": 5, "font": {"bold": true}},
       {"type": "line", "x": 0, "y": 217, "x2": 180, "y2": 217},
       {"type": "line", "x": 0, "y": 225, "x2": 180, "y2": 225},
       {"type": "line", "x": 0, "y": 233, "x2": 180, "y2": 233},
       {"type": "text", "text": "...............................................", "x": 95, "y": 240, "width": 85,
        "height": 5, "align": "center"},
       {"type": "text", "text": "Czytelny podpis pacjenta w przypadku wystąpienia uwag", "x": 95, "y": 245,
        "width": 85, "height": 4, "font": {"size": 7}, "align": "center"})";
    // The band is tied to DokZgody and is printed for its rows, so the single row left by Poczatek
    // gives one copy of the document.
    return R"({"name": "Dokument zgody na świadczenie medyczne",
  "page": {"size": "A4", "margins": [15, 10, 10, 10]},
  "bands": {
    "masterData": {"dataset": "DokZgody", "height": 252, "objects": [)" +
           o + R"(]}
  }})";
}

} // namespace

TprnZgodyPacjenta::TprnZgodyPacjenta(QWidget* parent) : TqelReportForm(parent)
{
    setObjectName("prnZgodyPacjenta");
    setWindowTitle(QStringLiteral("Zgody pacjenta"));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "MEDYCYNA");
    p.WriteAsString("USERRIGHTS", "PRAWO", "PRNZGODYPAC");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "R");
    p.WriteAsString("USERRIGHTS", "DOMYSLNIE", "SEEK");

    // The name and the fields must match the "[DokZgody...]" placeholders and the list in
    // Poczatek, which looks the fields up by name. They are added before CreateDataSet, which
    // builds the dataset from them.
    DokZgody.Name = "DokZgody";
    for (const char* pole : {"Tytul", "PracDane", "PacRozpoznanie", "PacOpisZabiegu", "PacTrescZgody", "OswTyp",
                             "OswTresc1", "OswTresc2", "OswTresc3"})
        DokZgody.AddField(pole, TFieldType::ftMemo);
    DokZgody.AddField("PacDataZabiegu", TFieldType::ftDateTime);
    DokZgody.CreateDataSet();

    auto report = std::make_unique<TQelReport>();
    report->ReportType = "SWM";
    report->Caption = "Dokument zgody na świadczenie medyczne";
    report->Report = Uklad();
    report->StandardVisible = false;
    report->SqlVisible = false;
    // DokZgody is still empty here. The row is written only when the report starts, so the
    // printout follows the module's document at that moment and not the one present when the
    // window was built.
    report->MainDataSet = &DokZgody;
    report->OnBegin = [this](TQelReport&) { Poczatek(); };
    AddReport(std::move(report));
}

TprnZgodyPacjenta::~TprnZgodyPacjenta() = default;

// Looks the module up anew at each call and keeps no pointer to it. The result is null without a
// parameter object or without a module under this name; both callers turn that into an error.
TdmE_zgody* TprnZgodyPacjenta::Modul() const
{
    TQelOpenDataObject* o = ParamObject();
    auto* m = o ? o->GetQelObjectAs<ModulNazwany<TdmE_zgody>>("dmE_zgody") : nullptr;
    return m ? m->modul : nullptr;
}

void TprnZgodyPacjenta::Install()
{
    // The check comes before the inherited Install, so a missing module stops the window before
    // any of that work. Once installed, a repeated call skips the check.
    if (!Installed() && !Modul())
        throw Error("Brak dokumentu zgody");
    TqelReportForm::Install();
    // A report that is already selected is kept; "SWM" is only the default.
    if (!CurrentReport())
        SelectReport("SWM");
}

void TprnZgodyPacjenta::Poczatek()
{
    TdmE_zgody* m = Modul();
    if (!m)
        throw Error("Brak dokumentu zgody");
    const WyslanyDokZgody& w = m->WyslanyDokZgody_;
    // Emptying first keeps a second start of the same report from adding a second row and printing
    // the document twice.
    DokZgody.EmptyDataSet();
    DokZgody.Append();
    const std::pair<const char*, const std::string*> pola[] = {
        {"Tytul", &w.Tytul},         {"PracDane", &w.PracDane},       {"PacRozpoznanie", &w.PacRozpoznanie},
        {"PacOpisZabiegu", &w.PacOpisZabiegu}, {"PacTrescZgody", &w.PacTrescZgody}, {"OswTyp", &w.OswTyp},
        {"OswTresc1", &w.OswTresc1}, {"OswTresc2", &w.OswTresc2},     {"OswTresc3", &w.OswTresc3}};
    for (const auto& [nazwa, wartosc] : pola)
        DokZgody.FieldByName(nazwa).SetAsString(*wartosc);
    // A date of zero means no date: the field of the fresh row is then left unset instead of
    // printing the zero day of the calendar.
    if (w.PacDataZabiegu > 0)
        DokZgody.FieldByName("PacDataZabiegu").SetAsDateTime(w.PacDataZabiegu);
    DokZgody.Post();
    Engine().AddDataSet("DokZgody", &DokZgody);
    // The layout knows the module's history as "WykazZgod" and takes the status from it, while the
    // texts come from the copied row.
    Engine().AddDataSet("WykazZgod", &m->Zgody);
    // The patient's and the guardian's datasets may be null, and each is registered only when
    // present.
    if (m->dmPacjenci.Pacjenci)
        Engine().AddDataSet("Pacjenci", m->dmPacjenci.Pacjenci);
    if (m->dmOpiekun.Pacjenci)
        Engine().AddDataSet("Opiekun", m->dmOpiekun.Pacjenci);
}

} // namespace qel::p1
