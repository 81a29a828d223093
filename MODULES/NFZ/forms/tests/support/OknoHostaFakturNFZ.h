#pragma once
// The test host's window of the sales invoice form until that form exists:
// the host's current document with its lines, the two actions that open
// "Faktury NFZ" for an invoice or a correction with the form's year, month
// and itself as the parameter object, the states of the form and of a line,
// and the NFZ look-ups of a line. Registered under the form's name
// "TfrmFaktury", so that the office's "Fakturowanie" opens it in the tests;
// the user states NEW and DODNEW are the host's own (it has no rights).
#include "QelForms.h"
#include "QelXmlBinding.h"

#include <memory>

class QLabel;
class QTableWidget;

namespace qel {

class HostFakturyNFZ;
class TQelAction;

class TfrmHostFakturNFZ : public TqelListForm {
public:
    explicit TfrmHostFakturNFZ(QWidget* parent = nullptr);
    ~TfrmHostFakturNFZ() override;

    // Argument 0 as the office passes it: the day whose year and month are
    // the form's.
    void Install() override;
    void OpenData(bool refresh) override;
    HostFakturyNFZ& Host() { return *host_; }

    TQelAction* actFakturyNFZ = nullptr;
    TQelAction* actKorektyFakturNFZ = nullptr;
    // The line's contract product and service from the NFZ look-ups.
    TQelAction* actProduktUmowy = nullptr;
    TQelAction* actSwiadczenie = nullptr;
    QLabel* lblDokument = nullptr;
    QTableWidget* Pozycje = nullptr;

    // The line shown at that row becomes the current one.
    void WybierzPozycje(int wiersz);
    // The refund bill of the current document to the file, as the invoice
    // form's "Zapisz do pliku XML dla NFZ (REF)" does once the file is
    // chosen: in one transaction a document before 2012 is refused, the
    // bill or the correction is written and the document marked as sent.
    void ZapiszREF(const std::string& plik);
    // The electronic invoice of the current document to the file, as the
    // invoice form's three save actions do once the file is chosen: in one
    // transaction a document before 2014 is refused, the invoice or the
    // correction is written plain, signed without XAdES (the signed text
    // saved) or signed with XAdES (saved by the signing service), and the
    // document marked as sent. The text written is returned.
    enum class PodpisFAKT { Brak, Koperta, XAdES };
    std::string ZapiszFAKT(const std::string& plik, PodpisFAKT podpis);
    // The XML document the bills are built on (kept until the next write).
    TXMLDocument XMLDoc;

protected:
    void ActionListQelTestForm() override;
    bool HasData() const override;

private:
    void FakturyNFZ(int rodzaj);
    void ProduktUmowy();
    void Swiadczenie();
    // Writes the current line (after a look-up's choice) and shows it.
    void ZapiszPozycje();
    void Pokaz();

    std::unique_ptr<HostFakturyNFZ> host_;
    FormRef<TqelForm> skProdukty_;
    FormRef<TqelForm> skSwiadczenia_;
};

// Registers the window under "TfrmFaktury" (once).
void ZarejestrujHostaFakturNFZ();
void WyrejestrujHostaFakturNFZ();

} // namespace qel
