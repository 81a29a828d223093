#pragma once
// "Zlecenie do laboratorium": the tests of a laboratory ticked for an order.
// The list is the laboratory module's tests (its laboratory set by the
// opener); argument 0 is the choice to start from. OK, offered once a test
// is ticked, leaves the choice text in WybraneBadaniaLaboratorium.
#include "QelForms.h"
#include "WyborBadan.h"

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace qel {

class TdmLaboratorium;

// What the opener reads after OK.
extern std::string WybraneBadaniaLaboratorium;

class TdlgDoLaboratorium : public TdlgDialogs {
    Q_OBJECT
public:
    static constexpr const char* kTytul = "Zlecenie do laboratorium";

    explicit TdlgDoLaboratorium(QWidget* parent = nullptr);
    void Install() override;

    TdmLaboratorium* FdmLaboratorium = nullptr;
    TWyborBadan FDane;

    QListWidget* WykazBadan = nullptr;
    QLineEdit* Szukanie = nullptr;
    QPlainTextEdit* Wybrane = nullptr;
    QLabel* lbStatus = nullptr;

    // Ticks or unticks the test of the list's row.
    void Zaznacz(int AWiersz, bool AWybrane);
    // The search box's text: the first matching row current, the box in the
    // warning colour when none matches.
    void Szukaj(const QString& ATekst);

private:
    void PokazWybrane();
    void PokazStatus(int AWiersz);
    std::vector<std::string> nazwy_;
    bool wypelnianie_ = false;
};

// The dialog over the laboratory module with the choice ADane; true on OK,
// the new choice then in WybraneBadaniaLaboratorium.
bool WyborBadanDoLaboratorium(TdmLaboratorium& ALaboratorium, const std::string& ADane, QWidget* AMaster = nullptr);

} // namespace qel
