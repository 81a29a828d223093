#pragma once
// "Procedury z poprzedniego pobytu": the procedures of the patient's
// previous stay in the unit, all checked at first; OK hands back the
// checked ones as the item list ("key|quantity" joined by ";") in Wynik and
// in the property "ListaProcedur" for an opener that knows the dialog only
// by name. Nothing of the list outlives the call. The parameter object is
// the office session; a patient without such a stay or procedures gets the
// message before the dialog shows.
#include "ProceduryDozodoru.h"
#include "QelForms.h"

#include <string>

class QLabel;
class QListWidget;

namespace qel {

class TdlgPoprzednieProcedury : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgPoprzednieProcedury(QWidget* parent = nullptr);
    void Install() override;

    QLabel* lbWizyta = nullptr;
    QListWidget* lbProcedury = nullptr;
    // Set by OK.
    std::string Wynik;
    const PoprzedniPobyt& Pobyt() const { return pobyt_; }

private:
    void UstawStany();

    PoprzedniPobyt pobyt_;
};

} // namespace qel
