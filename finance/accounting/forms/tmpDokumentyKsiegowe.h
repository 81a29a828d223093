#pragma once
// The template of every form that edits accounting documents and their
// posting lines (invoices, settlements, VAT registers, cash and bank
// reports, warehouse documents). It owns the accounting documents module,
// borrows the finance context it is given (or makes its own), keeps the
// year, month, register and current document, the user's rights to the
// register and the reservation of the register's period and document
// between workstations, computes the named form states and carries the
// actions common to all accounting documents. Never shown by itself:
// subclasses set Typ (and TypZasobu, NazwaZasobu), add their controls and
// plug in through the eight virtual operations below.
#include "QelDateTime.h"
#include "QelForms.h"
#include "SzablonDokumentowKsiegowych.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QStatusBar;

namespace qel {

class TdmDokumentyKsiegowe;
class TdmSystem;
class TObiektDokumentowKsiegowych;
class TobjFinanse;
class TPlanKont;
class TprnPK;
class TRoczneDaneFinansowe;
class TskDokumentyKsiegowe;
class TWyrazeniaRoczne;
struct TOpisDefDokksiegowego;

class TfrmDokumentyKsiegoweTemplate : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmDokumentyKsiegoweTemplate(QWidget* parent = nullptr);
    ~TfrmDokumentyKsiegoweTemplate() override;

    // Install arguments: 0 the settlement date (a day number, below 1
    // today), 1 the patient, 2 the firm, 3 the preferred register, 4 the
    // patient and firm kept on clearing. The parameter object, when one is
    // a finance context, is borrowed.
    void Install() override;
    // Refuses while editing; else clears the document.
    void CheckClose() override;
    void SaveFormMemory() override;

    // ---- the virtual operations, in this order
    // Once, at the first install, right after the finance context is bound.
    virtual void UstawStanyModulu() {}
    // Data owned by the subclass is being edited (EDYCJAZEWNETRZNA).
    virtual bool EdycjaWModule() const { return false; }
    // After the current document changed (new, correction, chosen,
    // acceptance removed).
    virtual void PoZmianieDokumentu() {}
    // The document look-up's result: its list positioned on the chosen row.
    virtual void ZmianaDokumentu(TQelClientDataSet& DataSet);
    // After SetBiezacyDokument opened a document or appended a new one.
    virtual void PoOtwarciuDokumentu() {}
    // Closes the voucher printout when it is shown, then PoZmianieDokumentu.
    virtual void ZamknijPodgladPK();
    // The module's data test (unless the look-up is shown), then the
    // document and its lines closed and the voucher printout with them.
    virtual void WyczyscDane();
    // WyczyscDane, a new document, PoZmianieDokumentu.
    virtual void UtworzNowyDokument();

    // ---- public operations
    // The registers of the type and year with the user's rights; nothing
    // when both are the current ones.
    void PobierzWykazDefinicji(int ARok, const std::string& ATyp, const WarunekDefinicji& ADodWar = {});
    const std::vector<DefinicjaZPrawami>& WykazDefinicji() const { return FWykazDefinicji; }
    std::string SlownikRejestrow() const;
    void DefinicjaKsiegowaWgRodzaju(std::int64_t AZaklad, const std::string& ARodzaj, const std::string& APodRodzaj);
    void DokumentWgOryginalu(int ARok, int AMiesiac, std::int64_t AOryginal);
    // Reserves the register's resources; true when the document may be
    // changed (granted and not approved).
    bool RezerwacjaZasobow(int ARok, int AMiesiac, const std::string& ARodzaj, const std::string& APodRodzaj,
                           std::int64_t AZaklad, std::int64_t ADokument);
    void ZwolnienieZasobow();
    void OpisStatusu();
    std::string TekstStatusu() const;
    // A new module over the form's yearly data and month; the caller owns it.
    std::unique_ptr<TdmDokumentyKsiegowe> KopiadmDokumentyKsiegowe() const;
    void OdswiezSzukanie();

    void SetRok(int Value);
    void SetMiesiac(int Value);
    void SetDefinicjaDokKsiegowego(std::int64_t Value);
    void SetBiezacyDokument(std::int64_t Value);
    TDateTime GetDatyBiezacegoDokumentu() const;
    void SetDatyBiezacegoDokumentu(TDateTime Value);
    void SetPodTypZewnetrzny(const std::string& Value);
    void SetPacjent(std::int64_t Value);
    void SetFirma(std::int64_t Value);

    // ---- properties
    TobjFinanse* objFinanse() const { return FobjFinanse; }
    TdmDokumentyKsiegowe* dmDokumentyKsiegowe() const { return FdmDokumentyKsiegowe.get(); }
    TPlanKont* PlanKont() const { return FPlanKont; }
    TRoczneDaneFinansowe* RoczneDaneFinansowe() const { return FRoczneDaneFinansowe; }
    TWyrazeniaRoczne* dmWyrazenia() const { return FdmWyrazenia; }
    // The datasets the form's controls bind to.
    TQelClientDataSet* dsDokumenty() const;
    TQelClientDataSet* dsPozycje() const;
    // The named values of the header's DANE.
    TQelClientDataSet* dsDokumentyMemo() const;
    std::int64_t Zaklad() const { return FZaklad; }
    bool Wielodostep() const { return FWielodostep; }
    bool TylkoDoOdczytu() const { return FTylkoDoOdczytu; }
    bool BlokadaRejestru() const { return FBlokadaRejestru; }
    int Rok() const { return FRok; }
    int Miesiac() const { return FMiesiac; }
    std::int64_t Podmiot() const { return FPodmiot; }
    std::int64_t Pacjent() const { return FPacjent; }
    std::int64_t Firma() const { return FFirma; }
    std::int64_t DomyslnyRejestr() const { return FDomyslnyRejestr; }
    bool BezCzyszczeniaPacjentaFirmy() const { return FBezCzyszczeniaPacjentaFirmy; }
    std::int64_t DefinicjaDokKsiegowego() const { return FDefinicjaDokKsiegowego; }
    bool PrawaDoBoBz() const { return FPrawaDoBoBz; }
    const std::string& PodTypZewnetrzny() const { return FPodTypZewnetrzny; }
    std::int64_t BiezacyDokument() const { return FBiezacyDokument; }
    // The reservation held (for the subclasses and their tests).
    const TRezerwacjaRejestru& Rezerwacja() const { return *FRezerwacja; }

