#include "fTelemedycyna.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDateTime.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "QelMenuItems.h"
#include "dlgPHI_OpisProduktu.h"
#include "TdmTeleClient.h"
#include "TdmTeleDane.h"
#include "TdmTeleSerwer.h"
#include "dDataBase.h"
#include "dPacjenci.h"
#include "oVovarevared.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace qel {

namespace {

constexpr const char* kBladPolaczenia = "Błąd połączenia z portalem";
constexpr const char* kZaDlugiSms = "Za długi tekst dla SMS";
constexpr const char* kPodpowiedzGrida = "Podwójne kliknięcie pobiera bieżącego pacjenta";

QLabel* Etykieta(const char* tekst, QWidget* dla)
{
    auto* l = new QLabel(QString::fromUtf8(tekst));
    l->setBuddy(dla);
    return l;
}

// The number of characters of a UTF-8 text.
std::size_t Znaki(const std::string& tekst)
{
    std::size_t n = 0;
    for (unsigned char c : tekst)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// Flag set for the length of a piece of work, cleared also on failure.
class Znacznik {
public:
    explicit Znacznik(bool& flaga) : flaga_(flaga) { flaga_ = true; }
    ~Znacznik() { flaga_ = false; }
    Znacznik(const Znacznik&) = delete;
    Znacznik& operator=(const Znacznik&) = delete;

private:
    bool& flaga_;
};

} // namespace

struct TfrmTelemedycyna::Kontrolki {
    QStackedWidget* Naglowek = nullptr;
    TQelDate* OkresOd = nullptr;
    TQelDate* OkresDo = nullptr;
    TQelCheckBox* DlaBiezacego = nullptr;
    QTabWidget* Strony = nullptr;
    TQelDBGrid* Serie = nullptr;
    TQelMemo* Konwersacja = nullptr;
    TQelMemo* Tekst = nullptr;
    TQelCheckBox* TylkoSms = nullptr;
    TQelEdit* Pacjent = nullptr;
    TQelDBGrid* Zamowienia = nullptr;
    TQelDBGrid* Pozycje = nullptr;
    TQelMemo* Uwagi = nullptr;
    TQelAction* actDoRecepty = nullptr;
    TQelAction* actOpisPharmIndex = nullptr;
    TQelAction* actWyslij = nullptr;
    TQelAction* actPolacz = nullptr;
};

TfrmTelemedycyna::TfrmTelemedycyna(FabrykaAgenta agent, Zegar zegar, QWidget* parent)
    : TqelForm(parent), k_(std::make_unique<Kontrolki>()), fabryka_(std::move(agent)), zegar_(std::move(zegar))
{
    setObjectName("frmTelemedycyna");
    setWindowTitle(QString::fromUtf8(kTytul));
    resize(1000, 640);
    ZbudujAkcje();
    ZbudujOkno();
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, [this] { Tik(); });
}

TfrmTelemedycyna::~TfrmTelemedycyna()
{
    FNiszczenie = true;
    timer_->stop();
    k_->Serie->SetDataSet(nullptr);
    k_->Zamowienia->SetDataSet(nullptr);
    k_->Pozycje->SetDataSet(nullptr);
    if (FdmTeleClient)
        WylogujZPortalu();
    FdmTeleDane.reset();
    FdmTeleSerwer.reset();
    FdmTeleClient.reset();
}

void TfrmTelemedycyna::ZbudujAkcje()
{
    Kontrolki& k = *k_;
    k.actWyslij = new TQelAction(QString::fromUtf8("&Wyślij komunikat"), ActionList());
    k.actWyslij->setObjectName("actWyslij");
    k.actWyslij->SetActionStates("[FORM]\nDOWYSLANIA\nPOLACZONO\n");
    k.actWyslij->OnExecute = [this](TQelAction&) { Wyslij(); };
    k.actDoRecepty = new TQelAction(QString::fromUtf8("Zapamietaj dane recepty"), ActionList());
    k.actDoRecepty->setObjectName("actDoRecepty");
    k.actDoRecepty->SetActionStates("[FORM]\nDORECEPTY\n");
    k.actDoRecepty->OnExecute = [this](TQelAction&) { DoRecepty(); };
    k.actOpisPharmIndex = new TQelAction(QString::fromUtf8("Opis produktu z bazy Pharmindex"), ActionList());
    k.actOpisPharmIndex->setObjectName("actOpisPharmIndex");
    k.actOpisPharmIndex->SetActionStates("[FORM]\nPHARMINDEX\n");
    k.actOpisPharmIndex->OnExecute = [this](TQelAction&) {
        PokazOpisProduktuPharmindex(Trim(FdmTeleDane->PozycjeZamowienia.FieldByName("Kod").AsString()), this);
    };
    k.actPolacz = new TQelAction(QString::fromUtf8("Połącz"), ActionList());
    k.actPolacz->setObjectName("actPolacz");
    k.actPolacz->SetActionStates("[FORM]\n!POLACZONO\n");
    k.actPolacz->OnExecute = [this](TQelAction&) {
        if (ZalogujDoPortalu())
            OtworzWykazy();
    };
}

