#pragma once
// The two dialogs in which a user asks P1 whether the current patient has
// consented to share data, with the history of such checks: to information
// on his health or his medical documentation for a named addressee
// (TdlgZgodyPacNaDostepDoDanych), and to his documentation in P1 for the
// provider and, optionally, one of its workers (TdlgZgodyPacNaDostepDoDokumP1).
// They work through the consents module only; the parameter object lends the
// patients module as "dmPacjenci".
#include "QelForms.h"

#include <cstdint>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;

namespace qel {
class TQelAction;
class TQelDBGrid;
class TdmPacjenci;
}

namespace qel::p1 {

class TdmE_zgody;

inline constexpr const char* kTenSamPacjent = "To jest ten sam pacjent";

// Text of the IKP check: -1 "Brak danych o koncie IKP pacjenta", 0 "Pacjent
// nie posiada konta w IKP", 1 "Pacjent posiada konto w IKP".
const char* OpisKontaIKP(int test);

// The layout both dialogs share: the patient, the IKP check, the addressee's
// box, "Pobierz zgodę" and the history grid with its pop-up menu.
class TdlgZgodyDanychTemplate : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgZgodyDanychTemplate(QWidget* parent = nullptr);
    ~TdlgZgodyDanychTemplate() override;

    TdmE_zgody& dmE_zgody() { return *FdmE_zgody; }
    int TestIKP() const { return FTestIPK; }

    QLabel* lbPacjent = nullptr;
    QLabel* lIKP = nullptr;
    QWidget* gbOsoba = nullptr;
    TQelDBGrid* grdZgody = nullptr;
    QMenu* pmZgody = nullptr;
    TQelAction* actPobierzZgode = nullptr;
    TQelAction* actPokazDokument = nullptr;

    // The current row's result document in the XML viewer (UTF-8); nothing
    // on an empty grid.
    void PokazDokumentZgody();

protected:
    // The patients module of the parameter object, given to the module.
    void InstallPacjenta();
    void SprawdzIKP();
    // Runs one call to P1 with the hourglass; an error, a false result or the
    // result text of P1 is shown as information.
    void PobierzZgode(const std::function<bool()>& wywolanie);
    virtual void StanyFormy();
    void OdswiezStany();

    std::unique_ptr<TdmE_zgody> FdmE_zgody;
    TdmPacjenci* FdmPacjenci = nullptr;
    int FTestIPK = -1;
};

class TdlgZgodyPacNaDostepDoDanych : public TdlgZgodyDanychTemplate {
    Q_OBJECT
public:
    explicit TdlgZgodyPacNaDostepDoDanych(QWidget* parent = nullptr);
    ~TdlgZgodyPacNaDostepDoDanych() override;
    void Install() override;

    // The chosen patient becomes the addressee; the patient himself raises
    // "To jest ten sam pacjent" and keeps the previous one.
    void WybranoOpiekuna(std::int64_t klucz);
    std::int64_t KluczOpiekuna() const { return kluczOpiekuna_; }

    QLineEdit* Opiekun = nullptr;
    QToolButton* btnOpiekun = nullptr;
    QRadioButton* rbInformacje = nullptr;
    QRadioButton* rbDokumentacja = nullptr;
    TQelAction* actWyborOpiekuna = nullptr;
    TQelAction* actNowyOpiekun = nullptr;
    TQelAction* actDaneOpiekuna = nullptr;

protected:
    void StanyFormy() override;

private:
    void PokazOpiekuna();

    std::unique_ptr<TdmPacjenci> FdmOpiekun;
    std::int64_t kluczOpiekuna_ = 0;
};

class TdlgZgodyPacNaDostepDoDokumP1 : public TdlgZgodyDanychTemplate {
    Q_OBJECT
public:
    explicit TdlgZgodyPacNaDostepDoDokumP1(QWidget* parent = nullptr);
    void Install() override;

    void WybranoPracownika(std::int64_t klucz, const std::string& nazwa);
    std::int64_t KluczPracownika() const { return kluczPracownika_; }

    QLineEdit* Pracownik = nullptr;
    QToolButton* btnPracownik = nullptr;
    QToolButton* btnPracownikUsun = nullptr;
    TQelAction* actWyborPracownika = nullptr;

protected:
    void StanyFormy() override;

private:
    std::int64_t kluczPracownika_ = 0;
};

} // namespace qel::p1
