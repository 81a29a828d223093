#pragma once
// "Kartoteka firm" of the administrator: the register's firm form with the
// firm's medical-provider data (NFZ code, provider type, register number and
// medical chamber, P1 node), the tax office of a tax-office firm, the P1
// data and certificates of a firm that runs units, the correspondence
// address, the pharmacy register identifiers and the remarks; the register
// checks in the menu of a button beside the NIP and a pop-up menu with the
// firm's units and, in the maker's own database, its registration there.
// Registered as "TfrmFirmy" in the administrator.
#include "fFirmy.h"

#include <functional>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qel {

class TQelDBButtonedEdit;
class TQelDBComboBox;
class TtrSeekKodTeryt;
class TQelDBEdit;

class TfrmFirmyAdministratora : public TfrmFirmy {
    Q_OBJECT
public:
    explicit TfrmFirmyAdministratora(QWidget* parent = nullptr);
    ~TfrmFirmyAdministratora() override;

    void Install() override;
    // The certificate file the user picks ("" when cancelled).
    static std::function<std::string()>& WybierzPlikCertyfikatu();

protected:
    void ActionListQelTestForm() override;

private:
    void Certyfikat(bool tls);
    void HasloWpisane();
    void Podlacz();
    void WybierzKodTeryt();
    void DoEdycji();

    std::vector<std::function<void(TdmFirmy*)>> wiazania_;
    TdmFirmy* podlaczony_ = nullptr;
    QWidget* kodUs_ = nullptr;
    QWidget* izba_ = nullptr;
    QLabel* etykietaKsiegi_ = nullptr;
    QWidget* oid_ = nullptr;
    QGroupBox* daneP1_ = nullptr;
    QWidget* certyfikaty_ = nullptr;
    QLineEdit* haslo_ = nullptr;
    TQelDBButtonedEdit* teryt_ = nullptr;
    FormRef<TtrSeekKodTeryt> trSeekKodTeryt;
    QPushButton* certP1_ = nullptr;
    QPushButton* certTls_ = nullptr;
    // Opens the menu of the register checks.
    QPushButton* rejestry_ = nullptr;
    TQelAction* actCertP1 = nullptr;
    TQelAction* actCertTLSP1 = nullptr;
};

void ZarejestrujFirmyAdministratora();

} // namespace qel
