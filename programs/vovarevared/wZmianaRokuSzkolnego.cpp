/*
 * Builds the form that moves declarations from one school year to the next and hands the entered
 * criteria to TdmZmianyDeklaracjiNFZ. The constructor lays out the controls; Install creates the
 * data module, fills the school menu and sets the default years and date. When the action runs,
 * BeforeTransaction checks the years and asks the questions, ExecuteDBWork turns the fields into a
 * ZmianaRokuSzkolnego and lists the results, and AfterCommit shows the text left in komunikat_.
 * The user types Rok1 and UstawLata derives the other three years, which must happen before
 * ExecuteDBWork reads NowyRok1.
 */
#include "wZmianaRokuSzkolnego.h"

#include "QelControls.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "dZmianyDeklaracjiNFZ.h"
#include "prnDeklaracjeNFZ.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qel {

namespace {

// Blank, non-numeric or overflowing text counts as 0: " 8 " gives 8, "8a" gives 0. Callers treat 0
// as "no class given".
int Liczba(const QLineEdit* e)
{
    bool ok = false;
    const int v = e->text().trimmed().toInt(&ok);
    return ok ? v : 0;
}

} // namespace

TwrkZmianaRokuSzkolnego::TwrkZmianaRokuSzkolnego(QWidget* parent) : TqelWorkForm(parent)
{
    setObjectName("TwrkZmianaRokuSzkolnego");
    setWindowTitle(QStringLiteral("Zmiana roku szkolnego"));
    auto* box = new QGroupBox(this);
    auto* form = new QFormLayout(box);
    // The first two parameters become object names, and the new edits are stored in the members
    // through the pointer references. The second year of a pair is read-only because UstawLata
    // computes it.
    auto lata = [&](const char* n1, const char* n2, const QString& caption, QLineEdit*& a, QLineEdit*& b) {
        auto* row = new QHBoxLayout;
        a = new QLineEdit(box);
        a->setObjectName(n1);
        b = new QLineEdit(box);
        b->setObjectName(n2);
        b->setReadOnly(true);
        a->setMaximumWidth(80);
        b->setMaximumWidth(80);
        row->addWidget(a);
        row->addWidget(new QLabel(QStringLiteral("/"), box));
        row->addWidget(b);
        row->addStretch(1);
        form->addRow(caption, row);
    };
    lata("Rok1", "Rok2", QStringLiteral("Stary rok szkolny"), Rok1, Rok2);
    lata("NowyRok1", "NowyRok2", QStringLiteral("Nowy rok szkolny"), NowyRok1, NowyRok2);
    NowyRok1->setReadOnly(true);
    // The derived years wait until editing ends, so a half-typed year does not change them; the
    // action state follows each keystroke through textChanged below.
    connect(Rok1, &QLineEdit::editingFinished, this, [this] {
        UstawLata(false);
        UpdateFormState();
    });
    connect(Rok1, &QLineEdit::textChanged, this, [this] { UpdateFormState(); });
    DataWycofania = new QDateEdit(box);
    DataWycofania->setObjectName("DataWycofania");
    DataWycofania->setCalendarPopup(true);
    DataWycofania->setDisplayFormat("yyyy-MM-dd");
    form->addRow(QStringLiteral("Data wycofania"), DataWycofania);
    Szkola = new TQelButtonedEdit(box);
    Szkola->setObjectName("Szkola");
    // The type filter stays as it was when the school is cleared. Clearing the REGON from code
    // emits no textEdited, so the last-class fields are refreshed explicitly.
    Szkola->OnRightButtonClick = [this](TQelButtonedEdit& e) {
        piszeProgram_ = true;
        e.SetData(Variant(), {});
        Szkola_regon->clear();
        piszeProgram_ = false;
        PokazOstatniaKlase();
    };
    form->addRow(QStringLiteral("Szkoła"), Szkola);
    Szkola_regon = new QLineEdit(box);
    Szkola_regon->setObjectName("Szkola_regon");
    Szkola_regon->setMaxLength(14);
    // A REGON typed by hand may no longer belong to the chosen school, so the choice is dropped
    // and the REGON alone remains as the filter.
    connect(Szkola_regon, &QLineEdit::textEdited, this, [this] {
        if (!piszeProgram_)
            Szkola->SetData(Variant(), {});
        PokazOstatniaKlase();
    });
    form->addRow(QStringLiteral("Regon szkoły"), Szkola_regon);
    TypSzkoly = new QComboBox(box);
    TypSzkoly->setObjectName("TypSzkoly");
    // The education ministry's types with their descriptions.
    SlownikZKodami(*TypSzkoly, "Dekl_TypSzkolyMen");
    // Connected after the dictionary has filled the list: PokazOstatniaKlase uses OstatniaKlasa,
    // which is still null at this point and is created further down.
    connect(TypSzkoly, &QComboBox::currentIndexChanged, this, [this] { PokazOstatniaKlase(); });
    form->addRow(QStringLiteral("Typ szkoły"), TypSzkoly);
    Klasa = new QLineEdit(box);
    Klasa->setObjectName("Klasa");
    Klasa->setMaximumWidth(60);
    form->addRow(QStringLiteral("Klasa"), Klasa);
    OstatniaKlasa = new QLineEdit(box);
    OstatniaKlasa->setObjectName("OstatniaKlasa");
    OstatniaKlasa->setMaximumWidth(60);
    auto* ostatnia = new QHBoxLayout;
    ostatnia->addWidget(OstatniaKlasa);
    lblOstatniaKlasaUwaga = new QLabel(QStringLiteral("(Dla deklaracji uczniów będących w ostatniej klasie)"), box);
    ostatnia->addWidget(lblOstatniaKlasaUwaga);
    ostatnia->addStretch(1);
    lblOstatniaKlasa = new QLabel(QStringLiteral("Ostatnia klasa"), box);
    form->addRow(lblOstatniaKlasa, ostatnia);
    auto* fluor = new QGroupBox(QStringLiteral("Profilaktyka fluorkowa"), box);
    fluor->setObjectName("rgbFluor");
    auto* fluorRow = new QHBoxLayout(fluor);
    // The order is fixed by ExecuteDBWork, which reads index 1 as Zaznacz, index 2 as Odznacz and
    // otherwise takes BezZmian.
    const char* opcje[] = {"bez zmian", "zaznacz wszystkim", "odznacz wszystkim"};
    for (int i = 0; i < 3; ++i) {
        rgbFluor[i] = new QRadioButton(QString::fromUtf8(opcje[i]), fluor);
        fluorRow->addWidget(rgbFluor[i]);
    }
    rgbFluor[0]->setChecked(true);
    form->addRow(fluor);
    // The cast is unchecked and relies on the base form having set a vertical box layout.
    auto* main = static_cast<QVBoxLayout*>(layout());
    main->insertWidget(0, box);
    // The declarations left to be changed by hand, beside the handled ones.
    auto* reczneBox = new QGroupBox(QStringLiteral("Deklaracje wymagające ręcznej zmiany"), this);
    auto* reczneLayout = new QVBoxLayout(reczneBox);
    Zawijanie = new QCheckBox(QStringLiteral("Zawijanie wierszy"), reczneBox);
    Zawijanie->setChecked(true);
    Reczne = new QPlainTextEdit(reczneBox);
    Reczne->setObjectName("Reczne");
    Reczne->setReadOnly(true);
    auto zawijaj = [this](bool on) {
        Reczne->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        Reczne->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    };
    // The check box was ticked before its signal was connected, so the initial wrapping has to be
    // applied by hand.
    zawijaj(true);
    connect(Zawijanie, &QCheckBox::toggled, this, zawijaj);
    reczneLayout->addWidget(Zawijanie);
    reczneLayout->addWidget(Reczne);
    // Goes in before the last item of the base layout, with stretch 1 so that the list takes up
    // spare height.
    main->insertWidget(main->count() - 1, reczneBox, 1);

    // Buttons are found by comparing their caption with the action's, so this loop must run before
    // the action itself is renamed; afterwards the captions would no longer match.
    for (auto* button : findChildren<QPushButton*>())
        if (button->text() == actDBExecute->text())
            button->setText(QStringLiteral("Zmień"));
    actDBExecute->setText(QStringLiteral("Zmień"));
    actDBExecute->setObjectName("actZmien");
    // SADANE is the state that ActionListQelTestForm sets from Rok1.
    actDBExecute->SetActionStates("[FORM]\nSADANE\n!WORKING");
    actDBExecute->BeforeTransaction = [this](TQelDBAction&) {
        if (Working())
            return;
        // A wrong year is reported first and skips the last-class questions. SilentAbort ends the
        // run before ExecuteDBWork.
        if (!UstawLata(true) || !SprawdzOstatniaKlase())
            throw SilentAbort();
        Reczne->clear();
        if (!AskYesNo(kPytanieZmianyRoku))
            throw SilentAbort();
    };
    // The message waits for the commit, so it does not announce changes that are then rolled back.
    actDBExecute->AfterCommit = [this](TQelDBAction&) {
        if (!komunikat_.empty())
            InfoMessage(komunikat_);
    };
}

