#pragma once
// "Zmiene systemu": the installation's variables and formats by tab, the
// e-WUŚ logins, the ZUS channel's login, the raw texts; opened only under the
// exclusive "SYSTEM=1" lock of the program's connection.
#include "QelForms.h"
#include "dZmienneSystemu.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QWidget;

namespace qel {

class TQelProgram;

inline constexpr const char* kDaneSystemoweNiedostepne = "Dane systemowe są niedostępne z powodu pracy innych";

class TfrmZmienneSystemu : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TfrmZmienneSystemu(QWidget* parent = nullptr);
    ~TfrmZmienneSystemu() override;
    void Install() override;
    QTabWidget* Zakladki() const { return tabs_; }
    // Whether anything was typed, chosen or loaded since the window opened
    // (a value typed back as it was is no change).
    bool Zmieniono() const;
    // The certificate file chosen by the user (empty: cancelled).
    static std::function<std::string()>& WybierzPlikCertyfikatu();
    // The P1 style sheet chosen by the user (empty: cancelled).
    static std::function<std::string()>& WybierzArkuszStylow();

private:
    void DodajPola(const std::vector<ZmiennaUkladu>& uklad, bool formaty);
    QWidget* Strona(const std::string& title);
    void Zapisz();
    // The variables as the fields hold them, over the window's copy (a
    // value its field refuses raised as qel::Error).
    TdmZmienneSystemu ZPol() const;
    // Closing other than by "Anuluj zmiany" is refused while changes wait.
    void reject() override;
    void UstawEwus(int instalacja);
    void UsunEwus(int instalacja);
    void OdswiezTekst();
    void PobierzCertyfikat(bool tls);
    // A certificate kept as the file's bytes (JPK, the SMS gateway's own).
    void PlikCertyfikatu(const std::string& kolumna);
    void PobierzArkuszStylow();
    // The financial entities' list as it will be saved; one added from the
    // firm look-up, the current one deleted after its question, both
    // stored at "Zapisz zmiany".
    void OdswiezPodmioty();
    void DodajPodmiot();
    void UsunPodmiot();
    // Button captions ("Pobierz ..." or "Usuń ...") and the SMS gateway's
    // fields of the chosen provider.
    void Stany();
    QPushButton* PrzyciskCertyfikatu(QWidget* parent, const std::string& kolumna, const std::string& nazwa,
                                     std::function<void()> pobierz);

    std::unique_ptr<TdmZmienneSystemu> dm_;
    QTabWidget* tabs_;
    std::map<std::string, QWidget*> strony_;
    std::map<const ZmiennaUkladu*, QWidget*> pola_;
    QLineEdit* zusUzytkownik_ = nullptr;
    QLineEdit* zusHaslo_ = nullptr;
    QLineEdit* hasloP1_ = nullptr;
    std::map<std::string, QWidget*> wiersze_;   // a variable's row by its name
    std::map<std::string, QWidget*> grupy_;     // "tab/group": the group's box
    std::vector<std::pair<QPushButton*, std::pair<std::string, std::string>>> certyfikaty_;
    QLabel* arkusz_ = nullptr;
    class QTableWidget* podmioty_ = nullptr;
    QPlainTextEdit* tekst_ = nullptr;
    QPlainTextEdit* wykazy_ = nullptr;
    std::string zmienneNaPoczatku_, formatyNaPoczatku_;
    bool anulowanie_ = false;
};

// Reserves "SYSTEM=1" for the program's connection, opens the editor modally
// and releases the lock when it closes; raises kDaneSystemoweNiedostepne
// while another connection holds it.
// Runs the work (a modal window's life) holding the exclusive "SYSTEM=1"
// lock of the program's connection (work description "Y"), released after
// it ("G") on every path; another holder gives qel::Error(odmowa) and runs
// nothing.
void PodBlokadaSystemu(TQelProgram& program, const char* odmowa, const std::function<void()>& praca);
// The form registered as forma shown modally under that lock and released
// when closed; tytul names it in the refusal of a missing factory.
void OtworzModalniePodBlokada(TQelProgram& program, const char* odmowa, const char* forma, const char* tytul,
                              Args args = {});
void OtworzZmienneSystemu(TQelProgram& program);
void ZarejestrujZmienneSystemu();

} // namespace qel