void TfrmTelemedycyna::ZbudujOkno()
{
    Kontrolki& k = *k_;
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(4, 4, 4, 4);

    // The small header of the chat pages: the period and the patient filter.
    k.Naglowek = new QStackedWidget;
    auto* okres = new QWidget;
    auto* o = new QHBoxLayout(okres);
    o->setContentsMargins(0, 0, 0, 0);
    k.OkresOd = new TQelDate;
    k.OkresOd->setObjectName("OkresOd");
    k.OkresDo = new TQelDate;
    k.OkresDo->setObjectName("OkresDo");
    k.DlaBiezacego = new TQelCheckBox;
    k.DlaBiezacego->setObjectName("DlaBiezacego");
    k.DlaBiezacego->setText(QString::fromUtf8("Dla bieżącego pacjenta"));
    o->addWidget(Etykieta("Okres od", k.OkresOd));
    o->addWidget(k.OkresOd);
    o->addWidget(Etykieta("do", k.OkresDo));
    o->addWidget(k.OkresDo);
    o->addWidget(k.DlaBiezacego);
    o->addStretch(1);
    k.Naglowek->addWidget(okres);
    k.Naglowek->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    uklad->addWidget(k.Naglowek);
    auto zmiana = [this] {
        if (Installed())
            OtworzWykazy();
    };
    k.OkresOd->OnChange = [zmiana](TQelDate&) { zmiana(); };
    k.OkresDo->OnChange = [zmiana](TQelDate&) { zmiana(); };
    k.DlaBiezacego->OnChange = [zmiana](TQelCheckBox&) { zmiana(); };

    k.Strony = new QTabWidget;
    k.Strony->setObjectName("pcStrony");
    uklad->addWidget(k.Strony, 1);

    // "Czat z pacjentem": the series, their conversation, the text to send.
    auto* czat = new QWidget;
    czat->setObjectName("tsCzat");
    auto* c = new QHBoxLayout(czat);
    c->setContentsMargins(2, 2, 2, 2);
    auto* podzial = new QSplitter(Qt::Horizontal);
    k.Serie = new TQelDBGrid;
    k.Serie->setObjectName("grdSerie");
    k.Serie->setToolTip(QString::fromUtf8(kPodpowiedzGrida));
    podzial->addWidget(k.Serie);
    auto* prawa = new QWidget;
    auto* p = new QVBoxLayout(prawa);
    p->setContentsMargins(0, 0, 0, 0);
    k.Konwersacja = new TQelMemo;
    k.Konwersacja->setObjectName("Konwersacja");
    k.Konwersacja->SetReadOnly(true);
    p->addWidget(k.Konwersacja, 3);
    k.Tekst = new TQelMemo;
    k.Tekst->setObjectName("TekstDoWyslania");
    k.Tekst->PopupDataAdress = "CzatZPacjentem";
    k.Tekst->setMaximumHeight(110);
    connect(k.Tekst, &QPlainTextEdit::textChanged, this, [this] {
        if (Installed())
            UpdateFormState();
    });
    p->addWidget(Etykieta("Tekst do wysłania :", k.Tekst));
    p->addWidget(k.Tekst, 1);
    auto* wysylka = new QHBoxLayout;
    k.TylkoSms = new TQelCheckBox;
    k.TylkoSms->setObjectName("TylkoSms");
    k.TylkoSms->setText(QString::fromUtf8("Tylko jako SMS do pacjenta"));
    wysylka->addWidget(k.TylkoSms);
    wysylka->addStretch(1);
    wysylka->addWidget(ActionButton(k.actWyslij, "btnWyslij", prawa));
    p->addLayout(wysylka);
    podzial->addWidget(prawa);
    podzial->setStretchFactor(0, 2);
    podzial->setStretchFactor(1, 3);
    c->addWidget(podzial);
    k.Strony->addTab(czat, QString::fromUtf8("Czat z pacjentem"));

    // "Zamówienia recept": the orders, the items of the one chosen, the
    // patient's remarks and the hand-over to the prescription.
    auto* zam = new QWidget;
    zam->setObjectName("tsZamowienia");
    auto* z = new QHBoxLayout(zam);
    z->setContentsMargins(2, 2, 2, 2);
    auto* podzialZ = new QSplitter(Qt::Horizontal);
    k.Zamowienia = new TQelDBGrid;
    k.Zamowienia->setObjectName("grdZamowienia");
    k.Zamowienia->setToolTip(QString::fromUtf8(kPodpowiedzGrida));
    podzialZ->addWidget(k.Zamowienia);
    auto* prawaZ = new QWidget;
    auto* pz = new QVBoxLayout(prawaZ);
    pz->setContentsMargins(0, 0, 0, 0);
    k.Pozycje = new TQelDBGrid;
    k.Pozycje->setObjectName("grdPozycjeZamowienia");
    pz->addWidget(k.Pozycje, 3);
    // The item menu: the drug database's description of the item's code.
    auto* menuPozycji = new QMenu(this);
    menuPozycji->setObjectName("pmPozycjeZamowienia");
    AddActionMenuItem(menuPozycji, k.actOpisPharmIndex, k.actOpisPharmIndex->text());
    k.Pozycje->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(k.Pozycje, &QWidget::customContextMenuRequested, this,
            [this, menuPozycji](const QPoint& p) { menuPozycji->popup(k_->Pozycje->viewport()->mapToGlobal(p)); });
    k.Uwagi = new TQelMemo;
    k.Uwagi->setObjectName("UwagiZamowienia");
    k.Uwagi->SetReadOnly(true);
    k.Uwagi->setMaximumHeight(80);
    pz->addWidget(Etykieta("Uwagi pacjenta", k.Uwagi));
    pz->addWidget(k.Uwagi, 1);
    auto* przyciskiZ = new QHBoxLayout;
    przyciskiZ->addStretch(1);
    przyciskiZ->addWidget(ActionButton(k.actDoRecepty, "btnDoRecepty", prawaZ));
    pz->addLayout(przyciskiZ);
    podzialZ->addWidget(prawaZ);
    podzialZ->setStretchFactor(0, 2);
    podzialZ->setStretchFactor(1, 3);
    z->addWidget(podzialZ);
    k.Strony->addTab(zam, QString::fromUtf8("Zamówienia recept"));

    // The window's patient.
    auto* dol = new QHBoxLayout;
    k.Pacjent = new TQelEdit;
    k.Pacjent->setObjectName("Pacjent");
    k.Pacjent->setReadOnly(true);
    dol->addWidget(Etykieta("Pacjent", k.Pacjent));
    dol->addWidget(k.Pacjent, 1);
    uklad->addLayout(dol);
}

