/*
 * Prints statements of sales and purchases: a list of documents, a list of performed medical
 * procedures and stays, and a summary of each by up to three levels. The layouts are built in code
 * as JSON text, and the field and variable names in them must match what the methods that begin
 * the reports supply. Each report start copies its condition page into an open-data object and
 * opens the source dataset; the summaries then group it into a second dataset, which is the one
 * printed. The two document reports share one page and the two product reports another. A click on
 * a document in the preview goes back to the opener through a callback.
 */
#include "prnSprzedazZakupy.h"

#include "QelControls.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelPostepOkna.h"
#include "RegisterForms.h"
#include "SlownikiFinansowe.h"
#include "sFirmy.h"
#include "sPacjenci.h"
#include "QelProgram.h"
#include "QelText.h"
#include "dRozliczaniePacjenta.h"
#include "dSprzedazZakupy.h"
#include "dSystem.h"
#include "oFinanse.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace qel {

namespace {

using json = nlohmann::ordered_json;

// One text object of a layout. The full width used is 190, which is A4's 210 mm less two margins
// of 10, so positions are in millimetres from the left margin. Bold, alignment and format are
// written just when given, which leaves the rest to the defaults of the layout. The text may hold
// expressions in square brackets.
json T(double x, double y, double w, const std::string& tekst, bool gruby = false, const char* wyr = nullptr,
       const char* format = nullptr)
{
    json o = {{"type", "text"}, {"text", tekst}, {"x", x}, {"y", y}, {"width", w}, {"height", 4}};
    if (gruby)
        o["font"] = {{"bold", true}};
    if (wyr)
        o["align"] = wyr;
    if (format)
        o["format"] = format;
    return o;
}

// A number column: right-aligned with format n2. Its right edge is x + w, so K(170, 1, 20) ends at
// 190, the edge of the print area.
json K(double x, double y, double w, const std::string& tekst, bool gruby = false)
{
    return T(x, y, w, tekst, gruby, "right", "n2");
}

// The page header shared by the four layouts. The last line starts at 17 and is 4 high, so it ends
// at 21, within the height of 22. A layout using it must declare the variables WarunekOkresu and
// WarunekZakresu.
json Naglowek(const std::string& tytul)
{
    return {{"height", 22},
            {"objects",
             {T(0, 0, 190, "[Właściciel.NAZWA1] [Właściciel.NAZWA2] [Właściciel.NAZWA3]", true),
              T(0, 4, 190, "[Właściciel.ADRES]"), T(0, 9, 190, tytul, true, "center"),
              T(0, 13, 190, "[WarunekOkresu]", false, "center"), T(0, 17, 190, "[WarunekZakresu]", false, "center")}}};
}

json Strona()
{
    return {{"size", "A4"}, {"orientation", "portrait"}, {"margins", {10, 10, 10, 10}}};
}

json Stopka()
{
    return {{"height", 5}, {"objects", {T(0, 0, 190, "[WarunekProgramIAutor]   Strona [PAGE]", false, "right")}}};
}

// Layout of the document list. The dataset has one row per document line, and a group on KLUCZ
// turns the rows into documents: the group header prints the document, the rows its lines, the
// footer its sums. This needs the rows of a document to follow one another.
std::string UkladWDK()
{
    // The identity of a document as five values joined by semicolons. It comes back as the tag of
    // a click in the preview, where CzytajZnacznikDokumentu takes it apart, so the order of the
    // values has to agree with that function.
    const std::string znacznik = "[WykazDokumentow.KLUCZ];[WykazDokumentow.DEFINICJA];[WykazDokumentow.TYP];"
                                 "[WykazDokumentow.ROK];[WykazDokumentow.MIESIAC]";
    json dok = json::array();
    dok.push_back(T(0, 1, 50, "[LpDok]. [WykazDokumentow.OpisDokumentu]", true));
    dok.push_back(T(50, 1, 22, "[WykazDokumentow.DATA_REJ|dd-mm-yyyy]"));
    dok.push_back(T(72, 1, 58, "[WykazDokumentow.OpisKontrahenta]"));
    dok.push_back(K(130, 1, 20, "[WykazDokumentow.NETTO]"));
    dok.push_back(K(150, 1, 20, "[WykazDokumentow.VAT]"));
    dok.push_back(K(170, 1, 20, "[WykazDokumentow.RAZEM]", true));
    // Every object of the document header carries the marker, so a click on any of its texts leads
    // to the document.
    for (auto& o : dok)
        o["tag"] = znacznik;
    // Net, VAT and gross stand at 130, 150 and 170 in the header, the lines, the document sums and
    // the grand total; move them in all four together.
    json linia = {T(8, 0, 8, "[WykazDokumentow.LP]"),        T(16, 0, 74, "[WykazDokumentow.OPIS_1]"),
                  K(90, 0, 14, "[WykazDokumentow.ILOSC]"),   T(105, 0, 10, "[WykazDokumentow.JM]"),
                  K(115, 0, 15, "[WykazDokumentow.CENA]"),   K(130, 0, 20, "[WykazDokumentow.SP_netto]"),
                  K(150, 0, 20, "[WykazDokumentow.SP_vat]"), K(170, 0, 20, "[WykazDokumentow.SP_brutto]")};
    json sumaDok = {K(130, 0, 20, "[DokNetto]"), K(150, 0, 20, "[DokVat]"), K(170, 0, 20, "[DokBrutto]")};
    json razem = {T(90, 1, 40, "Razem :", true), K(130, 1, 20, "[RazemNetto]", true),
                  K(150, 1, 20, "[RazemVat]", true), K(170, 1, 20, "[RazemBrutto]", true)};
    // In nlohmann's braced lists, a list made up of pairs that begin with a string becomes an
    // object and other lists become arrays. The extra braces around the single group keep "groups"
    // an array with one element. PokazPozycje in printWhen is set for each row by the hook in
    // PoczatekWykazu.
    json u = {{"name", "Wykaz dokumentów"},
              {"page", Strona()},
              {"font", {{"family", "DejaVu Sans"}, {"size", 7}}},
              {"datasets", {"WykazDokumentow", "Właściciel"}},
              {"variables",
               {{"LpDok", 0},
                {"PokazPozycje", 0},
                {"DokNetto", 0},
                {"DokVat", 0},
                {"DokBrutto", 0},
                {"RazemNetto", 0},
                {"RazemVat", 0},
                {"RazemBrutto", 0},
                {"WarunekOkresu", ""}, {"WarunekZakresu", ""}, {"WarunekProgramIAutor", ""}}},
              {"bands",
               {{"pageHeader", Naglowek("Wykaz dokumentów")},
                {"masterData",
                 {{"dataset", "WykazDokumentow"},
                  {"height", 4},
                  {"printWhen", "[PokazPozycje] = 1"},
                  {"objects", linia},
                  {"groups",
                   {{{"condition", "[WykazDokumentow.KLUCZ]"},
                     {"header", {{"height", 6}, {"objects", dok}}},
                     {"footer", {{"height", 5}, {"objects", sumaDok}}}}}}}},
                {"summary", {{"height", 6}, {"objects", razem}}},
                {"pageFooter", Stopka()}}}};
    return u.dump();
}

// Layout of the document summary. Each row of SumyDokumentow is one combination of levels: level 3
// is printed as the row, levels 1 and 2 as nested groups with their own totals.
std::string UkladSDK()
{
    json wiersz = {T(10, 0, 100, "[SumyDokumentow.Poziom3]"), K(110, 0, 18, "[SumyDokumentow.IloscPozycji]"),
                   K(130, 0, 20, "[SumyDokumentow.SP_netto]"), K(150, 0, 20, "[SumyDokumentow.SP_vat]"),
                   K(170, 0, 20, "[SumyDokumentow.SP_brutto]")};
    // The same SUM expression serves the group footers and the grand total; the band it stands in
    // decides which rows it covers.
    auto suma = [](double x, const char* pole, bool gruby) {
        return K(x, 0.5, 20, std::string("[SUM(SumyDokumentow.") + pole + ")]", gruby);
    };
    // Builds the group of level 1 or 2, the second indented by 4. hideWhenEmpty names the heading
    // variable, which PoczatekSum leaves empty for a level that was not chosen, so that an unused
    // level does not print.
    auto grupa = [&](int i) {
        const std::string n = std::to_string(i);
        return json{{"condition", "[SumyDokumentow.Poziom" + n + "]"},
                    {"hideWhenEmpty", "Naglowek" + n},
                    {"header",
                     {{"height", 5}, {"objects", {T(i == 1 ? 0 : 4, 0.5, 186, "[Naglowek" + n + "] : [SumyDokumentow.Poziom" + n + "]", true)}}}},
                    {"footer",
                     {{"height", 5},
                      {"objects",
                       {T(60, 0.5, 50, "Razem :", true), suma(110, "IloscPozycji", true), suma(130, "SP_netto", true),
                        suma(150, "SP_vat", true), suma(170, "SP_brutto", true)}}}}};
    };
    json kolumny = {T(10, 0, 100, "[Naglowek3]", true), T(110, 0, 18, "Pozycji", true, "right"),
                    T(130, 0, 20, "Netto", true, "right"), T(150, 0, 20, "VAT", true, "right"),
                    T(170, 0, 20, "Brutto", true, "right")};
    // The column titles are added to the shared page header at 22, just below its own lines, and
    // the height grows from 22 to 27 to make room for them. That way they repeat on each page.
    json glowa = Naglowek("Podsumowanie dokumentów");
    glowa["height"] = 27;
    for (auto& o : kolumny) {
        o["y"] = 22;
        glowa["objects"].push_back(o);
    }
    json razem = {T(60, 1, 50, "Ogółem :", true), suma(110, "IloscPozycji", true), suma(130, "SP_netto", true),
                  suma(150, "SP_vat", true), suma(170, "SP_brutto", true),
                  T(0, 6, 190, "Ilość : [SUM(SumyDokumentow.SP_ilosc)|n2]", false, "right")};
    json u = {{"name", "Podsumowanie dokumentów"},
              {"page", Strona()},
              {"font", {{"family", "DejaVu Sans"}, {"size", 7}}},
              {"datasets", {"SumyDokumentow", "Właściciel"}},
              {"variables",
               {{"Naglowek1", ""},
                {"Naglowek2", ""},
                {"Naglowek3", ""},
                {"WarunekOkresu", ""},
                {"WarunekZakresu", ""},
                {"WarunekProgramIAutor", ""}}},
              {"bands",
               {{"pageHeader", glowa},
                {"masterData",
                 {{"dataset", "SumyDokumentow"}, {"height", 4}, {"objects", wiersz}, {"groups", {grupa(1), grupa(2)}}}},
                {"summary", {{"height", 11}, {"objects", razem}}},
                {"pageFooter", Stopka()}}}};
    return u.dump();
}

// A plain list without groups, one row for each performed item. The total covers the value column
// but not the price, since adding up unit prices has no meaning.
std::string UkladPRM()
{
    json wiersz = {T(0, 0, 20, "[WykonaniaProdMed.DATA|dd-mm-yyyy]"), T(20, 0, 70, "[WykonaniaProdMed.OpisCeny]"),
                   T(90, 0, 15, "[WykonaniaProdMed.PAKIET]"), T(105, 0, 30, "[WykonaniaProdMed.OpisFaktury]"),
                   K(135, 0, 18, "[WykonaniaProdMed.Cena]"), K(153, 0, 18, "[WykonaniaProdMed.Wartosc]"),
                   T(172, 0, 18, "[WykonaniaProdMed.DATA_R|dd-mm-yyyy]")};
    json razem = {T(90, 1, 40, "Razem :", true), K(153, 1, 18, "[SUM(WykonaniaProdMed.Wartosc)]", true)};
    json u = {{"name", "Wykaz wykonanych procedur i pobytów medycznych"},
              {"page", Strona()},
              {"font", {{"family", "DejaVu Sans"}, {"size", 7}}},
              {"datasets", {"WykonaniaProdMed", "Właściciel"}},
              {"variables", {{"WarunekOkresu", ""}, {"WarunekZakresu", ""}, {"WarunekProgramIAutor", ""}}},
              {"bands",
               {{"pageHeader", Naglowek("Wykaz wykonanych procedur i pobytów medycznych")},
                {"masterData", {{"dataset", "WykonaniaProdMed"}, {"height", 4}, {"objects", wiersz}}},
                {"summary", {{"height", 6}, {"objects", razem}}},
                {"pageFooter", Stopka()}}}};
    return u.dump();
}

// The same arrangement as UkladSDK, with quantity and value in place of the four sums and without
// column titles. The field names keep the spelling of the dataset, "ilosc" with a small letter and
// "Wartosc" with a capital one.
std::string UkladSPM()
{
    json wiersz = {T(10, 0, 120, "[SumyProdMed.Poziom3]"), K(130, 0, 20, "[SumyProdMed.ilosc]"),
                   K(160, 0, 30, "[SumyProdMed.Wartosc]")};
    auto grupa = [&](int i) {
        const std::string n = std::to_string(i);
        return json{{"condition", "[SumyProdMed.Poziom" + n + "]"},
                    {"hideWhenEmpty", "Naglowek" + n},
                    {"header",
                     {{"height", 5},
                      {"objects", {T(i == 1 ? 0 : 4, 0.5, 186, "[Naglowek" + n + "] : [SumyProdMed.Poziom" + n + "]", true)}}}},
                    {"footer",
                     {{"height", 5},
                      {"objects",
                       {T(60, 0.5, 50, "Razem :", true), K(130, 0.5, 20, "[SUM(SumyProdMed.ilosc)]", true),
                        K(160, 0.5, 30, "[SUM(SumyProdMed.Wartosc)]", true)}}}}};
    };
    json razem = {T(60, 1, 50, "Ogółem :", true), K(130, 1, 20, "[SUM(SumyProdMed.ilosc)]", true),
                  K(160, 1, 30, "[SUM(SumyProdMed.Wartosc)]", true)};
    json u = {{"name", "Podsumowanie wykonanych procedur i pobytów medycznych"},
              {"page", Strona()},
              {"font", {{"family", "DejaVu Sans"}, {"size", 7}}},
              {"datasets", {"SumyProdMed", "Właściciel"}},
              {"variables",
               {{"Naglowek1", ""},
                {"Naglowek2", ""},
                {"Naglowek3", ""},
                {"WarunekOkresu", ""},
                {"WarunekZakresu", ""},
                {"WarunekProgramIAutor", ""}}},
              {"bands",
               {{"pageHeader", Naglowek("Podsumowanie wykonanych procedur i pobytów medycznych")},
                {"masterData",
                 {{"dataset", "SumyProdMed"}, {"height", 4}, {"objects", wiersz}, {"groups", {grupa(1), grupa(2)}}}},
                {"summary", {{"height", 6}, {"objects", razem}}},
                {"pageFooter", Stopka()}}}};
    return u.dump();
}

// Holds the running sums of one document, and in PoczatekWykazu those of the whole list as well.
// The amounts stay unrounded here; rounding to two places happens when they are handed to the
// report.
struct SumyDokumentuWykazu {
    double Netto = 0, Vat = 0, Brutto = 0;
};

// The three level combos "Poziom1".."Poziom3" (names prefixed) with the
// levels and an empty first choice; the third starts as given.
void ComboPoziomow(QWidget* strona, QFormLayout* f, const std::vector<PoziomSumowania>& poziomy,
                   const std::string& przedrostek, const std::array<TQelComboBox**, 3>& combo, const char* trzeci)
{
    std::vector<std::string> linie = {"="};
    for (const PoziomSumowania& p : poziomy)
        linie.push_back(p.Klucz + "=" + p.Opis);
    const char* etykiety[] = {"Nagłówek główny", "Nagłówek dodatkowy", "Dane podstawowe"};
    for (int i = 0; i < 3; ++i) {
        auto* c = new TQelComboBox(strona);
        // The prefix keeps the names on the two pages apart: "Poziom1" on the documents page,
        // "SPPoziom1" on the products page.
        c->setObjectName(QString::fromStdString(przedrostek + "Poziom" + std::to_string(i + 1)));
        c->SetLocalDictionary(linie);
        f->addRow(QString::fromUtf8(etykiety[i]), c);
        *combo[static_cast<std::size_t>(i)] = c;
    }
    (*combo[2])->SetValue(trzeci);
}

// A look-up edit's choice; its clear button shows only with a key.
void Ustaw(TQelButtonedEdit& e, std::int64_t klucz, const std::string& tekst)
{
    // A key of 0 or below is stored as a null value with no text. Klucz turns that null back into
    // 0, so no choice reads as 0 throughout the conditions.
    e.SetData(klucz > 0 ? Variant(klucz) : Variant(), klucz > 0 ? tekst : std::string());
    e.SetRightButtonVisible(klucz > 0);
}

// A look-up edit: the left button chooses, the right one clears.
TQelButtonedEdit* Wybor(QWidget* rodzic, const char* nazwa)
{
    auto* e = new TQelButtonedEdit(rodzic);
    e->setObjectName(nazwa);
    // Clearing goes through Ustaw, which also hides the clear button again.
    e->OnRightButtonClick = [](TQelButtonedEdit& x) { Ustaw(x, 0, {}); };
    e->SetRightButtonVisible(false);
    return e;
}

// A dictionary text of "key=name" lines as combo lines with an empty first
// choice.
std::vector<std::string> LinieSlownika(const std::string& slownik)
{
    std::vector<std::string> linie = {"="};
    // Blank pieces are left out, because each would look like another empty choice next to the one
    // added above.
    for (const std::string& l : SplitString(slownik, "\r\n"))
        if (!Trim(l).empty())
            linie.push_back(l);
    return linie;
}

// Text that is not a number gives 0. The empty first choice of a combo therefore means 0, that is,
// no condition.
std::int64_t Whole(const std::string& s)
{
    return StrToIntDef(Trim(s), 0);
}

std::int64_t Klucz(const TQelButtonedEdit* e)
{
    const Variant& k = e->KeyValue();
    return k.IsNull() ? 0 : k.AsInteger();
}

// The position in this list is the value used in the code and in the query: 0 enables the choice
// of receipts, 2 switches the price list conditions off. Changing the order changes the meaning of
// the conditions.
const std::vector<std::string> kRodzaje = {"Faktury", "Zakupy", "Rejestry ogólne"};
// Position 0 means no restriction and is left out of the printed range description; the position
// itself is passed to the query.
const std::vector<std::string> kParagony = {"Wszystko", "Paragony", "Bez paragonów"};

int Rok(TDateTime d)
{
    int r = 0, m = 0, dd = 0;
    DecodeDate(d, r, m, dd);
    return r;
}

} // namespace

