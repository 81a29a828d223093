#pragma once
// "Zapamiętanie/usunięcie certyfikatu": the logged-in user's own signing
// certificate and its password, stored with the person (both protected) or
// removed. Argument 0: the person's key.
#include "QelForms.h"

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qel {

class TdmOsoby;
class TQelAction;

inline constexpr const char* kBlednyCertyfikat = "Błędny certyfikat/hasło";
inline constexpr const char* kFiltrCertyfikatow = "Pliki certyfikatów (*.pem *.pfx *.p12 *.cer);;Wszystkie pliki (*.*)";

class TdlgCertOsoby : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgCertOsoby(QWidget* parent = nullptr);
    ~TdlgCertOsoby() override;
    void Install() override;

    QLineEdit* HCert = nullptr;
    QCheckBox* PokazHaslo = nullptr;
    TQelAction* acnPobierz = nullptr;
    TQelAction* acnUsun = nullptr;
    QPushButton* btnPobierz = nullptr;
    QPushButton* btnUsun = nullptr;
    QLabel* lbUwaga = nullptr;
    // The file chosen (empty: none); a file dialog with the certificates'
    // filter unless a caller puts its own.
    std::function<std::string()> WybierzPlik;
    TdmOsoby* dmOsoby() { return FdmOsoby.get(); }

private:
    void Odswiez();
    void Zapisz();

    std::unique_ptr<TdmOsoby> FdmOsoby;
};

} // namespace qel