// Defined here, where TdmZmianyDeklaracjiNFZ is complete; the header merely declares it, and
// unique_ptr needs the full type to delete it.
TwrkZmianaRokuSzkolnego::~TwrkZmianaRokuSzkolnego() = default;

void TwrkZmianaRokuSzkolnego::Install()
{
    // The data module and its callbacks are set up once, while the menu and the default values
    // below are renewed on each call.
    if (!Installed()) {
        TdmSystem* system = dmSystem();
        if (!system)
            throw Error("Brak połączenia z bazą danych");
        dm_ = std::make_unique<TdmZmianyDeklaracjiNFZ>(*system);
        // The run occupies the user interface thread, so pending events are processed first;
        // otherwise a click on cancel would not be seen by Cancel().
        dm_->Przerwano = [this] {
            QApplication::processEvents();
            return Cancel();
        };
        dm_->PoWierszu = [this](const WynikZmianyDeklaracji&) { PlusLicznik(); };
    }
    TqelWorkForm::Install();
    Szkola->ClearDictMenu();
    Szkola->OnLeftButtonClick = nullptr;
    for (const SzkolaDoWyboru& s : dm_->SzkolyDoWyboru()) {
        Szkola->NewDictMenuItem(Variant(s.Klucz), s.Opis);
        // After the chooser's own handler of the item has set the school.
        connect(Szkola->DictMenu()->actions().back(), &QAction::triggered, this, [this, s] {
            piszeProgram_ = true;
            Szkola_regon->setText(QString::fromStdString(s.Regon));
            const QString typ = QString::fromStdString(s.Typ);
            // A type the dictionary lacks is still the school's filter.
            if (!typ.isEmpty() && TypSzkoly->findData(typ) < 0)
                TypSzkoly->addItem(typ, typ);
            // findData gives -1 when the school has no type and the list has no empty entry; the
            // first entry is then selected.
            TypSzkoly->setCurrentIndex(std::max(0, TypSzkoly->findData(typ)));
            // A last class below 1 is shown as blank, which Liczba later reads back as 0.
            OstatniaKlasa->setText(s.OstatniaKlasa < 1 ? QString() : QString::number(s.OstatniaKlasa));
            piszeProgram_ = false;
            PokazOstatniaKlase();
        });
    }
    const QDate dzis = QDate::currentDate();
    // In 2024 this proposes 2023/2024 as the old year and 2024/2025 as the new one. Setting the
    // text from code does not emit editingFinished, hence the direct call to UstawLata.
    Rok1->setText(QString::number(dzis.year() - 1));
    UstawLata(false);
    DataWycofania->setDate(dzis);
    PokazOstatniaKlase();
    UpdateFormState();
}

