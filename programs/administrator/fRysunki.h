#pragma once
// "Słownik grafiki": the firm's logo (stored at once) and the named
// pictures (stored by "Zapisz"), bitmaps and JPEG pictures only; opened
// only under the exclusive "SYSTEM=1" lock of the program's connection.
#include "QelForms.h"
#include "dRysunki.h"

#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace qel {

class TQelProgram;

inline constexpr const char* kSlownikGrafikiNiedostepny = "Słownik grafiki jest niedostępny z powodu pracy innych";

class TfrmRysunki : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmRysunki(QWidget* parent = nullptr);
    void Install() override;
    void CheckClose() override;

    // The picture file chosen for loading (empty: cancelled).
    static std::function<std::string()>& WybierzPlikGrafiki();
    // The file chosen for saving, the dialog preset with the filter and the
    // default extension given (empty: cancelled).
    static std::function<std::string(const QString& filtr, const QString& rozszerzenie)>& WybierzPlikDoZapisu();
    // The filter and default extension the save dialog is preset with for
    // a picture kind.
    static std::pair<QString, QString> FiltrDoZapisu(const std::string& rodzaj);

protected:
    void ActionListQelTestForm() override;

private:
    bool Logo() const;
    const Grafika* Pokazywana() const;
    void Lista();
    void Pokaz();
    void Pobierz();
    void Wyczysc();
    void DoPliku();

    TdmRysunki dm_;
    QTableWidget* grid_ = nullptr;
    QCheckBox* centralnie_ = nullptr;
    QCheckBox* dopasowanie_ = nullptr;
    QRadioButton* logo_ = nullptr;
    QRadioButton* slownik_ = nullptr;
    QLineEdit* ident_ = nullptr;
    QLineEdit* nazwa_ = nullptr;
    QLabel* obraz_ = nullptr;
    bool jestRysunek_ = false;
    bool wypelnianie_ = false;
};

void OtworzSlownikGrafiki(TQelProgram& program);
void ZarejestrujRysunki();

} // namespace qel
