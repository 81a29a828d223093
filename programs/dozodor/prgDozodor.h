#pragma once
// The main window of Dozodor: after login the units menu; a unit opens the
// people register docked as a page. The data modules TdmDataBase and
// TdmSystem come from the entry block.
#include "QelProg.h"
#include "QelProgram.h"
#include "QelProgramSession.h"
#include "fOsoby.h"
#include "fFirmy.h"
#include "fPacjenci.h"
#include "fZaklady.h"
#include "sFirmy.h"
#include "sPacjenci.h"
#include "sProcedury.h"
#include "sWyborCeny.h"
#include "tSeekICD10.h"

#include <memory>

class QLabel;
class QMenu;

namespace qel {

class ProgramControlSources;
class TobjPrzychodni;
class TestyNFZ;
class UslugiPacjentaNFZ;
class TdmRecepty;
class TdmSwiadczeniaPacjenta;
class TQelClientDataSet;
class TQelSqlProvider;

class TprgDozodor : public TqelProg {
    Q_OBJECT
public:
    explicit TprgDozodor(QWidget* parent = nullptr);
    ~TprgDozodor() override;

    void FormCreate(const std::vector<std::string>& arguments) override;
    void CloseChildForms() override;

    TQelProgram& Program() { return *program_; }
    std::shared_ptr<ProgramSession> DozodorSession() const { return session_; }
    QMenu* MenuZakladow() const { return units_; }
    QMenu* MenuKartotek() const { return registers_; }
    QMenu* MenuSlownikow() const { return dictionaries_; }
    QMenu* MenuDozodor() const { return dozodor_; }
    // The patient look-up of the "Dozodor" menu; the chosen patient is shown
    // in the main window (until the patient form takes it).
    void SzukajPacjenta();
    FormRef<TskPacjenci> skPacjenci;
    // "&Nowy pacjent": the patient form, modal, on the office's patient
    // module with a new patient; "Dane osobowe": the patient form docked.
    // The chosen patient of "&Szukaj pacjenta" opens in the docked form.
    void NowyPacjent();
    void DaneOsobowe();
    void PokazPacjenta(std::int64_t klucz);
    FormRef<TfrmPacjenci> frmPacjenci;
    QLabel* PacjentLabel() const { return patientLabel_; }
    // The registers of the "Kartoteki" menu, docked: persons, firms, units.
    void KartotekaOsobowa();
    void KartotekaFirm();
    void JednostkiOrganizacyjne();
    FormRef<TfrmOsoby> frmKartotekaOsobowa;
    FormRef<TfrmFirmy> frmFirmy;
    FormRef<TfrmZaklady> frmZaklady;
    // The price choice of the sales price lists (today, no firm, no margin)
    // until the invoice forms call it.
    void WyborCeny();
    FormRef<TSkWyborCeny> skWyborCeny;
    TdmCennikiSprzedazy* CennikiSprzedazy() const { return cenniki_.get(); }
    // The medical dictionaries of the "Słowniki" menu, until the visit forms
    // open them.
    void WyborProcedury();
    void WyborRozpoznania();
    FormRef<TskProcedury> skProcedury;
    FormRef<TtrSeekICD10> trSeekICD10;
    // Chooses the unit: caption, the program's unit, the register page.
    void WybierzZaklad(int key, const std::string& name);
    FormRef<PeopleListForm> frmOsoby;
    // The office's visit controller: made at login, freed at logout; null
    // while nobody is logged in.
    TobjPrzychodni* ObiektPrzychodni() const { return objPrzychodni_.get(); }

private:
    void UtworzObiektPrzychodni();
    void ZwolnijObiektPrzychodni();
    // What the framework takes from the logged-in program, set after the
    // login and taken back at logout.
    void ConnectServices();
    void ReleaseServices();

    std::unique_ptr<TQelProgram> program_;
    std::shared_ptr<ProgramSession> session_;
    std::unique_ptr<ProgramControlSources> controlSources_;
    TQelSqlProvider* promptProvider_ = nullptr;   // the system module's, for the memo prompts
    std::unique_ptr<TdmCennikiSprzedazy> cenniki_;   // made on the first price choice
    std::unique_ptr<CennikiSprzedazyDlaFormy> cennikiDlaFormy_;
    TQelOpenDataObject cennikiParam_;
    TQelSqlProvider* nfzProvider_ = nullptr;
    std::unique_ptr<TQelClientDataSet> nfzQuery_;
    std::unique_ptr<TestyNFZ> testyNfz_;
    std::unique_ptr<UslugiPacjentaNFZ> uslugiPacjenta_;
    std::unique_ptr<TobjPrzychodni> objPrzychodni_;
    std::unique_ptr<TdmRecepty> recepty_;
    std::unique_ptr<TdmSwiadczeniaPacjenta> swiadczenia_;
    std::unique_ptr<QelObject> receptyNazwa_;
    std::unique_ptr<QelObject> swiadczeniaNazwa_;
    std::unique_ptr<class WyszukiwaniePacjentaWOknie> wyszukiwanie_;
    QMenu* units_;
    QMenu* dozodor_;
    QLabel* patientLabel_;
    QMenu* registers_;
    QMenu* dictionaries_;
};

} // namespace qel
