#pragma once
// The frame of the register imports (the register of medicinal products and
// the NFZ dictionaries): the input file "Plik z danymi" (form state
// JESTPLIK), the run "Importuj dane" in one transaction after the question
// "Czy rozpocząć import danych ?" ("Brak podanego pliku" when the file is
// gone), the counter and the remarks of the work form, and the publisher's
// download page "Do pobrania z". A register import overrides ExecuteDBWork
// and reads PlikWejsciowy().
#include "QelForms.h"

#include <functional>
#include <string>

class QGridLayout;
class QLabel;
class QLineEdit;

namespace qel {

// Whether the address may be handed to the system's browser: http and https
// only.
bool AdresDoPobrania(const std::string& adres);

class TwrkImportRejestru : public TqelWorkForm {
    Q_OBJECT
public:
    // adres: the download page; empty: no link shown.
    explicit TwrkImportRejestru(const std::string& adres, QWidget* parent = nullptr);

    std::string PlikWejsciowy() const;
    // The system's handler of a download address; tests replace it.
    static std::function<void(const std::string&)>& OtworzAdres();

protected:
    void ActionListQelTestForm() override;
    // The import's own rows of controls, under the file.
    QGridLayout* Pola() const { return pola_; }
    // Ends the run with "Przerwanie użytkownika - zapisy anulowano" on a
    // cancel, rethrowing it so that everything is rolled back.
    void Importuj(const std::function<void()>& praca);

private:
    void Wybierz();

    QLineEdit* edPlik_ = nullptr;
    QGridLayout* pola_ = nullptr;
};

} // namespace qel
