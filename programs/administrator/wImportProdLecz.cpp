#include "wImportProdLecz.h"

#include "QelErrors.h"
#include "RegisterForms.h"
#include "dBazyLekow.h"
#include "dImportProdLecz.h"
#include "dSystem.h"
#include "tmpQelImportForm.h"

#include <QComboBox>
#include <QGridLayout>

namespace qel {

namespace {
// The publisher's page of the register's files.
constexpr const char* kAdres = "https://rejestry.ezdrowie.gov.pl/registry/rpl";
} // namespace

TwrkImportProdLecz::TwrkImportProdLecz(QWidget* parent) : TwrkImportRejestru(kAdres, parent)
{
    setObjectName("wrkImportProdLecz");
    setWindowTitle(QStringLiteral("Import produktów leczniczych"));
    // Only medicinal products are published; the kind stays hidden.
    rodzaj_ = new QComboBox(this);
    rodzaj_->setObjectName("Rodzaj");
    rodzaj_->addItem(QStringLiteral("Produkty lecznicze"));
    rodzaj_->addItem(QStringLiteral("Surowce farmaceutyczne"));
    rodzaj_->setCurrentIndex(0);
    rodzaj_->setVisible(false);
    Pola()->addWidget(rodzaj_, 2, 1);
}

TwrkImportProdLecz::~TwrkImportProdLecz() = default;

void TwrkImportProdLecz::Install()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    dm_ = std::make_unique<TdmBazyLekow>(*system);
    TwrkImportRejestru::Install();
}

void TwrkImportProdLecz::ExecuteDBWork()
{
    TImportProdLecz import(*dm_);
    import.Typ = std::string(1, rodzaj_->currentIndex() == 1 ? 'S' : 'P');
    import.OnLicznik = [this](std::int64_t) { PlusLicznik(); };
    import.Przerwano = [this] { return Cancel(); };
    import.OnUwaga = [this](const std::string& t) { DoUwag(t); };
    Importuj([&] { import.Importuj(PlikWejsciowy()); });
}

void ZarejestrujImportProduktowLeczniczych()
{
    if (!FormFactoryRegistered("TwrkImportProdLecz"))
        RegisterFormFactory("TwrkImportProdLecz", [] { return new TwrkImportProdLecz(); });
}

} // namespace qel
