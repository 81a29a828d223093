#pragma once
// "Pobranie wyników badań laboratoryjnych do karty informacyjnej": the
// patient's laboratory results as a table of tests by date (the visit
// object's laboratory module), from which a click on a date's title or a
// double click on a value, a measure or a test composes the text for the
// information card. On a ward the whole stay is offered, elsewhere the 90
// days up to the stay's registration day. The parameter object is the visit
// object; after OK the composed text is WynikWynikiLabDoKarty() and the
// dialog's property "WynikTekstu" (for an opener that knows it by name).
#include "QelDateTime.h"
#include "QelForms.h"
#include "QelOpenData.h"
#include "WynikiLabDoKarty.h"

#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;

namespace qel {

class TdmLaboratorium;
class TobjDaneWizyty;
class TQelDBGrid;

// The text of the last OK, kept for the caller until the program ends.
std::string& WynikWynikiLabDoKarty();

class TdlgWynikiLabDoKarty : public TdlgDialogs {
    Q_OBJECT
public:
    static constexpr const char* kTytul = "Pobranie wyników badań laboratoryjnych do karty informacyjnej";

    explicit TdlgWynikiLabDoKarty(QWidget* parent = nullptr);
    ~TdlgWynikiLabDoKarty() override;
    void Install() override;

    // The filter of the results: "Pacjent", "Pobyt", "DataOdBadanLab",
    // "DataDoBadanLab".
    TQelOpenDataObject& Warunki() { return warunki_; }
    // The table the gestures work on, as the grid shows it.
    const TabelaBadanLab& Tabela() const { return tabela_; }

    // The gestures on the grid: a date column's title (0: the first date),
    // a double click on a cell of the grid's column.
    void KliknietoDate(int data);
    void PodwojneKlikniecie(int wiersz, int kolumna);
    void Wyczysc();
    std::string Tekst() const;

    QTabWidget* pcStrony = nullptr;
    TQelDBGrid* grdBadania = nullptr;
    QPlainTextEdit* mmUwagi = nullptr;
    QPlainTextEdit* mmWynikiLab = nullptr;
    QCheckBox* chkWKolumnach = nullptr;
    QComboBox* cbIloscKolumn = nullptr;
    QLabel* lblPodpowiedz = nullptr;
    TQelAction* actWyczysc = nullptr;

private:
    void WczytajTabele();
    void Skladaj(const std::function<void(SkladWynikowLab&)>& gest);
    void PokazUwagi();

    TobjDaneWizyty* obj_ = nullptr;
    TdmLaboratorium* lab_ = nullptr;
    TQelOpenDataObject warunki_;
    TabelaBadanLab tabela_;
    std::unique_ptr<SkladWynikowLab> sklad_;
    int pierwszaData_ = 6;  // the field of the first date in the table
};

// Registers the dialog by name.
void ZarejestrujWynikiLabDoKarty();

} // namespace qel
