#pragma once
// "Kartoteka osobowa" of the administrator: the persons register with the
// user account of the current person: creating and removing it, its
// password, its rights, its e-WUŚ logins per NFZ installation and the
// unlocking of a user blocked for inactivity.
#include "tmpOsoby.h"

#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QListWidget;
class QLineEdit;
class QMenu;

namespace qel {

class TQelDBComboBox;

class TfrmUzytkownicy : public TfrmOsobyTemplate {
    Q_OBJECT
public:
    explicit TfrmUzytkownicy(QWidget* parent = nullptr);
    ~TfrmUzytkownicy() override;
    void Install() override;
    void SetUserRights(const UserRightsRequest& request) override;

    TQelAction* actUsrUtworz = nullptr;
    TQelAction* actUsrUsun = nullptr;
    TQelAction* actUsrHaslo = nullptr;
    TQelAction* actUsrPrawa = nullptr;
    TQelAction* actEWUS = nullptr;
    TQelAction* actUsunEWUS = nullptr;
    TQelAction* actOdblokowanie = nullptr;

protected:
    void ActionListQelTestForm() override;

private:
    int Klucz() const;
    std::string Wartosc(const char* nazwa) const;   // a field of the current person, trimmed
    void Odswiez();
    void Utworz();
    void Usun();
    void ZmianaHasla();
    void Prawa();
    void UstawEwus(int instalacja);
    void UsunEwus(int instalacja);
    void Odblokuj();

    // The per-user settings kept in the person's settings text (PRAWA).
    struct Ustawienie {
        const char* sekcja;
        const char* klucz;
        QCheckBox* pole = nullptr;
        QLineEdit* tekst = nullptr;
        QListWidget* lista = nullptr;   // the ticked items' keys separated by ","
    };
    void DodajUstawienia();
    void WczytajUstawienia();
    void ZmienionoUstawienie();

    QLineEdit* login_ = nullptr;
    std::vector<std::pair<TQelDBComboBox*, const char*>> listy_;   // drop-downs of the person's fields
    std::vector<Ustawienie> ustawienia_;
    std::string wczytane_;   // the key and settings text the controls show
    bool wczytywanie_ = false;
    QMenu* menuEwus_ = nullptr;
    QMenu* menuUsunEwus_ = nullptr;
    FormRef<TqelForm> frmUprawnienia_;
};

void ZarejestrujUzytkownikow();

} // namespace qel
