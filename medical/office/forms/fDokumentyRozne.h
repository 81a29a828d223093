#pragma once
// "Dokumenty różne": the patient's various documents in the medical folder
// (new Word or OpenOffice documents, documents made from a template filled
// with the visit's data, PDF files and scans), each opened in the program
// that suits its content. The form works on a documents module of its own,
// lent to the visit object as "dmDokumenty" while the form lives. It is
// built apart from the office's main window so that the registration
// program links it too.
#include "QelDateTime.h"
#include "QelForms.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QMenu;
class QPushButton;

namespace qel {

class TdmDokumenty;
class TdmOsoby;
class TdmPacjenci;
class TobjDaneWizyty;
class TQelAction;
class TQelClientDataSet;
class TQelCheckBox;
class TQelDate;
class TQelDBAction;
class TQelDBGrid;
class TQelRadioGroup;
class OpisyDokumentow;

class TfrmDokumentyRozne : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmDokumentyRozne(QWidget* parent = nullptr);
    ~TfrmDokumentyRozne() override;

    // A file chosen in an open dialog: the filter text ("Opis|*.x|..."), the
    // 1-based filter to start on and the folder; the chosen file and the
    // filter it was chosen with, or an empty file on cancel.
    struct WybranyPlik {
        std::string plik;
        int filtr = 0;
    };
    using WyborPliku = std::function<WybranyPlik(QWidget* parent, const std::string& filtry, int filtr,
                                                 const std::string& katalog)>;
    static WyborPliku& OknoWyboruPliku();
    // The documents module of a new form; null: one over the program's system module.
    static std::function<std::unique_ptr<TdmDokumenty>()>& FabrykaDokumentow();

    void Install() override;
    using TqelEditForm::SetUserRights;
    void SetUserRights(const UserRightsRequest& request) override;
    void CheckClose() override;

    // Fields of the form.
    std::unique_ptr<TdmDokumenty> FdmDokumenty;
    TdmPacjenci* FdmPacjenci = nullptr;
    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    std::string FTypZakladu;
    std::int64_t FZaklad = 0;
    std::string FNazwaZakladu;
    std::int64_t FOsoba = 0;
    std::int64_t FKlucz_obcy = 0;
    TDateTime FBiezacaData = 0;
    int FOstatniZeWzoru = 1;
    bool FEdycjaZewnetrzna = false;
    bool FBlokadaZewnetrzna = false;
    // The person whose rights text keeps the template filter and folder
    // (the logged-in user; 0: nothing is remembered).
    std::int64_t FUzytkownik = 0;
    // Stores a file as the document's first content record; null: the
    // documents module's own storing.
    std::function<std::int64_t(const std::string& plik, const std::string& zawartosc)> ZapisTresci;

    TQelAction* actOtworz = nullptr;
    TQelDBAction* actWordNowy = nullptr;
    TQelDBAction* actOONowy = nullptr;
    TQelDBAction* actWordZeWzoru = nullptr;
    TQelDBAction* actPDF = nullptr;
    TQelDBAction* actSkanowanie = nullptr;
    TQelDBAction* actZapisz = nullptr;
    TQelAction* actAnuluj = nullptr;
    TQelDBAction* actUsun = nullptr;
    TQelAction* actCanEdit = nullptr;
    TQelAction* actGridEnabled = nullptr;

    QLabel* NazwImieAdres = nullptr;
    TQelRadioGroup* WarunkiDokumentow = nullptr;
    TQelDate* DataOd = nullptr;
    TQelDate* DataDo = nullptr;
    QLabel* lblMinus = nullptr;
    TQelCheckBox* TylkoBiezacegoZakladu = nullptr;
    TQelDBGrid* grdDokumenty = nullptr;
    QWidget* pnlDokument = nullptr;
    QPushButton* btnPusty = nullptr;
    QMenu* pmDokumenty = nullptr;

    // Handlers.
    void WarunkiDokumentowClick();
    void grdDokumentyDblClick();
    void OtworzDokument();
    void ZamknijProgramy();
    void PrzygotujWarunkiNowego();
    std::int64_t NowyDokument(const std::string& plik, const std::string& zawartosc, bool roboczy,
                              const std::string& opis);

protected:
    void ActionListQelTestForm() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Pokaz();
    void SrcDokumentyDataChange();
    void WycofajNowy();
    void ZOtwieraniem(const std::function<void()>& praca);
    void ZZapamietaniemFiltra(int filtr, const std::string& plik);
    bool Biezacy() const;
    bool Edycja() const;

    std::function<void(TQelClientDataSet*)> wiazania_;
    std::unique_ptr<ModulNazwany<TdmDokumenty>> rejestracja_;
    std::unique_ptr<OpisyDokumentow> opisy_;
    std::unique_ptr<TdmOsoby> osoby_;
    int observer_ = 0;
    std::int64_t biezacyWiersz_ = -1;
    std::int64_t nowyDokument_ = 0;
    // The action's chosen file and filter between its steps.
    std::string plik_;
    int filtr_ = 0;
    std::int64_t trescWzoru_ = 0;
};

// Registers the form under "TfrmDokumentyRozne" unless a factory is there.
void ZarejestrujDokumentyRozne();

} // namespace qel
