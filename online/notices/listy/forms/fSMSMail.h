#pragma once
// "Powiadomienia SMS i e-mail": the send lists of a period and status with
// their heading, common text and attachment, and the list's recipients.
// TfrmSMSMailTemplate owns what does not depend on how recipients are
// chosen; TfrmSMSMailMedycyna is the office's variant. Everything goes
// through the notices module; the window runs no SQL.
#include "QelForms.h"

#include <functional>
#include <memory>
#include <string>

class QMenu;
class QPushButton;
class QTabWidget;

namespace qel {

class TdmPacjenci;
class TdmSMSMailBaza;
class TQelAction;
class TQelDBAction;
class TQelDBGrid;
class TQelDate;
class TQelRadioGroup;
class TQelCheckBox;
class TQelButtonedEdit;
class TQelOpenDataObject;
class TQelSqlProvider;
class ProviderSqlConditionStore;
struct UstawieniaPowiadomien;

class TfrmSMSMailTemplate : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmSMSMailTemplate(QWidget* parent = nullptr);
    ~TfrmSMSMailTemplate() override;

    void Install() override;
    void CheckClose() override;
    using TqelEditForm::SetUserRights;
    void SetUserRights(const UserRightsRequest& request) override;

    TdmSMSMailBaza& Modul() { return *FdmSMSMail; }
    bool DostepnySMS() const { return dostepnySMS_; }
    bool DostepnyMail() const { return dostepnyMail_; }

    TQelAction* actLNowa = nullptr;
    TQelDBAction* actLZapisz = nullptr;
    TQelAction* actLAnuluj = nullptr;
    TQelDBAction* actLUsun = nullptr;
    TQelAction* actLWyslij = nullptr;
    TQelAction* actPrzerwij = nullptr;
    TQelAction* actPWyslij = nullptr;
    TQelAction* actPNowa = nullptr;
    TQelDBAction* actPZapisz = nullptr;
    TQelAction* actPAnuluj = nullptr;
    TQelDBAction* actPUsun = nullptr;
    TQelAction* actAdresat = nullptr;
    TQelDBAction* actPobranieOsob = nullptr;
    TQelAction* actSqlNew = nullptr;
    TQelAction* actSqlView = nullptr;
    TQelDBAction* actSqlSave = nullptr;
    TQelDBAction* actSqlSaveAs = nullptr;
    TQelDBAction* actSqlDelete = nullptr;
    TQelAction* actSqlClear = nullptr;
    TQelAction* actSqlUserDescription = nullptr;

    // The CSV file of an SMS sending, given the proposed name; empty: the
    // user cancelled. The save dialog unless set otherwise.
    std::function<std::string(const std::string& proponowany)> WybierzPlikCSV;
    // The attachment of a list ("Wszystkie pliki"); empty: cancelled.
    std::function<std::string()> WybierzZalacznik;

protected:
    void ActionListQelTestForm() override;
    // Reopens the lists of the period and the status chosen.
    void OtworzListy();
    // Fills the recipient rows from the conditions; the template only
    // prepares them.
    virtual void PobierzWykazOsob();
    // The checks and questions before a fetch; the variant checks its own
    // conditions first.
    virtual void PrzedPobraniem();
    // The message template of the fetched recipients (none here).
    virtual std::string SzablonTresci() const { return {}; }
    // What the saved condition is added to, shown in its dialog.
    virtual std::string OpisWarunkuSQL() const { return {}; }
    // The pages of the conditions, filled by the variant.
    QTabWidget* StronyWarunkow() const { return strony_; }
    TQelOpenDataObject& Warunki() { return *FOpenDataObject; }
    // Status bar text; the screen repaints.
    void Stan(const std::string& tekst);

    std::unique_ptr<TdmSMSMailBaza> FdmSMSMail;
    std::unique_ptr<TdmPacjenci> FdmPacjenci;
    std::unique_ptr<TQelOpenDataObject> FOpenDataObject;
    int FIloscPobranych = 0;
    std::string FRodzaj = "?";
    std::int64_t FNumer = 0;
    std::string FStatusListy = "0";
    bool FWysylanie = false;
    bool FPrzerwanie = false;
    bool FPoprawnoscDanychWysylki = true;
    bool FPoprawnoscWysylki = true;

private:
    void Zbuduj();
    void ZbudujAkcje();
    void NowaLista();
    bool EdycjaListy() const;
    bool EdycjaPozycji() const;
    void WyslijPozycje();
    void NowaPozycja();
    void WyslijListe();
    // Runs the module's sending with the work state set and the hourglass.
    bool Wysylaj(bool zPostepem);
    std::string OstatniBlad() const;
    void ZbudujDol();
    void ZbudujAkcjeWarunku();
    void PokazMenuWarunkow();
    void DaneAdresata();
    void WybierzZalacznikListy();
    void WyczyscZalacznik();

    bool dostepnySMS_ = false;
    bool dostepnyMail_ = false;
    std::string dostawcaSMS_;
    TQelDate* edOkresOd_ = nullptr;
    TQelDate* edOkresDo_ = nullptr;
    TQelRadioGroup* rgStatus_ = nullptr;
    TQelCheckBox* cbZapasowy_ = nullptr;
    TQelDBGrid* grdListy_ = nullptr;
    TQelDBGrid* grdPozycje_ = nullptr;
    QWidget* pnlLista_ = nullptr;
    QWidget* pnlTypListy_ = nullptr;
    QWidget* pnlPozycja_ = nullptr;
    TQelAction* acGrdEnabled_ = nullptr;
    TQelAction* actListaEditable_ = nullptr;
    TQelAction* actRodzajListyEditable_ = nullptr;
    TQelAction* actPozycjaEditable_ = nullptr;
    int observerListy_ = 0;
    int observerPozycji_ = 0;
    QWidget* pnlDol_ = nullptr;
    QTabWidget* strony_ = nullptr;
    TQelButtonedEdit* edWarunek_ = nullptr;
    QMenu* menuWarunku_ = nullptr;
    TQelCheckBox* cbTestAdresow_ = nullptr;
    QPushButton* btPobranie_ = nullptr;
    QWidget* btZalacznik_ = nullptr;
    QWidget* btBezZalacznika_ = nullptr;
    TQelSqlProvider* providerWarunkow_ = nullptr;
    std::unique_ptr<ProviderSqlConditionStore> warunkiFR_;
};

// The office's variant: argument 0 the list kind ("G" the office, "P" the
// registration), 1 the unit's key (the lists' number), 2 its name.
class TfrmSMSMailMedycyna : public TfrmSMSMailTemplate {
    Q_OBJECT
public:
    explicit TfrmSMSMailMedycyna(QWidget* parent = nullptr);
    ~TfrmSMSMailMedycyna() override;
    void Install() override;

protected:
    void ActionListQelTestForm() override;
    void PobierzWykazOsob() override;
    void PrzedPobraniem() override;
    std::string SzablonTresci() const override;
    std::string OpisWarunkuSQL() const override;

private:
    struct Kontrolki;
    void ZbudujStrony();
    void WstawSzablon(bool odwolanie);
    void UstawZaklad(std::int64_t klucz, const std::string& nazwa);
    void UstawOsobe(std::int64_t klucz, const std::string& nazwa);
    std::unique_ptr<Kontrolki> k_;
};

// Registers "TfrmSMSMailMedycyna" with the program's form factories.
void ZarejestrujSMSMail();

} // namespace qel
