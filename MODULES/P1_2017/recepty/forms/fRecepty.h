#pragma once
// "Recepty": the doctor's screen for the prescriptions of the visit's
// patient. It drives the visit's prescriptions module ("dmRecepty" of the
// visit object): the headers and their items, new Rp and Rpw, the item
// sources and compounded drugs, copies of prescriptions, of marked items and
// of the patient's online order, the paper numbers and the printout. It owns
// one e-prescription exchange module for its life.
#include "PozycjeRecept.h"
#include "QelForms.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace qel {

class TdmAkcjeP1Recept;
class TdmE_recepta;
class TdmPacjenci;
class TdmRecepty;
class TobjDaneWizyty;
class TQelAction;
class TQelCheckBox;
class TQelClientDataSet;
class TQelCustomAction;
class TQelDate;
class TQelDBAction;
class TQelDBGrid;
class TQelRadioGroup;
class TskBazaLekow;
class TskMZRefundacja;
class TskPharmindex;
class TskProduktyLecznicze;
class TdlgWystawioneRecepty;
class TQelOpenDataObject;
template <class T> struct ModulNazwany;

class TfrmRecepty : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmRecepty(QWidget* parent = nullptr);
    ~TfrmRecepty() override;

    // The exchange module of a new form; its failure (no P1 settings) fails
    // the form's creation with its message.
    static std::function<std::unique_ptr<TdmE_recepta>()>& FabrykaWymiany();
    // The formulary look-up ("Z receptariusza"): opens it over the persons
    // module with "L", the unit and its name, and hands the chosen product to
    // the handler. The office sets it; without it the stand-in fails plainly.
    using WyborProduktu = std::function<void(TfrmRecepty& form, const std::function<void(TQelClientDataSet&)>& wynik)>;
    static WyborProduktu& Receptariusz();
    // The pause before the second call of a package P1 queued (ms).
    static int& PrzerwaOczekiwaniaP1();

    void Install() override;
    using TqelEditForm::SetUserRights;
    void SetUserRights(const UserRightsRequest& request) override;

    // Fields of the form.
    TQelOpenDataObject* FOpenDataObject = nullptr;
    TdmRecepty* FdmRecepty = nullptr;
    std::unique_ptr<TdmE_recepta> FdmE_recepta;
    // The e-prescription actions over the two modules (after Install).
    std::unique_ptr<TdmAkcjeP1Recept> FAkcjeP1;
    TdmPacjenci* FdmPacjenci = nullptr;
    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    std::unique_ptr<TdmPozycjeRecept> FPozycje;
    std::int64_t FZaklad = 0;
    std::string FNazwaZakladu;
    int FTypBazyLekow = 0;
    std::string FZamowienieRecepty;
    std::int64_t FPacjentZamowienia = 0;
    bool FDostepnySMS = false, FDostepnyMail = false;
    FormRef<TskBazaLekow> skBazaLekow;
    FormRef<TskMZRefundacja> skMZRefundacja;
    FormRef<TskPharmindex> skPharmindex;
    FormRef<TskProduktyLecznicze> skProdLecz;
    FormRef<TdlgWystawioneRecepty> dlgWystawioneRecepty;

    // The actions by their names.
    TQelCustomAction* Akcja(const std::string& nazwa) const;
    std::map<std::string, TQelCustomAction*> Akcje;

    QLabel* lblPacjent = nullptr;
    QLabel* lblUbezpieczenie = nullptr;
    QLabel* lblCertyfikat = nullptr;
    QGroupBox* pnlERecepta = nullptr;
    QLabel* lblStatusP1 = nullptr;
    // The file a document is saved to (a save dialog; empty: cancelled).
    std::function<std::string()> WybierzPlikXML;
    // The HTML file of the browser view (empty: none).
    std::string FPlik;
    TQelRadioGroup* rgRecepty = nullptr;
    TQelDate* DataOd = nullptr;
    TQelDate* DataDo = nullptr;
    TQelCheckBox* cbTylkoBiezacego = nullptr;
    TQelDBGrid* grdNaglowki = nullptr;
    TQelDBGrid* grdPozycje = nullptr;
    QTabWidget* pcNaglowek = nullptr;
    QWidget* tsNaglowek = nullptr;
    QWidget* tsUwagi = nullptr;
    QWidget* pnlNaglowek = nullptr;
    QWidget* pnlPozycja = nullptr;
    QLineEdit* edNazwa = nullptr;
    QToolButton* btnZrodla = nullptr;
    QPushButton* btnPobierzNumer = nullptr;
    QPushButton* btnUsunNumer = nullptr;
    QPushButton* btnNowa = nullptr;
    QPushButton* btnUprawnienia = nullptr;
    QCheckBox* cbSenior = nullptr;
    QCheckBox* cbCiaza = nullptr;
    QCheckBox* cbR365 = nullptr;
    QMenu* pmRecepty = nullptr;
    QMenu* pmPozycje = nullptr;

    // The marked items' count.
    int Zaznaczone() const;
    // The states as the last test worked them out.
    const StanyRecept& Stany() const { return stany_; }
    // The entitlement help page (HTML).
    static std::string OpisUprawnien();

