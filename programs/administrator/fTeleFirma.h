#pragma once
// "Firma w portalu Telemedycyny": the connection with the maker's portal
// under the firm's portal login, the branch chosen, the firm's description
// downloaded, edited and sent (its data, its application server, the
// notification settings and telephones), and the branches made, deactivated
// and reactivated. Opened only under the exclusive "SYSTEM=1" lock of the
// program's connection, released when it closes. The work is the headless
// TdmTeleFirma; the window shows and edits.
#include "QelForms.h"
#include "dTeleFirma.h"
#include "dTeleJednostki.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QTabWidget;

namespace qel {

class TQelProgram;

class TfrmTeleFirma : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmTeleFirma(QWidget* parent = nullptr);
    ~TfrmTeleFirma() override;
    void Install() override;
    void CheckClose() override;
    QTabWidget* Zakladki() const { return tabs_; }

protected:
    void ActionListQelTestForm() override;

private:
    void Polacz();
    void Odlacz(bool komunikat);
    void ZmianaHasla();
    void Pobierz();
    void Przekaz();
    void Przepisz();
    void NowaFilia();
    void UsunFilie();
    void PrzywrocFilie();
    void ZmianaFilii();
    void OdswiezFilie();
    // The description cleared: an empty one shown, nothing downloaded.
    void Wyczysc();
    void Pokaz(const OpisFirmyPortalu& opis);
    OpisFirmyPortalu ZPol() const;
    // Changes not sent: of the description, or of it or the terms.
    bool ZmienionoFirme() const;
    bool Zmieniono() const;
    void WierszTelefonu(const TelefonFirmy& t);
    void DodajTelefon();
    void UsunTelefon();
    void PobierzRegulamin(bool domyslny);
    void PrzekazRegulamin();

    // The pages of the units and the staff (fTeleFirmaJednostki.cpp).
    void ZbudujStronyJednostek();
    void WyczyscJednostki();
    void StanyJednostek(bool polaczono);
    bool ZmienianoJednostki() const { return zmienianoZaklady_ || zmienianoOsoby_; }
    void PobierzZaklady();
    void DolaczZaklad();
    void PrzekazZaklady();
    void UsunZaklad();
    void PersonelDopisz();
    void PersonelUsun();
    void PobierzOsoby();
    void DolaczOsobe();
    void PrzekazOsoby();
    void UsunOsobe();
    ZakladPortalu* Zaklad();
    OsobaPortalu* Osoba();
    void PokazZaklady(int wybrany);
    void PokazZaklad();
    void PokazPersonel();
    void PokazOsoby(int wybrana);
    void PokazOsobe();
    void OdswiezListeOsob();
    void ZmianaZakladu(const std::string& pole, const std::string& wartosc);
    void ZmianaOsoby(const std::string& pole, const std::string& wartosc);

    std::unique_ptr<TdmTeleFirma> dm_;
    bool pobrano_ = false;
    bool odczyt_ = false;
    OpisFirmyPortalu pobrany_;
    QComboBox* filie_ = nullptr;
    QLabel* polaczenie_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::map<std::string, QLineEdit*> pola_;
    QCheckBox* ping_ = nullptr;
    QComboBox* status_ = nullptr;
    std::map<std::string, QComboBox*> wskazniki_;
    QTableWidget* telefony_ = nullptr;
    QWidget* stronaFirmy_ = nullptr;
    QWidget* stronaPowiadomien_ = nullptr;
    QWidget* stronaTelefonow_ = nullptr;
    QPlainTextEdit* regulamin_ = nullptr;
    bool pobranoRegulamin_ = false, zmienianoRegulamin_ = false;

    std::vector<ZakladPortalu> zaklady_;
    std::vector<PersonelZakladu> personel_;
    std::vector<OsobaPortalu> osoby_;
    bool pobranoZaklady_ = false, zmienianoZaklady_ = false, pobranoOsoby_ = false, zmienianoOsoby_ = false;
    QWidget* stronaZakladow_ = nullptr;
    QWidget* stronaOsob_ = nullptr;
    QTableWidget* zakladyGrid_ = nullptr;
    QTableWidget* personelGrid_ = nullptr;
    QTableWidget* osobyGrid_ = nullptr;
    QComboBox* listaOsob_ = nullptr;
    QComboBox* grupaZakladu_ = nullptr;
    QComboBox* grupaOsoby_ = nullptr;
    QWidget* panelZakladu_ = nullptr;
    QWidget* panelOsoby_ = nullptr;
    std::map<std::string, QLineEdit*> polaZakladu_, polaOsoby_;
};

// Reserves "SYSTEM=1" ("Dane systemowe są niedostępne z powodu pracy
// innych" when another connection holds it) and opens the window.
void OtworzTeleFirma(TQelProgram& program);
// A button of the window's action (caption tytul, enabled by stany) added
// to the layout; an error of the work is shown.
TQelAction* PrzyciskAkcjiPortalu(TqelEditForm& okno, QBoxLayout& uklad, const char* nazwa, const char* tytul,
                                 const char* stany, std::function<void()> praca);
// A read-only list of the portal windows: whole rows chosen one at a time.
QTableWidget* SiatkaPortalu(QWidget* rodzic, const char* nazwa, const QStringList& tytuly);
// A cell of such a list (numbers aligned to the right).
void KomorkaPortalu(QTableWidget* siatka, int wiersz, int kolumna, const QString& tekst, bool liczba = false);
// A portal window going: its work dropped (logging out) and "SYSTEM=1"
// released.
void ZamknijPracePortalu(std::unique_ptr<TdmTeleFirma>& dm) noexcept;
// The same for any portal window of the firm: the one already open is
// brought forward instead.
void OtworzOknoPortalu(TQelProgram& program, const char* okno, const char* tytul, QPointer<TqelForm>& otwarte);

void ZarejestrujTeleFirme();

} // namespace qel
