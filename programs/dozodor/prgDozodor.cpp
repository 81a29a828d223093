#include "prgDozodor.h"

#include "WtyczkiFormularzy.h"
#include "QelControlLinks.h"
#include "QelConditionQuery.h"
#include "QelControlsProgram.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelMemoPrompts.h"
#include "QelReportDatabase.h"
#include "QelReportForm.h"
#include "QelRights.h"
#include "QelSchemaVersion.h"
#include "RegisterForms.h"
#include "dDataBase.h"
#include "dFirmy.h"
#include "dNumeryKsiag.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "PodstawaPrzyjecia.h"
#include "dSystem.h"
#include "dlgWyborCertyfikatu.h"
#include "dlgOswiadczeniePacjenta.h"
#include "dlgZmianyDlaNFZ.h"
#include "oTestyNFZiPodpisu.h"
#include "oVovarevared.h"
#include "QelSessions.h"
#include "QelText.h"
#include "TestyNFZ.h"
#include "dHistoria.h"
#include "dRecepty.h"
#include "dSwiadczeniaPacjenta.h"
#include "dZlecenia.h"
#include "pOsoby.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace qel {

namespace {
constexpr const char* kProgramId = "DOZODOR";
constexpr const char* kProgramName = "Dozodor lekarza / pielęgniarki";
constexpr double kProgramVersion = 17.62;
constexpr const char* kUnitsTab = "DOZODORY";
} // namespace

// The visit object's patient search through the look-up window, modal,
// the chosen patient made current in the visit object's patient module.
class WyszukiwaniePacjentaWOknie : public WyszukiwaniePacjenta {
public:
    explicit WyszukiwaniePacjentaWOknie(TprgDozodor& window, TdmPacjenci& pacjenci)
        : window_(window), pacjenci_(pacjenci) {}
    bool Szukaj(const std::string& APesel, const std::string& ANumer, bool AwRejestracji,
                const std::string& ANazwisko, std::int64_t AZaklad) override
    {
        FormOptions options;
        options.args = {Arg(APesel), Arg(ANumer), Arg(AwRejestracji), Arg(ANazwisko), Arg(static_cast<int>(AZaklad))};
        options.masterForm = &window_;
        options.modal = true;
        if (!ExecuteForm(window_.skPacjenci, options) || SeekResultKey() <= 0)
            return false;
        pacjenci_.SetKluczPacjenta(SeekResultKey());
        return true;
    }

private:
    TprgDozodor& window_;
    TdmPacjenci& pacjenci_;
};

