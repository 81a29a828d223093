/*
 * Lets the user choose a range of years, runs TPrzenoszenieDoArchiwum over it and shows its
 * counters while it works. The constructor builds the fields, the first Install makes the archive
 * module, and ExecuteDBWork checks the period and both connections before it starts. The work
 * reports back through callbacks; they store the counts in liczniki_, from which PokazLiczniki
 * fills the fields.
 */
#include "wDoArchiwumMed.h"

#include "ArchiwumFormularzy.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "dArchiwum.h"
#include "dDataBase.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qel {

TwrkDoArchiwumMed::TwrkDoArchiwumMed(QWidget* parent) : TqelWorkForm(parent)
{
    setObjectName("wrkDoArchiwumMed");
    setWindowTitle(QStringLiteral("Przenoszenie danych medycznych do archiwum"));
    ActionList()->SetTransactionRunner(std::make_shared<BezTransakcjiArchiwum>());

    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    int row = 0;
    // row is captured by reference and moved on by each call, so the order of the calls below is
    // the order of the lines on the form.
    auto field = [&](const QString& caption, QWidget* widget, const QString& note = {}) {
        auto* label = new QLabel(caption, box);
        label->setBuddy(widget);
        grid->addWidget(label, row, 0);
        grid->addWidget(widget, row, 1);
        if (!note.isEmpty()) {
            auto* n = new QLabel(note, box);
            n->setWordWrap(true);
            grid->addWidget(n, row, 2);
        }
        ++row;
    };
    cbOdRoku_ = new QComboBox(box);
    cbOdRoku_->setObjectName("cbOdRoku");
    cbDoRoku_ = new QComboBox(box);
    cbDoRoku_->setObjectName("cbDoRoku");
    // A refused choice says why.
    LataArchiwum(cbOdRoku_, cbDoRoku_);
    field(QStringLiteral("Za okres od roku"), cbOdRoku_);
    field(QStringLiteral("do roku"), cbDoRoku_);
    edAdres_ = new QLineEdit(box);
    edAdres_->setObjectName("edAdres");
    edAdres_->setReadOnly(true);
    // field leaves row one past the address's line, which is why the second placement uses row -
    // 1.
    field(QStringLiteral("Adres archiwum"), edAdres_);
    // The whole path is read: the field spans the notes' column too.
    grid->addWidget(edAdres_, row - 1, 1, 1, 2);
    // Builds a read-only, right-aligned counter and hands it to field, so a counter takes the next
    // free line as the other fields do.
    auto licznik = [&](const char* name, const QString& caption, const QString& note) {
        auto* e = new QLineEdit(box);
        e->setObjectName(name);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(120);
        field(caption, e, note);
        return e;
    };
    edOdczytano_ = licznik("edOdczytano", QStringLiteral("ODCZYTANO"), {});
    edPrzeniesiono_ = licznik("edPrzeniesiono", QStringLiteral("PRZENIESIONO"), {});
    edJestWArchiwum_ = licznik(
        "edJestWArchiwum", QStringLiteral("JEST W ARCHIWUM"),
        QStringLiteral("(Dotyczy sytuacji, gdy odtworzono wcześniej zarchiwizowane dane, teraz zostaną usunięte, "
                       "archiwum bez zmian)"));
    edKonflikty_ = licznik("edKonflikty", QStringLiteral("KONFLIKTY"),
                           QStringLiteral("(Powiązania z późniejszymi danymi uniemożliwiają przeniesienie)"));
    edPominieto_ = licznik("edPominieto", QStringLiteral("POMINIĘTO"),
                           QStringLiteral("(Pominięcie dotyczy niezakończonych w okresie pobytów szpitalnych)"));
    auto* uwaga = new QLabel(
        QStringLiteral("Przenoszenie można w każdej chwili przerwać i wrócić do niego w późniejszym czasie. Po "
                       "zakończeniu pracy należy wykonać archiwizację i odtworzyć bazę danych z archiwum. Bez tego "
                       "zamiast przyśpieszenia pracy możemy uzyskać efekt odwrotny - zwolnienie związane z "
                       "istnieniem w bazie duzej liczby usuniętych rekordów"),
        box);
    uwaga->setObjectName("lblUwaga");
    uwaga->setWordWrap(true);
    uwaga->setStyleSheet(QStringLiteral("color: navy"));
    // row is now the first free line. The warning spans the three columns, and the notes' column
    // takes the spare width.
    grid->addWidget(uwaga, row, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, box);

    // The template's button was made with the template's caption.
    for (auto* button : findChildren<QPushButton*>())
        if (button->text() == actDBExecute->text())
            button->setText(QStringLiteral("Przenieś dane do archiwum"));
    // Must come after the loop above, which recognises the button by the action's old caption.
    actDBExecute->setText(QStringLiteral("Przenieś dane do archiwum"));
    actDBExecute->setObjectName("actPrzenies");
    PokazLiczniki();
}