// Builds two condition pages and four reports. The data modules are made before the reports are
// added, because a report keeps the address of its dataset, and a missing connection stops the
// constructor before that.
TprnSprzedazZakupy::TprnSprzedazZakupy(QWidget* parent) : TqelReportForm(parent)
{
    setObjectName("prnSprzedazZakupy");
    setWindowTitle(QStringLiteral("Zestawienia sprzedaży i zakupów"));
    DefinitionType = "SPRZEDAZZAKUPY";
    auto& p = ActionList()->Params();
    p.WriteAsString("INFORMACJA", "KOD", "ZSZ");
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "RAPORTYFIN");
    p.WriteAsString("USERRIGHTS", "PRAWO", "ZESTFAKTZAK");
    p.WriteAsString("USERRIGHTS", "DOMYSLNIE", "SEEK");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "R");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "");
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    KontekstSprzedazy k;
    TQelProgram* program = TQelProgram::Current();
    k.DateFormat = program ? program->DisplayDateFormat() : std::string("dd.mm.yyyy");
    if (program)
        k.Parametry = &program->ProgramParams();
    sprzedaz_ = std::make_unique<TdmSprzedazZakupy>(*system, k);
    sprzedaz_->WykazDokumentow.GetQelDataSetCustomState().WriteAsBoolean("CALCULATE", "SPRZEDAZZAKUPY", true);
    warunki_.SetState("ZESTAWIENIASPRZEDAZYZAKUPU");
    // The layout refers to the dataset by this name, so it has to agree with the one written in
    // UkladSDK; the same holds for sumyPM_ and UkladSPM.
    sumy_.Name = "SumyDokumentow";

    tsWarunki_ = new QWidget(this);
    tsWarunki_->setWindowTitle(QStringLiteral("Warunki ogólne"));
    auto* uklad = new QVBoxLayout(tsWarunki_);
    auto* f = new QFormLayout();
    edDataPocz = new TQelDate(tsWarunki_);
    edDataPocz->setObjectName("Data_pocz");
    f->addRow(QStringLiteral("Od dnia"), edDataPocz);
    edDataKon = new TQelDate(tsWarunki_);
    edDataKon->setObjectName("Data_kon");
    f->addRow(QStringLiteral("Do"), edDataKon);
    uklad->addLayout(f);
    rgRodzaj = new TQelRadioGroup(tsWarunki_);
    rgRodzaj->setObjectName("Rodzaj");
    rgRodzaj->SetCaption("Rodzaj dokumentów");
    rgRodzaj->SetItems(kRodzaje);
    rgRodzaj->SetColumns(3);
    rgRodzaj->SetItemIndex(0);
    uklad->addWidget(rgRodzaj);
    clRejestry = new TQelCheckListBox(tsWarunki_);
    clRejestry->setObjectName("Rejestry");
    clRejestry->setAccessibleName(QStringLiteral("Rejestry"));
    clRejestry->setMaximumHeight(80);
    auto* fr = new QFormLayout();
    fr->addRow(QStringLiteral("Rejestry"), clRejestry);
    uklad->addLayout(fr);
    rgParagony = new TQelRadioGroup(tsWarunki_);
    rgParagony->setObjectName("Paragony");
    rgParagony->SetCaption("Faktury");
    rgParagony->SetItems(kParagony);
    rgParagony->SetColumns(3);
    rgParagony->SetItemIndex(0);
    uklad->addWidget(rgParagony);
    auto* fw = new QFormLayout();
    edFirma = Wybor(tsWarunki_, "Firma");
    edPacjent = Wybor(tsWarunki_, "Pacjent");
    edJednostka = Wybor(tsWarunki_, "Jednostka");
    fw->addRow(QStringLiteral("Firma"), edFirma);
    fw->addRow(QStringLiteral("Osoba fizyczna"), edPacjent);
    fw->addRow(QStringLiteral("Jednostka"), edJednostka);
    cbCenniki = new TQelComboBox(tsWarunki_);
    cbCenniki->setObjectName("Cenniki");
    fw->addRow(QStringLiteral("Cennik"), cbCenniki);
    cbPozycjaCennika = new TQelComboBox(tsWarunki_);
    cbPozycjaCennika->setObjectName("PozycjaCennika");
    fw->addRow(QStringLiteral("Pozycja cennika"), cbPozycjaCennika);
    cbTypPlatnosci = new TQelComboBox(tsWarunki_);
    cbTypPlatnosci->setObjectName("TypPlatnosci");
    {
        // The entity's payment types with an empty first choice: no type
        // chosen lists every document.
        std::vector<std::string> typy = {"="};
        if (program)
            if (const ParamSection* t = program->ProgramParams().FindSection("TypyPlatnosci"))
                for (const std::string& l : t->Lines())
                    typy.push_back(l);
        cbTypPlatnosci->SetLocalDictionary(typy);
    }
    fw->addRow(QStringLiteral("Płatność"), cbTypPlatnosci);
    // The search fields and the summing levels side by side.
    auto* rzad = new QHBoxLayout();
    rzad->addLayout(fw, 3);
    uklad->addLayout(rzad);
    auto* fp = new QFormLayout();
    ComboPoziomow(tsWarunki_, fp, PoziomyDokumentow(), "", {&cbPoziom1, &cbPoziom2, &cbPoziom3}, "Firma");
    rzad->addLayout(fp, 2);
    uklad->addStretch(1);

    rozliczanie_ = std::make_unique<TdmRozliczaniePacjenta>(*system, k.DateFormat);
    warunkiPM_.SetState(kStanZestawieniaSprzedazy);
    sumyPM_.Name = "SumyProdMed";
    tsProdukty_ = new QWidget(this);
    tsProdukty_->setWindowTitle(QStringLiteral("Warunki ogólne"));
    auto* up = new QVBoxLayout(tsProdukty_);
    auto* fpd = new QFormLayout();
    edPMDataPocz = new TQelDate(tsProdukty_);
    edPMDataPocz->setObjectName("PMData_pocz");
    fpd->addRow(QStringLiteral("Od dnia"), edPMDataPocz);
    edPMDataKon = new TQelDate(tsProdukty_);
    edPMDataKon->setObjectName("PMData_kon");
    fpd->addRow(QStringLiteral("Do"), edPMDataKon);
    edPMFirma = Wybor(tsProdukty_, "PMFirma");
    fpd->addRow(QStringLiteral("Firma"), edPMFirma);
    edPMJednostka = Wybor(tsProdukty_, "PMJednostka");
    fpd->addRow(QStringLiteral("Jednostka"), edPMJednostka);
    cbPMCenniki = new TQelComboBox(tsProdukty_);
    cbPMCenniki->setObjectName("PMCenniki");
    fpd->addRow(QStringLiteral("Cennik"), cbPMCenniki);
    cbPMPozycjaCennika = new TQelComboBox(tsProdukty_);
    cbPMPozycjaCennika->setObjectName("PMPozycjaCennika");
    fpd->addRow(QStringLiteral("Pozycja cennika"), cbPMPozycjaCennika);
    up->addLayout(fpd);
    rgPMKorekty = new TQelRadioGroup(tsProdukty_);
    rgPMKorekty->setObjectName("PMKorekty");
    rgPMKorekty->SetCaption("Korekty");
    rgPMKorekty->SetItems({"Wszystko", "Bez korekt", "Tylko korekty"});
    rgPMKorekty->SetColumns(3);
    rgPMKorekty->SetItemIndex(0);
    up->addWidget(rgPMKorekty);
    auto* fsp = new QFormLayout();
    ComboPoziomow(tsProdukty_, fsp, PoziomyProduktow(), "SP", {&cbSPPoziom1, &cbSPPoziom2, &cbSPPoziom3}, "OpisCeny");
    up->addLayout(fsp);
    up->addStretch(1);

    // Adds one report. Without a page of its own it uses the documents page and has
    // StandardVisible on; the product reports pass tsProdukty_ and get it off. Two reports that
    // read the same source share one SQL type, "WDK" or "PRM", so conditions written in SQL fit
    // both.
    auto dodaj = [&](const char* typ, const char* nazwa, TQelClientDataSet* zbior, std::string uklad,
                     std::function<void()> poczatek, QWidget* strona = nullptr, const char* sql = "WDK") {
        auto r = std::make_unique<TQelReport>();
        r->ReportType = typ;
        r->Caption = nazwa;
        r->Report = std::move(uklad);
        r->ConditionTab = strona ? strona : tsWarunki_;
        r->MainDataSet = zbior;
        r->StandardVisible = strona == nullptr;
        r->SqlVisible = true;
        r->SqlType = sql;
        // Captured by copy, because the argument of dodaj is gone by the time the report is run.
        r->OnBegin = [poczatek](TQelReport&) { poczatek(); };
        AddReport(std::move(r));
    };
    dodaj("WDK", "Wykaz dokumentów", &sprzedaz_->WykazDokumentow, UkladWDK(), [this] { PoczatekWykazu(); });
    dodaj("SDK", "Podsumowanie dokumentów", &sumy_, UkladSDK(), [this] { PoczatekSum(); });
    dodaj("PRM", "Wykaz wykonanych procedur i pobytów medycznych", &rozliczanie_->WykonaniaProdMed, UkladPRM(),
          [this] { PoczatekProduktow(); }, tsProdukty_, "PRM");
    dodaj("SPM", "Podsumowanie wykonanych procedur i pobytów medycznych", &sumyPM_, UkladSPM(),
          [this] { PoczatekSumProduktow(); }, tsProdukty_, "PRM");
    // The tag is the marker that UkladWDK puts on the objects of a document header.
    OnPreviewClick = [this](TqelReportForm&, const std::string& tag) { KliknietoDokument(tag); };
    // Shows just the conditions that apply to the chosen kind. Hidden controls keep their values,
    // so Warunki tests the kind again before it uses them. The registers depend on the kind and
    // are loaded anew.
    rgRodzaj->OnChange = [this, fw](TQelRadioGroup&) {
        rgParagony->setVisible(rgRodzaj->ItemIndex() == 0);
        // Price lists belong to invoices and purchases.
        const bool ceny = rgRodzaj->ItemIndex() != 2;
        fw->setRowVisible(cbCenniki, ceny);
        fw->setRowVisible(cbPozycjaCennika, ceny);
        WypelnijRejestry();
    };
    // The third argument names the edit to be cleared after a choice. Firm and person clear each
    // other; the unit can be combined with either, and the products page has no person.
    edFirma->OnLeftButtonClick = [this](TQelButtonedEdit& e) { Wybierz(&e, 'F', edPacjent); };
    edPacjent->OnLeftButtonClick = [this](TQelButtonedEdit& e) { Wybierz(&e, 'P', edFirma); };
    edJednostka->OnLeftButtonClick = [this](TQelButtonedEdit& e) { Wybierz(&e, 'Z', nullptr); };
    edPMFirma->OnLeftButtonClick = [this](TQelButtonedEdit& e) { Wybierz(&e, 'F', nullptr); };
    edPMJednostka->OnLeftButtonClick = [this](TQelButtonedEdit& e) { Wybierz(&e, 'Z', nullptr); };
    // The positions on offer belong to the chosen price list. Going back to the empty choice asks
    // for price list 0.
    cbCenniki->OnChange = [this](TQelComboBox&) {
        cbPozycjaCennika->SetLocalDictionary(LinieSlownika(SlownikCenCennika(Whole(cbCenniki->GetValue()))));
    };
    cbPMCenniki->OnChange = [this](TQelComboBox&) {
        cbPMPozycjaCennika->SetLocalDictionary(LinieSlownika(SlownikCenCennika(Whole(cbPMCenniki->GetValue()))));
    };
    // The registers depend on the years of the two dates. The slot runs at every change of a date,
    // but WypelnijRejestry reloads just when a year has changed.
    connect(edDataPocz, &QDateTimeEdit::dateChanged, this, [this] { WypelnijRejestry(); });
    connect(edDataKon, &QDateTimeEdit::dateChanged, this, [this] { WypelnijRejestry(); });
}

