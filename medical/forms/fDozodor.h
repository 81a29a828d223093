#pragma once
// "Wizyta": the office visit form. It works on the office session object
// handed as its parameter object: the patient, stay and visit shown are the
// session's current ones, never a copy. Eight pages of visit fields plus the
// pages of the two structured memo editors (the examination's and the
// patient's form sets of the office); editing follows the action CanEdit.
#include "QelControlLinks.h"
#include "QelForms.h"
#include "QelMemoDataSets.h"
#include "StanyWizytyDozodoru.h"
#include "oVovarevared.h"
#include "StronyMemo.h"

#include <QMenu>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace qel {

class TdmHistoria;
class TdmPacjenci;
class TdmPobyty;
class TdmRuchPrzychodni;
class TdmZaklady;
class TdmZlecenia;
class TobjPrzychodni;
class TrmkPodstawaPrzyjecia;
class TQelComboBox;
class TQelDBCheckBox;
class TQelDBComboBox;
class TQelDBEdit;
class TQelDBGrid;
class TQelDBMemo;
class TQelDBRadioGroup;
class TQelDateTimePicker;
class TQelScrollBox;
class TskOsoby;
class TtrSeekICD10;

class TfrmDozodor : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmDozodor(QWidget* parent = nullptr);
    ~TfrmDozodor() override;

    void Install() override;
    void SetUserRights(const UserRightsRequest& request) override;
    using TqelForm::SetUserRights;

    // --- set by the opener
    bool FEdycjaZewnetrzna = false;
    bool FRehabilitacja = false;
    bool FZakladkaRehabilitacji = false;
    // The documents database is connected ("Załączniki").
    bool PolaczonaBazaDokumentow = false;

    const std::string& GrupaZakladu() const { return FGrupaZakladu; }
    void SetGrupaZakladu(const std::string& value);
    bool TylkoPodstawoweDane() const { return FTylkoPodstawoweDane; }
    void SetTylkoPodstawoweDane(bool value);
    bool JestNFZ() const { return FJestNFZ; }

    // Applies the session's current office (every choice of an office).
    virtual void UstawieniaDozodoru();
    void GlownaStrona();
    void OdswiezBledyNFZ();
    void PokazRozpoznaniaIProcedury();
    // Recomputes the states of the window the form serves (its master).
    void StanyOknaGlownego();
    void InformacjaDlaKierujacegoClick();
    void PozycjaICFWybrana(QAction* item);
    void UwagiDoPacjentaClick();
    // The pickers' results: the person receiving the patient, an ICD-10
    // code for one of the eight diagnosis fields and clearing that field.
    void PrzyjmujacyWybrany(std::int64_t osoba);
    void KodICD10Wybrany(const std::string& pole, const std::string& kod);
    void WyczyscKod(const std::string& pole);
    void RodzajZabiegowZmieniony(int indeks);

    // Whether the form offers the action (a hidden one shows no button).
    bool Oferowana(TQelCustomAction* akcja) const;
    // The states last computed and what they were computed from.
    const StanyWizyty& Stany() const { return stany_; }
    DaneStanowWizyty DaneStanow();

    TobjPrzychodni* ObiektPrzychodni() const { return FobjPrzychodni; }
    TdmZaklady* dmZaklady() const { return FdmZaklady.get(); }
    TQelMemoEditObject& MemoEditBadanie() { return memoEditBadanie_; }
    TQelMemoEditObject& MemoEditPacjent() { return memoEditPacjent_; }
    TQelMemoRecordDataSet BadanieMemoDataSet;
    TQelMemoRecordDataSet PacjenciMemoDataSet;

    // --- texts carried into the visit (fDozodorTeksty.cpp)
    // The text appended to a memo field of the visit ("Brak danych" when
    // empty).
    void DopiszDoOpisu(const std::string& tekst, const std::string& pole);
    // The visit's prescriptions into a memo field of the visit.
    void DaneZReceptDoOpisu(const std::string& pole);
    void ProceduryDoOpisu();
    // The latest earlier ICF codes of the patient in this office.
    void PoprzednieICF();
    // Either "Dla bieżącego lekarza / pielęgniarki" box clicked.
    void OsobaBiezacaClick(bool value);
    // The visit put into edit and its memo record ready for a new text.
    TQelMemoRecordDataSet& MemoWizytyDoZapisu();

    // Set by the opener from the user's setting: "Anuluj" asks first.
    bool PotwierdzenieAnulowania = false;
    // The person group the receiving-person look-up starts with (empty:
    // every group of the unit's staff).
    std::string GrupaWyboruOsoby = "L";
    // "Anuluj" of a new, unsaved visit closes the current order opened for it.
    bool ZamkniecieZleceniaNowejWizyty = false;
    // The attachments window's result: the attachment's key (0: none).
    void ZalacznikWybrany(std::int64_t AZalacznik);
    // "Anuluj" without its question: every pending edit of the visit is
    // dropped and the session's patient, stay and visit set again.
    void AnulujZmiany();

    // The action of the object name; null when there is none.
    TQelCustomAction* Akcja(const std::string& nazwa) const;
    // The control (or menu) of the object name; null when there is none.
    // Every widget the form keeps has one (see NazwijKontrolki).
    template <class W = QWidget>
    W* Kontrolka(const std::string& nazwa) const
    {
        return findChild<W*>(QString::fromStdString(nazwa));
    }
    // The admission-basis frame of "Dane przyjęciowe".
    TrmkPodstawaPrzyjecia* PodstawaPrzyjecia() const { return rmkPodstawaPrzyjecia; }

