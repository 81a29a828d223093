/*
 * Prints one accounting document in four variants, whose layouts are put together here as JSON
 * text. The form's constructor adds a report for each row of kRaporty, with its layout from
 * UkladPK and a start hook leading to Poczatek. Install creates the data object once and sets the
 * document to print. When a report starts, Poczatek passes the typed conditions to that object,
 * lets it prepare the data and gives the datasets to the engine. The layouts refer to datasets by
 * the names registered there, so both sides must agree.
 */
#include "pPK.h"

#include "PolecenieKsiegowania.h"
#include "QelControls.h"
#include "QelErrors.h"
#include "QelText.h"
#include "WyborDokumentu.h"
#include "dSystem.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace qel {

namespace {

struct RaportPK {
    const char* typ;
    const char* nazwa;
};
// UkladPK takes the titles by index, so the rows must keep their order. The typ code selects the
// layout and is also what Przygotuj receives.
constexpr RaportPK kRaporty[] = {
    {"PK", "Polecenie księgowania"},
    {"PKS", "Polecenie księgowania z podsumowaniem wg symbolu"},
    {"PKO", "Polecenie księgowania z podsumowaniem wg opisu"},
    {"SUM", "Podsumowanie polecenie księgowania wg kont"},
};

// The heading of every page: the owner firm, the title, the document, the
// range line and the column titles (the first column's title given).
std::string Naglowek(const std::string& tytul, const char* pierwsza)
{
    // The x positions and widths match those of the item and sum rows, so a column has to be moved
    // in all of them together. The full width of 185 is A4's 210 less the margins of 15 and 10.
    // The title enters the JSON unescaped and must hold no quote or backslash.
    return R"("pageHeader": {"height": 34, "objects": [
      {"text": "[Właściciel.NAZWA]", "x": 0, "y": 0, "width": 185, "height": 5, "font": {"bold": true}},
      {"text": ")" + tytul + R"(", "x": 0, "y": 6, "width": 185, "height": 7, "align": "center", "font": {"size": 12, "bold": true}},
      {"text": "Dokument: [WykazDokumentow.OpisDokumentu]  z dnia [Dokument.DATA_REJ|d]", "x": 0, "y": 14, "width": 185, "height": 5},
      {"text": "[Dokument.OPIS]", "x": 0, "y": 19, "width": 185, "height": 4},
      {"text": "[WarunekZakresu]", "x": 0, "y": 23, "width": 185, "height": 4},
      {"text": ")" + pierwsza + R"(", "x": 0, "y": 28, "width": 12, "height": 5, "font": {"bold": true}},
      {"text": "Konto", "x": 12, "y": 28, "width": 28, "height": 5, "font": {"bold": true}},
      {"text": "Nazwa konta / opis", "x": 40, "y": 28, "width": 75, "height": 5, "font": {"bold": true}},
      {"text": "Winien", "x": 115, "y": 28, "width": 25, "height": 5, "align": "right", "font": {"bold": true}},
      {"text": "Ma", "x": 140, "y": 28, "width": 25, "height": 5, "align": "right", "font": {"bold": true}},
      {"text": "Symbol", "x": 168, "y": 28, "width": 17, "height": 5, "font": {"bold": true}},
      {"type": "line", "x": 0, "y": 33.5, "x2": 185, "y2": 33.5}]},
    "pageFooter": {"height": 6, "objects": [
      {"text": "Strona [PAGE] z [PAGES]", "x": 0, "y": 1, "width": 185, "height": 5, "align": "center", "font": {"size": 7}}]})";
}

// An item takes two lines: its figures at 0 and the smaller description at 4, hence the band
// height of 8. The surrounding brackets come from the layout that uses it.
const char* const kWierszPozycji = R"(
      {"text": "[PozycjePK.LP]", "x": 0, "y": 0, "width": 12, "height": 4},
      {"text": "[PozycjePK.SymbolKonta]", "x": 12, "y": 0, "width": 28, "height": 4},
      {"text": "[PozycjePK.NazwaKonta]", "x": 40, "y": 0, "width": 75, "height": 4},
      {"text": "[PozycjePK.WINIEN|n2]", "x": 115, "y": 0, "width": 25, "height": 4, "align": "right"},
      {"text": "[PozycjePK.MA|n2]", "x": 140, "y": 0, "width": 25, "height": 4, "align": "right"},
      {"text": "[PozycjePK.SYMBOL]", "x": 168, "y": 0, "width": 17, "height": 4},
      {"text": "[PozycjePK.OPISPK]", "x": 40, "y": 4, "width": 75, "height": 4, "font": {"size": 7}})";

