#pragma once
// "Czas pracy lekarzy i pielęgniarek": a doctor or nurse chosen at the top,
// that person's schedule, monthly working time and absences on the pages
// below (and the doctor's data in the booking portal when it is set up).
// The person cannot be changed while a page is being edited.
#include "QelForms.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace qel {

class TdmZnanyLekarz;
class TskOsoby;
class TQelOpenDataObject;
class QelObject;
namespace booking {
class TdmZnanyLekarz;
}

class TfrmCzasPracyLekarzyPiel : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmCzasPracyLekarzyPiel(QWidget* parent = nullptr);
    ~TfrmCzasPracyLekarzyPiel() override;
    void Install() override;

    // The person chosen in the look-up "Wybór osoby" (key and surname with
    // first name); false: none chosen. Replaceable by a test.
    std::function<bool(std::int64_t& klucz, std::string& nazwa)> WybierzOsobe;
    // Hands the person to every page.
    void UstawOsobe(std::int64_t klucz, const std::string& nazwa);
    std::int64_t KluczOsoby() const { return osoba_; }
    // The pages in their order (a page of a part not built yet is a note).
    QTabWidget* Strony() const { return strony_; }
    // The booking-portal link of the pages, over the window's module.
    TdmZnanyLekarz* ZnanyLekarz() const { return znl_.get(); }
    // The window's booking-portal module (the doctor's page loads it).
    booking::TdmZnanyLekarz* ModulZnanegoLekarza() const { return portal_.get(); }

protected:
    void ActionListQelTestForm() override;
    void showEvent(QShowEvent* event) override;

private:
    void UtworzStrony();
    // The parameter object of the portal's page, its link made at first use.
    TQelOpenDataObject* ParametrPortalu();

    QLineEdit* osobaEdit_ = nullptr;
    QPushButton* wyborOsoby_ = nullptr;
    QTabWidget* strony_ = nullptr;
    std::vector<FormRef<TqelForm>> formy_;
    FormRef<TskOsoby> skOsoby_;
    bool utworzonoFormy_ = false;
    bool jestZNL_ = false;
    bool szukanie_ = false;
    std::int64_t osoba_ = 0;
    // The portal's module, lent to the page of the doctor's portal data;
    // znl_ is the pages' view of it and goes first.
    std::unique_ptr<booking::TdmZnanyLekarz> portal_;
    std::unique_ptr<TdmZnanyLekarz> znl_;
    std::unique_ptr<QelObject> portalNazwany_;
    std::unique_ptr<TQelOpenDataObject> portalParametr_;
};

// Registers the window and its schedule page by their names.
void ZarejestrujCzasPracyLekarzyPiel();

} // namespace qel