TwrkDoArchiwumMed::~TwrkDoArchiwumMed() = default;

void TwrkDoArchiwumMed::Install()
{
    // Read before the base call, which may change what Installed() answers; the archive module is
    // to be made once and kept for later openings.
    const bool first = !Installed();
    TqelWorkForm::Install();
    if (first)
        archiwum_ = ModulArchiwum(AdresArchiwum, cbOdRoku_, cbDoRoku_);
    edAdres_->setText(QString::fromStdString(AdresArchiwum));
}

void TwrkDoArchiwumMed::PokazLiczniki()
{
    edOdczytano_->setText(QString::number(liczniki_.odczytano));
    edPrzeniesiono_->setText(QString::number(liczniki_.przeniesiono));
    edJestWArchiwum_->setText(QString::number(liczniki_.jestWArchiwum));
    edKonflikty_->setText(QString::number(liczniki_.konflikty));
    edPominieto_->setText(QString::number(liczniki_.pominieto));
}

void TwrkDoArchiwumMed::ExecuteDBWork()
{
    // toInt gives 0 for text that is not a number, so an empty box reaches the period check as
    // year 0.
    const int od = cbOdRoku_->currentText().toInt(), doRoku = cbDoRoku_->currentText().toInt();
    const int rok = BiezacyRokArchiwum();
    // An empty text means the period is accepted. A refusal here comes before the counters are
    // cleared, so the figures of the previous run stay on the form.
    if (const std::string blad = BladOkresuDoArchiwum(od, doRoku, rok); !blad.empty())
        throw Error(blad);
    TdmDataBase* session = dmDataBase();
    if (!session || !archiwum_)
        throw Error("Brak połączenia z bazą danych");
    // Kept for later runs while the wizard is open.
    if (!archiwum_->Polaczone() && !PolaczArchiwum(*archiwum_, false))
        throw Error(kBrakDostepuDoDanychArchiwalnych);
    // Cleared only once the period and the connections have passed, and shown at once so that old
    // figures do not stand beside a new run.
    liczniki_ = {};
    PokazLiczniki();
    const TDateTime start = Now();
    TPrzenoszenieDoArchiwum praca(*session, *archiwum_);
    praca.Przerwano = [this] { return Cancel(); };
    praca.Uwaga = [this](const std::string& u) { DoUwag(u); };
    // Copies the counts before showing them, because PokazLiczniki reads liczniki_ and not its
    // argument. Without processEvents a click on the form would wait until the whole run had
    // ended, and Cancel() could not see it.
    praca.Pokaz = [this](const LicznikiDoArchiwum& l) {
        liczniki_ = l;
        PokazLiczniki();
        PlusLicznik();
        // "Przerwij" is read between stays.
        QApplication::processEvents();
    };
    // Takes the final counts from praca itself, so changes made since the last Pokaz call are
    // shown too. It refers to praca and start by reference and is called while both still exist.
    auto koniec = [&] {
        liczniki_ = praca.Liczniki();
        PokazLiczniki();
        DoUwag("Czas pracy : " + DurationText(Now() - start));
    };
    // The closing counts and the working time are reported on failure as well; the exception then
    // goes on to the caller unchanged.
    try {
        praca.Wykonaj(od, doRoku, rok);
    } catch (...) {
        koniec();
        throw;
    }
    koniec();
}

} // namespace qel