// Gives three objects, the label and the two totals, without the enclosing list. In the source,
// the bracket right before a quote closes the raw literal and is not part of the text; the one
// that closes SUM opens the next literal. For PozycjePK and WINIEN the result is
// "[SUM(PozycjePK.WINIEN)|n2]".
std::string Sumy(const char* zbior, const char* winien, const char* ma, const char* opis, double y)
{
    const std::string ys = std::to_string(y);
    return std::string(R"({"text": ")") + opis + R"(", "x": 40, "y": )" + ys +
           R"(, "width": 75, "height": 5, "align": "right", "font": {"bold": true}},
      {"text": "[SUM()" + zbior + "." + winien + R"()|n2]", "x": 115, "y": )" + ys +
           R"(, "width": 25, "height": 5, "align": "right", "font": {"bold": true}},
      {"text": "[SUM()" + zbior + "." + ma + R"()|n2]", "x": 140, "y": )" + ys +
           R"(, "width": 25, "height": 5, "align": "right", "font": {"bold": true}})";
}

// Puts the page settings and heading around the given bands. The bands follow a comma already
// written here, so pasma must neither start nor end with one.
std::string Uklad(const std::string& tytul, const char* pierwsza, const std::string& pasma)
{
    return R"({"name": ")" + tytul + R"(",
  "page": {"size": "A4", "orientation": "portrait", "margins": [15, 10, 10, 10]},
  "font": {"family": "DejaVu Sans", "size": 8},
  "variables": {"WarunekZakresu": ""},
  "bands": {
    )" + Naglowek(tytul, pierwsza) + ",\n    " + pasma + R"(
  }
})";
}

} // namespace

// Returns the layout for a type code, compared exactly as written, or an empty text for an unknown
// code. The summary band built first serves the three variants that list items.
std::string UkladPK(const std::string& typ)
{
    const std::string razem = R"("summary": {"height": 8, "objects": [
      {"type": "line", "x": 0, "y": 1, "x2": 185, "y2": 1},
      )" + Sumy("PozycjePK", "WINIEN", "MA", "Razem:", 2) + "]}";
    if (typ == "PK")
        return Uklad(kRaporty[0].nazwa, "Lp", std::string(R"(
    "masterData": {"dataset": "PozycjePK", "height": 8, "objects": [)") + kWierszPozycji + R"(]},
    )" + razem);
    // Both variants print the same item rows and differ only in the field that forms the groups.
    // That field is the group condition and also stands in the group's heading.
    if (typ == "PKS" || typ == "PKO") {
        const bool wgSymbolu = typ == "PKS";
        const std::string pole = wgSymbolu ? "[PozycjePK.SYMBOL]" : "[PozycjePK.OPISPK]";
        return Uklad(wgSymbolu ? kRaporty[1].nazwa : kRaporty[2].nazwa, "Lp", std::string(R"(
    "masterData": {"dataset": "PozycjePK", "height": 8, "objects": [)") + kWierszPozycji + R"(],
      "groups": [{"condition": ")" + pole + R"(",
        "header": {"height": 6, "objects": [
          {"text": ")" + (wgSymbolu ? std::string("Symbol: ") : std::string("Opis: ")) + pole +
                         R"(", "x": 0, "y": 1, "width": 185, "height": 5, "font": {"bold": true}}]},
        "footer": {"height": 6, "objects": [
          )" + Sumy("PozycjePK", "WINIEN", "MA", "Razem grupa:", 0) + R"(]}}]},
    )" + razem);
    }
    // This variant reads the Sumy dataset, with its own field names Winien and Ma, so it needs a
    // summary band of its own. Its rows have no number, hence the empty first column title.
    if (typ == "SUM")
        return Uklad(kRaporty[3].nazwa, "", R"(
    "masterData": {"dataset": "Sumy", "height": 5, "objects": [
      {"text": "[Sumy.SymbolKonta]", "x": 12, "y": 0, "width": 28, "height": 4},
      {"text": "[Sumy.NazwaKonta]", "x": 40, "y": 0, "width": 75, "height": 4},
      {"text": "[Sumy.Winien|n2]", "x": 115, "y": 0, "width": 25, "height": 4, "align": "right"},
      {"text": "[Sumy.Ma|n2]", "x": 140, "y": 0, "width": 25, "height": 4, "align": "right"}],
      "groups": [{"condition": "[Sumy.Fragment]",
        "header": {"height": 6, "objects": [
          {"text": "[Sumy.Fragment]", "x": 0, "y": 1, "width": 185, "height": 5, "font": {"bold": true}}]},
        "footer": {"height": 6, "objects": [
          )" + Sumy("Sumy", "Winien", "Ma", "Razem [Sumy.Fragment]:", 0) + R"(]}}]},
    "summary": {"height": 8, "objects": [
      {"type": "line", "x": 0, "y": 1, "x2": 185, "y2": 1},
      )" + Sumy("Sumy", "Winien", "Ma", "Razem:", 2) + "]}");
    return {};
}

TprnPK::TprnPK(QWidget* parent) : TqelReportForm(parent)
{
    setObjectName("prnPK");
    setWindowTitle(QStringLiteral("Drukowanie polecenia księgowania"));
    DefinitionType = "PK";
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "RAPORTYFIN");
    p.WriteAsString("USERRIGHTS", "PRAWO", "PK");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "R");
    p.WriteAsString("USERRIGHTS", "DOMYSLNIE", "SEEK");

    tsWarunki_ = new QWidget(this);
    tsWarunki_->setObjectName("tsWarunki");
    tsWarunki_->setWindowTitle(QStringLiteral("Warunki ogólne"));
    auto* uklad = new QFormLayout(tsWarunki_);
    Zakres = new TQelComboBox(tsWarunki_);
    Zakres->setObjectName("Zakres");
    // The keys "0" to "2" are the numbers Poczatek passes on as the range, and each one is also
    // the index of its text in kZakresyKontPK.
    std::vector<std::string> zakresy;
    for (int i = 0; i < 3; ++i)
        zakresy.push_back(std::to_string(i) + "=" + kZakresyKontPK[i]);
    Zakres->SetLocalDictionary(zakresy);
    Zakres->SetInit("0");
    Zakres->SetValue("0");
    Szablon = new QLineEdit(tsWarunki_);
    Szablon->setObjectName("Szablon");
    Szablon->setToolTip(QStringLiteral("Szablony oddzielamy średnikiem"));
    SzablonSum = new QLineEdit(tsWarunki_);
    SzablonSum->setObjectName("SzablonSum");
    SzablonSum->setToolTip(
        QStringLiteral("Znak '?' wskazuje pozycję konta do podsumowania, pozostałe znaki są nieistotne"));
    lSzablonSum_ = new QLabel(QStringLiteral("Szablon sum"), tsWarunki_);
    lSzablonSum_->setBuddy(SzablonSum);
    uklad->addRow(new QLabel(QStringLiteral("Zakres kont"), tsWarunki_), Zakres);
    uklad->addRow(new QLabel(QStringLiteral("Szablon"), tsWarunki_), Szablon);
    uklad->addRow(lSzablonSum_, SzablonSum);
    tsWarunki_->hide();

    for (const RaportPK& r : kRaporty) {
        auto report = std::make_unique<TQelReport>();
        report->ReportType = r.typ;
        report->Caption = r.nazwa;
        report->Report = UkladPK(r.typ);
        // The four reports share this one page of conditions, so what is typed for one is still
        // there for the next.
        report->ConditionTab = tsWarunki_;
        report->StandardVisible = true;
        // The hook holds its own copy of the code, since it runs long after this loop has ended.
        const std::string typ = r.typ;
        report->OnBegin = [this, typ](TQelReport&) { Poczatek(typ); };
        AddReport(std::move(report));
    }
}