TprgDozodor::TprgDozodor(QWidget* parent)
    : TqelProg(kProgramId, kProgramName, parent),
      program_(std::make_unique<TQelProgram>(kProgramId, kProgramName, kProgramVersion, kSchemaVersion)),
      session_(std::make_shared<ProgramSession>(*program_))
{
    SetSession(session_);
    // The built-in dictionaries the program's parameters start from.
    TQelProgram::RegisterDefaultParams("Pacjenci", PatientDictionariesText());
    TQelProgram::RegisterDefaultParams("Oswiadczenia", StatementDictionariesText());
    TQelProgram::RegisterDefaultParams("NumeryKsiag", BookKindsText());
    TQelProgram::RegisterDefaultParams("Pobyty", StayDictionariesText());
    TQelProgram::RegisterDefaultParams("PodstawaPrzyjecia", PodstawaPrzyjeciaDictionariesText());
    units_ = menuBar()->addMenu(QStringLiteral("Zakłady"));
    units_->setObjectName("menuZaklady");
    dozodor_ = menuBar()->addMenu(QStringLiteral("Dozodor"));
    dozodor_->setObjectName("menuDozodor");
    patientLabel_ = new QLabel(this);
    patientLabel_->setObjectName("lbPacjent");
    statusBar()->addWidget(patientLabel_, 1);
    QMenu* printouts = menuBar()->addMenu(QStringLiteral("Wydruki"));
    printouts->setObjectName("menuWydruki");
    AddPeoplePrintoutAction(printouts, this);
    registers_ = menuBar()->addMenu(QStringLiteral("Kartoteki"));
    registers_->setObjectName("menuKartoteki");
    auto guarded = [this](void (TprgDozodor::*open)()) {
        return [this, open] {
            try {
                (this->*open)();
            } catch (const std::exception& e) {
                HandleException(e);
            }
        };
    };
    dozodor_->addAction(QStringLiteral("&Nowy pacjent"), this, guarded(&TprgDozodor::NowyPacjent));
    dozodor_->addAction(QStringLiteral("&Szukaj pacjenta"), this, guarded(&TprgDozodor::SzukajPacjenta));
    dozodor_->addAction(QStringLiteral("Dane osobowe"), this, guarded(&TprgDozodor::DaneOsobowe));
    dozodor_->setEnabled(false);
    registers_->addAction(QStringLiteral("Kartoteka osobowa"), this, guarded(&TprgDozodor::KartotekaOsobowa));
    registers_->addAction(QStringLiteral("Kartoteka firm"), this, guarded(&TprgDozodor::KartotekaFirm));
    registers_->addAction(QStringLiteral("Jednostki organizacyjne"), this,
                          guarded(&TprgDozodor::JednostkiOrganizacyjne));
    registers_->addAction(QStringLiteral("Wybór ceny"), this, guarded(&TprgDozodor::WyborCeny));
    registers_->setEnabled(false);
    dictionaries_ = menuBar()->addMenu(QStringLiteral("Słowniki"));
    dictionaries_->setObjectName("menuSlowniki");
    dictionaries_->addAction(QStringLiteral("Wybór procedury"), this, guarded(&TprgDozodor::WyborProcedury));
    dictionaries_->addAction(QStringLiteral("Wybór rozpoznania ICD-10"), this,
                             guarded(&TprgDozodor::WyborRozpoznania));
    dictionaries_->setEnabled(false);
    AfterLogin = [this] {
        dozodor_->setEnabled(true);
        registers_->setEnabled(true);
        dictionaries_->setEnabled(true);
        ConnectServices();
        const auto group = UnitGroupOfTab(kUnitsTab);
        UtworzMenuZakladu(std::string(1, group.value_or('P')), kUnitsTab, {}, units_, false,
                          [this](int key, const std::string& name) {
                              try {
                                  WybierzZaklad(key, name);
                              } catch (const std::exception& e) {
                                  HandleException(e);
                              }
                          });
    };
    actLogout->AfterExecute = [this](TQelAction&) {
        units_->clear();
        dozodor_->setEnabled(false);
        patientLabel_->clear();
        registers_->setEnabled(false);
        dictionaries_->setEnabled(false);
    };
}

TprgDozodor::~TprgDozodor()
{
    if (FConnected) {
        try {
            CloseChildForms();
        } catch (...) {
        }
        ReleaseServices();
        session_->Logout();
        SetFormEnvironment(nullptr);
    }
}

void TprgDozodor::FormCreate(const std::vector<std::string>& arguments)
{
    TqelProg::FormCreate(arguments);
    program_->LoadIniFile(IniPath());
}

void TprgDozodor::CloseChildForms()
{
    TqelProg::CloseChildForms();
    // The logout goes on: the services let go before the connection closes.
    if (FInLogout)
        ReleaseServices();
}

