#include "fUzytkownicy.h"

#include "AdministratorForms.h"
#include "QelActions.h"
#include "QelClientDataSet.h"
#include "QelControls.h"
#include "QelErrors.h"
#include "QelLogin.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelPasswordHash.h"
#include "QelText.h"
#include "QelUserData.h"
#include "QelUserInteraction.h"
#include "dOsoby.h"
#include "dUzytkownicy.h"
#include "dZmienneSystemu.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace qel {

namespace {

// A typed password is cleared when the step ends, whatever way it ends.
struct WymazHaslo {
    std::string& haslo;
    ~WymazHaslo() { WipeString(haslo); }
};

} // namespace

TfrmUzytkownicy::TfrmUzytkownicy(QWidget* parent) : TfrmOsobyTemplate(parent)
{
    setObjectName("frmUzytkownicy");
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "ADMINISTRACYJNE");
    p.WriteAsString("USERRIGHTS", "PRAWO", "UZYTKOWNICY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    actNowy->SetActionStates("[FORM]\n!EDIT\n!SEEKING\n[USER]\nNEW");

    login_ = new QLineEdit(this);
    login_->setObjectName("edNazwaUzytkownika");
    login_->setReadOnly(true);
    StronaDanych()->insertRow(0, QStringLiteral("Użytkownik"), login_);
    // The person's data the administrator keeps besides the template's.
    auto lista = [this](QWidget* rodzic, const char* pole, const char* slownik) {
        auto* c = new TQelDBComboBox(rodzic);
        c->setObjectName(QString("cb") + pole);
        c->SetDictionary(slownik);
        listy_.emplace_back(c, pole);
        return c;
    };
    QFormLayout* dane = StronaDanych();
    QWidget* rodzic = dane->parentWidget();
    dane->addRow(QStringLiteral("Obcy pracownik"), lista(rodzic, "OBCA", "TakNie"));
    dane->addRow(QStringLiteral("Aktywny(-a)"), lista(rodzic, "AKTYWNA", "TakNie"));
    Pole(dane, "SYMBOL", QStringLiteral("Nr Pr.Wyk.Zaw."));
    dane->addRow(QStringLiteral("Typ personelu"), lista(rodzic, "TYP_PERSONELU", "TypyPersonelu"));
    auto* specjalnosci = new QHBoxLayout;
    for (const char* pole : {"SPECJALNOSC", "SPEC1", "SPEC2"})
        specjalnosci->addWidget(lista(rodzic, pole, "SpecjalnosciLekarskie"), 1);
    dane->addRow(QStringLiteral("Specjalności"), specjalnosci);
    TQelDBComboBox* stara = lista(rodzic, "GRUPASPEC", "WykazSpecjalnosci");
    stara->setToolTip(QStringLiteral("To jest stara wersja, proszę nie używać"));
    dane->addRow(QStringLiteral("Grupa specjalności"), stara);
    dane->addRow(QStringLiteral("W internecie"), lista(rodzic, "REJ_INTERNET", "TakNie"));
    // The service phone stands beside the template's phone under one label.
    if (TQelDBEdit* telefon = Edytor("ADRTELEFON")) {
        int wiersz = -1;
        QFormLayout::ItemRole rola;
        dane->getWidgetPosition(telefon, &wiersz, &rola);
        TQelDBEdit* sluzbowy = Pole(dane, "SLBTELEFON", QString());
        int nowy = -1;
        dane->getWidgetPosition(sluzbowy, &nowy, &rola);
        if (wiersz >= 0 && nowy > wiersz) {
            QFormLayout::TakeRowResult dodany = dane->takeRow(nowy);
            if (dodany.labelItem) {
                delete dodany.labelItem->widget();
                delete dodany.labelItem;
            }
            delete dodany.fieldItem;
            QFormLayout::TakeRowResult wierszTelefonu = dane->takeRow(wiersz);
            QWidget* etykieta = wierszTelefonu.labelItem ? wierszTelefonu.labelItem->widget() : nullptr;
            delete wierszTelefonu.labelItem;
            delete wierszTelefonu.fieldItem;
            if (auto* tekst = qobject_cast<QLabel*>(etykieta))
                tekst->setText(QStringLiteral("Telefon/służbowy"));
            auto* telefony = new QHBoxLayout;
            telefony->addWidget(telefon, 1);
            telefony->addWidget(sluzbowy, 1);
            if (etykieta)
                dane->insertRow(wiersz, etykieta, telefony);
            else
                dane->insertRow(wiersz, QStringLiteral("Telefon/służbowy"), telefony);
        }
    }
    for (const auto& [c, pole] : listy_)
        actCanEdit->LinkControl(c);

    auto akcja = [this](const char* name, const QString& caption, const char* states, std::function<void()> run) {
        return AkcjaOkna(*this, name, caption, states, std::move(run));
    };
    actUsrUtworz = akcja("actUsrUtworz", QStringLiteral("Utwórz"), "[FORM]\n!EDIT\nISDATA\n!USER\n[USER]\nSYSDBA",
                         [this] { Utworz(); });
    actUsrUsun = akcja("actUsrUsun", QStringLiteral("Usuń użytkownika"), "[FORM]\n!EDIT\nISDATA\nUSER\n!SYSDBA\n[USER]\nSYSDBA",
                       [this] { Usun(); });
    actUsrHaslo = akcja("actUsrHaslo", QStringLiteral("Zmiana hasła"), "[FORM]\n!EDIT\nISDATA\nUSER\n[USER]\nSYSDBA",
                        [this] { ZmianaHasla(); });
    actUsrPrawa = akcja("actUsrPrawa", QStringLiteral("Uprawnienia"),
                        "[FORM]\n!EDIT\nISDATA\nUSER\n!SYSDBA\n[USER]\nUPRAWNIENIA", [this] { Prawa(); });
    actEWUS = akcja("actEWUS", QStringLiteral("e-WUŚ, ..."), "[FORM]\n!EDIT\nISDATA\nUSER\n[USER]\nUPRAWNIENIA",
                    [] {});
    actUsunEWUS = akcja("actUsunEWUS", QStringLiteral("Usuń e-WUŚ, ..."),
                        "[FORM]\n!EDIT\nISDATA\nUSER\n[USER]\nUPRAWNIENIA", [] {});
    actOdblokowanie = akcja("actOdblokowanie", QStringLiteral("Odblokowanie"),
                            "[FORM]\n!EDIT\nISDATA\nUSER\n[USER]\nSYSDBA", [this] { Odblokuj(); });
    for (auto [a, name] : {std::pair{actUsrUtworz, "btnUsrUtworz"}, std::pair{actUsrUsun, "btnUsrUsun"},
                           std::pair{actUsrHaslo, "btnUsrHaslo"}, std::pair{actUsrPrawa, "btnUsrPrawa"}})
        Polecenie(a, name);
    menuEwus_ = new QMenu(this);
    menuUsunEwus_ = new QMenu(this);
    Polecenie(actEWUS, "btnEWUS")->setMenu(menuEwus_);
    Polecenie(actUsunEWUS, "btnUsunEWUS")->setMenu(menuUsunEwus_);
    Polecenie(actOdblokowanie, "btnOdblokowanie");
    DodajUstawienia();
}

