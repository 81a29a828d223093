/*
 * Prints one received e-referral as report "SP1": a fixed JSON layout over the row in
 * DaneSkierowania, followed by its narrative as detail lines. The constructor registers the report
 * and its starting rights, Install binds it to the datasets of the visit object, and Poczatek, run
 * as the report's OnBegin, cuts SOpis into LinieOpisu and hands the datasets to the engine.
 * Install has to come before printing, because Poczatek uses the module pointers it sets. The
 * names "DaneSkierowania" and "LinieOpisu" in the layout must stay equal to those given to the
 * engine.
 */
#include "pP1.h"

#include "GrupaZakladuFormatki.h"
#include "QelErrors.h"
#include "StanySkierowania.h"
#include "QelFieldValues.h"
#include "dPacjenci.h"
#include "dZlecenia.h"
#include "oDaneWizyty.h"

namespace qel {

namespace {

// The text is pasted into the JSON as it stands, so it must hold no quote or backslash; extra is a
// run of further JSON members without a leading comma. The object ends with a comma, which lets
// UkladSP1 chain the calls.
std::string Tekst(const std::string& tekst, int x, int y, int szer, int wys, const char* extra = "")
{
    return R"({"type": "text", "text": ")" + tekst + R"(", "x": )" + std::to_string(x) + R"(, "y": )" +
           std::to_string(y) + R"(, "width": )" + std::to_string(szer) + R"(, "height": )" + std::to_string(wys) +
           (std::string(extra).empty() ? "" : ", " + std::string(extra)) + "},";
}

std::string Linia(int y) { return R"({"type": "line", "x": 0, "y": )" + std::to_string(y) + R"(, "x2": 180, "y2": )" + std::to_string(y) + "},"; }

// A label takes x 0 to 45 and the value beside it 45 to 180, the full width of the separating
// lines.
std::string Etykieta(const char* t, int y) { return Tekst(t, 0, y, 45, 5, R"("font": {"bold": true})"); }

} // namespace

std::string TprnP1::UkladSP1()
{
    const char* d = "DaneSkierowania";
    auto p = [d](const char* pole) { return std::string("[") + d + "." + pole + "]"; };
    std::string o;
    o += Tekst(p("STytul"), 0, 0, 180, 7, R"("align": "center", "font": {"size": 12, "bold": true})");
    // The date format goes in just before the closing bracket, at size() - 1, which gives
    // [DaneSkierowania.SData|dd mmmm yyyy].
    o += Etykieta("Data wystawienia", 9) + Tekst(p("SData") .insert(p("SData").size() - 1, "|dd mmmm yyyy"), 45, 9, 135, 5);
    o += Etykieta("ID", 14) + Tekst(p("skr_root") + " " + p("skr_extension"), 45, 14, 135, 5);
    o += Etykieta("Pacjent", 19) + Tekst(p("PImie1") + " " + p("PImie2") + " " + p("PNazwisko"), 45, 19, 135, 5);
    o += Tekst(p("PTypIdent") + " " + p("PIdent"), 45, 24, 135, 5);
    o += Tekst(p("PUlica") + " " + p("PDom") + ", " + p("PLokal") + ", " + p("PKodPoczt") + " " + p("PMiejscowosc"), 45,
               29, 135, 5, R"("wrap": true)");
    o += Etykieta("Data urodzenia", 35) +
         Tekst(p("PDataUrodzenia").insert(p("PDataUrodzenia").size() - 1, "|dd mmmm yyyy"), 45, 35, 135, 5);
    o += Tekst(p("SRodzaj"), 0, 40, 180, 5);
    o += Linia(46);
    o += Etykieta("Organizacja", 48) + Tekst(p("FNazwa"), 45, 48, 135, 10, R"("wrap": true)");
    o += Etykieta("Wystawca dokumentu", 59) + Tekst(p("LTytul") + " " + p("LImiona") + " " + p("LNazwisko"), 45, 59, 135, 5);
    o += Tekst("NPWZ " + p("LNrPrawa"), 45, 64, 135, 5);
    o += Etykieta("Specjalizacje", 69) + Tekst(p("LNazwaSpec"), 45, 69, 135, 5, R"("wrap": true)");
    o += Etykieta("Miejsce wystawienia", 75) + Tekst(p("ZNazwa"), 45, 75, 135, 5, R"("wrap": true)");
    o += Tekst("cz. I-VII sys. kod. res.  " + p("ZKod_I") + "-" + p("ZKod_VII"), 45, 80, 135, 5);
    o += Etykieta("Rodzaj działalności", 85) + Tekst(p("ZKod_VIII") + " (cz. VIII sys. kod. res.)", 45, 85, 135, 5);
    o += Etykieta("Adres", 90) + Tekst(p("FUlica") + " " + p("FDom") + ",  " + p("FKodPoczt") + " " + p("FMiejscowosc"),
                                       45, 90, 135, 5, R"("wrap": true)");
    o += Etykieta("Kontakt", 95) + Tekst("tel. " + p("FTelefon"), 45, 95, 135, 5);
    o += Linia(101);
    o += Etykieta("Rozpoznania (wg ICD-10)", 103) + Tekst(p("SRozpoznania"), 45, 103, 135, 5);
    // Positions are fixed, so a box must end before the next one starts: this one runs from 108 to
    // 118 and the next begins at 119.
    o += Tekst(p("SOpisyRozpoznan"), 45, 108, 135, 10, R"("wrap": true)");
    o += Etykieta("W NFZ", 119) + Tekst(p("FNFZIdent"), 45, 119, 135, 5);
    o += Linia(125);
    o += Etykieta("Procedura (wg ICD-9)", 127) + Tekst(p("SProc"), 45, 127, 135, 5);
    o += Tekst(p("SOpisProc"), 45, 132, 135, 10, R"("wrap": true)");
    o += Linia(143);
    // Each piece ends with a comma, but JSON allows none after the last array element, so the
    // final one is dropped.
    o.pop_back();
    // The detail band joins on skr_extension: a narrative line prints only when it carries the
    // same value as the master row.
    return R"({"name": "Skierowanie pobrane z P1",
  "page": {"size": "A4", "margins": [15, 10, 10, 10]},
  "variables": {"Sql": "", "SqlNazwa": "", "SqlOpis": "", "SqlParametry": "", "DanePacjenta": ""},
  "bands": {
    "masterData": {"dataset": "DaneSkierowania", "height": 145, "objects": [)" +
           o + R"(],
      "detail": {"dataset": "LinieOpisu", "masterFields": "skr_extension", "detailFields": "skr_extension",
                 "height": 5, "objects": [{"type": "text", "text": "[LinieOpisu.Linia]", "width": 180, "height": 5}]}}
  }})";
}