// Defined here because a unique_ptr can delete its object only where the type is complete, as the
// include above makes TPolecenieKsiegowania.
TprnPK::~TprnPK() = default;

// The data object is made only before the first installation and needs both the caller's document
// module and a database connection; lacking either, it throws. The document number is read from
// the fourth argument on each call, so a form that is opened again prints the new document.
void TprnPK::Install()
{
    if (!Installed()) {
        auto* obiekt = dynamic_cast<TObiektDokumentowKsiegowych*>(ParamObject());
        if (!obiekt)
            throw Error("Brak modułu dokumentów księgowych");
        TdmSystem* system = dmSystem();
        if (!system)
            throw Error("Brak połączenia z bazą danych");
        dane_ = std::make_unique<TPolecenieKsiegowania>(*system);
        dane_->UstawObiektyModulu(obiekt->Modul);
    }
    TqelReportForm::Install();
    dane_->Dokument = ArgsAsInteger(3);
}

// The conditions must reach the data object before Przygotuj, which works on what it then holds.
// WarunekZakresu is made from the same two values, so the printed range line agrees with the data.
// A start before Install ends in an error.
void TprnPK::Poczatek(const std::string& typ)
{
    if (!dane_)
        throw Error("Brak modułu dokumentów księgowych");
    EnsureOwnerFirmFields(OwnerDataSet(), {"NAZWA"});
    dane_->Zakres = static_cast<int>(Zakres->GetIValue());
    dane_->Szablon = Trim(Szablon->text().toStdString());
    dane_->SzablonSum = Trim(SzablonSum->text().toStdString());
    WarunekZakresu = WarunekZakresuPK(dane_->Zakres, dane_->Szablon);
    dane_->Przygotuj(typ);
    TdmDokumentyKsiegowe& m = dane_->Modul();
    TQelReportEngine& e = Engine();
    e.AddDataSet("Dokument", &m.DokumentyKsiegowe);
    e.AddDataSet("PozycjePK", &m.PozDokumentowKsiegowych);
    e.AddDataSet("WykazDokumentow", &m.WykazDokumentow);
    // Registered for each type, although only the SUM layout refers to it.
    e.AddDataSet("Sumy", &dane_->Sumy);
}

// "Szablon sum" belongs to the sums only (an unknown type counts as "???").
void TprnPK::Stany()
{
    std::string typ = GetReportType();
    if (typ.empty())
        typ = "???";
    const bool sumy = typ == "SUM";
    lSzablonSum_->setVisible(sumy);
    SzablonSum->setVisible(sumy);
}

// Sets the visibility first, so the conditions already suit the chosen report when the base class
// shows it.
void TprnPK::ShowSelectedReport()
{
    Stany();
    TqelReportForm::ShowSelectedReport();
}

// Repeats the same adjustment whenever the action list tests the form, so the sum template follows
// a change of report.
void TprnPK::ActionListQelTestForm()
{
    Stany();
    TqelReportForm::ActionListQelTestForm();
}

} // namespace qel
