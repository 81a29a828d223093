/*
 * Drives the form that lists a patient's documents and lets the user create, scan, open, edit and
 * delete them. The constructor builds controls and actions; Install then takes the visit object,
 * creates the documents module, lends it to the visit object as "dmDokumenty" and binds the grid
 * and fields to its Dokumenty set. A creating action picks its file before the transaction, writes
 * row and content inside it, and opens or refreshes after commit, with WycofajNowy clearing up
 * after a rollback. The members plik_, filtr_, trescWzoru_ and nowyDokument_ carry values from one
 * step to the next. The destructor must detach everything bound to Dokumenty before it frees the
 * module.
 */
#include "fDokumentyRozne.h"
#include "QelFieldValues.h"
#include "QelMenuItems.h"

#include "DokumentyRozne.h"
#include "QelActions.h"
#include "QelContentKinds.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDocumentTemplates.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "QelProgramSession.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dDokumenty.h"
#include "dOsoby.h"
#include "dPacjenci.h"
#include "gGrafika.h"
#include "oDaneWizyty.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStringList>
#include <QVBoxLayout>

#include <filesystem>

namespace qel {

namespace {

const char* const kPdf = "Nie wybrano dokumentu w standardzie PDF";
const char* const kDoc = "Szablonu w formacie DOC nie można wypełnić - zapisz go jako DOCX lub ODT";
// The order matters: position 1 is Word and 2 is OpenOffice, and filtr_ uses these numbers to
// choose the extension and the content code.
const char* const kFiltryWzoru = "Word (doc, docx)|*.doc;*.docx|OpenOffice (odt)|*.odt";
// PDF has to stay the third pair, because actPDF preselects filter 3 and refuses a file chosen
// under a different one.
const char* const kFiltryPdf = "Word (rtf)|*.rtf|Word (doc, docx)|*.doc;*.docx|Pdf (Adobe Reader)|*.pdf|Excel|*.xls|"
                               "Graficzne (jpg)|*.jpg;*.jpeg|Graficzne (bmp)|*.bmp";
const char* const kKatalogWzoru = "DokumentZeWzoru";

// Guards field reads: a closed or empty set has no current row to read.
bool JestWiersz(const TQelClientDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }

std::string NazwaPliku(const std::string& plik) { return std::filesystem::path(plik).filename().string(); }

// "Opis|*.a;*.b|..." as the open dialog's filters.
QStringList FiltryDialogu(const std::string& filtry)
{
    // Parts go in pairs of description and patterns, so "Word (doc, docx)|*.doc;*.docx" becomes
    // "Word (doc, docx) (*.doc *.docx)". A last description without patterns is dropped. Entry 0
    // of the result answers to filter number 1.
    const QStringList czesci = QString::fromStdString(filtry).split('|');
    QStringList wynik;
    for (int i = 0; i + 1 < czesci.size(); i += 2)
        wynik << czesci[i] + " (" + QString(czesci[i + 1]).replace(';', ' ') + ")";
    return wynik;
}

// A working file whose name carries the template's own extension, so that
// its filling reads it as DOCX or ODT.
std::string PlikRoboczyWzoru(const std::string& zawartosc, const std::string& rozszerzenie)
{
    // The rename needs the file to be on disk already, so NowyPlikRoboczy must have created it and
    // not just chosen a name.
    const std::string plik = NowyPlikRoboczy(zawartosc);
    std::filesystem::path nowy(plik);
    nowy.replace_extension(rozszerzenie);
    std::filesystem::rename(plik, nowy);
    return nowy.string();
}

// Uses the error_code form of remove, so a missing or locked file raises nothing. The catch blocks
// below depend on that: an exception from here would replace the one being handled. An empty name
// means the file was not made yet.
void Usun(const std::string& plik)
{
    std::error_code ec;
    if (!plik.empty())
        std::filesystem::remove(plik, ec);
}

// The template (DOCX for filter 1, ODT for 2, whatever its name) filled from
// the visit into a new working file; its name is returned. A damaged
// template raises and leaves no file.
std::string WypelnijWzor(const std::string& wzor, int filtr, const TQelOpenDataObject& wizyta)
{
    const std::string kind = filtr == 1 ? "W" : "O";
    const std::string rozszerzenie = filtr == 1 ? ".docx" : ".odt";
    const std::string kopia = PlikRoboczyWzoru(kind, rozszerzenie);
    // Stays empty until the second working file exists, so when the copying fails the handlers
    // have only kopia to delete.
    std::string wynik;
    try {
        // The filling works on a copy because the extension decides how it is read. A template
        // named "umowa.tmp" chosen under filter 2 is copied to a name ending in .odt and read as
        // ODT.
        std::filesystem::copy_file(wzor, kopia, std::filesystem::copy_options::overwrite_existing);
        wynik = PlikRoboczyWzoru(kind, rozszerzenie);
        FillDocumentTemplate(kopia, wynik, VisitBookmarks(wizyta));
    } catch (const Error& e) {
        Usun(kopia);
        Usun(wynik);
        // The message names the user's file, not our copy.
        std::string tekst = e.what();
        // The search goes on behind the inserted name, so the loop ends even when the user's path
        // itself contains the text of kopia.
        for (auto at = tekst.find(kopia); at != std::string::npos; at = tekst.find(kopia, at + wzor.size()))
            tekst.replace(at, kopia.size(), wzor);
        throw Error(tekst);
    } catch (...) {
        Usun(kopia);
        Usun(wynik);
        throw;
    }
    Usun(kopia);
    return wynik;
}

} // namespace

TfrmDokumentyRozne::WyborPliku& TfrmDokumentyRozne::OknoWyboruPliku()
{
    // One function object for the whole process, returned by reference so that a caller can
    // replace it. Filter numbers are 1-based both ways. A cancelled dialog gives a WybranyPlik
    // with an empty plik, which the actions treat as a reason to stop.
    static WyborPliku okno = [](QWidget* parent, const std::string& filtry, int filtr, const std::string& katalog) {
        QFileDialog dialog(parent, QStringLiteral("Otwórz"), QString::fromStdString(katalog));
        dialog.setFileMode(QFileDialog::ExistingFile);
        const QStringList lista = FiltryDialogu(filtry);
        dialog.setNameFilters(lista);
        if (filtr >= 1 && filtr <= lista.size())
            dialog.selectNameFilter(lista[filtr - 1]);
        WybranyPlik wynik;
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return wynik;
        wynik.plik = dialog.selectedFiles().first().toStdString();
        // indexOf counts from 0, so the second filter comes back as 2; a filter not in the list
        // gives -1 + 1 = 0.
        wynik.filtr = static_cast<int>(lista.indexOf(dialog.selectedNameFilter())) + 1;
        return wynik;
    };
    return okno;
}

std::function<std::unique_ptr<TdmDokumenty>()>& TfrmDokumentyRozne::FabrykaDokumentow()
{
    // Empty until somebody assigns it. Install prefers it when set and otherwise builds the module
    // over dmSystem().
    static std::function<std::unique_ptr<TdmDokumenty>()> fabryka;
    return fabryka;
}

// Nothing here touches FdmDokumenty, which Install creates. The handlers only capture this and
// reach the module when they run, so no action may be executed before Install has succeeded.
TfrmDokumentyRozne::TfrmDokumentyRozne(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmDokumentyRozne");
    setWindowTitle(QStringLiteral("Dokumenty różne"));
    // SetUserRights hands these Params to UprawnieniaDokumentow and then reads ZAKLADKA, PRAWO and
    // TYPDOTYCZY back, so what is written here holds wherever that call leaves it alone.
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
    p.WriteAsString("USERRIGHTS", "PRAWO", "DOKUMENTY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "P");

    NazwImieAdres = new QLabel(Client());
    NazwImieAdres->setObjectName("NazwImieAdres");
    NazwImieAdres->setWordWrap(true);
    ClientLayout()->addWidget(NazwImieAdres);

    auto* filtr = new QHBoxLayout;
    WarunkiDokumentow = new TQelRadioGroup(Client());
    WarunkiDokumentow->setObjectName("WarunkiDokumentow");
    WarunkiDokumentow->SetCaption("Dokumenty");
    // The positions are tested by number elsewhere: 0 is the current visit, 1 everything, 2 a
    // period. Reordering the captions means changing Pokaz and PrzygotujWarunkiNowego too.
    WarunkiDokumentow->SetItems({"Bieżąca wizyta", "Wszystko", "Za okres"});
    WarunkiDokumentow->SetColumns(3);
    WarunkiDokumentow->SetItemIndex(0);
    filtr->addWidget(WarunkiDokumentow);
    DataOd = new TQelDate(Client());
    DataOd->setObjectName("DataOd");
    lblMinus = new QLabel(QStringLiteral("-"), Client());
    DataDo = new TQelDate(Client());
    DataDo->setObjectName("DataDo");
    TylkoBiezacegoZakladu = new TQelCheckBox(Client());
    TylkoBiezacegoZakladu->setObjectName("TylkoBiezacegoZakladu");
    filtr->addWidget(DataOd);
    filtr->addWidget(lblMinus);
    filtr->addWidget(DataDo);
    filtr->addWidget(TylkoBiezacegoZakladu);
    filtr->addStretch(1);
    ClientLayout()->addLayout(filtr);

    auto* srodek = new QHBoxLayout;
    auto* podzial = new QSplitter(Qt::Vertical, Client());
    grdDokumenty = new TQelDBGrid(podzial);
    grdDokumenty->setObjectName("grdDokumenty");
    grdDokumenty->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDokumenty->SetColumns({{"DATA", "Data"},
                              {"NUMER", "Numer"},
                              {"OPIS", "Opis dokumentu"},
                              {"OpisRodzaju", "Rodzaj"},
                              {"OpisZawartosci", "Zawiera"},
                              {"OpisZakladu", "Gdzie utworzony"}});
    pnlDokument = new QWidget(podzial);
    pnlDokument->setObjectName("pnlDokument");
    podzial->addWidget(grdDokumenty);
    podzial->addWidget(pnlDokument);
    srodek->addWidget(podzial, 1);
    auto* pola = new QFormLayout(pnlDokument);
    pola->setContentsMargins(0, 0, 0, 0);
    auto* data = new TQelDBDate(pnlDokument);
    data->setObjectName("edData");
    data->setEnabled(false);
    SetControlLockable(data, false);
    pola->addRow(QStringLiteral("Data"), data);
    auto* numer = new TQelDBEdit(pnlDokument);
    numer->setObjectName("edNumer");
    numer->setMaxLength(30);
    pola->addRow(QStringLiteral("Numer"), numer);
    auto* rodzaj = new TQelDBComboBox(pnlDokument);
    rodzaj->setObjectName("cbRodzaj");
    rodzaj->SetDictionary("RodzajeDokumentowMedycznych");
    pola->addRow(QStringLiteral("Rodzaj"), rodzaj);
    auto* opis = new TQelDBEdit(pnlDokument);
    opis->setObjectName("edOpis");
    opis->setMaxLength(100);
    pola->addRow(QStringLiteral("Opis"), opis);
    auto* tresc = new TQelDBMemo(pnlDokument);
    tresc->setObjectName("mmTresc");
    pola->addRow(QStringLiteral("Treść"), tresc);
    // Binds or releases all the field editors in one call: Install passes the data set, the
    // destructor passes null before the module goes. The widget pointers are captured by value, as
    // the locals holding them end with the constructor.
    wiazania_ = [=](TQelClientDataSet* ds) {
        data->SetDataSource(ds, ds ? "DATA" : "");
        numer->SetDataSource(ds, ds ? "NUMER" : "");
        rodzaj->SetDataSource(ds, ds ? "PODRODZAJ" : "");
        opis->SetDataSource(ds, ds ? "OPIS" : "");
        tresc->SetDataSource(ds, ds ? "DANE" : "");
    };

    auto* menu = new QWidget(Client());
    menu->setObjectName("pnlMenu");
    auto* przyciski = new QVBoxLayout(menu);
    przyciski->addWidget(new QLabel(QStringLiteral("Dokument"), menu));
    srodek->addWidget(menu);
    ClientLayout()->addLayout(srodek, 1);

    // Makes an action with transaction hooks; the akcja helper below makes one that has just
    // OnExecute, for work that needs no transaction of its own.
    auto akcjaDB = [this](const char* tytul, const char* nazwa, const char* stany) {
        auto* a = new TQelDBAction(QString::fromUtf8(tytul), ActionList());
        a->setObjectName(nazwa);
        a->setProperty("Category", "Tarvel");
        a->SetActionStates(stany);
        return a;
    };
    auto akcja = [this](const char* tytul, const char* nazwa, const char* stany) {
        auto* a = new TQelAction(QString::fromUtf8(tytul), ActionList());
        a->setObjectName(nazwa);
        a->setProperty("Category", "Tarvel");
        a->SetActionStates(stany);
        return a;
    };
    // Shared by the creating actions: the visit must be available and not cancelled, no row may be
    // in edit, and the user needs the NEW right. ActionListQelTestForm supplies the system and
    // form states named here.
    const char* nowy = "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n!EDIT\n!ANULOWANAWIZYTA\n[USER]\nNEW";
    actOtworz = akcja("Otwórz dokument", "actOtworz", "[FORM]\nJESTDOKUMENT\n!EDIT");
    actOtworz->OnExecute = [this](TQelAction&) { OtworzDokument(); };

    // A new document opens for editing once its row is committed.
    auto edycjaNowego = [this](bool word) {
        return [this, word](TQelDBAction&) {
            // With no working file there is nothing to open, and only the action states are
            // refreshed.
            if (!FdmDokumenty->PlikRoboczy().empty()) {
                if (word)
                    FdmDokumenty->NowyDokumentWorda();
                else
                    FdmDokumenty->NowyDokumentOO();
            }
            UpdateFormState();
        };
    };
    actWordNowy = akcjaDB("Nowy dokument Worda", "actWordNowy", nowy);
    actWordNowy->InsideTransaction = [this](TQelDBAction&) {
        ZOtwieraniem([&] { NowyDokument({}, "W", true, "Dokument Worda"); });
    };
    actWordNowy->AfterCommit = edycjaNowego(true);
    actWordNowy->AfterRollback = [this](TQelDBAction&) { WycofajNowy(); };
    actOONowy = akcjaDB("Nowy dokument OpenOffice", "actOONowy", nowy);
    actOONowy->InsideTransaction = [this](TQelDBAction&) {
        ZOtwieraniem([&] { NowyDokument({}, "O", true, "Dokument OpenOffice"); });
    };
    actOONowy->AfterCommit = edycjaNowego(false);
    actOONowy->AfterRollback = [this](TQelDBAction&) { WycofajNowy(); };

    // The template action is spread over the hooks: choice and trial filling before the
    // transaction, row and unfilled template stored inside it, filling of the stored copy and
    // opening after commit.
    actWordZeWzoru = akcjaDB("Ze wzoru", "actWordZeWzoru", nowy);
    actWordZeWzoru->BeforeTransaction = [this](TQelDBAction&) {
        // Cleared first so that a cancelled dialog cannot leave the file of an earlier run in
        // plik_.
        plik_.clear();
        const std::string katalog = osoby_ ? osoby_->PobierzKatalog(kKatalogWzoru) : std::string();
        const WybranyPlik wybor = OknoWyboruPliku()(this, kFiltryWzoru, FOstatniZeWzoru, katalog);
        if (wybor.plik.empty())
            throw SilentAbort();
        // Whatever is not 2 counts as Word, including the 0 the dialog returns for an unknown
        // filter.
        filtr_ = wybor.filtr == 2 ? 2 : 1;
        // Remembered before the checks below, so the folder and filter are kept even when the
        // chosen template is then refused.
        ZZapamietaniemFiltra(filtr_, wybor.plik);
        // A binary Word document has no bookmarks we could fill, and a
        // damaged template fails its filling: both refused before anything
        // is stored.
        if (!PlikArchiwumZip(wybor.plik) && filtr_ == 1)
            throw Error(kDoc);
        // A trial run: the filled file is deleted at once, and only an exception matters. It stops
        // the action while the database is still untouched.
        Usun(WypelnijWzor(wybor.plik, filtr_, *ParamObject()));
        plik_ = wybor.plik;
    };
    // Keeps the key of the stored template, by which AfterCommit reads the content back.
    actWordZeWzoru->InsideTransaction = [this](TQelDBAction&) {
        ZOtwieraniem([&] { trescWzoru_ = NowyDokument(plik_, filtr_ == 1 ? "W" : "O", false, NazwaPliku(plik_)); });
    };
    actWordZeWzoru->AfterCommit = [this](TQelDBAction&) {
        FdmDokumenty->ZapiszIUsunRoboczyDokument();
        // The stored template, read back, is what gets filled.
        const std::string wzor = NowyPlikRoboczy(filtr_ == 1 ? "W" : "O");
        // Stays empty if reading or filling fails. WypelnijWzor removes its own files then, so the
        // handler has only wzor to delete; after success wypelniony is left on disk for the
        // editor.
        std::string wypelniony;
        try {
            FdmDokumenty->PobierzDaneDokumentu(trescWzoru_, 1, wzor);
            wypelniony = WypelnijWzor(wzor, filtr_, *ParamObject());
        } catch (...) {
            Usun(wzor);
            throw;
        }
        Usun(wzor);
        // The second argument stands where OtworzDokument passes prawo: a document just created is
        // opened with the right to edit, without testing it again.
        if (filtr_ == 1)
            FdmDokumenty->OtworzWorda(wypelniony, true, trescWzoru_);
        else
            FdmDokumenty->OtworzOO(wypelniony, true, trescWzoru_);
        UpdateFormState();
    };
    actWordZeWzoru->AfterRollback = [this](TQelDBAction&) { WycofajNowy(); };

    actPDF = akcjaDB("Nowy dokument PDF", "actPDF", nowy);
    actPDF->BeforeTransaction = [this](TQelDBAction&) {
        plik_.clear();
        const WybranyPlik wybor = OknoWyboruPliku()(this, kFiltryPdf, 3, std::string());
        if (wybor.plik.empty())
            throw SilentAbort();
        // Both have to hold: the PDF filter was selected and PlikPdf accepts the file, so a
        // document renamed to .pdf does not pass on its name alone.
        if (wybor.filtr != 3 || !PlikPdf(wybor.plik))
            throw Error(kPdf);
        plik_ = wybor.plik;
    };
    actPDF->InsideTransaction = [this](TQelDBAction&) {
        ZOtwieraniem([&] { NowyDokument(plik_, "P", false, NazwaPliku(plik_)); });
    };
    actPDF->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
    actPDF->AfterRollback = [this](TQelDBAction&) { WycofajNowy(); };

    actSkanowanie = akcjaDB("Skanuj", "actSkanowanie", nowy);
    actSkanowanie->BeforeTransaction = [this](TQelDBAction&) {
        // Emptied before the dialog opens, so pages left from an earlier scan do not end up in
        // this document.
        FdmDokumenty->UsunWykazPlikow();
        FormRef<TqelForm> dialog;
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        // The scanning dialog finds the documents module on the visit object
        // as "dmDokumenty" and leaves its pages in the module's list of
        // files and their format in its scan format.
        o.paramObject = ParamObject();
        bool ok = false;
        try {
            ok = ExecuteFormByName("TdlgSkanowanie", dialog, o, "Skanowanie dokumentów");
        } catch (...) {
            FdmDokumenty->UsunWykazPlikow();
            throw;
        }
        // Accepting the dialog without a single page counts as cancelling. The step inside the
        // transaction relies on this, since it calls front() on the list.
        if (!ok || FdmDokumenty->FWykazPlikow.empty()) {
            FdmDokumenty->UsunWykazPlikow();
            throw SilentAbort();
        }
    };
    // Does not go through NowyDokument, because the content comes from a list of pages and not
    // from one file. The sequence is otherwise alike: make the row, store the content, write its
    // key to the row, save.
    actSkanowanie->InsideTransaction = [this](TQelDBAction&) {
        // Override cursors form a stack in Qt, so each exit from here, by return or by exception,
        // has to restore exactly once.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            PrzygotujWarunkiNowego();
            FdmDokumenty->UtworzDokumentMedyczny(NazwImieAdres->text().toStdString(), false);
            TQelClientDataSet& d = FdmDokumenty->Dokumenty;
            // Noted as soon as the row exists, so that WycofajNowy knows whose contents to delete
            // if a later step fails.
            nowyDokument_ = d.FieldByName("KLUCZ").AsInteger();
            d.Edit();
            // The format reported by the scanning dialog wins; if it left none, the first page's
            // file decides for the whole document.
            d.FieldByName("ZAWARTOSC").SetAsString(FdmDokumenty->FormatSkanu.empty()
                                                       ? ZawartoscPliku(FdmDokumenty->FWykazPlikow.front())
                                                       : FdmDokumenty->FormatSkanu);
            d.FieldByName("OPIS").SetAsString("Skan dokumentu");
            // The pages are stored before the row is posted, because the row needs the key this
            // returns.
            const std::int64_t klucz = FdmDokumenty->ZapiszWykazPlikow();
            d.FieldByName("KLUCZ_DOKUMENTU").SetAsInteger(klucz);
            d.FieldByName("SKAD").SetAsString("S");
            d.FieldByName("PLIK").Clear();
            d.Post();
            FdmDokumenty->DokumentyZapisz();
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
    };
    actSkanowanie->AfterCommit = [this](TQelDBAction&) {
        nowyDokument_ = 0;
        FdmDokumenty->UsunWykazPlikow();
        UpdateFormState();
    };
    actSkanowanie->AfterRollback = [this](TQelDBAction&) {
        WycofajNowy();
        FdmDokumenty->UsunWykazPlikow();
    };

    actZapisz = akcjaDB("&Zapisz", "actZapisz", "[FORM]\nEDIT\n[USER]\nEDIT");
    actZapisz->InsideTransaction = [this](TQelDBAction&) { FdmDokumenty->DokumentyZapisz(); };
    actZapisz->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
    // Asks for no user right, unlike actZapisz, so whoever has a row in edit can leave it.
    actAnuluj = akcja("&Anuluj", "actAnuluj", "[FORM]\nEDIT");
    actAnuluj->OnExecute = [this](TQelAction&) {
        FdmDokumenty->DokumentyAnuluj();
        UpdateFormState();
    };
    // Deleting takes the NEW right, not EDIT, and works only on a row of the current KLUCZ_OBCY
    // that is neither being edited nor locked externally.
    actUsun = akcjaDB("Usuń", "actUsun",
                      "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n!EDIT\nBIEZACYDOKUMENT\n!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n"
                      "!ANULOWANAWIZYTA\n[USER]\nNEW");
    // Asked before the transaction starts, so none is held open while the user makes up their
    // mind.
    actUsun->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć dokument ?"))
            throw SilentAbort();
    };
    actUsun->InsideTransaction = [this](TQelDBAction&) { FdmDokumenty->DokumentyUsun(); };
    actUsun->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };

