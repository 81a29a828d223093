#include "prgAdministrator.h"

#include "ERozliczenia.h"
#include "QelConditionQuery.h"
#include "QelControlsProgram.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelForms.h"
#include "QelNiedostepne.h"
#include "QelRights.h"
#include "QelSchemaVersion.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "SlownikiFinansowe.h"
#include "fICD10.h"
#include "fLozka.h"
#include "dlgKopiowanieBazy.h"
#include "dlgPodmianaFirmOsob.h"
#include "dlgDzialaniaUzytkownikow.h"
#include "prnRaportyRozne.h"
#include "wPraceSystemowe.h"
#include "gDaneDoImportu.h"
#include "wImportZInnejBazy.h"
#include "iICD9.h"
#include "fProcedury.h"
#include "iKodyMiast.h"
#include "iOsoby.h"
#include "iFirmy.h"
#include "iPacjenci.h"
#include "fRysunki.h"
#include "fSlownikiSystemu.h"
#include "fNumeryKsiag.h"
#include "iKodyTerytorialne.h"
#include "iRuchPrzychodni.h"
#include "iProceduryPrzychodni.h"
#include "iZleceniaPrzychodni.h"
#include "wImportPharmindex.h"
#include "wImportProdLecz.h"
#include "wImportySlownikowNFZ.h"
#include "iBazyLekow.h"
#include "fDefiniowanieFormatek.h"
#include "fAparaturaMedyczna.h"
#include "fDefinicjeKartPacjenta.h"
#include "fHarmonogramSzczepien.h"
#include "fSzkoly_POZ.h"
#include "fInstalacjeNFZ.h"
#include "fZakladyAdministratora.h"
#include "fFirmyAdministratora.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "dZmienneSystemu.h"
#include "dZlecenia.h"
#include "fCzasPracyLekarzyPiel.h"
#include "fFirmy.h"
#include "fNumeryRecept.h"
#include "fPacjenci.h"
#include "fSlownikiCzasuPracy.h"
#include "fUprawnienia.h"
#include "fUzytkownicy.h"
#include "fZaklady.h"
#include "fZmienneSystemu.h"
#include "fTeleFirma.h"
#include "fTeleStatystyka.h"
#include "fTeleUmowa.h"
#include "dlgRejestracjaFirmyWPortalu.h"
#include "wZArchiwumMed.h"
#include "wDoArchiwumMed.h"
#include "zus_edycje.h"
#include "WydrukiProgramu.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBox>
#include <QVBoxLayout>

