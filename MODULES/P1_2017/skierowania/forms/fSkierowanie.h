#pragma once
// "Skierowanie na zewnątrz": the referral (order of type "S") a doctor
// writes during a visit or a stay and sends to P1 as an e-referral of one of
// five kinds; it also resends a pending one, reads the access data after a
// failed send, reads the status, cancels the e-referral, shows and saves the
// document and copies the memo prompts of the visit's rehabilitation fields.
// The e-referral operations are TobjSkierowanie's; the exchange comes from
// the program (FabrykaWymiany), made with the form.
#include "fZleceniaTemplate.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;

namespace qel {

class TobjSkierowanie;
class TQelDBComboBox;
class TQelDBGrid;
class TrmkPodstawaPrzyjecia;
class TtrSeekICD10;
class TskProcedury;
class WymianaSkierowania;

inline constexpr const char* kBrakTransformatyP1 = "Brak w systemie transformaty dokumentów P1 (*.xsl)";

// The program's e-referral exchange for the visit object's current order
// (order module, patient and diagnosis rows bound); raises when it cannot
// be made (e.g. the provider's P1 certificates are missing).
using FabrykaWymianySkierowan = std::function<std::unique_ptr<WymianaSkierowania>(TobjDaneWizyty& wizyta)>;
void UstawFabrykeWymianySkierowan(FabrykaWymianySkierowan fabryka);
// The diagnosis row of the visit object: the visit of a clinic visit (null
// for any other object), and its main diagnosis.
TQelClientDataSet* WierszRozpoznania(TobjDaneWizyty& wizyta);
std::string RozpoznanieWizyty(TobjDaneWizyty& wizyta);
FabrykaWymianySkierowan& FabrykaWymianySkierowanProgramu();

// The view of a P1 document in the browser: the document transformed with
// the stylesheet into HTML, written to the private working folder under the
// name given, the previous file removed; the file's path.
class WidokDokumentuP1 {
public:
    explicit WidokDokumentuP1(std::string nazwa) : nazwa_(std::move(nazwa)) {}
    ~WidokDokumentuP1();
    std::string Zapisz(const std::string& dokument, const std::string& arkusz);
    void Usun();
    const std::string& Plik() const { return plik_; }

private:
    std::string nazwa_;
    std::string plik_;
};
// Reads the P1 stylesheet (SYSTEMU_DANE.P1_TRANSFORMATA); raises
// kBrakTransformatyP1 when none is stored.
std::string TransformataP1();
// Shows the document: in the browser or in the program's XML window.
void PokazDokumentP1(const std::string& dokument, bool wPrzegladarce, WidokDokumentuP1& widok);
// Saves the document to a file the user chooses.
void ZapiszDokumentP1DoPliku(QWidget* parent, const std::string& dokument);

class TfrmSkierowanie : public TfrmZleceniaTemplate {
    Q_OBJECT
public:
    explicit TfrmSkierowanie(QWidget* parent = nullptr);
    ~TfrmSkierowanie() override;

    void Install() override;
    using TqelForm::SetUserRights;
    void SetUserRights(const UserRightsRequest& request) override;

    TQelDBAction* actP1_specjalistyka = nullptr;
    TQelDBAction* actP1_diagnostyka = nullptr;
    TQelDBAction* actP1_zabieg = nullptr;
    TQelDBAction* actP1_rehabilitacja = nullptr;
    TQelDBAction* actP1_szpital = nullptr;
    TQelDBAction* actP1_ponowneWyslanie = nullptr;
    TQelDBAction* actP1_PoBledzie = nullptr;
    TQelDBAction* actP1_odczytSkierowania = nullptr;
    TQelDBAction* actP1_anulowanie = nullptr;
    TQelAction* actP1_PokazDokument = nullptr;
    TQelAction* actP1_SkierowanieDoPliku = nullptr;
    TQelDBAction* actPodpMemo = nullptr;
    TQelAction* actSkCanEdit = nullptr;

    QLabel* lblCertyfikat = nullptr;
    QCheckBox* chWPrzegladarce = nullptr;
    TQelDBButtonedEdit* edRozpoznanie = nullptr;
    TQelDBButtonedEdit* edProcedura = nullptr;
    TQelDBComboBox* RehRodzaj[5] = {};
    TrmkPodstawaPrzyjecia* rmkPodstawaPrzyjecia = nullptr;
    QMenu* MenuP1 = nullptr;

    TobjSkierowanie* Operacje() const { return obj_.get(); }
    const std::string& Dokument() const;
    // Set when the document was shown in the browser (tests read it).
    const WidokDokumentuP1& Widok() const { return widok_; }

    // Look-ups, replaceable by tests: the diagnosis code and the procedure
    // key chosen (false: nothing chosen).
    std::function<bool(std::string& kod)> WyborRozpoznania;
    std::function<bool(std::int64_t& procedura)> WyborProcedury;

protected:
    void ActionListQelTestForm() override;
    void ZapiszWTransakcji() override;
    void SaveFormMemory() override;

private:
    void DodajWysylke(TQelDBAction*& akcja, const char* nazwa, const char* tytul, const char* przycisk,
                      const char* rodzaj);
    void Zapisz();
    void WybierzRozpoznanie();
    void WybierzProcedure();
    void RodzajeRehabilitacji();

    // Bindings of the order row, of its memo record and of its P1 history.
    std::vector<std::function<void(TQelClientDataSet*)>> wZlecenia_, wMemo_, wHistorii_;
    std::function<void(TdmZlecenia*)> wiazaniaZlecenia_;
    std::unique_ptr<WymianaSkierowania> wymiana_;
    std::unique_ptr<TobjSkierowanie> obj_;
    WidokDokumentuP1 widok_{"Skierowanie"};
    FormRef<TtrSeekICD10> trSeekICD10_;
    FormRef<TskProcedury> skProcedury_;
    bool podstawaZainstalowana_ = false;
    bool blokada_ = false;
    // The P1 answer between the check step and the write of an action.
    struct Oczekujace;
    std::unique_ptr<Oczekujace> oczekujace_;
};

} // namespace qel
