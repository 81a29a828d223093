#pragma once
// "Receptury": the recipe of a compounded drug on a prescription item (its
// name, package, ingredients, summary and the information for the
// pharmacist) and the library of named recipes a user stores under a short
// identifier, fetches, updates and deletes.
#include "QelForms.h"
#include "QelMemoDataSets.h"
#include "dReceptury.h"

#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace qel {

class TQelDBGrid;

// What OK hands back to the prescription item.
struct WynikReceptury {
    std::string Nazwa;
    std::string Tekst;
};

class TdlgReceptury : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgReceptury(QWidget* parent = nullptr);
    ~TdlgReceptury() override;

    // Arguments: 0 whether the item may be edited, 1 its recipe text.
    void Install() override;

    // The recipe as the editor holds it, and its text.
    Receptura Edytowana() const;
    void Wczytaj(const std::string& tekst);
    // Set by OK.
    const std::optional<WynikReceptury>& Wynik() const { return wynik_; }

    TdmReceptury* Module() const { return dm_.get(); }
    void OdswiezStany();

    TQelAction* acnPobierzRecepture = nullptr;
    TQelAction* acnZapamietajRecepture = nullptr;
    TQelAction* actAktualizujRecepture = nullptr;
    TQelAction* acnUsunRecepture = nullptr;

    QLineEdit* edNazwa = nullptr;
    QLineEdit* edWielkosc = nullptr;
    QLineEdit* edJm = nullptr;
    QPlainTextEdit* mmPodsumowanie = nullptr;
    QPlainTextEdit* mmInfo = nullptr;
    TQelDBGrid* gridSkladniki = nullptr;
    TQelDBGrid* gridReceptury = nullptr;
    QCheckBox* cbZaklad = nullptr;
    QCheckBox* cbOsoba = nullptr;
    QLineEdit* edIdent = nullptr;
    QLabel* lbNieDoEdycji = nullptr;

    TQelMemoFileDataSet Skladniki;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WczytajListe();
    void UsunSkladnik();
    void Dzialanie(const std::function<void()>& work);

    std::unique_ptr<TdmReceptury> dm_;
    std::int64_t FZaklad = 0;
    std::string FNazwaZakladu;
    std::int64_t FOsoba = 0;
    std::string FNazwiskoImie;
    bool FUprawnienia = false;
    bool FDoEdycji = false;
    std::optional<WynikReceptury> wynik_;
};

// Opens the dialog for a prescription item as the prescriptions form does;
// the recipe name and text after OK, nothing after a cancel.
std::optional<WynikReceptury> EdytujRecepture(bool doEdycji, const std::string& tekst, QWidget* master = nullptr);

} // namespace qel