    // Has no button or menu item; it exists for its state, which pnlDokument follows through
    // LinkControl.
    actCanEdit = akcja("", "actCanEdit", "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nCANEDIT\n!ANULOWANAWIZYTA\n[USER]\nEDIT");
    actCanEdit->SetAlterReadOnly(true);
    actCanEdit->LinkControl(pnlDokument);
    // Blocks the grid while a row is in edit, so the user cannot move to another row halfway
    // through a change.
    actGridEnabled = akcja("", "actGridEnabled", "[FORM]\n!EDIT");
    actGridEnabled->LinkControl(grdDokumenty);

    // The button holds no logic: a click triggers the action, and each change of the action copies
    // its enabled state back. The explicit setEnabled covers the time before the first change
    // signal.
    auto przycisk = [&](const QString& tytul, const char* nazwa, TQelCustomAction* a) {
        auto* b = new QPushButton(tytul, menu);
        b->setObjectName(nazwa);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
        b->setEnabled(a->isEnabled());
        przyciski->addWidget(b);
        return b;
    };
    btnPusty = new QPushButton(QStringLiteral("Pusty"), menu);
    btnPusty->setObjectName("btnPusty");
    auto* pusty = new QMenu(btnPusty);
    pusty->addAction(actWordNowy);
    pusty->addAction(actOONowy);
    btnPusty->setMenu(pusty);
    // Watching one action is enough for both menu entries, because actWordNowy and actOONowy are
    // built with the same state list.
    connect(actWordNowy, &QAction::changed, btnPusty, [this] { btnPusty->setEnabled(actWordNowy->isEnabled()); });
    przyciski->addWidget(btnPusty);
    przycisk(QStringLiteral("Otwórz"), "btnOtworz", actOtworz);
    przycisk(QStringLiteral("Ze wzoru"), "btnZeWzoru", actWordZeWzoru);
    przycisk(QStringLiteral("&Zapisz"), "btnZapisz", actZapisz);
    przycisk(QStringLiteral("&Anuluj"), "btnAnuluj", actAnuluj);
    przycisk(QStringLiteral("Usuń"), "btnUsun", actUsun);
    przycisk(QStringLiteral("Skanuj"), "btnSkanuj", actSkanowanie);
    przycisk(QStringLiteral("PDF"), "btnPDF", actPDF);
    przyciski->addStretch(1);