void TfrmUzytkownicy::DodajUstawienia()
{
    QFormLayout* strona = NowaStrona(QStringLiteral("Ustawienia użytkownika"));
    QWidget* rodzic = strona->parentWidget();
    auto tekst = [&](const char* sekcja, const char* klucz, const QString& opis, int dlugosc, bool widoczne) {
        auto* e = new QLineEdit(rodzic);
        e->setMaxLength(dlugosc);
        if (widoczne)
            strona->addRow(opis, e);
        else
            e->hide();
        e->setToolTip(opis);
        connect(e, &QLineEdit::textEdited, this, [this] { ZmienionoUstawienie(); });
        ustawienia_.push_back({sekcja, klucz, nullptr, e});
    };
    auto znacznik = [&](const char* sekcja, const char* klucz, const QString& opis, bool widoczne) {
        auto* c = new QCheckBox(opis, rodzic);
        if (widoczne)
            strona->addRow(c);
        else
            c->hide();
        connect(c, &QCheckBox::toggled, this, [this] { ZmienionoUstawienie(); });
        ustawienia_.push_back({sekcja, klucz, c, nullptr});
    };
    tekst("EWUS", "IdntLek", QStringLiteral("Dodatkowy identyfikator do logowania do e-WUŚ (dozodory lekarskie)"), 30, true);
    znacznik("EWUS", "Ogolny", QStringLiteral("Korzysta z ogólnego loginu do e-WUŚ"), true);
    znacznik("KOLCE", "Ogolny", QStringLiteral("Korzysta z ogólnego loginu do AP-KOLCE"), false);
    znacznik("DILO", "Ogolny", QStringLiteral("Korzysta z ogólnego loginu do DILO"), false);
    znacznik("Ogolne", "Tylko1Program", QStringLiteral("Blokada jednoczesnego uruchamiania więcej niż jednego programu"),
             true);
    znacznik("Ogolne", "ProgramTylkoRaz", QStringLiteral("Blokada jednoczesnego uruchamiania tego samego programu"), true);
    znacznik("Ogolne", "TylkoWlasniPacjenci", QStringLiteral("W gabinecie tylko własni pacjenci z rejestracji"), true);
    znacznik("Ogolne", "PotwierdzenieAnulowania", QStringLiteral("Potwierdzenie anulowania (dozodor, oddział)"), true);
    znacznik("Ogolne", "BlokadaNadmiarowychPrzyjec", QStringLiteral("Blokada nadmiarowych przyjęć w grafiku"), true);
    tekst("PodpisElektroniczny", "SerwerZnakowaniaCzasem",
          QStringLiteral("Adres serwera znakowania czasem dla podpisu elektronicznego"), 100, false);
    actCanEdit->LinkControl(rodzic);

    // The rights in the housing online service.
    QFormLayout* czynsze = NowaStrona(QStringLiteral("Uprawnienia serwisu czynszowego"));
    strona = czynsze;
    rodzic = czynsze->parentWidget();
    znacznik("CZYNSZE", "SERWIS_WWW", QStringLiteral("Uprawnienia do serwisu czynszowego"), true);
    znacznik("CZYNSZE", "ZARZAD_WWW", QStringLiteral("Pełne uprawnienia do serwisu (dla zarzadu)"), true);
    auto* lista = new QListWidget(rodzic);
    lista->setObjectName("lstOsiedla");
    czynsze->addRow(new QLabel(
        QStringLiteral("Uprawnienia do osiedli (brak zaznaczenia oznacza uprawnienia do wszystkich)"), rodzic));
    czynsze->addRow(lista);
    connect(lista, &QListWidget::itemChanged, this, [this] { ZmienionoUstawienie(); });
    ustawienia_.push_back({"CZYNSZE", "OSIEDLA", nullptr, nullptr, lista});
    actCanEdit->LinkControl(rodzic);
}

