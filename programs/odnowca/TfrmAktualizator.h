#pragma once
// The updater's window: database profile and login, the version row, the
// script list beside the selected script's SQL, and the run with its report
// in the status line. The decisions live in UpdaterPresenter.
#include <QWidget>

#include <string>

#include "UpdaterPresenter.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace qel {

class TfrmAktualizator : public QWidget {
public:
    // iniPath: the configuration file; scriptFolder: where the scripts are
    // looked for at the first showing (the program's folder).
    TfrmAktualizator(const std::string& iniPath, const std::string& scriptFolder, QWidget* parent = nullptr,
                     UpdaterPresenter::ConnectionFactory factory = {});
    ~TfrmAktualizator() override;

    UpdaterPresenter& Presenter() { return presenter_; }

    // The buttons' actions; errors are shown through the process interaction.
    void Logowanie();
    void Wylogowanie();
    void WykonajSkrypty();
    // "Pobierz skrypty" after the file dialog: every script of the file's folder.
    void PobierzSkrypty(const std::string& pickedFile);
    // "Skrypty do pliku" after the file dialog.
    void SkryptyDoPliku(const std::string& fileName);
    // What the 300 ms timer does.
    void UpdateButtons();

    QComboBox* DatabaseList() const { return cbBazy_; }
    QLineEdit* UserEdit() const { return edUzytkownik_; }
    QLineEdit* PasswordEdit() const { return edHaslo_; }
    QLineEdit* VersionDisplay() const { return edWersja_; }
    QLineEdit* ProgramsDisplay() const { return edProgramy_; }
    QLineEdit* RangeDisplay() const { return edZakres_; }
    QTableWidget* ScriptGrid() const { return gridSkrypty_; }
    QPlainTextEdit* SqlView() const { return memoSql_; }
    QLabel* StatusLine() const { return status_; }
    QPushButton* LogowanieButton() const { return btnLogowanie_; }
    QPushButton* WylogowanieButton() const { return btnWylogowanie_; }
    QPushButton* PobierzButton() const { return btnPobierz_; }
    QPushButton* WykonajButton() const { return btnWykonaj_; }
    QPushButton* KoniecButton() const { return btnKoniec_; }
    QPushButton* DoPlikuButton() const { return btnDoPliku_; }
    QTimer* ButtonTimer() const { return timer_; }

protected:
    void showEvent(QShowEvent* event) override;
    // A run in progress is not left half-way by closing the window.
    void closeEvent(QCloseEvent* event) override;

private:
    template <class Action>
    void Guarded(Action action);
    void ShowScripts();
    void ShowVersion();
    void ShowSelectedSql();
    void ChooseScripts();
    void ChoosePacketFile();

    UpdaterPresenter presenter_;
    std::string scriptFolder_;
    QComboBox* cbBazy_;
    QLineEdit* edUzytkownik_;
    QLineEdit* edHaslo_;
    QLineEdit* edWersja_;
    QLineEdit* edProgramy_;
    QLineEdit* edZakres_;
    QTableWidget* gridSkrypty_;
    QPlainTextEdit* memoSql_;
    QLabel* status_;
    QPushButton* btnLogowanie_;
    QPushButton* btnWylogowanie_;
    QPushButton* btnPobierz_;
    QPushButton* btnWykonaj_;
    QPushButton* btnKoniec_;
    QPushButton* btnDoPliku_;
    QTimer* timer_;
};

} // namespace qel
