/*
 * Books terms for a patient from a unit's duty list, or enters the patient in the reserve for a
 * day. The constructor builds the widgets and actions without data; Install() then creates the
 * modules from the session object, and LoadData() fills LokalnyWykazDyzorow, the working list
 * everything else shares. User input changes the marks in zaznaczenia_, which writes them to that
 * list, and PokazZaznaczenia() redraws the screen and has TestForm() work out which actions are
 * enabled. Saving runs through two transactional actions, whose handlers pass a snapshot of the
 * form to rezerwacja_ or rezerwa_. While the program itself fills widgets odswiezanie_ is set, and
 * the widget handlers ignore the signals this causes.
 */
#include "dlgZleceniePrzyjecia.h"

#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelDialogs.h"
#include "QelFieldValues.h"
#include "QelErrors.h"
#include "QelNazwyKontrolek.h"
#include "QelNiedostepne.h"
#include "QelUserInteraction.h"
#include "QelProgram.h"
#include "QelText.h"
#include "dPacjenci.h"
#include "dZaklady.h"
#include "dZlecenia.h"
#include "oVovarevared.h"
#include "rPodstawaPrzyjecia.h"
#include "tSeekICD10.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace qel {

// Results for the opener: zeroed when a dialog is constructed and set after a committed booking.
// An entry in the reserve or a cancelled dialog leaves them at 0.
std::int64_t WynikKluczZlecenia = 0;
std::int64_t WynikProcedura = 0;
std::int64_t WynikDozodor = 0;

