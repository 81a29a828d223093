/*
 * Restores archived stays for a range of years, either for one patient or for the whole
 * installation, depending on argument 0. Install makes the archive module once, then at each
 * opening decides whether there is anything to restore and keeps the answer in saDane_, which
 * ActionListQelTestForm publishes as the state the execute action requires. ExecuteDBWork checks
 * the years, connects if needed and hands the stays one by one to PrzywrocPobyt, counting the
 * results as it goes.
 */
#include "wZArchiwumMed.h"

#include "ArchiwumFormularzy.h"

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelPasswordHash.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dArchiwum.h"
#include "dDataBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qel {

namespace {

// Gives 0 when the box is empty or its text is not a number.
int Rok(const QComboBox* box) { return box->currentText().toInt(); }

} // namespace

TwrkZArchiwumMed::TwrkZArchiwumMed(QWidget* parent) : TqelWorkForm(parent)
{
    setObjectName("wrkZArchiwumMed");
    setWindowTitle(QStringLiteral("Przywracanie danych medycznych z archiwum"));
    ActionList()->SetTransactionRunner(std::make_shared<BezTransakcjiArchiwum>());

    auto* box = new QGroupBox(this);
    auto* form = new QFormLayout(box);
    cbOdRoku = new QComboBox(box);
    cbOdRoku->setObjectName("cbOdRoku");
    cbDoRoku = new QComboBox(box);
    cbDoRoku->setObjectName("cbDoRoku");
    LataArchiwum(cbOdRoku, cbDoRoku);
    form->addRow(QStringLiteral("Za okres od roku"), cbOdRoku);
    form->addRow(QStringLiteral("do roku"), cbDoRoku);
    lblAdres = new QLabel(box);
    lblAdres->setObjectName("lblAdres");
    form->addRow(QStringLiteral("Adres archiwum"), lblAdres);
    lblDotyczy = new QLabel(box);
    lblDotyczy->setObjectName("lblDotyczy");
    form->addRow(QStringLiteral("Dotyczy"), lblDotyczy);
    chkUsun = new QCheckBox(QStringLiteral("Usuń z archiwum"), box);
    chkUsun->setObjectName("chkUsun");
    form->addRow(QString(), chkUsun);
    lblOdczytano = new QLabel(box);
    lblOdczytano->setObjectName("lblOdczytano");
    lblPrzywrocono = new QLabel(box);
    lblPrzywrocono->setObjectName("lblPrzywrocono");
    lblPominieto = new QLabel(box);
    lblPominieto->setObjectName("lblPominieto");
    form->addRow(QStringLiteral("Odczytano"), lblOdczytano);
    form->addRow(QStringLiteral("Przywrócono"), lblPrzywrocono);
    form->addRow(QStringLiteral("Pominięto"), lblPominieto);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, box);

    // The template's button was made with the template's caption.
    for (auto* button : findChildren<QPushButton*>())
        if (button->text() == actDBExecute->text())
            button->setText(QStringLiteral("Przywróć dane z archiwum"));
    // The loop above compares captions, so the action keeps its old one until the button has been
    // found.
    actDBExecute->setText(QStringLiteral("Przywróć dane z archiwum"));
    actDBExecute->setObjectName("actPrzywroc");
    // SADANEARCHIWUM is the state set from saDane_; UpdateFormState at the end of Install follows
    // a change of that flag.
    actDBExecute->SetActionStates("[FORM]\nSADANEARCHIWUM\n!WORKING");
    Liczniki();
}

TwrkZArchiwumMed::~TwrkZArchiwumMed() = default;

void TwrkZArchiwumMed::Install()
{
    const bool first = !Installed();
    TqelWorkForm::Install();
    if (first)
        archiwum_ = ModulArchiwum(AdresArchiwum, cbOdRoku, cbDoRoku);
    lblAdres->setText(QString::fromStdString(AdresArchiwum));
    // Argument 0 is the patient's key, and zero or less stands for the whole installation;
    // argument 1 is the text shown for a patient.
    const std::int64_t pacjent = ArgsAsInteger(0);
    lblDotyczy->setText(pacjent <= 0 ? QStringLiteral("Całość instalacji") : QString::fromStdString(ArgsAsString(1)));
    // The attachment's user, as the framework knows it, not a typed name.
    TdmDataBase* session = dmDataBase();
    const bool sysdba = session && session->Connected() &&
                        UpperCase(session->Connection().Options().user) == "SYSDBA";
    chkUsun->setVisible(pacjent > 0 && sysdba);
    // Cleared at each opening, so a removal ticked for one patient does not carry over to the
    // next.
    chkUsun->setChecked(false);
    // For the whole installation an address is enough and connecting waits until ExecuteDBWork.
    // For one patient the archive is opened now, since the number of that patient's stays decides
    // whether the action is offered.
    saDane_ = !AdresArchiwum.empty();
    if (pacjent > 0) {
        saDane_ = PolaczArchiwum(*archiwum_, true);
        if (saDane_ && archiwum_->LiczbaPobytowPacjenta(pacjent) == 0) {
            InfoMessage("Brak danych archiwalnych dla pacjenta");
            saDane_ = false;
        }
    }
    UpdateFormState();
}

void TwrkZArchiwumMed::Liczniki()
{
    lblOdczytano->setText(QString::number(odczytano_));
    lblPrzywrocono->setText(QString::number(przywrocono_));
    lblPominieto->setText(QString::number(pominieto_));
}

void TwrkZArchiwumMed::ActionListQelTestForm()
{
    TqelWorkForm::ActionListQelTestForm();
    SetFormState("SADANEARCHIWUM", saDane_);
}

void TwrkZArchiwumMed::ExecuteDBWork()
{
    const int od = Rok(cbOdRoku), doRoku = Rok(cbDoRoku), rok = BiezacyRokArchiwum();
    if (doRoku < od)
        throw Error("Błędny okres");
    // The last two years are refused: with rok 2024, 2023 is turned down and 2022 is the latest
    // year accepted, the one the message names.
    if (doRoku >= rok - 1)
        throw Error("W archiwum są tylko dane z roku " + std::to_string(rok - 2) + " i lat wcześniejszych");
    if (!archiwum_->Polaczone() && !PolaczArchiwum(*archiwum_, true))
        throw Error("Brak dostępu do danych archiwalnych");
    odczytano_ = przywrocono_ = pominieto_ = 0;
    Liczniki();
    const TDateTime start = Now();
    // A box hidden by Install counts as unticked, so removal needs both the right to see the
    // option and the tick.
    const bool usun = chkUsun->isVisible() && chkUsun->isChecked();
    auto koniec = [&] { DoUwag("Czas pracy : " + DurationText(Now() - start)); };
    try {
        for (std::int64_t pobyt : archiwum_->PobytyArchiwum(od, doRoku, ArgsAsInteger(0))) {
            // Asked before the stay is counted, so after a stop the read counter covers just the
            // stays handed to PrzywrocPobyt.
            if (Cancel())
                break;
            ++odczytano_;
            const auto wynik = archiwum_->PrzywrocPobyt(pobyt, usun, [this](const std::string& u) { DoUwag(u); });
            // A result other than Przywrocono counts as skipped, so after each completed stay the
            // read counter equals restored plus skipped.
            ++(wynik == TdmArchiwum::Wynik::Przywrocono ? przywrocono_ : pominieto_);
            Liczniki();
            PlusLicznik();
        }
    } catch (...) {
        // The stay that threw was counted as read but not yet shown. If the third one fails, the
        // form ends with 3 read and 2 restored or skipped together.
        Liczniki();
        koniec();
        throw;
    }
    koniec();
}

} // namespace qel