    pmDokumenty = new QMenu(this);
    pmDokumenty->setObjectName("pmDokumenty");
    AddActionMenuItem(pmDokumenty, actWordNowy, QStringLiteral("Nowy dokument Worda"));
    AddActionMenuItem(pmDokumenty, actWordZeWzoru, QStringLiteral("Dokument Worda ze wzoru"));
    AddActionMenuItem(pmDokumenty, actPDF, QStringLiteral("Nowy dokument PDF"));
    AddActionMenuItem(pmDokumenty, actSkanowanie, QStringLiteral("Skanuj"));
    pmDokumenty->addSeparator();
    AddActionMenuItem(pmDokumenty, actZapisz, QStringLiteral("&Zapisz zmiany"));
    AddActionMenuItem(pmDokumenty, actAnuluj, QStringLiteral("&Anuluj zmiany"));
    pmDokumenty->addSeparator();
    AddActionMenuItem(pmDokumenty, actUsun, QStringLiteral("Usuń dokument"));
    pmDokumenty->addSeparator();
    AddActionMenuItem(pmDokumenty, actOtworz, QStringLiteral("Otwórz dokument"));
    // Picks the default by position, so "Otwórz dokument" has to remain the last item; one added
    // behind it would become the default instead. It matches what a double click does.
    pmDokumenty->setDefaultAction(pmDokumenty->actions().last());
    grdDokumenty->setContextMenuPolicy(Qt::CustomContextMenu);
    // Qt gives this position in viewport coordinates for scroll areas such as a grid, hence the
    // mapping through viewport() and not through the grid itself.
    connect(grdDokumenty, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmDokumenty->popup(grdDokumenty->viewport()->mapToGlobal(at)); });
    connect(grdDokumenty, &QAbstractItemView::doubleClicked, this,
            [this] { RunHandler([this] { grdDokumentyDblClick(); }); });

    // Attached at the end, after the first SetItemIndex(0), so setting up the controls does not
    // start a reload.
    WarunkiDokumentow->OnChange = [this](TQelRadioGroup&) { RunHandler([this] { WarunkiDokumentowClick(); }); };
    TylkoBiezacegoZakladu->OnChange = [this](TQelCheckBox&) { RunHandler([this] { WarunkiDokumentowClick(); }); };
    DataOd->OnChange = [this](TQelDate&) { RunHandler([this] { WarunkiDokumentowClick(); }); };
    DataDo->OnChange = [this](TQelDate&) { RunHandler([this] { WarunkiDokumentowClick(); }); };
}