// The hook set by PoczatekWykazu captures this, and the engine refers to datasets that are members
// here, so both are released before the members are destroyed.
TprnSprzedazZakupy::~TprnSprzedazZakupy()
{
    Engine().OnBeforeMasterRecord = nullptr;
    Engine().ClearDataSets();
}

// Reads the argument itself and not rejestrDrukowania_, so the result does not depend on whether
// Install has already run.
void TprnSprzedazZakupy::SetUserRights(const UserRightsRequest& request)
{
    // With a fixed register the statements only read.
    if (ArgsAsInteger(3) > 0) {
        SetUserState("SEEK", true);
        return;
    }
    TqelReportForm::SetUserRights(request);
}

// Prepares the form for one opening. The dates and price lists are set the first time only, so a
// repeated Install keeps the period the user has entered; the fixed register is read each time.
void TprnSprzedazZakupy::Install()
{
    rejestrDrukowania_ = ArgsAsInteger(3);
    if (!przygotowany_) {
        const TDateTime dzis = std::floor(Today());
        int r = 0, m = 0, d = 0;
        // The period starts on the first day of yesterday's month and ends today. On 15 March that
        // is 1 to 15 March; on 1 March it is 1 February to 1 March, so that the month just ended
        // is covered.
        DecodeDate(dzis - 1, r, m, d);
        edDataPocz->SetDate(EncodeDate(r, m, 1));
        edDataKon->SetDate(dzis);
        edPMDataPocz->SetDate(EncodeDate(r, m, 1));
        edPMDataKon->SetDate(dzis);
        WypelnijCenniki();
        przygotowany_ = true;
    }
    TqelReportForm::Install();
    // A fixed register already determines the kind of documents, so the kind is locked then, as it
    // is when the caller asks for it through argument 4.
    rgRodzaj->setEnabled(!ArgsAsBoolean(4) && rejestrDrukowania_ <= 0);
    clRejestry->setEnabled(rejestrDrukowania_ <= 0);
    // No kind on offer has the index -1, so the comparison in WypelnijRejestry fails and the list
    // is loaded again. This is needed because the fixed register may differ although the years and
    // the kind are the same.
    ostatniRodzaj_ = -1;
    WypelnijRejestry();
}

