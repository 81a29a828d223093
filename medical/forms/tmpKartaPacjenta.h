#pragma once
// "Karta pacjenta": what the patient-card forms share. Argument 0 is the
// kind of opening: "P" from the patient register (the parameter object
// lends the register's patients module under the name "dmPacjenci"), any
// other from a visit (the parameter object is the visit context). The form
// works on a patients module of its own, made current on the caller's
// patient at every opening.
#include "QelForms.h"

#include <cstdint>
#include <memory>
#include <string>

class QLabel;
class QVBoxLayout;

namespace qel {

class TQelDBEdit;
class TdmPacjenci;
class TdmSystem;
class TobjDaneWizyty;

class TfrmKartaPacjentaTemplate : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmKartaPacjentaTemplate(QWidget* parent = nullptr);
    ~TfrmKartaPacjentaTemplate() override;

    void Install() override;

    // The visit context (null when opened for a patient).
    TobjDaneWizyty* objDaneWizyty = nullptr;
    TdmPacjenci* dmPacjenci() const { return FdmPacjenci.get(); }
    // The caller's patients module the form was opened for.
    TdmPacjenci* dmPacjenciWywolujacego() const { return wywolujacy_; }
    std::string Typ;
    std::int64_t Pacjent = 0;

    TQelDBEdit* edPesel = nullptr;
    TQelDBEdit* edNazwImieAdres = nullptr;

protected:
    void ActionListQelTestForm() override;
    // The program's system module the form's modules were made over.
    TdmSystem* System() const { return system_; }
    QVBoxLayout* Tresc() const { return tresc_; }

private:
    TdmSystem* system_ = nullptr;
    std::unique_ptr<TdmPacjenci> FdmPacjenci;
    TdmPacjenci* wywolujacy_ = nullptr;
    QVBoxLayout* tresc_ = nullptr;
};

} // namespace qel
