/*
 * Common base of the month pages: a period chooser, the list of duties, an editor of the current
 * duty and the actions on it, all working on dm_->Dyzur. The constructor builds widgets and
 * actions; the first Install binds them, fills the period boxes and opens the month through the
 * virtual OtwarcieMiesiaca, which a variant supplies. Day and hours are not bound fields: wczytaj_
 * brings them from the duty, a handler writes them back, and wczytywanie_ keeps the first from
 * setting off the second. ActionListQelTestForm turns the data into the named states that the
 * actions ask for.
 */
#include "fMiesiecznyCzasPracyTemplate.h"

#include "QelActions.h"
#include "QelClientDataSet.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDateTime.h"
#include "QelDialogs.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelMenuItems.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dCzasPracy.h"
#include "dSystem.h"
#include "sFirmy.h"

#include <QApplication>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace qel {

namespace {

// A closed data set counts as having no row. Active is asked first, so IsEmpty is never asked of a
// closed one.
bool Jest(const TQelClientDataSet& ds)
{
    return ds.Active() && !ds.IsEmpty();
}

// The action's states: the form's, the variant's and the user's.
std::string Stany(const char* formy, const std::string& warunek, const char* uzytkownika)
{
    // With formy "JESTOSOBA" and "!EDIT", warunek "!PRACA" and uzytkownika "NEW" the lines are
    // [FORM], JESTOSOBA, !EDIT, !PRACA, [USER], NEW. The condition must stand before [USER], or it
    // would fall into the user's section. An empty uzytkownika leaves that section out.
    std::string s = std::string("[FORM]\n") + formy;
    if (!warunek.empty())
        s += "\n" + warunek;
    if (*uzytkownika)
        s += std::string("\n[USER]\n") + uzytkownika;
    return s;
}

} // namespace

// Throws without a connection, before the data module that needs it is made. The order is fixed:
// Zbuduj hangs its observers on dm_->Dyzur, and ZbudujAkcje links the widgets Zbuduj has made.
// warunekAkcji is the variant's own condition, added to the states of each action made here.
TfrmMiesiecznyCzasPracyTemplate::TfrmMiesiecznyCzasPracyTemplate(QWidget* parent, const std::string& warunekAkcji)
    : TqelEditForm(parent)
{
    setObjectName("frmMiesiecznyCzasPracyTemplate");
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    dm_ = std::make_unique<TdmCzasPracy>(*system);
    Zbuduj();
    ZbudujAkcje(warunekAkcji);
    // Shows the units' form as a modal dialog and returns the KLUCZ of the chosen unit, or 0 when
    // it was left without a choice. rodzajDanych_ is read at the call, because Install sets it
    // only later. The destructor releases the form held in skZaklady_.
    WybierzZaklad = [this]() -> std::int64_t {
        TQelOpenDataObject wybrany;
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        o.args = {Arg(rodzajDanych_ == "P" ? std::string("P") : std::string())};
        o.paramObject = &wybrany;
        if (!ExecuteForm(skZaklady_, o))
            return 0;
        return wybrany.IntOf("KLUCZ");
    };
}

// Takes the links apart before dm_ goes: first the callbacks from the data set into this page,
// then the widgets' hold on the data set. The widgets are children that Qt deletes only after this
// body, so without this they would outlive the data set they point to.
TfrmMiesiecznyCzasPracyTemplate::~TfrmMiesiecznyCzasPracyTemplate()
{
    ReleaseForm(skZaklady_);
    for (int id : obserwatorzy_)
        dm_->Dyzur.RemoveDataObserver(id);
    dm_->Dyzur.AfterScroll = nullptr;
    dyzury_->SetDataSet(nullptr);
    for (auto& [e, pole] : pola_)
        e->SetDataSource(nullptr, "");
    rodzaj_->SetDataSource(nullptr, "");
    dm_.reset();
}