TfrmDokumentyRozne::~TfrmDokumentyRozne()
{
    // The filter is kept on the visit object for the next opening.
    if (installed_ && ParamObject()) {
        TQelOpenDataObject& w = *ParamObject();
        // The values are read before the controls are detached and written back afterwards, so
        // detaching cannot change what the visit object keeps. The position of WarunkiDokumentow
        // needs no such step, since Pokaz writes it at each reload.
        const bool tylko = TylkoBiezacegoZakladu->isChecked();
        const TDateTime od = DataOd->GetDate();
        const TDateTime doDnia = DataDo->GetDate();
        TylkoBiezacegoZakladu->RegisterOpenDataObject("", nullptr);
        DataOd->RegisterOpenDataObject("", nullptr);
        DataDo->RegisterOpenDataObject("", nullptr);
        WarunkiDokumentow->RegisterOpenDataObject("", "", nullptr);
        w.FieldByName("TylkoDokumentyBiezacegoZakladu").SetAsBoolean(tylko);
        w.FieldByName("DataOdDokumentowPacjenta").SetAsDateTime(od);
        w.FieldByName("DataDoDokumentowPacjenta").SetAsDateTime(doDnia);
    }
    // The order is binding: the observer captures this, and the editors and the grid point into
    // Dokumenty, so all are released while the module still exists.
    if (FdmDokumenty) {
        if (observer_)
            FdmDokumenty->Dokumenty.RemoveDataObserver(observer_);
        wiazania_(nullptr);
        grdDokumenty->SetDataSet(nullptr);
    }
    // The visit object can outlive this form, so its "dmDokumenty" entry is withdrawn before the
    // module behind it is freed.
    if (rejestracja_ && ParamObject())
        ParamObject()->SetQelObject("dmDokumenty", nullptr);
    // opisy_ was built over the documents module and therefore goes first.
    opisy_.reset();
    FdmDokumenty.reset();
}

