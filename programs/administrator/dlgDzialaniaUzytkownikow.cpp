#include "dlgDzialaniaUzytkownikow.h"

#include "AdministratorForms.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDates.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qel {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

QString Czas(TDateTime t, bool sekundy = true)
{
    if (t <= 0)
        return {};
    return Q(FormatDateTime(sekundy ? "dd-mm-yyyy hh:nn:ss" : "dd-mm-yyyy hh:nn", t));
}

QTableWidget* Siatka(QWidget* parent, const char* nazwa, const std::vector<const char*>& kolumny)
{
    auto* g = new QTableWidget(parent);
    g->setObjectName(nazwa);
    g->setColumnCount(static_cast<int>(kolumny.size()));
    QStringList tytuly;
    for (const char* k : kolumny)
        tytuly << U(k);
    g->setHorizontalHeaderLabels(tytuly);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

void Wiersz(QTableWidget* g, int wiersz, const std::vector<QString>& teksty)
{
    for (std::size_t k = 0; k < teksty.size(); ++k)
        g->setItem(wiersz, static_cast<int>(k), new QTableWidgetItem(teksty[k]));
}

struct Klepsydra {
    Klepsydra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Klepsydra() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TdlgDzialaniaUzytkownikow::TdlgDzialaniaUzytkownikow(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("dlgDzialaniaUzytkownikow");
    setWindowTitle(U("Działania uzytkowników"));
    resize(1200, 660);

    auto* gora = new QHBoxLayout;
    btOdswiez_ = new QPushButton(U("Odśwież"), DataArea());
    btOdswiez_->setObjectName("btOdswiez");
    gora->addWidget(btOdswiez_);
    gora->addStretch(1);
    DataLayout()->addLayout(gora);

    strony_ = new QTabWidget(DataArea());
    strony_->setObjectName("Strony");
    DataLayout()->addWidget(strony_, 1);

    stronaPracujacy_ = new QWidget;
    auto* up = new QVBoxLayout(stronaPracujacy_);
    gridPracujacy_ = Siatka(stronaPracujacy_, "gridPracujacy",
                            {"Identyfikator", "Nazwisko i imię", "Nr połączenia", "Komputer", "Program", "Otwarcie",
                             "Ostatnie zgłoszenie", "Działanie", "Początek", "Jednostka", "Zasoby"});
    up->addWidget(gridPracujacy_);
    stronaZasoby_ = new QWidget;
    auto* uz = new QVBoxLayout(stronaZasoby_);
    gridZasoby_ = Siatka(stronaZasoby_, "gridZasoby", {"Nazwisko i imię", "Nr połączenia", "Opis zasobu", "Tryb"});
    uz->addWidget(gridZasoby_);

    stronaSlad_ = new QWidget;
    auto* us = new QVBoxLayout(stronaSlad_);
    gridSlad_ = Siatka(stronaSlad_, "gridSlad",
                       {"Nazwisko i imię", "Otwarcie", "Działanie", "Poprawność", "Czas", "Program", "Jednostka"});
    us->addWidget(gridSlad_, 1);
    info_ = new QPlainTextEdit(stronaSlad_);
    info_->setObjectName("Info");
    info_->setReadOnly(true);
    info_->setMaximumHeight(90);
    us->addWidget(info_);
    auto* filtry = new QHBoxLayout;
    auto* f1 = new QFormLayout;
    dzialanie_ = new QComboBox(stronaSlad_);
    dzialanie_->setObjectName("Dzialanie");
    poprawnosc_ = new QComboBox(stronaSlad_);
    poprawnosc_->setObjectName("Poprawnosc");
    uzytkownik_ = new QComboBox(stronaSlad_);
    uzytkownik_->setObjectName("Uzytkownik");
    f1->addRow(U("Działanie"), dzialanie_);
    f1->addRow(U("Poprawność"), poprawnosc_);
    f1->addRow(U("Użytkownik"), uzytkownik_);
    filtry->addLayout(f1);
    auto* f2 = new QFormLayout;
    od_ = new TQelDate(stronaSlad_);
    od_->setObjectName("Slad_od");
    do_ = new TQelDate(stronaSlad_);
    do_->setObjectName("Slad_do");
    f2->addRow(U("Okres od"), od_);
    f2->addRow(U("do"), do_);
    filtry->addLayout(f2);
    auto* f3 = new QVBoxLayout;
    dzienUsuniecia_ = new TQelDate(stronaSlad_);
    dzienUsuniecia_->setObjectName("DzienUsuniecia");
    btUsunSlad_ = new QPushButton(U("Usuń ślad działań do dnia"), stronaSlad_);
    btUsunSlad_->setObjectName("btUsunSlad");
    auto* f3w = new QHBoxLayout;
    f3w->addWidget(btUsunSlad_);
    f3w->addWidget(dzienUsuniecia_);
    f3->addLayout(f3w);
    f3->addStretch(1);
    filtry->addLayout(f3);
    filtry->addStretch(1);
    us->addLayout(filtry);

    // The pop-ups of the session and lock lists.
    actUsunUzytkownika_ = new QAction(U("Usuń informacje o pracujacym użytkowniku"), this);
    actUsunUzytkownika_->setObjectName("actUsunUzytkownika");
    actUsunZasobyUzytkownika_ = new QAction(U("Usuń opis zasobów dla wskazanego użytkownika"), this);
    actUsunZasobyUzytkownika_->setObjectName("actUsunZasobyUzytkownika");
    actWyczyscZasoby_ = new QAction(U("Usuń opis zasobów"), this);
    actWyczyscZasoby_->setObjectName("actWyczyscZasoby");
    gridPracujacy_->setContextMenuPolicy(Qt::ActionsContextMenu);
    gridPracujacy_->addAction(actUsunUzytkownika_);
    gridPracujacy_->addAction(actUsunZasobyUzytkownika_);
    gridZasoby_->setContextMenuPolicy(Qt::ActionsContextMenu);
    gridZasoby_->addAction(actWyczyscZasoby_);

    btnOK->setText(U("Zamknij"));
    btnCancel->hide();

    connect(btOdswiez_, &QPushButton::clicked, this, [this] { RunHandler([this] { Odswiez(); }); });
    connect(btUsunSlad_, &QPushButton::clicked, this, [this] { RunHandler([this] { UsunSlad(); }); });
    connect(actWyczyscZasoby_, &QAction::triggered, this, [this] { RunHandler([this] { WyczyscZasoby(); }); });
    connect(actUsunUzytkownika_, &QAction::triggered, this, [this] { RunHandler([this] { UsunUzytkownika(); }); });
    connect(actUsunZasobyUzytkownika_, &QAction::triggered, this,
            [this] { RunHandler([this] { UsunZasobyUzytkownika(); }); });
    connect(gridSlad_, &QTableWidget::currentCellChanged, this, [this] { RunHandler([this] { PokazInfo(); }); });
    auto zmiana = [this] {
        if (!wypelnianie_)
            RunHandler([this] { OdswiezSlad(); });
    };
    for (QComboBox* c : {dzialanie_, poprawnosc_, uzytkownik_})
        connect(c, &QComboBox::currentIndexChanged, this, zmiana);
    od_->OnChange = [zmiana](TQelDate&) { zmiana(); };
    do_->OnChange = [zmiana](TQelDate&) { zmiana(); };
    dzienUsuniecia_->OnChange = [this](TQelDate& d) {
        // Never within the protected days.
        const TDateTime najpozniej = NajpozniejszyDzienUsuniecia(Now());
        if (d.GetDate() > najpozniej)
            d.SetDate(najpozniej);
    };
}

TdlgDzialaniaUzytkownikow::~TdlgDzialaniaUzytkownikow() = default;

void TdlgDzialaniaUzytkownikow::Install()
{
    TdlgDialogs::Install();
    TQelProgram& program = ProgramAdministratora();
    dm_ = std::make_unique<TdmDzialaniaUzytkownikow>(*program.Database(), program.ProgramParams());
    argument_ = ArgsAsInteger(0);
    wypelnianie_ = true;
    WypelnijSlownik(dzialanie_, program.ProgramParams(), "SladuTyp");
    WypelnijSlownik(poprawnosc_, program.ProgramParams(), "SladuKod");
    const TDateTime dzis = Today();
    od_->SetDate(dzis - 30);
    do_->SetDate(dzis);
    const TDateTime najpozniej = NajpozniejszyDzienUsuniecia(Now());
    dzienUsuniecia_->SetDate(najpozniej);
    dzienUsuniecia_->SetMaxDate(najpozniej);
    if (argument_ == 0 || argument_ == 2) {
        uzytkownik_->addItem(QString(), 0);
        for (const auto& [klucz, nazwa] : dm_->Uzytkownicy())
            uzytkownik_->addItem(Q(nazwa), klucz);
    }
    wypelnianie_ = false;
    if (argument_ == 0 || argument_ == 1) {
        strony_->addTab(stronaPracujacy_, U("Pracujący"));
        strony_->addTab(stronaZasoby_, U("Wykorzystywane zasoby"));
    }
    if (argument_ == 0 || argument_ == 2)
        strony_->addTab(stronaSlad_, U("Ślad pracy"));
    Odswiez();
}

FiltrSladu TdlgDzialaniaUzytkownikow::Filtr() const
{
    FiltrSladu f;
    f.dzialanie = dzialanie_->currentData().toString().toStdString();
    f.poprawnosc = poprawnosc_->currentData().toString().toStdString();
    f.uzytkownik = uzytkownik_->currentData().toInt();
    f.od = od_->GetDate();
    f.do_ = do_->GetDate();
    return f;
}

void TdlgDzialaniaUzytkownikow::Odswiez()
{
    if (!dm_)
        return;
    Klepsydra k;
    if (argument_ == 0 || argument_ == 1)
        OdswiezPracujacych();
    if (argument_ == 0 || argument_ == 2)
        OdswiezSlad();
}

void TdlgDzialaniaUzytkownikow::OdswiezPracujacych()
{
    pracujacy_ = dm_->PracujacyOtworz();
    zasoby_ = dm_->ZasobyOtworz();
    gridPracujacy_->setRowCount(static_cast<int>(pracujacy_.size()));
    for (std::size_t i = 0; i < pracujacy_.size(); ++i) {
        const Pracujacy& p = pracujacy_[i];
        Wiersz(gridPracujacy_, static_cast<int>(i),
               {Q(p.osobyNazwa), Q(p.nazwiskoImie), QString::number(p.idPolaczenia), Q(p.komputer), Q(p.programUid),
                Czas(p.otwarcieBazy), Czas(p.odswiezano), Q(p.opisDzialania), Czas(p.czas), Q(p.nazwaZakladu),
                Q(p.zasoby)});
    }
    gridPracujacy_->resizeColumnsToContents();
    if (!pracujacy_.empty())
        gridPracujacy_->setCurrentCell(0, 0);
    gridZasoby_->setRowCount(static_cast<int>(zasoby_.size()));
    for (std::size_t i = 0; i < zasoby_.size(); ++i) {
        const Zasob& z = zasoby_[i];
        Wiersz(gridZasoby_, static_cast<int>(i),
               {Q(z.nazwiskoImie), QString::number(z.idPolaczenia), Q(z.zasob), Q(z.OpisTrybu())});
    }
    gridZasoby_->resizeColumnsToContents();
    Stany();
}

void TdlgDzialaniaUzytkownikow::OdswiezSlad()
{
    if (!dm_)
        return;
    slad_ = dm_->SladOtworz(Filtr());
    {
        const QSignalBlocker b(gridSlad_);
        gridSlad_->setRowCount(static_cast<int>(slad_.size()));
        for (std::size_t i = 0; i < slad_.size(); ++i) {
            const Slad& s = slad_[i];
            Wiersz(gridSlad_, static_cast<int>(i),
                   {Q(s.nazwiskoImie), Czas(s.otwarcieBazy, false), Q(s.opisTypu), Q(s.opisKodu),
                    Czas(s.czas, false), Q(s.programUid), Q(s.nazwaZakladu)});
        }
        gridSlad_->resizeColumnsToContents();
        if (!slad_.empty())
            gridSlad_->setCurrentCell(0, 0);
    }
    PokazInfo();
}

void TdlgDzialaniaUzytkownikow::PokazInfo()
{
    const int w = gridSlad_->currentRow();
    if (w < 0 || w >= static_cast<int>(slad_.size())) {
        info_->clear();
        return;
    }
    info_->setPlainText(Q(dm_->SladInfo(slad_[static_cast<std::size_t>(w)])));
}

void TdlgDzialaniaUzytkownikow::Stany()
{
    const bool saPracujacy = !pracujacy_.empty();
    const bool saZasoby = !zasoby_.empty();
    actUsunUzytkownika_->setEnabled(saPracujacy);
    actUsunZasobyUzytkownika_->setEnabled(saPracujacy && saZasoby);
    actWyczyscZasoby_->setEnabled(saZasoby);
}

const Pracujacy* TdlgDzialaniaUzytkownikow::BiezacyPracujacy() const
{
    const int w = gridPracujacy_->currentRow();
    if (w < 0 || w >= static_cast<int>(pracujacy_.size()))
        return nullptr;
    return &pracujacy_[static_cast<std::size_t>(w)];
}

void TdlgDzialaniaUzytkownikow::UsunSlad()
{
    if (!AskYesNo(kPytanieUsunSlad))
        return;
    TQelProgram& program = ProgramAdministratora();
    TdmDzialaniaUzytkownikow::Kto kto;
    kto.osobyKlucz = program.UserKey();
    kto.programUid = program.ProgramId();
    kto.zakladuKlucz = program.OrgUnitKey();
    kto.otwarcieBazy = program.ConnectionTime();
    {
        Klepsydra k;
        dm_->UsunSlad(dzienUsuniecia_->GetDate(), kto);
    }
    OdswiezSlad();
}

void TdlgDzialaniaUzytkownikow::WyczyscZasoby()
{
    if (zasoby_.empty() || !AskYesNo(PytanieWyczyscZasoby()))
        return;
    dm_->UsunZasoby();
    OdswiezPracujacych();
}

void TdlgDzialaniaUzytkownikow::UsunUzytkownika()
{
    const Pracujacy* p = BiezacyPracujacy();
    if (!p)
        return;
    const int id = p->idPolaczenia;
    if (ZglaszalSieNiedawno(*p, dm_->CzasSerwera()) && !AskYesNo(kPytanieZglaszalSie))
        return;
    if (!AskYesNo(kPytanieUsunPracujacego))
        return;
    dm_->UsunPracujacego(id);
    OdswiezPracujacych();
}

void TdlgDzialaniaUzytkownikow::UsunZasobyUzytkownika()
{
    const Pracujacy* p = BiezacyPracujacy();
    if (!p)
        return;
    const int id = p->idPolaczenia;
    if (!AskYesNo(kPytanieUsunZasobyUzytkownika))
        return;
    dm_->UsunZasobyPracujacego(id);
    OdswiezPracujacych();
}

void ZarejestrujDzialaniaUzytkownikow()
{
    if (!DialogFactoryRegistered("TdlgDzialaniaUzytkownikow"))
        RegisterDialogFactory("TdlgDzialaniaUzytkownikow", [] { return new TdlgDzialaniaUzytkownikow(); });
}

} // namespace qel
