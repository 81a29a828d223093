#pragma once
// "Wykaz rozmów telefonicznych z pacjentem": the telephone notes of one
// patient with their calls, read only. Opened by name from the patient form
// with (patient key, the patient's name with address, type, kind).
#include "QelForms.h"

#include <cstdint>
#include <memory>
#include <string>

class QLabel;

namespace qel {

class TdmCentralaTel;
class TQelDBEdit;
class TQelDBGrid;
class TQelDBMemo;

class TdlgKontakty : public TdlgDialogs {
    Q_OBJECT
public:
    static constexpr const char* kTytul = "Wykaz rozmów telefonicznych z pacjentem";

    explicit TdlgKontakty(QWidget* parent = nullptr);
    ~TdlgKontakty() override;
    void Install() override;
    TdmCentralaTel* Centrala() const { return FdmCentralaTel.get(); }

private:
    std::unique_ptr<TdmCentralaTel> FdmCentralaTel;
    std::int64_t FPacjent = 0;
    std::string FNazwa, FTyp, FRodzaj;
    QLabel* lNazwa_ = nullptr;
    TQelDBGrid* grdKontakty_ = nullptr;
    TQelDBEdit* edCzas_ = nullptr;
    TQelDBEdit* edDlugosc_ = nullptr;
    TQelDBEdit* edRozmowca_ = nullptr;
    TQelDBEdit* edTelefon_ = nullptr;
    TQelDBMemo* mmUwagi_ = nullptr;
};

// Registers the dialog by name (once).
void ZarejestrujKontakty();

} // namespace qel