// Works on a copy of the request, replacing three of its values with those computed for the
// document type and the user's group, and leaves the decision to the base class. Without a current
// program the group is an empty text.
void TfrmDokumentyRozne::SetUserRights(const UserRightsRequest& request)
{
    TQelProgram* program = TQelProgram::Current();
    // The type may arrive as a string or as a character; the string is preferred and the character
    // used when it is empty. Install applies the same rule, and the two must agree.
    UprawnieniaDokumentow(ActionList()->Params(), ArgsAsString(0).empty() ? ArgsAsChar(0) : ArgsAsString(0),
                          program ? program->UserGroup() : std::string());
    const TQelParamList& p = ActionList()->GetParams();
    UserRightsRequest r = request;
    r.Zakladka = p.ReadAsString("USERRIGHTS", "ZAKLADKA");
    r.Prawo = p.ReadAsString("USERRIGHTS", "PRAWO");
    r.TypDotyczy = p.ReadAsString("USERRIGHTS", "TYPDOTYCZY");
    TqelEditForm::SetUserRights(r);
}

// The inner block is done once per form: module, registration, bindings and user settings. The
// part after it runs at each call, so a form shown again takes its new arguments and reloads.
void TfrmDokumentyRozne::Install()
{
    TQelOpenDataObject* w = ParamObject();
    if (!w)
        throw Error("Brak danych wizyty");
    if (!Installed()) {
        // The visit may be a plain data object, in which case this is null and the patients module
        // is taken from the "dmPacjenci" entry if there is one. FdmPacjenci is borrowed either way
        // and not freed here, and later code tests both pointers before use.
        FobjDaneWizyty = dynamic_cast<TobjDaneWizyty*>(w);
        if (FobjDaneWizyty)
            FdmPacjenci = &FobjDaneWizyty->dmPacjenci();
        else if (auto* lent = w->GetQelObjectAs<ModulNazwany<TdmPacjenci>>("dmPacjenci"))
            FdmPacjenci = lent->modul;
        if (FabrykaDokumentow())
            FdmDokumenty = FabrykaDokumentow()();
        else if (TdmSystem* s = dmSystem())
            FdmDokumenty = std::make_unique<TdmDokumenty>(*s);
        if (!FdmDokumenty)
            throw Error("Brak połączenia z bazą dokumentów");
        FdmDokumenty->SetTypTeczek("M");
        FdmDokumenty->FobjDaneWizyty = w;
        // The wrapper holds a plain pointer to the module and the visit object a plain pointer to
        // the wrapper; ownership of both stays with this form.
        rejestracja_ = std::make_unique<ModulNazwany<TdmDokumenty>>(FdmDokumenty.get());
        w->SetQelObject("dmDokumenty", rejestracja_.get());
        TobjDaneWizyty* wizyta = FobjDaneWizyty;
        // dmSystem() can be null when a factory supplied the module, and the form then works
        // without these descriptions. Without a TobjDaneWizyty the lambda returns the code itself
        // instead of a dictionary text.
        if (TdmSystem* s = dmSystem())
            opisy_ = std::make_unique<OpisyDokumentow>(*s, *FdmDokumenty, [wizyta](const std::string& kod) {
                return wizyta ? wizyta->SlownikXML("RodzajeDokumentowMedycznych", kod) : kod;
            });
        grdDokumenty->SetDataSet(&FdmDokumenty->Dokumenty);
        wiazania_(&FdmDokumenty->Dokumenty);
        observer_ = FdmDokumenty->Dokumenty.AddDataObserver([this] { SrcDokumentyDataChange(); });

        // The filter follows the visit object's fields; an empty date is today.
        for (const char* pole : {"DataOdDokumentowPacjenta", "DataDoDokumentowPacjenta"})
            if (w->FieldByName(pole).AsDateTime() == 0)
                w->FieldByName(pole).SetAsDateTime(Today());
        WarunkiDokumentow->RegisterOpenDataObject("OpisWarunkowDokumentowPacjenta", "WarunkiDokumentowPacjenta", w);
        TylkoBiezacegoZakladu->RegisterOpenDataObject("TylkoDokumentyBiezacegoZakladu", w);
        DataOd->RegisterOpenDataObject("DataOdDokumentowPacjenta", w);
        DataDo->RegisterOpenDataObject("DataDoDokumentowPacjenta", w);

        const std::string rodzaj = ArgsAsString(0).empty() ? ArgsAsChar(0) : ArgsAsString(0);
        const std::string podpis = PodpisTylkoBiezacejJednostki(rodzaj);
        // For type "R" the box is ticked here and Pokaz keeps it hidden, so the user cannot lift
        // the restriction. Other types get a caption suited to them and may change it.
        if (rodzaj == "R")
            TylkoBiezacegoZakladu->setChecked(true);
        else
            TylkoBiezacegoZakladu->setText(QString::fromStdString(podpis));

        TQelProgram* program = TQelProgram::Current();
        // A user key set beforehand is kept; 0 means none was given and the program's user is
        // taken.
        if (FUzytkownik == 0 && program)
            FUzytkownik = program->UserKey();
        // osoby_ exists only with a user, a visit and a system module. Without it the template
        // dialog opens in no particular folder and the choice is not saved.
        if (FUzytkownik > 0 && FobjDaneWizyty) {
            if (TdmSystem* s = dmSystem()) {
                osoby_ = std::make_unique<TdmOsoby>(*s);
                if (program)
                    osoby_->ComputerName = program->ComputerName();
                osoby_->OsobyOtworz(FUzytkownik);
                // The last template filter is kept inside the PRAWA text under DOKUMENTYROZNE/TYP.
                // A missing value reads as 1, and whatever is not 2 is taken as 1 too.
                const TQelParamList prawa(osoby_->Osoby.FieldByName("PRAWA").AsString());
                FOstatniZeWzoru = prawa.ReadAsInteger("DOKUMENTYROZNE", "TYP", 1) == 2 ? 2 : 1;
            }
        }
    }
    FTypZakladu = ArgsAsString(0).empty() ? ArgsAsChar(0) : ArgsAsString(0);
    FZaklad = ArgsAsInteger(1);
    FNazwaZakladu = ArgsAsString(2);
    FOsoba = ArgsAsInteger(3);
    FKlucz_obcy = ArgsAsInteger(4);
    FBiezacaData = ArgsAsInteger(5);
    // The same argument goes to the visit object and to the module, and Biezacy compares rows with
    // it, so all three have to stay in step.
    w->FieldByName("Klucz_obcyDokumentowPacjenta").SetAsInteger(FKlucz_obcy);
    FdmDokumenty->Klucz_obcy = FKlucz_obcy;
    if (FdmPacjenci && JestWiersz(FdmPacjenci->Pacjenci))
        if (DataSetField* f = FdmPacjenci->Pacjenci.FindField("NazwImieAdres"))
            NazwImieAdres->setText(QString::fromStdString(f->AsString()));
    // Comes after the arguments, the key and the filter fields are set, because the reload reads
    // its conditions from the visit object.
    Pokaz();
    TqelEditForm::Install();
}

