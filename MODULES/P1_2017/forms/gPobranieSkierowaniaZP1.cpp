#include "gPobranieSkierowaniaZP1.h"

#include "QelActions.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelNiedostepne.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dDataBase.h"
#include "dE_skierowania.h"
#include "fFirmy.h"
#include "fPacjenci.h"
#include "dSystem.h"
#include "oDaneWizyty.h"
#include "oWysylkaZdarzen.h"
#include "sFirmy.h"
#include "sPacjenci.h"
#include "tXML.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>
#include <stdexcept>

namespace qel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

TdmSystem& System()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    return *system;
}

QPushButton* Przycisk(TQelCustomAction* a, const char* nazwa, QWidget* parent)
{
    auto* b = new QPushButton(a->text(), parent);
    b->setObjectName(nazwa);
    QObject::connect(b, &QPushButton::clicked, a, &QAction::trigger);
    QObject::connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
    b->setEnabled(a->isEnabled());
    return b;
}

// The database actions write through the modules' own session.
class TransakcjaModulow : public TransactionRunner {
public:
    explicit TransakcjaModulow(TdmSystem& system) : system_(system) {}
    void Begin() override { throw std::logic_error("TransakcjaModulow: Run only"); }
    void Commit() override { throw std::logic_error("TransakcjaModulow: Run only"); }
    void Rollback() override { throw std::logic_error("TransakcjaModulow: Run only"); }
    void Run(const std::function<void()>& work) override { system_.RunTransaction(work); }
    void Run(const std::function<void()>& work, const std::function<void()>& afterCommit) override
    {
        system_.RunTransaction(work, afterCommit);
    }

private:
    TdmSystem& system_;
};

// One read-only shown value.
struct Pole {
    const char* nazwa;
    const char* etykieta;
};

} // namespace

UslugiPobraniaSkierowania& BiezaceUslugiPobraniaSkierowania()
{
    static UslugiPobraniaSkierowania u;
    return u;
}

