#pragma once
// "Wystawianie faktur": the office's sales invoice form on the invoice form
// template, register type "F". It adds the NFZ contract of the header and
// the NFZ data of the lines, the JPK classification, the receipt printer of
// a register that names one, the invoice printout and the sales statements,
// the NFZ invoice generator over this form, the NFZ bill (REF) and
// e-invoice (FAKT) files with their sent mark, the warning about unsettled
// prepayments after a contractor pick, the recipient swap on an invoice with
// a receipt and the firm's fixed contract. Its actions and states come from
// the sales form's table (FakturySprzedazy.h) beside the template's.
#include "fDrukParagonu.h"
#include "tmpFakturyZakupy.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QFileDialog;
class QLabel;
class QMenu;
class QToolButton;
class QWidget;

namespace qel {

class QelFiskal;
class TQelButtonedEdit;
class TQelDBCheckBox;
class TQelDBComboBox;
class TQelDBDate;
class TQelDBEdit;

// It prints its receipts through the receipt window.
class TfrmFaktury : public TfrmFakturyZakupyTemplate, public DrukujacyParagon {
    Q_OBJECT
public:
    explicit TfrmFaktury(QWidget* parent = nullptr);
    ~TfrmFaktury() override;

    // The template's, then the invoice printout closed.
    void SaveFormMemory() override;
    void UstawStanyModulu() override;
    void ZamknijPodgladPK() override;
    // The completeness test of a sales document first (No keeps it), unless
    // the form moves to another document.
    void WyczyscDane() override;
    void ZmianaDokumentu(TQelClientDataSet& DataSet) override;
    void ZmianaRejestru() override;

    // ---- the form's fields
    // The register's receipt printer (opened on a register that names one).
    std::unique_ptr<QelFiskal> Fiskal;
    // The NFZ files' save dialog: "xml", "Plik XML (*.xml)|*.xml".
    QFileDialog* SaveDialog = nullptr;
    // The NFZ service look-up kept between uses.
    FormRef<TqelForm> FskSwiadczeniaNFZ;
    FormRef<TqelForm> FskProduktyNFZ;
    // The user may change the lines the NFZ generator made.
    bool FZmianyFakturNFZ = false;
    // The prepayment invoice chosen for a deduction: key and symbol.
    std::int64_t FFra_zal = 0;
    std::string FFry_zal_symbol;
    // The NFZ submenu (and the NFZ report kinds) is offered.
    bool MenuNFZ() const { return FMenuNFZ; }
    QMenu* MenuNfz() const { return menuNfz_; }
    // The invoice printout and the sales statements while open.
    TqelForm* FprnFaktury() const;
    TqelForm* FprnSprzedazZakupy() const;

    // ---- the NFZ files
    enum class PlikNFZ { REF, FAKT, FAKTPodpisana, FAKTPodpisanaXAdES };
    // The file chosen for the current document: the re-send question, the
    // proposed name in the save dialog, the replace question and the old
    // file removed. Empty when the user stopped.
    std::string WybierzPlikNFZ(PlikNFZ rodzaj);
    // What the action of that kind writes into the chosen file, in the
    // running transaction: the year check, the text (to a file beside the
    // chosen one, renamed over it after commit) and the sent mark.
    void ZapiszPlikNFZDokumentu(PlikNFZ rodzaj, const std::string& plik);

    // The current invoice printed as a receipt; the window shows the steps
    // (fFakturyParagon.cpp).
    void DrukParagonu(TfrmDrukParagonu& AForm) override;

protected:
    void ActionListQelTestForm() override;
    // The sent mark of the current document (inside the transaction).
    virtual void OznaczWyslanieXML(bool wyslano);

private:
    void Akcje();
    void Kontrolki();
    void KontrolkiNaglowka();
    void KontrolkiLinii();
    void Przyciski();
    void MenuSprzedazy();
    void PowiazDaneSprzedazy(bool wiaz);
    void StanyKontrolekSprzedazy();
    TQelClientDataSet& Naglowek() const;
    void EdycjaNaglowka();

    // ---- the actions (fFaktury.cpp, fFakturyNFZ.cpp)
    void Drukuj();
    void ZestawieniaSprzedazy();
    void FakturyNFZ(int rodzaj);
    void ProduktNFZ();
    void SwiadczenieNFZ();
    void WyczyscProduktNFZ();
    void WyczyscSwiadczenieNFZ();
    void OstrzezenieOZaliczkach();
    // The recipient swapped before the transaction: false when the user
    // stopped.
    bool ZamianaOdbiorcy();
    void UmowaZFirma();
    void AkcjePlikowNFZ();
    // ---- receipts, prepayment deductions and e-payments (fFakturyParagon.cpp)
    void AkcjeParagonuIZaliczek();
    // "Drukuj paragon": the checks, then the receipt window.
    void DrukujParagon();
    // The prepayment invoice chosen in the look-up (a cancel stops).
    void WyborZaliczki();
    void NowaEPlatnoscLinii();
    void PobranieEPlatnosci();
    // The internet payments dialog: in the choice mode true on OK.
    bool OknoEPlatnosci(bool wybor);

    bool FBezTestowDlaSprzedazy = false;
    bool FMenuNFZ = false;
    // The file written beside the chosen one and the name it takes after commit.
    std::string plikTymczasowy_, plikDocelowy_;
    std::string grupaUmow_;

    QMenu* menuNfz_ = nullptr;
    QMenu* menuEPlatnosci_ = nullptr;
    QToolButton* przyciskNfz_ = nullptr;
    QWidget *tabUmowaNfz_ = nullptr, *tabJpk_ = nullptr, *tabDaneNfz_ = nullptr, *panelZaliczki_ = nullptr;
    QWidget *ePlatnosc_ = nullptr, *datyKorekty_ = nullptr;
    QLabel* lblParagon_ = nullptr;
    TQelDBEdit* paragon_ = nullptr;
    TQelDBComboBox *umowaNfz_ = nullptr, *cenyRodzaje_ = nullptr, *klasExport_ = nullptr, *typDokum_ = nullptr;
    QWidget *lblKlasExport_ = nullptr, *lblTypDokum_ = nullptr;
    TQelDBCheckBox* korektaPodstawy_ = nullptr;
    TQelButtonedEdit *produktNfz_ = nullptr, *swiadczenieNfz_ = nullptr;
    // This form's own bound controls: field, control, dataset (0 header,
    // 1 memo, 2 line).
    struct Pole {
        const char* Nazwa;
        QWidget* Kontrolka;
        int Zbior;
    };
    std::vector<Pole> pola_;
};

// Registers "TfrmFaktury" and the windows it opens by name.
void ZarejestrujFaktury();

} // namespace qel