// Documents can be narrowed by price lists of the types O and D, products by type D alone. Without
// a finance context the entity is 0. The position combos start with just the empty choice until a
// price list is picked.
void TprnSprzedazZakupy::WypelnijCenniki()
{
    auto* f = dynamic_cast<TobjFinanse*>(ParamObject());
    const std::int64_t podmiot = f ? f->Podmiot() : 0;
    cbCenniki->SetLocalDictionary(LinieSlownika(SlownikCennikowPodmiotu("O;D", podmiot)));
    cbPMCenniki->SetLocalDictionary(LinieSlownika(SlownikCennikowPodmiotu("D", podmiot)));
    cbPozycjaCennika->SetLocalDictionary({"="});
    cbPMPozycjaCennika->SetLocalDictionary({"="});
}

// Opens a register form by its name to choose a firm (F), a person (P) or, for any other letter, a
// unit. The names must have been registered first by ZarejestrujZestawieniaSprzedazy. Leaving
// without a choice changes neither edit.
void TprnSprzedazZakupy::Wybierz(TQelButtonedEdit* edit, char rodzaj, TQelButtonedEdit* wyczysc)
{
    const char* rejestr = rodzaj == 'F' ? "TskFirmy" : rodzaj == 'P' ? "TskPacjenci" : "TskZaklady";
    const char* tytul = rodzaj == 'F'   ? "Wybór firmy"
                        : rodzaj == 'P' ? "Wybór osoby"
                                        : "Wybór jednostki organizacyjnej";
    const std::int64_t klucz = WybranyKluczRejestru(rejestr, this, tytul);
    if (klucz <= 0)
        return;
    Ustaw(*edit, klucz, OpisWyboruZestawienia(rodzaj, klucz));
    // A firm and a patient exclude each other.
    if (wyczysc)
        Ustaw(*wyczysc, 0, {});
}

