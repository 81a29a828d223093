/*
 * Lets the user move declarations from one carer to another from a chosen day, and registers the
 * forms that this and the school-year change need. Choosing or clearing a carer refreshes the form
 * state, which decides whether the change action is enabled. The action first asks for
 * confirmation, then ExecuteDBWork passes the fields to the data module and writes the handled
 * declarations to the notes, and a message left by the run is shown after the commit. Install must
 * come before a choice or a run, since it creates the data module both use.
 */
#include "wZmianaOpiekuna.h"

#include "QelControls.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "dSystem.h"
#include "dZmianyDeklaracjiNFZ.h"
#include "sFirmy.h"
#include "wZmianaRokuSzkolnego.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace qel {

namespace {

// An invalid date in the field counts as today.
TDateTime Dzien(const QDateEdit* edit)
{
    const QDate d = edit->date();
    return d.isValid() ? EncodeDate(d.year(), d.month(), d.day()) : Today();
}

// Gives 0 while no person is chosen, so callers need not deal with a null key.
std::int64_t Klucz(const TQelButtonedEdit* edit)
{
    return edit->KeyValue().IsNull() ? 0 : edit->KeyValue().AsInteger();
}

} // namespace

TwrkZmianaOpiekuna::TwrkZmianaOpiekuna(QWidget* parent) : TqelWorkForm(parent)
{
    setObjectName("TwrkZmianaOpiekuna");
    setWindowTitle(QStringLiteral("Grupowa zmiana opiekuna"));
    auto* box = new QGroupBox(this);
    auto* form = new QFormLayout(box);
    RodzajListy = new QComboBox(box);
    RodzajListy->setObjectName("RodzajListy");
    for (const std::string& r : RodzajeListOpiekuna())
        RodzajListy->addItem(QString::fromStdString(r));
    form->addRow(QStringLiteral("Rodaj listy"), RodzajListy);
    auto chooser = [&](const char* name, const QString& caption) {
        auto* edit = new TQelButtonedEdit(box);
        edit->setObjectName(name);
        // The handlers capture this alone: they outlive the constructor, whose locals the outer
        // lambda holds by reference.
        edit->OnLeftButtonClick = [this](TQelButtonedEdit& e) { Wybierz(&e); };
        edit->OnRightButtonClick = [this](TQelButtonedEdit& e) {
            e.SetData(Variant(), {});
            UpdateFormState();
        };
        form->addRow(caption, edit);
        return edit;
    };
    StaryOpiekun = chooser("StaryOpiekun", QStringLiteral("Dotychczasowy opiekun"));
    NowyOpiekun = chooser("NowyOpiekun", QStringLiteral("Nowy opiekun"));
    DataZmiany = new QDateEdit(box);
    DataZmiany->setObjectName("DataZmiany");
    DataZmiany->setCalendarPopup(true);
    DataZmiany->setDisplayFormat("yyyy-MM-dd");
    form->addRow(QStringLiteral("Data zmiany"), DataZmiany);
    // The cast is unchecked and relies on the base form having a QVBoxLayout; index 0 puts the
    // fields above its other contents.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, box);

    // Buttons are recognised by the caption they share with the action, so this loop must run
    // before the action's own text changes below.
    for (auto* button : findChildren<QPushButton*>())
        if (button->text() == actDBExecute->text())
            button->setText(QStringLiteral("Zmień"));
    actDBExecute->setText(QStringLiteral("Zmień"));
    actDBExecute->setObjectName("actZmien");
    // SADANE is set in ActionListQelTestForm, so the action needs two suitable carers and no run
    // in progress.
    actDBExecute->SetActionStates("[FORM]\nSADANE\n!WORKING");
    actDBExecute->BeforeTransaction = [this](TQelDBAction&) {
        if (Working())
            return;
        // A refusal leaves by exception before the transaction, so ExecuteDBWork is not reached.
        if (!AskYesNo(PytanieZmianyOpiekuna(StaryOpiekun->text().toStdString(), NowyOpiekun->text().toStdString(),
                                            DataZmiany->date().toString("yyyy-MM-dd").toStdString())))
            throw SilentAbort();
    };
    // The run found nothing: told once the (empty) work is over.
    actDBExecute->AfterCommit = [this](TQelDBAction&) {
        if (!komunikat_.empty())
            InfoMessage(komunikat_);
    };
}