// For 2023 the fields become 2023/2024 and 2024/2025. On a wrong year the three derived fields
// keep their previous values, so a caller about to use them must check the result.
bool TwrkZmianaRokuSzkolnego::UstawLata(bool komunikat)
{
    int rok = 0;
    if (!RokSzkolnyZTekstu(Rok1->text().toStdString(), rok)) {
        if (komunikat)
            ErrorMessage(kRokSzkolnyBledny);
        return false;
    }
    Rok2->setText(QString::number(rok + 1));
    NowyRok1->setText(QString::number(rok + 1));
    NowyRok2->setText(QString::number(rok + 2));
    return true;
}

void TwrkZmianaRokuSzkolnego::PokazOstatniaKlase()
{
    // A last class makes sense once a school or a type narrows the run. Hiding the edit keeps its
    // text, which ExecuteDBWork then ignores.
    const bool widac = !Szkola_regon->text().trimmed().isEmpty() || !TypSzkoly->currentData().toString().isEmpty();
    OstatniaKlasa->setVisible(widac);
    lblOstatniaKlasa->setVisible(widac);
    lblOstatniaKlasaUwaga->setVisible(widac);
}

// Asks at most one question, the first that fits: no school or type at all, then a type without a
// final class, then a school with no last class entered. With a school or type chosen, a last
// class of 1 or more passes without a question.
bool TwrkZmianaRokuSzkolnego::SprawdzOstatniaKlase()
{
    const std::string typ = TypSzkoly->currentData().toString().toStdString();
    const bool regon = !Szkola_regon->text().trimmed().isEmpty();
    const bool bezKlasy = Liczba(OstatniaKlasa) <= 0;
    if (typ.empty() && !regon)
        return AskYesNo(PytanieTypowBezKlasyKoncowej());
    if (TypSzkolyBezKlasyKoncowej(typ) && bezKlasy)
        return AskYesNo(PytanieTypuBezKlasyKoncowej(typ));
    if (regon && bezKlasy)
        return AskYesNo(PytanieSzkolyBezKlasyKoncowej(Szkola->text().toStdString()));
    return true;
}

