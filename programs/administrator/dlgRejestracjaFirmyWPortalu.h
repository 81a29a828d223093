#pragma once
// "Rejestracja firmy w portalu": the firm's data, taken from its own row,
// checked and sent as the registration; OK closes only after the portal
// accepted it. The unregistration of the whole firm asks twice first.
#include "QelForms.h"

#include <map>
#include <memory>
#include <string>

class QLineEdit;

namespace qel {

class TQelProgram;
class TdmTeleClient;

class TdlgRejestracjaFirmyWPortalu : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgRejestracjaFirmyWPortalu(QWidget* parent = nullptr);
    ~TdlgRejestracjaFirmyWPortalu() override;
    void Install() override;

private:
    void Rejestruj();

    std::map<std::string, QLineEdit*> pola_;
    std::unique_ptr<TdmTeleClient> klient_;
};

// Both under "SYSTEM=1", released afterwards also after an error.
void RejestrujFirmeWPortalu(TQelProgram& program);
void WyrejestrujFirmeZPortalu(TQelProgram& program);

void ZarejestrujRejestracjeFirmyWPortalu();

} // namespace qel