void TfrmUzytkownicy::WczytajUstawienia()
{
    const std::string stan = std::to_string(Klucz()) + "|" + Wartosc("PRAWA");
    if (stan == wczytane_)
        return;
    wczytane_ = stan;
    TQelParamList prawa(Wartosc("PRAWA"));
    wczytywanie_ = true;
    for (const Ustawienie& u : ustawienia_) {
        if (u.pole) {
            u.pole->setChecked(prawa.ReadAsBoolean(u.sekcja, u.klucz, false));
        } else if (u.tekst) {
            u.tekst->setText(Q(prawa.ReadAsString(u.sekcja, u.klucz)));
        } else {
            const std::vector<std::string> wybrane = SplitString(prawa.ReadAsString(u.sekcja, u.klucz), ",");
            for (int i = 0; i < u.lista->count(); ++i) {
                QListWidgetItem* item = u.lista->item(i);
                const std::string klucz = item->data(Qt::UserRole).toString().toStdString();
                bool jest = false;
                for (const std::string& w : wybrane)
                    jest = jest || Trim(w) == klucz;
                item->setCheckState(jest ? Qt::Checked : Qt::Unchecked);
            }
        }
    }
    wczytywanie_ = false;
}

void TfrmUzytkownicy::ZmienionoUstawienie()
{
    TQelClientDataSet* ds = GlownyZbior();
    if (wczytywanie_ || !ds || !ds->Active() || ds->IsEmpty())
        return;
    TQelParamList prawa(Wartosc("PRAWA"));
    for (const Ustawienie& u : ustawienia_) {
        if (u.pole) {
            if (u.pole->isChecked())
                prawa.WriteAsBoolean(u.sekcja, u.klucz, true);
            else if (prawa.IsKey(u.sekcja, u.klucz))
                prawa.WriteAsBoolean(u.sekcja, u.klucz, false);
        } else if (u.tekst) {
            if (const std::string t = Trim(u.tekst->text().toStdString()); !t.empty() || prawa.IsKey(u.sekcja, u.klucz))
                prawa.WriteAsString(u.sekcja, u.klucz, t);
        } else {
            std::string klucze;
            for (int i = 0; i < u.lista->count(); ++i)
                if (u.lista->item(i)->checkState() == Qt::Checked)
                    klucze += (klucze.empty() ? "" : ",") + u.lista->item(i)->data(Qt::UserRole).toString().toStdString();
            if (!klucze.empty() || prawa.IsKey(u.sekcja, u.klucz))
                prawa.WriteAsString(u.sekcja, u.klucz, klucze.substr(0, 250));
        }
    }
    if (ds->State() != TDataSetState::dsEdit && ds->State() != TDataSetState::dsInsert)
        ds->Edit();
    ds->FieldByName("PRAWA").SetAsString(prawa.GetParamText());
    wczytane_ = std::to_string(Klucz()) + "|" + Wartosc("PRAWA");
    UpdateFormState();
}

