#pragma once
// "Wybór certyfikatu": the certificates that can sign now, one to take.
#include "QelCertificates.h"
#include "QelForms.h"

#include <vector>

class QTableWidget;

namespace qel {

class TdlgWyborCertyfikatu : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgWyborCertyfikatu(std::vector<WierszCertyfikatu> certyfikaty, QWidget* parent = nullptr);
    // Index of the row under the cursor, -1 when none.
    int Biezacy() const;
    int Ilosc() const { return static_cast<int>(rows_.size()); }
    QTableWidget* grdCertyfikaty;

private:
    std::vector<WierszCertyfikatu> rows_;
};

// The choice the signing service asks for with two or more certificates:
// the dialog shown modally; the chosen row, or -1 on cancel.
int WybierzCertyfikatOkno(const std::vector<WierszCertyfikatu>& certyfikaty);
// Installs the dialog, the report window and the text view as the signing
// service's windows (at program start).
void ZainstalujOknaPodpisu();

} // namespace qel
