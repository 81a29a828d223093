#pragma once
// The posting order of a document inside the invoice form: the grid of its
// booking lines over an edit panel of the current line. The account is
// typed (unpacked on Enter or on leaving a changed field) or picked in the
// account picker; the balance symbol is taken from the open balances of
// the line's account and subject, and on a line typed by hand the chosen
// balance's difference is settled. The form that embeds the frame calls
// Instalacja once and Testowanie whenever it recomputes its actions.
#include <QWidget>

#include <cstdint>
#include <string>

class QLabel;
class QSplitter;

namespace qel {

class TdmDokumentyKsiegowe;
class TobjFinanse;
class TQelButtonedEdit;
class TQelDBButtonedEdit;
class TQelDBComboBox;
class TQelDBDate;
class TQelDBEdit;
class TQelDBGrid;

class TrmkPolecenieKsiegowania : public QWidget {
    Q_OBJECT
public:
    explicit TrmkPolecenieKsiegowania(QWidget* parent = nullptr);
    ~TrmkPolecenieKsiegowania() override;

    // Keeps both and binds the grid and the panel to the module's booking
    // lines. objFinanse opens the account picker (none: the picker is not
    // offered and a typed symbol must name one account).
    void Instalacja(TobjFinanse* AobjFinanse, TdmDokumentyKsiegowe* AdmDokumentyKsiegowe);
    // The currency column and controls shown only on a currency
    // definition; the symbol's button with the automaton's editing and
    // settlement accounts, the account's button with the line's editing.
    void Testowanie(bool AEdycjaPozycjiDostepna, bool AEdycjaAutomatuDostepna, bool AEdycjaNowejPozycjiDostepna,
                    bool ARozrachunkowe);
    bool Waluta() const { return FWaluta; }

    // The panel's handlers (also the keys and focus of the account field).
    void WykazPKTitleClick(int column);
    void KontoLeftButtonClick();
    // Enter in the account field; false when it did nothing.
    bool KontoEnter();
    void KontoExit();
    void SymbolLeftButtonClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The chosen account into the line: keys and subject.
    void UstawKonto(const std::string& klucze, const std::string& typDotyczy, std::int64_t dotyczy);
    void WyczyscKonto();
    bool WyborKonta(const std::string& tekst);
    void Rozpakuj(const std::string& tekst);
    void Edycja();

    TobjFinanse* FobjFinanse = nullptr;
    TdmDokumentyKsiegowe* FdmDokumentyKsiegowe = nullptr;
    bool FWaluta = false;
    std::string ostatniTekstKonta_;
    bool wRozpakowaniu_ = false;

    QSplitter* splitter_ = nullptr;
    TQelDBGrid* WykazPK = nullptr;
    TQelDBEdit* Lp = nullptr;
    TQelDBEdit* OpisAutomatu = nullptr;
    TQelDBButtonedEdit* Symbol = nullptr;
    TQelDBEdit* Opis = nullptr;
    TQelDBButtonedEdit* Konto = nullptr;
    TQelDBEdit* NazwaKonta = nullptr;
    TQelDBEdit* Winien = nullptr;
    TQelDBEdit* Ma = nullptr;
    TQelDBComboBox* TypPozycji = nullptr;
    TQelDBDate* DataWyst = nullptr;
    TQelDBDate* DataOtrz = nullptr;
    TQelDBDate* DataPlat = nullptr;
    TQelDBDate* DataZapl = nullptr;
    TQelDBComboBox* WltKraj = nullptr;
    TQelDBEdit* WltWn = nullptr;
    TQelDBEdit* WltMa = nullptr;
    QLabel* lblWltKraj = nullptr;
    QLabel* lblWltWn = nullptr;
    QLabel* lblWltMa = nullptr;
};

} // namespace qel
