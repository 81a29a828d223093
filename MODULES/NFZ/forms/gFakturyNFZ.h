#pragma once
// "Faktury NFZ": turns the settlement data of an NFZ contract and month into
// an NFZ invoice or correcting invoice on the sales invoice form that opens
// it (argument 0 the form's year, 1 its month, 2 the kind: 1 invoice, 2
// correction; the parameter object the form's services). Registered by name.
#include "QelForms.h"
#include "TworzenieFakturyNFZ.h"

#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace qel {

class TQelComboBox;
class TQelDBAction;
class TQelParamList;
class UslugiFakturyNFZ;

class TdlgFakturyNFZ : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgFakturyNFZ(QWidget* parent = nullptr);
    ~TdlgFakturyNFZ() override;
    void Install() override;

    TQelComboBox *Rok, *Miesiac, *Kapitacja, *TransportPOZ, *Umowa, *SzablonRachunku, *SzablonTransportu,
        *PlikRozliczenia, *Klasyfikacja1, *Klasyfikacja2, *Klasyfikacja3, *RodzajFaktury, *StawkaVat, *JednMiary;
    QCheckBox *OstatniaWersja, *cbxRyczalt, *cbxReczna, *cbxFktUzupelniajaca;
    QLineEdit* PKWiU;
    QLabel *QelLabel1, *LKapitacja, *LTransportPOZ, *LUmowa, *LSzablonRachunku, *LPlikRozliczenia, *QelLabel2,
        *QelLabel3, *QelLabel4, *QelLabel5, *LOryginal, *OpisFakturyOrg, *OpisPoprPlikuRozliczenia;
    TQelDBAction* acnUtworz;

    const StanFakturyNFZ& Stan() const { return FStan; }
    // The product limits a supplementary invoice bills what is left of.
    TQelClientDataSet& LimityNaProdukt() { return FTworzenie->LimityNaProdukt; }

    void RokChange();
    void MiesiacChange();
    void KapitacjaChange();
    void UmowaChange();
    void SzablonRachunkuChange();
    void SzablonTransportuChange();
    void WypelnijListeUmow(bool odswiez);
    // The declaration-settlement messages of the period, the first selected
    // without checking it again; on every activation of the dialog.
    void WypelnijListePlikow();
    void PlikRozliczeniaChange();
    void FormActivate();

protected:
    void changeEvent(QEvent* event) override;

private:
    void ActionListQelTestForm();
    void UstawSlownikKlasyfikacji(int numer, TQelComboBox* combo);
    void Wybory();
    void Odswiez();
    void acnUtworzInsideTransaction();

    UslugiFakturyNFZ* FFaktury = nullptr;
    int FRok = 0, FMiesiac = 0, FOrygKor = 1;
    StanFakturyNFZ FStan;
    TQelParamList* FParametry = nullptr;
    TQelParamList* FZmienne = nullptr;
    std::unique_ptr<TQelParamList> FPuste;
    std::unique_ptr<TworzenieFakturyNFZ> FTworzenie;
};

// The office registers the dialog by name so that the sales invoice form
// opens it with ExecuteDialogByName.
void ZarejestrujFakturyNFZ();

} // namespace qel
