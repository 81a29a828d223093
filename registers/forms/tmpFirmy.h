#pragma once
// The edit template of one firm. Docked it is the register's window; opened
// modally another form picks or creates a firm in it (argument 0 the key, 0
// a new firm; argument 1 the group of a new one); a firms' module lent
// through the parameter object under the name "dmFirmy" is worked on and
// never cleared nor freed. It also registers the firm in the maker's online
// service and fills its data from the company register (REGON).
#include "UslugiFirm.h"
#include "sFirmy.h"
#include "tmpRejestr.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace qel {

class TdmFirmy;
class TdmSystem;

class TfrmFirmyTemplate : public TfrmRejestrTemplate {
    Q_OBJECT
public:
    explicit TfrmFirmyTemplate(QWidget* parent = nullptr);
    ~TfrmFirmyTemplate() override;

    TdmFirmy* dmFirmy() const { return FdmFirmy; }
    TQelClientDataSet* GlownyZbior() const override;

    void Install() override;
    void SaveFormMemory() override;

    static std::int64_t& KluczWyniku();

    // The register's entry for the firm's NIP, or its full report for the
    // firm's REGON: shown, and with "Uzupełnij dane firmy" ticked the firm's
    // empty fields (or those holding "-") are filled from it.
    void PobierzDaneRegon();
    void PobierzDanePelnyRegon();

    TQelAction* actNowa = nullptr;
    TQelAction* actSzukaj = nullptr;
    TQelDBAction* actZapisz = nullptr;
    TQelAction* actAnuluj = nullptr;
    TQelDBAction* actUsun = nullptr;
    TQelAction* actWyczysc = nullptr;
    TQelDBAction* actFirmaDoSerwera = nullptr;
    TQelAction* actIdentMPFirmy = nullptr;
    FormRef<TskFirmy> skFirmy;

protected:
    void ActionListQelTestForm() override;
    void OtworzRekord(std::int64_t klucz) override;
    QFormLayout* StronaOpisu() const { return strona_; }

private:
    void ZwolnijModul();
    // Shows the register's answer; true when the user asked to fill the firm.
    bool PokazIZapytaj(const std::string& xml);

    std::unique_ptr<TdmFirmy> own_;
    TdmFirmy* FdmFirmy = nullptr;
    TdmSystem* system_ = nullptr;
    bool nowa_ = false;
    bool tarvel_ = false;
    std::string grupa_;
    std::int64_t portal_ = 0;   // the identifier the online service gave, until saved
    QFormLayout* strona_ = nullptr;
};

} // namespace qel
