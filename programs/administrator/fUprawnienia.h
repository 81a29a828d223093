#pragma once
// "Uprawnienia użytkowników": the rights of one user (arguments: the
// person's key, "O", his name) or of the rights profiles (0, "P"), as a tree
// of the catalogue's tabs (a user's unit-group tabs with one child per
// served unit) beside a page per node listing its rights; a right is changed
// through the context menu of its value texts. "Wybór profilu uprawnień"
// chooses the profile and the units a user's rights are raised from. The
// data module does the work.
#include "QelForms.h"
#include "QelParamList.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QStandardItemModel;
class QTableWidget;
class QTabWidget;
class QTreeView;

namespace qel {

class TdmUprawnienia;
class TskOsoby;
struct RightsTab;

class TfrmUprawnienia : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmUprawnienia(QWidget* parent = nullptr);
    ~TfrmUprawnienia() override;
    void Install() override;
    void CheckClose() override;
    void SaveFormMemory() override;

    TdmUprawnienia* Dane() const { return dm_.get(); }

protected:
    void ActionListQelTestForm() override;

private:
    struct Wezel {
        const RightsTab* tab = nullptr;
        std::string nazwa;
        int dotyczy = 0;
        bool doOtwierania = false;
        QTableWidget* strona = nullptr;
    };
    bool Profile() const { return kto_ == 'P'; }
    void ZbudujDrzewo();
    void WybierzProfil(int klucz);
    void OdswiezProfile(int wybrany);
    void Pokaz(int wezel);
    void MenuWartosci(const QPoint& pos);
    void Zapisz();
    void Anuluj();
    void Wyczysc();
    void ZProfilu();
    void ZOsoby();
    void DodajProfil();
    void UsunProfil();

    std::unique_ptr<TdmUprawnienia> dm_;
    char kto_ = 'O';
    int osoba_ = 0;
    std::vector<Wezel> wezly_;
    int biezacy_ = -1;
    bool zamykanie_ = false;
    QLabel* osoba_lbl_ = nullptr;
    QWidget* profile_ = nullptr;
    QListWidget* lstProfile_ = nullptr;
    QLineEdit* edNazwaProfilu_ = nullptr;
    QTreeView* drzewo_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    QLabel* tytul_ = nullptr;
    QStackedWidget* strony_ = nullptr;
    TQelCustomAction* actZProfilu_ = nullptr;
    TQelCustomAction* actZOsoby_ = nullptr;
    FormRef<TskOsoby> skOsoby_;
};

// "Wybór profilu uprawnień": the profiles holding rights, and per unit
// group the units handed in (section of the group letter: key = name); on
// OK the parameter text gets WYBRANYPROFIL / KLUCZ and JEDNOSTKIPROFILU with
// the checked units' keys per group letter separated by ";".
class TdlgUprawnieniaZProfilu : public TdlgDialogs {
    Q_OBJECT
public:
    TdlgUprawnieniaZProfilu(TdmUprawnienia& dane, TQelParamList& parametry, QWidget* parent = nullptr);
    void Install() override;

private:
    void PokazJednostki();
    void ZapiszWybor();

    TdmUprawnienia& dane_;
    TQelParamList& parametry_;
    std::vector<int> profile_;
    QListWidget* lista_ = nullptr;
    QWidget* dotyczy_ = nullptr;
    QTabWidget* grupy_ = nullptr;
    std::map<char, QListWidget*> jednostki_;
};

void ZarejestrujUprawnienia();

} // namespace qel