// Loads the registers for the years of the period and the chosen kind. When neither has changed it
// returns early, so moving a date within the same year leaves the list and its ticks alone; moving
// the end from 31 December to 1 January loads it again.
void TprnSprzedazZakupy::WypelnijRejestry()
{
    const int od = Rok(edDataPocz->GetDate()), do_ = Rok(edDataKon->GetDate()), rodzaj = rgRodzaj->ItemIndex();
    if (od == ostatniRokOd_ && do_ == ostatniRokDo_ && rodzaj == ostatniRodzaj_)
        return;
    ostatniRokOd_ = od;
    ostatniRokDo_ = do_;
    ostatniRodzaj_ = rodzaj;
    clRejestry->SetLocalDictionary(RejestryZestawienia(TypRodzajuZestawienia(rodzaj), od, do_, rejestrDrukowania_));
    // Ticks the fixed register for the user to see. Install has disabled the list, and Warunki
    // takes the register directly.
    if (rejestrDrukowania_ > 0)
        clRejestry->SetValue(std::to_string(rejestrDrukowania_));
}

// Copies the page into the query conditions and describes the same choices in WarunekOkresu and
// WarunekZakresu for the page header. Every field is written on each run, since warunki_ is reused
// and would keep an old value. A new condition has to be added to both halves, or the printout
// will not tell what was filtered.
void TprnSprzedazZakupy::Warunki()
{
    EnsureOwnerFirmFields(OwnerDataSet(), {"NAZWA1", "NAZWA2", "NAZWA3", "ADRES"});
    TQelProgram* program = TQelProgram::Current();
    const std::string f = program ? program->DisplayDateFormat() : std::string("dd.mm.yyyy");
    warunki_.FieldByName("WykazDokumentowKsiegowychDataPocz").SetAsDateTime(edDataPocz->GetDate());
    warunki_.FieldByName("WykazDokumentowKsiegowychDataKon").SetAsDateTime(edDataKon->GetDate());
    warunki_.FieldByName("RodzajSprzedazyZakupu").SetAsInteger(rgRodzaj->ItemIndex());
    // The choice of receipts applies to invoices alone. For the other kinds its control is hidden
    // but may still hold an earlier choice, so 0 is sent.
    warunki_.FieldByName("RodzajSprzedazyParagony").SetAsInteger(rgRodzaj->ItemIndex() == 0 ? rgParagony->ItemIndex() : 0);
    // A fixed register takes precedence over whatever is ticked in the list.
    warunki_.FieldByName("RejestrySprzedazyZakupu")
        .SetAsString(rejestrDrukowania_ > 0 ? std::to_string(rejestrDrukowania_) : clRejestry->GetValue());
    // For general registers the price combos are hidden, and their old values must reach neither
    // the query nor the description.
    const bool ceny = rgRodzaj->ItemIndex() != 2;
    warunki_.FieldByName("FirmaSprzedazyZakupu").SetAsInteger(Klucz(edFirma));
    warunki_.FieldByName("PacjentSprzedazyZakupu").SetAsInteger(Klucz(edPacjent));
    warunki_.FieldByName("ZakladSprzedazyZakupu").SetAsInteger(Klucz(edJednostka));
    warunki_.FieldByName("CennikSprzedazyZakupu").SetAsInteger(ceny ? Whole(cbCenniki->GetValue()) : 0);
    warunki_.FieldByName("CenaSprzedazyZakupu").SetAsInteger(ceny ? Whole(cbPozycjaCennika->GetValue()) : 0);
    warunki_.FieldByName("TypPlatnosciSprzedazyZakupu").SetAsString(cbTypPlatnosci->GetValue());
    warunki_.FieldByName("Sql").SetAsString(SqlTekst);
    warunki_.FieldByName("SqlParams").SetAsString(SqlParametry);
    WarunekOkresu = OkresZestawienia(edDataPocz->GetDate(), edDataKon->GetDate(), f);
    // The description begins with the kind of documents, followed by those conditions that are
    // really set.
    std::vector<std::string> zakres = {rgRodzaj->ItemText()};
    if (rgRodzaj->ItemIndex() == 0 && rgParagony->ItemIndex() > 0)
        zakres.push_back(rgParagony->ItemText());
    for (int i = 0; i < clRejestry->count(); ++i)
        if (clRejestry->Checked(i))
            zakres.push_back(clRejestry->item(i)->text().toStdString());
    for (const TQelButtonedEdit* e : {edFirma, edPacjent, edJednostka})
        if (Klucz(e) > 0)
            zakres.push_back(e->text().toStdString());
    if (!cbTypPlatnosci->GetValue().empty())
        zakres.push_back(cbTypPlatnosci->GetName());
    if (ceny && !cbCenniki->GetValue().empty())
        zakres.push_back(cbCenniki->GetName());
    if (ceny && !cbPozycjaCennika->GetValue().empty())
        zakres.push_back(cbPozycjaCennika->GetName());
    // Joins the parts with commas and skips blank ones, so that no stray comma appears: "Faktury",
    // "" and "Paragony" give "Faktury, Paragony".
    std::string tekst;
    for (const std::string& z : zakres)
        if (!Trim(z).empty())
            tekst += (tekst.empty() ? "" : ", ") + z;
    WarunekZakresu = tekst;
}