// The one place that applies the filter: it adjusts which filter controls show, writes the
// position to the visit object and reopens the list. Callers that changed a condition have to call
// it for the change to take effect.
void TfrmDokumentyRozne::Pokaz()
{
    const int pozycja = WarunkiDokumentow->ItemIndex();
    const bool okres = pozycja == 2;
    DataOd->setVisible(okres);
    lblMinus->setVisible(okres);
    DataDo->setVisible(okres);
    TylkoBiezacegoZakladu->setVisible(pozycja != 0 && FTypZakladu != "R");
    // An index below 0 means nothing is selected and is stored as 0, the current visit.
    ParamObject()->FieldByName("WarunkiDokumentowPacjenta").SetAsInteger(pozycja < 0 ? 0 : pozycja);
    FdmDokumenty->TeczkiOtworz(*ParamObject());
    UpdateFormState();
}

void TfrmDokumentyRozne::WarunkiDokumentowClick()
{
    // The filter controls can report changes before the form is fully installed; those are
    // ignored, and Install does the first load itself.
    if (!installed_ || !FdmDokumenty)
        return;
    Pokaz();
}

// A period may not cover the row about to be made, so position 2 is switched to the current visit
// and the list reloaded. Positions 0 and 1 stay as they are. It has to run before the new row is
// created, because Pokaz reopens the list.
void TfrmDokumentyRozne::PrzygotujWarunkiNowego()
{
    if (WarunkiDokumentow->ItemIndex() != 2)
        return;
    WarunkiDokumentow->SetItemIndex(0);
    TylkoBiezacegoZakladu->setChecked(true);
    ParamObject()->FieldByName("TylkoDokumentyBiezacegoZakladu").SetAsBoolean(true);
    Pokaz();
}

