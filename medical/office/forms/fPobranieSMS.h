#pragma once
// "Pobieranie i odczyt SMS": the SMS patients sent back to the clinic, of a
// period, those not read yet or all; the user marks them read or not read
// and fetches the new ones from the gateway. TfrmPobranieSMSTemplate owns
// the list; TfrmPobranieSMSMedycyna, the desk's variant, hands the sender
// patient to the window that opened it. Everything goes through the notices
// module; the window runs no SQL.
#include "QelForms.h"

#include <cstdint>
#include <memory>
#include <string>

class QRadioButton;

namespace qel {

class TdmSMSMail;
class TQelAction;
class TQelDBAction;
class TQelDBGrid;
class TQelDBMemo;
class TQelDate;

class TfrmPobranieSMSTemplate : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmPobranieSMSTemplate(QWidget* parent = nullptr);
    ~TfrmPobranieSMSTemplate() override;

    void Install() override;
    void CheckClose() override;

    TdmSMSMail& Modul() { return *FdmSMSMail; }
    bool DostepnySMS() const { return FDostepnySMS; }
    // The messages the last reading from the gateway stored.
    int IloscPobranych() const { return FIloscPobranych; }

    TQelDBAction* actDoOdczytu = nullptr;
    TQelAction* actOdczytSMS = nullptr;

protected:
    void ActionListQelTestForm() override;
    // Reopens the messages of the period and the choice of the buttons.
    void OtworzListe();
    // The key of the current message's patient, 0 when none.
    std::int64_t PacjentWiadomosci();
    // The period's edits reload the list when they are changed; the desk's
    // variant reloads when an edit is left or confirmed instead.
    void PrzeladowanieDat(bool poZatwierdzeniu);

    std::unique_ptr<TdmSMSMail> FdmSMSMail;
    std::string FRodzaj = "?";
    std::int64_t FNumer = 0;
    int FIloscPobranych = 0;
    bool FDostepnySMS = false;
    QWidget* pnKomendy = nullptr;

private:
    void Oznacz();
    void OdczytajSMS();

    TQelDate* Data_pocz = nullptr;
    TQelDate* Data_kon = nullptr;
    QRadioButton* rbDoOdczytu = nullptr;
    QRadioButton* rbWszystkie = nullptr;
    TQelDBGrid* grdSMS = nullptr;
    TQelDBMemo* mmOdKogo = nullptr;
    TQelDBMemo* mmSMS = nullptr;
    TQelDBMemo* mmWysylka = nullptr;
    int observer_ = 0;
    QMetaObject::Connection zatwierdzenie_[4];
};

// The desk's variant: argument 0 the kind ('P' the registration), 1 the
// unit's key, 2 its name. With the opener's OnNotModalOK "Pobierz dane
// pacjenta" hands the message's patient over (FPacjent, also the form's
// property "pacjent").
class TfrmPobranieSMSMedycyna : public TfrmPobranieSMSTemplate {
    Q_OBJECT
public:
    explicit TfrmPobranieSMSMedycyna(QWidget* parent = nullptr);
    void Install() override;

    std::int64_t FPacjent = 0;
    TQelAction* actPobierzPacjenta = nullptr;

protected:
    void ActionListQelTestForm() override;
};

// Registers "TfrmPobranieSMSMedycyna" with the program's form factories.
void ZarejestrujPobranieSMS();

} // namespace qel