namespace {

// The duty-list columns the grid shows: field and title.
const std::pair<const char*, const char*> kKolumny[] = {
    {"Data", "Data"},       {"Nazwa_dnia", "Dzień"},           {"Godz_od_do", "Godziny"},
    {"Opis_dyzuru", "Dyżur"}, {"PacjenciOgolem", "Pacjentów"}, {"NormaPacjentow", "Norma"},
    {"OpisZaznaczenia", "Zaznaczenie"}};

// With a default action the button takes its text and enabled state from the action, so TestForm()
// reaches it without knowing it.
QToolButton* Przycisk(QAction* a, QWidget* rodzic)
{
    auto* b = new QToolButton(rodzic);
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

// The handlers connected here use zaznaczenia_, rezerwacja_ and the other modules, which exist
// only after Install(); they are only to run after it.
TdlgZleceniePrzyjecia::TdlgZleceniePrzyjecia(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("TdlgZleceniePrzyjecia");
    setWindowTitle(QString::fromUtf8(kTytul));
    LokalnyWykazDyzorow.Name = "LokalnyWykazDyzorow";
    WynikKluczZlecenia = 0;
    WynikProcedura = 0;
    WynikDozodor = 0;

    // The object name matters, as Akcja() finds an action by it.
    auto akcja = [this](const char* nazwa, const char* tekst) {
        auto* a = new TQelAction(QString::fromUtf8(tekst), ActionList());
        a->setObjectName(nazwa);
        return a;
    };
    actRezerwacja = new TQelDBAction(QStringLiteral("&Rezerwacja"), ActionList());
    actRezerwacja->setObjectName("actRezerwacja");
    actRezerwacja->BeforeTransaction = [this](TQelDBAction&) {
        // Booking again at the end of the queue after the single mark was
        // taken: the checks were answered before the first attempt.
        if (rezerwacja_->Ponowienie())
            return;
        // The order's data are brought to the front before the checks, which may ask about the
        // referral.
        if (pytanieOSkierowanie_)
            pcDane->setCurrentIndex(0);
        // A refusal leaves by an exception before anything is written. The form stays open with
        // its marks.
        if (!rezerwacja_->Sprawdz(LokalnyWykazDyzorow, Rezerwacja()))
            throw SilentAbort();
    };
    actRezerwacja->InsideTransaction = [this](TQelDBAction&) {
        // The snapshot is taken from the form again at each attempt, so a retry sees the form as
        // it is then.
        rezerwacja_->Zapisz(LokalnyWykazDyzorow, Rezerwacja());
    };
    // Another desk's write of the same duty at that moment (the duty's
    // occupancy follows each of its orders): the attempt is undone and made
    // again, the questions answered already.
    actRezerwacja->AgainAfterConflict = [this](TQelDBAction&) {
        return rezerwacja_->PoKonflikcie(LokalnyWykazDyzorow);
    };
    actRezerwacja->AfterCommit = [this](TQelDBAction&) {
        // The retry state is closed first: the booking has succeeded, and the next one must go
        // through the checks again.
        rezerwacja_->KoniecPonowien();
        rezerwacja_->PoZatwierdzeniu();
        if (rezerwacja_->Przesuniete())
            InfoMessage(TZapisRezerwacji::kPrzesunieto);
        // The results are written before accept(), because the opener may read them as soon as the
        // dialog returns. The opener gets the first order of the booking, the session the last.
        WynikKluczZlecenia = rezerwacja_->PierwszeZlecenie();
        WynikProcedura = FieldIntIfPresent(podstawa_->Skierowania, "PROCEDURA");
        WynikDozodor = zakladWykonujacy_;
        ZleceniaSesjiPoZapisie(*obj_, rezerwacja_->OstatnieZlecenie());
        accept();
    };
    actRezerwacja->AfterRollback = [this](TQelDBAction& self) {
        // The texts returned after the undoing are gathered into one message, so the user answers
        // a single box however many there are.
        const std::vector<std::string> nieusuniete = rezerwacja_->PoWycofaniu();
        if (!nieusuniete.empty()) {
            std::string tekst;
            for (const std::string& l : nieusuniete)
                tekst += (tekst.empty() ? "" : std::string(kMessageLineBreak)) + l;
            ErrorMessage(tekst);
        }
        // The questions wait until the attempt's duty locks are gone; Yes
        // books again.
        bool ponow = false;
        // Two reasons can lead to another attempt. The first question, about the single mark
        // already taken, is left out once NaKoncuKolejki is set, so it cannot come back in a
        // circle. If it does not apply or is answered No, the service question is tried; its Yes
        // sets either BezZnanegoLekarza or BezPortalu, whichever the refusal was about.
        if (rezerwacja_->ZajetyPojedynczy() && !rezerwacja_->NaKoncuKolejki &&
            AskYesNo(TZapisRezerwacji::kZajetyPytanie)) {
            rezerwacja_->NaKoncuKolejki = true;
            ponow = true;
        } else if (!rezerwacja_->PytanieUslugi().empty() && AskYesNo(rezerwacja_->PytanieUslugi())) {
            (rezerwacja_->UslugaZnanegoLekarza() ? rezerwacja_->BezZnanegoLekarza : rezerwacja_->BezPortalu) = true;
            ponow = true;
        }
        if (ponow) {
            // The retry is started from the event loop, after this handler and the failed
            // Execute() have returned, so the action is not entered from within itself. With this
            // as the context the call is dropped if the dialog is destroyed first. The return
            // skips KoniecPonowien(), so the retry is still known as one.
            QTimer::singleShot(0, this, [&self] { self.Execute(); });
            return;
        }
        rezerwacja_->KoniecPonowien();
        // No retry follows: the list is redrawn, so the marks on screen match the state after the
        // rollback.
        PokazWykaz();
    };
    actDoRezerwy = new TQelDBAction(QStringLiteral("&Do rezerwy na"), ActionList());
    actDoRezerwy->setObjectName("actDoRezerwy");
    // The entry is built from the form once for the check and once more for the write.
    actDoRezerwy->BeforeTransaction = [this](TQelDBAction&) { rezerwa_->Sprawdz(WpisDoRezerwy()); };
    actDoRezerwy->InsideTransaction = [this](TQelDBAction&) { rezerwa_->Zapisz(WpisDoRezerwy()); };
    actDoRezerwy->AfterCommit = [this](TQelDBAction&) {
        // The session is told of the entry before the dialog closes; the three booking results are
        // not touched.
        ZleceniaSesjiPoZapisie(*obj_, rezerwa_->Zapisane());
        accept();
    };
    actDoRezerwy->AfterRollback = [this](TQelDBAction&) { rezerwa_->PoWycofaniu(); };
    actOdswiez = akcja("actOdswiez", "Zastosuj / odśwież");
    actPierwszaWolna = akcja("actPierwszaWolna", "Pierwszy wolny termin");
    actZaznaczWszystko = akcja("actZaznaczWszystko", "Zaznacz wszystko");
    actOdznaczWszystko = akcja("actOdznaczWszystko", "Odznacz wszystko");
    actOdswiez->OnExecute = [this](TQelAction&) { LoadData(); };
    actPierwszaWolna->OnExecute = [this](TQelAction&) { PierwszaWolna(); };
    actZaznaczWszystko->OnExecute = [this](TQelAction&) {
        const bool ok = zaznaczenia_->ZaznaczWszystko();
        // Redrawn before the message, so the user sees behind it what did get marked.
        PokazWykaz();
        if (!ok)
            InfoMessage(TZaznaczeniaDyzurow::kNieObsluzono);
    };
    actOdznaczWszystko->OnExecute = [this](TQelAction&) {
        zaznaczenia_->OdznaczWszystko();
        PokazWykaz();
    };

    lbTyp = new QLabel(DataArea());
    lbTyp->setObjectName("lbTyp");
    auto* gora = new QHBoxLayout();
    gora->addWidget(lbTyp);
    gora->addWidget(new QLabel(QStringLiteral("Na kiedy"), DataArea()));
    dtOd = new QDateEdit(DataArea());
    dtOd->setObjectName("dtOd");
    dtDo = new QDateEdit(DataArea());
    dtDo->setObjectName("dtDo");
    for (QDateEdit* d : {dtOd, dtDo}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        gora->addWidget(d);
    }
    btnZaklad = new QPushButton(DataArea());
    btnZaklad->setObjectName("btnZaklad");
    // The menu is filled later by Install(), and belongs to its button.
    menuZakladow = new QMenu(btnZaklad);
    btnZaklad->setMenu(menuZakladow);
    btnOsoba = new QPushButton(DataArea());
    btnOsoba->setObjectName("btnOsoba");
    menuOsob = new QMenu(btnOsoba);
    btnOsoba->setMenu(menuOsob);
    gora->addWidget(btnZaklad);
    gora->addWidget(btnOsoba);
    gora->addWidget(Przycisk(actOdswiez, DataArea()));
    gora->addWidget(Przycisk(actPierwszaWolna, DataArea()));
    gora->addStretch(1);
    DataLayout()->addLayout(gora);

    chWarunek = new QCheckBox(QStringLiteral("Pokaż warunek na dni tygodnia i godziny"), DataArea());
    chWarunek->setObjectName("chWarunek");
    DataLayout()->addWidget(chWarunek);
    pnWarunek = new QWidget(DataArea());
    pnWarunek->setObjectName("pnWarunek");
    auto* lw = new QHBoxLayout(pnWarunek);
    clbDniTygodnia = new QListWidget(pnWarunek);
    clbDniTygodnia->setObjectName("clbDniTygodnia");
    clbDniTygodnia->setFlow(QListView::LeftToRight);
    clbDniTygodnia->setMaximumHeight(28);
    // The order counts: UstawWarunki() takes the position plus 1 as the day number, so
    // Poniedziałek is 1 and Sobota 6.
    for (const char* d : {"Poniedziałek", "Wtorek", "Środa", "Czwartek", "Piątek", "Sobota"}) {
        auto* w = new QListWidgetItem(QString::fromUtf8(d), clbDniTygodnia);
        w->setFlags(w->flags() | Qt::ItemIsUserCheckable);
        w->setCheckState(Qt::Unchecked);
    }
    lw->addWidget(clbDniTygodnia, 1);
    chWGodz = new QCheckBox(QStringLiteral("W godz"), pnWarunek);
    chWGodz->setObjectName("chWGodz");
    lw->addWidget(chWGodz);
    teOd = new QTimeEdit(QTime(8, 0), pnWarunek);
    teOd->setObjectName("teOd");
    teDo = new QTimeEdit(QTime(16, 0), pnWarunek);
    teDo->setObjectName("teDo");
    for (QTimeEdit* t : {teOd, teDo}) {
        t->setDisplayFormat(QStringLiteral("HH:mm"));
        lw->addWidget(t);
    }
    pnWarunek->setVisible(false);
    DataLayout()->addWidget(pnWarunek);
    connect(chWarunek, &QCheckBox::toggled, pnWarunek, &QWidget::setVisible);

    // Kept in srodek_, because ZbudujDane() adds the order's data to the same row later.
    auto* srodek = srodek_ = new QHBoxLayout();
    grdDyzury = new QTableWidget(DataArea());
    grdDyzury->setObjectName("grdDyzury");
    // The count and the titles both come from kKolumny, so a column is added in that table alone.
    grdDyzury->setColumnCount(static_cast<int>(std::size(kKolumny)));
    QStringList tytuly;
    for (const auto& k : kKolumny)
        tytuly << QString::fromUtf8(k.second);
    grdDyzury->setHorizontalHeaderLabels(tytuly);
    grdDyzury->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDyzury->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDyzury->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDyzury->verticalHeader()->hide();
    grdDyzury->horizontalHeader()->setStretchLastSection(true);
    srodek->addWidget(grdDyzury, 4);

    pcStrony = new QTabWidget(DataArea());
    pcStrony->setObjectName("pcStrony");
    auto* strGodzin = new QWidget(pcStrony);
    auto* lg = new QVBoxLayout(strGodzin);
    clbGodziny = new QListWidget(strGodzin);
    clbGodziny->setObjectName("clbGodziny");
    lg->addWidget(clbGodziny, 1);
    lg->addWidget(new QLabel(QStringLiteral("Ilość zleceń jednorazowo"), strGodzin));
    cbJednorazowo = new QComboBox(strGodzin);
    cbJednorazowo->setObjectName("cbJednorazowo");
    // The handler passes on the position, not the number shown: "2" is reported as 1.
    cbJednorazowo->addItems({"1", "2", "3"});
    lg->addWidget(cbJednorazowo);
    chNaKoncu = new QCheckBox(QStringLiteral("Dopisz na końcu kolejki"), strGodzin);
    chNaKoncu->setObjectName("chNaKoncu");
    lg->addWidget(chNaKoncu);
    // This is tab 0 and the apparatus page below is tab 1; WybierzOsobe() shows one of them by
    // these numbers.
    pcStrony->addTab(strGodzin, QStringLiteral("Godziny"));
    auto* strAparatow = new QWidget(pcStrony);
    auto* la = new QVBoxLayout(strAparatow);
    la->addWidget(new QLabel(QStringLiteral("Aparat"), strAparatow));
    clbAparaty = new QListWidget(strAparatow);
    clbAparaty->setObjectName("clbAparaty");
    la->addWidget(clbAparaty, 1);
    lbRezerwacje = new QListWidget(strAparatow);
    lbRezerwacje->setObjectName("lbRezerwacje");
    la->addWidget(lbRezerwacje, 1);
    clbGodzinyAparatu = new QListWidget(strAparatow);
    clbGodzinyAparatu->setObjectName("clbGodzinyAparatu");
    la->addWidget(clbGodzinyAparatu, 2);
    pcStrony->addTab(strAparatow, QStringLiteral("Rezerwacje aparatury"));
    pcStrony->setMaximumWidth(220);
    srodek->addWidget(pcStrony, 1);
    DataLayout()->addLayout(srodek, 1);

    auto* dol = new QHBoxLayout();
    lbZaznaczono = new QLabel(DataArea());
    lbZaznaczono->setObjectName("lbZaznaczono");
    dol->addWidget(lbZaznaczono);
    dol->addWidget(Przycisk(actZaznaczWszystko, DataArea()));
    dol->addWidget(Przycisk(actOdznaczWszystko, DataArea()));
    dol->addStretch(1);
    // Push buttons keep the mnemonics of their actions (Alt+R, Alt+D).
    dol->addWidget(ActionButton(actRezerwacja, "btnRezerwacja", DataArea()));
    btnDoRezerwy = ActionButton(actDoRezerwy, "btnDoRezerwy", DataArea());
    dol->addWidget(btnDoRezerwy);
    dtRezerwy = new QDateEdit(DataArea());
    dtRezerwy->setObjectName("dtRezerwy");
    dtRezerwy->setCalendarPopup(true);
    dtRezerwy->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dol->addWidget(dtRezerwy);
    connect(dtRezerwy, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (!odswiezanie_)
            okres_.dataRezerwy = FromQDate(d);
    });
    // The booking row stays on screen under the scrolled data, over OK.
    static_cast<QBoxLayout*>(layout())->insertLayout(1, dol);
    // Called only now, as it adds to the middle row and gives action states to actions created
    // above. It also inserts two rows at the top of the layout.
    ZbudujDane();

    connect(dtOd, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (odswiezanie_)
            return;
        // Changing one end of the period can move the other and the reserve date, so PokazOkres()
        // puts the whole period back on screen before the list is loaded.
        ZmienOdGrafiku(okres_, FromQDate(d));
        PokazOkres();
        LoadData();
    });
    connect(dtDo, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (odswiezanie_)
            return;
        ZmienDoGrafiku(okres_, FromQDate(d));
        PokazOkres();
        LoadData();
    });
    connect(grdDyzury, &QTableWidget::currentCellChanged, this, [this](int r, int, int, int) {
        // The current row is -1 when the table has none, which is no duty to show.
        if (!odswiezanie_ && r >= 0)
            PokazWiersz(r);
    });
    connect(grdDyzury, &QTableWidget::cellDoubleClicked, this, [this](int r, int) {
        // PodwojneKlikniecie() takes no row and works on the working list's current record, so the
        // clicked row is made current first.
        PokazWiersz(r);
        const bool ok = zaznaczenia_->PodwojneKlikniecie();
        PokazWykaz();
        if (!ok)
            InfoMessage(TZaznaczeniaDyzurow::kNieObsluzono);
    });
    connect(clbGodziny, &QListWidget::itemChanged, this, [this](QListWidgetItem* i) {
        // Refilling the hours emits this signal for the new items; without the guard the redraw
        // would mark hours by itself and call itself again.
        if (odswiezanie_)
            return;
        // The row is the position in zaznaczenia_->Godziny(), the list the widget was filled from.
        zaznaczenia_->ZaznaczGodzine(clbGodziny->row(i), i->checkState() == Qt::Checked);
        PokazZaznaczenia();
    });
    connect(cbJednorazowo, &QComboBox::currentIndexChanged, this, [this](int k) {
        // Setting the box from the program is skipped, and so is -1, which stands for no choice.
        if (odswiezanie_ || k < 0)
            return;
        zaznaczenia_->UstawIloscJednorazowo(k);
        PokazZaznaczenia();
    });
    // The clicked signal comes from the user and not from setChecked(), so no guard is needed
    // here, unlike in the handlers around it.
    connect(chNaKoncu, &QCheckBox::clicked, this, [this](bool v) {
        zaznaczenia_->UstawNaKoncu(v);
        PokazZaznaczenia();
    });
    connect(clbAparaty, &QListWidget::itemChanged, this, [this](QListWidgetItem* i) {
        if (odswiezanie_)
            return;
        zaznaczenia_->WybierzAparat(clbAparaty->row(i), i->checkState() == Qt::Checked);
        PokazZaznaczenia();
    });
    connect(lbRezerwacje, &QListWidget::currentRowChanged, this, [this](int r) {
        // Clearing the list reports row -1, which must not reach the marks as a choice.
        if (odswiezanie_ || r < 0)
            return;
        zaznaczenia_->WybierzRezerwacje(r);
        PokazZaznaczenia();
    });
    connect(clbGodzinyAparatu, &QListWidget::itemChanged, this, [this](QListWidgetItem* i) {
        if (odswiezanie_)
            return;
        try {
            // The marks refuse an hour by throwing. The widget has by then already shown the tick,
            // so the redraw takes it back before the message appears.
            zaznaczenia_->ZaznaczGodzineAparatu(clbGodzinyAparatu->row(i), i->checkState() == Qt::Checked);
        } catch (const Error& e) {
            PokazZaznaczenia();
            ErrorMessage(e.what());
            return;
        }
        PokazZaznaczenia();
    });
    // OK books the marked terms as "Rezerwacja" does, or says why it cannot.
    acnOK->OnExecute = [this](TQelAction&) {
        // The states are worked out anew, so the two checks below do not rest on an earlier
        // patient or mark.
        ActionList()->UpdateFormState(true, false);
        if (!GetFormState("JESTPACJENT"))
            throw Error(kBrakPacjenta);
        if (!GetFormState("DOREZERWACJI"))
            throw Error(kBrakTerminu);
        // Execute() alone does not prove a booking: the dialog is accepted only in the AfterCommit
        // handler. In any other case the exception keeps OK from closing the form.
        if (!actRezerwacja->Execute() || result() != QDialog::Accepted)
            throw SilentAbort();
    };
    resize(1340, 700);
    // Comes last, because it reads the member pointers, which have to be set by now.
    NazwijKontrolki();
}

