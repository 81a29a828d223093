#pragma once
// "Potwierdzenie zmiany danych": asked by the visit data guard before data
// already sent to or settled with NFZ are changed. The user confirms the
// change ("Tak") and may declare that it does not concern NFZ, so that the
// NFZ change times are not stamped.
#include "QelForms.h"

#include <string>

class QCheckBox;
class QLabel;

namespace qel {

class TdlgZmianyDlaNFZ : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgZmianyDlaNFZ(QWidget* parent = nullptr);
    // Argument 0: "W" data sent to NFZ, anything else settled with NFZ.
    void Install() override;

    QLabel* lblNaglowek;
    QLabel* lblPytanie;
    QLabel* lblUwaga;
    QCheckBox* NieDotyczyNFZ;
    // Whether the box was ticked when "Tak" was clicked.
    bool ZmianyNieDotyczaNFZ = false;

private:
    void btnOKClick();
};

// 0 cancelled, 1 confirmed with "Zmiany nie dotyczą NFZ" ticked, 2 confirmed
// without it.
int ZapytajOZmianyDlaNFZ(const std::string& Typ);
// Makes the dialog the guard's question for this process.
void ZainstalujPytanieZmianDlaNFZ();

} // namespace qel
