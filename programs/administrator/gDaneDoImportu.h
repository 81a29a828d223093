#pragma once
// "Przeglądanie danych do importu": dBase files of a folder shown read-only
// with the filter of the import grids, and the tables of another Firebird
// database with a free statement run read-only (TdmPrzegladanieBazy). The
// dialog only builds and wires; only the Administrator's top right (or
// SYSDBA) opens it.
#include "QelForms.h"

#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace qel {

class TQelDBGrid;
class TQelDbfDataSet;
class TdmPrzegladanieBazy;

class TdlgDaneDoImportu : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgDaneDoImportu(QWidget* parent = nullptr);
    ~TdlgDaneDoImportu() override;
    void Install() override;

    // The folder the dBase page starts in (empty: the current one).
    static std::string& FolderPoczatkowy();

private:
    void PokazFolder(const std::string& folder);
    void OtworzPlik(const std::string& plik);
    void Filtruj();
    void Otworz();
    void Zamknij();
    void WybierzTabele();
    void WykonajSql();
    void PoOtwarciuWyniku();
    void PokazMemo();
    void Stany();

    std::unique_ptr<TQelDbfDataSet> dbf_;
    std::unique_ptr<TdmPrzegladanieBazy> baza_;
    std::string folder_;
    QTabWidget* zakladki_ = nullptr;
    QComboBox* dyski_ = nullptr;
    QListWidget* foldery_ = nullptr;
    QListWidget* pliki_ = nullptr;
    TQelDBGrid* gridDbf_ = nullptr;
    QCheckBox* filtrowanie_ = nullptr;
    QLineEdit* filtr_ = nullptr;
    QLineEdit* adres_ = nullptr;
    QLineEdit* uzytkownik_ = nullptr;
    QLineEdit* haslo_ = nullptr;
    QPushButton* btOtworz_ = nullptr;
    QPushButton* btZamknij_ = nullptr;
    QListWidget* tabele_ = nullptr;
    QPlainTextEdit* sql_ = nullptr;
    QPushButton* btWykonaj_ = nullptr;
    TQelDBGrid* gridWynik_ = nullptr;
    QComboBox* polaMemo_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    int obserwator_ = -1;
};

void ZarejestrujDaneDoImportu();

} // namespace qel