// Every widget and action member by its own name (QelNazwyKontrolek.h).
void TdlgZleceniePrzyjecia::NazwijKontrolki()
{
    // The qualified name is needed: inside the class the plain one would find this method, which
    // hides the free function.
    qel::NazwijKontrolki({
        {"lbTyp", lbTyp},
        {"dtOd", dtOd},
        {"dtDo", dtDo},
        {"btnZaklad", btnZaklad},
        {"btnOsoba", btnOsoba},
        {"menuZakladow", menuZakladow},
        {"menuOsob", menuOsob},
        {"grdDyzury", grdDyzury},
        {"pcStrony", pcStrony},
        {"clbGodziny", clbGodziny},
        {"cbJednorazowo", cbJednorazowo},
        {"chNaKoncu", chNaKoncu},
        {"clbAparaty", clbAparaty},
        {"lbRezerwacje", lbRezerwacje},
        {"clbGodzinyAparatu", clbGodzinyAparatu},
        {"lbZaznaczono", lbZaznaczono},
        {"chWarunek", chWarunek},
        {"pnWarunek", pnWarunek},
        {"clbDniTygodnia", clbDniTygodnia},
        {"chWGodz", chWGodz},
        {"teOd", teOd},
        {"teDo", teDo},
        {"actRezerwacja", actRezerwacja},
        {"actDoRezerwy", actDoRezerwy},
        {"dtRezerwy", dtRezerwy},
        {"btnDoRezerwy", btnDoRezerwy},
        {"btnSzukaj", btnSzukaj},
        {"btnNowy", btnNowy},
        {"actOdswiez", actOdswiez},
        {"actPierwszaWolna", actPierwszaWolna},
        {"actZaznaczWszystko", actZaznaczWszystko},
        {"actOdznaczWszystko", actOdznaczWszystko},
        {"lbPacjent", lbPacjent},
        {"LPesel", LPesel},
        {"Pesel", Pesel},
        {"LNumer", LNumer},
        {"Numer", Numer},
        {"LUwagi", LUwagi},
        {"tmUwagi", tmUwagi},
        {"pcDane", pcDane},
        {"rmkPodstawaPrzyjecia", rmkPodstawaPrzyjecia},
        {"cbKolejka", cbKolejka},
        {"cbPrzypadek", cbPrzypadek},
        {"cbPrzywrocenie", cbPrzywrocenie},
        {"cbStrona", cbStrona},
        {"cbEtapOnkologii", cbEtapOnkologii},
        {"edChoroba", edChoroba},
        {"lbOpisChoroby", lbOpisChoroby},
        {"lbOpisProcedury", lbOpisProcedury},
        {"Uwagi", Uwagi},
        {"chZnanyLekarz", chZnanyLekarz},
        {"grdProcedury", grdProcedury},
        {"mmUwagiProcedury", mmUwagiProcedury},
        {"actSzukaj", actSzukaj},
        {"actNowy", actNowy},
        {"actWyborChoroby", actWyborChoroby},
        {"actWyczyscChorobe", actWyczyscChorobe},
        {"actWyborProcedury", actWyborProcedury},
        {"actWyczyscProcedure", actWyczyscProcedure},
        {"actNowaProcedura", actNowaProcedura},
        {"actZapiszProcedure", actZapiszProcedure},
        {"actAnulujProcedure", actAnulujProcedure},
        {"actUsunProcedure", actUsunProcedure}
    });
}

// Looks among the dialog's children by object name; the result is null when no action bears it.
TQelCustomAction* TdlgZleceniePrzyjecia::Akcja(const std::string& nazwa) const
{
    return findChild<TQelCustomAction*>(QString::fromStdString(nazwa));
}

// Members such as podstawa_ are destroyed before the QWidget base deletes the child widgets. The
// bound controls would then still point to data sets already gone, so their tab widget is deleted
// by hand while the members live. The timer is stopped first, so no tick comes during the
// teardown.
TdlgZleceniePrzyjecia::~TdlgZleceniePrzyjecia()
{
    tmUwagi->stop();
    // The controls bound to the basis and procedures go before them.
    delete pcDane;
    pcDane = nullptr;
}

void TdlgZleceniePrzyjecia::Install()
{
    // A second call would rebuild the modules under the bound controls, so it does nothing.
    if (Installed())
        return;
    obj_ = dynamic_cast<TobjPrzychodni*>(ParamObject);
    if (!obj_)
        throw Error("Brak danych sesji dla zlecenia przyjęcia");
    // The roster module comes first: ZbudujWykaz() copies its field definitions, and zaznaczenia_
    // needs both the finished list and the module.
    grafiki_ = std::make_unique<TdmGrafiki>(obj_->SystemDanych());
    aparatura_ = std::make_unique<TdmAparaturaMedyczna>(obj_->SystemDanych());
    ZbudujWykaz();
    zaznaczenia_ = std::make_unique<TZaznaczeniaDyzurow>(LokalnyWykazDyzorow, *grafiki_);
    // Argument 0 names the unit, and without it the session's unit is taken. Two members start
    // equal: zakladGrafiku_ is the unit whose duties are listed and stays, zakladWykonujacy_ is
    // the one booked and can be changed from the menu.
    zakladGrafiku_ = ArgsAsInteger(0) > 0 ? ArgsAsInteger(0) : obj_->Zaklad();
    zakladWykonujacy_ = zakladGrafiku_;
    typ_ = Trim(ArgsAsString(2));
    // The order type is looked for in argument 2, then in the session's field TypZleceniaGrafiku,
    // and falls back to "R". Types "P" and "Y" are the ones treated as moving an existing order.
    if (typ_.empty())
        typ_ = obj_->FindField("TypZleceniaGrafiku") ? Trim(obj_->FieldByName("TypZleceniaGrafiku").AsString()) : "";
    if (typ_.empty())
        typ_ = "R";
    lbTyp->setText(QString::fromStdString(OpisTypuZlecenia(typ_)));
    // 0 means that no order is being moved.
    przenoszone_ = obj_->FindField("PrzenoszoneZlecenie") ? obj_->FieldByName("PrzenoszoneZlecenie").AsInteger() : 0;
    TQelProgram* program = TQelProgram::Current();
    if (program)
        grafiki_->ProgramParams.SetParamText(program->ProgramParams().GetParamText());
    podstawa_ = std::make_unique<TPodstawaZleceniaPrzyjecia>(obj_->SystemDanych(), obj_->Parametry(),
                                                             program ? &program->ProgramVariables() : nullptr);
    // Held true while the data are bound and the form is set up, and lowered just before
    // InicjujPodstawe().
    podstawa_->PodczasOdczytu = true;
    podstawa_->Platnicy = grafiki_->PlatnicyRodzajowPracy();
    if (program)
        ZmienneKolejki(program->ProgramVariables(), podstawa_->Kolejka);
    podstawa_->Kolejka.dzis = Now();
    // The procedures copied below appear in the grid by themselves, because the controls are bound
    // first.
    PowiazDane();
    // The procedures of the order moved come with it.
    if ((typ_ == "P" || typ_ == "Y") && przenoszone_ > 0)
        obj_->dmZlecenia().PrzepiszProcedury(przenoszone_, podstawa_->Procedury);
    TdlgDialogs::Install();
    // The unit's group and whether a booking may move to another unit of
    // it, from the unit's settings.
    TdmZaklady zaklady(obj_->SystemDanych());
    zaklady.SetKluczZakladu(zakladGrafiku_);
    std::string nazwaZakladu;
    // If the unit is not found, the group stays empty and the settings keep their starting values.
    if (zaklady.Zaklady.RecordCount() > 0) {
        grupa_ = Trim(zaklady.Zaklady.FieldByName("GRUPA").AsString());
        nazwaZakladu = Trim(zaklady.Zaklady.FieldByName("NAZWA").AsString());
        zmianaZakladu_ = zaklady.ZakladyMemo.Active() &&
                         zaklady.ZakladyMemo.FieldByName("DopuszczacZmianeZakladuGrafiku").AsBoolean();
        if (zaklady.ZakladyMemo.Active())
            if (DataSetField* typ = zaklady.ZakladyMemo.FindField("TypWizyty"))
                typWizytyZakladu_ = Trim(typ->AsString());
    }
    // Without leave to change the unit the button would only offer an empty menu.
    btnZaklad->setVisible(zmianaZakladu_);
    {
        // A module of its own, because this setting is read from the session's unit, which may
        // differ from the unit whose duties are listed.
        TdmZaklady sesji(obj_->SystemDanych());
        sesji.SetKluczZakladu(obj_->Zaklad());
        pytanieOSkierowanie_ = sesji.Zaklady.RecordCount() > 0 && sesji.ZakladyMemo.Active() &&
                               sesji.ZakladyMemo.FieldByName("PytanieOSkierowanie").AsBoolean();
    }
    // The unit menu: the units of the served group the booking may move to.
    menuZakladow->clear();
    // When the unit may not change, the loop runs over an empty list. Otherwise the name of the
    // listed unit as the menu gives it replaces the one read from the unit's record.
    for (const TdmGrafiki::PozycjaMenu& p : zmianaZakladu_ ? grafiki_->ZakladyGrafiku(grupa_)
                                                            : std::vector<TdmGrafiki::PozycjaMenu>{}) {
        if (p.klucz == zakladGrafiku_)
            nazwaZakladu = p.nazwa;
        // Copied for the lambda, which runs long after the loop variable is gone.
        const std::int64_t k = p.klucz;
        menuZakladow->addAction(QString::fromStdString(p.nazwa), this, [this, k] { WybierzZaklad(k); });
    }
    btnZaklad->setText(QString::fromStdString(nazwaZakladu));
    osoba_ = -1;
    // A first period without holidays, so okres_ holds usable dates until UstawOkres() sets the
    // real one.
    okres_ = UstawOkresGrafiku(Now(), Now(), 0);
    // On the controller's current duty (the schedule board's): from its day
    // on, never before today.
    const TDyzurLekPiel* biezacy = obj_->DyzurLekPiel;
    // Days are compared, not times: a duty later today is not after today, so the period starts
    // from now, while one tomorrow moves the start to tomorrow.
    UstawOkres(biezacy && biezacy->zaklad == zakladGrafiku_ && DateOf(biezacy->data_od) > DateOf(Now())
                   ? biezacy->data_od
                   : Now());
    // This makes the first load of the list, so the period and the marks have to be ready.
    // Argument 1 is the person; 0 lists everybody's duties.
    WybierzOsobe(ArgsAsInteger(1));
    // The start duty: the first listed; the queue rule reads it.
    LokalnyWykazDyzorow.First();
    // The walk ends at the first record that yields a duty. On an empty list dyzurStartowy_ stays
    // null, and InicjujPodstawe() then starts without a duty.
    for (; !LokalnyWykazDyzorow.Eof() && !dyzurStartowy_; LokalnyWykazDyzorow.Next())
        dyzurStartowy_ = DyzurZWykazu(LokalnyWykazDyzorow);
    // The walk left the cursor further on; it goes back to the row the grid shows as current.
    if (LokalnyWykazDyzorow.RecordCount() > 0)
        LokalnyWykazDyzorow.First();
    // Only a plain pointer is handed over. The duty stays owned by the dialog and has to live as
    // long as the queue data use it.
    podstawa_->Kolejka.dyzur = dyzurStartowy_.get();
    // Outside the registration desk the patient is the session's.
    const bool rejestracja = obj_->State() == "REJESTRACJAPRZYCHODNI";
    // The search boxes, and below them the search, new patient and reserve controls, are shown at
    // the registration desk only.
    for (QWidget* w : std::initializer_list<QWidget*>{LPesel, Pesel, LNumer, Numer})
        w->setVisible(rejestracja);
    for (QWidget* w : std::initializer_list<QWidget*>{btnSzukaj, btnNowy, btnDoRezerwy, dtRezerwy})
        w->setVisible(rejestracja);
    // Both writers take the basis, so they are created after podstawa_ is filled with its
    // parameters.
    rezerwa_ = std::make_unique<TZapisRezerwy>(*obj_, *podstawa_);
    rezerwa_->Uzytkownik = obj_->UserKey;
    rezerwacja_ = std::make_unique<TZapisRezerwacji>(*obj_, *podstawa_, *grafiki_);
    rezerwacja_->Uzytkownik = obj_->UserKey;
    rmkPodstawaPrzyjecia->Install(obj_, &podstawa_->Skierowania, &podstawa_->Skierowania, true,
                                  obj_->FRodzajObiektu == "P", false);
    rmkPodstawaPrzyjecia->SkierowaniaDlaZakladu = zakladWykonujacy_;
    pcDane->setCurrentIndex(0);
    // The page of procedures is offered for units of group D or Z and hidden for the rest.
    pcDane->setTabVisible(1, grupa_ == "D" || grupa_ == "Z");
    // The order's data never scroll sideways: their column is as wide as
    // they need, the duty list gives way.
    for (QTabBar* zakladki : pcDane->findChildren<QTabBar*>())
        zakladki->setUsesScrollButtons(true);
    // The horizontal bar is switched off, so anything narrower than the contents would be cut. The
    // width is that of the tabs plus the vertical bar and 2 pixels.
    if (auto* przewijane = findChild<QScrollArea*>("sbDane"))
        przewijane->setMinimumWidth(pcDane->minimumSizeHint().width() +
                                    przewijane->verticalScrollBar()->sizeHint().width() + 2);
    // Set before the basis is prepared, because TestForm() enables the diagnosis and queue fields
    // only with this state on.
    SetUserState("EDIT", true);
    podstawa_->PodczasOdczytu = false;
    InicjujPodstawe();
    // Arguments 3 and 4, the procedure and the remarks, are applied after InicjujPodstawe(), so
    // they are laid over the prepared order and not replaced by its starting values.
    if (ArgsAsInteger(3) > 0)
        podstawa_->Skierowania.FieldByName("PROCEDURA").SetAsInteger(ArgsAsInteger(3));
    if (!ArgsAsString(4).empty())
        Uwagi->setPlainText(QString::fromStdString(ArgsAsString(4)));
    // Connected last, when the list, the unit and the conditions it is given are all in place.
    // Rezerwacja() treats a missing modul_ as consent.
    modul_ = std::make_unique<TModulZleceniaPrzyjecia>(obj_->Wtyczki, LokalnyWykazDyzorow, zakladWykonujacy_,
                                                       obj_->FormatDatyProgramu());
    modul_->Podlacz(this, &Warunki);
}

