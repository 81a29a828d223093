#pragma once
// "Pacjent": the patient form of the programs, on the patient template,
// with the rights of the medical tab.
#include "tmpPacjenci.h"

namespace qel {

class TfrmPacjenci : public TfrmPacjenciTemplate {
    Q_OBJECT
public:
    explicit TfrmPacjenci(QWidget* parent = nullptr);
};

} // namespace qel
