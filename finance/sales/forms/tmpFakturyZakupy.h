#pragma once
// The invoice form template: sales (register type "F") and purchase ("Z")
// invoices on the accounting documents template. Year, month and register
// are chosen in the header; a document is found or created with the
// register's defaults; the invoice's specification is kept by the sales
// module bound to the form's accounting module; saving the header posts
// the whole invoice again, deleting it deletes its lines first, all in one
// transaction. The actions and their states come from the template's table
// (SzablonFakturZakupow.h). The template is never shown itself: the sales
// invoice form derives from it.
#include "RekordSpecyfikacji.h"
#include "UslugiFakturyNFZ.h"
#include "tmpDokumentyKsiegowe.h"

#include <QColor>

#include <memory>
#include <string>

class QAction;
class QComboBox;
class QGroupBox;
class QMenu;
class QTabWidget;

namespace qel {

class TrmkPolecenieKsiegowania;

class TdmCennikiSprzedazy;
class TdmSprzedazZakupy;
class TdmUmowyStale;
class TobjMagazynu;
class TQelButtonedEdit;
class TQelComboBox;
class TQelDBComboBox;
class TQelDBDate;
class TQelDBEdit;
class TQelDBGrid;
class TQelDBRadioGroup;

// It lends itself to the NFZ invoice generator as its services.
class TfrmFakturyZakupyTemplate : public TfrmDokumentyKsiegoweTemplate, public UslugiFakturyNFZ {
    Q_OBJECT
public:
    explicit TfrmFakturyZakupyTemplate(QWidget* parent = nullptr);
    ~TfrmFakturyZakupyTemplate() override;

    // The base installation, then the document of arguments 5-8 (register,
    // year, document, month) when all four are above 0.
    void Install() override;
    void UstawStanyModulu() override;
    bool EdycjaWModule() const override;
    void PoZmianieDokumentu() override;
    void ZmianaDokumentu(TQelClientDataSet& DataSet) override;
    // The specification of the document, the contractor, and for a new
    // document the register's defaults.
    void PoOtwarciuDokumentu() override;
    void ZamknijPodgladPK() override;
    // The register chosen in the combo becomes the form's: its view, the
    // posting view's actions and tabs, the currency tab.
    virtual void ZmianaRejestru();
    // Before each specification line is deleted with the whole invoice.
    virtual void PrzedUsunieciemPozycji() {}

    // ---- operations
    void OtwarcieDokumentu(std::int64_t ADef, int ARok, std::int64_t ADok, int AMiesiac);
    void ZmianaRoku(int ARok);
    void ZmianaMiesiaca(int AMiesiac);
    void PodlaczDaneKontrahenta() override;
    void PobierzDaneKontrahenta() override;
    // The whole invoice posted again (inside the caller's transaction).
    void DekretacjaDokumentu() override;

    // ---- the services lent to the NFZ invoice generator
    int Rok() const override { return TfrmDokumentyKsiegoweTemplate::Rok(); }
    int Miesiac() const override { return TfrmDokumentyKsiegoweTemplate::Miesiac(); }
    TQelClientDataSet& DokumentyKsiegowe() override { return Naglowek(); }
    // The base's: the form cleared, a new document, the reservation.
    void UtworzNowyDokument() override;
    void DokumentyZapisz() override;
    void OdswiezDane() override;
    void UstawDateSprzed() override;
    TDateTime DataSprzedazy() const override;
    void SetFakturaNFZ(bool on) override;
    // The header's totals follow the lines as the sales module saves them.
    void SetAutomatyczneLiczenie(bool on) override { FAutomatyczneLiczenie = on; }
    std::array<int, 3> NumerySlownikowKlasyfikacji() const override;
    std::vector<std::string> SlownikKlasyfikacji(int numer) const override;
    std::vector<std::string> RodzajeFaktur() const override;
    std::string SymbolDokumentuKsiegowego(std::int64_t klucz) override;
    TQelClientDataSet& SpecyfikacjaFaktury() override;
    void NowaPozSpecyfikacji(int lp, bool bezLiczenia) override;
    void SetLiczeniePozycji(bool on) override;
    void SpecyfikacjaFakturyZapisz() override;
    void SpecyfikacjaFakturyAnuluj() override;
    void KopiujSpecyfikacjeFaktury(bool zerujKorekte, int kopiowanie, bool tylkoOryginal) override;
    void SetTworzenieSpecyfikacjiNFZ(bool on) override;

    TdmSprzedazZakupy* dmSprzedazZakupy() const { return FdmSprzedazZakupy.get(); }
    TdmCennikiSprzedazy* dmCennikiSprzedazy() const { return FdmCennikiSprzedazy.get(); }
    TobjMagazynu* objMagazynu() const { return FobjMagazynu.get(); }
    // The header as it was saved last (or opened).
    const TRekordSpecyfikacji& RekordNaglowka() const { return FRekordNaglowka; }
    bool BlokadaDekretacji() const { return FBlokadaDekretacji; }
    // The action of the template's table of that name.
    TQelCustomAction* Akcja(const std::string& nazwa) const;

    // The external module's event of menu entry i, raised with the form's
    // ten values (nothing past the list).
    void ExtEvent(int i);
    // A command of the external module; false for one the form does not know.
    virtual bool WywolanieZewnetrzne(const std::string& nazwa, const std::string& argumentyJson);
    // The external module's events (name, then caption) with their menu items.
    struct ZdarzenieZewnetrzne {
        std::string Nazwa, Tekst;
        QAction* Pozycja = nullptr;
    };
    const std::vector<ZdarzenieZewnetrzne>& ExtEventList() const { return FExtEventList; }
    QMenu* MenuFormy() const { return menuFormy_; }

protected:
    void ActionListQelTestForm() override;