std::chrono::steady_clock::time_point TfrmTelemedycyna::Teraz() const
{
    return zegar_ ? zegar_() : std::chrono::steady_clock::now();
}

void TfrmTelemedycyna::Install()
{
    Kontrolki& k = *k_;
    if (!Installed()) {
        FobjPrzychodni = dynamic_cast<TobjPrzychodni*>(ParamObject());
        if (!FobjPrzychodni)
            throw Error("Brak danych przychodni");
        TdmSystem& system = FobjPrzychodni->SystemDanych();
        FdmPacjenci = &FobjPrzychodni->dmPacjenci();
        TQelProgram* program = TQelProgram::Current();
        const std::int64_t osoba = program ? program->UserKey() : 0;
        FdmTeleSerwer = fabryka_(system);
        FdmTeleClient = FdmTeleSerwer->NowyKlient();
        FdmTeleClient->CzasOczekiwania(kCzasOczekiwania);
        FdmTeleDane = std::make_unique<portal::TdmTeleDane>(system, osoba, program ? program->UserName() : "");
        FdmTeleDane->dmTeleClient = FdmTeleClient.get();
        FdmTeleSerwer->dmTeleClient = FdmTeleClient.get();
        FdmTeleSerwer->dmTeleDane = FdmTeleDane.get();
        k.Serie->SetDataSet(&FdmTeleDane->SerieKomPortalu);
        k.Serie->SetColumns({{"OpisUtworzony", "Data"}, {"OPISPACJENTA", "Pacjent / opiekun"}});
        // The conversation follows the series the user goes to; the agent's
        // own moves while it sends or fetches are left alone.
        FdmTeleDane->SerieKomPortalu.AfterScroll = [this](TQelClientDataSet& s) {
            if (!FOtwieranie && !FWysylka && !FPobieranie && s.State() == TDataSetState::dsBrowse)
                PokazKonwersacje();
        };
        k.Zamowienia->SetDataSet(&FdmTeleDane->Zamowienia);
        k.Zamowienia->SetColumns(
            {{"OpisUtworzony", "Data"}, {"OPISPACJENTA", "Pacjent / opiekun"}, {"UtworzonoRecepte", "Recepta"}});
        FdmTeleDane->PokazZamowienie();
        k.Pozycje->SetDataSet(&FdmTeleDane->PozycjeZamowienia);
        k.Pozycje->SetColumns({{"NazwaIOpis", "Produkt"},
                               {"Ilosc", "Ilość"},
                               {"JM", "J.m."},
                               {"Dawkowanie", "Dawko wanie"},
                               {"Odplatnosc", "Odpłatność"},
                               {"NZ", "Nie zamieniać"},
                               {"Senior", "Senior"},
                               {"Ciaza", "Ciąża"}});
        FdmTeleDane->PozycjeZamowienia.AfterScroll = [this](TQelClientDataSet&) {
            if (Installed())
                UpdateFormState();
        };
        FdmTeleDane->Zamowienia.AfterScroll = [this](TQelClientDataSet& z) {
            if (!FOtwieranie && z.State() == TDataSetState::dsBrowse)
                PokazZamowienie();
        };
        connect(k.Zamowienia, &QAbstractItemView::doubleClicked, this, [this] {
            TQelClientDataSet& z = FdmTeleDane->Zamowienia;
            if (z.Active() && !z.IsEmpty())
                UstawPacjentaTele(z.FieldByName("PACJENT").AsInteger(),
                                  Trim(z.FieldByName("OPISPACJENTA").AsString()));
        });
        connect(k.Serie, &QAbstractItemView::doubleClicked, this, [this] {
            TQelClientDataSet& s = FdmTeleDane->SerieKomPortalu;
            if (s.Active() && !s.IsEmpty())
                UstawPacjentaTele(s.FieldByName("PACJENT").AsInteger(),
                                  Trim(s.FieldByName("OPISPACJENTA").AsString()));
        });
        const std::int64_t biezacy = FdmPacjenci->KluczPacjenta();
        if (biezacy > 0 && FdmPacjenci->Pacjenci.Active() && !FdmPacjenci->Pacjenci.IsEmpty()) {
            UstawPacjentaTele(biezacy, Trim(Trim(FdmPacjenci->Pacjenci.FieldByName("NAZWISKO").AsString()) + " " +
                                            Trim(FdmPacjenci->Pacjenci.FieldByName("IMIE").AsString())));
            k.DlaBiezacego->setChecked(true);
        }
        const TDateTime dzis = Today();
        k.OkresOd->SetDate(dzis - 14);
        k.OkresDo->SetDate(dzis);
    }
    if (ZalogujDoPortalu()) {
        Znacznik z(FPobieranie);
        FdmTeleSerwer->PobierzKomunikaty();
    }
    installed_ = true;
    OtworzWykazy();
    TqelForm::Install();
    timer_->start();
}

