#include "wImportPharmindex.h"

#include "QelActions.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFirebirdConnection.h"
#include "QelProgram.h"
#include "QelSecret.h"
#include "QelUserInteraction.h"
#include "QelWorkerThread.h"
#include "RegisterForms.h"
#include "UslugiBazyLekow.h"
#include "dPharmindexDownload.h"
#include "dZmienneSystemu.h"
#include "AdministratorForms.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace qel {

std::function<std::shared_ptr<HttpTransport>()>& TwrkImportPharmindex::TransportBazyLekow()
{
    static std::function<std::shared_ptr<HttpTransport>()> transport = [] { return nullptr; };
    return transport;
}

TwrkImportPharmindex::TwrkImportPharmindex(QWidget* parent) : TqelWorkForm(parent)
{
    setObjectName("wrkImportPharmindex");
    setWindowTitle(QStringLiteral("Import bazy leków Pharmindex"));
    TekstPytania = "Czy rozpocząć import danych ?";
    auto* main = qobject_cast<QVBoxLayout*>(layout());
    auto* pola = new QGridLayout;
    pola->addWidget(new QLabel(QStringLiteral("Poprzedni import"), this), 0, 0);
    lblCzas_ = new QLabel(this);
    lblCzas_->setObjectName("lblCzas");
    lblCzas_->setMinimumWidth(140);
    pola->addWidget(lblCzas_, 0, 1);
    pola->addWidget(new QLabel(QStringLiteral("Poprawność"), this), 0, 2);
    lblPoprawnosc_ = new QLabel(this);
    lblPoprawnosc_->setObjectName("lblPoprawnosc");
    pola->addWidget(lblPoprawnosc_, 0, 3);
    auto* nawigator = new QHBoxLayout;
    const char* teksty[4] = {"|<", "<", ">", ">|"};
    const char* podpowiedzi[4] = {"Pierwszy", "Poprzedni", "Następny", "Ostatni"};
    for (int i = 0; i < 4; ++i) {
        nav_[i] = new QToolButton(this);
        nav_[i]->setText(QString::fromUtf8(teksty[i]));
        nav_[i]->setToolTip(QString::fromUtf8(podpowiedzi[i]));
        nav_[i]->setObjectName(QStringLiteral("nav%1").arg(i));
        nawigator->addWidget(nav_[i]);
    }
    connect(nav_[0], &QToolButton::clicked, this, [this] { Pokaz(0); });
    connect(nav_[1], &QToolButton::clicked, this, [this] { Pokaz(biezacy_ - 1); });
    connect(nav_[2], &QToolButton::clicked, this, [this] { Pokaz(biezacy_ + 1); });
    connect(nav_[3], &QToolButton::clicked, this, [this] { Pokaz(static_cast<int>(odczyty_.size()) - 1); });
    nawigator->addStretch(1);
    pola->addLayout(nawigator, 0, 4);
    opis_ = new QPlainTextEdit(this);
    opis_->setObjectName("Opis");
    opis_->setReadOnly(true);
    pola->addWidget(opis_, 1, 0, 1, 5);
    wszystko_ = new QCheckBox(QStringLiteral("Wszystko"), this);
    wszystko_->setObjectName("Wszystko");
    pola->addWidget(wszystko_, 2, 0);
    lblKrok_ = new QLabel(this);
    lblKrok_->setObjectName("lblKrok");
    lblKrok_->setWordWrap(true);
    pola->addWidget(lblKrok_, 2, 1, 1, 4);
    pola->setColumnStretch(4, 1);
    main->insertLayout(0, pola, 1);

    actDBExecute->setText(QStringLiteral("Importuj dane Pharmindex"));
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("&Wykonaj"))
            b->setText(actDBExecute->text());
    // The run goes to its own thread and attachment: no transaction here.
    actDBExecute->BeforeTransaction = [this](TQelDBAction&) {
        Rozpocznij();
        throw SilentAbort();
    };
    actCancel->OnExecute = [this](TQelAction&) {
        if (Pracuje() && AskYesNo("Czy przerwać pracę ?"))
            Zatrzymaj();
    };
    timer_ = new QTimer(this);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, [this] { Postep(); });
    resize(760, 560);
}

TwrkImportPharmindex::~TwrkImportPharmindex()
{
    Zatrzymaj();
    praca_.reset();
    if (polaczenie_)
        ProgramAdministratora().ReturnExtraConnection(std::move(polaczenie_));
}

bool TwrkImportPharmindex::Pracuje() const { return trwa_; }

void TwrkImportPharmindex::Install()
{
    TqelWorkForm::Install();
    Odczyty();
    Pokaz(static_cast<int>(odczyty_.size()) - 1);
}

void TwrkImportPharmindex::Odczyty()
{
    Connection* db = ProgramAdministratora().Database();
    if (!db)
        throw Error("Brak połączenia z bazą danych");
    odczyty_ = OdczytyPharmindex(*db, Today() - 365);
}

