#pragma once
// The visit form of a treatment or diagnostic room ("Wizyta"): the office's
// visit form whose rights are read under the room's group, "DIAGNOSTYKA"/"D"
// for a diagnostic room, "ZUZUZED"/"Z" for any other. Registered under the
// office form's class name for this program only.
#include "fDozodor.h"

class QTabWidget;

namespace qel::zuzuzed {

// Its pages: "Dane przyjęciowe" and "Klasyfikacja ICF i uwagi", with
// "Rozpoznanie" and "Obserwacje lekarskie" between them when the room keeps
// the full visit data (PelnDaneZuzuzed). The receiving person is chosen
// among the room's staff of every group; KARTAPAC is read under the room's
// tab; "Anuluj" of a new visit closes the order opened for it.
class TfrmDozodor : public qel::TfrmDozodor {
    Q_OBJECT
public:
    explicit TfrmDozodor(QWidget* parent = nullptr);
    void SetUserRights(const UserRightsRequest& request) override;
    void UstawieniaDozodoru() override;
    // "D" or "Z": the group of the room the rights were last read for.
    const std::string& GrupaPokoju() const { return grupaPokoju_; }

protected:
    void ActionListQelTestForm() override;

private:
    void UkladStron();
    // The pop-up menu in the room form's order: the visit, the treatment
    // cycle, the insurance, the patient cards, the additional visit, the NFZ
    // history and errors, the annulment.
    void UtworzMenuPodreczne();
    // "Dane przyjęciowe": the visit's fields first ("Przyjęcie dnia", the
    // book numbers, then who received the patient), the admission basis
    // below them; no psychiatric diagnosis and no information to the
    // referring doctor.
    void UkladDanychPrzyjeciowych();
    // The ICF codes above the notes.
    void UkladICF();
    // The side panel: "Utwórz", "Zapisz", "Anuluj", "Usuń" and nothing else.
    void PanelWizyty();

    std::string grupaPokoju_;
    bool pelneDane_ = false;
    QTabWidget* strony_ = nullptr;
};

// Registers the room's visit, orders and procedures forms under the office
// forms' class names in place of the office's.
void ZarejestrujWizytePokoju();

} // namespace qel::zuzuzed
