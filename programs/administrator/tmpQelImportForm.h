#pragma once
// The template of the administrator's file imports: the input file (dBase,
// CSV, KMS or a kind the importer opens itself) shown in a grid with an
// optional filter, the import schemas of the importer's kind (page "Schemat
// importu", under the right ADMINISTRACYJNE/SCHEMATYIMPORTU "YES"), the
// typed access to the current record through the schema, and the run in
// one transaction with the counters "Odczytano" and "Zapisano".
#include "QelForms.h"
#include "QelImportMapping.h"
#include "QelImportRun.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTabWidget;

namespace qel {

class TdmImport;
class TdmSystem;
class TQelDBGrid;

// A group of columns an importer needs: all of `pola`, or one of them
// (`wszystkie` false).
struct GrupaPolImportu {
    std::vector<std::string> pola;
    bool wszystkie;
    std::string uwaga;
};

class TqelImportForm : public TqelWorkForm {
    Q_OBJECT
public:
    explicit TqelImportForm(QWidget* parent = nullptr);
    ~TqelImportForm() override;

    // The open dialog: (filter, folder) → the chosen path, empty when
    // cancelled. Tests replace it.
    static std::function<std::string(const std::string&, const std::string&)>& WybierzPlik();
    // The dialog's filter ("Pliki CSV (*.csv);;...").
    std::string FiltrPlikow =
        "Pliki DBF (*.dbf);;Pliki CSV (*.csv);;Pliki KMS (*.kms);;Wszystkie pliki (*)";

    std::string TypSchematu, RodzajSchematu, NaglowekSchematu;
    std::string InputFileName, InputType;
    std::string PlikiTekstowe, PlikiProste;
    bool PlikProsty = false;
    bool InputDataOpened() const { return plik_ != nullptr; }
    bool StructureOK = true;
    bool SchemaOk = true;
    bool PrawaDoSchematu = false;
    int SkokZapisano = 10;
    std::string TekstZapisano = "Zapisano";
    int Zapisano() const { return run_.Zapisano(); }

    TQelClientDataSet* PlikImportu() const { return plik_.get(); }
    TdmImport* dmImport() const { return dm_.get(); }
    const TQelImportMapping& Mapping() const { return mapping_; }

    // Opens the input as the file button does (the file's kind from its
    // extension); a refused file leaves no input and raises its message.
    void OtworzPlik(const std::string& path);
    void ZamknijPlik();

    // The schemas of the kind; the schema page only with the right.
    void OtworzSchematy(const std::string& typ, const std::string& rodzaj);
    // The target list of the kind (see qel::UtworzSchemat), kept in the
    // form's parameters under NaglowekSchematu.
    void UtworzSchemat(const TQelClientDataSet* ds, const std::string& typ, const std::string& rodzaj,
                       const std::string& wykluczenie, const std::string& dodatkowo, bool dopisanie, bool sort,
                       const std::string& prefix);
    std::vector<std::string> PolaDocelowe() const;
    bool JestSchemat() const;
    std::string NazwaBiezacegoSchematu() const;

    std::string PoleZrodlowe(const std::string& t) const { return mapping_.PoleZrodlowe(t); }
    bool JestPoleZrodlowe(const std::string& t) const { return mapping_.JestPoleZrodlowe(t); }
    bool IsInputField(const std::string& n, bool c = true) const { return mapping_.IsInputField(n, c); }
    std::string InputValue(const std::string& n, bool c = true) const { return mapping_.InputValue(n, c); }
    long long InputInteger(const std::string& n, bool c = true) const { return mapping_.InputInteger(n, c); }
    double InputFloat(const std::string& n, bool c = true) const { return mapping_.InputFloat(n, c); }
    TDateTime InputDate(const std::string& n, bool c = true) const { return mapping_.InputDate(n, c); }
    void DoPola(DataSetField& field, const std::string& value) const { mapping_.DoPola(field, value); }
    void PrzepiszWgSchematu(TQelClientDataSet& ds, const std::string& prefix = {}, const std::string& pola = {},
                            bool tylkoDlaPrefiksu = false) const;
    // Each missing column of the ","-separated list is a remark.
    bool CheckRequiredFields(const std::string& list, bool convert);