// Goes through the list before it is printed, because the grand totals and the sums of each
// document have to be known when its rows come up. The sums are kept by document key, and the hook
// set at the end looks them up during printing.
void TprnSprzedazZakupy::PoczatekWykazu()
{
    Warunki();
    sprzedaz_->WykazDokumentowOtworz(warunki_);
    // The list has a row per line. A general register document prints its
    // header only and sums the header's amounts; the others sum their lines.
    auto sumy = std::make_shared<std::map<std::int64_t, SumyDokumentuWykazu>>();
    SumyDokumentuWykazu razem;
    TQelClientDataSet& w = sprzedaz_->WykazDokumentow;
    if (w.Active()) {
        for (w.First(); !w.Eof(); w.Next()) {
            const std::int64_t klucz = FieldWhole(w, "KLUCZ");
            // Has to be tested before the next line, because operator[] inserts the key and the
            // document would then no longer count as new.
            const bool nowy = sumy->count(klucz) == 0;
            SumyDokumentuWykazu& s = (*sumy)[klucz];
            SumyDokumentuWykazu o;
            // A register document (TYP "R") repeats its header amounts on every row, so they are
            // taken from its first row: three rows with NETTO 100 add 100, not 300. Other
            // documents add each line, so lines of 40 and 60 also give 100.
            if (TrimmedText(w, "TYP") == "R") {
                if (nowy)
                    o = {FieldNumberIfPresent(w, "NETTO"), FieldNumberIfPresent(w, "VAT"), FieldNumberIfPresent(w, "RAZEM")};
            } else {
                o = {FieldNumberIfPresent(w, "SP_netto"), FieldNumberIfPresent(w, "SP_vat"),
                     FieldNumberIfPresent(w, "SP_brutto")};
            }
            s.Netto += o.Netto;
            s.Vat += o.Vat;
            s.Brutto += o.Brutto;
            razem.Netto += o.Netto;
            razem.Vat += o.Vat;
            razem.Brutto += o.Brutto;
        }
        // The loop has left the dataset at its end; printing has to start from the first row.
        w.First();
    }
    SetReportVariable("RazemNetto", Variant(RoundValue(2, razem.Netto)));
    SetReportVariable("RazemVat", Variant(RoundValue(2, razem.Vat)));
    SetReportVariable("RazemBrutto", Variant(RoundValue(2, razem.Brutto)));
    // The last key seen and the running number. They are shared because the hook needs state that
    // lasts from one call to the next, and they are created anew for each run so that numbering
    // starts from 1. For rows with the keys 7, 7, 9 the numbers are 1, 1, 2.
    auto lp = std::make_shared<std::pair<std::int64_t, int>>(0, 0);
    Engine().OnBeforeMasterRecord = [this, lp, sumy](TQelClientDataSet& w) {
        const std::int64_t klucz = FieldWhole(w, "KLUCZ");
        if (klucz != lp->first) {
            lp->first = klucz;
            ++lp->second;
        }
        SetReportVariable("LpDok", Variant(lp->second));
        // Rows of register documents, and rows without a positive line number, print no line of
        // their own; the document header still shows the amounts.
        const bool pozycje = TrimmedText(w, "TYP") != "R" && FieldWhole(w, "LP") > 0;
        SetReportVariable("PokazPozycje", Variant(pozycje ? 1 : 0));
        const SumyDokumentuWykazu& s = (*sumy)[klucz];
        SetReportVariable("DokNetto", Variant(RoundValue(2, s.Netto)));
        SetReportVariable("DokVat", Variant(RoundValue(2, s.Vat)));
        SetReportVariable("DokBrutto", Variant(RoundValue(2, s.Brutto)));
    };
}

