/*
 * Shows the portal's monthly summary in a grid that can't be edited, for the year, month and
 * branch picked in combo boxes. The constructor builds the widgets; Install then creates dm_,
 * which holds the connection and the current branch, so it has to run before the handlers can do
 * their work. Connecting or changing a combo box puts the branch into dm_ and reloads statystyka_,
 * the data set behind the grid, and disconnecting empties that set again. odczyt_ marks the
 * moments when code, not the user, changes the combo boxes.
 */
#include "fTeleStatystyka.h"

#include "AdministratorForms.h"
#include "AkcjaOkna.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelProg.h"
#include "QelProgram.h"
#include "QelSessions.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dTeleStatystyka.h"
#include "fTeleFirma.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qel {

namespace {

QPointer<TqelForm>& Otwarte()
{
    static QPointer<TqelForm> okno;
    return okno;
}

} // namespace

TfrmTeleStatystyka::TfrmTeleStatystyka(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmTeleStatystyka");
    setWindowTitle(QStringLiteral("Podsumowanie danych portalu"));
    statystyka_.Name = "Statystyka";
    ZdefiniujStatystykePortalu(statystyka_);

    auto* gora = new QHBoxLayout;
    // Builds a label and combo box pair. The activated signal comes from a user's choice, not from
    // setCurrentIndex. An exception must not pass from a Qt slot into the event loop, so
    // ShowActionError takes it here.
    auto lista = [&](const char* tytul, const char* nazwa, int szerokosc) {
        auto* l = new QLabel(QString::fromUtf8(tytul), Client());
        auto* c = new QComboBox(Client());
        c->setObjectName(nazwa);
        c->setMinimumWidth(szerokosc);
        l->setBuddy(c);
        gora->addWidget(l);
        gora->addWidget(c);
        gora->addSpacing(12);
        connect(c, &QComboBox::activated, this, [this] {
            try {
                ZmianaWyboru();
            } catch (const std::exception& e) {
                ShowActionError(e);
            }
        });
        return c;
    };
    rok_ = lista("Rok", "cbRok", 80);
    miesiac_ = lista("Miesiąc", "cbMiesiac", 120);
    filie_ = lista("Filia", "cbFilia", 280);
    const int biezacy = QDate::currentDate().year();
    // The list runs from 2020 to next year: in 2025 it holds 2020 to 2026, seven entries. The
    // number is also the item's data, which Install and Wczytaj rely on.
    for (int r = 2020; r <= biezacy + 1; ++r)
        rok_->addItem(QString::number(r), r);
    for (int m = 1; m <= 12; ++m)
        miesiac_->addItem(Q(AccountingMonthName(m)), m);
    polaczenie_ = new QLabel(Q(kTeleNieZalogowany), Client());
    polaczenie_->setObjectName("lbPolaczenie");
    gora->addWidget(polaczenie_);
    gora->addStretch(1);
    ClientLayout()->addLayout(gora);

    auto* przyciski = new QHBoxLayout;
    auto dodaj = [&](const char* nazwa, const char* tytul, const char* stany, std::function<void()> praca) {
        PrzyciskAkcjiPortalu(*this, *przyciski, nazwa, tytul, stany, std::move(praca));
    };
    dodaj("actPolacz", "Połącz", "[FORM]\n!POLACZONO\n", [this] { Polacz(); });
    dodaj("actOdlacz", "Odłącz", "[FORM]\nPOLACZONO\n", [this] { Odlacz(true); });
    przyciski->addStretch(1);
    ClientLayout()->addLayout(przyciski);

    grid_ = new TQelDBGrid(Client());
    grid_->setObjectName("grdStatystyka");
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->SetDataSet(&statystyka_);
    std::vector<TQelGridColumn> kolumny;
    for (const KolumnaStatystykiPortalu& k : KolumnyStatystykiPortalu())
        kolumny.push_back({k.pole, k.tytul, std::string(k.pole) == "OpisDzialania" ? 200 : 82});
    grid_->SetColumns(std::move(kolumny));
    ClientLayout()->addWidget(grid_, 1);

    // The count-down of the session shown while the window is open.
    auto* zegar = new QTimer(this);
    connect(zegar, &QTimer::timeout, this, [this] { UpdateFormState(); });
    zegar->start(1000);
    resize(1200, 600);
}

TfrmTeleStatystyka::~TfrmTeleStatystyka() { ZamknijPracePortalu(dm_); }

