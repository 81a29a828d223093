#pragma once
// "Historia pacjenta": a read-only browser of one patient's whole history,
// the procedures done, the visits in clinics and offices and the stays on
// hospital wards, each list keeping the stays list in step.
// Arguments: 0 a care card's key (0: the whole history; above 0 only what
// carried out that card), 1 the caption. The parameter object is the visit
// context (the office session object).
#include "QelForms.h"

#include <cstdint>
#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace qel {

class DaneHistoriiPacjenta;
class TobjDaneWizyty;
class TQelComboBox;
class TQelCheckBox;
class TQelDBEdit;
class TQelDBGrid;
class TQelMemoEditObject;
class TQelMemoRecordDataSet;
class TStronyMemo;

class TfrmHistoriaPacjenta : public TqelForm {
    Q_OBJECT
public:
    explicit TfrmHistoriaPacjenta(QWidget* parent = nullptr);
    ~TfrmHistoriaPacjenta() override;

    void Install() override;

    DaneHistoriiPacjenta& Dane() { return *dane_; }
    // The documents database is connected ("Załączniki" shown).
    bool PolaczonaBazaDokumentow = false;
    // The tick of "Tylko dane bieżącego dozodoru" kept for the program run.
    static bool& TylkoBiezacyDozodor();

    QLabel* lblPacjent;
    QTabWidget* pcHistoria;
    QWidget* tsProcedury;
    QWidget* tsWizyty;
    QWidget* tsOddzialy;
    TQelComboBox* cbRodzaj;
    TQelDBGrid* gProcedury;
    QTabWidget* pcProcedura;
    TQelCheckBox* cbTylkoBiezacego;
    TQelDBGrid* gWizyty;
    QTabWidget* pcWizyta;
    QWidget* tsRehabilitacja;
    QWidget* tsDlaKierujacego;
    QLabel* lblOddzialy;   // why the ward stays are not shown
    TQelDBGrid* gOddzialy;
    QTabWidget* pcOddzial;
    TQelDBEdit* edOpisPobytu;
    QPushButton* btnZalaczniki;
    QPushButton* btnOK;
    TQelAction* actZalaczniki;
    TQelAction* actKoniec;

    // The list the stays follow: 1 procedures, 2 visits, 3 ward stays.
    int ListaProwadzaca() const { return prowadzaca_; }
    void UstawProwadzaca(int lista);

protected:
    void ActionListQelTestForm() override;

private:
    void UtworzStronyProcedur();
    void UtworzStronyWizyt();
    void UtworzStronyOddzialow();
    void ZmianaWizyty();
    void ZmianaOddzialu();
    void ZmianaProcedury();
    void Obserwuj(TQelClientDataSet& ds, int lista, void (TfrmHistoriaPacjenta::*zmiana)());
    void Zalaczniki();
    void Odlacz();

    std::unique_ptr<DaneHistoriiPacjenta> dane_;
    TobjDaneWizyty* obj_ = nullptr;
    bool pierwsza_ = true;
    bool otwieranie_ = false;
    int prowadzaca_ = 1;
    struct Opis;
    std::unique_ptr<Opis> procedura_, badanie_, badanieOddzialu_;
    struct Obserwator;
    std::vector<std::unique_ptr<Obserwator>> obserwatorzy_;
};

} // namespace qel