// Gives the working list the roster's columns followed by the columns of the marks. The
// definitions must be complete before CreateDataSet(), and the same names let LoadData() copy the
// rows field by field.
void TdlgZleceniePrzyjecia::ZbudujWykaz()
{
    // The roster's duty-list columns and those of the marks.
    for (const TQelFieldDef& d : grafiki_->WykazDyzorow.FieldDefs())
        LokalnyWykazDyzorow.AddFieldDef(d);
    TZaznaczeniaDyzurow::DodajPola(LokalnyWykazDyzorow);
    LokalnyWykazDyzorow.CreateDataSet();
    // The marks are working data and are not sent back from this list, so no record of changes is
    // kept.
    LokalnyWykazDyzorow.SetLogChanges(false);
}

void TdlgZleceniePrzyjecia::UstawOkres(TDateTime ADzien)
{
    // The holidays found within 14 days of the starting day are passed on, so the length of the
    // period can allow for them.
    okres_ = UstawOkresGrafiku(ADzien, Now(), grafiki_->SwietaWOkresie(ADzien, 14));
    PokazOkres();
}

void TdlgZleceniePrzyjecia::PokazOkres()
{
    // The dates are set by the program here. With the signals let through, each would start the
    // dateChanged handlers and load the list again.
    const QSignalBlocker b1(dtOd), b2(dtDo);
    // The lower limits go in before the dates, as a date edit does not accept a day below its
    // minimum.
    dtOd->setMinimumDate(ToQDate(okres_.minOd));
    dtDo->setMinimumDate(ToQDate(okres_.minDo));
    dtOd->setDate(ToQDate(okres_.od));
    dtDo->setDate(ToQDate(okres_.doKiedy));
    const QSignalBlocker b3(dtRezerwy);
    dtRezerwy->setDate(ToQDate(okres_.dataRezerwy));
}

// Switches the list to one person, or to everybody with 0. A person with apparatus of their own
// puts the marks into apparatus mode, where one books apparatus hours instead of the duty's; the
// side tabs follow that mode. Loading the list at the end drops the marks made so far.
void TdlgZleceniePrzyjecia::WybierzOsobe(std::int64_t AOsoba)
{
    osoba_ = AOsoba;
    zaznaczenia_->Aparaty.clear();
    if (AOsoba > 0)
        for (const TOpisAparatu& a : aparatura_->AparatyOsoby(AOsoba))
            zaznaczenia_->Aparaty.push_back({a, false});
    zaznaczenia_->TrybAparatow = !zaznaczenia_->Aparaty.empty();
    {
        // The new items would otherwise report changes to the handler that chooses apparatus. The
        // items keep the order of Aparaty, so a row number is also an index there.
        const QSignalBlocker b(clbAparaty);
        clbAparaty->clear();
        for (const AparatOsoby& a : zaznaczenia_->Aparaty) {
            auto* w = new QListWidgetItem(QString::fromStdString(a.opis.nazwa), clbAparaty);
            w->setFlags(w->flags() | Qt::ItemIsUserCheckable);
            w->setCheckState(Qt::Unchecked);
        }
    }
    // One of the two pages is visible at a time: tab 0 with the duty's hours, tab 1 with the
    // apparatus.
    pcStrony->setTabVisible(0, !zaznaczenia_->TrybAparatow);
    pcStrony->setTabVisible(1, zaznaczenia_->TrybAparatow);
    WypelnijMenuOsob();
    LoadData();
}

void TdlgZleceniePrzyjecia::WybierzZaklad(std::int64_t AZaklad)
{
    // Only the unit that will carry out the order changes. The list goes on showing the duties of
    // zakladGrafiku_, so the marks stay and nothing is loaded.
    zakladWykonujacy_ = AZaklad;
    for (const TdmGrafiki::PozycjaMenu& p : grafiki_->ZakladyGrafiku(grupa_))
        if (p.klucz == AZaklad)
            btnZaklad->setText(QString::fromStdString(p.nazwa));
}

void TdlgZleceniePrzyjecia::WypelnijMenuOsob()
{
    menuOsob->clear();
    // The choice leads back to this method, which clears the menu; the queued call lets the
    // triggered action finish before it is deleted.
    menuOsob->addAction(QStringLiteral("Wszyscy"), this, [this] {
        QMetaObject::invokeMethod(this, [this] { WybierzOsobe(0); }, Qt::QueuedConnection);
    });
    // This name stays on the button when osoba_ is 0 or is not among the persons of the unit in
    // this period.
    std::string nazwa = "Wszyscy";
    for (const TdmGrafiki::PozycjaMenu& p : grafiki_->OsobyGrafiku(zakladGrafiku_, okres_.od)) {
        if (p.klucz == osoba_)
            nazwa = p.nazwa;
        const std::int64_t k = p.klucz;
        // The menu is rebuilt by the choice: it runs once the menu's action returned.
        menuOsob->addAction(QString::fromStdString(p.nazwa), this, [this, k] {
            QMetaObject::invokeMethod(this, [this, k] { WybierzOsobe(k); }, Qt::QueuedConnection);
        });
    }
    btnOsoba->setText(QString::fromStdString(nazwa));
}