// Makes an edit field in the given editor column and notes its database field in pola_; the first
// Install does the binding, so a field added after that would stay unbound. Called from a
// variant's constructor it links the field to actEdycja_ at once; a field made before that action
// would be picked up by the loop in ZbudujAkcje.
TQelDBEdit* TfrmMiesiecznyCzasPracyTemplate::PoleEdytora(QFormLayout* kolumna, const char* nazwa,
                                                         const char* etykieta, const char* pole)
{
    auto* e = new TQelDBEdit(edytor_);
    e->setObjectName(nazwa);
    e->setMaximumWidth(80);
    kolumna->addRow(QString::fromUtf8(etykieta), e);
    pola_.emplace_back(e, pole);
    if (actEdycja_)
        actEdycja_->LinkControl(e);
    // Typing starts the edit, so that it can be saved or cancelled.
    connect(e, &QLineEdit::textEdited, this, [this, e] {
        if (!Jest(dm_->Dyzur) || Editing(dm_->Dyzur))
            return;
        // Text and cursor are kept over Edit(), since entering the edit can make the bound field
        // show the record's value again and lose the first character typed. Putting the text back
        // with setText does not emit textEdited, so this handler is not started again.
        const QString wpisany = e->text();
        const int kursor = e->cursorPosition();
        try {
            dm_->Dyzur.Edit();
        } catch (const std::exception& ex) {
            ShowActionError(ex);
        }
        e->setText(wpisany);
        e->setCursorPosition(kursor);
        UpdateFormState();
    });
    return e;
}

