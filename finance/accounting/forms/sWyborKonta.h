#pragma once
// "Wybór konta": the account picker over the chart of accounts of one
// financial entity and year. The chart shows as a tree built lazily; a
// typed symbol reaches its account with automatic completion; a subject
// level gets its firm, unit, person, patient or fixed asset; acceptance
// copies the account into the yearly data. Arguments: 0 the starting
// account text, 1 only posting accounts may be taken, 2 show "Do pliku".
#include "DrzewoWyboruKonta.h"
#include "QelForms.h"

#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qel {

class TRoczneDaneFinansowe;
class TQelAction;

class TskWyborKonta : public TqelForm {
    Q_OBJECT
public:
    explicit TskWyborKonta(QWidget* parent = nullptr);
    ~TskWyborKonta() override;
    void Install() override;

    // The yearly data whose chart is shown and where an accepted account
    // goes.
    void SetRoczneDane(TRoczneDaneFinansowe* dane) { dane_ = dane; }
    TRoczneDaneFinansowe* RoczneDane() const { return dane_; }
    // A chart held elsewhere (the yearly data's when none): its root, its
    // dictionaries, its year and read stamp.
    void SetPlanKont(const TOpisDefinicjiKonta* Syntetyka, const TListaSkladnikow* Slowniki, int Rok, double Odczyt);

    const TKontoWyboru& Wynik() const { return konto_; }

    // How a subject is chosen for a node of kind K, M, P, C or R: its key
    // (0: cancelled) and its description. Nowy: "Nowa firma / osoba".
    using TWyborPodmiotu = std::function<std::int64_t(const std::string& rodzaj, bool Nowy, TskWyborKonta& okno)>;
    static TWyborPodmiotu& WyborPodmiotu();
    using TOpisPodmiotu = std::function<std::string(const std::string& rodzaj, std::int64_t klucz)>;
    static TOpisPodmiotu& OpisPodmiotu();
    // The file "Do pliku" writes to (empty: none chosen).
    static std::function<std::string(QWidget*)>& NazwaPliku();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void ActionListQelTestForm() override;
    void showEvent(QShowEvent* event) override;

private:
    void Zbuduj();
    void Odswiez();
    void Pokaz(TOpisWezla* w, QTreeWidgetItem* item);
    QTreeWidgetItem* Element(TOpisWezla* w);
    void RozwinElement(QTreeWidgetItem* item);
    void Biezace();
    void Szukaj();
    bool WybierzPodmiot(TOpisWezla* w, bool Nowy);
    void Pobierz();
    void DoPliku();
    TOpisWezla* Zaznaczony() const;

    TRoczneDaneFinansowe* dane_ = nullptr;
    const TOpisDefinicjiKonta* syntetyka_ = nullptr;
    const TListaSkladnikow* slowniki_ = nullptr;
    int rok_ = 0;
    double odczyt_ = -1;
    bool zbudowano_ = false;
    bool wBudowie_ = false;
    bool FTylkoEwidencyjne = false;
    std::string tekstStartowy_, poprzedni_;
    TDrzewoWyboruKonta drzewo_;
    TKontoWyboru konto_;

    QLabel* RokPlanuKont = nullptr;
    QLineEdit* PoleKonta = nullptr;
    QLineEdit* PoleDotyczy = nullptr;
    QToolButton* WyborDotyczy = nullptr;
    QToolButton* UsunDotyczy = nullptr;
    QLabel* OpisKonta = nullptr;
    QPushButton* Plus = nullptr;
    QPushButton* Minus = nullptr;
    QPushButton* btDoPliku = nullptr;
    QTreeWidget* TreeView = nullptr;
    TQelAction* actPobierz = nullptr;
    TQelAction* actAnuluj = nullptr;
};

// Installs the finance context's opener of the picker (one picker kept in
// the yearly data and released with it) and its subject look-ups: K the
// firms, M the units of the context's entity, P the persons, C the
// patients, R the fixed assets opened by name. It also registers by name
// the windows the accounting document forms open: "TskDokumentyKsiegowe"
// and "TprnPK".
void ZainstalujWyborKonta();

} // namespace qel