    std::string Typ, Rodzaj, Podrodzaj;
    std::string TypZasobu, NazwaZasobu;
    bool BlokadaPoprzedniego = false;
    TDateTime DataRozliczenia = 0;
    const TOpisDefDokksiegowego* OpisDefDokksiegowego = nullptr;
    std::string PrawaDoRejestru, PrawaDoAkceptacji, PrawaDodatkowe;
    bool WidokDekretacji = true;
    bool ZatwierdzaniePustych = false;
    bool BlokadaOpisuStatusu = false;
    bool Przetwarzanie = false;

    TQelAction *actDokWybor = nullptr, *actDokModalWybor = nullptr, *actDokNowy = nullptr, *actDokKorekta = nullptr,
               *actDokAnuluj = nullptr, *actPozDokNowa = nullptr, *actPozDokAnuluj = nullptr, *actWyczysc = nullptr,
               *actDrukuj = nullptr, *actDrukujPK = nullptr, *actUtworzKorekte = nullptr,
               *actDefinicjaDekretacji = nullptr, *actWykazKorekt = nullptr;
    TQelDBAction *actDokZapisz = nullptr, *actDokUsun = nullptr, *actPKUsun = nullptr, *actPKUsunAutomat = nullptr,
                 *actUsunBezAutomatu = nullptr, *actPozDokZapisz = nullptr, *actPozDokUsun = nullptr,
                 *actPrzenumerowaniePozycji = nullptr, *actUzgodnienieObrotow = nullptr, *actOdblokowanie = nullptr,
                 *actAkceptacja = nullptr, *act4_5 = nullptr;
    // Control-state actions: the controls linked to them follow their states.
    TQelAction *actSterowanieDostepne = nullptr, *actWykazyDostepne = nullptr,
               *actEdycjaDokumentuDostepna = nullptr, *actEdycjaNowegoDokumentuDostepna = nullptr,
               *actEdycjaPozycjiDostepna = nullptr, *actEdycjaPozycjiAutomatuDostepna = nullptr,
               *actEdycjaNowejPozycjiDostepna = nullptr, *actEdycjaDanychKorekty = nullptr;
    // Every action of the template in the order of its table.
    std::vector<TQelCustomAction*> AkcjeSzablonu() const;

protected:
    void ActionListQelTestForm() override;
    QStatusBar* StatusBar() const { return statusBar_; }
    // The look-up is shown (SEEKING).
    bool WyszukiwanieWidoczne() const;
    // The duplicate-symbol warning on a change of the symbol or the firm.
    void TestSymbolu();

private:
    void Akcje();
    void OtworzWybor(bool modal);
    void KorektyDokumentu();
    void DefinicjaDekretacji();
    TdmSystem& Baza() const;
    bool Administrator() const;
    TRezerwacjaRejestru::Kontekst KontekstRezerwacji() const;

    std::unique_ptr<TdmDokumentyKsiegowe> FdmDokumentyKsiegowe;
    std::unique_ptr<TObiektDokumentowKsiegowych> FObiektModulu;
    TobjFinanse* FobjFinanse = nullptr;
    std::unique_ptr<TobjFinanse> FWlasnyObjFinanse;
    TRoczneDaneFinansowe* FRoczneDaneFinansowe = nullptr;
    TPlanKont* FPlanKont = nullptr;
    TWyrazeniaRoczne* FdmWyrazenia = nullptr;
    FormRef<TprnPK> FprnPK;
    FormRef<TqelForm> FskDokumentyKsiegowe;
    std::vector<DefinicjaZPrawami> FWykazDefinicji;
    std::unique_ptr<TRezerwacjaRejestru> FRezerwacja;
    std::int64_t FZaklad = 0, FPodmiot = 0, FPacjent = 0, FFirma = 0, FDomyslnyRejestr = 0,
                 FDefinicjaDokKsiegowego = 0, FBiezacyDokument = 0;
    int FRok = 0, FMiesiac = 0;
    bool FWielodostep = false, FTylkoDoOdczytu = true, FBlokadaRejestru = true, FPrawaDoBoBz = true;
    bool FBezCzyszczeniaPacjentaFirmy = false;
    bool FZarejestrowana = false;
    std::string FPodTypZewnetrzny;
    void Obserwuj();
    void OdswiezStany();
    int obserwatorSymbolu_ = -1, obserwatorPozycji_ = -1;
    bool odswiezanie_ = false;
    std::string symbolFirma_;   // the symbol and firm the warning was tested for
    QStatusBar* statusBar_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace qel