void TwrkImportPharmindex::Pokaz(int index)
{
    const int n = static_cast<int>(odczyty_.size());
    biezacy_ = n == 0 ? -1 : std::max(0, std::min(index, n - 1));
    if (biezacy_ < 0) {
        lblCzas_->clear();
        lblPoprawnosc_->clear();
        opis_->clear();
    } else {
        const OdczytPharmindex& o = odczyty_[static_cast<std::size_t>(biezacy_)];
        lblCzas_->setText(Q(FormatDateTime("yyyy-mm-dd hh:nn:ss", o.Czas)));
        lblPoprawnosc_->setText(o.Poprawny == "T" ? QStringLiteral("Tak") : QStringLiteral("Nie"));
        opis_->setPlainText(Q(o.Opis));
    }
    nav_[0]->setEnabled(biezacy_ > 0);
    nav_[1]->setEnabled(biezacy_ > 0);
    nav_[2]->setEnabled(biezacy_ >= 0 && biezacy_ < n - 1);
    nav_[3]->setEnabled(biezacy_ >= 0 && biezacy_ < n - 1);
}

void TwrkImportPharmindex::Rozpocznij()
{
    if (Pracuje())
        return;
    if (!AskYesNo(TekstPytania))
        return;
    const bool wszystko = wszystko_->isChecked();
    if (wszystko && !AskYesNoLines({"Zaznaczono pobieranie wszystkiego.", "Przed importem zostaną usunięte bieżące dane.",
                                    "Czy na pewno rozpocząć import danych ?"}))
        return;
    TQelProgram& program = ProgramAdministratora();
    // The address and the access code of the installation.
    TdmZmienneSystemu zmienne(LoadSecretKey(program.IniFile()));
    zmienne.Otworz(program);
    UstawieniaBazyLekow ustawienia = CzytajUstawieniaBazyLekow(zmienne.Zmienne());
    const ZmiennaUkladu* kod = ZmiennaWgNazwy(UkladZmiennych(), "PharmindexKod");
    if (!kod || !zmienne.SekretUstawiony(*kod))
        throw Error("Nie podano kodu dostępu do bazy leków Pharmindex (zmienne systemowe)");
    if (!polaczenie_)
        polaczenie_ = program.TakeExtraConnection();
    if (!polaczenie_)
        throw Error("Brak wolnego połączenia z bazą danych do pracy w tle");
    uslugi_ = std::make_unique<UslugiBazyLekow>(std::move(ustawienia), TransportBazyLekow()());
    std::string sekret = zmienne.Sekret(*kod);
    uslugi_->UstawKodDostepu(std::move(sekret));
    dm_ = std::make_unique<TdmPharmindex_v7_4>(*uslugi_);
    dm_->FKrok = [this](const std::string& krok) {
        std::lock_guard l(mutex_);
        krok_ = krok;
    };
    dm_->FZdarzenie = [this](long n) {
        std::lock_guard l(mutex_);
        zapisane_ = n;
    };
    {
        std::lock_guard l(mutex_);
        krok_.clear();
        zapisane_ = 0;
    }
    ClearResults();
    udane_ = false;
    const int kto = program.UserKey();
    Connection* db = polaczenie_.get();
    TdmPharmindex_v7_4* dm = dm_.get();
    praca_ = std::make_unique<WorkerThread>(
        [this, db, dm, wszystko, kto](WorkerThread&) { udane_ = ImportujPharmindex(*db, *dm, wszystko, kto); });
    praca_->OnFinished = [this](WorkerThread&) { Zakonczono(); };
    QApplication::setOverrideCursor(Qt::BusyCursor);
    trwa_ = true;
    praca_->Start();
    timer_->start();
    UpdateFormState();
}

void TwrkImportPharmindex::Postep()
{
    std::string krok;
    long n = 0;
    {
        std::lock_guard l(mutex_);
        krok = krok_;
        n = zapisane_;
    }
    lblKrok_->setText(Q(krok));
    if (n > 0)
        CounterLabel()->setText(Q(TekstLicznika + " : " + std::to_string(n)));
}

void TwrkImportPharmindex::Zakonczono()
{
    timer_->stop();
    Postep();
    QApplication::restoreOverrideCursor();
    lblKrok_->clear();
    std::string tekst;
    for (const std::string& l : dm_->FKomunikaty)
        tekst += (tekst.empty() ? "" : "\n") + l;
    DoUwag(tekst);
    const std::string blad = praca_->Failed() ? praca_->ErrorText() : dm_->FLastError;
    const bool udane = udane_ && !praca_->Failed();
    trwa_ = false;
    Odczyty();
    Pokaz(static_cast<int>(odczyty_.size()) - 1);
    UpdateFormState();
    if (udane)
        InfoMessage("Koniec");
    else if (!dm_->FPrzerwij.load())
        ErrorMessage(blad);
}

void TwrkImportPharmindex::Zatrzymaj()
{
    // The run stops at its next record; what it wrote is rolled back.
    if (praca_ && !praca_->Finished())
        dm_->FPrzerwij = true;
}

void TwrkImportPharmindex::ActionListQelTestForm()
{
    TqelWorkForm::ActionListQelTestForm();
    SetFormState("WORKING", Pracuje());
}

void TwrkImportPharmindex::closeEvent(QCloseEvent* event)
{
    if (praca_ && !praca_->Finished()) {
        // The run is stopped and rolled back before the window goes.
        Zatrzymaj();
        praca_->Wait();
    }
    TqelWorkForm::closeEvent(event);
}

void ZarejestrujImportPharmindex()
{
    if (!FormFactoryRegistered("TwrkImportPharmindex"))
        RegisterFormFactory("TwrkImportPharmindex", [] { return new TwrkImportPharmindex(); });
}

} // namespace qel