void TprgDozodor::ConnectServices()
{
    // Dictionaries and rights of the controls, the memo prompts, the reports'
    // firm, program and user, the change history and the deletion trail.
    controlSources_ = std::make_unique<ProgramControlSources>(*program_);
    if (TdmSystem* system = dmSystem()) {
        system->Trail = TrailIdentity{program_->ConnectionTime(), program_->ProgramId(), 0};
        promptProvider_ = system->NewProvider();
        SetMemoPromptStore(std::make_shared<ProviderMemoPromptStore>(
            *promptProvider_, program_->UserKey(),
            [system](const std::function<void()>& work) { system->RunTransaction(work); }));
    }
    auto reports = std::make_shared<DatabaseReportEnvironment>();
    TQelProgram* program = program_.get();
    reports->ProgramNameSource = [program] { return program->ProgramName(); };
    reports->UserNameSource = [program] { return program->UserName(); };
    reports->UserKeySource = [program] { return static_cast<std::int64_t>(program->UserKey()); };
    // "Właściciel" of the printouts: the installation's firm.
    reports->OwnerFirmSource = [program] {
        TdmSystem* system = dmSystem();
        return system ? DaneFirmyWlasciciela(*system, program->CurrentFirmKey())
                      : std::vector<std::pair<std::string, Variant>>{};
    };
    SetReportEnvironment(reports);
    SetRecordEvents(std::make_shared<HistoryRecordEvents>());
    // Signing asks through the program's dialogs, with system.ini's settings.
    ZainstalujOknaPodpisu();
    // The visit data guard asks its confirmation in the program's dialog.
    ZainstalujPytanieZmianDlaNFZ();
    UtworzObiektPrzychodni();
    // The company register for the firm forms: one client per question,
    // set up from system.ini [REGON] when asked (a missing setting is told then).
    BiezaceUslugiFirm().Regon = [program]() -> std::unique_ptr<UslugaRegon> {
        return std::make_unique<TdmBRI>(UstawieniaRegonZIni(program->IniFile()));
    };
    // Firm lists with a saved condition: read in a read-only transaction of their own.
    SetFirmyListaZWarunkiem([](TQelClientDataSet& dataSet, const std::string& listSql,
                               const std::vector<Variant>& params, const std::string& condition,
                               const std::string& paramLines) {
        TdmDataBase* session = dmDataBase();
        if (!session)
            throw Error("Brak połączenia z bazą danych");
        OpenListWithCondition(dataSet, session->Connection(), listSql, params, condition, paramLines);
    });
}

void TprgDozodor::ReleaseServices()
{
    // The price choice shows the module's list: it goes before the module.
    delete skWyborCeny.data();
    cennikiParam_.SetQelObject("CennikiSprzedazy", nullptr);
    cennikiDlaFormy_.reset();
    cenniki_.reset();
    ZwolnijObiektPrzychodni();
    SetFirmyListaZWarunkiem(nullptr);
    BiezaceUslugiFirm() = UslugiFirm{};
    UstawPytanieZmianDlaNFZ(nullptr);
    SetRecordEvents(nullptr);
    SetReportEnvironment(nullptr);
    SetMemoPromptStore(nullptr);
    if (TdmSystem* system = dmSystem()) {
        system->FreeProvider(promptProvider_);
        system->Trail = TrailIdentity{};
    }
    promptProvider_ = nullptr;
    controlSources_.reset();
}