// Returns the key of the stored content, or 0 for a blank document (roboczy), which has none yet.
// Expects to run inside the action's transaction; an exception leaves the clearing up to
// WycofajNowy.
std::int64_t TfrmDokumentyRozne::NowyDokument(const std::string& plik, const std::string& zawartosc, bool roboczy,
                                              const std::string& opis)
{
    PrzygotujWarunkiNowego();
    FdmDokumenty->UtworzDokumentMedyczny(NazwImieAdres->text().toStdString(), false);
    TQelClientDataSet& d = FdmDokumenty->Dokumenty;
    // Taken right after the row is made, so that a failure in storing the content still leaves
    // WycofajNowy the key it needs.
    nowyDokument_ = d.FieldByName("KLUCZ").AsInteger();
    d.Edit();
    d.FieldByName("ZAWARTOSC").SetAsString(zawartosc);
    d.FieldByName("OPIS").SetAsString(opis);
    std::int64_t klucz = 0;
    if (roboczy) {
        // Stored as content once its editing ends.
        FdmDokumenty->PrzygotujDaneDokumentu(nowyDokument_, zawartosc);
    } else {
        const std::int64_t dokument = nowyDokument_;
        auto zapis = [&]() -> std::int64_t {
            // When ZapisTresci is set it replaces the storing in the module but is still called
            // through the retry.
            if (ZapisTresci)
                return ZapisTresci(plik, zawartosc);
            return FdmDokumenty->UtworzDaneDokumentu(0, dokument, false, true, false, plik, zawartosc);
        };
        // Bounded: a file that cannot be stored ends the action with its error.
        klucz = ZapiszZPonowieniem(zapis, [] { QApplication::processEvents(); }, plik);
    }
    // Storing the content may have taken the row out of edit state, so it is checked again before
    // the remaining fields are written.
    if (d.State() != TDataSetState::dsEdit)
        d.Edit();
    // Holds 0 for a blank document until its content is stored; OtworzDokument refuses a key that
    // is not positive.
    d.FieldByName("KLUCZ_DOKUMENTU").SetAsInteger(klucz);
    d.FieldByName("SKAD").SetAsString("P");
    d.FieldByName("PLIK").Clear();
    d.Post();
    FdmDokumenty->DokumentyZapisz();
    return klucz;
}

// SrcDokumentyDataChange reads the same flag: the move to the new row does not close the external
// programs while the flag is set.
void TfrmDokumentyRozne::ZOtwieraniem(const std::function<void()>& praca)
{
    // The working document is not stored while a document is being made;
    // the flag is cleared whatever happens.
    FdmDokumenty->OtwieranieDokumentu = true;
    try {
        praca();
    } catch (...) {
        FdmDokumenty->OtwieranieDokumentu = false;
        throw;
    }
    FdmDokumenty->OtwieranieDokumentu = false;
}

void TfrmDokumentyRozne::WycofajNowy()
{
    // Whatever the failed action left: the row, its stored contents and the working file.
    FdmDokumenty->OtwieranieDokumentu = false;
    FdmDokumenty->DokumentyAnuluj();
    // Deleting the contents and closing Word are guarded separately, so a failure in one does not
    // keep the other or the final refresh from running.
    if (nowyDokument_ > 0) {
        try {
            FdmDokumenty->UsunDaneDokumentu(nowyDokument_);
        } catch (...) {
        }
    }
    nowyDokument_ = 0;
    try {
        FdmDokumenty->ZamknijWorda(false);
    } catch (...) {
    }
    UpdateFormState();
}

// The folder is saved each time, the filter only when it differs from the last one, which spares a
// write to the person's row. Does nothing without osoby_.
void TfrmDokumentyRozne::ZZapamietaniemFiltra(int filtr, const std::string& plik)
{
    if (!osoby_)
        return;
    try {
        osoby_->ZapiszKatalog(kKatalogWzoru, std::filesystem::path(plik).parent_path().string());
        if (filtr != FOstatniZeWzoru) {
            FOstatniZeWzoru = filtr;
            if (!Editing(osoby_->Osoby))
                osoby_->Osoby.Edit();
            // PRAWA holds other settings as well, so the text is parsed, one value replaced and
            // the whole written back.
            TQelParamList prawa(osoby_->Osoby.FieldByName("PRAWA").AsString());
            prawa.WriteAsInteger("DOKUMENTYROZNE", "TYP", filtr);
            osoby_->Osoby.FieldByName("PRAWA").SetAsString(prawa.ParamText());
            // Only the user's settings text changes: the person's own checks do not apply.
            osoby_->ZmianaHasla = true;
            osoby_->OsobyZapisz();
            osoby_->ZmianaHasla = false;
        }
    } catch (...) {
        // Not remembering the user's choice never stops the document.
        osoby_->ZmianaHasla = false;
        // Drops a half-made edit of the person's row; if even that fails, the document action
        // still goes on.
        try {
            osoby_->OsobyAnuluj();
        } catch (...) {
        }
    }
}

