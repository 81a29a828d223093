#pragma once
// "Wykaz uprawnień pacjenta": the entitlement periods of a stay (for the
// clinic controller: of its visit), typed by hand or generated from the
// patient's eWUŚ answers and insurance statements of a chosen period; with
// the hospital object also the stay's NFZ error panel. The parameter object
// is the visit object; arguments: 0 the caller allows editing, 1 and 2 the
// period's first and last day (day numbers).
#include "QelDateTime.h"
#include "QelForms.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;

namespace qel {

class TdmSwiadczeniaPacjenta;
class TobjDaneWizyty;
class TQelAction;
class TQelClientDataSet;
class TQelDBAction;
class TQelDBEdit;
class TQelDBGrid;
class TrmkPodstawaPrzyjecia;

// What the generation hands to the visit object's eWUŚ routine.
struct GenerowanieUprawnienPobytu {
    std::int64_t pobyt = 0;
    std::int64_t wizyta = 0;
    TDateTime przyjecie = 0;
    TDateTime wypis = 0;
    // The clinic visit record for the clinic controller, null otherwise.
    TQelClientDataSet* plikPobytu = nullptr;
};

class TfrmUprawnieniaDodatkowe : public TqelEditForm {
    Q_OBJECT
public:
    static constexpr const char* kTytul = "Wykaz uprawnień pacjenta";
    static constexpr const char* kBrakEwus = "Brak danych e-WUŚ / oświadczeń";
    static constexpr const char* kBrakEwusSwiadczen = "Brak e-WUŚ dla świadczeń sprzed przyjęcia do szpitala";

    explicit TfrmUprawnieniaDodatkowe(QWidget* parent = nullptr);
    ~TfrmUprawnieniaDodatkowe() override;
    void Install() override;

    TdmSwiadczeniaPacjenta& Swiadczenia() { return *FdmSwiadczeniaPacjenta; }
    TDateTime Poczatek() const { return FPoczatek; }
    TDateTime Koniec() const { return FKoniec; }
    const std::string& Bledy() const { return FBledy; }

    // The two generators; by default the visit object's routines. False:
    // nothing found for the period.
    std::function<bool(TobjDaneWizyty&, TdmSwiadczeniaPacjenta&, const GenerowanieUprawnienPobytu&)>
        UprawnieniaPobytu;
    std::function<bool(TobjDaneWizyty&, TdmSwiadczeniaPacjenta&, std::int64_t pacjent, std::int64_t pobyt,
                       TDateTime przyjecie)>
        UprawnieniaZeSwiadczen;
    // The period dialog "Wybierz okres"; false when cancelled.
    std::function<bool(TDateTime& poczatek, TDateTime& koniec)> WybierzOkres;

    TQelDBAction* actZapisz = nullptr;
    TQelAction* actAnuluj = nullptr;
    TQelAction* actNowe = nullptr;
    TQelDBAction* actUsun = nullptr;
    TQelDBAction* actEWUS = nullptr;

    QLabel* lblPesel = nullptr;
    QLabel* lblPacjent = nullptr;
    TQelDBGrid* Wykaz = nullptr;
    TrmkPodstawaPrzyjecia* rmkPodstawa = nullptr;
    QGroupBox* pnlBledyNFZ = nullptr;
    QPlainTextEdit* mmBledyNFZ = nullptr;
    TQelDBEdit* edProblemNFZ = nullptr;
    TQelDBEdit* edOpisStatusuNFZ = nullptr;
    QGroupBox* pnlUprawnienia = nullptr;
    QMenu* pmUprawnienia = nullptr;

protected:
    void ActionListQelTestForm() override;

private:
    void Zbuduj();
    void ZbudujAkcje();
    void Otworz();
    void Generuj();
    bool Szpital() const;

    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    std::unique_ptr<TdmSwiadczeniaPacjenta> FdmSwiadczeniaPacjenta;
    TDateTime FPoczatek = 0;
    TDateTime FKoniec = 0;
    std::string FBledy;
    int observer_ = 0;
};

// Registers "TfrmUprawnieniaDodatkowe" with the program's form factories.
void ZarejestrujUprawnieniaDodatkowe();

} // namespace qel
