#pragma once
// "Pacjent": the patient form of the office, registration and procedures
// programs, on the patient template: insurance with its eWUŚ answers and
// statements, addresses and phones, additional entitlements, other data,
// the patient's measurements, the dental chart and remarks, the photo kept
// in the documents database, and the patient's vaccination card,
// documentation handed out and archived stays opened by name (the program
// registers the forms it has).
#include "QelDateTime.h"
#include "QelOpenData.h"
#include "tmpPacjenci.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QFormLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace qel {

class TQelAction;
class TQelCheckListBox;
class TQelDBGrid;
class TQelDate;
class TdmDokumenty;
class TobjDaneWizyty;
class TtrSeekKodTeryt;

// The insurance check may be offered: editing allowed, the user's eWUŚ login
// set, the patient row not being edited, and the patient's PESEL, or, for a
// child of at most 180 days without one, the carer's.
bool EwusDostepny(bool edycja, bool login, bool pacjentEdytowany, const std::string& pesel,
                  const std::string& peselOpiekuna, TDateTime urodzenie, TDateTime dzis);

// The patient form shown modally over a patients module of its own (custom
// state "MEDYCZNE", phone synchronisation on) set to the key (0: a new
// patient); true when confirmed, with the key of the patient it inserted.
bool PokazPacjentaModalnie(QWidget* master, std::int64_t klucz, std::int64_t& zapisany);
// The patient form for a new patient of a booking made in the booking portal,
// modally over a patients module of its own, filled with the booking's
// surname, first name, mail and telephone; the key of the patient it saved,
// 0 when cancelled.
std::int64_t NowyPacjentPortalu(QWidget* master, const std::string& nazwisko, const std::string& imie,
                                const std::string& mail, const std::string& telefon);

class TfrmPacjenci : public TfrmPacjenciTemplate {
    Q_OBJECT
public:
    explicit TfrmPacjenci(QWidget* parent = nullptr);
    ~TfrmPacjenci() override;

    // The documents module of the photo. Unset: one over the program's
    // system module when the program is connected to the documents
    // database; without one the photo panel is hidden.
    static std::function<std::unique_ptr<TdmDokumenty>()>& DokumentyZdjecia();
    // The picture file the user chose ("" when cancelled); replaceable.
    static std::function<std::string()>& WyborZdjecia();

    void KonfigurujFormatke() override;
    void WyczyscDane() override;
    // Closes the vaccination card when it is open.
    void ZamknijFormatki();
    // The docked office form: no close action and no border icons.
    void SetBlokadaZamykania(bool value);
    // The unit is a dental one: the dental chart is shown in the office.
    bool FStomatologia = false;

    // The photo of ZDJECIE shown, or hidden when there is none.
    void PokazZdjecie();
    bool ZdjeciePokazane() const;

    TQelAction* actKartaSzczepien = nullptr;
    TQelAction* actWydanieDok = nullptr;
    TQelAction* actZArchiwum = nullptr;
    TQelAction* actAnulujZmiany = nullptr;
    TQelDBAction* actEwus = nullptr;
    TQelDBAction* actOswiaczenieWlasne = nullptr;
    TQelDBAction* actOswiadczenieOpiekuna = nullptr;
    TQelDBAction* actUsunOswiadczenie = nullptr;
    TQelAction* actDrukujOswiadczenie = nullptr;
    TQelAction* actUsunHasloInternetu = nullptr;
    TQelAction* actBlokujHasloInternetu = nullptr;
    TQelAction* actAP_KOLCE = nullptr;
    TQelAction* actZdjeciePobierz = nullptr;
    TQelAction* actZdjecieUsun = nullptr;
    TQelAction* actPomiary = nullptr;
    TQelDBAction* actNowyPomiar = nullptr;
    TQelDBAction* actUsunPomiar = nullptr;
    TQelAction* actERozliczenia = nullptr;
    TQelAction* actWyborUbezpieczyciela = nullptr;
    TQelAction* actNowyUbezpieczyciel = nullptr;
    TQelAction* actDaneUbezpieczyciela = nullptr;
    TQelAction* actWyborZglaszajacego = nullptr;
    TQelAction* actUsunZglaszajacego = nullptr;
    TQelAction* actUsunUbezpieczyciela = nullptr;

    FormRef<TqelForm> frmKartaSzczepien;
    FormRef<TqelForm> prnOswiadczenie;
    FormRef<TtrSeekKodTeryt> trSeekKodTeryt;

    // The measurement filter: PoczatekPomiarow, KoniecPomiarow, RodzajePomiarow.
    TQelOpenDataObject& FiltrPomiarow() { return filtr_; }
    TQelDate* edPomiaryOd = nullptr;
    TQelDate* edPomiaryDo = nullptr;
    TQelCheckListBox* lbRodzajePomiarow = nullptr;
    TQelDBGrid* grdPomiary = nullptr;
    TQelDBGrid* grdEwus = nullptr;
    TQelDBGrid* grdTelefony = nullptr;
    TQelDBGrid* grdUprawnienia = nullptr;
    QLabel* imgZdjecie = nullptr;
    QWidget* pnlZdjecie = nullptr;
    QLabel* lblZablokowane = nullptr;
    QWidget* tsUzebienie = nullptr;
    QWidget* tsPomiary = nullptr;
    QWidget* gbHaslaInternetowe = nullptr;

protected:
    void ActionListQelTestForm() override;

private:
    TQelOpenDataObject& Pozyczka();
    TobjDaneWizyty* KontekstWizyty() const;
    bool PacjentDostepny() const;
    bool EdycjaDozwolona() const;
    std::string Tekst(const char* field) const;
    std::int64_t Liczba(const char* field) const;
    void EdytujPacjenta();
    void UstawUbezpieczyciela(std::int64_t klucz);
    // A second patient form, modal, over a module of its own: the insurer.
    bool OtworzUbezpieczyciela(std::int64_t klucz, std::int64_t& zapisany);
    void PowiazDane(TdmPacjenci* dm);
    void DodajStrony();
    void DodajAkcje();
    // An editor of the patient row with a look-up button and a clearing one.
    void PoleZPrzyciskami(QFormLayout* page, const char* field, const QString& label);
    void WybierzKodTeryt(const std::string& pole);
    void WybierzMiasto();

    TQelOpenDataObject pozyczka_;
    std::unique_ptr<ModulNazwany<TdmPacjenci>> modul_;
    TQelOpenDataObject filtr_;
    std::unique_ptr<TdmDokumenty> dokumenty_;
    std::string programId_;
    bool podlaczonoPomiary_ = false;
    std::int64_t ostatniPacjent_ = -1;
    std::vector<std::function<void(TdmPacjenci*)>> wiazania_;
    QToolButton* btnEwus_ = nullptr;
    QToolButton* btnUbezpieczyciel_ = nullptr;
    QToolButton* btnUbezpieczycielUsun_ = nullptr;
    QToolButton* btnZglaszajacy_ = nullptr;
    QToolButton* btnZglaszajacyUsun_ = nullptr;
    QWidget* gbPoradnia_ = nullptr;
    QVBoxLayout* przyciskiPomiarow_ = nullptr;
    struct PrzyciskiPola {
        std::string pole;
        QToolButton* lewy = nullptr;
        QToolButton* prawy = nullptr;
    };
    std::vector<PrzyciskiPola> przyciskiPol_;
};

} // namespace qel
