#pragma once
// "Świadczenia pacjenta" of the office: the patient services form with the
// office's rights, the JGP grouping when the unit has JGP contracts for the
// month, the visit's accommodation and the copy of the services of the
// patient's previous visit ("Świadczenia z poprzedniego pobytu").
#include "fSwiadczenia.h"

#include <string>

class QLabel;
class QListWidget;

namespace qel {

class TobjPrzychodni;

class TfrmSwiadczeniaDozodoru : public TfrmSwiadczeniaTemplate {
    Q_OBJECT
public:
    explicit TfrmSwiadczeniaDozodoru(QWidget* parent = nullptr);

    void Install() override;
    void SetUserRights(const UserRightsRequest& request) override;
    // Recomputes the state JGP for the unit and the current date.
    void UprawnieniaJGP();
    std::string WczytajZakwaterowanie() override;
    void ZapiszZakwaterowanie(const std::string& ocena) override;

    TQelDBAction* actPoprzednieSwiadczenia = nullptr;

protected:
    std::string OpisPacjenta() override;

private:
    TobjPrzychodni* Przychodnia() const;
    void SprawdzPlatnika();
    void OtworzJGP(bool podmiana);
};

class TdlgPoprzednieSwiadczenia : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgPoprzednieSwiadczenia(QWidget* parent = nullptr);
    // Parameter object: the office's visit object.
    void Install() override;
    // The ticked items' values as one ";"-list.
    std::string Wybrane() const;

    QLabel* lblPacjent = nullptr;
    QLabel* lblWizyta = nullptr;
    QListWidget* clbSwiadczenia = nullptr;

private:
    TobjPrzychodni* FobjPrzychodni = nullptr;
};

// Shows the dialog for the visit object; true with the chosen items.
bool WybierzPoprzednieSwiadczenia(TobjPrzychodni& obiekt, QWidget* master, std::string& wybrane);

} // namespace qel