// Carries the weekday and hour condition from the panel into Warunki for the query, and into
// zaznaczenia_ for the hours within a duty. Without the main box the condition is written as
// empty, so an earlier one does not linger.
void TdlgZleceniePrzyjecia::UstawWarunki()
{
    // Days 1 (Monday) to 6 (Saturday) as the roster counts them from Sunday.
    std::string dni;
    const bool warunek = chWarunek->isChecked();
    // Monday and Wednesday ticked are items 0 and 2 and give "1,3". With the panel's box off the
    // loop does not start and the text stays empty, even if days are still ticked.
    for (int i = 0; warunek && i < clbDniTygodnia->count(); ++i)
        if (clbDniTygodnia->item(i)->checkState() == Qt::Checked)
            dni += (dni.empty() ? "" : ",") + std::to_string(i + 1);
    Warunki.FieldByName("DniTygodniaGrafiku").SetAsString(dni);
    // The hours count only with both boxes on; the times are written in any case, and the flag
    // tells whether they apply.
    const bool godziny = warunek && chWGodz->isChecked();
    const auto czas = [](const QTime& t) { return EncodeTime(t.hour(), t.minute(), 0, 0); };
    Warunki.FieldByName("WarunekGodzinGrafiku").SetAsBoolean(godziny);
    Warunki.FieldByName("GodzinaOdGrafiku").SetAsDateTime(czas(teOd->time()));
    Warunki.FieldByName("GodzinaDoGrafiku").SetAsDateTime(czas(teDo->time()));
    // The marks get the same limits as the query, so a duty that passes the filter does not offer
    // hours outside it.
    zaznaczenia_->FiltrGodzin = godziny;
    zaznaczenia_->FiltrOd = czas(teOd->time());
    zaznaczenia_->FiltrDo = czas(teDo->time());
}

// Loads the duties of the unit, person and period into the working list and starts with no marks.
// The roster module's own list is only read, while the marks live in the copy.
void TdlgZleceniePrzyjecia::LoadData()
{
    UstawWarunki();
    Warunki.FieldByName("ZakladGrafiku").SetAsInteger(zakladGrafiku_);
    // Before a person is chosen osoba_ is -1; the query gets 0 then, the same as for everybody.
    Warunki.FieldByName("OsobaGrafiku").SetAsInteger(osoba_ > 0 ? osoba_ : 0);
    Warunki.FieldByName("PoczTygodniaGrafiku").SetAsDateTime(okres_.od);
    Warunki.FieldByName("KonTygodniaGrafiku").SetAsDateTime(okres_.doKiedy);
    grafiki_->WykazGrafikowOtworz(Warunki);
    // The marks refer to the rows about to be removed, so they are dropped first.
    zaznaczenia_->Wyczysc();
    LokalnyWykazDyzorow.EmptyDataSet();
    TQelClientDataSet& zrodlo = grafiki_->WykazDyzorow;
    for (zrodlo.First(); !zrodlo.Eof(); zrodlo.Next()) {
        LokalnyWykazDyzorow.Append();
        // Only plain data fields are copied; those of other kinds are not written to.
        for (const TQelFieldDef& d : zrodlo.FieldDefs())
            if (d.Kind == TFieldKind::fkData)
                LokalnyWykazDyzorow.FieldByName(d.Name).SetValue(zrodlo.FieldByName(d.Name).Value());
        // The mark columns do not exist in the roster and would stay null in a new row; they start
        // from 0.
        for (const char* n : {"Zaznaczone", "Zaznaczone1", "zaznaczone2"})
            LokalnyWykazDyzorow.FieldByName(n).SetAsInteger(0);
        LokalnyWykazDyzorow.Post();
    }
    LokalnyWykazDyzorow.First();
    PokazWykaz();
    // Making row 0 current also loads its hours into the marks. An empty list has no duty to show,
    // and just the mark widgets are redrawn.
    if (LokalnyWykazDyzorow.RecordCount() > 0)
        PokazWiersz(0);
    else
        PokazZaznaczenia();
}

// Rebuilds the whole table from the working list. Table row r is record r + 1, a relation
// PokazWiersz() and PokazZaznaczenia() rely on, so the table is not to be sorted by itself.
void TdlgZleceniePrzyjecia::PokazWykaz()
{
    // The loop moves the cursor through the list, so the current record is remembered and set
    // again below. A value of 0 means there was none.
    const int biezacy = LokalnyWykazDyzorow.RecNo();
    odswiezanie_ = true;
    grdDyzury->setRowCount(LokalnyWykazDyzorow.RecordCount());
    int r = 0;
    for (LokalnyWykazDyzorow.First(); !LokalnyWykazDyzorow.Eof(); LokalnyWykazDyzorow.Next(), ++r)
        for (int c = 0; c < static_cast<int>(std::size(kKolumny)); ++c) {
            // DisplayText() gives the text in the field's display form. The table owns the new
            // items and deletes the ones they replace.
            const DataSetField& f = LokalnyWykazDyzorow.FieldByName(kKolumny[c].first);
            grdDyzury->setItem(r, c, new QTableWidgetItem(QString::fromStdString(f.DisplayText())));
        }
    grdDyzury->resizeColumnsToContents();
    if (biezacy > 0) {
        LokalnyWykazDyzorow.SetRecNo(biezacy);
        grdDyzury->setCurrentCell(biezacy - 1, 0);
    }
    // Lowered before the call, which raises and lowers the flag itself.
    odswiezanie_ = false;
    PokazZaznaczenia();
}

void TdlgZleceniePrzyjecia::PokazWiersz(int r)
{
    // The signals can bring -1 or a row the list no longer has.
    if (r < 0 || r >= LokalnyWykazDyzorow.RecordCount())
        return;
    // Rows count from 0 and records from 1. The record must be current before PokazDyzur(), which
    // takes no number.
    LokalnyWykazDyzorow.SetRecNo(r + 1);
    zaznaczenia_->PokazDyzur();
    odswiezanie_ = true;
    // The column the user was in is kept, so moving down the list does not jump to the left; with
    // none, column 0 is used.
    grdDyzury->setCurrentCell(r, grdDyzury->currentColumn() < 0 ? 0 : grdDyzury->currentColumn());
    odswiezanie_ = false;
    PokazZaznaczenia();
}

// Fills one list of ticks from the positions the marks supply. Adding items emits change signals,
// so it has to be called with odswiezanie_ set, as PokazZaznaczenia() does.
void TdlgZleceniePrzyjecia::Wypelnij(QListWidget* lista, const std::vector<PozycjaWyboru>& pozycje)
{
    lista->clear();
    for (const PozycjaWyboru& p : pozycje) {
        auto* w = new QListWidgetItem(QString::fromStdString(p.tekst), lista);
        Qt::ItemFlags f = w->flags() | Qt::ItemIsUserCheckable;
        // A position that cannot be chosen stays visible with its tick, but does not react to the
        // user.
        if (!p.wlaczona)
            f &= ~Qt::ItemIsEnabled;
        w->setFlags(f);
        w->setCheckState(p.zaznaczona ? Qt::Checked : Qt::Unchecked);
    }
}

// The one place where the state of the marks reaches the screen: handlers change zaznaczenia_ and
// then call this, and do not adjust the widgets themselves. That way a mark that was refused or
// changed by another shows as it really is.
void TdlgZleceniePrzyjecia::PokazZaznaczenia()
{
    odswiezanie_ = true;
    Wypelnij(clbGodziny, zaznaczenia_->Godziny());
    cbJednorazowo->setCurrentIndex(zaznaczenia_->IloscJednorazowo());
    chNaKoncu->setEnabled(zaznaczenia_->NaKoncuWlaczone());
    chNaKoncu->setChecked(zaznaczenia_->NaKoncuZaznaczone());
    clbAparaty->setEnabled(!zaznaczenia_->AparatyZablokowane());
    // The list and the vector are filled in separate steps, so the loop stops at the shorter one.
    for (int i = 0; i < clbAparaty->count() && i < static_cast<int>(zaznaczenia_->Aparaty.size()); ++i)
        clbAparaty->item(i)->setCheckState(zaznaczenia_->Aparaty[static_cast<std::size_t>(i)].wybrany ? Qt::Checked
                                                                                                    : Qt::Unchecked);
    Wypelnij(lbRezerwacje, zaznaczenia_->RezerwacjeAparatow());
    lbRezerwacje->setCurrentRow(zaznaczenia_->WybranaRezerwacja());
    Wypelnij(clbGodzinyAparatu, zaznaczenia_->GodzinyAparatu());
    // The row's mark text follows the marks.
    if (const int r = LokalnyWykazDyzorow.RecNo(); r > 0 && r <= grdDyzury->rowCount()) {
        // The mark text has to be the last entry of kKolumny. Only this cell is replaced, which
        // spares a redraw of the whole table at each tick.
        const int c = static_cast<int>(std::size(kKolumny)) - 1;
        grdDyzury->setItem(r - 1, c, new QTableWidgetItem(QString::fromStdString(
                                          LokalnyWykazDyzorow.FieldByName(kKolumny[c].first).DisplayText())));
    }
    odswiezanie_ = false;
    lbZaznaczono->setText(QString::fromStdString(zaznaczenia_->OpisLicznika()));
    // The first mark: the queue from its duty's day.
    const int ilosc = zaznaczenia_->IloscZaznaczona();
    // This runs on the step from no marks to some: from 0 to 1 it sets the queue's day, from 1 to
    // 2 it leaves it. When the marks are all removed, the next first one sets the day again.
    if (iloscPrzed_ == 0 && ilosc > 0 && podstawa_ && LokalnyWykazDyzorow.RecordCount() > 0)
        podstawa_->UstawKolejke(LokalnyWykazDyzorow.FieldByName("Data").AsDateTime());
    iloscPrzed_ = ilosc;
    // TestForm() runs from here, so the booking, reserve and unmark actions follow the number of
    // marks.
    ActionList()->UpdateFormState(true, true);
}

void TdlgZleceniePrzyjecia::PierwszaWolna()
{
    // The search starts from the beginning of the period shown, under the conditions in Warunki. A
    // result of 0 means that no free day was found, and the period is then left alone.
    const TDateTime dzien = zaznaczenia_->PierwszaWolna(Warunki, okres_.od);
    if (dzien == 0) {
        InfoMessage(TZaznaczeniaDyzurow::kBrakTerminu);
        return;
    }
    // The period is moved to the day found before loading, as the query takes its limits from
    // okres_.
    UstawOkres(dzien);
    LoadData();
}