void TfrmTelemedycyna::UstawPacjentaTele(std::int64_t pacjent, const std::string& nazwImie)
{
    FPacjent = pacjent > 0 ? pacjent : 0;
    FNazwImie = FPacjent ? nazwImie : std::string();
    k_->Pacjent->setText(QString::fromStdString(FNazwImie));
    if (Installed() && k_->DlaBiezacego->isChecked())
        OtworzWykazy();
    if (Installed())
        UpdateFormState();
}

bool TfrmTelemedycyna::ZalogujDoPortalu()
{
    if (FdmTeleSerwer->ZalogujOsobe(*FdmTeleClient))
        return true;
    InfoMessage(std::string(kBladPolaczenia) + "\n" + FdmTeleClient->OstatniBlad());
    return false;
}

void TfrmTelemedycyna::WylogujZPortalu()
{
    if (!FdmTeleClient->Zalogowany())
        return;
    if (!FdmTeleClient->WylogujFirme() && !FNiszczenie)
        InfoMessage(std::string(kBladPolaczenia) + "\n" + FdmTeleClient->OstatniBlad());
}

bool TfrmTelemedycyna::Polaczono()
{
    if (!FdmTeleClient)
        return false;
    if (FdmTeleClient->Zalogowany())
        return true;
    // A session whose time ran out is ended first.
    if (FdmTeleClient->MinalCzasSesji() && !FdmTeleClient->Sesja.empty())
        FdmTeleClient->WylogujFirme();
    return false;
}

