#pragma once
// "Pacjent": the patient form of the programs, on the patient template,
// with the rights of the medical tab, and the patient's vaccination card,
// documentation handed out and archived stays opened by name (the program
// registers the forms it has).
#include "QelOpenData.h"
#include "tmpPacjenci.h"

#include <memory>

namespace qel {

class TQelAction;

class TfrmPacjenci : public TfrmPacjenciTemplate {
    Q_OBJECT
public:
    explicit TfrmPacjenci(QWidget* parent = nullptr);
    ~TfrmPacjenci() override;

    TQelAction* actKartaSzczepien = nullptr;
    TQelAction* actWydanieDok = nullptr;
    TQelAction* actZArchiwum = nullptr;

    FormRef<TqelForm> frmKartaSzczepien;

private:
    // The form's patient module lent to the forms it opens.
    TQelOpenDataObject& Pozyczka();
    TQelOpenDataObject pozyczka_;
    std::unique_ptr<ModulNazwany<TdmPacjenci>> modul_;
};

} // namespace qel
