#pragma once
// "Obsługa komunikacji DICOM": answers one device's worklist query with the
// current patient and procedure, receives the images it sends and retrieves
// the patient's images of the day; the received files are handed back.
#include "OdbiorDicom.h"
#include "QelDateTime.h"
#include "QelForms.h"
#include "UrzadzeniaDicom.h"

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace qel {

// What the dialog needs of the visit: the patient and the procedure record.
struct BadanieDicom {
    std::string NaglowekPacjenta;   // name and address
    std::string Pesel, Dowod, Numer;
    std::string Nazwisko, Imie, Plec;
    TDateTime DataUrodzenia = 0;
    std::int64_t Klucz = 0;          // the record's key
    std::string Mkpm, SymbolProcedury, OpisProcedury;
    TDateTime Data = 0;              // the record's date and time
    std::string NazwaZakladu;        // the current unit
    std::string Uzytkownik;          // the logged-in user
};

// The patient identifier: PESEL, else DOWOD, else NUMER; none raises "Brak
// identyfikatora pacjenta".
std::string IdentyfikatorPacjenta(const BadanieDicom& badanie);
// The worklist data of the record with its study UID under the root.
DaneWorklisty DaneWorklistyBadania(const BadanieDicom& badanie, const std::string& korzenUid);

class TdlgDicomServer : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgDicomServer(QWidget* parent = nullptr);
    ~TdlgDicomServer() override;

    // Reads the patient and record of the parameter object; by default the
    // visit object's patient and current history row.
    static std::function<BadanieDicom(TQelOpenDataObject*)>& ZrodloBadania();
    // The installation's UID root; by default from the program's settings file.
    static std::function<std::string()>& KorzenUid();
    // The received files after OK, one per line; also the dialog's property
    // "PlikiDICOM" for an opener that knows it only by name.
    const std::string& Wynik() const { return wynik_; }

    void Install() override;
    void reject() override;

    TQelAction* actPobierz = nullptr;
    TQelAction* actOczekiwanie = nullptr;
    TQelAction* actUrzadzenie = nullptr;
    QComboBox* cbUrzadzenie = nullptr;
    QLabel* lbPacjent = nullptr;
    QLabel* lbProcedura = nullptr;
    QLabel* lbStatus = nullptr;
    QLabel* lbPobrano = nullptr;
    QPushButton* btnOczekiwanie = nullptr;
    QPushButton* btnPobierz = nullptr;

    const std::vector<std::string>& Pliki() const { return pliki_; }
    bool Oczekiwanie() const { return oczekiwanie_; }
    std::string Status() const;
    int LiczbaZgloszona() const { return liczbaZgloszona_; }

    // The toggle: start or stop waiting for the device.
    void PrzelaczOczekiwanie();
    // "Pobierz zdjęcia" on a worker thread; the window keeps answering.
    void PobierzZdjecia();

private:
    std::string wynik_;
    void WybierzUrzadzenie(int index);
    void UstawStatus(const std::string& status);
    void KoniecOczekiwania(const std::string& status);
    void DodajPlik(const std::string& plik);
    void Zdarzenie(const ZdarzenieNasluchu& z);
    void UsunPliki();
    void Stany();

    std::vector<UrzadzenieDicom> urzadzenia_;
    UrzadzenieDicom urzadzenie_;
    bool jestUrzadzenie_ = false;
    BadanieDicom badanie_;
    std::string idPacjenta_;
    std::vector<std::string> pliki_;
    bool oczekiwanie_ = false;
    bool odpowiedzDana_ = false;
    bool pobieranie_ = false;   // a retrieval is running on its thread
    int liczbaZgloszona_ = 0;
    NasluchDicom nasluch_;
};

// Registers the dialog under "TdlgDicomServer" for the forms that open it by name.
void ZarejestrujDicomServer();

} // namespace qel
