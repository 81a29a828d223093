/*
 * Lets the desk check one typed PESEL and, after a check that finds no matching patient, register
 * that patient. Install ties the dialog to the visit object and builds obj_, which does the work
 * behind both buttons. Each button runs as an action in steps: a part before the transaction, a
 * write inside it, then Pokaz to show the outcome. Pokaz also refreshes the form states that
 * decide whether registration is enabled, so it has to follow a change in obj_.
 */
#include "dlgEWUSdlaPesel.h"

#include "QelActions.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "oDaneWizyty.h"
#include "oEWUSdlaPesel.h"
#include "prgVovarevared.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace qel {

TdlgEWUSdlaPesel::TdlgEWUSdlaPesel(QWidget* parent) : TdlgDialogs(parent)
{
    setWindowTitle(QStringLiteral("Sprawdzenie e-WUŚ"));
    setObjectName("dlgEWUSdlaPesel");
    auto* akcje = ActionList();
    auto akcja = [akcje](const char* nazwa, const char* tytul, const char* stany) {
        auto* a = new TQelDBAction(QString::fromUtf8(tytul), akcje);
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        return a;
    };
    actSprawdzenieEwus = akcja("actSprawdzenieEwus", "Sprawdzenie e-WUŚ", "");
    // The names after [FORM] are the states ActionListQelTestForm sets; a name changed in one
    // place must be changed in the other.
    actDopiszPacjenta =
        akcja("actDopiszPacjenta", "Zarejestruj pacjenta w systemie", "[FORM]\nSPRAWDZONOEWUS\nBRAKPACJENTA");

    auto* lay = new QFormLayout;
    Pesel = new QLineEdit(DataArea());
    Pesel->setObjectName("Pesel");
    Pesel->setMaxLength(11);
    lay->addRow(QStringLiteral("PESEL pacjenta"), Pesel);
    lay->addRow(ActionButton(actSprawdzenieEwus, "btnSprawdzenieEwus", DataArea()));
    Wynik = new QPlainTextEdit(DataArea());
    Wynik->setObjectName("Wynik");
    Wynik->setReadOnly(true);
    Wynik->setMinimumHeight(160);
    lay->addRow(Wynik);
    lay->addRow(ActionButton(actDopiszPacjenta, "btnDopiszPacjenta", DataArea()));
    DataLayout()->addLayout(lay);

    // The dialog closes with OK only.
    acnCancel->setVisible(false);
    btnCancel->setVisible(false);

    // The check runs before the transaction opens and only its saving runs inside, so the
    // transaction is not held open while Sprawdz works.
    actSprawdzenieEwus->BeforeTransaction = [this](TQelDBAction&) {
        if (!obj_)
            throw Error("Brak danych wizyty");
        Wynik->clear();
        TQelProgram* program = TQelProgram::Current();
        try {
            // With no current program the check gets a default-constructed login instead of
            // failing here.
            obj_->Sprawdz(Pesel->text().toStdString(), program ? program->eWUS() : TQelServiceLogin{});
        } catch (...) {
            // Whatever the failed check left in obj_ is shown first, then the error goes on to the
            // action.
            Pokaz();
            throw;
        }
        Pokaz();
    };
    actSprawdzenieEwus->InsideTransaction = [this](TQelDBAction&) { obj_->ZapiszSprawdzenie(); };
    actSprawdzenieEwus->AfterCommit = [this](TQelDBAction&) { Pokaz(); };
    actSprawdzenieEwus->AfterRollback = [this](TQelDBAction&) { Pokaz(); };
    actDopiszPacjenta->BeforeTransaction = [this](TQelDBAction&) {
        // SilentAbort stops the action before DopiszWewnatrz can write.
        if (!obj_ || !obj_->DopiszPrzed())
            throw SilentAbort();
    };
    actDopiszPacjenta->InsideTransaction = [this](TQelDBAction&) { obj_->DopiszWewnatrz(); };
    actDopiszPacjenta->AfterCommit = [this](TQelDBAction&) {
        Pokaz();
        InfoMessage("Pacjenta zarejestrowano");
    };
    actDopiszPacjenta->AfterRollback = [this](TQelDBAction&) { Pokaz(); };

    ActionList()->OnQelTestForm = [this](TQelActionList&) { ActionListQelTestForm(); };
    resize(520, 360);
}

TdlgEWUSdlaPesel::~TdlgEWUSdlaPesel() = default;

void TdlgEWUSdlaPesel::Install()
{
    if (!Installed()) {
        auto* obj = dynamic_cast<TobjDaneWizyty*>(ParamObject);
        TdmSystem* system = dmSystem();
        if (!obj || !system)
            throw Error("Brak danych wizyty");
        // Stays empty when neither form type has a handler; the desk's own handler is tried first.
        std::function<void()> wyczysc;
        // The registration desk's patient-clearing handler.
        if (auto* desk = qobject_cast<TprgVovarevared*>(MasterForm.data()); desk && desk->OnNotModalCancel)
            wyczysc = desk->OnNotModalCancel;
        else if (auto* master = qobject_cast<TqelForm*>(MasterForm.data()); master && master->OnNotModalCancel)
            wyczysc = [master] { master->OnNotModalCancel(*master); };
        obj_ = std::make_unique<TobjEWUSdlaPesel>(*system, *obj, std::move(wyczysc));
        // The actions write in the session's transaction, which the modules join.
        if (FormEnvironment* env = CurrentFormEnvironment())
            ActionList()->SetTransactionRunner(env->Runner());
    }
    // Runs at each Install, so a reopened dialog starts from Poczatek and an empty result.
    Pesel->setText(QString::fromStdString(obj_->Poczatek()));
    Wynik->clear();
    TdlgDialogs::Install();
    ActionList()->UpdateFormState(true, false);
}

void TdlgEWUSdlaPesel::showEvent(QShowEvent* e)
{
    TdlgDialogs::showEvent(e);
    // The zero timer sets the focus once the event loop is reached again, after the show event has
    // been handled.
    QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TdlgEWUSdlaPesel::FormActivate() { Pesel->setFocus(); }

// Uses obj_ without a check, so Install must have built it before.
void TdlgEWUSdlaPesel::Pokaz()
{
    Wynik->setPlainText(QString::fromStdString(obj_->Wynik()));
    ActionList()->UpdateFormState(true, false);
}

void TdlgEWUSdlaPesel::ActionListQelTestForm()
{
    // Before Install obj_ is null and both states are false.
    SetFormState("SPRAWDZONOEWUS", obj_ && obj_->SprawdzonoEwus());
    SetFormState("BRAKPACJENTA", obj_ && obj_->BrakPacjenta());
}

} // namespace qel
