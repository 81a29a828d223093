/*
 * Shows telephone notes in a grid with read-only fields below it, all bound to the Kontakty
 * dataset of a TdmCentralaTel that the dialog creates and owns. The constructor builds the
 * controls without data; Install reads the arguments, creates the link, lets it open the rows and
 * then binds the controls. The destructor undoes the binding before the link goes.
 * ZarejestrujKontakty must run before the dialog can be made by its name.
 */
#include "dlgKontakty.h"

#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "dCentralaTel.h"
#include "dSystem.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace qel {

TdlgKontakty::TdlgKontakty(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("TdlgKontakty");
    setWindowTitle(QString::fromUtf8(kTytul));
    lNazwa_ = new QLabel(DataArea());
    lNazwa_->setObjectName("lNazwa");
    grdKontakty_ = new TQelDBGrid(DataArea());
    grdKontakty_->setObjectName("grdKontakty");
    grdKontakty_->SetColumns({{"Czas", "Czas", 150}, {"Rozmowca", "Rozmówca", 250}});
    auto* pola = new QFormLayout();
    auto pole = [this, pola](const char* nazwa, const char* etykieta) {
        auto* e = new TQelDBEdit(DataArea());
        e->setObjectName(nazwa);
        e->SetReadOnly(true);
        e->SetLockable(false);
        pola->addRow(QString::fromUtf8(etykieta), e);
        return e;
    };
    edCzas_ = pole("edCzas", "Czas");
    edDlugosc_ = pole("edDlugosc", "Długość rozmowy");
    edRozmowca_ = pole("edRozmowca", "Rozmówca");
    edTelefon_ = pole("edTelefon", "Z telefonu");
    mmUwagi_ = new TQelDBMemo(DataArea());
    mmUwagi_->setObjectName("mmUwagi");
    mmUwagi_->SetReadOnly(true);
    pola->addRow(QStringLiteral("Uwagi"), mmUwagi_);
    DataLayout()->addWidget(lNazwa_);
    DataLayout()->addWidget(grdKontakty_, 1);
    DataLayout()->addLayout(pola);
    // Only OK: the list changes nothing.
    btnCancel->hide();
    resize(620, 520);
}

// The link and its dataset are members and die right after this body, while the child widgets live
// until the QObject base is destroyed. Unbound here, they do not keep a pointer to a dataset that
// is gone.
TdlgKontakty::~TdlgKontakty()
{
    grdKontakty_->SetDataSet(nullptr);
    for (TQelDBEdit* e : {edCzas_, edDlugosc_, edRozmowca_, edTelefon_})
        e->SetDataSource(nullptr, {});
    mmUwagi_->SetDataSource(nullptr, {});
}

void TdlgKontakty::Install()
{
    // Arguments are read and the link is made just while the dialog is not installed yet; a later
    // call goes straight to the base class.
    if (!Installed()) {
        FPacjent = ArgsAsInteger(0);
        FNazwa = ArgsAsString(1);
        FTyp = ArgsAsString(2);
        FRodzaj = ArgsAsString(3);
        lNazwa_->setText(QString::fromStdString("  " + FNazwa));
        TQelProgram* program = TQelProgram::Current();
        TdmSystem* system = dmSystem();
        // Both are used below without another check, so the dialog stops here with a message when
        // either is missing.
        if (!program || !system)
            throw Error("Brak połączenia z bazą danych");
        SrodowiskoCentrali s;
        s.Log = [program](const std::string& t) { program->LogAppend(t); };
        FdmCentralaTel = std::make_unique<TdmCentralaTel>(
            *system, CzytajUstawieniaCentrali(program->ProgramVariables(), program->IniFile()), std::move(s));
        // The subject type is fixed to "C", so the first argument has to be a patient's key; FTyp
        // and FRodzaj narrow the notes.
        FdmCentralaTel->KontaktyPodmiotu(FTyp, FRodzaj, "C", FPacjent);
        TQelClientDataSet& k = FdmCentralaTel->Kontakty;
        grdKontakty_->SetDataSet(&k);
        edCzas_->SetDataSource(&k, "Czas");
        edDlugosc_->SetDataSource(&k, "Dlugosc");
        edRozmowca_->SetDataSource(&k, "Rozmowca");
        edTelefon_->SetDataSource(&k, "Telefon");
        mmUwagi_->SetDataSource(&k, "UWAGI");
    }
    TdlgDialogs::Install();
}

void ZarejestrujKontakty()
{
    static bool zarejestrowane = false;
    if (zarejestrowane)
        return;
    zarejestrowane = true;
    RegisterDialogFactory("TdlgKontakty", [] { return new TdlgKontakty(); });
}

} // namespace qel