// Lays out the page and stores the functions that carry day, hours and unit between the duty and
// the editor. The widgets get parents, so Qt deletes them. Nothing is read from the data here;
// dm_->Dyzur is still closed to the page until Install.
void TfrmMiesiecznyCzasPracyTemplate::Zbuduj()
{
    auto* uklad = new QHBoxLayout;
    ClientLayout()->addLayout(uklad, 1);

    // The side menu: the month and the duty.
    menuBoczne_ = new QWidget(Client());
    menuBoczne_->setObjectName("pnlMenuBoczne");
    auto* boczne = new QVBoxLayout(menuBoczne_);
    boczne->setContentsMargins(0, 0, 0, 0);
    for (const char* nazwa : {"Harmonogram", "Pozycja grafiku"}) {
        auto* g = new QGroupBox(QString::fromUtf8(nazwa), menuBoczne_);
        // The first letter of the caption picks the object name. PrzyciskMenu later finds the
        // groups by these names and adds buttons to the layout made on the next line.
        g->setObjectName(nazwa[0] == 'H' ? "gbHarmonogram" : "gbPozycja");
        new QVBoxLayout(g);
        boczne->addWidget(g);
    }
    boczne->addStretch(1);
    menuBoczne_->setFixedWidth(170);
    uklad->addWidget(menuBoczne_);

    auto* prawa = new QVBoxLayout;
    uklad->addLayout(prawa, 1);
    // The period.
    auto* okres = new QHBoxLayout;
    rok_ = new TQelComboBox(Client());
    rok_->setObjectName("ORok");
    miesiac_ = new TQelComboBox(Client());
    miesiac_->setObjectName("OMiesiac");
    odswiez_ = new QPushButton(QStringLiteral("Odśwież"), Client());
    odswiez_->setObjectName("btOdswiez");
    auto* etRok = new QLabel(QStringLiteral("Rok"), Client());
    etRok->setBuddy(rok_);
    auto* etMiesiac = new QLabel(QStringLiteral("Miesiąc"), Client());
    etMiesiac->setBuddy(miesiac_);
    okres->addWidget(etRok);
    okres->addWidget(rok_);
    okres->addWidget(etMiesiac);
    okres->addWidget(miesiac_);
    okres->addWidget(odswiez_);
    okres->addStretch(1);
    prawa->addLayout(okres);

    dyzury_ = new TQelDBGrid(Client());
    dyzury_->setObjectName("grdDyzury");
    // The list only chooses a duty; changes go through the editor, which has the save and cancel
    // actions.
    dyzury_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dyzury_->SetColumns({{"OpisDoPortalu", "P", 24},
                         {"OpisWPortalu", "W", 24},
                         {"OpisVideo", "V", 24},
                         {"WskaznikBlokadyRezerwacji", "B", 24},
                         {"DZIEN_MIESIACA", "Dzień", 45},
                         {"OPIS_DNIA", "Opis dnia", 130},
                         {"GODZ", "Od", 55},
                         {"GODZ_DO", "Do", 55},
                         {"Ilosc_godz", "Godz", 50},
                         {"OPIS_TYPU_DYZURU", "Rodzaj pracy", 120},
                         {"OPIS_ZAKLADU", "Jednostka", 150},
                         {"IloscPacjentowSkrocony", "Pacjentów", 70},
                         {"OPIS_TYPU_NIEOBECNOSCI", "Nieobecność", 110},
                         {"OpisDlaZL", "Znany lekarz", 120}});
    // The booking portal's column is the variant's, shown with the doctor's
    // services there.
    dyzury_->setColumnHidden(dyzury_->ColumnByFieldName("OpisDlaZL"), true);
    prawa->addWidget(dyzury_, 1);

    // The editor of the current duty.
    edytor_ = new QWidget(Client());
    edytor_->setObjectName("pnlEdytor");
    auto* siatka = new QHBoxLayout(edytor_);
    siatka->setContentsMargins(0, 0, 0, 0);
    auto* lewa = new QFormLayout;
    srodekEdytora_ = new QFormLayout;
    prawaEdytora_ = new QFormLayout;
    siatka->addLayout(lewa);
    siatka->addLayout(srodekEdytora_);
    siatka->addLayout(prawaEdytora_, 1);
    auto* dzien = new QSpinBox(edytor_);
    dzien->setObjectName("edDzien");
    dzien->setRange(1, 31);
    auto* od = new QTimeEdit(edytor_);
    od->setObjectName("edGodzOd");
    od->setDisplayFormat("HH:mm");
    auto* doGodz = new QTimeEdit(edytor_);
    doGodz->setObjectName("edGodzDo");
    doGodz->setDisplayFormat("HH:mm");
    lewa->addRow(QStringLiteral("Dzień"), dzien);
    lewa->addRow(QStringLiteral("Godz od"), od);
    lewa->addRow(QStringLiteral("Godz do"), doGodz);
    rodzaj_ = new TQelDBComboBox(edytor_);
    rodzaj_->setObjectName("cbRodzajPracy");
    srodekEdytora_->addRow(QStringLiteral("Rodzaj pracy"), rodzaj_);
    auto* wierszJednostki = new QHBoxLayout;
    jednostka_ = new QLabel(edytor_);
    jednostka_->setObjectName("lblJednostka");
    jednostka_->setMinimumWidth(160);
    wyborJednostki_ = new QPushButton(QStringLiteral("..."), edytor_);
    wyborJednostki_->setObjectName("btJednostka");
    wyborJednostki_->setToolTip(QStringLiteral("Wybór jednostki organizacyjnej"));
    wyborJednostki_->setFixedWidth(32);
    wierszJednostki->addWidget(jednostka_, 1);
    wierszJednostki->addWidget(wyborJednostki_);
    auto* etJednostki = new QLabel(QStringLiteral("Jednostka"), edytor_);
    etJednostki->setBuddy(jednostka_);
    srodekEdytora_->addRow(etJednostki, wierszJednostki);
    prawa->addWidget(edytor_);

    // The hours typed go into the duty, which goes into edit.
    auto czas = [this, dzien, od, doGodz] {
        // wczytywanie_ is on while wczytaj_ fills these widgets. Without the test each value set
        // there would count as typing and could put a duty that is only viewed into edit.
        if (!Jest(dm_->Dyzur) || wczytywanie_)
            return;
        TQelClientDataSet& ds = dm_->Dyzur;
        // The day box goes up to 31 in each month, so the day is cut to the month's length: 31
        // chosen in April gives 30 April.
        const TDateTime dzienMiesiaca =
            EncodeDate(Rok(), Miesiac(), std::min(dzien->value(), DaysInMonth(Rok(), Miesiac())));
        // TDateTime counts in days, so the minutes are divided by 1440: 07:30 is 27000000 ms, or
        // 450 minutes, or 0.3125 of a day added to the date.
        const TDateTime nowyOd = dzienMiesiaca + (od->time().msecsSinceStartOfDay() / 60000) / 1440.0;
        const TDateTime nowyDo = dzienMiesiaca + (doGodz->time().msecsSinceStartOfDay() / 60000) / 1440.0;
        // Equal values end here, so a signal that brings no new time does not start an edit.
        if (ds.FieldByName("DATA_OD").AsDateTime() == nowyOd && ds.FieldByName("DATA_DO").AsDateTime() == nowyDo)
            return;
        try {
            if (!Editing(ds))
                ds.Edit();
            ds.FieldByName("DATA_OD").SetAsDateTime(nowyOd);
            ds.FieldByName("DATA_DO").SetAsDateTime(nowyDo);
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
        UpdateFormState();
    };
    connect(od, &QTimeEdit::timeChanged, this, czas);
    connect(doGodz, &QTimeEdit::timeChanged, this, czas);
    connect(dzien, &QSpinBox::valueChanged, this, czas);
    // The editor follows the current duty.
    wczytaj_ = [this, dzien, od, doGodz] {
        wczytywanie_ = true;
        const bool jest = Jest(dm_->Dyzur);
        const TDateTime odCzasu = jest ? dm_->Dyzur.FieldByName("DATA_OD").AsDateTime() : 0;
        const TDateTime doCzasu = jest ? dm_->Dyzur.FieldByName("DATA_DO").AsDateTime() : 0;
        auto minuty = [](TDateTime t) {
            // Takes the part of the day after the whole days and rounds it to the minute. A stored
            // 07:30 may come out as 449.9999 minutes; adding 0.5 before the cut gives 450 and not
            // 449. The modulo turns a time rounded up to 1440 into 0, shown as 00:00.
            const double czesc = t - static_cast<double>(static_cast<long long>(t));
            return static_cast<int>(czesc * 1440 + 0.5) % 1440;
        };
        // Without a duty the editor shows day 1, both hours at 00:00 and no unit.
        dzien->setValue(jest ? static_cast<int>(dm_->Dyzur.FieldByName("DZIEN_MIESIACA").AsInteger()) : 1);
        od->setTime(QTime(0, 0).addSecs(minuty(odCzasu) * 60));
        doGodz->setTime(QTime(0, 0).addSecs(minuty(doCzasu) * 60));
        jednostka_->setText(jest ? QString::fromStdString(Trim(dm_->Dyzur.FieldByName("OPIS_ZAKLADU").AsString()))
                                 : QString());
        wczytywanie_ = false;
    };
    obserwatorzy_.push_back(dm_->Dyzur.AddDataObserver([this] {
        // In an edit the widgets hold what the user has entered and are not read back from the
        // record. Code that changes the duty during an edit must therefore refresh the editor
        // itself, as the choice of a unit and the new duty do.
        if (!Editing(dm_->Dyzur))
            wczytaj_();
        UpdateFormState();
    }));
    // Another duty became current: the editor is read first, then the variant adjusts its own
    // fields, and the states are computed last from the result.
    dm_->Dyzur.AfterScroll = [this](TQelClientDataSet&) {
        wczytaj_();
        PoZmianieDyzuru();
        UpdateFormState();
    };
    connect(wyborJednostki_, &QPushButton::clicked, this, [this] {
        try {
            // A missing chooser counts as nothing chosen. The duty is tested after the dialog has
            // closed, so the test holds for the moment of writing.
            const std::int64_t klucz = WybierzZaklad ? WybierzZaklad() : 0;
            if (klucz <= 0 || !Jest(dm_->Dyzur))
                return;
            if (!Editing(dm_->Dyzur))
                dm_->Dyzur.Edit();
            dm_->Dyzur.FieldByName("ZAKLAD").SetAsInteger(klucz);
            // The name is looked up and shown directly, because the data observer skips wczytaj_
            // during an edit.
            jednostka_->setText(QString::fromStdString(dm_->OpisZakladu(klucz).Nazwa));
            PoZmianieDyzuru();
            UpdateFormState();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
    rok_->OnChange = [this](TQelComboBox&) { ZmianaOkresu(); };
    miesiac_->OnChange = [this](TQelComboBox&) { ZmianaOkresu(); };
    connect(odswiez_, &QPushButton::clicked, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            OtwarcieMiesiaca(false);
            UpdateFormState();
        } catch (const std::exception& e) {
            // The cursor is restored before the error is shown, so the message does not appear
            // under the wait cursor; the return keeps the restore below from running a second
            // time.
            QApplication::restoreOverrideCursor();
            ShowActionError(e);
            return;
        }
        QApplication::restoreOverrideCursor();
    });
}

// Answers both period boxes. Install fills and sets them under wczytywanie_; without the test the
// month could be opened there with the year set and the month not yet.
void TfrmMiesiecznyCzasPracyTemplate::ZmianaOkresu()
{
    if (wczytywanie_)
        return;
    try {
        OtwarcieMiesiaca(true);
        PodsumowanieMiesiaca(false);
        UpdateFormState();
    } catch (const std::exception& e) {
        ShowActionError(e);
    }
}

// Puts a button for the action into a group of the side menu. The click triggers the action
// itself, so the button takes the same path as the pop-up menu, and LinkControl lets the action's
// states rule the button. grupa must be one of the object names given in Zbuduj.
void TfrmMiesiecznyCzasPracyTemplate::PrzyciskMenu(const char* grupa, TQelCustomAction* akcja, const char* nazwa)
{
    auto* g = menuBoczne_->findChild<QGroupBox*>(grupa);
    auto* b = new QPushButton(akcja->text(), g);
    b->setObjectName(nazwa);
    b->setToolTip(akcja->toolTip());
    connect(b, &QPushButton::clicked, akcja, &QAction::trigger);
    akcja->LinkControl(b);
    g->layout()->addWidget(b);
}

// Makes the actions first, then the side buttons and the pop-up menu that show them, and last two
// actions without a caption that serve only to switch controls. The condition from the variant
// goes into the states of all of them.
void TfrmMiesiecznyCzasPracyTemplate::ZbudujAkcje(const std::string& warunek)
{
    TQelActionList* lista = ActionList();
    // The helpers capture by reference and are used only inside this method. The handlers stored
    // in the actions outlive it, so they capture this and plain values.
    auto zwykla = [&](const char* tytul, const char* nazwa, const char* formy, const char* uzytkownika) {
        auto* a = new TQelAction(QString::fromUtf8(tytul), lista);
        a->setObjectName(nazwa);
        a->SetActionStates(Stany(formy, warunek, uzytkownika));
        return a;
    };
    auto bazodanowa = [&](const char* tytul, const char* nazwa, const char* formy, const char* uzytkownika) {
        auto* a = new TQelDBAction(QString::fromUtf8(tytul), lista);
        a->setObjectName(nazwa);
        a->SetActionStates(Stany(formy, warunek, uzytkownika));
        // A command that fails may have changed the duty's state before it threw, so the states
        // are computed again after the rollback.
        a->AfterRollback = [this](TQelDBAction&) { UpdateFormState(); };
        return a;
    };

    // The month's generation and removal are a variant's: hidden until it
    // gives them their work.
    actHarmonogramUtworz = bazodanowa("Utwórz", "actHarmonogramUtworz", "JESTOSOBA\nUTWORZ\n!EDIT", "NEW");
    actHarmonogramUtworz->setToolTip(QStringLiteral("Utwórz miesięczny harmonogram pracy"));
    actHarmonogramUtworz->setVisible(false);
    actHarmonogramUsun = bazodanowa("Usuń", "actHarmonogramUsun", "JESTOSOBA\nUSUN\n!EDIT", "NEW");
    actHarmonogramUsun->setToolTip(QStringLiteral("Usuń miesięczny harmonogram pracy"));
    actHarmonogramUsun->setVisible(false);

    actDyzurNowy = zwykla("&Nowa", "actDyzurNowy", "JESTOSOBA\n!EDIT\nNOWA", "NEW");
    actDyzurNowy->setToolTip(QStringLiteral("&Nowa pozycja grafiku"));
    actDyzurNowy->OnExecute = [this](TQelAction&) {
        dm_->DyzurAppend();
        // The new duty's day and hours are set after it was appended: the
        // editor shows them now.
        wczytaj_();
        PoZmianieDyzuru();
        UpdateFormState();
    };
    actDyzurZapisz = bazodanowa("&Zapisz", "actDyzurZapisz", "JESTOSOBA\nZAPISZANULUJ", "EDIT");
    // Brings the text of the bound fields into the record before the save, so that a field still
    // being typed in is not saved with its old value.
    actDyzurZapisz->BeforeTransaction = [this](TQelDBAction&) {
        for (auto& [e, pole] : pola_)
            e->UpdateRecord();
    };
    // The summary is made in the same transaction as the save, so a failure in it takes the save
    // back too. The removal below keeps the same order.
    actDyzurZapisz->InsideTransaction = [this](TQelDBAction&) {
        dm_->DyzurZapisz();
        PodsumowanieMiesiaca(true);
    };
    // The booking portal is reached once the save has committed; what it
    // refused is told then, the duty stays saved.
    const auto bledyZnanegoLekarza = [this](TQelDBAction&) {
        if (dm_->BledyZnanegoLekarza.empty())
            return;
        ShowInfoOptions o;
        o.caption = "Błędy zapisu do Znanego Lekarza";
        o.onlyOK = true;
        ShowInfo(JoinStrings(dm_->BledyZnanegoLekarza, "\n"), o);
        // Emptied once told, so that the next save or block does not report the same errors again.
        dm_->BledyZnanegoLekarza.clear();
        UpdateFormState();
    };
    actDyzurZapisz->AfterCommit = bledyZnanegoLekarza;
    // Asks for no user right and no person, only for an edit under way, so an edit that has begun
    // can be left in any case but the variant's own condition.
    actDyzurAnuluj = zwykla("&Anuluj", "actDyzurAnuluj", "ZAPISZANULUJ", "");
    actDyzurAnuluj->OnExecute = [this](TQelAction&) {
        dm_->DyzurAnuluj();
        UpdateFormState();
    };
    actDyzurUsun = bazodanowa("Usuń", "actDyzurUsun", "JESTOSOBA\nJESTDYZUR\nUSUN\n!EDIT", "NEW");
    actDyzurUsun->setToolTip(QStringLiteral("Usuń pozycję grafiku"));
    actDyzurUsun->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć pozycję harmonogramu ?"))
            throw SilentAbort();
    };
    actDyzurUsun->InsideTransaction = [this](TQelDBAction&) {
        dm_->DyzurUsun();
        PodsumowanieMiesiaca(true);
    };

    // Returns the work of the block or unblock action: the duty goes into edit, BLOKUJREZERWACJE
    // becomes T or empty, and DyzurZapisz stores it like an ordinary save. PodczasBlokowania is on
    // just for that time and is turned off on both paths; otherwise it would still be on at the
    // next save from the editor.
    auto blokadaDyzuru = [this](bool blokada) {
        return [this, blokada](TQelDBAction&) {
            dm_->PodczasBlokowania = true;
            try {
                dm_->Dyzur.Edit();
                if (blokada)
                    dm_->Dyzur.FieldByName("BLOKUJREZERWACJE").SetAsString("T");
                else
                    dm_->Dyzur.FieldByName("BLOKUJREZERWACJE").Clear();
                dm_->DyzurZapisz();
            } catch (...) {
                dm_->PodczasBlokowania = false;
                // A failure can leave the duty in the edit that was started here and not by the
                // user. It is cancelled, and the exception goes on, so that the transaction does
                // not commit.
                if (Editing(dm_->Dyzur))
                    dm_->DyzurAnuluj();
                throw;
            }
            dm_->PodczasBlokowania = false;
        };
    };
    // This action needs BLOKADA off and the next one needs it on, so at most one of the two is
    // enabled for the current duty.
    actDyzurBlokuj = bazodanowa("Zablokuj możliwość rezerwacji wizyt dla dyżuru", "actDyzurBlokuj",
                                "JESTDYZUR\nJESTOSOBA\n!EDIT\n!BLOKADA", "EDIT");
    actDyzurBlokuj->InsideTransaction = blokadaDyzuru(true);
    actDyzurOdblokuj = bazodanowa("Odblokuj możliwość rezerwacji wizyt dla dyżuru", "actDyzurOdblokuj",
                                  "JESTDYZUR\nJESTOSOBA\n!EDIT\nBLOKADA", "EDIT");
    actDyzurOdblokuj->InsideTransaction = blokadaDyzuru(false);
    actDyzurBlokuj->AfterCommit = bledyZnanegoLekarza;
    actDyzurOdblokuj->AfterCommit = bledyZnanegoLekarza;
    // The states leave BLOKADA out: it tells only of the current duty, while the month may hold
    // blocked and open duties side by side, so both month commands stay available.
    auto blokadaMiesiaca = [&](const char* tytul, const char* nazwa, bool blokada, const char* pytanie) {
        TQelDBAction* a = bazodanowa(tytul, nazwa, "JESTDYZUR\nJESTOSOBA\n!EDIT", "EDIT");
        // The question is kept as a bare pointer, which stays valid because both callers pass
        // string literals.
        a->BeforeTransaction = [pytanie](TQelDBAction&) {
            if (!AskYesNo(pytanie))
                throw SilentAbort();
        };
        a->InsideTransaction = [this, blokada](TQelDBAction&) { dm_->DyzurBlokadaMiesiaca(blokada); };
        return a;
    };
    actGrafikBlokuj = blokadaMiesiaca("Zablokuj możliwość rezerwacji wizyt w miesiącu", "actGrafikBlokuj", true,
                                      "Czy zablokować wszystkie dyżury miesiąca ?");
    actGrafikOdblokuj = blokadaMiesiaca("Odblokuj możliwość rezerwacji wizyt w miesiącu", "actGrafikOdblokuj", false,
                                        "Czy odblokować wszystkie dyżury miesiąca ?");

    PrzyciskMenu("gbHarmonogram", actHarmonogramUtworz, "btUtworz");
    PrzyciskMenu("gbHarmonogram", actHarmonogramUsun, "btUsunHarmonogram");
    PrzyciskMenu("gbPozycja", actDyzurNowy, "btNowa");
    PrzyciskMenu("gbPozycja", actDyzurZapisz, "btZapisz");
    PrzyciskMenu("gbPozycja", actDyzurAnuluj, "btAnuluj");
    PrzyciskMenu("gbPozycja", actDyzurUsun, "btUsun");
    // The list's pop-up menu, in its groups.
    menu_ = new QMenu(this);
    menu_->setObjectName("pmDyzury");
    AddActionMenuItem(menu_, actHarmonogramUtworz, QStringLiteral("Utwórz miesięczny harmonogram pracy"));
    AddActionMenuItem(menu_, actHarmonogramUsun, QStringLiteral("Usuń miesięczny harmonogram pracy"));
    menu_->addSeparator();
    AddActionMenuItem(menu_, actDyzurBlokuj, actDyzurBlokuj->text());
    AddActionMenuItem(menu_, actDyzurOdblokuj, actDyzurOdblokuj->text());
    menu_->addSeparator();
    AddActionMenuItem(menu_, actGrafikBlokuj, actGrafikBlokuj->text());
    AddActionMenuItem(menu_, actGrafikOdblokuj, actGrafikOdblokuj->text());
    dyzury_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid is a scroll area, and Qt gives the position in the coordinates of its viewport.
    // Mapped from the grid itself, the menu would be off by the headers.
    connect(dyzury_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(dyzury_->viewport()->mapToGlobal(at)); });
    // The editor while the duty may be changed; the list and the period
    // outside editing.
    actEdycja_ = zwykla("", "actEdycjaDyzuru", "JESTDYZUR\nJESTOSOBA", "EDIT");
    actEdycja_->SetAlterReadOnly(true);
    // Goes through all descendants made so far, including the line edits inside the spin and time
    // boxes. Fields a variant adds later are not among them and must be linked when they are made.
    // jednostka_ is a label that only shows a name and is left out.
    for (QWidget* w : edytor_->findChildren<QWidget*>())
        if (w != jednostka_)
            actEdycja_->LinkControl(w);
    // The list is off during an edit, so the user cannot move to another duty with changes
    // unsaved. The year and month boxes also need the duties to be open and are switched in
    // ActionListQelTestForm.
    auto* okres = zwykla("", "actOkres", "!EDIT\nJESTOSOBA", "");
    for (QWidget* w : std::initializer_list<QWidget*>{odswiez_, dyzury_})
        okres->LinkControl(w);
}