// Saves what is being worked on, then shows the current row's content: graphics in the form's own
// dialog, the rest through a temporary file in the program for its content code. An unknown code
// opens nothing.
void TfrmDokumentyRozne::OtworzDokument()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on each way out, early returns and exceptions included.
    struct Kursor {
        ~Kursor() { QApplication::restoreOverrideCursor(); }
    } kursor;
    // Whether the document may be changed: the row belongs to the current key, the visit is
    // available and not cancelled, and the user holds EDIT or NEW. Without a TobjDaneWizyty the
    // availability test is left out. Lacking the right does not prevent opening.
    const bool prawo = Biezacy() && (!FobjDaneWizyty || FobjDaneWizyty->WizytaDostepna()) &&
                       !GetFormState("ANULOWANAWIZYTA") && (GetUserState("EDIT") || GetUserState("NEW"));
    TQelClientDataSet& d = FdmDokumenty->Dokumenty;
    if (!JestWiersz(d))
        return;
    // Has to precede the reading of KLUCZ_DOKUMENTU, which stays 0 for a blank new document until
    // its content is stored.
    FdmDokumenty->ZapiszIUsunRoboczyDokument();
    const std::int64_t klucz = d.FieldByName("KLUCZ_DOKUMENTU").AsInteger();
    const std::string zawartosc = Trim(d.FieldByName("ZAWARTOSC").AsString());
    if (klucz <= 0)
        throw Error("Brak dokumentu w bazie danych");
    FdmDokumenty->OtworzDaneDokumentu(klucz);
    if (ZawartoscGraficzna(zawartosc)) {
        FormRef<TdlgGrafika> dialog = new TdlgGrafika(this);
        // The dialog borrows the module, which this form goes on owning.
        dialog->Dokumenty = FdmDokumenty.get();
        DialogOptions o;
        o.masterForm = this;
        o.release = true;
        ExecuteDialog(dialog, o);
        return;
    }
    if (zawartosc != "R" && zawartosc != "W" && zawartosc != "O" && zawartosc != "E" && zawartosc != "P")
        return;
    // The file is deleted here only if fetching fails; after that it belongs to the program that
    // opens it. Acrobat is the one opened without prawo.
    const std::string plik = NowyPlikRoboczy(zawartosc);
    try {
        FdmDokumenty->PobierzDaneDokumentu(klucz, 0, plik);
    } catch (...) {
        Usun(plik);
        throw;
    }
    if (zawartosc == "R" || zawartosc == "W")
        FdmDokumenty->OtworzWorda(plik, prawo, klucz);
    else if (zawartosc == "O")
        FdmDokumenty->OtworzOO(plik, prawo, klucz);
    else if (zawartosc == "E")
        FdmDokumenty->OtworzExcela(plik, prawo, klucz);
    else
        FdmDokumenty->OtworzAcrobat(plik, klucz);
    UpdateFormState();
}

// Closes all of them without asking which is running, so the caller need not know how the document
// was opened.
void TfrmDokumentyRozne::ZamknijProgramy()
{
    FdmDokumenty->ZamknijWorda(true);
    FdmDokumenty->ZamknijOO(true);
    FdmDokumenty->ZamknijExcela(true);
    FdmDokumenty->ZamknijAcrobat();
}

void TfrmDokumentyRozne::grdDokumentyDblClick()
{
    // Goes by the action's own state, so a double click is refused in the same cases as the button
    // and the menu item.
    if (actOtworz->isEnabled())
        actOtworz->trigger();
}

// The observer also fires for changes within a row, so the key is compared with the last one seen.
// Typing in row 12 keeps the programs open, moving from 12 to 15 closes them, and an empty list
// counts as row 0.
void TfrmDokumentyRozne::SrcDokumentyDataChange()
{
    TQelClientDataSet& d = FdmDokumenty->Dokumenty;
    const std::int64_t wiersz = JestWiersz(d) ? d.FieldByName("KLUCZ").AsInteger() : 0;
    if (wiersz != biezacyWiersz_) {
        // Recorded even when a flag holds back the closing, so the new row is not taken for a
        // change at the next notification.
        biezacyWiersz_ = wiersz;
        if (!FdmDokumenty->OtwieranieDokumentu && !FdmDokumenty->TworzenieDokumentu)
            RunHandler([this] { ZamknijProgramy(); });
    }
    UpdateFormState();
}

// True when the row's KLUCZ_OBCY equals argument 4. With argument 40 a row holding 40 can be
// edited, while one holding 41, listed under "Wszystko", can be viewed but not changed.
bool TfrmDokumentyRozne::Biezacy() const
{
    if (!FdmDokumenty || !JestWiersz(FdmDokumenty->Dokumenty))
        return false;
    return FdmDokumenty->Dokumenty.FieldByName("KLUCZ_OBCY").AsInteger() == ArgsAsInteger(4);
}

// Tests the module first, since the states may be asked for before Install has created it.
bool TfrmDokumentyRozne::Edycja() const { return FdmDokumenty && Editing(FdmDokumenty->Dokumenty); }

// Turns the form's condition into the named states that the action lists refer to. A new name used
// in SetActionStates has to be set here or in the base class. The base runs first, so values set
// here replace its own.
void TfrmDokumentyRozne::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    SetSystemState("WIZYTADOSTEPNA", true);
    const bool anulowana = FobjDaneWizyty && FobjDaneWizyty->WizytaAnulowana;
    SetFormState("ANULOWANAWIZYTA", anulowana);
    SetFormState("JESTDOKUMENT", FdmDokumenty && JestWiersz(FdmDokumenty->Dokumenty));
    SetFormState("BIEZACYDOKUMENT", Biezacy());
    SetFormState("EDIT", Edycja());
    SetFormState("EDYCJAZEWNETRZNA", FEdycjaZewnetrzna);
    SetFormState("BLOKADAZEWNETRZNA", FBlokadaZewnetrzna);
    // Stricter than BIEZACYDOKUMENT: the row must also be free of external editing and locks, and
    // the visit not cancelled.
    SetFormState("CANEDIT", Biezacy() && !FEdycjaZewnetrzna && !FBlokadaZewnetrzna && !anulowana);
    if (btnPusty && actWordNowy)
        btnPusty->setEnabled(actWordNowy->isEnabled());
}

void TfrmDokumentyRozne::CheckClose()
{
    // Refreshes the states first, so the base class judges the closing by whether a row is in edit
    // now.
    UpdateFormState();
    TqelEditForm::CheckClose();
}

void TfrmDokumentyRozne::closeEvent(QCloseEvent* event)
{
    TqelEditForm::closeEvent(event);
    // The base class decides first; if it refuses to close, the external programs stay open with
    // the user's work.
    if (event->isAccepted() && FdmDokumenty)
        RunHandler([this] { ZamknijProgramy(); });
}

// Has to run before the form is opened by name. Calling it again changes nothing, as the name is
// registered by then.
void ZarejestrujDokumentyRozne()
{
    // A factory registered before (a test's) is kept.
    if (!FormFactoryRegistered("TfrmDokumentyRozne"))
        RegisterFormFactory("TfrmDokumentyRozne", [] { return new TfrmDokumentyRozne(); });
}

} // namespace qel