void TprnSprzedazZakupy::PoczatekSum()
{
    // Removes the hook a document list may have left behind. It reads KLUCZ and TYP of the list,
    // while the rows printed now are the level rows of sumy_.
    Engine().OnBeforeMasterRecord = nullptr;
    const std::string p1 = cbPoziom1->GetValue(), p2 = cbPoziom2->GetValue(), p3 = cbPoziom3->GetValue();
    // The levels are checked before the query is opened, so a wrong choice is reported without
    // waiting for the data.
    SprawdzPoziomySumowania(p1, p2, p3);
    // An empty heading is what hides the group of this level in the layout. Level 3 is the printed
    // row itself and gets its heading in every case.
    SetReportVariable("Naglowek1", Variant(p1.empty() ? std::string() : cbPoziom1->GetName()));
    SetReportVariable("Naglowek2", Variant(p2.empty() ? std::string() : cbPoziom2->GetName()));
    SetReportVariable("Naglowek3", Variant(cbPoziom3->GetName()));
    Warunki();
    sprzedaz_->WykazDokumentowOtworz(warunki_);
    TQelProgram* program = TQelProgram::Current();
    const auto status = PostepWPaskuStanu(this);
    // Cleared so that a stop from an earlier run does not end this one. processEvents in the
    // callback lets the user's stop arrive while the summing is busy, and the returned flag passes
    // it on to the loop.
    StopRequested = false;
    SumujDokumenty(sprzedaz_->WykazDokumentow, sumy_, p1, p2, p3, program ? &program->ProgramParams() : nullptr,
                   [this, &status](int n) {
                       status("Odczytano : " + std::to_string(n));
                       QCoreApplication::processEvents();
                       return StopRequested;
                   });
    // Sorts by the three levels. The groups of the layout change when a level value changes, so
    // equal values must stand next to each other.
    sumy_.SetIndexFieldNames("Poziom1;Poziom2;Poziom3");
    sumy_.First();
}

