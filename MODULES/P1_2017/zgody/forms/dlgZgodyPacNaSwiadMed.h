#pragma once
// "Zgody pacjenta na wykonanie zabiegu medycznego": the patient's consent
// documents for a medical procedure: a new document typed (or taken from a
// template), saved locally or sent to P1 for the patient's signature, its
// status followed, the signed document fetched; the templates kept under
// the right "MEMOPOPUP". Works through the consents module only.
#include "QelForms.h"

#include <cstdint>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

namespace qel {
class TQelOpenDataObject;
template <class T> struct ModulNazwany;
class TQelAction;
class TQelDBGrid;
class TdmPacjenci;
}

namespace qel::p1 {

class TdmE_zgody;

// The signed document of a fetch reply: the text of the first
// "dokumentZgody" element up to its first inner end (its "tresc"),
// Base64-decoded; empty when the reply has none.
std::string RozpakujOdpowiedz(const std::string& response);

class TdlgZgodyPacNaSwiadMed : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgZgodyPacNaSwiadMed(QWidget* parent = nullptr);
    ~TdlgZgodyPacNaSwiadMed() override;
    // Argument 0, the visit's diagnosis, is accepted and not used.
    void Install() override;

    TdmE_zgody& dmE_zgody() { return *FdmE_zgody; }
    int TestIKP() const { return FTestIPK; }
    std::int64_t BiezacyWzor() const { return wzor_; }
    // The printout once opened.
    TqelForm* Wydruk() const { return FprnZgodyPacjenta.data(); }

    void OdswiezMenuWzorow();
    void WybierzWzor(std::int64_t klucz);
    void ZaznaczWzor();
    void WybranoPracownika(std::int64_t klucz, const std::string& grupa);
    // The current row's signed document when it has one, else the document sent or saved.
    void PokazDokument();

    QLabel* lbPacjent = nullptr;
    QLabel* lIKP = nullptr;
    TQelDBGrid* grdZgody = nullptr;
    QMenu* pmZgody = nullptr;
    QTabWidget* pcStrony = nullptr;
    // "Nowa zgoda"
    QLineEdit* edTytul = nullptr;
    QToolButton* btnWzory = nullptr;
    QMenu* PopupSlownika = nullptr;
    QLineEdit* edWykonawca = nullptr;
    QToolButton* btnWykonawca = nullptr;
    QToolButton* btnWykonawcaUsun = nullptr;
    QDateEdit* edDataZabiegu = nullptr;
    QLineEdit* edICD10 = nullptr;
    QWidget* pnICD10 = nullptr;
    QToolButton* btnICD10Usun = nullptr;
    QPlainTextEdit* edRozpoznanie = nullptr;
    QPlainTextEdit* edOpisZabiegu = nullptr;
    QPlainTextEdit* edTrescZgody = nullptr;
    QComboBox* cbOswTyp = nullptr;
    QPlainTextEdit* edOswTresc[3] = {nullptr, nullptr, nullptr};
    // "Dane zgody z wykazu"
    QLineEdit* wTytul = nullptr;
    QLineEdit* wWykonawca = nullptr;
    QLineEdit* wDataZabiegu = nullptr;
    QPlainTextEdit* wRozpoznanie = nullptr;
    QPlainTextEdit* wOpisZabiegu = nullptr;
    QPlainTextEdit* wTrescZgody = nullptr;
    QLineEdit* wOswTyp = nullptr;
    QPlainTextEdit* wOswTresc[3] = {nullptr, nullptr, nullptr};
    QCheckBox* wWybrano[3] = {nullptr, nullptr, nullptr};

    TQelAction* actPokazDokument = nullptr;
    TQelAction* actZapamietajDokument = nullptr;
    TQelAction* actWyslijDokument = nullptr;
    TQelAction* actPobierzStatus = nullptr;
    TQelAction* actPobierzDokument = nullptr;
    TQelAction* actPrzepiszDoNowego = nullptr;
    TQelAction* actUsunDokument = nullptr;
    TQelAction* actDrukujDokument = nullptr;
    TQelAction* actNowyDok = nullptr;
    TQelAction* actAktualizujDok = nullptr;
    TQelAction* actDokUsun = nullptr;
    TQelAction* actWyborWykonawcy = nullptr;

private:
    void StanyFormy();
    void OdswiezStany();
    // The typed fields into the module's new document, and back.
    void ZapiszEdycje();
    void PokazEdycje();
    void PokazWykazu();
    // A call of the module: an error is shown as information and the
    // history and the new document stay as they were.
    bool Wywolaj(const std::function<void()>& praca, bool p1);

    std::unique_ptr<TdmE_zgody> FdmE_zgody;
    TdmPacjenci* FdmPacjenci = nullptr;
    std::unique_ptr<TdmPacjenci> FdmOpiekun;
    int FTestIPK = -1;
    std::string FDokumentZgody;
    bool FPrawaMemoPopUp = false;
    std::int64_t wzor_ = 0;
    bool pokazywanie_ = false;
    FormRef<TqelForm> FprnZgodyPacjenta;
    std::unique_ptr<ModulNazwany<TdmE_zgody>> modulDruku_;
    std::unique_ptr<TQelOpenDataObject> nosnikDruku_;
};

} // namespace qel::p1