TfrmUzytkownicy::~TfrmUzytkownicy() = default;

void TfrmUzytkownicy::Install()
{
    if (!Installed()) {
        std::vector<std::pair<int, std::string>> instalacje{{0, "Instalacja ogólna - e-WUŚ, ..."}};
        for (auto& i : InstalacjeEwus(ProgramAdministratora()))
            instalacje.push_back(std::move(i));
        for (const Ustawienie& u : ustawienia_)
            if (u.lista) {
                wczytywanie_ = true;
                for (const auto& [klucz, nazwa] : OsiedlaDoUprawnien(ProgramAdministratora())) {
                    auto* item = new QListWidgetItem(Q(nazwa), u.lista);
                    item->setData(Qt::UserRole, QString::number(klucz));
                    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                    item->setCheckState(Qt::Unchecked);
                }
                wczytywanie_ = false;
            }
        for (const auto& [klucz, tytul] : instalacje) {
            const int instalacja = klucz;
            connect(menuEwus_->addAction(Q(tytul)), &QAction::triggered, this, [this, instalacja] {
                try {
                    UstawEwus(instalacja);
                } catch (const SilentAbort&) {
                } catch (const std::exception& e) {
                    ErrorMessage(e.what());
                }
            });
            connect(menuUsunEwus_->addAction(Q(tytul)), &QAction::triggered, this, [this, instalacja] {
                try {
                    UsunEwus(instalacja);
                } catch (const std::exception& e) {
                    ErrorMessage(e.what());
                }
            });
        }
    }
    TfrmOsobyTemplate::Install();
    for (const auto& [c, pole] : listy_)
        c->SetDataSource(dmOsoby() ? &dmOsoby()->Osoby : nullptr, pole);
}

void TfrmUzytkownicy::SetUserRights(const UserRightsRequest& request)
{
    TfrmOsobyTemplate::SetUserRights(request);
    UserRightsRequest prawa;
    prawa.Zakladka = "ADMINISTRACYJNE";
    prawa.Prawo = "UPRAWNIENIA";
    prawa.Rodzaj = "U";
    prawa.Prefix = "UPRAWNIENIA_";
    TfrmOsobyTemplate::SetUserRights(prawa);
    SetUserState("UPRAWNIENIA", GetUserState("UPRAWNIENIA_SEEK") || GetUserState("UPRAWNIENIA_EDIT"));
    FormEnvironment* env = CurrentFormEnvironment();
    SetUserState("SYSDBA", env && env->IsSysdba());
}

int TfrmUzytkownicy::Klucz() const
{
    TQelClientDataSet* ds = GlownyZbior();
    return ds && ds->Active() && !ds->IsEmpty() ? static_cast<int>(ds->FieldByName("KLUCZ").AsInteger()) : 0;
}

std::string TfrmUzytkownicy::Wartosc(const char* nazwa) const
{
    TQelClientDataSet* ds = GlownyZbior();
    return ds && ds->Active() && !ds->IsEmpty() ? Trim(ds->FieldByName(nazwa).AsString()) : std::string();
}