protected:
    void ActionListQelTestForm() override;
    // KARTAPAC: always for group "L", else the stored right of that tab for
    // the form's unit.
    bool PrawoKartyPacjenta(const std::string& zakladka = "DOZODORY");
    // Whether the form offers the action at all (its button and pop-up
    // entry follow), apart from the states that enable it.
    void Oferuj(TQelCustomAction* akcja, bool value);
    // The side panel drops the action's button for good (its menu entries
    // stay and follow Oferuj).
    void BezPrzycisku(TQelCustomAction* akcja);
    void closeEvent(QCloseEvent* event) override;

private:
    // --- controls (each reached from outside by its object name)
    QTabWidget* pcStrony = nullptr;
    QWidget* tsDanePrzyjeciowe = nullptr;
    QWidget* tsRozpoznanie = nullptr;
    QWidget* tsObserwacje = nullptr;
    QWidget* tsDlaLekKierujacego = nullptr;
    QWidget* tsRehabilitacja = nullptr;
    QWidget* tsRehDlaKierujacego = nullptr;
    QWidget* tsICF = nullptr;
    QWidget* tsZakresyPorad = nullptr;
    // Holds the admission-basis frame (TrmkPodstawaPrzyjecia).
    QWidget* pnlPodstawaPrzyjecia = nullptr;
    TrmkPodstawaPrzyjecia* rmkPodstawaPrzyjecia = nullptr;
    QLabel* lbPacjent = nullptr;
    QPushButton* btnUwagi = nullptr;
    QLineEdit* edRozpoznania = nullptr;
    QLineEdit* edProcedury = nullptr;
    QPlainTextEdit* mmBledyNFZ = nullptr;
    QWidget* pnlBledyNFZ = nullptr;
    TQelDateTimePicker* dtPrzData = nullptr;
    TQelDBEdit* edPrzOsoba = nullptr;
    QToolButton* btnPrzOsoba = nullptr;
    TQelDBComboBox* cbKodSwiadczMZ = nullptr;
    TQelDBComboBox* cbKodSwiadczMZ3 = nullptr;
    QLabel* lbKodSwiadczMZ = nullptr;
    TQelDBComboBox* cbTransportCel = nullptr;
    TQelDBEdit* edTransportDoplata = nullptr;
    QLabel* lbTransportCel = nullptr;
    QLabel* lbTransportDoplata = nullptr;
    TQelDBComboBox* cbKodKontynuacji = nullptr;
    TQelDBCheckBox* chkInformacjaDlaKierujacego = nullptr;
    TQelDBRadioGroup* rgLKSkierSpec = nullptr;
    TQelDBMemo* mmICF = nullptr;
    QPushButton* btnICF = nullptr;
    QMenu* pmICF = nullptr;
    QPushButton* btnWybierzLeczenie = nullptr;
    std::array<TQelComboBox*, 5> cbRehRodzaj{};
    QCheckBox* chkOsobaBiezaca = nullptr;
    TQelDBGrid* grZakresyPorad = nullptr;
    TQelDBGrid* grProceduryFizjoterapii = nullptr;
    // The eight diagnosis fields with their pick and clear buttons.
    struct PoleRozpoznania {
        std::string pole;
        TQelDBEdit* edycja = nullptr;
        QToolButton* wybierz = nullptr;
        QToolButton* wyczysc = nullptr;
    };
    std::vector<PoleRozpoznania> Rozpoznania;
    // Copy buttons from the previous visit, with the field each copies.
    std::vector<std::pair<QPushButton*, std::string>> KopiePoprzedniej;
    // The second "Dla bieżącego lekarza / pielęgniarki" box (observations).
    QCheckBox* chkOsobaBiezaca2 = nullptr;

    // --- texts carried into the visit (fDozodorTeksty.cpp)
    TQelAction* actLK_wywiadDoOpisu = nullptr;
    TQelAction* actLK_BadanieLekDoOpisu = nullptr;
    TQelAction* actLK_BadanieDodDoOpisu = nullptr;
    TQelAction* actLK_ZleceniaDoOpisu = nullptr;
    TQelAction* actLK_farm = nullptr;
    TQelAction* actLK_ZastLeczDoWskazowekFarm = nullptr;
    TQelAction* actZL_farm = nullptr;
    TQelAction* actZL_proc = nullptr;
    TQelAction* actInitBadanie = nullptr;
    TQelAction* actPoprzBadanie = nullptr;
    TQelAction* actDanePoprzBadania = nullptr;

    // --- actions
    TQelAction* actCanEdit = nullptr;
    TQelDBAction* actZapisz = nullptr;
    TQelAction* actAnuluj = nullptr;
    TQelDBAction* actUsun = nullptr;
    TQelDBAction* actAnulujWizyte = nullptr;
    TQelDBAction* actUtworz = nullptr;
    TQelDBAction* actPowtornaWizyta = nullptr;
    TQelAction* actHistoriaNFZ = nullptr;
    TQelAction* actBledyPortalu = nullptr;
    TQelAction* actZalaczniki = nullptr;
    TQelAction* actUtworzCykl = nullptr;
    TQelAction* actDolaczCykl = nullptr;
    TQelAction* actEdytujCykl = nullptr;
    TQelDBAction* actOdlaczCykl = nullptr;
    // The period procedures into the description for the referring doctor
    // and the physiotherapy procedures of the rehabilitation page.
    TQelAction* actLK_badania = nullptr;
    TQelDBAction* actDolaczProcReh = nullptr;
    TQelDBAction* actOdlaczProcReh = nullptr;
    TQelAction* actUprawnienia = nullptr;
    TQelAction* actPodlaczEWUS = nullptr;
    TQelAction* actPoprzednieUbezpieczenie = nullptr;
    TQelAction* actBadaniaLaboratorium = nullptr;
    TQelAction* actKartyPacjenta = nullptr;
    TQelDBAction* actDolaczDoKarty = nullptr;
    TQelAction* actPobranieWynikow = nullptr;
    TQelDBAction* actZakresZapisz = nullptr;
    TQelDBAction* actZakresUsun = nullptr;
    TQelAction* actZakresNowy = nullptr;
    TQelAction* actZakresAnuluj = nullptr;
    // The form's main popup menu (the visit actions).
    QMenu* pmGlowne = nullptr;

    FormRef<TskOsoby> skOsoby;
    FormRef<TtrSeekICD10> trSeekICD10;

    // Every widget and action member by its own name (QelNazwyKontrolek.h).
    void NazwijKontrolki();

    void UtworzStrony();
    QWidget* UtworzDanePrzyjeciowe();
    QWidget* UtworzRozpoznanie();
    QWidget* UtworzObserwacje();
    QWidget* UtworzDlaLekKierujacego();
    QWidget* UtworzRehabilitacje();
    QWidget* UtworzRehDlaKierujacego();
    QWidget* UtworzICF();
    QWidget* UtworzZakresyPorad();
    QWidget* UtworzPanelBoczny();
    // The visit actions (fDozodorAkcje.cpp).
    void UtworzAkcjeWizyty();
    void UtworzAkcjeProcedurOkresu();
    void CyklLeczenia(int tryb, const char* tytul);
    void PowtornaWizytaPrzed();
    OdpowiedziProtokolu odpowiedzi_;
    void PowiazDane();
    void OdlaczDane();
    void ZmianaDanychWizyty();
    void UstawWidocznoscStrony(QWidget* strona, const QString& tytul, bool widoczna);
    TQelScrollBox* NowaStrona(const QString& tytul, QWidget*& strona);
    TQelDBMemo* Memo(QWidget* rodzic, const std::string& pole);
    QPushButton* Kopia(QWidget* rodzic, const std::string& pole);
    void KopiujZPoprzedniej(const std::string& pole);
    void UtworzAkcjeTekstow();
    void WybierzOsobe();
    void WybierzKod(const std::string& pole);

    TobjPrzychodni* FobjPrzychodni = nullptr;
    TdmRuchPrzychodni* FdmRuchPrzychodni = nullptr;
    TdmPacjenci* FdmPacjenci = nullptr;
    TdmPobyty* FdmPobyty = nullptr;
    TdmHistoria* FdmBadanie = nullptr;
    TdmZlecenia* FdmZlecenia = nullptr;
    std::unique_ptr<TdmZaklady> FdmZaklady;
    bool FJestNFZ = false;
    std::string FGrupaZakladu;
    bool FTylkoPodstawoweDane = false;
    bool pierwszaInstalacja_ = true;

    TQelMemoEditObject memoEditBadanie_;
    TQelMemoEditObject memoEditPacjent_;
    std::unique_ptr<TStronyMemo> stronyBadania_;
    std::unique_ptr<TStronyMemo> stronyPacjenta_;
    std::unique_ptr<TMemoAkcjaQt> akcjaMemo_;
    TMemoPopupMenu* pmBadanie_ = nullptr;
    // The token the session's notifications are registered under.
    QelObject sluchacz_;
    std::vector<std::pair<TQelClientDataSet*, int>> obserwatorzy_;
    std::vector<std::unique_ptr<QelObject>> nazwane_;
    std::vector<QWidget*> obszaryCanEdit_;
    std::vector<std::pair<QPushButton*, TQelCustomAction*>> przyciski_;
    std::map<TQelCustomAction*, bool> oferowane_;
    StanyWizyty stany_;
    std::string wykazKodowMZ_;
    bool odswiezanie_ = false;
    DataFieldLink linkPrzData_;
    bool datyZKodu_ = false;
};

// Creates the visit form (for the programs that dock it by name).
std::unique_ptr<TfrmDozodor> UtworzTfrmDozodor(QWidget* parent = nullptr);

} // namespace qel
