#pragma once
// "Dane dokumentu poświadczającego uprawnienia": the document confirming a
// patient's right to a primary-care declaration, kept on the patient's desk
// stay of the declaration's first day (found, or made for it). Opened by the
// declarations form with the desk's logic object; arguments: 0 the key of
// the declaration's confirming stay (0: none), 1 the declaration row is its
// last version, 2 the declaration's first day (a day number). Its closing
// hands the stay back through the Closed signal (KluczPobytu).
#include "QelForms.h"

#include <cstdint>
#include <memory>

class QStackedWidget;

namespace qel {

class TdmPobyty;
class TobjPrzychodni;
class TQelAction;
class TQelDBAction;
class TQelDBComboBox;
class TQelDBDate;

class TfrmPotwUprawDeklaracji : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmPotwUprawDeklaracji(QWidget* parent = nullptr);
    ~TfrmPotwUprawDeklaracji() override;
    void Install() override;

    TdmPobyty& Pobyty() { return *dm_; }
    // The stay handed back: its key, 0 when it was never saved.
    std::int64_t KluczPobytu() const;

    TQelDBAction* actZapisz = nullptr;
    TQelAction* actAnuluj = nullptr;
    TQelAction* actDolaczOswiadczenie = nullptr;

protected:
    void ActionListQelTestForm() override;

private:
    void Zbuduj();
    void ZbudujAkcje();
    void Otworz();
    // The statement of the day's eWUŚ answer into the stay; false when the
    // answer is missing or a positive check.
    bool KopiujOswiadczenie();

    TobjPrzychodni* obj_ = nullptr;
    std::unique_ptr<TdmPobyty> dm_;
    TDateTime poczatek_ = 0;
    bool nowy_ = false;
    TQelDBComboBox* cbTyp_ = nullptr;
    TQelDBDate* edPoczatek_ = nullptr;
    QStackedWidget* strony_ = nullptr;
    QWidget* pnlDokument_ = nullptr;
};

void ZarejestrujPotwierdzenieUprawnien();

} // namespace qel