// Builds the order's side of the form: the patient row on top, the tab with the order's data and
// the tab of procedures. The controls get no data yet, since podstawa_ is created in Install() and
// bound by PowiazDane().
void TdlgZleceniePrzyjecia::ZbudujDane()
{
    auto akcja = [this](const char* nazwa, const char* tekst, const char* stany) {
        auto* a = new TQelAction(QString::fromUtf8(tekst), ActionList());
        a->setObjectName(nazwa);
        // An empty text sets no condition for the action.
        if (*stany)
            a->SetActionStates(stany);
        return a;
    };
    // The names after [FORM] are states set by TestForm(), and "!" asks for a state that is off.
    // Finding another patient is thus closed while an order is being moved, as the order keeps its
    // patient.
    actSzukaj = akcja("actSzukaj", "&Szukaj pacjenta", "[FORM]\n!PRZENIESIENIE");
    actNowy = akcja("actNowy", "&Nowy pacjent", "[FORM]\n!PRZENIESIENIE");
    actWyborChoroby = akcja("actWyborChoroby", "...", "[FORM]\nCANEDIT");
    actWyczyscChorobe = akcja("actWyczyscChorobe", "X", "[FORM]\nCANEDIT\nJESTCHOROBA");
    actWyborProcedury = akcja("actWyborProcedury", "...", "[FORM]\nCANEDIT");
    actWyczyscProcedure = akcja("actWyczyscProcedure", "X", "[FORM]\nCANEDIT\nJESTPROCEDURAZLECENIA");
    actNowaProcedura = akcja("actNowaProcedura", "Nowa procedura", "[FORM]\nJESTPACJENT\n!EDYCJAPROCEDURY");
    actZapiszProcedure = akcja("actZapiszProcedure", "Zapisz zmiany", "[FORM]\nJESTPACJENT\nEDYCJAPROCEDURY");
    actAnulujProcedure = akcja("actAnulujProcedure", "Anuluj zmiany", "[FORM]\nJESTPACJENT\nEDYCJAPROCEDURY");
    // All the conditions must hold: a patient, no procedure being edited and a row in the list to
    // remove.
    actUsunProcedure = akcja("actUsunProcedure", "Usuń procedurę z wykazu",
                             "[FORM]\nJESTPACJENT\n!EDYCJAPROCEDURY\nJESTPROCEDURA");
    actSzukaj->OnExecute = [this](TQelAction&) { SzukajPacjenta(); };
    actNowy->OnExecute = [this](TQelAction&) { NowyPacjent(); };
    actWyborChoroby->OnExecute = [this](TQelAction&) { WyborChoroby(); };
    actWyborProcedury->OnExecute = [this](TQelAction&) { WyborProcedury(); };
    actWyczyscChorobe->OnExecute = [this](TQelAction&) {
        TQelClientDataSet& s = podstawa_->Skierowania;
        // Clearing the code is enough: the observer set in PowiazDane() brings the description
        // under it up to date.
        s.FieldByName("CHOROBA").Clear();
        ActionList()->UpdateFormState(true, false);
    };
    actWyczyscProcedure->OnExecute = [this](TQelAction&) {
        podstawa_->Skierowania.FieldByName("PROCEDURA").Clear();
        ActionList()->UpdateFormState(true, false);
    };
    actNowaProcedura->OnExecute = [this](TQelAction&) { NowaProcedura(); };
    actZapiszProcedure->OnExecute = [this](TQelAction&) {
        // The form state is refreshed after the row is posted, which swaps the pair of save and
        // cancel for the one of add and remove.
        podstawa_->Procedury.Post();
        ActionList()->UpdateFormState(true, false);
    };
    actAnulujProcedure->OnExecute = [this](TQelAction&) {
        podstawa_->Procedury.Cancel();
        ActionList()->UpdateFormState(true, false);
    };
    actUsunProcedure->OnExecute = [this](TQelAction&) {
        if (!AskYesNo("Czy usunąć procedurę z wykazu do wykonania ?"))
            return;
        podstawa_->Procedury.Delete();
        ActionList()->UpdateFormState(true, false);
    };
    // A booking needs a patient and a mark, while the reserve needs a patient and no mark, so the
    // two are never offered together.
    actRezerwacja->SetActionStates("[FORM]\nJESTPACJENT\nDOREZERWACJI");
    actDoRezerwy->SetActionStates("[FORM]\nJESTPACJENT\n!ZAZNACZONE\n!PRZENIESIENIE");
    actZaznaczWszystko->SetActionStates("[FORM]\nPELNYOPIS");
    actOdznaczWszystko->SetActionStates("[FORM]\nZAZNACZONE");
    ActionList()->OnQelTestForm = [this](TQelActionList& l) { TestForm(l); };

    // The patient: found by PESEL or number at the registration desk.
    auto* pacjent = new QHBoxLayout();
    lbPacjent = new QLabel(DataArea());
    lbPacjent->setObjectName("lbPacjent");
    pacjent->addWidget(new QLabel(QStringLiteral("Pacjent"), DataArea()));
    pacjent->addWidget(lbPacjent, 1);
    LPesel = new QLabel(QStringLiteral("PESEL"), DataArea());
    Pesel = new QLineEdit(DataArea());
    Pesel->setObjectName("Pesel");
    LNumer = new QLabel(QStringLiteral("Numer"), DataArea());
    Numer = new QLineEdit(DataArea());
    Numer->setObjectName("Numer");
    for (QWidget* w : std::initializer_list<QWidget*>{LPesel, Pesel, LNumer, Numer})
        pacjent->addWidget(w);
    btnSzukaj = Przycisk(actSzukaj, DataArea());
    btnNowy = Przycisk(actNowy, DataArea());
    pacjent->addWidget(btnSzukaj);
    pacjent->addWidget(btnNowy);
    DataLayout()->insertLayout(0, pacjent);
    connect(Pesel, &QLineEdit::returnPressed, this, [this] {
        // The text is copied before the search. Return also ends the editing, and the connection
        // below then empties the box.
        const std::string t = Trim(Pesel->text().toStdString());
        if (!t.empty())
            RunHandler([this, t] { SzukajWgPesel(t); });
    });
    connect(Numer, &QLineEdit::returnPressed, this, [this] {
        const std::string t = Trim(Numer->text().toStdString());
        if (!t.empty())
            RunHandler([this, t] { SzukajWgNumeru(t); });
    });
    // A number left in the box could be taken for that of the patient shown, so it is cleared when
    // Return is pressed or the focus leaves.
    connect(Pesel, &QLineEdit::editingFinished, Pesel, &QLineEdit::clear);
    connect(Numer, &QLineEdit::editingFinished, Numer, &QLineEdit::clear);
    LUwagi = new QLabel(DataArea());
    LUwagi->setObjectName("LUwagi");
    LUwagi->setStyleSheet(QStringLiteral("color: red"));
    // A label has no clicked signal, so clicks on the remarks are caught in eventFilter().
    LUwagi->installEventFilter(this);
    DataLayout()->insertWidget(1, LUwagi);
    // Only created here; PokazPacjenta() starts it once there is a patient.
    tmUwagi = new QTimer(this);
    tmUwagi->setInterval(1200);
    connect(tmUwagi, &QTimer::timeout, this, [this] { TaktUwag(); });
    // No tick after the dialog closed.
    connect(this, &QDialog::finished, tmUwagi, &QTimer::stop);

    pcDane = new QTabWidget(DataArea());
    pcDane->setObjectName("pcDane");
    auto* strDane = new QWidget(pcDane);
    auto* ld = new QVBoxLayout(strDane);
    rmkPodstawaPrzyjecia = new TrmkPodstawaPrzyjecia(strDane);
    rmkPodstawaPrzyjecia->setObjectName("rmkPodstawaPrzyjecia");
    auto* formularz = new QFormLayout();
    // The fixed choices are written as code=text, so "L=Lewa" keeps L in the order and shows Lewa.
    // The data set is attached later, in PowiazDane().
    auto combo = [&](const char* etykieta, const char* nazwa, const std::vector<std::string>& lista) {
        auto* c = new TQelDBComboBox(strDane);
        c->setObjectName(nazwa);
        c->SetLocalDictionary(lista);
        formularz->addRow(QString::fromUtf8(etykieta), c);
        return c;
    };
    cbKolejka = combo("Kolejka", "cbKolejka", {"T=Do kolejki", "N=Bez kolejki", "K=AP KOLCE"});
    cbPrzypadek = combo("Przypadek", "cbPrzypadek", {"1=przyp. Stabilny", "2=przyp. Pilny"});
    cbPrzywrocenie = combo("Przywrócenie", "cbPrzywrocenie", {"1=Po niezgłoszeniu się", "2=Z innej przychodni"});
    cbStrona = combo("Strona", "cbStrona", {"L=Lewa", "P=Prawa", "N=Nie dotyczy", "B=Brak"});
    cbEtapOnkologii = new TQelDBComboBox(strDane);
    cbEtapOnkologii->setObjectName("cbEtapOnkologii");
    cbEtapOnkologii->SetDictionary("EtapKartyOnkologicznej");
    formularz->addRow(QStringLiteral("Etap DILO"), cbEtapOnkologii);
    auto* choroba = new QHBoxLayout();
    edChoroba = new TQelDBEdit(strDane);
    edChoroba->setObjectName("edChoroba");
    choroba->addWidget(edChoroba);
    choroba->addWidget(Przycisk(actWyborChoroby, strDane));
    choroba->addWidget(Przycisk(actWyczyscChorobe, strDane));
    formularz->addRow(QStringLiteral("Rozpoznanie"), choroba);
    lbOpisChoroby = new QLabel(strDane);
    lbOpisChoroby->setObjectName("lbOpisChoroby");
    formularz->addRow(QString(), lbOpisChoroby);
    auto* procedura = new QHBoxLayout();
    lbOpisProcedury = new QLabel(strDane);
    lbOpisProcedury->setObjectName("lbOpisProcedury");
    procedura->addWidget(lbOpisProcedury, 1);
    procedura->addWidget(Przycisk(actWyborProcedury, strDane));
    procedura->addWidget(Przycisk(actWyczyscProcedure, strDane));
    formularz->addRow(QStringLiteral("Procedura"), procedura);
    Uwagi = new QPlainTextEdit(strDane);
    Uwagi->setObjectName("Uwagi");
    Uwagi->setMaximumHeight(60);
    formularz->addRow(QStringLiteral("Uwagi"), Uwagi);
    chZnanyLekarz = new QCheckBox(QStringLiteral("Znany lekarz"), strDane);
    chZnanyLekarz->setObjectName("chZnanyLekarz");
    // Ticked but hidden; Rezerwacja() counts the tick only while the box is visible.
    chZnanyLekarz->setChecked(true);
    chZnanyLekarz->setVisible(false);
    formularz->addRow(chZnanyLekarz);
    // The order's own fields first, the basis under them.
    ld->addLayout(formularz);
    ld->addWidget(rmkPodstawaPrzyjecia, 1);
    pcDane->addTab(strDane, QStringLiteral("Dane zlecenia"));

    auto* strProcedur = new QWidget(pcDane);
    auto* lp = new QVBoxLayout(strProcedur);
    grdProcedury = new TQelDBGrid(strProcedur);
    grdProcedury->setObjectName("grdProcedury");
    lp->addWidget(grdProcedury, 1);
    mmUwagiProcedury = new TQelDBMemo(strProcedur);
    mmUwagiProcedury->setObjectName("mmUwagiProcedury");
    mmUwagiProcedury->setMaximumHeight(60);
    // Lets eventFilter() notice the focus leaving the remarks.
    mmUwagiProcedury->installEventFilter(this);
    lp->addWidget(mmUwagiProcedury);
    auto* przyciski = new QHBoxLayout();
    for (TQelAction* a : {actNowaProcedura, actZapiszProcedure, actAnulujProcedure, actUsunProcedure})
        przyciski->addWidget(Przycisk(a, strProcedur));
    przyciski->addStretch(1);
    lp->addLayout(przyciski);
    pcDane->addTab(strProcedur, QStringLiteral("Procedury do wykonania"));
    // Beside the duties and their hours, scrolled down when the basis is
    // longer than the screen (never sideways).
    auto* przewijane = new QScrollArea(DataArea());
    przewijane->setObjectName("sbDane");
    // The tabs grow with the area, and the minimum width set in Install() keeps them from being
    // cut at the side.
    przewijane->setWidgetResizable(true);
    przewijane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    przewijane->setFrameShape(QFrame::NoFrame);
    // The scroll area becomes the owner of pcDane here, yet the destructor deletes the tabs
    // earlier by itself.
    przewijane->setWidget(pcDane);
    srodek_->addWidget(przewijane, 4);
}