void TfrmTelemedycyna::OtworzWykazy()
{
    if (!FdmTeleDane)
        return;
    Kontrolki& k = *k_;
    {
        Znacznik z(FOtwieranie);
        const std::int64_t pacjent = k.DlaBiezacego->isChecked() ? FPacjent : 0;
        // The newest series comes last: it becomes current.
        FdmTeleDane->SerieKomPortaluOtwarcie("CZAT", k.OkresOd->GetDate(), k.OkresDo->GetDate(), pacjent);
        TQelClientDataSet& s = FdmTeleDane->SerieKomPortalu;
        TBookmark najnowszy{};
        TDateTime utworzony = 0;
        bool jest = false;
        for (s.First(); !s.Eof(); s.Next()) {
            const TDateTime u = s.FieldByName("UTWORZONY").AsDateTime();
            if (!jest || u >= utworzony) {
                najnowszy = s.GetBookmark();
                utworzony = u;
                jest = true;
            }
        }
        if (jest)
            s.GotoBookmark(najnowszy);
    }
    {
        Znacznik z(FOtwieranie);
        FdmTeleDane->ZamowieniaReceptOtwarcie(k.OkresOd->GetDate(), k.OkresDo->GetDate(),
                                              k.DlaBiezacego->isChecked() ? FPacjent : 0);
    }
    FDoOdswiezenia = false;
    PokazKonwersacje();
    PokazZamowienie();
}

void TfrmTelemedycyna::PokazZamowienie()
{
    FdmTeleDane->PokazZamowienie();
    k_->Uwagi->SetText(FdmTeleDane->UwagiZamowienia);
    if (Installed())
        UpdateFormState();
}

void TfrmTelemedycyna::DoRecepty()
{
    const std::string pozycje = FdmTeleDane->PozycjeDoRecepty();
    if (pozycje.empty())
        throw Error("Brak danych do recepty");
    TQelClientDataSet& z = FdmTeleDane->Zamowienia;
    FobjPrzychodni->FieldByName("Recepta_pozycje").SetAsString(pozycje);
    FobjPrzychodni->FieldByName("Recepta_pacjent").SetAsInteger(z.FieldByName("PACJENT").AsInteger());
    const std::string opis = Trim(z.FieldByName("OPISPACJENTA").AsString());
    FdmTeleDane->ZamowienieOdczytane();
    InfoMessage(std::string("Zapamiętano dane do recepty dla : ") + opis + "\n" +
                "Można teraz wygenerować receptę dla pacjenta");
}

void TfrmTelemedycyna::PokazKonwersacje()
{
    if (!FdmTeleDane)
        return;
    TQelClientDataSet& s = FdmTeleDane->SerieKomPortalu;
    QStringList linie;
    if (s.Active() && !s.IsEmpty()) {
        FdmTeleDane->PodlaczKomunikatySerii();
        TQelClientDataSet& m = FdmTeleDane->KomPortalu;
        for (m.First(); !m.Eof(); m.Next()) {
            if (!linie.isEmpty())
                linie << QString();
            const std::string naglowek = m.FieldByName("OpisUtworzony").AsString() + " -> " +
                                         Trim(m.FieldByName("NAZWISKOIMIE").AsString());
            linie << QString::fromStdString(naglowek).toUpper();
            linie << QString::fromStdString(m.FieldByName("INFO").AsString());
        }
    }
    TQelMemo& widok = *k_->Konwersacja;
    widok.setPlainText(linie.join('\n'));
    widok.moveCursor(QTextCursor::End);
    widok.ensureCursorVisible();
}