TwrkZmianaOpiekuna::~TwrkZmianaOpiekuna() = default;

void TwrkZmianaOpiekuna::Install()
{
    // The data module is built on the first Install and kept on later ones, while the date below
    // goes back to today each time.
    if (!Installed()) {
        TdmSystem* system = dmSystem();
        if (!system)
            throw Error("Brak połączenia z bazą danych");
        dm_ = std::make_unique<TdmZmianyDeklaracjiNFZ>(*system);
        // Events are processed here so that a click on cancel can arrive during the run; otherwise
        // Cancel() would not change.
        dm_->Przerwano = [this] {
            QApplication::processEvents();
            return Cancel();
        };
        dm_->PoWierszu = [this](const WynikZmianyDeklaracji&) { PlusLicznik(); };
    }
    TqelWorkForm::Install();
    DataZmiany->setDate(QDate::currentDate());
    UpdateFormState();
}

void TwrkZmianaOpiekuna::Wybierz(TQelButtonedEdit* edit)
{
    // The kind of list selected at this moment decides which group of persons the look-up is
    // given.
    const std::int64_t klucz = WybranyKluczRejestru(
        "TskOsoby", this, "Wybór osoby",
        {Arg(false), Arg(true), Arg(GrupaOsobRodzajuOpiekuna(RodzajListy->currentIndex()))});
    // Without a choice the field keeps the carer it had.
    if (klucz <= 0)
        return;
    edit->SetData(Variant(klucz), dm_->OpisOsoby(klucz));
    UpdateFormState();
}

void TwrkZmianaOpiekuna::ActionListQelTestForm()
{
    TqelWorkForm::ActionListQelTestForm();
    // The null test comes first, so Klucz is not called on fields that do not exist yet.
    SetFormState("SADANE", StaryOpiekun && ZmianaOpiekunaGotowa(Klucz(StaryOpiekun), Klucz(NowyOpiekun)));
}

void TwrkZmianaOpiekuna::ExecuteDBWork()
{
    ZmianaOpiekuna z;
    z.RodzajListy = RodzajListy->currentIndex();
    z.StaryOpiekun = Klucz(StaryOpiekun);
    z.NowyOpiekun = Klucz(NowyOpiekun);
    z.DataZmiany = Dzien(DataZmiany);
    // Cleared before the work, so that AfterCommit cannot repeat the message of an earlier run.
    komunikat_.clear();
    DoUwag("  Obsłużone deklaracje");
    const WynikZmianyDeklaracji w = dm_->ZmienOpiekuna(z);
    komunikat_ = w.Komunikat;
    for (const std::string& linia : w.Obsluzone)
        DoUwag(linia);
}

// May be called repeatedly: a name that already has a factory is left as it is.
void ZarejestrujZmianyDeklaracji()
{
    // The carers are chosen in the person look-up.
    if (!FormFactoryRegistered("TskOsoby"))
        RegisterFormFactory("TskOsoby", [] { return new TskOsoby(); });
    if (!FormFactoryRegistered("TwrkZmianaOpiekuna"))
        RegisterFormFactory("TwrkZmianaOpiekuna", [] { return new TwrkZmianaOpiekuna(); });
    if (!FormFactoryRegistered("TwrkZmianaRokuSzkolnego"))
        RegisterFormFactory("TwrkZmianaRokuSzkolnego", [] { return new TwrkZmianaRokuSzkolnego(); });
}

} // namespace qel