// Binding, lists and the first opening belong to the first call only. Installed() is read at the
// start, because the base's Install runs in between and the second half needs the same answer. The
// month is opened last, when all fields are bound and the period is set.
void TfrmMiesiecznyCzasPracyTemplate::Install()
{
    const bool pierwsza = !Installed();
    if (pierwsza) {
        // Argument 0 is the kind of data, argument 1 the person's key. The key replaces one given
        // through SetKluczOsoby before the first Install.
        rodzajDanych_ = ArgsAsChar(0);
        kluczOsoby_ = ArgsAsInteger(1);
        dyzury_->SetDataSet(&dm_->Dyzur);
        for (auto& [e, pole] : pola_)
            e->SetDataSource(&dm_->Dyzur, pole);
        if (const ParamSection* s = dm_->ProgramParams.FindSection("TypyDyzurow"))
            rodzaj_->SetLocalDictionary(s->Lines());
        rodzaj_->SetDataSource(&dm_->Dyzur, "TYP_DYZURU");
        // The years of the program's list and the ten after it; the months
        // by their names.
        wczytywanie_ = true;
        const int biezacy = QDate::currentDate().year();
        std::vector<int> lata;
        // The year stands before the equals sign of each line. Text that is no number gives 0 in
        // atoi, and the limit of 1900 drops it.
        if (const ParamSection* s = dm_->ProgramParams.FindSection("Lata"))
            for (const std::string& l : s->Lines())
                if (const int r = std::atoi(l.substr(0, l.find('=')).c_str()); r > 1900)
                    lata.push_back(r);
        // With a list of 2022 to 2024 the loop adds 2025 to 2034. Without a list it starts from
        // the year before the current one, so the current year is the first of the ten added. A
        // current year beyond the range, such as 2040 here, is added on its own below.
        const int ostatni = lata.empty() ? biezacy - 1 : *std::max_element(lata.begin(), lata.end());
        for (int r = ostatni + 1; r <= ostatni + 10; ++r)
            lata.push_back(r);
        if (std::find(lata.begin(), lata.end(), biezacy) == lata.end())
            lata.push_back(biezacy);
        std::sort(lata.begin(), lata.end());
        // unique removes only equal neighbours, so the sort above has to come first.
        lata.erase(std::unique(lata.begin(), lata.end()), lata.end());
        std::vector<std::string> linie;
        for (int r : lata)
            linie.push_back(std::to_string(r) + "=" + std::to_string(r));
        rok_->SetLocalDictionary(linie);
        rok_->SetIValue(biezacy);
        linie.clear();
        for (int m = 1; m <= 12; ++m) {
            // A month without a name in the parameters is shown by its number, so the box has all
            // twelve entries in any case.
            const std::string nazwa = Trim(dm_->ProgramParams.ReadAsString("Miesiace", std::to_string(m), ""));
            linie.push_back(std::to_string(m) + "=" + (nazwa.empty() ? std::to_string(m) : nazwa));
        }
        miesiac_->SetLocalDictionary(linie);
        miesiac_->SetIValue(QDate::currentDate().month());
        wczytywanie_ = false;
        InstalacjaWariantu();
    }
    TqelEditForm::Install();
    if (pierwsza) {
        OtwarcieMiesiaca(false);
        PodsumowanieMiesiaca(false);
        UpdateFormState();
    }
}