TprnP1::TprnP1(QWidget* parent) : TqelReportForm(parent)
{
    setObjectName("prnP1");
    setWindowTitle(QStringLiteral("Dane P1"));
    // Starting values: SetUserRights later replaces all of them except RODZAJ.
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
    p.WriteAsString("USERRIGHTS", "PRAWO", "PRNDOZODOR");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "R");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "P");
    p.WriteAsString("USERRIGHTS", "DOMYSLNIE", "NOT");

    // Linia is a memo, so a narrative line is not held to a length as the 50-character join key
    // is.
    LinieOpisu.Name = "LinieOpisu";
    LinieOpisu.AddField("skr_extension", TFieldType::ftString, 50);
    LinieOpisu.AddField("Linia", TFieldType::ftMemo);
    LinieOpisu.CreateDataSet();
    LinieOpisu.SetLogChanges(false);

    auto report = std::make_unique<TQelReport>();
    report->ReportType = "SP1";
    report->Caption = "Skierowanie pobrane z P1";
    report->Report = UkladSP1();
    report->StandardVisible = false;
    report->SqlVisible = false;
    report->DividePDF = false;
    report->GroupMail = false;
    report->OnBegin = [this](TQelReport&) { Poczatek(); };
    AddReport(std::move(report));
}

TprnP1::~TprnP1() = default;

