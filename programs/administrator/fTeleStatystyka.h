#pragma once
// "Podsumowanie danych portalu": the monthly summary the maker's portal keeps
// for the firm, for the main installation or one active branch, read only.
// Opened only under the exclusive "SYSTEM=1" lock of the program's
// connection, released when it closes. The work is the headless
// TdmTeleFirma (connection, branches) and the summary's data functions.
#include "QelClientDataSet.h"
#include "QelForms.h"
#include "dTeleFirma.h"

#include <memory>

class QComboBox;
class QLabel;

namespace qel {

class TQelDBGrid;
class TQelProgram;

class TfrmTeleStatystyka : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmTeleStatystyka(QWidget* parent = nullptr);
    ~TfrmTeleStatystyka() override;
    void Install() override;
    void CheckClose() override;

protected:
    void ActionListQelTestForm() override;

private:
    void Polacz();
    void Odlacz(bool komunikat);
    void Wczytaj();
    void ZmianaWyboru();
    void OdswiezFilie();

    std::unique_ptr<TdmTeleFirma> dm_;
    TQelClientDataSet statystyka_;
    bool odczyt_ = false;
    QComboBox* rok_ = nullptr;
    QComboBox* miesiac_ = nullptr;
    QComboBox* filie_ = nullptr;
    QLabel* polaczenie_ = nullptr;
    TQelDBGrid* grid_ = nullptr;
};

// Reserves "SYSTEM=1" ("Dane systemowe są niedostępne z powodu pracy
// innych" when another connection holds it) and opens the window.
void OtworzTeleStatystyka(TQelProgram& program);

void ZarejestrujTeleStatystyke();

} // namespace qel