// Hook for the variant, which opens dm_->Dyzur for Rok() and Miesiac(). The parameter is true when
// the user changed the period, false at the first opening and at a refresh.
void TfrmMiesiecznyCzasPracyTemplate::OtwarcieMiesiaca(bool) {}

// Hook for the variant's totals: called with true inside the transaction of a save or removal,
// with false after the month was opened.
void TfrmMiesiecznyCzasPracyTemplate::PodsumowanieMiesiaca(bool) {}

// Reads the current duty into the editor on demand, also during an edit, when the data observer
// does not.
void TfrmMiesiecznyCzasPracyTemplate::WczytajDyzur()
{
    wczytaj_();
}

// The period is kept only in the two boxes and read from them at each call, so it has no meaning
// before the first Install has filled them.
int TfrmMiesiecznyCzasPracyTemplate::Rok() const
{
    return static_cast<int>(rok_->GetIValue());
}

int TfrmMiesiecznyCzasPracyTemplate::Miesiac() const
{
    return static_cast<int>(miesiac_->GetIValue());
}

bool TfrmMiesiecznyCzasPracyTemplate::JestDyzur() const
{
    return Jest(dm_->Dyzur);
}

// Only stores the key and recomputes the states. The duties on view stay as they were until an
// override opens the month for the new person.
void TfrmMiesiecznyCzasPracyTemplate::SetKluczOsoby(std::int64_t klucz)
{
    kluczOsoby_ = klucz;
    UpdateFormState();
}