TDlgPobranieSkierowaniaZP1::TDlgPobranieSkierowaniaZP1(QWidget* parent) : TdlgDialogs(parent)
{
    setWindowTitle(QStringLiteral("Pobranie skierowania z P1"));
    setObjectName("DlgPobranieSkierowaniaZP1");
    const UslugiPobraniaSkierowania& uslugi = BiezaceUslugiPobraniaSkierowania();
    if (!uslugi.kontekst || !uslugi.wymiana)
        FunkcjaNiedostepna("e-Skierowanie");
    obj_ = std::make_unique<TobjPobranieSkierowaniaZP1>(System(), uslugi.kontekst(), uslugi.wymiana);

    auto linia = [this](const char* nazwa, QWidget* parent, bool tylkoOdczyt = true) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(nazwa);
        e->setReadOnly(tylkoOdczyt);
        return e;
    };
    auto* akcje = ActionList();
    auto akcja = [akcje](const char* nazwa, const char* tytul, const char* stany) {
        auto* a = new TQelAction(QString::fromUtf8(tytul), akcje);
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        return a;
    };
    auto akcjaDB = [akcje](const char* nazwa, const char* tytul, const char* stany) {
        auto* a = new TQelDBAction(QString::fromUtf8(tytul), akcje);
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        return a;
    };

    // --- the header
    auto* naglowek = new QGroupBox(DataArea());
    auto* hl = new QFormLayout(naglowek);
    KluczDostepu = linia("KluczDostepu", naglowek, false);
    KodDostepu = linia("KodDostepu", naglowek, false);
    PIN = linia("PIN", naglowek, false);
    PIN->setEchoMode(QLineEdit::Password);
    Pesel = linia("Pesel", naglowek, false);
    hl->addRow(QStringLiteral("Klucz dostępu"), KluczDostepu);
    hl->addRow(QStringLiteral("Kod dostępu"), KodDostepu);
    auto* pinPesel = new QHBoxLayout;
    pinPesel->addWidget(PIN);
    pinPesel->addWidget(new QLabel(QStringLiteral("i Pesel"), naglowek));
    pinPesel->addWidget(Pesel);
    hl->addRow(QStringLiteral("lub PIN"), pinPesel);
    for (QLineEdit* e : {KluczDostepu, KodDostepu, PIN, Pesel})
        connect(e, &QLineEdit::textChanged, this, [this] { Odswiez(); });

    actPobierzSkierowanie = akcja("actPobierzSkierowanie", "Pobierz skierowanie z P1", "[FORM]\n!ODCZYTANO\nSAKODY");
    actPokazSkierowanie = akcja("actPokazSkierowanie", "Pokaż skierowanie", "[FORM]\nODCZYTANO");
    actWyczysc = akcja("actWyczysc", "Wyczyść", "[FORM]\nODCZYTANO\n!WYSLANOODMOWE\n!WYSLANOPRZYJECIE");
    actDrukuj = akcja("actDrukuj", "Drukuj", "[FORM]\nSADANEPACJENTA\nODCZYTANO");
    actPrzyjecie = akcjaDB("actPrzyjecie", "Przyjęcie do realizacji", "[FORM]\nODCZYTANO\n!WYSLANOODMOWE");
    actOdmowa = akcjaDB("actOdmowa", "Odmowa przyjęcia", "[FORM]\nODCZYTANO\n!WYSLANOPRZYJECIE");
    acnOK->setText(QStringLiteral("Bez decyzji"));
    acnOK->SetActionStates("[FORM]\nODCZYTANO");
    acnCancel->SetActionStates("[FORM]\n!ODCZYTANO");
    btnOK->setText(QStringLiteral("Bez decyzji"));

    auto* przyciski = new QHBoxLayout;
    przyciski->addWidget(Przycisk(actPobierzSkierowanie, "btnPobierzSkierowanie", naglowek));
    przyciski->addWidget(Przycisk(actPokazSkierowanie, "btnPokazSkierowanie", naglowek));
    Przegladarka = new QCheckBox(QStringLiteral("W przeglądarce"), naglowek);
    Przegladarka->setObjectName("Przegladarka");
    Przegladarka->setChecked(true);
    przyciski->addWidget(Przegladarka);
    przyciski->addWidget(Przycisk(actWyczysc, "btnWyczysc", naglowek));
    przyciski->addWidget(Przycisk(actDrukuj, "btnDrukuj", naglowek));
    hl->addRow(przyciski);
    Komentarz = new QPlainTextEdit(naglowek);
    Komentarz->setObjectName("Komentarz");
    Komentarz->setMaximumHeight(60);
    hl->addRow(QStringLiteral("Komentarz"), Komentarz);
    auto* decyzje = new QHBoxLayout;
    decyzje->addWidget(Przycisk(actPrzyjecie, "btnPrzyjecie", naglowek));
    lDlaJednostki = new QLabel(QStringLiteral("do"), naglowek);
    lDlaJednostki->setObjectName("lDlaJednostki");
    decyzje->addWidget(lDlaJednostki);
    DlaJednostki = new QComboBox(naglowek);
    DlaJednostki->setObjectName("DlaJednostki");
    decyzje->addWidget(DlaJednostki, 1);
    Refundacja = new QCheckBox(QStringLiteral("Jako refundowane"), naglowek);
    Refundacja->setObjectName("Refundacja");
    decyzje->addWidget(Refundacja);
    decyzje->addWidget(Przycisk(actOdmowa, "btnOdmowa", naglowek));
    hl->addRow(decyzje);
    DataLayout()->addWidget(naglowek);

    // --- the pages
    Strony = new QTabWidget(DataArea());
    Strony->setObjectName("Strony");
    auto strona = [this](const char* nazwa, const char* tytul, const std::vector<Pole>& pola, QWidget*& w) {
        w = new QWidget(Strony);
        w->setObjectName(nazwa);
        auto* l = new QFormLayout(w);
        for (const Pole& p : pola) {
            QWidget* pole = nullptr;
            if (std::string(p.nazwa) == "SOpis" || std::string(p.nazwa) == "WczesniejszeKomentarze") {
                auto* m = new QPlainTextEdit(w);
                m->setReadOnly(true);
                pole = m;
            } else {
                auto* e = new QLineEdit(w);
                e->setReadOnly(true);
                pole = e;
            }
            pole->setObjectName(p.nazwa);
            pola_[p.nazwa] = pole;
            l->addRow(QString::fromUtf8(p.etykieta), pole);
        }
        Strony->addTab(w, QString::fromUtf8(tytul));
        return l;
    };
    QFormLayout* lp = strona("NPacjent", "Dane pacjenta",
                             {{"PNazwisko", "Nazwisko"}, {"PImie1", "Imię"}, {"PImie2", "Drugie imię"},
                              {"PTypIdent", "Identyfikator"}, {"PIdent", "Numer"}, {"PPLec", "Płeć"},
                              {"PDataUrodzenia", "Data urodzenia"}, {"PKraj", "Kraj"}, {"PPanstwo", "Kod kraju"},
                              {"PKodPoczt", "Kod pocztowy"}, {"PTeryt", "TERYT"}, {"PMiejscowosc", "Miejscowość"},
                              {"PUlica", "Ulica"}, {"PDom", "Dom"}, {"PLokal", "Lokal"}, {"PNFZ", "Oddział NFZ"},
                              {"ONazwisko", "Opiekun: nazwisko"}, {"OImie1", "Imię"}, {"OImie2", "Drugie imię"},
                              {"OTypIdent", "Identyfikator"}, {"OIdent", "Numer"}, {"OPanstwo", "Kod kraju"},
                              {"SPNazwImie", "W systemie: pacjent"}, {"SPAdres", "Adres"},
                              {"SONazwImie", "W systemie: opiekun"}, {"SOAdres", "Adres"}},
                             NPacjent);
    QFormLayout* lk = strona("NKierujacy", "Dane kierującego",
                             {{"FPodmiot", "Podmiot"}, {"FNazwa", "Nazwa"}, {"FRegon", "REGON"},
                              {"FTelefon", "Telefon"}, {"FNFZ", "Oddział NFZ"}, {"FNFZIdent", "Kod NFZ"},
                              {"FKraj", "Kraj"}, {"FKodPoczt", "Kod pocztowy"}, {"FTeryt", "TERYT"},
                              {"FMiejscowosc", "Miejscowość"}, {"FUlica", "Ulica"}, {"FDom", "Dom"},
                              {"FLokal", "Lokal"}, {"ZNazwa", "Jednostka"}, {"ZKod_I", "Kod I"}, {"ZKod_V", "Kod V"},
                              {"ZKod_VII", "Kod VII"}, {"ZKod_VIII", "Kod VIII"}, {"ZTelefon", "Telefon"},
                              {"RolaBiznesowa", "Rola"}, {"LTytul", "Tytuł"}, {"LNazwisko", "Nazwisko"},
                              {"LImiona", "Imiona"}, {"LNrPrawa", "NPWZ"}, {"LKodSpec", "Specjalność"},
                              {"LNazwaSpec", "Nazwa specjalności"}, {"SLekarz", "W systemie: lekarz"},
                              {"SFirma", "W systemie: firma"}, {"sZaklad", "Jednostka własna"}},
                             NKierujacy);
    strona("NSkierowanie", "Dane Skierowania",
           {{"SData", "Data"}, {"STytul", "Tytuł"}, {"SRodzaj", "Rodzaj"}, {"SGdzie", "Kod VIII"},
            {"SGdzieNazwa", "Gdzie"}, {"SRozpoznania", "Rozpoznania"}, {"SOpisyRozpoznan", "Opisy rozpoznań"},
            {"SProc", "Procedura"}, {"SOpisProc", "Opis procedury"}, {"SOpis", "Opis"},
            {"WczesniejszeKomentarze", "Wcześniejsze komentarze"}},
           NSkierowanie);
    DataLayout()->addWidget(Strony, 1);

    // --- the register actions
    actPacSzukaj = akcja("actPacSzukaj", "Wyszukaj pacjenta", "[FORM]\nODCZYTANO\n!JESTPACJENT");
    actPacZWizyty = akcja("actPacZWizyty", "To jest bieżący pacjent", "[FORM]\nODCZYTANO\n!JESTPACJENT\nJESTBIEZACYPACJENT");
    actPacNowy = akcjaDB("actPacNowy", "Utwórz dane pacjenta", "[FORM]\nODCZYTANO\n!JESTPACJENT");
    actPacPokaz = akcja("actPacPokaz", "Pokaż dane pacjenta", "[FORM]\nODCZYTANO\nJESTPACJENT");
    actPacWyczysc = akcja("actPacWyczysc", "", "[FORM]\nODCZYTANO\nJESTPACJENT\n!ZGODNOSCDANYCHPACJENTA");
    actOpSzukaj = akcja("actOpSzukaj", "Wyszukaj opiekuna",
                        "[FORM]\nODCZYTANO\nJESTPACJENT\n!JESTOPIEKUN\nSADANEOPIEKUNA\n!JESTUBEZPIECZYCIEL");
    actOpUtworz = akcjaDB("actOpUtworz", "Utwórz dane opiekuna",
                          "[FORM]\nODCZYTANO\nJESTPACJENT\n!JESTOPIEKUN\nSADANEOPIEKUNA\n!JESTUBEZPIECZYCIEL");
    actOpPodlacz = akcjaDB("actOpPodlacz", "Przypisz opiekuna do pacjenta",
                           "[FORM]\nODCZYTANO\nJESTPACJENT\nJESTOPIEKUN\n!JESTUBEZPIECZYCIEL");
    actLekSzukaj = akcja("actLekSzukaj", "Wyszukaj lekarza", "[FORM]\nODCZYTANO\n!JESTLEKARZ");
    actLekUtworz = akcjaDB("actLekUtworz", "Utwórz dane lekarza", "[FORM]\nODCZYTANO\n!JESTLEKARZ");
    actLekPokaz = akcja("actLekPokaz", "Pokaż dane lekarza", "[FORM]\nODCZYTANO\nJESTLEKARZ");
    actFrmSzukaj = akcja("actFrmSzukaj", "Wyszukaj firmę", "[FORM]\nODCZYTANO\n!JESTFIRMA");
    actFrmUtworz = akcjaDB("actFrmUtworz", "Utwórz dane firmy", "[FORM]\nODCZYTANO\n!JESTFIRMA");
    actFrmPokaz = akcja("actFrmPokaz", "Pokaż dane firmy", "[FORM]\nODCZYTANO\nJESTFIRMA");
    auto rzad = [](QFormLayout* l, std::initializer_list<QPushButton*> b) {
        auto* h = new QHBoxLayout;
        for (QPushButton* p : b)
            h->addWidget(p);
        l->addRow(h);
    };
    rzad(lp, {Przycisk(actPacSzukaj, "btnPacSzukaj", NPacjent), Przycisk(actPacZWizyty, "btnPacZWizyty", NPacjent),
              Przycisk(actPacNowy, "btnPacNowy", NPacjent), Przycisk(actPacPokaz, "btnPacPokaz", NPacjent),
              Przycisk(actPacWyczysc, "btnPacWyczysc", NPacjent)});
    rzad(lp, {Przycisk(actOpSzukaj, "btnOpSzukaj", NPacjent), Przycisk(actOpUtworz, "btnOpUtworz", NPacjent),
              Przycisk(actOpPodlacz, "btnOpPodlacz", NPacjent)});
    rzad(lk, {Przycisk(actLekSzukaj, "btnLekSzukaj", NKierujacy), Przycisk(actLekUtworz, "btnLekUtworz", NKierujacy),
              Przycisk(actLekPokaz, "btnLekPokaz", NKierujacy)});
    rzad(lk, {Przycisk(actFrmSzukaj, "btnFrmSzukaj", NKierujacy), Przycisk(actFrmUtworz, "btnFrmUtworz", NKierujacy),
              Przycisk(actFrmPokaz, "btnFrmPokaz", NKierujacy)});

    // --- handlers
    actPobierzSkierowanie->OnExecute = [this](TQelAction&) {
        // The PIN leaves the box for the call only.
        std::string pin = PIN->text().toStdString();
        PIN->clear();
        obj_->Pobierz(KluczDostepu->text().toStdString(), KodDostepu->text().toStdString(), std::move(pin),
                      Pesel->text().toStdString());
        Odswiez();
    };
    actPokazSkierowanie->OnExecute = [this](TQelAction&) {
        const std::string xsl = p1::TransformataP1(*dmDataBase());
        if (!Przegladarka->isChecked()) {
            PokazXMLZArkuszemStylu(obj_->Dokument(), xsl);
            return;
        }
        // The page is made in memory and kept under a name of our own in the
        // private working folder; the document's own references name nothing.
        const std::string html = PrzeksztalcXML(obj_->Dokument(), xsl);
        UsunPlikiPodgladu();
        TQelProgram* program = TQelProgram::Current();
        const std::string folder = program ? program->TempDirectory() : std::filesystem::temp_directory_path().string() + "/";
        FPlik = (program ? program->TempFileName() : folder + "skierowanie") + ".html";
        WritePrivateFileBytes(FPlik, html);
        OtworzStroneWPrzegladarce()(QUrl::fromLocalFile(Q(FPlik)).toString().toStdString());
    };
    actWyczysc->OnExecute = [this](TQelAction&) {
        KodDostepu->clear();
        KluczDostepu->clear();
        PIN->clear();
        obj_->Wyczysc();
        Odswiez();
    };
    actDrukuj->OnExecute = [this](TQelAction&) {
        if (!FobjDaneWizyty)
            throw Error(kBladSystemu);
        obj_->DaneDoWydruku(FobjDaneWizyty->dmZlecenia());
        FormOptions o;
        const std::string nazwa = FobjDaneWizyty->FieldByName("NazwaDozodoru").GetAsString();
        o.args = {Arg(std::string("SP1")), Arg(0), Arg(nazwa), Arg(static_cast<int>(obj_->KluczZlecenia()))};
        o.unitKey = static_cast<int>(FobjDaneWizyty->FieldByName("dozodor").GetAsInteger());
        o.unitName = nazwa;
        o.masterForm = this;
        o.releaseAfterClose = true;
        o.modal = false;
        // Over the modal dialog the printout is a window of its own.
        o.floating = true;
        o.paramObject = FobjDaneWizyty;
        FormRef<TqelForm> wydruk;
        ExecuteFormByName("TprnP1", wydruk, o, "Dane P1");
    };
    auto decyzja = [this](TQelDBAction* a, bool przyjecie) {
        a->BeforeTransaction = [this, przyjecie](TQelDBAction&) {
            const std::string jednostka = przyjecie ? DlaJednostki->currentData().toString().toStdString() : "";
            if (!obj_->PrzedDecyzja(przyjecie, jednostka, Refundacja->isChecked(), LinieKomentarza()))
                throw SilentAbort();
        };
        a->InsideTransaction = [this](TQelDBAction&) { obj_->ZarejestrujDecyzje(); };
        a->AfterCommit = [this](TQelDBAction&) {
            obj_->PoDecyzji();
            accept();
        };
        a->AfterRollback = [this](TQelDBAction&) { Odswiez(); };
    };
    decyzja(actPrzyjecie, true);
    decyzja(actOdmowa, false);

    // A look-up opened modally; a cancel ends the action silently.
    auto wybor = [this](auto& look, Args args, const std::function<void(std::int64_t)>& wybrano) {
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        o.args = std::move(args);
        if (ExecuteForm(look, o) && SeekResultKey() > 0)
            wybrano(SeekResultKey());
        Odswiez();
    };
    const int zaklad = TQelProgram::Current() ? static_cast<int>(TQelProgram::Current()->OrgUnitKey()) : 0;
    actPacSzukaj->OnExecute = [this, wybor, zaklad](TQelAction&) {
        FormRef<TskPacjenci> look;
        wybor(look, {Arg(std::string()), Arg(std::string()), Arg(false), Arg(obj_->SzukanyPacjent()), Arg(zaklad)},
              [this](std::int64_t k) { obj_->WybierzPacjenta(k); });
    };
    actOpSzukaj->OnExecute = [this, wybor, zaklad](TQelAction&) {
        FormRef<TskPacjenci> look;
        wybor(look, {Arg(std::string()), Arg(std::string()), Arg(false), Arg(obj_->SzukanyOpiekun()), Arg(zaklad)},
              [this](std::int64_t k) { obj_->WybierzOpiekuna(k); });
    };
    actLekSzukaj->OnExecute = [this, wybor](TQelAction&) {
        FormRef<TskOsoby> look;
        wybor(look, {Arg(false), Arg(true), Arg(std::string("L"))}, [this](std::int64_t k) { obj_->WybierzLekarza(k); });
    };
    actFrmSzukaj->OnExecute = [this, wybor](TQelAction&) {
        FormRef<TskFirmy> look;
        wybor(look, {}, [this](std::int64_t k) { obj_->WybierzFirme(k); });
    };
    actPacZWizyty->OnExecute = [this](TQelAction&) {
        obj_->WybierzPacjentaZWizyty();
        Odswiez();
    };
    actPacWyczysc->OnExecute = [this](TQelAction&) {
        obj_->WyczyscPacjenta();
        Odswiez();
    };
    actPacPokaz->OnExecute = [this](TQelAction&) {
        std::int64_t zapisany = 0;
        PokazPacjentaModalnie(this, obj_->FPacjent, zapisany);
        obj_->PoPokazaniuPacjenta();
        Odswiez();
    };
    auto opcje = [this](std::int64_t klucz) {
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        o.releaseAfterClose = true;
        o.args = {Arg(static_cast<int>(klucz))};
        return o;
    };
    // The persons' register form belongs to the program: opened by name.
    actLekPokaz->OnExecute = [this, opcje](TQelAction&) {
        FormRef<TqelForm> f;
        ExecuteFormByName("TfrmOsoby", f, opcje(obj_->FLekarz), "Pokaż dane lekarza");
        obj_->PokazLekarza();
        Odswiez();
    };
    actFrmPokaz->OnExecute = [this, opcje](TQelAction&) {
        FormRef<TfrmFirmy> f;
        ExecuteForm(f, opcje(obj_->FFirma));
        obj_->PokazFirmeIJednostke();
        Odswiez();
    };
    auto bazodanowa = [this](TQelDBAction* a, void (TobjPobranieSkierowaniaZP1::*przed)(),
                             void (TobjPobranieSkierowaniaZP1::*wewnatrz)(),
                             void (TobjPobranieSkierowaniaZP1::*po)()) {
        a->BeforeTransaction = [this, przed](TQelDBAction&) { ((*obj_).*przed)(); };
        a->InsideTransaction = [this, wewnatrz](TQelDBAction&) { ((*obj_).*wewnatrz)(); };
        a->AfterCommit = [this, po](TQelDBAction&) {
            ((*obj_).*po)();
            Odswiez();
        };
        a->AfterRollback = [this](TQelDBAction&) {
            obj_->Dopasuj();
            Odswiez();
        };
    };
    using O = TobjPobranieSkierowaniaZP1;
    bazodanowa(actPacNowy, &O::PacNowyPrzed, &O::PacNowyWewnatrz, &O::PacNowyPo);
    bazodanowa(actOpUtworz, &O::OpUtworzPrzed, &O::OpUtworzWewnatrz, &O::OpUtworzPo);
    bazodanowa(actOpPodlacz, &O::OpPodlaczPrzed, &O::OpPodlaczWewnatrz, &O::OpPodlaczPo);
    bazodanowa(actLekUtworz, &O::LekUtworzPrzed, &O::LekUtworzWewnatrz, &O::LekUtworzPo);
    bazodanowa(actFrmUtworz, &O::FrmUtworzPrzed, &O::FrmUtworzWewnatrz, &O::FrmUtworzPo);

    ActionList()->SetTransactionRunner(std::make_shared<TransakcjaModulow>(System()));
    ActionList()->OnQelTestForm = [this](TQelActionList&) { ActionListQelTestForm(); };
    // Its frame fits a 1366x768 screen with the title bar.
    resize(820, 700);
}