void TdlgZleceniePrzyjecia::PowiazDane()
{
    // The reference stays good for as long as podstawa_ does; the controls keep pointing to this
    // data set, so podstawa_ is not to be replaced after this.
    TQelClientDataSet& s = podstawa_->Skierowania;
    cbKolejka->SetDataSource(&s, "W_kolejce");
    cbPrzypadek->SetDataSource(&s, "Przypadek");
    cbPrzywrocenie->SetDataSource(&s, "PRZYWROCENIE");
    cbStrona->SetDataSource(&s, "OPEROWANA_STRONA");
    cbEtapOnkologii->SetDataSource(&s, "ONKOLOGIA_ETAP");
    edChoroba->SetDataSource(&s, "CHOROBA");
    grdProcedury->SetDataSet(&podstawa_->Procedury);
    grdProcedury->SetColumns({{"MKPM", "ICD-9"}, {"OpisProcedury", "Nazwa"}});
    mmUwagiProcedury->SetDataSource(&podstawa_->Procedury, "UWAGI");
    // The descriptions have no bound control, so an observer copies them to the labels whenever
    // the order's data change. An empty or closed data set blanks them.
    s.AddDataObserver([this] {
        if (!podstawa_)
            return;
        TQelClientDataSet& d = podstawa_->Skierowania;
        const bool jest = d.Active() && !d.IsEmpty();
        lbOpisChoroby->setText(QString::fromStdString(jest ? TrimmedTextIfPresent(d, "OpisChoroby") : ""));
        lbOpisProcedury->setText(QString::fromStdString(jest ? TrimmedTextIfPresent(d, "OpisProcedury") : ""));
    });
}

bool TdlgZleceniePrzyjecia::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LUwagi && event->type() == QEvent::MouseButtonRelease) {
        std::string uwagi;
        // The remarks are asked for at the click, not taken from the label, which is blank at
        // every other tick.
        if (obj_ && obj_->dmPacjenci().Pacjenci.Active())
            obj_->dmPacjenci().KompletUwagPacjenta(uwagi);
        if (!uwagi.empty())
            InfoMessage(uwagi);
        // The click has been dealt with and goes no further.
        return true;
    }
    // Leaving the procedure's remarks posts the row.
    if (watched == mmUwagiProcedury && event->type() == QEvent::FocusOut && podstawa_) {
        TQelClientDataSet& p = podstawa_->Procedury;
        // Posting makes sense only with a row being edited or inserted. The event itself is passed
        // on, as the memo needs it to lose the focus.
        if (p.State() == TDataSetState::dsEdit || p.State() == TDataSetState::dsInsert)
            p.Post();
    }
    return TdlgDialogs::eventFilter(watched, event);
}

// Turns the state of the form into the named states the actions ask for. It can run before
// Install() has created the modules, so each one is tested for null and counts as having nothing.
void TdlgZleceniePrzyjecia::TestForm(TQelActionList& l)
{
    const bool pacjent = obj_ && obj_->dmPacjenci().KluczPacjenta() > 0;
    const bool zaznaczone = zaznaczenia_ && zaznaczenia_->IloscZaznaczona() > 0;
    l.SetFormState("JESTPACJENT", pacjent);
    l.SetFormState("ZAZNACZONE", zaznaczone);
    l.SetFormState("DOREZERWACJI", zaznaczone);
    bool pelny = true;
    // In apparatus mode marking everything needs at least one apparatus chosen: none of two gives
    // false, one of two gives true. In the mode of duty hours nothing more is needed.
    if (zaznaczenia_ && zaznaczenia_->TrybAparatow) {
        pelny = false;
        for (const AparatOsoby& a : zaznaczenia_->Aparaty)
            pelny = pelny || a.wybrany;
    }
    l.SetFormState("PELNYOPIS", pelny);
    l.SetFormState("PRZENIESIENIE", typ_ == "P" || typ_ == "Y");
    bool canEdit = false, procedura = false, edycja = false, choroba = false, proceduraZlecenia = false;
    if (podstawa_ && rmkPodstawaPrzyjecia->dsPodstawa()) {
        // The frame is blocked or freed first and then refreshed, because CANEDIT is read from it
        // on the next line and has to reflect the current patient.
        rmkPodstawaPrzyjecia->Blokada = !pacjent;
        rmkPodstawaPrzyjecia->UpdateFormState();
        canEdit = pacjent && rmkPodstawaPrzyjecia->ActionList()->GetFormState("CANEDIT");
        TQelClientDataSet& p = podstawa_->Procedury;
        procedura = p.Active() && !p.IsEmpty();
        edycja = p.State() == TDataSetState::dsEdit || p.State() == TDataSetState::dsInsert;
        TQelClientDataSet& s = podstawa_->Skierowania;
        if (s.Active() && !s.IsEmpty()) {
            choroba = !Trim(s.FieldByName("CHOROBA").AsString()).empty();
            proceduraZlecenia = FieldIntIfPresent(s, "PROCEDURA") > 0;
        }
        // With no procedure in the list there is no row the remarks could be written to.
        mmUwagiProcedury->SetReadOnly(!procedura);
    }
    l.SetFormState("CANEDIT", canEdit);
    l.SetFormState("JESTPROCEDURA", procedura);
    l.SetFormState("EDYCJAPROCEDURY", edycja);
    l.SetFormState("JESTCHOROBA", choroba);
    l.SetFormState("JESTPROCEDURAZLECENIA", proceduraZlecenia);
    // These fields need both the frame's consent and the dialog's own EDIT state.
    for (QWidget* w : std::initializer_list<QWidget*>{edChoroba, cbKolejka, cbPrzypadek})
        w->setEnabled(canEdit && GetUserState("EDIT"));
}

// Makes the remarks blink: the flag turns at each tick of 1200 ms, so the text shows for one and
// is gone for the next. The remarks are read anew each time they appear, so a change of patient
// needs no extra step. When the patient's data are closed the timer stops, and PokazPacjenta()
// starts it again.
void TdlgZleceniePrzyjecia::TaktUwag()
{
    if (!obj_ || !obj_->dmPacjenci().Pacjenci.Active()) {
        tmUwagi->stop();
        LUwagi->clear();
        return;
    }
    uwagiWidac_ = !uwagiWidac_;
    std::string uwagi;
    if (uwagiWidac_)
        obj_->dmPacjenci().KompletUwagPacjenta(uwagi);
    LUwagi->setText(QString::fromStdString(uwagi));
}

void TdlgZleceniePrzyjecia::PokazPacjenta()
{
    TQelClientDataSet& p = obj_->dmPacjenci().Pacjenci;
    const bool jest = obj_->dmPacjenci().KluczPacjenta() > 0 && p.Active() && !p.IsEmpty();
    // The outer Trim() removes the joining space when either name is missing.
    lbPacjent->setText(QString::fromStdString(
        jest ? Trim(TrimmedTextIfPresent(p, "NAZWISKO") + " " + TrimmedTextIfPresent(p, "IMIE")) : std::string()));
    // A running timer is left alone, since a restart would put off the next tick.
    if (jest && !tmUwagi->isActive())
        tmUwagi->start();
}

void TdlgZleceniePrzyjecia::SzukajPacjenta()
{
    const bool rejestracja = obj_->State() == "REJESTRACJAPRZYCHODNI";
    const std::int64_t klucz = obj_->SzukajPacjenta(rejestracja);
    // No patient was chosen, so the present one and the order's data stay.
    if (klucz <= 0)
        return;
    obj_->PacjentRejestracji(klucz, 0, true, false, 0);
    InicjujPodstawe();
}