void TprgDozodor::UtworzObiektPrzychodni()
{
    TdmSystem* system = dmSystem();
    TdmDataBase* session = dmDataBase();
    if (!system || !session)
        return;
    nfzProvider_ = system->NewProvider();
    nfzQuery_ = std::make_unique<TQelClientDataSet>();
    nfzQuery_->Name = "TestyNFZDozodoru";
    nfzQuery_->SetProvider(nfzProvider_);
    testyNfz_ = std::make_unique<TestyNFZ>(*nfzQuery_);
    testyNfz_->ProgramVariables = &program_->ProgramVariables();
    uslugiPacjenta_ = std::make_unique<UslugiPacjentaNFZ>(*nfzQuery_);
    KontekstWizyty kontekst;
    kontekst.Variables = &program_->ProgramVariables();
    kontekst.Formats = &program_->ProgramFormats();
    kontekst.Params = &program_->GetParams();
    kontekst.Nfz = testyNfz_.get();
    kontekst.UslugiPacjenta = uslugiPacjenta_.get();
    kontekst.GrupaUzytkownika = program_->UserGroup();
    TQelProgram* programDlaLogu = program_.get();
    kontekst.Log = [programDlaLogu](const std::string& line) { programDlaLogu->LogAppend(line); };
    auto obj = std::make_unique<TobjPrzychodni>(*system, kontekst);
    // The office's external software: the framework's form modules.
    obj->Wtyczki = &ModulyFormularzy();
    wyszukiwanie_ = std::make_unique<WyszukiwaniePacjentaWOknie>(*this, obj->dmPacjenci());
    obj->skPacjenci = wyszukiwanie_.get();
    // A statement of insurance is taken down in its dialog.
    obj->dmPacjenci().DialogOswiadczenia = DialogOswiadczeniaPacjenta;
    obj->UserKey = program_->UserKey();
    obj->ConnectionId = program_->ConnectionId();
    // The user's insurance-check login; one that cannot be read leaves the
    // office without the check (the log says why).
    try {
        program_->OdczytEwus(0);
    } catch (const std::exception& e) {
        program_->LogAppend(std::string("Odczyt danych eWUŚ : ") + e.what());
    }
    obj->JestLoginEWUS = !program_->eWUS().usr.empty() && !program_->eWUS().psw.empty();
    obj->UstawPolaczenie(&session->Connection());
    TQelProgram* program = program_.get();
    auto tak = [program](const char* klucz) {
        return UpperCase(Trim(program->IniFile().ReadAsString("PROGRAM", klucz, ""))) == "TAK";
    };
    obj->DlaOddzialu = tak("DOZODORDLAODDZIALU");
    obj->DlaZabiegowego = tak("DOZODORZABIEGOWY");
    auto badanie = std::make_unique<TdmHistoria>(*system);
    badanie->Historia.QelDataSetCustomState().WriteAsBoolean("STAN", "BADANIE", true);
    obj->UstawBadanie(std::move(badanie));
    obj->SetState("DOZODORLEKARSKI");
    obj->dmPobyty().TypWizyty = "R";
    obj->SetOsoba(program_->UserKey());
    obj->FieldByName("DataPrzyjecia").SetValue(Variant::FromDateTime(Today()));
    obj->dmZlecenia().PrawoZmianyKolejek = [program] {
        return HasUserRight(*program, "Dozodor", "ZmianaKolejekNFZ", 0, false, false, "T");
    };
    // The prescriptions and the services of the visit, found by name.
    ReceptyContext recepty;
    recepty.Formats = &program_->ProgramFormats();
    recepty.Variables = &program_->ProgramVariables();
    recepty.Trace = [program](const std::string& type, const std::string& info, const std::string& code) {
        ToTrace(*program, type, info, code);
    };
    recepty.Log = [program](const std::string& line) { program->LogAppend(line); };
    recepty_ = std::make_unique<TdmRecepty>(*system, recepty);
    recepty_->Wizyta = obj.get();
    receptyNazwa_ = std::make_unique<ModulNazwany<TdmRecepty>>(recepty_.get());
    obj->SetQelObject("dmRecepty", receptyNazwa_.get());
    swiadczenia_ = std::make_unique<TdmSwiadczeniaPacjenta>(*system);
    swiadczenia_->SetObjDaneWizyty(obj.get());
    swiadczeniaNazwa_ = std::make_unique<ModulNazwany<TdmSwiadczeniaPacjenta>>(swiadczenia_.get());
    obj->SetQelObject("dmSwiadczeniaPacjenta", swiadczeniaNazwa_.get());
    objPrzychodni_ = std::move(obj);
}

void TprgDozodor::ZwolnijObiektPrzychodni()
{
    if (objPrzychodni_) {
        objPrzychodni_->SetQelObject("dmRecepty", nullptr);
        objPrzychodni_->SetQelObject("dmSwiadczeniaPacjenta", nullptr);
    }
    swiadczeniaNazwa_.reset();
    receptyNazwa_.reset();
    swiadczenia_.reset();
    recepty_.reset();
    objPrzychodni_.reset();
    wyszukiwanie_.reset();
    uslugiPacjenta_.reset();
    testyNfz_.reset();
    nfzQuery_.reset();
    if (TdmSystem* system = dmSystem())
        system->FreeProvider(nfzProvider_);
    nfzProvider_ = nullptr;
}

