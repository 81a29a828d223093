/*
 * Runs a patient search or a request for orders for the patient of the current visit. Install
 * takes the visit from ParamObject and shows the patient's name. Both actions first call
 * Przygotuj, which makes the service objects once, and then build the patient data afresh from the
 * visit's patient module.
 */
#include "gCovid.h"

#include "QelActions.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "QelSecret.h"
#include "QelUserInteraction.h"
#include "dCovid.h"
#include "dPacjenci.h"
#include "gEDM.h"
#include "oCovidPacjent.h"
#include "oDaneWizyty.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace qel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

TdlgCovid::TdlgCovid(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("dlgCovid");
    setWindowTitle(QStringLiteral("Obsluga Covid-19"));
    resize(420, 160);
    lbPacjent = new QLabel(DataArea());
    lbPacjent->setObjectName("lbPacjent");
    lbPacjent->setStyleSheet(QStringLiteral("color: navy; font-family: Tahoma; font-size: 15px;"));
    DataLayout()->addWidget(lbPacjent);
    auto akcja = [this](const char* nazwa, const char* tytul) {
        auto* a = new TQelAction(QString::fromUtf8(tytul), ActionList());
        a->setObjectName(nazwa);
        return a;
    };
    acnWyszukaj = akcja("acnWyszukaj", "Wyszukaj");
    acnZlecenia = akcja("acnZlecenia", "Zlecenia");
    auto* wiersz = new QHBoxLayout();
    btnWyszukaj = ActionButton(acnWyszukaj, "btnWyszukaj", DataArea());
    btnZlecenia = ActionButton(acnZlecenia, "btnZlecenia", DataArea());
    wiersz->addWidget(btnWyszukaj);
    wiersz->addWidget(btnZlecenia);
    wiersz->addStretch();
    DataLayout()->addLayout(wiersz);
    btnCancel->setVisible(false);
    acnCancel->setVisible(false);
    acnWyszukaj->OnExecute = [this](TQelAction&) {
        Przygotuj();
        const std::string komunikat = obj_->Wyszukaj(p1::PacjentCovidZ(FobjDaneWizyty->dmPacjenci()));
        // An empty message means there is nothing to tell, so no box opens.
        if (!komunikat.empty())
            InfoMessage(komunikat);
    };
    acnZlecenia->OnExecute = [this](TQelAction&) {
        Przygotuj();
        InfoMessage(obj_->Zlecenia(p1::PacjentCovidZ(FobjDaneWizyty->dmPacjenci())));
    };
}

// Defined here because unique_ptr needs the complete types to delete them, and the header only
// declares them.
TdlgCovid::~TdlgCovid() = default;

void TdlgCovid::Install()
{
    if (!Installed()) {
        // A missing parameter object and one of another type both give null, so they end in the
        // same error before the base Install runs.
        FobjDaneWizyty = dynamic_cast<TobjDaneWizyty*>(ParamObject);
        if (!FobjDaneWizyty)
            throw Error("Brak bieżącej wizyty");
    }
    TdlgDialogs::Install();
    TQelClientDataSet& pac = FobjDaneWizyty->dmPacjenci().Pacjenci;
    lbPacjent->setText(pac.Active() && !pac.IsEmpty() ? Q(pac.FieldByName("NazwImie").AsString()) : QString());
}

// The module is made at the first click: its set-up reads the certificates
// and the identity at its first token.
void TdlgCovid::Przygotuj()
{
    if (FdmCovid)
        return;
    TQelProgram* program = TQelProgram::Current();
    SecretKey klucz;
    p1::UstawieniaCovid u;
    if (program) {
        try {
            klucz = LoadSecretKey(program->IniFile());
        } catch (const std::exception&) {
            // Without the installation's key no stored password opens: the
            // set-up says so.
        }
        // Without a running program the settings and the key keep their default values.
        u = p1::UstawieniaCovidZIni(program->ProgramVariables(), program->IniFile());
    }
    FdmCovid = std::make_unique<p1::TdmCovid>(p1::TdmCovid::ZBazy(KontekstProgramu(), klucz, u));
    // This object is built on *FdmCovid, so the module is made first. The order of the members
    // also destroys this object before the module.
    obj_ = std::make_unique<p1::TobjCovidPacjent>(*FdmCovid);
}

} // namespace qel