// The counterpart of Warunki for the products page, used by both product reports. It also drops
// the hook of the document list, which would otherwise run on rows of a different dataset.
void TprnSprzedazZakupy::WarunkiProduktow()
{
    EnsureOwnerFirmFields(OwnerDataSet(), {"NAZWA1", "NAZWA2", "NAZWA3", "ADRES"});
    Engine().OnBeforeMasterRecord = nullptr;
    TQelProgram* program = TQelProgram::Current();
    const std::string f = program ? program->DisplayDateFormat() : std::string("dd.mm.yyyy");
    warunkiPM_.FieldByName("WykonaniaProdMedDataPocz").SetAsDateTime(edPMDataPocz->GetDate());
    warunkiPM_.FieldByName("WykonaniaProdMedDataKon").SetAsDateTime(edPMDataKon->GetDate());
    warunkiPM_.FieldByName("WykonaniaProdMedKorekty").SetAsInteger(rgPMKorekty->ItemIndex());
    warunkiPM_.FieldByName("WykonaniaProdMedFirma").SetAsInteger(Klucz(edPMFirma));
    warunkiPM_.FieldByName("WykonaniaProdMedZaklad").SetAsInteger(Klucz(edPMJednostka));
    // Price list and position go to this query as text, just as the combos hold them, unlike in
    // Warunki, where they are turned into numbers.
    warunkiPM_.FieldByName("WykonaniaProdMedCennik").SetAsString(cbPMCenniki->GetValue());
    warunkiPM_.FieldByName("WykonaniaProdMedCenaSprzedazy").SetAsString(cbPMPozycjaCennika->GetValue());
    WarunekOkresu = OkresZestawienia(edPMDataPocz->GetDate(), edPMDataKon->GetDate(), f);
    std::vector<std::string> zakres;
    for (const TQelButtonedEdit* e : {edPMFirma, edPMJednostka})
        if (Klucz(e) > 0)
            zakres.push_back(e->text().toStdString());
    for (const TQelComboBox* c : {cbPMCenniki, cbPMPozycjaCennika})
        if (!c->GetValue().empty())
            zakres.push_back(c->GetName());
    // Index 0 is "Wszystko", no restriction, and is therefore not mentioned.
    if (rgPMKorekty->ItemIndex() > 0)
        zakres.push_back(rgPMKorekty->ItemText());
    std::string tekst;
    for (const std::string& z : zakres)
        if (!Trim(z).empty())
            tekst += (tekst.empty() ? "" : ", ") + z;
    WarunekZakresu = tekst;
}

void TprnSprzedazZakupy::PoczatekProduktow()
{
    WarunkiProduktow();
    rozliczanie_->WykonaniaProdMedOtworz(warunkiPM_);
}

// Works like PoczatekSum on the performed products: check the levels, set the headings, open the
// source, sum it into sumyPM_ and sort by the levels. The sum dataset is the one printed, so the
// summing has to be finished when this returns.
void TprnSprzedazZakupy::PoczatekSumProduktow()
{
    const std::string p1 = cbSPPoziom1->GetValue(), p2 = cbSPPoziom2->GetValue(), p3 = cbSPPoziom3->GetValue();
    SprawdzPoziomySumowania(p1, p2, p3);
    SetReportVariable("Naglowek1", Variant(p1.empty() ? std::string() : cbSPPoziom1->GetName()));
    SetReportVariable("Naglowek2", Variant(p2.empty() ? std::string() : cbSPPoziom2->GetName()));
    SetReportVariable("Naglowek3", Variant(cbSPPoziom3->GetName()));
    WarunkiProduktow();
    rozliczanie_->WykonaniaProdMedOtworz(warunkiPM_);
    const auto status = PostepWPaskuStanu(this);
    StopRequested = false;
    // The progress function updates the status bar, handles waiting events and returns the stop
    // flag, which lets a long summary be broken off.
    SumujProdukty(rozliczanie_->WykonaniaProdMed, sumyPM_, p1, p2, p3, [this, &status](int n) {
        status("Odczytano : " + std::to_string(n));
        QCoreApplication::processEvents();
        return StopRequested;
    });
    sumyPM_.SetIndexFieldNames("Poziom1;Poziom2;Poziom3");
    sumyPM_.First();
}

// A click whose tag holds no valid marker, or one without a document or definition key, is
// ignored. The choice is stored before OnNotModalOK is called, because the opener's handler reads
// it back through WybranyDokument.
void TprnSprzedazZakupy::KliknietoDokument(const std::string& tag)
{
    const auto z = CzytajZnacznikDokumentu(tag);
    if (!z || z->Dokument <= 0 || z->Definicja <= 0)
        return;
    wybrany_ = z;
    if (OnNotModalOK)
        OnNotModalOK(*this);
}

FormRef<TqelForm>& OknoZestawienSprzedazy()
{
    static FormRef<TqelForm> okno;
    return okno;
}

// Besides the statements themselves this registers the three look-up forms, because Wybierz opens
// them by name. Names already registered are left as they are, so the function can be called at
// every opening.
void ZarejestrujZestawieniaSprzedazy()
{
    if (!FormFactoryRegistered("TprnSprzedazZakupy"))
        RegisterFormFactory("TprnSprzedazZakupy", [] { return new TprnSprzedazZakupy(); });
    // The look-ups of the firm, patient and unit conditions.
    if (!FormFactoryRegistered("TskFirmy"))
        RegisterFormFactory("TskFirmy", [] { return new TskFirmy(); });
    if (!FormFactoryRegistered("TskPacjenci"))
        RegisterFormFactory("TskPacjenci", [] { return new TskPacjenci(); });
    if (!FormFactoryRegistered("TskZaklady"))
        RegisterFormFactory("TskZaklady", [] { return new TskZaklady(); });
}

// The register and the fixed kind travel as arguments 3 and 4, which Install and SetUserRights
// read; the first three arguments are placeholders here. A register of 0 leaves the choice to the
// user.
void DrukujZestawieniaSprzedazy(QWidget* master, TobjFinanse& finanse, std::int64_t rejestr, bool rodzajStaly,
                                std::function<void(const ZnacznikDokumentu&)> wybrano)
{
    ZarejestrujZestawieniaSprzedazy();
    FormOptions o;
    o.args = {Arg(std::string()), Arg(0), Arg(std::string()), Arg(static_cast<int>(rejestr)), Arg(rodzajStaly)};
    o.paramObject = &finanse;
    o.masterForm = master;
    o.releaseAfterClose = true;
    // Set just when the caller wants to hear of clicked documents. The callback is captured by
    // copy, since the window is not modal and can outlive this call; the cast and the test for a
    // stored choice guard the dereference.
    if (wybrano)
        o.onNotModalOK = [wybrano](TqelForm& f) {
            if (auto* p = qobject_cast<TprnSprzedazZakupy*>(&f); p && p->WybranyDokument())
                wybrano(*p->WybranyDokument());
        };
    ExecuteFormByName("TprnSprzedazZakupy", OknoZestawienSprzedazy(), o, "Zestawienia sprzedaży i zakupów");
}

} // namespace qel
