#pragma once
// "Kartoteka osobowa": the edit template of one person. Docked it is the
// register's window (search, new, save, cancel, delete, clear); opened
// modally another form picks or creates a person in it (argument 0 the key,
// 0 a new person; argument 1 the group of a new one) and reads the saved key
// afterwards; a persons' module lent through the parameter object under the
// name "dmOsoby" is worked on and never cleared nor freed.
#include "sFirmy.h"
#include "tmpRejestr.h"

#include <cstdint>
#include <memory>

namespace qel {

class TdmOsoby;
class TdmSystem;

class TfrmOsobyTemplate : public TfrmRejestrTemplate {
    Q_OBJECT
public:
    explicit TfrmOsobyTemplate(QWidget* parent = nullptr);
    ~TfrmOsobyTemplate() override;

    TdmOsoby* dmOsoby() const { return FdmOsoby; }
    TQelClientDataSet* GlownyZbior() const override;

    void Install() override;
    void SaveFormMemory() override;

    // The program-wide result the callers read after the modal form closed.
    static std::int64_t& KluczWyniku();

    TQelAction* actNowy = nullptr;
    TQelAction* actSzukaj = nullptr;
    TQelDBAction* actZapisz = nullptr;
    TQelAction* actAnuluj = nullptr;
    TQelDBAction* actUsun = nullptr;
    TQelAction* actWyczysc = nullptr;
    FormRef<TskOsoby> skOsoby;

protected:
    void OtworzRekord(std::int64_t klucz) override;
    // The first page of the person's data.
    QFormLayout* StronaDanych() const { return strona_; }

private:
    void ZwolnijModul();

    std::unique_ptr<TdmOsoby> own_;
    TdmOsoby* FdmOsoby = nullptr;
    TdmSystem* system_ = nullptr;
    bool nowy_ = false;
    QFormLayout* strona_ = nullptr;
};

} // namespace qel