    // The contractor's actions: the firm or person chosen, a new one
    // created, its card opened.
    void WyborKontrahenta();
    void PracaRejestru(bool dekretacja);
    void SaldaKontrahenta();
    void NowyKontrahent();
    void EdycjaKontrahenta();

    // The document's unit chosen in the units look-up, or cleared.
    void WyborZakladu();
    void WyczyscZaklad();

    // Where a derived form adds its own tabs and fields: the document's
    // tabs, the lines' and the line's tabs, and the tabs it shows or hides.
    QTabWidget* StronyDokumentu() const { return dokument_; }
    QTabWidget* StronyDanych() const { return dane_; }
    QTabWidget* StronyLinii() const { return linia_; }
    QWidget* ZakladkaOgolna() const { return tabOgolne_; }
    QWidget* ZakladkaVat() const { return tabVat_; }
    QWidget* ZakladkaJednostki() const { return tabJednostka_; }
    QWidget* ZakladkaSpecyfikacji() const { return tabSpecyfikacja_; }
    QWidget* ZakladkaDanychLinii() const { return tabDaneSpecyfikacji_; }
    TQelDBGrid* GridSpecyfikacji() const { return specyfikacja_; }
    QGroupBox* GrupaPozycjiPK() const { return grPozycjePK_; }
    void PokazStrone(QTabWidget* strona, QWidget* zakladka, bool widoczna) { PokazZakladke(strona, zakladka, widoczna); }
    // Receipt printing in progress (DRUKOWANIEPARAGONU).
    bool DrukowanieParagonu() const { return FDrukowanieParagonu; }
    void SetDrukowanieParagonu(bool on) { FDrukowanieParagonu = on; }

private:
    void Akcje();
    void AkcjeKontrahenta();
    void Kontrolki();
    void KontrolkiNaglowka();
    void Menu();
    // Binds the controls to the modules' datasets, or (false) lets them go.
    void PowiazDane(bool wiaz = true);
    void PodlaczModulZewnetrzny();
    void StanyKontrolek();
    void PokazZakladke(QTabWidget* strona, QWidget* zakladka, bool widoczna);
    TQelClientDataSet& Naglowek() const;
    void DoEdycji();

    std::unique_ptr<TdmSprzedazZakupy> FdmSprzedazZakupy;
    std::unique_ptr<TdmCennikiSprzedazy> FdmCennikiSprzedazy;
    std::unique_ptr<TobjMagazynu> FobjMagazynu;
    std::unique_ptr<TdmUmowyStale> FdmUmowyStale;
    TRekordSpecyfikacji FRekordNaglowka;
    QColor FOrygColorWnMa;
    bool FAutomatyczneLiczenie = true;
    std::vector<ZdarzenieZewnetrzne> FExtEventList;
    bool FModulZewnetrzny = false;
    int FBlokadySpecyfikacji = 0;
    // The dictionaries the register gave its combos, for the external module.
    std::vector<std::string> FSlownikCennikow, FSlownikiKlasyfikacji[3];
    bool FBlokadaDekretacji = false;
    bool FZmianyRokuMiesiaca = false;
    bool FKopiowanie = false, FDrukowanieParagonu = false;
    std::int64_t FOstatniCennik = 0, FOstatniaPozycjaCennika = 0;

    QComboBox *ORok_ = nullptr, *OMiesiac_ = nullptr, *Rejestr_ = nullptr;
    QTabWidget *dokument_ = nullptr, *dane_ = nullptr;
    QWidget *tabOgolne_ = nullptr, *tabKlasyfikacja_ = nullptr, *tabVat_ = nullptr, *tabWalutowe_ = nullptr,
            *tabSpecyfikacja_ = nullptr, *tabDekretacja_ = nullptr, *celne_ = nullptr;
    QWidget *tabRejestrVat_ = nullptr, *tabJednostka_ = nullptr, *tabUwagi_ = nullptr, *tabDaneSpecyfikacji_ = nullptr;
    QTabWidget* linia_ = nullptr;
    QGroupBox* grPozycjePK_ = nullptr;
    TrmkPolecenieKsiegowania* polecenie_ = nullptr;
    bool polecenieZainstalowane_ = false;
    // Every field bound to the header, its memo or a line: field name,
    // control, which dataset (0 header, 1 memo, 2 line).
    struct Powiazanie {
        const char* Pole;
        QWidget* Kontrolka;
        int Zbior;
    };
    std::vector<Powiazanie> powiazania_;
    TQelDBRadioGroup* typDotyczy_ = nullptr;
    TQelButtonedEdit *kontrahent_ = nullptr, *zaklad_ = nullptr;
    TQelDBEdit *opisZakladu_ = nullptr, *winien_ = nullptr, *ma_ = nullptr;
    TQelDBComboBox *klasyfikacja_[3] = {nullptr, nullptr, nullptr}, *rodzajDok_ = nullptr;
    TQelDBComboBox *klasyfikacjaLinii_[3] = {nullptr, nullptr, nullptr}, *stawkaLinii_ = nullptr,
                   *cennikLinii_ = nullptr;
    TQelDBGrid *specyfikacja_ = nullptr, *rejestrVat_ = nullptr, *stawki_ = nullptr;
    QMenu *menuFormy_ = nullptr, *menuKontrahenta_ = nullptr;
};

} // namespace qel
