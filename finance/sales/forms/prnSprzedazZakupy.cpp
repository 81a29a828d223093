#include "prnSprzedazZakupy.h"

#include "QelControls.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelPostepOkna.h"
#include "QelProgram.h"
#include "QelText.h"
#include "dRozliczaniePacjenta.h"
#include "dSprzedazZakupy.h"
#include "dSystem.h"
#include "oFinanse.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <memory>

namespace qel {

namespace {

using json = nlohmann::ordered_json;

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

json K(double x, double y, double w, const std::string& tekst, bool gruby = false)
{
    return T(x, y, w, tekst, gruby, "right", "n2");
}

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

std::string UkladWDK()
{
    const std::string znacznik = "[WykazDokumentow.KLUCZ];[WykazDokumentow.DEFINICJA];[WykazDokumentow.TYP];"
                                 "[WykazDokumentow.ROK];[WykazDokumentow.MIESIAC]";
    json dok = json::array();
    dok.push_back(T(0, 1, 50, "[LpDok]. [WykazDokumentow.OpisDokumentu]", true));
    dok.push_back(T(50, 1, 22, "[WykazDokumentow.DATA_REJ|dd-mm-yyyy]"));
    dok.push_back(T(72, 1, 58, "[WykazDokumentow.OpisKontrahenta]"));
    dok.push_back(K(130, 1, 20, "[WykazDokumentow.NETTO]"));
    dok.push_back(K(150, 1, 20, "[WykazDokumentow.VAT]"));
    dok.push_back(K(170, 1, 20, "[WykazDokumentow.RAZEM]", true));
    for (auto& o : dok)
        o["tag"] = znacznik;
    json linia = {T(8, 0, 8, "[WykazDokumentow.LP]"),        T(16, 0, 74, "[WykazDokumentow.OPIS_1]"),
                  K(90, 0, 14, "[WykazDokumentow.ILOSC]"),   T(105, 0, 10, "[WykazDokumentow.JM]"),
                  K(115, 0, 15, "[WykazDokumentow.CENA]"),   K(130, 0, 20, "[WykazDokumentow.SP_netto]"),
                  K(150, 0, 20, "[WykazDokumentow.SP_vat]"), K(170, 0, 20, "[WykazDokumentow.SP_brutto]")};
    json sumaDok = {K(130, 0, 20, "[DokNetto]"), K(150, 0, 20, "[DokVat]"), K(170, 0, 20, "[DokBrutto]")};
    json razem = {T(90, 1, 40, "Razem :", true), K(130, 1, 20, "[RazemNetto]", true),
                  K(150, 1, 20, "[RazemVat]", true), K(170, 1, 20, "[RazemBrutto]", true)};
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

std::string UkladSDK()
{
    json wiersz = {T(10, 0, 100, "[SumyDokumentow.Poziom3]"), K(110, 0, 18, "[SumyDokumentow.IloscPozycji]"),
                   K(130, 0, 20, "[SumyDokumentow.SP_netto]"), K(150, 0, 20, "[SumyDokumentow.SP_vat]"),
                   K(170, 0, 20, "[SumyDokumentow.SP_brutto]")};
    auto suma = [](double x, const char* pole, bool gruby) {
        return K(x, 0.5, 20, std::string("[SUM(SumyDokumentow.") + pole + ")]", gruby);
    };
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

struct SumyDokumentuWykazu {
    double Netto = 0, Vat = 0, Brutto = 0;
};

const std::vector<std::string> kRodzaje = {"Faktury", "Zakupy", "Rejestry ogólne"};
const std::vector<std::string> kParagony = {"Wszystko", "Paragony", "Bez paragonów"};

int Rok(TDateTime d)
{
    int r = 0, m = 0, dd = 0;
    DecodeDate(d, r, m, dd);
    return r;
}

} // namespace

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
    auto* fp = new QFormLayout();
    std::vector<std::string> poziomy = {"="};
    for (const PoziomSumowania& p : PoziomyDokumentow())
        poziomy.push_back(p.Klucz + "=" + p.Opis);
    auto poziom = [&](const char* nazwa, const char* etykieta) {
        auto* c = new TQelComboBox(tsWarunki_);
        c->setObjectName(nazwa);
        c->SetLocalDictionary(poziomy);
        fp->addRow(QString::fromUtf8(etykieta), c);
        return c;
    };
    cbPoziom1 = poziom("Poziom1", "Nagłówek główny");
    cbPoziom2 = poziom("Poziom2", "Nagłówek dodatkowy");
    cbPoziom3 = poziom("Poziom3", "Dane podstawowe");
    cbPoziom3->SetValue("Firma");
    uklad->addLayout(fp);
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
    up->addLayout(fpd);
    rgPMKorekty = new TQelRadioGroup(tsProdukty_);
    rgPMKorekty->setObjectName("PMKorekty");
    rgPMKorekty->SetCaption("Korekty");
    rgPMKorekty->SetItems({"Wszystko", "Bez korekt", "Tylko korekty"});
    rgPMKorekty->SetColumns(3);
    rgPMKorekty->SetItemIndex(0);
    up->addWidget(rgPMKorekty);
    auto* fsp = new QFormLayout();
    std::vector<std::string> poziomyPM = {"="};
    for (const PoziomSumowania& p : PoziomyProduktow())
        poziomyPM.push_back(p.Klucz + "=" + p.Opis);
    auto poziomPM = [&](const char* nazwa, const char* etykieta) {
        auto* c = new TQelComboBox(tsProdukty_);
        c->setObjectName(nazwa);
        c->SetLocalDictionary(poziomyPM);
        fsp->addRow(QString::fromUtf8(etykieta), c);
        return c;
    };
    cbSPPoziom1 = poziomPM("SPPoziom1", "Nagłówek główny");
    cbSPPoziom2 = poziomPM("SPPoziom2", "Nagłówek dodatkowy");
    cbSPPoziom3 = poziomPM("SPPoziom3", "Dane podstawowe");
    cbSPPoziom3->SetValue("OpisCeny");
    up->addLayout(fsp);
    up->addStretch(1);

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
        r->OnBegin = [poczatek](TQelReport&) { poczatek(); };
        AddReport(std::move(r));
    };
    dodaj("WDK", "Wykaz dokumentów", &sprzedaz_->WykazDokumentow, UkladWDK(), [this] { PoczatekWykazu(); });
    dodaj("SDK", "Podsumowanie dokumentów", &sumy_, UkladSDK(), [this] { PoczatekSum(); });
    dodaj("PRM", "Wykaz wykonanych procedur i pobytów medycznych", &rozliczanie_->WykonaniaProdMed, UkladPRM(),
          [this] { PoczatekProduktow(); }, tsProdukty_, "PRM");
    dodaj("SPM", "Podsumowanie wykonanych procedur i pobytów medycznych", &sumyPM_, UkladSPM(),
          [this] { PoczatekSumProduktow(); }, tsProdukty_, "PRM");
    OnPreviewClick = [this](TqelReportForm&, const std::string& tag) { KliknietoDokument(tag); };
    rgRodzaj->OnChange = [this](TQelRadioGroup&) {
        rgParagony->setVisible(rgRodzaj->ItemIndex() == 0);
        WypelnijRejestry();
    };
    connect(edDataPocz, &QDateTimeEdit::dateChanged, this, [this] { WypelnijRejestry(); });
    connect(edDataKon, &QDateTimeEdit::dateChanged, this, [this] { WypelnijRejestry(); });
}

TprnSprzedazZakupy::~TprnSprzedazZakupy()
{
    Engine().OnBeforeMasterRecord = nullptr;
    Engine().ClearDataSets();
}

void TprnSprzedazZakupy::SetUserRights(const UserRightsRequest& request)
{
    // With a fixed register the statements only read.
    if (ArgsAsInteger(3) > 0) {
        SetUserState("SEEK", true);
        return;
    }
    TqelReportForm::SetUserRights(request);
}

void TprnSprzedazZakupy::Install()
{
    rejestrDrukowania_ = ArgsAsInteger(3);
    if (!przygotowany_) {
        const TDateTime dzis = std::floor(Today());
        int r = 0, m = 0, d = 0;
        DecodeDate(dzis - 1, r, m, d);
        edDataPocz->SetDate(EncodeDate(r, m, 1));
        edDataKon->SetDate(dzis);
        edPMDataPocz->SetDate(EncodeDate(r, m, 1));
        edPMDataKon->SetDate(dzis);
        przygotowany_ = true;
    }
    TqelReportForm::Install();
    rgRodzaj->setEnabled(!ArgsAsBoolean(4) && rejestrDrukowania_ <= 0);
    clRejestry->setEnabled(rejestrDrukowania_ <= 0);
    ostatniRodzaj_ = -1;
    WypelnijRejestry();
}

void TprnSprzedazZakupy::WypelnijRejestry()
{
    const int od = Rok(edDataPocz->GetDate()), do_ = Rok(edDataKon->GetDate()), rodzaj = rgRodzaj->ItemIndex();
    if (od == ostatniRokOd_ && do_ == ostatniRokDo_ && rodzaj == ostatniRodzaj_)
        return;
    ostatniRokOd_ = od;
    ostatniRokDo_ = do_;
    ostatniRodzaj_ = rodzaj;
    clRejestry->SetLocalDictionary(RejestryZestawienia(TypRodzajuZestawienia(rodzaj), od, do_, rejestrDrukowania_));
    if (rejestrDrukowania_ > 0)
        clRejestry->SetValue(std::to_string(rejestrDrukowania_));
}

void TprnSprzedazZakupy::Warunki()
{
    EnsureOwnerFirmFields(OwnerDataSet(), {"NAZWA1", "NAZWA2", "NAZWA3", "ADRES"});
    TQelProgram* program = TQelProgram::Current();
    const std::string f = program ? program->DisplayDateFormat() : std::string("dd.mm.yyyy");
    warunki_.FieldByName("WykazDokumentowKsiegowychDataPocz").SetAsDateTime(edDataPocz->GetDate());
    warunki_.FieldByName("WykazDokumentowKsiegowychDataKon").SetAsDateTime(edDataKon->GetDate());
    warunki_.FieldByName("RodzajSprzedazyZakupu").SetAsInteger(rgRodzaj->ItemIndex());
    warunki_.FieldByName("RodzajSprzedazyParagony").SetAsInteger(rgRodzaj->ItemIndex() == 0 ? rgParagony->ItemIndex() : 0);
    warunki_.FieldByName("RejestrySprzedazyZakupu")
        .SetAsString(rejestrDrukowania_ > 0 ? std::to_string(rejestrDrukowania_) : clRejestry->GetValue());
    warunki_.FieldByName("Sql").SetAsString(SqlTekst);
    warunki_.FieldByName("SqlParams").SetAsString(SqlParametry);
    WarunekOkresu = OkresZestawienia(edDataPocz->GetDate(), edDataKon->GetDate(), f);
    std::vector<std::string> zakres = {rgRodzaj->ItemText()};
    if (rgRodzaj->ItemIndex() == 0 && rgParagony->ItemIndex() > 0)
        zakres.push_back(rgParagony->ItemText());
    for (int i = 0; i < clRejestry->count(); ++i)
        if (clRejestry->Checked(i))
            zakres.push_back(clRejestry->item(i)->text().toStdString());
    std::string tekst;
    for (const std::string& z : zakres)
        if (!Trim(z).empty())
            tekst += (tekst.empty() ? "" : ", ") + z;
    WarunekZakresu = tekst;
}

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
            const bool nowy = sumy->count(klucz) == 0;
            SumyDokumentuWykazu& s = (*sumy)[klucz];
            SumyDokumentuWykazu o;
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
        w.First();
    }
    SetReportVariable("RazemNetto", Variant(RoundValue(2, razem.Netto)));
    SetReportVariable("RazemVat", Variant(RoundValue(2, razem.Vat)));
    SetReportVariable("RazemBrutto", Variant(RoundValue(2, razem.Brutto)));
    auto lp = std::make_shared<std::pair<std::int64_t, int>>(0, 0);
    Engine().OnBeforeMasterRecord = [this, lp, sumy](TQelClientDataSet& w) {
        const std::int64_t klucz = FieldWhole(w, "KLUCZ");
        if (klucz != lp->first) {
            lp->first = klucz;
            ++lp->second;
        }
        SetReportVariable("LpDok", Variant(lp->second));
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
    Engine().OnBeforeMasterRecord = nullptr;
    const std::string p1 = cbPoziom1->GetValue(), p2 = cbPoziom2->GetValue(), p3 = cbPoziom3->GetValue();
    SprawdzPoziomySumowania(p1, p2, p3);
    SetReportVariable("Naglowek1", Variant(p1.empty() ? std::string() : cbPoziom1->GetName()));
    SetReportVariable("Naglowek2", Variant(p2.empty() ? std::string() : cbPoziom2->GetName()));
    SetReportVariable("Naglowek3", Variant(cbPoziom3->GetName()));
    Warunki();
    sprzedaz_->WykazDokumentowOtworz(warunki_);
    TQelProgram* program = TQelProgram::Current();
    const auto status = PostepWPaskuStanu(this);
    StopRequested = false;
    SumujDokumenty(sprzedaz_->WykazDokumentow, sumy_, p1, p2, p3, program ? &program->ProgramParams() : nullptr,
                   [this, &status](int n) {
                       status("Odczytano : " + std::to_string(n));
                       QCoreApplication::processEvents();
                       return StopRequested;
                   });
    sumy_.SetIndexFieldNames("Poziom1;Poziom2;Poziom3");
    sumy_.First();
}