void TprgDozodor::WybierzZaklad(int key, const std::string& name)
{
    program_->SetOrgUnitKey(key);
    if (objPrzychodni_) {
        objPrzychodni_->SetZaklad(key);
        objPrzychodni_->FieldByName("Dozodor").SetAsInteger(key);
    }
    if (TdmSystem* system = dmSystem())
        system->Trail.OrgUnitKey = key;
    setWindowTitle(QString::fromStdString("S.TARVEL " + program_->BaseName() + ", " + name + " - "
                                          + program_->UserName()));
    FormOptions options;
    options.unitKey = key;
    options.unitName = name;
    options.masterForm = this;
    ExecuteForm(frmOsoby, options);
}

void TprgDozodor::KartotekaOsobowa()
{
    FormOptions options;
    options.masterForm = this;
    ExecuteForm(frmKartotekaOsobowa, options);
}

void TprgDozodor::SzukajPacjenta()
{
    FormOptions options;
    options.args = {Arg(std::string()), Arg(std::string()), Arg(false), Arg(std::string()),
                    Arg(program_->OrgUnitKey())};
    options.masterForm = this;
    options.onSetResult = [this](TqelForm& form) {
        auto* seek = qobject_cast<TskPacjenci*>(&form);
        TQelClientDataSet* ds = seek ? seek->DataSet() : nullptr;
        if (!ds || !ds->Active() || ds->IsEmpty())
            return;
        seek->DoSetResult();
        patientLabel_->setText(QString::fromStdString("Pacjent: " + ds->FieldByName("NazwImie").AsString() +
                                                      ", PESEL " + ds->FieldByName("PESEL").AsString() +
                                                      ", klucz " + ds->FieldByName("KLUCZ").AsString()));
        PokazPacjenta(SeekResultKey());
    };
    ExecuteForm(skPacjenci, options);
}

void TprgDozodor::KartotekaFirm()
{
    FormOptions options;
    options.masterForm = this;
    ExecuteForm(frmFirmy, options);
}

void TprgDozodor::JednostkiOrganizacyjne()
{
    FormOptions options;
    // The main entity's units, as the unit look-up of the menu showed them.
    options.args = {Arg(0), Arg(char(0)), Arg(0), Arg(true)};
    options.masterForm = this;
    ExecuteForm(frmZaklady, options);
}

void TprgDozodor::WyborCeny()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    if (!cenniki_) {
        cenniki_ = std::make_unique<TdmCennikiSprzedazy>(*system, program_->ProgramParams());
        cennikiDlaFormy_ = std::make_unique<CennikiSprzedazyDlaFormy>(*cenniki_);
        cennikiParam_.SetQelObject("CennikiSprzedazy", cennikiDlaFormy_.get());
    }
    cenniki_->CennikiOtworz(0);
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(Today(), rok, miesiac, dzien);
    FormOptions options;
    options.args = {Arg(cenniki_->SlownikCennikow()), Arg(0), Arg(rok), Arg(0), Arg(std::string()),
                    Arg(static_cast<int>(Today())), Arg(0), Arg(std::string()), Arg(std::string()), Arg(false),
                    Arg(false)};
    options.paramObject = &cennikiParam_;
    options.masterForm = this;
    ExecuteForm(skWyborCeny, options);
}

void TprgDozodor::WyborProcedury()
{
    FormOptions options;
    // The working unit's procedures, every column but the price hidden
    // only where the visit forms ask for it.
    options.args = {Arg(program_->OrgUnitKey()), Arg(program_->OrgUnitName()), Arg(false), Arg(false), Arg(true),
                    Arg(false), Arg(char(0))};
    options.masterForm = this;
    ExecuteForm(skProcedury, options);
}

void TprgDozodor::WyborRozpoznania()
{
    FormOptions options;
    options.masterForm = this;
    ExecuteForm(trSeekICD10, options);
}

} // namespace qel