void TfrmTeleStatystyka::Install()
{
    if (!Installed()) {
        dm_ = std::make_unique<TdmTeleFirma>(ProgramAdministratora());
        dm_->Otworz();
        odczyt_ = true;
        const QDate dzis = QDate::currentDate();
        // findData gives -1 when the clock's year is not in the list, and max turns that into the
        // first entry. The months stand in order, so June, month 6, is index 5.
        rok_->setCurrentIndex(std::max(0, rok_->findData(dzis.year())));
        miesiac_->setCurrentIndex(dzis.month() - 1);
        odczyt_ = false;
        OdswiezFilie();
        statystyka_.EmptyDataSet();
    }
    TqelEditForm::Install();
}

// A failure to disconnect is swallowed, so it can't keep the window from closing.
void TfrmTeleStatystyka::CheckClose()
{
    if (dm_ && dm_->JestKlient()) {
        try {
            Odlacz(false);
        } catch (...) {
        }
    }
    TqelEditForm::CheckClose();
}

void TfrmTeleStatystyka::OdswiezFilie()
{
    odczyt_ = true;
    filie_->clear();
    filie_->addItem(QStringLiteral("Instalacja główna"), 0);
    for (const FiliaPortalu& f : AktywneFilie(dm_->Filie()))
        filie_->addItem(Q(f.Nazwa), f.Klucz);
    // Item data holds the branch key, with 0 for the main installation. If the branch in dm_ is
    // not among the active ones, findData gives -1 and the main installation is shown.
    filie_->setCurrentIndex(std::max(0, filie_->findData(dm_->Filia())));
    odczyt_ = false;
}

// Needs a live client in dm_. The set is emptied before the request, so a failed one leaves no
// rows of the previous choice on show.
void TfrmTeleStatystyka::Wczytaj()
{
    statystyka_.EmptyDataSet();
    WypelnijStatystykePortalu(statystyka_, PobierzStatystykePortalu(*dm_->Klient(), rok_->currentData().toInt(),
                                                                    miesiac_->currentData().toInt(), dm_->Filia()));
}

void TfrmTeleStatystyka::ZmianaWyboru()
{
    if (odczyt_)
        return;
    // The branch goes into dm_ first because Wczytaj takes it from there and not from the combo
    // box.
    dm_->UstawFilie(filie_->currentData().toInt());
    if (dm_->Polaczono())
        Wczytaj();
    else
        statystyka_.EmptyDataSet();
    UpdateFormState();
}

void TfrmTeleStatystyka::Polacz()
{
    std::string login, haslo, profil;
    if (!dm_->JestLogin() && !dm_->JestKlient()) {
        if (!RunLoginDialog({}, login, haslo, profil))
            return;
    }
    // The summary's window leaves the database kind as it is.
    const std::string wynik = dm_->Polacz(login, haslo, false);
    std::fill(haslo.begin(), haslo.end(), '\0');
    dm_->UstawFilie(filie_->currentData().toInt());
    try {
        Wczytaj();
    } catch (...) {
        // The client is dropped; the window goes on disconnected.
        try {
            dm_->Odlacz();
        } catch (...) {
        }
        // The inner handler has ended by the time of the bare throw, so the caller gets the load's
        // error, not one from disconnecting.
        OdswiezFilie();
        throw;
    }
    InfoMessage(wynik);
}

// Empties the table and rebuilds the branch list whether or not disconnecting succeeds. CheckClose
// passes false, so no message appears while the window closes.
void TfrmTeleStatystyka::Odlacz(bool komunikat)
{
    std::string wynik;
    try {
        wynik = dm_->Odlacz();
    } catch (...) {
        statystyka_.EmptyDataSet();
        OdswiezFilie();
        throw;
    }
    statystyka_.EmptyDataSet();
    OdswiezFilie();
    if (komunikat)
        InfoMessage(wynik);
}

// Publishes the states that the action conditions test, such as !POLACZONO on actPolacz. dm_ is
// null until Install, hence the early return.
void TfrmTeleStatystyka::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    if (!dm_)
        return;
    const bool polaczono = dm_->Polaczono();
    SetFormState("POLACZONO", polaczono);
    SetFormState("JESTLOGIN", dm_->JestLogin());
    SetFormState("JESTFILIA", dm_->Filia() != 0);
    polaczenie_->setText(Q(dm_->OpisPolaczenia()));
    filie_->setEnabled(polaczono);
}

void OtworzTeleStatystyka(TQelProgram& program)
{
    OtworzOknoPortalu(program, "TfrmTeleStatystyka", "Podsumowanie danych portalu", Otwarte());
}

void ZarejestrujTeleStatystyke()
{
    if (!FormFactoryRegistered("TfrmTeleStatystyka"))
        RegisterFormFactory("TfrmTeleStatystyka", [] { return new TfrmTeleStatystyka(); });
}

} // namespace qel