void TwrkZmianaRokuSzkolnego::ActionListQelTestForm()
{
    TqelWorkForm::ActionListQelTestForm();
    // This merely tests for non-blank text; whether it is a valid year is decided by UstawLata
    // before the transaction.
    SetFormState("SADANE", Rok1 && !Rok1->text().trimmed().isEmpty());
}

void TwrkZmianaRokuSzkolnego::ExecuteDBWork()
{
    ZmianaRokuSzkolnego z;
    z.NowyRok1 = NowyRok1->text().toInt();
    const QDate d = DataWycofania->date();
    z.DataWycofania = EncodeDate(d.year(), d.month(), d.day());
    z.SzkolaRegon = Szkola_regon->text().toStdString();
    z.TypSzkoly = TypSzkoly->currentData().toString().toStdString();
    z.Klasa = Klasa->text().toStdString();
    // isHidden reflects the explicit setVisible(false) from PokazOstatniaKlase, not whether a
    // parent window happens to be shown, so a stale class left in a hidden field is sent as 0.
    z.OstatniaKlasa = OstatniaKlasa->isHidden() ? 0 : Liczba(OstatniaKlasa);
    z.Fluor = rgbFluor[1]->isChecked()   ? FluorNowychWersji::Zaznacz
              : rgbFluor[2]->isChecked() ? FluorNowychWersji::Odznacz
                                         : FluorNowychWersji::BezZmian;
    // Cleared before the work so that a run ended by an exception leaves no message from an
    // earlier one.
    komunikat_.clear();
    DoUwag("  Obsłużone deklaracje");
    Reczne->setPlainText(QStringLiteral("  Deklaracje wymagające ręcznej zmiany"));
    const WynikZmianyDeklaracji w = dm_->ZmienRokSzkolny(z);
    komunikat_ = w.Komunikat;
    for (const std::string& linia : w.Obsluzone)
        DoUwag(linia);
    for (const std::string& linia : w.DoRecznejZmiany)
        Reczne->appendPlainText(QString::fromStdString(linia));
}

} // namespace qel
