#include "iPacjenci.h"

#include "QelErrors.h"
#include "QelProgram.h"
#include "RegisterForms.h"
#include "dImport.h"
#include "dImportPacjentow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace qel {

namespace {
constexpr const char* kTyp = "OSOBYFIZYCZNE";
constexpr const char* kDodatkowe = "PAKIET_ID;NIP_FIRMY;PAKIET_OD;TELEFONY;TELEFONY1;KIERUNKOWY;ADRESDOKUMENTOW";
constexpr const char* kPakiet[] = {"PAKIET_ID", "NIP_FIRMY", "PAKIET_OD"};
const std::vector<GrupaPolImportu> kGrupy{{{"NAZWISKO", "IMIE"}, true, "brak nazwiska/imienia osoby"},
                                                   {{"PESEL", "NUMER"}, false, "brak peselu/numeru osoby"}};
} // namespace

TimpPacjenci::TimpPacjenci(QWidget* parent) : TqelImportForm(parent)
{
    setObjectName("impPacjenci");
    setWindowTitle(QStringLiteral("Import danych o osobach fizycznych"));
    chNadpisywanie_ = DodajNadpisywanie();
    auto* etykieta = new QLabel(QStringLiteral("Katalog dokumentów"), this);
    edKatalogDokumentow_ = new QLineEdit(this);
    edKatalogDokumentow_->setObjectName("edKatalogDokumentow");
    edKatalogDokumentow_->setPlaceholderText(QStringLiteral("katalog pliku z danymi"));
    etykieta->setBuddy(edKatalogDokumentow_);
    if (auto* top = qobject_cast<QVBoxLayout*>(layout()))
        if (auto* g = qobject_cast<QGridLayout*>(top->itemAt(0)->layout())) {
            const int wiersz = g->rowCount();
            g->addWidget(etykieta, wiersz, 0);
            g->addWidget(edKatalogDokumentow_, wiersz, 1, 1, 4);
        }
    // The documents' contents are written outside the run's transaction:
    // they stay with its commit and go with its rollback.
    const auto poZapisie = actDBExecute->AfterCommit;
    actDBExecute->AfterCommit = [this, poZapisie](TQelDBAction& a) {
        if (import_)
            import_->PrzebiegZatwierdzony();
        if (poZapisie)
            poZapisie(a);
    };
    const auto poWycofaniu = actDBExecute->AfterRollback;
    actDBExecute->AfterRollback = [this, poWycofaniu](TQelDBAction& a) {
        if (poWycofaniu)
            poWycofaniu(a);
        try {
            if (import_)
                import_->PrzebiegWycofany();
        } catch (const std::exception& e) {
            Uwaga(e.what());
        }
    };
}

TimpPacjenci::~TimpPacjenci() = default;

void TimpPacjenci::Install()
{
    TQelProgram* program = TQelProgram::Current();
    import_ = std::make_unique<TImportPacjentow>(SystemImportu(), ProgramPacjenciContext(), ProgramFirmyContext(),
                                                 program ? program->ProgramParams() : TQelParamList());
    import_->OnUwaga = [this](const std::string& t) { Uwaga(t); };
    ZainstalujImport(&import_->Pacjenci().Pacjenci, kTyp, kPolaPacjentaPozaImportem, kDodatkowe, true);
}

bool TimpPacjenci::CheckStructure()
{
    return SprawdzGrupy(kGrupy, false);
}

bool TimpPacjenci::CheckSchema()
{
    bool ok = SprawdzGrupy(kGrupy, true);
    const auto pakiet = std::count_if(std::begin(kPakiet), std::end(kPakiet),
                                      [this](const char* t) { return JestPoleZrodlowe(t); });
    if (pakiet > 0 && pakiet < 3) {
        Uwaga("Niekompletny opis pakietu");
        ok = false;
    }
    saDanePakietu_ = pakiet == 3;
    return ok && JestSchemat();
}

void TimpPacjenci::ExecuteDBWork()
{
    std::string root = edKatalogDokumentow_->text().trimmed().toStdString();
    if (root.empty())
        root = std::filesystem::path(InputFileName).parent_path().string();
    import_->Przygotuj(Mapping(), PolaDocelowe(), saDanePakietu_, chNadpisywanie_->isChecked(), root);
    Przebieg([&](TQelClientDataSet&) {
        import_->Rekord();
        return true;
    });
}

void ZarejestrujImportPacjentow()
{
    if (!FormFactoryRegistered("TimpPacjenci"))
        RegisterFormFactory("TimpPacjenci", [] { return new TimpPacjenci(); });
}

} // namespace qel
