#pragma once
// The System menu's one-off jobs on the batch work form: "Odtwarzanie haseł
// uzytkowników po migracji do Firebird 3" and "Konwersja bazy dokumentów";
// the work itself is the data module's (dPraceSystemowe.h).
#include "QelForms.h"

namespace qel {

struct PostepPracy;

class TwrkOdtwarzanieHasel : public TqelWorkForm {
    Q_OBJECT
public:
    explicit TwrkOdtwarzanieHasel(QWidget* parent = nullptr);

protected:
    void ExecuteDBWork() override;
};

class TwrkKonwersjaDokumentow : public TqelWorkForm {
    Q_OBJECT
public:
    explicit TwrkKonwersjaDokumentow(QWidget* parent = nullptr);

protected:
    void ExecuteDBWork() override;
};

void ZarejestrujPraceSystemowe();

} // namespace qel
