#pragma once
// The test host's window of the sales invoice form until that form exists:
// the host's current document with its lines, the two actions that open
// "Faktury NFZ" for an invoice or a correction with the form's year, month
// and itself as the parameter object, the states of the form and of a line,
// and the NFZ look-ups of a line. Registered under the form's name
// "TfrmFaktury", so that the office's "Fakturowanie" opens it in the tests;
// the user states NEW and DODNEW are the host's own (it has no rights).
#include "QelForms.h"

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