TDlgPobranieSkierowaniaZP1::~TDlgPobranieSkierowaniaZP1() { UsunPlikiPodgladu(); }

void TDlgPobranieSkierowaniaZP1::UsunPlikiPodgladu()
{
    if (!FPlik.empty()) {
        std::error_code ec;
        std::filesystem::remove(FPlik, ec);
        FPlik.clear();
    }
}

std::vector<std::string> TDlgPobranieSkierowaniaZP1::LinieKomentarza() const
{
    return SplitString(Komentarz->toPlainText().toStdString(), "\n");
}

std::string TDlgPobranieSkierowaniaZP1::Pokazane(const std::string& nazwa) const
{
    const auto it = pola_.find(nazwa);
    if (it == pola_.end())
        return {};
    if (auto* e = qobject_cast<QLineEdit*>(it->second))
        return e->text().toStdString();
    if (auto* m = qobject_cast<QPlainTextEdit*>(it->second))
        return m->toPlainText().toStdString();
    return {};
}

void TDlgPobranieSkierowaniaZP1::Install()
{
    if (!Installed()) {
        FobjDaneWizyty = dynamic_cast<TobjDaneWizyty*>(ParamObject);
        obj_->objDaneWizyty = FobjDaneWizyty;
        if (FobjDaneWizyty) {
            Pesel->setText(Q(obj_->PeselBiezacegoPacjenta()));
            for (const JednostkaRealizujaca& j : obj_->JednostkiRealizujace())
                DlaJednostki->addItem(Q(j.nazwa), Q(j.wartosc));
            DlaJednostki->setCurrentIndex(DlaJednostki->findData(Q(obj_->JednostkaWstepna())));
        } else {
            DlaJednostki->setVisible(false);
            lDlaJednostki->setVisible(false);
        }
        // The registration desk's patient-clearing handler.
        if (auto* master = qobject_cast<TqelForm*>(MasterForm.data()); master && master->OnNotModalCancel)
            obj_->OnNotModalCancel = [master] { master->OnNotModalCancel(*master); };
        Strony->setCurrentWidget(NPacjent);
    }
    TdlgDialogs::Install();
    Odswiez();
}

void TDlgPobranieSkierowaniaZP1::ActionListQelTestForm()
{
    for (const auto& [stan, wartosc] : obj_->StanyFormy())
        SetFormState(stan, wartosc);
    SetFormState("SAKODY", !Trim(KodDostepu->text().toStdString()).empty() ||
                               !Trim(KluczDostepu->text().toStdString()).empty() ||
                               (!Trim(Pesel->text().toStdString()).empty() && !Trim(PIN->text().toStdString()).empty()));
}

void TDlgPobranieSkierowaniaZP1::Odswiez()
{
    for (const auto& [nazwa, pole] : pola_) {
        const QString t = Q(obj_->Pokazane(nazwa));
        if (auto* e = qobject_cast<QLineEdit*>(pole))
            e->setText(t);
        else if (auto* m = qobject_cast<QPlainTextEdit*>(pole))
            m->setPlainText(t);
    }
    Komentarz->setReadOnly(!obj_->Odczytano());
    ActionList()->UpdateFormState(true, false);
}

} // namespace qel
