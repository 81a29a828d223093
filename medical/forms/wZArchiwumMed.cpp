#include "wZArchiwumMed.h"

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

// Whole statements of one stay's transaction: the form's own runner starts none.
class BezTransakcji : public TransactionRunner {
public:
    void Begin() override {}
    void Commit() override {}
    void Rollback() override {}
};

int BiezacyRok()
{
    int y = 0, m = 0, d = 0;
    DecodeDate(Now(), y, m, d);
    return y;
}

int Rok(const QComboBox* box) { return box->currentText().toInt(); }

void UstawRok(QComboBox* box, int rok)
{
    const int i = box->findText(QString::number(rok));
    if (i >= 0)
        box->setCurrentIndex(i);
}

} // namespace

TwrkZArchiwumMed::TwrkZArchiwumMed(QWidget* parent) : TqelWorkForm(parent)
{
    setObjectName("wrkZArchiwumMed");
    setWindowTitle(QStringLiteral("Przywracanie danych medycznych z archiwum"));
    ActionList()->SetTransactionRunner(std::make_shared<BezTransakcji>());

    auto* box = new QGroupBox(this);
    auto* form = new QFormLayout(box);
    cbOdRoku = new QComboBox(box);
    cbOdRoku->setObjectName("cbOdRoku");
    cbDoRoku = new QComboBox(box);
    cbDoRoku->setObjectName("cbDoRoku");
    // Twenty years back and the current one.
    const int rok = BiezacyRok();
    for (int y = rok - 20; y <= rok; ++y) {
        cbOdRoku->addItem(QString::number(y));
        cbDoRoku->addItem(QString::number(y));
    }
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
    actDBExecute->setText(QStringLiteral("Przywróć dane z archiwum"));
    actDBExecute->setObjectName("actPrzywroc");
    actDBExecute->SetActionStates("[FORM]\nSADANEARCHIWUM\n!WORKING");
    Liczniki();
}

TwrkZArchiwumMed::~TwrkZArchiwumMed() = default;

void TwrkZArchiwumMed::Install()
{
    const bool first = !Installed();
    TqelWorkForm::Install();
    TQelProgram* program = TQelProgram::Current();
    if (first) {
        if (AdresArchiwum.empty() && program)
            AdresArchiwum = program->ProgramVariables().ReadAsString("Firma", "BazaArchiwum", "");
        TdmDataBase* session = dmDataBase();
        if (!session)
            throw Error("Brak połączenia z bazą danych");
        archiwum_ = std::make_unique<TdmArchiwum>(*session, AdresArchiwum);
        const int rok = std::max(program ? program->StartedYear() : 0, BiezacyRok() - 2);
        UstawRok(cbOdRoku, rok);
        UstawRok(cbDoRoku, rok);
    }
    lblAdres->setText(QString::fromStdString(AdresArchiwum));
    const std::int64_t pacjent = ArgsAsInteger(0);
    lblDotyczy->setText(pacjent <= 0 ? QStringLiteral("Całość instalacji") : QString::fromStdString(ArgsAsString(1)));
    // The attachment's user, as the framework knows it, not a typed name.
    TdmDataBase* session = dmDataBase();
    const bool sysdba = session && session->Connected() &&
                        UpperCase(session->Connection().Options().user) == "SYSDBA";
    chkUsun->setVisible(pacjent > 0 && sysdba);
    chkUsun->setChecked(false);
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

bool PolaczArchiwum(TdmArchiwum& archiwum, bool komunikat)
{
    if (archiwum.Polaczone())
        return true;
    std::string haslo;
    auto brak = [komunikat] {
        if (komunikat)
            ErrorMessage(kBrakDostepuDoArchiwum);
        return false;
    };
    // On a server the archive needs the user's password, which the
    // program does not keep: asked here and wiped at once.
    if (archiwum.NaSerwerze() && !AskSecret("Hasło użytkownika do bazy archiwum", haslo))
        return brak();
    try {
        archiwum.OtwarcieArchiwum(haslo);
        WipeString(haslo);
    } catch (const std::exception&) {
        WipeString(haslo);
        return brak();
    }
    return archiwum.Polaczone();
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
    const int od = Rok(cbOdRoku), doRoku = Rok(cbDoRoku), rok = BiezacyRok();
    if (doRoku < od)
        throw Error("Błędny okres");
    if (doRoku >= rok - 1)
        throw Error("W archiwum są tylko dane z roku " + std::to_string(rok - 2) + " i lat wcześniejszych");
    if (!archiwum_->Polaczone() && !PolaczArchiwum(*archiwum_, true))
        throw Error("Brak dostępu do danych archiwalnych");
    odczytano_ = przywrocono_ = pominieto_ = 0;
    Liczniki();
    const TDateTime start = Now();
    const bool usun = chkUsun->isVisible() && chkUsun->isChecked();
    auto koniec = [&] { DoUwag("Czas pracy : " + DurationText(Now() - start)); };
    try {
        for (std::int64_t pobyt : archiwum_->PobytyArchiwum(od, doRoku, ArgsAsInteger(0))) {
            if (Cancel())
                break;
            ++odczytano_;
            const auto wynik = archiwum_->PrzywrocPobyt(pobyt, usun, [this](const std::string& u) { DoUwag(u); });
            ++(wynik == TdmArchiwum::Wynik::Przywrocono ? przywrocono_ : pominieto_);
            Liczniki();
            PlusLicznik();
        }
    } catch (...) {
        Liczniki();
        koniec();
        throw;
    }
    koniec();
}

} // namespace qel