protected:
    void ActionListQelTestForm() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TQelDBAction* AkcjaDB(const char* nazwa, const char* tytul, const char* stany);
    TQelCustomAction* AkcjaZwykla(const char* nazwa, const char* tytul, const char* stany);
    // A menu entry of the action, remembered so that a source not offered
    // can leave every menu.
    void PozycjaMenu(QMenu* menu, TQelCustomAction* akcja, const QString& tytul);
    void Zbuduj();
    void ZbudujAkcje();
    void Przeladuj();
    void PokazFiltr();
    void Odznacz();
    void UwzglednijDate();
    void NowaPozycja();
    // A header made by "Nowa Rp" / "Nowa Rpw" whose first item was cancelled
    // is deleted: no empty prescription stays behind.
    void UsunPustaNowaRecepte();
    void NowaRecepta(const std::string& typ);
    void Zrodlo(const std::string& nazwa);
    void Receptura();
    void KopiujRecepte(int dni);
    void KopiujZaznaczone(bool doNowej);
    void KopiujZamowienie();
    void Kopiowanie(const std::function<void()>& praca);
    void PokazUwagi();
    void OdswiezCheckBoxy();
    void UstawZnacznik(QCheckBox* box, const char* pole, const char* tak, const char* nie);
    void PozycjaWEdycji();
    // The e-prescription actions.
    void ZbudujAkcjeP1();
    // A P1 call with its status text and the wait cursor, both cleared at
    // its end, also after a failure.
    void WywolanieP1(const char* status, const std::function<void()>& praca);
    void SprawdzLekarza() const;
    void WyslanieDoP1();
    void KomunikatWysylki();
    void OdswiezPozycje();
    void ZapiszDoPliku(const std::string& tekst);
    void UsunWidokPrzegladarki();
    void WyslijPinSMS();
    void HistoriaRecept();

    StanyRecept stany_;
    std::map<TQelCustomAction*, std::vector<QAction*>> pozycjeMenu_;
    std::string uwagi_;
    std::function<void(TQelClientDataSet*)> wiazaniaNaglowka_, wiazaniaPozycji_;
    int obserwatorNaglowka_ = 0, obserwatorPozycji_ = 0;
    bool uwagiWidoczne_ = false;
    std::int64_t nowaRecepta_ = 0;
    bool odswiezanie_ = false;
    // The history dialog's parameter object lending the exchange module.
    std::unique_ptr<ModulNazwany<TdmE_recepta>> modulHistorii_;
    std::unique_ptr<TQelOpenDataObject> parametrHistorii_;
};

// Registers "TfrmRecepty" unless a factory is there.
void ZarejestrujRecepty();

} // namespace qel
