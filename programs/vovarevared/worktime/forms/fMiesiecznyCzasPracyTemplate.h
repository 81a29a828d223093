#pragma once
// The month's duties of one person: the period chosen, the duties listed and
// edited one by one in the editor below the list, and booking blocked or
// unblocked for one duty or the whole month. A variant adds the month's
// generation and removal and its own fields; the data work is the page's own
// working-time module.
#include "QelForms.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QFormLayout;
class QLabel;
class QMenu;
class QPushButton;

namespace qel {

class TdmCzasPracy;
class TQelAction;
class TQelDBAction;
class TQelComboBox;
class TQelDBComboBox;
class TQelDBEdit;
class TQelDBGrid;
class TskZaklady;

class TfrmMiesiecznyCzasPracyTemplate : public TqelEditForm {
    Q_OBJECT
public:
    // warunekAkcji: form states every data action of a variant needs as
    // well, one a line (e.g. "!PRACA").
    explicit TfrmMiesiecznyCzasPracyTemplate(QWidget* parent = nullptr, const std::string& warunekAkcji = "");
    ~TfrmMiesiecznyCzasPracyTemplate() override;
    void Install() override;
    // The person whose month is shown (0: none).
    virtual void SetKluczOsoby(std::int64_t klucz);
    TdmCzasPracy& Dane() { return *dm_; }

    // The unit look-up, replaceable by a test: the chosen unit's key (0:
    // none chosen).
    std::function<std::int64_t()> WybierzZaklad;
    // Told after the states were recomputed (the window holding the page).
    std::function<void()> PoZmianieStanu;

    TQelDBAction* actHarmonogramUtworz = nullptr;
    TQelDBAction* actHarmonogramUsun = nullptr;
    TQelAction* actDyzurNowy = nullptr;
    TQelDBAction* actDyzurZapisz = nullptr;
    TQelAction* actDyzurAnuluj = nullptr;
    TQelDBAction* actDyzurUsun = nullptr;
    TQelDBAction* actDyzurBlokuj = nullptr;
    TQelDBAction* actDyzurOdblokuj = nullptr;
    TQelDBAction* actGrafikBlokuj = nullptr;
    TQelDBAction* actGrafikOdblokuj = nullptr;

protected:
    // Opens the chosen month (the template shows nothing of its own).
    virtual void OtwarcieMiesiaca(bool zmianaOkresu);
    // Refreshes the month's totals (neither form shows any).
    virtual void PodsumowanieMiesiaca(bool sumyCzasuPracy);
    // The first installation, after the arguments were read and before the
    // month is opened.
    virtual void InstalacjaWariantu() {}
    // The current duty changed outside editing, took a new unit or is new.
    virtual void PoZmianieDyzuru() {}
    // A long operation runs: the period stays as it is meanwhile.
    virtual bool Zajety() const { return false; }
    // The variant's own form states, set before the controls follow them.
    virtual void StanyWariantu() {}
    void ActionListQelTestForm() override;

    // An edit field of the duty in the given column of the editor; typing
    // into it starts the edit.
    TQelDBEdit* PoleEdytora(QFormLayout* kolumna, const char* nazwa, const char* etykieta, const char* pole);
    // A button of the side menu's group ("gbHarmonogram", "gbPozycja").
    void PrzyciskMenu(const char* grupa, TQelCustomAction* akcja, const char* nazwa);
    // Loads the current duty into the editor.
    void WczytajDyzur();
    int Rok() const;
    int Miesiac() const;
    bool JestDyzur() const;

    std::unique_ptr<TdmCzasPracy> dm_;
    std::string rodzajDanych_;
    std::int64_t kluczOsoby_ = 0;
    QWidget* edytor_ = nullptr;
    QWidget* menuBoczne_ = nullptr;
    QFormLayout* srodekEdytora_ = nullptr;
    QFormLayout* prawaEdytora_ = nullptr;
    TQelDBGrid* dyzury_ = nullptr;
    QMenu* menu_ = nullptr;
    // Makes the editor's controls editable while the duty may be changed.
    TQelAction* actEdycja_ = nullptr;

private:
    void Zbuduj();
    void ZbudujAkcje(const std::string& warunekAkcji);
    void ZmianaOkresu();

    bool wczytywanie_ = false;
    TQelComboBox* rok_ = nullptr;
    TQelComboBox* miesiac_ = nullptr;
    QPushButton* odswiez_ = nullptr;
    QLabel* jednostka_ = nullptr;
    QPushButton* wyborJednostki_ = nullptr;
    TQelDBComboBox* rodzaj_ = nullptr;
    std::vector<std::pair<TQelDBEdit*, const char*>> pola_;
    std::vector<int> obserwatorzy_;
    std::function<void()> wczytaj_;
    FormRef<TskZaklady> skZaklady_;
};

} // namespace qel