void TdlgZleceniePrzyjecia::NowyPacjent()
{
    // The session's patient data are closed and the key set to 0 before the form opens, so that a
    // key above 0 afterwards can only come from the form.
    obj_->ZamknijWszystko(false);
    obj_->dmPacjenci().SetKluczPacjenta(0);
    FormRef<TqelForm> okno;
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.paramObject = obj_;
    o.releaseAfterClose = true;
    if (!ExecuteFormByName("TfrmPacjenci", okno, o, "Pacjent"))
        return;
    if (obj_->dmPacjenci().KluczPacjenta() > 0)
        InicjujPodstawe();
}

// The search answers in three ways: below 0 nobody was found and the patient form opens with the
// typed PESEL, 0 changes nothing, and above 0 the order is prepared for the patient found.
void TdlgZleceniePrzyjecia::SzukajWgPesel(const std::string& APesel)
{
    const bool rejestracja = obj_->State() == "REJESTRACJAPRZYCHODNI";
    const std::int64_t klucz = obj_->SzukajPacjentaWgPesel(APesel, rejestracja);
    if (klucz < 0) {
        // None: the patient form for a new one with the typed PESEL.
        obj_->ZamknijWszystko(false);
        // As for a new patient without a number: the key is reset, so its value after the form
        // tells whether there is a patient now.
        obj_->dmPacjenci().SetKluczPacjenta(0);
        FormRef<TqelForm> okno;
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        o.paramObject = obj_;
        o.releaseAfterClose = true;
        o.args = {Arg(APesel)};
        ExecuteFormByName("TfrmPacjenci", okno, o, "Pacjent");
        if (obj_->dmPacjenci().KluczPacjenta() > 0)
            InicjujPodstawe();
        return;
    }
    if (klucz != 0)
        InicjujPodstawe();
}

void TdlgZleceniePrzyjecia::SzukajWgNumeru(const std::string& ANumer)
{
    const bool rejestracja = obj_->State() == "REJESTRACJAPRZYCHODNI";
    const std::vector<std::int64_t> klucze = obj_->PacjenciWgNumeru(ANumer);
    // An unknown number is reported, unlike an unknown PESEL, which leads on to a new patient.
    if (klucze.empty())
        throw Error("Brak pacjenta o numerze " + ANumer);
    // Several patients can share a number, so the session object settles which one is meant;
    // without a choice nothing changes.
    if (obj_->WybierzPacjentaWgNumeru(klucze, ANumer, rejestracja) > 0)
        InicjujPodstawe();
}

// Prepares the order's data for the patient now in the session. It is run again whenever the
// patient changes, so starting values that depend on the duty are looked up afresh. They come from
// the first marked duty, else from the start duty found in Install(), else they stay at their
// defaults.
void TdlgZleceniePrzyjecia::InicjujPodstawe()
{
    StartPodstawy st;
    st.typ = typ_;
    st.przenoszone = przenoszone_;
    st.typWizytyZakladu = typWizytyZakladu_;
    bool zWiersza = false;
    // A row counts as marked when its mark text is not blank, and the first in the list's order
    // decides, whatever order the marks were made in.
    if (zaznaczenia_->IloscZaznaczona() > 0) {
        TQelClientDataSet& w = LokalnyWykazDyzorow;
        for (w.First(); !w.Eof(); w.Next())
            if (!Trim(w.FieldByName("OpisZaznaczenia").AsString()).empty()) {
                st.typDyzuru = Trim(w.FieldByName("TYP_DYZURU").AsString());
                st.dzien = w.FieldByName("Data").AsDateTime();
                zWiersza = true;
                break;
            }
    }
    if (!zWiersza && dyzurStartowy_) {
        st.typDyzuru = dyzurStartowy_->typ_dyzuru;
        st.dzien = dyzurStartowy_->data_od;
    }
    // The qualified name calls the free function; the plain one would find this method and call it
    // again.
    qel::InicjujPodstawe(*obj_, *podstawa_, st);
    PokazPacjenta();
    ActionList()->UpdateFormState(true, false);
}

void TdlgZleceniePrzyjecia::WyborChoroby()
{
    FormRef<TtrSeekICD10> okno;
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    // Left without a choice, the window leaves the diagnosis as it was; so does a blank code
    // further down.
    if (!ExecuteForm(okno, o) || !okno)
        return;
    // The chosen row's code: the code edit is cleared when left, and a
    // choice in the tree or by name never fills it.
    const std::string kod = Trim(okno->ResultText());
    if (kod.empty())
        return;
    podstawa_->Skierowania.FieldByName("CHOROBA").SetAsString(kod);
    ActionList()->UpdateFormState(true, false);
}

// Opens the procedure search for a unit and hands the chosen row to AWybrana. Both the choice of
// the order's procedure and the adding to the list use it, and differ just in what they do with
// the row.
void WybierzProcedury(QWidget* master, std::int64_t AZaklad, const std::string& ANazwa,
                      const std::function<void(TQelClientDataSet&)>& AWybrana)
{
    FormRef<TqelForm> okno;
    FormOptions o;
    o.modal = true;
    o.masterForm = master;
    o.releaseAfterClose = true;
    o.args = {Arg(static_cast<int>(AZaklad)), Arg(ANazwa)};
    // The row is handed over while the search form still exists, because it is released after
    // closing and its data set goes with it. Capturing AWybrana by reference is enough, as the
    // modal call ends before this function returns.
    o.onSetResult = [&AWybrana](TqelForm& form) {
        auto* seek = qobject_cast<TqelSeekForm*>(&form);
        TQelClientDataSet* ds = seek ? seek->DataSet() : nullptr;
        // A form of another kind or an empty result yields no row, and the caller's function is
        // not run.
        if (ds && ds->Active() && !ds->IsEmpty())
            AWybrana(*ds);
    };
    ExecuteFormByName("TskProcedury", okno, o, "Wybór procedury");
}

void TdlgZleceniePrzyjecia::WyborProcedury()
{
    // The unit passed is the one that will carry out the order, so the offer follows a change made
    // in the unit menu.
    WybierzProcedury(this, zakladWykonujacy_, Trim(btnZaklad->text().toStdString()), [this](TQelClientDataSet& ds) {
        podstawa_->Skierowania.FieldByName("PROCEDURA").SetAsInteger(ds.FieldByName("KLUCZ").AsInteger());
    });
    ActionList()->UpdateFormState(true, false);
}

void TdlgZleceniePrzyjecia::NowaProcedura()
{
    WybierzProcedury(this, zakladWykonujacy_, Trim(btnZaklad->text().toStdString()), [this](TQelClientDataSet& ds) {
        // DodajProcedure() can refuse by throwing. This runs inside the search form's result
        // handler, so the refusal is shown here and does not pass through that form.
        try {
            podstawa_->DodajProcedure(ds.FieldByName("KLUCZ").AsInteger(), TrimmedTextIfPresent(ds, "NAZWA"),
                                      TrimmedTextIfPresent(ds, "MKPM"), TrimmedTextIfPresent(ds, "SYMBOL"));
        } catch (const Error& e) {
            ErrorMessage(e.what());
        }
    });
    ActionList()->UpdateFormState(true, false);
}

// Collects what the booking needs into one object. Plain values are those of this moment, while
// the functions ask the form again when the booking calls them; they hold this, so the object must
// not outlive the dialog.
RezerwacjaTerminow TdlgZleceniePrzyjecia::Rezerwacja()
{
    RezerwacjaTerminow r;
    r.zakladWykonujacy = zakladWykonujacy_;
    r.typZlecenia = typ_;
    r.przenoszone = przenoszone_;
    r.uwagi = Uwagi->toPlainText().toStdString();
    r.trybAparatow = zaznaczenia_->TrybAparatow;
    // The formats already in r remain when there is no program or its format is empty.
    if (TQelProgram* p = TQelProgram::Current()) {
        if (const std::string f = p->DisplayDateFormat(); !f.empty())
            r.formatDaty = f;
        if (const std::string f = p->DisplayDateTimeFormat(); !f.empty())
            r.formatCzasu = f;
    }
    r.opisZakladu = Trim(btnZaklad->text().toStdString());
    r.pytanieOSkierowanie = pytanieOSkierowanie_;
    // Searches from today and not from the start of the period shown, unlike the button for the
    // first free term, so an earlier free day is found as well.
    r.pierwszaWolna = [this] { return zaznaczenia_->PierwszaWolna(Warunki, Today()); };
    // Without a connected module nobody can object, and the booking is accepted.
    r.akceptacjaModulu = [this] { return !modul_ || modul_->AkceptujeRezerwacje(); };
    r.znanyLekarz = chZnanyLekarz->isVisible() && chZnanyLekarz->isChecked();
    r.czasyAparatow = [this] {
        // The current duty is loaded into the marks first, so the times returned belong to the
        // record the booking has reached.
        zaznaczenia_->PokazDyzur();
        return zaznaczenia_->CzasyAparatow();
    };
    return r;
}

// Describes the reserve entry from the form. The duty current in the list is noted along with it
// if there is one, although a reserve entry needs no mark.
WpisRezerwy TdlgZleceniePrzyjecia::WpisDoRezerwy() const
{
    WpisRezerwy w;
    w.zakladWykonujacy = zakladWykonujacy_;
    // Both -1 and 0 mean that no person was chosen, and go into the entry as 0.
    w.osoba = osoba_ > 0 ? osoba_ : 0;
    w.grupaZakladu = grupa_;
    w.dataRezerwy = okres_.dataRezerwy;
    // Reading fields needs a non-const data set, while this method is const; nothing is written
    // through the reference.
    TQelClientDataSet& wykaz = const_cast<TQelClientDataSet&>(LokalnyWykazDyzorow);
    if (wykaz.RecordCount() > 0) {
        w.dyzur = FieldIntIfPresent(wykaz, "KLUCZ");
        // The group of the duty itself takes precedence over that of the unit, which stays when
        // the duty gives none.
        if (const std::string g = TrimmedTextIfPresent(wykaz, "GRUPAZAKLADU"); !g.empty())
            w.grupaZakladu = g;
    }
    return w;
}

} // namespace qel