namespace qel {

namespace {

constexpr const char* kProgramId = "ADMIN";
constexpr const char* kProgramName = "Administrowanie systemem";
constexpr double kProgramVersion = 17.62;

// The state lists of an action: CONNECTED unless `connected` is false, then
// the form and user states (comma-separated, "!" negates).
std::string Stany(const char* form, const char* user, bool connected = true)
{
    std::string text;
    if (connected)
        text = "[SYSTEM]\nCONNECTED\n";
    auto lista = [&text](const char* section, const char* names) {
        if (!*names)
            return;
        text += std::string("[") + section + "]\n";
        for (const std::string& n : SplitString(names, ","))
            text += Trim(n) + "\n";
    };
    lista("FORM", form);
    lista("USER", user);
    return text;
}

// The form states of the windows: state, then the windows it stands for.
struct StanOkna {
    const char* state;
    std::vector<const char*> windows;
};
const std::vector<StanOkna>& StanyOkien()
{
    static const std::vector<StanOkna> stany{
        {"SAUZYTKOWNICY", {"TfrmUzytkownicy"}},
        {"SAFIRMY", {"TfrmFirmy"}},
        {"SAPACJENCI", {"TfrmPacjenci"}},
        {"SAZAKLADY", {"TfrmZaklady"}},
        {"SAINSTALACJENFZ", {"TfrmInstalacjeNFZ"}},
        {"SAAPARATYMEDYCZNE", {"TfrmAparaturaMedyczna"}},
        {"SASZKOLY_POZ", {"TfrmSzkoly_POZ"}},
        {"SANUMERYRECEPT", {"TfrmNumeryRecept"}},
        {"SAPROCEDURY", {"TfrmProcedury"}},
        {"SAICD10", {"TfrmICD10"}},
        {"SABAZYLEKOW", {"TimpBazyLekow", "TwrkImportPharmindex", "TwrkImportProdLecz"}},
        {"SALOZKA", {"TfrmLozka"}},
        {"JESTDRUKREPORTYROZNE", {"TprnRaportyRozne"}},
        {"JESTDEFINIOWANIEFORMATEK", {"TfrmDefiniowanieFormatek"}},
        {"JESTHARMONOGRAMSZCZEPIEN", {"TfrmHarmonogramSzczepien"}},
        {"JESTDEFINICJAKARTPACJENTA", {"TfrmDefinicjeKartPacjenta"}},
    };
    return stany;
}

// Shown only while connected.
constexpr const char* kTylkoPoZalogowaniu[] = {
    "actProcedury", "actRozpoznaniaICD10", "actAparatyMedyczne", "actNumeryRecept", "actBazyLekow",
    "actPharmindex", "actProduktyMedyczne", "actKodyMiast", "actSlownikiMedyczneRozne", "actDefiniowanieFormatek",
    "actNumeryKsiag", "actLozka", "actImportRuchuPrzychodni", "actImportZlecenPrzychodni",
    "actImportProcedurPrzychodni", "actHarmonogramSzczepien", "actDefinicjeKartPac", "actGrafiki"};
// Never shown.
constexpr const char* kZawszeUkryte[] = {"actInstalacjeNFZ", "actSzkoly_POZ", "actDoArchiwumMed", "actZArchiwumMed",
                                         "actKopiowanieBazy", "actImportZInnejBazy", "actDaneDoImportu"};

std::string Tytul(const QAction* a) { return StripAccelerator(a->text().toStdString()); }

} // namespace

const std::vector<AdministratorUserState>& AdministratorUserStates()
{
    static const std::vector<AdministratorUserState> states{
        {"SYSTEM", "ADMINISTRACYJNE", "SYSTEM", "YES"},
        {"UZYTKOWNICY", "ADMINISTRACYJNE", "UZYTKOWNICY", "SEEK;EDIT;NEW"},
        {"UPRAWNIENIA", "ADMINISTRACYJNE", "UPRAWNIENIA", "SEEK;EDIT"},
        {"FIRMY", "KARTOTEKI", "FIRMY", "SEEK;EDIT;NEW"},
        {"ZAKLADY", "ADMINISTRACYJNE", "ZAKLADY", "SEEK;EDIT;NEW"},
        {"PACJENCI", "KARTOTEKI", "PACJENCI", "SEEK;EDIT;NEW"},
        {"CZASPRACY", "KARTOTEKI", "CZASPRACY", "SEEK;EDIT;NEW"},
        {"GRAFIKI", "MEDYCYNA", "GRAFIKI", "SEEK;EDIT;NEW"},
        {"INSTALACJENFZ", "NFZ", "INSTALACJENFZ", "SEEK;EDIT;NEW"},
        {"PROCEDURY", "KARTOTEKI", "PROCEDURY", "SEEK;EDIT;NEW"},
        {"ICD10", "KARTOTEKI", "ICD10", "SEEK;EDIT;NEW"},
        {"KARTYPACJENTA", "KARTOTEKI", "KARTYPACJENTA", "SEEK;EDIT;NEW"},
        {"APARATYMEDYCZNE", "KARTOTEKI", "APARATYMEDYCZNE", "SEEK;EDIT;NEW"},
        {"SZKOLY_POZ", "KARTOTEKI", "SZKOLY_POZ", "SEEK;EDIT;NEW"},
        {"NUMERYRECEPT", "KARTOTEKI", "NUMERYRECEPT", "SEEK;EDIT;NEW"},
        {"BAZYLEKOW", "KARTOTEKI", "BAZYLEKOW", "SEEK;EDIT;NEW"},
        {"IMPORTYROZNE", "ADMINISTRACYJNE", "IMPORTYROZNE", "YES"},
        {"PODMIANAFO", "ADMINISTRACYJNE", "PODMIANAFO", "YES"},
        {"RAPORTYROZNE", "RAPORTY", "ROZNE", "SEEK;EDIT;NEW"},
        {"ARCHIWUM", "", "", ""},
    };
    return states;
}

TprgAdministrator::TprgAdministrator(QWidget* parent)
    : TqelProg(kProgramId, kProgramName, parent),
      program_(std::make_unique<TQelProgram>(kProgramId, kProgramName, kProgramVersion, kSchemaVersion)),
      session_(std::make_shared<ProgramSession>(*program_))
{
    setObjectName("prgAdministrator");
    // The drug base's download works on an attachment of its own.
    session_->ExtraConnections = 1;
    SetSession(session_);
    InstalujSlownikiGenerowane(*program_);
    // The windows built so far; every later one registers its own factory
    // (a factory registered before the window, as a test's, is kept).
    auto rejestruj = [](const char* name, FormFactory factory) {
        if (!FormFactoryRegistered(name))
            RegisterFormFactory(name, std::move(factory));
    };
    ZarejestrujZakladyAdministratora();
    ZarejestrujFirmyAdministratora();
    rejestruj("TfrmFirmy", [] { return new TfrmFirmy(); });
    rejestruj("TfrmZaklady", [] { return new TfrmZaklady(); });
    rejestruj("TfrmPacjenci", [] { return new TfrmPacjenci(); });
    rejestruj("TwrkZArchiwumMed", [] { return new TwrkZArchiwumMed(); });
    rejestruj("TwrkDoArchiwumMed", [] { return new TwrkDoArchiwumMed(); });
    ZarejestrujNumeryRecept();
    ZarejestrujSlownikiCzasuPracy();
    ZarejestrujCzasPracyLekarzyPiel();
    ZarejestrujZmienneSystemu();
    ZarejestrujICD10();
    ZarejestrujImportICD9();
    ZarejestrujUprawnienia();
    ZarejestrujUzytkownikow();
    ZarejestrujProcedury();
    ZarejestrujLozka();
    ZarejestrujKopiowanieBazy();
    ZarejestrujImportKodowMiast();
    ZarejestrujImportOsob();
    ZarejestrujImportFirm();
    ZarejestrujImportPacjentow();
    ZarejestrujImportProduktowLeczniczych();
    ZarejestrujImportPharmindex();
    ZarejestrujImportySlownikowNFZ();
    ZarejestrujImportBazLekow();
    ZarejestrujImportZInnejBazy();
    ZarejestrujDaneDoImportu();
    ZarejestrujRysunki();
    ZarejestrujSlownikiSystemu();
    ZarejestrujNumeryKsiag();
    ZarejestrujImportKodowTerytorialnych();
    ZarejestrujImportRuchuPrzychodni();
    ZarejestrujImportProcedurPrzychodni();
    ZarejestrujImportZlecenPrzychodni();
    ZarejestrujAparatureMedyczna();
    ZarejestrujDefinicjeKartPacjenta();
    ZarejestrujHarmonogramSzczepien();
    ZarejestrujSzkolyPOZ();
    ZarejestrujInstalacjeNFZ();
    ZarejestrujPodmianeFirmOsob();
    ZarejestrujTeleFirme();
    ZarejestrujTeleStatystyke();
    ZarejestrujTeleUmowe();
    ZarejestrujRejestracjeFirmyWPortalu();
    ZarejestrujDzialaniaUzytkownikow();
    ZarejestrujDefiniowanieFormatek();
    ZarejestrujRaportyRozne();
    ZarejestrujPraceSystemowe();
    zus::ZarejestrujEdycjeZla();
    zus::ZarejestrujEdycjeZus2020();
    polaOkien_ = {{"TfrmUzytkownicy", &FUzytkownicy},
                  {"TfrmUprawnienia", &FfrmUprawnienia},
                  {"TfrmFirmy", &FFirmy},
                  {"TfrmZaklady", &FZaklady},
                  {"TfrmPacjenci", &FPacjenci},
                  {"TfrmAparaturaMedyczna", &FAparaturaMedyczna},
                  {"TfrmSzkoly_POZ", &FSzkoly_POZ},
                  {"TfrmInstalacjeNFZ", &FInstalacjeNFZ},
                  {"TfrmNumeryRecept", &FrmNumeryRecept},
                  {"TfrmProcedury", &FProcedury},
                  {"TfrmDefiniowanieFormatek", &FDefiniowanieFormatek},
                  {"TfrmICD10", &FICD10},
                  {"TfrmLozka", &FLozka},
                  {"TfrmNumeryKsiag", &FNumeryKsiag},
                  {"TfrmHarmonogramSzczepien", &FHarmonogramSzczepien},
                  {"TfrmDefinicjeKartPacjenta", &FDefinicjeKartPacjenta},
                  {"TprnRaportyRozne", &FprnRaportyRozne}};
    UtworzAkcje();
    UtworzMenu();
    AfterLogin = [this] { KrokLogowania(); };
    actLogout->AfterExecute = [this](TQelAction&) {
        if (!FConnected)
            PoWylogowaniu();
    };
    ActionList()->UpdateFormState(true, true);
    OdswiezPozycje();
}

TprgAdministrator::~TprgAdministrator()
{
    if (FConnected) {
        try {
            CloseChildForms();
        } catch (...) {
        }
        PoWylogowaniu();
        session_->Logout();
        SetFormEnvironment(nullptr);
    }
}

void TprgAdministrator::FormCreate(const std::vector<std::string>& arguments)
{
    TqelProg::FormCreate(arguments);
    program_->LoadIniFile(IniPath());
}

void TprgAdministrator::CloseChildForms()
{
    TqelProg::CloseChildForms();
}

TQelCustomAction* TprgAdministrator::Akcja(const std::string& name) const
{
    for (TQelCustomAction* a : ActionList()->Actions())
        if (a->objectName().toStdString() == name)
            return a;
    return nullptr;
}

bool TprgAdministrator::Pokazana(const std::string& name) const
{
    for (const auto& [action, item] : pozycje_) {
        if (!item || action->objectName().toStdString() != name)
            continue;
        if (auto* entry = qobject_cast<QAction*>(item.data()))
            return entry->isVisible();
        if (auto* widget = qobject_cast<QWidget*>(item.data()))
            return !widget->isHidden();
    }
    return false;
}

TQelAction* TprgAdministrator::Dodaj(const char* name, const char* caption, const std::string& states)
{
    auto* a = new TQelAction(QString::fromUtf8(caption), ActionList());
    a->setObjectName(name);
    a->SetActionStates(states);
    return a;
}

TQelAction* TprgAdministrator::Okno(const char* name, const char* caption, const std::string& states,
                                    const char* window, Sposob sposob, FormRef<TqelForm>* field, Args args,
                                    bool release)
{
    TQelAction* a = Dodaj(name, caption, states);
    const std::string nazwa = window;
    a->OnExecute = [this, nazwa, sposob, field, args = std::move(args), release](TQelAction& self) {
        FormRef<TqelForm>& ref = field ? *field : okna_[nazwa];
        Otworz(nazwa, Tytul(&self), sposob, ref, args, release);
    };
    return a;
}

void TprgAdministrator::Otworz(const std::string& window, const std::string& caption, Sposob sposob,
                               FormRef<TqelForm>& field, Args args, bool release)
{
    FormOptions o;
    o.args = std::move(args);
    o.releaseAfterClose = release;
    switch (sposob) {
    case Sposob::Zadokowane:
        o.masterForm = this;
        break;
    case Sposob::Plywajace:
        o.masterForm = this;
        o.floating = true;
        break;
    case Sposob::PlywajaceBezMastera:
        o.floating = true;
        break;
    case Sposob::Modalne:
        o.modal = true;
        break;
    }
    ExecuteFormByName(window, field, o, caption);
    if (field && field->DockSite)
        field->DockSite->setCurrentWidget(field.data());
    ActionList()->UpdateFormState(true, false);
}

void TprgAdministrator::UtworzAkcje()
{
    using S = Sposob;
    // "Kartoteki": the buttons' captions are the actions'.
    Okno("actUzytkownicy", "Osoby", Stany("!SAUZYTKOWNICY", "UZYTKOWNICY"), "TfrmUzytkownicy", S::Zadokowane,
         &FUzytkownicy);
    Okno("actFirmy", "Firmy", Stany("!SAFIRMY", "FIRMY"), "TfrmFirmy", S::Zadokowane, &FFirmy);
    // The patients' own window state: opening the firms leaves them enabled
    // and the patients window is not opened twice.
    Okno("actPacjenci", "Osoby fizyczne", Stany("!SAPACJENCI", "PACJENCI"), "TfrmPacjenci", S::Zadokowane,
         &FPacjenci);
    Okno("actZaklady", "Zakłady", Stany("!SAZAKLADY", "ZAKLADY"), "TfrmZaklady", S::Zadokowane, &FZaklady,
         {Arg(0), Arg(char(0)), Arg(0), Arg(true)});

    // "Słowniki".
    Okno("actProfile", "Profile użytkowników", Stany("", "UPRAWNIENIA"), "TfrmUprawnienia", S::Modalne,
         &FfrmUprawnienia, {Arg(0), Arg('P')});
    Okno("actProcedury", "Procedury medyczne ICD-9", Stany("!SAPROCEDURY", "PROCEDURY"), "TfrmProcedury",
         S::Zadokowane, &FProcedury);
    Okno("actRozpoznaniaICD10", "Rozpoznania ICD-10", Stany("!SAICD10", "ICD10"), "TfrmICD10", S::Zadokowane,
         &FICD10);
    Okno("actNumeryRecept", "Numery recept", Stany("!SANUMERYRECEPT", "NUMERYRECEPT"), "TfrmNumeryRecept",
         S::Plywajace, &FrmNumeryRecept);
    Okno("actBazyLekow", "Import baz leków", Stany("!SABAZYLEKOW", "BAZYLEKOW"), "TimpBazyLekow", S::Modalne);
    Okno("actPharmindex", "Import bazy Pharmindex", Stany("!SABAZYLEKOW", "BAZYLEKOW"), "TwrkImportPharmindex",
         S::Modalne);
    Okno("actProduktyMedyczne", "Import produktów leczniczych", Stany("!SABAZYLEKOW", "BAZYLEKOW"),
         "TwrkImportProdLecz", S::Modalne);
    Okno("actHarmonogramSzczepien", "Wzorcowy harmonogram szczepień",
         Stany("!JESTHARMONOGRAMSZCZEPIEN", "KARTYPACJENTA"), "TfrmHarmonogramSzczepien", S::Zadokowane,
         &FHarmonogramSzczepien);
    Okno("actDefinicjeKartPac", "Definicje kart pacjenta", Stany("!JESTDEFINICJAKARTPACJENTA", "KARTYPACJENTA"),
         "TfrmDefinicjeKartPacjenta", S::Zadokowane, &FDefinicjeKartPacjenta);
    Okno("actLozka", "Budynki, lokale, łóżka", Stany("!SALOZKA", "SYSTEM"), "TfrmLozka", S::Plywajace, &FLozka);
    Okno("actAparatyMedyczne", "Aparaty medyczne", Stany("!SAAPARATYMEDYCZNE", "APARATYMEDYCZNE"),
         "TfrmAparaturaMedyczna", S::Plywajace, &FAparaturaMedyczna);
    Okno("actNumeryKsiag", "Numery ksiąg medycznych", Stany("", "SYSTEM"), "TfrmNumeryKsiag", S::Plywajace,
         &FNumeryKsiag);
    // The dictionaries of the system data under the exclusive system lock.
    Dodaj("actSlownikiMedyczneRozne", "Pozostałe słowniki medyczne", Stany("", "SYSTEM"))->OnExecute =
        [this](TQelAction&) { OtworzSlownikiMedyczneRozne(*program_); };
    // The logo and the pictures under the exclusive system lock.
    Dodaj("actGrafika", "Grafika i logo", Stany("", "SYSTEM"))->OnExecute = [this](TQelAction&) {
        OtworzSlownikGrafiki(*program_);
    };
    Okno("actSwieta", "Czas pracy", Stany("!EDIT", "CZASPRACY"), "TfrmSlownikiCzasuPracy", S::Plywajace, nullptr,
         {Arg('P')}, false);
    Okno("actGrafiki", "Czas pracy lekarzy i pielęgniarek", Stany("!EDIT", "GRAFIKI"), "TfrmCzasPracyLekarzyPiel",
         S::Plywajace);
    Dodaj("actSlownikiRozne", "Słowniki różne", Stany("", "SYSTEM"))->OnExecute = [this](TQelAction&) {
        OtworzSlownikiRozne(*program_, 0);
    };
    Okno("actDefiniowanieFormatek", "Definiowanie formatek na dane", Stany("!JESTDEFINIOWANIEFORMATEK", "SYSTEM"),
         "TfrmDefiniowanieFormatek", S::Zadokowane, &FDefiniowanieFormatek);

    // "System".
    // The system variables under the exclusive system lock.
    Dodaj("actZmienneSystemu", "Zmienne systemowe", Stany("", "SYSTEM"))->OnExecute = [this](TQelAction&) {
        OtworzZmienneSystemu(*program_);
    };
    Okno("actKopiowanieBazy", "Kopiowanie bazy danych", Stany("", ""), "TdlgKopiowanieBazy", S::Modalne);
    // The service tools only for the Administrator's top right.
    Okno("actImportZInnejBazy", "Import z innej bazy danych", Stany("", "SYSTEM"), "TwrkImportZInnejBazy",
         S::PlywajaceBezMastera);
    Okno("actDaneDoImportu", "Dane do importu", Stany("", "SYSTEM"), "TdlgDaneDoImportu", S::Modalne);
    Okno("actKonwersjaDokumentow", "Konwersja bazy dokumentów", Stany("", "SYSTEM"), "TwrkKonwersjaDokumentow",
         S::Modalne);
    Okno("actDzialaniaUzytkownikow", "Bieżące działania użytkowników", Stany("", "SYSTEM"),
         "TdlgDzialaniaUzytkownikow", S::Modalne, nullptr, {Arg(1)});
    Okno("actSladPracy", "Historia działań użytkowników", Stany("", "SYSTEM"), "TdlgDzialaniaUzytkownikow",
         S::Modalne, nullptr, {Arg(2)});
    {
        auto* a = new TQelDBAction(QStringLiteral("Wymuszenie zmiany haseł"), ActionList());
        a->setObjectName("actWymuszenieZmianyHasla");
        a->SetActionStates(Stany("!EDIT", "SYSDBA") + "[SYSTEM]\nWYMUSZANIEZMHASLA\n");
        a->SetAlterVisible(true);
        a->BeforeTransaction = [](TQelDBAction&) {
            if (!AskYesNo("Czy wymusić zmianę hasła przez wszystkich użytkowników systemu ?"))
                throw SilentAbort();
        };
        a->InsideTransaction = [this](TQelDBAction&) {
            const int dni = program_->ProgramVariables().ReadAsInteger("Domyslne", "WymuszZmHasla", 0);
            WymusZmianeHasel(session_->TransactionRunnerOfSession().Current(), dni, Today());
        };
        a->AfterCommit = [](TQelDBAction&) {
            InfoMessage("Przy kolejnym logowaniu użytkownicy będą musieli zmienić hasło");
        };
    }
    // Every import of the menu needs the imports' right, the special
    // settlement codes and the medical devices too.
    const std::string importy = Stany("", "IMPORTYROZNE");
    Okno("actImportOsob", "Import kartoteki osobowej", importy, "TimpOsoby", S::Modalne);
    Okno("actImportPacjentow", "Import danych o osobach fizycznych", importy, "TimpPacjenci", S::Modalne);
    Okno("actImportFirm", "Import kartoteki firm", importy, "TimpFirmy", S::Modalne);
    Okno("actImportKodowTerytorialnych", "Import kodów terytorialnych GUS", importy, "TdlgKodyTerytorialne",
         S::Modalne);
    Okno("actKodyMiast", "Import kodów miast", importy, "TimpKodyMiast", S::Modalne);
    Okno("actImportUbezpUE", "Import danych o ubezpieczycielach UE", importy, "TwrkImportUbezpUE", S::Modalne);
    Okno("actKodySpecRozl", "Import kodów specjalnego rozliczenia", importy, "TwrkImportKodSpecRozl", S::Modalne);
    Okno("actWyrMed", "Import wyrobów medycznych", importy, "TwrkImportWyrMed", S::Modalne);
    Okno("actImportRuchuPrzychodni", "Import wizyt w dozodorach", importy, "TimpRuchPrzychodni", S::Modalne);
    Okno("actImportProcedurPrzychodni", "Import procedur wykonanych w dozodorach", importy,
         "TimpProceduryPrzychodni", S::Modalne);
    Okno("actImportZlecenPrzychodni", "Import zlecen do dozodorow", importy, "TimpZleceniaPrzychodni", S::Modalne);

    // "Telemedycyna": the firm's registration, unregistration and its
    // window in the portal under the exclusive system lock.
    Dodaj("actRejestracjaFirmy", "Rejestracja firmy w portalu", Stany("!WPORTALU", "SYSTEM"))->OnExecute =
        [this](TQelAction&) { RejestrujFirmeWPortalu(*program_); };
    Dodaj("actWyrejestrowanieFirmy", "Wyrejestrowanie firmy z portalu", Stany("WPORTALU", "SYSTEM"))->OnExecute =
        [this](TQelAction&) { WyrejestrujFirmeZPortalu(*program_); };
    Dodaj("actTeleFirma", "Firma w portalu Telemedycyny", Stany("WPORTALU", "SYSTEM"))->OnExecute =
        [this](TQelAction&) { OtworzTeleFirma(*program_); };
    Dodaj("actTeleUmowa", "Umowa firmy w portalu Telemedycyny", Stany("WPORTALU", "SYSTEM"))->OnExecute =
        [this](TQelAction&) { OtworzTeleUmowa(*program_); };
    Dodaj("actTeleStatystyka", "Podsumowanie danych portalu - statystyka", Stany("WPORTALU", "SYSTEM"))->OnExecute =
        [this](TQelAction&) { OtworzTeleStatystyka(*program_); };
    TQelAction* tele = Dodaj("actObslugaTelemedycyny", "Obsługa telemedycyny", Stany("WPORTALU", "SYSTEM"));
    tele->setCheckable(true);
    tele->OnExecute = [this](TQelAction&) { PrzelaczTelemedycyne(FObslugaTelemedycyny, "actObslugaTelemedycyny"); };
    TQelAction* rez =
        Dodaj("actUzgadnianieRezerwacji", "Uzgadnianie rezerwacji z Serwisem pacjenta", Stany("WPORTALU", "SYSTEM"));
    rez->setCheckable(true);
    rez->OnExecute = [this](TQelAction&) {
        PrzelaczTelemedycyne(FUzgadnianieRezerwacji, "actUzgadnianieRezerwacji");
    };

    Okno("actPrzeniesienieDanychFirmyOsoby", "Przeniesienie danych firmy, osoby", Stany("", "PODMIANAFO"),
         "TdlgPodmianaFirmOsob", S::Modalne);
    Okno("actDoArchiwumMed", "Przenoszenie danych medycznych do archiwum", Stany("", "ARCHIWUM"),
         "TwrkDoArchiwumMed", S::Modalne);
    Okno("actZArchiwumMed", "Przywracanie danych medycznych z archiwum", Stany("", "ARCHIWUM"), "TwrkZArchiwumMed",
         S::Modalne);
    Okno("actOdtwarzanieHasel", "Odtwarzanie haseł", Stany("", "", false), "TwrkOdtwarzanieHasel", S::Modalne);

    // "Drukowanie": the reports without arguments for who may see the
    // rights, else limited to the saved conditions.
    TQelAction* raporty = Dodaj("actPrnRaportyRozne", "Raporty różne", Stany("!JESTDRUKREPORTYROZNE", "RAPORTYROZNE"));
    raporty->OnExecute = [this](TQelAction& self) {
        Args args;
        if (!HasUserRight(*program_, "ADMINISTRACYJNE", "UPRAWNIENIA", 0, false, false, "SEEK;EDIT"))
            args.emplace_back(std::string("SQL"));
        Otworz("TprnRaportyRozne", Tytul(&self), Sposob::Zadokowane, FprnRaportyRozne, std::move(args), true);
    };

    // Kept in the window, never shown.
    Okno("actInstalacjeNFZ", "Instalacje NFZ", Stany("!SAINSTALACJENFZ", "INSTALACJENFZ"), "TfrmInstalacjeNFZ",
         S::Zadokowane, &FInstalacjeNFZ);
    Okno("actSzkoly_POZ", "Szkoły (do deklaracji POZ)", Stany("!SASZKOLY_POZ", "SZKOLY_POZ"), "TfrmSzkoly_POZ",
         S::Plywajace, &FSzkoly_POZ);
    for (const char* name : kZawszeUkryte)
        Ukryj(name, true);
}

QAction* TprgAdministrator::Pozycja(QMenu* menu, const char* action, const char* caption)
{
    TQelCustomAction* a = Akcja(action);
    if (!a)
        throw std::logic_error(std::string("prgAdministrator: no action ") + action);
    QAction* item = menu->addAction(caption ? QString::fromUtf8(caption) : a->text());
    item->setObjectName(QString::fromUtf8(action) + "_menu");
    item->setCheckable(a->isCheckable());
    connect(item, &QAction::triggered, a, [a] { a->trigger(); });
    connect(a, &QAction::changed, item, [this] { OdswiezPozycje(); });
    pozycje_.emplace_back(a, item);
    return item;
}

void TprgAdministrator::Przycisk(QWidget* panel, const char* action, const char* objectName)
{
    TQelCustomAction* a = Akcja(action);
    auto* b = new QPushButton(a->text(), panel);
    b->setObjectName(objectName);
    connect(b, &QPushButton::clicked, a, &QAction::trigger);
    panel->layout()->addWidget(b);
    pozycje_.emplace_back(a, b);
}

void TprgAdministrator::Ukryj(const char* action, bool hidden)
{
    if (TQelCustomAction* a = Akcja(action))
        a->setProperty("qelUkryta", hidden);
}

void TprgAdministrator::OdswiezPozycje()
{
    for (const auto& [action, item] : pozycje_) {
        if (!item)
            continue;
        const bool shown = action->isVisible() && !action->property("qelUkryta").toBool();
        if (auto* entry = qobject_cast<QAction*>(item.data())) {
            entry->setEnabled(action->isEnabled());
            entry->setVisible(shown);
            entry->setChecked(action->isChecked());
        } else if (auto* widget = qobject_cast<QWidget*>(item.data())) {
            widget->setEnabled(action->isEnabled());
            widget->setVisible(shown);
        }
    }
    if (telemedycyna_)
        telemedycyna_->menuAction()->setVisible(FConnected);
}

void TprgAdministrator::UtworzMenu()
{
    kartoteki_ = menuBar()->addMenu(QStringLiteral("Kartoteki"));
    kartoteki_->setObjectName("menuKartoteki");
    for (QAction* a : {static_cast<QAction*>(actLogin), static_cast<QAction*>(actLogout)}) {
        QAction* item = kartoteki_->addAction(a->text());
        connect(item, &QAction::triggered, a, &QAction::trigger);
        connect(a, &QAction::changed, item, [item, a] { item->setEnabled(a->isEnabled()); });
        item->setEnabled(a->isEnabled());
    }
    kartoteki_->addSeparator();
    Pozycja(kartoteki_, "actUzytkownicy", "Kartoteka osobowa");
    Pozycja(kartoteki_, "actFirmy", "Kartoteka firm");
    Pozycja(kartoteki_, "actPacjenci", "Kartoteka osób fizycznych");
    Pozycja(kartoteki_, "actZaklady", "Kartoteka jednostek organizacyjnych");
    Przycisk(cpKartoteki(), "actUzytkownicy", "btnOsoby");
    Przycisk(cpKartoteki(), "actFirmy", "btnFirmy");
    Przycisk(cpKartoteki(), "actPacjenci", "btnOsobyFizyczne");
    Przycisk(cpKartoteki(), "actZaklady", "btnZaklady");
    if (auto* l = qobject_cast<QVBoxLayout*>(cpKartoteki()->layout()))
        l->addStretch(1);

    slowniki_ = menuBar()->addMenu(QStringLiteral("Słowniki"));
    slowniki_->setObjectName("menuSlowniki");
    Pozycja(slowniki_, "actProfile");
    slowniki_->addSeparator();
    Pozycja(slowniki_, "actProcedury");
    Pozycja(slowniki_, "actRozpoznaniaICD10");
    slowniki_->addSeparator();
    for (const char* a : {"actNumeryRecept", "actBazyLekow", "actPharmindex", "actProduktyMedyczne"})
        Pozycja(slowniki_, a);
    slowniki_->addSeparator();
    Pozycja(slowniki_, "actHarmonogramSzczepien");
    Pozycja(slowniki_, "actDefinicjeKartPac");
    slowniki_->addSeparator();
    for (const char* a : {"actLozka", "actAparatyMedyczne", "actNumeryKsiag", "actSlownikiMedyczneRozne"})
        Pozycja(slowniki_, a);
    slowniki_->addSeparator();
    for (const char* a : {"actGrafika", "actSwieta", "actGrafiki", "actSlownikiRozne", "actDefiniowanieFormatek"})
        Pozycja(slowniki_, a);

    system_ = menuBar()->addMenu(QStringLiteral("System"));
    system_->setObjectName("menuSystem");
    for (const char* a : {"actZmienneSystemu", "actKopiowanieBazy", "actImportZInnejBazy", "actDaneDoImportu",
                          "actKonwersjaDokumentow"})
        Pozycja(system_, a);
    system_->addSeparator();
    for (const char* a : {"actDzialaniaUzytkownikow", "actSladPracy", "actWymuszenieZmianyHasla"})
        Pozycja(system_, a);
    system_->addSeparator();
    for (const char* a : {"actImportOsob", "actImportPacjentow", "actImportFirm", "actImportKodowTerytorialnych",
                          "actKodyMiast", "actImportUbezpUE", "actKodySpecRozl", "actWyrMed"})
        Pozycja(system_, a);
    system_->addSeparator();
    for (const char* a : {"actImportRuchuPrzychodni", "actImportProcedurPrzychodni", "actImportZlecenPrzychodni"})
        Pozycja(system_, a);
    system_->addSeparator();
    telemedycyna_ = system_->addMenu(QStringLiteral("Telemedycyna"));
    telemedycyna_->setObjectName("menuTelemedycyna");
    for (const char* a : {"actRejestracjaFirmy", "actTeleFirma", "actTeleUmowa", "actTeleStatystyka",
                          "actWyrejestrowanieFirmy", "actObslugaTelemedycyny", "actUzgadnianieRezerwacji"})
        Pozycja(telemedycyna_, a);
    system_->addSeparator();
    Pozycja(system_, "actPrzeniesienieDanychFirmyOsoby");
    system_->addSeparator();
    for (const char* a : {"actDoArchiwumMed", "actZArchiwumMed", "actOdtwarzanieHasel"})
        Pozycja(system_, a);

    drukowanie_ = menuBar()->addMenu(QStringLiteral("Drukowanie"));
    drukowanie_->setObjectName("menuDrukowanie");
    Pozycja(drukowanie_, "actPrnRaportyRozne");
    // The printouts' side panel, collapsed below the registers.
    cpDrukowanie_ = new QWidget(CategoryPanels());
    cpDrukowanie_->setObjectName("cpDrukowanie");
    auto* l = new QVBoxLayout(cpDrukowanie_);
    Przycisk(cpDrukowanie_, "actPrnRaportyRozne", "btnRaportyRozne");
    l->addStretch(1);
    CategoryPanels()->addItem(cpDrukowanie_, QStringLiteral("Drukowanie"));
}

void TprgAdministrator::KrokLogowania()
{
    // The controls' dictionaries and rights come from the program's data.
    controlSources_.reset();
    controlSources_ = std::make_unique<ProgramControlSources>(*program_);
    TQelActionList* al = ActionList();
    if (FormEnvironment* env = CurrentFormEnvironment())
        al->SetTransactionRunner(env->Runner());
    ZainstalujWydrukiProgramu(*program_);
    // The firm lists with a saved condition read in a transaction of their own.
    SetFirmyListaZWarunkiem([](TQelClientDataSet& dataSet, const std::string& listSql,
                               const std::vector<Variant>& params, const std::string& condition,
                               const std::string& paramLines) {
        TdmDataBase* session = dmDataBase();
        if (!session)
            throw Error("Brak połączenia z bazą danych");
        OpenListWithCondition(dataSet, session->Connection(), listSql, params, condition, paramLines);
    });
    // ARCHIWUM only for the login SYSDBA.
    for (const AdministratorUserState& s : AdministratorUserStates()) {
        const bool granted = *s.tab ? HasUserRight(*program_, s.tab, s.right, 0, false, false, s.wanted)
                                    : UpperCase(Trim(program_->UserId())) == "SYSDBA";
        al->SetUserState(s.state, granted);
    }
    al->UpdateFormState(true, true);
    OdswiezPozycje();
}

void TprgAdministrator::PoWylogowaniu()
{
    TQelActionList* al = ActionList();
    for (const AdministratorUserState& s : AdministratorUserStates())
        al->SetUserState(s.state, false);
    al->SetTransactionRunner(nullptr);
    SetFirmyListaZWarunkiem(nullptr);
    UsunWydrukiProgramu();
    controlSources_.reset();
    FObslugaTelemedycyny = false;
    FUzgadnianieRezerwacji = false;
    teleSerwer_.reset();
    al->UpdateFormState(true, true);
    OdswiezPozycje();
}

bool TprgAdministrator::Widoczne(const std::string& window) const
{
    const FormRef<TqelForm>* ref = nullptr;
    if (auto it = polaOkien_.find(window); it != polaOkien_.end())
        ref = it->second;
    else if (auto jt = okna_.find(window); jt != okna_.end())
        ref = &jt->second;
    return ref && *ref && TqelForm::FormIsVisible(ref->data());
}

void TprgAdministrator::ActionListQelTestForm()
{
    TqelProg::ActionListQelTestForm();
    TQelActionList* al = ActionList();
    const bool connected = FConnected;
    if (connected) {
        for (const StanOkna& s : StanyOkien()) {
            bool jest = false;
            for (const char* w : s.windows)
                jest = jest || Widoczne(w);
            al->SetFormState(s.state, jest);
        }
        al->SetFormState("WPORTALU", program_->WPortalu());
        TQelParamList& zmienne = program_->ProgramVariables();
        al->SetSystemState("WYMUSZANIEZMHASLA", zmienne.ReadAsInteger("Domyslne", "PowiadomZmHasla", 0) > 0 ||
                                                    zmienne.ReadAsInteger("Domyslne", "WymuszZmHasla", 0) > 0);
        Ukryj("actOdtwarzanieHasel", !(UpperCase(Trim(program_->UserId())) == "SYSDBA" &&
                                       zmienne.ReadAsBoolean("Firma", "RejestracjaHasla", false)));
    } else {
        al->SetSystemState("WYMUSZANIEZMHASLA", false);
        Ukryj("actOdtwarzanieHasel", true);
    }
    for (const char* name : kTylkoPoZalogowaniu)
        Ukryj(name, !connected);
    if (auto* a = Akcja("actObslugaTelemedycyny"))
        a->setChecked(connected && FObslugaTelemedycyny);
    if (auto* a = Akcja("actUzgadnianieRezerwacji"))
        a->setChecked(connected && FUzgadnianieRezerwacji);
    OdswiezPozycje();
}

void TprgAdministrator::PrzelaczTelemedycyne(bool& flag, const char* action)
{
    // The online-service module is made before the work starts.
    if (!flag && !teleSerwer_)
        teleSerwer_ = UtworzTeleSerwer()();
    flag = !flag;
    if (auto* a = Akcja(action))
        a->setChecked(flag);
    ActionList()->UpdateFormState(true, false);
}

} // namespace qel
