#pragma once
// "Grafik pracy": a schedule with its week rows, the duty definitions of the
// chosen week on the week grid and as a list, edited through the grid's
// pop-up menu, the list's menu and the dialog "Opis dnia pracy". The person
// variant shows one person's schedule: an individual one made for him, or a
// standard one assigned (read-only here).
#include "QelForms.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QTabWidget;

namespace qel {

class TdmCzasPracy;
class TdmZnanyLekarz;
class TDutyHours;
class TQelAction;
class TQelDBAction;
class TQelDBEdit;
class TQelDBGrid;
class TQelWeekCalendarGrid;

class TfrmGrafikiTemplate : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmGrafikiTemplate(bool osobowy = false, QWidget* parent = nullptr);
    ~TfrmGrafikiTemplate() override;
    void Install() override;
    // The person whose schedule is shown (0: none); the data are opened anew.
    virtual void SetKluczOsoby(std::int64_t klucz);
    // The booking-portal link (none without the portal): its doctor's
    // services are read now and whenever it tells of a change.
    void UstawZnanyLekarz(TdmZnanyLekarz* znl);
    TdmCzasPracy& Dane() { return *dm_; }
    TQelWeekCalendarGrid* Calendar() const { return calendar_; }

    // The dialogs, replaceable by a test: one duty edited in place (true on
    // OK), the week type and the standard schedule chosen (0: none).
    std::function<bool(TDutyHours&)> EdytujDyzur;
    std::function<std::int64_t()> WybierzTyp;
    std::function<std::int64_t()> WybierzStandard;
    // Told after the states were recomputed (the window holding the page).
    std::function<void()> PoZmianieStanu;

    TQelAction* actNowy = nullptr;
    TQelDBAction* actZapisz = nullptr;
    TQelAction* actAnuluj = nullptr;
    TQelDBAction* actUsun = nullptr;
    TQelDBAction* actUtworz = nullptr;
    TQelDBAction* actTUsun = nullptr;
    TQelAction* actNowyDyzur = nullptr;
    TQelAction* actEdycjaDyzuru = nullptr;
    TQelDBAction* actUsunDyzur = nullptr;
    TQelDBAction* actStandard = nullptr;
    TQelDBAction* actNowyGrafikIndywidualny = nullptr;

protected:
    void ActionListQelTestForm() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Zbuduj();
    void ZbudujAkcje();
    void ZdarzeniaKalendarza();
    void OtworzDane();
    void ZaladujTydzien();
    void Synchronizuj();
    std::unique_ptr<TDutyHours> NowyDyzur(int dzien, int startMinut) const;
    bool JestGrafik() const;
    bool Standard() const;

    bool osobowy_;
    std::unique_ptr<TdmCzasPracy> dm_;
    std::string typGrafiku_, rodzajDanych_;
    std::int64_t kluczOsoby_ = 0;
    std::int64_t domyslnyZaklad_ = 0;
    bool wymagalnyZaklad_ = true;
    bool synchronizacjaTygodnia_ = false;
    TQelDBEdit* nazwa_ = nullptr;
    TQelDBGrid* tygodnie_ = nullptr;
    TQelDBGrid* wykaz_ = nullptr;
    QTabWidget* strony_ = nullptr;
    TQelWeekCalendarGrid* calendar_ = nullptr;
    QWidget* naglowek_ = nullptr;
    QWidget* menuBoczne_ = nullptr;
    std::vector<int> obserwatorzy_;
    TdmZnanyLekarz* znl_ = nullptr;
};

// The person variant of the working-time window's schedule page.
class TfrmGrafikiLekarzyPiel : public TfrmGrafikiTemplate {
    Q_OBJECT
public:
    explicit TfrmGrafikiLekarzyPiel(QWidget* parent = nullptr) : TfrmGrafikiTemplate(true, parent) {}
};

// Registers the schedule page's factory by its name.
void ZarejestrujGrafikiLekarzyPiel();

} // namespace qel