void TfrmUzytkownicy::ActionListQelTestForm()
{
    TfrmOsobyTemplate::ActionListQelTestForm();
    const std::string login = Wartosc("NAZWA");
    SetFormState("USER", UpperCase(Wartosc("CZYUZYTKOWNIK")) == "T");
    SetFormState("SYSDBA", UpperCase(login) == "SYSDBA");
    SetFormState("MEDYCYNA", true);
    if (login_->text().toStdString() != login)
        login_->setText(Q(login));
    WczytajUstawienia();
}

void TfrmUzytkownicy::Odswiez()
{
    dmOsoby()->SetKluczOsoby(Klucz());
    UpdateFormState();
}

void TfrmUzytkownicy::Utworz()
{
    std::string login, haslo;
    WymazHaslo wymaz{haslo};
    if (!PobierzDaneUzytkownika(login, haslo, TdlgUserData::kTytul))
        return;
    TQelProgram& program = ProgramAdministratora();
    const int osoba = Klucz();
    CheckLoginFree(program, osoba, login);
    const bool istnieje = LoginAccountExists(program, login);
    if (istnieje && !AskYesNoLines({"Podany użytkownik jest już zarejestrowany na serwerze", "Czy modyfikować jego dane ?"}))
        return;
    MakeProgramUser(program, osoba, login, haslo, istnieje);
    Odswiez();
}

void TfrmUzytkownicy::Usun()
{
    if (!AskYesNoLines({"Czy usunąć użytkownika z systemu ?", "(jego dane osobowe i inne pozostaną bez zmian)"}))
        return;
    const bool prawa = AskYesNo("Czy usunąć także opis uprawnień użytkownika ?");
    RemoveProgramUser(ProgramAdministratora(), Klucz(), prawa);
    Odswiez();
}

void TfrmUzytkownicy::ZmianaHasla()
{
    std::string login = Wartosc("NAZWA");
    std::string haslo;
    WymazHaslo wymaz{haslo};
    if (!PobierzDaneUzytkownika(login, haslo, TdlgUserData::kTytul))
        return;
    TQelProgram& program = ProgramAdministratora();
    if (!LoginAccountExists(program, login)) {
        if (!AskYesNoLines({"Podany użytkownik nie jest zarejestrowany na serwerze", "Czy utworzyć użytkownika na serwerze ?"}))
            return;
        MakeProgramUser(program, Klucz(), login, haslo, false);
    } else if (UpperCase(login) == UpperCase(program.UserId())) {
        ChangeOwnPassword(program, haslo);   // the program keeps working under the new one
    } else {
        SetUserPassword(program, login, haslo, false);
    }
    Odswiez();
}

void TfrmUzytkownicy::Prawa()
{
    FormOptions options;
    options.modal = true;
    options.args = {Arg(Klucz()), Arg('O'), Arg(Wartosc("NAZWISKO") + " " + Wartosc("IMIE"))};
    ExecuteFormByName("TfrmUprawnienia", frmUprawnienia_, options, "Uprawnienia");
}

void TfrmUzytkownicy::UstawEwus(int instalacja)
{
    TQelProgram& program = ProgramAdministratora();
    std::string login = OdczytajLogowanieUzytkownika(program, Klucz(), kUslugaEwus, instalacja).usr;
    std::string haslo;
    WymazHaslo wymaz{haslo};
    if (!PobierzDaneUzytkownika(login, haslo, "Dane logowania do e-WUŚ, ..."))
        return;
    ZapiszLogowanieUzytkownika(program, Klucz(), kUslugaEwus, instalacja, {login, haslo});
    Odswiez();
}

void TfrmUzytkownicy::UsunEwus(int instalacja)
{
    if (!AskYesNo("Czy usunąć dane logowania do e-WUŚ, ... ?"))
        return;
    UsunLogowanieUzytkownika(ProgramAdministratora(), Klucz(), kUslugaEwus, instalacja);
    Odswiez();
}

void TfrmUzytkownicy::Odblokuj()
{
    if (!AskYesNo("Czy odblokować dostęp użytkownika do systemu ?"))
        return;
    OdblokujUzytkownika(ProgramAdministratora(), Klucz(), Wartosc("NAZWA"));
    InfoMessage(kOdblokowano);
}

void ZarejestrujUzytkownikow()
{
    if (!FormFactoryRegistered("TfrmUzytkownicy"))
        RegisterFormFactory("TfrmUzytkownicy", [] { return new TfrmUzytkownicy(); });
}

} // namespace qel
