#pragma once
// "Wysłane powiadomienia SMS i e-mail": the SMS and mails sent to one
// patient and the SMS received from them, read-only. Argument 0 the
// patient's key, argument 1 the patient's text (surname, name, address),
// argument 2 the user's date format (empty: "dd-mm-yyyy").
#include "QelForms.h"

#include <cstdint>
#include <memory>
#include <string>

class QLabel;
class QTabWidget;

namespace qel {

class TQelDBGrid;
class TQelOpenDataObject;
class TdmSMSMailBaza;

class TdlgPowiadomieniaPacjenta : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgPowiadomieniaPacjenta(QWidget* parent = nullptr);
    ~TdlgPowiadomieniaPacjenta() override;
    void Install() override;

private:
    std::unique_ptr<TdmSMSMailBaza> FdmSMSMail;
    std::unique_ptr<TQelOpenDataObject> FOpenDataObject;
    std::int64_t FPacjent = 0;
    std::string FNazwa;
    std::string formatDaty_ = "dd-mm-yyyy HH:nn";
    QLabel* pnlPacjent_ = nullptr;
    QTabWidget* strony_ = nullptr;
    TQelDBGrid* grdWykaz_ = nullptr;
    TQelDBGrid* grdPobrane_ = nullptr;
};

// Shows the patient's notices modally.
void PokazPowiadomieniaPacjenta(std::int64_t pacjent, const std::string& nazwa, const std::string& formatDaty = {},
                                QWidget* master = nullptr);

} // namespace qel
