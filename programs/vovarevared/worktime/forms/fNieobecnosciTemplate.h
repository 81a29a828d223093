#pragma once
// The absences of one person: the list, the editor of the current absence
// ("Od dnia", "Do dnia", "Dni", "Rodzaj nieobecności") and the absence's
// monthly settlement rows below; new, save, cancel and delete. A variant
// adds the announcement to the portals. The data work is the page's own
// working-time module.
#include "QelForms.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QVBoxLayout;

namespace qel {

class TdmCzasPracy;
class TQelAction;
class TQelCustomAction;
class TQelDBAction;
class TQelDBComboBox;
class TQelDBDate;
class TQelDBEdit;
class TQelDBGrid;

class TfrmNieobecnosciTemplate : public TqelEditForm {
    Q_OBJECT
public:
    // stanyEdytora: the form and user states under which the editor may be
    // changed (a variant narrows them).
    explicit TfrmNieobecnosciTemplate(QWidget* parent = nullptr,
                                      const std::string& stanyEdytora = "[FORM]\nJESTOSOBA\nJESTNIEOBECNOSC\n[USER]\nEDIT");
    ~TfrmNieobecnosciTemplate() override;
    void Install() override;
    // The person whose absences are shown (0: none); the data are opened anew.
    virtual void SetKluczOsoby(std::int64_t klucz);
    TdmCzasPracy& Dane() { return *dm_; }
    // Told after the states were recomputed (the window holding the page).
    std::function<void()> PoZmianieStanu;

    TQelAction* actNowa = nullptr;
    TQelDBAction* actZapisz = nullptr;
    TQelAction* actAnuluj = nullptr;
    TQelDBAction* actUsun = nullptr;

protected:
    void ActionListQelTestForm() override;
    // The first installation, after the arguments were read and before the
    // data are opened.
    virtual void InstalacjaWariantu() {}
    // The variant's own form states.
    virtual void StanyWariantu() {}
    // Opens the person's absences (closes them without a person), keeping
    // the absence of the key current when it is there.
    void OtworzDane(std::int64_t biezaca = 0);
    std::int64_t BiezacaNieobecnosc() const;
    // A button of the side menu.
    void Przycisk(TQelCustomAction* akcja, const char* nazwa);

    std::unique_ptr<TdmCzasPracy> dm_;
    std::string rodzajDanych_;
    std::int64_t kluczOsoby_ = 0, angazOsoby_ = 0;
    QWidget* menuBoczne_ = nullptr;
    QVBoxLayout* przyciski_ = nullptr;
    TQelDBGrid* lista_ = nullptr;
    TQelDBGrid* rozliczenie_ = nullptr;

private:
    void Zbuduj();
    void ZbudujAkcje(const std::string& stanyEdytora);

    QWidget* edytor_ = nullptr;
    TQelDBDate* od_ = nullptr;
    TQelDBDate* do_ = nullptr;
    TQelDBEdit* dni_ = nullptr;
    TQelDBComboBox* rodzaj_ = nullptr;
    std::vector<int> obserwatorzy_;
};

} // namespace qel
