#pragma once
// "Umowa firmy w portalu Telemedycyny": the firm's contract with the maker's
// portal for the main installation or one active branch: its versions and
// the fee items of the one shown. Only the newest version changes: a new
// version from a day chosen, items added, changed and deleted, each sent to
// the portal at once. Nothing of the contract is stored locally. Opened
// only under the exclusive "SYSTEM=1" lock of the program's connection,
// released when it closes. The work is the headless TdmTeleFirma
// (connection, branches) and the contract's data functions.
#include "QelForms.h"
#include "dTeleFirma.h"
#include "dTeleUmowa.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace qel {

class TQelProgram;
class TdmCennikiSprzedazy;

class TfrmTeleUmowa : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmTeleUmowa(QWidget* parent = nullptr);
    ~TfrmTeleUmowa() override;
    void Install() override;
    void CheckClose() override;

protected:
    void ActionListQelTestForm() override;

private:
    void Polacz();
    void Odlacz(bool komunikat);
    void ZmianaHasla();
    void ZmianaFilii();
    void OdswiezFilie();
    void Wyczysc();
    void WczytajWersje();
    void WczytajPozycje();
    void NowaWersja();
    void NowaPozycja(const std::string& kod);
    void Przekaz();
    void Anuluj();
    void Usun();
    void WybierzPoradnie();
    void WybierzOsobe();
    void WybierzCene();

    const WersjaUmowy* Wersja() const;
    bool Najnowsza() const;
    const PozycjaUmowy* Pozycja() const;
    // The item being edited, begun from the current one at the first change.
    PozycjaUmowy& Edycja();
    // The fields read into the item edited; a number that is none refused.
    PozycjaUmowy ZPol() const;
    // What is typed kept in the item edited (a number that is none left out).
    void ZachowajPola();
    void PokazPozycje();
    void PokazWersje();
    void PokazListePozycji(int wybrana);
    void Widocznosc();

    std::unique_ptr<TdmTeleFirma> dm_;
    std::unique_ptr<TdmCennikiSprzedazy> cenniki_;
    std::vector<WersjaUmowy> wersje_;
    std::vector<PozycjaUmowy> pozycje_;
    PozycjeUmowyPortalu klucze_;
    std::optional<PozycjaUmowy> edycja_;
    bool nowa_ = false;
    bool odczyt_ = false;

    QComboBox* filie_ = nullptr;
    QLabel* polaczenie_ = nullptr;
    QTableWidget* wersjeGrid_ = nullptr;
    QTableWidget* pozycjeGrid_ = nullptr;
    QWidget* panel_ = nullptr;
    QLineEdit* cena_ = nullptr;
    QLineEdit* poradnia_ = nullptr;
    QPushButton* wyborPoradni_ = nullptr;
    QLineEdit* osoba_ = nullptr;
    QPushButton* wyborOsoby_ = nullptr;
    QLabel* zCennika_ = nullptr;
    QComboBox* cennik_ = nullptr;
    QLineEdit* nazwaCeny_ = nullptr;
    QPushButton* wyborCeny_ = nullptr;
    QComboBox* stawkaVat_ = nullptr;
    QLabel* lRabat_ = nullptr;
    QLineEdit* rabat_ = nullptr;
    QLabel* lMaxRabat_ = nullptr;
    QLineEdit* maxRabat_ = nullptr;
    QCheckBox* bezAbonamentu_ = nullptr;
    std::vector<QWidget*> wierszPoradni_, wierszOsoby_, wierszCennika_;
};

// Reserves "SYSTEM=1" ("Dane systemowe są niedostępne z powodu pracy
// innych" when another connection holds it) and opens the window.
void OtworzTeleUmowa(TQelProgram& program);

void ZarejestrujTeleUmowe();

} // namespace qel
