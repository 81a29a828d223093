#pragma once
// "Jednostka organizacyjna": the edit template of one organisational unit,
// docked as the register's window or modal (argument 0 the key, 0 a new
// unit; 1 the group of a new one; 2 the financial entity; 3 all entities);
// a units' module lent through the parameter object under the name
// "dmZaklady" is worked on and never cleared nor freed. The superior unit and
// the head are chosen in the look-ups and cleared by their buttons.
#include "sFirmy.h"
#include "tmpRejestr.h"

#include <cstdint>
#include <memory>

namespace qel {

class TdmSystem;
class TdmZaklady;
class TQelDBButtonedEdit;

class TfrmZakladyTemplate : public TfrmRejestrTemplate {
    Q_OBJECT
public:
    explicit TfrmZakladyTemplate(QWidget* parent = nullptr);
    ~TfrmZakladyTemplate() override;

    TdmZaklady* dmZaklady() const { return FdmZaklady; }
    TQelClientDataSet* GlownyZbior() const override;

    void Install() override;
    void SaveFormMemory() override;

    std::int64_t Podmiot = 0;
    bool WszystkiePodmioty = false;

    const std::string& WynikIdent() const { return wynikIdent_; }
    static std::int64_t& KluczWyniku();
    static std::string& IdentWyniku();

    // The unit itself is refused with "To jest ta sama jednostka".
    void UstawNadrzedny(std::int64_t klucz);
    void UstawSzefa(std::int64_t klucz);
    void WybierzNadrzedny();
    void WybierzSzefa();
    void WyczyscNadrzedny();
    void WyczyscSzefa();

    TQelDBButtonedEdit* edNadrzedny = nullptr;
    TQelDBButtonedEdit* edSzef = nullptr;

    TQelAction* actNowy = nullptr;
    TQelAction* actSzukaj = nullptr;
    TQelDBAction* actZapisz = nullptr;
    TQelAction* actAnuluj = nullptr;
    TQelDBAction* actUsun = nullptr;
    TQelAction* actWyczysc = nullptr;
    FormRef<TskZaklady> skZaklady;
    FormRef<TskZaklady> skNadrzedny;
    FormRef<TskOsoby> skSzef;

protected:
    void ActionListQelTestForm() override;
    void OtworzRekord(std::int64_t klucz) override;
    QFormLayout* StronaOgolna() const { return strona_; }

private:
    void ZwolnijModul();
    Args ArgumentyWyboru() const;
    void Ustaw(const char* pole, const Variant& wartosc);

    std::unique_ptr<TdmZaklady> own_;
    TdmZaklady* FdmZaklady = nullptr;
    TdmSystem* system_ = nullptr;
    std::string wynikIdent_;
    QFormLayout* strona_ = nullptr;
};

} // namespace qel