// Reads the parameter object itself instead of FobjDaneWizyty, so it does not depend on Install
// having run. Without a visit object the rights are worked out from an empty state; Rodzaj "R" is
// kept in either case.
void TprnP1::SetUserRights(const UserRightsRequest& request)
{
    UserRightsRequest r = request;
    r.Zakladka = "DOZODORY";
    r.Prawo = "PRNDOZODOR";
    r.Rodzaj = "R";
    r.TypDotyczy = "P";
    auto* obj = dynamic_cast<TobjDaneWizyty*>(ParamObject());
    const PrawaFormy pr = PrawaWydrukuP1(obj != nullptr, obj ? obj->State() : std::string(), GrupaZakladuSesji(obj));
    r.Zakladka = pr.Zakladka;
    r.Prawo = pr.Prawo;
    r.TypDotyczy = pr.TypDotyczy;
    r.Domyslne = pr.Domyslne;
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", r.Zakladka);
    p.WriteAsString("USERRIGHTS", "PRAWO", r.Prawo);
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", r.TypDotyczy);
    p.WriteAsString("USERRIGHTS", "DOMYSLNIE", r.Domyslne);
    TqelReportForm::SetUserRights(r);
}

void TprnP1::Install()
{
    if (!Installed()) {
        FobjDaneWizyty = dynamic_cast<TobjDaneWizyty*>(ParamObject());
        if (!FobjDaneWizyty)
            throw Error("Brak danych wizyty");
        FdmPacjenci = &FobjDaneWizyty->dmPacjenci();
        FdmZlecenia = &FobjDaneWizyty->dmZlecenia();
        // A dataset not yet opened is created empty, so Install succeeds without data and the
        // refusal comes from Poczatek at printing.
        if (!FdmZlecenia->DaneSkierowania.Active())
            FdmZlecenia->DaneSkierowania.CreateDataSet();
        for (const auto& r : Reports())
            r->MainDataSet = &FdmZlecenia->DaneSkierowania;
    }
    TqelReportForm::Install();
    // Read outside the guard, so a repeated Install takes the new order key while the bindings
    // stay as first made.
    FKluczZlecenia = ArgsAsInteger(3);
    if (!CurrentReport())
        SelectReport("SP1");
}

void TprnP1::Poczatek()
{
    TQelClientDataSet& d = FdmZlecenia->DaneSkierowania;
    if (!d.Active() || d.IsEmpty())
        throw Error("Brak danych do drukowania");
    // Lines left by an earlier printing would otherwise be printed again.
    LinieOpisu.EmptyDataSet();
    d.First();
    const std::string ext = FieldText(d, "skr_extension");
    std::string opis = FieldText(d, "SOpis");
    std::size_t start = 0;
    // An empty narrative gives no lines at all. "a\r\nb" gives "a" and "b": the break is found at
    // 2, the '\r' is cut off and the next search starts at 3. After a closing '\n' start equals
    // the size, which still adds one empty line.
    while (start <= opis.size() && !opis.empty()) {
        const std::size_t koniec = opis.find('\n', start);
        std::string linia = opis.substr(start, koniec == std::string::npos ? std::string::npos : koniec - start);
        if (!linia.empty() && linia.back() == '\r')
            linia.pop_back();
        LinieOpisu.Append();
        LinieOpisu.FieldByName("skr_extension").SetAsString(ext);
        LinieOpisu.FieldByName("Linia").SetAsString(linia);
        LinieOpisu.Post();
        if (koniec == std::string::npos)
            break;
        start = koniec + 1;
    }
    Engine().AddDataSet("DaneSkierowania", &d);
    Engine().AddDataSet("LinieOpisu", &LinieOpisu);
    Engine().AddDataSet("Pacjenci", &FdmPacjenci->Pacjenci);
    Engine().AddDataSet("Zlecenia", &FdmZlecenia->Zlecenia);
}

} // namespace qel