    void PlusOdczytano();
    void PlusZapisano();

protected:
    // The importer's hooks, in their order.
    virtual std::unique_ptr<TQelClientDataSet> OpenOtherInput(const std::string& file, const std::string& kind);
    virtual bool CheckStructure() { return true; }
    virtual bool CheckSchema() { return true; }
    virtual void AfterChecks() {}
    virtual bool InputOk() { return true; }
    virtual void RecheckSchema() { SchemaOk = CheckSchema(); }
    virtual void RecheckStructure() { StructureOK = CheckStructure(); }
    virtual std::string InputTypeOfExtension(const std::string& ext) { return ext; }
    virtual void AfterInputOpened() {}
    virtual void AfterInputClosed() {}

    // Walks the input from its first record (through the filter): `record`
    // imports the current one and tells whether it stored it; a qel::Error
    // it raises rejects that record with a remark; "Przerwij" ends the run
    // with everything rolled back (the remark "Przerwanie użytkownika -
    // zapisy anulowano").
    void Przebieg(const std::function<bool(TQelClientDataSet&)>& record);
    // The check box "Nadpisywanie istniejących danych" of the register
    // importers, beside the file's options.
    QCheckBox* DodajNadpisywanie();
    // The system module of the session ("Brak połączenia z bazą danych"
    // without one).
    static TdmSystem& SystemImportu();
    // The installation of a register importer: the target list of its kind
    // from the register's dataset, the form's own installation and the
    // kind's schemas.
    void ZainstalujImport(const TQelClientDataSet* ds, const std::string& typ, const std::string& wykluczenie,
                          const std::string& dodatkowo, bool sort);
    // Each group missing is the remark "W pliku " or "W schemacie " + its
    // uwaga. In the schema a column is its target's source.
    bool SprawdzGrupy(const std::vector<GrupaPolImportu>& grupy, bool wSchemacie);
    // One record of a register, stored whole or not at all: any error of
    // `work` but a cancel undoes its writes and the register's edit
    // (`anuluj`) and rejects the record as "opis --> message".
    static void RekordRejestru(const std::string& opis, const std::function<void()>& anuluj,
                               const std::function<void()>& work);

    void ClearResults() override;
    void RefreshCounter() override;
    void ActionListQelTestForm() override;
    // A message of the importer's own on the remarks page.
    void Uwaga(const std::string& text) { DoUwag(text); }

private:
    void Wybierz();
    void OtworzWejscie();
    void PoOtwarciu();
    void Filtruj(bool on);
    void WczytajWykaz(std::int64_t klucz);
    void WybranySchemat();
    void OcenZmianeSchematu();
    void PokazSchemat();
    void OznaczKolumny();
    void Nowy();
    void ZapiszPrzebieg();
    void UstawZrodlo(const QString& source);

    std::unique_ptr<TdmImport> dm_;
    std::unique_ptr<TQelClientDataSet> plik_;
    TQelImportMapping mapping_;
    TQelImportRun run_;
    std::int64_t zastosowany_ = 0;   // the key of the schema last applied
    bool zmieniony_ = false;         // saved or updated since
    bool laduje_ = false;            // the widgets are being filled

    QLineEdit* edPlik_ = nullptr;
    QComboBox* cbOgranicznik_ = nullptr;
    QCheckBox* chNaglowki_ = nullptr;
    QComboBox* cbKodowanie_ = nullptr;
    QComboBox* cbTrybCsv_ = nullptr;
    QComboBox* cbSchematy_ = nullptr;
    QCheckBox* chFiltrowanie_ = nullptr;
    QLineEdit* edWarunek_ = nullptr;
    QLabel* lblFaktura_ = nullptr;
    QComboBox* cbFaktura_ = nullptr;
    QLabel* lblZapisano_ = nullptr;
    TQelDBGrid* grid_ = nullptr;
    QTabWidget* strony_ = nullptr;
    QWidget* stronaSchematu_ = nullptr;
    QLineEdit* edNazwa_ = nullptr;
    QCheckBox* chUsuwanie_ = nullptr;
    QComboBox* cbFormatDaty_ = nullptr;
    QTableWidget* polaczenia_ = nullptr;
    QComboBox* cbKolumna_ = nullptr;
    QLineEdit* edZrodlo_ = nullptr;
};

} // namespace qel
