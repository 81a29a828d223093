#include "prgDozodor.h"

#include "QelRights.h"
#include "dSystem.h"

#include <QMenu>
#include <QMenuBar>

namespace qel {

namespace {
constexpr const char* kProgramId = "DOZODOR";
constexpr const char* kProgramName = "Dozodor lekarza / pielęgniarki";
constexpr double kProgramVersion = 17.62;
constexpr double kDatabaseVersion = 17.64;
constexpr const char* kUnitsTab = "DOZODORY";
} // namespace

TprgDozodor::TprgDozodor(QWidget* parent)
    : TqelProg(kProgramId, kProgramName, parent),
      program_(std::make_unique<TQelProgram>(kProgramId, kProgramName, kProgramVersion, kDatabaseVersion)),
      session_(std::make_shared<ProgramSession>(*program_))
{
    SetSession(session_);
    units_ = menuBar()->addMenu(QStringLiteral("Zakłady"));
    units_->setObjectName("menuZaklady");
    AfterLogin = [this] {
        system_ = std::make_unique<TdmSystem>(*program_->Database(),
                                              [s = session_.get()] { return s->TransactionRunnerOfSession().Open(); });
        SetDmSystem(system_.get());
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
        SetDmSystem(nullptr);
        system_.reset();
    };
}

TprgDozodor::~TprgDozodor()
{
    if (FConnected) {
        try {
            CloseChildForms();
        } catch (...) {
        }
        session_->Logout();
        SetFormEnvironment(nullptr);
    }
    if (dmSystem() == system_.get())
        SetDmSystem(nullptr);
}

void TprgDozodor::FormCreate(const std::vector<std::string>& arguments)
{
    TqelProg::FormCreate(arguments);
    program_->LoadIniFile(IniPath());
}

void TprgDozodor::WybierzZaklad(int key, const std::string& name)
{
    program_->SetOrgUnitKey(key);
    setWindowTitle(QString::fromStdString("S.TARVEL " + program_->BaseName() + ", " + name + " - "
                                          + program_->UserName()));
    FormOptions options;
    options.unitKey = key;
    options.unitName = name;
    options.masterForm = this;
    ExecuteForm(frmOsoby, options);
}

} // namespace qel