void TfrmMiesiecznyCzasPracyTemplate::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    // dm_ is null until the constructor has made it and again once the destructor has reset it; a
    // state test that comes then has no data to read.
    if (!dm_)
        return;
    TQelClientDataSet& ds = dm_->Dyzur;
    const bool jest = Jest(ds);
    const bool edycja = ds.Active() && Editing(ds);
    // The worked hours are bound as well; no page of this form shows them.
    TQelClientDataSet& godziny = dm_->Godz_pracy;
    const bool saGodziny = Jest(godziny);
    const bool edycjaGodzin = godziny.Active() && Editing(godziny);
    SetFormState("JESTDYZUR", jest);
    SetFormState("EDITDYZUR", edycja);
    SetFormState("JESTOSOBA", kluczOsoby_ > 0);
    SetFormState("BLOKADA", jest && Trim(ds.FieldByName("BLOKUJREZERWACJE").AsString()) == "T");
    SetFormState("JESTGODZPRACY", saGodziny);
    SetFormState("EDITGODZPRACY", edycjaGodzin);
    // A month can be generated only when it is open and has no duty. A closed data set gives
    // neither UTWORZ nor USUN, so both month commands are off.
    SetFormState("UTWORZ", ds.Active() && ds.IsEmpty());
    // Worked hours in Godz_pracy bar the removal, and through NOWA also the adding of a duty.
    SetFormState("USUN", jest && !saGodziny);
    SetFormState("ZAPISZANULUJ", edycja);
    SetFormState("NOWA", !saGodziny);
    // Covers an edit of the worked hours too, so actions asking for !EDIT wait for both, while
    // save and cancel follow the duty's edit alone.
    SetFormState("EDIT", edycja || edycjaGodzin);
    StanyWariantu();
    // The period outside editing, with a person and his duties open.
    const bool okres = !edycja && kluczOsoby_ > 0 && ds.Active() && !Zajety();
    // The method runs at each state update, so the boxes are touched only on a real change. rok_
    // answers for both, since this is where the two are switched together.
    if (rok_->isEnabled() != okres) {
        rok_->setEnabled(okres);
        miesiac_->setEnabled(okres);
    }
    // The button that picks a unit is not just disabled but hidden without a duty, without the
    // user's EDIT right or while the variant is at work.
    const bool jednostka = jest && GetUserState("EDIT") && !Zajety();
    if (wyborJednostki_->isVisibleTo(edytor_) != jednostka)
        wyborJednostki_->setVisible(jednostka);
    // Told last, so that the listener finds the new states already set; it may be left unset.
    if (PoZmianieStanu)
        PoZmianieStanu();
}

} // namespace qel