void TfrmTelemedycyna::Wyslij()
{
    Kontrolki& k = *k_;
    Znacznik z(FWysylka);
    const std::string tekst = k.Tekst->Text();
    const bool sms = k.TylkoSms->isChecked();
    if (sms && Znaki(tekst) > kNajdluzszySms)
        throw Error(kZaDlugiSms);
    if (!FdmTeleSerwer->WyslijKomunikat(FPacjent, FNazwImie, "CZAT", "OSB", "M", tekst, sms))
        throw Error(FdmTeleSerwer->OstatniBlad);
    k.Tekst->SetText("");
    // The message went to today's series: one of another day (or none)
    // current means the lists must show the new one.
    TQelClientDataSet& s = FdmTeleDane->SerieKomPortalu;
    const bool innyDzien = !s.Active() || s.IsEmpty() ||
                           DateOf(s.FieldByName("UTWORZONY").AsDateTime()) != DateOf(FdmTeleDane->Teraz()) ||
                           FdmTeleSerwer->NowaSeriaKomunikatow;
    if (innyDzien)
        OtworzWykazy();
    else
        PokazKonwersacje();
    k.TylkoSms->setChecked(false);
}

void TfrmTelemedycyna::Tik()
{
    if (FNiszczenie || !Installed() || FOtwieranie || FWysylka || FPobieranie)
        return;
    if (Teraz() < nastepnePobranie_ || !Polaczono())
        return;
    bool nowe = false;
    {
        Znacznik z(FPobieranie);
        nowe = FdmTeleSerwer->PobierzKomunikaty();
    }
    // A service out of reach is asked again only after a pause: each try
    // holds the window up to the client's time-out.
    if (FdmTeleClient->BladPolaczenia())
        nastepnePobranie_ = Teraz() + kPrzerwaPoBledzie;
    if (nowe) {
        FDoOdswiezenia = true;
        UpdateFormState();
    }
}

namespace {
bool MaWiersze(TQelClientDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }
} // namespace

void TfrmTelemedycyna::ActionListQelTestForm()
{
    if (!Installed())
        return;
    Kontrolki& k = *k_;
    SetFormState("POLACZONO", Polaczono());
    SetFormState("JESTPACJENT", FPacjent > 0);
    SetFormState("DOWYSLANIA", FPacjent > 0 && !Trim(k.Tekst->Text()).empty());
    TQelClientDataSet& zam = FdmTeleDane->Zamowienia;
    TQelClientDataSet& poz = FdmTeleDane->PozycjeZamowienia;
    SetFormState("PHARMINDEX", MaWiersze(poz) && Trim(poz.FieldByName("TypKodu").AsString()) == "PHI");
    SetFormState("DORECEPTY", FPacjent > 0 && zam.Active() && !zam.IsEmpty() && poz.Active() && !poz.IsEmpty() &&
                                  zam.FieldByName("PACJENT").AsInteger() == FPacjent);
    if (FDoOdswiezenia && !FOtwieranie && !FWysylka && !FPobieranie) {
        FDoOdswiezenia = false;
        TQelClientDataSet& s = FdmTeleDane->SerieKomPortalu;
        const bool jest = s.Active() && !s.IsEmpty();
        const std::int64_t seria = jest ? s.FieldByName("PACJENT").AsInteger() : 0;
        const std::int64_t dzien = jest ? s.FieldByName("DZIEN").AsInteger() : 0;
        OtworzWykazy();
        // The series read before stays current when it is still listed.
        if (jest)
            s.Locate("DZIEN;PACJENT", {Variant(dzien), Variant(seria)});
        PokazKonwersacje();
    }
}

void ZarejestrujTelemedycyne(TfrmTelemedycyna::FabrykaAgenta agent)
{
    if (!FormFactoryRegistered("TfrmTelemedycyna"))
        RegisterFormFactory("TfrmTelemedycyna", [agent] { return new TfrmTelemedycyna(agent); });
}

} // namespace qel