void TprnSprzedazZakupy::WarunkiProduktow()
{
    EnsureOwnerFirmFields(OwnerDataSet(), {"NAZWA1", "NAZWA2", "NAZWA3", "ADRES"});
    Engine().OnBeforeMasterRecord = nullptr;
    TQelProgram* program = TQelProgram::Current();
    const std::string f = program ? program->DisplayDateFormat() : std::string("dd.mm.yyyy");
    warunkiPM_.FieldByName("WykonaniaProdMedDataPocz").SetAsDateTime(edPMDataPocz->GetDate());
    warunkiPM_.FieldByName("WykonaniaProdMedDataKon").SetAsDateTime(edPMDataKon->GetDate());
    warunkiPM_.FieldByName("WykonaniaProdMedKorekty").SetAsInteger(rgPMKorekty->ItemIndex());
    WarunekOkresu = OkresZestawienia(edPMDataPocz->GetDate(), edPMDataKon->GetDate(), f);
    WarunekZakresu = rgPMKorekty->ItemIndex() > 0 ? rgPMKorekty->ItemText() : std::string();
}

void TprnSprzedazZakupy::PoczatekProduktow()
{
    WarunkiProduktow();
    rozliczanie_->WykonaniaProdMedOtworz(warunkiPM_);
}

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
    SumujProdukty(rozliczanie_->WykonaniaProdMed, sumyPM_, p1, p2, p3, [this, &status](int n) {
        status("Odczytano : " + std::to_string(n));
        QCoreApplication::processEvents();
        return StopRequested;
    });
    sumyPM_.SetIndexFieldNames("Poziom1;Poziom2;Poziom3");
    sumyPM_.First();
}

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

void ZarejestrujZestawieniaSprzedazy()
{
    if (!FormFactoryRegistered("TprnSprzedazZakupy"))
        RegisterFormFactory("TprnSprzedazZakupy", [] { return new TprnSprzedazZakupy(); });
}

void DrukujZestawieniaSprzedazy(QWidget* master, TobjFinanse& finanse, std::int64_t rejestr, bool rodzajStaly,
                                std::function<void(const ZnacznikDokumentu&)> wybrano)
{
    ZarejestrujZestawieniaSprzedazy();
    FormOptions o;
    o.args = {Arg(std::string()), Arg(0), Arg(std::string()), Arg(static_cast<int>(rejestr)), Arg(rodzajStaly)};
    o.paramObject = &finanse;
    o.masterForm = master;
    o.releaseAfterClose = true;
    if (wybrano)
        o.onNotModalOK = [wybrano](TqelForm& f) {
            if (auto* p = qobject_cast<TprnSprzedazZakupy*>(&f); p && p->WybranyDokument())
                wybrano(*p->WybranyDokument());
        };
    ExecuteFormByName("TprnSprzedazZakupy", OknoZestawienSprzedazy(), o, "Zestawienia sprzedaży i zakupów");
}

} // namespace qel
