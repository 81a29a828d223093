/*
 * Lets the user pick one kind of drug list by radio button and imports a file that has the columns
 * this kind requires. Sprawdz runs when an input file is opened and when the kind changes, and
 * leaves its verdict in daneWejscioweOK_, which CheckStructure hands to the base form. Install has
 * to create dm_ before ExecuteDBWork can run, because the importer writes through it.
 */
#include "iBazyLekow.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "RegisterForms.h"
#include "dBazyLekow.h"
#include "dImportBazyLekow.h"
#include "dSystem.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qel {

TimpBazyLekow::TimpBazyLekow(QWidget* parent) : TqelImportForm(parent)
{
    setObjectName("impBazyLekow");
    setWindowTitle(QStringLiteral("Bazy leków"));
    FiltrPlikow = "Pliki DBF (*.dbf);;Pliki CSV (*.csv);;Wszystkie pliki (*)";
    SkokLicznika = 100;
    SkokZapisano = 100;
    auto* grupa = new QGroupBox(QStringLiteral("Rodzaj danych"), this);
    grupa->setObjectName("RodzajDanych");
    auto* gl = new QHBoxLayout(grupa);
    rodzaj_ = new QButtonGroup(this);
    const auto& rodzaje = RodzajeBazyLekow();
    // A button's id is its index in RodzajeBazyLekow() and is cast back to RodzajBazyLekow later,
    // so the order of that list must match the values of the enumeration.
    for (int i = 0; i < static_cast<int>(rodzaje.size()); ++i) {
        auto* r = new QRadioButton(QString::fromStdString(rodzaje[static_cast<std::size_t>(i)]), grupa);
        rodzaj_->addButton(r, i);
        gl->addWidget(r);
    }
    gl->addStretch(1);
    // The group is exclusive, so with one button checked here checkedId() always gives a real
    // kind. setChecked does not emit idClicked, so no check starts during construction.
    rodzaj_->button(static_cast<int>(RodzajBazyLekow::MzRefundacja))->setChecked(true);
    qobject_cast<QVBoxLayout*>(layout())->insertWidget(1, grupa);
    connect(rodzaj_, &QButtonGroup::idClicked, this, [this](int id) {
        // The BLOZ text files are written in Mazovia (a dBase table names its
        // own page); choosing the kind re-reads the file in it.
        auto* kodowanie = findChild<QComboBox*>("cbKodowanie");
        // The encoding is switched only while the first entry is selected; another encoding picked
        // by the user is kept. The return leaves the check to the re-read of the file, and if the
        // list has no Mazovia entry the plain check below runs.
        if (id == static_cast<int>(RodzajBazyLekow::KamsoftBloz) && kodowanie && kodowanie->currentIndex() == 0) {
            const int mazovia = kodowanie->findText(QStringLiteral("Mazovia"));
            if (mazovia >= 0) {
                kodowanie->setCurrentIndex(mazovia);
                return;
            }
        }
        Sprawdz();
        UpdateFormState();
    });
    if (auto* naglowki = findChild<QCheckBox*>("NaglowkiExcela"))
        naglowki->setChecked(true);
    // The kinds' columns are fixed: no schema is chosen.
    if (auto* schematy = findChild<QComboBox*>("WykazSchematow"))
        schematy->setVisible(false);
    for (QLabel* l : findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Schemat"))
            l->setVisible(false);
}

TimpBazyLekow::~TimpBazyLekow() = default;

void TimpBazyLekow::Install()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    dm_ = std::make_unique<TdmBazyLekow>(*system);
    TqelImportForm::Install();
}

void TimpBazyLekow::Sprawdz()
{
    ClearResults();
    // The verdict is withdrawn first, so with no file open the approval of an earlier file does
    // not remain.
    daneWejscioweOK_ = false;
    if (!PlikImportu())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::vector<std::string> braki =
        BrakujacePolaBazyLekow(*PlikImportu(), static_cast<RodzajBazyLekow>(rodzaj_->checkedId()));
    QApplication::restoreOverrideCursor();
    for (const std::string& b : braki)
        DoUwag(b);
    // One missing column is enough to refuse the file. The flag must be set before
    // RecheckStructure, since CheckStructure only returns it.
    daneWejscioweOK_ = braki.empty();
    RecheckStructure();
}

bool TimpBazyLekow::CheckStructure() { return daneWejscioweOK_; }

void TimpBazyLekow::AfterInputOpened() { Sprawdz(); }

void TimpBazyLekow::ExecuteDBWork()
{
    TImportBazyLekow import(*dm_, static_cast<RodzajBazyLekow>(rodzaj_->checkedId()));
    const TDateTime start = Now();
    PlikImportu()->DisableControls();
    // Called on both the normal and the failing path, so the controls come back and the elapsed
    // time is reported even when the import throws.
    auto koniec = [&] {
        PlikImportu()->EnableControls();
        DoUwag("Czas importu : " + DurationText(Now() - start));
    };
    try {
        import.Importuj([&](const TImportBazyLekow::Rekordu& rekord) { Przebieg(rekord); });
    } catch (...) {
        koniec();
        throw;
    }
    koniec();
}

void ZarejestrujImportBazLekow()
{
    if (!FormFactoryRegistered("TimpBazyLekow"))
        RegisterFormFactory("TimpBazyLekow", [] { return new TimpBazyLekow(); });
}

} // namespace qel
