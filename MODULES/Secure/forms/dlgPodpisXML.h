#pragma once
// "Podpis dokumentu elektronicznego": the document shown, the kind of
// signature chosen ("Kwalifikowany" or "Z czasem"), confirmed and signed.
#include "QelForms.h"

#include <string>

class QLabel;
class QRadioButton;

namespace qel {

class TrmkXML;

// The dialog's unit variables: the document handed over, the signed one,
// and the kind chosen last (0 qualified, 1 with a time stamp) for the run.
const std::string& DokumentDoPodpisu();
const std::string& PodpisanyDokument();
int RodzajPodpisu();
void UstawRodzajPodpisu(int rodzaj);

class TdlgPodpisXML : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgPodpisXML(QWidget* parent = nullptr);
    // Arguments: 0 the title, 1 the file name, 2 the enveloped flag.
    void Install() override;

    QLabel* PanelTytulu;
    TrmkXML* xmlDokumentu;
    QRadioButton* rbKwalifikowany;
    QRadioButton* rbZCzasem;

private:
    void Podpisz();
    std::string FXML;
    std::string FFileName;
    bool FEnveloped = false;
};

// True when the document was signed; the signed text is then in
// PodpisanyDokument() and in WynikPodpisu().
bool PodpisDokumentuXML(const std::string& tytul, const std::string& dokument, const std::string& plik,
                        bool koperta);

} // namespace qel
